// The surface against figures worked out by hand: ground only where the surface has it, and no volume where
// there is none to have.

#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Z(SurfaceLibrary& lib, const std::string& name, double e, double n) {
  double z = 0;
  return lib.twGetZ(name, e, n, z) ? z : NAN;
}

struct Vol {
  double cut = 0, fill = 0, net = 0, perimeter = 0, area = 0;
};

Vol Whole(SurfaceLibrary& lib, const std::string& a, const std::string& b, double elevation, bool& ok) {
  Vol v;
  ok = lib.twVolSurface(a, b, elevation, &v.cut, &v.fill, &v.net, &v.perimeter, &v.area);
  return v;
}

/// Boundary given as (easting, northing) pairs.
Vol Inside(SurfaceLibrary& lib, const std::string& a, const std::string& b,
           const std::vector<std::pair<double, double>>& boundary, bool& ok) {
  Vol v;
  lib.twVolAreaStart(a, b, 0.0);
  lib.twVolAreaResetVertexList();
  for (const auto& [e, n] : boundary) lib.twVolAreaAddVertex(n, e, 0.0);
  ok = lib.twVolAreaEnd(&v.cut, &v.fill, &v.net, &v.perimeter, &v.area);
  return v;
}

/// The faces of the 10 m cells of [0, 40] x [0, 40] less the north-east block [20, 40] x [20, 40]: an L.
std::vector<std::array<SurfacePoint, 3>> LFaces() {
  std::vector<std::array<SurfacePoint, 3>> faces;
  const auto at = [](double x, double y) { return SurfacePoint{x, y, 0.0}; };  // heights are the surface's
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (i >= 2 && j >= 2) continue;
      const double x = 10.0 * i, y = 10.0 * j;
      faces.push_back({at(x, y), at(x + 10, y), at(x + 10, y + 10)});
      faces.push_back({at(x, y), at(x, y + 10), at(x + 10, y + 10)});  // clockwise: the library turns it
    }
  return faces;
}

}  // namespace

