// Every record of the model table connects, measures and disconnects against an instrument that answers
// its own commands in its own reply forms over a pseudo-terminal.
#include "instruments/port_map.h"
#include "instruments/radio.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/wake_pipe.h"
#include "simulator/total_station.h"
#include "simulator_site.h"
#include "support/scripted_peer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// The answers of one model: each request (as the driver writes it) with the replies it gets in turn; the
/// last reply repeats. A request without an answer is read and left unanswered. A streaming instrument
/// sends `stream` every few milliseconds once it has received `streamAfter`.
struct Answers {
  std::vector<std::pair<QByteArray, QList<QByteArray>>> replies;
  QByteArray streamAfter = {};
  QByteArray stream = {};
};

class AnsweringPeer {
 public:
  explicit AnsweringPeer(Answers answers) : m_answers(std::move(answers.replies)), m_script(std::move(answers)) {}
  ~AnsweringPeer() {
    m_thread.RequestStop();
    m_wake.Wake();
    m_thread.Stop();
  }
  bool Open() {
    if (!m_terminal.Open()) return false;
    m_thread.Start([this](const WorkerThread::Control& control) { Serve(control); });
    return true;
  }
  [[nodiscard]] QString Path() const { return m_terminal.SlavePath(); }
  /// Sends bytes of the instrument's own accord, as a streaming instrument does.
  void Push(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }
  /// The requests answered so far, each as it was matched.
  [[nodiscard]] std::vector<QByteArray> Answered() const {
    std::lock_guard lock(m_answeredLock);
    return m_answered;
  }

 private:
  void Serve(const WorkerThread::Control& control) {
    QByteArray pending;
    char buffer[512];
    while (!control.StopRequested()) {
      const WaitResult waited = WaitReadable(m_terminal.Descriptor(), m_wake, m_streaming ? 10 : 100);
      if (waited == WaitResult::Woken) return;
      if (m_streaming && waited == WaitResult::TimedOut) Push(m_script.stream);
      const long got = waited == WaitResult::Readable ? m_terminal.Read(buffer, sizeof buffer) : 0;
      if (got <= 0) {
        // An idle link or a terminal whose program side is closed: wait on for the next request.
        if (waited == WaitResult::HungUp && !control.SleepFor(20ms)) return;
        continue;
      }
      pending.append(buffer, got);
      Take(pending);
    }
  }
  void Take(QByteArray& pending) {
    while (!pending.isEmpty()) {
      std::size_t best = m_answers.size();
      for (std::size_t k = 0; k < m_answers.size(); ++k)
        if (pending.startsWith(m_answers[k].first) &&
            (best == m_answers.size() || m_answers[k].first.size() > m_answers[best].first.size()))
          best = k;
      if (best < m_answers.size()) {
        auto& [request, replies] = m_answers[best];
        if (!m_script.stream.isEmpty() && request == m_script.streamAfter) m_streaming = true;
        pending.remove(0, request.size());
        {
          std::lock_guard lock(m_answeredLock);
          m_answered.push_back(request);
        }
        const QByteArray reply = replies.size() > 1 ? replies.takeFirst() : replies.front();
        if (!reply.isEmpty()) Push(reply);
        return;
      }
      bool partial = false;
      for (const auto& answer : m_answers) partial = partial || answer.first.startsWith(pending);
      if (partial) return;
      // A request this instrument leaves unanswered: drop it through its end.
      qsizetype end = -1;
      for (char last : {'\n', '\x03', '\x04'})
        if (const qsizetype at = pending.indexOf(last); at >= 0 && (end < 0 || at < end)) end = at;
      pending.remove(0, end >= 0 ? end + 1 : 1);
    }
  }

  std::vector<std::pair<QByteArray, QList<QByteArray>>> m_answers;
  Answers m_script;
  bool m_streaming = false;
  mutable std::mutex m_answeredLock;
  std::vector<QByteArray> m_answered;
  PseudoTerminal m_terminal;
  WakePipe m_wake;
  WorkerThread m_thread;
};

class QuietPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& title) override { told << title + "|" + message; }
  bool Ask(const QString&, const QString&) override { return true; }
  QStringList told;
};

/// The shot every instrument reports: horizontal 45.5 degrees, zenith 90, slope 12.345 m.
constexpr double kHorizontal = 45.5, kZenith = 90, kSlope = 12.345;

