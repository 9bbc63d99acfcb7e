// The newer Hemisphere driver against the scripted receiver: the firmware check and the set-up, outputs with
// the RTK poll thread, satellites, logging to the flash and to the SD card, and the correction link by every
// source, each as the receiver sees it on its port.
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/link_device.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "support/hemisphere_receiver.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

using namespace hemisphere_peer;

namespace {

class RawNotes : public DriverHost {
 public:
  void WriteRawNote(const QString& text) override {
    std::lock_guard lock(mutex);
    notes.push_back(text);
  }
  QStringList notes;
};

class Hemisphere2Receiver : public ScriptedReceiverTest<G2Hemisphere2, Receiver, RawNotes> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpReceiver(G2Hemisphere2::kRelayModel, 115200, 20));
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.app1 = "SBASRTKB";
      receiver.state.app2 = "RTKSBAS";
    }
    structProfileG2& p = config.m_Profile;
    p.AntennaHeight = 2.0;
    p.AntennaAPCL1 = 114.0;
    p.tolerances[0].SVMask = 10;
    p.CorrectionMsg = 2;
  }
  bool Connect(std::uint32_t model = G2Hemisphere2::kRelayModel) {
    config.m_Profile.GNSSModel = model;
    config.LoadModelRow(model);
    driver = std::make_unique<G2Hemisphere2>(&config, &host);
    driver->Port().SetPortMap(&map);
    return driver->RunConfigurationTask(kTaskOpenPort);
  }
  void Connected(std::uint32_t model = G2Hemisphere2::kRelayModel) {
    ASSERT_TRUE(Connect(model)) << host.error.toStdString();
    receiver.ClearRequests();
  }
  int StartLink(int mode, int kind = kLinkRover, structRadioSettings* settings = nullptr) {
    config.m_Profile.CorrectionMode = mode;
    driver->SetLinkKind(kind, settings);
    return driver->StartLink(kind, settings, 48.1, 11.5, 560.0, 7);
  }
  /// How often the modem's state was asked.
  long StatusQueries() const {
    const Lines sent = receiver.Sent();
    return std::count(sent.begin(), sent.end(), "$JRELAY,PORTC,$GSM,STATUS");
  }
  /// Waits, in program time, until `line` has been sent; false when it does not come within `limit`.
  bool WaitFor(const QByteArray& line, Clock::Duration limit) {
    const Clock::TimePoint end = Clock::Now() + limit;
    while (!Contains(receiver.Sent(), line))
      if (Clock::Now() > end)
        return false;
      else
        Clock::SleepFor(std::chrono::milliseconds(100));
    return true;
  }
};

}  // namespace

// --- Set-up --------------------------------------------------------------------------------------------

TEST_F(Hemisphere2Receiver, TheRelayModelSwitchesToItsApplicationThenSetsItselfUp) {
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(
      sent, {"$JOFF", "$JAPP", "$JAPP,1", "$JSHOW,THISPORT", "$JMODE,GPSONLY,NO", "$JMASK,10",
             "$JRELAY,PORTC,$POWERSTATE,GSM,OFF", "$JRELAY,PORTC,$POWERSTATE", "$JRELAY,PORTC,$POWERSTATE,UHFRADIO,OFF",
             "$JRELAY,PORTC,$GSM,MOUNTSELECT,MANUAL", "$JNP,7", "$JRTK,12,1", "$JAGE,300", "$JBAUD,115200,SAVE",
             "$JMODE,BASE,NO", "$JBIN,1,1", "$JASC,GPGST,1", "$JASC,GPGGA,1", "$JASC,GNGSA,1"}));
  EXPECT_FALSE(Contains(sent, "$JDIFF,RTK")) << "no corrections";
  EXPECT_GE(receiver.TimeOf("$JSHOW,THISPORT") - receiver.TimeOf("$JAPP,1"), std::chrono::seconds(3));
  EXPECT_EQ(driver->ThisPort(), "PORTA");
  EXPECT_TRUE(driver->PollThreadRunning()) << "RTCM 3 brings the reference station's position";

  // Its position comes as binary message 1, reduced to the ground mark.
  BinPosition p;
  receiver.Push(BinMessage1(p));
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  G2Data data;
  ASSERT_TRUE(driver->GetData(data));
  EXPECT_NEAR(data.position.geodetic.height, 592.3 - 2.114, 1e-4);
}

