#include "landxml/reader.h"
#include "map/model.h"

#include "drawn_document.h"
#include "support/linked_vertex.h"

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
  /// What was drawn in the segment itself.
  [[nodiscard]] std::vector<const scene::Item*> Items() const {
    std::vector<const scene::Item*> items;
    for (scene::Key key : scene.Contents(segment, scene::Filter::Parse("geometry")))
      if (const scene::Item* item = scene.ItemOf(key)) items.push_back(item);
    return items;
  }
  /// What was drawn under the segment, its subsegments' items in drawing order included.
  [[nodiscard]] std::vector<const scene::Item*> AllItems() const {
    std::vector<const scene::Item*> items;
    Collect(segment, items, nullptr);
    return items;
  }
  [[nodiscard]] std::vector<scene::Key> ItemKeys() const {
    std::vector<const scene::Item*> items;
    std::vector<scene::Key> keys;
    Collect(segment, items, &keys);
    return keys;
  }
  void Collect(scene::Key at, std::vector<const scene::Item*>& items, std::vector<scene::Key>* keys) const {
    for (scene::Key key : scene.Contents(at, scene::Filter::Parse("geometry"))) {
      if (scene.IsSegment(key)) {
        Collect(key, items, keys);
      } else if (const scene::Item* item = scene.ItemOf(key)) {
        items.push_back(item);
        if (keys) keys->push_back(key);
      }
    }
  }
  /// The element that a pick on an item finds: the nearest segment above it that carries one.
  [[nodiscard]] const Object* Picked(scene::Key item) const {
    for (scene::Key at = scene.ParentOf(item); at != scene::kNoKey; at = scene.ParentOf(at))
      if (const std::uintptr_t value = scene.UserValue(at, 0)) return reinterpret_cast<const Object*>(value);
    return nullptr;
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
  const auto items = map.AllItems();
  ASSERT_EQ(items.size(), 3u) << "a line of no length, a spiral between two curves and a curve ending on its "
                                 "centre are not drawn";
  EXPECT_EQ(items[0]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->points.size(), 11u) << "ten segments for a resolution of 10";
  EXPECT_EQ(items[2]->type, scene::ItemType::Arc);
}

TEST(Drawing, AnAlignmentDrawsItsChainWhereItsBareGeometryDrawsOnlyItsLine) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(R"(<LandXML><CgPoints name="G"><CgPoint name="A">0 0</CgPoint>
      <CgPoint name="B">100 0</CgPoint><CgPoint name="C">100 100</CgPoint></CgPoints>
      <Alignments name="R"><Alignment name="X" staStart="0"><CoordGeom><Line><Start>0 -50</Start><End>0 0</End></Line>
      <Chain>A B C</Chain></CoordGeom></Alignment></Alignments></LandXML>)"),
                               document));
  const AlignmentQV* alignment = document.FindAlignment("X");
  ASSERT_NE(alignment, nullptr);
  Map withChain;
  alignment->DrawGeometry(withChain.model, 10);
  EXPECT_EQ(withChain.AllItems().size(), 3u) << "the line, then the chain's two legs";
  Map bare;
  alignment->FirstCoordGeom()->DrawGeometry(bare.model, 10);
  EXPECT_EQ(bare.AllItems().size(), 1u) << "a geometry alone draws no chain";
}

TEST(Drawing, APickOnAnAlignmentFindsTheElementBelowItsCoordGeomAndAlignment) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line>
      <Curve rot="cw"><Start>100 0</Start><Center>100 100</Center><End>200 100</End></Curve>
      </CoordGeom></Alignment></Alignments></LandXML>)"),
                               document));
  const AlignmentQV* alignment = document.FindAlignment("A");
  Map map;
  alignment->DrawGeometry(map.model, 10);
  const auto keys = map.ItemKeys();
  ASSERT_EQ(keys.size(), 2u);
  const ElementKind kinds[] = {ElementKind::Line, ElementKind::Curve};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Object* picked = map.Picked(keys[i]);
    ASSERT_NE(picked, nullptr) << i;
    EXPECT_EQ(picked, alignment->GetElement(static_cast<int>(i)));
    EXPECT_EQ(picked->kind(), kinds[i]);
    // The map's pick hands on an element whose CoordGeom lies in a CoordGeom list held by an alignment.
    ASSERT_NE(picked->parent(), nullptr);
    EXPECT_EQ(picked->parent()->kind(), ElementKind::CoordGeom);
    ASSERT_NE(picked->parent()->parent(), nullptr);
    EXPECT_EQ(picked->parent()->parent()->kind(), ElementKind::CoordgeomCollection);
    EXPECT_EQ(picked->parent()->parent()->parent(), alignment);
    QString text;
    picked->getHUDInfo(text);
    EXPECT_TRUE(text.startsWith("Alignment: A")) << text.toStdString();
  }
}

