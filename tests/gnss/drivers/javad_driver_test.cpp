// The Javad driver against the scripted receiver: set-up, commands, logging and events, the correction link
// of each kind, the rover's formats and the base output, each as the receiver sees it on its port.
#include "gnss/drivers/javad_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "support/javad_receiver.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"
#include "support/scripted_peer.h"

#include <gtest/gtest.h>

namespace {

/// Waits for `done`; the guard only keeps a broken driver from hanging the test.
template <typename Condition>
bool RunFor(Condition done) {
  for (int k = 0; k < 3000 && !done(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

class JavadReceiver : public ScriptedReceiverTest<G2Javad, javad_peer::Receiver> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpReceiver(0x80001, 115200));
    structProfileG2& p = config.m_Profile;
    p.AntennaModel = "User Defined";
    p.AntennaDesc = "User Defined";
    p.AntennaHeight = 1.8;
    p.AntennaAPCL1 = 100;
  }
  /// A rover link of `mode` on `port`.
  int RoverLink(int mode, int port = 0) {
    config.m_Profile.CorrectionMode = mode;
    config.m_Profile.correctionPort.Port = port;
    receiver.ClearRequests();
    return driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0);
  }
};

}  // namespace

// --- Set-up and commands -----------------------------------------------------------------------------------

TEST_F(JavadReceiver, ConnectsInItsOrderWithLinesEndedByLfCrAndShowsItsPositions) {
  config.m_Profile.tolerances[0].SVMask = 12;
  config.m_Profile.tolerances[0].Solution = 32;
  receiver.StartStreaming();
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  const Lines sent = receiver.Sent();
  const QByteArray height = QByteArray::fromStdString(Sprintf("%.3f", config.ReduceAntennaHeight(1)));
  EXPECT_TRUE(InOrder(
      sent, {"QUIT", "%req%print,/par/rcv:on", "%ack%dm,/cur/term", "%ack%set,/par/pos/minsnr,30",
             "%ack%set,/par/pos/datum/cur,W84", "%ack%set,/par/nmea/gp,off", "%req%print,/par/opts:on",
             "%ack%set,/par/lock/glo/fcn,{y,y,y,y,y,y,y,y,y,y,y,y,y,y,y,y,y,y,y,y}", "%ack%set,/par/pos/pd/dyn,1",
             "%ack%set,/par/ref/ant/offs,{0,0," + height + "}", "%ack%set,/par/ref/ant/arpoffs,{0,0,1.800}",
             "%ack%set,/par/pos/elm,12", "%ack%set,/par/out/elm/cur/log,12", "%ack%set,/par/out/elm/cur/term,12",
             "%ack%set,/par/pos/mode/cur,cd"}));
  EXPECT_TRUE(receiver.Raw().startsWith("QUIT\n\r%req%print,/par/rcv:on\n\r"));
  EXPECT_EQ(driver->GetElevationMask(), 12);
  EXPECT_EQ(driver->IsGlonassCapable(), 1);

  // The manager starts the outputs; the receiver's messages then bring the positions.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartOutputs(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"%ack%em,/cur/term,/msg/jps/DL:1", "%ack%em,/cur/term,/msg/jps/AB:1",
                                    "%ack%em,/cur/term,/msg/jps/AP:1", "%ack%em,/cur/term,/msg/jps/NP:1"}));
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  G2Data data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionAutonomous);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
  EXPECT_EQ(data.satellites.satellitesUsed, 14);
  EXPECT_EQ(driver->QueryLinkStatus(), 1);
  EXPECT_EQ(receiver.SentStartingWith("%req%print,/par/pos/pd/ref/pos/geo").size(), 1U);

  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  data = Published();
  EXPECT_EQ(data.hardware.identityTexts[0], "00456");
  EXPECT_EQ(data.hardware.identityTexts[2], "3.5.2 Jan,14,2014");
  EXPECT_EQ(data.hardware.powerTexts[2], "12.1V");

  EXPECT_EQ(driver->StopOutputs(), 1);
  EXPECT_EQ(driver->QueryLinkStatus(), 1) << "without outputs nothing is asked";
  EXPECT_EQ(receiver.SentStartingWith("%req%print,/par/pos/pd/ref/pos/geo").size(), 1U);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.sendsGnGsa = true;
  }
  EXPECT_EQ(driver->RequestSatellites(0), 1);
  data = Published();
  EXPECT_EQ(data.satellites.GetCount(), 7);

  receiver.ClearRequests();
  EXPECT_EQ(driver->Shutdown(1), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"%ack%dm,/cur/term", "%ack%set,/par/power,off"}));
}

