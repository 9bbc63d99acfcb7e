// The older Hemisphere receiver's parser against its reply lines and sentences.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "support/hemisphere_receiver.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace hemisphere_peer;

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2Hemisphere {
 public:
  using G2Hemisphere::G2Hemisphere;
  /// 1 when the line answered the pending command; a sentence's CR LF is cut as the port does.
  int Parse(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    int verdict = 2;
    return ParseData(line.constData(), int(line.size()), &verdict);
  }
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  [[nodiscard]] const G2Data& Work() const { return m_WorkData; }
  [[nodiscard]] std::uint64_t Positions() {
    G2Data data;
    std::uint64_t positions = 0;
    GetData(data, &positions);
    return positions;
  }
};

}  // namespace

TEST(HemisphereParser, ABareAcknowledgementAnswersOnlyTheCommandsThatHaveNoReplyOfTheirOwn) {
  const struct {
    const char* pending;
    int answered;
  } cases[] = {{"$JOFF\r\n", 1},         {"$JNP,7\r\n", 1},      {"$JMASK,10\r\n", 1},
               {"$JASC,GPGGA,1\r\n", 1}, {"$JDIFF,WAAS\r\n", 1}, {"$JFREQ,1551489,1200\r\n", 1},
               {"$JT\r\n", 0},           {"$JI\r\n", 0},         {"$JAPP\r\n", 0},
               {"$JNP,6\r\n", 0},        {"$JOFF,PORTA\r\n", 0}};
  for (const auto& c : cases) {
    Probe driver;
    driver.Pending(c.pending);
    EXPECT_EQ(driver.Parse("$>"), c.answered) << c.pending;
  }
  Probe driver;
  driver.Pending("$JAPP,1\r\n");
  EXPECT_EQ(driver.Parse("$> Rebooting to Application"), 1);
  driver.Pending("$JAPP\r\n");
  EXPECT_EQ(driver.Parse("$> Rebooting to Application"), 0);
}

TEST(HemisphereParser, TheApplicationListNamesTheRunningApplicationFirst) {
  Probe driver;
  EXPECT_EQ(driver.Parse("$>JAPP,WAAS,LBAND,2,1"), 1);
  EXPECT_EQ(driver.CurrentApp(), 2);
  EXPECT_EQ(driver.WaasApp(), 2);
  EXPECT_EQ(driver.LBandApp(), 1);
  // A list whose numbers don't read still answers, and changes nothing.
  EXPECT_EQ(driver.Parse("$>JAPP,LBAND,WAAS"), 1);
  EXPECT_EQ(driver.CurrentApp(), 2);
  EXPECT_EQ(driver.Parse("$>JAPP,lband,WAAS,1,2"), 1);
  EXPECT_EQ(driver.LBandApp(), 1) << "names are exact";
  EXPECT_EQ(driver.WaasApp(), 2);
}

