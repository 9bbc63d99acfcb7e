#pragma once

#include "platform/surface/surface_library.h"

#include <string>
#include <vector>

/// A stockpile: the corners of a 10 by 10 square at elevation 0 and its centre at 3.
inline void MakeStockpile(SurfaceLibrary& lib, const std::string& name = "pile") {
  lib.twAddListStart(name);
  lib.twAddListPnt(0, 0, 0);
  lib.twAddListPnt(10, 0, 0);
  lib.twAddListPnt(10, 10, 0);
  lib.twAddListPnt(0, 10, 0);
  lib.twAddListPnt(5, 5, 3);
  lib.twAddListEnd();
}

/// Points on the plane z = z0 + gx * x + gy * y, on a square grid.
inline void MakePlane(SurfaceLibrary& lib, const std::string& name, double from, double to, int steps, double z0,
                      double gx, double gy) {
  lib.twAddListStart(name);
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j) {
      const double x = from + (to - from) * i / steps, y = from + (to - from) * j / steps;
      lib.twAddListPnt(x, y, z0 + gx * x + gy * y);
    }
  lib.twAddListEnd();
}
