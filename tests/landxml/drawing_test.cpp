#include "landxml/reader.h"
#include "map/model.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

struct Map {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  scene::Key segment = 0;
  Map() {
    scene.OpenByKey(model.GetModelKey());
    segment = scene.OpenSubsegment("alignment");
  }
  ~Map() {
    while (scene.OpenCount() > 0) scene.Close();
  }
  [[nodiscard]] std::vector<const scene::Item*> Items() const {
    std::vector<const scene::Item*> items;
    for (scene::Key key : scene.Contents(segment, scene::Filter::Parse("geometry")))
      if (const scene::Item* item = scene.ItemOf(key)) items.push_back(item);
    return items;
  }
};

}  // namespace

TEST(Drawing, AnAlignmentDrawsItsLineCurveAndSpiral) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line><Line><Start>100 0</Start><End>100 0</End></Line>
      <Spiral length="40" radiusStart="INF" radiusEnd="200" rot="cw"><Start>100 0</Start>
        <PI>126.680648305873 0</PI><End>139.960018514246 1.33238125535835</End></Spiral>
      <Spiral length="40" radiusStart="300" radiusEnd="200" rot="cw"><Start>100 0</Start>
        <PI>126.680648305873 0</PI><End>139.960018514246 1.33238125535835</End></Spiral>
      <Curve rot="cw"><Start>0 0</Start><Center>0 100</Center><End>100 100</End></Curve>
      <Curve rot="cw"><Start>0 0</Start><Center>0 100</Center><End>0 100</End></Curve>
      </CoordGeom></Alignment></Alignments></LandXML>)"),
                               document));
  Map map;
  document.FindAlignment("A")->DrawGeometry(map.model, 10);
  const auto items = map.Items();
  ASSERT_EQ(items.size(), 3u) << "a line of no length, a spiral between two curves and a curve ending on its "
                                 "centre are not drawn";
  EXPECT_EQ(items[0]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->points.size(), 11u) << "ten segments for a resolution of 10";
  EXPECT_EQ(items[2]->type, scene::ItemType::Arc);
}

namespace {

struct Vertex : QLMFigureVertex {
  Pnt point;
  int kind = 0;
  Vertex* next = nullptr;
  const QLMFigureVertex* Previous() const override { return nullptr; }
  const QLMFigureVertex* Next() const override { return next; }
  Pnt Point() const override { return point; }
  int Kind() const override { return kind; }
  bool FigureClosed() const override { return false; }
  const QLMFigureVertex* FigureFirst() const override { return nullptr; }
  const QLMFigureVertex* FigureLast() const override { return nullptr; }
};

/// A figure of vertices at (northing, easting) with the kinds of the segments that end at them.
std::vector<Vertex> Figure(std::initializer_list<std::tuple<double, double, int>> vertices) {
  std::vector<Vertex> figure(vertices.size());
  std::size_t i = 0;
  for (const auto& [northing, easting, kind] : vertices) {
    figure[i].point.northing = northing;
    figure[i].point.easting = easting;
    figure[i].kind = kind;
    ++i;
  }
  for (i = 0; i + 1 < figure.size(); ++i) figure[i].next = &figure[i + 1];
  return figure;
}

}  // namespace

TEST(FigureGeometry, FiguresBecomeLinesAndArcsTheShortOrTheLongWay) {
  const struct {
    std::vector<Vertex> figure;
    std::vector<ElementKind> kinds;
    double length;
  } cases[] = {
      {Figure({{0, 0, 0}, {10, 0, 6}, {20, 0, 6}, {30, 0, 0}, {40, 0, 0}}), {ElementKind::Line}, 10},
      {Figure({{0, 0, 0}, {0, 10, 1}}), {ElementKind::Line}, 10},
      // About the centre (0, 10) from (0, 0) to (10, 10): a quarter the short way, three quarters the long.
      {Figure({{0, 0, 0}, {0, 10, 1}, {10, 10, 0}}), {ElementKind::Curve}, 5 * M_PI},
      {Figure({{0, 0, 0}, {0, 10, 2}, {10, 10, 0}}), {ElementKind::Curve}, 15 * M_PI},
      {Figure({{0, 0, 0}, {10, 10, 3}, {0, 20, 0}, {0, 30, 0}}),
       {ElementKind::Curve, ElementKind::Line},
       10 * M_PI + 10},
  };
  for (const auto& c : cases) {
    CoordGeomQV geometry;
    geometry.BuildFromFigure(&c.figure.front());
    std::vector<ElementKind> kinds;
    for (const auto& element : geometry.GeomList()) kinds.push_back(element->kind());
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_NEAR(geometry.getLength(), c.length, 1e-9);
  }
}
