// The GeoMax driver against the scripted receiver: set-up, antenna, logging, base output, the receiver's radio,
// its modem with the caster's table, the poll thread and the correction frames, as the receiver sees them.
#include "gnss/drivers/geomax_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "support/geomax_receiver.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

using namespace geomax_peer;

namespace {

using Host = DriverHost;

class GeomaxReceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_TRUE(receiver.Open());
    map.Set(3, receiver.Path());
    structProfileG2& p = config.m_Profile;
    p.GNSSModel = 0x80010001;
    p.GNSSMode = kRoleRover;
    p.port.Port = 3;
    p.port.Baud = 115200;
    p.AntennaHeight = 1.8;
    p.AntennaAPCL1 = 82.1;
    p.tolerances[0].SVMask = 12;
    ASSERT_TRUE(config.LoadModelRow(p.GNSSModel));
  }
  void TearDown() override {
    driver.reset();
    Clock::SetSpeed(1);
  }
  bool Connect() {
    driver = std::make_unique<G2Geomax>(&config, &host);
    driver->Port().SetPortMap(&map);
    return driver->RunConfigurationTask(kTaskOpenPort);
  }
  void Connected() {
    ASSERT_TRUE(Connect()) << host.error.toStdString();
    ClearAfterOutputs();
  }
  /// True once `line`, which went out without waiting, is the last the receiver took.
  bool Arrived(const QByteArray& line) {
    for (int k = 0; k < 5000 && (receiver.Sent().empty() || receiver.Sent().back() != line); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !receiver.Sent().empty() && receiver.Sent().back() == line;
  }
  /// Forgets what was sent once the outputs have been asked for again.
  bool ClearAfterOutputs() {
    const bool arrived = Arrived("LOG,VTG,ONTIME,1HZ");
    receiver.ClearRequests();
    return arrived;
  }
  G2Data Published() {
    G2Data data;
    EXPECT_TRUE(driver->GetData(data));
    return data;
  }
  /// Runs `task` behind the (scripted) wait window: true when it ended without an error.
  bool Task(int task) { return driver->RunConfigurationTask(task); }

  Receiver receiver;
  PortMap map;
  CGPSConfig config;
  Host host;
  std::unique_ptr<G2Geomax> driver;
};

}  // namespace

// --- Set-up and commands -----------------------------------------------------------------------------------

TEST_F(GeomaxReceiver, ConnectsInItsOrderAndShowsItsPositionsAndIdentity) {
  receiver.StartStreaming();
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  // The last log commands go without waiting for a reply: the receiver may still be reading them.
  EXPECT_TRUE(
      ArriveInOrder([&] { return receiver.Sent(); },
                    {"SET,DEVICE.CUR_LANGUAGE,ENGLISH", "UNLOGALL", "SET,DEVICE.STOPBASE", "SET,GPS.BASE.AUTO_BASE,NO",
                     "SET,DEVICE.CUR_DATALINK,NO_DATALINK", "SET,DEVICE.RECORD.PDOP_THRESHOLD,99.0",
                     "SET,GPS.BASE.PDOP_THRESHOLD,99.0", "SET,DEVICE.RTK.RECORD_RAW,NO", "SET,NETWORK.AUTO_CONNECT,NO",
                     "SET,GPS.RTKTIMEOUT,60", "SET,NETWORK.UPLOADGGA,0", "SET,NETWORK.RESET",
                     // The antenna to its reference point, the L1 offset above the receiver's 71.1 mm.
                     "SET,DEVICE.ANT_HEIGHT,1800", "SET,ANTENNA.TYPE,USER", "SET,ANTENNA.HL2,110", "SET,ANTENNA.R,0",
                     "SET,ANTENNA.H,711", "SET,ANTENNA.HL1,110", "SET,GPS.ELE_MASK,12", "SET,GPS.GLONASS,ENABLE",
                     "LOG,BESTPOSB,ONTIME,1HZ", "LOG,GEVCV,ONTIME,1S", "LOG,GSA,ONTIME,1HZ", "LOG,VTG,ONTIME,1HZ"}));
  EXPECT_EQ(driver->GetElevationMask(), 12);
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  const G2Data data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionAutonomous);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
  EXPECT_NEAR(data.position.geodetic.height, 350.0 - 1.8, 1e-3);
  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  EXPECT_EQ(Published().hardware.identityTexts[0], "1234567");
  EXPECT_EQ(driver->RequestSatellites(0), 1);
  EXPECT_EQ(Published().satellites.GetCount(), 7);
  receiver.ClearRequests();
  EXPECT_EQ(driver->Shutdown(1), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"UNLOGALL", "SET,DEVICE.POWEROFF"}));
}

