#include "stakeout/layout_line.h"

#include <gtest/gtest.h>

namespace {
CAutoLocPipeData Line(double e1, double n1, double z1, double e2, double n2, double z2) {
  CAutoLocPipeData line;
  line.SetStart(e1, n1, z1);
  line.SetEnd(e2, n2, z2);
  return line;
}
Pnt At(double easting, double northing, double elevation = kUndefined) {
  Pnt point;
  point.easting = easting;
  point.northing = northing;
  point.elevation = elevation;
  return point;
}
}  // namespace

TEST(LayoutLine, SightCrossesTheLineWithItsElevation) {
  const CAutoLocPipeData level = Line(0, 0, 5, 10, 0, 5);
  Pnt hit;
  ASSERT_EQ(level.IntersectSight(At(5, -5), 0, hit), 1);
  EXPECT_NEAR(hit.easting, 5, 1e-9);
  EXPECT_NEAR(hit.northing, 0, 1e-9);
  EXPECT_NEAR(hit.elevation, 5, 1e-9);

  const CAutoLocPipeData sloped = Line(0, 0, 0, 10, 0, 10);
  ASSERT_EQ(sloped.IntersectSight(At(3, 4), 180, hit), 1);
  EXPECT_NEAR(hit.easting, 3, 1e-9);
  EXPECT_NEAR(hit.elevation, 3, 1e-9);
}

TEST(LayoutLine, ParallelSightHasNoCrossingButTheFootIsStillFound) {
  const CAutoLocPipeData line = Line(0, 0, 0, 10, 0, 10);
  Pnt hit = At(99, 99, 99);
  EXPECT_EQ(line.IntersectSight(At(0, 3), 90, hit), 0);
  EXPECT_EQ(line.IntersectSight(At(0, 3), 270, hit), 0);
  EXPECT_DOUBLE_EQ(hit.easting, 99) << "no crossing leaves the output alone";
  Pnt foot;
  ASSERT_EQ(line.PerpendicularFoot(At(0, 3), 90, At(6, 3, 1), foot), 1);
  EXPECT_NEAR(foot.easting, 6, 1e-9);
  EXPECT_NEAR(foot.northing, 0, 1e-9);
  EXPECT_NEAR(foot.elevation, 6, 1e-9);
}

TEST(LayoutLine, StationOffsetGivesFootOffsetAndHeightDifference) {
  const CAutoLocPipeData line = Line(0, 0, 0, 10, 0, 10);
  double offset = 0, dz = 0;
  Pnt foot;
  ASSERT_EQ(line.StationOffset(At(4, 2, 3), offset, dz, foot), 1);
  EXPECT_NEAR(foot.easting, 4, 1e-9);
  EXPECT_NEAR(foot.northing, 0, 1e-9);
  EXPECT_NEAR(foot.elevation, 4, 1e-9);
  EXPECT_NEAR(offset, -2, 1e-9) << "left of the east-going line";
  EXPECT_NEAR(dz, 1, 1e-9);
  ASSERT_EQ(line.StationOffset(At(-2, 0, 0), offset, dz, foot), 1);
  EXPECT_NEAR(foot.easting, -2, 1e-9);
  EXPECT_NEAR(foot.elevation, -2, 1e-9) << "elevations are signed behind the start";
}

TEST(LayoutLine, AlongLineWithinOneDegreeAndOrientation) {
  const CAutoLocPipeData line = Line(0, 0, 0, 10, 0, 0);
  const struct {
    double azimuth;
    int along;
  } cases[] = {{90.5, 1}, {91, 1}, {89, 1}, {91.5, 0}, {270, 0}};
  for (const auto& [azimuth, along] : cases) EXPECT_EQ(line.IsAlongLine(azimuth), along) << azimuth;

  CAutoLocPipeData nearEnd = Line(0, 0, 0, 10, 0, 0);
  nearEnd.SetNames("A", "B", 7);
  nearEnd.OrientToInstrument(At(5.0005, 3));
  Pnt start;
  nearEnd.GetStart(start);
  EXPECT_DOUBLE_EQ(start.easting, 0) << "0.0005 nearer is not nearer";
  nearEnd.OrientToInstrument(At(9, 3));
  nearEnd.GetStart(start);
  EXPECT_DOUBLE_EQ(start.easting, 10);
  EXPECT_EQ(nearEnd.GetStartName(), "A") << "names stay";
}

TEST(LayoutLine, StepsAlongTheLineAsTheHitsProgressed) {
  const CAutoLocPipeData line = Line(0, 0, 0, 10, 0, 0);
  Pnt point = At(5, 0);
  ASSERT_EQ(line.StepAlongLine(At(3, 1), At(5, 1), point), 1);
  EXPECT_NEAR(point.easting, 3, 1e-9);
  ASSERT_EQ(line.StepAlongLine(At(6, 1), At(5, 1), point), 1);
  EXPECT_NEAR(point.easting, 4, 1e-9);
}

TEST(LayoutLine, ClearedRecordAnswersNothingAndWallPointsNeedBoth) {
  CAutoLocPipeData line = Line(0, 0, 0, 10, 0, 0);
  line.SetAimAtMidpoint(1);
  Pnt mid;
  line.GetMidpoint(mid);
  EXPECT_DOUBLE_EQ(mid.easting, 5);
  const Pnt wall = At(1, 1, 1);
  line.SetWallPoints(&wall, nullptr);
  Pnt a, b;
  EXPECT_EQ(line.GetWallPoints(a, b), 0);
  line.SetWallPoints(&wall, &wall);
  EXPECT_EQ(line.GetWallPoints(a, b), 1);
  line.Clear();
  EXPECT_EQ(line.IsAimAtMidpoint(), 1);
  EXPECT_EQ(line.GetWallPoints(a, b), 0);
  double azimuth = 0, offset = 0, dz = 0;
  Pnt out;
  EXPECT_EQ(line.GetAzimuth(azimuth), 0);
  EXPECT_EQ(line.IntersectSight(At(0, 0), 0, out), 0);
  EXPECT_EQ(line.StationOffset(At(0, 0), offset, dz, out), 0);
  EXPECT_EQ(line.PerpendicularFoot(At(0, 0), 0, At(1, 1), out), 0);
  EXPECT_EQ(line.StepAlongLine(At(0, 0), At(1, 1), out), 0);
}

TEST(LayoutLine, DescriptionTakesTheFeatureCodeAsPlainText) {
  CAutoLocPipeData line;
  line.SetNames("1", "2", 42);
  const auto lookup = [](int key) -> std::optional<PickedSegment> {
    if (key != 42) return std::nullopt;
    PickedSegment vertex;
    vertex.hasFigure = true;
    vertex.codeName = "EP%s%n";
    vertex.number = 3;
    vertex.pointName = "11";
    vertex.nextPointName = QString("12");
    return vertex;
  };
  QString text;
  ASSERT_EQ(line.GetDescription(text, lookup), 1);
  EXPECT_TRUE(text.contains("EP%s%n:3")) << text.toStdString();
  EXPECT_TRUE(text.contains("11") && text.contains("12")) << text.toStdString();
  line.SetNames("1", "2", 5);
  EXPECT_EQ(line.GetDescription(text, lookup), 0);
}
