#include "cogo/cogo_calcs.h"

#include "cogo/texts.h"
#include "platform/survey/area_calc.h"
#include "platform/survey/computations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cogo {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
/// Two points closer than this are one place; the tolerance of `cogoCalc_samePnts`.
constexpr double kSamePlace = 0.0001;
/// How far a crossing may lie behind a point, or circles miss each other, and still count: far below what a
/// survey could tell apart, but above the rounding of the arithmetic.
constexpr double kSlack = 1e-9;

bool Known(double value) { return IsDefined(value) && std::isfinite(value); }
bool Known(const Pnt& point) { return point.IsDefined() && Known(point.northing) && Known(point.easting); }

/// A point at a plan offset from `base`; texts empty and elevation undefined.
Pnt Offset(const Pnt& base, double dNorth, double dEast) {
  Pnt result;
  crds_initPnt(result);
  result.northing = base.northing + dNorth;
  result.easting = base.easting + dEast;
  return result;
}

}  // namespace

Text FailureText(Failure failure) {
  switch (failure) {
    case Failure::None:
      return {};
    case Failure::NoPosition:
      return text::CogoNoPosition;
    case Failure::SamePoints:
      return text::CogoSamePoints;
    case Failure::BadDistance:
      return text::CogoBadDistance;
    case Failure::Parallel:
      return text::CogoParallel;
    case Failure::Behind:
      return text::CogoBehind;
    case Failure::NoMeeting:
      return text::CogoNoMeeting;
    case Failure::BadTriangle:
      return text::CogoBadTriangle;
    case Failure::TriangleGiven:
      return text::CogoTriangleGiven;
    case Failure::TooFewPoints:
      return text::CogoTooFewPoints;
    case Failure::NoArea:
      return text::CogoNoArea;
    case Failure::BadArc:
      return text::CogoBadArc;
    case Failure::BadScale:
      return text::CogoBadScale;
  }
  return {};
}

Failure Inverse(const Pnt& from, const Pnt& to, Scale scale, InverseResult& result) {
  if (!Known(from) || !Known(to)) return Failure::NoPosition;
  if (!Known(scale.factor) || scale.factor <= 0) return Failure::BadScale;
  if (cogoCalc_samePnts(from, to)) return Failure::SamePoints;
  InverseResult out;
  out.azimuth = azm(from, to);
  out.gridDistance = dist(from, to);
  out.distance = out.gridDistance / scale.factor;
  out.dNorth = to.northing - from.northing;
  out.dEast = to.easting - from.easting;
  if (Known(from.elevation) && Known(to.elevation)) {
    out.dElevation = to.elevation - from.elevation;
    out.slopeDistance = std::hypot(out.distance, out.dElevation);
  }
  result = out;
  return Failure::None;
}

Failure StationOffsetOnLine(const Pnt& start, const Pnt& end, double startStation, const Pnt& point,
                            StationOffset& result) {
  if (!Known(start) || !Known(end) || !Known(point) || !Known(startStation)) return Failure::NoPosition;
  if (cogoCalc_samePnts(start, end)) return Failure::SamePoints;
  double along = 0, offset = 0;
  if (!stacalc_lineDistOff(start, end, point, along, offset)) return Failure::SamePoints;
  result.station = startStation + along;
  result.offset = offset;
  result.lineLength = dist(start, end);
  result.lineAzimuth = azm(start, end);
  return Failure::None;
}

Failure PointOnLine(const Pnt& start, const Pnt& end, double startStation, double station, double offset, Pnt& result) {
  if (!Known(start) || !Known(end) || !Known(startStation) || !Known(station) || !Known(offset))
    return Failure::NoPosition;
  if (cogoCalc_samePnts(start, end)) return Failure::SamePoints;
  Pnt point;
  if (!stacalc_lineXYZ(station - startStation, offset, start, end, point)) return Failure::SamePoints;
  result = Offset(start, point.northing - start.northing, point.easting - start.easting);
  return Failure::None;
}

Failure Traverse(const Pnt& from, double azimuth, double distance, Scale scale, Pnt& result) {
  if (!Known(from) || !Known(azimuth) || !Known(distance)) return Failure::NoPosition;
  if (!Known(scale.factor) || scale.factor <= 0) return Failure::BadScale;
  if (distance <= 0) return Failure::BadDistance;
  Pnt point = dcalc_trav(from, normang(azimuth), distance * scale.factor);
  point.elevation = from.elevation;
  result = point;
  return Failure::None;
}

