#pragma once

/// A setup in a room without known stations: two shots, one to an origin point of given coordinates and one
/// to a second point on a baseline through it, place the station so that the origin keeps its coordinates
/// and the baseline runs in the chosen direction. Distances in the project's unit, angles in degrees.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <optional>

/// The four directions the baseline may take, in the order they are offered.
inline constexpr double kBaselineDirections[] = {0.0, 90.0, 180.0, 270.0};

struct OccupyRoomSetup {
  Pnt station;               ///< Easting, northing and elevation (undefined when the origin has none).
  Shot originShot;           ///< The shot to the origin in face-left form: the setup's backsight reading.
  double originAzimuth = 0;  ///< Grid azimuth from the station to the origin.
};

/// Nothing when either shot lacks its angles or its distance, or the origin has no plan position.
[[nodiscard]] std::optional<OccupyRoomSetup> ComputeOccupyRoom(const Pnt& origin, const Shot& toOrigin,
                                                               const Shot& toBaseline, double baselineDirection,
                                                               double instrumentHeight);
