#include "platform/survey/area_calc.h"
#include "platform/survey/slope_stake.h"
#include "platform/survey/spline.h"
#include "platform/survey/station_calc.h"
#include "platform/survey/survey_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kE = 500000.0;
constexpr double kN = 10000000.0;
constexpr double kPi = std::numbers::pi;

Pnt At(double de, double dn, double elevation = kUndefined) {
  Pnt point;
  point.easting = kE + de;
  point.northing = kN + dn;
  point.elevation = elevation;
  return point;
}

}  // namespace

TEST(StationCalc, LineStationsOffsetsAndBack) {
  StationCalc calc;
  ASSERT_EQ(stacalc_initWithPnts(calc, 0, 0, 1000, At(0, 0), Pnt{}, At(100, 0)), 1);
  double station = 0, offset = 0;
  ASSERT_EQ(stacalc_staoff(calc, At(30, -5), station, offset), 1);
  EXPECT_NEAR(station, 1030, 1e-6);
  EXPECT_NEAR(offset, 5, 1e-6) << "south of an eastward line is right";
  ASSERT_EQ(stacalc_staoff(calc, At(-20, 1), station, offset), 1);
  EXPECT_NEAR(station, 980, 1e-6) << "before the start";
  Pnt point;
  ASSERT_EQ(stacalc_xy(calc, 1030, 5, point), 1);
  EXPECT_NEAR(point.easting - kE, 30, 1e-4);
  EXPECT_NEAR(point.northing - kN, -5, 1e-4);
  EXPECT_NEAR(stacalc_getTotallen(calc), 100, 1e-9);
  EXPECT_NEAR(stacalc_endStation(calc), 1100, 1e-9);
  EXPECT_EQ(stacalc_getRadius(calc), 0);
  EXPECT_EQ(stacalc_initWithPnts(calc, 0, 0, 0, At(0, 0), Pnt{}, At(0, 0)), 0) << "no length";
  EXPECT_EQ(stacalc_staoff(calc, At(1, 1), station, offset), 0) << "nothing loaded after a refused element";
}

TEST(StationCalc, NeighboursBoundALineAtItsCorners) {
  StationCalc calc;
  ASSERT_EQ(stacalc_initWithPnts(calc, 0, 0, 0, At(0, 0), Pnt{}, At(100, 0)), 1);
  const Pnt previous = At(0, -100), next = At(200, 100);
  stacalc_initPrevNext(calc, &previous, &next);
  double station = 0, offset = 0;
  EXPECT_EQ(stacalc_staoff(calc, At(-10, 5), station, offset), 0) << "belongs to the leg coming from the south";
  EXPECT_EQ(stacalc_staoff(calc, At(5, -3), station, offset), 1);
  EXPECT_EQ(stacalc_staoff(calc, At(110, 5), station, offset), 0) << "past the corner toward the next leg";
  EXPECT_EQ(stacalc_staoff(calc, At(95, 2), station, offset), 1);
  stacalc_initPrevNext(calc, nullptr, nullptr);
  EXPECT_EQ(stacalc_staoff(calc, At(-10, 5), station, offset), 1);
}

