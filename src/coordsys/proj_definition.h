#pragma once

/// How a definition record converts: the PROJ pipeline from WGS84 longitude, latitude (degrees) and ellipsoidal
/// height to the system's easting, northing and height. The datum's method and parameters take WGS84 to the
/// system's datum; the projection code chooses the projection step (docs/coordinate_systems.md).

#include "coordsys/definition_records.h"
#include "platform/geodesy/proj_library.h"

#include <optional>
#include <string>

namespace coordsys {

/// The pipeline, or nothing with the reason in `error` when the records name an unknown projection or method or
/// an ellipsoid without size.
[[nodiscard]] std::optional<std::string> PipelineFromWgs84(const DefinitionSet& set, std::string& error);

/// The projection alone on the system's ellipsoid, for grid factors: longitude and latitude in radians in, easting
/// and northing in metres out, easting first and pointing east even where the system's axes point west and south.
/// The turn and scale of the plane that some projections end in are part of it.
[[nodiscard]] std::optional<std::string> ProjectionStep(const DefinitionSet& set, std::string& error);

/// The pipeline from WGS84 longitude and latitude to the system's own geographic ones, all in degrees.
[[nodiscard]] std::optional<std::string> GeographicPipelineFromWgs84(const DefinitionSet& set, std::string& error);

/// The size of the record's ellipsoid, or nothing when it has none that is valid.
[[nodiscard]] std::optional<geodesy::Ellipsoid> EllipsoidSize(const ElDef& el);

}  // namespace coordsys