namespace {

using Vertex = LinkedVertex;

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

namespace {

// 200 of line due north; PVIs (0, 100), a 40 parabola at (100, 102), (200, 100).
constexpr char kProfiledRoad[] = R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="1000">
    <CoordGeom><Line><Start>0 0</Start><End>200 0</End></Line></CoordGeom>
    <Profile name="P"><ProfAlign name="FG"><PVI>1000 100</PVI><ParaCurve length="40">1100 102</ParaCurve>
    <PVI>1200 100</PVI></ProfAlign></Profile>
    <CrossSects><CrossSect sta="1050"><CrossSectSurf name="FG"><PntList2D>-5 99 0 100 5 99</PntList2D>
      <PntList2D>7 98 9 97</PntList2D></CrossSectSurf></CrossSect>
      <CrossSect sta="1300"><CrossSectSurf name="FG"><PntList2D>0 1</PntList2D></CrossSectSurf></CrossSect>
    </CrossSects></Alignment></Alignments></LandXML>)";

struct ProfiledRoad {
  LXDocQV document;
  AlignmentQV* alignment = nullptr;
  ProfAlignQV* vertical = nullptr;
  ProfiledRoad() {
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kProfiledRoad), document));
    alignment = document.FindAlignment("A");
    if (alignment) vertical = alignment->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG");
  }
};

}  // namespace

TEST(Drawing, TheProfileGraphRunsThroughTangentsAndCurveWithItsAxes) {
  ProfiledRoad road;
  ASSERT_NE(road.vertical, nullptr);
  Map map;
  road.vertical->DrawGraph(map.model, 10, 255);
  EXPECT_EQ(road.vertical->GraphStationMin(), 1000);
  EXPECT_EQ(road.vertical->GraphStationMax(), 1200);
  EXPECT_EQ(road.vertical->GraphElevationMin(), 100);
  EXPECT_NEAR(road.vertical->GraphElevationMax(), 101.8, 1e-9) << "the vertex of the parabola";

  const auto items = map.Items();
  ASSERT_EQ(items.size(), 3u) << "tangent, curve, tangent";
  const struct { double fromStation, toStation; } stretches[] = {{1000, 1080}, {1080, 1120}, {1120, 1200}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(items[i]->points.size(), 49u) << "48 steps";
    EXPECT_NEAR(items[i]->points.front().x, stretches[i].fromStation, 1e-3);
    EXPECT_NEAR(items[i]->points.back().x, stretches[i].toStation, 1e-3);
  }
  EXPECT_NEAR(items[1]->points[24].y, 1018, 1e-2) << "elevation 101.8 at the PVI, ten times exaggerated";

  const scene::Key axis = map.scene.FindSubsegment(map.segment, "axis");
  ASSERT_NE(axis, scene::kNoKey);
  const auto axes = map.scene.Contents(axis, scene::Filter::Parse("geometry"));
  ASSERT_EQ(axes.size(), 2u);
  const scene::Item* along = map.scene.ItemOf(axes[0]);
  EXPECT_NEAR(along->points[1].x, 1200, 1e-3);
  EXPECT_NEAR(along->points[1].y, 1000, 1e-3);
  const scene::Item* up = map.scene.ItemOf(axes[1]);
  EXPECT_NEAR(up->points[1].y, 1018, 1e-2);
}

TEST(Drawing, TheVerticalAlignmentDrawsIn3DWithMarkersAtTangentEnds) {
  ProfiledRoad road;
  ASSERT_NE(road.vertical, nullptr);
  Map map;
  road.vertical->setSegmentKey(map.segment);
  road.vertical->DrawOnMap(map.model, 10);
  int polylines = 0, markers = 0;
  const double originZ = map.model.Origin()[2];
  for (const scene::Item* item : map.Items()) {
    if (item->type == scene::ItemType::Polyline) {
      ++polylines;
      EXPECT_EQ(item->points.size(), 11u);
      for (const auto& p : item->points) {
        EXPECT_GE(p.z + originZ, 100 - 1e-3);
        EXPECT_LE(p.z + originZ, 101.8 + 1e-3);
      }
    } else if (item->type == scene::ItemType::Marker) {
      ++markers;
    }
  }
  EXPECT_EQ(polylines, 3);
  EXPECT_EQ(markers, 4) << "both ends of both tangents";
  map.scene.Close();
  road.vertical->DrawOnMap(map.model, 10);
  EXPECT_EQ(map.Items().size(), 7u) << "drawing again replaces the old drawing";

  ProfAlignQV single;
  single.PVIElements().AddTail(std::make_unique<PVIQV>());
  single.setSegmentKey(map.segment);
  map.scene.Close();
  single.DrawOnMap(map.model, 10);
  EXPECT_EQ(map.Items().size(), 7u) << "one PVI draws nothing";
}

