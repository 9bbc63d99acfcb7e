// Adding one stored point to the built surface and reading heights along a walk over it, as stakeout does
// at each position: on a surface of about 1,000,000 faces, beside one of about 10,000. Both should cost
// about the same; the surface's own work may not grow with its size.

#include "platform/surface/surface_library.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

/// A surface of about twice `points` faces over a square of 2 km.
SurfaceLibrary& Surface(int points) {
  auto* library = new SurfaceLibrary;  // Kept for the run, as the program keeps its surfaces.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> along(0.0, 2000.0);
  library->twAddListStart("ground");
  for (int i = 0; i < points; ++i) {
    const double x = 500000.0 + along(random), y = 6000000.0 + along(random);
    library->twAddListPnt(x, y, 100.0 + 10.0 * std::sin(x / 150.0) * std::cos(y / 210.0));
  }
  library->twAddListEnd();
  double z = 0;
  library->twGetZ("ground", 501000.0, 6001000.0, z);  // Triangulated and indexed before timing.
  return *library;
}

void Round(benchmark::State& state, SurfaceLibrary& library) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> along(10.0, 1990.0);
  for (auto _ : state) {
    const double x = 500000.0 + along(random), y = 6000000.0 + along(random);
    benchmark::DoNotOptimize(library.twAddPntToSurface("ground", x, y, 101.0));
    // A walk of 100 positions, a metre apart, from the new point.
    double sum = 0;
    for (int step = 0; step < 100; ++step) {
      double z = 0;
      if (library.twGetZ("ground", x + step * 0.7, y + step * 0.7, z)) sum += z;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void measured(benchmark::State& state) {
  static SurfaceLibrary& library = Surface(500000);
  Round(state, library);
}

void yardstick(benchmark::State& state) {
  static SurfaceLibrary& library = Surface(5000);
  Round(state, library);
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMicrosecond);
BENCHMARK(yardstick)->Unit(benchmark::kMicrosecond);