QByteArray EtxRoboticAngles() {
  QByteArray line = "Q09000000+04530000+00000+00000d 0000000";
  return line;
}

QByteArray EtxRoboticDistance() { return "Q0000123450m" + QByteArray(54, '0'); }

/// The robot's answer to its keep-alive: distance, zenith and horizontal angle in degrees, and its lock.
QByteArray EtxRoboticStatus() { return "Q0000123450m09000000+04530000d00000000"; }

/// The answers of each model, by its family, in the reply forms of that family. The line family takes a
/// setting with "?", the comma families with an acknowledgement.
Answers AnswersOf(std::uint32_t code) {
  const QByteArray ack(1, '\x06');
  const QByteArray angles = "HHD045.30.00VVD090.00.00";
  switch (FamilyOf(code)) {
    case T2Family::Gsi:
      return {{{"a\r\n", {"?\r"}},
               {"SET/", {"?\r"}},
               {"PUT/", {"?\r"}},
               {"SET/160/0\r\n", {"?\r"}},
               {"GET/M/WI21\r\n", {"21.324+04530000\r"}},
               {"GET/M/WI22\r\n", {"22.324+09000000\r"}},
               {"GET/M/WI31\r\n", {"*31..00+0000000000012345\r"}}}};
    case T2Family::Gsi8:
      return {{{"p\r\n", {"21..03+04550000 22..03+09000000\r"}},
               {"u\r\n", {"21..03+04550000 22..03+09000000 31..00+00012345\r"}}}};
    case T2Family::StarRobotic:
      return {{{"*ST0\r\n", {ack}},
               {"*ST1\r\n", {ack}},
               {"X", {ack}},
               {"/C ", {ack}},
               {"Ea\r\n", {"Ea,0,0,0,0,12.345,90.0000,45.3000\r"}}}};
    case T2Family::SlashC:
    case T2Family::SlashD:
      return {{{QByteArray(1, '\0'), {"0,0900000,0453000\r"}},
               {"X", {ack}},
               {"/C ", {ack}},
               {"/Do ", {ack}},
               {"Ea\r\n", {"Ea,0,0,0,0,12.345,90.0000,45.3000\r"}}}};
    case T2Family::ControlChar:
      return {{{QByteArray(1, '\0'), {"12345 0900000 0453000\r"}}, {"\x11", {"12345 0900000 0453000\r"}}}};
    case T2Family::EtxRobotic:
      return {{{"C51071\x03", {"Q1000\x03"}},
               {"ZB", {"006\x03"}},
               {"ZP", {"006\x03"}},
               {"ZBA", {""}},  // the reflectorless probes: this robot has no reflectorless distance meter
               {"C32066\x03", {EtxRoboticAngles() + "\x03"}},
               {"C10066\x03", {EtxRoboticDistance() + "\x03"}},
               {"C12064\x03", {EtxRoboticStatus() + "\x03"}}}};
    case T2Family::Etx:
      // The classic models ask for the angles ("<060") and then the distance with the same request.
      if (code != 0x8000001)
        return {{{"<060\x03", {"006\x03"}},
                 {"(040\x03", {"006\x03"}},
                 {"C067\x03", {"<0900000+0453000\x03", "?000012345m\x03"}}}};
      return {{{"Z10091\x03", {"006\x03"}}, {"Z3", {"006\x03"}}, {"C067\x03", {"?000012345m0900000+0453000\x03"}}}};
    case T2Family::EtxLine:
      return {{{"Z10091\x03\r\n", {"006\n"}}, {"C067\x03\r\n", {"?000012345m0900000+0453000\n"}}}};
    case T2Family::Trigger:
      // The manual trigger frames its CR LF lines at CR: each line of the reply is a frame of its own.
      if (code == 0x200004) return {{{"RG\r\n", {"7=45.3000\r\n8=90.0000\r\n9=12.345\x04"}}}};
      return {{{"RG\r\n", {"7=45.3000\r\n8=90.0000\r\n9=12.345\x04"}},
               {"TG>\r\n", {">"}},
               {"RG,7\r\n", {"7=45.3000\x04"}},
               {"RG,8\r\n", {"8=90.0000\x04"}}}};
    case T2Family::EotLine:
      return {{{"RG,7\r\n", {"7=45.3000\r"}}, {"RG,8\r\n", {"8=90.0000\r"}}, {"RG\r\n", {"9=12.345\r"}}}};
    case T2Family::Letter:
      return {{{"e", {angles + "\r"}}, {"a", {angles + "SLM12.345\r"}}}};
    case T2Family::Disto:
      return {{{"cfm\r\n", {"?\r"}}}};
    case T2Family::Pltit:
      return {{{"$PLTIT,RQ,HV\r\n", {"$PLTIT,HV,1,M\r"}}}};
    case T2Family::Soh: {
      // Each reply ends with a check character; the distance unit is the one ?CND reports (here metres,
      // counted in tenths of a millimetre).
      const QByteArray soh =
          "\x01"
          "CT\x02";
      return {{{soh + "?BAT\x03R\x04\r\n", {"TCBAT:3Q\n"}},
               {soh + "?CND\x03P\x04\r\n", {"TCCND:123456789MQ\n"}},
               {soh + "\x06\x03"
                      "B\x04\r\n",
                {"TCQ\n"}},
               {soh + "$DNX\x03J\x04\r\n", {"TCQ\n"}},
               {soh + "$MSR\x03R\x04\r\n", {"TCQ\n"}},
               {soh + "?HAN\x03R\x04\r\n", {"TC HA:004530000Q\n"}},
               {soh + "?VAN\x03 \x04\r\n", {"TC VA:009000000Q\n"}}},
              soh + "?VAN\x03 \x04\r\n",
              "TC SD:123450 x yQ\n"};
    }
    case T2Family::EotRobotic:
      // The robot answers its first command through the radio link with a prompt ended by CR, and streams its
      // angles in gon and its distance from then on.
      return {{{"PV,17=2\x04", {"240\x04"}}, {"?\r\n", {">\r"}}},
              "?\r\n",
              "A,165=50.555556,166=100.0000\x04"
              "D,9=12.345\x04"};
    case T2Family::Elta:
      return {{{"FMW\r\n", {"Hz 45.3000 V1 90.0000\n"}}, {"FMS\r\n", {"SD 12.345 m Hz 45.3000 V1 90.0000\n"}}}};
    default:
      return {};
  }
}

