// The Altus receiver's parser against byte tables of its blocks and its text replies.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "gnss/drivers/texts.h"
#include "instruments/frame_assembler.h"
#include "support/altus_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace altus_peer;

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2Altus {
 public:
  using G2Altus::G2Altus;
  struct Reply {
    int answered = 0, verdict = 2;
  };
  Reply Parse(const QByteArray& frame) {
    Reply reply;
    reply.answered = ParseData(frame.constData(), int(frame.size()), &reply.verdict);
    return reply;
  }
  /// Lines as the port cuts them: CR ends a line and is not kept.
  Reply ParseLines(const QByteArray& text) {
    Reply last;
    for (const QByteArray& line : text.split('\r'))
      if (!line.isEmpty()) {
        const Reply reply = Parse(line);
        if (reply.answered) last = reply;
      }
    return last;
  }
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  [[nodiscard]] const G2Data& Work() const { return m_WorkData; }
  [[nodiscard]] const G2DataNTRIPSourcetable& Table() const { return m_SourceTable; }
  [[nodiscard]] const G2DataLBandConfig& LBand() const { return m_LBandConfig; }
};

/// Every frame of `reads` as the receiver's port cuts them, one read after the other.
std::vector<QByteArray> Frames(std::initializer_list<QByteArray> reads) {
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PromptLines));
  assembler.SetTerminators("\r");
  std::vector<QByteArray> frames;
  for (const QByteArray& read : reads)
    for (const char c : read)
      if (assembler.Add(static_cast<std::uint8_t>(c))) {
        frames.push_back(assembler.Frame());
        assembler.Discard();
      }
  return frames;
}
std::vector<QByteArray> Frames(const QByteArray& bytes) { return Frames({bytes}); }

}  // namespace

TEST(AltusBlocks, TheModeByteGivesTheSolutionType) {
  const struct {
    std::uint8_t mode;
    int solution;
  } cases[] = {{0x84, kSolutionNone},    {0x04, kSolutionRtkFixed}, {0x0A, kSolutionLBand2},  {7, kSolutionNone},
               {1, kSolutionAutonomous}, {2, kSolutionDgps},        {3, kSolutionAutonomous}, {5, kSolutionRtkFloat},
               {6, kSolutionSbas},       {9, kSolutionLBand3},      {0, kSolutionNone},       {0x8F, kSolutionNone}};
  Probe driver;
  for (const auto& [mode, solution] : cases) {
    Epoch e;
    e.mode = mode;
    driver.Parse(PvtGeodetic(e));
    EXPECT_EQ(driver.Work().position.solutionType, solution) << int(mode);
  }
}

TEST(AltusBlocks, AnEpochOfFourBlocksIsPublishedOnceWithEveryField) {
  Probe driver;
  int announced = 0;
  QObject::connect(&driver, &G2Base::PositionUpdated, [&] { ++announced; });
  Epoch e;
  e.towMs = 123456789;
  e.pppInfo = (2 << 13) | 0x123;
  driver.Parse(PvtGeodetic(e));
  driver.Parse(PosCovGeodetic(e));
  driver.Parse(PosCart(e));
  EXPECT_EQ(announced, 0);
  G2Data data;
  ASSERT_TRUE(driver.GetData(data));
  EXPECT_EQ(data.position.solutionType, kSolutionNone) << "nothing published before the end of the epoch";
  EXPECT_EQ(driver.Parse(EndOfPvt(e)).answered, 0);
  EXPECT_EQ(announced, 1);
  ASSERT_TRUE(driver.GetData(data));
  const G2DataPosition& p = data.position;
  EXPECT_EQ(p.time, G2Base::GpsTimeToDate(2400, 123456)) << "the milliseconds are dropped";
  EXPECT_NEAR(p.geodetic.latitude, 34.05, 1e-12);
  EXPECT_NEAR(p.geodetic.longitude, -117.2, 1e-12);
  EXPECT_EQ(p.geodetic.height, 350.25);
  EXPECT_NEAR(p.speed, 0.5, 1e-6);
  EXPECT_NEAR(p.course, 53.0, 1e-5);
  EXPECT_NEAR(data.correction.age, 1.5, 1e-12);
  EXPECT_NEAR(p.geodetic.sigmaLatitude, 0.02, 1e-6);
  EXPECT_NEAR(p.geodetic.sigmaLongitude, 0.03, 1e-6);
  EXPECT_NEAR(p.geodetic.sigmaHeight, 0.04, 1e-6);
  EXPECT_EQ(p.baselineDx, 12.5);
  EXPECT_EQ(p.baselineDy, -3.25);
  EXPECT_EQ(p.baselineDz, 7.0);
  const double expected[9] = {0.01, 0.004, 0.005, 0, 0.02, 0.006, 0, 0, 0.03};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(p.covariance[std::size_t(k)], expected[k], 1e-8) << k;
  EXPECT_NEAR(data.satellites.pdop, 1.23, 1e-12);
  EXPECT_NEAR(data.satellites.hdop, 0.8, 1e-12);
  EXPECT_NEAR(data.satellites.vdop, 0.95, 1e-12);
  EXPECT_EQ(data.satellites.satellitesUsed, 14);
  EXPECT_EQ(data.lband.pppSeedType, 2);
  EXPECT_EQ(data.lband.pppSeedAge, 0x123);
  EXPECT_NEAR(driver.LastPosition().latitude, 34.05, 1e-12);
}

