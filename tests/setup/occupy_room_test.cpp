#include "setup/occupy_room.h"

#include "platform/survey/computations.h"

#include <gtest/gtest.h>

namespace {

Pnt Origin() {
  Pnt o;
  o.easting = 10;
  o.northing = 20;
  o.elevation = 5;
  return o;
}

}  // namespace

TEST(OccupyRoom, TheBaselineTakesTheChosenDirectionInEitherFace) {
  // In the instrument's own circle frame the origin lies at 30 degrees, 10 m; the baseline point 10 m east
  // of the origin.
  const double hd = 10, zenith = 80;
  const double sd = hd / std::sin(zenith * M_PI / 180);
  const Shot toOrigin{30, zenith, sd, 1.2};
  Pnt zero;
  zero.easting = zero.northing = 0;
  const Pnt originInCircle = dcalc_trav(zero, 30, hd);
  const Pnt baselineInCircle = dcalc_trav(originInCircle, 90, 10);
  const Shot toBaseline{azm(zero, baselineInCircle), 90, dist(zero, baselineInCircle), 1.2};
  const struct {
    double direction;
    bool faceRight;
  } cases[] = {{90, false}, {0, false}, {270, true}, {180, true}};
  for (const auto& [direction, faceRight] : cases) {
    Shot a = toOrigin, b = toBaseline;
    if (faceRight) {
      a = Shot{normang(a.horizontalAngle + 180), 360 - a.zenith, a.slopeDistance, a.targetHeight};
      b = Shot{normang(b.horizontalAngle + 180), 360 - b.zenith, b.slopeDistance, b.targetHeight};
    }
    const auto setup = ComputeOccupyRoom(Origin(), a, b, direction, 1.5);
    ASSERT_TRUE(setup.has_value()) << direction;
    EXPECT_NEAR(dist(setup->station, Origin()), hd, 1e-9) << direction;
    // The origin sighted at circle 30 sits at azimuth 30 + (direction - 90) from the station.
    EXPECT_NEAR(difazm(setup->originAzimuth, normang(30 + direction - 90)), 0, 1e-9) << direction;
    EXPECT_NEAR(setup->originShot.horizontalAngle, 30, 1e-9) << "the backsight reading in face left";
    EXPECT_NEAR(setup->station.elevation, 5 + 1.2 - sd * std::cos(zenith * M_PI / 180) - 1.5, 1e-9);
  }
  EXPECT_FALSE(ComputeOccupyRoom(Origin(), Shot{30, 90, kUndefined, 0}, toBaseline, 0, 0)) << "no distance";
}
