#pragma once

/// One total-station observation. Angles are decimal degrees; distances are in the unit the holder says
/// (the instrument reports metres, stored records hold the project's unit). kUndefined marks a value the
/// instrument did not give, such as the distance of an angles-only shot.

#include "platform/base/undefined.h"

struct Shot {
  double horizontalAngle = kUndefined;  ///< Circle reading, or an azimuth where the holder says so; 0 to 360.
  double zenith = kUndefined;           ///< 0 straight up, 90 level, 180 straight down.
  double slopeDistance = kUndefined;    ///< Along the line of sight.
  double targetHeight = 0;              ///< Height of the target above the point sighted.

  friend bool operator==(const Shot&, const Shot&) = default;
};
