// An edit in the middle of an alignment of 2,000 elements, re-joined and redrawn as the alignment editor does
// it, beside the same edit in an alignment of 20.

#include "roads/alignment_drawing.h"
#include "roads/alignment_edit.h"

#include "map/model.h"
#include "platform/scene/scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

/// An alignment of `count` elements, lines and curves in turn, each 50 long, with the editor open on it.
struct Road {
  lx::Alignments group;
  lx::AlignmentQV* alignment = nullptr;
  roads::AlignmentEdit edit;
  roads::EditedAlignmentDrawing drawing;
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};

  explicit Road(int count) {
    roads::EditSettings settings;
    settings.gaps.forceTangential = true;
    settings.gaps.quiet = true;
    settings.dynamicHorizontal = true;
    edit.SetSettings(settings);
    alignment = lx::AlignmentQV::InitNew(std::make_unique<lx::AlignmentQV>(&group), group, "Bench");
    alignment->setStaStart(0);
    auto start = std::make_unique<lx::Start>(alignment);
    start->setCoordinates(5000, 2000, kUndefined);
    alignment->setStart(std::move(start));
    edit.Open(*alignment);
    for (int n = 0; n < count; ++n) {
      if (n % 2 == 0) {
        auto* line = static_cast<lx::Line*>(edit.Insert(lx::ElementKind::Line));
        roads::SetLineLength(*line, 50);
      } else {
        auto* curve = static_cast<lx::Curve*>(edit.Insert(lx::ElementKind::Curve));
        curve->givenMask = 2105;  // radius and length
        curve->setRot(n % 4 == 1 ? 1 : 2);
        curve->setRadius(400);
        curve->setLength(50);
        roads::RecomputeCurve(*curve);
      }
    }
    edit.ElementEdited(edit.Current(), 0, false);
    const scene::Key root = scene.OpenSegment(QStringLiteral("/map"));
    scene.Close();
    model.SetSceneSegment(root);
    drawing.Draw(model, edit, 16);
  }
};

/// The rows of the editor's grid that show, with the edited one among them: three cells each.
constexpr int kShownRows = 20;

void EditTheMiddle(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Road>> roads;
  auto& road = roads[count];
  if (!road) road = std::make_unique<Road>(count);
  const int middle = count / 2 - (count / 2) % 2;  // a line
  const int firstShown = std::max(0, middle - kShownRows / 2);
  double length = 50;
  for (auto _ : state) {
    length = length == 50 ? 51 : 50;
    road->edit.SetCurrent(middle);
    auto* line = static_cast<lx::Line*>(road->edit.Current());
    roads::SetLineLength(*line, length);
    road->edit.ElementEdited(line, 0, false);
    for (int row = firstShown; row < std::min(firstShown + kShownRows, count); ++row)
      for (int column = 0; column < 3; ++column) benchmark::DoNotOptimize(road->edit.Row(row));
    road->drawing.Draw(road->model, road->edit, 16);
  }
}

void measured(benchmark::State& state) { EditTheMiddle(state, 2000); }
void yardstick(benchmark::State& state) { EditTheMiddle(state, 20); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMicrosecond);
BENCHMARK(yardstick)->Unit(benchmark::kMicrosecond);
