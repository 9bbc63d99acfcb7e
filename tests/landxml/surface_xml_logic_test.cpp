#include "landxml/surface_xml_logic.h"

#include "landxml/design_elements.h"
#include "platform/surface/surface_library.h"

#include <gtest/gtest.h>

#include <set>

namespace lx {
namespace {

struct Fixture {
  Definition definition;
  Faces* faces = nullptr;

  Fixture(const std::vector<std::tuple<std::uint32_t, double, double, double>>& points,
          const std::vector<std::array<std::uint32_t, 3>>& triangles) {
    auto pnts = std::make_unique<LXPnts>();
    for (const auto& [id, e, n, z] : points) {
      LXP p;
      p.id = id;
      p.easting = e;
      p.northing = n;
      p.elevation = z;
      p.loaded = true;
      pnts->points.emplace(id, p);
    }
    definition.setPnts(std::move(pnts));
    auto list = std::make_unique<Faces>();
    for (const auto& t : triangles) {
      Face f;
      f.vertices = {t[0], t[1], t[2], 0};
      f.count = 3;
      list->Flist.push_back(f);
    }
    faces = list.get();
    definition.getFaces().SetAt(QString(), std::move(list));
  }

  /// Triangulates the points with the breaklines given and returns the missing face edges as id pairs.
  std::vector<std::pair<std::int64_t, std::int64_t>> Missing(SurfaceLibrary& lib, bool* matched = nullptr) {
    CSurfaceXmlLogic logic;
    for (const auto& [id, p] : definition.getPnts()->points) logic.AddPoint(id, p.easting, p.northing, p.elevation);
    lib.twCallTri();
    int count = 0;
    std::vector<double> xs, ys, zs;
    std::vector<int> nb, ends;
    lib.twGetPointsCurrentSurface(count, xs, ys, zs, nb, ends);
    const bool ok = logic.MatchVertices(count, xs.data(), ys.data(), zs.data());
    if (matched) *matched = ok;
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    if (!ok) return out;
    EXPECT_EQ(logic.AddTriangulationEdges(count, nb.data(), ends.data(), nullptr), 1);
    const int n = logic.AddMissingFaceEdges(definition, nullptr);
    EXPECT_EQ(n, logic.ExtraEdgeCount());
    for (int j = 0; j < n; ++j)
      out.emplace_back(logic.GetExtraEdge(j).first->m_nId, logic.GetExtraEdge(j).second->m_nId);
    return out;
  }

  void Load(SurfaceLibrary& lib) {
    lib.twAddListStart("s");
    for (const auto& [id, p] : definition.getPnts()->points) lib.twAddListPnt(p.easting, p.northing, p.elevation);
    lib.twAddListEnd();
  }
};

TEST(SurfaceFacePreservation, FileFacesBecomeEdgesOfTheRebuiltSurface) {
  // A flat kite whose file faces use the long diagonal 1-3; the Delaunay triangulation takes 2-4.
  Fixture f({{1, 0, 0, 0}, {2, 10, -1, 1}, {3, 20, 0, 2}, {4, 10, 1, 3}}, {{1, 2, 3}, {1, 3, 4}});
  SurfaceLibrary lib;
  f.Load(lib);
  const auto missing = f.Missing(lib);
  ASSERT_EQ(missing, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}}));
  lib.twAddBrkListStart_multiple("s", 1000);
  for (const auto& [a, b] : missing) {
    const LXP& p = f.definition.getPnts()->points.at(static_cast<std::uint32_t>(a));
    const LXP& q = f.definition.getPnts()->points.at(static_cast<std::uint32_t>(b));
    lib.twAddBrkListPnt_multiple(1, p.easting, p.northing, p.elevation, 1000);
    lib.twAddBrkListPnt_multiple(0, q.easting, q.northing, q.elevation, 1000);
  }
  lib.twAddBrkListEnd_multiple();
  EXPECT_TRUE(f.Missing(lib).empty());
}

TEST(SurfaceFacePreservation, EachMissingEdgeOnceLowerIdFirst) {
  // Faces in both corner orders sharing an edge, one naming a point that does not exist, ids a multiple of
  // 65536 apart.
  Fixture f({{5, 0, 0, 0}, {65541, 10, 0, 0}, {9, 10, 10, 0}, {2, 0, 10, 0}},
            {{5, 65541, 2}, {2, 65541, 5}, {5, 2, 9}, {5, 9, 777}});
  SurfaceLibrary lib;
  f.Load(lib);
  std::set<std::pair<std::int64_t, std::int64_t>> seen;
  for (const auto& e : f.Missing(lib)) EXPECT_TRUE(seen.insert(e).second);
  for (const auto& [a, b] : seen) EXPECT_LT(a, b);
}

TEST(SurfaceFacePreservation, DuplicatePointsStillPair) {
  // Point 6 repeats point 2's position: the library keeps one vertex, and faces through either id pair.
  Fixture f({{1, 0, 0, 0}, {2, 10, -1, 1}, {3, 20, 0, 2}, {4, 10, 1, 3}, {6, 10, -1, 1}}, {{1, 2, 4}, {6, 3, 4}});
  SurfaceLibrary lib;
  f.Load(lib);
  bool matched = false;
  const auto missing = f.Missing(lib, &matched);
  EXPECT_TRUE(matched);
  EXPECT_TRUE(missing.empty());  // the library's diagonal 2-4 is the file's
}

TEST(SurfaceFacePreservation, DifferentCountsPairNothing) {
  CSurfaceXmlLogic logic;
  logic.AddPoint(1, 0, 0, 0);
  logic.AddPoint(2, 1, 0, 0);
  const double xs[] = {0}, ys[] = {0}, zs[] = {0};
  EXPECT_FALSE(logic.MatchVertices(1, xs, ys, zs));
  EXPECT_EQ(logic.PointById(1), nullptr);
  EXPECT_EQ(logic.VertexByLibraryIndex(0), nullptr);
}

}  // namespace
}  // namespace lx
