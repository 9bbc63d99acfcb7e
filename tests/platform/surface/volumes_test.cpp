#include "fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Vol {
  double cut = 0, fill = 0, net = 0, perimeter = 0, area = 0;
};

Vol Whole(SurfaceLibrary& lib, const std::string& a, const std::string& b, double elevation, bool* ok = nullptr) {
  Vol v;
  const bool done = lib.twVolSurface(a, b, elevation, &v.cut, &v.fill, &v.net, &v.perimeter, &v.area);
  if (ok) *ok = done;
  return v;
}

/// Boundary given as (easting, northing) pairs; passed northing first as the callers do.
Vol Inside(SurfaceLibrary& lib, const std::string& a, const std::string& b, double elevation,
           const std::vector<std::pair<double, double>>& boundary, bool* ok = nullptr) {
  Vol v;
  lib.twVolAreaStart(a, b, elevation);
  lib.twVolAreaResetVertexList();
  for (const auto& [e, n] : boundary) lib.twVolAreaAddVertex(n, e, 0.0);
  const bool done = lib.twVolAreaEnd(&v.cut, &v.fill, &v.net, &v.perimeter, &v.area);
  if (ok) *ok = done;
  return v;
}

TEST(SurfaceVolumes, StockpileAgainstElevations) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  // A pyramid of base 100 and height 3 holds 100; above 1.5 a similar pyramid of half the height.
  struct Case {
    double elevation, cut, fill;
  } cases[] = {{0.0, 100.0, 0.0}, {3.0, 0.0, 200.0}, {1.5, 12.5, 62.5}, {-1.0, 200.0, 0.0}};
  for (const Case& c : cases) {
    bool ok = false;
    const Vol v = Whole(lib, "pile", "", c.elevation, &ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(v.cut, c.cut, 1e-9) << c.elevation;
    EXPECT_NEAR(v.fill, c.fill, 1e-9) << c.elevation;
    EXPECT_NEAR(v.net, c.cut - c.fill, 1e-9) << c.elevation;
    EXPECT_NEAR(v.area, 100.0, 1e-9);
    EXPECT_NEAR(v.perimeter, 40.0, 1e-9);
  }
}

TEST(SurfaceVolumes, StockpileInsideBoundaries) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  // The western half, clockwise, repeating its first vertex: half the pile.
  Vol v = Inside(lib, "pile", "", 0.0, {{0, -1}, {0, 11}, {5, 11}, {5, -1}, {0, -1}});
  EXPECT_NEAR(v.cut, 50.0, 1e-9);
  EXPECT_NEAR(v.area, 50.0, 1e-9);
  EXPECT_NEAR(v.perimeter, 34.0, 1e-9);
  // A concave notch taking out the north-east quarter leaves three quarters.
  v = Inside(lib, "pile", "", 0.0, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
  EXPECT_NEAR(v.cut, 75.0, 1e-9);
  EXPECT_NEAR(v.area, 75.0, 1e-9);
  // A boundary larger than the surface counts only where there are faces.
  v = Inside(lib, "pile", "", 0.0, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
  EXPECT_NEAR(v.cut, 100.0, 1e-9);
  EXPECT_NEAR(v.area, 100.0, 1e-9);
}

TEST(SurfaceVolumes, TwoSurfacesInsideConcaveBoundaryMatchClosedForm) {
  SurfaceLibrary lib;
  // A: z = 10 + 0.1 x on a 10 m grid; B: z = 5 + 0.1 x + 0.25 y on a shifted 20 m grid, so the faces of the
  // two cross each other. A - B = 5 - 0.25 y.
  MakePlane(lib, "A", 0, 100, 10, 10, 0.1, 0.0);
  MakePlane(lib, "B", -10, 110, 6, 5, 0.1, 0.25);
  // An L: [0,40]x[0,40] less [20,40]x[20,40]. Cut where y < 20: 40 * (5*20 - 0.125*400) = 2000;
  // fill where y > 20 (x < 20): 20 * (0.125*(1600-400) - 5*20) = 1000.
  const Vol v = Inside(lib, "A", "B", 123.0, {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}, {0, 0}});
  EXPECT_NEAR(v.cut / 2000.0, 1.0, 1e-6);
  EXPECT_NEAR(v.fill / 1000.0, 1.0, 1e-6);
  EXPECT_NEAR(v.net / 1000.0, 1.0, 1e-6);
  EXPECT_NEAR(v.area / 1200.0, 1.0, 1e-6);
  EXPECT_NEAR(v.perimeter, 160.0, 1e-9);
  // Over the whole of A (B covers it): integral of 5 - 0.25 y over [0,100]^2 = 50000 - 125000.
  const Vol w = Whole(lib, "A", "B", 0.0);
  EXPECT_NEAR(w.net / -75000.0, 1.0, 1e-6);
  EXPECT_NEAR(w.area / 10000.0, 1.0, 1e-6);
}

TEST(SurfaceVolumes, RefusesWhatCannotBeComputed) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  bool ok = true;
  Whole(lib, "none", "", 0.0, &ok);
  EXPECT_FALSE(ok);
  Whole(lib, "pile", "none", 0.0, &ok);
  EXPECT_FALSE(ok);
  Inside(lib, "pile", "", 0.0, {{0, 0}, {10, 0}, {0, 0}}, &ok);  // two distinct vertices
  EXPECT_FALSE(ok);
  lib.twAddListStart("line");  // all on one line: no faces
  lib.twAddListPnt(0, 0, 0);
  lib.twAddListPnt(1, 1, 1);
  lib.twAddListPnt(2, 2, 2);
  lib.twAddListEnd();
  Whole(lib, "line", "", 0.0, &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