TEST_F(GeomaxReceiver, AReferenceReceiverOffersNoRtcm2AndAnNmeaModelLogsItsSentences) {
  host.kind = kRoleReference;
  ASSERT_TRUE(Connect());
  EXPECT_EQ(config.m_Model.formatMask & 1, 0U);
  EXPECT_EQ(driver->GetLinkInfoMask(), 0);
  driver.reset();
  host.kind = kRoleRover;
  structProfileG2& p = config.m_Profile;
  p.GNSSModel = 0x2000002;
  p.CorrectionMode = 2;
  ASSERT_TRUE(config.LoadModelRow(p.GNSSModel));
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(ArriveInOrder([&] { return receiver.Sent(); },
                            {"SET,DEVICE.ANT_HEIGHT,1882", "LOG,GEREF,ONTIME,10S", "LOG,GGA,ONTIME,1HZ",
                             "LOG,ZDA,ONTIME,1HZ", "LOG,GST,ONTIME,1HZ", "LOG,GSA,ONTIME,1HZ"}))
      << "the antenna to its L1 phase centre";
  EXPECT_EQ(driver->GetLinkInfoMask(), 102);
}

// --- Logging -----------------------------------------------------------------------------------------------

TEST_F(GeomaxReceiver, LoggingStartsAtTheReceiversIntervalsAndReportsWhatStopsIt) {
  Connected();
  ASSERT_EQ(driver->StartLogging("LOG001", 1000), 1);
  EXPECT_EQ(receiver.Sent(),
            (Lines{"SET,DEVICE.RECORD.POINTNAME,LOG001", "SET,DEVICE.RECORD.INTERVAL,1S",
                   "SET,DEVICE.RECORD.CUTANGLE,12", "SET,DEVICE.RECORD.STARTRECORD", "GET,DEVICE.RECORD.STATUS"}));
  EXPECT_EQ(driver->LogFile(), "LOG001");
  QString file;
  EXPECT_EQ(driver->QueryLoggingStatus(file), 1);
  EXPECT_EQ(file, "LOG001");
  for (const auto& [interval, word] : {std::pair{200.0, "5HZ"}, {1500.0, "1S"}, {5000.0, "5S"}}) {
    receiver.ClearRequests();
    driver->StartLogging("LOG001", interval);
    EXPECT_EQ(receiver.SentStartingWith("SET,DEVICE.RECORD.INTERVAL,").at(0),
              QByteArray("SET,DEVICE.RECORD.INTERVAL,") + word);
  }
  EXPECT_EQ(driver->StopLogging(), 1);
  EXPECT_TRUE(driver->LogFile().isEmpty());

  // A card that the receiver still prepares: asked again until it records.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.recordStatuses = {503, 503, 502};
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLogging("LOG002", 1000), 1);
  EXPECT_EQ(receiver.SentStartingWith("GET,DEVICE.RECORD.STATUS").size(), 3U);
  // Refused starts: the recording is stopped and the user told why.
  const struct {
    int error;
    std::vector<int> statuses;
    Text message;
  } refusals[] = {{504, {}, text::LoggingMediumFull},
                  {501, {}, text::LoggingNoMedium},
                  {107, {}, text::LoggingBusy},
                  {0, {0}, text::LoggingNotStarted},
                  {0, {503}, text::LoggingNotStarted}};
  for (const auto& r : refusals) {
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.recordStartError = r.error;
      receiver.state.recordStatuses = r.statuses;
    }
    host.told.clear();
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLogging("LOG003", 1000), 0) << r.error;
    EXPECT_TRUE(Arrived("SET,DEVICE.RECORD.STOPRECORD"));
    EXPECT_EQ(host.told, QStringList{CLoadStr(text::RawLoggingTitle) + ": " + CLoadStr(r.message)}) << r.error;
    EXPECT_TRUE(driver->LogFile().isEmpty());
  }
  // A name that would change the command goes nowhere.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLogging("LOG\r\nSET,DEVICE.POWEROFF", 1000), 0);
  EXPECT_EQ(driver->StartLogging("LOG\"1", 1000), 0);
  EXPECT_TRUE(receiver.Sent().empty());
}