TEST(AltusBlocks, DoNotUseValuesGiveThePartsAnswerNeverANumber) {
  Probe driver;
  Epoch e;
  driver.Parse(PvtGeodetic(e));
  Epoch empty = e;
  empty.mode = 0;
  empty.course = kDoNotUse;
  empty.north = kDoNotUse;
  empty.age = 65535;
  empty.covLatLat = empty.covLonLon = empty.covHgtHgt = kDoNotUse;
  empty.dx = kDoNotUse;
  empty.satellites = 255;
  Block pvt = PvtGeodetic(empty);
  pvt.F8(16, kDoNotUse).F8(24, kDoNotUse).F8(32, kDoNotUse);
  driver.Parse(pvt);
  driver.Parse(PosCovGeodetic(empty));
  driver.Parse(PosCart(empty));
  const G2Data& data = driver.Work();
  EXPECT_EQ(data.position.solutionType, kSolutionNone);
  EXPECT_EQ(data.position.course, 0);
  EXPECT_EQ(data.position.speed, 0) << "a do-not-use velocity is no speed of 2.8e10 m/s";
  EXPECT_EQ(data.correction.age, -1.0);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-12) << "the last position stays";
  EXPECT_EQ(data.position.geodetic.height, 350.25);
  EXPECT_EQ(data.position.geodetic.sigmaLatitude, 0);
  EXPECT_EQ(data.position.geodetic.sigmaHeight, 0);
  EXPECT_EQ(data.position.baselineDx, 0);
  EXPECT_EQ(data.position.baselineDz, 0);
  EXPECT_EQ(data.position.covariance[0], 0);
  EXPECT_EQ(data.position.covariance[8], 0);
  EXPECT_EQ(data.satellites.satellitesUsed, 0);

  Block tracker(4201, 40);
  tracker.U1(14, 1).U4(16, 1545000000).U2(20, 1200).F4(24, kDoNotUse).U2(28, 4150).U1(34, 2).U2(36, 75);
  driver.Parse(tracker);
  EXPECT_EQ(data.lband.frequency, 1545000000.0);
  EXPECT_EQ(data.lband.trackedFrequency, 1545000000.0);
  EXPECT_EQ(data.lband.baudRate, 1200);
  EXPECT_NEAR(data.lband.cn0, 41.5, 1e-12);
  EXPECT_EQ(data.lband.trackingStatus, "Frame Searching");
  EXPECT_EQ(data.lband.lockTime, 75);
  EXPECT_EQ(data.lband.serviceStatus, "Waiting for update");
  tracker.F4(24, 250.0);
  driver.Parse(tracker);
  EXPECT_EQ(data.lband.trackedFrequency, 1545000250.0);

  Block decoder(4202, 68);
  decoder.U1(16, 1).U1(17, 1).I1(44, 27).I1(45, 3).I1(46, -128).Text(48, "Marine Service");
  driver.Parse(decoder);
  EXPECT_EQ(data.lband.serviceStatus, "Searching - Access enabled");
  EXPECT_EQ(data.lband.subscriptionEnd, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(data.lband.serviceName, "Marine Service");
  decoder.I1(46, 14).U1(16, 7).U1(17, 0);
  driver.Parse(decoder);
  EXPECT_EQ(data.lband.serviceStatus, "Error - Access disabled");
  EXPECT_EQ(data.lband.subscriptionEnd, QDateTime(QDate(2027, 3, 14), QTime(0, 0), Qt::UTC));
}

