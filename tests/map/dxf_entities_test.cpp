#include "dxf_fixture.h"

using scene::ItemType;

namespace {

std::string Num(double v) { return Sprintf("%f", v); }

/// A POLYLINE with its vertices (x, y, z, bulge) and its SEQEND.
std::string Polyline(const char* layer, int flags, std::initializer_list<std::array<double, 4>> vertices,
                     const std::string& seqend = "") {
  std::string out = Pairs({{0, "POLYLINE"}, {8, layer}, {66, "1"}, {70, std::to_string(flags).c_str()}});
  for (const auto& v : vertices)
    out += Pairs({{0, "VERTEX"},
                  {8, layer},
                  {10, Num(v[0]).c_str()},
                  {20, Num(v[1]).c_str()},
                  {30, Num(v[2]).c_str()},
                  {42, Num(v[3]).c_str()}});
  return out + Pairs({{0, "SEQEND"}, {8, layer}}) + seqend;
}

std::string Arc(double cx, double cy, double r, double start, double end) {
  return Pairs({{0, "ARC"},
                {8, "A"},
                {10, Num(cx).c_str()},
                {20, Num(cy).c_str()},
                {30, "0"},
                {40, Num(r).c_str()},
                {50, Num(start).c_str()},
                {51, Num(end).c_str()}});
}

std::vector<std::array<double, 3>> StoredPoints(DxfFixture& f, const scene::Item& item) {
  std::vector<std::array<double, 3>> out;
  const auto o = f.model.Origin();
  if (item.type == ItemType::Polyline) {
    int count = 0;
    std::vector<double> points(3 * item.points.size());
    EXPECT_TRUE(f.model.Store().ShowPolyline(item.key, &count, points.data()));
    for (int i = 0; i < count; ++i)
      out.push_back({points[3 * i] + o[0], points[3 * i + 1] + o[1], points[3 * i + 2] + o[2]});
  } else if (item.type == ItemType::Arc) {
    double p[3][3];
    EXPECT_TRUE(f.model.Store().ShowArc(item.key, p[0], p[1], p[2]));
    for (auto& q : p) out.push_back({q[0] + o[0], q[1] + o[1], q[2] + o[2]});
  } else {
    for (const scene::Vec3& p : item.points) out.push_back(f.World(p));
  }
  return out;
}

void ExpectNear(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << what << " coordinate " << i;
}

}  // namespace

TEST(DxfEntities, DrawsLinesPointsAndTextsOnTheirLayers) {
  DxfFixture f;
  const std::string entities =
      Line("A", 0, 0, 0.005, 0) + Line("Undeclared", 100, 200, 110, 200) +
      Pairs({{0, "POINT"}, {8, "A"}, {10, "5"}, {20, "6"}, {30, "7"}}) +
      Pairs({{0, "POINT"}, {8, "A"}, {67, "1"}, {10, "9"}, {20, "9"}}) +
      Pairs({{0, "TEXT"}, {8, "A"}, {62, "1"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, "45%%d and %%p"}}) +
      Pairs({{0, "TEXT"}, {8, "A"}, {10, "1"}, {20, "3"}, {1, "  "}});
  ASSERT_EQ(f.ReadText(Drawing(LayerTable(Layer("A", "1")), entities)), 1);
  const auto a = f.LayerItems("A");
  ASSERT_EQ(a.size(), 3u);  // The short line and the paper-space point are not drawn.
  EXPECT_EQ(a[0]->type, ItemType::Marker);
  ExpectNear(StoredPoints(f, *a[0])[0], {5, 6, 7}, 1e-9, "point");
  EXPECT_EQ(a[1]->text, QString::fromUtf8("45° and %%p"));
  EXPECT_EQ(a[2]->text, "?");
  EXPECT_TRUE(f.scene.Subsegments(f.layers.Find("A")->segment).empty());  // A text keeps its layer's colour.

  const auto undeclared = f.LayerItems("Undeclared");
  ASSERT_EQ(undeclared.size(), 1u);
  EXPECT_EQ(f.scene.AttributesOf(f.layers.Find("Undeclared")->segment).colour[int(scene::Kind::Lines)]->index, 0);
}

