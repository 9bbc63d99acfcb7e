#include "landxml/alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lx;

namespace {

Pnt P(double northing, double easting) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  return point;
}

CoordGeomQV& Geometry(AlignmentQV& alignment) {
  if (alignment.GetCoordGeoms()->IsEmpty())
    alignment.GetCoordGeoms()->AddTail(std::make_unique<CoordGeomQV>(alignment.GetCoordGeoms()));
  return *alignment.GetCoordGeoms()->GetHead();
}

void AddLine(AlignmentQV& alignment, Pnt from, Pnt to) {
  auto line = std::make_unique<LineQV>(&Geometry(alignment));
  line->SetEndPoints(from, to);
  Geometry(alignment).GeomList().AddTail(std::move(line));
}

void AddCurve(AlignmentQV& alignment, Pnt start, double direction, double radius, double delta, int rotation) {
  auto curve = std::make_unique<CurveQV>(&Geometry(alignment));
  curve->Init();
  curve->setStart(std::make_unique<Start>());
  curve->getStart()->setCoordinates(start.northing, start.easting, kUndefined);
  curve->setDirStart(direction);
  curve->setRadius(radius);
  curve->setDelta(delta);
  curve->setRot(rotation);
  curve->givenMask = 3097;
  ASSERT_EQ(curve->CalcCurv(), 1);
  Geometry(alignment).GeomList().AddTail(std::move(curve));
}

Pnt EndOf(AlignmentQV& alignment) {
  const CoordGeomType* last = Geometry(alignment).GeomList().GetTail();
  return last->PositionOf(last->getEnd());
}

}  // namespace

TEST(Alignment, StationEquationsSplitTheStationing) {
  AlignmentQV alignment;
  alignment.setStaStart(1000);
  auto equation = std::make_unique<StaEquation>();
  equation->setStaBack(1100);
  equation->setStaAhead(2000);
  alignment.staequation().AddTail(std::move(equation));
  const struct { double distance, station; } cases[] = {{0, 1000}, {50, 1050}, {100, 2000}, {150, 2050}, {-10, 990}};
  for (const auto& [distance, station] : cases) {
    EXPECT_DOUBLE_EQ(alignment.DistanceToStation(distance), station) << distance;
    EXPECT_DOUBLE_EQ(alignment.StationToDistance(station), distance) << station;
  }
  EXPECT_DOUBLE_EQ(alignment.StationToDistance(1500), 100)
      << "a station in the gap goes to the nearer end of a stretch";
}

TEST(Alignment, StationsAtJointsBelongToTheEarlierElementAndStrictStopsAtTheEnds) {
  AlignmentQV alignment;
  AddLine(alignment, P(0, 0), P(100, 0));
  AddCurve(alignment, P(100, 0), 0, 100, 90, kClockwise);
  Pnt point;
  ASSERT_EQ(alignment.PointAtStation(point, 100, 5, 1), 1);
  EXPECT_NEAR(point.easting, 5, 1e-9) << "the joint is computed on the line, offset square to it";
  EXPECT_EQ(alignment.PointAtStation(point, -5, 0, 1), 0);
  ASSERT_EQ(alignment.PointAtStation(point, -5, 0, 0), 1);
  EXPECT_NEAR(point.northing, -5, 1e-9);
  const double end = 100 + 50 * M_PI;
  EXPECT_EQ(alignment.PointAtStation(point, end + 1, 0, 1), 0);
  ASSERT_EQ(alignment.PointAtStation(point, end + 1, 0, 0), 1) << "the last element extends beyond the end";

  // Station and offset of computed points return their inputs.
  for (double station : {10.0, 99.0, 130.0, 250.0}) {
    for (double offset : {-7.5, 0.0, 3.25}) {
      ASSERT_EQ(alignment.PointAtStation(point, station, offset, 1), 1);
      double s = 0, o = 0;
      ASSERT_EQ(alignment.StationOffsetOfPoint(&s, &o, point, 1), 1);
      EXPECT_NEAR(s, station, 1e-4);
      EXPECT_NEAR(o, offset, 1e-4);
    }
  }
}