TEST(AltusBlocks, APositionNotANumberOrOutOfRangeIsNoSolutionAndTheLastOneStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double latitude, longitude, height;
  } cases[] = {{nan, -117.2, 350.25}, {34.05, nan, 350.25}, {200, -700, 350.25},
               {34.05, -117.2, inf},  {34.05, -117.2, nan}, {90.5, 10, 0}};
  for (const auto& c : cases) {
    Probe driver;
    driver.Parse(PvtGeodetic(Epoch()));
    Epoch bad;
    bad.latitude = c.latitude;
    bad.longitude = c.longitude;
    bad.height = c.height;
    bad.towMs += 1000;
    int announced = 0;
    QObject::connect(&driver, &G2Base::PositionUpdated, [&] { ++announced; });
    driver.Parse(PvtGeodetic(bad));
    driver.Parse(EndOfPvt(bad));
    EXPECT_EQ(announced, 1) << "the epoch comes, without a solution";
    G2Data data;
    ASSERT_TRUE(driver.GetData(data));
    EXPECT_EQ(data.position.solutionType, kSolutionNone) << c.latitude << " " << c.longitude << " " << c.height;
    EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-12);
    EXPECT_NEAR(data.position.geodetic.longitude, -117.2, 1e-12);
    EXPECT_EQ(data.position.geodetic.height, 350.25);
  }
}

TEST(AltusBlocks, AFieldBeyondTheBlocksLengthIsSkippedAndTheRestRead) {
  Probe driver;
  Epoch first;
  driver.Parse(PvtGeodetic(first));
  Epoch second;
  second.latitude = 35.0;
  second.height = 999.0;
  second.age = 300;
  second.mode = 2;
  // The receiver states 32 bytes: the mode, time, latitude and longitude lie inside, the height not.
  driver.Parse(PvtGeodetic(second).StatedLength(32).Bytes().left(32));
  const G2Data& data = driver.Work();
  EXPECT_EQ(data.position.solutionType, kSolutionDgps);
  EXPECT_NEAR(data.position.geodetic.latitude, 35.0, 1e-12);
  EXPECT_EQ(data.position.geodetic.height, 350.25);
  EXPECT_NEAR(data.correction.age, 1.5, 1e-12);
  // A block that says it is longer than the frame is read only as far as the frame goes.
  driver.Parse(PvtGeodetic(second).Bytes().left(30));
  EXPECT_NEAR(data.position.geodetic.latitude, 35.0, 1e-12);
  // Sub-blocks that lie beyond the block are not read.
  Block visible(4012, 16 + 8 * 2);
  visible.U1(14, 5).U1(15, 8).U1(16, 5).U2(18, 12345).I2(20, 4599).U1(24, 12).U2(26, 100).I2(28, -250);
  driver.Parse(visible);
  ASSERT_EQ(data.satellites.GetCount(), 2);
  EXPECT_EQ(data.satellites.GetAt(0)->azimuth, 123);
  EXPECT_EQ(data.satellites.GetAt(0)->elevation, 45);
  EXPECT_EQ(data.satellites.GetAt(1)->elevation, -2);
  EXPECT_EQ(data.satellites.GetAt(1)->system, kSystemUnknown);
  // Nothing at all beyond the header: nothing happens.
  EXPECT_EQ(driver.Parse(Block(4007, 8)).answered, 0);
}

