#include "linework/ui/line_cmd_bar.h"

#include "linework/figures.h"
#include "linework/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"

#include <QBoxLayout>

#include <algorithm>

CLineCmdBar::CLineCmdBar(ILineCmdBarHost& host, QWidget* parent) : CKWToolbar(parent), m_host(host) {
  SetHelpTopic("Line_Toolbar.htm");
  const struct {
    int id;
    int icon;
    int disabled;
    Text caption;
  } buttons[] = {{kClose, 2922, 0, text::LineBarClose}, {kStorePoints, 605, 3115, text::LineBarStorePoints}};
  // The close command first, the drawing's store command beside it.
  auto* row = new QHBoxLayout(this);
  const int gap = std::max(1, CHiDpi::Program().ScaleX(1));
  row->setContentsMargins(gap, gap, gap, gap);
  row->setSpacing(gap);
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    row->addWidget(button);
    button->Initialize(b.id, b.icon, CLoadStr(b.caption), CBtn::Align::Centred, 32);
    if (b.disabled) button->SetDisabledIcon(b.disabled);
    connect(button, &CBtn::Command, this, &CLineCmdBar::OnCommand);
    m_buttons[b.id] = button;
  }
  row->addStretch(1);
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
  UpdateButtons();
  update();
}

void CLineCmdBar::ClearVertex() {
  m_vertex = nullptr;
  m_label.clear();
  UpdateButtons();
}

void CLineCmdBar::UpdateButtons() {
  const bool drawing = m_vertex && m_vertex->figure && m_vertex->figure->figureType == kDrawingFigure;
  m_buttons[kStorePoints]->setEnabled(drawing);
}

void CLineCmdBar::OnCommand(int id) {
  switch (id) {
    case kClose:
      ClearVertex();
      m_host.HideLineCmdBar();
      break;
    case kStorePoints:
      if (m_vertex && m_vertex->figure && m_vertex->figure->figureType == kDrawingFigure)
        m_host.StoreFigurePoints(m_vertex->figure);
      break;
    default:
      break;
  }
}