/// A driver on port 1 with one cable and no radio, telling the user through a prompt that keeps the texts.
class DriverOnTerminal {
 protected:
  void Prepare(T2& driver, std::uint32_t code, const QString& path) {
    PortMap::Shared().Set(1, path);
    ASSERT_EQ(driver.SelectModel(code, 1), 1);
    driver.CurrentProfile().instrumentPort.Port = 1;
    // The robot that speaks only through a radio gets a plain link on the cable.
    driver.CurrentProfile().radioPort.Port = 0;
    driver.CurrentProfile().radio.SetConnection(code == 0x80001 ? 1 : 0);
    // A measurement in a distance mode that is not a tracking stream.
    if (driver.IsStreamingEdmMode(driver.CurrentProfile().edmModeIndex)) driver.CurrentProfile().edmModeIndex = 0;
    driver.SetUserPrompt(&prompt);
    driver.SetBluetooth(&noAdapter, nullptr);
  }
  QuietPrompt prompt;
  NoAdapter noAdapter;
};

/// A test of a driver on a terminal whose time-outs pass ten times faster than real time: the shortest reply
/// time-out, one second, still leaves a loaded machine a tenth of a second to schedule the instrument's answer.
template <typename Test>
class AtTenTimesSpeed : public Test, protected DriverOnTerminal {
 protected:
  void SetUp() override { Clock::SetSpeed(10); }
  void TearDown() override {
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
};

class EveryModel : public AtTenTimesSpeed<::testing::TestWithParam<int>> {};

TEST_P(EveryModel, ConnectsMeasuresAndDisconnects) {
  const structT2Model& model = ModelTable()[std::size_t(GetParam())];
  const std::uint32_t code = model.code;
  SCOPED_TRACE(model.name.toStdString());
  const T2Family family = FamilyOf(code);
  std::unique_ptr<simulator::TotalStation> station;
  std::unique_ptr<AnsweringPeer> peer;
  QString path;
  if (family == T2Family::GeoCom) {
    station = std::make_unique<simulator::TotalStation>(PrismDueNorthSite());
    ASSERT_TRUE(station->OpenTerminal());
    path = station->TerminalPath();
  } else {
    peer = std::make_unique<AnsweringPeer>(AnswersOf(code));
    ASSERT_TRUE(peer->Open());
    path = peer->Path();
  }
  T2 driver;
  Prepare(driver, code, path);
  if (code == kUnsupportedModel) {
    // A code without a driver of its own never connects.
    EXPECT_EQ(driver.Connect(), 0);
    return;
  }
  const int connected = driver.Connect();
  EXPECT_EQ(connected, 1) << prompt.told.join('\n').toStdString();
  prompt.told.clear();
  if (connected != 1) return;
  EXPECT_EQ(driver.isConnected, 1);
  if (family == T2Family::None) {
    driver.Disconnect(1);
    return;
  }
  if (family == T2Family::Disto || family == T2Family::Pltit) {
    // A laser meter sends each distance when its own key is pressed.
    QByteArray sentence = "PLTIT,HV,12.345,M,45.0,D";
    char check = 0;
    for (char c : sentence) check = char(check ^ c);
    peer->Push(family == T2Family::Disto
                   ? QByteArray("31..00+00012345\r")
                   : "$" + sentence + "*" + QByteArray::number(uchar(check), 16).toUpper() + "\r");
    for (int wait = 0; wait < 100 && !IsDefined(driver.GetDistoReading().distance); ++wait) Clock::SleepFor(50ms);
    EXPECT_NEAR(driver.GetDistoReading().distance, kSlope, 1e-6);
    driver.Disconnect(1);
    EXPECT_EQ(driver.isConnected, 0);
    return;
  }
  Shot shot;
  // The simulated instrument's prism stands at circle reading 0.
  if (station) station->Aim(0, M_PI / 2);
  const int measured = driver.Measure(shot, 1, nullptr);
  EXPECT_EQ(measured, 1) << "last error " << driver.GetLastError();
  if (measured == 1) {
    EXPECT_NEAR(shot.horizontalAngle, station ? 0.0 : kHorizontal, 1e-4);
    EXPECT_NEAR(shot.zenith, kZenith, 1e-4);
    EXPECT_NEAR(shot.slopeDistance, kSlope, 1e-3);
  }
  driver.Disconnect(1);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  EXPECT_FALSE(driver.StatusThreadRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryModel, ::testing::Range(0, int(ModelTable().size())), [](const ::testing::TestParamInfo<int>& info) {
      return "Model" + QByteArray::number(ModelTable()[std::size_t(info.param)].code, 16).toUpper().toStdString();
    });

class StreamingRobot : public AtTenTimesSpeed<::testing::Test> {};

TEST_F(StreamingRobot, AMeasurementKeepsTheLinesThatAnsweredIt) {
  // The robot streams its angle and distance lines on its own. Each step of the measurement takes the first
  // line that answers it whole; the line close behind, and those streamed before the step, change nothing.
  AnsweringPeer robot({{{"PV,17=2\x04", {"240\x04"}}, {"?\r\n", {">\r"}}}});
  ASSERT_TRUE(robot.Open());
  T2 driver;
  Prepare(driver, 0x80001, robot.Path());
  ASSERT_EQ(driver.Connect(), 1) << prompt.told.join('\n').toStdString();
  // Streamed before the measurement: a reading nobody asked for.
  robot.Push(
      "A,165=10.0000,166=10.0000\x04"
      "D,9=5.000\x04");
  const auto streamedDistance = [&driver] {
    std::lock_guard lock(driver.trackMutex);
    return driver.reading.replySlopeDistance;
  };
  for (int wait = 0; wait < 200 && streamedDistance() != 5.0; ++wait) Clock::SleepFor(10ms);
  ASSERT_EQ(streamedDistance(), 5.0);
  std::atomic<bool> done{false};
  WorkerThread streamer;
  streamer.Start([&](const WorkerThread::Control& control) {
    const auto streamWhenAwaited = [&](const QByteArray& awaited, const QByteArray& lines) {
      while (!done && driver.AwaitedCommand() != awaited)
        if (!control.SleepFor(1ms)) return;
      if (!done) robot.Push(lines);
    };
    streamWhenAwaited("Angle\x04",
                      "A,165=50.0000,166=100.0000\x04"
                      "A,165=150.0000,166=50.0000\x04");
    streamWhenAwaited("Distance\x04",
                      "D,9=12.345\x04"
                      "D,9=99.999\x04");
  });
  Shot shot;
  const int measured = driver.Measure(shot, 1, nullptr);
  done = true;
  streamer.Stop();
  ASSERT_EQ(measured, 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.horizontalAngle, 45, 1e-9);
  EXPECT_NEAR(shot.zenith, 90, 1e-9);
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-9);
  driver.Disconnect(1);
}

// The robot on a plain radio link gets its channel and addresses at the connect. One it does not take leaves
// it connected with a link that may not work: the connect says so, and still takes the radio out of its
// set-up mode.
TEST_F(StreamingRobot, ARadioLinkTheRobotDoesNotTakeIsNotTakenForSuccess) {
  for (const bool channelTaken : {true, false}) {
    SCOPED_TRACE(channelTaken ? "every setting taken" : "the channel not taken");
    const QByteArray taken = "240\x04";
    Answers answers{{{"PV,17=2\x04", {taken}},
                     {"?\r\n", {">\r"}},
                     {"PV,16=1\x04", {taken}},
                     {"WX,67=5\x04", {channelTaken ? taken : QByteArray()}},
                     {"WX,51=12\x04", {taken}},
                     {"WX,52=34\x04", {taken}},
                     {"PV,16=0\x04", {taken}}}};
    AnsweringPeer robot(answers);
    ASSERT_TRUE(robot.Open());
    T2 driver;
    Prepare(driver, 0x80001, robot.Path());
    CRadio& radio = driver.CurrentProfile().radio;
    radio.SetChannel(5);
    radio.SetRemoteAddress(12);
    radio.SetStationAddress(34);
    prompt.told.clear();
    ASSERT_EQ(driver.Connect(), 1) << "connected all the same";
    const QStringList linkTold = prompt.told.filter(CLoadStr(text::RadioLinkNotSetUp));
    EXPECT_EQ(linkTold.size(), channelTaken ? 0 : 1) << prompt.told.join('\n').toStdString();
    const std::vector<QByteArray> sent = robot.Answered();
    EXPECT_NE(std::find(sent.begin(), sent.end(), QByteArray("PV,16=0\x04")), sent.end()) << "out of the set-up mode";
    driver.Disconnect(1);
  }
}

class ManualTrigger : public AtTenTimesSpeed<::testing::Test> {};

TEST_F(ManualTrigger, TheRestOfAnAngleReplyIsNoDistance) {
  // The manual trigger ends its lines with CR LF and frames them at CR. Its angle read gets all three
  // registers; the distance register of that reply comes late and is still the old distance.
  ScriptedPeer* self = nullptr;
  std::atomic<int> reads{0};
  ScriptedPeer station('\n', [&self, &reads](const QByteArray& request) -> QByteArray {
    if (request != "RG\r\n") return {};
    if (++reads != 2) return "7=45.3000\r\n8=90.0000\r\n9=12.345\x04";
    self->Push("7=45.3000\r\n8=90.0000\r\n");
    Clock::SleepFor(300ms);
    return "9=11.111\x04";
  });
  self = &station;
  ASSERT_TRUE(station.Open());
  T2 driver;
  Prepare(driver, 0x200004, station.Path());
  ASSERT_EQ(driver.Connect(), 1);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.zenith, 90, 1e-9);
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-9) << "the distance of the angle reply was taken";
  EXPECT_EQ(reads, 3);
  driver.Disconnect(1);
}