TEST_F(Hemisphere2Receiver, ARunningApplicationAndABluetoothPortSetUpWithoutSwitchOrSave) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.app1 = "RTKSBAS";
    receiver.state.number1 = 1;
    receiver.state.app2 = "RTK";
    receiver.state.number2 = 2;
    receiver.state.thisPort = "BTPORT";
  }
  ASSERT_TRUE(Connect(G2Hemisphere2::kForwardingModel)) << host.error.toStdString();
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(Contains(sent, "$JBAUD,115200"));
  for (const QByteArray& line : sent) {
    EXPECT_FALSE(line.startsWith("$JAPP,")) << line.toStdString();
    EXPECT_FALSE(line.startsWith("$JRELAY,PORTC,$POWERSTATE")) << "no modules behind port C";
  }
  EXPECT_LT(receiver.TimeOf("$JSHOW,THISPORT") - receiver.TimeOf("$JAPP"), std::chrono::seconds(3));
}

TEST_F(Hemisphere2Receiver, AReceiverWithoutTheApplicationIsNotConnectedAndTheUserIsTold) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.app2 = "RTK";
  }
  EXPECT_FALSE(Connect());
  ASSERT_EQ(host.notices.size(), 1);
  EXPECT_EQ(host.notices[0], QString::fromLatin1(G2Hemisphere2::kFirmwareCaption) + ": " +
                                 QString::fromLatin1(G2Hemisphere2::kFirmwareText));
  EXPECT_FALSE(Contains(receiver.Sent(), "$JSHOW,THISPORT"));
}

TEST_F(Hemisphere2Receiver, ASetUpCommandTheReceiverDoesNotTakeIsNotTakenForSuccess) {
  const struct {
    const char* command;
    bool failedReply;  ///< answered "FAILED" rather than not at all
    bool connects;     ///< an output refused is told, and the receiver stays connected
  } cases[] = {{"$JSHOW", false, false},    {"$JMODE", false, false}, {"$JMASK", false, false}, {"$JNP", false, false},
               {"$JRTK,12,1", true, false}, {"$JAGE", false, false},  {"$JBAUD", false, false}, {"$JBIN", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    {
      std::lock_guard lock(receiver.stateLock);
      receiver.state.refused.clear();
      receiver.state.failing.clear();
      (c.failedReply ? receiver.state.failing : receiver.state.refused).insert(c.command);
    }
    host.notices.clear();
    EXPECT_EQ(Connect(), c.connects);
    EXPECT_TRUE(NotSetUpNotice(host.notices, c.command));
    driver.reset();
  }
}

TEST_F(Hemisphere2Receiver, AReferenceReceiverCantChooseRtcm2AndSendsNoRoverCorrections) {
  host.kind = kRoleReference;
  config.m_Profile.GNSSMode = kRoleReference;
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  EXPECT_EQ(config.m_Model.formatMask & 1, 0u);
  EXPECT_FALSE(Contains(receiver.Sent(), "$JMODE,BASE,NO"));
  EXPECT_EQ(driver->GetLinkInfoMask(), 0);
}

TEST_F(Hemisphere2Receiver, SmallCommands) {
  Connected();
  EXPECT_TRUE(driver->SetElevationMask(61)) << "ignored";
  EXPECT_EQ(driver->SetStaticInit(1), 1);
  EXPECT_EQ(driver->SetGlonass(0), 1);
  EXPECT_EQ(driver->IsGlonassOn(), 0);
  EXPECT_EQ(driver->ResetRtk(), 1);
  G2DataPosGeod seed;
  seed.latitude = 48.1;
  seed.longitude = 11.5;
  seed.height = 560.0;
  EXPECT_EQ(driver->SetSeedPosition(seed, 1), 1);
  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  EXPECT_EQ(driver->QueryLinkStatus(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"$JHP,STATIC,NO", "$JMODE,GPSONLY,YES", "$JRTK,12,FLUSH",
                                    "$JHP,SEED,48.100000000,11.500000000,562.114", "$JI", "$JT"}));
  double latitude = 0, longitude = 0, height = 0;
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, height), 1);
  EXPECT_DOUBLE_EQ(latitude, 48.1);
  EXPECT_DOUBLE_EQ(height, 560.0);
  // Corrections from the handheld's internet link go out with CR LF.
  receiver.ClearRequests();
  EXPECT_EQ(driver->ForwardCorrections("\xD3\x00\x13RTCM3", 8), 1);
  EXPECT_EQ(driver->ForwardCorrections(nullptr, 8), 0);
  EXPECT_TRUE(WaitFor(QByteArray("\xD3\x00\x13RTCM3", 8), std::chrono::seconds(5)));
}

