#include "instruments/t2.h"
#include "north_setup.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace {

struct Update {
  double easting = 0, northing = 0, speed = -1, direction = -1;
  bool follow = false;
};

/// A tracking instrument that streams its readings, on a setup at (1000, 2000) oriented to north.
struct Tracking : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);
    OrientToNorthOnPointOne(points, source);
    driver.SetEmulator(true);
    ASSERT_EQ(driver.SelectModel(0x40001, 1), 1);
    driver.SetSetupSource(&source);
    driver.SetTracking(1, 0, nullptr);
    driver.lockState = 1;
    QObject::connect(&driver, &T2::TrackUpdated,
                     [this](double e, double n, double, double speed, double direction, bool follow) {
                       updates.push_back({e, n, speed, direction, follow});
                     });
  }
  void TearDown() override { Clock::SetSpeed(1); }
  void Stream(double horizontal, double zenith, double slope) {
    std::lock_guard lock(driver.trackMutex);
    driver.reading.latestHorzAngle = horizontal;
    driver.reading.latestZenith = zenith;
    driver.reading.latestSlopeDistance = slope;
  }
  PointsByName points;
  ControllerSetup source;
  T2 driver;
  std::vector<Update> updates;
};

TEST_F(Tracking, SpeedAndDirectionOfTheTrackedPrism) {
  Stream(90, 90, 10);
  const std::uint32_t before1 = Clock::TickCount();
  ASSERT_EQ(driver.PollTrack(), 1);
  const std::uint32_t after1 = Clock::TickCount();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_NEAR(updates[0].easting, 1010, 1e-6);
  EXPECT_EQ(updates[0].speed, 0);  // no earlier update
  EXPECT_EQ(updates[0].direction, 0);

  Clock::SleepFor(500ms);
  Stream(90, 90, 11);
  driver.followOnMap = 1;
  const std::uint32_t before2 = Clock::TickCount();
  ASSERT_EQ(driver.PollTrack(), 1);
  const std::uint32_t after2 = Clock::TickCount();
  ASSERT_EQ(updates.size(), 2u);
  // One metre east in the time between the two updates.
  EXPECT_GE(updates[1].speed, 1000.0 / double(after2 - before1));
  EXPECT_LE(updates[1].speed, 1000.0 / double(before2 - after1));
  EXPECT_NEAR(updates[1].direction, 90, 1e-6);
  EXPECT_TRUE(updates[1].follow);
}

TEST_F(Tracking, InUsSurveyFeetAndFaceRightThePrismMovesInTheProjectsFeetAtItsSpeedInMetres) {
  // The station stands at (1000, 2000) US survey feet; the instrument streams metres, here in face right.
  CSurveyUtility feet;
  feet.SetDistanceUnit(units::kFootUs, false);
  driver.SetSurveyUtility(&feet);
  const double usFoot = 1200.0 / 3937.0;
  Stream(270, 270, 10);
  const std::uint32_t before1 = Clock::TickCount();
  ASSERT_EQ(driver.PollTrack(), 1);
  const std::uint32_t after1 = Clock::TickCount();
  Clock::SleepFor(500ms);
  Stream(270, 270, 11);
  const std::uint32_t before2 = Clock::TickCount();
  ASSERT_EQ(driver.PollTrack(), 1);
  const std::uint32_t after2 = Clock::TickCount();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_NEAR(updates[0].easting, 1000 + 10 / usFoot, 1e-6);
  EXPECT_NEAR(updates[1].easting, 1000 + 11 / usFoot, 1e-6);
  EXPECT_NEAR(updates[1].northing, 2000, 1e-6);
  // One metre east, not one foot.
  EXPECT_GE(updates[1].speed, 1000.0 / double(after2 - before1));
  EXPECT_LE(updates[1].speed, 1000.0 / double(before2 - after1));
  EXPECT_NEAR(updates[1].direction, 90, 1e-6);
  driver.SetSurveyUtility(nullptr);
}