Failure IntersectDirections(const Pnt& a, double azimuthA, const Pnt& b, double azimuthB, Pnt& result) {
  if (!Known(a) || !Known(b) || !Known(azimuthA) || !Known(azimuthB)) return Failure::NoPosition;
  if (cogoCalc_samePnts(a, b)) return Failure::SamePoints;
  Pnt first, second;
  if (intersect(a, b, static_cast<int>(IntersectKind::Directions), first, second, normang(azimuthA),
                normang(azimuthB)) != 1)
    return Failure::Parallel;
  // Ahead of a point means along its direction: the crossing's offset from it points the same way.
  const auto ahead = [&first](const Pnt& from, double azimuth) {
    const double dn = first.northing - from.northing, de = first.easting - from.easting;
    return dn * std::cos(azimuth * kRadians) + de * std::sin(azimuth * kRadians) >= -kSamePlace;
  };
  if (!ahead(a, azimuthA) || !ahead(b, azimuthB)) return Failure::Behind;
  result = Offset(a, first.northing - a.northing, first.easting - a.easting);
  return Failure::None;
}

Failure IntersectDistances(const Pnt& a, double distanceA, const Pnt& b, double distanceB, Scale scale,
                           std::vector<Pnt>& results) {
  if (!Known(a) || !Known(b) || !Known(distanceA) || !Known(distanceB)) return Failure::NoPosition;
  if (!Known(scale.factor) || scale.factor <= 0) return Failure::BadScale;
  if (distanceA <= 0 || distanceB <= 0) return Failure::BadDistance;
  if (cogoCalc_samePnts(a, b)) return Failure::SamePoints;
  const double ra = distanceA * scale.factor, rb = distanceB * scale.factor;
  const double dn = b.northing - a.northing, de = b.easting - a.easting;
  const double d = std::hypot(dn, de);
  const double tolerance = kSlack * std::max({1.0, ra, rb});
  if (d > ra + rb + tolerance || d < std::fabs(ra - rb) - tolerance) return Failure::NoMeeting;
  // Along the line from a to b to the chord of the crossings, then across it.
  const double along = (ra * ra - rb * rb + d * d) / (2 * d);
  const double across = std::sqrt(std::max(0.0, ra * ra - along * along));
  const double un = dn / d, ue = de / d;
  std::vector<Pnt> out;
  // The right of a line heading (un, ue) is (-ue, un) in (north, east).
  out.push_back(Offset(a, along * un - across * ue, along * ue + across * un));
  if (across > kSamePlace / 2) out.push_back(Offset(a, along * un + across * ue, along * ue - across * un));
  results = out;
  return Failure::None;
}

Failure IntersectDirectionDistance(const Pnt& a, double azimuth, const Pnt& b, double distance, Scale scale,
                                   std::vector<Pnt>& results) {
  if (!Known(a) || !Known(b) || !Known(azimuth) || !Known(distance)) return Failure::NoPosition;
  if (!Known(scale.factor) || scale.factor <= 0) return Failure::BadScale;
  if (distance <= 0) return Failure::BadDistance;
  const double r = distance * scale.factor;
  const double un = std::cos(azimuth * kRadians), ue = std::sin(azimuth * kRadians);
  // The ray a + t u meets the circle where t^2 - 2 t (u . (b - a)) + |b - a|^2 - r^2 = 0.
  const double bn = b.northing - a.northing, be = b.easting - a.easting;
  const double foot = un * bn + ue * be;
  const double gap = -ue * bn + un * be;  // distance of b from the line, signed
  const double tolerance = kSlack * std::max(1.0, r);
  if (std::fabs(gap) > r + tolerance) return Failure::NoMeeting;
  const double half = std::sqrt(std::max(0.0, r * r - gap * gap));
  std::vector<Pnt> out;
  for (double t : {foot - half, foot + half}) {
    if (t < -kSamePlace) continue;
    if (!out.empty() && std::fabs(t - (foot - half)) <= kSamePlace / 2) continue;
    out.push_back(Offset(a, std::max(t, 0.0) * un, std::max(t, 0.0) * ue));
  }
  if (out.empty()) return Failure::Behind;
  results = out;
  return Failure::None;
}