TEST_F(JavadReceiver, ASilentReceiverIsNotIdentified) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.silent = true;
  }
  driver = std::make_unique<G2Javad>(&config, &host);
  driver->Port().SetPortMap(&map);
  EXPECT_FALSE(driver->RunConfigurationTask(kTaskOpenPort));
  EXPECT_EQ(receiver.SentStartingWith("%req%print,/par/rcv:on").size(), 1U) << "one request, one wait";
}

TEST_F(JavadReceiver, CommandsOfTheSlots) {
  Connected();
  const struct {
    std::function<int()> slot;
    Lines sent;
  } cases[] = {
      {[&] { return driver->SetGlonass(0); }, {"%ack%set,/par/lock/glo/fcn,{n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n}"}},
      {[&] { return driver->SetDynamics(0, 1); }, {"%ack%set,/par/pos/pd/dyn,0"}},
      {[&] { return driver->ResetReceiver(); }, {"%ack%set,/par/reset,yes"}},
      {[&] { return driver->ClearBaseMode(); }, {"%ack%set,/par/base/mode/,off", "%ack%set,/par/rover/mode/,off"}},
      {[&] { return driver->ResetRtk(); }, {"%ack%set,/par/pos/filt/reset,on", "%ack%set,/par/pos/pd/reset,on"}},
      {[&] { return driver->QueryStorage(nullptr); }, {"%req%print,/par/dev/blk/a:on"}},
      {[&] { return driver->DeleteFiles("*", 3); }, {"%ack%remove,/log/"}},
      {[&] { return driver->DeleteFiles("/log/LOG000", 0); }, {"%ack%remove,/log/LOG000"}},
  };
  for (const auto& c : cases) {
    receiver.ClearRequests();
    EXPECT_EQ(c.slot(), 1) << c.sent.front().toStdString();
    EXPECT_EQ(receiver.Sent(), c.sent);
  }
  EXPECT_EQ(driver->IsGlonassOn(), 0);
  EXPECT_EQ(driver->SetDynamics(1, 0), 0) << "only the second flag 1 sends";
  EXPECT_EQ(Published().files.totalKB, 10000);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"set,/par/pos/elm"};
  }
  EXPECT_FALSE(driver->SetElevationMask(7));
  EXPECT_NE(driver->GetElevationMask(), 7);
}

TEST_F(JavadReceiver, LoggingIntoTheReceiversMemoryAndTheOccupationEvents) {
  Connected();
  EXPECT_EQ(driver->StartLogging("LOG001", 1000), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"%ack%create,/log/LOG001", "%ack%em,/cur/log,/msg/def:1.000000"}));
  QString current;
  EXPECT_EQ(driver->QueryLoggingStatus(current), 1);
  EXPECT_EQ(current, "LOG001");
  EXPECT_TRUE(receiver.MessagesOn()) << "the listing restarts the outputs";
  const G2Data data = Published();
  ASSERT_EQ(data.files.GetCount(), 2);
  EXPECT_EQ(data.files.GetAt(0)->sizeKB, 5);

  receiver.ClearRequests();
  EXPECT_EQ(driver->MarkEvent(0, "P1 \"north\"", "fence\r\npost"), 1);
  EXPECT_EQ(driver->MarkEvent(1, "P1", ""), 1);
  EXPECT_EQ(driver->MarkEvent(2, "P2", ""), 1);
  EXPECT_EQ(driver->MarkEvent(7, "P3", ""), 1);
  const QByteArray height = QByteArray::fromStdString(Sprintf("%.3f", config.ReduceAntennaHeight(1)));
  EXPECT_EQ(receiver.Sent(),
            (Lines{"%ack%event,\"_SIT=P1  north \"", "%ack%event,\"_DSC=fence  post\"",
                   "%ack%event,\"_ANT=USER_DEFINED        \"", "%ack%event,\"_ANH=" + height + "\"",
                   "%ack%event,\"_DYN=STATIC\"", "%ack%event,\"_SAV=P1\"", "%ack%event,\"_DYN=DYNAMIC\"",
                   "%ack%event,\"_CAN=P2\"", "%ack%event,\"_DYN=DYNAMIC\""}));

  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLogging(), 1);
  EXPECT_EQ(driver->QueryLoggingStatus(current), 1);
  EXPECT_TRUE(current.isEmpty());
  // A file name that would change the command is refused before anything is sent.
  receiver.ClearRequests();
  for (const QByteArray& name : {QByteArray("a\"b"), QByteArray("a\n\rQUIT"), QByteArray("x\x01")}) {
    EXPECT_EQ(driver->StartLogging(name, 1000), 0);
    EXPECT_EQ(driver->DeleteFiles(name, 0), 0);
  }
  EXPECT_TRUE(receiver.Sent().empty());
}

