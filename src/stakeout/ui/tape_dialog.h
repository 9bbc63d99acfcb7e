#pragma once

/// The tape layout dialog: the crew names a base line by its two end points A and B and the point C to lay
/// out, and reads the base line's length and the two tape distances A to C and B to C, with the triangle
/// sketched on the map. It computes and stores nothing else. The dialog is kept for the run and only hidden
/// between uses; it holds the points by name and looks them up again at every showing, so that a point
/// deleted, or a project closed, under it leaves that point unset.

#include "measure/survey_controller.h"
#include "platform/survey/pnt.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <optional>

class CEditEx;
class CStaticEx;
class CSurveyUtility;
class IMapToolHost;
class QLabel;

class CTapeDlg : public CKWDialog, public IKeptDialog {
  Q_OBJECT

 public:
  /// The map's sketch segment of the dialog.
  static constexpr char kSketchSegment[] = "tapestaking";

  CTapeDlg(const CSurveyUtility& units, IMapToolHost& host, QWidget* parent = nullptr);

  /// Shows the dialog and updates the distances from the points of the names it holds.
  void ShowAndRefresh();
  /// Looks the three names up again and updates the texts and the sketch.
  void UpdateDistances();
  /// The points of a project that was closed are let go; the names stay for the next showing.
  void ForgetPoints() override;

  [[nodiscard]] CEditEx* PointField(int which) const { return m_fields[which]; }
  [[nodiscard]] QString BaseLineText() const { return m_baseLine; }
  [[nodiscard]] QString FirstDistanceText() const { return m_firstDistance; }
  [[nodiscard]] QString SecondDistanceText() const { return m_secondDistance; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void NameChanged(int which, bool tell);
  void DrawTapeSketch(bool removeOnly);

  const CSurveyUtility& m_units;
  IMapToolHost& m_host;
  /// The distances, worked again in the units in force when they change while the dialog shows.
  CDirectionFields m_shownAgain;
  QString m_names[3];
  std::optional<Pnt> m_points[3];  ///< A, B and C as last looked up.
  QString m_baseLine;
  QString m_firstDistance;
  QString m_secondDistance;
  CEditEx* m_fields[3] = {};
  QLabel* m_baseLineLabel = nullptr;
  CStaticEx* m_firstValue = nullptr;
  CStaticEx* m_secondValue = nullptr;
};
