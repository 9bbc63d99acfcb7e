// The GeoMax receiver's parser against its reply lines, sentences and binary logs, and the correction frames
// the driver writes.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/geomax_driver.h"
#include "instruments/frame_assembler.h"
#include "support/geomax_logs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <mutex>

using namespace geomax_peer;

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2Geomax {
 public:
  using G2Geomax::G2Geomax;
  struct Reply {
    int answered = 0, verdict = 2;
  };
  /// Every frame of `bytes` as the port cuts them; the reply of the last frame that answered, else of the last.
  Reply Parse(const QByteArray& bytes) {
    FrameAssembler assembler;
    assembler.SetMode(static_cast<int>(FrameMode::StrictBinary));
    assembler.SetTerminators("\r\n");
    Reply last, answered;
    for (const char c : bytes) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      if (frame.isEmpty()) continue;
      Reply reply;
      reply.answered = ParseData(frame.constData(), int(frame.size()), &reply.verdict);
      last = reply;
      if (reply.answered) answered = reply;
    }
    return answered.answered ? answered : last;
  }
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  /// As a read of the receiver's radio does: its replies fill `radio`, handed back when the read ends (null).
  void SetRadio(structRadioSettings* radio) {
    const std::lock_guard lock(m_radioLock);
    if (radio) m_radioReply = *radio;
    if (!radio && m_read) *m_read = m_radioReply;
    m_read = radio;
    m_radioQueryRuns = radio != nullptr;
  }
  [[nodiscard]] G2Data& Work() { return m_WorkData; }
  [[nodiscard]] const G2DataNTRIPSourcetable& Table() const { return m_SourceTable; }
  [[nodiscard]] const structProfileG2& Profile() const { return *m_pProfile; }

 private:
  structRadioSettings* m_read = nullptr;
};

/// A rover profile of `model` with a correction link, 2.000 m to the reference point and an L1 offset of
/// 113.5 mm.
struct Rover {
  explicit Rover(std::uint32_t model) {
    structProfileG2& p = config.m_Profile;
    p.GNSSModel = model;
    p.GNSSMode = kRoleRover;
    p.CorrectionMode = 8;
    p.AntennaHeight = 2.0;
    p.AntennaAPCL1 = 113.5;
    config.LoadModelRow(model);
  }
  CGPSConfig config;
};

/// Positions announced by the driver.
struct Announced {
  explicit Announced(G2Base& driver) {
    QObject::connect(&driver, &G2Base::PositionUpdated, [this] { ++count; });
  }
  int count = 0;
};

}  // namespace

// --- "@GNSS" replies ---------------------------------------------------------------------------------------