TEST_F(Tracking, NoUpdateWithoutLockSetupOrReading) {
  int cleared = 0;
  QObject::connect(&driver, &T2::PositionArrowCleared, [&cleared] { ++cleared; });
  Stream(90, 90, 10);
  driver.lockState = 0;
  EXPECT_EQ(driver.PollTrack(), 0);
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(IsDefined(driver.reading.latestSlopeDistance));

  driver.lockState = 1;
  int published = 0;
  QObject::connect(&driver, &T2::ReadingPublished, [&published](TrackReading, TrackReading, QString) { ++published; });
  driver.trackDataWanted = 1;
  EXPECT_EQ(driver.PollTrack(), 0);  // the reading is undefined: shown, but no point
  EXPECT_EQ(published, 1);
  Stream(90, 90, 10);
  source.setup.orientationSet = 0;
  EXPECT_EQ(driver.PollTrack(), 0);
  EXPECT_TRUE(updates.empty());
  driver.SetTracking(0, 0, nullptr);
  source.setup.orientationSet = 1;
  EXPECT_EQ(driver.PollTrack(), 0);
}

TEST_F(Tracking, TheStakeoutTakesTheGivenReadingWithItsOffsetInTheDisplayUnit) {
  // The fixture's instrument takes the prism offset from the program, not from its own target library.
  driver.CurrentProfile().PrismOffsetFS = 0.5;
  CSurveyUtility feet;
  feet.SetDistanceUnit(units::kFootIntl, false);
  driver.SetSurveyUtility(&feet);
  TrackReading shown, staked;
  QObject::connect(&driver, &T2::ReadingPublished, [&](TrackReading, TrackReading last, QString, TrackReading given) {
    shown = last;
    staked = given;
  });
  driver.PublishReading({45, 90, 12, 1, Clock::TickCount()}, 1);
  // A reading that is not stored: the readout keeps the stored one, the stakeout follows the new one.
  driver.PublishReading({46, 91, 20, 0, Clock::TickCount()}, 0);
  EXPECT_EQ(staked.horizontalAngle, 46);
  EXPECT_EQ(staked.zenith, 91);
  EXPECT_NEAR(staked.slopeDistance, 20.5 / 0.3048, 1e-9);
  EXPECT_NEAR(shown.slopeDistance, 12.5 / 0.3048, 1e-9);
  driver.SetSurveyUtility(nullptr);
}

TEST_F(Tracking, AStaleStreamIsShownUndefined) {
  ASSERT_EQ(driver.SelectModel(0x4000008, 1), 1);
  TrackReading shown;
  QObject::connect(&driver, &T2::ReadingPublished,
                   [&shown](TrackReading given, TrackReading, QString) { shown = given; });
  driver.PublishReading({45, 90, 12, 1, Clock::TickCount()}, 1);
  EXPECT_EQ(shown.slopeDistance, 12);
  driver.PublishReading({45, 90, 12, 1, Clock::TickCount() - 3000}, 0);
  EXPECT_FALSE(IsDefined(shown.slopeDistance));
  EXPECT_FALSE(IsDefined(T2::LastPublishedReading().horizontalAngle));
}

TEST_F(Tracking, AStreamedMeasurementThatFailsLeavesItsOwnReason) {
  // The measure button tells the last error: a failed streamed measurement never leaves an earlier one there.
  const auto streamingMode = [this] {
    for (int index = 0; index < 15; ++index)
      if (driver.IsStreamingEdmMode(index)) return index;
    return -1;
  };
  const auto measure = [this](int expected, const char* what) {
    driver.SetLastError(128, 0);  // an earlier shot beyond the distance limits
    Shot shot;
    EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0) << what;
    EXPECT_EQ(driver.GetLastError(), expected) << what;
  };
  driver.CurrentProfile().edmModeIndex = streamingMode();
  ASSERT_GE(driver.CurrentProfile().edmModeIndex, 0);
  Stream(45, 90, kUndefined);
  measure(2, "a streamed reading without its distance");
  driver.lockState = 0;
  driver.SetTracking(0, 1, nullptr);
  measure(2, "neither tracking nor locked");

  ASSERT_EQ(driver.SelectModel(0x4000008, 1), 1);
  driver.CurrentProfile().edmModeIndex = streamingMode();
  ASSERT_GE(driver.CurrentProfile().edmModeIndex, 0);
  driver.SetTracking(1, 1, nullptr);
  driver.lockState = 1;
  Stream(45, 90, 12);
  {
    std::lock_guard lock(driver.trackMutex);
    driver.reading.latestReadingTick = Clock::TickCount() - 3000;
  }
  measure(64, "a reading three seconds old");
}

