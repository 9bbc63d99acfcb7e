// A pick on the map of 100,000 points and 500,000 lines, beside the same pick on a map of 1,000 items: the
// spatial index keeps a pick near the cost of a small map.

#include "map_job.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

void Pick(benchmark::State& state, int points, int lines) {
  Application();
  MapScene map(points, lines);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> x(0, kWindow.width()), y(0, kWindow.height());
  // The index is built once for a job, by its first pick: here by a pick in the middle of the map, since a pick
  // in a corner where no item lies never reaches the segments and would leave it to the first timed pick.
  (void)scene::SelectAtPoint(map.s, map.view, kWindow, QPointF(kWindow.width() / 2.0, kWindow.height() / 2.0), 6, 5);
  for (auto _ : state) {
    auto hits = scene::SelectAtPoint(map.s, map.view, kWindow, QPointF(x(random), y(random)), 6, 5);
    benchmark::DoNotOptimize(hits);
  }
}

void measured(benchmark::State& state) { Pick(state, kPoints, kLines); }
void yardstick(benchmark::State& state) { Pick(state, 200, 800); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMicrosecond);
BENCHMARK(yardstick)->Unit(benchmark::kMicrosecond);