// A refused start is told while the raw-logging screen waits for the driver, and so is a stop's note that the
// raw file refuses: the program closing while the message shows deletes the driver, and the start or the stop
// ends there, touching nothing of it.
TEST_F(GeomaxReceiver, ALoggingStartOrStopToldAsTheProgramClosesEndsWithItsDriver) {
  Connected();
  ASSERT_EQ(driver->StartRawLogging(QStringLiteral("LOG001"), 1000), 1);
  EXPECT_EQ(driver->GetRawLogFileName(), "LOG001");
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.recordStartError = 504;
  }
  host.whileTold = [this] { driver.reset(); };
  G2Base* const started = driver.get();
  EXPECT_EQ(started->StartRawLogging(QStringLiteral("LOG002"), 1000), 0);
  host.whileTold = nullptr;
  EXPECT_EQ(driver, nullptr);
  EXPECT_EQ(host.told, QStringList{CLoadStr(text::RawLoggingTitle) + ": " + CLoadStr(text::LoggingMediumFull)});

  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.recordStartError = 0;
  }
  Connected();
  ASSERT_EQ(driver->StartRawLogging(QStringLiteral("LOG003"), 1000), 1);
  host.whileNoted = [this] { driver.reset(); };
  G2Base* const logging = driver.get();
  EXPECT_EQ(logging->StopRawLogging(QStringLiteral("LOG003")), 0);
  host.whileNoted = nullptr;
  EXPECT_EQ(driver, nullptr);
}

// --- Base output -------------------------------------------------------------------------------------------

TEST_F(GeomaxReceiver, TheBaseGoesOutLongitudeFirstWithTheAntennaAdded) {
  config.m_Profile.AntennaHeight = 0;
  config.m_Profile.CorrectionMsg = 2;
  Connected();
  EXPECT_EQ(driver->StartBaseOutput(47.0, 8.5, 400.0, -1), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"GET,DEVICE.SYS_MODE", "SET,DEVICE.SYS_MODE,BASE",
                                    "SET,GPS.BASE.POSITION,REPEAT,8.50000000|47.00000000|400.000",
                                    "SET,GPS.BASE.DIFF_TYPE,RTCM3", "SET,GPS.BASE.SITE_ID,0"}));
  receiver.ClearRequests();
  config.m_Profile.AntennaHeight = 1.5;
  EXPECT_EQ(driver->StartBaseOutput(47.0, 8.5, 400.0, 12), 1);
  EXPECT_EQ(receiver.Sent(),
            (Lines{"GET,DEVICE.SYS_MODE", "SET,GPS.BASE.POSITION,REPEAT,8.50000000|47.00000000|401.500",
                   "SET,GPS.BASE.DIFF_TYPE,RTCM3", "SET,GPS.BASE.SITE_ID,12"}))
      << "in base mode already";
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"GPS.BASE.POSITION"};
  }
  EXPECT_EQ(driver->StartBaseOutput(47.0, 8.5, 400.0, 12), 0);
  config.m_Profile.CorrectionMsg = 16;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused.clear();
  }
  EXPECT_EQ(driver->StartBaseOutput(47.0, 8.5, 400.0, 12), 0) << "a format the receiver has no word for";
  double latitude = 0, longitude = 0, height = 0;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"GPS.BASE.POSITION"};
  }
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, height), 0);
}

// --- The correction link -----------------------------------------------------------------------------------

