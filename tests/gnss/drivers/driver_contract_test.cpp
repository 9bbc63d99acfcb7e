#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/nmea_driver.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/devices/bluetooth_radio.h"
#include "platform/devices/pseudo_terminal.h"
#include "simulator/nmea_receiver.h"
#include "support/loopback_caster.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// A host that runs the wait window as a wait for the job's end, and records what it is told.
class RecordingHost : public IReceiverHost {
 public:
  bool RunWaitDlg(const QString& title, const QString& message, const std::function<void(int)>& start,
                  bool mayCancel) override {
    titles.push_back(title);
    cancellable.push_back(mayCancel);
    messages.push_back(message);
    ended.Reset();
    start(++run);
    ended.Wait();
    std::lock_guard lock(mutex);
    return error.isEmpty();
  }
  void SetWaitMessage(int, const QString& text) override {
    std::lock_guard lock(mutex);
    messages.push_back(text);
  }
  void SetWaitError(int, const QString& text) override {
    std::lock_guard lock(mutex);
    if (error.isEmpty()) error = text;
  }
  void SetWaitResult(int, const QString& text) override {
    std::lock_guard lock(mutex);
    results.push_back(text);
  }
  void FailWaitDlg(int, const QString& text) override {
    SetWaitError(0, text);
    ended.Set();
  }
  void SaveSettings() override { ++saves; }
  void WriteRawNote(const QString& text) override { notes.push_back(text); }
  void RefreshControlBar() override { ++refreshes; }
  void PostNotice(const QString&, const QString&) override {}
  void OnNewPosition(const G2Data& data) override {
    std::lock_guard lock(mutex);
    positions.push_back(data);
    positionArrived.Set();
  }
  [[nodiscard]] int InstrumentKind() const override { return 4; }
  [[nodiscard]] bool SkipModemSetting() const override { return true; }

  std::mutex mutex;
  Event ended{Event::Reset::Manual};
  Event positionArrived;
  int run = 0;
  QStringList titles, messages, notes;
  std::vector<bool> cancellable;  ///< whether each window had a Cancel
  QString error;
  std::atomic<int> saves{0}, refreshes{0};
  std::vector<G2Data> positions;
  std::vector<QString> results;
};

/// A driver whose receiver answers "ACK" or "NAK,<code>" to any command line.
class ScriptedDriver : public G2Base {
 public:
  using G2Base::G2Base;
  ~ScriptedDriver() override { StopReceiveThread(); }
  int ParseData(const char* frame, int, int* verdict) override {
    if (std::strncmp(frame, "COM_", 4) == 0) ++portReports;
    if (std::strncmp(frame, "ACK", 3) == 0) {
      *verdict = 0;
      return 1;
    }
    if (std::strncmp(frame, "NAK,", 4) == 0) {
      *verdict = std::atoi(frame + 4);
      return 1;
    }
    return 0;
  }
  /// Answers from the given call of `Identify` on, as a receiver found at one rate of a search.
  int Identify() override { return ++identifyCalls >= answerAtCall ? 1 : 0; }
  int SetBaudRate(int baud) override {
    switchRequests.push_back(baud);
    return acceptSwitch ? 1 : 0;
  }
  int InitializeReceiver() override { return setUpResult; }
  int setUpResult = 1;
  int answerAtCall = 1;
  int identifyCalls = 0;
  std::atomic<int> portReports{0};  ///< the port's own reports that reached the parser
  bool acceptSwitch = false;
  std::vector<int> switchRequests;
  using G2Base::RecordWaitError;
  using G2Base::RecordWaitResult;
  void SetTimeout(int seconds) { m_nReplyTimeout = seconds; }
};

class DriverOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);  // fast, yet slow enough that a loaded machine still delivers the peer's lines in time
    ASSERT_TRUE(peer.Open());
    map.Set(3, peer.SlavePath());
    config.m_Profile.port.Port = 3;
    config.m_Profile.port.Baud = 9600;
    config.m_Profile.GNSSMode = kRoleRover;
  }
  void TearDown() override { Clock::SetSpeed(1); }
  void Send(const QByteArray& bytes) { ASSERT_TRUE(peer.Write(bytes.constData(), std::size_t(bytes.size()))); }
  /// What the driver wrote, once `count` lines have come or a while of real time has passed.
  QByteArray PeerReads(int count) {
    QByteArray got;
    char buffer[4096];
    for (int attempt = 0; attempt < 400 && got.count('\n') < count; ++attempt) {
      const long n = peer.Read(buffer, sizeof buffer);
      if (n > 0)
        got.append(buffer, n);
      else
        std::this_thread::sleep_for(2ms);
    }
    return got;
  }
  void OpenDirectly(G2Base& driver) {
    driver.Port().SetPortMap(&map);
    driver.Port().SetTerminators("\n");
    driver.Port().EnableInactivityReport(0);
    ASSERT_EQ(driver.Port().OpenComPort(3, 9600, 8, 1, 0, 0, 0), kPortOk);
  }

  PseudoTerminal peer;
  PortMap map;
  CGPSConfig config;
  RecordingHost host;
};

TEST_F(DriverOnTerminal, CommandExchangeTriesPausesAndVerdicts) {
  ScriptedDriver driver(&config, &host);
  OpenDirectly(driver);
  // No answer: three sends, and "no reply".
  EXPECT_EQ(driver.SendCommand("POLL\r\n", 0, 1, 3, 1000), 2);
  EXPECT_EQ(PeerReads(3), "POLL\r\nPOLL\r\nPOLL\r\n");

  // The first try is refused with code 5, the second accepted.
  std::thread receiver([&] {
    PeerReads(1);
    Send("NAK,5\r\n");
    PeerReads(1);
    Send("ACK\r\n");
  });
  EXPECT_EQ(driver.SendCommand("SET\r\n", 0, 60, 2, 10), 0);
  receiver.join();

  // A frame right behind the reply doesn't change its verdict.
  std::thread fast([&] {
    PeerReads(1);
    Send("NAK,7\r\nACK\r\nNAK,9\r\n");
  });
  EXPECT_EQ(driver.SendLine("ONE", 60), 7);
  fast.join();

  // A command that doesn't fit the command buffer is not sent at all.
  const QByteArray huge(G2Base::kCommandCapacity + 1, 'x');
  EXPECT_EQ(driver.SendCommand(huge.constData(), int(huge.size()), 1, 1, 0), 2);
  EXPECT_EQ(driver.WritePort("RAW\n", 4), 1);
  EXPECT_EQ(PeerReads(1), "RAW\n");
}

TEST_F(DriverOnTerminal, InactivityNoticeNeverReachesTheParserAndTheNextFrameRestoresTheReceiver) {
  ScriptedDriver driver(&config, &host);
  OpenDirectly(driver);
  driver.Port().InactivityInterval = 2;
  driver.Port().EnableInactivityReport(1);
  for (int wait = 0; wait < 500 && driver.IsPortActive(); ++wait) std::this_thread::sleep_for(2ms);
  EXPECT_FALSE(driver.IsPortActive());
  EXPECT_EQ(driver.FramesParsed(), 0);
  const int refreshes = host.refreshes;
  EXPECT_GE(refreshes, 1);
  std::thread receiver([&] {
    PeerReads(1);
    Send("ACK\r\n");
  });
  // A long command keeps the report off while it waits.
  EXPECT_EQ(driver.SendCommand("Q\r\n", 0, 10, 1, 0), 0);
  receiver.join();
  EXPECT_TRUE(driver.IsPortActive());
  EXPECT_TRUE(driver.Port().InactivityReportOn());
  EXPECT_GT(host.refreshes, refreshes);
}

TEST_F(DriverOnTerminal, AVanishedDeviceLeavesThePortInactiveAndItsReportNeverReachesTheParser) {
  ScriptedDriver driver(&config, &host);
  OpenDirectly(driver);
  ASSERT_TRUE(driver.IsPortActive());
  peer.Close();
  for (int wait = 0; wait < 500 && driver.IsPortActive(); ++wait) std::this_thread::sleep_for(2ms);
  EXPECT_FALSE(driver.IsPortActive());
  EXPECT_EQ(driver.portReports, 0);
  EXPECT_GE(host.refreshes, 1);
  // A command the gone device can't take is not waited for: "no reply" comes before its long time-out.
  const Clock::TimePoint sent = Clock::Now();
  EXPECT_EQ(driver.SendCommand("POLL\r\n", 0, 600, 1, 0), 2);
  EXPECT_LT(Clock::Now() - sent, std::chrono::seconds(600));
}

