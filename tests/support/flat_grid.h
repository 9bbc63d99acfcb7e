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
