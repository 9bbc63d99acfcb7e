// A full redraw of a map of 100,000 points and 500,000 lines at 1024 x 640, beside the bare QPainter calls
// that draw the same markers and lines: the scene graph should add little to the drawing itself.

#include "map/model.h"
#include "platform/scene/render.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

namespace {

constexpr int kPoints = 100000;
constexpr int kLines = 500000;
const QSize kWindow(1024, 640);

QGuiApplication& Application() {
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_map";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  (void)offscreen;
  return application;
}

/// The same random job for both cases: points and short lines over 2 km by 1.25 km at survey coordinates.
struct Job {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<double, 6>> lines;
  Job() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> e(500000, 502000), n(10000000, 10001250), step(-5, 5);
    for (int i = 0; i < kPoints; ++i) points.push_back({e(random), n(random), 100});
    for (int i = 0; i < kLines; ++i) {
      const double x = e(random), y = n(random);
      lines.push_back({x, y, 100, x + step(random), y + step(random), 100});
    }
  }
};

const Job& TheJob() {
  static const Job job;
  return job;
}

void measured(benchmark::State& state) {
  Application();
  const Job& job = TheJob();
  scene::Scene s;
  QLMModel model(s);
  const scene::Key view = s.CreateSegment("/driver/window");
  s.OpenByKey(view);
  scene::Camera camera;
  camera.target = {1000, 625, 0};
  camera.position = {1000, 625, 1000};
  camera.fieldWidth = 2048;
  camera.fieldHeight = 1280;
  s.SetCamera(camera);
  s.SetColourByValue("windows", Qt::white);
  s.Include(model.GetModelKey());
  s.Close();
  s.OpenByKey(model.GetModelKey());
  s.OpenSubsegment("points");
  s.SetMarkerSymbol("x");
  s.SetMarkerSize(0.5);
  double origin[3] = {500000, 10000000, 100};
  model.ToLocal(origin);
  for (const auto& p : job.points) model.InsertMarkerXYZ(p[0], p[1], p[2], 1);
  s.Close();
  s.OpenSubsegment("lines");
  for (const auto& l : job.lines) model.InkLineXYZ(l[0], l[1], l[2], l[3], l[4], l[5], 1);
  s.Close();
  s.Close();
  QImage image(kWindow, QImage::Format_RGB32);
  scene::RenderOptions options;
  options.antialias = false;
  for (auto _ : state) {
    QPainter painter(&image);
    scene::Render(s, view, painter, kWindow, options);
    benchmark::DoNotOptimize(image.bits());
  }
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
