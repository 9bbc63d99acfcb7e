// One GNSS position to the project's grid beside a bare conversion of the projection library with the same
// operation: the service adds its lock, the system look-up and the useful-range test, and must stay within
// three times the bare cost.

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"

#include <benchmark/benchmark.h>

#include <proj.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void measured(benchmark::State& state) {
  static QTemporaryDir home;
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CGPSPosition position;
  QString error;
  position.SetProjection("UTM83-11", CLoadStr(text::NoGeoidModel), error);
  double north = 0, east = 0, elevation = 0, latitude = 34;
  for (auto _ : state) {
    latitude += 1e-9;
    position.GeodeticToGrid(latitude, -117, 100, &north, &east, &elevation);
    benchmark::DoNotOptimize(north);
  }
}

void yardstick(benchmark::State& state) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* raw = proj_create_crs_to_crs(context, "EPSG:4326", "EPSG:26911", nullptr);
  PJ* operation = proj_normalize_for_visualization(context, raw);
  double latitude = 34;
  for (auto _ : state) {
    latitude += 1e-9;
    const PJ_COORD result = proj_trans(operation, PJ_FWD, proj_coord(-117, latitude, 100, HUGE_VAL));
    benchmark::DoNotOptimize(result);
  }
  proj_destroy(operation);
  proj_destroy(raw);
  proj_context_destroy(context);
}

}  // namespace

BENCHMARK(measured);
BENCHMARK(yardstick);
