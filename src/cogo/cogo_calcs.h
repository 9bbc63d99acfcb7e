#pragma once

/// The coordinate-geometry computations of the calculations menu: inverse, station and offset on a line,
/// points by direction and distance, the three intersections, the triangle, the area of a run of points and
/// arcs, and the rotation, translation and scaling of points. Directions are decimal degrees clockwise from
/// grid north; distances are plan distances in the project's unit. Each computation works on coordinate
/// differences (the survey computations below it do the same) and answers with a `Failure` that says why
/// it gave no result; on a failure the outputs are left alone.
///
/// Distances that the user types or reads (a traverse leg, a radius, an inverse) are ground distances: the
/// project's scale factor turns them into grid distances, as it does for a measured distance.

#include "platform/base/text.h"
#include "platform/survey/pnt.h"

#include <vector>

namespace cogo {

enum class Failure : int {
  None = 0,
  NoPosition,     ///< a point lacks northing or easting, or a value is undefined
  SamePoints,     ///< two points that must differ are within 0.1 mm
  BadDistance,    ///< a distance or radius of zero or less
  Parallel,       ///< two directions that never cross
  Behind,         ///< the crossing lies behind a point, not ahead of it
  NoMeeting,      ///< circles, or a line and a circle, that don't meet
  BadTriangle,    ///< the sides and angles make no triangle
  TriangleGiven,  ///< not exactly three values, or no side among them
  TooFewPoints,   ///< fewer than three points for an area
  NoArea,         ///< the points enclose nothing
  BadArc,         ///< an arc's points make no arc
  BadScale,       ///< a scale of zero or less
};

/// The message that tells the user why.
[[nodiscard]] Text FailureText(Failure failure);

/// The project's scale factor: grid distance = scale x ground distance.
struct Scale {
  double factor = 1;
};

// ---- Inverse ------------------------------------------------------------------------------------------

struct InverseResult {
  double azimuth = 0;              ///< from the first point to the second, 0 to 360
  double distance = 0;             ///< ground distance in plan
  double gridDistance = 0;         ///< grid distance in plan
  double dNorth = 0, dEast = 0;    ///< second minus first
  double dElevation = kUndefined;  ///< undefined when either point has no elevation
  double slopeDistance = kUndefined;
};
Failure Inverse(const Pnt& from, const Pnt& to, Scale scale, InverseResult& result);

// ---- Station and offset on a line, and the point at a station and offset --------------------------------

/// The station of `point`'s foot on the line from `start` (at `startStation`) towards `end`, and its offset,
/// positive to the right looking from start to end. Stations before the start and beyond the end continue
/// the line.
struct StationOffset {
  double station = 0;
  double offset = 0;
  double lineLength = 0;   ///< plan length from start to end
  double lineAzimuth = 0;  ///< from start to end
};
Failure StationOffsetOnLine(const Pnt& start, const Pnt& end, double startStation, const Pnt& point,
                            StationOffset& result);
/// The point at a station and offset of that line (plan; elevation undefined).
Failure PointOnLine(const Pnt& start, const Pnt& end, double startStation, double station, double offset, Pnt& result);

// ---- Traverse and intersections -------------------------------------------------------------------------

/// The point at a direction and ground distance from `from`; it takes `from`'s elevation.
Failure Traverse(const Pnt& from, double azimuth, double distance, Scale scale, Pnt& result);

/// The crossing of the ray from `a` along `azimuthA` with the ray from `b` along `azimuthB`: a crossing
/// behind either point is refused (`Behind`).
Failure IntersectDirections(const Pnt& a, double azimuthA, const Pnt& b, double azimuthB, Pnt& result);
/// The points at ground distance `distanceA` from `a` and `distanceB` from `b`: two where the circles cross,
/// the first on the right of the line from a to b and the second on its left; one where they touch.
Failure IntersectDistances(const Pnt& a, double distanceA, const Pnt& b, double distanceB, Scale scale,
                           std::vector<Pnt>& results);
/// The points on the ray from `a` along `azimuth` at ground distance `distance` from `b`, the nearer to a
/// first; one where the ray touches the circle or only one crossing lies ahead of a.
Failure IntersectDirectionDistance(const Pnt& a, double azimuth, const Pnt& b, double distance, Scale scale,
                                   std::vector<Pnt>& results);

// ---- Triangle ---------------------------------------------------------------------------------------------

/// A triangle's sides a, b, c and the angles A, B, C (degrees) opposite them.
struct Triangle {
  double side[3] = {kUndefined, kUndefined, kUndefined};
  double angle[3] = {kUndefined, kUndefined, kUndefined};
  double area = kUndefined;
};
/// Solves a triangle from three of its six values, at least one a side (unknown values undefined). Two
/// sides and an angle opposite one of them may give two triangles, the one with the larger third side first.
Failure SolveTriangle(const Triangle& given, std::vector<Triangle>& results);

// ---- Area -------------------------------------------------------------------------------------------------

/// One vertex of a closed run. A corner is joined to the next vertex by a straight line; an arc point lies
/// on the arc from the vertex before it to the vertex after it; an arc centre is the centre of the arc
/// that joins the vertex before it to the vertex after it, the shorter way round.
enum class VertexKind : int { Corner = 0, ArcThrough = 1, ArcCentre = 2 };
struct AreaVertex {
  Pnt point;
  VertexKind kind = VertexKind::Corner;
};
struct AreaResult {
  double area = 0;
  double perimeter = 0;
};
/// The run is closed back to its first corner. An arc point or centre must stand between two corners.
Failure AreaOf(const std::vector<AreaVertex>& vertices, AreaResult& result);

// ---- Rotate, translate and scale --------------------------------------------------------------------------

/// Turns points clockwise by `rotation` degrees about the pivot and scales their distances from it, then
/// shifts them. Elevations are kept.
struct Transform {
  double pivotNorth = 0, pivotEast = 0;
  double rotation = 0;
  double scale = 1;
  double shiftNorth = 0, shiftEast = 0;
};
Failure CheckTransform(const Transform& transform);
/// The moved point; its name, texts and elevation are kept.
[[nodiscard]] Pnt Apply(const Transform& transform, const Pnt& point);

}  // namespace cogo