TEST(Alignment, OnlyLinesAreExtendedWhenFindingAStationAndAHintKeepsTheBranch) {
  AlignmentQV curveFirst;
  AddCurve(curveFirst, P(0, 0), 0, 100, 90, kClockwise);
  double station = 0, offset = 0;
  EXPECT_EQ(curveFirst.StationOffsetOfPoint(&station, &offset, P(-20, -1), 0), 0);
  EXPECT_EQ(station, kUndefined);
  EXPECT_EQ(offset, kUndefined);

  // A hairpin: two parallel lines 10 apart joined by a half circle. A point between them is as near to one
  // as to the other; the hint decides.
  AlignmentQV hairpin;
  AddLine(hairpin, P(0, 0), P(100, 0));
  AddCurve(hairpin, P(100, 0), 0, 5, 180, kClockwise);
  AddLine(hairpin, P(100, 10), P(0, 10));
  const double back = 100 + 5 * M_PI;
  const double hint = back + 50;
  ASSERT_EQ(hairpin.StationOffsetOfPoint(&station, &offset, P(50, 4.9), 1), 1);
  EXPECT_NEAR(station, 50, 1e-9) << "without a hint the smaller offset wins";
  ASSERT_EQ(hairpin.StationOffsetOfPoint(&station, &offset, P(50, 4.9), 1, &hint), 1);
  EXPECT_NEAR(station, 50, 1e-9) << "the nearer element came first, and the later one lies farther from the hint";
  const double nearHint = 40;
  ASSERT_EQ(hairpin.StationOffsetOfPoint(&station, &offset, P(50, 5.1), 1, &nearHint), 1);
  EXPECT_NEAR(station, 50, 1e-9) << "a smaller offset far from the hint is refused";
}

TEST(Alignment, GapClosingCountsChainsAndComparesDirectionsTheShortWay) {
  GapClosingSettings on{true, true, nullptr, {}};
  EXPECT_EQ(AlignmentQV().CloseGeometryGaps(false, on), 0);
  GapClosingSettings off;

  // A line due north, then a curve that starts heading 360 - 1e-9: the same direction.
  AlignmentQV tangent;
  AddLine(tangent, P(0, 0), P(100, 0));
  AddCurve(tangent, P(100, 0), 360 - 1e-9, 50, 45, kClockwise);
  EXPECT_EQ(tangent.CloseGeometryGaps(false, on), 0);

  // A line, then a curve that starts 10 degrees off: it is turned onto the line's direction.
  AlignmentQV kinked;
  kinked.setStaStart(500);
  AddLine(kinked, P(0, 0), P(100, 0));
  AddCurve(kinked, P(100, 0), 10, 50, 45, kClockwise);
  EXPECT_EQ(kinked.CloseGeometryGaps(false, off), 0) << "switched off, nothing changes";
  EXPECT_EQ(kinked.CloseGeometryGaps(false, on), 1);
  EXPECT_NEAR(kinked.GetElement(1)->getDirStart(), 0, 1e-9);
  EXPECT_NEAR(kinked.GetElement(1)->getStaStart(), 600, 1e-9);

  // A chain between a line and a curve: its length counts in the stations after it, and the curve after it
  // keeps its own direction and place.
  AlignmentQV withChain;
  AddLine(withChain, P(0, 0), P(100, 0));
  auto chain = std::make_unique<ChainQV>(&Geometry(withChain));
  chain->setLength(0);
  Geometry(withChain).GeomList().AddTail(std::move(chain));
  AddCurve(withChain, P(300, 300), 90, 50, 45, kClockwise);
  AddLine(withChain, EndOf(withChain), P(0, 0));
  withChain.CloseGeometryGaps(false, on);
  EXPECT_NEAR(withChain.GetElement(2)->getDirStart(), 90, 1e-9);
  EXPECT_NEAR(withChain.GetElement(2)->PositionOf(withChain.GetElement(2)->getStart()).northing, 300, 1e-9);
}

