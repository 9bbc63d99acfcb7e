// Expected values were worked out apart from this code: by hand, or with Shapely and NumPy (rays and circles
// intersected as geometries, polygons with arcs buffered finely, rotations with affine transforms).

#include "cogo/cogo_calcs.h"
#include "cogo/cogo_report.h"
#include "cogo/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace cogo;

namespace {

Pnt At(double north, double east, double elevation = kUndefined, const char* name = "") {
  Pnt point;
  point.northing = north;
  point.easting = east;
  point.elevation = elevation;
  point.name = QString::fromLatin1(name);
  return point;
}

}  // namespace

TEST(CogoInverse, FourQuadrantsAndLargeCoordinates) {
  struct Case {
    double n1, e1, n2, e2, azimuth, distance;
  };
  const Case cases[] = {
      {1000, 1000, 1100, 1100, 45, 141.4213562373},
      {1000, 1000, 900, 1100, 135, 141.4213562373},
      {1000, 1000, 900, 900, 225, 141.4213562373},
      {1000, 1000, 1100, 900, 315, 141.4213562373},
      {1000, 1000, 1000, 1050, 90, 50},
      {1000, 1000, 950, 1000, 180, 50},
      {2000, 3000, 1975.5, 2950.25, 243.7814916506, 55.4555001781},
      {5000000.1234, 500000.5678, 5000030.1234, 500040.5678, 53.1301023542, 50},
  };
  for (const Case& c : cases) {
    InverseResult result;
    ASSERT_EQ(Inverse(At(c.n1, c.e1), At(c.n2, c.e2), {}, result), Failure::None);
    EXPECT_NEAR(result.azimuth, c.azimuth, 1e-9) << c.n2 << " " << c.e2;
    EXPECT_NEAR(result.distance, c.distance, 1e-9);
    EXPECT_FALSE(IsDefined(result.dElevation)) << "no elevations, no height difference";
  }
}

TEST(CogoInverse, ElevationsScaleAndRefusals) {
  InverseResult result;
  ASSERT_EQ(Inverse(At(0, 0, 100), At(30, 40, 90), {1.0001}, result), Failure::None);
  EXPECT_NEAR(result.gridDistance, 50, 1e-12);
  EXPECT_NEAR(result.distance, 50 / 1.0001, 1e-9) << "ground distance";
  EXPECT_NEAR(result.dElevation, -10, 1e-12);
  EXPECT_NEAR(result.slopeDistance, std::hypot(50 / 1.0001, 10), 1e-9);
  const InverseResult untouched = result;
  EXPECT_EQ(Inverse(At(10, 10), At(10.00003, 10.00003), {}, result), Failure::SamePoints);
  EXPECT_EQ(Inverse(At(10, 10), Pnt{}, {}, result), Failure::NoPosition);
  EXPECT_EQ(result.azimuth, untouched.azimuth) << "a refusal leaves the result alone";
}

TEST(CogoInverse, SouthAzimuthsAndBearingsInTheReport) {
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);
  units.SetAnglePrecision(0, false);
  InverseResult result;
  ASSERT_EQ(Inverse(At(1000, 1000), At(900, 1100), {}, result), Failure::None);
  units.SetDirectionType(units::kSouthAzimuth, false);
  EXPECT_TRUE(CogoReport::DirectionText(units, result.azimuth).startsWith(u"315"))
      << "135 from north is 315 from south";
  ASSERT_EQ(Inverse(At(1000, 1000), At(1100, 1100), {}, result), Failure::None);
  EXPECT_TRUE(CogoReport::DirectionText(units, result.azimuth).startsWith(u"225"));
  units.SetDirectionType(units::kNorthAzimuth, false);
  EXPECT_TRUE(CogoReport::DirectionText(units, result.azimuth).startsWith(u"45"));
}

TEST(CogoStationOffset, BothSidesBeforeAndBeyondAndBack) {
  const Pnt start = At(5000000, 500000), end = At(5000000, 500100);  // heading east
  struct Case {
    double n, e, station, offset;
  };
  const Case cases[] = {
      {4999995, 500030, 1030, 5},   // south of an eastward line: right
      {5000007, 500060, 1060, -7},  // north: left
      {5000002, 499980, 980, -2},   // before the start
      {4999999, 500150, 1150, 1},   // beyond the end
  };
  for (const Case& c : cases) {
    StationOffset result;
    ASSERT_EQ(StationOffsetOnLine(start, end, 1000, At(c.n, c.e), result), Failure::None);
    EXPECT_NEAR(result.station, c.station, 1e-6);
    EXPECT_NEAR(result.offset, c.offset, 1e-6);
    EXPECT_NEAR(result.lineLength, 100, 1e-9);
    Pnt back;
    ASSERT_EQ(PointOnLine(start, end, 1000, c.station, c.offset, back), Failure::None);
    EXPECT_NEAR(back.northing, c.n, 1e-6);
    EXPECT_NEAR(back.easting, c.e, 1e-6);
  }
  StationOffset result;
  EXPECT_EQ(StationOffsetOnLine(start, start, 0, end, result), Failure::SamePoints);
  Pnt back;
  EXPECT_EQ(PointOnLine(start, start, 0, 1, 1, back), Failure::SamePoints);
}

