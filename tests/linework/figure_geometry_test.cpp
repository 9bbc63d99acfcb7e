#include "figure_test_support.h"

#include "landxml/point_texts.h"
#include "platform/survey/area_calc.h"
#include "support/project_form.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    points.Add("A", 0, 0, 10);
    points.Add("C", 10, 0, 50);  // the centre's elevation is not the arc's
    points.Add("B", 20, 0, 14);
    points.Add("T", 10, 10);  // on the circle through A and B about C
    points.Add("N", 0.0003, 0.0004, 11);
    points.Add("P", 0, 20);
    fcf_insertFeat(features, nullptr, nullptr);
  }
  linear_info* Make(std::initializer_list<std::pair<const char*, LineworkCommand>> steps, int largeArc = 0) {
    linear_info* f = nullptr;
    for (const auto& [name, command] : steps) f = figures.AddPoint(points.Get(name), command, nullptr, f, 0, largeArc);
    return f;
  }
  FeatureList features;
  FakePoints points;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
};

constexpr auto S = LineworkCommand::Straight;
constexpr auto Arc = LineworkCommand::ArcByCentre;

TEST_F(Geometry, AnArcByCentreRunsToTheVertexAfterItsCentre) {
  linear_info* f = Make({{"A", S}, {"C", Arc}, {"B", S}});
  segment_pnt* a = f->firstVertex();
  EXPECT_EQ(CFigures::GetSegmentEndVertex(a)->pnt.name, "B");
  EXPECT_EQ(CFigures::GetNextSegmentStart(a), nullptr);
  EXPECT_EQ(CFigures::GetNextSegmentKind(a), 1);
  const double arc = 10 * M_PI;
  EXPECT_NEAR(figures.GetSegmentLength(a, true), arc, 1e-9);
  EXPECT_NEAR(figures.GetSegmentLength(a, false), std::hypot(arc, 4.0), 1e-9);  // B minus A, not C minus A
  double radius = 0;
  ASSERT_EQ(CFigures::GetArcRadius(a, radius), 1);
  EXPECT_NEAR(radius, 10, 1e-12);
  Pnt p;
  ASSERT_EQ(figures.GetPointAtDistance(f, arc / 2, 0, p), 1);
  EXPECT_NEAR(std::hypot(p.easting - 10, p.northing), 10, 1e-9);
}

TEST_F(Geometry, AnExactHalfCircleIsLargeOnlyCounterClockwise) {
  const Pnt c = points.Get("C"), a = points.Get("A"), b = points.Get("B"), t = points.Get("T");
  EXPECT_EQ(CFigures::IsLargeArc(b, c, a, 0), 0);
  EXPECT_EQ(CFigures::IsLargeArc(b, c, a, 1), 1);
  EXPECT_EQ(CFigures::IsLargeArc(b, c, t, 0), 1);  // from east to north clockwise: 270 degrees
  EXPECT_EQ(CFigures::IsLargeArc(b, c, t, 1), 0);
  EXPECT_EQ(CFigures::IsCounterClockwiseArc(b, c, t, 0), 1);  // the shorter way from east to north
  EXPECT_EQ(CFigures::IsCounterClockwiseArc(b, c, t, 1), 0);
}

TEST_F(Geometry, ALongerWayArcCountsItsWholeAreaAndAnOpenFigureHasNone) {
  // A - P - B then the arc about C the longer way back to A.
  linear_info* f = Make({{"A", S}, {"P", S}, {"B", S}});
  double area = 0, perimeter = 0;
  EXPECT_EQ(figures.ComputeArea(f, area, perimeter), 0);
  figures.AddPoint(points.Get("C"), Arc, nullptr, f, 0, 1);
  figures.AddPoint(points.Get("A"), S, nullptr, f);
  f->closed = 1;
  ASSERT_EQ(figures.ComputeArea(f, area, perimeter), 1);
  AreaCalc expected;
  expected.Init(points.Get("A"));
  expected.AddLine(points.Get("P"));
  expected.AddLine(points.Get("B"));
  expected.AddArc(points.Get("C"), points.Get("A"), 1);
  AreaCalc::Result r;
  ASSERT_TRUE(expected.Close(r));
  EXPECT_NEAR(area, r.area, 1e-9);
  EXPECT_NEAR(perimeter, r.perimeter, 1e-9);
  AreaCalc shorter = expected;
  shorter.Init(points.Get("A"));
  shorter.AddLine(points.Get("P"));
  shorter.AddLine(points.Get("B"));
  shorter.AddArc(points.Get("C"), points.Get("A"), 0);
  AreaCalc::Result s;
  ASSERT_TRUE(shorter.Close(s));
  EXPECT_GT(std::abs(r.area - s.area), 1);
}

