#pragma once

/// Plane geometry of circular arcs and clothoids, shared by the curve, spiral and chain elements. Directions
/// are decimal degrees clockwise from grid north; offsets are positive to the right of the direction of
/// travel; distances are in the project's unit.

#include "platform/survey/pnt.h"

namespace lx {

/// +1 for a clockwise (right-turning) element, -1 for counter-clockwise.
[[nodiscard]] inline double TurnSign(int rotation) { return rotation == 2 ? -1.0 : 1.0; }

/// A circular arc by its centre, radius, the direction from the centre to its start, its sense and its
/// central angle.
struct Arc {
  Pnt centre;
  double radius = 0;
  double startRadial = 0;  ///< Azimuth from the centre to the start point.
  int rotation = 1;        ///< 1 clockwise, 2 counter-clockwise.
  double delta = 0;        ///< Central angle in degrees, 0 to 360.

  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] double Length() const;
  /// The point at a distance along the arc from its start (negative or beyond the length: on the same
  /// circle) and an offset to the right. False for an invalid arc.
  bool PointAt(double along, double offset, Pnt& out) const;
  /// Distance along the arc from its start to the foot of the point, and the point's offset. A point whose
  /// foot lies outside the arc gets the nearer of the distances beyond the end and before the start.
  bool DistanceOffset(double easting, double northing, double& along, double& offset) const;
  /// Direction of travel at a distance along the arc.
  [[nodiscard]] double DirectionAt(double along) const;
  /// Crossings of the endless line through `from` with the azimuth that lie on the arc, nearer first.
  int Intersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const;

  /// The arc from a start through a middle point to an end; false when the points lie on one line.
  static bool ThroughThreePoints(const Pnt& start, const Pnt& middle, const Pnt& end, Arc& arc);
  /// The arc about a centre from a start to an end in a sense of rotation.
  static bool FromCentre(const Pnt& start, const Pnt& centre, const Pnt& end, int rotation, Arc& arc);
};

/// A clothoid: the curvature changes linearly with the distance along it, from 1/radiusStart to
/// 1/radiusEnd over its length. Either radius may be infinite (a tangent end); both may be finite.
struct Clothoid {
  Pnt start;
  double direction = 0;  ///< Direction of travel at the start.
  int rotation = 1;
  double length = 0;
  double curvatureStart = 0;  ///< 1 / radius, 0 for an infinite radius.
  double curvatureEnd = 0;

  [[nodiscard]] bool IsValid() const;
  /// Turn of the tangent from the start, in radians, at a distance along (the sign of the rotation not
  /// applied).
  [[nodiscard]] double TurnAt(double along) const;
  /// Along and across the start tangent at a distance along, across positive towards the turn.
  void LocalAt(double along, double& x, double& y) const;
  [[nodiscard]] double DirectionAt(double along) const;
  /// Point at a distance along and an offset to the right; beyond the ends the same curvature law goes on.
  bool PointAt(double along, double offset, Pnt& out) const;
  /// Distance along to the foot of the point and its offset; a foot beyond an end is taken on the tangent
  /// of that end, so the distance comes out negative or above the length.
  bool DistanceOffset(double easting, double northing, double& along, double& offset) const;
  /// Crossings of the endless line through `from` with the azimuth that lie on the spiral, nearer first.
  int Intersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const;
};

}  // namespace lx