TEST_F(DriverOnTerminal, PeriodicSenderRepeatsTheQueueUntilEmptied) {
  ScriptedDriver driver(&config, &host);
  OpenDirectly(driver);
  driver.StartPeriodicSender();
  driver.QueuePeriodicCommands({"A\n", {}, "B\n"}, 0);
  const QByteArray sent = PeerReads(6);
  EXPECT_TRUE(sent.startsWith("A\nB\nA\nB\nA\nB\n")) << sent.constData();
  driver.StopPeriodicSender();
  PeerReads(10);
  std::this_thread::sleep_for(20ms);  // 20 s of program time: nothing more comes
  char buffer[64];
  EXPECT_LE(peer.Read(buffer, sizeof buffer), 0);
}

TEST_F(DriverOnTerminal, NmeaReceiverConnectsAtItsFixedRateAndPublishesPositions) {
  auto driver = std::make_unique<G2NMEA>(&config, &host);
  driver->Port().SetPortMap(&map);
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.06, -117.2, 350, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  receiver.SetCorrectionsAssumed(true);
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      const QByteArray epoch = receiver.NextEpoch(1.0);
      peer.Write(epoch.constData(), std::size_t(epoch.size()));
      std::this_thread::sleep_for(3ms);
      char sink[256];
      peer.Read(sink, sizeof sink);
    }
  });
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskOpenPort));
  EXPECT_EQ(host.titles.value(0), CLoadStr(text::ConnectReceiverTitle));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::SettingUpReceiver)));
  ASSERT_TRUE(host.positionArrived.Wait(1h));
  ASSERT_TRUE(host.positionArrived.Wait(1h));
  stop = true;
  sender.join();
  driver.reset();  // joins every thread while the receiver still talks
  std::lock_guard lock(host.mutex);
  ASSERT_GE(host.positions.size(), 2u);
  EXPECT_EQ(host.positions.back().position.solutionType, kSolutionRtkFixed);
  EXPECT_NEAR(host.positions.back().position.geodetic.longitude, -117.2, 1e-9);
}

TEST_F(DriverOnTerminal, AutomaticBaudSearch) {
  const struct {
    int profileBaud, modelRate, answerAt;
    bool accept;
    int storedBaud;
    std::vector<int> switches;
  } cases[] = {
      {0, 115200, 5, false, 9600, {}},         // found at 9600 and kept
      {1, 115200, 3, false, 38400, {115200}},  // the switch refused: the rate that answered
      {1, 115200, 3, true, 115200, {115200}},  // switched and answering at the model's rate
      {1, 115200, 1, false, 115200, {}},       // found at the model's rate: no switch
      {1, 0, 2, false, 57600, {}},             // a model without a rate of its own
  };
  for (const auto& c : cases) {
    config.m_Profile.port.Baud = c.profileBaud;
    config.m_Model.preferredBaud = std::uint32_t(c.modelRate);
    RecordingHost search;
    ScriptedDriver driver(&config, &search);
    driver.Port().SetPortMap(&map);
    driver.answerAtCall = c.answerAt;
    driver.acceptSwitch = c.accept;
    EXPECT_TRUE(driver.RunConfigurationTask(kTaskOpenPort)) << c.answerAt;
    EXPECT_EQ(config.m_Profile.port.Baud, c.storedBaud) << c.answerAt;
    EXPECT_EQ(driver.switchRequests, c.switches) << c.answerAt;
    EXPECT_EQ(search.saves, 1);
  }
  // No rate answers.
  config.m_Profile.port.Baud = 0;
  RecordingHost silent;
  ScriptedDriver driver(&config, &silent);
  driver.Port().SetPortMap(&map);
  driver.answerAtCall = 99;
  EXPECT_FALSE(driver.RunConfigurationTask(kTaskOpenPort));
  EXPECT_EQ(driver.identifyCalls, 6);
  EXPECT_EQ(silent.error, CLoadStr(text::InstrumentSilent));
}

TEST_F(DriverOnTerminal, WhatATaskFoundReachesTheWaitWindow) {
  RecordingHost host;
  ScriptedDriver driver(&config, &host);
  driver.RecordWaitResult("The antenna model was set.");
  EXPECT_EQ(host.results, std::vector<QString>{"The antenna model was set."});
}