TEST_F(Hemisphere2Receiver, SatellitesAreAskedGroupByGroupAndAnsweredByTheGlonassGroup) {
  Connected();
  receiver.Push(Sentence("GNGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7") + Sentence("GNGSA,A,3,70,,,,,,,,,,,,2.1,1.2,1.7") +
                Gst());
  // Both GSA sentences of the epoch have come once GST, behind them, has.
  for (G2Data data; !(driver->GetData(data) && data.position.geodetic.sigmaHeight > 0);)
    Clock::SleepFor(std::chrono::milliseconds(100));
  EXPECT_EQ(driver->RequestSatellites(0), 1);
  EXPECT_TRUE(ArriveInOrder([&] { return receiver.Sent(); },
                            {"$JASC,GPGSV,1", "$JASC,GLGSV,1", "$JASC,GPGSV,0", "$JASC,GLGSV,0"}));
  G2Data data;
  ASSERT_TRUE(driver->GetData(data));
  EXPECT_EQ(data.satellites.GetCount(), 7);
}

// --- The poll thread -------------------------------------------------------------------------------------

TEST_F(Hemisphere2Receiver, TheReferencePositionIsPolledWhileAnRtkSolutionRunsAndTheOutputsAreOn) {
  Connected();
  ASSERT_TRUE(driver->PollThreadRunning());
  EXPECT_EQ(driver->StartRtkPollThread(), 0) << "runs already";
  receiver.Push(Gga(5));
  ASSERT_TRUE(WaitFor("$JRTK,17", std::chrono::minutes(2)));
  Clock::SetSpeed(100);
  driver->StopOutputs();
  receiver.ClearRequests();
  Clock::SleepFor(std::chrono::seconds(70));
  EXPECT_FALSE(Contains(receiver.Sent(), "$JRTK,17")) << "paused with the outputs";
  driver->StartOutputs();
  EXPECT_TRUE(WaitFor("$JRTK,17", std::chrono::minutes(2)));
  EXPECT_EQ(driver->StopRtkPollThread(), 1);
  EXPECT_FALSE(driver->PollThreadRunning());
}

// --- Logging ---------------------------------------------------------------------------------------------

TEST_F(Hemisphere2Receiver, TheRelayModelLogsToItsSdCard) {
  Connected();
  EXPECT_EQ(driver->QueryStorage(nullptr), 0) << "no medium asked for yet";
  EXPECT_TRUE(receiver.Sent().empty());
  ASSERT_EQ(driver->StartRawLogging(QStringLiteral("LOG001"), 200), 1);
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"$JRELAY,PORTC,$JSD,FILE,NAME,LOG001.bin,APPEND", "$JRELAY,PORTC,$JSD,FILE,OPEN",
       "$JRELAY,PORTM,$JSITERECORD,AntHt(APC)=2.114m\\n", "$JI,REPLYPORTM", "$JT,REPLYPORTM", "$JK,REPLYPORTM",
       "$JAPP,REPLYPORTM", "$JSHOW,REPLYPORTM", "$JMODES,REPLYPORTM", "$JRELAY,PORTC,$JASC,GPGGA,5.0,PORTM",
       "$JRELAY,PORTC,$JBIN,94,5.0,PORTM", "$JRELAY,PORTC,$JBIN,95,5.0,PORTM", "$JRELAY,PORTC,$JBIN,76,5.0,PORTM",
       "$JRELAY,PORTC,$JBIN,65,5.0,PORTM", "$JRELAY,PORTC,$JBIN,66,5.0,PORTM", "$JRELAY,PORTC,$JSD,QUERYCONNECT"}));
  ASSERT_EQ(host.notes.size(), 1);
  EXPECT_EQ(host.notes[0], "GNSS Raw Data Logging Started: File=LOG001.bin,Rate=200mSec");
  EXPECT_EQ(driver->GetRawLogFileName(), "LOG001.bin");
  EXPECT_EQ(driver->QueryStorage(nullptr), 1);
  EXPECT_EQ(driver->ListFiles(nullptr), 1);
  G2Data data;
  ASSERT_TRUE(driver->GetData(data));
  ASSERT_EQ(data.files.GetCount(), 2);
  EXPECT_EQ(data.files.freeKB, 1024);
  EXPECT_EQ(data.files.GetAt(1)->name, "LOG001.BIN");
  EXPECT_EQ(data.files.GetAt(1)->current, 1);

  receiver.ClearRequests();
  EXPECT_EQ(driver->StopRawLogging(QStringLiteral("LOG001.bin")), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"$JOFF,PORTM", "$JSD,FILE,CLOSE"}));
  EXPECT_EQ(host.notes.back(), "GNSS Raw Data Logging Stopped: File=LOG001.bin");
  QString file;
  EXPECT_EQ(driver->QueryLoggingStatus(file), 1);
  EXPECT_TRUE(file.isEmpty()) << "the file was closed";
}

