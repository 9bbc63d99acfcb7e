#pragma once

/// The offsets of the distance-offset mode: how far the point lies from the prism along the line of sight,
/// across it and up or down, each typed as a size with a button for its direction, told as seen from the
/// instrument or from the prism. The bar applies the signed offsets to the prism shot. Distances are in the
/// display unit.

#include "ui/dialog.h"

#include <functional>

class CBtn;
class CEditEx;
class CSurveyUtility;
class QRadioButton;
class T2;

class CDistOffsetDlg : public CKWDialog {
  Q_OBJECT

 public:
  CDistOffsetDlg(T2& driver, const CSurveyUtility& utility, QWidget* parent = nullptr);
  ~CDistOffsetDlg() override;

  /// After OK: positive farther from the instrument than the prism.
  [[nodiscard]] double AlongOffset() const { return m_along; }
  /// After OK: positive to the right as seen from the instrument.
  [[nodiscard]] double LeftRightOffset() const { return m_leftRight; }
  /// After OK: positive higher than the prism.
  [[nodiscard]] double VerticalOffset() const { return m_vertical; }

  /// Writes the settings and the instrument profiles once the viewpoint has changed in the profile.
  std::function<void()> saveSettings;

  [[nodiscard]] CBtn* AlongDirection() const { return m_alongButton; }
  [[nodiscard]] CBtn* LeftRightDirection() const { return m_leftRightButton; }
  [[nodiscard]] CBtn* VerticalDirection() const { return m_verticalButton; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateControls();
  /// Takes the size typed in `edit`; false when it does not read (the field keeps it, with the focus).
  bool ReadOffset(CEditEx* edit, double& offset);

  T2& m_driver;
  const CSurveyUtility& m_utility;
  CEditEx* m_alongEdit;
  CEditEx* m_leftRightEdit;
  CEditEx* m_verticalEdit;
  CBtn* m_alongButton;
  CBtn* m_leftRightButton;
  CBtn* m_verticalButton;
  QRadioButton* m_fromInstrument;
  QRadioButton* m_fromPrism;
  /// 1 while the offset counts positive; kept from one opening to the next.
  int m_alongPositive = 1;
  int m_leftRightPositive = 1;
  int m_verticalPositive = 1;
  /// 1: the directions are told as seen from the instrument; 0: from the prism, facing the instrument.
  int m_atInstrument = 1;
  double m_along = 0.0;
  double m_leftRight = 0.0;
  double m_vertical = 0.0;
};
