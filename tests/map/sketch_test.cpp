#include "map_fixture.h"

#include "platform/survey/computations.h"

using scene::ItemType;
using scene::Key;

TEST(ConstructionLines, GroupsShareTheirLastLookAndClearApart) {
  MapFixture f;
  const Pnt a = P(0, 0, 1), b = P(10, 0, 1), c = P(10, 10, 1);
  f.model.DrawConstructionLine(&a, &b, 3, 1, 3);
  f.model.DrawConstructionLine(&b, &c, 4, 2, 3);
  f.model.DrawConstructionLine(&a, &c, 5, 8, 5);
  f.model.DrawConstructionLine(&a, &c, 6, 0, 0);
  EXPECT_EQ(f.model.DrawConstructionLine(&a, nullptr, 5, 8, 5), 0);
  const Key group3 = f.Workarea("constructionlines/3"), group5 = f.Workarea("constructionlines/5");
  EXPECT_EQ(f.scene.AttributesOf(group3).linePattern, "....");
  EXPECT_EQ(f.scene.AttributesOf(group3).colour[static_cast<int>(scene::Kind::Lines)]->index, 4);
  EXPECT_EQ(f.scene.AttributesOf(group5).lineWeight, 2.0);
  EXPECT_EQ(f.Items(group3).size(), 2u);
  f.model.ClearConstructionLines(3);
  EXPECT_TRUE(f.Items(group3).empty());
  EXPECT_EQ(f.scene.AttributesOf(group3).linePattern, "....") << "a group keeps its attributes";
  EXPECT_EQ(f.Items(group5).size(), 1u);
  f.model.ClearConstructionLines(0);
  EXPECT_EQ(f.Workarea("constructionlines/5"), scene::kNoKey);
  EXPECT_TRUE(f.Items(f.Workarea("constructionlines")).empty());
  EXPECT_EQ(f.scene.OpenCount(), 0);
}

TEST(ConstructionLines, AnArcEndWithoutElevationCountsAsZero) {
  MapFixture f;
  double origin[3] = {0, 0, 0};
  f.model.ToLocal(origin);
  const Pnt start = P(0, 10, 20), centre = P(0, 0, 0), end = P(10, 0);
  const Key arc = f.model.DrawConstructionArc(&start, &centre, &end, 0, 1, 1, 2);
  const scene::Item* item = f.scene.ItemOf(arc);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->type, ItemType::Arc);
  EXPECT_FLOAT_EQ(item->points[1].z, 10) << "the mean of 20 and 0";
  EXPECT_NEAR(item->points[1].x, 10 / std::sqrt(2.0), 1e-4) << "the short way, through north-east";
  const Pnt onArc = P(10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 3);
  const scene::Item* through =
      f.scene.ItemOf(f.model.DrawConstructionArcThroughPoint(&start, &onArc, &end, 0, 1, 1, 2));
  ASSERT_NE(through, nullptr);
  EXPECT_FLOAT_EQ(through->points[1].z, 10);
}

TEST(Sketches, ResetRemoveAndRecreate) {
  MapFixture f;
  const Key cogo = f.model.ResetSketchSegment("cogo");
  const Key stake = f.model.ResetSketchSegment("stake/out");  // A tool name is one name, never a path.
  EXPECT_EQ(f.scene.NameOf(stake), "stake/out");
  const Pnt a = P(0, 0), b = P(5, 5);
  f.model.DrawSketchLine(cogo, &a, &b, 1, "----", 1, 1);
  f.model.RemoveSketchSegment("never made");
  EXPECT_TRUE(f.scene.Exists(cogo));
  EXPECT_EQ(f.model.ResetSketchSegment("cogo"), cogo) << "a reset keeps the segment and empties it";
  EXPECT_TRUE(f.Items(cogo, "geometry").empty());
  f.model.RemoveSketchSegment("cogo");
  EXPECT_FALSE(f.scene.Exists(cogo));
  f.model.RemoveSketchSegment("*");
  EXPECT_FALSE(f.scene.Exists(stake));
  EXPECT_TRUE(f.scene.Exists(f.model.ResetSketchSegment("stake/out")));
}

