#include "platform/scene/camera.h"

#include <gtest/gtest.h>

using namespace scene;

TEST(Projector, ConvertsBetweenWorldWindowAndPixelsBothWays) {
  Camera camera;
  camera.target = {500, 1000, 0};
  camera.position = {500, 1000, 100};
  camera.fieldWidth = 100;
  camera.fieldHeight = 100;
  const Projector p(camera, {200, 100});  // The shorter side sets the scale: 1 pixel per unit.
  EXPECT_EQ(p.ToPixels({500, 1000, 0}), QPointF(100, 50));
  EXPECT_EQ(p.ToPixels({510, 1020, 0}), QPointF(110, 30)) << "y runs down in pixels";
  const Vec3 back = p.ToWorld({110, 30});
  EXPECT_DOUBLE_EQ(back.x, 510);
  EXPECT_DOUBLE_EQ(back.y, 1020);
  EXPECT_EQ(p.PixelsToWindow({200, 0}), QPointF(1, 1));
  EXPECT_TRUE(p.LooksDown());
  camera.projection = Projection::Stretched;
  EXPECT_EQ(Projector(camera, {200, 100}).ToPixels({550, 1000, 0}), QPointF(200, 50));
}

TEST(Camera, OrbitRollZoomAndPanKeepTheirInvariants) {
  Camera camera;
  camera.target = {10, 10, 0};
  camera.position = {10, 10, 100};
  camera.fieldWidth = camera.fieldHeight = 50;
  Orbit(camera, 0, 90);
  EXPECT_NEAR(Length(camera.position - camera.target), 100, 1e-9) << "orbit keeps the eye distance";
  EXPECT_NEAR(camera.position.z, 0, 1e-9);
  Camera rolled;
  Roll(rolled, 90);
  EXPECT_NEAR(std::abs(rolled.up.x), 1, 1e-9);
  Zoom(camera, 2);
  EXPECT_DOUBLE_EQ(camera.fieldWidth, 25);
  Zoom(camera, 0);
  Zoom(camera, -3);
  EXPECT_DOUBLE_EQ(camera.fieldWidth, 25) << "a zero or negative factor is no zoom";
  CentreOn(camera, {0, 0, 0});
  EXPECT_EQ(camera.target, (Vec3{0, 0, 0}));
}