TEST_F(ManualTrigger, AnAngleReplyWithoutItsDistanceLineCompletesTheAngleRead) {
  // The reply ends with the zenith line: nothing more comes, and the angle read must not wait for it.
  ScriptedPeer station('\n', [](const QByteArray& request) -> QByteArray {
    return request == "RG\r\n" ? "7=45.3000\r\n8=90.0000\r\n" : QByteArray();
  });
  ASSERT_TRUE(station.Open());
  T2 driver;
  Prepare(driver, 0x200004, station.Path());
  ASSERT_EQ(driver.Connect(), 1);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 2, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.horizontalAngle, 45.5, 1e-9);
  EXPECT_NEAR(shot.zenith, 90, 1e-9);
  // A full measurement asks for a distance that never comes: it fails instead of taking one.
  EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
  EXPECT_EQ(shot.slopeDistance, kUndefined);
  driver.Disconnect(1);
}

class CombinedMeasurement : public AtTenTimesSpeed<::testing::Test> {};

TEST_F(CombinedMeasurement, AReplyWithoutItsAnglesIsNoMeasurement) {
  // The model measures everything with one command; this reply carries the distance but no readable angles.
  AnsweringPeer station({{{QByteArray(1, '\0'), {"0,0900000,0453000\r"}},
                          {"X", {QByteArray(1, '\x06')}},
                          {"Ea\r\n", {"Ea,0,0,0,0,12.345,90.0000,45.3000\r", "Ea,0,0,0,0,12.345,,\r"}}}});
  ASSERT_TRUE(station.Open());
  T2 driver;
  Prepare(driver, 0x40002, station.Path());
  ASSERT_EQ(driver.Connect(), 1);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.horizontalAngle, 45.5, 1e-9);
  EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
  EXPECT_NE(driver.GetLastError(), 0);
  EXPECT_EQ(shot.horizontalAngle, kUndefined) << "the angle of the measurement before is not handed out";
  EXPECT_EQ(shot.zenith, kUndefined);
  driver.Disconnect(1);
}

