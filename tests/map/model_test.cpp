#include "map_fixture.h"

using scene::ItemType;
using scene::Key;

TEST(MapModel, TakesTheLocalOriginFromTheFirstDefinedPoint) {
  const struct {
    const char* name;
    std::vector<std::array<double, 3>> points;  // Converted in turn; the last one is checked.
    std::array<double, 3> local;
  } cases[] = {
      {"no elevation on the first point", {{1000, 2000, kUndefined}, {1001, 2002, 100}}, {1, 2, 100}},
      {"undefined easting does not set it", {{kUndefined, 5, 5}, {10, 20, 30}, {11, 22, 33}}, {1, 2, 3}},
      {"an undefined elevation is local 0", {{10, 20, 30}, {11, 21, kUndefined}}, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    MapFixture f;
    std::array<double, 3> p{};
    for (auto point : c.points) {
      p = point;
      f.model.ToLocal(p.data());
    }
    EXPECT_EQ(p, c.local) << c.name;
  }
  MapFixture f;
  double first[3] = {500, 600, 7};
  f.model.ToLocal(first);
  f.model.Reset();
  double next[3] = {100, 100, 1};
  f.model.ToLocal(next);
  EXPECT_EQ(f.model.Origin(), (std::array<double, 3>{100, 100, 1})) << "a reset takes a new origin";
  f.model.ToLocal(nullptr);
}

TEST(MapModel, FloatPointsKeepTheUndefinedMarker) {
  MapFixture f;
  const float undefined = static_cast<float>(kUndefined);
  float unplaced[3] = {undefined, 5, 5};
  f.model.ToLocalFloat(unplaced);
  float first[3] = {1000, 2000, undefined};
  f.model.ToLocalFloat(first);
  EXPECT_EQ(f.model.Origin(), (std::array<double, 3>{1000, 2000, 0})) << "an undefined easting sets no origin";
  EXPECT_EQ(first[2], 0.0f) << "an undefined elevation is local 0";
}

TEST(MapModel, BuildsTheStyleLibrary) {
  MapFixture f;
  const scene::Attributes& nocode = f.scene.AttributesOf(f.scene.FindSegment("?style library/fcode/nocode"));
  EXPECT_EQ(nocode.markerSymbol, ".");
  EXPECT_EQ(nocode.colour[static_cast<int>(scene::Kind::Markers)]->index, 255);
  EXPECT_EQ(f.scene.AttributesOf(f.scene.FindSegment("?style library/layers/0")).markerSymbol, "x");
  EXPECT_EQ(f.scene.AttributesOf(f.scene.FindSegment("?style library/mapfont")).fontPixels, 9);
  const scene::Attributes& hud = f.scene.AttributesOf(f.scene.FindSegment("?style library/hudfont"));
  EXPECT_EQ(hud.fontPixels, 12);
  EXPECT_EQ(hud.textAlignment, "<^");
}

TEST(MapModel, InkSkipsPointsWithinAMillimetreUntilRestarted) {
  MapFixture f;
  f.OpenElement();
  const Key line = f.model.InkXYZ(0, 0, 0, 0);
  EXPECT_EQ(f.model.InkXYZ(0.0005, 0, 0, 0), 0);
  EXPECT_EQ(f.model.InkXYZ(0.002, 0, 0, 0), line);
  EXPECT_EQ(f.scene.ItemOf(line)->points.size(), 2u);
  f.model.RestartInk();
  const Key again = f.model.InkXYZ(0.002, 0, 0, 0);
  EXPECT_NE(again, line) << "after a restart the same position starts a new line";
  f.CloseElement();
}

TEST(MapModel, UndefinedElevationsOfLinesAreWorldZeroAndOfTextsTheOrigin) {
  MapFixture f;
  f.OpenElement();
  double origin[3] = {100, 200, 50};
  f.model.ToLocal(origin);
  const Pnt a = P(110, 210), b = P(120, 220);
  const Key line = f.model.InkLine(&a, &b, 1);
  const QString label = "A";
  const Key text = f.model.InsertTextXYZ(110, 210, kUndefined, &label);
  EXPECT_EQ(f.model.InsertTextXYZ(1, 1, 1, nullptr), 0);
  f.CloseElement();
  EXPECT_EQ(f.scene.ItemOf(line)->points[0], (scene::Vec3{10, 10, -50}));
  EXPECT_EQ(f.scene.ItemOf(text)->points[0], (scene::Vec3{10, 10, 0}));
}

TEST(MapModel, ArcsAndCirclesFallBackOnCollinearPoints) {
  MapFixture f;
  f.OpenElement();
  const Pnt a = P(0, 0, 0), b = P(10, 0, 0), c = P(20, 0, 0), d = P(10, 10, 0);
  const Key straight = f.model.InsertArcThroughPnts(&a, &b, &c);
  EXPECT_EQ(f.scene.ItemOf(straight)->type, ItemType::Polyline);
  EXPECT_EQ(f.scene.ItemOf(straight)->points.size(), 3u);
  EXPECT_EQ(f.scene.ItemOf(f.model.InsertArcThroughPnts(&a, &d, &c))->type, ItemType::Arc);
  float p1[3] = {0, 0, 0}, p2[3] = {1, 1, 0}, p3[3] = {2, 2, 0};
  EXPECT_EQ(f.model.InsertCircle(p1, p2, p3, 0), 0);
  float q3[3] = {2, 0, 0};
  EXPECT_NE(f.model.InsertCircle(p1, p2, q3, 0), 0);
  // Azimuths of 359.9995 and 0.0004 differ by almost 360: an arc, as the rule is written.
  const Pnt n0 = P(0, 0, 0), n1 = P(-0.0000087, 1, 0), n2 = P(-0.0000087 + 0.000007, 2, 0);
  EXPECT_EQ(f.scene.ItemOf(f.model.InsertArcThroughPnts(&n0, &n1, &n2))->type, ItemType::Arc);
  f.CloseElement();
}

TEST(MapModel, TurnDirectionIsTheSignOfTheTurn) {
  const Pnt o = P(0, 0), north = P(0, 10), east = P(10, 0);
  EXPECT_EQ(QLMModel::TurnDirection(&o, &north, &east), 1);
  EXPECT_EQ(QLMModel::TurnDirection(&o, &east, &north), 0);
  EXPECT_EQ(QLMModel::TurnDirection(&o, &north, &north), 0);
}

TEST(MapModel, CaptureModeFeedsTheSurfaceInsteadOfDrawing) {
  MapFixture f;
  const Key element = f.OpenElement();
  f.model.SetSurfaceCapture(true);
  f.model.SetNewBreakline(1);
  const Pnt a = P(1, 2, 3), b = P(4, 5, 6);
  EXPECT_EQ(f.model.InkPoint(&a, 1), 0);
  EXPECT_EQ(f.model.InkLine(&a, &b, 1), 0);
  f.model.SetSurfaceCapture(false);
  f.CloseElement();
  EXPECT_TRUE(f.Items(element).empty());
  ASSERT_EQ(f.breaklinePoints.size(), 3u);
  EXPECT_EQ(f.breaklinePoints[0], "1 1 2 3 1000") << "world coordinates, a new breakline";
  EXPECT_EQ(f.breaklinePoints[1], "1 1 2 3 1000") << "every line starts a new breakline";
  EXPECT_EQ(f.breaklinePoints[2], "0 4 5 6 1000");
}

TEST(MapModel, AStoredMarkerReadsBackItsExactPosition) {
  MapFixture f;
  f.OpenElement();
  double origin[3] = {500000, 10000000, 0};
  f.model.ToLocal(origin);
  const Key key = f.model.InsertStoredMarker(500000.1234567, 10000123.4567891, 12.3456789, 1);
  f.CloseElement();
  double e = 0, n = 0, z = 0;
  ASSERT_TRUE(dblprec_showMarker(key, &e, &n, &z));
  EXPECT_DOUBLE_EQ(e + 500000, 500000.1234567);
  EXPECT_DOUBLE_EQ(n + 10000000, 10000123.4567891);
  EXPECT_DOUBLE_EQ(z, 12.3456789);
}

TEST(BitmapMarkers, EachLayerCachesOneImageAndMarksAccumulate) {
  MapFixture f;
  const Pnt a = P(10, 20, kUndefined, "7"), b = P(11, 21, 5);
  f.model.InsertBitmapMarker(&a, 3175, 0, 1, nullptr, 1);
  const QString title = "Centre";
  f.model.InsertBitmapMarker(&b, 521, 0, 0, &title, 1);
  f.model.InsertBitmapMarker(&b, 3176, 13, 0, nullptr, 1);
  f.model.InsertBitmapMarker(&b, 3177, 14, 0, nullptr, 1);
  f.model.InsertBitmapMarker(&b, 0, 5, 1, &title, 1);  // A bitmap that cannot be loaded draws nothing.
  EXPECT_EQ(f.model.MarkerLayerBitmap(0), 521);
  EXPECT_EQ(f.model.MarkerLayerBitmap(13), 3176);
  const Key first = f.Workarea("markers/0/3175");
  const Key second = f.Workarea("markers/0/521");
  ASSERT_NE(first, scene::kNoKey);
  ASSERT_NE(second, scene::kNoKey);
  const auto marks = f.Items(first);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->type, ItemType::Image);
  EXPECT_EQ(marks[0]->image.pixelColor(0, 0), QColor(Qt::white)) << "foreground pixels take the background";
  EXPECT_EQ(marks[1]->text, "    7");
  EXPECT_EQ(marks[1]->points[0].z, 0) << "an undefined elevation is world 0";
  const Key titleSegment = f.scene.FindSubsegment(second, "title");
  ASSERT_EQ(f.Items(titleSegment).size(), 1u);
  EXPECT_EQ(f.Items(titleSegment)[0]->text, "  Centre");
  EXPECT_EQ(f.scene.AttributesOf(titleSegment).textAlignment, "<^");
  EXPECT_EQ(f.Workarea("markers/14"), scene::kNoKey);
  EXPECT_TRUE(f.Items(f.Workarea("markers/5"), "geometry").empty());
  EXPECT_EQ(f.scene.OpenCount(), 0) << "every segment opened was closed";

  f.model.InsertBitmapMarker(&b, 3186, 7, 0, nullptr, 1);
  f.model.InsertBitmapMarker(&b, 3187, 8, 0, nullptr, 1);
  f.model.ClearBitmapMarkers(7);
  EXPECT_TRUE(f.scene.Subsegments(f.Workarea("markers/7")).empty());
  EXPECT_FALSE(f.Items(f.Workarea("markers/8/3187")).empty());
  f.model.ClearBitmapMarkers(-1);
  for (int layer = 0; layer < QLMModel::kMarkerLayers; ++layer)
    EXPECT_TRUE(f.scene.Subsegments(f.Workarea(QString("markers/%1").arg(layer))).empty()) << layer;
}

TEST(BitmapMarkers, ImageMarkersDecodeOncePerBitmap) {
  MapFixture f;
  EXPECT_EQ(f.model.GetImageSize(600), (std::array<int, 2>{0, 0}));
  const Key element = f.OpenElement();
  const Pnt named = P(1, 1, kUndefined, "BS");
  f.model.InsertImageMarker(&named, 600, 1);
  f.model.InsertImageMarkerXYZ(2, 2, 2, 600, 1);
  f.model.InsertImageMarker(&named, 0, 1);
  f.CloseElement();
  EXPECT_EQ(f.model.GetImageSize(600), (std::array<int, 2>{4, 3}));
  const auto items = f.Items(element);
  ASSERT_EQ(items.size(), 4u) << "name, image; image; name only where the bitmap is missing";
  EXPECT_EQ(items[0]->text, "    BS");
  EXPECT_EQ(items[1]->type, ItemType::Image);
  EXPECT_EQ(items[3]->type, ItemType::Text);
}