TEST(AltusBlocks, ReferenceStationIdentityStatusAndUsedSatellites) {
  Probe driver;
  const G2Data& data = driver.Work();
  driver.Parse(BaseStation(17, 9, 6378137.0, 0, 0));
  EXPECT_EQ(data.correction.stationId, "17");
  EXPECT_EQ(data.correction.format, "RTCMV");
  EXPECT_NEAR(data.correction.basePosition.latitude, 0, 1e-9);
  EXPECT_NEAR(data.correction.basePosition.longitude, 0, 1e-9);
  EXPECT_NEAR(data.correction.basePosition.height, 0, 1e-4);
  driver.Parse(BaseStation(17, 9, 0, 6378137.0, 0));
  EXPECT_NEAR(data.correction.basePosition.longitude, 90, 1e-9);
  driver.Parse(BaseStation(17, 9, kDoNotUse, kDoNotUse, kDoNotUse));
  EXPECT_NEAR(data.correction.basePosition.longitude, 90, 1e-9) << "a position the base does not know leaves the last";
  driver.Parse(BaseStation(3, 1, 0, 0, 0));
  EXPECT_EQ(data.correction.format, "Unknown");
  EXPECT_EQ(data.correction.basePosition.height, 0);
  for (const auto& [source, format] : {std::pair{0, "RTCM2"}, {2, "RTCM2"}, {4, "CMR"}, {8, "RTCM3"}, {10, "CMR+"}}) {
    driver.Parse(BaseStation(3, std::uint8_t(source), 0, 0, 0));
    EXPECT_EQ(data.correction.format, format) << source;
  }
  driver.Parse(Block(5919, 16));
  driver.Parse(Block(5919, 16));
  EXPECT_EQ(data.correction.messageCount, 2);

  driver.Parse(ReceiverSetup("3021234", "APS-3", "4.1.2"));
  EXPECT_EQ(data.hardware.identityTexts[0], "APS-3");
  EXPECT_EQ(data.hardware.identityTexts[1], "4.1.2");
  EXPECT_EQ(data.hardware.identityTexts[2], "3021234");

  const Probe::Reply status = driver.Parse(ReceiverStatus(5));
  EXPECT_EQ(status.answered, 1);
  EXPECT_EQ(status.verdict, 0);
  EXPECT_EQ(driver.UpTime(), 5U);

  Block used(4008, 16 + 4 * 60);
  used.U1(14, 60).U1(15, 4);
  for (int i = 0; i < 60; ++i) used.U1(16 + 4 * i, std::uint8_t(i + 1));
  driver.Parse(used);
  EXPECT_EQ(driver.UsedSatellites().size(), 50U) << "ids beyond the fiftieth are dropped";
  Block fewer(4008, 16 + 4 * 3);
  fewer.U1(14, 3).U1(15, 4).U1(16, 8).U1(20, 62).U1(24, 9);
  driver.Parse(fewer);
  EXPECT_EQ(driver.UsedSatellites(), (std::vector<int>{8, 2, 9})) << "62 leaves its entry as it was";
}

TEST(AltusBlocks, EachBlockSplitAtEveryByteAndMixedWithNmeaGivesTheSameRecord) {
  Epoch e;
  const QByteArray nmea = "$GPGGA,172814.0,3403.0000,N,11712.0000,W,4,14,0.8,350.2,M,0,M,1.5,0017*49\r\n";
  const std::vector<QByteArray> blocks = {PvtGeodetic(e), PosCovGeodetic(e), PosCart(e), EndOfPvt(e)};
  Probe whole;
  for (const QByteArray& block : blocks) whole.Parse(block);
  G2Data expected;
  ASSERT_TRUE(whole.GetData(expected));
  ASSERT_EQ(expected.position.solutionType, kSolutionRtkFixed);
  for (std::size_t between = 0; between <= blocks.size(); ++between) {
    // An NMEA sentence before each block in turn, and after the last.
    QByteArray stream;
    for (std::size_t k = 0; k < blocks.size(); ++k) stream += (k == between ? nmea : QByteArray()) + blocks[k];
    if (between == blocks.size()) stream += nmea;
    for (int cut = 1; cut < stream.size(); ++cut) {
      Probe driver;
      const std::vector<QByteArray> frames = Frames({stream.left(cut), stream.mid(cut)});
      ASSERT_EQ(frames.size(), 5U) << cut;
      for (const QByteArray& frame : frames) driver.Parse(frame);
      G2Data data;
      ASSERT_TRUE(driver.GetData(data));
      EXPECT_EQ(data.position.time, expected.position.time) << cut;
      EXPECT_EQ(data.position.geodetic.latitude, expected.position.geodetic.latitude) << cut;
      EXPECT_EQ(data.position.geodetic.sigmaHeight, expected.position.geodetic.sigmaHeight) << cut;
      EXPECT_EQ(data.position.baselineDz, expected.position.baselineDz) << cut;
      EXPECT_EQ(data.satellites.satellitesUsed, expected.satellites.satellitesUsed) << cut;
    }
  }
}

