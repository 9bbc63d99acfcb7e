// The automatic layout against the simulated reflectorless total station in a small room: a floor, a
// ceiling, walls and a round shaft. Every run has a time-out on the program's fast clock.

#include "stakeout/auto_locator.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "stakeout/stake_manager.h"
#include "support/layout_script.h"
#include "support/metric_job.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace std::chrono_literals;

namespace {

constexpr double kTolerance = 0.0254;

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

/// The screens around the engine, as a record of what it asked of them.
class Host : public IAutoLocatorHost {
 public:
  void PlaySoundEvent(int event) override { sounds.push_back(event); }
  void ShowShot(const Shot& shot) override { shown.push_back(shot); }
  void OnMeasurementResult(const Shot*, const QString&) override { ++failures; }
  void ShowProgress() override {
    cancelled = false;
    visible = true;
  }
  void SetProgressStep(const QString& t, const QString&) override { title = t; }
  void SetProgressText(const QString&) override {}
  void HideProgress() override { visible = false; }
  bool PeekAndPump() override {
    // The run's time-out, in program time: a search that never ends fails the test instead of hanging it.
    if (Clock::Now() - started > 1800s) {
      timedOut = true;
      cancelled = true;
    }
    if (cancelAfterPumps >= 0 && ++pumps > cancelAfterPumps) cancelled = true;
    return !cancelled;
  }
  bool AskTryAgain(const QString& q) override {
    questions << q;
    return false;
  }
  bool EditTargetHeights(CTH_Data&) override {
    ++heightDialogs;
    return false;
  }
  bool IsLogAutoLocator() const override { return log; }
  QString ProjectFolder() const override { return folder; }
  void SetDesignPoint(const Pnt& d) override { design = d; }
  void RunEnded(int result) override { ended.push_back(result); }
  void RedrawMap() override {}
  void ShowWallDialog(CAutoLocPipeData&, const Pnt*, const std::optional<PickedLine>&) override { ++wallDialogs; }
  void ShowPipeDialog(CAutoLocPipeData&, const Pnt*, const std::optional<PickedLine>&) override { ++pipeDialogs; }

  std::vector<int> sounds;
  std::vector<Shot> shown;
  std::vector<int> ended;
  QStringList questions;
  int failures = 0;
  int heightDialogs = 0;
  int wallDialogs = 0;
  int pipeDialogs = 0;
  int cancelAfterPumps = -1;
  int pumps = 0;
  bool cancelled = false;
  bool visible = false;
  bool timedOut = false;
  bool log = false;
  QString title;
  QString folder;
  Pnt design;
  Clock::TimePoint started = Clock::Now();
};

Pnt At(double e, double n, double z = kUndefined) {
  Pnt p;
  p.easting = e;
  p.northing = n;
  p.elevation = z;
  return p;
}

class AutoLocatorOnSimulator : public ::testing::Test, protected MetricJob<Prompt> {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_NO_FATAL_FAILURE(OpenMetricJob(folder, raw, store, utility, prompt));
    ASSERT_NO_FATAL_FAILURE(ReadyT2OnSimulator(station, driver, state, utility, raw, prompt, targets));
    driver.SetInstrumentKind(kKindTotalStation);
    ASSERT_EQ(driver.Connect(), 1);
    stake.SetStakeTolerance(kTolerance, 1);
    // The laser's distances scatter by 2 mm, as a real one's do.
    station.SetNoise(0.002, 7);
    host.folder = folder.path();
    Orient();
  }
  void TearDown() override { StopT2OnSimulator(driver, station); }

  /// Point 1 occupied, point 2 due north as backsight; the circle reads azimuths.
  void Orient() {
    setup.SetServices(&store.Lookup(), &utility);
    SetUpOverPointOne(setup);
    engine.Init(&heights, &setup, 1.5);
    host.started = Clock::Now();
  }
  /// The last hit of the run.
  Pnt LastHit() const {
    Pnt hit;
    Shot shot;
    EXPECT_EQ(engine.GetLastShot(&hit, &shot), 1);
    return hit;
  }