TEST(CogoTraverse, DirectionAndDistanceWithTheScaleFactor) {
  Pnt point;
  ASSERT_EQ(Traverse(At(1000, 1000, 55), 30, 100, {}, point), Failure::None);
  EXPECT_NEAR(point.northing, 1000 + 50 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(point.easting, 1050, 1e-9);
  EXPECT_EQ(point.elevation, 55) << "the new point takes the start's elevation";
  ASSERT_EQ(Traverse(At(1000, 1000), 90, 100, {0.9996}, point), Failure::None);
  EXPECT_NEAR(point.easting, 1099.96, 1e-9) << "ground to grid";
  const Pnt kept = point;
  EXPECT_EQ(Traverse(At(1000, 1000), 90, 0, {}, point), Failure::BadDistance);
  EXPECT_EQ(Traverse(At(1000, 1000), 90, -5, {}, point), Failure::BadDistance);
  EXPECT_EQ(point.easting, kept.easting);
}

TEST(CogoIntersect, TwoDirections) {
  Pnt point;
  ASSERT_EQ(IntersectDirections(At(1000, 1000), 60, At(1200, 1300), 200, point), Failure::None);
  EXPECT_NEAR(point.northing, 1166.076441388436, 1e-7);
  EXPECT_NEAR(point.easting, 1287.6528344250057, 1e-7);
  ASSERT_EQ(IntersectDirections(At(10000000, 500000), 45, At(10000000, 500100), 315, point), Failure::None);
  EXPECT_NEAR(point.northing - 10000000, 50, 1e-6) << "a tenth of a millimetre at ten million";
  EXPECT_NEAR(point.easting - 500000, 50, 1e-6);
  const Pnt kept = point;
  EXPECT_EQ(IntersectDirections(At(0, 0), 45, At(0, 100), 45, point), Failure::Parallel);
  EXPECT_EQ(IntersectDirections(At(0, 0), 45, At(0, 100), 225, point), Failure::Parallel) << "opposite, also parallel";
  EXPECT_EQ(IntersectDirections(At(5000000, 500000), 30, At(5000100, 500100), 150, point), Failure::Behind);
  EXPECT_EQ(IntersectDirections(At(0, 0), 10, At(0, 0), 80, point), Failure::SamePoints);
  EXPECT_EQ(point.northing, kept.northing);
}

TEST(CogoIntersect, TwoDistancesGiveBothAnswersRightFirst) {
  std::vector<Pnt> points;
  ASSERT_EQ(IntersectDistances(At(1000, 1000), 50, At(1000, 1080), 60, {}, points), Failure::None);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].northing, 962.5469043335534, 1e-8) << "right of the line from a to b (east): south";
  EXPECT_NEAR(points[0].easting, 1033.125, 1e-8);
  EXPECT_NEAR(points[1].northing, 1037.4530956664466, 1e-8);
  EXPECT_NEAR(points[1].easting, 1033.125, 1e-8);
  ASSERT_EQ(IntersectDistances(At(0, 0), 30, At(0, 50), 20, {}, points), Failure::None);
  ASSERT_EQ(points.size(), 1u) << "circles that touch";
  EXPECT_NEAR(points[0].easting, 30, 1e-9);
  EXPECT_EQ(IntersectDistances(At(0, 0), 10, At(0, 50), 20, {}, points), Failure::NoMeeting) << "apart";
  EXPECT_EQ(IntersectDistances(At(0, 0), 100, At(0, 50), 20, {}, points), Failure::NoMeeting) << "one inside";
  EXPECT_EQ(IntersectDistances(At(0, 0), 10, At(0, 0), 10, {}, points), Failure::SamePoints);
  EXPECT_EQ(points.size(), 1u) << "a refusal leaves the answers alone";
}

