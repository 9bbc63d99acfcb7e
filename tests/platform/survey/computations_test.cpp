#include "platform/survey/computations.h"

#include <gtest/gtest.h>

namespace {

Pnt At(double easting, double northing, double elevation = kUndefined) {
  Pnt point;
  point.easting = easting;
  point.northing = northing;
  point.elevation = elevation;
  return point;
}

Shot Sight(double horizontalAngle, double zenith, double slopeDistance, double targetHeight = 0) {
  return Shot{horizontalAngle, zenith, slopeDistance, targetHeight};
}

// Far from the origin: a northing of ten million, where products of whole coordinates lose millimetres.
constexpr double kE = 500000.0;
constexpr double kN = 10000000.0;

}  // namespace

TEST(Directions, NormaliseReverseAndDifference) {
  const struct {
    double in, out;
  } normalised[] = {{-30, 330}, {720, 0}, {359.5, 359.5}, {-1e-20, 0}, {1e300, 1e300 - 360 * std::floor(1e300 / 360)}};
  for (const auto& [in, out] : normalised) {
    const double result = normang(in);
    EXPECT_GE(result, 0) << in;
    EXPECT_LT(result, 360) << in;
    if (in != 1e300) {
      EXPECT_NEAR(result, out, 1e-12) << in;
    }
  }
  EXPECT_TRUE(std::isnan(normang(NAN)));
  EXPECT_TRUE(std::isinf(normang(INFINITY)));
  EXPECT_DOUBLE_EQ(rvrs_azm(350), 170);
  const struct {
    double a, b, turn;
  } turns[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 45, -45}, {0, 0, 0}};
  for (const auto& [a, b, turn] : turns) EXPECT_DOUBLE_EQ(difazm(a, b), turn) << a << " " << b;
}

TEST(Inverse, AzimuthAndPlanDistanceFarFromTheOrigin) {
  const struct {
    double de, dn, azimuth, distance;
  } cases[] = {{1, 1, 45, std::sqrt(2.0)}, {-1, 0, 270, 1}, {0, -2, 180, 2}, {3, -4, 143.13010235415598, 5}};
  for (const auto& [de, dn, azimuth, distance] : cases) {
    const Pnt from = At(kE, kN, 10), to = At(kE + de, kN + dn, 500);
    EXPECT_NEAR(azm(from, to), azimuth, 1e-9) << de << " " << dn;
    EXPECT_NEAR(dist(from, to), distance, 1e-9) << "plan, whatever the elevations";
  }
  EXPECT_EQ(azm(At(kE, kN), At(kE, kN)), 0);
  EXPECT_EQ(azm(At(kE, kUndefined), At(kE, kN)), kUndefined);
  EXPECT_EQ(dist(At(kE, kN), Pnt{}), kUndefined);
  EXPECT_TRUE(cogoCalc_samePnts(At(kE, kN), At(kE + 0.00005, kN)));
  EXPECT_FALSE(cogoCalc_samePnts(At(kE, kN), At(kE + 0.0002, kN)));
}

TEST(ShotDistances, HorizontalNeverNegativeVerticalIsSlopeTimesCosine) {
  EXPECT_NEAR(hdist(Sight(0, 90, 100)), 100, 1e-12);
  EXPECT_NEAR(hdist(Sight(0, 270, 100)), 100, 1e-12) << "face right";
  EXPECT_NEAR(hdist(Sight(0, 300, 100)), 86.602540378443864, 1e-9);
  EXPECT_NEAR(vdist(Sight(0, 60, 100)), 50, 1e-9);
  EXPECT_NEAR(vdist(Sight(0, 120, 100)), -50, 1e-9);
  EXPECT_EQ(hdist(Sight(0, kUndefined, 100)), kUndefined);
  EXPECT_EQ(vdist(Sight(0, 90, kUndefined)), kUndefined);
  const ZenithAndSlope sight = tscalc_zenithAndSlopeFromHV(30, 40);
  EXPECT_NEAR(sight.zenith, 36.869897645844021, 1e-9);
  EXPECT_NEAR(sight.slopeDistance, 50, 1e-12);
}

TEST(Traverse, PointAtAzimuthAndDistanceKeepsStartElevation) {
  const Pnt point = dcalc_trav(At(kE, kN, 12.5), 30, 100);
  EXPECT_NEAR(point.easting - kE, 50, 1e-4);
  EXPECT_NEAR(point.northing - kN, 86.602540378, 1e-4);
  EXPECT_EQ(point.elevation, 12.5);
  EXPECT_FALSE(dcalc_trav(Pnt{}, 30, 100).IsDefined());
}

