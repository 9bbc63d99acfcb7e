#pragma once

/// The line command bar (frame mode 6): the commands on one figure after the user picked it on the map or
/// chose it from the figure list. It works on the bar's vertex, a vertex of the figure that begins a segment.
/// A figure of the project's own linework (figure type 0) can be continued, reversed, closed, finished,
/// curved or straightened, staked, reported, replaced by another figure from the list, and lose its picked
/// segment or the whole figure. For a figure made from an entity of a background drawing (figure type 6)
/// the bar offers the command that stores the figure's vertices as project points, joined into a figure of
/// the layer's code unless the user asks for points only, the offset and stake commands and the report.
/// Drawing on, partition and offset open their own bars, through the host.

#include "platform/widgets/toolbar.h"

#include <map>

class CBtn;
class CFigures;
struct linear_info;
struct segment_pnt;

/// What the bar needs of the frame and the project.
class ILineCmdBarHost {
 public:
  virtual ~ILineCmdBarHost() = default;
  /// The label of the figure whose segment starts at `vertex`, shown on the map's status line.
  [[nodiscard]] virtual QString FigureLabel(const segment_pnt& vertex) const = 0;
  virtual void SetStatusText(const QString& text) = 0;
  /// The project's figures; null with no project open.
  [[nodiscard]] virtual CFigures* Figures() = 0;
  virtual void UpdateMap() = 0;
  /// Stores the points of a figure made from a drawing entity; 1 stored, 0 when the point store refused one.
  virtual int StorePickedChain(linear_info* figure) = 0;
  /// Hides the bar: the frame returns to the mode before it.
  virtual void HideLineCmdBar() = 0;
  /// Shows the bar again for `vertex` from the mode the frame is in.
  virtual void ShowLineCmdBar(segment_pnt* vertex) = 0;
  /// The report of the segment that starts at `vertex` (empty when there is none).
  [[nodiscard]] virtual QString SegmentReport(const segment_pnt& vertex) = 0;
  /// Stakes the figure of `vertex` as a line: the stake line dialog opens on it once an instrument and its
  /// setup are there; while the instrument locates by itself, a pipe through a wall is laid out along the
  /// segment that starts at `vertex`.
  virtual void StakeFigure(segment_pnt* vertex) = 0;
  /// The figure of `vertex` becomes the one that new points extend: the first topo row shows its code and
  /// label, and linework is on.
  virtual void SelectFigureOfVertex(segment_pnt* vertex) = 0;
  /// Linework ends, as the topo row's switches end it; the bar hides when it shows.
  virtual void EndLinework() = 0;
  /// The figure list with every figure; false when the user chose none.
  virtual bool ChooseFigure(linear_info*& figure) = 0;
  /// The program has the bar that the command opens (draw on, partition, offset).
  [[nodiscard]] virtual bool HasTool(int /*command*/) const { return true; }
  /// The drawing toolbar, drawing on from the figure's last vertex.
  virtual void DrawOn(linear_info* figure) = 0;
  /// The partition bar for the segment that starts at `vertex`.
  virtual void PartitionSegment(segment_pnt* vertex) = 0;
  /// The offset bar for the figure.
  virtual void OffsetFigure(linear_info* figure) = 0;
};

class CLineCmdBar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int {
    kClose = 2691,
    kContinue = 62,
    kReverse = 56,
    kCloseFigure = 2338,
    kFinish = 2397,
    kDeleteSegment = 1627,
    kDeleteFigure = 1636,
    kCurves = 2894,
    kDrawOn = 50,
    kPartition = 1151,
    kOffset = 1152,
    kStake = 1995,
    kChooseFigure = 2986,
    kStorePoints = 2837,
    kReport = 2815,
  };
  /// The figure type of a figure made from a drawing entity, and of one drawn by a drawing tool.
  static constexpr int kDrawingFigure = 6;
  static constexpr int kDrawnFigure = 7;

  explicit CLineCmdBar(ILineCmdBarHost& host, QWidget* parent = nullptr);

  /// Shows the bar for `vertex`: nothing happens when it is null or ends its figure (it must begin a
  /// segment). The figure's label goes to the map's status line and the figure shows in the active-figure
  /// overlay, its segment from `vertex` highlighted.
  void SetVertex(segment_pnt* vertex);
  [[nodiscard]] segment_pnt* Vertex() const { return m_vertex; }
  /// The bar lets go of its vertex: every command but Close greys.
  void ClearVertex();
  /// A figure or vertex is about to be freed: the bar lets go of its vertex when it is that vertex or lies
  /// in that figure (null: nothing of that kind).
  void Forget(const linear_info* figure, const segment_pnt* vertex);
  /// The active-figure overlay: emptied, then unless `clearOnly` drawn for the bar's vertex or, without
  /// one, for the active figure from its first vertex. The map redraws.
  void ShowFigureOverlay(bool clearOnly);
  /// The frame's topo toolbar row: 1 lays the bar out in one row (close, store or partition, delete figure,
  /// delete segment, offset, stake), anything else in two with every command. The bar takes half its
  /// two-row height, and 3 pixels, in one.
  void SetRowMode(int rows);
  [[nodiscard]] int RowMode() const { return m_rows; }
  [[nodiscard]] const QString& SegmentReportText() const { return m_segmentReport; }

  /// Runs the command, as its button does; a command that is greyed does nothing.
  void OnCommand(int id);
  [[nodiscard]] bool IsCommandEnabled(int id) const;
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] QString Label() const { return m_label; }

  /// A new program scale: the bar takes its rows' height again.
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  [[nodiscard]] linear_info* Figure() const;
  [[nodiscard]] int FigureType() const;
  [[nodiscard]] bool IsActive(const linear_info* figure);
  void UpdateButtons();
  void Layout();
  void CloseBar();
  void CloseFigure(linear_info* figure);
  void FinishFigure(linear_info* figure);
  void DeleteSegment();
  void DeleteFigure(linear_info* figure);
  void ToggleCurves(linear_info* figure);
  void ChooseFigure();
  void ShowReport();
  /// After a command that deleted the bar's figure or segment: no vertex, no overlay, no label.
  void LetGo();

  ILineCmdBarHost& m_host;
  segment_pnt* m_vertex = nullptr;
  QString m_label;
  QString m_segmentReport;
  int m_rows = 1;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< Each button's caption on one line.
};
