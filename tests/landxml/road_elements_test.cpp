#include "landxml/road_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lx;

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

template <typename T>
std::unique_ptr<T> PointAt(double northing, double easting, double elevation = kUndefined) {
  auto point = std::make_unique<T>();
  point->setCoordinates(northing, easting, elevation);
  return point;
}

Pnt P(double northing, double easting) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  return point;
}

std::unique_ptr<Spiral> MakeSpiral(double northing, double easting, double direction, int rotation, double length,
                                   double radiusStart, double radiusEnd) {
  auto made = std::make_unique<Spiral>();
  Spiral& spiral = *made;
  spiral.Init();
  spiral.setStart(PointAt<Start>(northing, easting));
  spiral.setDirStart(direction);
  spiral.setRot(rotation);
  spiral.setLength(length);
  if (std::isinf(radiusStart))
    spiral.setRadiusStartInfinite(true);
  else
    spiral.setRadiusStart(radiusStart);
  if (std::isinf(radiusEnd))
    spiral.setRadiusEndInfinite(true);
  else
    spiral.setRadiusEnd(radiusEnd);
  return made;
}

}  // namespace

// Reference positions integrated outside the program (Fresnel integrals at 30 digits).
TEST(Spiral, ClothoidsFromATangentAndBetweenTwoRadiiAreExactAndInvert) {
  const struct {
    double northing, easting, direction;
    int rotation;
    double length, radiusStart, radiusEnd, along, offset, expectedNorthing, expectedEasting;
  } cases[] = {
      {1000, 2000, 30, 1, 80, kInfinite, 250, 80, 0, 1066.9754448257, 2043.58601186752},
      {1000, 2000, 30, 1, 80, kInfinite, 250, 40, 2.5, 1033.03325822577, 2022.5719726906},
      {500, 700, 100, 2, 60, 400, 200, 60, 0, 495.54102012857, 759.706312188152},
      {500, 700, 100, 2, 60, 400, 200, 30, -1.0, 497.08584895607, 729.813575839183},
  };
  for (const auto& c : cases) {
    auto made = MakeSpiral(c.northing, c.easting, c.direction, c.rotation, c.length, c.radiusStart, c.radiusEnd);
    Spiral& spiral = *made;
    int status = 1;
    ASSERT_EQ(spiral.CalcSpiral(&status), 1);
    Pnt point;
    ASSERT_EQ(spiral.getPntAtDistanceOffset(point, c.along, c.offset), 1);
    EXPECT_NEAR(point.northing, c.expectedNorthing, 1e-6) << c.along;
    EXPECT_NEAR(point.easting, c.expectedEasting, 1e-6) << c.along;
    double along = 0, offset = 0;
    ASSERT_EQ(spiral.getDistanceOffsetAtPnt(&along, &offset, point.easting, point.northing), 1);
    EXPECT_NEAR(along, c.along, 1e-5);
    EXPECT_NEAR(offset, c.offset, 1e-5);
    if (c.along == c.length) {
      EXPECT_NEAR(spiral.getEnd()->getNorthing(), c.expectedNorthing, 1e-6);
      // The PI lies on both tangents: the end direction read back from PI and end agrees with the solver.
      Spiral reread;
      reread.Copy(spiral);
      reread.resetValue_DirStart();
      EXPECT_NEAR(reread.getDirStart(), c.direction, 1e-9);
    }
  }
}

TEST(Spiral, IncompleteInputClearsTheStatusAndDegenerateInputFailsQuietly) {
  auto made = MakeSpiral(0, 0, 0, 1, 0, kInfinite, 0);
  Spiral& spiral = *made;
  int status = 1;
  EXPECT_EQ(spiral.CalcSpiral(&status), 0);
  EXPECT_EQ(status, 0) << "no length and no radius yet: nothing to complain about";

  auto madeStraight = MakeSpiral(0, 0, 0, 1, 50, kInfinite, kInfinite);
  Spiral& straight = *madeStraight;
  status = 1;
  EXPECT_EQ(straight.CalcSpiral(&status), 0);
  Pnt point;
  EXPECT_EQ(straight.getPntAtDistanceOffset(point, 10, 0), 0);
  double along = 0, offset = 0;
  EXPECT_EQ(straight.getDistanceOffsetAtPnt(&along, &offset, 1, 1), 0);
}