TEST(Intersect, EndlessLinesFarFromTheOrigin) {
  Pnt first, second;
  ASSERT_EQ(intersect(At(kE, kN), At(kE + 10, kN), 1, first, second, 45, 315), 1);
  EXPECT_NEAR(first.easting - kE, 5, 1e-4);
  EXPECT_NEAR(first.northing - kN, 5, 1e-4);
  EXPECT_EQ(second, first);
  // The crossing lies behind both points: the lines run both ways.
  ASSERT_EQ(intersect(At(kE, kN), At(kE + 10, kN), 1, first, second, 225, 135), 1);
  EXPECT_NEAR(first.easting - kE, 5, 1e-4);
  EXPECT_NEAR(first.northing - kN, 5, 1e-4);
  EXPECT_EQ(intersect(At(kE, kN), At(kE + 10, kN), 1, first, second, 0, 180), 0) << "parallel";
  EXPECT_FALSE(first.IsDefined());
  EXPECT_EQ(intersect(At(kE, kN), At(kE + 10, kN), 2, first, second, 45, 315), 0) << "unknown kind";
}

TEST(ShotReduction, ComputesThePointAndItsInverseSightsIt) {
  TscStat state;
  // An azimuth shot, as the direction-and-distance records store it: back azimuth 180, circle 0.
  const Pnt point = calc_pt(Sight(90, 90, 10, 1.5), 180, 0, At(kE + 100, kN + 200, 50), 0, state);
  EXPECT_NEAR(point.easting - kE, 110, 1e-4);
  EXPECT_NEAR(point.northing - kN, 200, 1e-4);
  EXPECT_NEAR(point.elevation, 48.5, 1e-9);
  EXPECT_EQ(calc_pt(Sight(90, 90, 10), 180, 0, At(kE, kN), 0, state).elevation, kUndefined);
  const Pnt faceRight = calc_pt(Sight(270, 270, 10, 1.5), 180, 0, At(kE + 100, kN + 200, 50), 0, state);
  EXPECT_NEAR(faceRight.easting, point.easting, 1e-6) << "the same point, taken face right";
  EXPECT_NEAR(faceRight.northing, point.northing, 1e-6);

  const Pnt occupied = At(kE, kN, 100), target = At(kE + 10, kN + 10, 100);
  Shot shot;
  ASSERT_TRUE(shotcalc_shotToPnt(shot, 0, 0, occupied, 1.5, 1.5, target, state));
  EXPECT_NEAR(shot.horizontalAngle, 45, 1e-9);
  EXPECT_NEAR(shot.zenith, 90, 1e-9);
  EXPECT_NEAR(shot.slopeDistance, std::sqrt(200.0), 1e-9);

  // Round trip through an oriented setup, with a scale factor and a rising sight.
  cogoCalc_setScaleFactor(state, 0.9996);
  const Pnt high = At(kE - 37.21, kN + 81.05, 112.4);
  const double backsightAzimuth = 123.4567, circle = 301.25, hi = 1.61, hr = 2.0;
  ASSERT_TRUE(shotcalc_shotToPnt(shot, circle, backsightAzimuth, occupied, hi, hr, high, state));
  const Pnt back = calc_pt(shot, rvrs_azm(backsightAzimuth), circle, occupied, hi, state);
  EXPECT_NEAR(back.easting, high.easting, 1e-4);
  EXPECT_NEAR(back.northing, high.northing, 1e-4);
  EXPECT_NEAR(back.elevation, high.elevation, 1e-6);

  // In a south-azimuth project the reduction shows directions turned by 180 degrees.
  TscStat south;
  cogoAngcvt_setDisplayFormat(south, 2);
  ASSERT_TRUE(shotcalc_shotToPnt(shot, 0, 0, occupied, 0, 0, target, south));
  EXPECT_NEAR(shot.horizontalAngle, 225, 1e-9);
  EXPECT_FALSE(shotcalc_shotToPnt(shot, 0, 0, Pnt{}, 0, 0, target, state));
}

