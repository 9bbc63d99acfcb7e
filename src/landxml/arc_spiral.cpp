#include "landxml/arc_spiral.h"

#include "platform/survey/computations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace lx {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Pnt PlanPoint(double northing, double easting) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  return point;
}

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                             0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr double kWeights[] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                               0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

int Crossings(const std::function<double(double)>& f, double from, double to, double* roots, int most) {
  constexpr int kSteps = 64;
  int count = 0;
  double previousAt = from;
  double previous = f(from);
  for (int step = 1; step <= kSteps && count < most; ++step) {
    const double at = from + (to - from) * step / kSteps;
    const double value = f(at);
    if (previous == 0) {
      if (count == 0 || roots[count - 1] != previousAt) roots[count++] = previousAt;
    } else if ((previous < 0) != (value < 0) || value == 0) {
      double low = previousAt, high = at, lowValue = previous;
      for (int iteration = 0; iteration < 80; ++iteration) {
        const double middle = 0.5 * (low + high);
        const double middleValue = f(middle);
        if ((middleValue < 0) == (lowValue < 0) && middleValue != 0) {
          low = middle;
          lowValue = middleValue;
        } else {
          high = middle;
        }
      }
      if (count < most) roots[count++] = 0.5 * (low + high);
      if (value == 0) {
        previousAt = at;
        previous = 1;  // the zero was taken; look for a new sign change from here
        continue;
      }
    }
    previousAt = at;
    previous = value;
  }
  return count;
}

}  // namespace

bool Arc::IsValid() const {
  return centre.IsDefined() && std::isfinite(radius) && radius > 0 && IsDefined(startRadial) && std::isfinite(delta) &&
         delta >= 0 && delta <= 360;
}

double Arc::Length() const { return IsValid() ? radius * delta * kDegree : 0.0; }

double Arc::DirectionAt(double along) const {
  const double sign = TurnSign(rotation);
  return normang(startRadial + sign * (along / radius) / kDegree + sign * 90.0);
}

bool Arc::PointAt(double along, double offset, Pnt& out) const {
  if (!IsValid()) return false;
  const double sign = TurnSign(rotation);
  const double radial = (startRadial + sign * (along / radius) / kDegree) * kDegree;
  const double distance = radius - sign * offset;
  out.northing = centre.northing + distance * std::cos(radial);
  out.easting = centre.easting + distance * std::sin(radial);
  return true;
}

bool Arc::DistanceOffset(double easting, double northing, double& along, double& offset) const {
  if (!IsValid() || IsUndefined(easting) || IsUndefined(northing)) return false;
  const double sign = TurnSign(rotation);
  const double dn = northing - centre.northing;
  const double de = easting - centre.easting;
  const double r = std::hypot(dn, de);
  offset = sign * (radius - r);
  if (r == 0) {
    along = 0;
    return true;
  }
  const double radial = normang(std::atan2(de, dn) / kDegree);
  const double turned = sign > 0 ? normang(radial - startRadial) : normang(startRadial - radial);
  if (turned <= delta) {
    along = radius * turned * kDegree;
  } else {
    const double beyond = turned - delta;
    const double before = 360.0 - turned;
    along = beyond < before ? radius * turned * kDegree : -radius * before * kDegree;
  }
  return true;
}

int Arc::Intersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  if (!IsValid() || !from.IsDefined() || IsUndefined(azimuth)) return 0;
  const double un = std::cos(azimuth * kDegree), ue = std::sin(azimuth * kDegree);
  const double dn = from.northing - centre.northing, de = from.easting - centre.easting;
  const double b = dn * un + de * ue;
  const double c = dn * dn + de * de - radius * radius;
  const double discriminant = b * b - c;
  if (discriminant < 0) return 0;
  const double root = std::sqrt(discriminant);
  double ts[2] = {-b - root, -b + root};
  if (std::abs(ts[1]) < std::abs(ts[0])) std::swap(ts[0], ts[1]);
  int count = 0;
  Pnt* outs[2] = {&first, &second};
  for (int i = 0; i < (root == 0 ? 1 : 2); ++i) {
    const Pnt point = PlanPoint(from.northing + ts[i] * un, from.easting + ts[i] * ue);
    double along = 0, offset = 0;
    if (!DistanceOffset(point.easting, point.northing, along, offset)) continue;
    if (along < -1e-7 || along > Length() + 1e-7) continue;
    *outs[count] = point;
    outs[count]->elevation = kUndefined;
    ++count;
  }
  return count;
}

bool Arc::ThroughThreePoints(const Pnt& start, const Pnt& middle, const Pnt& end, Arc& arc) {
  Pnt centre;
  if (!tsc3ptc_calc3PntCurve(0, start, middle, end, centre)) return false;
  const double turn = difazm(azm(start, middle), azm(middle, end));
  if (turn == 0 || IsUndefined(turn)) return false;
  return FromCentre(start, centre, end, turn > 0 ? 1 : 2, arc);
}

