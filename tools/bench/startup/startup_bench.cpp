// The program's start-up to its first screen, beside a bare window of the same size.

#include "app/application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>

namespace {

/// Each run starts from a new application object, as the program does, so that the yardstick holds what
/// every Qt window pays for and the ratio shows what the program adds to it.
struct FreshApplication {
  bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[14] = "bench_startup";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
};

/// Turns the event loop until the first screen the user would see is up: a dialog of the start-up, or the
/// frame itself when none comes.
void UntilFirstScreen(QWidget* frame) {
  while (!(frame->windowHandle() && frame->windowHandle()->isExposed())) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  if (QWidget* dialog = QApplication::activeModalWidget())
    while (!(dialog->windowHandle() && dialog->windowHandle()->isExposed())) QCoreApplication::processEvents();
}

void measured(benchmark::State& state) {
  QTemporaryDir folder;
  qputenv("QUENTERLODE_HOME", folder.path().toUtf8());
  for (auto _ : state) {
    FreshApplication application;
    CQuenterlodeApp app;
    if (!app.InitInstance()) {
      state.SkipWithError("the program did not start");
      break;
    }
    UntilFirstScreen(app.GetFrame());
    app.CloseApplication();
    app.ExitInstance();
  }
}

void yardstick(benchmark::State& state) {
  for (auto _ : state) {
    FreshApplication application;
    QMainWindow window;
    window.resize(1024, 640);
    window.show();
    UntilFirstScreen(&window);
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
