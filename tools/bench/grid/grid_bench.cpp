// Opening a grid of 100 000 points beside one of 100: the list comes from the point store through virtual
// rows, so the grid asks only for what it shows, and the two should cost nearly the same. The point name
// stays in view as the coordinate database keeps it: a fixed column.

#include "platform/widgets/grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

QApplication& Application() {
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_grid";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  (void)offscreen;
  return application;
}

void OpenGrid(benchmark::State& state, int rows) {
  Application();
  const QStringList columns{"Point", "North", "East", "Elevation", "Code"};
  for (auto _ : state) {
    CGridCtrl grid;
    grid.SetColumns(columns);
    grid.SetFixedColumnCount(1);
    grid.SetVirtualRows(rows, [](int row, int column) {
      return column == 0 ? QStringLiteral("PT%1").arg(row) : QStringLiteral("%1.%2").arg(5000 + row).arg(column);
    });
    grid.resize(1024, 600);
    grid.show();
    grid.SetSelectedRow(rows / 2);  // opened at the point the user was on
    QPixmap frame = grid.grab();
    benchmark::DoNotOptimize(frame);
  }
}

void measured(benchmark::State& state) { OpenGrid(state, 100000); }
void yardstick(benchmark::State& state) { OpenGrid(state, 100); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
