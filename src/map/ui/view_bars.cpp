#include "map/ui/view_bars.h"

#include "map/ui/texts.h"
#include "platform/widgets/button.h"

CMapViewBar::CMapViewBar(QWidget* parent) : CKWToolbar(parent) {
  SetHelpTopic("Map_View_Bar.htm");
  m_back = new CBtn(this);
  m_back->Initialize(kBack, 595, CLoadStr(text::MapViewBack), CBtn::Align::IconBeside, 32);
  m_back->EnableLargeFont();
  m_back->SetCaption(CLoadStr(text::MapViewBackToScreen));
  connect(m_back, &CBtn::Command, this, &CMapViewBar::OnBack);
}

void CMapViewBar::Show(CKWDialog* requester) {
  m_requester = requester;
  update();
}

void CMapViewBar::OnBack() {
  if (m_requester) m_requester->ShowModeless(true);
  m_requester = nullptr;
  emit BackRequested();
}

void CMapViewBar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  const int used = std::min(width(), 400);
  m_back->setGeometry(1, 1, std::max(0, used - 2), std::max(0, height() - 2));
}

CQLMSectionViewbar::CQLMSectionViewbar(QLMView& view, QWidget* parent) : CKWToolbar(parent), m_view(view) {
  SetHelpTopic("Section_View_Bar.htm");
}

CQLMControl& CQLMSectionViewbar::Prepare() {
  // The window is made once; later shows draw into the same one.
  if (!m_window) m_window = new CQLMControl(m_view, this);
  show();
  m_window->setGeometry(rect().adjusted(1, 1, -1, -1));
  return *m_window;
}

void CQLMSectionViewbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  if (m_window) m_window->setGeometry(rect().adjusted(1, 1, -1, -1));
}
