#include "platform/survey/spline.h"

#include <algorithm>
#include <cmath>

namespace {

Pnt Mirror(const Pnt& about, const Pnt& other) {
  Pnt point;
  point.easting = 2 * about.easting - other.easting;
  point.northing = 2 * about.northing - other.northing;
  return point;
}

double CatmullRom(double a, double b, double c, double d, double t) {
  const double t2 = t * t, t3 = t2 * t;
  return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
}

}  // namespace

bool Spline::Init(const Pnt* p0, const Pnt& p1, const Pnt& p2, const Pnt* p3, int steps) {
  m_ready = p1.IsDefined() && p2.IsDefined();
  if (!m_ready) return false;
  m_p[1] = p1;
  m_p[2] = p2;
  m_p[0] = p0 && p0->IsDefined() ? *p0 : Mirror(p1, p2);
  m_p[3] = p3 && p3->IsDefined() ? *p3 : Mirror(p2, p1);
  m_steps = std::max(steps, 1);
  m_at = 0;
  return true;
}

bool Spline::Next(Pnt& point) {
  if (!m_ready) return false;
  const int at = std::min(m_at, m_steps);
  if (m_at <= m_steps) ++m_at;
  const double t = static_cast<double>(at) / m_steps;
  // Relative to p1, so that large coordinates keep their millimetres through the cubic.
  const Pnt& o = m_p[1];
  const auto e = [&](int i) { return m_p[i].easting - o.easting; };
  const auto n = [&](int i) { return m_p[i].northing - o.northing; };
  point.easting = o.easting + CatmullRom(e(0), e(1), e(2), e(3), t);
  point.northing = o.northing + CatmullRom(n(0), n(1), n(2), n(3), t);
  point.elevation = m_p[1].HasElevation() && m_p[2].HasElevation()
                        ? m_p[1].elevation + t * (m_p[2].elevation - m_p[1].elevation)
                        : kUndefined;
  return at < m_steps;
}

int spline_init(Spline& spline, const Pnt* p0, const Pnt& p1, const Pnt& p2, const Pnt* p3, double steps) {
  const int count = std::isfinite(steps) ? static_cast<int>(std::clamp(std::lround(steps), 1L, 100000L)) : 1;
  return spline.Init(p0, p1, p2, p3, count) ? 1 : 0;
}

int spline_getNextXY(Spline& spline, Pnt& point) { return spline.Next(point) ? 1 : 0; }
