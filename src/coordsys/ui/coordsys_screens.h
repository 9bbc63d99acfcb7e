#pragma once

/// What the coordinate-system screens need of the application: the position service, the project's current
/// system and the default offered when a project has none, the units and the backup of the user-defined
/// systems. The application implements it.

#include "coordsys/gps_position.h"

class CSurveyUtility;

#include <QString>

class ICoordSysScreens {
 public:
  virtual ~ICoordSysScreens() = default;
  [[nodiscard]] virtual CGPSPosition& GetPosition() = 0;
  /// The project's current system, empty when none is chosen.
  [[nodiscard]] virtual QString GetCoordSys() const = 0;
  /// The "DatumHorz" default of the ini section "DEFAULTS".
  [[nodiscard]] virtual QString GetDefaultHorzCoordSys() const = 0;
  /// The project's units, through which the detail fields show and read their values.
  [[nodiscard]] virtual CSurveyUtility& GetUnits() = 0;
  /// Rewrites "BackupUserCoordSys.csmap" with every user-defined system.
  virtual void BackupUserCoordSys() = 0;
};

/// A combo box of the screen kit as the position service's choice lists fill it.
class CComboEx;
/// Lets a combo box of long entries (group descriptions, file names) take the width its row gives it, so that
/// the form never grows wider than a narrow window; the shown entry is cut instead.
void LetChoiceShrink(CComboEx& combo);
/// Keeps a screen body whose last row reaches the bottom clear of the bottom buttons; call it once the body has
/// its layout.
class QWidget;
void KeepClearOfButtons(QWidget& body);
class CComboChoices final : public IChoiceList {
 public:
  explicit CComboChoices(CComboEx& combo) : m_combo(combo) {}
  void ResetContent() override;
  int AddString(const QString& text) override;
  void SetItemData(int position, int data) override;
  void SetCurSel(int position) override;

 private:
  CComboEx& m_combo;
};
