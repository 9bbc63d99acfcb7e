#include "roads/surface_settings.h"

#include "platform/surface/surface_library.h"
#include "units/survey_utility.h"

#include <optional>

namespace {

/// The typed distance, or nothing when the reader refused it.
std::optional<double> Parse(const CSurveyUtility& utility, const QString& text) {
  return utility.ParseDistance(text, 0, 0, true, nullptr, true, true);
}

}  // namespace

SurfaceSettingValues ReadSurfaceSettings(const SurfaceLibrary& library, const CSurveyUtility& utility, bool preserveTin,
                                         bool faceColours) {
  SurfaceSettingValues values;
  values.contourInterval = utility.FormatDistance(library.twGetContourInterval());
  values.lowestElevation = utility.FormatDistance(library.twGetMinZ());
  values.gridSize = utility.FormatDistance(library.twGetGridSize());
  values.longestSide = utility.FormatDistance(library.twGetMaxside());
  values.gridModel = library.twGetTinOrTgrid() == 1;
  values.limitSide = library.twGetMaxside() != 0.0;
  values.preserveTin = preserveTin;
  values.faceColours = faceColours;
  return values;
}

void ApplySurfaceSettings(const SurfaceSettingValues& values, SurfaceLibrary& library, const CSurveyUtility& utility) {
  if (const auto v = Parse(utility, values.contourInterval)) library.twSetContourInterval(*v);
  if (const auto v = Parse(utility, values.lowestElevation)) library.twSetMinZ(*v);
  if (const auto v = Parse(utility, values.gridSize)) library.twSetGridSize(*v);
  if (!values.limitSide)
    library.twSetMaxside(0.0);
  else if (const auto v = Parse(utility, values.longestSide))
    library.twSetMaxside(*v);
  library.twSetTinOrTgrid(values.gridModel ? 1 : 0);
}

void SetSurfaceDefaults(SurfaceLibrary& library) {
  library.twSetContourInterval(2.0);
  library.twSetMinZ(-100.0);
  library.twSetGridSize(0.0);
  library.twSetMaxside(0.0);
  library.twSetTinOrTgrid(0);
}
