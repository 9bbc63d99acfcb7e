#include "linework/ui/line_cmd_bar.h"

#include "linework/figures.h"
#include "linework/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/text_viewer.h"

#include <algorithm>

namespace {

/// The bar uses at most this many design pixels of its width, from its left edge.
constexpr int kRowWidth = 400;
/// The height of the bar's two rows of buttons, in design pixels.
constexpr int kTemplateHeight = 2 * theme::kButtonBarHeight + 2;

int Px(int design) { return CHiDpi::Program().ScaleX(design); }
int Py(int design) { return CHiDpi::Program().ScaleY(design); }

}  // namespace

CLineCmdBar::CLineCmdBar(ILineCmdBarHost& host, QWidget* parent) : CKWToolbar(parent), m_host(host) {
  SetHelpTopic("Line_Toolbar.htm");
  const struct {
    int id;
    int icon;
    int disabled;
    Text caption;
  } buttons[] = {{kClose, 2922, 0, text::LineBarClose},
                 {kStorePoints, 605, 3115, text::LineBarStorePoints},
                 {kOffset, 2927, 3104, text::LineBarOffset},
                 {kStake, 637, 3103, text::LineBarStake},
                 {kReport, 2741, 3102, {}}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.icon, b.caption.id ? CLoadStr(b.caption) : QString(), CBtn::Align::Centred, 32);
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

void CLineCmdBar::SetVertex(segment_pnt* vertex) {
  if (!vertex || !vertex->next()) return;
  m_vertex = vertex;
  m_label = m_host.FigureLabel(*vertex);
  m_host.SetStatusText(m_label);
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

void CLineCmdBar::UpdateButtons() {
  const bool drawing = m_vertex && m_vertex->figure && m_vertex->figure->figureType == kDrawingFigure;
  m_buttons[kStorePoints]->setEnabled(drawing);
  // No tool of the program offsets a figure.
  m_buttons[kOffset]->setEnabled(false);
  m_buttons[kStake]->setEnabled(m_vertex != nullptr);
  m_buttons[kReport]->setEnabled(m_vertex && !m_segmentReport.isEmpty());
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
  const int top = oneRow ? 0 : height() / 2;
  // Columns of the buttons this bar holds; the others of each arrangement belong to figures of the
  // project's own linework.
  const std::map<int, int> column =
      oneRow ? std::map<int, int>{{kClose, 0}, {kStorePoints, 1}, {kOffset, 4}, {kStake, 5}}
             : std::map<int, int>{{kClose, 0}, {kStorePoints, 2}, {kOffset, 3}, {kStake, 4}, {kReport, 5}};
  const bool drawing = m_vertex && m_vertex->figure && m_vertex->figure->figureType == kDrawingFigure;
  for (const auto& [id, button] : m_buttons) {
    const auto at = column.find(id);
    const bool shown = at != column.end() && (id != kStorePoints || drawing);
    button->setVisible(shown);
    if (!shown) continue;
    const int x = at->second * (each + gap);
    const bool last = at->second == columns - 1;
    button->setGeometry(x, top, last ? std::max(0, usable - x) : each, rowHeight);
    // The report button has no caption, only its tip.
    if (const QString& caption = m_captions[id]; !caption.isEmpty()) FitCaption(*button, caption);
  }
}

void CLineCmdBar::OnCommand(int id) {
  switch (id) {
    case kClose:
      ClearVertex();
      m_host.HideLineCmdBar();
      break;
    case kStorePoints:
      if (m_vertex && m_vertex->figure && m_vertex->figure->figureType == kDrawingFigure)
        m_host.StorePickedChain(m_vertex->figure);
      break;
    case kStake:
      if (m_vertex && m_vertex->figure) m_host.StakeFigure(m_vertex->figure);
      break;
    case kReport:
      if (m_vertex && !m_segmentReport.isEmpty()) {
        CTextDlg viewer(window());
        viewer.ShowText(CLoadStr(text::SegmentReportTitle), m_segmentReport);
      }
      break;
    default:
      break;
  }
}
