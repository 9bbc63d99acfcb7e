// The newer Hemisphere receiver's parser against its binary message 1, its reply lines (also those relayed
// from the modules behind its internal port C) and its sentences.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "instruments/frame_assembler.h"
#include "support/hemisphere_receiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <mutex>

using namespace hemisphere_peer;

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2Hemisphere2 {
 public:
  using G2Hemisphere2::G2Hemisphere2;
  struct Reply {
    int answered = 0, verdict = 2;
  };
  /// A line or a binary message as the port cuts it: a line's CR LF is not kept.
  Reply Parse(QByteArray frame) {
    if (!frame.startsWith("$BIN"))
      while (frame.endsWith('\n') || frame.endsWith('\r')) frame.chop(1);
    Reply reply;
    reply.answered = ParseData(frame.constData(), int(frame.size()), &reply.verdict);
    return reply;
  }
  /// Lines and messages as the port cuts them in frame mode 4096; the last answer.
  Reply ParseStream(const QByteArray& bytes) {
    FrameAssembler assembler;
    assembler.SetMode(static_cast<int>(FrameMode::BinLines));
    assembler.SetTerminators("\r\n");
    Reply last;
    for (const char c : bytes) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      if (frame.isEmpty()) continue;
      const Reply reply = Parse(frame);
      if (reply.answered) last = reply;
    }
    return last;
  }
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  [[nodiscard]] G2Data& Work() { return m_WorkData; }
  [[nodiscard]] const G2DataNTRIPSourcetable& Table() const { return m_SourceTable; }
  /// As a query of the internal radio does: its replies fill the radio's settings.
  void HoldRadio(bool on) {
    const std::lock_guard lock(m_radioLock);
    m_radioQueryRuns = on;
  }
  [[nodiscard]] const structRadioSettings& Radio() const { return m_radioReply; }
  void Listing(bool on) { m_bListingFiles = on ? 1 : 0; }
  void SatelliteRequest(bool on) { m_bSatRequest = on ? 1 : 0; }
};

}  // namespace

// --- Binary message 1 --------------------------------------------------------------------------------------

TEST(Hemisphere2Binary, APositionOnTheGroundMarkWithItsSpeedCourseAndCorrectionAge) {
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 2.0;
  config.m_Profile.AntennaAPCL1 = 113.5;
  Probe driver(&config);
  BinPosition p;
  p.north = 3;
  p.east = 4;
  p.age = 7;
  EXPECT_EQ(driver.Parse(BinMessage1(p)).answered, 0);
  const G2DataPosition& position = driver.Work().position;
  EXPECT_DOUBLE_EQ(position.geodetic.latitude, 48.1173);
  EXPECT_NEAR(position.geodetic.height, 592.3 - 2.1135, 1e-4);
  EXPECT_DOUBLE_EQ(position.antennaHeight, 2.1135);
  EXPECT_DOUBLE_EQ(position.speed, 5.0);
  EXPECT_EQ(position.time, G2Base::GpsTimeToDate(2400, 345600));
  EXPECT_EQ(driver.Work().satellites.satellitesUsed, 9);
  EXPECT_EQ(driver.Work().correction.age, 7);
  EXPECT_EQ(driver.Work().correction.messageCount, 0);
  // An age that did not grow means a fresh correction; the extended age counts before the short one.
  p.age = 1;
  p.extendedAge = 3;
  driver.Parse(BinMessage1(p));
  EXPECT_EQ(driver.Work().correction.age, 3);
  EXPECT_EQ(driver.Work().correction.messageCount, 1);
  p.age = 0;
  p.extendedAge = 0;
  driver.Parse(BinMessage1(p));
  EXPECT_EQ(driver.Work().correction.age, -1) << "no corrections";

  const struct {
    float north, east;
    double course;
  } courses[] = {{-1, 0, 180}, {-1, -1, 225}, {1, -1, -45}, {1, 0, 0}, {0, 1, 90}};
  for (const auto& c : courses) {
    p.north = c.north;
    p.east = c.east;
    driver.Parse(BinMessage1(p));
    EXPECT_NEAR(position.course, c.course, 1e-9) << c.north << " " << c.east;
  }
}