TEST_F(GeomaxReceiver, TheReceiversRadioIsReadAndWrittenByChannelNumber) {
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 4;
  p.RadioModel = 0x100000;
  Connected();
  structRadioSettings radio;
  EXPECT_EQ(driver->StartLink(kLinkReadRadio, &radio, 0, 0, 0, -1), 1);
  EXPECT_EQ(radio.channelCount, 8);
  EXPECT_EQ(radio.channel, 2);
  EXPECT_DOUBLE_EQ(radio.frequency, 431.25);
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingReceiverRadio)));
  // A channel outside the receiver's eight fails the read.
  for (const int channel : {0, 9, -3}) {
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.radioChannel = channel;
    }
    structRadioSettings other;
    EXPECT_EQ(driver->StartLink(kLinkReadRadio, &other, 0, 0, 0, -1), 0) << channel;
    EXPECT_DOUBLE_EQ(other.frequency, 0.0);
  }
  receiver.ClearRequests();
  radio.channel = 5;
  radio.frequency = 440.5;
  EXPECT_EQ(driver->StartLink(kLinkWriteRadio, &radio, 0, 0, 0, -1), 1);
  EXPECT_DOUBLE_EQ(radio.channels[4].frequency, 440.5);
  EXPECT_TRUE(Contains(receiver.Sent(), "SET,RADIO.CHANNEL,5"));
  receiver.ClearRequests();
  radio.channel = 9;
  EXPECT_EQ(driver->StartLink(kLinkWriteRadio, &radio, 0, 0, 0, -1), 0);
  EXPECT_TRUE(receiver.SentStartingWith("SET,RADIO").empty());
  // A rover link through the radio; its log command goes without waiting for a reply, so the receiver may still
  // be reading it.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  EXPECT_TRUE(ArriveInOrder([&] { return receiver.Sent(); },
                            {"UNLOGALL", "SET,GPS.BASE.DIFF_TYPE,CMR", "SET,DEVICE.SYS_MODE,ROVER", "SET,GPS.RTKRESET",
                             "SET,EXTERNAL.BAUD,38400", "SET,DEVICE.CUR_DATALINK,UHF", "LOG,BESTPOSB,ONTIME,1HZ"}));
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
}

TEST_F(GeomaxReceiver, TheModemTakesTheCasterTableAndTheMountpoint) {
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  p.CorrectionMsg = 2;
  p.InternetAPN = "internet";
  p.InternetUsername = "crew";
  p.InternetPassword = "secret";
  p.NTRIPIPAddress = "caster.example";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "survey";
  p.NTRIPPassword = "pass";
  Connected();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"SET,NETWORK.APN,internet", "SET,NETWORK.APNUSER,crew", "SET,NETWORK.APNPASS,secret", "SET,NETWORK.MODE,NTRIP",
       "SET,NETWORK.ATTNET,ENABLE", "SET,NETWORK.RESET", "SET,DEVICE.CUR_DATALINK,NETWORK", "GET,NETWORK.LOCAL_SP",
       "GET,NETWORK.STATUS", "SET,NETWORK.ADDR,caster.example", "SET,NETWORK.PORT,2101", "GET,NETWORK.SIGNAL_LEVEL"}));
  EXPECT_TRUE(driver->NetworkInitialised());
  EXPECT_TRUE(driver->PollThreadRunning()) << "a binary-log rover with a link polls its reference";

  receiver.ClearRequests();
  EXPECT_EQ(driver->GetSourceTable(0), 1);
  const G2DataNTRIPSourcetable& table = driver->SourceTable();
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.Items()[0].mountpoint, "Near_Mixed");
  EXPECT_TRUE(ClearAfterOutputs()) << "the outputs come back";
  EXPECT_EQ(driver->ConnectMountpoint("Near_Mixed", 2, 1), 1);
  // The log command goes without waiting for a reply: the receiver may still be reading it.
  EXPECT_TRUE(
      ArriveInOrder([&] { return receiver.Sent(); },
                    {"UNLOGALL", "SET,NETWORK.MOUNTPOINT,Near_Mixed", "SET,NETWORK.MOUNTPOINTUSERPASS,survey|pass",
                     "SET,NETWORK.UPLOADGGA,5", "SET,NETWORK.RECONNECT", "GET,NETWORK.STATUS",
                     "SET,GPS.BASE.DIFF_TYPE,RTCM3", "LOG,BESTPOSB,ONTIME,1HZ"}));
  EXPECT_EQ(driver->NetworkStatus(), 418);
  // Connected to the caster with the table read: nothing to ask again.
  ClearAfterOutputs();
  EXPECT_EQ(driver->GetSourceTable(0), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"GET,NETWORK.STATUS"}));

  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_FALSE(driver->PollThreadRunning()) << "woken and joined";
  EXPECT_EQ(receiver.Sent(),
            (Lines{"SET,NETWORK.DISCONNECT", "GET,DEVICE.CUR_DATALINK", "SET,DEVICE.CUR_DATALINK,NO_DATALINK"}));
  EXPECT_EQ(driver->LinkState(), kLinkNone);
}

