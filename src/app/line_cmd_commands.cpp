// The line command bar of the frame (mode 6), for a figure of the project picked on the map, and the figure
// it shows for an entity picked on a drawing layer: the polyline or arc becomes a figure of the drawing's
// kind, whose points the bar stores in the project.

#include "app/line_cmd_commands.h"
#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/dxf_chain_store.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/map_objects.h"
#include "app/topo_toolbars.h"

#include "linework/figures.h"
#include "linework/ui/line_cmd_bar.h"
#include "map/ui/select_line_toolbar.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"

namespace {

/// The frame's side of the bar, and the figure made from the drawing entity picked last.
class LineCmdHost final : public QObject, public ILineCmdBarHost {
 public:
  LineCmdHost(CQuenterlodeApp& app, CAppCommands& commands, CMainFrame& frame)
      : m_app(app), m_commands(commands), m_frame(frame) {}

  void Attach(CLineCmdBar* bar) {
    m_bar = bar;
    setParent(bar);
    bar->SetRowMode(m_frame.GetTopoToolbarRow());
  }

  /// A polyline or arc of a drawing layer picked on the map: its chain becomes the bar's figure, and the bar
  /// shows it from its first vertex.
  void ShowDrawingChain(MapObject layer, std::int64_t key) {
    if (!m_bar || MapObjectKind(layer) != kMapKindDxf) return;
    const lx::DxfChain* chain = BuildDrawingChain(layer, key);
    if (!chain || chain->vertices.size() < 2) return;
    // The bars let go of the figure before a new pick replaces its vertices.
    m_bar->ClearVertex();
    if (m_figure) ForgetLine(m_frame, m_figure.get(), nullptr);
    m_figure = DrawingChainFigure(*chain);
    m_figure->figureType = CLineCmdBar::kDrawingFigure;
    m_layer = layer;
    m_key = key;
    ShowLineCmdBar(1, m_figure->firstVertex());
  }

  /// Shows the bar for `vertex` (only from the home mode, the point tool and the bar itself) or hides it
  /// and returns to the mode before it.
  void ShowLineCmdBar(int show, segment_pnt* vertex) {
    const int mode = m_frame.GetFrameMode();
    if (show) {
      if (mode != kModeTopo && mode != kModePointTool && mode != kModeLineCmd) return m_frame.ShowBars();
      m_savedMode = mode;
      m_frame.SetFrameMode(kModeLineCmd);
      m_frame.SetActiveBar(FrameBar::LineCmdBar, 1);
      m_bar->SetVertex(vertex);
    } else {
      m_frame.SetFrameMode(m_savedMode == kModeLineCmd ? kModeTopo : m_savedMode);
      m_frame.SetActiveBar(FrameBar::LineCmdBar, 0);
      m_frame.MapView().SetStatusText({}, 0);
      m_frame.DocumentView().SetSelectOperator(1);
    }
    m_frame.ShowBars();
  }

