#include "platform/scene/render.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <random>
#include <string_view>

using namespace scene;

namespace {

/// A window of 100 x 100 pixels that shows world 0..100 from above, one pixel per unit.
struct View {
  Scene scene;
  Key view = scene.CreateSegment("/driver/window");
  QSize size{100, 100};
  View() {
    scene.OpenByKey(view);
    Camera camera;
    camera.target = {50, 50, 0};
    camera.position = {50, 50, 500};
    camera.fieldWidth = camera.fieldHeight = 100;
    scene.SetCamera(camera);
    scene.SetColourByValue("windows", Qt::white);
    scene.Close();
  }
  QImage Draw(RenderOptions options = {}) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    options.antialias = false;
    Render(scene, view, painter, size, options);
    return image;
  }
};

}  // namespace

TEST(Render, InheritedColourVisibilityAndColourLock) {
  View v;
  v.scene.OpenByKey(v.view);
  v.scene.SetColourByValue("lines", Qt::red);
  const Key locked = v.scene.OpenSegment("locked");
  v.scene.SetColourByValue("lines", Qt::gray);
  v.scene.SetRenderingOptions("attribute lock=color");
  v.scene.OpenSegment("inner");
  v.scene.SetColourByValue("lines", Qt::green);  // Held back by the lock above.
  v.scene.InsertPolyline(std::vector<Vec3>{{10, 20, 0}, {90, 20, 0}});
  v.scene.Close();
  v.scene.Close();
  v.scene.OpenSegment("plain");
  v.scene.InsertPolyline(std::vector<Vec3>{{10, 60, 0}, {90, 60, 0}});
  v.scene.Close();
  v.scene.OpenSegment("hidden");
  v.scene.SetVisibility("lines=off");
  v.scene.InsertPolyline(std::vector<Vec3>{{10, 80, 0}, {90, 80, 0}});
  v.scene.Close();
  v.scene.Close();
  QImage image = v.Draw();
  EXPECT_EQ(image.pixelColor(50, 80), QColor(Qt::gray));
  EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::white));
  v.scene.OpenByKey(locked);
  v.scene.UnsetColourLock();
  v.scene.Close();
  image = v.Draw();
  EXPECT_EQ(image.pixelColor(50, 80), QColor(Qt::green));
}

TEST(Render, StylesGiveTheirLookAndOwnSettingsWin) {
  View v;
  const Key style = v.scene.CreateSegment("?style library/red lines");
  v.scene.OpenByKey(style);
  v.scene.SetColourByValue("lines", Qt::red);
  v.scene.SetLineWeight(1);
  v.scene.Close();
  v.scene.OpenByKey(v.view);
  v.scene.OpenSegment("a");
  v.scene.Style(style);
  v.scene.InsertPolyline(std::vector<Vec3>{{10, 50, 0}, {90, 50, 0}});
  v.scene.Close();
  v.scene.OpenSegment("b");
  v.scene.Style(style);
  v.scene.SetColourByValue("lines", Qt::blue);
  v.scene.InsertPolyline(std::vector<Vec3>{{50, 10, 0}, {50, 40, 0}});
  v.scene.Close();
  v.scene.Close();
  const QImage image = v.Draw();
  EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::blue));
}

TEST(Render, ArcsSurviveCollinearPointsAndMeetingEnds) {
  const auto straight = ArcPoints({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, 16);
  EXPECT_EQ(straight.size(), 3u);
  const auto around = ArcPoints({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, false, 16);
  ASSERT_EQ(around.size(), 17u);
  for (const Vec3& p : around) EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, 1e-9);
  EXPECT_EQ(ArcPoints({5, 5, 0}, {5, 5, 0}, {5, 5, 0}, false, 16).size(), 1u);
  // A quarter circle from east to north through north-east stays on the short way.
  const auto quarter = ArcPoints({1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, false, 8);
  for (const Vec3& p : quarter) EXPECT_GE(p.x, -1e-9);
  // A circle with three points on it closes.
  const auto circle = ArcPoints({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, true, 32);
  EXPECT_NEAR(circle.front().x, circle.back().x, 1e-9);
  EXPECT_NEAR(circle.front().y, circle.back().y, 1e-9);
}

TEST(Render, DrawCallbacksSeeDevicePointsAndMayDrawTheStandardWay) {
  View v;
  v.scene.OpenByKey(v.view);
  v.scene.OpenSegment("arrow");
  v.scene.SetCallback("draw dc polyline = arrow");
  v.scene.InsertPolyline(std::vector<Vec3>{{10, 50, 0}, {90, 50, 0}});
  v.scene.Close();
  v.scene.Close();
  RenderOptions options;
  std::vector<QPointF> seen;
  options.polylineCallbacks["arrow"] = [&](DevicePolyline& d) {
    seen = d.points;
    d.drawStandard();
  };
  const QImage image = v.Draw(options);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], QPointF(90, 50));
  EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black));
}

