// The program's start-up to its first screen, beside a bare window of the same size.

#include "app/application.h"

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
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

/// Runs the event loop until the first screen the user would see is up (a dialog of the start-up, or the
/// frame itself when none comes), then calls `close`. The check runs from the event loop, so it also runs
/// inside the start-up's own modal screens.
void UntilFirstScreen(QWidget* frame, const std::function<void()>& close) {
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    QWidget* screen = QApplication::activeModalWidget();
    if (!screen) screen = frame;
    if (screen->windowHandle() && screen->windowHandle()->isExposed()) {
      check.stop();
      close();
    }
  });
  check.start(0);
  QApplication::exec();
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
    UntilFirstScreen(app.GetFrame(), [&] { app.CloseApplication(); });
    app.ExitInstance();
  }
}

void yardstick(benchmark::State& state) {
  for (auto _ : state) {
    FreshApplication application;
    QMainWindow window;
    window.resize(1024, 640);
    window.show();
    UntilFirstScreen(&window, [] { QCoreApplication::exit(0); });
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
