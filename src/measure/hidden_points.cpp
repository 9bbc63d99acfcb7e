#include "measure/hidden_points.h"

#include "measure/shot_grid.h"
#include "platform/survey/computations.h"
#include "setup/shot_reduction.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRadian = std::numbers::pi / 180.0;
/// A planar sight this close to the zenith meets no wall.
constexpr double kSteepestPlanarZenith = 0.1;
/// Below this a sine or a distance is taken as zero.
constexpr double kTiny = 1e-9;

bool HasAngles(const Shot& shot) { return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith); }

bool HasLength(const Pnt& p1, const Pnt& p2) { return !cogoCalc_samePnts(p1, p2); }

/// True when `point` lies ahead of the station along the sight, not behind it.
bool Ahead(const Sight& sight, const Pnt& point) {
  const double a = sight.azimuth * kRadian;
  return (point.easting - sight.station.easting) * std::sin(a) +
             (point.northing - sight.station.northing) * std::cos(a) >
         0;
}

Pnt Crossing(const Pnt& plan, double elevation) {
  Pnt point;
  crds_initPnt(point);
  point.northing = plan.northing;
  point.easting = plan.easting;
  point.elevation = elevation;
  return point;
}

}  // namespace

std::optional<Shot> AngleOffsetShot(const Shot& point, const Shot& prism) {
  if (!HasAngles(point) || !HasAngles(prism) || !IsDefined(prism.slopeDistance)) return std::nullopt;
  const Shot toPoint = FaceLeft(point);
  const Shot toPrism = FaceLeft(prism);
  const double turn = std::fabs(difazm(toPoint.horizontalAngle, toPrism.horizontalAngle));
  // At a right angle or beyond, the point is not beside the prism: no right-angle offset reaches it.
  const double factor = std::cos(turn * kRadian);
  if (factor < kTiny) return std::nullopt;
  Shot shot = toPrism;
  shot.horizontalAngle = toPoint.horizontalAngle;
  shot.slopeDistance = toPrism.slopeDistance * factor;
  return shot;
}

std::optional<Shot> RemoteHeightShot(const Shot& point, const Shot& prism) {
  if (!HasAngles(point) || !HasAngles(prism) || !IsDefined(prism.slopeDistance)) return std::nullopt;
  const Shot toPoint = FaceLeft(point);
  const Shot toPrism = FaceLeft(prism);
  const double sine = std::sin(toPoint.zenith * kRadian);
  if (sine < kTiny) return std::nullopt;
  Shot shot = toPrism;
  shot.zenith = toPoint.zenith;
  shot.slopeDistance = toPrism.slopeDistance * std::sin(toPrism.zenith * kRadian) / sine;
  shot.targetHeight = 0.0;
  return shot;
}

HiddenPointStatus LineAngleOffsetPoint(const Pnt& p1, const Pnt& p2, const Sight& sight, Pnt& point) {
  if (!p1.IsDefined() || !p2.IsDefined() || !sight.station.IsDefined() || !IsDefined(sight.azimuth))
    return HiddenPointStatus::MissingPoint;
  if (!HasLength(p1, p2)) return HiddenPointStatus::ShortLine;
  Pnt crossing, unused;
  if (intersect(p1, sight.station, 1, crossing, unused, azm(p1, p2), sight.azimuth) != 1 || !Ahead(sight, crossing))
    return HiddenPointStatus::NoCrossing;
  point = Crossing(crossing, ElevationAlongLine(p1, p2, crossing));
  return HiddenPointStatus::Ok;
}

