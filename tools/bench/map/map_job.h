#pragma once

// The job that the map benchmarks draw: 100,000 points and 500,000 short lines over 2 km by 1.25 km at survey
// coordinates, the same for every case.

#include "map/model.h"
#include "platform/scene/render.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

namespace bench {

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

/// Puts the first `count` points of the job into the open segment of `model` as markers.
inline void InsertJobPoints(QLMModel& model, int count) {
  const Job& job = TheJob();
  for (int i = 0; i < count; ++i) model.InsertMarkerXYZ(job.points[i][0], job.points[i][1], job.points[i][2], 1);
}

/// Inks the first `count` lines of the job into the open segment of `model`.
inline void InkJobLines(QLMModel& model, int count) {
  const Job& job = TheJob();
  for (int i = 0; i < count; ++i) {
    const auto& l = job.lines[i];
    model.InkLineXYZ(l[0], l[1], l[2], l[3], l[4], l[5], 1);
  }
}

/// Draws the first `points` points and `lines` lines of the job into `model` of `s`, each in its own subsegment,
/// with the model's origin at the south-west corner of the job.
inline void DrawJob(scene::Scene& s, QLMModel& model, int points, int lines) {
  double origin[3] = {500000, 10000000, 100};
  model.ToLocal(origin);
  s.OpenByKey(model.GetModelKey());
  s.OpenSubsegment("points");
  s.SetMarkerSymbol("x");
  s.SetMarkerSize(0.5);
  InsertJobPoints(model, points);
  s.Close();
  s.OpenSubsegment("lines");
  InkJobLines(model, lines);
  s.Close();
  s.Close();
}

/// A scene with the job drawn into the model and a view segment looking at all of it.
struct MapScene {
  scene::Scene s;
  QLMModel model{s};
  scene::Key view = s.CreateSegment("/driver/window");
  MapScene(int points, int lines) {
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
    DrawJob(s, model, points, lines);
  }
  void Zoom(double factor) {
    scene::Camera camera = *s.AttributesOf(view).camera;
    scene::Zoom(camera, factor);
    s.EditAttributes(view).camera = camera;
  }
};

/// Redraws the whole of `map` into a window-sized image at each step of `state`, as the map's full redraw does.
inline void RedrawWhole(benchmark::State& state, MapScene& map) {
  QImage image(kWindow, QImage::Format_RGB32);
  scene::RenderOptions options;
  options.antialias = false;
  for (auto _ : state) {
    QPainter painter(&image);
    scene::Render(map.s, map.view, painter, kWindow, options);
    benchmark::DoNotOptimize(image.bits());
  }
}

}  // namespace bench