TEST_F(Hemisphere2Receiver, TheFlashModelLogsAtOnePerSecondAndAFailedStartClosesTheFile) {
  Connected(G2Hemisphere2::kForwardingModel);
  ASSERT_EQ(driver->StartLogging("LOG001", 1000), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(),
                      {"$JFLASH,FILE,NAME,LOG001.bin,APPEND", "$JRELAY,PORTT,$JSITERECORD,AntHt(APC)=2.114m\\n",
                       "$JMODES,REPLYPORTT", "$JRELAY,PORTC,$JBIN,66,1.0,PORTT"}));
  EXPECT_FALSE(Contains(receiver.Sent(), "$JFLASH,FILE,OPEN"));
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLogging(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"$JOFF,PORTT", "$JFLASH,FILE,CLOSE"}));

  receiver.ClearRequests();
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"$JRELAY,PORTC,$JBIN,76,1.0,PORTT"};
  }
  EXPECT_EQ(driver->StartLogging("LOG002", 1000), 0);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JOFF,PORTT", "$JFLASH,FILE,CLOSE", "$JFLASH,QUERYCONNECT"}));
  EXPECT_TRUE(host.notices.contains(CLoadStr(text::RawLoggingTitle) + ": " + CLoadStr(text::LoggingNotStarted)));

  // A name that would change the command is refused before anything is sent.
  receiver.ClearRequests();
  for (const QByteArray& name : {QByteArray("LOG\r003"), QByteArray("LOG\"003"), QByteArray("LOG,003"), QByteArray()})
    EXPECT_EQ(driver->StartLogging(name, 1000), 0);
  EXPECT_TRUE(receiver.Sent().empty());
}

TEST_F(Hemisphere2Receiver, WithoutAMediumTheLoggingStatusSaysSo) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.mediumConnected = false;
  }
  Connected();
  QString file;
  EXPECT_EQ(driver->QueryLoggingStatus(file), 0);
  EXPECT_EQ(file, "<<no-sd-card>>");
  EXPECT_EQ(driver->QueryStorage(nullptr), 0);
}

// --- The correction link ----------------------------------------------------------------------------------