/// The pauses of a connect and the time-outs of unanswered commands at several speeds of the clock: the
/// instrument hears every command, however long the driver pauses between them.
class AtClockSpeed : public ::testing::TestWithParam<double>, protected DriverOnTerminal {
 protected:
  void SetUp() override { Clock::SetSpeed(GetParam()); }
  void TearDown() override {
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
};

std::size_t Count(const std::vector<QByteArray>& requests, const QByteArray& request) {
  return std::size_t(std::count(requests.begin(), requests.end(), request));
}

TEST_P(AtClockSpeed, LaserMeterHearsEveryAcknowledgement) {
  ScriptedPeer meter('\n', [](const QByteArray& request) { return request == "cfm\r\n" ? "?\r" : QByteArray(); });
  ASSERT_TRUE(meter.Open());
  T2 driver;
  Prepare(driver, 0x20000002, meter.Path());
  ASSERT_EQ(driver.Connect(), 1) << prompt.told.join('\n').toStdString();
  driver.SetDistoNotify(true);
  for (const QByteArray& reading : {QByteArray("31..00+00012345\r"), QByteArray("31..00+00023456\r")}) {
    const std::size_t heard = Count(meter.Requests(), "cfm\r\n");
    meter.Push(reading);
    // The meter hears "cfm" once for the connect and once for each reading.
    for (int wait = 0; wait < 200 && Count(meter.Requests(), "cfm\r\n") == heard; ++wait) Clock::SleepFor(50ms);
    EXPECT_EQ(Count(meter.Requests(), "cfm\r\n"), heard + 1);
  }
  EXPECT_NEAR(driver.GetDistoReading().distance, 23.456, 1e-9);
  driver.Disconnect(1);
}

TEST_P(AtClockSpeed, TriggerMeasuresAfterAnUnansweredTrigger) {
  // The trigger command goes unanswered; the distance request follows once it has timed out.
  ScriptedPeer station('\n', [](const QByteArray& request) -> QByteArray {
    if (request == "RG,7\r\n") return "7=45.3000\x04";
    if (request == "RG,8\r\n") return "8=90.0000\x04";
    if (request == "RG\r\n") return "7=45.3000\n8=90.0000\n9=12.345\x04";
    return {};
  });
  ASSERT_TRUE(station.Open());
  T2 driver;
  Prepare(driver, 0x200001, station.Path());
  driver.CurrentProfile().edmModeIndex = 0;
  ASSERT_EQ(driver.Connect(), 1) << prompt.told.join('\n').toStdString();
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-6);
  const std::vector<QByteArray> requests = station.Requests();
  const auto trigger = std::find(requests.begin(), requests.end(), QByteArray("TG>\r\n"));
  ASSERT_NE(trigger, requests.end());
  EXPECT_NE(std::find(trigger, requests.end(), QByteArray("RG\r\n")), requests.end());
  driver.Disconnect(1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AtClockSpeed, ::testing::Values(4.0, 10.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "Speed" + std::to_string(int(info.param));
                         });

}  // namespace
