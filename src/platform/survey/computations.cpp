#include "platform/survey/computations.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

bool Planar(const Pnt& point) { return point.IsDefined(); }

Pnt PlanPoint(double easting, double northing) {
  Pnt point;
  point.easting = easting;
  point.northing = northing;
  return point;
}

}  // namespace

double normang(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  double result = std::fmod(degrees, 360.0);
  if (result < 0) result += 360.0;
  // A tiny negative remainder rounds up to exactly 360 when added; that is the full circle, so 0.
  return result >= 360.0 ? 0.0 : result;
}

double rvrs_azm(double degrees) { return normang(degrees + 180.0); }

Shot OtherFace(Shot shot) {
  if (IsDefined(shot.horizontalAngle)) shot.horizontalAngle = rvrs_azm(shot.horizontalAngle);
  if (IsDefined(shot.zenith)) shot.zenith = 360.0 - shot.zenith;
  return shot;
}

Shot FaceLeft(Shot shot) { return IsDefined(shot.zenith) && shot.zenith > 180.0 ? OtherFace(shot) : shot; }

double difazm(double a, double b) {
  double turn = normang(b - a);
  if (turn > 180.0) turn -= 360.0;
  return turn;
}

double azm(const Pnt& from, const Pnt& to) {
  if (!Planar(from) || !Planar(to)) return kUndefined;
  const double de = to.easting - from.easting;
  const double dn = to.northing - from.northing;
  if (de == 0 && dn == 0) return 0;
  return normang(std::atan2(de, dn) / kDegree);
}

double dist(const Pnt& from, const Pnt& to) {
  if (!Planar(from) || !Planar(to)) return kUndefined;
  return std::hypot(to.easting - from.easting, to.northing - from.northing);
}

bool cogoCalc_samePnts(const Pnt& a, const Pnt& b) {
  const double d = dist(a, b);
  return d != kUndefined && d < 0.0001;
}

double hdist(const Shot& shot) {
  if (IsUndefined(shot.zenith) || IsUndefined(shot.slopeDistance)) return kUndefined;
  return std::fabs(shot.slopeDistance * std::sin(shot.zenith * kDegree));
}

double vdist(const Shot& shot) {
  if (IsUndefined(shot.zenith) || IsUndefined(shot.slopeDistance)) return kUndefined;
  return shot.slopeDistance * std::cos(shot.zenith * kDegree);
}

ZenithAndSlope tscalc_zenithAndSlopeFromHV(double horizontalDistance, double verticalDistance) {
  if (IsUndefined(horizontalDistance) || IsUndefined(verticalDistance)) return {};
  return {std::atan2(horizontalDistance, verticalDistance) / kDegree, std::hypot(horizontalDistance, verticalDistance)};
}

Pnt dcalc_trav(const Pnt& from, double azimuth, double distance) {
  Pnt result;
  if (!Planar(from) || IsUndefined(azimuth) || IsUndefined(distance)) return result;
  const double a = azimuth * kDegree;
  result.easting = from.easting + distance * std::sin(a);
  result.northing = from.northing + distance * std::cos(a);
  result.elevation = from.elevation;
  return result;
}

int intersect(const Pnt& a, const Pnt& b, int kind, Pnt& first, Pnt& second, double azimuthA, double azimuthB) {
  crds_initPnt(first);
  crds_initPnt(second);
  if (kind != static_cast<int>(IntersectKind::Directions)) return 0;
  if (!Planar(a) || !Planar(b) || IsUndefined(azimuthA) || IsUndefined(azimuthB)) return 0;
  // Work from a: a + t * u = b + s * v, with b taken relative to a.
  const double ue = std::sin(azimuthA * kDegree), un = std::cos(azimuthA * kDegree);
  const double ve = std::sin(azimuthB * kDegree), vn = std::cos(azimuthB * kDegree);
  const double be = b.easting - a.easting, bn = b.northing - a.northing;
  const double cross = ue * vn - un * ve;  // sine of the angle between the lines
  if (std::fabs(cross) < 1e-12) return 0;
  const double t = (be * vn - bn * ve) / cross;
  first = PlanPoint(a.easting + t * ue, a.northing + t * un);
  second = first;
  return 1;
}

Pnt calc_pt(const Shot& shot, double backAzimuth, double circleOnBacksight, const Pnt& occupied,
            double instrumentHeight, const TscStat& state) {
  if (IsUndefined(shot.horizontalAngle) || IsUndefined(shot.zenith) || IsUndefined(shot.slopeDistance) ||
      IsUndefined(backAzimuth) || IsUndefined(circleOnBacksight))
    return {};
  // Signed: a face-right zenith turns the distance round, which undoes the reversed circle reading.
  const double horizontal = shot.slopeDistance * std::sin(shot.zenith * kDegree);
  const double azimuth = normang(backAzimuth + 180.0 - circleOnBacksight + shot.horizontalAngle);
  Pnt result = dcalc_trav(occupied, azimuth, horizontal * cogoCalc_getScaleFactor(state));
  result.elevation = kUndefined;
  if (result.IsDefined() && occupied.HasElevation() && IsDefined(instrumentHeight))
    result.elevation = occupied.elevation + instrumentHeight + vdist(shot) - shot.targetHeight;
  return result;
}

