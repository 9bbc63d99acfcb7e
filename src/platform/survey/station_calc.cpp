#include "platform/survey/station_calc.h"

#include "platform/survey/computations.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Pnt PlanPoint(double easting, double northing) {
  Pnt point;
  point.easting = easting;
  point.northing = northing;
  return point;
}

/// The azimuth from centre to position, taken relative to the start radial in the arc's sense, in degrees.
double SweptTo(double startRadial, double radial, double sweep) {
  return sweep >= 0 ? normang(radial - startRadial) : normang(startRadial - radial);
}

}  // namespace

bool StationCalc::Init(StationElement type, int flag, double startStation, const Pnt& start, const Pnt& middle,
                       const Pnt& end) {
  m_loaded = false;
  m_previous.reset();
  m_next.reset();
  if (!start.IsDefined() || !end.IsDefined() || IsUndefined(startStation)) return false;
  m_type = type;
  m_startStation = startStation;
  m_start = start;
  m_end = end;
  switch (type) {
    case StationElement::Line:
      m_length = dist(start, end);
      if (m_length <= 0) return false;
      break;
    case StationElement::ArcByCentre: {
      if (!middle.IsDefined()) return false;
      m_centre = PlanPoint(middle.easting, middle.northing);
      m_radius = dist(m_centre, start);
      if (m_radius <= 0 || cogoCalc_samePnts(start, end)) return false;
      m_startRadial = azm(m_centre, start);
      const double clockwise = normang(azm(m_centre, end) - m_startRadial);
      // Shorter way for flag 0; an exact half circle then turns clockwise.
      const bool shorterIsClockwise = clockwise <= 180.0;
      const bool turnClockwise = (flag == 0) == shorterIsClockwise;
      m_sweep = turnClockwise ? clockwise : -(360.0 - clockwise);
      if (clockwise == 0) return false;
      break;
    }
    case StationElement::ArcThroughPoint: {
      Pnt centre;
      if (!middle.IsDefined() || tsc3ptc_calc3PntCurve(0, start, middle, end, centre) != 1) return false;
      m_centre = centre;
      m_radius = dist(centre, start);
      m_startRadial = azm(centre, start);
      const double toMiddle = normang(azm(centre, middle) - m_startRadial);
      const double toEnd = normang(azm(centre, end) - m_startRadial);
      // Clockwise when the middle comes before the end going clockwise from the start.
      m_sweep = toMiddle < toEnd ? toEnd : -(360.0 - toEnd);
      break;
    }
    default:
      return false;
  }
  m_loaded = true;
  return true;
}

void StationCalc::SetNeighbours(const std::optional<Pnt>& previous, const std::optional<Pnt>& next) {
  m_previous = previous && previous->IsDefined() ? previous : std::nullopt;
  m_next = next && next->IsDefined() ? next : std::nullopt;
}

std::optional<Pnt> StationCalc::Point(double station, double offset) const {
  if (!m_loaded || IsUndefined(station) || IsUndefined(offset)) return std::nullopt;
  const double along = station - m_startStation;
  Pnt point;
  if (m_type == StationElement::Line) {
    if (!stacalc_lineXYZ(along, offset, m_start, m_end, point)) return std::nullopt;
    return point;
  }
  const double sense = m_sweep >= 0 ? 1.0 : -1.0;
  const double radial = m_startRadial + sense * along / m_radius / kDegree;
  // Right of the direction of travel is toward the centre on a clockwise arc.
  const double distance = m_radius - sense * offset;
  return PlanPoint(m_centre.easting + distance * std::sin(radial * kDegree),
                   m_centre.northing + distance * std::cos(radial * kDegree));
}

