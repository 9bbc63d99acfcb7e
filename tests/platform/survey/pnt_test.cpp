#include "platform/survey/pnt.h"

#include <gtest/gtest.h>

TEST(Pnt, InitMakesCoordinatesUndefinedAndTextsEmpty) {
  Pnt point;
  point.element = 7;
  point.easting = 1;
  point.northing = 2;
  point.elevation = 3;
  point.name = "101";
  point.description = "TREE";
  point.note = "n";
  point.source = PntSource::MainGroup;
  crds_initPnt(point);
  EXPECT_EQ(point, Pnt{});
  EXPECT_EQ(point.easting, kUndefined);
  EXPECT_EQ(point.elevation, kUndefined);
  EXPECT_TRUE(point.name.isEmpty());
  EXPECT_EQ(point.element, 0u);
}

TEST(Pnt, IsDefinedTestsNorthingAndEastingOnly) {
  const struct {
    double northing, easting, elevation;
    bool defined;
  } cases[] = {{1, 2, kUndefined, true},  {1, 2, 3, true}, {kUndefined, 2, 3, false},
               {1, kUndefined, 3, false}, {0, 0, 0, true}, {1, NAN, 3, false}};
  for (const auto& c : cases) {
    Pnt point;
    point.northing = c.northing;
    point.easting = c.easting;
    point.elevation = c.elevation;
    EXPECT_EQ(point.IsDefined(), c.defined) << c.northing << " " << c.easting;
    EXPECT_EQ(crds_xyDefined(point), c.defined);
  }
}
