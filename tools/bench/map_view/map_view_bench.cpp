// A redraw of a view of 1 % of the area of the map of 100,000 points and 500,000 lines, beside a redraw of
// the whole map: the spatial index leaves out what the view does not show.

#include "map_job.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

void Draw(benchmark::State& state, double zoom) {
  Application();
  static MapScene map(kPoints, kLines);
  scene::Camera whole = *map.s.AttributesOf(map.view).camera;
  map.Zoom(zoom);
  RedrawWhole(state, map);
  map.s.EditAttributes(map.view).camera = whole;
}

void measured(benchmark::State& state) { Draw(state, 10); }  // A tenth of each side: 1 % of the area.
void yardstick(benchmark::State& state) { Draw(state, 1); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