  simulator::TotalStation station{RoomOverPointOne()};
  CTargetCollection targets;
  T2 driver;
  StkManager stake{utility};
  COrientate setup;
  CTH_Data heights;
  Host host;
  CAutoLocator engine{driver, stake, utility, state, host};
};

TEST_F(AutoLocatorOnSimulator, FloorAndCeilingRunsEndOnTheDesignInPlan) {
  // The design's elevation is only a guess: 0.4 off, missing, or on the wrong side of the horizon.
  const struct {
    StakeMode mode;
    Pnt design;
    double surface;
  } cases[] = {
      {StakeMode::Floor, At(1003, 1004, 100.4), 100}, {StakeMode::Floor, At(996, 1002.5), 100},
      {StakeMode::Floor, At(1001, 998, 102), 100},    {StakeMode::Ceiling, At(1002, 1003, 102.5), 103},
      {StakeMode::Ceiling, At(998, 1002), 103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " E " << c.design.easting);
    Orient();
    host.sounds.clear();
    stake.SetStakeMode(static_cast<int>(c.mode));
    Pnt design = c.design;
    Shot last;
    EXPECT_EQ(engine.RunPoint(static_cast<int>(c.mode), &design, &last), 1);
    ASSERT_FALSE(host.timedOut);
    const Pnt hit = LastHit();
    // Along and across the line of sight, each within the tolerance.
    double along = 0, across = 0;
    ASSERT_TRUE(stacalc_lineDistOff(hit, *setup.GetOccupiedPnt(), c.design, along, across));
    EXPECT_LE(std::fabs(along), kTolerance);
    EXPECT_LE(std::fabs(across), kTolerance);
    EXPECT_NEAR(hit.elevation, c.surface, 0.01);
    EXPECT_EQ(last, engine.Shots().back().shot);
    EXPECT_EQ(host.sounds.back(), kSoundLaidOut);
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), int(kSoundPulse)), int(engine.Shots().size()));
    EXPECT_EQ(driver.IsAutoLocating(), 0);
    EXPECT_FALSE(host.visible);
  }
}

TEST_F(AutoLocatorOnSimulator, SouthAzimuthsAimAndShootWhereNorthAzimuthsDo) {
  for (const int direction : {units::kNorthAzimuth, units::kSouthAzimuth}) {
    SCOPED_TRACE(direction);
    utility.SetDirectionType(direction, false);
    Orient();
    stake.SetStakeMode(static_cast<int>(StakeMode::Floor));
    Pnt design = At(1004, 1003);  // no elevation: pre-aimed 1 m below the point
    EXPECT_EQ(engine.RunPoint(static_cast<int>(StakeMode::Floor), &design, nullptr), 1);
    const Pnt hit = LastHit();
    EXPECT_LE(dist(hit, At(1004, 1003)), kTolerance * std::sqrt(2.0));
    // Every shot of the run fell on the floor near the design, none behind the instrument.
    for (const structAutoLocShot& s : engine.Shots()) EXPECT_GT(s.point.northing, 1000) << s.point.easting;
  }
}

TEST_F(AutoLocatorOnSimulator, APointRunMeasuresOnceAndTheTargetHeightDialogFollowsAStall) {
  // Stake mode 1: one turn, one pulse, the sound of a single measurement.
  stake.SetStakeMode(static_cast<int>(StakeMode::Point));
  Pnt design = At(1002, 1010, 101);
  EXPECT_EQ(engine.RunPoint(1, &design, nullptr), 1);
  EXPECT_EQ(engine.Shots().size(), 1u);
  EXPECT_EQ(host.sounds, (std::vector<int>{kSoundPulse, kSoundSingleMeasurement, kSoundLaidOut}));

  // A floor point outside the room's floor: the laser meets the wall and the search can't get down to it.
  Orient();
  host.sounds.clear();
  stake.SetStakeMode(static_cast<int>(StakeMode::Floor));
  design = At(1000, 1030, 100);
  EXPECT_EQ(engine.RunPoint(2, &design, nullptr), 0) << "the dialog was cancelled: staking ends";
  EXPECT_EQ(host.heightDialogs, 1);
  EXPECT_EQ(host.sounds.back(), kSoundNoNextPoint);
  EXPECT_FALSE(host.timedOut);

  // Modes 4 and 5 are not runs of points.
  EXPECT_EQ(engine.RunPoint(4, &design, nullptr), 0);
  EXPECT_EQ(engine.RunPoint(5, &design, nullptr), 0);
}

