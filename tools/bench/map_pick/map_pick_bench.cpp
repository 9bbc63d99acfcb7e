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
  // The index is built by the first drawing of the map, not by a pick.
  (void)scene::SelectAtPoint(map.s, map.view, kWindow, QPointF(1, 1), 6, 5);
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
