#include "platform/widgets/toolbar.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"

#include <QPainter>

CKWToolbar::CKWToolbar(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  ApplyScaling();
}

void CKWToolbar::ApplyScaling() {
  setFont(theme::BodyFont());
  setMinimumHeight(CHiDpi::Program().ScaleY(theme::kRowHeight));
  for (CBtn* button : findChildren<CBtn*>()) button->ApplyScaling();
}

void CKWToolbar::SetBorderEdge(Qt::Edge edge) {
  if (edge == m_borderEdge) return;
  m_borderEdge = edge;
  update();
}

void CKWToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), theme::kBackground);
  painter.setPen(theme::kBorder);
  const QRect r = rect();
  switch (m_borderEdge) {
    case Qt::TopEdge:
      painter.drawLine(r.topLeft(), r.topRight());
      break;
    case Qt::BottomEdge:
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      break;
    case Qt::LeftEdge:
      painter.drawLine(r.topLeft(), r.bottomLeft());
      break;
    case Qt::RightEdge:
      painter.drawLine(r.topRight(), r.bottomRight());
      break;
  }
}
