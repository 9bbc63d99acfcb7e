#include "linework/ui/line_cmd_bar.h"

#include "linework/figures.h"
#include "linework/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/prompt.h"
#include "ui/text_viewer.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

namespace {

/// The bar uses at most this many design pixels of its width, from its left edge.
constexpr int kRowWidth = 400;
/// The height of the bar's two rows of buttons, in design pixels.
constexpr int kTemplateHeight = 2 * theme::kButtonBarHeight + 2;
/// The sound of the bar's questions.
constexpr int kPromptKind = 4;

int Px(int design) { return CHiDpi::Program().ScaleX(design); }
int Py(int design) { return CHiDpi::Program().ScaleY(design); }

/// Where a button stands: its row (0 the top one of two) and column.
struct Place {
  int row;
  int column;
};

}  // namespace

CLineCmdBar::CLineCmdBar(ILineCmdBarHost& host, QWidget* parent) : CKWToolbar(parent), m_host(host) {
  SetHelpTopic("Line_Toolbar.htm");
  const struct {
    int id;
    Icon icon;
    int disabled;
    Text caption;
  } buttons[] = {
      {kClose, icon::Close, 0, text::LineBarClose},
      {kContinue, icon::FigureContinue, icon::FigureContinueDisabled.id, text::LineBarContinue},
      {kReverse, icon::FigureReverse, icon::FigureReverseDisabled.id, text::LineBarReverse},
      {kCloseFigure, icon::FigureClose, icon::FigureCloseDisabled.id, text::LineBarCloseFigure},
      {kFinish, icon::FigureFinish, icon::FigureFinishDisabled.id, text::LineBarFinish},
      {kDeleteSegment, icon::FigureDeleteSegment, icon::FigureDeleteSegmentDisabled.id, text::LineBarDeleteSegment},
      {kDeleteFigure, icon::FigureDelete, icon::FigureDeleteDisabled.id, text::LineBarDeleteFigure},
      {kCurves, icon::FigureCurves, icon::FigureCurvesDisabled.id, text::LineBarCurves},
      {kDrawOn, icon::PointDraw, icon::PointDrawDisabled.id, text::LineBarDrawOn},
      {kPartition, icon::FigurePartition, icon::FigurePartitionDisabled.id, text::LineBarPartition},
      {kOffset, icon::TopoOffset, icon::TopoOffsetDisabled.id, text::LineBarOffset},
      {kStake, icon::StakeTarget, icon::StakeTargetDisabled.id, text::LineBarStake},
      {kChooseFigure, icon::List, icon::ListDisabled.id, text::LineBarOtherFigure},
      {kStorePoints, icon::Store, icon::StoreDisabled.id, text::LineBarStorePoints},
      {kReport, icon::Information, icon::InformationDisabled.id, {}}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.icon.id, b.caption.id ? CLoadStr(b.caption) : QString(), CBtn::Align::Centred, 32);
    if (b.disabled) button->SetDisabledIcon(b.disabled);
    connect(button, &CBtn::Command, this, &CLineCmdBar::OnCommand);
    m_buttons[b.id] = button;
    m_captions[b.id] = button->text();
  }
  // The report button has no caption; its tip names what it shows.
  m_buttons[kReport]->setToolTip(CLoadStr(text::SegmentReportTitle));
  SetRowMode(1);
  UpdateButtons();
}

CBtn* CLineCmdBar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

linear_info* CLineCmdBar::Figure() const { return m_vertex ? m_vertex->figure : nullptr; }

int CLineCmdBar::FigureType() const {
  const linear_info* figure = Figure();
  return figure ? figure->figureType : -1;
}

bool CLineCmdBar::IsActive(const linear_info* figure) {
  const CFigures* figures = m_host.Figures();
  return figure && figures && figures->GetActiveFigure() == figure;
}

void CLineCmdBar::SetVertex(segment_pnt* vertex) {
  if (!vertex || !vertex->next()) return;
  m_vertex = vertex;
  m_label = m_host.FigureLabel(*vertex);
  m_host.SetStatusText(m_label);
  ShowFigureOverlay(false);
  m_segmentReport = m_host.SegmentReport(*vertex);
  UpdateButtons();
  Layout();
  update();
}

void CLineCmdBar::ClearVertex() {
  m_vertex = nullptr;
  m_label.clear();
  m_segmentReport.clear();
  UpdateButtons();
  Layout();
}

void CLineCmdBar::Forget(const linear_info* figure, const segment_pnt* vertex) {
  if (!m_vertex) return;
  if ((vertex && m_vertex == vertex) || (figure && m_vertex->figure == figure)) ClearVertex();
}

