#include "gnss/drivers/nmea_driver.h"

#include "gnss/core/gnss_config.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

/// The sentence with its checksum.
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (std::size_t k = 1; k < body.size(); ++k) sum ^= static_cast<unsigned char>(body[k]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return body + tail;
}

/// Feeds lines and records every announced position.
struct Receiver {
  G2NMEA driver;
  std::vector<G2Data> positions;
  Receiver() {
    QObject::connect(&driver, &G2Base::PositionUpdated, [this] {
      G2Data data;
      driver.GetData(data);
      positions.push_back(data);
    });
  }
  int Feed(const std::string& line) {
    int verdict = 2;
    return driver.ParseData(line.c_str(), int(line.size()), &verdict);
  }
  /// Feeds each body in turn as a sentence with its checksum.
  void FeedSentences(std::initializer_list<std::string> bodies) {
    for (const std::string& body : bodies) Feed(Sentence(body));
  }
};

/// An RTK fixed epoch at 12:35:19 with 12 satellites, and its precisions.
const std::string kFixedGga = "$GNGGA,123519.00,4807.038,N,01131.000,E,4,12,0.9,545.4,M,46.9,M,1.2,0042";
const std::string kFixedGst = "$GNGST,123519.00,0.5,0.02,0.01,45,0.012,0.010,0.025";
/// The satellites of a GPS and a GLONASS constellation, one GSA sentence each.
const std::string kGpsGsa = "$GNGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.8,0.9,1.5";
const std::string kGlonassGsa = "$GNGSA,A,3,65,66,67,68,,,,,,,,,1.8,0.9,1.5";

}  // namespace