TEST_F(JavadReceiver, DisconnectingEndsALinkTaskStillWaitingForTheReceiver) {
  Connected();
  config.m_Profile.CorrectionMode = 8;
  config.m_Profile.MobileMode = 8;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.silent = true;
  }
  host.closeAtOnce = true;  // the user closed the wait window: the task runs on
  driver->SetLinkKind(kLinkRover);
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink));
  driver.reset();
  // The modem's polls (25 and 75 of them) stopped with the driver.
  EXPECT_LT(receiver.Sent().size(), 10U);
}

// --- The correction link -----------------------------------------------------------------------------------

TEST_F(JavadReceiver, SerialAndRadioLinksSetThePortAndTheRoverFormat) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.correctionPort.Baud = 38400;
  p.correctionPort.Parity = 2;
  p.CorrectionFlow = 2;
  p.CorrectionMsg = 2;
  EXPECT_EQ(RoverLink(2, 1), 1);
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"%ack%dm,/cur/term", "%ack%set,/par/dev/ser/b/rate,38400", "%ack%set,/par/dev/ser/b/bits,8",
       "%ack%set,/par/dev/ser/b/stops,1", "%ack%set,/par/dev/ser/b/parity,even", "%ack%set,/par/dev/ser/b/rtscts,on",
       "%ack%set,/par/base/mode/,off", "%ack%set,/par/rtcm/rover/ver,v2.3", "%ack%set,/par/dev/tcpcl/a/imode,none",
       "%ack%set,/par/dev/ser/b/imode,rtcm3", "%ack%em,/cur/term,/msg/jps/NP:1"}));
  EXPECT_EQ(receiver.Sent().size(), 1U + 5U + 1U + 39U + 1U + 4U);
  EXPECT_EQ(driver->LinkState(), kLinkStarted);

  // An external radio on port A: the receiver's echo is set up and undone; ports 0 and 3 are both "a".
  p.RadioModel = 8;
  p.correctionPort.Parity = 0;
  p.CorrectionFlow = 0;
  p.CorrectionMsg = 4;
  for (const int port : {0, 3}) {
    EXPECT_EQ(RoverLink(4, port), 1);
    EXPECT_TRUE(
        InOrder(receiver.Sent(), {"%ack%set,/par/dev/ser/a/parity,N", "%ack%set,/par/dev/ser/a/rtscts,off",
                                  "%ack%set,/par/dev/ser/a/echo,/cur/term", "%ack%set,/par/dev/ser/a/imode,echo",
                                  "%ack%set,/par/cur/term/eoff,QUIT", "%ack%set,/par/cur/term/echo,/dev/null",
                                  "%ack%set,/par/cur/term/imode,echo", "%ack%set,/par/cur/term/echo,/dev/ser/a", "QUIT",
                                  "%ack%set,/par/cur/term/imode,cmd", "%ack%set,/par/dev/ser/a/echo,/dev/null",
                                  "%ack%set,/par/dev/ser/a/imode,cmd", "%ack%set,/par/dev/ser/a/imode,cmr"}));
  }
  // An external radio that does not answer through the echo fails the read; the link state waits for the stop.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, 0), 0);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"%ack%set,/par/cur/term/echo,/dev/ser/a", "SL%D?\r", "SL@S?\r", "QUIT"}))
      << "the radio's own queries (ended CR LF, where the receiver's lines end LF CR), in its model's command "
         "set, through the echo";
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
  // The internal modem away from its own port is an external radio of the text commands.
  p.RadioModel = 8192;
  for (const int kind : {kLinkReadRadio, kLinkWriteRadio}) {
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kind, nullptr, 0, 0, 0, 0), 0);
    EXPECT_FALSE(receiver.SentStartingWith("++++").empty()) << "the radio's escape, through the echo: " << kind;
    EXPECT_TRUE(receiver.SentStartingWith("SL").empty()) << kind;
  }
  p.RadioModel = 8;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"%ack%set,/par/modem/c/mode,off", "%req-off%print,/par/modem/c/state:on"}));
  EXPECT_EQ(driver->LinkState(), kLinkNone);

  // A refused port setting skips the rover set-up.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"set,/par/dev/ser/a/rate"};
  }
  EXPECT_EQ(RoverLink(2, 0), 0);
  EXPECT_TRUE(receiver.SentStartingWith("%ack%set,/par/base/mode").empty());
  EXPECT_TRUE(receiver.MessagesOn()) << "the outputs come back";
}

