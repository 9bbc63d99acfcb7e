#pragma once

/// The two bars that work on one figure from the line command bar. The partition bar (frame mode 27) divides
/// the picked straight segment or arc about a centre into a count of equal parts or at a spacing, shows the
/// points on the map and stores them. The offset bar (frame mode 12) stores a point at a station and offset
/// of the figure, and shows the station and offset of a stored point typed or tapped on the map; it takes the
/// lines of a background drawing too.

#include "linework/line_tools.h"
#include "platform/survey/pnt.h"
#include "platform/widgets/toolbar.h"
#include "ui/direction_fields.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CBtn;
class CComboEx;
class CEditEx;
class CSurveyUtility;
class QLabel;
class QLMView;

/// What the two bars ask of the frame.
class ILineToolHost {
 public:
  virtual ~ILineToolHost() = default;
  /// The map, or null.
  [[nodiscard]] virtual QLMView* MapView() const = 0;
  /// Makes the bar the frame's pick target: a point tapped on the map comes to the bar's `PointPicked`.
  virtual void StartPointPick() = 0;
  /// Ends the map pick step: the map returns to its selection operator.
  virtual void EndPickStep() = 0;
  /// True while the frame shows the bar in its frame mode.
  [[nodiscard]] virtual bool BarShown() const = 0;
  /// Hides the bar, restoring the frame mode before it, and brings the main menu back.
  virtual void HideBar() = 0;
  /// Stores the points as new entered points under the next point names, each with its stored-point record
  /// and in the linework when linework is on; the names stored, in order. A refused point is told.
  virtual QStringList StorePoints(std::vector<Pnt>& points) = 0;
};

class CLinePartitionToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kStore = 2837, kClose = 2691 };
  static constexpr char kSketchSegment[] = "partitiontoolbar";

  CLinePartitionToolbar(CSurveyUtility& units, CFigures& figures, ILineToolHost& host, QWidget* parent = nullptr);
  ~CLinePartitionToolbar() override;

  /// Works on the segment that starts at `vertex`, a vertex of a project figure.
  void Start(const segment_pnt* vertex);
  /// Erases the points from the map.
  void End();
  void SetKind(PartitionKind kind);
  void OnStore();
  void OnClose();

  /// The points the segment is divided at now.
  [[nodiscard]] const std::vector<Pnt>& Points() const { return m_points; }
  [[nodiscard]] PartitionKind Kind() const { return m_kind; }
  [[nodiscard]] CComboEx* KindList() const { return m_kindList; }
  [[nodiscard]] CEditEx* ValueField() const { return m_valueField; }
  [[nodiscard]] CBtn* Button(int id) const;
  void ApplyScaling() override;

 protected:
  /// A bar that the frame hides takes its points off the map.
  void hideEvent(QHideEvent* event) override;

 private:
  /// The bar's segment looked up again: its figure by id, its vertex by place and point name.
  [[nodiscard]] segment_pnt* Segment() const;
  void ValueTyped(const QString& typed);
  void Refresh();
  /// The segment's ends, length and count of points on the map's status line.
  void ShowStatus();
  void Redraw(bool eraseOnly = false);

  CSurveyUtility& m_units;
  CFigures& m_figures;
  ILineToolHost& m_host;
  /// The spacing and the segment's length, shown again in the units in force when they change.
  CDirectionFields m_shown;
  int m_figureId = 0;
  int m_vertexIndex = 0;
  QString m_startName;
  PartitionKind m_kind = PartitionKind::Count;
  double m_count = 2;    ///< kept between uses, as is the spacing
  double m_spacing = 0;  ///< project unit
  std::vector<Pnt> m_points;
  QLabel* m_kindLabel = nullptr;
  CComboEx* m_kindList = nullptr;
  QLabel* m_valueLabel = nullptr;
  CEditEx* m_valueField = nullptr;
  CBtn* m_buttons[2] = {};
};

class COffsetToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kStore = 2837, kClose = 2691 };
  static constexpr char kSketchSegment[] = "offsettoolbar";

  COffsetToolbar(CSurveyUtility& units, CFigures& figures, ILineToolHost& host, QWidget* parent = nullptr);
  ~COffsetToolbar() override;

  /// Works on the project figure of the id, and shows the station and offset of `point` when given.
  void Start(int figureId, const Pnt* point);
  /// Works on a line of a background drawing, which the bar keeps.
  void Start(std::unique_ptr<linear_info> line);
  /// Erases the sketch and lets go of a drawing's line.
  void End();
  /// A stored point tapped on the map: its station and offset are shown.
  void PointPicked(const Pnt& point);
  void OnStore();
  void OnClose();

  [[nodiscard]] double Station() const { return m_station; }
  [[nodiscard]] double Offset() const { return m_offset; }
  /// The station and offset of the point of the point field; empty without one.
  [[nodiscard]] QString Readout() const;
  [[nodiscard]] CEditEx* StationField() const { return m_stationField; }
  [[nodiscard]] CEditEx* OffsetField() const { return m_offsetField; }
  [[nodiscard]] CEditEx* PointField() const { return m_pointField; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] const linear_info* Figure() const;
  void ApplyScaling() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// A bar that the frame hides takes its mark off the map.
  void hideEvent(QHideEvent* event) override;

 private:
  void Begin(const Pnt* point);
  void PointLeft();
  void Refresh();
  void Redraw(bool eraseOnly = false);
  [[nodiscard]] linear_info* Line() const;

  CSurveyUtility& m_units;
  CFigures& m_figures;
  ILineToolHost& m_host;
  /// The station, the offset and the readout, shown again in the units in force when they change.
  CDirectionFields m_shown;
  int m_figureId = 0;
  std::unique_ptr<linear_info> m_drawingLine;
  double m_station = 0;  ///< project unit, kept between uses
  double m_offset = 0;
  QString m_pointName;
  std::optional<FigureStation> m_pointStation;
  QLabel* m_stationLabel = nullptr;
  CEditEx* m_stationField = nullptr;
  QLabel* m_offsetLabel = nullptr;
  CEditEx* m_offsetField = nullptr;
  QLabel* m_pointLabel = nullptr;
  CEditEx* m_pointField = nullptr;
  QLabel* m_readout = nullptr;
  CBtn* m_buttons[2] = {};
};