TEST_F(DriverOnTerminal, OnlyAPortThatDidNotOpenFailsTheConnection) {
  const struct {
    int setUp;
    bool connected;
    QString error;
  } cases[] = {{1, true, {}}, {2, true, {}}, {0, false, CLoadStr(text::ReceiverNotConnected)}};
  for (const auto& c : cases) {
    RecordingHost host;
    ScriptedDriver driver(&config, &host);
    driver.Port().SetPortMap(&map);
    driver.setUpResult = c.setUp;
    EXPECT_EQ(driver.RunConfigurationTask(kTaskOpenPort), c.connected) << c.setUp;
    EXPECT_EQ(host.error, c.error) << c.setUp;
  }
}

TEST_F(DriverOnTerminal, OpeningFailuresRecordTheirOwnErrorFirst) {
  const struct {
    int port, role;
    Text error;
  } cases[] = {
      {4, kRoleRover, text::ReceiverPortNotOpened},  // no device for the number
      {3, kRoleRover, text::InstrumentSilent},       // the base driver identifies nothing
      {-1, kRoleRover, text::BluetoothNotOpened},
      {3, kRoleDemo, text::DemoFileNotOpened},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    config.m_Profile.port.Port = c.port;
    config.m_Profile.GNSSMode = c.role;
    RecordingHost failing;
    G2Base driver(&config, &failing);
    driver.SetProgramFolder(folder.path());
    driver.Port().SetPortMap(&map);
    EXPECT_FALSE(driver.RunConfigurationTask(kTaskOpenPort));
    EXPECT_EQ(failing.error, CLoadStr(c.error)) << c.port;
    EXPECT_EQ(driver.GetLinkInfoMask(), 127);
  }
}

/// A radio whose one device answers on a socket pair.
class PairedRadio : public IBluetoothRadio {
 public:
  ~PairedRadio() override {
    if (remote >= 0) ::close(remote);
  }
  bool HasAdapter() override { return true; }
  void SetMode(BluetoothMode next) override { mode = next; }
  BluetoothMode Mode() override { return mode; }
  bool BeginLookup(int, int, std::uint32_t) override { return false; }
  LookupStep NextResult(BluetoothDeviceEntry&) override { return LookupStep::NoMore; }
  void EndLookup() override {}
  void PairRequest(std::uint64_t, const QByteArray& pin) override { pins.push_back(pin); }
  void RevokePin(std::uint64_t) override {}
  bool StartSerialService() override { return true; }
  int ConnectSerialStream(std::uint64_t address) override {
    int ends[2];
    if (!answers || ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    called = address;
    remote = ends[1];
    return ends[0];
  }
  BluetoothMode mode = BluetoothMode::Off;
  bool answers = true;
  std::uint64_t called = 0;
  std::atomic<int> remote{-1};  ///< the device's end, written by the test's receiver thread
  std::vector<QByteArray> pins;
};

TEST_F(DriverOnTerminal, BluetoothReceiverOpensThroughTheLinksPortAndRate) {
  config.m_Profile.port.Port = -1;
  config.m_Profile.port.Baud = 0;  // no baud search over a Bluetooth link
  config.m_Profile.port.BluetoothAddress = "0x0007800A0B0C";
  config.m_Profile.port.BluetoothPIN = "1234";
  PairedRadio radio;
  auto driver = std::make_unique<G2NMEA>(&config, &host);
  driver->Port().SetBluetoothRadio(&radio);
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.06, -117.2, 350, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      if (radio.remote >= 0) {
        const QByteArray epoch = receiver.NextEpoch(1.0);
        if (::write(radio.remote, epoch.constData(), std::size_t(epoch.size())) < 0) break;
      }
      std::this_thread::sleep_for(3ms);
    }
  });
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskOpenPort)) << host.error.toStdString();
  stop = true;
  sender.join();
  EXPECT_EQ(radio.called, 0x0007800A0B0Cull);
  EXPECT_EQ(radio.pins, std::vector<QByteArray>{"1234"});
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::OpeningBluetooth)));
  EXPECT_EQ(driver->Port().RegisteredBluetoothPort(), 4);
  // The profile keeps naming the Bluetooth device, not the number its link stood for.
  EXPECT_EQ(config.m_Profile.port.Port, -1);
  driver.reset();
  // The link's number is free again once the driver is gone.
  CGPSSerial next;
  next.SetBluetoothRadio(&radio);
  int number = 0, baud = 0;
  ASSERT_TRUE(next.OpenBluetooth(number, baud, "0x0007800A0B0D", ""));
  EXPECT_EQ(number, 4);
  next.CloseBluetooth();

  // A device that does not take the call fails the opening with the Bluetooth error.
  radio.answers = false;
  RecordingHost failing;
  G2NMEA refused(&config, &failing);
  refused.Port().SetBluetoothRadio(&radio);
  EXPECT_FALSE(refused.RunConfigurationTask(kTaskOpenPort));
  EXPECT_EQ(failing.error, CLoadStr(text::BluetoothNotOpened));
}

