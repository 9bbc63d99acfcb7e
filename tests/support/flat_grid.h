#pragma once
// A flat grid for the screens that convert positions: 1 m of northing per 1e-5 degree of latitude, 1 m of
// easting per 1e-5 degree of longitude, and ellipsoidal heights 30 m above elevations.

inline constexpr double kFlatGridDegreesPerMetre = 1e-5;

inline void FlatGeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                               double& elevation) {
  north = latitude / kFlatGridDegreesPerMetre;
  east = longitude / kFlatGridDegreesPerMetre;
  elevation = height - 30;
}

inline void FlatGridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                               double& height) {
  latitude = north * kFlatGridDegreesPerMetre;
  longitude = east * kFlatGridDegreesPerMetre;
  height = elevation + 30;
}

/// A `Host` (whose `GeodeticToGrid` and `GridToGeodetic` answer 1 for a converted position) that converts on
/// the flat grid, or fails with 4 while `converts` is false.
template <typename Host>
class FlatGridHost : public Host {
 public:
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override {
    if (!converts) return 4;
    FlatGeodeticToGrid(latitude, longitude, height, north, east, elevation);
    return 1;
  }
  int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                     double& height) override {
    if (!converts) return 4;
    FlatGridToGeodetic(north, east, elevation, latitude, longitude, height);
    return 1;
  }

  bool converts = true;
};