TEST(DxfEntities, GivesAnEntityColourItsOwnSubsegment) {
  DxfFixture f;
  ASSERT_EQ(f.ReadText(Drawing(LayerTable(Layer("A", "1")),
                               Line("A", 0, 0, 1, 1, "3") + Line("A", 0, 0, 2, 2, "256") + Line("A", 0, 0, 3, 3, "7") +
                                   Line("A", 0, 0, 4, 4, "999") + Line("A", 0, 0, 5, 5, "3"))),
            1);
  const scene::Key layer = f.layers.Find("A")->segment;
  EXPECT_EQ(f.Items(layer, "geometry").size(), 1u);
  std::vector<int> colours;
  std::size_t items = 0;
  for (scene::Key sub : f.scene.Subsegments(layer)) {
    colours.push_back(f.scene.AttributesOf(sub).colour[int(scene::Kind::Lines)]->index);
    items += f.Items(sub, "geometry").size();
  }
  EXPECT_EQ(colours, (std::vector<int>{3, 0}));  // 7 and 999 both become the foreground on a white map.
  EXPECT_EQ(items, 4u);
}

TEST(DxfEntities, DrawsArcsAndCirclesInFullPrecision) {
  DxfFixture f;
  const std::string entities =
      Arc(4000000, 5000000, 10, 350, 10) + Arc(0, 0, 10, 10, 10.05) + Arc(0, 0, 0.00001, 0, 90);
  ASSERT_EQ(f.ReadText(Drawing("", entities)), 1);
  const auto arcs = f.LayerItems("A");
  ASSERT_EQ(arcs.size(), 1u);
  const auto p = StoredPoints(f, *arcs[0]);
  ExpectNear(p[0], {4000000 + 10 * std::cos(-10 * M_PI / 180), 5000000 + 10 * std::sin(-10 * M_PI / 180), 0}, 1e-6,
             "start");
  ExpectNear(p[1], {4000010, 5000000, 0}, 1e-6, "through 0 degrees");
  DxfFixture g;
  ASSERT_EQ(
      g.ReadText(Drawing(
          "", Pairs({{0, "CIRCLE"}, {8, "C"}, {10, "512345.678"}, {20, "4012345.678"}, {30, "3"}, {40, "0.25"}}))),
      1);
  const auto circles = g.LayerItems("C");
  ASSERT_EQ(circles.size(), 1u);
  const auto c = StoredPoints(g, *circles[0]);
  ExpectNear(c[0], {512345.928, 4012345.678, 3}, 1e-6, "east");
  ExpectNear(c[1], {512345.678, 4012345.928, 3}, 1e-6, "north");
  ExpectNear(c[2], {512345.428, 4012345.678, 3}, 1e-6, "west");
}

TEST(DxfEntities, DrawsAnArcAllTheWayRoundAsItsCircle) {
  DxfFixture f;
  ASSERT_EQ(f.ReadText(Drawing("", Arc(1000, 2000, 5, 0, 360) + Arc(1000, 2000, 7, -90, 270))), 1);
  const auto items = f.LayerItems("A");
  ASSERT_EQ(items.size(), 2u);
  const double radius[2] = {5, 7};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(items[i]->type, ItemType::Circle);
    const auto p = StoredPoints(f, *items[i]);
    ExpectNear(p[0], {1000 + radius[i], 2000, 0}, 1e-3, "east");
    ExpectNear(p[1], {1000, 2000 + radius[i], 0}, 1e-3, "north");
    ExpectNear(p[2], {1000 - radius[i], 2000, 0}, 1e-3, "west");
  }
}

