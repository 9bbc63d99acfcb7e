// A new live position on the map of 100,000 points and 500,000 lines at 1024 x 640, from its arrival at the
// map view to the painted map: the position arrow moved and the map painted, beside the same on an empty map.
// The drawing stays a still image under the arrow, so the full map may cost at most twice as much.

#include "map_window.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace bench;

void Walk(benchmark::State& state, int points, int lines) {
  MapWindow map(points, lines);
  // A receiver walking round the middle of the map at 1.5 m/s, five positions a second: a moving receiver's
  // arrow is drawn anew at every position.
  const double east = kEastOrigin + 1000, north = kNorthOrigin + 625;
  double angle = 0;
  const int stillBefore = map.widget.StillRenders();
  const int arrowsBefore = map.view.ArrowDrawCount();
  for (auto _ : state) {
    angle += 0.3 / 50.0;
    map.view.SetCurrentPosition(north + 50 * std::cos(angle), east + 50 * std::sin(angle), 100.2, 1.5,
                                std::fmod(angle * 180 / M_PI + 90, 360));
    const QImage painted = map.widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
  }
  state.counters["still_renders"] = map.widget.StillRenders() - stillBefore;
  if (map.view.ArrowDrawCount() - arrowsBefore != static_cast<int>(state.iterations()))
    state.SkipWithError("a position did not move the arrow");
}

void measured(benchmark::State& state) { Walk(state, kPoints, kLines); }
void yardstick(benchmark::State& state) { Walk(state, 0, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