TEST(Spiral, RadiiReadAndWriteInfinityAsInf) {
  const char* attributes[] = {"length", "50", "radiusStart", "INF", "radiusEnd", "300", "rot", "ccw", nullptr};
  Spiral spiral;
  spiral.OnStartElement(attributes);
  EXPECT_TRUE(spiral.isRadiusStartInfinite());
  EXPECT_FALSE(spiral.isRadiusEndInfinite());
  EXPECT_EQ(spiral.getRot(), kCounterClockwise);
  FStream out("unused");
  spiral.toXml(out);
  EXPECT_NE(out.contents().indexOf("radiusStart=\"INF\" radiusEnd=\"300\" rot=\"ccw\""), -1) << out.contents().data();
}

TEST(Curve, EveryMethodSolvesTheSameQuarterCircle) {
  // Start at the origin heading north, turning right on radius 100 through 90 degrees.
  const double length = 50 * M_PI, chord = 100 * std::sqrt(2.0), d1 = 18000 / (M_PI * 100), d2 = 60;
  const struct {
    unsigned mask;
    bool radius, delta, chord, length, d1, d2;
  } methods[] = {
      {3097, true, true, false, false, false, false},  {2137, true, false, true, false, false, false},
      {2105, true, false, false, true, false, false},  {3337, false, true, false, false, true, false},
      {2377, false, false, true, false, true, false},  {2345, false, false, false, true, true, false},
      {3593, false, true, false, false, false, true},  {2633, false, false, true, false, false, true},
      {2601, false, false, false, true, false, true},  {3145, false, true, true, false, false, false},
      {3113, false, true, false, true, false, false},  {15, false, false, false, false, false, false},
      {3083, false, true, false, false, false, false}, {2123, false, false, true, false, false, false},
      {2091, false, false, false, true, false, false},
  };
  // The same quarter circle turning left is its mirror image in the northing axis.
  for (const auto& [rotation, side] : {std::pair{kClockwise, 1.0}, std::pair{kCounterClockwise, -1.0}})
    for (const auto& m : methods) {
      Curve curve;
      curve.Init();
      curve.givenMask = m.mask;
      curve.setRot(rotation);
      curve.setStart(PointAt<Start>(0, 0));
      curve.setDirStart(0);
      if (m.mask & kCurveCenter) curve.setCenter(PointAt<Center>(0, side * 100));
      if (m.mask & kCurveEnd) curve.setEnd(PointAt<End>(100, side * 100));
      if (m.radius) curve.setRadius(100);
      if (m.delta) curve.setDelta(90);
      if (m.chord) curve.setChord(chord);
      if (m.length) curve.setLength(length);
      if (m.d1) curve.degreeD1 = d1;
      if (m.d2) curve.degreeD2 = d2;
      ASSERT_EQ(curve.CalcCurv(), 1) << m.mask;
      EXPECT_NEAR(curve.getEnd()->getNorthing(), 100, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getEnd()->getEasting(), side * 100, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getCenter()->getEasting(), side * 100, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getPI()->getEasting(), 0, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getPI()->getNorthing(), 100, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getLength(), length, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getChord(), chord, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getTangent(), 100, 1e-9) << m.mask;
      EXPECT_NEAR(curve.getDirEnd(), side > 0 ? 90 : 270, 1e-9) << m.mask;
      EXPECT_NEAR(curve.chordDir, side > 0 ? 45 : 315, 1e-9) << m.mask;
      EXPECT_EQ(curve.getRot(), rotation) << m.mask;
      EXPECT_NEAR(curve.degreeD1, d1, 1e-9) << m.mask;
      EXPECT_NEAR(curve.degreeD2, d2, 1e-9) << m.mask;
    }
}

TEST(Curve, ValuesThatMakeNoCurveFail) {
  const struct {
    unsigned mask;
    double radius, delta, chord;
  } cases[] = {{3097, 0, 90, 0}, {3097, 100, 0, 0}, {2137, 100, 0, 250}, {3097, 100, 400, 0}, {2105, 100, 0, 0}};
  for (const auto& c : cases) {
    Curve curve;
    curve.Init();
    curve.givenMask = c.mask;
    curve.setStart(PointAt<Start>(0, 0));
    curve.setDirStart(0);
    curve.setRadius(c.radius);
    curve.setDelta(c.delta);
    curve.setChord(c.chord);
    EXPECT_EQ(curve.CalcCurv(), 0) << c.mask << " " << c.radius;
  }
}

