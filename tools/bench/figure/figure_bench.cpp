// Adding a stored point to a figure of 50,000 vertices, with its table record and its drawing, beside
// adding one to a figure of 50.

#include "linework/figures.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>
#include <optional>

namespace {

class Points : public IFigurePoints {
 public:
  std::optional<Pnt> FindPoint(const QString&) const override { return std::nullopt; }
};

class Silent : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

Pnt PointNumber(int n) {
  Pnt p;
  p.name = QString::number(n);
  p.easting = 1000 + n * 0.5;
  p.northing = 5000 + (n % 7) * 0.3;
  p.elevation = 100;
  p.element = static_cast<ElementId>(n);
  return p;
}

/// A project with one straight figure of `count` vertices, drawn, and its table.
struct Project {
  QTemporaryDir folder;
  FeatureList features;
  Points points;
  Silent prompt;
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  CFigures figures{features, prompt};
  linear_info* figure = nullptr;

  explicit Project(int count) {
    fcf_insertFeat(features, nullptr, nullptr);
    const scene::Key root = scene.OpenSegment(QStringLiteral("/points"));
    scene.Close();
    figures.SetGraphics(&model, root);
    figures.Open(&points, folder.filePath("Job.dbf"));
    figures.SetAutoFlush(false);
    for (int n = 1; n <= count; ++n)
      figure = figures.AddPoint(PointNumber(n), LineworkCommand::Straight, nullptr, figure);
    figures.Flush();
    figures.SetAutoFlush(true);
    figures.DrawFigure(figure);
  }
};

void AddVertex(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Project>> projects;
  auto& project = projects[count];
  if (!project) project = std::make_unique<Project>(count);
  const Pnt next = PointNumber(count + 1);
  for (auto _ : state) {
    project->figures.AddPoint(next, LineworkCommand::Straight, nullptr, project->figure);
    state.PauseTiming();
    segment_pnt* last = project->figure->lastVertex();
    segment_pnt* before = last->prev();
    project->scene.Delete(before->segmentKey);
    project->figures.SetSegmentKey(before, 0);
    project->figures.RemoveVertex(last, 1);
    state.ResumeTiming();
  }
}

void measured(benchmark::State& state) { AddVertex(state, 50000); }
void yardstick(benchmark::State& state) { AddVertex(state, 50); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMicrosecond);
BENCHMARK(yardstick)->Unit(benchmark::kMicrosecond);