TEST_F(DriverOnTerminal, DemonstrationReplaysTheProgramFoldersFile) {
  QTemporaryDir folder;
  QFile demo(folder.filePath("DemoNMEA.txt"));
  ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.06, -117.2, 350, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  for (int k = 0; k < 5; ++k) demo.write(receiver.NextEpoch(1.0));
  demo.close();
  config.m_Profile.GNSSMode = kRoleDemo;
  G2NMEA driver(&config, &host);
  driver.SetProgramFolder(folder.path());
  EXPECT_TRUE(driver.RunConfigurationTask(kTaskOpenPort));
  ASSERT_TRUE(host.positionArrived.Wait(1h));
  EXPECT_TRUE(driver.Port().InactivityReportOn());
}

TEST(ConfigurationTasks, TitlesMessagesAndErrors) {
  struct LinkDriver : G2Base {
    using G2Base::G2Base;
    int StartLink(int, void*, double, double, double, int) override { return startResult; }
    int StopLink() override {
      ++stops;
      return 1;
    }
    int ConfigureLBand() override { return 1; }
    int startResult = 0;
    int stops = 0;
  };
  Clock::SetSpeed(1000);
  CGPSConfig config;
  RecordingHost host;
  LinkDriver driver(&config, &host);
  EXPECT_FALSE(driver.RunConfigurationTask(kTaskStartRoverLink));
  EXPECT_EQ(host.error, CLoadStr(text::LinkNotStarted));
  EXPECT_TRUE(host.messages.contains(text::kModemFailed));
  EXPECT_EQ(driver.stops, 1);

  RecordingHost second;
  LinkDriver other(&config, &second);
  EXPECT_TRUE(other.RunConfigurationTask(kTaskConfigureLBand, "L-Band"));
  EXPECT_EQ(second.titles.value(0), "L-Band");
  EXPECT_EQ(second.messages.value(0), CLoadStr(text::SendingLBand));
  EXPECT_TRUE(second.messages.contains(CLoadStr(text::TaskDone)));
  EXPECT_FALSE(other.RunConfigurationTask(kTaskSourceTable));
  EXPECT_EQ(second.error, CLoadStr(text::SourceTableFailed));
  EXPECT_EQ(second.cancellable, (std::vector<bool>{false, true})) << "only a source table may be given up on";
  Clock::SetSpeed(1);
}

}  // namespace