TEST(ContinuousMode, PausesWhileDialogsAreOpen) {
  Clock::SetSpeed(1000);
  T2 driver;
  driver.SetEmulator(true);
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  EXPECT_EQ(driver.SetContinuousMode(1), 0);
  EXPECT_EQ(driver.SetContinuousMode(1), 1);
  driver.SuspendContinuousMode(0);
  driver.SuspendContinuousMode(0);
  EXPECT_EQ(driver.IsContinuousMode(), 0);
  EXPECT_EQ(driver.ContinuousPause(), 2);
  driver.SuspendContinuousMode(1);
  driver.SuspendContinuousMode(1);
  driver.SuspendContinuousMode(1);
  EXPECT_EQ(driver.ContinuousPause(), 0);
  EXPECT_EQ(driver.IsContinuousMode(), 0);
  // A failed measurement still hands out its undefined shot, so that the display clears.
  int readings = 0;
  QObject::connect(&driver, &T2::ContinuousReading, [&readings](Shot shot) {
    ++readings;
    EXPECT_FALSE(IsDefined(shot.slopeDistance));
  });
  EXPECT_EQ(driver.MeasureContinuous(), 0);
  EXPECT_EQ(readings, 1);
  Clock::SetSpeed(1);
}

TEST(AutoLocation, TheLocatorHoldsTheFirstReflectorlessTargetWhileTheModeIsOn) {
  T2 driver;
  driver.SetEmulator(true);
  CTargetCollection targets;
  targets.AddDefaultTargets();
  int reflectorless = -1;
  for (int i = 0; i < targets.GetCount() && reflectorless < 0; ++i)
    if (targets.GetAt(i)->GetType() == kTargetReflectorless) reflectorless = i;
  ASSERT_GT(reflectorless, 0) << "the default set starts with a prism";
  targets.GetAt(reflectorless)->SetHeight(1.5);
  targets.SetForesightIndex(3);
  targets.SetBacksightIndex(2);
  driver.SetTargetCollection(&targets);
  int layouts = 0;
  QObject::connect(&driver, &T2::LayoutRequested, [&layouts] { ++layouts; });
  driver.SetAutoLocationMode(1);
  EXPECT_EQ(targets.GetForesightIndex(), reflectorless);
  EXPECT_EQ(targets.GetBacksightIndex(), reflectorless);
  EXPECT_EQ(targets.GetAt(reflectorless)->GetHeight(), 0.0);
  driver.SetAutoLocationMode(1);
  EXPECT_EQ(layouts, 1);
  driver.SetAutoLocationMode(0);
  EXPECT_EQ(targets.GetForesightIndex(), 3);
  EXPECT_EQ(targets.GetBacksightIndex(), 2);
  EXPECT_EQ(layouts, 2);
  // The 3D laser measures to no target of the library: the indexes stay.
  T2 laser;
  laser.SetInstrumentKind(kKindLaserMeter);
  laser.CurrentProfile().modelCode = 0x20000001;
  laser.SetTargetCollection(&targets);
  laser.SetAutoLocationMode(1);
  EXPECT_EQ(targets.GetForesightIndex(), 3);
  EXPECT_EQ(laser.CanAutoLocate(1), 1);
}

}  // namespace
