#include "fixtures.h"

#include "platform/base/undefined.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Z(SurfaceLibrary& lib, const std::string& name, double e, double n) {
  double z = 0;
  return lib.twGetZ(name, e, n, z) ? z : NAN;
}

int Faces(SurfaceLibrary& lib, const std::string& name) {
  if (!lib.twTinNew(name)) return 0;
  std::vector<SurfacePoint> points;
  std::vector<int> faces;
  lib.twGetPoints(points, faces);
  return static_cast<int>(faces.size() / 4);
}

TEST(SurfaceLibrary, HeightsOnTheStockpile) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 5, 5), 3.0);
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 2.5, 5), 1.5);
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 10, 10), 0.0);
  EXPECT_TRUE(std::isnan(Z(lib, "pile", 11, 5)));
  EXPECT_TRUE(std::isnan(Z(lib, "none", 5, 5)));
  EXPECT_EQ(Faces(lib, "pile"), 4);
}

TEST(SurfaceLibrary, OrdinaryAwkwardInput) {
  SurfaceLibrary lib;
  // A duplicate keeps the first elevation; undefined points never enter.
  lib.twAddListStart("s");
  lib.twAddListPnt(0, 0, 0);
  lib.twAddListPnt(10, 0, 0);
  lib.twAddListPnt(0, 10, 0);
  lib.twAddListPnt(0, 0, 7);
  lib.twAddListPnt(kUndefined, 5, 1);
  lib.twAddListPnt(5, 5, kUndefined);
  lib.twAddListEnd();
  SurfaceStats stats;
  ASSERT_TRUE(lib.twGetStats("s", stats));
  EXPECT_EQ(stats.points, 3u);
  EXPECT_DOUBLE_EQ(Z(lib, "s", 0, 0), 0.0);
  // All on one line: a surface without faces.
  MakePlane(lib, "line", 0, 0, 1, 0, 0, 0);
  lib.twAddListStart("line");
  for (int i = 0; i < 5; ++i) lib.twAddListPnt(i, 2 * i, i);
  lib.twAddListEnd();
  EXPECT_FALSE(lib.twTinNew("line"));
  EXPECT_TRUE(std::isnan(Z(lib, "line", 1, 2)));
}

/// Corners of a square with elevations chosen so that each diagonal gives another centre height.
void Square(SurfaceLibrary& lib, const std::string& name, double northWest = 9) {
  lib.twAddListStart(name);
  lib.twAddListPnt(0, 0, 0);
  lib.twAddListPnt(10, 0, 1);
  lib.twAddListPnt(10, 10, 4);
  lib.twAddListPnt(0, 10, northWest);
  lib.twAddListEnd();
}

TEST(SurfaceLibrary, BreaklinesBecomeEdges) {
  SurfaceLibrary lib;
  Square(lib, "a");
  lib.twAddBrkListStart_multiple("a", 1000);
  lib.twAddBrkListPnt_multiple(1, 0, 0, 0, 1000);
  lib.twAddBrkListPnt_multiple(0, 10, 10, 4, 1000);
  lib.twAddBrkListEnd_multiple();
  EXPECT_DOUBLE_EQ(Z(lib, "a", 5, 5), 2.0);
  Square(lib, "b");
  lib.twAddBrkListStart_multiple("b", 1000);
  lib.twAddBrkListPnt_multiple(1, 10, 0, 1, 1000);
  lib.twAddBrkListPnt_multiple(0, 0, 10, 9, 1000);
  lib.twAddBrkListEnd_multiple();
  EXPECT_DOUBLE_EQ(Z(lib, "b", 5, 5), 5.0);
  // Both diagonals cross at a new vertex, given the height along the breaklines.
  Square(lib, "c", 3);
  lib.twAddBrkListStart_multiple("c", 1000);
  lib.twAddBrkListPnt_multiple(1, 0, 0, 0, 1000);
  lib.twAddBrkListPnt_multiple(0, 10, 10, 4, 1000);
  lib.twAddBrkListPnt_multiple(1, 10, 0, 1, 1000);
  lib.twAddBrkListPnt_multiple(0, 0, 10, 3, 1000);
  lib.twAddBrkListEnd_multiple();
  EXPECT_EQ(Faces(lib, "c"), 4);
  EXPECT_NEAR(Z(lib, "c", 5, 5), 2.0, 1e-9);
  SurfaceStats stats;
  lib.twGetStats("c", stats);
  EXPECT_EQ(stats.breaklines, 4u);
}