TEST_F(Hemisphere2Receiver, NtripThroughTheReceiversModemWithTheRelayedSourceTable) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.MobileMode = 8;
  p.InternetAPN = "internet";
  p.NTRIPIPAddress = "caster.example";
  p.NTRIPPort = 2101;
  ASSERT_EQ(StartLink(8), 1) << host.error.toStdString();
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"$JOFF", "$JDIFFX,INCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR",
                                "$JDIFFX,EXCLUDE,OMNIHP,OMNIVBS,SBAS", "$JRELAY,PORTC,$POWERSTATE,GSM,ON",
                                "$JRELAY,PORTC,$APNCFG,internet", "$JMODE,BASE,NO", "$JDIFF,RTK", "$JBIN,1,1"}));
  EXPECT_GE(receiver.TimeOf("$JRELAY,PORTC,$APNCFG,internet") - receiver.TimeOf("$JRELAY,PORTC,$POWERSTATE,GSM,ON"),
            std::chrono::seconds(2));
  ASSERT_EQ(driver->GetSourceTable(0), 1);
  ASSERT_EQ(driver->SourceTable().GetCount(), 2);
  EXPECT_EQ(driver->SourceTable().GetAt(1)->mountpoint, "far");

  // No user: the mountpoint's configuration goes without credentials, and the modem is asked until it connects.
  receiver.ClearRequests();
  ASSERT_EQ(driver->ConnectMountpoint("far", 2, 1), 1);
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(
      InOrder(sent, {"$JOFF", "$JRELAY,PORTC,$GSM,STATUS", "$JRELAY,PORTC,$GSMCFG,NTRIP,caster.example,2101,far",
                     "$JRELAY,PORTC,$GSM,STATUS", "$JMODE,BASE,NO", "$JBIN,1,1"}));
  EXPECT_EQ(StatusQueries(), 4);
  EXPECT_EQ(driver->GsmStatus(), (std::array<int, 3>{24, 8, 0}));

  // A modem error ends the wait at once.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.gsmError = 3;
    receiver.state.gsmRounds = 30;
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("far", 2, 1), 0);
  EXPECT_EQ(StatusQueries(), 2);

  // Values that would change the commands are refused before anything is sent.
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("far\r\n$JRESET", 2, 1), 0);
  EXPECT_EQ(driver->ConnectMountpoint("far\"x", 2, 1), 0);
  p.NTRIPPassword = "se\x01cret";
  p.NTRIPUsername = "crew";
  EXPECT_EQ(driver->ConnectMountpoint("far", 2, 1), 0);
  p.InternetAPN = "inter\nnet";
  EXPECT_EQ(StartLink(8), 0);
  EXPECT_EQ(receiver.Sent(),
            (Lines{"$JOFF", "$JASC,PSAT,RTKSTAT,1", "$JBIN,1,1", "$JASC,GPGST,1", "$JASC,GPGGA,1", "$JASC,GNGSA,1"}))
      << "only the outputs, stopped and restarted";
}

TEST_F(Hemisphere2Receiver, ADirectConnectionThroughTheModemWaitsUntilItConnects) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.gsmStartState = 20;  // registered already: 20 tries
  }
  Connected();
  structProfileG2& p = config.m_Profile;
  p.MobileMode = 4;
  p.InternetAPN = "internet";
  p.InternetUsername = "crew";
  p.InternetPassword = "pw";
  p.NetworkIPAddress = "10.0.0.6";
  p.NetworkPort = 2102;
  ASSERT_EQ(StartLink(8), 1) << host.error.toStdString();
  EXPECT_TRUE(InOrder(receiver.Sent(),
                      {"$JRELAY,PORTC,$APNCFG,internet,crew,pw", "$JRELAY,PORTC,$GSM,STATUS",
                       "$JRELAY,PORTC,$GSMCFG,DIRECT,10.0.0.6,2102", "$JRELAY,PORTC,$GSM,STATUS", "$JMODE,BASE,NO"}));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::OpeningServerConnection)));
  // A modem that never connects fails after its 20 tries.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.gsmRounds = 100;
  }
  receiver.ClearRequests();
  EXPECT_EQ(StartLink(8), 0);
  EXPECT_EQ(StatusQueries(), 21);
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
}