void CLineCmdBar::ShowFigureOverlay(bool clearOnly) {
  CFigures* figures = m_host.Figures();
  if (!figures) return;
  figures->ShowActiveFigure(nullptr);
  if (!clearOnly) {
    if (m_vertex)
      figures->ShowActiveFigure(m_vertex);
    else if (linear_info* active = figures->GetActiveFigure())
      figures->ShowActiveFigure(active->firstVertex());
  }
  m_host.UpdateMap();
}

void CLineCmdBar::SetRowMode(int rows) {
  m_rows = rows;
  const int full = Py(kTemplateHeight);
  setFixedHeight(rows == 1 ? full / 2 + Py(3) : full);
  Layout();
}

void CLineCmdBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  SetRowMode(m_rows);
}

bool CLineCmdBar::IsCommandEnabled(int id) const {
  if (id == kClose) return true;
  if (!m_vertex) return false;
  if ((id == kDrawOn || id == kPartition || id == kOffset) && !m_host.HasTool(id)) return false;
  const int type = FigureType();
  switch (id) {
    case kContinue:
    case kReverse:
    case kCloseFigure:
    case kFinish:
    case kDeleteSegment:
    case kDeleteFigure:
    case kCurves:
    case kChooseFigure:
    case kDrawOn:
      return type == 0;
    case kPartition: {
      // Only a straight segment or an arc about a centre can be divided.
      const int kind = CFigures::GetNextSegmentKind(m_vertex);
      return type == 0 && kind != static_cast<int>(SegmentKind::Curve) &&
             kind != static_cast<int>(SegmentKind::ArcThrough);
    }
    case kStake:
    case kOffset:
      return true;
    case kStorePoints:
      return type == kDrawingFigure;
    case kReport:
      return !m_segmentReport.isEmpty();
    default:
      return false;
  }
}

void CLineCmdBar::UpdateButtons() {
  for (const auto& [id, button] : m_buttons) button->setEnabled(IsCommandEnabled(id));
}

void CLineCmdBar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}

void CLineCmdBar::Layout() {
  const int usable = std::min(width(), Px(kRowWidth));
  const int gap = Px(1);
  const bool oneRow = m_rows == 1;
  const int columns = oneRow ? 6 : 7;
  const int each = usable / columns - gap;
  const int rowHeight = oneRow ? height() - Py(2) : height() / 2 - Py(1);
  const bool drawing = FigureType() == kDrawingFigure;
  // A drawing's figure has the store command where the others have partition (one row) or curves (two).
  std::map<int, Place> places;
  if (oneRow) {
    const std::vector<int> order = {kClose, drawing ? kStorePoints : kPartition, kDeleteFigure, kDeleteSegment, kOffset,
                                    kStake};
    for (int column = 0; column < static_cast<int>(order.size()); ++column) places[order[column]] = {0, column};
  } else {
    const std::vector<int> rows[2] = {
        {kContinue, kFinish, kReverse, kPartition, kDeleteSegment, kDeleteFigure, kCloseFigure},
        {kClose, kDrawOn, drawing ? kStorePoints : kCurves, kOffset, kStake, kReport, kChooseFigure}};
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
        places[rows[row][column]] = {row, column};
  }
  for (const auto& [id, button] : m_buttons) {
    const auto at = places.find(id);
    const bool shown = at != places.end();
    button->setVisible(shown);
    if (!shown) continue;
    const int x = at->second.column * (each + gap);
    const int top = oneRow ? 0 : at->second.row * (height() / 2);
    const bool last = at->second.column == columns - 1;
    button->setGeometry(x, top, last ? std::max(0, usable - x) : each, rowHeight);
    // The report button has no caption, only its tip.
    if (const QString& caption = m_captions[id]; !caption.isEmpty()) FitCaption(*button, caption);
  }
}

void CLineCmdBar::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  linear_info* figure = Figure();
  CFigures* figures = m_host.Figures();
  const bool projectFigure = figure && FigureType() == 0;
  if (projectFigure && !figures) return;
  switch (id) {
    case kClose:
      CloseBar();
      break;
    case kContinue:
      figures->SetFigureOpen(figure, true);
      m_host.SelectFigureOfVertex(m_vertex);
      m_host.UpdateMap();
      break;
    case kReverse:
      if (!figure->closed) SetVertex(figures->ReverseFigure(figure, m_vertex));
      ShowFigureOverlay(false);
      break;
    case kCloseFigure:
      CloseFigure(figure);
      break;
    case kFinish:
      FinishFigure(figure);
      break;
    case kDeleteSegment:
      DeleteSegment();
      break;
    case kDeleteFigure:
      DeleteFigure(figure);
      break;
    case kCurves:
      ToggleCurves(figure);
      break;
    case kChooseFigure:
      ChooseFigure();
      break;
    case kStorePoints:
      m_host.StorePickedChain(figure);
      break;
    case kStake:
      ShowFigureOverlay(true);
      m_host.StakeFigure(m_vertex);
      break;
    case kReport:
      ShowReport();
      break;
    case kDrawOn:
      m_host.DrawOn(figure);
      break;
    case kPartition: {
      segment_pnt* vertex = m_vertex;
      ShowFigureOverlay(true);
      m_host.HideLineCmdBar();
      m_host.PartitionSegment(vertex);
      break;
    }
    case kOffset:
      m_host.OffsetFigure(figure);
      break;
    default:
      break;
  }
}