TEST_F(GeomaxReceiver, ALinkValueThatWouldChangeTheCommandIsRefusedBeforeAnythingIsSent) {
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  Connected();
  const struct {
    QByteArray structProfileG2::*field;
    QByteArray value;
  } cases[] = {{&structProfileG2::InternetPassword, "pass\r\nSET,DEVICE.POWEROFF"},
               {&structProfileG2::InternetAPN, "apn\x01"},
               {&structProfileG2::NTRIPIPAddress, "caster\"x"}};
  for (const auto& c : cases) {
    structProfileG2 kept = p;
    p.*c.field = c.value;
    EXPECT_FALSE(Task(kTaskStartRoverLink));
    EXPECT_EQ(host.error, CLoadStr(text::ModemLinkValueRefused));
    p = kept;
  }
  p.NTRIPPassword = "pa\nss";
  EXPECT_EQ(driver->ConnectMountpoint("Near", 2, 0), 0);
  p.NTRIPPassword = "pass";
  EXPECT_EQ(driver->ConnectMountpoint("Ne\"ar", 2, 0), 0);
  EXPECT_EQ(driver->ConnectMountpoint("Ne\tar", 2, 0), 0);
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](const QByteArray& line) {
    return line == "SET,NETWORK.DISCONNECT" || line.startsWith("GET,DEVICE.CUR_DATALINK") ||
           line == "SET,DEVICE.CUR_DATALINK,NO_DATALINK";
  })) << "only the stops of the failed links";
}

// --- The poll thread and the correction frames -------------------------------------------------------------

TEST_F(GeomaxReceiver, TheReferenceIsAskedForOnlyWhileADifferentialSolutionHasCorrections) {
  const struct {
    int solution, messages;
    bool asks;
  } cases[] = {{kSolutionAutonomous, 10, false}, {kSolutionRtkFixed, 4, false}, {kSolutionRtkFixed, 5, true},
               {kSolutionDgps, 5, true},         {kSolutionRtkFloat, 9, true},  {kSolutionSbas, 9, false}};
  for (const auto& c : cases) {
    G2Data data;
    data.position.solutionType = c.solution;
    data.correction.messageCount = c.messages;
    EXPECT_EQ(G2Geomax::WantsReferenceStation(data), c.asks) << c.solution << " " << c.messages;
  }
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 2;
  receiver.StartStreaming();
  Connected();
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  ASSERT_TRUE(driver->PollThreadRunning());
  // The receiver fixes with its link: after five messages the thread asks for the reference station.
  for (int k = 0; k < 1000 && Published().correction.stationId != "0042"; ++k) Clock::SleepFor(std::chrono::seconds(1));
  EXPECT_EQ(Published().correction.stationId, "0042");
  EXPECT_FALSE(receiver.SentStartingWith("LOG,REFSTATIONB,ONCE").empty());
  // The destructor wakes the thread and joins it.
  driver.reset();
}

TEST_F(GeomaxReceiver, CorrectionsGoOutInFramesTheReceiverTakes) {
  Connected();
  QByteArray corrections(70000, '\0');
  for (int k = 0; k < corrections.size(); ++k) corrections[k] = char(k * 7);
  EXPECT_EQ(driver->ForwardCorrections(corrections.constData(), int(corrections.size())), 1);
  for (int k = 0; k < 1000 && receiver.FramesTaken() < 2; ++k) Clock::SleepFor(std::chrono::milliseconds(100));
  EXPECT_EQ(receiver.FramesTaken(), 2);
  EXPECT_EQ(receiver.FramesDropped(), 0);
  EXPECT_EQ(receiver.Corrections(), corrections);
  // A frame whose CRC-32 does not hold is not taken.
  QByteArray damaged = G2Geomax::CorrectionFrame("\xD3\x00\x01\x3E", 4);
  damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01);
  driver->WritePort(damaged.constData(), int(damaged.size()));
  for (int k = 0; k < 1000 && receiver.FramesDropped() < 1; ++k) Clock::SleepFor(std::chrono::milliseconds(100));
  EXPECT_EQ(receiver.FramesDropped(), 1);
  EXPECT_EQ(receiver.Corrections(), corrections);
}