TEST(SurfaceTruth, TheGridModelCountsTheCellsAtTheSurfacesEdge) {
  SurfaceLibrary lib;
  // z = 0.05 x + 0.05 y over [0, 100]^2: the mean height 5 over 10,000 m^2 gives 50,000.
  MakePlane(lib, "plane", 0, 100, 10, 0, 0.05, 0.05);
  lib.twSetTinOrTgrid(1);
  lib.twSetGridSize(7.0);  // 100 is no multiple of 7: the last cells stick out past the edge
  bool ok = false;
  Vol v = Whole(lib, "plane", "", 0.0, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(v.net, 50000.0, 1e-6);
  EXPECT_NEAR(v.area, 10000.0, 1e-6);
  EXPECT_NEAR(v.perimeter, 400.0, 1e-9);
  EXPECT_NEAR(Z(lib, "plane", 99.5, 3.3), 0.05 * 99.5 + 0.05 * 3.3, 1e-9);
  EXPECT_NEAR(Z(lib, "plane", 100.0, 100.0), 10.0, 1e-9);
  EXPECT_TRUE(std::isnan(Z(lib, "plane", 100.5, 50.0)));
  SurfaceStats stats;
  ASSERT_TRUE(lib.twGetStats("plane", stats));
  EXPECT_EQ(stats.kind, "Grid model");
  EXPECT_NEAR(stats.planArea, 10000.0, 1e-6);
  EXPECT_DOUBLE_EQ(stats.maxX, 100.0) << "no node off the surface";
  // Each level from 1 to 9 is one line from edge to edge, across whole and cut cells alike.
  struct Lines : IContourSink {
    std::vector<std::pair<double, std::vector<SurfacePoint>>> lines;
    void AddContour(double z, const std::vector<SurfacePoint>& line) override { lines.emplace_back(z, line); }
  } sink;
  lib.twSetContourInterval(1.0);
  ASSERT_TRUE(lib.twContour("plane", 0, 0, 0, sink));
  ASSERT_EQ(sink.lines.size(), 9u);
  const auto onEdge = [](const SurfacePoint& p) { return p.x == 0 || p.y == 0 || p.x == 100 || p.y == 100; };
  for (const auto& [level, line] : sink.lines) {
    EXPECT_TRUE(onEdge(line.front()) && onEdge(line.back())) << level;
    for (const SurfacePoint& p : line) EXPECT_NEAR(0.05 * (p.x + p.y), level, 1e-9);
  }
  // A concave outline: z = 10 + 0.1 x + 0.2 y over the L. Over [0,40]^2 the integral is 1600 * 16 = 25,600,
  // over the missing [20,40]^2 it is 400 * 19 = 7,600: 18,000 over 1,200 m^2.
  MakePlane(lib, "L", 0, 40, 4, 10, 0.1, 0.2);
  ASSERT_TRUE(lib.twKeepFaces("L", LFaces()));
  for (int grid : {0, 1}) {
    SCOPED_TRACE(grid);
    lib.twSetTinOrTgrid(grid);
    v = Whole(lib, "L", "", 0.0, ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(v.net, 18000.0, 1e-6);
    EXPECT_NEAR(v.area, 1200.0, 1e-6);
    EXPECT_NEAR(v.perimeter, 160.0, 1e-9);
    EXPECT_TRUE(std::isnan(Z(lib, "L", 30, 30))) << "no ground in the notch";
    EXPECT_TRUE(std::isnan(Z(lib, "L", 20.5, 20.5)));
    EXPECT_NEAR(Z(lib, "L", 39.9, 19.9), 10 + 3.99 + 3.98, 1e-9);
    EXPECT_NEAR(Z(lib, "L", 20, 30), 10 + 2 + 6, 1e-9) << "on the notch's side";
  }
  // A point added in the notch makes no ground there.
  ASSERT_TRUE(lib.twAddPntToSurface("L", 25, 25, 50));
  EXPECT_TRUE(std::isnan(Z(lib, "L", 25, 25)));
  EXPECT_NEAR(Z(lib, "L", 15, 25), 10 + 1.5 + 5, 1e-9);
}

TEST(SurfaceTruth, NoGroundInCommonIsNothingToComputeNotAVolumeOfNought) {
  SurfaceLibrary lib;
  MakePlane(lib, "A", 0, 10, 2, 1, 0, 0);   // z = 1 over [0,10]^2
  MakePlane(lib, "B", 20, 30, 2, 0, 0, 0);  // far to the north-east
  MakePlane(lib, "C", 5, 15, 2, 0, 0, 0);   // over A's north-east quarter [5,10]^2
  bool ok = true;
  Vol v = Whole(lib, "A", "B", 0.0, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::NoOverlap);
  v = Inside(lib, "A", "", {{50, 50}, {60, 50}, {60, 60}, {50, 60}}, ok);
  EXPECT_FALSE(ok) << "a boundary wholly off the surface";
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::NoOverlap);
  v = Inside(lib, "A", "", {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, ok);
  EXPECT_FALSE(ok) << "a boundary that only touches the surface's edge";
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::NoOverlap);
  v = Inside(lib, "A", "C", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, ok);
  EXPECT_FALSE(ok) << "on A but off C";
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::NoOverlap);
  // What can be had still is: A over C's quarter lies 1 above it, 25 m^2.
  v = Whole(lib, "A", "C", 0.0, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::Done);
  EXPECT_NEAR(v.cut, 25.0, 1e-9);
  EXPECT_NEAR(v.area, 25.0, 1e-9);
  v = Inside(lib, "A", "", {{8, 8}, {12, 8}, {12, 12}, {8, 12}}, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(v.cut, 4.0, 1e-9);
  // A missing surface is refused, not empty.
  Whole(lib, "A", "none", 0.0, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lib.twVolOutcome(), VolumeOutcome::Refused);
}
