// One drag step of the pan operator on the map of 100,000 points and 500,000 lines at 1024 x 640, from the
// mouse move to the painted map, beside the same on an empty map: a drag moves the picture the window already
// has, so the full map may cost at most twice as much.

#include "map/operators.h"
#include "map_window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace bench;

void Drag(benchmark::State& state, int points, int lines) {
  MapWindow map(points, lines);
  // As the map's pan button installs it.
  map.view.SetOperator(std::make_unique<QLMOpCameraPan>(&map.view));
  map.view.SetOperatorId(OperatorId::Pan);
  const QPointF centre(kWindow.width() / 2.0, kWindow.height() / 2.0);
  map.Mouse(QEvent::MouseButtonPress, centre);
  // The window's paint once the operator is in and the button down; the drag steps follow it.
  (void)map.widget.Grab();
  const int stillBefore = map.widget.StillRenders();
  // The hand goes to and fro over 200 pixels, a pixel a step: every step moves the camera.
  int step = 0;
  for (auto _ : state) {
    const int phase = step++ % 400;
    const double x = phase < 200 ? phase : 400 - phase;
    map.Mouse(QEvent::MouseMove, centre + QPointF(x - 100, (x - 100) / 2));
    const QImage painted = map.widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
  }
  state.counters["still_renders"] = map.widget.StillRenders() - stillBefore;
  map.Mouse(QEvent::MouseButtonRelease, centre);
}

void measured(benchmark::State& state) { Drag(state, kPoints, kLines); }
void yardstick(benchmark::State& state) { Drag(state, 0, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