TEST(AltusBlocks, AnOversizedBlockIsDroppedAndTheNextOneRead) {
  Epoch e;
  const QByteArray next = PvtGeodetic(e);
  const struct {
    const char* what;
    QByteArray before;
  } cases[] = {
      {"a length beyond any frame", PvtGeodetic(e).StatedLength(4000).Bytes()},
      {"a length shorter than the header", PvtGeodetic(e).StatedLength(4).Bytes()},
      {"a text line", "$R: getPVTMode\r\n"},
      {"a prompt", "COM1>"},
  };
  for (const auto& c : cases) {
    const std::vector<QByteArray> frames = Frames(c.before + next);
    ASSERT_FALSE(frames.empty()) << c.what;
    EXPECT_EQ(frames.back(), next) << c.what;
  }
}

// --- Text replies --------------------------------------------------------------------------------------------

TEST(AltusReplies, ThePromptHandsOverTheAcknowledgementsVerdict) {
  Probe driver;
  driver.Pending("lstDiskInfo, DSK1\r\n");
  EXPECT_EQ(driver.Parse("$R; lstDiskInfo, DSK1").answered, 0);
  Probe::Reply prompt = driver.Parse("COM3>");
  EXPECT_EQ(prompt.answered, 1);
  EXPECT_EQ(prompt.verdict, 0);
  driver.Pending("setFoo, 1\r\n");
  driver.Parse("$R? setFoo, 1: Invalid command!");
  prompt = driver.Parse("COM3>");
  EXPECT_EQ(prompt.answered, 1);
  EXPECT_EQ(prompt.verdict, 1);
  for (const char* other : {"USB1>", "IP10>"}) EXPECT_EQ(driver.Parse(other).answered, 1) << other;
  for (const char* notPrompt : {"OK>", "ABCD>", "COM3 >"}) EXPECT_EQ(driver.Parse(notPrompt).answered, 0) << notPrompt;
}

TEST(AltusReplies, GsaAndGsvBuildTheSatelliteListOfGpsAloneOrWithGlonass) {
  Probe driver;
  driver.Pending("exeNMEAOnce, COM3, GSA\r\n");
  EXPECT_EQ(driver.Parse("$R; exeNMEAOnce, COM3, GSA").answered, 0);
  Probe::Reply gsa = driver.Parse("$GPGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7*32");
  EXPECT_EQ(gsa.answered, 1);
  EXPECT_EQ(gsa.verdict, 0);
  EXPECT_EQ(driver.UsedSatellites(), (std::vector<int>{5, 12}));
  driver.Pending("exeNMEAOnce, COM3, GSV\r\n");
  EXPECT_EQ(driver.Parse("$GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48*7E").answered, 0);
  EXPECT_EQ(driver.Work().satellites.GetCount(), 4);
  EXPECT_EQ(driver.Parse("$GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48*7E").answered, 0);
  EXPECT_EQ(driver.Work().satellites.GetCount(), 4) << "sentence 1 empties the list";
  const Probe::Reply last = driver.Parse("$GPGSV,2,2,05,24,05,200,30*4E");
  EXPECT_EQ(last.answered, 1);
  G2Data data;
  ASSERT_TRUE(driver.GetData(data));
  ASSERT_EQ(data.satellites.GetCount(), 5);
  EXPECT_EQ(data.satellites.GetAt(0)->id, 5);
  EXPECT_EQ(data.satellites.GetAt(0)->used, 1);
  EXPECT_EQ(data.satellites.GetAt(0)->snr[0], 46);
  EXPECT_EQ(data.satellites.GetAt(0)->system, kSystemGps);
  EXPECT_EQ(data.satellites.GetAt(2)->used, 0);

  // A receiver using GLONASS: the first combined GSA starts the list, the next one extends it, and the
  // last GLONASS sentence closes the request.
  driver.Parse("$GNGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7*2C");
  EXPECT_EQ(driver.Parse("$GNGSA,A,3,70,71,,,,,,,,,,,2.1,1.2,1.7*2B").answered, 1);
  EXPECT_EQ(driver.UsedSatellites(), (std::vector<int>{5, 12, 70, 71}));
  driver.Parse("$GPGSV,1,1,02,05,40,083,46,12,20,120,41*74");
  EXPECT_EQ(driver.Parse("$GPGSV,1,1,02,05,40,083,46,12,20,120,41*74").answered, 0) << "GLONASS follows";
  EXPECT_EQ(driver.Parse("$GLGSV,1,1,02,70,30,100,40,71,25,150,38*68").answered, 1);
  ASSERT_TRUE(driver.GetData(data));
  ASSERT_EQ(data.satellites.GetCount(), 4);
  EXPECT_EQ(data.satellites.GetAt(3)->system, kSystemGlonass);
  EXPECT_EQ(data.satellites.GetAt(3)->used, 1);
  // Sentences outside their series add nothing.
  for (int k = 0; k < 10; ++k) driver.Parse("$GLGSV,3,3,02,72,30,100,40*54");
  EXPECT_EQ(driver.Work().satellites.GetCount(), 4);
}