TEST_F(JavadReceiver, WithoutALinkTheRoverOnlyLeavesBaseMode) {
  driver = std::make_unique<G2Javad>(&config, &host);
  driver->Port().SetPortMap(&map);
  ASSERT_TRUE(driver->RunConfigurationTask(kTaskOpenPort));
  EXPECT_EQ(RoverLink(1), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"%ack%dm,/cur/term", "%ack%set,/par/base/mode/,off",
                                    "%ack%em,/cur/term,/msg/jps/DL:1", "%ack%em,/cur/term,/msg/jps/AB:1",
                                    "%ack%em,/cur/term,/msg/jps/AP:1", "%ack%em,/cur/term,/msg/jps/NP:1"}));
}

TEST_F(JavadReceiver, TheInternalRadioModemIsReadWrittenAndStarted) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 4;
  p.RadioModel = 8192;
  p.correctionPort.Port = 2;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.uhfProtocol = "trmrx";
  }
  EXPECT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, 0), 1);
  EXPECT_TRUE(receiver.SentStartingWith("%ack%set,/par/dev/ser/d").empty()) << "no serial settings on port D";
  EXPECT_EQ(receiver.SentStartingWith("%req%print,/par/modem/c/uhf/"),
            (Lines{"%req%print,/par/modem/c/uhf/link/freq:on", "%req%print,/par/modem/c/uhf/link/pwr:on",
                   "%req%print,/par/modem/c/uhf/link/prot:on", "%req%print,/par/modem/c/uhf/link/protst/trm/scr:on",
                   "%req%print,/par/modem/c/uhf/link/protst/trm/space:on"}));
  const G2DataRadioConfig& radio = driver->RadioConfig();
  EXPECT_DOUBLE_EQ(radio.frequency, 446e6);
  EXPECT_EQ(radio.GetSelectedProtocol(), 7);
  EXPECT_EQ(radio.GetSelectedPower(), 501);
  EXPECT_EQ(radio.GetSelectedBandwidth(), 12500);

  // Milliwatts to whole dBm, rounded, then kept within 15 to 30; each write counts.
  const struct {
    int mw;
    QByteArray dbm;
  } powers[] = {{5, "15"}, {100, "20"}, {500, "27"}, {501, "27"}, {2000, "30"}};
  for (const auto& [mw, dbm] : powers) {
    driver->RadioConfig().RemoveAllPowers();
    driver->RadioConfig().AddPower(mw, "x", 1);
    driver->RadioConfig().SelectProtocol(13);
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kLinkWriteRadio, nullptr, 0, 0, 0, 0), 1) << mw;
    EXPECT_TRUE(InOrder(receiver.Sent(),
                        {"%ack%set,/par/modem/c/mode,off", "%req-off%print,/par/modem/c/state:on",
                         "%ack%set,/par/modem/c/uhf/link/freq,446000000", "%ack%set,/par/modem/c/uhf/link/pwr," + dbm,
                         "%ack%set,/par/modem/c/uhf/link/prot,tmotx", "%ack%set,/par/modem/c/uhf/link/protst/tmo/scr,1",
                         "%ack%set,/par/modem/c/uhf/link/protst/tmo/space,12500"}))
        << mw;
    EXPECT_TRUE(receiver.SentStartingWith("%ack%set,/par/base/mode").empty());
  }
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"set,/par/modem/c/uhf/link/freq"};
  }
  host.error.clear();
  EXPECT_EQ(driver->StartLink(kLinkWriteRadio, nullptr, 0, 0, 0, 0), 0) << "a refused setting fails the write";
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused.clear();
  }

  // A rover on the internal radio starts the modem in UHF mode.
  p.CorrectionMsg = 2;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"%req-ready%print,/par/modem/c/state:on", "%ack%set,/par/modem/c/mode,off",
                                "%req-off%print,/par/modem/c/state:on", "%ack%set,/par/modem/c/mode,uhf",
                                "%req-ready%print,/par/modem/c/state:on", "%ack%set,/par/dev/ser/d/imode,rtcm3"}));
}

