#pragma once
// A controller's setup that the tests of tracking share: occupied point "1" at E 1000 N 2000 H 10, oriented
// to north (backsight azimuth and reading both 0), every flag of a whole setup set.
#include "setup/setup_record.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"

/// The setup the instrument reduces its track with, as the controller hands it out.
class ControllerSetup : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return &setup; }
  COrientate setup;
};

/// Stores point "1" in `points` and makes `source` a whole setup on it, oriented to north.
inline void OrientToNorthOnPointOne(PointsByName& points, ControllerSetup& source) {
  Pnt occupied;
  occupied.name = "1";
  occupied.easting = 1000;
  occupied.northing = 2000;
  occupied.elevation = 10;
  points.points["1"] = occupied;
  source.setup.SetServices(&points, nullptr);
  source.setup.SetOccupiedPoint("1");
  source.setup.backsightAzimuth = 0;
  source.setup.backsightShot.horizontalAngle = 0;
  source.setup.orientationSet = source.setup.backsightMeasured = source.setup.heightSet = 1;
}