TEST(Drawing, TheDesignDrawsEachVerticalAlignmentIn3DInsideItsAlignment) {
  DrawnDocument drawn;
  ASSERT_TRUE(drawn.Read(kProfiledRoad));
  LXDocQV& document = drawn.document;
  const scene::Scene& scene = drawn.scene;
  document.DrawDesign(10);
  AlignmentQV* alignment = document.FindAlignment("A");
  ASSERT_NE(alignment, nullptr);
  ProfAlignQV* vertical = alignment->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG");
  ASSERT_NE(vertical->segmentKey(), 0) << "the drawing of the design reaches the vertical alignment";
  EXPECT_EQ(scene.ParentOf(scene.ParentOf(vertical->segmentKey())), alignment->segmentKey());
  EXPECT_EQ(scene.UserValue(vertical->segmentKey(), 0),
            reinterpret_cast<std::uintptr_t>(static_cast<Object*>(vertical)));
  const double originZ = drawn.model.Origin()[2];
  int polylines = 0;
  for (scene::Key key : scene.Contents(vertical->segmentKey(), scene::Filter::Parse("geometry"))) {
    const scene::Item* item = scene.ItemOf(key);
    if (!item || item->type != scene::ItemType::Polyline) continue;
    ++polylines;
    for (const auto& p : item->points) EXPECT_NEAR(p.z + originZ, 100.9, 0.9 + 1e-3);
  }
  EXPECT_EQ(polylines, 3) << "tangent, curve, tangent";

  document.DrawDesign(10);
  EXPECT_EQ(scene.Contents(vertical->segmentKey(), scene::Filter::Parse("geometry")).size(), 7u)
      << "drawing the design again replaces the line and its markers";
}

TEST(Drawing, ACrossSectionDrawsItsProfileAndItsLineOnThePlan) {
  ProfiledRoad road;
  ASSERT_NE(road.alignment, nullptr);
  CrossSectsQV* sections = road.alignment->GetCrossSects();
  const CrossSectSurfQV* surface = sections->GetSections().GetAt(0)->GetSurfaces()->GetHead();
  ASSERT_NE(surface, nullptr);
  double offsetMin = 0, offsetMax = 0, elevationMin = 0, elevationMax = 0;
  ASSERT_TRUE(surface->CalcMinMax(offsetMin, offsetMax, elevationMin, elevationMax));
  EXPECT_EQ(offsetMin, -5);
  EXPECT_EQ(offsetMax, 9);
  EXPECT_EQ(elevationMin, 97);
  EXPECT_EQ(elevationMax, 100);

  Map map;
  map.model.Settings().loadBitmap = [](int) {
    QImage image(4, 4, QImage::Format_RGB888);
    image.fill(Qt::black);
    return image;
  };
  surface->DrawSection(map.model, 2, false);
  int polylines = 0, images = 0;
  for (const scene::Item* item : map.Items()) {
    if (item->type == scene::ItemType::Polyline) {
      ++polylines;
      EXPECT_NEAR(item->points.front().y, polylines == 1 ? 198 : 196, 1e-3) << "elevations doubled";
    }
  }
  for (scene::Key key : map.scene.Contents(map.segment, scene::Filter::Parse("images")))
    if (map.scene.ItemOf(key)) ++images;
  EXPECT_EQ(polylines, 2) << "one polyline for each point list";
  EXPECT_EQ(images, 5) << "a picture at every vertex";

  Map plan;
  surface->DrawPlanLine(plan.model);
  const auto items = plan.Items();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0]->points.size(), 5u);
  const auto origin = plan.model.Origin();
  EXPECT_NEAR(items[0]->points[0].x + origin[0], -5, 1e-3) << "five to the left of the centre line";
  EXPECT_NEAR(items[0]->points[0].y + origin[1], 50, 1e-3);
  Map nothing;
  sections->GetSections().GetAt(1)->GetSurfaces()->GetHead()->DrawPlanLine(nothing.model);
  EXPECT_TRUE(nothing.Items().empty()) << "a cross section beyond the alignment has no plan line";

  sections->CreateSectionsSegment(map.model, "sections", 255);
  ASSERT_NE(sections->segmentKey(), 0);
  EXPECT_EQ(map.scene.NameOf(sections->segmentKey()), "sections");
}