TEST_F(JavadReceiver, TheReceiversModemConnectsToTheCasterAndToAServer) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.correctionPort.Port = 2;
  p.MobileMode = 8;
  p.InternetAPN = "internet";
  p.InternetUsername = "gprs";
  p.InternetPassword = "secret";
  p.GSMPIN = "1234";
  p.NTRIPIPAddress = "caster.example";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "user";
  p.NTRIPPassword = "pass word";
  p.CorrectionMsg = 2;
  receiver.StartStreaming();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0), 1) << host.error.toStdString();
  EXPECT_TRUE(InOrder(receiver.Sent(), {"%ack%set,/par/net/tcpcl/mode,off",
                                        "%ack%set,/par/modem/c/type,gsm",
                                        "%ack%set,/par/net/ppp/gprs/user,gprs",
                                        "%ack%set,/par/net/ppp/gprs/passwd,secret",
                                        "%ack%set,/par/net/ppp/gprs/pdp/apn,internet",
                                        "%ack%set,/par/modem/c/pin,\"1234\"",
                                        "%req-connect%print,/par/modem/c/state:on",
                                        "%ack%set,/par/modem/c/mode,off",
                                        "%req-off%print,/par/modem/c/state:on",
                                        "%ack%set,/par/modem/c/mode,gprs",
                                        "%req-connect%print,/par/modem/c/state:on",
                                        "%req%print,/par/modem/c/err:on",
                                        "%ack%set,/par/net/tcpcl/mode,off",
                                        "%req-off%print,/par/net/tcpcl/state:on",
                                        "%ack%set,/par/net/tcpcl/ntrip/name,\"\"",
                                        "%ack%set,/par/net/tcpcl/ntrip/addr,caster.example",
                                        "%ack%set,/par/net/tcpcl/ntrip/port,2101",
                                        "%ack%set,/par/net/tcpcl/ntrip/user,\"user\"",
                                        "%ack%set,/par/net/tcpcl/ntrip/passwd,\"pass word\"",
                                        "%ack%set,/par/net/tcpcl/ntrip/mountpt,\"\"",
                                        "%req%print,/par/net/tcpcl/error:on",
                                        "%ack%set,/par/dev/tcpcl/a/imode,rtcm3"}));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::RegisteringModem)));
  EXPECT_EQ(driver->RoverInputPort(), "dev/tcpcl/a");

  // The caster's table relayed by the receiver, then a mountpoint of it.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.splitAfter = 30;
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->GetSourceTable(0), 1);
  ASSERT_EQ(driver->SourceTable().GetCount(), 2);
  EXPECT_EQ(driver->SourceTable().GetAt(0)->mountpoint, "Near");
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("Near", 2, 1), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(),
              {"%ack%dm,/cur/term", "%ack%set,/par/net/tcpcl/mode,off", "%req-off%print,/par/net/tcpcl/state:on",
               "%ack%set,/par/net/tcpcl/ntrip/nmea,10", "%ack%set,/par/net/tcpcl/ntrip/mountpt,Near",
               "%ack%set,/par/net/tcpcl/mode,ntrip", "%req-connected%print,/par/net/tcpcl/state:on",
               "%ack%set,/par/base/mode/,off", "%ack%set,/par/dev/tcpcl/a/imode,rtcm3",
               "%req%print,/par/net/tcpcl/error:on", "%ack%em,/cur/term,/msg/jps/NP:1"}));
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));

  // A caster that refuses the mountpoint.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.casterAccepts = false;
  }
  EXPECT_EQ(driver->ConnectMountpoint("Far", 4, 0), 0);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.casterAccepts = true;
  }

  // A raw TCP server through the modem, which is connected already.
  p.MobileMode = 4;
  p.NetworkIPAddress = "10.0.0.5";
  p.NetworkPort = 9000;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0), 1);
  EXPECT_TRUE(
      InOrder(receiver.Sent(), {"%req-connect%print,/par/modem/c/state:on", "%req%print,/par/modem/c/err:on",
                                "%ack%set,/par/net/tcpcl/rcv/addr,10.0.0.5", "%ack%set,/par/net/tcpcl/rcv/port,9000",
                                "%ack%set,/par/net/tcpcl/rcv/login,\"\"", "%ack%set,/par/net/tcpcl/rcv/passwd,\"\"",
                                "%ack%set,/par/net/tcpcl/rcv/raw,on", "%ack%set,/par/net/tcpcl/mode,rcv",
                                "%req-connected%print,/par/net/tcpcl/state:on"}));
  EXPECT_FALSE(Contains(receiver.Sent(), "%ack%set,/par/modem/c/mode,gprs")) << "the modem stays connected";
}

