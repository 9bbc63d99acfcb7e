#pragma once

/// The plane survey computations on point records and observations. Directions are decimal degrees
/// clockwise from grid north, distances in plan unless a name says otherwise. Every computation works on
/// coordinate differences, never on whole coordinates multiplied together, so results hold a tenth of a
/// millimetre at northings of ten million. A result that cannot be computed is undefined (kUndefined) or a
/// failure return, never a plausible number.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "platform/survey/survey_settings.h"

#include <optional>

/// The angle brought into 0 up to (not including) 360; infinite and NaN values come back unchanged.
[[nodiscard]] double normang(double degrees);
/// The opposite direction, within 0 to 360.
[[nodiscard]] double rvrs_azm(double degrees);
/// b - a brought into -180 to 180: how far to turn clockwise from direction a to reach direction b.
[[nodiscard]] double difazm(double a, double b);

/// Azimuth from one point to the other, 0 to 360; undefined when either lacks northing or easting. Two
/// points in the same place give 0.
[[nodiscard]] double azm(const Pnt& from, const Pnt& to);
/// Plan distance; undefined when either lacks northing or easting.
[[nodiscard]] double dist(const Pnt& from, const Pnt& to);
/// True when the two points are within 0.0001 of each other in plan.
[[nodiscard]] bool cogoCalc_samePnts(const Pnt& a, const Pnt& b);

/// The same pointing in the other face of the telescope: the circle reading turned by 180 degrees, the
/// zenith 360 - z.
[[nodiscard]] Shot OtherFace(Shot shot);
/// The face-left form of a shot: a face-right reading (zenith over 180) turned over, any other as it is.
/// Wherever two readings are combined, each is first brought to face left, and a setup keeps its backsight
/// reading in face left.
[[nodiscard]] Shot FaceLeft(Shot shot);

/// Horizontal distance of a shot, never negative (a face-right zenith gives the same distance); undefined
/// without a zenith or slope distance.
[[nodiscard]] double hdist(const Shot& shot);
/// Vertical component of a shot: slope distance times the cosine of the zenith, positive upward.
[[nodiscard]] double vdist(const Shot& shot);
/// Zenith (degrees) and slope distance of a sight with this horizontal distance and height difference.
struct ZenithAndSlope {
  double zenith = kUndefined;
  double slopeDistance = kUndefined;
};
[[nodiscard]] ZenithAndSlope tscalc_zenithAndSlopeFromHV(double horizontalDistance, double verticalDistance);

/// The point at a plan distance and azimuth from a start point, with the start point's elevation; the
/// texts are empty. Undefined when the start lacks northing or easting.
[[nodiscard]] Pnt dcalc_trav(const Pnt& from, double azimuth, double distance);

/// The kind of an intersection.
enum class IntersectKind : int {
  Directions = 1,  ///< Two endless lines, each through a point with an azimuth.
};
/// Crossing of the line through a with azimuth azimuthA and the line through b with azimuthB; the lines are
/// endless in both directions. Returns 1 with the crossing in both outputs (plan only, elevation undefined),
/// 0 for parallel lines, an unknown kind or an undefined input, leaving the outputs undefined.
int intersect(const Pnt& a, const Pnt& b, int kind, Pnt& first, Pnt& second, double azimuthA, double azimuthB);

/// The point that a shot from an occupied point sights. The shot's direction becomes an azimuth through the
/// back azimuth of the orientation (the azimuth from the backsight point to the station, i.e. the backsight
/// azimuth reversed) and the circle reading on the backsight: azimuth = back azimuth + 180 - circle on
/// backsight + horizontal angle. A shot whose horizontal angle already is an azimuth is given 180 and 0. The
/// horizontal distance is scaled by the state's scale factor, and a face-right shot (zenith above 180) lands
/// where the same shot taken face left does; the elevation is occupied elevation +
/// instrument height + vertical component - target height, undefined when the occupied point has none.
[[nodiscard]] Pnt calc_pt(const Shot& shot, double backAzimuth, double circleOnBacksight, const Pnt& occupied,
                          double instrumentHeight, const TscStat& state);

/// The circle reading, zenith and slope distance that sight a point from a setup: the exact inverse of the
/// shot reduction (no earth curvature), which turns a circle reading into a direction by backsight azimuth
/// - circle on backsight + reading, shown as a south azimuth when the project uses those, and scales the
/// horizontal distance by the scale factor. The target height is copied into the shot. Without an
/// elevation on either point the zenith is 90 and the slope distance the horizontal distance. Returns
/// false, leaving the shot alone, when either point lacks northing or easting.
bool shotcalc_shotToPnt(Shot& shot, double circleOnBacksight, double backsightAzimuth, const Pnt& occupied,
                        double instrumentHeight, double targetHeight, const Pnt& target, const TscStat& state);

/// The station from horizontal distances and directions to two known points: of the two places at the two
/// distances, the one from which the turn from the first point to the second matches the turn between the
/// two shots' horizontal angles. Returns 1 with the position in result (elevation undefined), 0 when the
/// circles do not meet or an input is undefined.
int resect_twoPnt(Pnt& result, const Shot& first, const Shot& second, const Pnt& firstPoint, const Pnt& secondPoint);

/// A packed angle DDD.MMSSss (degrees, two digits of minutes, seconds and their decimals) in decimal
/// degrees. The packed digits are taken as written: 45.3030 is exactly 45 degrees 30 minutes 30 seconds.
[[nodiscard]] double ddms2d(double packed);

/// Distance along the line a->b from a to the foot of p, and p's offset from the line, positive to the
/// right looking from a to b. False when a and b coincide or a point is undefined.
bool stacalc_lineDistOff(const Pnt& a, const Pnt& b, const Pnt& p, double& along, double& offset);
/// The point at a distance along the line a->b from a and an offset to its right (plan only; elevation
/// undefined). False when a and b coincide or a point is undefined.
bool stacalc_lineXYZ(double along, double offset, const Pnt& a, const Pnt& b, Pnt& result);

/// Centre of the circle through three points (plan; elevation undefined). The kind is 0 (three points);
/// returns 1, or 0 when the points lie on one line or an input is undefined.
int tsc3ptc_calc3PntCurve(int kind, const Pnt& a, const Pnt& m, const Pnt& b, Pnt& centre);

/// Tolerant comparisons, for code that tests measured values against limits.
/// a is less than b by more than the tolerance.
[[nodiscard]] bool dbl_lessThan(double a, double b, double tolerance);
/// -tolerance < a - b < tolerance, both strict: a tolerance of 0 or less is never met.
[[nodiscard]] bool dbl_equalWithin(double a, double b, double tolerance);
/// (a - b) < tolerance, signed.
[[nodiscard]] bool util_diffBelow(double a, double b, double tolerance);
/// (a - b) > -tolerance, signed.
[[nodiscard]] bool util_notBelow(double a, double b, double tolerance);
/// The larger; the second when they are equal.
[[nodiscard]] double util_maxDouble(double a, double b);
/// a - b is greater than the limit (one-sided: a negative difference never exceeds).
[[nodiscard]] bool chk_diffExceeds(double a, double b, double limit);
