#include "roads/alignment_edit.h"

#include "empty_road.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx;
using roads::AlignmentEdit;
using roads::SolveResult;

namespace {

/// A document with two points and one empty alignment that starts at N 1000, E 1000, station 0.
using Road = EmptyRoad;

roads::EditSettings Tangential() {
  roads::EditSettings settings;
  settings.gaps.forceTangential = true;
  settings.gaps.quiet = true;
  settings.dynamicHorizontal = true;
  return settings;
}

Pnt EndOf(const CoordGeomType& element) { return element.PositionOf(element.getEnd()); }

/// The road of the "Enter a road" example: a line of `lineLength` north, then a clockwise group with
/// spirals of 50, radius 200 and curve length 100, entered as the editor's panels enter them.
void EnterRoad(AlignmentEdit& edit, double lineLength) {
  auto* line = static_cast<Line*>(edit.Insert(ElementKind::Line));
  ASSERT_TRUE(roads::SetLineDirection(*line, 0));
  ASSERT_TRUE(roads::SetLineLength(*line, lineLength));
  edit.ElementEdited(line, 0, false);
  const auto group = edit.InsertSpiralCurveSpiral();
  auto* in = static_cast<Spiral*>(group[0]);
  auto* curve = static_cast<Curve*>(group[1]);
  auto* out = static_cast<Spiral*>(group[2]);
  roads::PrepareSpiralCurveSpiral(*in, *curve, *out);
  in->setLength(50);
  out->setLength(50);
  roads::SetGroupRadius(*in, *curve, *out, 200);
  curve->setLength(100);
  ASSERT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Solved);
  edit.ElementEdited(in, 0, false);
}

}  // namespace

// Joints from the Fresnel integrals (SciPy's scipy.special.fresnel for the spirals, the circle for the
// curve): N 1149.92193 E 1002.08101, N 1242.00644 E 1038.32792, N 1279.95226 E 1070.83399, 42.971835 deg.
TEST(AlignmentEdit, EntersALineAndASpiralCurveSpiralGroupThatMeetTheFresnelFigures) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  EnterRoad(edit, 100);
  ASSERT_EQ(edit.Count(), 4);
  const struct {
    double n, e, station;
  } joints[] = {
      {1100, 1000, 100}, {1149.92193, 1002.08101, 150}, {1242.00644, 1038.32792, 250}, {1279.95226, 1070.83399, 300}};
  for (int i = 0; i < 4; ++i) {
    const Pnt end = EndOf(*edit.Geometry()->GeomList().GetAt(i));
    EXPECT_NEAR(end.northing, joints[i].n, 0.0005) << i;
    EXPECT_NEAR(end.easting, joints[i].e, 0.0005) << i;
    EXPECT_NEAR(edit.Row(i).endStation, joints[i].station, 1e-6) << i;
  }
  EXPECT_NEAR(edit.Geometry()->GeomList().GetAt(3)->getDirEnd(), 42.971835, 1e-5);
  EXPECT_NEAR(edit.Length(), 300, 1e-6);

  // Lengthening the line moves every joint after it 20 north.
  auto* line = static_cast<Line*>(edit.Geometry()->GeomList().GetAt(0));
  ASSERT_TRUE(roads::SetLineLength(*line, 120));
  edit.ElementEdited(line, 0, false);
  for (int i = 1; i < 4; ++i) {
    const Pnt end = EndOf(*edit.Geometry()->GeomList().GetAt(i));
    EXPECT_NEAR(end.northing, joints[i].n + 20, 0.0005) << i;
    EXPECT_NEAR(end.easting, joints[i].e, 0.0005) << i;
  }

  edit.Accept();
  EXPECT_NEAR(road.alignment->getLength(), 320, 1e-6);
  ASSERT_EQ(road.alignment->FirstCoordGeom()->GeomList().GetCount(), 4);
  EXPECT_NEAR(EndOf(*road.alignment->FirstCoordGeom()->GeomList().GetAt(3)).northing, 1299.95226, 0.0005);
}