TEST_F(AutoLocatorOnSimulator, AWallRunMeasuresTheWallAndEndsOnTheLayoutLine) {
  stake.SetStakeMode(static_cast<int>(StakeMode::Wall));
  // A design point 0.3 in front of the wall: its layout point is on the wall square behind it.
  const Pnt design = At(1003, 1009.7, 101.2);
  station.Aim(std::atan2(2.0, 10.0), 1.55);
  EXPECT_EQ(engine.StartWall(&design), 1);
  EXPECT_EQ(host.wallDialogs, 1);
  EXPECT_EQ(engine.RunWall(0, engine.GetPipeData(), &design), 1);
  EXPECT_FALSE(host.timedOut);
  EXPECT_EQ(host.ended, std::vector<int>{1});
  const Pnt hit = LastHit();
  EXPECT_NEAR(hit.northing, 1010, 0.01);
  EXPECT_LE(std::fabs(hit.easting - 1003), kTolerance) << "across the layout line";
  EXPECT_LE(std::fabs(hit.elevation - 101.2), kTolerance) << "in height";
  Pnt w1, w2;
  ASSERT_EQ(engine.GetWallShots(&w1, &w2), 1);
  EXPECT_NEAR(w1.northing, 1010, 0.01);
  EXPECT_NEAR(w2.northing, 1010, 0.01);
  EXPECT_EQ(host.sounds.back(), kSoundLaidOut);

  // The same with the wall given by two points.
  Orient();
  engine.StartWall(&design);
  const Pnt a = At(990, 1010, 100), b = At(1010, 1010, 100);
  engine.GetPipeData()->SetWallPoints(&a, &b);
  EXPECT_EQ(engine.RunWall(0, engine.GetPipeData(), &design), 1);
  EXPECT_LE(std::fabs(LastHit().easting - 1003), kTolerance);
}

TEST_F(AutoLocatorOnSimulator, APipeRunFindsWhereTheAxisPiercesTheShaft) {
  stake.SetStakeMode(static_cast<int>(StakeMode::Pipe));
  // A sloping pipe axis across the round shaft's face nearest the instrument (E 993).
  const Pnt start = At(996, 1003, 102), end = At(990, 997, 101);
  for (const int midpointFirst : {1, 0}) {
    SCOPED_TRACE(midpointFirst);
    Orient();
    engine.StartPipe(nullptr);
    CAutoLocPipeData& line = *engine.GetPipeData();
    line.SetStart(start.easting, start.northing, start.elevation);
    line.SetEnd(end.easting, end.northing, end.elevation);
    line.SetAimAtMidpoint(midpointFirst);
    // Without a midpoint aim the first shot goes where the instrument points: at the shaft.
    station.Aim(1.5 * 3.14159265358979, 1.5);
    EXPECT_EQ(engine.RunPipe(0, &line), 1);
    EXPECT_FALSE(host.timedOut);
    EXPECT_EQ(engine.ReferenceShot().has_value(), midpointFirst == 0);
    double offset = 0, dz = 0;
    Pnt foot;
    ASSERT_EQ(line.StationOffset(LastHit(), offset, dz, foot), 1);
    EXPECT_LE(std::fabs(offset), kTolerance);
    EXPECT_LE(std::fabs(dz), kTolerance);
    const Pnt hit = LastHit();
    EXPECT_NEAR(std::hypot(hit.easting - 990, hit.northing - 1000), 3, 0.01) << "on the shaft";
  }
}

