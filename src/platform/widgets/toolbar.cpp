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
  // The line runs from the edge's first corner to its last.
  const QPoint from = m_borderEdge == Qt::BottomEdge  ? r.bottomLeft()
                      : m_borderEdge == Qt::RightEdge ? r.topRight()
                                                      : r.topLeft();
  const QPoint to = m_borderEdge == Qt::TopEdge    ? r.topRight()
                    : m_borderEdge == Qt::LeftEdge ? r.bottomLeft()
                                                   : r.bottomRight();
  painter.drawLine(from, to);
}
