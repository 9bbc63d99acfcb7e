#include "measure/hidden_points.h"

#include "platform/survey/computations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kMm = 1e-4;

Pnt At(double n, double e, double z = kUndefined) {
  Pnt point;
  crds_initPnt(point);
  point.northing = n;
  point.easting = e;
  point.elevation = z;
  return point;
}

Shot MakeShot(double hz, double zenith, double sd = kUndefined, double hr = 0) { return Shot{hz, zenith, sd, hr}; }

/// The same observation taken in face right.
Shot FaceRight(Shot shot) {
  shot.horizontalAngle = normang(shot.horizontalAngle + 180);
  shot.zenith = 360 - shot.zenith;
  return shot;
}

TEST(HiddenPoints, AngleOffsetTakesThePointsDirectionAndTheRightAngleDistanceInEitherFace) {
  const Shot point = MakeShot(10, 88);
  const Shot prism = MakeShot(20, 91, 100.000, 1.6);
  for (const auto& [toPoint, toPrism] :
       {std::pair{point, prism}, std::pair{FaceRight(point), prism}, std::pair{point, FaceRight(prism)}}) {
    const std::optional<Shot> shot = AngleOffsetShot(toPoint, toPrism);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->horizontalAngle, 10, 1e-9);
    EXPECT_NEAR(shot->zenith, 91, 1e-9);
    EXPECT_NEAR(shot->slopeDistance, 98.481, 0.0005);
    EXPECT_DOUBLE_EQ(shot->targetHeight, 1.6);
  }
  EXPECT_FALSE(AngleOffsetShot(MakeShot(110, 90), prism)) << "a right angle between the sights reaches no point";
  EXPECT_FALSE(AngleOffsetShot(point, MakeShot(20, 91))) << "a prism shot without its distance";
  EXPECT_FALSE(AngleOffsetShot(MakeShot(kUndefined, 90), prism));
}

TEST(HiddenPoints, RemoteHeightKeepsThePrismsFootAndRisesToThePoint) {
  const Shot prism = MakeShot(30, 90, 50.000, 1.5);
  for (const Shot& point : {MakeShot(31, 45), FaceRight(MakeShot(31, 45))}) {
    const std::optional<Shot> shot = RemoteHeightShot(point, prism);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->horizontalAngle, 30, 1e-9) << "the prism's direction";
    EXPECT_NEAR(shot->slopeDistance, 70.711, 0.0005);
    EXPECT_DOUBLE_EQ(shot->targetHeight, 0);
    EXPECT_NEAR(hdist(*shot), 50.000, 1e-9);
    // The point stands 50 above the instrument's horizon, the prism's foot 1.5 below it.
    EXPECT_NEAR(vdist(*shot) - (vdist(prism) - prism.targetHeight), 51.500, 1e-9);
  }
  EXPECT_FALSE(RemoteHeightShot(MakeShot(31, 0), prism)) << "straight up has no horizontal line of sight";
  EXPECT_FALSE(RemoteHeightShot(MakeShot(31, 180), prism));
}

TEST(HiddenPoints, LineAngleOffsetMeetsTheLineAheadOfTheInstrumentOnly) {
  const Pnt p1 = At(0, 0, 10), p2 = At(0, 10, 11);
  const Sight north{At(-10, 20), 0};
  Pnt q;
  ASSERT_EQ(LineAngleOffsetPoint(p1, p2, north, q), HiddenPointStatus::Ok);
  EXPECT_NEAR(q.northing, 0, 1e-9);
  EXPECT_NEAR(q.easting, 20, 1e-9);
  EXPECT_NEAR(q.elevation, 12, 1e-9);

  EXPECT_EQ(LineAngleOffsetPoint(p1, p2, Sight{At(-10, 20), 180}, q), HiddenPointStatus::NoCrossing) << "behind";
  EXPECT_EQ(LineAngleOffsetPoint(p1, p2, Sight{At(-10, 20), 90}, q), HiddenPointStatus::NoCrossing) << "parallel";
  EXPECT_EQ(LineAngleOffsetPoint(p1, At(0, 0.00001, 11), north, q), HiddenPointStatus::ShortLine);
  EXPECT_EQ(LineAngleOffsetPoint(p1, At(kUndefined, kUndefined), north, q), HiddenPointStatus::MissingPoint);
}

