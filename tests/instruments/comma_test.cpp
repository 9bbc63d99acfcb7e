#include "instruments/t2.h"
#include "support/t2_reply.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(SlashCReply, MeasurementInformationAndCapabilities) {
  T2 driver;
  driver.SelectModel(0x40008, 0);
  EXPECT_EQ(Reply(driver, "Ea\r\n", "Ea,1,0,0,0,1000.000,90.0000,45.3030\r"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 304.8, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 45.5083333, 1e-6);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_EQ(driver.reading.latestReadingNew, 1);
  EXPECT_EQ(Reply(driver, "Ea\r\n", "Ea,0,0,0,0,x,90.0000,45.3030\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 64);
  EXPECT_EQ(Reply(driver, "Ea\r\n", "Ea,0,0,0,0,5.0,bad,45.3030\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 4096);
  EXPECT_EQ(Reply(driver, "\x06", "\x06"), 1);
  EXPECT_EQ(Reply(driver, "*GLOFF\r\n", "\x15"), 0);
  EXPECT_EQ(driver.HasGuideLight(), 0);
  EXPECT_EQ(Reply(driver, "C\r\n", "C,1\r"), 1);
  EXPECT_EQ(driver.GetEdmModeName(5), "Sheet Rapid");
  EXPECT_EQ(driver.Model().edmModes[0].command.text, "/C 0\r\nXa\r\n");
  EXPECT_EQ(driver.Model().edmModes[0].command.length, 10);
  EXPECT_EQ(Reply(driver, "B\r\n", "B 1 2 3 4 5 6 7 8 9 10 11 12\r"), 1);
  EXPECT_EQ(driver.Model().cmdPrismConstant.Bytes(), "/B 1,2,3,0,0,0,0,8,9,10,11,0\r\n");
  EXPECT_EQ(Reply(driver, "A\r\n", "A,SX5,12345,7,8\r"), 1);
  EXPECT_EQ(driver.reading.instrumentName, "Model: SX5");
}

TEST(SlashCReply, ASettingOrSerialThatDoesNotReadIsNoAnswerAndNothingIsSentFromIt) {
  // Each was taken as 0: a prism setting sent back to the instrument as 0, a serial number shown as 0.
  T2 driver;
  driver.SelectModel(0x40008, 0);
  ASSERT_EQ(Reply(driver, "B\r\n", "B 1 2 3 4 5 6 7 8 9 10 11 12\r"), 1);
  for (const char* frame : {"B 1 2 x 4 5 6 7 8 9 10 11 12\r", "B 1 2 3 4 5 6 7 8 9.5e999 10 11 12\r"}) {
    EXPECT_EQ(Reply(driver, "B\r\n", frame), 0) << frame;
    EXPECT_EQ(driver.Model().cmdPrismConstant.Bytes(), "/B 1,2,3,0,0,0,0,8,9,10,11,0\r\n") << frame;
  }
  ASSERT_EQ(Reply(driver, "A\r\n", "A,SX5,12345,7,8\r"), 1);
  const QString serial = driver.reading.instrumentSerial;
  EXPECT_EQ(Reply(driver, "A\r\n", "A,SX6,12345x,7,8\r"), 0);
  EXPECT_EQ(driver.reading.instrumentSerial, serial);
  EXPECT_EQ(driver.reading.instrumentName, "Model: SX5");
}

TEST(StarRoboticReply, StreamLockAndTheMeasureKey) {
  T2 driver;
  driver.SelectModel(0x40001, 0);
  QSignalSpy measure(&driver, &T2::MeasureRequested);
  EXPECT_EQ(Reply(driver, "", "*ST,5,80,45.0000,90.0000,12.345\r"), 0);
  EXPECT_EQ(driver.lockState, 1);
  EXPECT_NEAR(driver.reading.latestHorzAngle, 45, 1e-9);
  EXPECT_NEAR(driver.reading.latestZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.latestSlopeDistance, 12.345, 1e-9);
  EXPECT_EQ(Reply(driver, "A\r\n", "A,ST9,1,2,3\r"), 1);
  EXPECT_EQ(driver.reading.instrumentPower, "Battery: 80%");
  EXPECT_EQ(Reply(driver, "", "X1\r"), 0);
  EXPECT_EQ(measure.count(), 1);
  // Neither an acknowledgement awaited by another exchange nor a status line during a turn is the key.
  EXPECT_EQ(Reply(driver, "*TBON\r\n", "\x06"), 0);
  EXPECT_EQ(Reply(driver, "*SJ 45.0000\r\n", "*ST,0,80,45.0000,90.0000,12.345\r"), 0);
  EXPECT_EQ(Reply(driver, "", "*RCA,1\r"), 0);
  EXPECT_EQ(measure.count(), 1);
  EXPECT_EQ(Reply(driver, "*TBON\r\n", "E575\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 512);
  EXPECT_EQ(Reply(driver, "*ST0\r\n", "\x15"), 1);
  EXPECT_EQ(Reply(driver, "Ee\r\n", "Ee,0,0,0,0,90.0000,45.0000,0.0030,-0.0030\r"), 1);
  EXPECT_NEAR(driver.reading.tiltX, -30.0 / 3600, 1e-9);
  EXPECT_NEAR(driver.reading.tiltY, 30.0 / 3600, 1e-9);
}

TEST(StarRoboticReply, AnglesThatDoNotReadAreNoneAndTheInstrumentOutOfLevel) {
  T2 driver;
  driver.SelectModel(0x40001, 0);
  for (const auto& [command, frame] : {std::pair{"Ea\r\n", "Ea,0,0,0,0,5.0,bad,45.3030\r"},
                                       std::pair{"Ee\r\n", "Ee,0,0,0,0,bad,45.0000,0.0030,-0.0030\r"}}) {
    driver.reading.replyZenith = driver.reading.replyHorzAngle = 1;
    EXPECT_EQ(Reply(driver, command, frame), 1) << frame;
    EXPECT_EQ(driver.reading.replyStatus, 4096) << frame;
    EXPECT_EQ(driver.reading.replyZenith, kUndefined) << frame;
    EXPECT_EQ(driver.reading.replyHorzAngle, kUndefined) << frame;
  }
  EXPECT_EQ(Reply(driver, "Ee\r\n", "Ee,0,0,0,0,90.0000,45.0000,0.0030,-0.0030\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 45, 1e-9);
}

TEST(StarRoboticReply, StreamedDistancesAreInTheUnitTheSettingsReplyNames) {
  // Field 1 of the settings reply names the unit (1 feet), also when the reply is too short for the settings.
  const struct {
    const char* settings;
    double metres;
  } cases[] = {
      {"B 1 2 3 4 5 6 7 8 9 10 11 12\r", 30.48},
      {"B 0 2 3 4 5 6 7 8 9 10 11 12\r", 100},
      {"B 1\r", 30.48},
  };
  for (const auto& c : cases) {
    T2 driver;
    driver.SelectModel(0x40001, 0);
    Reply(driver, "B\r\n", c.settings);
    EXPECT_EQ(Reply(driver, "", "*ST,5,80,45.0000,90.0000,100.000\r"), 0);
    EXPECT_NEAR(driver.reading.latestSlopeDistance, c.metres, 1e-9) << c.settings;
  }
  // The settings go back with the new constant once the stream is stopped.
  T2 driver;
  driver.SelectModel(0x40001, 0);
  ASSERT_EQ(Reply(driver, "B\r\n", "B 1 2 3 4 5 6 7 8 9 10 11 12\r"), 1);
  EXPECT_EQ(driver.Model().cmdPrismConstant.Bytes(), "*ST0\r\n/B 1,2,3,0,0,0,0,8,9,10,11,0\r\n");
}

TEST(SlashDReply, StreamsTiltLimitAndSettings) {
  T2 driver;
  driver.SelectModel(0x4000001, 0);
  EXPECT_EQ(Reply(driver, "", "Ef,123450,3240000,1620000,0\r"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 45, 1e-9);
  EXPECT_EQ(driver.reading.latestReadingNew, 1);
  EXPECT_EQ(Reply(driver, "Ee\r\n", "Ee,0,0,0,0,90.0000,45.0000,0.0200,0.0230\r"), 1);
  EXPECT_EQ(Reply(driver, "Ea\r\n", "Ea,0,0,0,0,10.000,90.0000,45.0000\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 4096);
  EXPECT_EQ(Reply(driver, "Ee\r\n", "Ee,0,0,0,0,90.0000,45.0000,0.0200,0.0200\r"), 1);
  EXPECT_EQ(Reply(driver, "Ea\r\n", "Ea,0,0,0,0,10.000,90.0000,45.0000\r"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_EQ(Reply(driver, "Dq\r\n", "Dq,0,1,1\r"), 1);
  EXPECT_EQ(driver.GetEdmModeName(3), "");
  EXPECT_EQ(driver.HasGuideLight(), 0);
  EXPECT_EQ(Reply(driver, "De\r\n", "De,0,0,15,1013,2\r"), 1);
  EXPECT_EQ(driver.instrumentSettings.pressure, 1013);
  EXPECT_EQ(Reply(driver, "/Dm 3\r\n", "Dm,3,0,0,7\r"), 1);
  EXPECT_EQ(driver.instrumentSettings.Dn3, 7);
  EXPECT_EQ(Reply(driver, "/Dp 3\r\n", "Dp,3,5\r"), 1);
  EXPECT_EQ(driver.instrumentSettings.Do3, 5);
  // A value beyond a whole number's range is not taken.
  EXPECT_EQ(Reply(driver, "/Dp 3\r\n", "Dp,3,3111160000000000000000\r"), 1);
  EXPECT_EQ(driver.instrumentSettings.Do3, 5);
  EXPECT_EQ(Reply(driver, "/Dp 9\r\n", "Dp,9,123\r"), 1);
  EXPECT_EQ(driver.reading.instrumentVersion1, "Firmware: 12.3");
}

TEST(ControlCharReply, LinesAnswerTheTriggerOnly) {
  T2 driver;
  driver.SelectModel(0x1000001, 0);
  EXPECT_EQ(Reply(driver, "\x11", "12345 0900000 1800000"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 180, 1e-9);
  EXPECT_EQ(Reply(driver, "X\r\n", "12345 0900000 1800000"), 0);
  EXPECT_EQ(Reply(driver, "\x11", "12345 0900000"), 0);
}

}  // namespace