TEST(GeomaxReplies, ASetReplyAnswersTheCommandOfItsKeyAndValue) {
  const struct {
    const char* pending;
    const char* line;
    int answered, verdict;
  } cases[] = {
      {"SET,GPS.ELE_MASK,10\r\n", "@GNSS,SET,GPS.ELE_MASK,10,OK", 1, 0},
      {"SET,GPS.ELE_MASK,15\r\n", "@GNSS,SET,GPS.ELE_MASK,10,OK", 0, 2},
      {"SET,GPS.RTKRESET\r\n", "@GNSS,SET,GPS.RTKRESET,OK", 1, 0},
      {"SET,GPS.RTKRESET\r\n", "@GNSS,SET,GPS.RTKRESET,ERROR,3", 1, 1},
      {"SET,GPS.GLONASS,ENABLE\r\n", "@GNSS,SET,GPS.RTKRESET,OK", 0, 2},
      {"\r\nSET,DEVICE.CUR_LANGUAGE,ENGLISH\r\n", "@GNSS,SET,DEVICE.CUR_LANGUAGE,ENGLISH,OK", 1, 0},
      {"UNLOGALL\r\n", "@GNSS,UNLOGALL,OK", 1, 0},
      {"UNLOGALL\r\n", "@GNSS,UNLOGALL,FAIL", 1, 1},
      {"LOG,GGA,ONTIME,1HZ\r\n", "@GNSS,LOG,GGA,ONTIME,1HZ,OK", 1, 0},
      {"LOG,GGA,ONTIME,5HZ\r\n", "@GNSS,LOG,GGA,ONTIME,1HZ,OK", 0, 2},
      // Single outputs of these are answered by the data that follow, not by the echo.
      {"LOG,REFSTATIONB,ONCE\r\n", "@GNSS,LOG,REFSTATIONB,ONCE,OK", 0, 0},
      {"LOG,GSV,ONCE\r\n", "@GNSS,LOG,GSV,ONCE,OK", 0, 0},
      {"SET,NETWORK.RESET\r\n", "@SET,NETWORK.RESET,OK", 1, 0},
      {"GET,NETWORK.STATUS\r\n", "@GNSS,GET,NETWORK.STATUS,OK,418", 1, 0},
      {"GET,NETWORK.STATUS\r\n", "@GNSS,GET,DEVICE.SYS_MODE,OK,BASE", 0, 0},
      {"GET,DEVICE.SYS_MODE\r\n", "@GNSS,GET,DEVICE.SYS_MODE,ERROR,7", 1, 1},
  };
  for (const auto& c : cases) {
    Probe driver;
    driver.Pending(c.pending);
    const Probe::Reply reply = driver.Parse(Checked(c.line));
    EXPECT_EQ(reply.answered, c.answered) << c.pending << " / " << c.line;
    EXPECT_EQ(reply.verdict, c.verdict) << c.pending << " / " << c.line;
  }
}

TEST(GeomaxReplies, TheValuesOfAGetallBurstAreStoredAndTheFirstAnswers) {
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  driver.Pending("GETALL\r\n");
  EXPECT_EQ(driver.Parse(Checked("@GNSS,GET,DEVICE.INFO.SERIAL,OK,1234567")).answered, 1);
  driver.Parse(Checked("@GNSS,GET,DEVICE.INFO.FIRMWARE_VER,OK,3.1.2") + Checked("@GNSS,GET,GPS.INFO.MODEL,OK,OEM") +
               Checked("@GNSS,GET,DEVICE.POWER_LEVEL,OK,80%") + Checked("@GNSS,GET,RADIO.INFO.MODEL,OK,UHF400") +
               Checked("@GNSS,GET,DEVICE.SYS_MODE,OK,ROVER") + Checked("@GNSS,GET,DEVICE.CUR_DATALINK,OK,BLUE") +
               Checked("@GNSS,GET,NETWORK.LOCAL_IP,OK," + QByteArray(40, '7')));
  const G2DataHardware& hardware = driver.Work().hardware;
  EXPECT_EQ(hardware.identityTexts[0], "1234567");
  EXPECT_EQ(hardware.identityTexts[3], "3.1.2");
  EXPECT_EQ(hardware.identityTexts[5], "OEM");
  EXPECT_EQ(hardware.powerTexts[1], "80%");
  EXPECT_EQ(hardware.optionTexts[1], "UHF400");
  EXPECT_EQ(driver.SystemMode(), G2Geomax::kSysRover);
  EXPECT_EQ(driver.CurrentDataLink(), G2Geomax::kLinkBlue);
  EXPECT_EQ(driver.Profile().PPPIPAddress, QByteArray(32, '7')) << "cut to the profile field";
}

TEST(GeomaxReplies, TheBasePositionComesLongitudeFirst) {
  Probe driver;
  driver.Pending("GET,GPS.BASE.POSITION\r\n");
  EXPECT_EQ(driver.Parse(Checked("@GNSS,GET,GPS.BASE.POSITION,OK,REPEAT,8.50000000|47.00000000|400.000")).answered, 1);
  EXPECT_DOUBLE_EQ(driver.BasePosition().latitude, 47.0);
  EXPECT_DOUBLE_EQ(driver.BasePosition().longitude, 8.5);
  EXPECT_DOUBLE_EQ(driver.BasePosition().height, 400.0);
}