TEST(Hemisphere2Binary, OnlyAWholeMessageOneWithItsChecksumIsRead) {
  const struct {
    const char* what;
    std::uint16_t blockId, dataLength;
    bool breakChecksum;
    int cut;
  } cases[] = {{"wrong checksum", 1, 52, true, 0},
               {"another block", 2, 52, false, 0},
               {"another data length", 1, 51, false, 0},
               {"cut short", 1, 52, false, 10}};
  for (const auto& c : cases) {
    Probe driver;
    BinPosition p;
    p.blockId = c.blockId;
    p.dataLength = c.dataLength;
    p.breakChecksum = c.breakChecksum;
    driver.Parse(BinMessage1(p).chopped(c.cut));
    EXPECT_EQ(driver.Work().position.geodetic.latitude, 0.0) << c.what;
  }
  // A time of week outside the week keeps the time; the rest of the message is read.
  Probe driver0;
  BinPosition late;
  late.seconds = 604800.0 * 3;
  driver0.Parse(BinMessage1(late));
  EXPECT_EQ(driver0.Work().position.time, G2Data().position.time);
  EXPECT_DOUBLE_EQ(driver0.Work().position.geodetic.latitude, 48.1173);

  // Cut from the stream by its length, between text lines.
  Probe driver;
  driver.ParseStream(Gst() + BinMessage1(BinPosition()) + Gst());
  EXPECT_DOUBLE_EQ(driver.Work().position.geodetic.latitude, 48.1173);
  EXPECT_DOUBLE_EQ(driver.Work().position.geodetic.sigmaHeight, 0.031);
}

TEST(Hemisphere2Binary, APositionNotANumberOrOutOfRangeIsNoSolutionUntilAGoodOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    double latitude, longitude;
    float height;
  } cases[] = {{nan, 11.5, 592.3f}, {200, -700, 592.3f}, {48.1, 11.5, inf}, {48.1, 180.5, 592.3f}};
  for (const auto& c : cases) {
    Probe driver;
    driver.ParseStream(SecondGenerationEpoch(2, 345600.0));
    ASSERT_EQ(driver.Work().position.solutionType, kSolutionDgps);
    BinPosition bad;
    bad.latitude = c.latitude;
    bad.longitude = c.longitude;
    bad.height = c.height;
    driver.Parse(BinMessage1(bad));
    driver.Parse(Sentence("GPGGA,170001,3403.000,N,11712.000,W,4,09,0.9,315.0,M,-35.0,M,2,0007"));
    G2Data data;
    ASSERT_TRUE(driver.GetData(data));
    EXPECT_EQ(data.position.solutionType, kSolutionNone) << c.latitude << " " << c.longitude << " " << c.height;
    EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9) << "the last position stays";
    driver.ParseStream(SecondGenerationEpoch(4, 345602.0));
    EXPECT_EQ(driver.Work().position.solutionType, kSolutionRtkFixed);
  }
}

TEST(Hemisphere2Binary, TheBaselineRunsFromTheRoverToTheReferenceStation) {
  CGPSConfig config;
  config.m_Profile.CorrectionMode = 1024;
  Probe driver(&config);
  EXPECT_EQ(driver.Parse("$>JRTK,17,48.1163,11.5166667,592.3").answered, 0) << "nothing was asked";
  EXPECT_DOUBLE_EQ(driver.BasePosition().latitude, 48.1163);
  driver.Parse(BinMessage1(BinPosition()));
  const G2DataPosition& position = driver.Work().position;
  // 0.001 degrees of latitude south of the rover: about 111 m, mostly along the earth-centred Z axis.
  const double length = std::hypot(position.baselineDx, position.baselineDy, position.baselineDz);
  EXPECT_NEAR(length, 111.2, 0.5);
  EXPECT_LT(position.baselineDz, 0);
  // A failed request clears the baseline and answers with verdict 1.
  driver.Pending("$JRTK,17\r\n");
  const Probe::Reply failed = driver.Parse("$>JRTK,17,FAILED");
  EXPECT_EQ(failed.answered, 1);
  EXPECT_EQ(failed.verdict, 1);
  EXPECT_EQ(position.baselineDx, 0.0);
  // The reference station's position answers a request that waits for it.
  EXPECT_EQ(driver.Parse("$>JRTK,17,48.1,11.5,560.0").answered, 1);
  EXPECT_DOUBLE_EQ(driver.Work().correction.basePosition.height, 560.0);
}

