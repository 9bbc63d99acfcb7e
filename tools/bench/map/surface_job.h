#pragma once

// The surface that the map benchmarks draw and stake to: random points with gentle relief over the job's
// 2 km by 1.25 km and a little beyond, triangulated and indexed by the surface library.

#include "platform/surface/surface_library.h"

#include <cmath>
#include <memory>
#include <random>

namespace bench {

/// A surface "ground" of about twice `points` faces, and two more, over the job's 2 km by 1.25 km.
inline std::unique_ptr<SurfaceLibrary> Surface(int points) {
  constexpr double east0 = 500000, north0 = 10000000;
  auto library = std::make_unique<SurfaceLibrary>();
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> east(east0 - 10, east0 + 2010), north(north0 - 10, north0 + 1260);
  library->twAddListStart("ground");
  // The corners make the surface cover the whole job: alone, they give two faces.
  for (const double x : {east0 - 10, east0 + 2010})
    for (const double y : {north0 - 10, north0 + 1260}) library->twAddListPnt(x, y, 100.0);
  for (int i = 0; i < points; ++i) {
    const double x = east(random), y = north(random);
    library->twAddListPnt(x, y, 100.0 + 10.0 * std::sin(x / 150.0) * std::cos(y / 210.0));
  }
  library->twAddListEnd();
  double z = 0;
  library->twGetZ("ground", east0 + 1000, north0 + 600, z);  // Triangulated and indexed first.
  return library;
}

}  // namespace bench
