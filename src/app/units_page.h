#pragma once

/// The units of the open project: distance unit and form, decimals, angle unit and format, decimals,
/// direction type and the scale factor. In project mode it starts from the project's settings, the unit
/// families are fixed, OK applies to the project and the middle button also saves them as the defaults. In
/// new-project mode it starts from the defaults, and its right-hand button saves them as defaults as well.

#include "ui/dialog.h"

class CComboEx;
class CEditEx;
class CQuenterlodeApp;

class CPageSettingsMisc : public CKWDialog {
  Q_OBJECT
 public:
  enum Mode { ProjectMode = 0, NewProjectMode = 1 };

  explicit CPageSettingsMisc(CQuenterlodeApp& app, QWidget* parent = nullptr);

  /// Runs the page; 1 when it ended with OK (or with a save as default).
  int DoModalMode(int mode);

  void RefreshChoices(bool full);
  void SaveAsDefault();

  // The values while the page is open.
  int distanceUnit = 1;
  int distancePrecision = 3;
  int angleUnit = 8;
  int anglePrecision = 0;
  int directionType = 0;
  double scaleFactor = 1.0;
  bool curvature = true;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void ApplyToProject();
  /// Reads the scale text; false, after telling the user, when it is not a number above 0.
  bool ReadScale();

  CQuenterlodeApp& m_app;
  int m_mode = ProjectMode;
  CComboEx* m_distanceFamily;
  CComboEx* m_distanceForm;
  CComboEx* m_distanceDecimals;
  CComboEx* m_angleFamily;
  CComboEx* m_angleFormat;
  CComboEx* m_angleDecimals;
  CComboEx* m_direction;
  CEditEx* m_scale;
};