namespace {

/// A receiver that logs when told to, and reports the file it logs to.
class LoggingDriver : public G2Base {
 public:
  using G2Base::G2Base;
  int StartLogging(const QByteArray& name, double) override {
    started = name;
    return acceptStart ? 1 : 0;
  }
  int StopLogging() override { return 0; }
  int QueryLoggingStatus(QString& name) override {
    ++queries;
    name = reported;
    return 1;
  }
  int MarkEvent(int code, const QByteArray& first, const QByteArray& second) override {
    events.push_back(QString("%1 %2 %3").arg(code).arg(first, second));
    return 1;
  }
  bool acceptStart = true;
  QByteArray started;
  QString reported;
  int queries = 0;
  QStringList events;
};

TEST(RawLogging, StartStopNotesAndTheCachedState) {
  CGPSConfig config;
  RecordingHost host;
  LoggingDriver driver(&config, &host);
  EXPECT_EQ(driver.StartRawLogging("LOG001", 1000), 1);
  EXPECT_EQ(driver.GetRawLogFileName(), "LOG001");
  EXPECT_EQ(driver.IsRawLoggingActive(), 1);
  EXPECT_EQ(driver.queries, 0);
  // The stop note names what the caller gives, and the receiver's refusal doesn't keep logging on.
  EXPECT_EQ(driver.StopRawLogging("OTHER"), 0);
  EXPECT_EQ(driver.IsRawLoggingActive(), 0);
  EXPECT_EQ(host.notes, QStringList({"GNSS Raw Data Logging Started: File=LOG001,Rate=1000mSec",
                                     "GNSS Raw Data Logging Stopped: File=OTHER"}));
  driver.acceptStart = false;
  EXPECT_EQ(driver.StartRawLogging("LOG002", 500), 0);
  EXPECT_EQ(driver.IsRawLoggingActive(), 0);
  EXPECT_EQ(driver.queries, 0);
  EXPECT_EQ(host.notes.size(), 2);
  EXPECT_EQ(driver.WriteEvent(0, "P17", "Topo"), 1);
  EXPECT_EQ(driver.events, QStringList({"0 P17 Topo"}));

  // A fresh driver asks once; logging with no file name counts as none.
  LoggingDriver fresh(&config, &host);
  fresh.reported = "";
  EXPECT_EQ(fresh.IsRawLoggingActive(), 0);
  fresh.reported = "LATER";
  EXPECT_EQ(fresh.GetRawLogFileName(), "");
  EXPECT_EQ(fresh.queries, 1);
  LoggingDriver logging(&config, &host);
  logging.reported = "RUNNING";
  EXPECT_EQ(logging.GetRawLogFileName(), "RUNNING");
}

TEST(RawLogging, MountpointChoiceIsStoredInTheProfileAndSaved) {
  CGPSConfig config;
  RecordingHost host;
  G2Base driver(&config, &host);
  driver.StoreSelectedMountpoint(QByteArray(120, 'M'), 16, 1);
  EXPECT_EQ(config.m_Profile.NTRIPCasterMountpoint, QByteArray(101, 'M'));
  EXPECT_EQ(config.m_Profile.NTRIPCasterFormat, 16);
  EXPECT_EQ(config.m_Profile.CorrectionMsg, 16);
  EXPECT_EQ(config.m_Profile.NTRIPCasterNMEA, 1);
  EXPECT_EQ(host.saves, 1);
}

}  // namespace

namespace {

/// A caster on the loopback address: the source table for a table request, else a stream that begins right
/// behind the reply line and stays open until the client closes it.
LoopbackCaster::Answer ServeMountpointMP(const QByteArray& request, int) {
  if (request.startsWith("GET / "))
    return {
        {LoopbackCaster::SourceTable({"STR;MP;Loop;RTCM 3.2;;2;GPS;NET;AUS;-12.35;151.23;1;0;sNTRIP;none;B;N;9600;"})},
        false};
  return {{"ICY 200 OK\r\nRTCM-BYTES\n"}, true};
}

TEST_F(DriverOnTerminal, NmeaReceiverTakesCorrectionsFromTheInternetLink) {
  LoopbackCaster caster(ServeMountpointMP);
  structProfileG2& profile = config.m_Profile;
  profile.CorrectionMode = 1024;
  profile.InternetMode = kModeNtripClient;
  profile.NTRIPIPAddress = "127.0.0.1";
  profile.NTRIPPort = std::uint16_t(caster.Port());
  profile.NTRIPUsername = "user";
  profile.NTRIPPassword = "pass";
  G2NMEA driver(&config, &host);
  OpenDirectly(driver);
  EXPECT_EQ(driver.CanConfigureLink(), 1);
  // A caster that can't be reached starts no link.
  profile.NTRIPPort = 1;
  EXPECT_EQ(driver.StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 0);
  EXPECT_EQ(driver.LinkState(), kLinkNone);
  profile.NTRIPPort = std::uint16_t(caster.Port());
  EXPECT_EQ(driver.StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  EXPECT_EQ(driver.LinkState(), kLinkStarted);
  EXPECT_EQ(driver.ConnectMountpoint("MP", 0, 0), 1);
  EXPECT_EQ(PeerReads(1), "RTCM-BYTES\n");  // unchanged, on the receiver's own port
  EXPECT_EQ(driver.StopLink(), 1);
  EXPECT_EQ(driver.LinkState(), kLinkNone);
  const std::vector<QByteArray> requests = caster.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].startsWith("GET /MP HTTP/1.0\r\n"));
  EXPECT_TRUE(requests[1].contains("Authorization: Basic dXNlcjpwYXNz\r\n"));
}

}  // namespace