TEST(AltusReplies, TheDeviceLinesGiveThePowerTexts) {
  const struct {
    const char* line;
    int row;
    const char* text;
  } cases[] = {
      {"@BA,100,50,7400,x,1", 0, "7.4 V (50%) In Use"},
      {"@BB,100,80,8100,x,0", 1, "Not Present"},
      {"@BB,100,80,8100,x,2", 1, "8.1 V (80%) Stand By"},
      {"@BD,12000,1", 2, "12.0 V In Use"},
      {"@BD,12000,0", 2, "Not Present"},
      {"@BS,100,50,12000,x,1", 2, "12.0 V (%50) In Use"},
  };
  for (const auto& c : cases) {
    Probe driver;
    const Probe::Reply reply = driver.Parse(c.line);
    EXPECT_EQ(reply.answered, 1) << c.line;
    EXPECT_EQ(reply.verdict, 0) << c.line;
    EXPECT_EQ(driver.Work().hardware.powerTexts[std::size_t(c.row)], c.text) << c.line;
  }
  Probe driver;
  driver.Pending("#PSPO,1\n");
  EXPECT_EQ(driver.Parse("@PS,1").verdict, 0);
}

TEST(AltusReplies, ModemReplies) {
  Probe driver;
  const G2Data& data = driver.Work();
  const struct {
    const char* command;
    const char* lines;
    int answered, verdict;
    const char* status;
  } cases[] = {
      {"at+csq\r", "+CSQ: 31,99\rOK", 1, 1, "No signal"},
      {"at+csq\r", "+CSQ: 12,99\rOK", 1, 0, ""},
      {"at+csq\r", "+CSQ: 0,99\rOK", 1, 1, "No signal"},
      {"ati7\r", "Motorola OEM Module G24", 1, 0, ""},
      {"ati7\r", "Motorola OEM Module X11", 1, 2, ""},
      {"at*e2ipo=1,\"10.0.0.1\",2101\r\n", "CONNECT", 1, 0, "Connected"},
      {"at+mipodm=1,0,\"10.0.0.1\",2101,0\r", "+MIPODM: 1,1", 1, 0, "Connected"},
      {"at+mipcall=1,\"apn\",\"\",\"\"\r", "+MIPCALL: 10.1.2.3", 1, 0, ""},
      {"+++", "OK", 1, 0, ""},
      {"at*enad=1,\"GPRS 1\",\"u\",\"p\",1\r\n", "ERROR", 1, 1, "Connection error"},
      {"setSBFOutput, Stream5, none, none, off\r\n", "OK", 0, 2, ""},
  };
  for (const auto& c : cases) {
    driver.SetSourceTableMode(false);
    const_cast<G2Data&>(data).correction.statusText.clear();
    driver.Pending(c.command);
    const Probe::Reply reply = driver.ParseLines(c.lines);
    EXPECT_EQ(reply.answered, c.answered) << c.command << c.lines;
    EXPECT_EQ(reply.verdict, c.verdict) << c.command << c.lines;
    EXPECT_EQ(data.correction.statusText, c.status) << c.command << c.lines;
  }
  driver.Pending("ati7\r");
  driver.Parse("OEM Module C24");
  EXPECT_EQ(driver.ModemKind(), G2Altus::kModemMipC24);
  driver.Parse("OEM Module G24");
  EXPECT_EQ(driver.ModemKind(), G2Altus::kModemMip);
}