TEST(HiddenPoints, LineDistanceOffsetTellsItsSignsAsTheInstrumentSeesTheLine) {
  const Pnt p1 = At(0, 0, 10), p2 = At(0, 10, 11);
  const struct {
    double turn;
    LineOffsets offsets;
    double n, e, z;
  } cases[] = {
      // The instrument south of the line sees p2 to the right of p1.
      {25, {{15, 0, 0}, {1, 1, 1}}, 0, 15, 11.5},
      {25, {{15, 0, 0}, {-1, 1, 1}}, 0, -15, 8.5},
      {25, {{15, 0, 0.3}, {-1, 1, -1}}, 0, -15, 8.2},
      {25, {{15, 2, 0}, {1, 1, 1}}, 2, 15, 11.5},    // beyond the line is north
      {25, {{15, 2, 0}, {1, -1, 1}}, -2, 15, 11.5},  // before it, south
      // North of the line the instrument sees p2 to the left: right runs away from p2, beyond is south.
      {-25, {{15, 2, 0}, {1, 1, 1}}, -2, -15, 8.5},
      {-25, {{15, 2, 0.5}, {-1, -1, 1}}, 2, 15, 12.0},
  };
  for (const auto& c : cases) {
    Pnt q;
    ASSERT_EQ(LineDistanceOffsetPoint(p1, p2, c.turn, c.offsets, q), HiddenPointStatus::Ok);
    EXPECT_NEAR(q.northing, c.n, 1e-9) << c.turn << " " << c.offsets.Along() << " " << c.offsets.Square();
    EXPECT_NEAR(q.easting, c.e, 1e-9) << c.turn << " " << c.offsets.Along() << " " << c.offsets.Square();
    EXPECT_NEAR(q.elevation, c.z, 1e-9) << c.turn << " " << c.offsets.Along() << " " << c.offsets.Square();
  }
  Pnt q;
  EXPECT_EQ(LineDistanceOffsetPoint(p1, p1, 25, {}, q), HiddenPointStatus::ShortLine);
}

TEST(HiddenPoints, PerpendicularFootAndTwoLineCrossingTakeTheirElevationFromTheGrades) {
  const Pnt p1 = At(0, 0, 10), p2 = At(0, 10, 11);
  Pnt q;
  ASSERT_EQ(LinePerpendicularPoint(p1, p2, At(3, 14), q), HiddenPointStatus::Ok);
  EXPECT_NEAR(q.northing, 0, 1e-9);
  EXPECT_NEAR(q.easting, 14, 1e-9);
  EXPECT_NEAR(q.elevation, 11.4, 1e-9);
  EXPECT_EQ(LinePerpendicularPoint(p1, p1, At(3, 14), q), HiddenPointStatus::ShortLine);

  const Pnt p3 = At(30, 30, 20), p4 = At(20, 30, 20);
  ASSERT_EQ(TwoLineIntersection(p1, p2, p3, p4, q), HiddenPointStatus::Ok);
  EXPECT_NEAR(q.northing, 0, 1e-9);
  EXPECT_NEAR(q.easting, 30, 1e-9);
  EXPECT_NEAR(q.elevation, 16.5, 1e-9) << "the mean of 13.0 and 20.0";
  EXPECT_EQ(TwoLineIntersection(p1, p2, At(5, 0, 1), At(5, 20, 1), q), HiddenPointStatus::NoCrossing);
  EXPECT_EQ(TwoLineIntersection(p1, p2, p3, p3, q), HiddenPointStatus::ShortLine);
}

TEST(HiddenPoints, APlanarSightLandsOnTheWallInFrontInEitherFace) {
  // A wall along northing 10, the instrument at the origin.
  const Pnt a = At(10, -50), b = At(10, 50);
  const Sight north{At(0, 0), 0};
  for (const Shot& given : {MakeShot(0, 80, kUndefined, 1.5), FaceRight(MakeShot(0, 80, kUndefined, 1.5))}) {
    Shot shot = given;
    ASSERT_EQ(ProjectOntoPlane(shot, north, a, b, 1.0), HiddenPointStatus::Ok);
    EXPECT_NEAR(shot.slopeDistance, 10.0 / std::sin(80 * std::numbers::pi / 180), 1e-9);
    EXPECT_NEAR(shot.slopeDistance, 10.154, 0.0005);
    EXPECT_NEAR(shot.zenith, 80, 1e-9) << "face left";
    EXPECT_NEAR(shot.horizontalAngle, 0, 1e-9);
    EXPECT_DOUBLE_EQ(shot.targetHeight, 0);
  }
  Shot scaled = MakeShot(0, 90);
  ASSERT_EQ(ProjectOntoPlane(scaled, north, a, b, 1.0002), HiddenPointStatus::Ok);
  EXPECT_NEAR(hdist(scaled) * 1.0002, 10.0, 1e-9) << "the reduction's scale brings it back onto the wall";

  const struct {
    Shot shot;
    Sight sight;
    Pnt a, b;
    HiddenPointStatus status;
  } refused[] = {
      {MakeShot(180, 80), Sight{At(0, 0), 180}, a, b, HiddenPointStatus::NoCrossing},  // the wall is behind
      {MakeShot(90, 80), Sight{At(0, 0), 90}, a, b, HiddenPointStatus::NoCrossing},    // along the wall
      {MakeShot(0, 0.1), north, a, b, HiddenPointStatus::SteepSight},
      {MakeShot(0, 80), north, a, a, HiddenPointStatus::ShortLine},
      {MakeShot(0, 80), north, a, At(kUndefined, kUndefined), HiddenPointStatus::MissingPoint},
  };
  for (const auto& c : refused) {
    Shot shot = c.shot;
    EXPECT_EQ(ProjectOntoPlane(shot, c.sight, c.a, c.b, 1.0), c.status) << c.shot.horizontalAngle;
    EXPECT_EQ(shot, c.shot) << "a refused shot is left alone";
  }
}

}  // namespace