TEST_F(JavadReceiver, LinkValuesThatWouldChangeACommandAreRefusedBeforeAnythingIsSent) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  const struct {
    QByteArray structProfileG2::*field;
    QByteArray value;
  } cases[] = {{&structProfileG2::NTRIPPassword, "pa\"ss"},
               {&structProfileG2::NTRIPUsername, "u\r\n%ack%set,/par/reset,yes"},
               {&structProfileG2::GSMPIN, "12\"34"},
               {&structProfileG2::InternetAPN, "apn\x01"}};
  for (const auto& c : cases) {
    const QByteArray kept = p.*c.field;
    p.*c.field = c.value;
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0), 0);
    EXPECT_TRUE(receiver.Sent().empty()) << c.value.toStdString();
    p.*c.field = kept;
  }
  EXPECT_EQ(host.error, CLoadStr(text::ModemLinkValueRefused));
  EXPECT_EQ(driver->ConnectMountpoint("Near\"; x", 2, 0), 0);
  EXPECT_EQ(driver->ConnectMountpoint("Near\n\r", 2, 0), 0);
  EXPECT_TRUE(receiver.Sent().empty());
}

TEST_F(JavadReceiver, TheHandheldsInternetLinkTakesTheCasterAndPassesItsCorrectionsOn) {
  LoopbackCaster caster([](const QByteArray& request, int) {
    if (request.startsWith("GET / "))
      return LoopbackCaster::Answer{
          {"SOURCETABLE 200 OK\r\nSTR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;\r\n"
           "ENDSOURCETABLE\r\n"},
          false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n\r\n", "\xD3\x01\x13RTCM\n"}, true};
  });
  // The corrections go out of the handheld's second port into the receiver's port A.
  ScriptedPeer portA('\n', [](const QByteArray&) { return QByteArray(); });
  ASSERT_TRUE(portA.Open());
  PortMap::Shared().Set(5, portA.Path());
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 1024;
  p.InternetMode = 8;
  p.InternetDataPort = 5;
  p.correctionPort.Port = 0;
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = caster.Port();
  p.CorrectionMsg = 2;
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, 0), 1) << host.error.toStdString();
  EXPECT_EQ(driver->SourceTable().GetCount(), 1);
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("Near", 2, 0), 1);
  EXPECT_TRUE(Contains(receiver.Sent(), "%ack%set,/par/dev/ser/a/imode,rtcm3"));
  const auto passed = [&] {
    QByteArray all;
    for (const QByteArray& bytes : portA.Requests()) all += bytes;
    return all.contains("\xD3\x01\x13RTCM\n");
  };
  EXPECT_TRUE(RunFor(passed));
  EXPECT_EQ(driver->GetLinkInfoMask(), 111);
  host.kind = kRoleReference;
  EXPECT_EQ(driver->GetLinkInfoMask(), 0);
  driver->StopLink();
  PortMap::Shared().Set(5, {});
}