TEST(AlignmentEdit, DroppingTheEditLeavesTheAlignmentAndItsLengthAsTheyWere) {
  Road road;
  AlignmentEdit first(Tangential());
  first.Open(*road.alignment);
  EnterRoad(first, 100);
  first.Accept();
  ASSERT_NEAR(road.alignment->getLength(), 300, 1e-6);

  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  edit.SetCurrent(0);
  edit.Insert(ElementKind::Line);
  edit.SetCurrent(2);
  ASSERT_TRUE(edit.DeleteCurrent());
  for (int i = 0; i < edit.Count(); ++i) (void)edit.Row(i);
  edit.Drop();
  EXPECT_NEAR(road.alignment->getLength(), 300, 1e-6);
  const auto& list = road.alignment->FirstCoordGeom()->GeomList();
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetAt(1)->kind(), ElementKind::Spiral);
  EXPECT_NEAR(EndOf(*list.GetAt(3)).easting, 1070.83399, 0.0005);
}

TEST(AlignmentEdit, InsertsAfterTheCurrentElementFromItsEndAndDropsElementsWithoutLength) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  auto* first = static_cast<Line*>(edit.Insert(ElementKind::Line));
  EXPECT_NEAR(first->PositionOf(first->getStart()).northing, 1000, 1e-9);
  EXPECT_NEAR(first->getDirection(), 0, 1e-9) << "an empty alignment starts north from its start";
  roads::SetLineDirection(*first, 90);
  roads::SetLineLength(*first, 10);
  edit.ElementEdited(first, 0, false);
  auto* second = static_cast<Line*>(edit.Insert(ElementKind::Line));
  roads::SetLineLength(*second, 5);
  edit.ElementEdited(second, 0, false);

  edit.SetCurrent(0);
  auto* inner = edit.Insert(ElementKind::Curve);
  EXPECT_EQ(edit.CurrentIndex(), 1) << "inserted after the current inner element";
  EXPECT_NEAR(inner->PositionOf(inner->getStart()).easting, 1010, 1e-9);
  EXPECT_NEAR(inner->getStaStart(), 10, 1e-9);
  EXPECT_NEAR(static_cast<Curve*>(inner)->getDirStart(), 90, 1e-9);
  edit.ElementEdited(inner, 0, false);  // came back without a length
  EXPECT_EQ(edit.Count(), 2);
  EXPECT_EQ(edit.CurrentIndex(), -1);

  // Turning the first line turns the second with it.
  roads::SetLineDirection(*first, 0);
  edit.ElementEdited(first, -90, true);
  const Pnt end = EndOf(*edit.Geometry()->GeomList().GetAt(1));
  EXPECT_NEAR(end.northing, 1015, 1e-6);
  EXPECT_NEAR(end.easting, 1000, 1e-6);
}

TEST(LineEnd, TakesDirectionLengthCoordinatesStationOrAPointAndDropsTheNameWhenMoved) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  auto* line = static_cast<Line*>(edit.Insert(ElementKind::Line));
  line->setStaStart(100);

  ASSERT_TRUE(roads::SetLineEndPoint(*line, "P2"));
  EXPECT_NEAR(line->getLength(), std::hypot(150, 50), 1e-9);
  EXPECT_NEAR(line->getDirection(), std::atan2(50, 150) * 180 / M_PI, 1e-9);
  EXPECT_EQ(line->getEnd()->getPntRef(), "P2");

  // Still on the point: the name stays; moved off it: the name goes.
  ASSERT_TRUE(roads::SetLineEndCoordinate(*line, true, 1150));
  EXPECT_EQ(line->getEnd()->getPntRef(), "P2");
  ASSERT_TRUE(roads::SetLineEndStation(*line, 150));
  EXPECT_NEAR(line->getLength(), 50, 1e-9);
  EXPECT_FALSE(line->getEnd()->hasValue_PntRef());

  ASSERT_TRUE(roads::SetLineEndPoint(*line, "P1"));
  ASSERT_TRUE(roads::SetLineDirection(*line, 45));
  EXPECT_FALSE(line->getEnd()->hasValue_PntRef());
  EXPECT_NEAR(EndOf(*line).northing, 1000 + 100 * std::cos(M_PI / 4), 1e-9);

  EXPECT_FALSE(roads::SetLineEndPoint(*line, "nowhere"));
  EXPECT_TRUE(roads::SetLineEndPoint(*line, ""));
}

