#include "setup/shot_reduction.h"

#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"

#include <cmath>
#include <numbers>
#include <vector>

bool ReduceShotWithSetup(const Shot& shotAsTaken, COrientate& setup, const TscStat& state,
                         const CSurveyUtility& utility, bool curvature, Pnt& out) {
  if (!IsDefined(shotAsTaken.horizontalAngle) || !IsDefined(shotAsTaken.zenith) ||
      !IsDefined(shotAsTaken.slopeDistance))
    return false;
  if (!setup.IsComplete(1)) return false;
  const Pnt* occupied = setup.GetOccupiedPnt();
  if (!occupied || !occupied->IsDefined() || !IsDefined(setup.backsightShot.horizontalAngle)) return false;
  // Either reading may be in face right; both are reduced in face left.
  const Shot shot = FaceLeft(shotAsTaken);
  const Shot backsight = FaceLeft(setup.backsightShot);

  constexpr double kRadian = std::numbers::pi / 180.0;
  const double z = shot.zenith * kRadian;
  const double sd = shot.slopeDistance;
  double hd = std::sin(z) * sd;
  double vd = std::cos(z) * sd;
  if (curvature) {
    const double diameter = 2 * utility.ConvertDistance(kEarthRadiusMetres, units::kMetre, units::kCurrentUnit);
    hd -= (std::cos(z) * sd * (2 - kRefraction) / diameter) * std::sin(z) * sd;
    vd += (std::sin(z) * sd * (1 - kRefraction) / diameter) * std::sin(z) * sd;
  }
  // The backsight azimuth is held as displayed, so the sum is a direction as shown.
  const double direction =
      utility.FromDisplayDirection(setup.backsightAzimuth - backsight.horizontalAngle + shot.horizontalAngle);
  const double a = direction * kRadian;
  const double scale = cogoCalc_getScaleFactor(state);
  out.easting = occupied->easting + scale * std::sin(a) * hd;
  out.northing = occupied->northing + scale * std::cos(a) * hd;
  if (occupied->HasElevation()) out.elevation = occupied->elevation + setup.instrumentHeight + vd - shot.targetHeight;
  return true;
}

void KeepAzimuthsThroughDirectionChange(const CSurveyUtility& units, std::initializer_list<double*> shownAzimuths,
                                        const std::function<void()>& changeDirectionType) {
  std::vector<double> grid;
  for (const double* shown : shownAzimuths) grid.push_back(shown ? units.FromDisplayDirection(*shown) : kUndefined);
  changeDirectionType();
  auto azimuth = grid.begin();
  for (double* shown : shownAzimuths) {
    if (shown && IsDefined(*azimuth)) *shown = units.ToDisplayDirection(*azimuth);
    ++azimuth;
  }
}

std::optional<Shot> ApplyDistanceOffsets(const Shot& prism, double along, double leftRight, double vertical) {
  if (!IsDefined(prism.horizontalAngle) || !IsDefined(prism.zenith) || !IsDefined(prism.slopeDistance))
    return std::nullopt;
  constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
  const double hd = std::hypot(hdist(prism) + along, leftRight);
  const double vd = vdist(prism) + vertical;
  const double sd = std::hypot(hd, vd);
  if (hd < 1e-9 || sd < 1e-9) return std::nullopt;
  Shot point = prism;
  point.horizontalAngle = normang(prism.horizontalAngle + std::asin(leftRight / hd) * kDegreesPerRadian);
  point.slopeDistance = sd;
  point.zenith = std::acos(vd / sd) * kDegreesPerRadian;
  if (prism.zenith > 180) point.zenith = 360 - point.zenith;
  return point;
}