TEST_F(JavadReceiver, TheBaseSendsItsPhaseCentreAndTheOutputOfEachFormat) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 2;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 38400;
  const QByteArray height = QByteArray::fromStdString(Sprintf("%+.3f", 351.5 + config.ReduceAntennaHeight(1)));
  const struct {
    int format, rtcm;
    QByteArray output;  ///< empty: none
  } cases[] = {{1, 1, "%ack%em,/dev/ser/b,/msg/rtcm{/18:1,/19:1,/22:15,/3:15}"},
               {1, 2, "%ack%em,/dev/ser/b,/msg/rtcm{/1:1,/31:1,/3:15}"},
               {1, 4, "%ack%em,/dev/ser/b,/msg/rtcm{/18:1,/19:1,/22:15,/3:15,/1:1,/31:1}"},
               {1, 3, ""},
               {2, 1, "%ack%em,/dev/ser/b,/msg/rtcm3{/1004:1,/1012:1,/1006:10,/1008:10}"},
               {4, 1, "%ack%em,/dev/ser/b,/msg/cmr{/10:1,/0:1,/1:10}"},
               {8, 1, "%ack%em,/dev/ser/b,/msg/cmr{/10:1,/0:1,/9:1}"},
               {32, 1, "%ack%em,/dev/ser/b,/msg/rtk/jps/max"}};
  for (const auto& c : cases) {
    p.CorrectionMsg = c.format;
    p.CorrectionMsgRTCM = c.rtcm;
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, -34.05, 117.2, 351.5, 17), 1) << c.format;
    const Lines sent = receiver.Sent();
    EXPECT_TRUE(
        InOrder(sent, {"%ack%set,/par/rover/mode/,off", "%ack%set,/par/base/mode/,off", "%ack%dm,dev/ser/b",
                       "%ack%set,/par/ref/avg/mode,off", "%ack%set,/par/rtcm/base/stid,17",
                       "%ack%set,/par/cmr/base/desc,{\"17\",\"17\",\"17\"}", "%ack%set,/par/cmr/base/stid,17",
                       "%ack%set,/par/ref/pos/gps/geo,{W84,S34d3m00.00000s,E117d12m00.00000s," + height + "}",
                       "%ack%set,/par/ref/pos/glo/geo,{W84,S34d3m00.00000s,E117d12m00.00000s," + height + "}",
                       "%ack%set,/par/ref/arp/gps/geo,{W84,S34d3m00.00000s,E117d12m00.00000s," + height + "}",
                       "%ack%set,/par/ref/arp/glo/geo,{W84,S34d3m00.00000s,E117d12m00.00000s," + height + "}"}));
    EXPECT_EQ(receiver.SentStartingWith("%ack%em,/dev/"), c.output.isEmpty() ? Lines{} : Lines{c.output}) << c.format;
  }
  // The receiver reports the base it runs.
  double latitude = 0, longitude = 0, baseHeight = 0;
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, baseHeight), 1);
  EXPECT_NEAR(latitude, 34.05, 1e-9);
  EXPECT_DOUBLE_EQ(baseHeight, 351.5);
  // A refused reference position fails the base.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"set,/par/ref/pos/gps/geo"};
  }
  EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, -34.05, 117.2, 351.5, 17), 0);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"set,/par/ref/pos/glo/geo"};
  }
  EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, -34.05, 117.2, 351.5, 17), 1)
      << "the other three stay uncounted";
  receiver.ClearRequests();
  EXPECT_EQ(driver->ClearBaseMode(), 1);
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, baseHeight), 0) << "no base runs";
}