TEST(LineEnd, AStationThatIsEmptyOrNotBeyondTheStartChangesNothing) {
  Line line;
  line.Init();
  auto start = std::make_unique<Start>(&line);
  start->setCoordinates(0, 0, kUndefined);
  line.setStart(std::move(start));
  line.setStaStart(100);
  roads::SetLineDirection(line, 0);
  roads::SetLineLength(line, 30);
  for (const double station : {kUndefined, 100.0, 40.0, -5.0}) {
    EXPECT_FALSE(roads::SetLineEndStation(line, station)) << station;
    EXPECT_NEAR(line.getLength(), 30, 1e-9) << station;
  }
  Line bare;
  bare.Init();
  bare.resetValue_StaStart();
  EXPECT_TRUE(roads::SetLineEndStation(bare, 25)) << "without a start station the station is the length";
  EXPECT_NEAR(bare.getLength(), 25, 1e-9);
}

// The example curve: from N 0, E 0, direction 0, clockwise, radius 100, delta 90.
TEST(CurveCalculator, EveryMethodFedFromTheExampleGivesTheSameCurve) {
  Curve example;
  example.Init();
  auto start = std::make_unique<Start>(&example);
  start->setCoordinates(0, 0, kUndefined);
  example.setStart(std::move(start));
  example.setDirStart(0);
  example.setRadius(100);
  example.setDelta(90);
  example.givenMask = 3097;
  ASSERT_EQ(roads::RecomputeCurve(example), SolveResult::Solved);
  EXPECT_NEAR(example.getLength(), 157.0796, 5e-5);
  EXPECT_NEAR(example.getChord(), 141.4214, 5e-5);
  EXPECT_NEAR(example.getTangent(), 100, 1e-9);
  EXPECT_NEAR(example.getCenter()->getNorthing(), 0, 1e-9);
  EXPECT_NEAR(example.getCenter()->getEasting(), 100, 1e-9);
  EXPECT_NEAR(EndOf(example).northing, 100, 1e-9);
  EXPECT_NEAR(EndOf(example).easting, 100, 1e-9);

  for (const auto& method : roads::CurveMethods()) {
    Curve curve;
    curve.Init();
    curve.setStart(std::make_unique<Start>(&curve));
    curve.getStart()->setCoordinates(0, 0, kUndefined);
    curve.setDirStart(0);
    curve.setRot(1);
    curve.givenMask = method.mask;
    if (method.mask & kCurveRadius) curve.setRadius(100);
    if (method.mask & kCurveDelta) curve.setDelta(90);
    if (method.mask & kCurveChord) curve.setChord(example.getChord());
    if (method.mask & kCurveLength) curve.setLength(example.getLength());
    if (method.mask & kCurveDegreeArc) curve.degreeD1 = example.degreeD1;
    if (method.mask & kCurveDegreeChord) curve.degreeD2 = example.degreeD2;
    if (method.mask & kCurveCenter) {
      curve.setCenter(std::make_unique<Center>(&curve));
      curve.getCenter()->setCoordinates(0, 100, kUndefined);
    }
    if (method.mask & kCurveEnd) {
      curve.setEnd(std::make_unique<End>(&curve));
      curve.getEnd()->setCoordinates(100, 100, kUndefined);
    }
    ASSERT_EQ(roads::RecomputeCurve(curve), SolveResult::Solved) << method.mask;
    EXPECT_NEAR(curve.getLength(), example.getLength(), 1e-6) << method.mask;
    EXPECT_NEAR(EndOf(curve).northing, 100, 1e-6) << method.mask;
    EXPECT_NEAR(EndOf(curve).easting, 100, 1e-6) << method.mask;
    EXPECT_NEAR(curve.getCenter()->getEasting(), 100, 1e-6) << method.mask;
  }
}