// ---- Triangle -----------------------------------------------------------------------------------------

namespace {

bool KnownPositive(double value) { return Known(value) && value > 0; }

/// The angle (degrees) opposite side c of the triangle with sides a, b, c; law of cosines, clamped.
double AngleOpposite(double a, double b, double c) {
  const double cosine = (a * a + b * b - c * c) / (2 * a * b);
  return std::acos(std::clamp(cosine, -1.0, 1.0)) / kRadians;
}

/// Completes a triangle whose three sides are known.
Triangle FromSides(double a, double b, double c) {
  Triangle t;
  t.side[0] = a;
  t.side[1] = b;
  t.side[2] = c;
  t.angle[0] = AngleOpposite(b, c, a);
  t.angle[1] = AngleOpposite(c, a, b);
  t.angle[2] = 180 - t.angle[0] - t.angle[1];
  // Heron's rule in its stable form, sides sorted from the largest.
  double s[3] = {a, b, c};
  std::sort(s, s + 3, std::greater<>());
  const double product =
      (s[0] + (s[1] + s[2])) * (s[2] - (s[0] - s[1])) * (s[2] + (s[0] - s[1])) * (s[0] + (s[1] - s[2]));
  t.area = std::sqrt(std::max(0.0, product)) / 4;
  return t;
}

}  // namespace

Failure SolveTriangle(const Triangle& given, std::vector<Triangle>& results) {
  int sides = 0, angles = 0;
  for (int i = 0; i < 3; ++i) {
    if (IsDefined(given.side[i])) {
      if (!KnownPositive(given.side[i])) return Failure::BadTriangle;
      ++sides;
    }
    if (IsDefined(given.angle[i])) {
      if (!KnownPositive(given.angle[i]) || given.angle[i] >= 180) return Failure::BadTriangle;
      ++angles;
    }
  }
  if (sides + angles != 3 || sides == 0) return Failure::TriangleGiven;
  std::vector<Triangle> out;
  const double* s = given.side;
  const double* g = given.angle;
  if (sides == 3) {
    double sorted[3] = {s[0], s[1], s[2]};
    std::sort(sorted, sorted + 3);
    if (sorted[0] + sorted[1] <= sorted[2] * (1 + 1e-12)) return Failure::BadTriangle;
    out.push_back(FromSides(s[0], s[1], s[2]));
  } else if (sides == 2) {
    const int unknown = !IsDefined(s[0]) ? 0 : !IsDefined(s[1]) ? 1 : 2;
    const int i = (unknown + 1) % 3, j = (unknown + 2) % 3;  // the known sides
    if (IsDefined(g[unknown])) {
      // Two sides and the angle between them.
      const double c =
          std::sqrt(std::max(0.0, s[i] * s[i] + s[j] * s[j] - 2 * s[i] * s[j] * std::cos(g[unknown] * kRadians)));
      if (!KnownPositive(c)) return Failure::BadTriangle;
      double all[3];
      all[unknown] = c;
      all[i] = s[i];
      all[j] = s[j];
      Triangle t = FromSides(all[0], all[1], all[2]);
      t.angle[unknown] = g[unknown];
      t.angle[i] = AngleOpposite(all[j], c, s[i]);
      t.angle[j] = 180 - g[unknown] - t.angle[i];
      out.push_back(t);
    } else {
      // Two sides and the angle opposite one of them: the known angle is at i or j.
      const int k = IsDefined(g[i]) ? i : j;  // side with its opposite angle
      const int m = k == i ? j : i;           // the other known side
      const double sine = s[m] * std::sin(g[k] * kRadians) / s[k];
      if (sine > 1 + 1e-12) return Failure::BadTriangle;
      const double first = std::asin(std::min(1.0, sine)) / kRadians;
      std::vector<double> candidates{first};
      if (sine < 1 - 1e-12) candidates.push_back(180 - first);
      for (double angleM : candidates) {
        const double third = 180 - g[k] - angleM;
        if (third <= 1e-9) continue;
        const double c = s[k] * std::sin(third * kRadians) / std::sin(g[k] * kRadians);
        double all[3];
        all[k] = s[k];
        all[m] = s[m];
        all[unknown] = c;
        Triangle t = FromSides(all[0], all[1], all[2]);
        t.angle[k] = g[k];
        t.angle[m] = angleM;
        t.angle[unknown] = third;
        out.push_back(t);
      }
      if (out.empty()) return Failure::BadTriangle;
      std::sort(out.begin(), out.end(),
                [unknown](const Triangle& x, const Triangle& y) { return x.side[unknown] > y.side[unknown]; });
    }
  } else {
    // One side and two angles: the third angle, then the law of sines.
    const int known = IsDefined(s[0]) ? 0 : IsDefined(s[1]) ? 1 : 2;
    double all[3] = {g[0], g[1], g[2]};
    const int missing = !IsDefined(g[0]) ? 0 : !IsDefined(g[1]) ? 1 : 2;
    all[missing] = 180 - (all[(missing + 1) % 3] + all[(missing + 2) % 3]);
    if (all[missing] <= 1e-9) return Failure::BadTriangle;
    const double ratio = s[known] / std::sin(all[known] * kRadians);
    Triangle solved;
    for (int i = 0; i < 3; ++i) {
      solved.angle[i] = all[i];
      solved.side[i] = i == known ? s[known] : ratio * std::sin(all[i] * kRadians);
    }
    solved.area = 0.5 * solved.side[0] * solved.side[1] * std::sin(all[2] * kRadians);
    out.push_back(solved);
  }
  results = out;
  return Failure::None;
}