TEST(Resection, TwoDistancesPickTheSideThatMatchesTheTurn) {
  Pnt station;
  // From the true station (kE, kN): point 1 due north, point 2 due east, a turn of +90 between the shots.
  ASSERT_EQ(resect_twoPnt(station, Sight(10, 90, 100), Sight(100, 90, 100), At(kE, kN + 100), At(kE + 100, kN)), 1);
  EXPECT_NEAR(station.easting, kE, 1e-4);
  EXPECT_NEAR(station.northing, kN, 1e-4);
  ASSERT_EQ(resect_twoPnt(station, Sight(100, 90, 100), Sight(10, 90, 100), At(kE, kN + 100), At(kE + 100, kN)), 1);
  EXPECT_NEAR(station.easting, kE + 100, 1e-4) << "the turn the other way puts the station on the other side";
  EXPECT_NEAR(station.northing, kN + 100, 1e-4);
  EXPECT_EQ(resect_twoPnt(station, Sight(0, 90, 10), Sight(90, 90, 10), At(kE, kN + 100), At(kE + 100, kN)), 0);
  EXPECT_FALSE(station.IsDefined());
}

TEST(PackedAngles, KeepEveryWrittenDigit) {
  const struct {
    double packed, degrees;
  } cases[] = {{45.3030, 45.508333333333333},
               {0.0230, 0.041666666666666667},
               {45.3015, 45.504166666666667},
               {359.5959, 359.99972222222222},
               {-12.3000, -12.5},
               {10.00005, 10.000138888888889}};
  for (const auto& [packed, degrees] : cases) EXPECT_NEAR(ddms2d(packed), degrees, 1e-11) << packed;
}

TEST(LineOffsets, PositiveToTheRightAndBack) {
  double along = 0, offset = 0;
  ASSERT_TRUE(stacalc_lineDistOff(At(kE, kN), At(kE, kN + 10), At(kE + 3, kN + 4), along, offset));
  EXPECT_NEAR(along, 4, 1e-6);
  EXPECT_NEAR(offset, 3, 1e-6);
  ASSERT_TRUE(stacalc_lineDistOff(At(kE, kN), At(kE, kN + 10), At(kE - 3, kN - 4), along, offset));
  EXPECT_NEAR(along, -4, 1e-6) << "before the start";
  EXPECT_NEAR(offset, -3, 1e-6);
  EXPECT_FALSE(stacalc_lineDistOff(At(kE, kN), At(kE, kN), At(kE + 3, kN + 4), along, offset));
  Pnt point;
  ASSERT_TRUE(stacalc_lineXYZ(5, 2, At(kE, kN), At(kE + 10, kN), point));
  EXPECT_NEAR(point.easting - kE, 5, 1e-6);
  EXPECT_NEAR(point.northing - kN, -2, 1e-6) << "right of an eastward line is south";
}

TEST(ThreePointCurve, CentreOfTheCircle) {
  Pnt centre;
  ASSERT_EQ(tsc3ptc_calc3PntCurve(0, At(kE - 1, kN), At(kE, kN + 1), At(kE + 1, kN), centre), 1);
  EXPECT_NEAR(centre.easting, kE, 1e-6);
  EXPECT_NEAR(centre.northing, kN, 1e-6);
  EXPECT_EQ(tsc3ptc_calc3PntCurve(0, At(kE, kN), At(kE + 1, kN + 1), At(kE + 2, kN + 2), centre), 0);
}

TEST(Tolerances, StrictAndSignedComparisons) {
  EXPECT_TRUE(dbl_lessThan(-0.0015, 0, 0.001));
  EXPECT_FALSE(dbl_lessThan(-0.001, 0, 0.001));
  EXPECT_FALSE(dbl_lessThan(-0.0005, 0, 0.001));
  EXPECT_TRUE(dbl_equalWithin(1.0, 1.0000005, 1e-6));
  EXPECT_FALSE(dbl_equalWithin(0.5, 0.25, 0.25));
  EXPECT_FALSE(dbl_equalWithin(1, 1, 0));
  EXPECT_TRUE(util_diffBelow(1, 5, 0.001));
  EXPECT_FALSE(util_diffBelow(5.001, 5, 0.001));
  EXPECT_TRUE(util_notBelow(4.9995, 5, 0.001));
  EXPECT_TRUE(chk_diffExceeds(3, 1, 1.5));
  EXPECT_FALSE(chk_diffExceeds(1, 3, 1.5));
  EXPECT_EQ(util_maxDouble(2, 3), 3);
}
