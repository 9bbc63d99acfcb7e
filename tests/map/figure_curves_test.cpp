#include "map_fixture.h"

#include "platform/survey/spline.h"
#include "platform/survey/station_calc.h"

#include <memory>

using scene::ItemType;
using scene::Key;

namespace {

/// A figure of vertices in a list, as the figure collection keeps them.
struct Figure {
  struct Vertex : QLMFigureVertex {
    Figure* figure = nullptr;
    int index = 0;
    Pnt point;
    int kind = 0;
    const QLMFigureVertex* Previous() const override { return index > 0 ? figure->v[index - 1].get() : nullptr; }
    const QLMFigureVertex* Next() const override {
      return index + 1 < static_cast<int>(figure->v.size()) ? figure->v[index + 1].get() : nullptr;
    }
    Pnt Point() const override { return point; }
    int Kind() const override { return kind; }
    bool FigureClosed() const override { return figure->closed; }
    const QLMFigureVertex* FigureFirst() const override { return figure->v.front().get(); }
    const QLMFigureVertex* FigureLast() const override { return figure->v.back().get(); }
  };
  std::vector<std::unique_ptr<Vertex>> v;
  bool closed = false;
  Figure(std::initializer_list<std::pair<Pnt, int>> vertices, bool isClosed = false) : closed(isClosed) {
    for (const auto& [point, kind] : vertices) {
      auto vertex = std::make_unique<Vertex>();
      vertex->figure = this;
      vertex->index = static_cast<int>(v.size());
      vertex->point = point;
      vertex->kind = kind;
      v.push_back(std::move(vertex));
    }
  }
  const QLMFigureVertex* operator[](int i) const { return v[i].get(); }
};

}  // namespace

TEST(FigureCurves, ArcsByStationStepByTheCurveResolution) {
  const struct {
    int resolution;
    std::size_t points;
  } cases[] = {{10, 11}, {96, 97}, {200, 97}, {0, 2}, {-5, 2}};
  for (const auto& c : cases) {
    MapFixture f;
    f.model.Settings().curveResolution = c.resolution;
    const Key element = f.OpenElement();
    ASSERT_EQ(f.model.InitStationCalc(1, 0, P(0, 100, 0), P(0, 0, 0), P(100, 0, 0)), 1);
    const Key line = f.model.InkArcByStation(0, 50 * std::numbers::pi);
    f.CloseElement();
    ASSERT_NE(line, 0) << c.resolution;
    EXPECT_EQ(f.scene.ItemOf(line)->points.size(), c.points) << c.resolution;
    EXPECT_EQ(f.Items(element).size(), 1u);
  }
}

TEST(FigureCurves, CapturedArcsFollowTheVertexElevations) {
  MapFixture f;
  f.model.Settings().curveResolution = 4;
  Figure byCentre({{P(0, 100, 10), 0}, {P(0, 0, 0), 1}, {P(100, 0, 30), 1}});
  f.model.SetSurfaceCapture(true);
  f.model.DrawFigureArc(byCentre[0], nullptr);
  ASSERT_EQ(f.breaklinePoints.size(), 5u);
  const auto field = [&](int point, int index) { return f.breaklinePoints[point].split(' ')[index].toDouble(); };
  EXPECT_EQ(field(0, 0), 1) << "a new breakline";
  EXPECT_NEAR(field(0, 2), 100, 1e-9);
  EXPECT_NEAR(field(0, 3), 10, 1e-9);
  EXPECT_NEAR(field(2, 3), 20, 1e-9) << "half way, half the rise";
  EXPECT_NEAR(field(4, 1), 100, 1e-9);
  EXPECT_NEAR(field(4, 3), 30, 1e-9);
  f.breaklinePoints.clear();
  Figure missing({{P(0, 100, 10), 0}, {P(70.7, 70.7), 3}, {P(100, 0, 30), 3}});
  f.model.DrawFigureArcThroughPoint(missing[0], nullptr);
  EXPECT_TRUE(f.breaklinePoints.empty()) << "a vertex without elevation captures nothing of the arc";
  f.model.SetSurfaceCapture(false);
}