TEST(GeomaxReplies, AValueThatDoesNotReadIsAFailedReplyAndTheKeptOneStays) {
  for (const char* value : {"8.50000000|47.0abc|400.000", "8.50000000|47.00000000|nan", "8.5|95.0|400.0", "8.5||400"}) {
    Probe driver;
    driver.Pending("GET,GPS.BASE.POSITION\r\n");
    driver.Parse(Checked("@GNSS,GET,GPS.BASE.POSITION,OK,REPEAT,8.50000000|47.00000000|400.000"));
    const Probe::Reply reply = driver.Parse(Checked(QByteArray("@GNSS,GET,GPS.BASE.POSITION,OK,REPEAT,") + value));
    EXPECT_EQ(reply.answered, 1) << value;
    EXPECT_EQ(reply.verdict, 1) << value;
    EXPECT_DOUBLE_EQ(driver.BasePosition().latitude, 47.0) << value;
    EXPECT_DOUBLE_EQ(driver.BasePosition().height, 400.0) << value;
  }
}

TEST(GeomaxReplies, RadioValuesFillTheRecordOnlyWhileTheRadioIsRead) {
  Probe driver;
  structRadioSettings radio;
  driver.Pending("GET,RADIO.FREQUENCY\r\n");
  driver.Parse(Checked("@GNSS,GET,RADIO.FREQUENCY,OK,\"430.125|431.250|432.5|433|434|435|436|437\""));
  EXPECT_EQ(radio.channelCount, 0) << "no read under way";
  driver.SetRadio(&radio);
  driver.Parse(Checked("@GNSS,GET,RADIO.FREQUENCY,OK,\"430.125|431.250|432.5|433|434|435|436|437\""));
  driver.Parse(Checked("@GNSS,GET,RADIO.CHANNEL,OK,3") + Checked("@GNSS,GET,RADIO.CHANNEL_SPACING,OK,12.5") +
               Checked("@GNSS,GET,RADIO.FREQ_UPPER_LIMIT,OK,470") +
               Checked("@GNSS,GET,RADIO.FREQ_LOWER_LIMIT,OK,999999"));
  driver.SetRadio(nullptr);
  EXPECT_EQ(radio.channelCount, 8);
  EXPECT_DOUBLE_EQ(radio.channels[1].frequency, 431.25);
  EXPECT_EQ(radio.channels[7].name, "8");
  EXPECT_EQ(radio.channel, 3);
  EXPECT_EQ(radio.channelSpacing, 12500);
  EXPECT_EQ(radio.frequencyMaximum, 470000000);
  EXPECT_EQ(radio.frequencyMinimum, 0) << "beyond what the record holds";
}

TEST(GeomaxReplies, TheModemsRelayedSourceTableIsReadAsReceivedWhileTheListIsAsked) {
  Probe driver;
  const QByteArray table =
      "SOURCETABLE 200 OK\r\nSTR;Near_Mixed;Near;RTCM 3.2;;2;GPS;NET;CHE;47.0;8.5;1;0;sNTRIP;none;B;N;9600;\r\n"
      "ENDSOURCETABLE\r\n";
  driver.Pending("GET,NETWORK.STATUS\r\n");
  driver.Parse(table);
  EXPECT_EQ(driver.Table().GetCount(), 0);
  driver.Pending("GET,NETWORK.MOUNTPOINTLIST\r\n");
  driver.Parse(table);
  ASSERT_EQ(driver.Table().GetCount(), 1);
  EXPECT_EQ(driver.Table().Items().front().mountpoint, "Near_Mixed") << "the name's letter case kept";
  EXPECT_EQ(driver.Parse(Checked("@GNSS,GET,NETWORK.MOUNTPOINTLIST,OK,1")).answered, 1);
  EXPECT_EQ(driver.MountpointListState(), 0);
  driver.Parse(Checked("@GNSS,GET,NETWORK.MOUNTPOINTLIST,ERROR,12"));
  EXPECT_EQ(driver.MountpointListState(), 12);
}

