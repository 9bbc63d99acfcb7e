// Opening an option tree of 5 000 rows beside one of 100: the page has made and inserted its rows, and the
// tree is shown with its first category open and its column fitted to the labels, as a settings page opens.

#include "ui/option_tree.h"
#include "ui/option_tree_items.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

QApplication& Application() {
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_option_tree";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  (void)offscreen;
  return application;
}

void OpenTree(benchmark::State& state, int rows) {
  Application();
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<COptionTree>();
    tree->resize(1024, 600);
    tree->Create(kShadedMargin | kShadedCategories, 2578);
    COptionTreeItem* category = nullptr;
    for (int row = 0; row < rows; ++row) {
      if (row % 50 == 0)
        category = tree->InsertItem(new COptionTreeItem, nullptr, QStringLiteral("Group %1").arg(row / 50));
      auto* item = tree->Insert(new COptionTreeItemStatic, category, QStringLiteral("Setting %1").arg(row));
      item->CreateStaticItem(0);
      item->SetStaticText(QStringLiteral("%1.000").arg(row));
    }
    tree->GetRootItem()->GetChild()->Expand(true);
    state.ResumeTiming();
    tree->show();
    QPixmap frame = tree->grab();
    benchmark::DoNotOptimize(frame);
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}

void measured(benchmark::State& state) { OpenTree(state, 5000); }
void yardstick(benchmark::State& state) { OpenTree(state, 100); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