TEST(FigureCurves, DrawnArcsTreatUndefinedElevationsAsZero) {
  MapFixture f;
  double origin[3] = {0, 0, 0};
  f.model.ToLocal(origin);
  f.OpenElement();
  Figure byCentre({{P(0, 100, 40), 0}, {P(0, 0, 0), 2}, {P(100, 0), 2}});
  int direction = -1;
  const Key arc = f.model.DrawFigureArc(byCentre[0], &direction);
  ASSERT_EQ(f.scene.ItemOf(arc)->type, ItemType::Arc);
  EXPECT_FLOAT_EQ(f.scene.ItemOf(arc)->points[1].z, 20);
  EXPECT_LT(f.scene.ItemOf(arc)->points[1].x, 0) << "kind 2 takes the long way, through the west";
  EXPECT_EQ(direction, 1);
  Figure through({{P(0, 0, 5), 0}, {P(5, 5), 3}, {P(10, 0, 5), 3}});
  const Key arc2 = f.model.DrawFigureArcThroughPoint(through[0], &direction);
  EXPECT_EQ(f.scene.ItemOf(arc2)->points[1].z, 0);
  Figure collinear({{P(0, 0, 1), 0}, {P(5, 0, 1), 3}, {P(10, 0, 1), 3}});
  const Key straight = f.model.DrawFigureArcThroughPoint(collinear[0], nullptr);
  EXPECT_EQ(f.scene.ItemOf(straight)->type, ItemType::Polyline);
  EXPECT_EQ(f.scene.ItemOf(straight)->points.size(), 3u);
  f.CloseElement();
}

TEST(FigureCurves, SplinesRunThroughEveryVertex) {
  MapFixture f;
  f.model.Settings().curveResolution = 5;
  f.OpenElement();
  Figure two({{P(0, 0, 0), 0}, {P(10, 0, 0), 6}});
  const Key line = f.model.DrawFigureSpline(two[0]);
  EXPECT_EQ(f.scene.ItemOf(line)->points.size(), 2u);
  Figure open({{P(0, 0, 0), 0}, {P(10, 0, 0), 6}, {P(20, 10, 0), 6}, {P(30, 10, 0), 6}});
  const Key curve = f.model.DrawFigureSpline(open[0]);
  const auto& points = f.scene.ItemOf(curve)->points;
  EXPECT_EQ(points.size(), 16u) << "three spans of five steps and the first point";
  for (int i = 0; i < 4; ++i) {
    const Pnt world = open[i]->Point();
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const scene::Vec3& p) {
      return std::abs(p.x + f.model.Origin()[0] - world.easting) < 1e-4 &&
             std::abs(p.y + f.model.Origin()[1] - world.northing) < 1e-4;
    })) << i;
  }
  // Outer control points extend the end chords: the first span starts along the first chord.
  EXPECT_NEAR(points[1].y, 0, 0.5);
  EXPECT_EQ(f.scene.AttributesOf(f.scene.Current()).visible[static_cast<int>(scene::Kind::Edges)], true);
  Figure closed({{P(0, 0, 0), 0}, {P(10, 0, 0), 6}, {P(10, 10, 0), 6}, {P(0, 10, 0), 6}, {P(0, 0, 0), 6}}, true);
  const Key ring = f.model.DrawFigureSpline(closed[0]);
  const auto& r = f.scene.ItemOf(ring)->points;
  // Joining smoothly at the first vertex: the tangents of the last and first spans line up.
  const double inE = r[r.size() - 1].x - r[r.size() - 2].x, inN = r[r.size() - 1].y - r[r.size() - 2].y;
  const double outE = r[1].x - r[0].x, outN = r[1].y - r[0].y;
  // The chords either side of the joint lean equally off the tangent there, which points south-east.
  EXPECT_NEAR((std::atan2(inN, inE) + std::atan2(outN, outE)) / 2, -std::numbers::pi / 4, 1e-6);
  f.CloseElement();
}

