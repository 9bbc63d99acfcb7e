#pragma once

// The map as the program shows it: the job of map_job.h in the map model, seen by the map view through the
// map window at 1024 x 640, fitted to the job's 2 km by 1.25 km. The benchmarks that measure one change on
// the map (a position, a drag step, a stored point) drive this window and grab its paint.

#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "map_job.h"

#include <QApplication>
#include <QMouseEvent>

namespace bench {

constexpr double kEastOrigin = 500000, kNorthOrigin = 10000000;

/// Fits `view` to the job's 2 km by 1.25 km.
inline void FitToJob(QLMView& view) {
  Pnt low, high;
  low.easting = kEastOrigin;
  low.northing = kNorthOrigin;
  high.easting = kEastOrigin + 2000;
  high.northing = kNorthOrigin + 1250;
  view.FitToLine(low, high, 0.0);
}

inline QApplication& Widgets() {
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_map_window";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's input devices, made by the first mouse event, must not outlive it at exit.
  static QApplication* application = new QApplication(argc, argv);
  (void)offscreen;
  return *application;
}

/// Gives `widget` and its `view` the benchmarks' window size and starts the view.
inline void OpenWindow(QLMMapWidget& widget, QLMView& view) {
  widget.resize(kWindow);
  view.SetWindowSize(kWindow);
  view.Init();
}

/// The map window over the first `points` points and `lines` lines of the job; 0 and 0 is an empty map with
/// the same camera. The still drawing is made once, as the first paint of the window does.
struct MapWindow {
  QApplication& application = Widgets();  // Before the window.
  scene::Scene s;
  QLMModel model{s};
  QLMBasicHost host;
  QLMView view{model, host};
  QLMMapWidget widget{view};

  MapWindow(int points, int lines) {
    host.instrumentKind = 4;  // A GNSS receiver: each new position moves the arrow.
    OpenWindow(widget, view);
    DrawJob(s, model, points, lines);
    FitToJob(view);
    (void)widget.Grab();
  }

  /// A left-button mouse event at `at` in the window, sent as the windowing system sends it.
  void Mouse(QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
};

}  // namespace bench
