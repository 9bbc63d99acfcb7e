#include "ui/header.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// Right to left.
constexpr HeaderTap kOrder[] = {HeaderTap::Help, HeaderTap::Calculator, HeaderTap::Desktop, HeaderTap::Keyboard,
                                HeaderTap::Battery};
constexpr int kIconStep = 17;  ///< from one icon's left edge to the next one's
constexpr int kIconTop = 2;
}  // namespace

CKWHeader::CKWHeader(QWidget* parent)
    : QWidget(parent), m_back1(theme::kHeaderStart), m_back2(theme::kHeaderEnd), m_text(theme::kText) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(theme::TitleFont());
  SetBatteryIcon(App().GetBatteryStatus(nullptr));
}

void CKWHeader::SetTitle(const QString& title) {
  m_title = title;
  update();
}

void CKWHeader::SetTapFlags(int flags) {
  m_tapFlags = flags;
  LayoutZones();
  update();
}

void CKWHeader::SetColors(const QColor& back1, const QColor& back2, const QColor& text) {
  m_back1 = back1;
  m_back2 = back2;
  m_text = text;
  update();
}

int CKWHeader::IconOf(int flag) const {
  switch (static_cast<HeaderTap>(flag)) {
    case HeaderTap::Help:
      return icon::Help.id;
    case HeaderTap::Calculator:
      return icon::Calculator.id;
    case HeaderTap::Desktop:
      return icon::Desktop.id;
    case HeaderTap::Keyboard:
      return icon::Keyboard.id;
    case HeaderTap::Battery:
      return m_batteryIcon;
    case HeaderTap::None:
      break;
  }
  return 0;
}

void CKWHeader::SetBatteryIcon(int powerFlag) {
  int id = icon::BatteryCritical.id;
  switch (static_cast<PowerFlag>(powerFlag)) {
    case PowerFlag::High:
      id = icon::BatteryHigh.id;
      break;
    case PowerFlag::Low:
      id = icon::BatteryLow.id;
      break;
    case PowerFlag::Charging:
      id = icon::BatteryCharging.id;
      break;
    default:
      break;
  }
  if (id == m_batteryIcon) return;
  m_batteryIcon = id;
  update();
}

void CKWHeader::LayoutZones() {
  // The icons stand one step apart from the right edge. Each one's tap zone takes its whole step and the
  // strip's height, so that the zones of two neighbours touch and a gloved tap between two icons still
  // counts; the leftmost one grows over the title's end to a finger's width.
  const CHiDpi& dpi = App().GetHiDpi();
  const int step = dpi.ScaleX(kIconStep);
  const QSize size(dpi.ScaleX(theme::kIconSize), dpi.ScaleY(theme::kIconSize));
  const int iconTop = dpi.ScaleY(kIconTop);
  const int bottom = std::max(height(), iconTop + size.height()) - 1;
  int x = width();
  m_zoneCount = 0;
  for (HeaderTap tap : kOrder) {
    const int flag = static_cast<int>(tap);
    if (!(m_tapFlags & flag)) continue;
    const int right = x - 1;
    x -= step;
    m_zones[m_zoneCount++] = Zone{flag, x, 0, right, bottom, QRect(QPoint(x, iconTop), size)};
  }
  if (m_zoneCount > 0) {
    Zone& leftmost = m_zones[m_zoneCount - 1];
    leftmost.left = std::max(0, std::min(leftmost.left, leftmost.right + 1 - kMinTapWidth));
  }
}

QRect CKWHeader::TitleRect() const {
  const CHiDpi& dpi = App().GetHiDpi();
  const int right = (m_zoneCount ? m_zones[m_zoneCount - 1].icon.left() : width()) - dpi.ScaleX(3);
  const int left = dpi.ScaleX(3);
  return {left, 0, std::max(0, right - left), height()};
}

bool CKWHeader::IsTitleClipped() const { return QFontMetrics(font()).horizontalAdvance(m_title) > TitleRect().width(); }

int CKWHeader::HitTest(int x, int y) const {
  for (int i = 0; i < m_zoneCount; ++i) {
    const Zone& zone = m_zones[i];
    if (zone.left <= x && x <= zone.right && zone.top <= y && y <= zone.bottom) return zone.flag;
  }
  return 0;
}

QSize CKWHeader::sizeHint() const {
  return {App().GetHiDpi().ScaleX(240), App().GetHiDpi().ScaleY(theme::kHeaderHeight)};
}

void CKWHeader::resizeEvent(QResizeEvent*) { LayoutZones(); }

void CKWHeader::paintEvent(QPaintEvent*) {
  const CHiDpi& dpi = App().GetHiDpi();
  QPainter painter(this);
  QLinearGradient band(0, 0, width(), 0);
  band.setColorAt(0, m_back1);
  band.setColorAt(1, m_back2);
  painter.fillRect(rect(), band);
  painter.setPen(theme::kBorder);
  painter.drawLine(0, height() - 1, width(), height() - 1);

  LayoutZones();
  const int iconPixels = dpi.ScaleX(theme::kIconSize);
  for (int i = 0; i < m_zoneCount; ++i) {
    const Zone& zone = m_zones[i];
    const QPixmap picture = IconPixmap(IconOf(zone.flag), iconPixels, m_text);
    if (picture.isNull()) continue;
    painter.drawPixmap(zone.icon, picture);
  }
  const QRect title = TitleRect();
  painter.setFont(font());
  painter.setPen(m_text);
  painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font()).elidedText(m_title, Qt::ElideRight, title.width()));
}