TEST(StationCalc, ArcByCentreShorterLongerAndHalfCircle) {
  StationCalc calc;
  ASSERT_EQ(stacalc_initWithPnts(calc, 1, 0, 0, At(0, 10), At(0, 0), At(10, 0)), 1);
  EXPECT_NEAR(stacalc_getArclen(calc), 5 * kPi, 1e-9);
  EXPECT_EQ(stacalc_getDir(calc), 1);
  EXPECT_NEAR(stacalc_getRadius(calc), 10, 1e-9);
  double station = 0, offset = 0;
  ASSERT_EQ(stacalc_staoff(calc, At(8 * std::sin(kPi / 4), 8 * std::cos(kPi / 4)), station, offset), 1);
  EXPECT_NEAR(station, 2.5 * kPi, 1e-6);
  EXPECT_NEAR(offset, 2, 1e-6) << "toward the centre of a clockwise arc is right";
  Pnt point;
  ASSERT_EQ(stacalc_xy(calc, station, offset, point), 1);
  EXPECT_NEAR(point.easting - kE, 8 * std::sin(kPi / 4), 1e-4);
  EXPECT_NEAR(point.northing - kN, 8 * std::cos(kPi / 4), 1e-4);
  ASSERT_EQ(stacalc_staoff(calc, At(-10 * std::sin(kPi / 4), 10 * std::cos(kPi / 4)), station, offset), 1);
  EXPECT_NEAR(station, -2.5 * kPi, 1e-6) << "just before the start, not far round past the end";

  ASSERT_EQ(stacalc_initWithPnts(calc, 1, 1, 0, At(0, 10), At(0, 0), At(10, 0)), 1);
  EXPECT_NEAR(stacalc_getArclen(calc), 15 * kPi, 1e-9);
  EXPECT_EQ(stacalc_getDir(calc), -1);
  ASSERT_EQ(stacalc_staoff(calc, At(-6, 0), station, offset), 1);
  EXPECT_NEAR(station, 5 * kPi, 1e-6);
  EXPECT_NEAR(offset, -4, 1e-6) << "toward the centre of a counter-clockwise arc is left";

  ASSERT_EQ(stacalc_initWithPnts(calc, 1, 0, 0, At(0, 10), At(0, 0), At(0, -10)), 1);
  EXPECT_EQ(stacalc_getDir(calc), 1) << "an exact half circle turns clockwise";
  ASSERT_EQ(stacalc_initWithPnts(calc, 1, 1, 0, At(0, 10), At(0, 0), At(0, -10)), 1);
  EXPECT_EQ(stacalc_getDir(calc), -1);
  EXPECT_EQ(stacalc_initWithPnts(calc, 1, 0, 0, At(0, 0), At(0, 0), At(10, 0)), 0) << "centre on the start";
}

TEST(StationCalc, ArcThroughAPoint) {
  StationCalc calc;
  ASSERT_EQ(stacalc_initWithPnts(calc, 2, 0, 50, At(-10, 0), At(0, 10), At(10, 0)), 1);
  EXPECT_NEAR(stacalc_getArclen(calc), 10 * kPi, 1e-6);
  EXPECT_NEAR(stacalc_endStation(calc), 50 + 10 * kPi, 1e-6);
  EXPECT_EQ(stacalc_getDir(calc), 1);
  ASSERT_EQ(stacalc_initWithPnts(calc, 2, 0, 0, At(10, 0), At(0, 10), At(-10, 0)), 1);
  EXPECT_EQ(stacalc_getDir(calc), -1);
  EXPECT_EQ(stacalc_initWithPnts(calc, 2, 0, 0, At(0, 0), At(5, 5), At(10, 10)), 0) << "on a line";
}

TEST(Spiral, SeriesMatchesTheClothoidIntegral) {
  // x = integral of cos(u^2 / 2RL), y = integral of sin(u^2 / 2RL), by Simpson's rule.
  const double radius = 200, length = 100, s = 100;
  const double k = 1 / (2 * radius * length);
  double x = 0, y = 0;
  const int steps = 2000;
  for (int i = 0; i <= steps; ++i) {
    const double u = s * i / steps;
    const double weight = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
    x += weight * std::cos(k * u * u);
    y += weight * std::sin(k * u * u);
  }
  x *= s / steps / 3;
  y *= s / steps / 3;
  const double theta = k * s * s * 180 / kPi;
  EXPECT_NEAR(SpiralStationX(s, theta, 8), x, 1e-6);
  EXPECT_NEAR(SpiralStationY(s, theta, 8), y, 1e-6);
}

