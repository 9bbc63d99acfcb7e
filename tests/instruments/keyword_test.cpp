#include "instruments/t2.h"
#include "support/t2_reply.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterReply, KeywordsMessagesAndAtmosphere) {
  T2 driver;
  driver.SelectModel(0x100001, 0);
  EXPECT_EQ(Reply(driver, "a", "HHD123.45.30VVD090.00.00SLM12.345\r"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 123 + 45.0 / 60 + 30.0 / 3600, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  // An angle that can't be read is missing, not 0: the line completes nothing.
  driver.reading.replyHorzAngle = kUndefined;
  EXPECT_EQ(Reply(driver, "a", "HHD123.4530VVD090.00.00SLM12.345\r"), 0);
  EXPECT_EQ(driver.reading.replyHorzAngle, kUndefined);
  EXPECT_EQ(Reply(driver, "e", "HHD123.45.30VVD090.00.00\r"), 1);
  EXPECT_EQ(Reply(driver, "02020\n", "HHD123.45.30VVD090.00.00\r"), 0);
  EXPECT_EQ(Reply(driver, "a", "HHD1.00.00HHD2.00.00VVD090.00.00SLM1\r"), 0);
  EXPECT_EQ(Reply(driver, "a", "Er:Target is too close\r"), 1);
  EXPECT_EQ(driver.reading.replyErrorCode, 2);
  EXPECT_EQ(driver.reading.replyStatus, 64);
  EXPECT_EQ(Reply(driver, "f", "TEF68PRI29.92PPM0\r"), 1);
  EXPECT_NEAR(driver.instrumentSettings.temperature, 20, 1e-9);
  EXPECT_NEAR(driver.instrumentSettings.pressure, 1013.2, 0.1);
  EXPECT_EQ(Reply(driver, "03900", "A12345\r"), 1);
  EXPECT_EQ(driver.reading.instrumentSerial, "Serial Number: A12345");
  EXPECT_EQ(Reply(driver, "x",
                  "X_leveling_ 0\xDF"
                  "00'30\"\r"),
            0);
  EXPECT_NEAR(driver.reading.tiltX, 30.0 / 3600, 1e-9);
  EXPECT_EQ(driver.reading.tiltLimit, 0.6);
}

TEST(SohReply, UnitsAnglesAndDistances) {
  T2 driver;
  driver.SelectModel(0x400001, 0);
  const QByteArray cnd = QByteArray(
      "\x01"
      "CT\x02?CND\x03P\x04\r\n");
  EXPECT_EQ(Reply(driver, cnd, "TCCND:123456789F0x"), 1);
  EXPECT_EQ(Reply(driver, "DISTANCE", "TC SD:1000 x yQ"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 0.3048006, 1e-7);
  const QByteArray han = QByteArray(
      "\x01"
      "CT\x02?HAN\x03R\x04\r\n");
  EXPECT_EQ(Reply(driver, han, "TC HA:012345300Q"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 123 + 45.0 / 60 + 30.0 / 3600, 1e-9);
  EXPECT_EQ(Reply(driver, han, "TC VA:012345300Q"), 0);
  EXPECT_EQ(Reply(driver,
                  QByteArray("\x01"
                             "CT\x02!TGTN\x03Z\x04\r\n"),
                  "TC="),
            1);
  EXPECT_EQ(driver.GetEdmModeName(2), "RL Fine");
}

TEST(EltaReply, TokensAndUnits) {
  T2 driver;
  driver.SelectModel(0x800001, 0);
  EXPECT_EQ(Reply(driver, "FMS\r\n", "SD 10.000 m Hz 90.0000 V1 100.0000 grd"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 81, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 10, 1e-9);
  EXPECT_EQ(Reply(driver, "FMW\r\n", "Hz 90.0000 V1 100.0000 mil"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 5.0625, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 5.625, 1e-9);
  // A missing value is not scaled into a defined one.
  driver.reading.replySlopeDistance = driver.reading.replyHorzAngle = driver.reading.replyZenith = kUndefined;
  EXPECT_EQ(Reply(driver, "FMS\r\n", "Hz 90.0000 V1 100.0000 ft"), 0);
  EXPECT_EQ(driver.reading.replySlopeDistance, kUndefined);
  EXPECT_EQ(Reply(driver, "FMW\r\n", "Hz 90.3000 V1 90.0000"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 90.5, 1e-9);
}

TEST(PltitReply, RangefinderSentence) {
  T2 driver;
  driver.SelectModel(0x1000002, 0);
  EXPECT_EQ(Reply(driver, "", "$PLTIT,HV,10.0,F,45.0,D*5A"), 0);
  EXPECT_NEAR(driver.GetDistoReading().distance, 3.048, 1e-9);
  EXPECT_EQ(Reply(driver, "$PLTIT,RQ,HV\r\n", "$PLTIT,HV,1,M"), 1);
  EXPECT_EQ(driver.GetDistoReading().text, "Impulse");
}

}  // namespace