TEST(SurfaceLibrary, OnePointAddedKeepsTheRest) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 7.5, 5), 1.5);
  ASSERT_TRUE(lib.twAddPntToSurface("pile", 7.5, 5, 10));
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 7.5, 5), 10.0);
  EXPECT_EQ(Faces(lib, "pile"), 6);
  EXPECT_FALSE(lib.twAddPntToSurface("pile", 1, 1, kUndefined));
  EXPECT_FALSE(lib.twAddPntToSurface("none", 1, 1, 1));
}

TEST(SurfaceLibrary, SettingsAct) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  // Every face has a side of 10: a longest side of 9.9 leaves none, one of 10 all four.
  lib.twSetMaxside(9.9);
  EXPECT_EQ(Faces(lib, "pile"), 0);
  EXPECT_TRUE(std::isnan(Z(lib, "pile", 5, 4)));
  lib.twSetMaxside(10.0);
  EXPECT_EQ(Faces(lib, "pile"), 4);
  lib.twSetMaxside(0.0);
  // The lowest elevation leaves out the corners.
  lib.twSetMinZ(0.5);
  EXPECT_EQ(Faces(lib, "pile"), 0);
  lib.twSetMinZ(-100.0);
  EXPECT_EQ(Faces(lib, "pile"), 4);
  // The grid model samples the faces at the grid's nodes; a grid size of 0 keeps the triangles.
  lib.twSetTinOrTgrid(1);
  lib.twSetGridSize(0.0);
  EXPECT_EQ(Faces(lib, "pile"), 4);
  lib.twSetGridSize(1.0);
  SurfaceStats stats;
  lib.twGetStats("pile", stats);
  EXPECT_EQ(stats.kind, "Grid model");
  EXPECT_EQ(stats.points, 121u);
  EXPECT_EQ(stats.triangles, 200u);
  EXPECT_DOUBLE_EQ(Z(lib, "pile", 5, 5), 3.0);
  double cut = 0;
  lib.twVolSurface("pile", "", 0.0, &cut, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NEAR(cut, 100.0, 1.0);  // one ridge runs across the grid's cells
  lib.twSetTinOrTgrid(0);
  lib.twGetStats("pile", stats);
  EXPECT_EQ(stats.kind, "Triangulated model");
}

struct Lines : IContourSink {
  std::vector<std::pair<double, std::vector<SurfacePoint>>> lines;
  void AddContour(double z, const std::vector<SurfacePoint>& line) override { lines.emplace_back(z, line); }
};

TEST(SurfaceLibrary, ContoursAreClosedRingsOnTheirLevel) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  lib.twSetContourInterval(1.0);
  Lines sink;
  ASSERT_TRUE(lib.twContour("pile", 100, 200, 0, sink));
  ASSERT_EQ(sink.lines.size(), 2u);
  for (const auto& [level, line] : sink.lines) {
    ASSERT_EQ(line.size(), 5u) << level;  // four sides, first point repeated
    EXPECT_DOUBLE_EQ(line.front().x, line.back().x);
    EXPECT_DOUBLE_EQ(line.front().y, line.back().y);
    for (const SurfacePoint& p : line) {
      EXPECT_DOUBLE_EQ(p.z, level);
      EXPECT_NEAR(Z(lib, "pile", p.x + 100, p.y + 200), level, 1e-9);
    }
  }
  lib.twSetContourInterval(0.0);
  Lines none;
  EXPECT_TRUE(lib.twContour("pile", 0, 0, 0, none));
  EXPECT_TRUE(none.lines.empty());
}

