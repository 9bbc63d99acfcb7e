#include "instruments/t2.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "support/point_record.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"

#include <gtest/gtest.h>

#include <map>

namespace {

Pnt Point(const QString& name, double east, double north, double elevation) {
  return Record(name, north, east, elevation);
}

class ControllerSetup : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return &setup; }
  COrientate setup;
};

/// A setup on point 1 at (1000, 2000, 10) with a backsight by azimuth alone.
struct Reduction : ::testing::Test {
  void SetUp() override {
    points.points["1"] = Point("1", 1000, 2000, 10);
    source.setup.SetServices(&points, nullptr);
    source.setup.SetOccupiedPoint("1");
    source.setup.backsightAzimuth = 0;
    source.setup.backsightShot.horizontalAngle = 0;
    source.setup.instrumentHeight = 1.5;
    source.setup.orientationSet = source.setup.backsightMeasured = source.setup.heightSet = 1;
    driver.SetSetupSource(&source);
    driver.SetSurveyState(&state);
  }
  Shot Observation(double horizontal, double zenith, double slope, double target) {
    Shot shot;
    shot.horizontalAngle = horizontal;
    shot.zenith = zenith;
    shot.slopeDistance = slope;
    shot.targetHeight = target;
    return shot;
  }
  PointsByName points;
  ControllerSetup source;
  TscStat state;
  T2 driver;
};

TEST_F(Reduction, LevelShotsCurvatureAndScale) {
  Pnt out;
  EXPECT_EQ(driver.ReduceShot(Observation(0, 90, 100, 1.5), nullptr, 1), 0);
  ASSERT_EQ(driver.ReduceShot(Observation(0, 90, 100, 1.5), &out, 1, &source.setup), 1);
  EXPECT_NEAR(out.northing, 2100, 1e-9);
  EXPECT_NEAR(out.easting, 1000, 1e-9);
  EXPECT_NEAR(out.elevation, 10, 1e-9);
  EXPECT_EQ(state.lastShot, Observation(0, 90, 100, 1.5));
  Pnt last;
  ASSERT_EQ(driver.GetLastPoint(&last), 1);
  EXPECT_EQ(last, out);

  // Curvature and refraction lift a long level shot; the horizontal distance stays.
  driver.SetCurvatureCorrection(1);
  source.setup.instrumentHeight = 0;
  ASSERT_EQ(driver.ReduceShot(Observation(0, 90, 1000, 0), &out, 0, &source.setup), 1);
  EXPECT_NEAR(out.northing, 3000, 1e-9);
  EXPECT_NEAR(out.elevation - 10, 0.0675, 5e-5);
  driver.SetCurvatureCorrection(0);

  // The scale factor shortens the plan only.
  state.applyScaleFactor = true;
  state.scaleFactor = 0.9996;
  ASSERT_EQ(driver.ReduceShot(Observation(90, 80, 100, 0), &out, 0, &source.setup), 1);
  EXPECT_NEAR(out.easting - 1000, 0.9996 * std::sin(80 * M_PI / 180) * 100, 1e-9);
  EXPECT_NEAR(out.elevation - 10, std::cos(80 * M_PI / 180) * 100, 1e-9);
}

TEST_F(Reduction, TheControllersSetupByAzimuthKeepsItsAzimuth) {
  source.setup.backsightAzimuth = 45;
  driver.SetHeight(1.5, 4);
  Pnt out;
  ASSERT_EQ(driver.ReduceShot(Observation(0, 90, 100, 1.5), &out, 0), 1);
  EXPECT_NEAR(out.easting - 1000, 100 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(out.northing - 2000, 100 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(out.elevation, 10, 1e-9);
  // The observation's circle reading counts from the backsight's.
  source.setup.backsightShot.horizontalAngle = 45;
  ASSERT_EQ(driver.ReduceShot(Observation(90, 90, 100, 0), &out, 0), 1);
  EXPECT_NEAR(out.easting - 1000, 100, 1e-9);
  EXPECT_NEAR(out.northing - 2000, 0, 1e-9);
}

TEST_F(Reduction, IncompleteSetupsAndPointsWithoutElevation) {
  Pnt out;
  crds_initPnt(out);
  source.setup.backsightMeasured = 0;
  EXPECT_EQ(driver.ReduceShot(Observation(0, 90, 100, 0), &out, 0, &source.setup), 0);
  EXPECT_FALSE(out.IsDefined());
  source.setup.backsightMeasured = 1;
  points.points["1"].elevation = kUndefined;
  ASSERT_EQ(driver.ReduceShot(Observation(0, 90, 100, 0), &out, 0, &source.setup), 1);
  EXPECT_NEAR(out.northing, 2100, 1e-9);
  EXPECT_FALSE(out.HasElevation());
  EXPECT_EQ(driver.GetLastPoint(nullptr), 0);
  ISetupSource* none = nullptr;
  driver.SetSetupSource(none);
  EXPECT_EQ(driver.ReduceShot(Observation(0, 90, 100, 0), &out, 0), 0);
}

TEST(Heights, KindsTargetsAutoLocationAndPrismOffsets) {
  T2 driver;
  CTargetCollection targets;
  EXPECT_EQ(driver.GetHeight(1), 0.0);
  driver.SetTargetCollection(&targets);
  driver.SetHeight(1.8, 1);  // no target yet: nothing stored
  EXPECT_EQ(driver.GetHeight(1), 0.0);
  targets.Add(CTarget());
  driver.SetHeight(1.8, 1);
  EXPECT_EQ(driver.GetHeight(1), 1.8);
  EXPECT_EQ(targets.GetCurrentTarget(1)->GetHeight(), 1.8);
  driver.SetHeight(0.3, 3);
  EXPECT_EQ(driver.GetHeight(3), 0.3);
  driver.SetHeight(1.55, 4);
  EXPECT_EQ(driver.GetHeight(4), 1.55);

  CProfileT2& profile = driver.CurrentProfile();
  profile.PrismOffsetFS = 0.01;
  profile.PrismOffsetBS = 0.02;
  profile.PrismOffsetRL = 0.03;
  EXPECT_EQ(driver.GetPrismOffset(1), 0.01);
  EXPECT_EQ(driver.GetPrismOffset(2), 0.02);
  EXPECT_EQ(driver.GetPrismOffset(7), 0.0);
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.SetTargetSide(2);
  EXPECT_EQ(driver.GetPrismOffset(3), 0.02);
  for (int index = 0; index < 15; ++index)
    if (driver.Model().edmModes[std::size_t(index)].isReflectorless) profile.edmModeIndex = index;
  ASSERT_EQ(driver.IsReflectorlessEdmMode(), 1);
  EXPECT_EQ(driver.GetPrismOffset(3), 0.03);
  profile.edmModeIndex = 40;  // out of range: an absent entry, never read
  EXPECT_EQ(driver.GetPrismOffset(3), 0.02);

  // With auto-location on, target heights are the profile's of its mode.
  driver.SetAutoLocation(true);
  profile.GetTargetHeightData().SetMode(2);
  EXPECT_EQ(driver.GetHeight(1), 0.25);
  driver.SetHeight(0.4, 2);
  EXPECT_EQ(driver.GetHeight(3), 0.4);
  driver.SetHeight(kUndefined, 1);
  EXPECT_EQ(driver.GetHeight(1), 0.4);
  EXPECT_EQ(driver.GetHeight(4), 1.55);

  driver.SetInstrumentKind(kKindManual);
  EXPECT_EQ(driver.GetPrismOffset(3), 0.0);
}

}  // namespace