TEST(AltusReplies, ACasterBehindTheModemInSourceTableMode) {
  Probe driver;
  driver.Pending("GET / HTTP/1.0\r\n\r\n");
  // Outside source-table mode the caster's lines are nobody's.
  EXPECT_EQ(driver.Parse("STR;MP1;Here;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;").answered, 0);
  driver.SetSourceTableMode(true);
  int answers = 0;
  int verdict = 2;
  for (const char* line :
       {"SOURCETABLE 200 OK", "STR;MP1;Here;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;",
        "STR;MP2;There;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;", "ENDSOURCETABLE"}) {
    const Probe::Reply reply = driver.Parse(line);
    answers += reply.answered;
    if (reply.answered) verdict = reply.verdict;
  }
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(verdict, 0);
  EXPECT_EQ(driver.Table().GetCount(), 2);
  const Probe::Reply icy = driver.Parse("ICY 200 OK");
  EXPECT_EQ(icy.answered, 1);
  EXPECT_EQ(icy.verdict, 0);
  const Probe::Reply error = driver.Parse("ERROR - Bad Password");
  EXPECT_EQ(error.answered, 1);
  EXPECT_EQ(error.verdict, 1);
}

TEST(AltusReplies, ReplyLinesFillTheKeptSettings) {
  Probe driver;
  driver.Pending("getDataInOut, COM3\r\n");
  driver.ParseLines("$R: getDataInOut, COM3\r  DataInOut, COM3, CMD, RTCMv3\r");
  EXPECT_EQ(driver.PortInput(2), "CMD");
  EXPECT_EQ(driver.PortOutput(2), "RTCMv3");
  driver.Pending("getDataInOut, COM1\r\n");
  driver.ParseLines("  DataInOut, COM1, CMD, SBF\r");
  EXPECT_EQ(driver.PortOutput(0), "SBF");
  driver.Pending("getPVTMode\r\n");
  driver.ParseLines("$R: getPVTMode\r  PVTMode, Rover, StandAlone+DGPS+PPP, auto\r");
  EXPECT_EQ(driver.PvtModes(), "StandAlone+DGPS+PPP");
  EXPECT_EQ(driver.LBand().pppMode, 1);
  driver.Pending("getStaticPosGeodetic, Geodetic1\r\n");
  driver.ParseLines("  StaticPosGeodetic, Geodetic1, 34.05000000, -117.20000000, 351.500\r");
  EXPECT_EQ(driver.BasePosition().latitude, 34.05);
  EXPECT_EQ(driver.BasePosition().height, 351.5);
  // A position that does not read fails the reply at its prompt, and the kept one stays.
  for (const char* line : {"  StaticPosGeodetic, Geodetic1, 34.05x, -117.2, 351.5\rCOM1>",
                           "  StaticPosGeodetic, Geodetic1, 34.05, -117.2, inf\rCOM1>",
                           "  StaticPosGeodetic, Geodetic1, 34.05, -190.0, 351.5\rCOM1>"}) {
    driver.Pending("getStaticPosGeodetic, Geodetic1\r\n");
    EXPECT_EQ(driver.ParseLines(QByteArray("$R: getStaticPosGeodetic, Geodetic1\r") + line).verdict, 1) << line;
    EXPECT_EQ(driver.BasePosition().latitude, 34.05) << line;
    EXPECT_EQ(driver.BasePosition().height, 351.5) << line;
  }
  driver.Pending("getSatelliteTracking\r\n");
  driver.ParseLines("  SatelliteTracking, GPS+GLONASS+SBAS\r");
  EXPECT_EQ(driver.TrackingList(), "GPS+GLONASS+SBAS");

  // The antenna's own information ends with its closing element, not with the prompt.
  driver.Pending("lstAntennaInfo, Main\r\n");
  const char* antenna =
      "$R; lstAntennaInfo, Main\r<AntennaInfo version=\"1\">\r  <Antenna ID=\"APS_APS-3       NONE\">\r"
      "    <offset north=\"0.0\" east=\"0.0\" up=\"113.5\"/>\r    <offset north=\"0.0\" east=\"0.0\" up=\"94.1\"/>\r"
      "  </Antenna>\rCOM3>\r</AntennaInfo>\r";
  int answers = 0;
  Probe::Reply closing;
  for (const QByteArray& line : QByteArray(antenna).split('\r'))
    if (!line.isEmpty()) {
      const Probe::Reply reply = driver.Parse(line);
      answers += reply.answered;
      if (reply.answered) closing = reply;
    }
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(closing.verdict, 0);
  EXPECT_EQ(driver.AntennaId(), G2Altus::kOwnAntenna);
  EXPECT_EQ(driver.ParseLines("<AntennaInfo>\r<Antenna ID=\"X\">\r</AntennaInfo>").verdict, 1) << "no offsets";
}