TEST(CurveCalculator, WaitsForTheGivenValuesAndLocksTheRowsOfOtherMethods) {
  Curve curve;
  curve.Init();
  curve.setStart(std::make_unique<Start>(&curve));
  curve.getStart()->setCoordinates(0, 0, kUndefined);
  curve.setDirStart(0);
  curve.givenMask = 3097;  // radius and delta: the radius rule holds
  curve.setDelta(90);
  curve.setRadius(0);
  EXPECT_EQ(roads::RecomputeCurve(curve), SolveResult::Waiting);
  curve.givenMask = 3113;  // length and delta: solved once the length is set, whatever the radius
  EXPECT_EQ(roads::RecomputeCurve(curve), SolveResult::Waiting);
  curve.setLength(50 * M_PI);
  EXPECT_EQ(roads::RecomputeCurve(curve), SolveResult::Solved);
  EXPECT_NEAR(curve.getRadius(), 100, 1e-9);
  curve.givenMask = 2137;  // radius and a chord longer than the circle allows
  curve.setRadius(10);
  curve.setChord(50);
  EXPECT_EQ(roads::RecomputeCurve(curve), SolveResult::Failed);

  using roads::CurveRowEditable;
  EXPECT_TRUE(CurveRowEditable(roads::kCurveRowCenterNorthing, 15, false));
  EXPECT_TRUE(CurveRowEditable(roads::kCurveRowEndEasting, 15, false));
  EXPECT_FALSE(CurveRowEditable(roads::kCurveRowRadius, 15, false));
  EXPECT_FALSE(CurveRowEditable(roads::kCurveRowLength, 15, false));
  EXPECT_TRUE(CurveRowEditable(roads::kCurveRowStartDir, 15, false)) << "the start direction always";
  EXPECT_FALSE(CurveRowEditable(roads::kCurveRowStartStation, 3097, true)) << "the start station never";
  EXPECT_FALSE(CurveRowEditable(roads::kCurveRowStartNorthing, 3097, false));
  EXPECT_TRUE(CurveRowEditable(roads::kCurveRowStartNorthing, 3097, true));
  for (const int row : {roads::kCurveRowRotation, roads::kCurveRowRadius, roads::kCurveRowDelta})
    EXPECT_TRUE(CurveRowEditable(row, 3097, false)) << row;
  for (const int row : {roads::kCurveRowChord, roads::kCurveRowCenterName, roads::kCurveRowEndName,
                        roads::kCurveRowTangent, roads::kCurveRowDegreeArc})
    EXPECT_FALSE(CurveRowEditable(row, 3097, false)) << row;
}