TEST(GeomaxReplies, TheReceiversOwnLinesAreTaken) {
  Rover rover(0x2000002);
  Probe driver(&rover.config);
  driver.Parse("-GPRS- INIT OK\r\n");
  EXPECT_TRUE(driver.NetworkInitialised());
  driver.Parse("@GEREF,47.1,8.6,420.5\r\n@GEVCV,1,2,3,4,5,6,7,8,9\r\nWRITE FILE SUCCESSFUL 1000 KB\r\n");
  const G2Data& data = driver.Work();
  EXPECT_DOUBLE_EQ(data.correction.basePosition.latitude, 47.1);
  EXPECT_DOUBLE_EQ(data.correction.basePosition.height, 420.5);
  EXPECT_DOUBLE_EQ(data.position.covariance[8], 9.0);
  EXPECT_EQ(data.files.freeKB, 3937768 - 1000);
  EXPECT_EQ(data.files.totalKB, 3859968);
  driver.Parse(Checked("$GPVTG,54.7,T,,M,5.5,N,36.0,K,A") + Checked("$GPZDA,172809.456,12,07,2026,00,00"));
  EXPECT_DOUBLE_EQ(data.position.course, 54.7);
  EXPECT_NEAR(data.position.speed, 10.0, 1e-12);
  EXPECT_EQ(data.position.time, QDateTime(QDate(2026, 7, 12), QTime(17, 28, 9), Qt::UTC));
}

// --- NMEA positions of the NMEA model ----------------------------------------------------------------------

TEST(GeomaxSentences, GgaGivesThePositionOnceAnEpochAndGstOnlyItsPrecision) {
  Rover rover(0x2000002);
  Probe driver(&rover.config);
  Announced announced(driver);
  driver.Parse(Checked("$GPGGA,172809.00,4807.038,N,01131.000,E,4,09,0.9,545.4,M,46.9,M,2,0042") +
               Checked("$GPGST,172809.00,0.006,0.023,0.020,273.6,0.011,0.012,0.025"));
  const G2DataPosition& position = driver.Work().position;
  EXPECT_NEAR(position.geodetic.latitude, 48.1173, 1e-9);
  EXPECT_NEAR(position.geodetic.longitude, 11.516666666666667, 1e-9);
  // Altitude and separation, less the antenna to the L1 phase centre.
  EXPECT_NEAR(position.geodetic.height, 545.4 + 46.9 - 2.1135, 1e-9);
  EXPECT_EQ(position.antennaHeightMode, 1);
  EXPECT_EQ(position.solutionType, kSolutionRtkFixed);
  EXPECT_DOUBLE_EQ(position.geodetic.sigmaHeight, 0.025);
  EXPECT_EQ(driver.Work().correction.stationId, "0042");
  EXPECT_EQ(announced.count, 1) << "an occupation counts the epoch once";
  // A sentence without an altitude keeps the height, from which the antenna was taken already.
  driver.Parse(Checked("$GPGGA,172810.00,4807.038,N,01131.000,E,4,09,0.9,,M,,M,2,0042"));
  EXPECT_NEAR(position.geodetic.height, 545.4 + 46.9 - 2.1135, 1e-9);
}