TEST(Sketches, LinesArcsAndCirclesGetTheirOwnGroupWithLookAndArrow) {
  MapFixture f;
  const Key sketch = f.model.ResetSketchSegment("tool");
  const Pnt a = P(0, 0), b = P(10, 0);
  const Key line = f.model.DrawSketchLine(sketch, &a, &b, 2, "- -", 3, 1);
  const scene::Attributes& look = f.scene.AttributesOf(line);
  EXPECT_EQ(look.linePattern, "- -");
  EXPECT_EQ(look.lineWeight, 3);
  EXPECT_EQ(look.callbacks.at("polyline"), "arrow_line");
  EXPECT_EQ(f.Items(line)[0]->points[0].z, 0) << "undefined elevations are 0";
  EXPECT_EQ(f.model.DrawSketchLine(0, &a, &b, 2, "----", 1, 0), 0);

  const Pnt centre = P(100, 100, 0), north = P(100, 110, 0), east = P(110, 100, 0);
  const struct {
    int direction;
    double middleAzimuth;
    const char* arrow;
  } arcs[] = {{0, 45, "arrow_cw"}, {1, 225, "arrow_ccw"}};
  for (const auto& c : arcs) {
    const Key arc = f.model.DrawSketchArc(sketch, &north, &east, &centre, c.direction, 1, "----", 1, 1);
    const scene::Item* item = f.Items(arc)[0];
    ASSERT_EQ(item->type, ItemType::Arc) << c.direction;
    Pnt middle = P(item->points[1].x, item->points[1].y);
    const Pnt localCentre = P(centre.easting - f.model.Origin()[0], centre.northing - f.model.Origin()[1]);
    EXPECT_NEAR(azm(localCentre, middle), c.middleAzimuth, 1e-3) << c.direction;
    EXPECT_EQ(f.scene.AttributesOf(arc).callbacks.at("polyline"), c.arrow);
  }
  const Pnt straightMiddle = P(5, 0);
  const Key straight = f.model.DrawSketchArcThroughPoint(sketch, &a, &b, &straightMiddle, 1, "----", 1, 1);
  EXPECT_EQ(f.Items(straight)[0]->type, ItemType::Polyline);
  EXPECT_EQ(f.scene.AttributesOf(straight).callbacks.at("polyline"), "arrow_line");
  const Pnt bulge = P(5, 5);
  const Key curved = f.model.DrawSketchArcThroughPoint(sketch, &a, &b, &bulge, 1, "----", 1, 1);
  EXPECT_EQ(f.Items(curved)[0]->type, ItemType::Arc);

  EXPECT_EQ(f.model.DrawSketchCircle(sketch, &centre, 0, 1, 2, "----", 1, 1), 0);
  const Key circle = f.model.DrawSketchCircle(sketch, &centre, 5, 1, 2, "----", 1, 1);
  EXPECT_EQ(f.Items(circle)[0]->type, ItemType::Circle);
  EXPECT_EQ(f.scene.AttributesOf(circle).visible[static_cast<int>(scene::Kind::Faces)], true);
  EXPECT_EQ(f.scene.OpenCount(), 0);
}

TEST(Sketches, MarkersWithAndWithoutAContrastOutline) {
  MapFixture f;
  const Key sketch = f.model.ResetSketchSegment("tool");
  const Pnt p = P(3, 4);
  const Key plain = f.model.DrawSketchMarker(sketch, &p, 1, "()", 10, 0, 0);
  const Key outlined = f.model.DrawSketchMarker(sketch, &p, 1, "()", 10, 2, 7);
  EXPECT_EQ(f.model.DrawSketchMarker(sketch, nullptr, 1, "()", 10, 2, 7), 0);
  const Pnt undefined = P(kUndefined, 4);
  EXPECT_EQ(f.model.DrawSketchMarker(sketch, &undefined, 1, "()", 10, 2, 7), 0);
  const auto groups = f.scene.Subsegments(sketch);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(f.scene.AttributesOf(groups[0]).markerSymbol, "()");
  EXPECT_EQ(f.scene.Subsegments(groups[0]).size(), 1u);
  const auto parts = f.scene.Subsegments(groups[1]);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(f.scene.AttributesOf(parts[0]).markerSize, 10);
  EXPECT_EQ(f.scene.AttributesOf(parts[1]).markerSize, 8);
  EXPECT_EQ(f.scene.AttributesOf(parts[1]).callbacks.at("marker"), "sketch_marker_contrast");
  EXPECT_EQ(f.scene.ParentOf(outlined), parts[0]);
  EXPECT_NE(plain, outlined);
  f.model.Settings().machineType = 1947;
  const Key large = f.model.DrawSketchMarker(sketch, &p, 1, "x", 10, 2, 7);
  EXPECT_EQ(f.scene.AttributesOf(f.scene.ParentOf(large)).markerSize, 15);
}
