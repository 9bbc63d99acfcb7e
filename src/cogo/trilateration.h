#pragma once

/// A position from horizontal distances to known points: where the circles about the points meet, fitted by
/// least squares when more distances are given than the position needs. Coordinates and distances are in
/// the project's unit, distances as on the grid (scaled); the position has no elevation.

#include "platform/survey/pnt.h"

#include <vector>

/// One known point and the horizontal distance measured to it.
struct TrilaterationDistance {
  Pnt point;
  double distance = kUndefined;
};

/// How a trilateration ended.
enum class TrilaterationStatus : int {
  Ok = 0,
  TooFewPoints,  ///< fewer than three points with a position and a distance
  SamePlace,     ///< two of the known points lie in one place
  CannotMeet,    ///< the circles about two of the points have no point in common
  OnOneLine,     ///< the known points lie on one line: the position can't be told from its mirror image
};

struct TrilaterationResult {
  TrilaterationStatus status = TrilaterationStatus::TooFewPoints;
  Pnt position;                   ///< northing and easting when `Ok`
  std::vector<double> residuals;  ///< for each distance, in order: measured minus computed
  int first = -1;                 ///< `SamePlace` and `CannotMeet`: the two distances, by index
  int second = -1;
};

/// The least number of distances a position is computed from.
inline constexpr int kTrilaterationMinimum = 3;

[[nodiscard]] TrilaterationResult Trilaterate(const std::vector<TrilaterationDistance>& distances);