HiddenPointStatus LineDistanceOffsetPoint(const Pnt& p1, const Pnt& p2, double turn, const LineOffsets& offsets,
                                          Pnt& point) {
  if (!p1.IsDefined() || !p2.IsDefined() || !IsDefined(turn)) return HiddenPointStatus::MissingPoint;
  if (!HasLength(p1, p2)) return HiddenPointStatus::ShortLine;
  const double alongSign = offsets.sign[0] < 0 ? -1.0 : 1.0;
  const double squareSign = offsets.sign[1] < 0 ? -1.0 : 1.0;
  // The instrument sees p2 to the right of p1 when it turned clockwise from one to the other; "right" along
  // the line then runs towards p2, else away from it.
  const bool towardsP2 = (turn >= 0) == (alongSign > 0);
  const double along = towardsP2 ? azm(p1, p2) : azm(p2, p1);
  const Pnt foot = dcalc_trav(p1, along, offsets.magnitude[0]);
  const double square = along + squareSign * (alongSign > 0 ? -90.0 : 90.0);
  const Pnt plan = dcalc_trav(foot, normang(square), offsets.magnitude[1]);
  const double grade = ElevationAlongLine(p1, p2, plan);
  point = Crossing(plan, IsDefined(grade) ? grade + offsets.Vertical() : kUndefined);
  return HiddenPointStatus::Ok;
}

HiddenPointStatus LinePerpendicularPoint(const Pnt& p1, const Pnt& p2, const Pnt& p3, Pnt& point) {
  if (!p1.IsDefined() || !p2.IsDefined() || !p3.IsDefined()) return HiddenPointStatus::MissingPoint;
  if (!HasLength(p1, p2)) return HiddenPointStatus::ShortLine;
  const double a = azm(p1, p2);
  Pnt foot, unused;
  if (intersect(p1, p3, 1, foot, unused, a, normang(a + 90)) != 1) return HiddenPointStatus::NoCrossing;
  point = Crossing(foot, ElevationAlongLine(p1, p2, foot));
  return HiddenPointStatus::Ok;
}

HiddenPointStatus TwoLineIntersection(const Pnt& p1, const Pnt& p2, const Pnt& p3, const Pnt& p4, Pnt& point) {
  if (!p1.IsDefined() || !p2.IsDefined() || !p3.IsDefined() || !p4.IsDefined()) return HiddenPointStatus::MissingPoint;
  if (!HasLength(p1, p2) || !HasLength(p3, p4)) return HiddenPointStatus::ShortLine;
  Pnt crossing, unused;
  if (intersect(p1, p4, 1, crossing, unused, azm(p1, p2), azm(p4, p3)) != 1) return HiddenPointStatus::NoCrossing;
  const double first = ElevationAlongLine(p1, p2, crossing);
  const double second = ElevationAlongLine(p3, p4, crossing);
  point = Crossing(crossing, IsDefined(first) && IsDefined(second) ? (first + second) * 0.5 : kUndefined);
  return HiddenPointStatus::Ok;
}

HiddenPointStatus ProjectOntoPlane(Shot& shot, const Sight& sight, const Pnt& a, const Pnt& b, double scale) {
  if (!HasAngles(shot)) return HiddenPointStatus::MissingPoint;
  const Shot faceLeft = FaceLeft(shot);
  if (faceLeft.zenith <= kSteepestPlanarZenith) return HiddenPointStatus::SteepSight;
  if (!a.IsDefined() || !b.IsDefined() || !sight.station.IsDefined() || !IsDefined(sight.azimuth))
    return HiddenPointStatus::MissingPoint;
  if (!HasLength(a, b)) return HiddenPointStatus::ShortLine;
  Pnt crossing, unused;
  // The wall is met only in front of the instrument; behind it the endless lines cross where nothing was
  // sighted.
  if (intersect(a, sight.station, 1, crossing, unused, azm(a, b), sight.azimuth) != 1 || !Ahead(sight, crossing))
    return HiddenPointStatus::NoCrossing;
  // The reduction scales the horizontal distance again, so the shot carries it unscaled.
  const double horizontal = dist(sight.station, crossing) / (scale > 0 ? scale : 1.0);
  if (horizontal < kTiny) return HiddenPointStatus::NoCrossing;
  const double vertical = horizontal / std::tan(faceLeft.zenith * kRadian);
  const ZenithAndSlope sloped = tscalc_zenithAndSlopeFromHV(horizontal, vertical);
  if (!IsDefined(sloped.zenith) || !IsDefined(sloped.slopeDistance)) return HiddenPointStatus::NoCrossing;
  shot = faceLeft;
  shot.zenith = sloped.zenith;
  shot.slopeDistance = sloped.slopeDistance;
  shot.targetHeight = 0.0;
  return HiddenPointStatus::Ok;
}
