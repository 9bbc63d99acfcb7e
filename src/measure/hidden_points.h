#pragma once

/// The reductions of the measurement modes that reach a point the prism can't stand on: a corner beside the
/// prism (angle offset), a wire above it (remote height), a point on a line through two measured points (line
/// angle offset, line distance offset, foot of a perpendicular), the crossing of two measured lines, and a
/// point sighted on a vertical wall (planar projection). Distances are in the display unit, angles in decimal
/// degrees; a shot in face right is taken as its face-left form, so both faces give one point.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <optional>

/// Why a mode's point could not be computed.
enum class HiddenPointStatus : int {
  Ok = 0,
  MissingPoint,  ///< a line point, the station or a plane point lacks its plan position
  ShortLine,     ///< the two points of a line lie in one place in plan
  NoCrossing,    ///< the lines are parallel, or the sight meets the line behind the instrument
  SteepSight,    ///< a planar sight at 0.1 degrees of the zenith or closer
};

/// A line of sight in plan: from the station along a grid azimuth (degrees).
struct Sight {
  Pnt station;
  double azimuth = kUndefined;
};

/// The angle-offset shot: the point's direction (`point`, angles only) with the prism's zenith, slope
/// distance and target height, the slope distance shortened by the cosine of the turn between the two
/// sights (the right-angle offset). Nothing when a shot lacks its angles, the prism its distance, or the two
/// sights stand 90 degrees or more apart.
[[nodiscard]] std::optional<Shot> AngleOffsetShot(const Shot& point, const Shot& prism);

/// The remote-height shot: the prism's direction with the point's zenith and a slope distance that keeps
/// the prism's horizontal distance; target height 0, so that the point lies vertically above (or below) the
/// prism's foot. Nothing when a shot lacks its angles, the prism its distance, or the point is sighted
/// straight up or down.
[[nodiscard]] std::optional<Shot> RemoteHeightShot(const Shot& point, const Shot& prism);

/// Where the sight meets the line through p1 and p2, with the elevation along that line.
[[nodiscard]] HiddenPointStatus LineAngleOffsetPoint(const Pnt& p1, const Pnt& p2, const Sight& sight, Pnt& point);

/// The line distance offset's three offsets: magnitudes and their signs (+1 or -1), along the line from p1,
/// square to it and up from its grade.
struct LineOffsets {
  double magnitude[3] = {0, 0, 0};
  double sign[3] = {1, 1, 1};
  [[nodiscard]] double Along() const { return magnitude[0] * sign[0]; }
  [[nodiscard]] double Square() const { return magnitude[1] * sign[1]; }
  [[nodiscard]] double Vertical() const { return magnitude[2] * sign[2]; }
};

/// The point at the offsets from p1 along the line, then square to it, then up from the line's grade. The
/// signs are told as the instrument sees the line: along +1 is to the right, square +1 beyond the line.
/// `turn` is the turn from the first line shot's horizontal angle to the second's (`difazm`), which tells on
/// which side of p1 the instrument sees p2.
[[nodiscard]] HiddenPointStatus LineDistanceOffsetPoint(const Pnt& p1, const Pnt& p2, double turn,
                                                        const LineOffsets& offsets, Pnt& point);

/// The foot of the perpendicular from p3 onto the line through p1 and p2, with the elevation along that line.
[[nodiscard]] HiddenPointStatus LinePerpendicularPoint(const Pnt& p1, const Pnt& p2, const Pnt& p3, Pnt& point);

/// Where the line through p1 and p2 crosses the line through p3 and p4 in plan; its elevation is the mean of
/// the two lines' grades there.
[[nodiscard]] HiddenPointStatus TwoLineIntersection(const Pnt& p1, const Pnt& p2, const Pnt& p3, const Pnt& p4,
                                                    Pnt& point);

/// Turns an angles-only shot into the shot to where its line of sight meets the vertical plane through `a`
/// and `b`: the horizontal angle stays, zenith and slope distance are recomputed, the target height becomes 0.
/// `sight` is the shot's own line of sight in plan, `scale` the project's scale factor. The shot is left
/// alone unless the result is `Ok`; a face-right shot comes back in face left.
[[nodiscard]] HiddenPointStatus ProjectOntoPlane(Shot& shot, const Sight& sight, const Pnt& a, const Pnt& b,
                                                 double scale);
