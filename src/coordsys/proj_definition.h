#pragma once

/// How a definition record converts: the PROJ pipeline from WGS84 longitude, latitude (degrees) and ellipsoidal
/// height to the system's easting, northing and height. The datum's method and parameters take WGS84 to the
/// system's datum; the projection code chooses the projection step (docs/coordinate_systems.md).

#include "coordsys/definition_records.h"

#include <optional>
#include <string>

namespace coordsys {

/// The pipeline, or nothing with the reason in `error` when the records name an unknown projection or method or
/// an ellipsoid without size.
[[nodiscard]] std::optional<std::string> PipelineFromWgs84(const DefinitionSet& set, std::string& error);

/// The projection step alone on the system's ellipsoid, longitude and latitude in radians in, for grid factors.
[[nodiscard]] std::optional<std::string> ProjectionStep(const DefinitionSet& set, std::string& error);

}  // namespace coordsys