TEST(SpiralCurveSpiral, UnequalSpiralsChainAndAFailedStepStopsTheChain) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  const auto group = edit.InsertSpiralCurveSpiral();
  auto* in = static_cast<Spiral*>(group[0]);
  auto* curve = static_cast<Curve*>(group[1]);
  auto* out = static_cast<Spiral*>(group[2]);
  roads::PrepareSpiralCurveSpiral(*in, *curve, *out);
  EXPECT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Waiting) << "nothing typed yet";
  in->setLength(40);
  out->setLength(70);
  roads::SetGroupRadius(*in, *curve, *out, 300);
  curve->setLength(60);
  roads::SetGroupRotation(*in, *curve, *out, 2);
  ASSERT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Solved);
  EXPECT_TRUE(in->isRadiusStartInfinite());
  EXPECT_TRUE(out->isRadiusEndInfinite());
  EXPECT_NEAR(curve->getStaStart(), 40, 1e-9);
  EXPECT_NEAR(out->getStaStart(), 100, 1e-9);
  EXPECT_NEAR(EndOf(*in).northing, curve->PositionOf(curve->getStart()).northing, 1e-9);
  EXPECT_NEAR(EndOf(*curve).easting, out->PositionOf(out->getStart()).easting, 1e-9);
  // Counter-clockwise: the total turn of 40/600 + 60/300 + 70/600 rad to the left.
  EXPECT_NEAR(out->getDirEnd(), 360 - (40.0 / 600 + 0.2 + 70.0 / 600) * 180 / M_PI, 1e-6);
  EXPECT_LT(EndOf(*out).easting, 1000);

  // A spiral that would turn a right angle is refused, and the curve after it is not recomputed.
  const double curveEnd = EndOf(*curve).northing;
  in->setLength(300 * M_PI);
  EXPECT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Failed);
  EXPECT_NEAR(EndOf(*curve).northing, curveEnd, 1e-9);
  // A radius of zero leaves the entry spiral incomplete; a curve of no length fails.
  in->setLength(40);
  roads::SetGroupRadius(*in, *curve, *out, 0);
  EXPECT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Waiting);
  roads::SetGroupRadius(*in, *curve, *out, 300);
  curve->setLength(0);
  EXPECT_EQ(roads::ComputeSpiralCurveSpiral(*in, *curve, *out), SolveResult::Failed);
}

TEST(AlignmentEdit, AGroupPanelClosedOnEmptyElementsLeavesNoneOfThemBehind) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  EnterRoad(edit, 100);
  // Cancel in the group panel: the three new elements come back as they were made, without length.
  edit.SetCurrent(0);
  const auto group = edit.InsertSpiralCurveSpiral();
  ASSERT_EQ(edit.Count(), 7);
  edit.ElementEdited(group[0], 0, false, 3);
  EXPECT_EQ(edit.Count(), 4);
  EXPECT_EQ(edit.Geometry()->GeomList().GetAt(1)->kind(), ElementKind::Spiral);
  EXPECT_NEAR(EndOf(*edit.Geometry()->GeomList().GetAt(3)).northing, 1279.95226, 0.0005);

  // A group whose exit spiral has no length keeps the two that have one.
  edit.SetCurrent(3);
  const auto tail = edit.InsertSpiralCurveSpiral();
  auto* in = static_cast<Spiral*>(tail[0]);
  auto* curve = static_cast<Curve*>(tail[1]);
  auto* out = static_cast<Spiral*>(tail[2]);
  roads::PrepareSpiralCurveSpiral(*in, *curve, *out);
  in->setLength(30);
  roads::SetGroupRadius(*in, *curve, *out, 500);
  curve->setLength(40);
  roads::ComputeSpiralCurveSpiral(*in, *curve, *out);
  edit.ElementEdited(in, 0, false, 3);
  ASSERT_EQ(edit.Count(), 6);
  EXPECT_EQ(edit.Geometry()->GeomList().GetAt(5)->kind(), ElementKind::Curve);
}

TEST(AlignmentEdit, TheLengthsAreSavedAsTypedAndTheRoadsEndStationIsOnIt) {
  Road road;
  AlignmentEdit edit(Tangential());
  edit.Open(*road.alignment);
  EnterRoad(edit, 100);
  edit.Accept();
  const auto& list = road.alignment->FirstCoordGeom()->GeomList();
  ASSERT_EQ(list.GetCount(), 4);
  const auto* curve = static_cast<const Curve*>(list.GetAt(2));
  EXPECT_EQ(curve->LengthAttribute(), 100) << "the typed length, not one worked out again from the angle";
  EXPECT_EQ(list.GetAt(3)->getStaStart(), 250);
  EXPECT_EQ(road.alignment->getLength(), 300);
  Pnt end;
  ASSERT_EQ(road.alignment->PointAtStation(end, 300, 0, 1), 1);
  EXPECT_NEAR(end.northing, 1279.95226, 0.0005);
  EXPECT_NEAR(end.easting, 1070.83399, 0.0005);
}