TEST(DxfEntities, DrawsPolylinesWithTheirBulges) {
  const struct {
    const char* name;
    std::string polyline;
    std::vector<std::pair<ItemType, std::vector<std::array<double, 3>>>> drawn;
  } cases[] = {
      {"closed",
       Polyline("P", 1, {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}}),
       {{ItemType::Polyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}}}},
      {"closed of two",
       Polyline("P", 1, {{0, 0, 0, 0}, {10, 0, 0, 0}}),
       {{ItemType::Polyline, {{0, 0, 0}, {10, 0, 0}}}}},
      {"closed of two by half circles",
       Polyline("P", 1, {{0, 0, 0, 1}, {2, 0, 0, 1}}),
       {{ItemType::Arc, {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}}}, {ItemType::Arc, {{2, 0, 0}, {1, 1, 0}, {0, 0, 0}}}}},
      {"a half circle",
       Polyline("P", 0, {{0, 0, 0, 1}, {2, 0, 0, 0}}),
       {{ItemType::Arc, {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}}}}},
      {"clockwise half circle",
       Polyline("P", 0, {{0, 0, 0, -1}, {2, 0, 0, 0}}),
       {{ItemType::Arc, {{2, 0, 0}, {1, 1, 0}, {0, 0, 0}}}}},
      {"runs and an arc keep the elevation",
       Polyline("P", 8, {{0, 0, 5, 0}, {10, 0, 5, 1}, {10, 10, 5, 0}, {0, 10, 5, 0}}),
       {{ItemType::Polyline, {{0, 0, 5}, {10, 0, 5}}},
        {ItemType::Arc, {{10, 0, 5}, {15, 5, 5}, {10, 10, 5}}},
        {ItemType::Polyline, {{10, 10, 5}, {0, 10, 5}}}}},
      // 4 atan(0.0002) is 0.046 degrees, too slight an arc to draw: the segment stays straight, one run with
      // the segments beside it, and none of the line goes missing.
      {"a bulge too slight for an arc",
       Polyline("P", 0, {{0, 0, 0, 0}, {100, 0, 0, 0.0002}, {200, 0, 0, 0}, {200, 50, 0, 0}}),
       {{ItemType::Polyline, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 50, 0}}}}},
      {"a bulge on the last vertex is ignored",
       Polyline("P", 0, {{0, 0, 0, 0}, {3, 0, 0, 1}}),
       {{ItemType::Polyline, {{0, 0, 0}, {3, 0, 0}}}}},
      {"a mesh", Polyline("P", 16, {{0, 0, 0, 0}, {3, 0, 0, 0}}), {}},
      // The SEQEND that ends an INSERT's attributes finds no vertices left.
      {"a later SEQEND",
       Polyline("P", 0, {{0, 0, 0, 0}, {3, 0, 0, 0}}, Pairs({{0, "SEQEND"}, {8, "P"}})),
       {{ItemType::Polyline, {{0, 0, 0}, {3, 0, 0}}}}},
  };
  for (const auto& c : cases) {
    DxfFixture f;
    ASSERT_EQ(f.ReadText(Drawing("", c.polyline)), 1) << c.name;
    const auto items = f.LayerItems("P");
    ASSERT_EQ(items.size(), c.drawn.size()) << c.name;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->type, c.drawn[i].first) << c.name;
      const auto points = StoredPoints(f, *items[i]);
      ASSERT_EQ(points.size(), c.drawn[i].second.size()) << c.name;
      for (std::size_t k = 0; k < points.size(); ++k) ExpectNear(points[k], c.drawn[i].second[k], 1e-9, c.name);
    }
  }
}

TEST(DxfEntities, DrawsNothingForTheEntitiesItDoesNotRead) {
  DxfFixture f;
  const std::string entities =
      Pairs({{0, "INSERT"}, {8, "X"}, {2, "BLOCK"}, {10, "1"}, {20, "1"}, {66, "1"}}) +
      Pairs({{0, "ATTRIB"}, {8, "X"}, {1, "v"}, {0, "SEQEND"}, {8, "X"}}) +
      Pairs({{0, "SOLID"}, {8, "X"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}}) +
      Pairs({{0, "3DFACE"}, {8, "X"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}}) +
      Pairs({{0, "LWPOLYLINE"}, {8, "X"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}) +
      Pairs({{0, "ELLIPSE"}, {8, "X"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {40, "0.5"}}) +
      Pairs({{0, "MTEXT"}, {8, "X"}, {10, "0"}, {20, "0"}, {1, "text"}}) +
      Pairs({{0, "SPLINE"}, {8, "X"}, {10, "0"}, {20, "0"}}) + Pairs({{0, "SHAPE"}, {8, "X"}, {2, "S"}, {10, "0"}}) +
      Polyline("X", 64, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  ASSERT_EQ(f.ReadText(Drawing("", entities)), 1);
  ASSERT_TRUE(f.layers.Find("X"));
  EXPECT_TRUE(f.LayerItems("X").empty());
}

TEST(DxfEntities, AnEntityThatIsNotReadStillMakesItsLayerForTheEntitiesAfterIt) {
  DxfFixture f;
  const std::string entities = Pairs({{0, "LWPOLYLINE"}, {8, "Plines"}, {90, "2"}, {10, "0"}, {20, "0"}}) +
                               Pairs({{0, "INSERT"}, {8, "Blocks"}, {2, "B"}, {10, "1"}, {20, "1"}}) +
                               Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}});
  ASSERT_EQ(f.ReadText(Drawing("", entities)), 1);
  ASSERT_TRUE(f.layers.Find("Plines"));
  EXPECT_TRUE(f.LayerItems("Plines").empty());
  ASSERT_TRUE(f.layers.Find("Blocks"));
  EXPECT_EQ(f.LayerItems("Blocks").size(), 1u) << "the line that names no layer lies on the layer before it";
  EXPECT_FALSE(f.layers.Find("0"));
}
