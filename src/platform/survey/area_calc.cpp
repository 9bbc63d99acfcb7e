#include "platform/survey/area_calc.h"

#include "platform/survey/computations.h"
#include "platform/survey/station_calc.h"

#include <cmath>

bool AreaCalc::Init(const Pnt& first) {
  m_started = first.IsDefined();
  m_first = m_current = first;
  m_doubleArea = 0;
  m_perimeter = 0;
  return m_started;
}

void AreaCalc::AddChord(const Pnt& to) {
  // Relative to the first point, so that products of coordinates stay small.
  const double x1 = m_current.easting - m_first.easting, y1 = m_current.northing - m_first.northing;
  const double x2 = to.easting - m_first.easting, y2 = to.northing - m_first.northing;
  m_doubleArea += x1 * y2 - x2 * y1;
  m_current = to;
}

bool AreaCalc::AddLine(const Pnt& to) {
  if (!m_started || !to.IsDefined()) return false;
  m_perimeter += dist(m_current, to);
  AddChord(to);
  return true;
}

namespace {

/// Twice the signed area between the chord and the arc: positive for an arc turning counter-clockwise.
double DoubleSegmentArea(const StationCalc& arc) {
  const double radius = arc.Radius();
  const double angle = arc.ArcLength() / radius;
  return -arc.Direction() * radius * radius * (angle - std::sin(angle));
}

}  // namespace

bool AreaCalc::AddArc(const Pnt& centre, const Pnt& end, int flag) {
  if (!m_started) return false;
  StationCalc arc;
  if (!arc.Init(StationElement::ArcByCentre, flag, 0, m_current, centre, end)) return false;
  m_perimeter += arc.ArcLength();
  m_doubleArea += DoubleSegmentArea(arc);
  AddChord(end);
  return true;
}

bool AreaCalc::AddThreePointArc(const Pnt& middle, const Pnt& end) {
  if (!m_started) return false;
  StationCalc arc;
  if (!arc.Init(StationElement::ArcThroughPoint, 0, 0, m_current, middle, end)) return false;
  m_perimeter += arc.ArcLength();
  m_doubleArea += DoubleSegmentArea(arc);
  AddChord(end);
  return true;
}

bool AreaCalc::Close(Result& result) const {
  if (!m_started) return false;
  AreaCalc closed = *this;
  closed.AddLine(m_first);
  result.area = std::fabs(closed.m_doubleArea) / 2;
  result.perimeter = closed.m_perimeter;
  return true;
}

int cogoArea_init(AreaCalc& calc, const Pnt& first) { return calc.Init(first) ? 1 : 0; }
int cogoArea_addLine(AreaCalc& calc, const Pnt& to) { return calc.AddLine(to) ? 1 : 0; }
int cogoArea_addArc(AreaCalc& calc, const Pnt& centre, const Pnt& end, int flag) {
  return calc.AddArc(centre, end, flag) ? 1 : 0;
}
int cogoArea_add3ptArc(AreaCalc& calc, const Pnt& middle, const Pnt& end) {
  return calc.AddThreePointArc(middle, end) ? 1 : 0;
}
int area_closeArea(const AreaCalc& calc, double& area, double& perimeter) {
  AreaCalc::Result result;
  if (!calc.Close(result)) return 0;
  area = result.area;
  perimeter = result.perimeter;
  return 1;
}