TEST_F(AutoLocatorOnSimulator, CancelALostLinkAndAbandonEndTheRunWithoutAResult) {
  stake.SetStakeMode(static_cast<int>(StakeMode::Floor));
  // Cancel at the first chance inside the loop.
  host.cancelAfterPumps = 1;
  Pnt design = At(1003, 1004, 100.4);
  EXPECT_EQ(engine.RunPoint(2, &design, nullptr), 1) << "the stake bar stays live";
  EXPECT_EQ(engine.Shots().size(), 1u);
  EXPECT_EQ(driver.IsAutoLocating(), 0);

  // Abandoned from the dialogs: no motion, no shot shown, staking ends.
  host.cancelAfterPumps = -1;
  host.shown.clear();
  const std::size_t requests = station.Requests().size();
  EXPECT_EQ(engine.RunWall(1, engine.GetPipeData(), nullptr), 0);
  EXPECT_EQ(engine.RunPipe(1, engine.GetPipeData()), 0);
  EXPECT_EQ(host.ended, (std::vector<int>{0, 0}));
  EXPECT_TRUE(host.shown.empty()) << "an unmeasured shot is not shown";
  for (std::size_t i = requests; i < station.Requests().size(); ++i)
    EXPECT_FALSE(station.Requests()[i].startsWith("%R1Q,9027")) << "no turn";

  // The link goes in the middle of a run: the turn fails, the user is told.
  Orient();
  host.failures = 0;
  station.SetUnanswered(9027);
  design = At(1003, 1004, 100.4);
  EXPECT_EQ(engine.RunPoint(2, &design, nullptr), 1);
  EXPECT_GE(host.failures, 1);
  EXPECT_FALSE(host.timedOut);
}

TEST_F(AutoLocatorOnSimulator, TheLogScriptDrawsTheRunAndEndsWithItsTrailer) {
  host.log = true;
  stake.SetStakeMode(static_cast<int>(StakeMode::Floor));
  Pnt design = At(1003, 1004, 100.4);
  ASSERT_EQ(engine.RunPoint(2, &design, nullptr), 1);
  QFile file(engine.LogPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << engine.LogPath().toStdString();
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  ASSERT_EQ(lines.back(), "") << "every line ends with its line feed";
  lines.removeLast();
  ExpectLayoutScript(lines, "FLOOR", "LINE 1000.00000,1000.00000,101.50000");
  EXPECT_TRUE(lines.contains("; CheckTolerances SUCCESS"));
  EXPECT_EQ(lines.filter(QRegularExpression("^-LAYER n SHOT\\d+ ")).size(), int(engine.Shots().size()));
  EXPECT_TRUE(
      QFileInfo(engine.LogPath()).fileName().contains(QRegularExpression("^AutoLoc_\\d{8}_\\d{6}(_\\d+)?\\.SCR$")));
}

TEST_F(AutoLocatorOnSimulator, TheLineSearchStepsKeepTheirLimits) {
  // A next aim too near the previous crossing is pushed out to the tolerance; at 0.0250 it stays.
  const Pnt crossing = At(1000, 1010, 101);
  for (const auto& [apart, moved, expected] : {std::tuple{0.01, 1, kTolerance}, std::tuple{0.025, 0, 0.025}}) {
    Pnt next = At(1000 + apart, 1010, 101);
    EXPECT_EQ(engine.AdjustNextToTryIfWithinTol(crossing, next), moved) << apart;
    EXPECT_NEAR(dist(crossing, next), expected, 1e-9) << apart;
  }
  // Offsets that agree within 0.006 mean a trace parallel to the line.
  const auto shot = [](double offset) {
    structAutoLocShot s;
    s.offset = offset;
    return s;
  };
  EXPECT_EQ(CAutoLocator::HaveEqualOffsets(shot(0.100), shot(0.104), shot(0.103)), 1);
  EXPECT_EQ(CAutoLocator::HaveEqualOffsets(shot(0.100), shot(0.110), shot(0.120)), 0);
  // A line with undefined ends judges nothing and writes nothing.
  host.log = true;
  ASSERT_TRUE(engine.OpenLog());
  CAutoLocPipeData undefined;
  EXPECT_EQ(engine.CheckTolerances_Pipe(undefined, At(1000, 1010, 101)), 0);
  engine.CloseLog();
  QFile file(engine.LogPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("ZOOM E\nFILEDIA 1\n"));
}

}  // namespace