TEST(SurfaceLibrary, AContourThroughVerticesOnItsLevelHasEachPointOnceAndNoneRunsAlongTheOutline) {
  SurfaceLibrary lib;
  // z = x / 10 on a 10 m grid over [0, 20]^2: level 1 runs through the vertices at x = 10; levels 0 and 2
  // would run along the west and the east edge, where the surface ends.
  MakePlane(lib, "tilt", 0, 20, 2, 0, 0.1, 0.0);
  lib.twSetContourInterval(1.0);
  Lines sink;
  ASSERT_TRUE(lib.twContour("tilt", 0, 0, 0, sink));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].first, 1.0);
  const std::vector<SurfacePoint>& line = sink.lines[0].second;
  ASSERT_EQ(line.size(), 3u);
  const bool northward = line.front().y == 0.0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(line[i].x, 10.0);
    EXPECT_EQ(line[i].y, northward ? 10.0 * i : 20.0 - 10.0 * i);
  }
}

TEST(SurfaceLibrary, StatisticsCountOnlyThePointsOfFaces) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  lib.twAddPntToSurface("pile", 100, 0, 50);  // far off: every face to it is longer than the limit
  lib.twSetMaxside(20.0);
  SurfaceStats s;
  ASSERT_TRUE(lib.twGetStats("pile", s));
  EXPECT_EQ(s.points, 5u);
  EXPECT_EQ(s.triangles, 4u);
  EXPECT_DOUBLE_EQ(s.maxX, 10.0);
  EXPECT_DOUBLE_EQ(s.maxZ, 3.0);
  EXPECT_NEAR(s.volumeBelowHighest, 200.0, 1e-9);
}

TEST(SurfaceLibrary, StatisticsColoursAndNeighbourRings) {
  SurfaceLibrary lib;
  MakeStockpile(lib);
  SurfaceStats s;
  ASSERT_TRUE(lib.twGetStats("pile", s));
  EXPECT_EQ(s.points, 5u);
  EXPECT_EQ(s.triangles, 4u);
  EXPECT_EQ(s.edges, 8u);
  EXPECT_DOUBLE_EQ(s.maxZ, 3.0);
  EXPECT_NEAR(s.planArea, 100.0, 1e-9);
  EXPECT_NEAR(s.surfaceArea, 4 * 0.5 * 10 * std::hypot(5.0, 3.0), 1e-9);
  EXPECT_NEAR(s.maxSlope, std::atan2(3.0, 5.0) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(s.volumeAboveLowest, 100.0, 1e-9);
  EXPECT_NEAR(s.volumeBelowHighest, 200.0, 1e-9);
  EXPECT_FALSE(lib.twGetStats("none", s));

  std::vector<int> colours;
  ASSERT_TRUE(lib.twGetFaceColorList("pile", colours));
  EXPECT_EQ(colours.size(), 4u);

  int count = 0;
  std::vector<double> xs, ys, zs;
  std::vector<int> nb, ends;
  lib.twAddListStart("pile");  // current surface again
  MakeStockpile(lib);
  ASSERT_TRUE(lib.twCallTri());
  ASSERT_TRUE(lib.twGetPointsCurrentSurface(count, xs, ys, zs, nb, ends));
  ASSERT_EQ(count, 5);
  for (int i = 0; i < count; ++i) {
    if (xs[i] != 5.0) continue;
    const int from = i == 0 ? 0 : ends[i - 1];
    ASSERT_EQ(ends[i] - from, 4);
    for (int k = 0; k < 4; ++k) {  // counter-clockwise around the centre
      const int a = nb[from + k], b = nb[from + (k + 1) % 4];
      EXPECT_GT((xs[a] - 5) * (ys[b] - 5) - (ys[a] - 5) * (xs[b] - 5), 0);
    }
  }
}

}  // namespace