bool shotcalc_shotToPnt(Shot& shot, double circleOnBacksight, double backsightAzimuth, const Pnt& occupied,
                        double instrumentHeight, double targetHeight, const Pnt& target, const TscStat& state) {
  if (!Planar(occupied) || !Planar(target) || IsUndefined(circleOnBacksight) || IsUndefined(backsightAzimuth))
    return false;
  double direction = azm(occupied, target);
  // The reduction shows the direction as a south azimuth in such projects; undo that first.
  if (state.directionDisplayFormat == DirectionDisplay::SouthAzimuth) direction -= 180.0;
  const double horizontal = dist(occupied, target) / cogoCalc_getScaleFactor(state);
  shot.horizontalAngle = normang(direction - backsightAzimuth + circleOnBacksight);
  shot.targetHeight = targetHeight;
  if (occupied.HasElevation() && target.HasElevation() && IsDefined(instrumentHeight)) {
    const double rise = target.elevation + targetHeight - occupied.elevation - instrumentHeight;
    const ZenithAndSlope sight = tscalc_zenithAndSlopeFromHV(horizontal, rise);
    shot.zenith = sight.zenith;
    shot.slopeDistance = sight.slopeDistance;
  } else {
    shot.zenith = 90.0;
    shot.slopeDistance = horizontal;
  }
  return true;
}

int resect_twoPnt(Pnt& result, const Shot& first, const Shot& second, const Pnt& firstPoint, const Pnt& secondPoint) {
  crds_initPnt(result);
  const double r1 = hdist(first), r2 = hdist(second);
  if (r1 == kUndefined || r2 == kUndefined || !Planar(firstPoint) || !Planar(secondPoint) ||
      IsUndefined(first.horizontalAngle) || IsUndefined(second.horizontalAngle))
    return 0;
  const double be = secondPoint.easting - firstPoint.easting, bn = secondPoint.northing - firstPoint.northing;
  const double d = std::hypot(be, bn);
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return 0;
  const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const double across = std::sqrt(std::max(0.0, r1 * r1 - along * along));
  const double ue = be / d, un = bn / d;
  const double turn = difazm(FaceLeft(first).horizontalAngle, FaceLeft(second).horizontalAngle);
  Pnt best;
  double bestMiss = 0;
  for (const double side : {1.0, -1.0}) {
    // Right of the line first->second is (un, -ue) in (easting, northing).
    const Pnt candidate = PlanPoint(firstPoint.easting + along * ue + side * across * un,
                                    firstPoint.northing + along * un - side * across * ue);
    const double miss = std::fabs(difazm(turn, difazm(azm(candidate, firstPoint), azm(candidate, secondPoint))));
    if (!best.IsDefined() || miss < bestMiss) {
      best = candidate;
      bestMiss = miss;
    }
  }
  result = best;
  return 1;
}

double ddms2d(double packed) {
  if (IsUndefined(packed)) return packed;
  const double sign = packed < 0 ? -1.0 : 1.0;
  const double value = std::fabs(packed);
  // A packed value is written as decimal digits, but 45.3030 is held as 45.302999...; splitting the digits
  // after rounding to the fourth decimal of a second keeps every written digit.
  const double scaled = std::round(value * 1e8);  // DDDMMSSssss
  const double degrees = std::floor(scaled / 1e8);
  const double minutes = std::floor((scaled - degrees * 1e8) / 1e6);
  const double seconds = (scaled - degrees * 1e8 - minutes * 1e6) / 1e4;
  return sign * (degrees + minutes / 60.0 + seconds / 3600.0);
}

bool stacalc_lineDistOff(const Pnt& a, const Pnt& b, const Pnt& p, double& along, double& offset) {
  if (!Planar(a) || !Planar(b) || !Planar(p)) return false;
  const double le = b.easting - a.easting, ln = b.northing - a.northing;
  const double length = std::hypot(le, ln);
  if (length == 0) return false;
  const double pe = p.easting - a.easting, pn = p.northing - a.northing;
  along = (pe * le + pn * ln) / length;
  offset = (pe * ln - pn * le) / length;
  return true;
}

bool stacalc_lineXYZ(double along, double offset, const Pnt& a, const Pnt& b, Pnt& result) {
  if (!Planar(a) || !Planar(b) || IsUndefined(along) || IsUndefined(offset)) return false;
  const double le = b.easting - a.easting, ln = b.northing - a.northing;
  const double length = std::hypot(le, ln);
  if (length == 0) return false;
  const double ue = le / length, un = ln / length;
  result = PlanPoint(a.easting + along * ue + offset * un, a.northing + along * un - offset * ue);
  return true;
}

int tsc3ptc_calc3PntCurve(int kind, const Pnt& a, const Pnt& m, const Pnt& b, Pnt& centre) {
  if (kind != 0 || !Planar(a) || !Planar(m) || !Planar(b)) return 0;
  const double me = m.easting - a.easting, mn = m.northing - a.northing;
  const double be = b.easting - a.easting, bn = b.northing - a.northing;
  const double det = 2 * (me * bn - mn * be);
  const double size = std::max({std::hypot(me, mn), std::hypot(be, bn), 1e-300});
  if (std::fabs(det) < 1e-12 * size * size) return 0;
  const double m2 = me * me + mn * mn, b2 = be * be + bn * bn;
  centre = PlanPoint(a.easting + (bn * m2 - mn * b2) / det, a.northing + (me * b2 - be * m2) / det);
  return 1;
}

bool dbl_lessThan(double a, double b, double tolerance) { return a - b < -tolerance; }
bool dbl_equalWithin(double a, double b, double tolerance) { return -tolerance < a - b && a - b < tolerance; }
bool util_diffBelow(double a, double b, double tolerance) { return a - b < tolerance; }
bool util_notBelow(double a, double b, double tolerance) { return a - b > -tolerance; }
double util_maxDouble(double a, double b) { return a > b ? a : b; }
bool chk_diffExceeds(double a, double b, double limit) { return a - b > limit; }
