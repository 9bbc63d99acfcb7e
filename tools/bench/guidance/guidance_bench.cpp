// Choosing the nearest point to stake among 100,000 project points beside the same choice among 1,000: the
// choice asks the point group's index of plan positions, so it must stay within three times the small job's
// cost.

#include "data/point_store.h"
#include "data/stake_list.h"
#include "landxml/cgpoints_qv.h"
#include "stakeout/next_point.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

/// Design points on a 1 m grid in the point store, every tenth one already staked.
std::unique_ptr<CSvPnts> GridStore(int count) {
  auto store = std::make_unique<CSvPnts>(nullptr, nullptr, nullptr);
  auto group = std::make_unique<lx::CgPointsQV>();
  const int side = static_cast<int>(std::sqrt(static_cast<double>(count)));
  for (int i = 0; i < count; ++i) {
    const QString name = QString::number(i + 2);
    auto point = std::make_unique<lx::CgPointQV>();
    point->setName(name);
    point->setCoordinates(1000 + i / side, 1000 + i % side, 100);
    point->setRole(i % 10 == 0 ? 3 : 2);
    group->AddPoint(name, std::move(point));
  }
  store->SetGroup(std::move(group));
  return store;
}

void Nearest(benchmark::State& state, int count) {
  const std::unique_ptr<CSvPnts> store = GridStore(count);
  const StakingListQV list(*store);
  const PointStoreStakePoints points(*store, list);
  NextPointContext context;
  context.points = &points;
  context.occupiedName = "1";
  context.occupied.northing = 999;
  context.occupied.easting = 999;
  Pnt position;
  position.northing = 1000.3;
  position.easting = 1000.6;
  // The group indexes its plan positions on the first search and keeps them indexed from then on.
  benchmark::DoNotOptimize(ChooseNextPoint(&position, nullptr, true, false, context).found);
  for (auto _ : state) {
    position.easting += 1e-9;
    const NextPointChoice choice = ChooseNextPoint(&position, nullptr, true, false, context);
    benchmark::DoNotOptimize(choice.found);
  }
}

void measured(benchmark::State& state) { Nearest(state, 100000); }
void yardstick(benchmark::State& state) { Nearest(state, 1000); }

}  // namespace

BENCHMARK(measured);
BENCHMARK(yardstick);
