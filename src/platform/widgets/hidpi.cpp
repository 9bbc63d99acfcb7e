#include "platform/widgets/hidpi.h"

#include <algorithm>
#include <cmath>

void CHiDpi::SetWindowSize(QSize size) {
  const int shortSide = std::min(size.width(), size.height());
  SetScale(shortSide / 240.0);
}

void CHiDpi::SetScale(double scale) { m_scale = std::clamp(scale, 1.0, 2.0); }

int CHiDpi::ScaleX(int design) const { return static_cast<int>(std::lround(design * m_scale)); }
int CHiDpi::ScaleY(int design) const { return static_cast<int>(std::lround(design * m_scale)); }
int CHiDpi::ScaleX2(int tenths) const { return ScaleX(tenths); }
int CHiDpi::ScaleY2(int tenths) const { return ScaleY(tenths); }

CHiDpi& CHiDpi::Program() {
  static CHiDpi scaling;
  return scaling;
}
