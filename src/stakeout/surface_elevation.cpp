#include "stakeout/surface_elevation.h"

#include "landxml/document.h"
#include "landxml/surface_elements.h"

std::optional<double> DocumentSurfaceElevation::ElevationAt(const QString& surface, double easting,
                                                            double northing) const {
  lx::SurfacesCollectionQV* surfaces = m_document.GetSurfaces();
  if (surface.isEmpty() || !surfaces) return std::nullopt;
  const lx::SurfaceQV* found = nullptr;
  lx::ForEachSurface(*surfaces, [&](lx::SurfacesQV&, lx::SurfaceQV& s) {
    if (!found && s.getName() == surface) found = &s;
  });
  if (!found) return std::nullopt;
  return lx::SurfaceElevationAt(*found, easting, northing, m_library);
}