TEST_F(Hemisphere2Receiver, TheInternalRadioIsPoweredReadAndWritten) {
  Connected();
  config.m_Profile.RadioModel = 0x400000;
  ASSERT_EQ(StartLink(4), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(),
                      {"$JDIFFX,INCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR", "$JHP,MODE,IGNORECONV,YES", "$JHP,LIMIT,0.0",
                       "$JDIFF,RTK", "$JRELAY,PORTC,$POWERSTATE", "$JRELAY,PORTC,$POWERSTATE,UHFRADIO,ON",
                       "$JRELAY,PORTC,$JRADIO,VERSION", "$JMODE,BASE,NO"}));
  receiver.ClearRequests();
  structRadioSettings radio;
  ASSERT_EQ(StartLink(4, kLinkReadRadio, &radio), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JRELAY,PORTC,$JRADIO,VERSION", "$JRELAY,PORTC,$JRADIO,MODES",
                                        "$JRELAY,PORTC,$JRADIO,POWER", "$JRELAY,PORTC,$JRADIO,FREQUENCY"}));
  EXPECT_EQ(radio.band, 400);
  EXPECT_EQ(radio.protocolCount, 2);
  EXPECT_EQ(radio.power, 501);
  EXPECT_DOUBLE_EQ(radio.frequency, 458.125);
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingReceiverRadio)));

  // Written back as read: the power to the nearest dBm; a frequency chosen from the page's list is in Hz.
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(4, kLinkWriteRadio, &radio), 1);
  radio.frequency = 460250000;
  radio.power = 1000;
  ASSERT_EQ(StartLink(4, kLinkWriteRadio, &radio), 1);
  radio.band = 900;
  radio.channel = 12;
  ASSERT_EQ(StartLink(4, kLinkWriteRadio, &radio), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"$JRELAY,PORTC,$JRADIO,POWER,27", "$JRELAY,PORTC,$JRADIO,FREQUENCY,458.125000.12.5",
                                "$JRELAY,PORTC,$JRADIO,POWER,30", "$JRELAY,PORTC,$JRADIO,FREQUENCY,460.250000.12.5",
                                "$JRELAY,PORTC,$JRADIO,CHANNEL,12"}));

  // Another radio model sets nothing up: straight to the rover's corrections.
  config.m_Profile.RadioModel = 8;
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(4), 1);
  for (const QByteArray& line : receiver.Sent()) EXPECT_FALSE(line.contains("RADIO")) << line.toStdString();
  EXPECT_TRUE(Contains(receiver.Sent(), "$JMODE,BASE,NO"));

  // The relay model powers its modules off when the link stops.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JRELAY,PORTC,$POWERSTATE,GSM,OFF", "$JRELAY,PORTC,$POWERSTATE,UHFRADIO,OFF",
                                        "$JDIFF,NONE", "$JMODE,BASE,NO"}));
  EXPECT_FALSE(driver->PollThreadRunning());
  EXPECT_EQ(driver->LinkState(), kLinkNone);
}

TEST_F(Hemisphere2Receiver, ARadioReadWhoseWindowClosedWritesNothingOfItsCallers) {
  Connected();
  config.m_Profile.CorrectionMode = 4;
  config.m_Profile.RadioModel = 0x400000;
  // The window closes at once and the read runs on: every reply of the radio comes after its caller gave
  // up, and the caller's settings may be gone by then.
  structRadioSettings callers;
  callers.power = 7;
  host.closeAtOnce = true;
  driver->SetLinkKind(kLinkReadRadio, &callers);
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartReferenceLink));
  driver.reset();  // waits for the read to end
  ASSERT_TRUE(Contains(receiver.Sent(), "$JRELAY,PORTC,$JRADIO,FREQUENCY")) << "the radio was read";
  EXPECT_EQ(callers.band, 0);
  EXPECT_EQ(callers.power, 7);
  EXPECT_EQ(callers.protocolCount, 0);
  EXPECT_DOUBLE_EQ(callers.frequency, 0);

  // A read that ends while its window is up hands what it read to its caller.
  host.closeAtOnce = false;
  Connected();
  driver->SetLinkKind(kLinkReadRadio, &callers);
  ASSERT_TRUE(driver->RunConfigurationTask(kTaskStartReferenceLink)) << host.error.toStdString();
  EXPECT_EQ(callers.band, 400);
  EXPECT_EQ(callers.power, 501);
  EXPECT_EQ(callers.protocolCount, 2);
  EXPECT_DOUBLE_EQ(callers.frequency, 458.125);
}

TEST_F(Hemisphere2Receiver, SbasAndTheLBandServiceWithItsIncludeAndExcludeLists) {
  Connected();
  ASSERT_EQ(StartLink(16), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"$JDIFFX,INCLUDE,SBAS", "$JDIFFX,EXCLUDE,OMNIHP,OMNIVBS,RTCM3,RTCM2,EDIF,ROX,DFX,CMR",
                                "$JDIFF,WAAS", "$JASC,PSAT,RTKSTAT,1"}));
  config.m_Profile.OmniStarMode = 1;
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(32), 1);
  Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(
      sent, {"$JBOOT,OMNI", "$JDIFFX,EXCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR,SBAS,OMNIVBS,OMNIHP",
             "$JHP,MODE,IGNORECONV,NO", "$JHP,LIMIT,0.0", "$JDIFF,LBAND", "$JHP,MODE,AUTOSEED,YES", "$JASC,D1,1"}));
  for (const QByteArray& line : sent) EXPECT_FALSE(line.startsWith("$JDIFFX,INCLUDE")) << "no service included";
  config.m_Profile.OmniStarMode = 2 | 4;
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(32), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(),
                      {"$JDIFFX,INCLUDE,OMNIVBS,OMNIHP", "$JDIFFX,EXCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR,SBAS"}));

  // The beam: read, then written back, or left to the receiver.
  receiver.ClearRequests();
  structRadioSettings beam;
  ASSERT_EQ(StartLink(32, kLinkReadRadio, &beam), 1);
  EXPECT_DOUBLE_EQ(beam.frequency, 1551489000.0);
  EXPECT_EQ(beam.linkRate, 1200);
  ASSERT_EQ(StartLink(32, kLinkWriteRadio, &beam), 1);
  beam.frequency = 0;
  ASSERT_EQ(StartLink(32, kLinkWriteRadio, &beam), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JLBEAM", "$JFREQ", "$JFREQ,1551489.0,1200", "$JFREQ,0"}));
}

