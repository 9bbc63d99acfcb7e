#pragma once

/// The check shot: a measured position against a known point. It shows the differences (check point minus
/// measured) in the display coordinate order, the horizontal distance between them and the measured
/// coordinates. OK and Cancel both write the comparison into the raw file as notes; OK also tells the caller
/// to store the measurement as a point.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "ui/dialog.h"

#include <array>

class CStaticEx;
class CSurveyUtility;
class CTDSRaw;
class T2;

class CDlgCheckShot : public CKWDialog {
  Q_OBJECT
 public:
  /// `driver` reduces a shot with the current setup; `raw` takes the notes. Either may be null.
  CDlgCheckShot(CSurveyUtility& utility, T2* driver, CTDSRaw* raw, QWidget* parent = nullptr);

  /// Runs the check of `checkPoint` against the reduced `shot` or, when given, `measured`: 1 OK, 2 Cancel.
  int RunCheck(const Pnt& checkPoint, const Shot* shot, const Pnt* measured);

  [[nodiscard]] const Pnt& MeasuredPoint() const { return m_measured; }
  /// The shown texts: differences of axes 1 to 3, the distance, then the measured axes 1 to 3.
  [[nodiscard]] QString DifferenceText(int axis) const { return m_difference[axis]; }
  [[nodiscard]] QString DistanceText() const { return m_distance; }
  [[nodiscard]] QString MeasuredText(int axis) const { return m_measuredText[axis]; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void WriteNotes();
  [[nodiscard]] QString AxisLabel(int axis, int width) const;

  CSurveyUtility& m_utility;
  T2* m_driver;
  CTDSRaw* m_raw;
  Pnt m_checkPoint;
  const Shot* m_shot = nullptr;
  const Pnt* m_given = nullptr;
  Pnt m_measured;
  QString m_summary;
  std::array<QString, 3> m_difference, m_measuredText;
  QString m_distance;
  std::array<CStaticEx*, 3> m_differenceValues{}, m_measuredValues{};
  CStaticEx* m_distanceValue = nullptr;
  CStaticEx* m_nameValue = nullptr;
  CStaticEx* m_descriptionValue = nullptr;
};
