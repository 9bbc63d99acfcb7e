#pragma once

/// The stake bar's cross-section view: the staked object's cross-section surface line drawn in a small
/// graphics window as (offset, elevation), with the design cut and fill slopes from the hinge, the current
/// position and the centre line. Offsets are positive to the right; lengths are in the current distance unit.

#include "platform/survey/pnt.h"

class CQLMControl;
class StakeGuidance;

namespace lx {
class CrossSectSurfQV;
}

/// The offset and elevation ranges the view shows.
struct SectionExtents {
  double offsetMin = 0;
  double offsetMax = 0;
  double elevationMin = 0;
  double elevationMax = 0;
};

/// A range end that the surface did not give: minimums above this and maximums below the other are none.
inline constexpr double kNoSectionMinimum = 99999998.0;
inline constexpr double kNoSectionMaximum = -99999989.0;

/// The ranges completed where the surface gave none: a missing minimum offset is the negated maximum
/// (-50 without one either), a missing maximum offset the minimum plus 100; a missing minimum elevation is
/// -20, a missing maximum elevation makes the range -10 to 20; equal elevations are moved 1 apart each way.
[[nodiscard]] SectionExtents CompleteSectionExtents(SectionExtents raw);

/// The surface's ranges with the "none" values where it has no vertices.
[[nodiscard]] SectionExtents SurfaceSectionExtents(const lx::CrossSectSurfQV& surface);

/// What the view shows of the stakeout besides the surface.
struct SectionViewInput {
  /// The current position; marked when its northing, easting and elevation are all defined.
  Pnt position;
  /// The hinge point of the slopes; no slopes without its plan position and elevation.
  Pnt hinge;
  /// The position is within tolerance: a filled marker.
  bool inTolerance = false;
  /// The design slopes, horizontal per vertical.
  double cutSlope = 1;
  double fillSlope = 1;
};

/// Draws the view anew into the window's segment and fits its camera. `guidance` gives the staked object,
/// which places the position and the hinge by offset (its design station as the hint); nothing is drawn
/// without a staked object.
void DrawCrossSectionView(CQLMControl& window, const lx::CrossSectSurfQV& surface, const StakeGuidance& guidance,
                          const SectionViewInput& input);