TEST_F(Geometry, ARefusedSegmentAnswersNothing) {
  linear_info* good = Make({{"A", S}, {"B", S}});
  EXPECT_GT(figures.GetSegmentLength(good->firstVertex(), true), 0);
  Pnt copy = points.Get("A");
  copy.name = "A2";
  auto f = CFigures::NewFigure();
  segment_pnt* v = figures.NewVertex(f.get(), points.Get("A"), 0, nullptr);
  figures.NewVertex(f.get(), copy, 0, v);  // the same place twice: no line
  EXPECT_EQ(figures.InitSegmentCalc(v), 0);
  EXPECT_EQ(figures.GetSegmentLength(v, true), 0);
  Pnt p;
  EXPECT_EQ(figures.GetSegmentPointAt(v, 1, 0, p), 0);
  figures.DeleteFigure(f.get(), 0);

  linear_info* unfinished = Make({{"A", S}, {"C", Arc}});
  EXPECT_EQ(figures.GetSegmentLength(unfinished->firstVertex(), true), 0);
  EXPECT_EQ(figures.GetSegmentInfo(unfinished->firstVertex()), "");
}

TEST_F(Geometry, AThreePointArcsCentreHasNoElevationWhenOneIsUnknown) {
  linear_info* f = Make({{"A", S}, {"T", LineworkCommand::ArcThrough}, {"B", S}});
  Pnt centre;
  ASSERT_EQ(CFigures::GetArcCentre(f->firstVertex(), centre), 1);
  EXPECT_NEAR(centre.easting, 10, 1e-9);
  EXPECT_NEAR(centre.northing, 0, 1e-9);
  EXPECT_FALSE(centre.HasElevation());
  const QString report = figures.GetSegmentInfo(f->firstVertex());
  EXPECT_TRUE(report.contains("A - T - B")) << report.toStdString();
  EXPECT_TRUE(report.contains("height difference"));  // A and B both have elevations

  points.Add("B0", 20, 0);
  linear_info* g = Make({{"A", S}, {"T", LineworkCommand::ArcThrough}, {"B0", S}});
  EXPECT_FALSE(figures.GetSegmentInfo(g->firstVertex()).contains("height difference"));
}

TEST_F(Geometry, AVeryShortLineHasNoGrade) {
  linear_info* f = Make({{"A", S}, {"N", S}});
  const QString report = figures.GetSegmentInfo(f->firstVertex());
  EXPECT_TRUE(report.contains("grade vertical")) << report.toStdString();
  EXPECT_FALSE(report.contains('\n'));
}

TEST_F(Geometry, ArrivalAfterAnArcFollowsItsTangent) {
  linear_info* f = Make({{"B", S}, {"C", Arc}, {"T", S}});
  EXPECT_EQ(figures.GetArrivalAzimuth(f->firstVertex()), kUndefined);
  // From east to north about C the shorter way turns left: arriving at T heading west.
  EXPECT_NEAR(figures.GetArrivalAzimuth(f->lastVertex()), 270, 1e-9);
  linear_info* g = Make({{"A", S}, {"P", S}});
  EXPECT_NEAR(figures.GetArrivalAzimuth(g->lastVertex()), 0, 1e-9);
}

class Drawing : public Geometry {
 protected:
  void SetUp() override {
    Geometry::SetUp();
    root = scene.OpenSegment(QStringLiteral("/points"));
    scene.Close();
    figures.SetGraphics(&model, root);
    for (int i = 0; i < 60; ++i) points.Add(QString::number(i), i * 3.0, (i % 2) * 2.0);
  }
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  Key root = 0;
};

TEST_F(Drawing, ACurveFigureIsOneCurveKeyedOnItsFirstVertex) {
  linear_info* f = nullptr;
  for (int i = 0; i < 5; ++i) f = figures.AddPoint(points.Get(QString::number(i)), LineworkCommand::Curve, nullptr, f);
  figures.DrawFigure(f);
  const Key key = f->firstVertex()->segmentKey;
  ASSERT_NE(key, 0);
  EXPECT_TRUE(scene.Exists(key));
  EXPECT_EQ(figures.FindVertexByKey(key), f->firstVertex());
  EXPECT_EQ(f->lastVertex()->segmentKey, 0);
}