TEST(Curve, StationAndOffsetOnTheArcAndBeyondItsEnds) {
  Curve curve;
  curve.Init(P(0, 0), P(0, 100), P(100, 100), 1);
  ASSERT_EQ(curve.getRot(), kClockwise);
  Pnt point;
  ASSERT_EQ(curve.getPntAtDistanceOffset(point, curve.getLength() / 2, 10), 1);
  EXPECT_NEAR(point.northing, 90 * std::sqrt(0.5), 1e-9);
  double along = 0, offset = 0;
  ASSERT_EQ(curve.getDistanceOffsetAtPnt(&along, &offset, point.easting, point.northing), 1);
  EXPECT_NEAR(along, curve.getLength() / 2, 1e-9);
  EXPECT_NEAR(offset, 10, 1e-9);
  // Just before the start and just beyond the end the distance runs on round the circle.
  ASSERT_EQ(curve.getDistanceOffsetAtPnt(&along, &offset, -0.01, -5), 1);
  EXPECT_LT(along, 0);
  ASSERT_EQ(curve.getDistanceOffsetAtPnt(&along, &offset, 105, 99.9), 1);
  EXPECT_GT(along, curve.getLength());

  Pnt first, second;
  EXPECT_EQ(curve.getIntersect(P(50, 0), 90, first, second), 1) << "the circle's second crossing is off the arc";
  EXPECT_NEAR(first.easting, 100 - std::sqrt(100 * 100 - 50 * 50), 1e-9);
}

TEST(Curve, TheLongWayRoundKeepsItsLength) {
  // Three quarters of a circle, clockwise from the south of the centre round by the west to its east.
  Curve curve;
  curve.Init(P(-100, 0), P(0, 0), P(0, 100), 1);
  EXPECT_EQ(curve.getRot(), kClockwise);
  EXPECT_NEAR(curve.getLength(), 150 * M_PI, 1e-9);
  EXPECT_FALSE(curve.getPI()) << "a curve of 180 degrees or more has no PI";
}

TEST(Line, ElevationsInterpolateOnlyWhenBothEndsHaveOne) {
  const struct {
    double startElevation, endElevation, endNorthing, distance, expected;
  } cases[] = {{10, 20, 100, 25, 12.5},
               {10, 20, 100, -5, 9.5},
               {10, 20, 100, 105, 20.5},
               {10, kUndefined, 100, 25, kUndefined},
               {kUndefined, 20, 100, 25, kUndefined},
               {10, 20, 0, 5, 10}};
  for (const auto& c : cases) {
    Line line;
    line.setStart(PointAt<Start>(0, 0, c.startElevation));
    line.setEnd(PointAt<End>(c.endNorthing, 0, c.endElevation));
    line.Validate();
    Pnt point;
    ASSERT_EQ(line.getPntAtDistanceOffset(point, c.distance, 0), 1);
    EXPECT_TRUE(std::isfinite(point.northing));
    EXPECT_EQ(point.elevation, c.expected) << c.distance << " " << c.endNorthing;
  }
}

TEST(Line, RaysMeetTheLineWithinItsEndsOrNotAtAll) {
  Line line;
  line.setStart(PointAt<Start>(0, 0));
  line.setEnd(PointAt<End>(100, 0));
  Pnt first, second;
  EXPECT_EQ(line.getIntersect(P(50, -10), 90, first, second), 1);
  EXPECT_NEAR(first.northing, 50, 1e-9);
  EXPECT_EQ(line.getIntersect(P(100.00005, -10), 90, first, second), 1) << "within the slack";
  EXPECT_EQ(line.getIntersect(P(101, -10), 90, first, second), 0);
  EXPECT_EQ(line.getIntersect(P(50, -10), 0, first, second), 0) << "parallel";
  Line missing;
  EXPECT_EQ(missing.getIntersect(P(50, -10), 90, first, second), 0);
}

TEST(Spiral, AbsurdSpiralsStillGiveFiniteAnswers) {
  const struct { double length, radiusEnd; } cases[] = {{1e9, 1}, {1e-9, 1e-9}, {1e12, 1e12}};
  for (const auto& [length, radiusEnd] : cases) {
    auto spiral = MakeSpiral(0, 0, 10, 1, length, kInfinite, radiusEnd);
    int status = 1;
    spiral->CalcSpiral(&status);
    Pnt point;
    if (spiral->getPntAtDistanceOffset(point, length / 3, 1) == 1) {
      EXPECT_TRUE(std::isfinite(point.northing) && std::isfinite(point.easting)) << length;
      double along = 0, offset = 0;
      if (spiral->getDistanceOffsetAtPnt(&along, &offset, point.easting, point.northing) == 1) {
        EXPECT_TRUE(std::isfinite(along) && std::isfinite(offset)) << length;
      }
    }
  }
}
