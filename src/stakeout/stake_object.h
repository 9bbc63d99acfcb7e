#pragma once

/// The line that a stakeout follows: an alignment of the project, or the temporary alignment of a line
/// given by points. The guidance asks it for stations, offsets and crossings, the slope staking for its
/// outward direction and cross sections, and the stake records for its offset stake.

#include "platform/survey/pnt.h"

namespace lx {
class AlignmentQV;
class CrossSectSurfQV;
}  // namespace lx

class StakeObject {
 public:
  /// `alignment` is not owned; `Forget` drops it when it is deleted, after which every question fails.
  explicit StakeObject(const lx::AlignmentQV* alignment) : m_alignment(alignment) {}

  [[nodiscard]] const lx::AlignmentQV* Alignment() const { return m_alignment; }
  /// The alignment is about to be deleted: forget it when it is this one's.
  void Forget(const lx::AlignmentQV* alignment);

  /// Station and offset of a point; `hint`, the current station, keeps the answer on one branch.
  bool StationOffset(const Pnt& point, const double* hint, double& station, double& offset) const;
  /// The point at a station and offset, with the alignment's elevation there when it has one.
  bool PointAt(double station, double offset, Pnt& point) const;
  /// Crossings of the endless line through `from` at `azimuth` with the first element that has any: 0, 1 or 2.
  int IntersectRay(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const;
  /// Azimuth from the line at a station toward positive offsets; kUndefined when there is none.
  [[nodiscard]] double NormalAzimuthAt(double station) const;
  [[nodiscard]] double StartStation() const;
  /// Length of the first geometry.
  [[nodiscard]] double Length() const;
  /// Elevation of the centre line at a station; kUndefined without one.
  [[nodiscard]] double CentreLineElevation(double station) const;

  /// Keeps the alignment's cross section at exactly `station`, with its first surface line, unless one is
  /// kept already; true when the object then has a cross-section surface line.
  bool KeepCrossSectionAt(double station);
  /// The vertex of the kept surface line that is the hinge of a target at `offset`: the vertex at that
  /// offset (within half a millimetre), else the outermost vertex on the offset's side (the last for 0 and
  /// above, the first below); -1 without a surface line or with no vertices.
  [[nodiscard]] int HingeVertexFor(double offset) const;

  /// The design station that alignment staking stakes; the station of the cross section there when it
  /// has one.
  double station = 0;
  /// Cut and fill against the staking surface rather than the line.
  bool useSurface = false;
  /// Distance beyond the catch point of the offset stake; 0 for none.
  double offsetStakeDistance = 0;
  /// The cross-section surface line whose vertices give the hinge; not owned, null for none.
  const lx::CrossSectSurfQV* crossSection = nullptr;
  /// The station of that cross section.
  double crossSectionStation = kUndefined;

 private:
  const lx::AlignmentQV* m_alignment;
};
