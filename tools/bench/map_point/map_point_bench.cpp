// One more stored point on the map of 100,000 points and 500,000 lines at 1024 x 640: its marker added to the
// map model's point segment, the map updated and painted, beside the same on an empty map. The full map may
// cost at most twice as much: the new marker is drawn into the still picture where it shows.

#include "map_window.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace bench;

void Store(benchmark::State& state, int points, int lines) {
  MapWindow map(points, lines);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> east(kEastOrigin, kEastOrigin + 2000),
      north(kNorthOrigin, kNorthOrigin + 1250);
  scene::Scene& s = map.s;
  const auto storeOne = [&] {
    Pnt point;
    point.easting = east(random);
    point.northing = north(random);
    point.elevation = 100;
    s.OpenByKey(map.model.GetModelKey());
    s.OpenSubsegment("points");
    map.model.InsertPointMarker(&point);
    s.Close();
    s.Close();
    map.view.Update();
    const QImage painted = map.widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
  };
  // The first point stored after the job is drawn also indexes the map's layers by place, once.
  storeOne();
  const int stillBefore = map.widget.StillRenders();
  for (auto _ : state) storeOne();
  state.counters["still_renders"] = map.widget.StillRenders() - stillBefore;
}

void measured(benchmark::State& state) { Store(state, kPoints, kLines); }
void yardstick(benchmark::State& state) { Store(state, 0, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
