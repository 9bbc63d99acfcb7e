#pragma once

/// A total-station observation turned into the point it sights: plane surveying from the occupied point of a
/// setup, oriented by its backsight, with the project's scale factor and, when asked, the correction for
/// earth curvature and refraction (k = 0.14, earth radius 6,370 km). Distances and heights are in the
/// display unit, angles in decimal degrees.

#include "platform/survey/computations.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <functional>
#include <initializer_list>
#include <optional>

class COrientate;
class CSurveyUtility;
struct TscStat;

/// Refraction coefficient and earth radius of the curvature correction.
inline constexpr double kRefraction = 0.14;
inline constexpr double kEarthRadiusMetres = 6370000.0;

/// Writes the easting, northing and (when the occupied point has one) the elevation of the sighted point
/// into `out`, leaving its other fields; the target height is the shot's. False, with `out` untouched, when
/// the setup is not complete with its backsight measured or the shot lacks an angle or its distance.
bool ReduceShotWithSetup(const Shot& shot, COrientate& setup, const TscStat& state, const CSurveyUtility& utility,
                         bool curvature, Pnt& out);

/// The backsight azimuth of a setup is held as the project shows directions (plus 180 degrees with south
/// azimuths). `changeDirectionType` changes the project's direction type in `units`; each azimuth of
/// `shownAzimuths` is then shown the new way, so that it still names the same grid direction and the shots
/// reduced after the change land where they did before it. Undefined azimuths stay undefined.
void KeepAzimuthsThroughDirectionChange(const CSurveyUtility& units, std::initializer_list<double*> shownAzimuths,
                                        const std::function<void()>& changeDirectionType);

/// The shot to a point that lies `along` farther from the instrument than the prism sighted by `prism`,
/// `leftRight` to the right of its line of sight and `vertical` higher (display unit); a face-2 shot stays in
/// face 2. Nothing when the prism shot lacks its angles or its distance, or the point is where the
/// instrument stands.
[[nodiscard]] std::optional<Shot> ApplyDistanceOffsets(const Shot& prism, double along, double leftRight,
                                                       double vertical);