void CLineCmdBar::CloseBar() {
  // The figure being drawn keeps its overlay, which the topo row shows too.
  if (!IsActive(Figure())) ShowFigureOverlay(true);
  ClearVertex();
  m_host.HideLineCmdBar();
}

void CLineCmdBar::CloseFigure(linear_info* figure) {
  CFigures& figures = *m_host.Figures();
  segment_pnt* vertex = m_vertex;
  CPrompt prompt(CLoadStr(text::LineBarCloseTitle), kPromptKind, window());
  prompt.SetOkButton(CLoadStr(text::Yes));
  prompt.SetExtraButton(CLoadStr(text::No));
  const int answer = prompt.AskThreeWay(CLoadStr(text::LineBarCloseQuestion));
  if (answer == static_cast<int>(PromptAnswer::Left) || answer == static_cast<int>(PromptAnswer::Middle)) {
    const bool active = IsActive(figure);
    figures.CloseFigure(figure);
    // A figure too short to close has said so and stays as it was.
    if (figure->closed) {
      const bool finish = answer == static_cast<int>(PromptAnswer::Left);
      figures.SetFigureOpen(figure, !finish);
      if (finish && active) m_host.EndLinework();
    }
  }
  if (m_vertex == vertex) SetVertex(vertex);
  m_host.UpdateMap();
}

void CLineCmdBar::FinishFigure(linear_info* figure) {
  segment_pnt* vertex = m_vertex;
  CPrompt prompt(CLoadStr(text::LineBarFinishTitle), kPromptKind, window());
  if (prompt.AskYesNo(CLoadStr(text::LineBarFinishQuestion)) == 1) {
    const bool active = IsActive(figure);
    m_host.Figures()->SetFigureOpen(figure, false);
    if (active) m_host.EndLinework();
  }
  // The bar stays on the figure, though ending linework hid it.
  m_host.ShowLineCmdBar(vertex);
}

void CLineCmdBar::DeleteSegment() {
  segment_pnt* vertex = m_vertex;
  CPrompt prompt(CLoadStr(text::LineBarDeleteSegmentTitle), kPromptKind, window());
  if (prompt.Ask(CLoadStr(text::LineBarDeleteSegmentQuestion)) != 1) return;
  // The segment's vertices may go with it: the bar lets go of them first.
  LetGo();
  m_host.Figures()->DeleteSegment(vertex);
  m_host.UpdateMap();
}

void CLineCmdBar::DeleteFigure(linear_info* figure) {
  if (m_host.Figures()->DeleteFigureAsk(figure) != 1) return;
  LetGo();
}

void CLineCmdBar::ToggleCurves(linear_info* figure) {
  CPrompt prompt(CLoadStr(text::LineBarCurvesTitle), kPromptKind, window());
  if (prompt.AskYesNo(CLoadStr(text::LineBarCurvesQuestion)) != 1) return;
  CFigures& figures = *m_host.Figures();
  if (CFigures::HasCurvedVertex(figure))
    figures.StraightenFigure(figure);
  else
    figures.CurveFigure(figure);
  // The label and report follow the segment's new kind.
  SetVertex(m_vertex);
}

void CLineCmdBar::ChooseFigure() {
  linear_info* chosen = nullptr;
  if (m_host.ChooseFigure(chosen) && chosen) SetVertex(chosen->firstVertex());
  // The list may have deleted the bar's figure.
  if (!m_vertex) m_host.SetStatusText({});
  ShowFigureOverlay(false);
}

void CLineCmdBar::ShowReport() {
  CTextDlg viewer(window());
  // The report is sentences, not columns: it wraps to the viewer's width instead of running off its side.
  viewer.TextField()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  viewer.ShowText(CLoadStr(text::SegmentReportTitle), m_segmentReport);
}

void CLineCmdBar::LetGo() {
  ClearVertex();
  m_host.SetStatusText({});
  ShowFigureOverlay(true);
}