TEST(Area, LinesAndArcsFarFromTheOrigin) {
  const auto close = [](const AreaCalc& calc) {
    double area = -1, perimeter = -1;
    EXPECT_EQ(area_closeArea(calc, area, perimeter), 1);
    return std::pair{area, perimeter};
  };
  AreaCalc calc;
  ASSERT_EQ(cogoArea_init(calc, At(0, 0)), 1);
  cogoArea_addLine(calc, At(10, 0));
  cogoArea_addLine(calc, At(10, 10));
  cogoArea_addLine(calc, At(0, 10));
  auto [area, perimeter] = close(calc);
  EXPECT_NEAR(area, 100, 1e-6);
  EXPECT_NEAR(perimeter, 40, 1e-6);

  // A circle as two clockwise half circles.
  ASSERT_EQ(cogoArea_init(calc, At(0, 10)), 1);
  ASSERT_EQ(cogoArea_addArc(calc, At(0, 0), At(0, -10), 0), 1);
  ASSERT_EQ(cogoArea_addArc(calc, At(0, 0), At(0, 10), 0), 1);
  std::tie(area, perimeter) = close(calc);
  EXPECT_NEAR(area, 100 * kPi, 1e-6);
  EXPECT_NEAR(perimeter, 20 * kPi, 1e-6);

  // A half disc both ways round: the arc bulges out of the figure either way.
  for (const bool reversed : {false, true}) {
    ASSERT_EQ(cogoArea_init(calc, At(reversed ? 10 : -10, 0)), 1);
    cogoArea_addLine(calc, At(reversed ? -10 : 10, 0));
    ASSERT_EQ(cogoArea_add3ptArc(calc, At(0, 10), At(reversed ? 10 : -10, 0)), 1);
    std::tie(area, perimeter) = close(calc);
    EXPECT_NEAR(area, 50 * kPi, 1e-6) << reversed;
    EXPECT_NEAR(perimeter, 20 + 10 * kPi, 1e-6) << reversed;
  }

  // A square with a bite taken out by an arc bulging inward.
  ASSERT_EQ(cogoArea_init(calc, At(0, 0)), 1);
  cogoArea_addLine(calc, At(20, 0));
  cogoArea_addLine(calc, At(20, 20));
  ASSERT_EQ(cogoArea_addArc(calc, At(10, 20), At(0, 20), 0), 1);
  std::tie(area, perimeter) = close(calc);
  EXPECT_NEAR(area, 400 - 50 * kPi, 1e-6);

  AreaCalc none;
  double a = 0, p = 0;
  EXPECT_EQ(area_closeArea(none, a, p), 0);
}

TEST(SlopeStaking, CatchPointAndCutFillForCutAndFill) {
  SlopeStake stake;
  ASSERT_EQ(slopestk_activate(stake, 1, At(0, 0, 100), 90, 0.5, 1.0 / 3), 1);

  ASSERT_EQ(slopestk_pnt(stake, At(10, 2, 103)), 1);
  Pnt catchPoint;
  ASSERT_EQ(slopestk_getCalcdCatchPnt(stake, catchPoint), 1);
  EXPECT_NEAR(catchPoint.easting - kE, 6, 1e-6) << "3 up at 2:1 is 6 out";
  EXPECT_NEAR(catchPoint.northing - kN, 0, 1e-6);
  EXPECT_EQ(catchPoint.elevation, 103);
  EXPECT_EQ(slopestk_getUsingCutSlope(stake), 1);
  EXPECT_NEAR(slopestk_getCutFillToSlope(stake, At(10, 2, 103)), 2, 1e-9) << "slope at 10 out is 105";

  ASSERT_EQ(slopestk_pnt(stake, At(5, 0, 98)), 1);
  ASSERT_EQ(slopestk_getCalcdCatchPnt(stake, catchPoint), 1);
  EXPECT_NEAR(catchPoint.easting - kE, 6, 1e-6) << "2 down at 3:1 is 6 out";
  EXPECT_EQ(slopestk_getUsingCutSlope(stake), 0);
  EXPECT_NEAR(slopestk_getCutFillToSlope(stake, At(5, 0, 98)), 1.0 / 3, 1e-9);

  EXPECT_EQ(slopestk_pnt(stake, At(5, 0)), 0) << "a position without elevation";
  slopestk_done(stake);
  EXPECT_EQ(slopestk_getCalcdCatchPnt(stake, catchPoint), 0);
  EXPECT_EQ(slopestk_activate(stake, 1, At(0, 0), 90, 0.5, 0.5), 0) << "a hinge without elevation";
}

