#pragma once

/// The line command bar (frame mode 6): the commands on one figure after the user picked it on the map. It
/// works on the bar's vertex, a vertex of the figure that begins a segment. For a figure made from an
/// entity of a background drawing (figure type 6) it offers the command that stores the figure's vertices
/// as project points, joined into a figure of the layer's code unless the user asks for points only, the
/// offset command, the stake command, the report of the segment that starts at the vertex, and the command
/// that closes the bar. The offset command stays greyed: the program builds no offset toolbar.

#include "platform/widgets/toolbar.h"

#include <map>

class CBtn;
class QLabel;
struct linear_info;
struct segment_pnt;

/// What the bar needs of the frame and the project.
class ILineCmdBarHost {
 public:
  virtual ~ILineCmdBarHost() = default;
  /// The label of the figure whose segment starts at `vertex`, shown on the map's status line.
  [[nodiscard]] virtual QString FigureLabel(const segment_pnt& vertex) const = 0;
  virtual void SetStatusText(const QString& text) = 0;
  /// Stores the points of a figure made from a drawing entity; 1 stored, 0 when the point store refused one.
  virtual int StorePickedChain(linear_info* figure) = 0;
  /// Hides the bar: the frame returns to the mode before it.
  virtual void HideLineCmdBar() = 0;
  /// The report of the segment that starts at `vertex` (empty when there is none).
  [[nodiscard]] virtual QString SegmentReport(const segment_pnt& vertex) = 0;
  /// Stakes the figure as a line: the stake line dialog opens on it once an instrument and its setup are
  /// there.
  virtual void StakeFigure(linear_info* figure) = 0;
};

class CLineCmdBar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kClose = 2691, kStorePoints = 2837, kOffset = 1152, kStake = 1995, kReport = 2815 };
  /// The figure type of a figure made from a drawing entity.
  static constexpr int kDrawingFigure = 6;

  explicit CLineCmdBar(ILineCmdBarHost& host, QWidget* parent = nullptr);

  /// Shows the bar for `vertex`: nothing happens when it is null or ends its figure (it must begin a
  /// segment). The figure's label goes to the map's status line.
  void SetVertex(segment_pnt* vertex);
  [[nodiscard]] segment_pnt* Vertex() const { return m_vertex; }
  /// The bar lets go of its vertex (its figure is about to be freed).
  void ClearVertex();
  /// The frame's topo toolbar row: 1 lays the bar out in one row (close, store, offset, stake), anything
  /// else in two, where the report shows too. The bar takes half its two-row height, and 3 pixels, in one.
  void SetRowMode(int rows);
  [[nodiscard]] int RowMode() const { return m_rows; }
  [[nodiscard]] const QString& SegmentReportText() const { return m_segmentReport; }

  void OnCommand(int id);
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] QString Label() const { return m_label; }

  /// A new program scale: the bar takes its rows' height again.
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateButtons();
  void Layout();

  ILineCmdBarHost& m_host;
  segment_pnt* m_vertex = nullptr;
  QString m_label;
  QString m_segmentReport;
  int m_rows = 1;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< Each button's caption on one line.
};