TEST(GeomaxSentences, TheQualityGivesTheSolutionType) {
  const struct {
    int quality, solution;
  } cases[] = {{0, kSolutionNone},     {1, kSolutionAutonomous}, {2, kSolutionDgps},
               {3, kSolutionRtkFixed}, {4, kSolutionRtkFixed},   {5, kSolutionRtkFloat},
               {6, kSolutionNone},     {7, kSolutionManual},     {9, kSolutionSbas}};
  Rover rover(0x2000002);
  Probe driver(&rover.config);
  for (const auto& [quality, solution] : cases) {
    driver.Parse(
        Checked("$GNGGA,172809.00,4807.038,N,01131.000,E," + QByteArray::number(quality) + ",09,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(driver.Work().position.solutionType, solution) << quality;
  }
}

TEST(GeomaxSentences, ACorrectionMessageCountsWhenTheAgeDidNotGrow) {
  Rover rover(0x2000002);
  Probe driver(&rover.config);
  const G2DataCorrection& correction = driver.Work().correction;
  const auto gga = [&](const QByteArray& age) {
    driver.Parse(Checked("$GPGGA,172809.00,4807.038,N,01131.000,E,4,09,0.9,545.4,M,46.9,M," + age + ",0042"));
  };
  gga("");
  EXPECT_DOUBLE_EQ(correction.age, -1.0);
  EXPECT_EQ(correction.messageCount, 0);
  gga("1");
  gga("2");
  EXPECT_EQ(correction.messageCount, 0) << "the age grew: no new message";
  gga("1");
  gga("1");
  EXPECT_EQ(correction.messageCount, 2);
  EXPECT_DOUBLE_EQ(correction.age, 1.0);
  // The binary-log models take GGA as nothing of theirs.
  Rover binary(0x80010001);
  Probe other(&binary.config);
  other.Parse(Checked("$GPGGA,172809.00,4807.038,N,01131.000,E,4,09,0.9,545.4,M,46.9,M,1,0042"));
  EXPECT_EQ(other.Work().position.solutionType, kSolutionNone);
}

TEST(GeomaxSentences, PairedGsaSentencesLetTheGlonassSeriesFinishTheEpoch) {
  Rover rover(0x2000002);
  Probe driver(&rover.config);
  driver.Work().satellites.satellitesUsed = 5;
  driver.Pending("LOG,GSV,ONCE\r\n");
  driver.Parse(Checked("$GNGSA,A,3,05,12,15,,,,,,,,,,1.8,0.9,1.5") + Checked("$GNGSA,A,3,70,71,,,,,,,,,,,1.8,0.9,1.5"));
  EXPECT_TRUE(driver.GlonassGsaSeen());
  EXPECT_EQ(driver.UsedSatellites(), (std::vector<int>{5, 12, 15, 70, 71}));
  EXPECT_DOUBLE_EQ(driver.Work().satellites.pdop, 1.8);
  // The GPS series does not finish the epoch: the GLONASS one does.
  EXPECT_EQ(driver.Parse(Checked("$GPGSV,1,1,03,05,40,083,46,12,20,120,41,15,10,300,33")).answered, 0);
  const Probe::Reply reply = driver.Parse(Checked("$GLGSV,1,1,03,70,30,050,40,71,15,100,,72,60,200,38"));
  EXPECT_EQ(reply.answered, 1);
  const G2DataSatelliteList& list = driver.Work().satellites;
  ASSERT_EQ(list.GetCount(), 5) << "a GLONASS satellite without a signal is left out";
  int used = 0, glonass = 0;
  for (const G2DataSatellite& satellite : list.Items()) {
    used += satellite.used;
    glonass += satellite.system == kSystemGlonass;
  }
  EXPECT_EQ(used, 4);
  EXPECT_EQ(glonass, 2);
  // A single GPS GSA: the GPS series finishes.
  driver.Parse(Checked("$GPGSA,A,3,05,12,,,,,,,,,,,9999.0,0.9,1.5"));
  EXPECT_FALSE(driver.GlonassGsaSeen());
  EXPECT_DOUBLE_EQ(driver.Work().satellites.hdop, 0.0) << "no DOP at 9999";
  EXPECT_EQ(driver.Parse(Checked("$GPGSV,1,1,02,05,40,083,46,12,20,120,41")).answered, 1);
  EXPECT_EQ(driver.Work().satellites.GetCount(), 2);
}

// --- Binary logs -------------------------------------------------------------------------------------------

TEST(GeomaxLogs, ABestPositionGivesThePositionLessTheAntennaToItsReferencePoint) {
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  Announced announced(driver);
  BestPosition p;
  p.milliseconds = 345600400;
  driver.Parse(BestPositionLog(p));
  const G2DataPosition& position = driver.Work().position;
  EXPECT_EQ(position.solutionType, kSolutionRtkFixed);
  EXPECT_DOUBLE_EQ(position.geodetic.latitude, 47.4);
  EXPECT_NEAR(position.geodetic.height, 450.0 + 47.5 - 2.0, 1e-4);
  EXPECT_EQ(position.antennaHeightMode, 2);
  EXPECT_NEAR(position.geodetic.sigmaLongitude, 0.012, 1e-7);
  EXPECT_EQ(position.time, G2Base::GpsTimeToDate(2400, 345600));
  EXPECT_EQ(driver.Work().satellites.satellitesUsed, 12);
  EXPECT_EQ(announced.count, 1);
}

TEST(GeomaxLogs, APositionNotANumberOrOutOfRangeIsNoSolutionAndTheLastOneStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double latitude, longitude, height, undulation;
  } cases[] = {{nan, 8.5, 450, 47.5}, {200, -700, 450, 47.5}, {47.4, 8.5, inf, 47.5}, {47.4, 8.5, 450, nan}};
  for (const auto& c : cases) {
    Rover rover(0x80010001);
    Probe driver(&rover.config);
    driver.Parse(BestPositionLog(BestPosition()));
    BestPosition bad;
    bad.latitude = c.latitude;
    bad.longitude = c.longitude;
    bad.height = c.height;
    bad.undulation = c.undulation;
    driver.Parse(BestPositionLog(bad));
    G2Data data;
    ASSERT_TRUE(driver.GetData(data));
    EXPECT_EQ(data.position.solutionType, kSolutionNone) << c.latitude << " " << c.longitude << " " << c.height;
    EXPECT_DOUBLE_EQ(data.position.geodetic.latitude, 47.4);
    EXPECT_NEAR(data.position.geodetic.height, 450.0 + 47.5 - 2.0, 1e-4);
  }
}

TEST(GeomaxLogs, TheStatusPositionTypeAndSatellitesGiveTheSolution) {
  const struct {
    int status, type, used, solution;
  } cases[] = {{0, 16, 8, kSolutionAutonomous},
               {0, 17, 8, kSolutionDgps},
               {0, 18, 8, kSolutionSbas},
               {0, 20, 8, kSolutionLBand2},
               {0, 33, 8, kSolutionRtkFloat},
               {0, 48, 8, kSolutionRtkFixed},
               {0, 65, 8, kSolutionLBand3},
               {0, 66, 8, kSolutionWideArea},
               {13, 50, 8, kSolutionRtkFixed},
               {1, 50, 8, kSolutionNone},
               {0, 50, 3, kSolutionNone},
               // An unlisted type is no solution, whatever came before.
               {0, 99, 8, kSolutionNone}};
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  for (const auto& c : cases) {
    BestPosition fixed;
    driver.Parse(BestPositionLog(fixed));
    BestPosition p;
    p.status = c.status;
    p.type = c.type;
    p.used = std::uint8_t(c.used);
    driver.Parse(BestPositionLog(p));
    EXPECT_EQ(driver.Work().position.solutionType, c.solution) << c.status << " " << c.type << " " << c.used;
  }
}

TEST(GeomaxLogs, AnAgeOfZeroIsNoAgeAndAShortLogIsDropped) {
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  BestPosition p;
  p.age = 0.0;
  driver.Parse(BestPositionLog(p));
  EXPECT_DOUBLE_EQ(driver.Work().correction.age, -1.0);
  EXPECT_EQ(driver.Work().correction.messageCount, 0);
  p.age = 3.0;
  p.latitude = 10.0;
  const QByteArray cut = Log(42, 72).Cut(28 + 60);
  driver.Parse(cut);
  QByteArray shortened = BestPositionLog(p);
  shortened[8] = char(60);  // the header states a body too short for the satellites
  shortened.truncate(28 + 60 + 4);
  driver.Parse(shortened);
  EXPECT_DOUBLE_EQ(driver.Work().position.geodetic.latitude, 47.4) << "the short logs left the position alone";
}

TEST(GeomaxLogs, TheReferenceStationsHealthGivesItsStatusText) {
  const struct {
    int status, health;
    double age;
    const char* text;
  } cases[] = {{0, 2, 59.0, "Health: 50%"}, {0, 2, 60.0, "Suspect"},      {0, 0, 1.0, "Health: 100%"},
               {0, 5, 1.0, "Health: 10%"},  {0, 6, 70.0, "Un-monitored"}, {0, 7, 1.0, "Not Working"},
               {0, 9, 1.0, "Health: 0%"},   {1, 0, 1.0, "INVALID"}};
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  for (const auto& c : cases) {
    driver.Work().correction.age = c.age;
    ReferenceStation r;
    r.status = c.status;
    r.health = c.health;
    driver.Parse(ReferenceStationLog(r));
    EXPECT_EQ(driver.Work().correction.statusText, c.text) << c.health << " " << c.age;
  }
}

TEST(GeomaxLogs, TheReferenceStationGivesItsPositionIdAndFormat) {
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  driver.Pending("LOG,REFSTATIONB,ONCE\r\n");
  ReferenceStation r;
  r.id = "1234567";
  const Probe::Reply reply = driver.Parse(ReferenceStationLog(r));
  EXPECT_EQ(reply.answered, 0);
  EXPECT_EQ(reply.verdict, 0);
  const G2DataCorrection& correction = driver.Work().correction;
  EXPECT_EQ(correction.stationId, "12345");
  EXPECT_EQ(correction.format, "RTCM-3");
  CGPSPosition wgs84;
  double x = 0, y = 0, z = 0;
  wgs84.GeodeticToCartesian(correction.basePosition.latitude, correction.basePosition.longitude,
                            correction.basePosition.height, &x, &y, &z);
  EXPECT_NEAR(x, r.x, 1e-3);
  EXPECT_NEAR(z, r.z, 1e-3);
  // A station that does not work has no position; the baseline then is none either.
  r.health = 7;
  r.stationType = 9;
  driver.Parse(ReferenceStationLog(r));
  EXPECT_DOUBLE_EQ(correction.basePosition.latitude, 0.0);
  EXPECT_EQ(correction.format, "Unknown");
  driver.Parse(BestPositionLog({}));
  EXPECT_DOUBLE_EQ(driver.Work().position.baselineDx, 0.0);
}

TEST(GeomaxLogs, TheBaselineRunsFromTheRoverToTheReference) {
  Rover rover(0x80010001);
  Probe driver(&rover.config);
  ReferenceStation r;
  driver.Parse(ReferenceStationLog(r));
  BestPosition p;
  driver.Parse(BestPositionLog(p));
  CGPSPosition wgs84;
  double x = 0, y = 0, z = 0;
  const G2DataPosGeod& here = driver.Work().position.geodetic;
  wgs84.GeodeticToCartesian(here.latitude, here.longitude, here.height, &x, &y, &z);
  EXPECT_NEAR(driver.Work().position.baselineDx, r.x - x, 1e-3);
  EXPECT_NEAR(driver.Work().position.baselineDz, r.z - z, 1e-3);
}

// --- Correction frames -------------------------------------------------------------------------------------

TEST(GeomaxFrames, ACorrectionChunkGoesOutWithItsLengthAndCrc32) {
  const char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const QByteArray frame = G2Geomax::CorrectionFrame(data, 10);
  ASSERT_EQ(frame.size(), 22);
  EXPECT_EQ(frame.left(8), QByteArray("\xCC\x33\x00\x00\x01\x00\x0A\x00", 8));
  EXPECT_EQ(frame.mid(8, 10), QByteArray(data, 10));
  // Reflected 0xEDB88320 from 0 without a final inversion, least significant byte first.
  EXPECT_EQ(frame.right(4), QByteArray("\x30\xBF\xE6\xA6", 4));
  EXPECT_EQ(G2Geomax::Crc32("123456789", 9), 0x2DFD2D88u);
}
