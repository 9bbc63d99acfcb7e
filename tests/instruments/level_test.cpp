#include "instruments/level_bubble.h"
#include "instruments/t2.h"

#include <gtest/gtest.h>

namespace {

struct Level {
  T2 driver;
  CLevelBubbleLogic logic{driver};
  Level(double tiltX, double tiltY) {
    driver.SelectModel(0x10001, 0);
    driver.reading.tiltX = tiltX;
    driver.reading.tiltY = tiltY;
    driver.reading.replyStatus = 0;
    logic.ReadLevel();
  }
};

TEST(LevelBubble, BubbleVialsAndTolerance) {
  int cx = -1, cy = -1, vy = -1, vx = -1;
  Level flat(0, 0);
  EXPECT_EQ(flat.logic.ComputeBubble(cx, cy, vy, vx), 1);
  EXPECT_EQ(cx | cy | vy | vx, 0);
  QString message;
  EXPECT_EQ(flat.logic.Refresh(&message), 1);

  Level tilted(0, -0.1);
  tilted.logic.ComputeBubble(cx, cy, vy, vx);
  EXPECT_EQ(vy, 40);  // 360" clamped to 8 divisions of 5 pixels
  Level edge(0.2, 0);
  edge.logic.ComputeBubble(cx, cy, vy, vx);
  EXPECT_EQ(std::abs(cx) + std::abs(cy), 45);

  Level six(0.1, 0);
  EXPECT_EQ(six.logic.CheckTolerance(6), 1);
  Level beyond(0.1001, 0);
  EXPECT_EQ(beyond.logic.CheckTolerance(6), 0);
  EXPECT_TRUE(beyond.logic.IsTiltXOutOfTolerance());
  EXPECT_EQ(beyond.logic.Refresh(&message), 0);
  EXPECT_FALSE(message.isEmpty());
}

TEST(LevelBubble, TextsCarryHalfSeconds) {
  Level level(0, 0);
  EXPECT_EQ(level.logic.FormatTilt(-0.0125), QString::fromUtf8("-0\xC2\xB0"
                                                               "00'45.0\""));
  // A small negative tilt that rounds to nothing carries no minus sign.
  EXPECT_EQ(level.logic.FormatTilt(-0.2 / 3600), QString::fromUtf8("0\xC2\xB0"
                                                                   "00'00.0\""));
  // 59.8 seconds rounds to a whole minute, never to 60 seconds.
  EXPECT_EQ(level.logic.FormatTilt(59.8 / 3600), QString::fromUtf8("0\xC2\xB0"
                                                                   "01'00.0\""));
  Level missing(kUndefined, 0);
  QString y, x;
  missing.logic.GetTiltTexts(y, x);
  EXPECT_EQ(y, "Invalid Level Data");
}

TEST(LevelMode, NeedsTheTiltCommand) {
  T2 driver;
  driver.SelectModel(0x40008, 0);
  EXPECT_EQ(driver.SetLevelMode(1), 0);
  EXPECT_EQ(driver.isLevelDisplayOn, 0);
  EXPECT_EQ(driver.SetLevelMode(9), 1);
}

}  // namespace
