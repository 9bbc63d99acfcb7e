#include "instruments/t2.h"
#include "support/t2_reply.h"

#include <gtest/gtest.h>

namespace {

TEST(TriggerReply, SingleAndMultiLabelReads) {
  T2 driver;
  driver.SelectModel(0x200001, 0);
  EXPECT_EQ(Reply(driver, "RG,7\r\n", "7=123.4530\x04"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 123 + 45.0 / 60 + 30.0 / 3600, 1e-9);
  driver.reading.replyStatus = 64;
  EXPECT_EQ(Reply(driver, "RG\r\n", "7=10.0000\r\n8=90.0000\r\n"), 0);
  EXPECT_EQ(driver.reading.replyStatus, 64);
  EXPECT_EQ(Reply(driver, "RG\r\n", "7=10.0000\r\n8=90.0000\r\n9=12.345\x04"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  EXPECT_EQ(Reply(driver, "TG\r\n", ">"), 1);
  EXPECT_EQ(Reply(driver, "RG,8\r\n", "7=1.0\x04"), 0);
}

TEST(TriggerReply, TheLinesOfAReplyFramedAtCarriageReturns) {
  // The manual trigger's reply "7=..CR LF 8=..CR LF 9=..EOT" reaches the parser one line at a time, the LF of
  // each line end leading the next line.
  T2 driver;
  driver.SelectModel(0x200004, 0);
  struct Step {
    int statusBefore;  ///< -1: left as the previous line left it
    QByteArray frame;
    int result;
    double distance;  ///< the reply distance afterwards
  };
  const Step steps[] = {
      // An angle read: the zenith line completes it, and the distance line of the same reply is no reading.
      {256, "7=45.3000\r", 0, kUndefined},
      {-1, "\n8=90.0000\r", 1, kUndefined},
      {64, "\n9=11.111\x04", 0, kUndefined},
      // The distance read's own reply: its zenith line waits for the distance.
      {-1, "7=45.3000\r", 0, kUndefined},
      {-1, "\n8=90.0000\r", 0, kUndefined},
      {-1, "\n9=12.345\x04", 1, 12.345},
      // An angle reply without its distance line, then the next reply is read from its first line on.
      {256, "7=45.3000\r", 0, 12.345},
      {-1, "\n8=90.0000\r", 1, 12.345},
      {64, "\n7=10.0000\r", 0, 12.345},
      {-1, "\n8=90.0000\r", 0, 12.345},
      {-1, "\n9=5.5\x04", 1, 5.5},
  };
  driver.reading.replySlopeDistance = kUndefined;
  int line = 0;
  for (const Step& step : steps) {
    if (step.statusBefore >= 0) driver.reading.replyStatus = step.statusBefore;
    EXPECT_EQ(Reply(driver, "RG\r\n", step.frame), step.result) << "line " << line;
    EXPECT_DOUBLE_EQ(driver.reading.replySlopeDistance, step.distance) << "line " << line;
    ++line;
  }
  EXPECT_NEAR(driver.reading.replyHorzAngle, 10, 1e-9);
}

TEST(EotLineReply, PromptsAndLabels) {
  T2 driver;
  driver.SelectModel(0x80002, 0);
  EXPECT_EQ(Reply(driver, "WG,21=123.4500\r\n", ">"), 1);
  EXPECT_EQ(Reply(driver, "RG,8\r\n", "8=90.0000"), 1);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_EQ(Reply(driver, "RG\r\n", "9=5.5"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 5.5, 1e-9);
  EXPECT_EQ(Reply(driver, "RG,7\r\n", "7=a"), 0);
}

TEST(EotRoboticReply, AStateBatteryOrSerialThatDoesNotReadIsNoAnswer) {
  // A state read as 0 marked the angles valid and the instrument unlocked.
  T2 driver;
  driver.SelectModel(0x80001, 0);
  ASSERT_EQ(Reply(driver, "RG,32\x04", "32=12"), 1);
  for (const char* frame : {"32=abc", "32=5x", "32=1e999"}) {
    EXPECT_EQ(Reply(driver, "RG,32\x04", frame), 0) << frame;
    EXPECT_EQ(driver.lockState, 2) << frame;
    EXPECT_EQ(driver.anglesValid, 0) << frame;
  }
  EXPECT_EQ(Reply(driver, "RG,13\x04", "13=x"), 0);
  EXPECT_EQ(Reply(driver, "RG,55\x04", "55="), 0);
}

TEST(EotRoboticReply, StreamsWritesAndReads) {
  T2 driver;
  driver.SelectModel(0x80001, 0);
  driver.anglesValid = 0;
  EXPECT_EQ(Reply(driver, "RG,8\x04", "8=100.0000"), 1);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_EQ(driver.reading.replyStatus, 4096);
  // The zenith that follows the horizontal angle in the line belongs to the same reading.
  driver.reading.replyZenith = kUndefined;
  EXPECT_EQ(Reply(driver, "Angle", "A,165=100.0,166=50.0"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 45, 1e-9);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_EQ(Reply(driver, "Angle", "A,166=100.0"), 0);
  EXPECT_EQ(Reply(driver, "WA,157=3\x04", "40"), 1);
  EXPECT_EQ(Reply(driver, "WA,157=3\x04", "41"), 0);
  EXPECT_EQ(Reply(driver, "RG,32\x04", "32=12"), 1);
  EXPECT_EQ(driver.lockState, 2);
  EXPECT_EQ(driver.anglesValid, 0);
  EXPECT_EQ(Reply(driver, "PV,20=0\x04", "240"), 1);
  EXPECT_EQ(driver.anglesValid, 1);
  EXPECT_EQ(Reply(driver, "PV,13=1\x04", "158240"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 512);
  EXPECT_EQ(Reply(driver, "RG,13\x04", "13=4"), 1);
  EXPECT_EQ(driver.reading.instrumentPower, "Battery: 80 % (level 20)");
  EXPECT_EQ(Reply(driver, "RG,9\x04", "9=0"), 0);
  EXPECT_EQ(Reply(driver, "RG,157\x04", "157=\"SR5\""), 1);
  EXPECT_EQ(driver.reading.instrumentName, "Model: SR5");
  EXPECT_EQ(Reply(driver, "RG,55\x04", "56=1"), 0);
}

}  // namespace