// A closed figure whose spline run lies inside it, between straight legs, curves as the same run of an open
// figure: only a run that meets the figure's joint wraps round it.
TEST(FigureCurves, ASplineRunInsideAClosedFigureTakesItsOwnEndChords) {
  MapFixture f;
  f.model.Settings().curveResolution = 4;
  f.OpenElement();
  const auto vertices = {std::pair{P(0, 0, 0), 0}, {P(10, 0, 0), 0},   {P(20, 10, 0), 6},
                         {P(30, 10, 0), 6},        {P(30, -20, 0), 0}, {P(0, 0, 0), 0}};
  Figure open(vertices), closed(vertices, true);
  const std::vector<scene::Vec3> openCurve = f.scene.ItemOf(f.model.DrawFigureSpline(open[1]))->points;
  const std::vector<scene::Vec3> closedCurve = f.scene.ItemOf(f.model.DrawFigureSpline(closed[1]))->points;
  ASSERT_EQ(closedCurve.size(), openCurve.size());
  for (std::size_t i = 0; i < openCurve.size(); ++i) {
    EXPECT_NEAR(closedCurve[i].x, openCurve[i].x, 1e-4) << i;
    EXPECT_NEAR(closedCurve[i].y, openCurve[i].y, 1e-4) << i;
  }
  f.CloseElement();
}

TEST(FigureCurves, CurvesAreThePointsOfTheSurveyStationCalculatorAndSpline) {
  MapFixture f;
  f.model.Settings().curveResolution = 6;
  double origin[3] = {500000, 6000000, 0};
  f.model.ToLocal(origin);
  const auto local = [&](const Pnt& p) {
    return scene::Vec3{f.model.LocalX(p.easting), f.model.LocalY(p.northing), 0};
  };
  const auto near = [](const scene::Vec3& a, const scene::Vec3& b) {
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3;
  };
  f.OpenElement();
  // A spline span: every point of the survey spline, in order.
  const Pnt p0 = P(500000, 6000000, 0), p1 = P(500010, 6000002, 0), p2 = P(500020, 6000010, 0),
            p3 = P(500030, 6000011, 0);
  f.model.RestartInk();
  const Key span = f.model.InkSplineSpan(&p0, &p1, &p2, &p3, 1);
  Spline spline;
  ASSERT_EQ(spline_init(spline, &p0, p1, p2, &p3, 6), 1);
  std::vector<scene::Vec3> expected;
  for (Pnt p; spline_getNextXY(spline, p) == 1;) expected.push_back(local(p));
  expected.push_back(local(p2));
  const auto& drawn = f.scene.ItemOf(span)->points;
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(near(drawn[i], expected[i])) << i;

  // An arc by station: the station calculator's points at equal steps.
  const Pnt start = P(500100, 6000000, 0), centre = P(500100, 6000050, 0), end = P(500150, 6000050, 0);
  ASSERT_EQ(f.model.InitStationCalc(1, 1, start, centre, end), 1);
  StationCalc calc;
  ASSERT_EQ(stacalc_initWithPnts(calc, 1, 1, 0, start, centre, end), 1);
  const Key arc = f.model.InkArcByStation(0, stacalc_endStation(calc));
  const auto& stepped = f.scene.ItemOf(arc)->points;
  ASSERT_EQ(stepped.size(), 7u);
  for (int i = 0; i <= 6; ++i) {
    Pnt at;
    ASSERT_EQ(stacalc_xy(calc, stacalc_endStation(calc) * i / 6, 0, at), 1);
    EXPECT_TRUE(near(stepped[i], local(at))) << i;
  }
  f.CloseElement();
}