TEST_F(Drawing, AddingAVertexDrawsOnlyTheNewSegment) {
  linear_info* f = nullptr;
  for (int i = 0; i < 50; ++i) f = figures.AddPoint(points.Get(QString::number(i)), S, nullptr, f);
  std::vector<Key> before;
  for (const auto& v : f->vertices) before.push_back(v.segmentKey);
  f = figures.AddPoint(points.Get("50"), S, nullptr, f);
  size_t i = 0;
  for (const auto& v : f->vertices) {
    if (i + 2 < f->vertices.size()) {
      EXPECT_EQ(v.segmentKey, before[i]) << i;
    }
    ++i;
  }
  const segment_pnt* beforeLast = f->lastVertex()->prev();
  EXPECT_NE(beforeLast->segmentKey, 0);
  EXPECT_TRUE(scene.Exists(beforeLast->segmentKey));
  // The arc drawn when its end arrives replaces the line drawn to its centre.
  f = figures.AddPoint(points.Get("C"), Arc, nullptr, f);
  const Key line = f->lastVertex()->prev()->segmentKey;
  f = figures.AddPoint(points.Get("B"), S, nullptr, f);
  const segment_pnt* start = f->lastVertex()->prev()->prev();
  EXPECT_NE(start->segmentKey, line);
  EXPECT_FALSE(scene.Exists(line));
  EXPECT_TRUE(scene.Exists(start->segmentKey));
}

TEST_F(Drawing, TheOverlayMarksThePickedSegmentAndInACurveTheWholeRunThatHoldsIt) {
  class MapHost : public IFiguresHost {
    [[nodiscard]] bool HasMapView() const override { return true; }
  } host;
  figures.SetHost(&host);
  model.SetSceneSegment(root);
  // Straight from 0 to 2, then a curve through 3, 4 and 5.
  linear_info* f = nullptr;
  for (int i = 0; i < 6; ++i)
    f = figures.AddPoint(points.Get(QString::number(i)), i < 3 ? S : LineworkCommand::Curve, nullptr, f);
  const auto marked = [&](int picked) {
    figures.ShowActiveFigure(&*std::next(f->vertices.begin(), picked));
    const Key overlay = scene.FindSubsegment(scene.FindSubsegment(root, "workarea"), "activefig");
    std::vector<int> pieces;
    int index = 0;
    for (const Key piece : scene.Subsegments(overlay)) {
      const auto& colour = scene.AttributesOf(piece).colour[static_cast<int>(scene::Kind::Lines)];
      if (colour && colour->index == 5) pieces.push_back(index);
      ++index;
    }
    return pieces;
  };
  EXPECT_EQ(marked(1), std::vector<int>{1});
  EXPECT_EQ(marked(2), std::vector<int>{2}) << "the curve run from 2";
  EXPECT_EQ(marked(3), std::vector<int>{2}) << "a segment inside the run";
  figures.SetHost(nullptr);
}

TEST_F(Drawing, DeletingASegmentDeletesItsGraphics) {
  linear_info* f = nullptr;
  for (int i = 0; i < 5; ++i) f = figures.AddPoint(points.Get(QString::number(i)), S, nullptr, f);
  const Key middle = std::next(f->vertices.begin(), 2)->segmentKey;
  ASSERT_TRUE(scene.Exists(middle));
  figures.DeleteSegment(&*std::next(f->vertices.begin(), 2));
  EXPECT_FALSE(scene.Exists(middle));
  EXPECT_EQ(figures.FindVertexByKey(middle), nullptr);
}

}  // namespace

/// The figures under the friendly and the unfriendly project.
class GeometryUnderProject : public Geometry, public testing::WithParamInterface<ProjectKind> {};

// The segment report gives the line's direction as the project shows directions: A to P runs due north, which
// under the unfriendly project's south azimuths in gon is 200gon.
TEST_P(GeometryUnderProject, TheReportsAzimuthIsInTheProjectsForm) {
  const ProjectForm form = FormOf(GetParam());
  CSurveyUtility units;
  UseProject(form, units);
  units.SetAnglePrecision(0, false);
  figures.SetFormatter(&units);
  linear_info* f = Make({{"A", S}, {"P", S}});
  const QString report = figures.GetSegmentInfo(f->firstVertex());
  const QString azimuth = form.Unfriendly() ? QStringLiteral("200gon") : QString::fromUtf8("0°00'00\"");
  EXPECT_TRUE(report.contains(", azimuth " + azimuth + ". ")) << report.toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(GeometryUnderProject);