std::optional<StationCalc::StationOffset> StationCalc::Station(const Pnt& position) const {
  if (!m_loaded || !position.IsDefined()) return std::nullopt;
  if (m_type == StationElement::Line) {
    double along = 0, offset = 0;
    if (!stacalc_lineDistOff(m_start, m_end, position, along, offset)) return std::nullopt;
    const auto beyondCorner = [&](const Pnt& corner, const Pnt& before, const Pnt& after, const Pnt& p) {
      // Which side of the corner's bisector p lies on, counted along the mean of the two legs.
      const double d1 = dist(before, corner), d2 = dist(corner, after);
      if (d1 <= 0 || d2 <= 0) return 0.0;
      double te = (corner.easting - before.easting) / d1 + (after.easting - corner.easting) / d2;
      double tn = (corner.northing - before.northing) / d1 + (after.northing - corner.northing) / d2;
      if (std::hypot(te, tn) < 1e-12) {
        te = (after.easting - corner.easting) / d2;
        tn = (after.northing - corner.northing) / d2;
      }
      return (p.easting - corner.easting) * te + (p.northing - corner.northing) * tn;
    };
    if (m_previous && beyondCorner(m_start, *m_previous, m_end, position) < 0) return std::nullopt;
    if (m_next && beyondCorner(m_end, m_start, *m_next, position) > 0) return std::nullopt;
    return StationOffset{m_startStation + along, offset};
  }
  const double distance = dist(m_centre, position);
  if (distance <= 0) return std::nullopt;
  double swept = SweptTo(m_startRadial, azm(m_centre, position), m_sweep);
  const double arc = std::fabs(m_sweep);
  // Beyond the end: measure back from the start when the start is nearer in angle.
  if (swept > arc && swept - arc > 360.0 - swept) swept -= 360.0;
  const double sense = m_sweep >= 0 ? 1.0 : -1.0;
  return StationOffset{m_startStation + swept * kDegree * m_radius, sense * (m_radius - distance)};
}

double StationCalc::TotalLength() const {
  if (!m_loaded) return 0;
  return m_type == StationElement::Line ? m_length : std::fabs(m_sweep) * kDegree * m_radius;
}

double StationCalc::ArcLength() const { return TotalLength(); }

double StationCalc::Radius() const { return m_loaded && m_type != StationElement::Line ? m_radius : 0; }

int StationCalc::Direction() const { return m_type != StationElement::Line && m_sweep < 0 ? -1 : 1; }

Pnt StationCalc::Centre() const { return m_type == StationElement::Line ? Pnt{} : m_centre; }

int stacalc_initWithPnts(StationCalc& calc, int type, int flag, double startStation, const Pnt& start,
                         const Pnt& middle, const Pnt& end) {
  if (type < 0 || type > 2) return 0;
  return calc.Init(static_cast<StationElement>(type), flag, startStation, start, middle, end) ? 1 : 0;
}

void stacalc_initPrevNext(StationCalc& calc, const Pnt* previous, const Pnt* next) {
  calc.SetNeighbours(previous ? std::optional<Pnt>(*previous) : std::nullopt,
                     next ? std::optional<Pnt>(*next) : std::nullopt);
}

int stacalc_xy(const StationCalc& calc, double station, double offset, Pnt& point) {
  const auto result = calc.Point(station, offset);
  if (!result) return 0;
  point.easting = result->easting;
  point.northing = result->northing;
  return 1;
}

int stacalc_staoff(const StationCalc& calc, const Pnt& position, double& station, double& offset) {
  const auto result = calc.Station(position);
  if (!result) return 0;
  station = result->station;
  offset = result->offset;
  return 1;
}

double stacalc_getTotallen(const StationCalc& calc) { return calc.TotalLength(); }
double stacalc_getArclen(const StationCalc& calc) { return calc.ArcLength(); }
double stacalc_getRadius(const StationCalc& calc) { return calc.Radius(); }
double stacalc_endStation(const StationCalc& calc) { return calc.EndStation(); }
int stacalc_getDir(const StationCalc& calc) { return calc.Direction(); }

double SpiralStationX(double s, double thetaDegrees, int terms) {
  // x = s * sum (-1)^n theta^(2n) / ((4n + 1) (2n)!)
  const double theta = thetaDegrees * kDegree;
  double sum = 0, power = 1, factorial = 1;
  for (int n = 0; n < terms; ++n) {
    if (n > 0) {
      power *= theta * theta;
      factorial *= (2.0 * n - 1) * (2.0 * n);
    }
    sum += (n % 2 ? -1.0 : 1.0) * power / ((4.0 * n + 1) * factorial);
  }
  return s * sum;
}

double SpiralStationY(double s, double thetaDegrees, int terms) {
  // y = s * sum (-1)^n theta^(2n+1) / ((4n + 3) (2n + 1)!)
  const double theta = thetaDegrees * kDegree;
  double sum = 0, power = theta, factorial = 1;
  for (int n = 0; n < terms; ++n) {
    if (n > 0) {
      power *= theta * theta;
      factorial *= (2.0 * n) * (2.0 * n + 1);
    }
    sum += (n % 2 ? -1.0 : 1.0) * power / ((4.0 * n + 3) * factorial);
  }
  return s * sum;
}
