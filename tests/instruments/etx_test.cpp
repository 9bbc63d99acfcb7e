#include "instruments/t2.h"
#include "support/t2_reply.h"

#include <gtest/gtest.h>

namespace {

/// A 38-character tracking line: distance 12.3450 m, zenith 90 00 00.0, horizontal 45 30 00.0, locked.
QByteArray TrackingLine() {
  QByteArray line = QByteArray("Q") + "0000123450" + "m" + "09000000" + "+" + "04530000" + "d" + "000" + "1" + "0000";
  return line;
}

TEST(EtxRoboticReply, AcceptanceLinesAndSearchTiming) {
  T2 driver;
  driver.SelectModel(0x20001, 0);
  driver.CurrentProfile().radio.SetConnection(1);
  EXPECT_EQ(Reply(driver, "ZBA1104\x03", "006"), 1);
  EXPECT_TRUE(driver.Model().edmModes[0].command.text.startsWith("ZBA0105\x03"));
  EXPECT_EQ(driver.GetEdmModeName(5), "RL Fine");
  EXPECT_EQ(Reply(driver, "C10066\x03", "021"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 2);

  const QByteArray line = TrackingLine();
  ASSERT_EQ(line.size(), 38);
  driver.reading.latestHorzAngle = kUndefined;
  EXPECT_EQ(Reply(driver, "C12064\x03", line), 1);
  EXPECT_EQ(driver.lockState, 1);
  EXPECT_EQ(driver.reading.latestHorzAngle, kUndefined);  // neither tracking nor wanted
  driver.trackDataWanted = 1;
  EXPECT_EQ(Reply(driver, "C12064\x03", line), 1);
  EXPECT_NEAR(driver.reading.latestHorzAngle, 45.5, 1e-9);
  EXPECT_NEAR(driver.reading.latestZenith, 90, 1e-9);
  // While tracking, a line with a distance feeds the latest reading without being asked for.
  driver.trackDataWanted = 0;
  driver.Model().cmdTrackStart.length = 0;
  driver.SetTracking(1, 1, nullptr);
  driver.reading.latestHorzAngle = driver.reading.latestSlopeDistance = kUndefined;
  driver.reading.latestReadingNew = 0;
  EXPECT_EQ(Reply(driver, "C12064\x03", line), 1);
  EXPECT_NEAR(driver.reading.latestHorzAngle, 45.5, 1e-9);
  EXPECT_NEAR(driver.reading.latestSlopeDistance, 12.345, 1e-9);
  EXPECT_EQ(driver.reading.latestReadingNew, 1);

  Clock::SetSpeed(1);
  driver.isSearching = 1;
  driver.searchStartTick = std::uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now().time_since_epoch()).count() - 1500);
  EXPECT_EQ(Reply(driver, "C50070\x03", "Q100000"), 0);
  driver.searchStartTick -= 1000;
  EXPECT_EQ(Reply(driver, "C50070\x03", "Q100000"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_EQ(Reply(driver, "C50070\x03", "Q000000"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 512);
}

TEST(EtxRoboticReply, AngleLinesAreReadInTheUnitTheyNameAndRefusedInAnother) {
  // Zenith "0900000" and horizontal "0100000" with the unit letter: 90 and 10 degrees, or the same digits in
  // 1/100000 gon; the 32-character line of the angles and the 39-character one with the tilts alike.
  const auto angles = [](char unit) { return QByteArray("Q09000000+01000000+00000") + unit + "01" + "00000"; };
  const auto tilts = [](char unit) { return QByteArray("Q09000000+01000000+00000+00000") + unit + " 0000000"; };
  const struct {
    const char* command;
    QByteArray line;
    int result;
    double zenith, horizontal;
  } cases[] = {
      {"C31065\x03", angles('d'), 1, 90, 10}, {"C31065\x03", angles('g'), 1, 81, 9},
      {"C31065\x03", angles('x'), 0, 0, 0},   {"C32066\x03", tilts('d'), 1, 90, 10},
      {"C32066\x03", tilts('g'), 1, 81, 9},   {"C32066\x03", tilts('x'), 0, 0, 0},
  };
  for (const auto& c : cases) {
    T2 driver;
    driver.SelectModel(0x20001, 0);
    ASSERT_EQ(c.line.size(), QByteArray(c.command) == "C31065\x03" ? 32 : 39);
    driver.reading.replyStatus = 0;
    EXPECT_EQ(Reply(driver, c.command, c.line), c.result) << c.line.constData();
    if (c.result == 0) {
      EXPECT_EQ(driver.reading.replyStatus, 256) << "an unknown unit: " << c.line.constData();
      continue;
    }
    EXPECT_NEAR(driver.reading.replyZenith, c.zenith, 1e-9) << c.line.constData();
    EXPECT_NEAR(driver.reading.replyHorzAngle, c.horizontal, 1e-9) << c.line.constData();
  }
}

TEST(EtxReply, AcceptanceAndDataLines) {
  T2 driver;
  driver.SelectModel(0x20002, 0);
  EXPECT_EQ(Reply(driver, "Z34093\x03", "006"), 1);
  EXPECT_EQ(driver.Model().edmModes[0].command.Bytes(), "Z34093\x03");
  EXPECT_EQ(Reply(driver, "ZB1041\x03", "006"), 1);
  EXPECT_EQ(Reply(driver, "Z34093\x03", "006"), 1);
  EXPECT_EQ(driver.Model().edmModes[0].command.Bytes(), "ZB0040\x03Z34093\x03");
  // Angle line: zenith 90 00 00, sign "-", horizontal 0: stays 0.
  EXPECT_EQ(Reply(driver, "C067\x03", "<0900000-0000000"), 1);
  EXPECT_EQ(driver.reading.replyHorzAngle, 0);
  EXPECT_EQ(Reply(driver, "C067\x03", "<0900000-0100000"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 350, 1e-9);
  EXPECT_EQ(Reply(driver, "C067\x03", "<0900000x0100000"), 0);
  EXPECT_EQ(Reply(driver, "C067\x03", "?000012345m"), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);

  T2 other;
  other.SelectModel(0x20002, 0);
  other.SelectModel(0x4000002, 0);
  EXPECT_EQ(Reply(other, "Z34093\x03", "006"), 1);
  EXPECT_EQ(other.Model().edmModes[0].command.Bytes(), "Z34093\x03");
}

TEST(EtxLineReply, InformationLines) {
  T2 driver;
  driver.SelectModel(0x2000001, 0);
  EXPECT_EQ(Reply(driver, "IZZZ\x03\r\n", "006"), 0);
  EXPECT_EQ(Reply(driver, "IZZZ\x03\r\n", "ELT 5"), 0);
  EXPECT_EQ(Reply(driver, "IZZZ\x03\r\n", "12345"), 1);
  EXPECT_EQ(driver.reading.instrumentName, "Model: ELT 5");
  EXPECT_EQ(driver.reading.instrumentSerial, "Serial Number: 12345");
  EXPECT_EQ(Reply(driver, "C067\x03\r\n", "?000012345m0900000+0453000"), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 45.5, 1e-9);
  EXPECT_EQ(driver.reading.latestReadingNew, 1);
}

}  // namespace