  // ILineCmdBarHost
  [[nodiscard]] QString FigureLabel(const segment_pnt& vertex) const override {
    const linear_info* figure = vertex.figure;
    const segment_pnt* next = vertex.next();
    if (!figure || !next) return {};
    if (figure->figureType == CLineCmdBar::kDrawingFigure) {
      const Text& label = next->curveType == 2   ? text::DrawingLine
                          : next->curveType == 1 ? text::DrawingArc
                                                 : text::DrawingPolyline;
      return QSprintf(label, figure->codeText);
    }
    if (figure->figureType == CLineCmdBar::kDrawnFigure) return CLoadStr(text::DrawingFigure);
    // The feature code is the user's own text: it goes in as an argument, never as part of the format.
    QString name;
    if (const FEATURE_CONTROL* feature = figure->feature)
      name = QSprintf(QStringLiteral("%s:%d"), feature->code.isEmpty() ? feature->descText : feature->code,
                      figure->codeNumber);
    else
      name = QSprintf(text::PickedLine, figure->codeNumber);
    const QString& from = vertex.pnt.name;
    const QString& to = next->pnt.name;
    const segment_pnt* end = next->next();
    switch (static_cast<SegmentKind>(next->kind)) {
      case SegmentKind::ArcThrough:
        return end ? QSprintf(text::ArcThroughTo, name, from, to, end->pnt.name)
                   : QSprintf(text::ArcThrough, name, from, to);
      case SegmentKind::ArcShort:
      case SegmentKind::ArcLong:
        return end ? QSprintf(text::ArcAboutTo, name, from, to, end->pnt.name)
                   : QSprintf(text::ArcAbout, name, from, to);
      default:
        return QSprintf(text::LineFromTo, name, from, to);
    }
  }
  void SetStatusText(const QString& text) override { m_frame.MapView().SetStatusText(text, 0); }
  [[nodiscard]] CFigures* Figures() override { return m_app.Linework().Figures(); }
  void UpdateMap() override { m_frame.MapView().Update(1); }
  int StorePickedChain(linear_info* figure) override {
    if (figure != m_figure.get() || !m_layer) return 0;
    const int stored = ::StorePickedChain(m_layer, m_key);
    m_app.Hosts().RedrawMap();
    return stored;
  }
  void HideLineCmdBar() override {
    if (m_bar) m_bar->ClearVertex();
    ShowLineCmdBar(0, nullptr);
  }
  void ShowLineCmdBar(segment_pnt* vertex) override { ShowLineCmdBar(1, vertex); }
  [[nodiscard]] QString SegmentReport(const segment_pnt& vertex) override {
    return m_app.GetDocument().GetFigures().GetSegmentInfo(&vertex);
  }
  /// A figure of the project is staked by its id; the stake line dialog takes its own copy of a drawing's
  /// line, which outlives the next pick. While the instrument locates by itself, a pipe is laid out along
  /// the segment instead. Either way the line becomes the line selection bar's chosen line.
  void StakeFigure(segment_pnt* vertex) override {
    linear_info* figure = vertex ? vertex->figure : nullptr;
    if (!figure) return;
    if (auto* select = qobject_cast<CSelectLineToolbar*>(m_frame.Bar(FrameBar::SelectLineToolbar)))
      select->SetChosenLine(figure, vertex);
    if (figure == m_figure.get() && m_commands.layOutDrawingSegment && m_commands.layOutDrawingSegment(*vertex)) return;
    if (figure != m_figure.get()) {
      if (figure->listed && m_commands.stakeFigure) m_commands.stakeFigure(figure->id, vertex->index);
      return;
    }
    if (!m_layer || !m_commands.stakeLine) return;
    m_app.Hosts().RedrawMap();
    const lx::DxfChain* chain = BuildDrawingChain(m_layer, m_key);
    std::unique_ptr<linear_info> line = chain ? DrawingChainFigure(*chain) : nullptr;
    if (!line) return;
    line->figureType = CLineCmdBar::kDrawingFigure;
    m_commands.stakeLine(std::move(line));
  }
  void SelectFigureOfVertex(segment_pnt* vertex) override {
    if (!vertex || !vertex->figure) return;
    m_app.SurveyState().currentFigureId = vertex->figure->id;
    if (CTopoToolbar1* topo = m_app.TopoBar()) {
      topo->SelectFigureOfVertex(vertex);
      return;
    }
    if (CFigures* figures = Figures()) figures->SetActiveFigure(vertex->figure->id);
    if (m_app.Linework().LineworkMode() == kLineworkOff) m_app.SetLineworkMode(kLineworkLine);
  }
  void EndLinework() override { m_app.SetLineworkMode(kLineworkOff); }
  [[nodiscard]] bool HasTool(int command) const override {
    switch (command) {
      case CLineCmdBar::kDrawOn:
        return static_cast<bool>(m_commands.showDrawToolbar);
      case CLineCmdBar::kPartition:
        return static_cast<bool>(m_commands.showLinePartition);
      case CLineCmdBar::kOffset:
        return m_commands.offsetFigure && m_commands.offsetLine;
      default:
        return true;
    }
  }
  void DrawOn(linear_info* figure) override {
    if (!figure || !m_commands.showDrawToolbar) return;
    // The bar goes first: the drawing toolbar then gives its mode back to the mode before the bar.
    if (m_bar) m_bar->ShowFigureOverlay(true);
    HideLineCmdBar();
    m_commands.showDrawToolbar(nullptr, figure);
  }
  void PartitionSegment(segment_pnt* vertex) override {
    if (vertex && m_commands.showLinePartition) m_commands.showLinePartition(vertex);
  }
  /// A figure of the project goes by its id; a drawing's line as a copy of its own, which outlives the next
  /// pick.
  void OffsetFigure(linear_info* figure) override {
    if (!figure) return;
    if (figure != m_figure.get()) {
      if (!figure->listed || !m_commands.offsetFigure) return;
      const int id = figure->id;
      HideLineCmdBar();
      m_commands.offsetFigure(id, nullptr);
      return;
    }
    if (!m_layer || !m_commands.offsetLine) return;
    const lx::DxfChain* chain = BuildDrawingChain(m_layer, m_key);
    std::unique_ptr<linear_info> line = chain ? DrawingChainFigure(*chain) : nullptr;
    if (!line) return;
    line->figureType = CLineCmdBar::kDrawingFigure;
    HideLineCmdBar();
    m_commands.offsetLine(std::move(line));
  }
  bool ChooseFigure(linear_info*& figure) override {
    CFigures* figures = Figures();
    return figures && PickFigure(*figures, m_app.Linework(), figure, true, m_frame.Window());
  }

 private:
  CQuenterlodeApp& m_app;
  CAppCommands& m_commands;
  CMainFrame& m_frame;
  CLineCmdBar* m_bar = nullptr;
  int m_savedMode = kModeTopo;
  std::unique_ptr<linear_info> m_figure;
  MapObject m_layer = 0;
  std::int64_t m_key = 0;
};

LineCmdHost* HostOf(CMainFrame& frame) {
  QWidget* bar = frame.Bar(FrameBar::LineCmdBar);
  if (!bar) return nullptr;
  for (QObject* child : bar->children())
    if (auto* host = dynamic_cast<LineCmdHost*>(child)) return host;
  return nullptr;
}

}  // namespace

void ShowDrawingChainFor(CMainFrame& frame, MapObject object, std::int64_t key) {
  if (LineCmdHost* host = HostOf(frame)) host->ShowDrawingChain(object, key);
}

void ShowLineCmdBarFor(CMainFrame& frame, segment_pnt* vertex) {
  if (LineCmdHost* host = HostOf(frame)) host->ShowLineCmdBar(1, vertex);
}

void HideLineCmdBar(CMainFrame& frame) {
  if (frame.GetFrameMode() != kModeLineCmd) return;
  if (LineCmdHost* host = HostOf(frame)) return host->HideLineCmdBar();
  frame.SetFrameMode(kModeTopo);
  frame.ShowBars();
}

void InstallLineCmdCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterBarOnFirstUse(FrameBar::LineCmdBar, [&app, &commands](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new LineCmdHost(app, commands, frame);
    auto* bar = new CLineCmdBar(*host);
    host->Attach(bar);
    return bar;
  });
}
