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

void CKWToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), theme::kBackground);
  painter.setPen(theme::kBorder);
  painter.drawLine(rect().topLeft(), rect().topRight());
}
