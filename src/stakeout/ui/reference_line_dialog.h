#pragma once

/// The reference line mode's dialog (mode 28 of the instrument bar): the crew enters the line's azimuth,
/// the distances along it and the instrument height, measures the two points of the line from a free
/// station, reads how well the measured length agrees, sees the line on the map, and accepts: the station
/// and the line's points are stored and become the current setup.

#include "stakeout/reference_line.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <vector>

class CBtn;
class CEditEx;
class CSurveyUtility;
class IMapToolHost;
class QLabel;

/// What the dialog asks of the instrument bar and the measurement controller.
class IReferenceLineHost {
 public:
  virtual ~IReferenceLineHost() = default;
  /// Hides the topo rows while a point is measured, and shows them again.
  virtual void ShowTopoToolbars(bool show) = 0;
  /// The instrument bar goes back to the mode it had before the reference line.
  virtual void RestoreMeasureMode() = 0;
  /// Stores the solved line's points and makes it the current setup; the names stored, empty on failure.
  virtual std::vector<QString> Accept(const ReferenceLineSolution& solution, const Shot& point1,
                                      double instrumentHeight) = 0;
  /// The project's scale factor, which moves along the line take.
  [[nodiscard]] virtual double ScaleFactor() const = 0;
};

class CReferenceLineDlg : public CKWDialog {
  Q_OBJECT

 public:
  static constexpr char kSketchSegment[] = "referenceline";
  /// Which point the next observation belongs to.
  enum Target : int { kNone = -1, kPoint1 = 0, kPoint2 = 1 };

  CReferenceLineDlg(const CSurveyUtility& units, IMapToolHost& map, IReferenceLineHost& host,
                    QWidget* parent = nullptr);

  /// Entering the mode: every value undefined and nothing measured; the point to measure stays chosen.
  void Reset();
  /// An observation of the instrument bar's measure button in this mode, for the chosen point.
  void SetObservation(const Shot& shot);
  void UpdateDisplay();
  void DrawReferenceLine(bool removeOnly);
  /// The measure buttons: the next observation is for `target`; the dialog and the topo rows give way.
  void MeasurePoint(Target target);

  [[nodiscard]] const ReferenceLineSolution& Solution() const { return m_solution; }
  [[nodiscard]] const ReferenceLineValues& Values() const { return m_values; }
  [[nodiscard]] QString ClosureText() const;
  [[nodiscard]] CEditEx* Field(int which) const { return m_fields[which]; }
  enum FieldIndex : int { kHeight, kLength, kAzimuth, kStart, kEnd, kFieldCount };

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void TakeField(int which, const QString& typed);

  const CSurveyUtility& m_units;
  IMapToolHost& m_map;
  IReferenceLineHost& m_host;
  ReferenceLineValues m_values;
  ReferenceLineObservations m_observations;
  ReferenceLineSolution m_solution;
  Target m_measureTarget = kNone;
  CEditEx* m_fields[kFieldCount] = {};
  CBtn* m_measure[2] = {};
  QLabel* m_closure = nullptr;
  CDirectionFields m_directions;
};
