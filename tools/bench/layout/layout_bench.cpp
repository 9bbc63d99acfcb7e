// The automatic layout against the simulated reflectorless instrument in a room, with 2 mm of noise on its
// distances: each mode from its start to the stored point, with the shots it took and the simulated seconds
// it used as counters. The measured case lays out one point in each of the five modes; its yardstick lays
// out five points by a single turn and shot each.

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/enumerations.h"
#include "platform/base/clock.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "stakeout/auto_locator.h"
#include "stakeout/stake_manager.h"
#include "support/point_record.h"
#include "support/quiet_locator_host.h"
#include "units/survey_utility.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <stdexcept>

namespace {

/// The instrument's axis 1.5 over point 1 (E 1000, N 1000, Z 100) in a room: floor at 100, ceiling at 103, a
/// wall along northing 1010 and a round shaft of radius 3 round (E 990, N 1000).
simulator::Site RoomSite() {
  simulator::Site site;
  site.station = {1000, 1000, 101.5};
  site.planes = {{0, 0, 1, 100}, {0, 0, 1, 103}, {0, 1, 0, 1010}};
  site.cylinders.push_back({{990, 1000, 0}, {0, 0, 1}, 3});
  site.noise = 0.002;
  return site;
}

struct Room {
  QTemporaryDir folder;
  CTDSRaw raw;
  CSvPnts store{nullptr, nullptr, &raw};
  TscStat state;
  CSurveyUtility units{&state};
  simulator::TotalStation station{RoomSite()};
  CTargetCollection targets;
  T2 driver;
  StkManager stake{units};
  COrientate setup;
  CTH_Data heights;
  QuietLocatorHost host;
  CAutoLocator engine{driver, stake, units, state, host};
  int stored = 0;

  Room() {
    units.SetDistanceUnit(units::kMetre, false);
    raw.SetPath(folder.filePath("Room.raw"));
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath("Room.dbf"));
    store.SetGroup(std::move(group));
    for (Pnt p : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100)})
      store.StorePoint(&p, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    units.SetPointLookup(&store.Lookup());
    // Fast enough to run in a moment, slow enough that a busy machine's thread switches stay within the
    // instrument's reply times.
    Clock::SetSpeed(50);
    if (!station.OpenTerminal()) throw std::runtime_error("no pseudo-terminal");
    PortMap::Shared().Set(1, station.TerminalPath());
    driver.SelectModel(0x10001, 1);
    driver.CurrentProfile().instrumentPort.Port = 1;
    driver.SetSurveyState(&state);
    driver.SetSurveyUtility(&units);
    driver.SetRawFile(&raw);
    driver.SetTargetCollection(&targets);
    if (driver.Connect() != 1) throw std::runtime_error("the simulated instrument did not connect");
    stake.SetStakeTolerance(0.0254, 1);
    setup.SetServices(&store.Lookup(), &units);
    setup.SetOccupiedPoint("1");
    setup.SetBacksightPoint("2");
    setup.ComputeBacksightAzimuth();
    setup.instrumentHeight = 1.5;
    setup.backsightShot.horizontalAngle = 0;
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
  }
  ~Room() {
    driver.Disconnect(1);
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }

  /// One layout of `mode` from its start to the stored point; false when it found no point.
  bool LayOut(StakeMode mode) {
    engine.Init(&heights, &setup, 1.5);
    stake.SetStakeMode(static_cast<int>(mode));
    switch (mode) {
      case StakeMode::Wall: {
        // The wall is measured where the crew aimed the instrument, 2 m beside the design point.
        const Pnt design = Record("D", 1009.7, 1003, 101.2);
        station.Aim(std::atan2(1.0, 10.0), 1.55);
        engine.StartWall(&design);
        engine.RunWall(0, engine.GetPipeData(), &design);
        break;
      }
      case StakeMode::Pipe: {
        engine.StartPipe(nullptr);
        CAutoLocPipeData& line = *engine.GetPipeData();
        line.SetStart(996, 1003, 102);
        line.SetEnd(990, 997, 101);
        // The first shot goes where the crew aimed the instrument: at the shaft.
        line.SetAimAtMidpoint(0);
        station.Aim(1.5 * 3.14159265358979, 1.5);
        engine.RunPipe(0, &line);
        break;
      }
      default: {
        Pnt design = mode == StakeMode::Ceiling ? Record("D", 1003, 1002, 102.5) : Record("D", 1004, 1003, 100.4);
        engine.RunPoint(static_cast<int>(mode), &design, nullptr);
      }
    }
    Pnt hit;
    Shot shot;
    if (engine.GetLastShot(&hit, &shot) != 1) return false;
    Pnt point = Record(QString::number(++stored + 100), hit.northing, hit.easting, hit.elevation);
    return store.StorePoint(&point, 1, 1, lx::kRoleStakeStored, lx::kDtmNull, 0, 1, 0, 0, 1) == 1;
  }
};

/// Lays out `modes` once per iteration, counting the shots and the simulated seconds of each layout.
void Run(benchmark::State& state, std::initializer_list<StakeMode> modes) {
  Room room;
  double shots = 0, seconds = 0, layouts = 0;
  for (auto _ : state) {
    for (const StakeMode mode : modes) {
      const Clock::TimePoint start = Clock::Now();
      if (!room.LayOut(mode)) state.SkipWithError("a layout found no point");
      seconds += std::chrono::duration<double>(Clock::Now() - start).count();
      Pnt first, second;
      const bool wallMeasured = mode == StakeMode::Wall && room.engine.GetWallShots(&first, &second) == 1;
      shots += double(room.engine.Shots().size() + (room.engine.ReferenceShot() ? 1 : 0) + (wallMeasured ? 2 : 0));
      ++layouts;
    }
  }
  state.counters["shots"] = benchmark::Counter(shots / layouts);
  state.counters["simulated_s"] = benchmark::Counter(seconds / layouts);
}

void measured(benchmark::State& state) {
  Run(state, {StakeMode::Point, StakeMode::Floor, StakeMode::Ceiling, StakeMode::Wall, StakeMode::Pipe});
}
void yardstick(benchmark::State& state) {
  Run(state, {StakeMode::Point, StakeMode::Point, StakeMode::Point, StakeMode::Point, StakeMode::Point});
}
void point_mode(benchmark::State& state) { Run(state, {StakeMode::Point}); }
void floor_mode(benchmark::State& state) { Run(state, {StakeMode::Floor}); }
void ceiling_mode(benchmark::State& state) { Run(state, {StakeMode::Ceiling}); }
void wall_mode(benchmark::State& state) { Run(state, {StakeMode::Wall}); }
void pipe_mode(benchmark::State& state) { Run(state, {StakeMode::Pipe}); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(point_mode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(floor_mode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ceiling_mode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(wall_mode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(pipe_mode)->Unit(benchmark::kMillisecond)->Iterations(5);
