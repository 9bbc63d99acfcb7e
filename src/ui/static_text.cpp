#include "ui/static_text.h"

#include "platform/widgets/theme.h"
#include "ui/application.h"

#include <QFontMetrics>

#include <cstdlib>

CStaticEx::CStaticEx(QWidget* parent) : QLabel(parent), m_crText(theme::kText), m_crBack(App().GetDialogBackground()) {
  setAutoFillBackground(true);
  // Messages and values carry names the crew typed or files brought in; none of it is markup.
  setTextFormat(Qt::PlainText);
  setFont(theme::BodyFont());
  ApplyColours();
}

void CStaticEx::ApplyColours() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, m_crText);
  palette.setColor(QPalette::Window, m_crBack);
  setPalette(palette);
}

void CStaticEx::SetTextColor(const QColor& colour) {
  m_crText = colour;
  ApplyColours();
  update();
}

bool CStaticEx::SetFontSize(int height) {
  if (height == 0) return false;
  QFont changed = font();
  changed.setPixelSize(std::abs(height));
  setFont(changed);
  return true;
}

bool CStaticEx::SetBold(bool bold) {
  QFont changed = font();
  changed.setWeight(bold ? QFont::Bold : QFont::Normal);
  setFont(changed);
  return true;
}

int CStaticEx::GetFontSize() const {
  const QFont& current = font();
  return current.pixelSize() > 0 ? current.pixelSize() : QFontMetrics(current).height();
}

QSize CStaticEx::GetTextExtent(const QString& text) const {
  const QString measured = text.isEmpty() ? this->text() : text;
  if (measured.isEmpty()) return {0, 0};
  const QFontMetrics metrics(font());
  return metrics.size(0, measured);
}