TEST_F(Hemisphere2Receiver, AReferenceSendsItsPhaseCentreInNineDecimalsAndRefusesAMissingFormat) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 38400;
  ASSERT_EQ(StartLink(2, kLinkReference), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"$JDIFFX,INCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR", "$JHP,LIMIT,0.0", "$JDIFF,PORTB",
                                "$JBAUD,38400,PORTB", "$JMODE,BASE,YES", "$JRTK,28,7",
                                "$JRTK,1,48.100000000,11.500000000,562.114", "$JASC,RTCM3,1,OTHER", "$JRTK,5,1"}));
  p.CorrectionMsg = 0;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartBaseOutput(48.1, 11.5, 560.0, -1), 0);
  EXPECT_EQ(receiver.Sent(), (Lines{"$JMODE,BASE,YES", "$JRTK,28,0", "$JRTK,1,48.100000000,11.500000000,562.114"}));
  p.CorrectionMsg = 16;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartBaseOutput(48.1, 11.5, 560.0, 1), 0);
  EXPECT_TRUE(receiver.Sent().empty());
  // The base's corrections go out through the internal radio with the format's word.
  p.CorrectionMsg = 1024;
  p.CorrectionMode = 4;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartBaseOutput(48.1, 11.5, 560.0, 1), 1);
  EXPECT_TRUE(Contains(receiver.Sent(), "$JRELAY,PORTC,$JRADIO,BASEOUTPUT,ROX"));
}

TEST_F(Hemisphere2Receiver, ARoverWithRtcm2CorrectionsPollsNoReferencePosition) {
  config.m_Profile.CorrectionMsg = 1;
  Connected();
  EXPECT_FALSE(driver->PollThreadRunning());
  config.m_Profile.CorrectionMsg = 4;
  EXPECT_EQ(driver->SetRoverCorrections(-1), 1);
  EXPECT_TRUE(driver->PollThreadRunning());
}

TEST_F(Hemisphere2Receiver, TheHandheldsInternetLinkForwardsOrWritesTheCorrections) {
  LoopbackCaster caster([](const QByteArray& request, int) {
    if (request.startsWith("GET / "))
      return LoopbackCaster::Answer{{"SOURCETABLE 200 OK\r\n\r\nSTR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;"
                                     "1;0;s;none;B;N;9600;\r\nENDSOURCETABLE\r\n"},
                                    false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n\r\n", "\xD3\x01\x13RTCM3"}, true};
  });
  Connected(G2Hemisphere2::kForwardingModel);
  structProfileG2& p = config.m_Profile;
  p.InternetMode = kModeNtripClient;
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = std::uint16_t(caster.Port());
  ASSERT_EQ(StartLink(1024), 1) << host.error.toStdString();
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JDIFF,RTK", "$JDIFF,THIS"}));
  EXPECT_EQ(driver->Internet().m_nRouting, kRouteForward);
  EXPECT_EQ(driver->SourceTable().GetCount(), 1);
  ASSERT_EQ(driver->ConnectMountpoint("Near", 2, 0), 1);
  // The caster's corrections reach the receiver with CR LF behind them.
  EXPECT_TRUE(WaitFor("\xD3\x01\x13RTCM3", std::chrono::minutes(1))) << host.error.toStdString();
  EXPECT_EQ(driver->StopLink(), 1);
}