TEST(HemisphereParser, GgaGivesThePositionOnTheGroundMarkAndGstHandsItOver) {
  CGPSConfig config;
  structProfileG2& p = config.m_Profile;
  p.AntennaHeight = 2.0;
  p.AntennaAPCL1 = 113.5;
  Probe driver(&config);
  driver.Parse(Sentence("GPZDA,123519,05,3,2013,00,00"));
  EXPECT_EQ(driver.NmeaDate(), "050313");
  driver.Parse(Gga(4, "545.4", "0012"));
  const G2DataPosition& position = driver.Work().position;
  EXPECT_NEAR(position.geodetic.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(position.geodetic.longitude, 11.0 + 31.0 / 60.0, 1e-12);
  EXPECT_NEAR(position.geodetic.height, 590.1865, 1e-9);
  EXPECT_NEAR(position.antennaHeight, 2.1135, 1e-12);
  EXPECT_EQ(position.antennaHeightMode, 1);
  EXPECT_EQ(position.solutionType, kSolutionRtkFixed);
  EXPECT_EQ(position.time, QDateTime(QDate(2013, 3, 5), QTime(12, 35, 19), Qt::UTC));
  EXPECT_EQ(driver.Work().satellites.satellitesUsed, 8);
  EXPECT_DOUBLE_EQ(driver.Work().satellites.hdop, 0.9);
  EXPECT_EQ(driver.Work().correction.stationId, "0012");
  EXPECT_EQ(driver.Positions(), 0u) << "GGA publishes without a position update";
  driver.Parse(Gst());
  EXPECT_EQ(driver.Positions(), 1u);
  EXPECT_DOUBLE_EQ(position.geodetic.sigmaLatitude, 0.012);
  EXPECT_DOUBLE_EQ(position.geodetic.sigmaLongitude, 0.015);
  EXPECT_DOUBLE_EQ(position.geodetic.sigmaHeight, 0.031);

  // A GGA without its altitude keeps the height as it was, not reduced once more.
  driver.Parse(Gga(1, ""));
  EXPECT_NEAR(position.geodetic.height, 590.1865, 1e-9);
  EXPECT_EQ(position.solutionType, kSolutionAutonomous);
}

TEST(HemisphereParser, ASlantHeightToTheGreyCapReducesToTheReferencePointAndThePhaseCentre) {
  CGPSConfig config;
  structProfileG2& p = config.m_Profile;
  p.AntennaHeight = 1.5;
  p.AntennaAPCL1 = 113.5;
  p.AntennaARPHorz = 89.0;
  p.AntennaARPVert = -60.6;
  EXPECT_NEAR(config.ReduceAntennaHeight(2), 1.43676, 5e-6);
  EXPECT_NEAR(config.ReduceAntennaHeight(1), 1.55026, 5e-6);
  Probe driver(&config);
  driver.Parse(Gga());
  EXPECT_NEAR(driver.Work().position.geodetic.height, 592.3 - config.ReduceAntennaHeight(1), 1e-9);
  EXPECT_NEAR(driver.Work().position.antennaHeight, 1.55026, 5e-6);
}

TEST(HemisphereParser, TheGgaQualityGivesTheSolutionTypeAndAShortGgaIsIgnored) {
  const struct {
    int quality, solution;
  } cases[] = {{0, kSolutionNone},     {1, kSolutionAutonomous}, {2, kSolutionDgps},
               {3, kSolutionRtkFixed}, {4, kSolutionRtkFixed},   {5, kSolutionRtkFloat},
               {6, kSolutionNone},     {7, kSolutionNone},       {9, kSolutionSbas}};
  for (const auto& c : cases) {
    Probe driver;
    driver.Parse(Gga(c.quality));
    EXPECT_EQ(driver.Work().position.solutionType, c.solution) << c.quality;
  }
  Probe driver;
  driver.Parse(Sentence("GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,"));
  EXPECT_EQ(driver.Work().position.geodetic.latitude, 0.0) << "15 fields";
  driver.Parse(Sentence("GPGST,123519,0.5,0.4,0.3,45.0,0.012,0.015"));
  EXPECT_EQ(driver.Positions(), 0u);
}

TEST(HemisphereParser, RepliesFillTheReceiversIdentityAndItsLBandService) {
  CGPSConfig config;
  config.m_Profile.CorrectionMode = 32;
  Probe driver(&config);
  EXPECT_EQ(driver.Parse("$>JI,810123,1,3,16102010,01/01/1900,12/31/2099,4.1Aa,01/31"), 1);
  EXPECT_EQ(driver.Parse("$>JT,DGPS,CRESCENT"), 1);
  const G2Data& w = driver.Work();
  EXPECT_EQ(w.hardware.identityTexts[0], "810123");
  EXPECT_EQ(w.lband.serviceTexts[1], "810123");
  EXPECT_EQ(w.hardware.identityTexts[1], "3");
  EXPECT_EQ(w.hardware.identityTexts[2], "16102010");
  EXPECT_EQ(w.hardware.identityTexts[3], "4.1Aa");
  EXPECT_EQ(w.hardware.identityTexts[4], "01/31");
  EXPECT_EQ(w.hardware.identityTexts[5], "DGPS");
  EXPECT_EQ(driver.Parse("$>JLBEAM,Sent 1551.4890 Used 1551.4880 Baud 1200"), 1);
  EXPECT_DOUBLE_EQ(w.lband.frequency, 1551489000.0);
  EXPECT_DOUBLE_EQ(w.lband.trackedFrequency, 1551488000.0);
  EXPECT_EQ(w.lband.baudRate, 1200);
  EXPECT_EQ(w.lband.lockTime, -1.0);
  EXPECT_EQ(driver.Parse("$>JOMS,WideArea,VBS,HP,XP,09/01/2026,12/31/2026,90061"), 1);
  EXPECT_EQ(w.lband.subscriptionStart, QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(w.lband.serviceStatus, "OmniSTAR");
  EXPECT_EQ(w.lband.serviceTexts[2], "WideArea");

  const struct {
    const char* line;
    const char* status;
  } demodulator[] = {{"$RD1,1,2,3,4,500,41.5", "No Lock"},
                     {"$RD1,1,2,3,4,21,41.5", "Poor Data"},
                     {"$RD1,1,2,3,4,20,41.5", "Excellent Data"},
                     {"$RD1,1,2,3,4,,41.5", "Error"}};
  for (const auto& d : demodulator) {
    EXPECT_EQ(driver.Parse(d.line), 0);
    EXPECT_EQ(w.lband.trackingStatus, d.status) << d.line;
  }
  EXPECT_DOUBLE_EQ(w.lband.cn0, 41.5);
}

TEST(HemisphereParser, CourseSpeedAndDateComeFromVtgAndRmc) {
  Probe driver;
  driver.Parse(Sentence("GPVTG,054.7,T,034.4,M,005.5,N,036.0,K"));
  EXPECT_DOUBLE_EQ(driver.Work().position.course, 54.7);
  EXPECT_DOUBLE_EQ(driver.Work().position.speed, 10.0);
  driver.Parse(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_NEAR(driver.Work().position.speed, 22.4 * 0.514444, 1e-12);
  EXPECT_DOUBLE_EQ(driver.Work().position.course, 84.4);
  EXPECT_EQ(driver.NmeaDate(), "230394");
  // The satellites come with the GSA and GSV sentences.
  driver.Parse(Sentence("GPGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7"));
  driver.Parse(Sentence("GPGSV,1,1,02,05,40,083,46,12,20,120,41"));
  EXPECT_EQ(driver.Work().satellites.GetCount(), 2);
}