TEST(AltusReplies, TheDiskListingAndTheLBandService) {
  CGPSConfig config;
  config.m_Profile.GNSSModel = 0x10002;
  ASSERT_TRUE(config.LoadModelRow(0x10002));
  Probe driver(&config);
  driver.Pending("lstDiskInfo, DSK1\r\n");
  driver.ParseLines(
      "$R; lstDiskInfo, DSK1\r  <Disk name=\"DSK1\" size=\"2097152\" free=\"1048576\" mounted=\"true\">\r"
      "    <File name=\"log01.sbf\" size=\"20480\" current=\"yes\" />\r"
      "    <File name=\"log00.sbf\" size=\"4096\" current=\"no\" />\r  </Disk>\r");
  G2Data data;
  ASSERT_TRUE(driver.GetData(data));
  EXPECT_EQ(data.files.totalKB, 2048);
  EXPECT_EQ(data.files.freeKB, 1024);
  ASSERT_EQ(data.files.GetCount(), 2);
  EXPECT_EQ(data.files.GetAt(0)->name, "log01.sbf");
  EXPECT_EQ(data.files.GetAt(0)->sizeKB, 20);
  EXPECT_EQ(data.files.GetAt(0)->current, 1);
  EXPECT_EQ(data.files.GetAt(1)->current, 0);

  const struct {
    const char* command;
    const char* line;
  } replies[] = {
      {"lstInternalFile, Identification", "augm_data_dec x userid=\"A1234\" key=1"},
      {"lstInternalFile, LBAS1Access", "-LBAS1-Access, OK, /cpx/access.dat"},
      {"lstLBandBeams", "  LBandBeams, LBAS1|AORE, 1545005000, baud1200, \"AORE Beam\", x, y"},
      {"lstLBandBeams", "  LBandBeams, Other|X, 1545005000, baud1200, X, x, y"},
      {"getLBandBeams", "  LBandBeams, User1, 1545500000, baud2400, User1, , Enabled"},
      {"getLBandSelectMode", "  LBandSelectMode, manual, LBAS1, User1"},
      {"getLBAS1PPPConfig", "  LBAS1PPPConfig, APEX"},
      {"getPPPDatumOffset", "  PPPDatumOffset, Manual, 0.1, 0.2, 0.3"},
      {"getPPPAutoSeed", "  PPPAutoSeed, DGPS+RTKFixed"},
      {"getLBAS1AccessCtrl", "  LBAS1AccessCtrl, \"ABC123\""},
  };
  for (const auto& r : replies) {
    driver.Pending((QByteArray(r.command) + "\r\n").constData());
    driver.Parse(r.line);
  }
  const G2DataLBandConfig& lband = driver.LBand();
  EXPECT_EQ(lband.userId, "A1234");
  EXPECT_EQ(lband.accessFile, "None");
  EXPECT_NE(config.m_Model.correctionModes & 512, 0U) << "the subscription offers the L-band link";
  ASSERT_EQ(lband.beams.GetCount(), 2);
  EXPECT_EQ(lband.beams.GetAt(0)->name, "AOREBeam");
  EXPECT_EQ(lband.beams.GetAt(0)->beamId, "LBAS1|AORE");
  EXPECT_EQ(lband.beams.GetAt(0)->baudRate, 1200);
  EXPECT_EQ(lband.beams.GetAt(1)->frequency, 1545500000.0);
  EXPECT_EQ(lband.frequency, 1) << "the selected beam's index";
  EXPECT_EQ(lband.pppService, 1);
  EXPECT_EQ(lband.pppDatumOffsetMode, 2);
  EXPECT_EQ(lband.datumOffsetZ, 0.3);
  EXPECT_EQ(lband.pppAutoSeed, 3);
  EXPECT_EQ(lband.accessText, "ABC123");
}