TEST(Hemisphere2Parser, AReferencePositionThatDoesNotReadWholeAndInRangeIsAFailedReply) {
  // Each was taken as a reference at the digits before the letter or at 0.
  for (const char* reply : {"$>JRTK,17,48.1abc,11.5,560.0", "$>JRTK,17,48.1,11.5,nan", "$>JRTK,17,95.0,11.5,560.0",
                            "$>JRTK,17,48.1,,560.0"}) {
    Probe driver;
    driver.Pending("$JRTK,17\r\n");
    ASSERT_EQ(driver.Parse("$>JRTK,17,47.0,8.5,400.0").answered, 1);
    const Probe::Reply failed = driver.Parse(reply);
    EXPECT_EQ(failed.answered, 1) << reply;
    EXPECT_EQ(failed.verdict, 1) << reply;
    EXPECT_DOUBLE_EQ(driver.BasePosition().latitude, 47.0) << reply;
    EXPECT_DOUBLE_EQ(driver.Work().correction.basePosition.height, 400.0) << reply;
    driver.Pending("$JI\r\n");
    EXPECT_EQ(driver.Parse(reply).answered, 0) << "nothing was asked";
  }
}

// --- Replies ---------------------------------------------------------------------------------------------------

TEST(Hemisphere2Parser, ABareAcknowledgementAnswersOnlyTheCommandsThatHaveNoReplyOfTheirOwn) {
  const struct {
    const char* pending;
    int answered;
  } cases[] = {{"$JOFF\r\n", 1},
               {"$JNP,7\r\n", 1},
               {"$JAGE,300\r\n", 1},
               {"$JDIFFX,INCLUDE,SBAS\r\n", 1},
               {"$JBOOT,OMNI\r\n", 1},
               {"$JASC,PSAT,RTKSTAT,1\r\n", 1},
               {"$JRELAY,PORTC,$JASC,GPGGA,1.0,PORTM\r\n", 1},
               {"$JRELAY,PORTC,$JBIN,94,1.0,PORTM\r\n", 1},
               {"$JASC,GPGSV,1\r\n", 0},
               {"$JASC,GLGSV,1\r\n", 0},
               {"$JI\r\n", 0},
               {"$JAPP\r\n", 0},
               {"$JRELAY,PORTC,$GSM,STATUS\r\n", 0}};
  for (const auto& c : cases) {
    Probe driver;
    driver.Pending(c.pending);
    EXPECT_EQ(driver.Parse("$>").answered, c.answered) << c.pending;
    EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>").answered, c.answered) << "relayed: " << c.pending;
  }
}

TEST(Hemisphere2Parser, RepliesAnswerTheirOwnCommands) {
  Probe driver;
  driver.Pending("$JAPP\r\n");
  EXPECT_EQ(driver.Parse("$>JAPP,SBASRTKB,RTKSBAS,3,4").answered, 1);
  EXPECT_EQ(driver.CurrentApp(), 3);
  EXPECT_EQ(driver.RtkSbasApp(), 4);
  driver.Pending("$JAPP,4\r\n");
  EXPECT_EQ(driver.Parse("$> Rebooting to Application").answered, 1);
  driver.Pending("$JSHOW,THISPORT\r\n");
  EXPECT_EQ(driver.Parse("$>JSHOW,THISPORT,BTPORTWITHALONGNAME").answered, 1);
  EXPECT_EQ(driver.ThisPort(), "BTPORTWITHA") << "cut to 11 characters";
  driver.Pending("$JBAUD,115200,SAVE\r\n");
  EXPECT_EQ(driver.Parse("$>JBAUD,115200").answered, 1);
  driver.Pending("$JRTK,12,1\r\n");
  EXPECT_EQ(driver.Parse("$>JRTK,12,1").answered, 1);
  EXPECT_EQ(driver.Parse("$>JRTK,28,1").answered, 0) << "another RTK command";

  // The modem's status comes back wrapped in the relay prefix.
  driver.Pending("$JRELAY,PORTC,$GSM,STATUS\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>GSM,STATUS,24,1,8,0").answered, 1);
  EXPECT_EQ(driver.GsmStatus(), (std::array<int, 3>{24, 8, 0}));
  driver.Pending("$JRELAY,PORTC,$GSMCFG,NTRIP,caster.example,2101,Near\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>GSMCFG,NTRIP,caster.example,2101,FAR").answered, 0);
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>GSMCFG,NTRIP,caster.example,2101,NEAR").answered, 1);
  driver.Pending("$JRELAY,PORTC,$GSMCFG,DIRECT,10.0.0.6,2102\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>GSMCFG,DIRECT,10.0.0.6,2102").answered, 1);
  driver.Pending("$JRELAY,PORTC,$POWERSTATE,GSM,ON\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>POWERSTATE,GSM,ON").answered, 1);
}

