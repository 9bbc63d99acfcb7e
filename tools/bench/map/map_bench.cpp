// A full redraw of a map of 100,000 points and 500,000 lines at 1024 x 640, beside the bare QPainter calls
// that draw the same markers and lines: the scene graph should add little to the drawing itself.

#include "map_job.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

void measured(benchmark::State& state) {
  Application();
  MapScene map(kPoints, kLines);
  RedrawWhole(state, map);
}
void yardstick(benchmark::State& state) {
  Application();
  const Job& job = TheJob();
  QImage image(kWindow, QImage::Format_RGB32);
  const auto px = [](double e, double n) { return QPointF((e - 500000) / 2, 640 - (n - 10000000) / 2); };
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& p : job.points) {
      const QPointF at = px(p[0], p[1]);
      painter.drawLine(at + QPointF(-2, -2), at + QPointF(2, 2));
      painter.drawLine(at + QPointF(-2, 2), at + QPointF(2, -2));
    }
    for (const auto& l : job.lines) painter.drawLine(px(l[0], l[1]), px(l[3], l[4]));
    benchmark::DoNotOptimize(image.bits());
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
