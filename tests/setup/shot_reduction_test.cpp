#include "setup/shot_reduction.h"

#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/points_by_name.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Fixture {
  Fixture() {
    utility.SetDistanceUnit(units::kMetre, false);
    lookup.Add("1", 1000, 1000, 100);
    lookup.Add("2", 1100, 1000, 100);
    setup.SetServices(&lookup, &utility);
    setup.SetOccupiedPoint("1");
    setup.SetBacksightPoint("2");
    setup.backsightShot = {0, 90, 100, 1.5};
    setup.instrumentHeight = 1.5;
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
  }
  TscStat state;
  CSurveyUtility utility{&state};
  PointsByName lookup;
  COrientate setup;
};

}  // namespace

TEST(ShotReduction, SightsThePointInBothFacesAndUnderSouthAzimuths) {
  const struct {
    const char* what;
    Shot backsight, shot;
    bool south;
  } cases[] = {
      {"face left", {0, 90, 100, 1.5}, {90, 90, 50, 1.5}, false},
      {"face right", {0, 90, 100, 1.5}, {270, 270, 50, 1.5}, false},
      {"circle not at zero", {30, 90, 100, 1.5}, {120, 90, 50, 1.5}, false},
      {"south azimuths", {0, 90, 100, 1.5}, {90, 90, 50, 1.5}, true},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.utility.SetDirectionType(c.south ? units::kSouthAzimuth : units::kNorthAzimuth, false);
    f.setup.backsightShot = c.backsight;
    Pnt out;
    ASSERT_TRUE(ReduceShotWithSetup(c.shot, f.setup, f.state, f.utility, false, out)) << c.what;
    EXPECT_NEAR(out.northing, 1000, 1e-4) << c.what;
    EXPECT_NEAR(out.easting, 1050, 1e-4) << c.what;
    EXPECT_NEAR(out.elevation, 100, 1e-4) << c.what;
  }
}

TEST(ShotReduction, ScaleTouchesPlanOnlyAndCurvatureAddsItsTerm) {
  Fixture f;
  cogoCalc_setScaleFactor(f.state, 0.9996);
  Pnt out;
  ASSERT_TRUE(ReduceShotWithSetup({90, 80, 50, 1.5}, f.setup, f.state, f.utility, false, out));
  EXPECT_NEAR(out.easting - 1000, 0.9996 * 50 * std::sin(80 * M_PI / 180), 1e-9);
  EXPECT_NEAR(out.elevation - 100, 50 * std::cos(80 * M_PI / 180), 1e-9);

  Fixture g;
  ASSERT_TRUE(ReduceShotWithSetup({90, 90, 1000, 1.5}, g.setup, g.state, g.utility, true, out));
  EXPECT_NEAR(out.easting, 2000, 1e-9);
  EXPECT_NEAR(out.elevation - 100, 0.0675, 5e-5);
}

TEST(ShotReduction, NothingWithoutACompleteSetupADistanceOrAnElevation) {
  Fixture f;
  Pnt out;
  out.elevation = 7;
  f.setup.backsightMeasured = 0;
  EXPECT_FALSE(ReduceShotWithSetup({90, 90, 50, 1.5}, f.setup, f.state, f.utility, false, out));
  f.setup.backsightMeasured = 1;
  EXPECT_FALSE(ReduceShotWithSetup({90, 90, kUndefined, 1.5}, f.setup, f.state, f.utility, false, out));
  EXPECT_FALSE(out.IsDefined());
  f.lookup.points["1"].elevation = kUndefined;
  ASSERT_TRUE(ReduceShotWithSetup({90, 90, 50, 1.5}, f.setup, f.state, f.utility, false, out));
  EXPECT_DOUBLE_EQ(out.elevation, 7) << "left as it was";
  f.lookup.points.erase("1");
  EXPECT_FALSE(ReduceShotWithSetup({90, 90, 50, 1.5}, f.setup, f.state, f.utility, false, out))
      << "the occupied point was deleted";
}

TEST(DistanceOffsets, MoveTheShotFromThePrismToThePointInBothFaces) {
  const double across = std::atan(10.0 / 100.0) * 180 / M_PI;  // 10 right of a prism 100 away
  const struct {
    Shot prism;
    double along, leftRight, vertical;
    Shot point;
  } cases[] = {
      {{0, 90, 100, 1.5}, 2, 0, 0, {0, 90, 102, 1.5}},
      {{0, 90, 100, 1.5}, 0, 10, 0, {across, 90, std::hypot(100.0, 10.0), 1.5}},
      {{10, 90, 100, 1.5}, 0, -10, 0, {10 - across, 90, std::hypot(100.0, 10.0), 1.5}},
      {{0, 90, 100, 1.5}, 0, 0, 100, {0, 45, std::hypot(100.0, 100.0), 1.5}},
      // Face 2: the circle reads half a turn on and the zenith is beyond 180; the point stays in face 2.
      {{180, 270, 100, 1.5}, 0, 10, 0, {180 + across, 270, std::hypot(100.0, 10.0), 1.5}},
      {{180, 315, std::hypot(100.0, 100.0), 1.5}, -50, 0, -100, {180, 270, 50, 1.5}},
  };
  for (const auto& [prism, along, leftRight, vertical, expected] : cases) {
    const auto point = ApplyDistanceOffsets(prism, along, leftRight, vertical);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->horizontalAngle, expected.horizontalAngle, 1e-9) << along << ' ' << leftRight;
    EXPECT_NEAR(point->zenith, expected.zenith, 1e-9) << along << ' ' << leftRight;
    EXPECT_NEAR(point->slopeDistance, expected.slopeDistance, 1e-9) << along << ' ' << leftRight;
    EXPECT_EQ(point->targetHeight, expected.targetHeight);
  }
  // No distance to start from, or the point under the instrument: nothing to sight.
  EXPECT_FALSE(ApplyDistanceOffsets({0, 90, kUndefined, 1.5}, 1, 0, 0).has_value());
  EXPECT_FALSE(ApplyDistanceOffsets({0, 90, 100, 1.5}, -100, 0, 5).has_value());
}