TEST(SurveySettings, SettersRefuseWhatTheyDoNotKnow) {
  TscStat state;
  crds_setUnits(state, 1);
  EXPECT_EQ(crds_distUnits(state), 1);
  crds_setUnits(state, 7);
  EXPECT_EQ(crds_distUnits(state), 1);
  cogoAngcvt_setDisplayFormat(state, 0);
  EXPECT_EQ(state.directionDisplayFormat, DirectionDisplay::QuadrantBearing);
  dangcvt_setDirInputFormat(state, 3);
  EXPECT_EQ(state.directionInputFormat, DirectionInput::SouthAzimuth);
  dangcvt_setDirInputFormat(state, 0);
  EXPECT_EQ(state.directionInputFormat, DirectionInput::SouthAzimuth);
  EXPECT_TRUE(cogoCalc_setScaleFactor(state, 0.9996));
  EXPECT_FALSE(cogoCalc_setScaleFactor(state, 0));
  EXPECT_FALSE(cogoCalc_setScaleFactor(state, kUndefined));
  EXPECT_DOUBLE_EQ(cogoCalc_getScaleFactor(state), 0.9996);
  dcalc_applyScaleFactor(state, false);
  EXPECT_DOUBLE_EQ(cogoCalc_getScaleFactor(state), 1);

  state.JobTextAt(JobText::PPM) = "12";
  state.stake.kind = StakeRecordKind::SlopeStake;
  state.localization.scale = 1.0002;
  state.traverse.counter = 3;
  svstate_init(state);
  EXPECT_DOUBLE_EQ(cogoCalc_getScaleFactor(state), 1);
  EXPECT_TRUE(state.JobTextAt(JobText::PPM).isEmpty());
  EXPECT_EQ(state.stake.kind, StakeRecordKind::Point);
  EXPECT_EQ(state.localization, LocalizationParams{});
  EXPECT_EQ(state.traverse.counter, 0);
  EXPECT_FALSE(state.lastShot.slopeDistance != kUndefined);
}

TEST(Spline, SpanRunsFromItsStartThroughSmoothPointsToItsEnd) {
  Spline spline;
  const Pnt p0 = At(-10, 0), p3 = At(20, 10);
  ASSERT_EQ(spline_init(spline, &p0, At(0, 0, 10), At(10, 10, 20), &p3, 4), 1);
  std::vector<Pnt> points;
  Pnt point;
  while (spline_getNextXY(spline, point)) points.push_back(point);
  ASSERT_EQ(points.size(), 4u) << "the start and three between";
  EXPECT_NEAR(points[0].easting - kE, 0, 1e-9);
  EXPECT_NEAR(points[0].northing - kN, 0, 1e-9);
  EXPECT_NEAR(point.easting - kE, 10, 1e-9) << "the call that answers no gives the end";
  EXPECT_NEAR(point.northing - kN, 10, 1e-9);
  // Halfway by the Catmull-Rom weights (-1, 9, 9, -1) / 16.
  EXPECT_NEAR(points[2].easting - kE, (10 + 9 * 0 + 9 * 10 - 20) / 16.0, 1e-9);
  EXPECT_NEAR(points[2].northing - kN, (0 + 0 + 90 - 10) / 16.0, 1e-9);
  EXPECT_NEAR(points[2].elevation, 15, 1e-9);
  EXPECT_EQ(spline_getNextXY(spline, point), 0);

  // Without neighbours a span on a straight run stays straight.
  ASSERT_EQ(spline_init(spline, nullptr, At(0, 0), At(10, 0), nullptr, 10), 1);
  while (spline_getNextXY(spline, point)) EXPECT_NEAR(point.northing - kN, 0, 1e-9);
  EXPECT_EQ(spline_init(spline, nullptr, Pnt{}, At(10, 0), nullptr, 10), 0);
}