TEST(CogoIntersect, DirectionAndDistance) {
  std::vector<Pnt> points;
  ASSERT_EQ(IntersectDirectionDistance(At(1000, 1000), 90, At(1020, 1050), 25, {}, points), Failure::None);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].easting, 1035, 1e-9) << "the nearer first";
  EXPECT_NEAR(points[1].easting, 1065, 1e-9);
  EXPECT_NEAR(points[0].northing, 1000, 1e-9);
  ASSERT_EQ(IntersectDirectionDistance(At(1000, 1000), 90, At(1000, 1000), 25, {}, points), Failure::None);
  ASSERT_EQ(points.size(), 1u) << "from the circle's centre only the crossing ahead counts";
  EXPECT_NEAR(points[0].easting, 1025, 1e-9);
  EXPECT_EQ(IntersectDirectionDistance(At(1000, 1000), 0, At(1020, 1050), 25, {}, points), Failure::NoMeeting);
  EXPECT_EQ(IntersectDirectionDistance(At(1000, 1000), 270, At(1020, 1050), 25, {}, points), Failure::Behind);
}

TEST(CogoTriangle, EveryCaseAndTheAmbiguousOne) {
  const double u = kUndefined;
  struct Case {
    double a, b, c, A, B, C;
    std::vector<std::array<double, 7>> expected;  // a b c A B C area
  };
  const Case cases[] = {
      {3, 4, 5, u, u, u, {{3, 4, 5, 36.86989764584402, 53.13010235415599, 90, 6}}},
      {u, 7, 9, 50, u, u, {{7.0006257706, 7, 9, 50, 49.9938967690, 80.0061032310, 24.1303999582}}},
      {u, u, 12, 30, 70, u, {{6.0925596713, 11.4502667297, 12, 30, 70, 80, 34.3508001890}}},
      {8,
       10,
       u,
       40,
       u,
       u,
       {{8, 10, 12.4230496934, 40, 53.4641490144, 86.5358509856, 39.9269120871},
        {8, 10, 2.8978391690, 40, 126.5358509856, 13.4641490144, 9.3134755635}}},
      {12, 10, u, 40, u, u, {}},  // filled below: one answer, the side opposite the angle is the longer
  };
  for (const Case& c : cases) {
    Triangle given;
    given.side[0] = c.a, given.side[1] = c.b, given.side[2] = c.c;
    given.angle[0] = c.A, given.angle[1] = c.B, given.angle[2] = c.C;
    std::vector<Triangle> solved;
    ASSERT_EQ(SolveTriangle(given, solved), Failure::None);
    if (c.expected.empty()) {
      ASSERT_EQ(solved.size(), 1u) << "a side opposite the angle longer than the other: one triangle";
      continue;
    }
    ASSERT_EQ(solved.size(), c.expected.size());
    for (std::size_t k = 0; k < solved.size(); ++k) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(solved[k].side[i], c.expected[k][i], 1e-8) << k << " side " << i;
        EXPECT_NEAR(solved[k].angle[i], c.expected[k][3 + i], 1e-8) << k << " angle " << i;
      }
      EXPECT_NEAR(solved[k].area, c.expected[k][6], 1e-8);
    }
  }
}

TEST(CogoTriangle, ImpossibleTriangles) {
  const double u = kUndefined;
  const struct {
    double a, b, c, A, B, C;
    Failure failure;
  } cases[] = {
      {1, 2, 3, u, u, u, Failure::BadTriangle},       // flat
      {1, 2, 10, u, u, u, Failure::BadTriangle},      // too long a side
      {u, u, 5, 100, 80, u, Failure::BadTriangle},    // angles of 180
      {5, 10, u, 40, u, u, Failure::BadTriangle},     // the opposite side can't reach
      {u, u, u, 60, 60, 60, Failure::TriangleGiven},  // no side
      {3, 4, u, u, u, u, Failure::TriangleGiven},     // two values
      {3, 4, 5, 90, u, u, Failure::TriangleGiven},    // four values
      {-3, 4, 5, u, u, u, Failure::BadTriangle},     {u, 4, 5, 180, u, u, Failure::BadTriangle},
  };
  for (const auto& c : cases) {
    Triangle given;
    given.side[0] = c.a, given.side[1] = c.b, given.side[2] = c.c;
    given.angle[0] = c.A, given.angle[1] = c.B, given.angle[2] = c.C;
    std::vector<Triangle> solved;
    EXPECT_EQ(SolveTriangle(given, solved), c.failure) << c.a << " " << c.b << " " << c.c;
    EXPECT_TRUE(solved.empty());
  }
}