TEST(ProfAlign, ParabolasAndTangentsGiveTheDesignElevation) {
  ProfAlignQV profile;
  auto add = [&](std::unique_ptr<PVI> element, double station, double elevation) {
    element->setStation(station);
    element->setElevation(elevation);
    profile.PVIElements().AddTail(std::move(element));
  };
  add(std::make_unique<PVIQV>(), 0, 100);
  auto curve = std::make_unique<ParaCurve>();
  curve->setLength(40);
  add(std::move(curve), 100, 102);
  auto unsym = std::make_unique<UnsymParaCurve>();
  unsym->setLengthIn(20);
  unsym->setLengthOut(60);
  add(std::move(unsym), 200, 100);
  add(std::make_unique<PVIQV>(), 300, 103);
  // Tangents: 0.02 up to 100, -0.02 down to 200, 0.03 up to 300. Reference values worked by hand:
  // symmetric: BVC 80 at 101.6, elevation 101.6 + 0.02 x - 0.0005 x^2.
  // unsymmetric at 200: A = (190, 100.2), B = (230, 100.9), gc = 0.0175; first parabola from 180.
  const struct {
    double distance, elevation;
  } cases[] = {{50, 101},
               {80, 101.6},
               {100, 101.8},
               {120, 101.6},
               {150, 101},
               {180, 100.4},
               {190, 100.4 - 0.2 + ((0.0175 + 0.02) / 40) * 100},
               {300, 103}};
  for (const auto& [distance, elevation] : cases) {
    double value = 0;
    ASSERT_EQ(profile.GetElevationAt(&value, distance), 1) << distance;
    EXPECT_NEAR(value, elevation, 1e-9) << distance;
  }
  double value = 0;
  EXPECT_EQ(profile.GetElevationAt(&value, 400), 0);
  EXPECT_EQ(profile.FindInconsistentPVI(), nullptr);

  profile.ResetExtremes();
  double station = 0, elevation = 0;
  int isHigh = 0;
  ASSERT_EQ(profile.NextExtreme(&station, &elevation, &isHigh), 1);
  EXPECT_EQ(station, 0);
  EXPECT_EQ(isHigh, 0);
  ASSERT_EQ(profile.NextExtreme(&station, &elevation, &isHigh), 1);
  EXPECT_NEAR(station, 100, 1e-9) << "the symmetric curve's vertex";
  EXPECT_NEAR(elevation, 101.8, 1e-9);
  EXPECT_EQ(isHigh, 1);
}

TEST(ProfAlign, ACircularCurveCountsAsAPlainPviForHighAndLowPoints) {
  ProfAlignQV profile;
  for (const auto& [station, elevation, circular] :
       {std::tuple{0.0, 10.0, false}, {50.0, 20.0, true}, {100.0, 12.0, false}}) {
    std::unique_ptr<PVI> element = circular ? std::unique_ptr<PVI>(std::make_unique<CircCurve>())
                                            : std::unique_ptr<PVI>(std::make_unique<PVIQV>());
    element->setStation(station);
    element->setElevation(elevation);
    profile.PVIElements().AddTail(std::move(element));
  }
  double station = -1, elevation = -1;
  int isHigh = -1;
  profile.ResetExtremes();
  profile.NextExtreme(&station, &elevation, &isHigh);
  ASSERT_EQ(profile.NextExtreme(&station, &elevation, &isHigh), 1);
  EXPECT_EQ(station, 50);
  EXPECT_EQ(elevation, 20);
  EXPECT_EQ(isHigh, 1);
}

TEST(CrossSectSurf, ElevationIsInterpolatedAtAnOffsetAndAVertexFoundWithinHalfAMillimetre) {
  CrossSectSurfQV surface;
  auto left = std::make_unique<PntList2D>();
  left->points = {{-6, 99.0}, {-3.5, 100.0}, {0, 100.07}};
  auto right = std::make_unique<PntList2D>();
  right->points = {{0, 100.07}, {3.5, 100.0}, {6, 99.5}};
  surface.lists.AddTail(std::move(left));
  surface.lists.AddTail(std::move(right));
  const struct {
    double offset;
    bool found;
    double elevation;
  } cases[] = {{-6, true, 99.0}, {-4.75, true, 99.5}, {0, true, 100.07}, {4.75, true, 99.75},
               {6, true, 99.5},  {6.01, false, 0},    {-7, false, 0}};
  for (const auto& c : cases) {
    double z = 0;
    EXPECT_EQ(surface.ElevationAtOffset(c.offset, z), c.found) << c.offset;
    if (c.found) {
      EXPECT_NEAR(z, c.elevation, 1e-9) << c.offset;
    }
  }
  double z = 0;
  EXPECT_FALSE(surface.ElevationAtOffset(std::numeric_limits<double>::quiet_NaN(), z));
  EXPECT_EQ(surface.VertexIndexAt(-3.5004), 1);
  EXPECT_EQ(surface.VertexIndexAt(3.5), 4);
  EXPECT_EQ(surface.VertexIndexAt(3.501), -1);
  EXPECT_EQ(surface.VertexIndexAt(0), 2) << "the first of two vertices at one offset";
}