// ---- Area ------------------------------------------------------------------------------------------------

Failure AreaOf(const std::vector<AreaVertex>& vertices, AreaResult& result) {
  if (vertices.size() < 3) return Failure::TooFewPoints;
  for (const AreaVertex& vertex : vertices)
    if (!Known(vertex.point)) return Failure::NoPosition;
  // Start at a corner, so that every arc point and centre has a vertex on each side.
  const auto corner =
      std::find_if(vertices.begin(), vertices.end(), [](const AreaVertex& v) { return v.kind == VertexKind::Corner; });
  if (corner == vertices.end()) return Failure::BadArc;
  std::vector<AreaVertex> run(corner, vertices.end());
  run.insert(run.end(), vertices.begin(), corner);
  run.push_back(run.front());  // closes the run on its first corner
  AreaCalc calc;
  if (!calc.Init(run.front().point)) return Failure::NoPosition;
  for (std::size_t i = 1; i < run.size(); ++i) {
    const AreaVertex& vertex = run[i];
    if (vertex.kind == VertexKind::Corner) {
      calc.AddLine(vertex.point);
      continue;
    }
    if (run[i + 1].kind != VertexKind::Corner || cogoCalc_samePnts(run[i - 1].point, run[i + 1].point))
      return Failure::BadArc;
    const bool added = vertex.kind == VertexKind::ArcThrough ? calc.AddThreePointArc(vertex.point, run[i + 1].point)
                                                             : calc.AddArc(vertex.point, run[i + 1].point, 0);
    if (!added) return Failure::BadArc;
    ++i;
  }
  AreaCalc::Result closed;
  if (!calc.Close(closed)) return Failure::NoPosition;
  if (closed.area < 1e-8) return Failure::NoArea;
  result.area = closed.area;
  result.perimeter = closed.perimeter;
  return Failure::None;
}

// ---- Rotate, translate and scale --------------------------------------------------------------------------

Failure CheckTransform(const Transform& transform) {
  for (double value :
       {transform.pivotNorth, transform.pivotEast, transform.rotation, transform.shiftNorth, transform.shiftEast})
    if (!Known(value)) return Failure::NoPosition;
  if (!Known(transform.scale) || transform.scale <= 0) return Failure::BadScale;
  return Failure::None;
}

Pnt Apply(const Transform& transform, const Pnt& point) {
  Pnt moved = point;
  if (!Known(point)) return moved;
  const double dn = point.northing - transform.pivotNorth, de = point.easting - transform.pivotEast;
  const double c = std::cos(transform.rotation * kRadians), s = std::sin(transform.rotation * kRadians);
  // Clockwise: a point at azimuth t about the pivot ends at azimuth t + rotation.
  const double n = transform.scale * (dn * c - de * s), e = transform.scale * (de * c + dn * s);
  moved.northing = transform.pivotNorth + n + transform.shiftNorth;
  moved.easting = transform.pivotEast + e + transform.shiftEast;
  return moved;
}

}  // namespace cogo