TEST(NmeaDriver, GgaWithGstGivesOnePositionWithPrecisions) {
  Receiver receiver;
  receiver.Feed(Sentence("$GPZDA,123519.00,04,07,2026,,"));
  receiver.Feed(Sentence("$GNGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.2,0042"));
  receiver.Feed(Sentence("$GNGST,123519.00,0.5,0.02,0.01,45,0.012,0.010,0.025"));
  receiver.Feed(Sentence("$GNGGA,123520.00,4807.038,S,01131.000,W,5,08,0.9,545.4,M,46.9,M,1.2,0042"));
  receiver.Feed(Sentence("$GNGST,123520.00,0.5,0.02,0.01,45,0.112,0.110,0.125"));
  ASSERT_EQ(receiver.positions.size(), 2u);
  const G2DataPosition& first = receiver.positions[0].position;
  EXPECT_NEAR(first.geodetic.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(first.geodetic.longitude, 11.516666666667, 1e-9);
  EXPECT_NEAR(first.geodetic.height, 592.3, 1e-9);
  EXPECT_EQ(first.geodetic.sigmaLatitude, 0.012);
  EXPECT_EQ(first.geodetic.sigmaHeight, 0.025);
  EXPECT_EQ(first.solutionType, kSolutionRtkFixed);
  EXPECT_EQ(first.time, QDateTime(QDate(2026, 7, 4), QTime(12, 35, 19), Qt::UTC));
  EXPECT_EQ(receiver.positions[0].correction.age, 1.2);
  EXPECT_EQ(receiver.positions[0].correction.stationId, "0042");
  EXPECT_EQ(receiver.positions[0].satellites.satellitesUsed, 8);
  const G2DataPosition& second = receiver.positions[1].position;
  EXPECT_LT(second.geodetic.latitude, 0);
  EXPECT_LT(second.geodetic.longitude, 0);
  EXPECT_EQ(second.solutionType, kSolutionRtkFloat);
  EXPECT_EQ(second.geodetic.sigmaLongitude, 0.110);
}

TEST(NmeaDriver, WithoutGstEveryEpochIsAnnouncedWithZeroPrecisions) {
  Receiver receiver;
  receiver.driver.SetAntennaHeight(2.0);
  for (int k = 0; k < 3; ++k)
    receiver.Feed(Sentence("$GPGGA,12351" + std::to_string(k) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,"));
  ASSERT_EQ(receiver.positions.size(), 3u);
  EXPECT_EQ(receiver.positions[2].position.geodetic.sigmaLatitude, 0);
  EXPECT_NEAR(receiver.positions[2].position.geodetic.height, 543.4, 1e-9);
  EXPECT_EQ(receiver.positions[2].position.antennaHeight, 2.0);
  EXPECT_EQ(receiver.positions[2].position.solutionType, kSolutionAutonomous);
  EXPECT_EQ(receiver.positions[2].correction.age, -1.0);
}

TEST(NmeaDriver, TheWorkingProfilesAntennaLowersTheHeightToTheMark) {
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 2.0;
  config.m_Profile.AntennaAPCL1 = 113.0;
  Receiver receiver;
  receiver.driver.SetConfig(&config);
  receiver.Feed(Sentence("$GPGGA,123510,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,"));
  receiver.driver.FlushEpoch();
  ASSERT_EQ(receiver.positions.size(), 1u);
  EXPECT_NEAR(receiver.positions[0].position.geodetic.height, 592.3 - 2.113, 1e-9);
  EXPECT_NEAR(receiver.positions[0].position.antennaHeight, 2.113, 1e-12);
}

TEST(NmeaDriver, AnEpochWhoseGstIsMissingIsStillAnnouncedOnce) {
  Receiver receiver;
  receiver.FeedSentences({"$GNGGA,000001,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.0,1",
                          "$GNGST,000001,0.5,0.02,0.01,45,0.012,0.010,0.025",
                          "$GNGGA,000002,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.0,1",
                          "$GNGGA,000003,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.0,1",
                          "$GNGST,000003,0.5,0.02,0.01,45,0.012,0.010,0.025"});
  receiver.driver.FlushEpoch();
  ASSERT_EQ(receiver.positions.size(), 3u);
  EXPECT_EQ(receiver.positions[1].position.time.time(), QTime(0, 0, 2));
  EXPECT_EQ(receiver.positions[1].position.geodetic.sigmaLatitude, 0);
  EXPECT_EQ(receiver.positions[2].position.geodetic.sigmaLatitude, 0.012);
}

TEST(NmeaDriver, BadOrMissingChecksumsNeverBecomePositions) {
  Receiver receiver;
  std::string good = Sentence("$GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.2,0042");
  std::string wrong = good;
  wrong[20] = '9';
  const std::string cases[] = {wrong, good.substr(0, good.size() - 3), good.substr(0, good.size() - 1), ""};
  for (const auto& line : cases) EXPECT_EQ(receiver.Feed(line), 0) << line;
  EXPECT_TRUE(receiver.positions.empty());
  EXPECT_EQ(receiver.Feed(good), 1);
  receiver.driver.FlushEpoch();
  EXPECT_EQ(receiver.positions.size(), 1u);
}

TEST(NmeaDriver, SpeedCourseDateAndSatellites) {
  Receiver receiver;
  receiver.FeedSentences({"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230326,003.1,W",
                          "$GNGSA,A,3,01,02,,,,,,,,,,,2.1,1.2,1.7", "$GPGSV,1,1,02,01,40,083,46,02,17,308,41",
                          "$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"});
  receiver.driver.FlushEpoch();
  ASSERT_EQ(receiver.positions.size(), 1u);
  const G2Data& data = receiver.positions[0];
  EXPECT_NEAR(data.position.speed, 22.4 * 0.514444, 1e-9);
  EXPECT_EQ(data.position.course, 84.4);
  EXPECT_EQ(data.position.time.date(), QDate(2026, 3, 23));
  EXPECT_EQ(data.position.solutionType, kSolutionDgps);
  EXPECT_EQ(data.satellites.pdop, 2.1);
  EXPECT_EQ(data.satellites.GetCount(), 2);
  EXPECT_EQ(data.satellites.GetAt(0)->used, 1);
  // The course and speed are published with the next epoch.
  receiver.FeedSentences(
      {"$GPVTG,054.7,T,034.4,M,005.5,N,010.8,K", "$GPGGA,123520,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"});
  receiver.driver.FlushEpoch();
  ASSERT_EQ(receiver.positions.size(), 2u);
  const G2Data& latest = receiver.positions[1];
  EXPECT_NEAR(latest.position.speed, 3.0, 1e-12);
  EXPECT_EQ(latest.position.course, 54.7);
}

TEST(NmeaDriver, TheSatelliteCountIsGgasAlsoAfterOneGsaForEachConstellation) {
  Receiver receiver;
  receiver.FeedSentences({kFixedGga, kFixedGst, kGpsGsa, kGlonassGsa});
  ASSERT_EQ(receiver.positions.size(), 1u);
  EXPECT_EQ(receiver.positions[0].satellites.satellitesUsed, 12);
  // What a screen reads after the epoch's GSA sentences: still the count of the position.
  G2Data latest;
  ASSERT_TRUE(receiver.driver.GetData(latest));
  EXPECT_EQ(latest.satellites.satellitesUsed, 12);
  EXPECT_EQ(latest.satellites.pdop, 1.8);
}

TEST(NmeaDriver, AReaderNeverSeesAPositionWithoutItsPrecisions) {
  Receiver receiver;
  receiver.FeedSentences({kFixedGga, kFixedGst});
  // The next epoch's GGA and the GSA sentences before its GST.
  receiver.FeedSentences({"$GNGGA,123520.00,4808.038,N,01131.000,E,4,12,0.9,545.4,M,46.9,M,1.2,0042", kGpsGsa});
  G2Data latest;
  ASSERT_TRUE(receiver.driver.GetData(latest));
  EXPECT_NEAR(latest.position.geodetic.latitude, 48.1173, 1e-12);
  EXPECT_EQ(latest.position.geodetic.sigmaLatitude, 0.012);
  EXPECT_EQ(latest.satellites.pdop, 1.8);
  receiver.Feed(Sentence("$GNGST,123520.00,0.5,0.02,0.01,45,0.014,0.011,0.027"));
  ASSERT_EQ(receiver.positions.size(), 2u);
  EXPECT_NEAR(receiver.positions[1].position.geodetic.latitude, 48.1339, 1e-4);
  EXPECT_EQ(receiver.positions[1].position.geodetic.sigmaLatitude, 0.014);
  EXPECT_EQ(receiver.positions[1].satellites.satellitesUsed, 12);
}