namespace {

/// Station and offset as a search that asks every element gives them: the smallest offset among the
/// elements that hold the point's foot, with the hint and the extended first and last lines.
int AskEveryElement(const AlignmentQV& alignment, const Pnt& point, int strict, const double* hint, double& station,
                    double& offset) {
  const auto& list = alignment.FirstCoordGeom()->GeomList();
  const int count = list.GetCount();
  bool found = false;
  double bestDistance = 0, bestOffset = 0, bestHint = 0, s = 0;
  for (int i = 0; i < count; ++i) {
    const CoordGeomType* element = list.GetAt(i);
    const double length = element->getLength();
    double along = 0, off = 0;
    const int answer = element->getDistanceOffsetAtPnt(&along, &off, point.easting, point.northing);
    bool candidate = answer == 1 && -1e-6 <= along && along <= length + 1e-6;
    if (answer == 1 && !candidate && strict == 0 && element->kind() == ElementKind::Line)
      candidate = (i == 0 && along <= length) || (i == count - 1 && along >= 0);
    if (candidate) {
      const double h = hint ? std::abs(*hint - alignment.DistanceToStation(s + along)) : 0;
      if (!found || (std::abs(off) < std::abs(bestOffset) && (!hint || h - bestHint < 1e-6))) {
        found = true;
        bestDistance = s + along;
        bestOffset = off;
        bestHint = h;
      }
    }
    s += length;
  }
  station = found ? alignment.DistanceToStation(bestDistance) : kUndefined;
  offset = found ? bestOffset : kUndefined;
  return found ? 1 : 0;
}

}  // namespace

TEST(Alignment, TheStationSearchGivesWhatAskingEveryElementGivesAndFollowsAnEditedElement) {
  // A winding road: lines and arcs both ways, a tight arc of more than a half circle among them.
  AlignmentQV road;
  road.setStaStart(500);
  AddLine(road, P(0, 0), P(40, 0));
  const struct {
    double radius, delta;
    int rotation;
  } arcs[] = {{60, 70, kClockwise}, {25, 200, kCounterClockwise}, {300, 4, kClockwise}, {15, 120, kClockwise}};
  for (const auto& arc : arcs) {
    const CoordGeomType* last = Geometry(road).GeomList().GetTail();
    AddCurve(road, EndOf(road), last->getDirEnd(), arc.radius, arc.delta, arc.rotation);
    const Pnt from = EndOf(road);
    const double direction = Geometry(road).GeomList().GetTail()->getDirEnd() * M_PI / 180;
    AddLine(road, from, P(from.northing + 30 * std::cos(direction), from.easting + 30 * std::sin(direction)));
  }
  auto compareAt = [&](const char* what) {
    int agreed = 0;
    for (double n = -60; n <= 200; n += 7.3)
      for (double e = -120; e <= 160; e += 6.1)
        for (int strict : {0, 1}) {
          const Pnt point = P(n, e);
          const double hint = 560;
          for (const double* h : {static_cast<const double*>(nullptr), &hint}) {
            double s1 = 0, o1 = 0, s2 = 0, o2 = 0;
            const int a1 = road.StationOffsetOfPoint(&s1, &o1, point, strict, h);
            const int a2 = AskEveryElement(road, point, strict, h, s2, o2);
            ASSERT_EQ(a1, a2) << what << " at " << n << ", " << e;
            ASSERT_EQ(s1, s2) << what << " at " << n << ", " << e;
            ASSERT_EQ(o1, o2) << what << " at " << n << ", " << e;
            agreed += a1;
          }
        }
    EXPECT_GT(agreed, 1000) << what;
  };
  compareAt("as built");

  // Moving the first line's end moves the stations of every point on it at once.
  Pnt before;
  ASSERT_EQ(road.PointAtStation(before, 520, 0, 1), 1);
  LineQV* first = static_cast<LineQV*>(Geometry(road).GeomList().GetHead());
  first->SetEndPoints(P(0, 0), P(0, 40));
  Pnt after;
  ASSERT_EQ(road.PointAtStation(after, 520, 0, 1), 1);
  EXPECT_NEAR(after.northing, 0, 1e-9);
  EXPECT_NEAR(after.easting, 20, 1e-9);
  compareAt("after the edit");
}