TEST(Hemisphere2Parser, ARelayedSourceTableKeepsTheCaseOfItsMountpoints) {
  Probe driver;
  driver.Pending("$JRELAY,PORTC,$GSMCFG,NTRIP,caster.example,2101\r\n");
  QByteArray relayed;
  for (const QByteArray& line :
       {QByteArray("$>NTRIP,SOURCETABLE 200 OK"),
        QByteArray("$>NTRIP,STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;s;none;B;N;9600;"),
        QByteArray("$>NTRIP,STR;far;Far;CMR;;2;GPS;NET;USA;35.0;-118.0;1;0;s;none;B;N;9600;")})
    EXPECT_EQ(driver.Parse("$JRELAY,PORTC," + line).answered, 0);
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>NTRIP,ENDSOURCETABLE").answered, 1);
  ASSERT_EQ(driver.Table().GetCount(), 2);
  EXPECT_EQ(driver.Table().GetAt(0)->mountpoint, "Near");
  EXPECT_EQ(driver.Table().GetAt(1)->mountpoint, "far");
  // A new table replaces the old one.
  driver.Parse("$JRELAY,PORTC,$>NTRIP,SOURCETABLE 200 OK");
  EXPECT_EQ(driver.Table().GetCount(), 0);
}

TEST(Hemisphere2Parser, TheLBandBeamsAndTheSubscription) {
  Probe driver;
  driver.Pending("$JLBEAM\r\n");
  EXPECT_EQ(driver.Parse("$>JLBEAM,Sent 1551.4890 Used 1551.4880 Baud 1200 Lon -54 AORW").answered, 1);
  const G2DataLBand& lband = driver.Work().lband;
  EXPECT_DOUBLE_EQ(lband.frequency, 1551489000.0);
  EXPECT_DOUBLE_EQ(lband.trackedFrequency, 1551488000.0);
  EXPECT_EQ(lband.baudRate, 1200);
  EXPECT_EQ(driver.Parse("$>JLBEAM,Sent 1551.4890 Used 1551.4880 Baud 1200 Lon -54 Auto").answered, 1);
  EXPECT_EQ(lband.frequency, 0.0) << "the receiver chooses the beam";
  for (int k = 0; k < 12; ++k)
    EXPECT_EQ(driver
                  .Parse("$>JLBEAM," + QByteArray::number(1530.0 + k) + ",OMNI,(SAT" + QByteArray::number(k) +
                         "),1200,-" + QByteArray::number(k))
                  .answered,
              0);
  EXPECT_EQ(driver.BeamCount(), 12);
  EXPECT_EQ(lband.beamFrequency[3], 1533000000);
  EXPECT_EQ(lband.beamLongitude[3], -3);
  EXPECT_EQ(lband.beamValue[3], 1200);
  driver.Parse("$>JLBEAM,1560.0,OMNI,(X),1200,10");
  EXPECT_EQ(driver.BeamCount(), 12) << "a thirteenth beam";
  // A new answer empties the list; a repeated beam is stored once, one at 190 degrees not at all.
  driver.Parse("$>JLBEAM,Sent 1551.4890 Used 1551.4880 Baud 1200 Lon -54 AORW");
  EXPECT_EQ(driver.BeamCount(), 0);
  driver.Parse("$>JLBEAM,1551.4890,OMNI,(AORW),1200,-54");
  driver.Parse("$>JLBEAM,1551.4890,OMNI,(AORW),1200,-54");
  driver.Parse("$>JLBEAM,1545.0,OMNI,(X),1200,190");
  driver.Parse("$>JLBEAM,99999999,OMNI,(X),1200,10");
  EXPECT_EQ(driver.BeamCount(), 1);
  EXPECT_EQ(lband.beamCount, 1);

  driver.Pending("$JOMS\r\n");
  EXPECT_EQ(driver.Parse("$>JOMS,WideArea,VBS,HP,XP,09/01/2026,12/31/2026,90061,0,1,OmniSTAR").answered, 1);
  EXPECT_EQ(lband.serviceTermStart, QDateTime(QDate(2026, 9, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(lband.subscriptionStart, QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(lband.serviceStatus, "WIDEAREA");
  EXPECT_EQ(lband.serviceTexts[2], "HP");
  EXPECT_EQ(lband.serviceTexts[0], "n/a");
  EXPECT_EQ(lband.serviceText5, "1D 1h 1m 1s");
  EXPECT_EQ(lband.serviceText6, "0");
  EXPECT_EQ(lband.serviceText4, "OMNISTAR");
  EXPECT_EQ(driver.Parse("$>JOMS,WideArea,VBS").answered, 1) << "a short reply answers and changes nothing";
  EXPECT_EQ(lband.serviceText4, "OMNISTAR");
}

TEST(Hemisphere2Parser, TheMediumsRepliesAndItsFileList) {
  Probe driver;
  driver.Pending("$JFLASH,QUERYCONNECT\r\n");
  EXPECT_EQ(driver.Parse("$>JFLASH,CONNECTED").answered, 1);
  driver.Pending("$JRELAY,PORTC,$JSD,FREESPACE\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JSD,FREESPACE,1048576").answered, 1);
  EXPECT_EQ(driver.Work().files.freeKB, 1024);
  driver.Pending("$JFLASH,FILE,NAME,LOG001.bin,APPEND\r\n");
  const Probe::Reply named = driver.Parse("$>JFLASH,MASS_STORAGE\\LOG001.BIN");
  EXPECT_EQ(named.answered, 1);
  EXPECT_EQ(named.verdict, 0);
  EXPECT_EQ(driver.LogFileName(), "LOG001.BIN");
  const Probe::Reply refused = driver.Parse("$>JFLASH,ERROR");
  EXPECT_EQ(refused.answered, 1);
  EXPECT_EQ(refused.verdict, 1);
  driver.Pending("$JFLASH,FILE,CLOSE\r\n");
  EXPECT_EQ(driver.Parse("$>JFLASH,ERROR").answered, 0) << "the close waits for its timeout";
  EXPECT_EQ(driver.Parse("$>JFLASH,CLOSE MASS_STORAGE").answered, 1);

  // File lines count only while the files are listed.
  driver.Pending("$JFLASH,DIR\r\n");
  EXPECT_EQ(driver.Parse("$>JFLASH,SITE01.BIN").answered, 0);
  driver.Listing(true);
  EXPECT_EQ(driver.Parse("$>JFLASH,SITE01.BIN").answered, 1);
  driver.Pending("$JRELAY,PORTC,$JSD,DIR\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JSD,FILE,SITE02.BIN,20").answered, 1);
  const G2DataFileList& files = driver.Work().files;
  ASSERT_EQ(files.GetCount(), 2);
  EXPECT_EQ(files.GetAt(0)->sizeKB, -1);
  EXPECT_EQ(files.GetAt(1)->name, "SITE02.BIN");
  EXPECT_EQ(files.GetAt(1)->sizeKB, 20);
  EXPECT_EQ(files.GetAt(1)->time, QDateTime(QDate(1900, 1, 1), QTime(1, 1, 1), Qt::UTC));
}

TEST(Hemisphere2Parser, TheInternalRadiosRepliesFillItsSettingsDuringAQuery) {
  Probe driver;
  driver.Pending("$JRELAY,PORTC,$JRADIO,POWER\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,POWER,27").answered, 0) << "no query runs";
  driver.HoldRadio(true);
  driver.Pending("$JRELAY,PORTC,$JRADIO,VERSION\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,VERSION").answered, 0) << "too short";
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,VERSION,HPR,1.2,400MHZ").answered, 1);
  EXPECT_EQ(driver.Radio().band, 400);
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,VERSION,HPR,1.2,900MHZ").answered, 1);
  EXPECT_EQ(driver.Radio().band, 900);
  driver.Pending("$JRELAY,PORTC,$JRADIO,MODES\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,MODES,PC1,PC2").answered, 1);
  ASSERT_EQ(driver.Radio().protocolCount, 2);
  EXPECT_EQ(driver.Radio().protocols[1], 2);
  driver.Pending("$JRELAY,PORTC,$JRADIO,POWER\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,POWER,PLEASE WAIT").answered, 0);
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,POWER,27").answered, 1);
  EXPECT_EQ(driver.Radio().power, 501);
  EXPECT_EQ(driver.Radio().powerMaximum, 1000);
  driver.Pending("$JRELAY,PORTC,$JRADIO,FREQUENCY\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,FREQUENCY,458.125000,12.5").answered, 1);
  EXPECT_DOUBLE_EQ(driver.Radio().frequency, 458.125) << "in MHz, as the radio reports it";
  EXPECT_EQ(driver.Radio().channelSpacing, 12500);
  EXPECT_EQ(driver.Radio().frequencyMinimum, 406100000);
  driver.Pending("$JRELAY,PORTC,$JRADIO,CHANNEL\r\n");
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,CHANNEL,12").answered, 1);
  EXPECT_EQ(driver.Radio().channel, 12);
  driver.Pending("$JRELAY,PORTC,$JRADIO,POWER,27\r\n");
  driver.HoldRadio(false);
  EXPECT_EQ(driver.Parse("$JRELAY,PORTC,$>JRADIO,POWER,27").answered, 1) << "a setting";
}