bool Arc::FromCentre(const Pnt& start, const Pnt& centre, const Pnt& end, int rotation, Arc& arc) {
  if (!start.IsDefined() || !centre.IsDefined() || !end.IsDefined()) return false;
  arc.centre = centre;
  arc.radius = dist(centre, start);
  arc.startRadial = azm(centre, start);
  arc.rotation = rotation == 2 ? 2 : 1;
  const double endRadial = azm(centre, end);
  arc.delta = arc.rotation == 1 ? normang(endRadial - arc.startRadial) : normang(arc.startRadial - endRadial);
  if (arc.delta == 0 && !cogoCalc_samePnts(start, end)) arc.delta = 360;
  return arc.IsValid();
}

bool Clothoid::IsValid() const {
  return start.IsDefined() && IsDefined(direction) && std::isfinite(length) && length > 0 &&
         std::isfinite(curvatureStart) && std::isfinite(curvatureEnd) && curvatureStart >= 0 && curvatureEnd >= 0;
}

double Clothoid::TurnAt(double along) const {
  return curvatureStart * along + (curvatureEnd - curvatureStart) * along * along / (2.0 * length);
}

void Clothoid::LocalAt(double along, double& x, double& y) const {
  // Gauss-Legendre over pieces short enough that the tangent turns little within each.
  const double span = std::abs(along);
  const double turnRate = std::max(curvatureStart, curvatureEnd) +
                          std::abs(curvatureEnd - curvatureStart) * std::max(span, length) / length;
  // Counted in double and capped before it becomes a count: a spiral that turns many times over is no
  // road spiral, and needs no more accuracy than the cap gives.
  const double wanted = std::ceil(turnRate * span / 0.25) + 2;
  const int pieces = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 2.0, 512.0)) : 512;
  const double h = along / pieces;
  x = 0;
  y = 0;
  for (int piece = 0; piece < pieces; ++piece) {
    const double a = piece * h;
    for (int i = 0; i < 8; ++i) {
      const double t = a + 0.5 * h * (kNodes[i] + 1.0);
      const double turn = TurnAt(t);
      x += 0.5 * h * kWeights[i] * std::cos(turn);
      y += 0.5 * h * kWeights[i] * std::sin(turn);
    }
  }
}

double Clothoid::DirectionAt(double along) const {
  return normang(direction + TurnSign(rotation) * TurnAt(along) / kDegree);
}

bool Clothoid::PointAt(double along, double offset, Pnt& out) const {
  if (!IsValid()) return false;
  double x = 0, y = 0;
  LocalAt(along, x, y);
  const double sign = TurnSign(rotation);
  const double d = direction * kDegree;
  const double tn = std::cos(d), te = std::sin(d);  // along the start tangent
  const double nn = -te, ne = tn;                   // to its right
  const double heading = DirectionAt(along) * kDegree;
  out.northing = start.northing + x * tn + sign * y * nn - offset * std::sin(heading);
  out.easting = start.easting + x * te + sign * y * ne + offset * std::cos(heading);
  return true;
}

bool Clothoid::DistanceOffset(double easting, double northing, double& along, double& offset) const {
  if (!IsValid() || IsUndefined(easting) || IsUndefined(northing)) return false;
  auto footFunction = [&](double s) {
    Pnt c;
    PointAt(s, 0, c);
    const double heading = DirectionAt(s) * kDegree;
    return (northing - c.northing) * std::cos(heading) + (easting - c.easting) * std::sin(heading);
  };
  auto offsetAt = [&](double s) {
    Pnt c;
    PointAt(s, 0, c);
    const double heading = DirectionAt(s) * kDegree;
    return -(northing - c.northing) * std::sin(heading) + (easting - c.easting) * std::cos(heading);
  };
  double roots[8];
  const int count = Crossings(footFunction, 0.0, length, roots, 8);
  if (count > 0) {
    int best = 0;
    for (int i = 1; i < count; ++i)
      if (std::abs(offsetAt(roots[i])) < std::abs(offsetAt(roots[best]))) best = i;
    along = roots[best];
    offset = offsetAt(along);
    return true;
  }
  // No foot on the spiral: the point lies beyond one end; measure it on that end's tangent.
  const double beforeStart = footFunction(0.0);
  const double beyondEnd = footFunction(length);
  if (beforeStart < 0 && !(beyondEnd > 0 && std::abs(beyondEnd) < std::abs(beforeStart))) {
    along = beforeStart;
    offset = offsetAt(0.0);
  } else {
    along = length + beyondEnd;
    offset = offsetAt(length);
  }
  return true;
}

int Clothoid::Intersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  if (!IsValid() || !from.IsDefined() || IsUndefined(azimuth)) return 0;
  const double un = std::cos(azimuth * kDegree), ue = std::sin(azimuth * kDegree);
  auto across = [&](double s) {
    Pnt c;
    PointAt(s, 0, c);
    return -(c.northing - from.northing) * ue + (c.easting - from.easting) * un;
  };
  double roots[4];
  const int count = Crossings(across, 0.0, length, roots, 4);
  struct Found {
    Pnt point;
    double distance;
  };
  std::vector<Found> found(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < found.size(); ++i) {
    PointAt(roots[i], 0, found[i].point);
    found[i].point.elevation = kUndefined;
    found[i].distance = dist(from, found[i].point);
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
  if (count > 0) first = found[0].point;
  if (count > 1) second = found[1].point;
  return std::min(count, 2);
}

}  // namespace lx