TEST(CogoArea, ClosedFiguresWithArcs) {
  constexpr double kPi = std::numbers::pi;
  const double n0 = 6000000, e0 = 400000;  // large coordinates: the area is taken on differences
  const auto V = [&](double n, double e, VertexKind kind = VertexKind::Corner) {
    return AreaVertex{At(n0 + n, e0 + e), kind};
  };
  struct Case {
    std::vector<AreaVertex> vertices;
    double area, perimeter;
  };
  const Case cases[] = {
      {{V(0, 0), V(0, 100), V(100, 100), V(100, 0)}, 10000, 400},
      {{V(0, 0), V(100, 0), V(100, 100), V(0, 100)}, 10000, 400},  // the other way round
      // The top side bowed out into a half circle through (150, 50): 13926.9908 and 457.0796 (Shapely).
      {{V(0, 0), V(0, 100), V(100, 100), V(150, 50, VertexKind::ArcThrough), V(100, 0)},
       10000 + kPi * 2500 / 2,
       300 + kPi * 50},
      // A quarter circle about the corner (100, 100) cut out: 8036.5046 and 378.5398 (Shapely).
      {{V(0, 0), V(0, 100), V(50, 100), V(100, 100, VertexKind::ArcCentre), V(100, 50), V(100, 0)},
       10000 - kPi * 2500 / 4,
       300 + kPi * 25},
      // An arc point as the last vertex closes onto the first corner.
      {{V(100, 0), V(0, 0), V(0, 100), V(100, 100), V(150, 50, VertexKind::ArcThrough)},
       10000 + kPi * 2500 / 2,
       300 + kPi * 50},
  };
  for (const Case& c : cases) {
    AreaResult result;
    ASSERT_EQ(AreaOf(c.vertices, result), Failure::None);
    EXPECT_NEAR(result.area, c.area, 1e-6);
    EXPECT_NEAR(result.perimeter, c.perimeter, 1e-6);
  }
}

TEST(CogoArea, Refusals) {
  const auto V = [](double n, double e, VertexKind kind = VertexKind::Corner) { return AreaVertex{At(n, e), kind}; };
  AreaResult result;
  EXPECT_EQ(AreaOf({V(0, 0), V(0, 10)}, result), Failure::TooFewPoints);
  EXPECT_EQ(AreaOf({}, result), Failure::TooFewPoints);
  EXPECT_EQ(AreaOf({V(0, 0), V(0, 10), V(0, 20)}, result), Failure::NoArea) << "on one line";
  EXPECT_EQ(AreaOf({V(0, 0), V(0, 10), {Pnt{}, VertexKind::Corner}}, result), Failure::NoPosition);
  EXPECT_EQ(AreaOf({V(0, 0), V(5, 5, VertexKind::ArcThrough), V(6, 6, VertexKind::ArcThrough), V(0, 10)}, result),
            Failure::BadArc)
      << "two arc points in a row";
  EXPECT_EQ(AreaOf({V(0, 0), V(0, 5, VertexKind::ArcThrough), V(0, 10), V(10, 10)}, result), Failure::BadArc)
      << "an arc point on the chord";
}

TEST(CogoTransform, ThirtyDegreesAboutAPointWithScaleAndShift) {
  Transform transform;
  transform.pivotNorth = 1000;
  transform.pivotEast = 2000;
  transform.rotation = 30;
  transform.scale = 1.0001;
  transform.shiftNorth = -3;
  transform.shiftEast = 5;
  ASSERT_EQ(CheckTransform(transform), Failure::None);
  const struct {
    double n, e, movedN, movedE;
  } cases[] = {
      {1100, 2000, 1083.611201, 2055.005000},
      {1000, 2100, 946.995000, 2091.611201},
      {1234.567, 1987.654, 1206.334912, 2111.602210},
      {1000, 2000, 997, 2005},  // the pivot only shifts
  };
  for (const auto& c : cases) {
    Pnt point = At(c.n, c.e, 12.5, "7");
    point.description = QStringLiteral("KERB");
    const Pnt moved = Apply(transform, point);
    EXPECT_NEAR(moved.northing, c.movedN, 1e-6);
    EXPECT_NEAR(moved.easting, c.movedE, 1e-6);
    EXPECT_EQ(moved.elevation, 12.5);
    EXPECT_EQ(moved.name, u"7");
    EXPECT_EQ(moved.description, u"KERB");
  }
  transform.scale = 0;
  EXPECT_EQ(CheckTransform(transform), Failure::BadScale);
  transform.scale = 1;
  transform.rotation = kUndefined;
  EXPECT_EQ(CheckTransform(transform), Failure::NoPosition);
}

TEST(CogoReportBlock, LinesInTheProjectsUnits) {
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);
  units.SetDistancePrecision(3, false);
  CogoReport report(units, QStringLiteral("Inverse"));
  report.AddPoint(QStringLiteral("From"), At(1000, 2000, 10, "12"));
  report.AddDistance(text::CogoHistDistance, 141.4213562);
  report.AddScaleFactor(1);
  report.AddArea(text::CogoHistArea, 10000);
  const QStringList lines = report.Block().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], u"Inverse");
  EXPECT_TRUE(lines[1].startsWith(u"From: 12  ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(u"1000.000")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(u"141.421m")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].contains(u"10000.000")) << lines[3].toStdString();
}