// --- Sentences --------------------------------------------------------------------------------------------

TEST(Hemisphere2Parser, NmeaBringsTheSolutionPrecisionsAndRtkStatus) {
  Probe driver;
  driver.Parse(Gga(5, "545.4", "0012"));
  EXPECT_EQ(driver.Work().position.solutionType, kSolutionRtkFloat);
  EXPECT_EQ(driver.Work().correction.stationId, "0012");
  EXPECT_EQ(driver.Work().position.geodetic.height, 0.0) << "the position comes from binary message 1";
  driver.Parse(Gga(6));
  EXPECT_EQ(driver.Work().position.solutionType, kSolutionNone);
  driver.Parse(Gst());
  EXPECT_DOUBLE_EQ(driver.Work().position.geodetic.sigmaLongitude, 0.015);
  driver.Parse(Sentence("PSAT,RTKSTAT,FIX,RTCM3,(,GPS,GLO,),(,L1,L2,),9,(,RTK FIX,),(,GOOD,)"));
  EXPECT_EQ(driver.Work().correction.format, "RTCM3");
  EXPECT_EQ(driver.Work().correction.statusText, "RTK FIX / GOOD");
}

TEST(Hemisphere2Parser, TwoGsaSentencesAnEpochMarkTheSatellitesOfBothGroupsUsed) {
  Probe driver;
  const QByteArray gsa =
      Sentence("GNGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7") + Sentence("GNGSA,A,3,70,,,,,,,,,,,,2.1,1.2,1.7");
  const QByteArray gpgsv = Sentence("GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48") +
                           Sentence("GPGSV,2,2,05,24,05,200,30");
  const QByteArray glgsv = Sentence("GLGSV,1,1,02,70,35,045,40,71,15,250,38");
  // Without the second GSA of its epoch the GLONASS group is not taken.
  driver.ParseStream(Sentence("GNGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7") + gpgsv + glgsv);
  EXPECT_EQ(driver.Work().satellites.GetCount(), 5);
  driver.ParseStream(gsa + gpgsv + glgsv);
  const G2DataSatelliteList& list = driver.Work().satellites;
  ASSERT_EQ(list.GetCount(), 7);
  EXPECT_DOUBLE_EQ(list.pdop, 2.1);
  int used = 0, glonass = 0;
  for (const G2DataSatellite& s : list.Items()) {
    used += s.used;
    glonass += s.system == kSystemGlonass;
  }
  EXPECT_EQ(used, 3);
  EXPECT_EQ(glonass, 2);
  // The GLONASS group again replaces its satellites, not adds to them.
  driver.ParseStream(glgsv + glgsv);
  EXPECT_EQ(list.GetCount(), 7);
  // A GSV request is answered by the last sentence of its group, not by the acknowledgement.
  driver.Pending("$JASC,GPGSV,1\r\n");
  EXPECT_EQ(driver.Parse("$>").answered, 0);
  EXPECT_EQ(driver.ParseStream(gsa + gpgsv).answered, 1);
  driver.Pending("$JASC,GLGSV,1\r\n");
  EXPECT_EQ(driver.ParseStream(gpgsv).answered, 0);
  EXPECT_EQ(driver.ParseStream(glgsv).answered, 1);
}
