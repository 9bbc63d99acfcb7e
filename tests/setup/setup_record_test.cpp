#include "setup/setup_record.h"

#include "platform/survey/survey_state.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class FakePoints : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = points.find(name.toUpper());
    if (found == points.end()) return std::nullopt;
    return found->second;
  }
  void Put(const QString& name, double northing, double easting, double elevation = 100) {
    Pnt p;
    p.name = name;
    p.northing = northing;
    p.easting = easting;
    p.elevation = elevation;
    p.element = points.size() + 1;
    points[name.toUpper()] = p;
  }
  std::map<QString, Pnt> points;
};

COrientate FullSetup(const FakePoints& points) {
  COrientate setup(&points);
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  setup.orientationSet = 1;
  setup.heightSet = 1;
  return setup;
}

}  // namespace

TEST(SetupRecord, CompleteOnlyWithTheBacksightObservedWhenRequired) {
  FakePoints points;
  points.Put("1", 1000, 1000);
  points.Put("2", 1100, 1000);
  COrientate setup = FullSetup(points);
  EXPECT_EQ(setup.IsComplete(0), 1);
  EXPECT_EQ(setup.IsComplete(1), 0);
  setup.backsightMeasured = 1;
  EXPECT_EQ(setup.IsComplete(1), 1);
  setup.SetOccupiedPoint("missing");
  EXPECT_EQ(setup.IsComplete(0), 0);
  EXPECT_EQ(setup.GetOccupiedPnt(), nullptr);
}

TEST(SetupRecord, CompletenessRecomputesTheAzimuthFromThePresentCoordinates) {
  FakePoints points;
  points.Put("1", 1000, 1000);
  points.Put("2", 1100, 1000);
  COrientate setup = FullSetup(points);
  setup.backsightAzimuth = 45;
  ASSERT_EQ(setup.IsComplete(0), 1);
  EXPECT_NEAR(setup.backsightAzimuth, 0, 1e-12);
  points.Put("2", 1000, 1100);
  ASSERT_EQ(setup.IsComplete(0), 1);
  EXPECT_NEAR(setup.backsightAzimuth, 90, 1e-12);
  EXPECT_DOUBLE_EQ(setup.GetBacksightPnt()->easting, 1100);

  COrientate byAzimuth(&points);
  byAzimuth.SetOccupiedPoint("1");
  byAzimuth.orientationSet = byAzimuth.heightSet = 1;
  byAzimuth.backsightAzimuth = 123.5;
  ASSERT_EQ(byAzimuth.IsComplete(0), 1);
  EXPECT_DOUBLE_EQ(byAzimuth.backsightAzimuth, 123.5);
}

TEST(SetupRecord, AzimuthIsKeptAsDisplayedWithSouthAzimuths) {
  FakePoints points;
  points.Put("1", 1000, 1000);
  points.Put("2", 1000, 1100);
  TscStat state;
  CSurveyUtility utility(&state);
  utility.SetDirectionType(units::kSouthAzimuth, false);
  COrientate setup(&points, &utility);
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  setup.ComputeBacksightAzimuth();
  EXPECT_NEAR(setup.backsightAzimuth, 270, 1e-12);
}

TEST(SetupRecord, ADeletedPointIsNoPointInEveryCopy) {
  FakePoints points;
  points.Put("1", 1000, 1000);
  points.Put("2", 1100, 1000);
  COrientate setup = FullSetup(points);
  setup.backsightMeasured = 1;
  CSetupObs proposal;
  proposal.setup = setup;
  points.points.erase("1");
  EXPECT_EQ(setup.IsComplete(1), 0);
  EXPECT_EQ(proposal.setup.IsComplete(1), 0);
  EXPECT_EQ(proposal.setup.GetOccupiedPnt(), nullptr);
  EXPECT_FALSE(proposal.setup.IsOccupiedPoint("1", 2));
}

TEST(SetupRecord, NameTestsHoldForTotalStationKindsOnly) {
  FakePoints points;
  points.Put("A1", 1000, 1000);
  points.Put("B1", 1100, 1000);
  COrientate setup(&points);
  setup.SetOccupiedPoint("A1");
  setup.SetBacksightPoint("B1");
  for (const int kind : {2, 3, 256}) {
    EXPECT_TRUE(setup.IsOccupiedPoint("A1", kind)) << kind;
    EXPECT_TRUE(setup.IsBacksightPoint("B1", kind)) << kind;
    // Point names keep their case: "a1" is another point.
    EXPECT_FALSE(setup.IsOccupiedPoint("a1", kind)) << kind;
    EXPECT_FALSE(setup.IsBacksightPoint("b1", kind)) << kind;
  }
  EXPECT_FALSE(setup.IsOccupiedPoint("A1", 4));
  EXPECT_FALSE(setup.IsBacksightPoint("B1", 16));
  setup.Clear();
  EXPECT_FALSE(setup.IsOccupiedPoint("A1", 2));
  EXPECT_EQ(CSetupObs().circleMode, kCircleUnchanged);
}