TEST(Render, ATinyGridSpacingDrawsWithoutHanging) {
  View v;
  v.scene.OpenByKey(v.view);
  v.scene.InsertGrid({0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}, 0, 0);
  v.scene.InsertGrid({0, 0, 0}, {1e-6, 0, 0}, {0, 1e-6, 0}, 100000000, 100000000);
  v.scene.InsertGrid({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0, 0);
  v.scene.Close();
  const QImage image = v.Draw();
  EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black)) << "the 10-unit grid shows";
}

TEST(Render, ShellsHideFartherFacesAndTakeFaceColours) {
  View v;
  v.scene.OpenByKey(v.view);
  v.scene.SetVisibility("edges=off");
  const std::vector<Vec3> points{{20, 20, 10}, {80, 20, 10}, {80, 80, 10}, {20, 80, 10},
                                 {20, 20, 0},  {80, 20, 0},  {80, 80, 0},  {20, 80, 0}};
  // The lower face comes second but lies farther from the eye above.
  const std::vector<int> faces{4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
  const Key shell = v.scene.InsertShell(points, faces);
  v.scene.EditItem(shell)->faceColours = {Qt::blue, Qt::red};
  v.scene.Close();
  EXPECT_EQ(v.Draw().pixelColor(50, 50), QColor(Qt::blue));
}

namespace {

/// A surface as the map shows one: a grid of `cells` by `cells` squares of two triangles over -10..110 (it
/// runs out of the window on every side) with gentle relief, and the awkward faces that real surfaces hold:
/// corners with undefined elevations, faces of no area, a quad, a hole entry and a face with a bad index.
struct Surface {
  std::vector<Vec3> points;
  std::vector<int> faces;
  std::vector<QColor> colours;

  explicit Surface(int cells) {
    const auto at = [cells](int i, int j) { return i * (cells + 1) + j; };
    for (int i = 0; i <= cells; ++i)
      for (int j = 0; j <= cells; ++j) {
        const double x = -10 + 120.0 * j / cells, y = -10 + 120.0 * i / cells;
        points.push_back({x, y, 5 * std::sin(x / 9) * std::cos(y / 13)});
      }
    // Elevations that were never measured still draw, far below the rest.
    for (int k = 7; k < static_cast<int>(points.size()); k += 97) points[k].z = -99999999.0;
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        faces.insert(faces.end(), {3, at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        faces.insert(faces.end(), {3, at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      }
    faces.insert(faces.end(), {3, at(2, 2), at(2, 2), at(3, 3)});            // Two corners the same.
    faces.insert(faces.end(), {3, at(4, 1), at(4, 2), at(4, 3)});            // Three in a row.
    faces.insert(faces.end(), {-3, at(5, 5), at(5, 6), at(6, 6)});           // A hole: not drawn.
    faces.insert(faces.end(), {3, at(6, 1), at(6, 2), 1 << 30});             // An index past the points.
    faces.insert(faces.end(), {4, at(1, 1), at(1, 4), at(4, 4), at(4, 1)});  // A quad over the grid.
    // Slivers whose long edges cross the whole window, as along a surface's hull.
    faces.insert(faces.end(), {3, at(0, 0), at(cells, cells), at(cells, cells - 1)});
    faces.insert(faces.end(), {3, at(0, cells), at(cells, 1), at(cells, 0)});
    faces.insert(faces.end(), {3, at(0, cells / 3), at(cells, cells / 2), at(cells - 1, cells / 2)});
    // Every fifth face has a colour of its own; the rest take the segment's.
    for (std::size_t f = 0; f < faces.size() / 4; f += 5) {
      colours.resize(f + 1, QColor(Qt::transparent));
      colours[f] = QColor::fromHsv(static_cast<int>(f * 37 % 360), 200, 200);
    }
    for (QColor& c : colours)
      if (c == QColor(Qt::transparent)) c = QColor(Qt::darkGreen);
  }
};

/// The surface drawn plainly, as the painter's algorithm states it: every face a polygon of its own, far
/// faces first, each filled and outlined in turn.
QImage PlainDrawing(const Surface& surface, const Camera& camera, QSize size, bool faces, bool edges, bool antialias) {
  const QColor face(Qt::darkGreen), edge(Qt::blue);
  const Projector p(camera, size);
  std::vector<QPointF> pixels;
  std::vector<double> depths;
  for (const Vec3& v : surface.points) {
    double d = 0;
    pixels.push_back(p.ToPixels(v, &d));
    depths.push_back(d);
  }
  struct Face {
    double depth;
    QPolygonF polygon;
    QColor colour;
  };
  std::vector<Face> drawn;
  std::size_t number = 0;
  for (std::size_t i = 0; i < surface.faces.size(); i += 1 + std::abs(surface.faces[i])) {
    const int n = surface.faces[i];
    if (n < 0) continue;
    Face f{0, {}, number < surface.colours.size() ? surface.colours[number] : face};
    ++number;
    bool valid = true;
    for (int j = 1; j <= n; ++j) {
      const int index = surface.faces[i + j];
      if (index >= static_cast<int>(pixels.size())) valid = false;
      if (!valid) break;
      f.polygon << pixels[index];
      f.depth += depths[index] / n;
    }
    if (valid && f.polygon.boundingRect().intersects(QRectF(QPointF(0, 0), size))) drawn.push_back(f);
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  for (const Face& f : drawn) {
    painter.setPen(edges ? QPen(edge, 1) : faces ? QPen(f.colour, 1) : QPen(Qt::NoPen));
    painter.setBrush(faces ? QBrush(f.colour) : QBrush(Qt::NoBrush));
    painter.drawPolygon(f.polygon);
  }
  return image;
}

/// How many pixels differ between two pictures of one size.
int Differing(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

}  // namespace

TEST(Render, SurfacesDrawAsTheirFacesOneByOneFarFirst) {
  Camera above;
  above.target = {50, 50, 0};
  above.position = {50, 50, 500};
  above.fieldWidth = above.fieldHeight = 100;
  // Looking in from low down the south side, so that hills hide the faces behind them.
  Camera oblique;
  oblique.target = {50, 50, 0};
  oblique.position = {50, -60, 40};
  oblique.up = {0, 0, 1};
  oblique.fieldWidth = oblique.fieldHeight = 90;
  oblique.projection = Projection::Perspective;
  struct Case {
    const char* what;
    int cells;
    const Camera& camera;
    const char* visibility;
    bool antialias;
  } cases[] = {
      {"small, from above", 12, above, "faces=on,edges=on", false},
      {"small, antialiased", 12, above, "faces=on,edges=on", true},
      {"faces alone", 12, above, "faces=on,edges=off", false},
      {"edges alone", 12, above, "faces=off,edges=on", true},
      {"hills hiding faces", 30, oblique, "faces=on,edges=on", false},
      // Faces of less than a pixel, as on a surface of a million faces seen whole.
      {"large, from above", 220, above, "faces=on,edges=on", false},
      {"large, antialiased", 220, above, "faces=on,edges=on", true},
      {"large, hills hiding faces", 220, oblique, "faces=on,edges=on", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Surface surface(c.cells);
    View v;
    v.scene.OpenByKey(v.view);
    v.scene.SetCamera(c.camera);
    v.scene.OpenSegment("ground");
    v.scene.SetVisibility(c.visibility);
    v.scene.SetColourByValue("faces", Qt::darkGreen);
    v.scene.SetColourByValue("edges", Qt::blue);
    const Key shell = v.scene.InsertShell(surface.points, surface.faces);
    v.scene.EditItem(shell)->faceColours = surface.colours;
    v.scene.Close();
    v.scene.Close();
    QImage image(v.size, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      RenderOptions options;
      options.antialias = c.antialias;
      Render(v.scene, v.view, painter, v.size, options);
    }
    const QImage plain = PlainDrawing(surface, c.camera, v.size, std::string_view(c.visibility).starts_with("faces=on"),
                                      std::string_view(c.visibility).ends_with("edges=on"), c.antialias);
    // The same picture to the last pixel, antialiased edges too.
    EXPECT_EQ(Differing(image, plain), 0);
  }
}

TEST(Select, NearestFirstWithRelatedItemsAndOnlySelectableOnes) {
  View v;
  v.scene.OpenByKey(v.view);
  const Key a = v.scene.InsertMarker({50, 50, 0});
  const Key b = v.scene.InsertMarker({53, 50, 0});
  v.scene.OpenSegment("off");
  v.scene.SetSelectability("markers=off");
  v.scene.InsertMarker({51, 50, 0});
  v.scene.Close();
  const Key line = v.scene.InsertPolyline(std::vector<Vec3>{{0, 48, 0}, {100, 48, 0}});
  v.scene.Close();
  auto hits = SelectAtPoint(v.scene, v.view, v.size, {50.5, 50}, 5, 5);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].item, a);
  EXPECT_EQ(hits[1].item, line);
  EXPECT_EQ(hits[2].item, b);
  EXPECT_NEAR(hits[1].point.x, 50.5, 1e-9) << "the nearest point of the line";
  EXPECT_EQ(SelectAtPoint(v.scene, v.view, v.size, {50.5, 50}, 5, 0).size(), 1u);
  EXPECT_TRUE(SelectAtPoint(v.scene, v.view, v.size, {10, 10}, 5, 5).empty());
  const auto inside = SelectInArea(v.scene, v.view, v.size, QRectF(QPointF(55, 45), QPointF(45, 55)));
  EXPECT_EQ(inside.size(), 2u) << "both selectable markers, not the line that runs out of the area";
}

TEST(Select, ManyItemsInOneSegmentArePickedThroughTheIndex) {
  View v;
  v.scene.OpenByKey(v.view);
  Key wanted = kNoKey;
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      const Key key = v.scene.InsertMarker({double(i), double(j), 0});
      if (i == 30 && j == 70) wanted = key;
    }
  v.scene.Close();
  const auto hits = SelectAtPoint(v.scene, v.view, v.size, {30.2, 30}, 0.5, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].item, wanted);
  // A point added after the index was built is found too.
  v.scene.OpenByKey(v.view);
  const Key late = v.scene.InsertMarker({30.5, 69.5, 0});
  v.scene.Close();
  EXPECT_EQ(SelectAtPoint(v.scene, v.view, v.size, {30.5, 30.5}, 0.1, 0).at(0).item, late);
}

TEST(Select, APickOnADenseMapFindsWhatAWalkOfEveryItemFinds) {
  // The same random markers, texts and lines twice: as they are, and under a modelling transform that moves
  // nothing but makes the pick measure every item from the item table.
  View indexed, walked;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 100), step(-3, 3);
  std::vector<std::array<double, 4>> lines;
  std::vector<std::array<double, 2>> markers;
  for (int i = 0; i < 400; ++i) markers.push_back({at(random), at(random)});
  for (int i = 0; i < 800; ++i) {
    const double x = at(random), y = at(random);
    lines.push_back({x, y, x + step(random), y + step(random)});
  }
  for (View* v : {&indexed, &walked}) {
    v->scene.OpenByKey(v->view);
    if (v == &walked) v->scene.SetModelling(Matrix4{});
    v->scene.OpenSegment("markers");
    for (const auto& m : markers) v->scene.InsertMarker({m[0], m[1], 0});
    v->scene.Close();
    v->scene.OpenSegment("lines");
    for (const auto& l : lines) v->scene.InsertPolyline(std::vector<Vec3>{{l[0], l[1], 0}, {l[2], l[3], 0}});
    // Texts and lines of three points, which the index measures from the item table.
    for (std::size_t i = 0; i < 100; ++i) {
      const auto& m = markers[i];
      v->scene.InsertText({m[1], m[0], 0}, "T");
      const auto& l = lines[i];
      v->scene.InsertPolyline(std::vector<Vec3>{{l[1], l[0], 0}, {l[3], l[2], 0}, {l[3] + 1, l[2], 0}});
    }
    v->scene.Close();
    v->scene.Close();
  }
  const auto keys = [](const std::vector<Hit>& hits) {
    std::vector<std::tuple<double, QString, double, double, int>> found;
    for (const Hit& hit : hits)
      found.emplace_back(hit.distancePixels, TypeName(hit.type), hit.point.x, hit.point.y, hit.vertex);
    return found;
  };
  for (int i = 0; i < 200; ++i) {
    const QPointF pixel(at(random), at(random));
    for (const int related : {0, 5, 50}) {
      const auto a = SelectAtPoint(indexed.scene, indexed.view, indexed.size, pixel, 6, related);
      const auto b = SelectAtPoint(walked.scene, walked.view, walked.size, pixel, 6, related);
      ASSERT_EQ(keys(a), keys(b)) << pixel.x() << " " << pixel.y() << " related " << related;
    }
  }
}

TEST(Select, IndexedPicksMatchAWalkOfEveryItemWithTiesHiddenItemsAndChanges) {
  // Twice the same scene: as it is, and under a modelling transform that moves nothing but makes every pick
  // walk all items. Keys are handed out in the same order, so both name the same items alike.
  View indexed, walked;
  struct Keys {
    Key points, lines, hidden, fixed, extra;
    std::vector<Key> lattice;
  };
  const auto build = [](View& v, bool walk) {
    Keys k;
    v.scene.OpenByKey(v.view);
    if (walk) v.scene.SetModelling(Matrix4{});
    k.points = v.scene.OpenSegment("points");
    // A lattice of 5 over the view, with a second and third point on (30, 30): ties broken by the tree.
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) k.lattice.push_back(v.scene.InsertMarker({5.0 * i, 5.0 * j, 0}));
    v.scene.InsertMarker({30, 30, 0});
    v.scene.InsertMarker({30, 30, 0});
    v.scene.Close();
    k.lines = v.scene.OpenSegment("lines");
    for (int i = 0; i < 40; ++i)
      v.scene.InsertPolyline(std::vector<Vec3>{{2.5 * i, 12.5, 0}, {2.5 * i + 2, 12.5 + (i % 3), 0}});
    v.scene.InsertPolyline(std::vector<Vec3>{{0, 30, 0}, {100, 30, 0}});  // through the tied points
    v.scene.InsertPolyline(std::vector<Vec3>{{60, 60, 0}, {70, 61, 0}, {80, 60, 0}});
    v.scene.InsertText({30, 30, 0}, "T");
    v.scene.Close();
    // Points that a walk passes: a hidden layer, and one that shows but takes no picks.
    k.hidden = v.scene.OpenSegment("hidden");
    v.scene.SetVisibility("markers=off");
    for (int i = 0; i < 40; ++i) v.scene.InsertMarker({30 + 0.1 * i, 30, 0});
    v.scene.Close();
    k.fixed = v.scene.OpenSegment("fixed");
    v.scene.SetSelectability("markers=off");
    for (int i = 0; i < 40; ++i) v.scene.InsertMarker({50, 50 + 0.1 * i, 0});
    v.scene.Close();
    // A second layer of the same points as the lattice: ties across segments.
    k.extra = v.scene.OpenSegment("extra");
    for (int i = 0; i < 40; ++i) v.scene.InsertMarker({5.0 * (i % 20), 5.0 * (i / 20), 0});
    v.scene.Close();
    v.scene.Close();
    return k;
  };
  const Keys a = build(indexed, false), b = build(walked, true);
  ASSERT_EQ(a.lattice, b.lattice);
  const QPointF taps[] = {{30, 70},   {30.4, 70.2}, {32.5, 67.5}, {0, 100},   {100, 0},    {0, 0},
                          {50, 50},   {50, 48},     {31, 70},     {25, 87.5}, {-2, 50},    {102, 102},
                          {61, 39.5}, {70, 40},     {1, 87.5},    {12.5, 50}, {37.5, 62.5}};
  const auto same = [&](const char* when) {
    for (const QPointF& tap : taps)
      for (const int related : {0, 1, 5}) {
        std::vector<std::tuple<Key, double, int>> x, y;
        for (const Hit& hit : SelectAtPoint(indexed.scene, indexed.view, indexed.size, tap, 6, related))
          x.emplace_back(hit.item, hit.distancePixels, hit.vertex);
        for (const Hit& hit : SelectAtPoint(walked.scene, walked.view, walked.size, tap, 6, related))
          y.emplace_back(hit.item, hit.distancePixels, hit.vertex);
        ASSERT_EQ(x, y) << when << ": " << tap.x() << " " << tap.y() << " related " << related;
      }
  };
  same("as built");
  // (30, 30) lies at pixel (30, 70): the lattice point first, then the two inserted after it.
  const auto tied = SelectAtPoint(indexed.scene, indexed.view, indexed.size, {30, 70}, 6, 2);
  ASSERT_EQ(tied.size(), 3u);
  EXPECT_EQ(tied[0].item, a.lattice[6 * 21 + 6]);
  EXPECT_GT(tied[1].item, tied[2].item) << "inserted earlier, ranked first";
  // Items inserted after the first pick, a few and then many; then some deleted.
  for (View* v : {&indexed, &walked}) {
    v->scene.OpenByKey(v == &indexed ? a.points : b.points);
    v->scene.InsertMarker({30, 30, 0});
    v->scene.InsertMarker({31, 30.5, 0});
    v->scene.Close();
  }
  same("after an insert");
  for (View* v : {&indexed, &walked}) {
    v->scene.OpenByKey(v == &indexed ? a.points : b.points);
    for (int i = 0; i < 200; ++i) v->scene.InsertMarker({0.5 * i, 50 + 0.05 * i, 0});
    v->scene.Close();
  }
  same("after many inserts");
  for (const Keys* k : {&a, &b}) {
    Scene& scene = k == &a ? indexed.scene : walked.scene;
    EXPECT_TRUE(scene.Delete(k->lattice[6 * 21 + 6]));
    EXPECT_TRUE(scene.Delete(k->lattice[0]));
  }
  same("after a delete");
}

// A face pattern hatches a polygon's faces below it, leaving the window showing between the hatch lines;
// unset again, the faces are solid.
TEST(Render, AFacePatternHatchesPolygonsUntilUnset) {
  View v;
  v.scene.OpenByKey(v.view);
  const Key zone = v.scene.OpenSegment("zone");
  v.scene.SetVisibility("faces=on,edges=off");
  v.scene.SetColourByValue("faces", Qt::blue);
  v.scene.InsertPolygon(std::vector<Vec3>{{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}});
  v.scene.Close();
  v.scene.Close();
  const auto countBlue = [](const QImage& image) {
    int blue = 0;
    for (int y = 20; y < 80; ++y)
      for (int x = 20; x < 80; ++x) blue += image.pixel(x, y) == QColor(Qt::blue).rgb();
    return blue;
  };
  EXPECT_EQ(countBlue(v.Draw()), 60 * 60) << "solid";
  v.scene.OpenByKey(zone);
  v.scene.SetFacePattern("//");
  v.scene.Close();
  const int hatched = countBlue(v.Draw());
  EXPECT_GT(hatched, 0);
  EXPECT_LT(hatched, 60 * 60 / 2) << "hatched";
  v.scene.OpenByKey(zone);
  v.scene.UnsetFacePattern();
  v.scene.Close();
  EXPECT_EQ(countBlue(v.Draw()), 60 * 60);
}
