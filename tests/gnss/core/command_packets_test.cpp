// The receiver controller's caret and dollar packets: their bytes, the exchange with its tries, time-outs and
// port settings against a scripted controller, the reply table, and the pause of the internet corrections.
#include "gnss/core/internet_link.h"
#include "instruments/frame_assembler.h"
#include "support/loopback_caster.h"
#include "support/radio_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace radio_peer;
using namespace std::chrono_literals;

namespace {

class ControllerPackets : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetSpeed(50); }
  void TearDown() override { Clock::SetSpeed(1); }
  CGPSConfig config;
};

QByteArray Dollar(int channel, const QByteArray& data) {
  return G2Base::BuildDollarPacket(channel, reinterpret_cast<const std::uint8_t*>(data.constData()), int(data.size()));
}

int SendCaret(ProbeDriver& driver, int id, const QByteArray& data, int timeout = -1, QByteArray* reply = nullptr) {
  std::uint8_t buffer[G2Base::kCommandCapacity];
  int length = -1;
  const int result =
      driver.SendCaretPacket(id, reinterpret_cast<const std::uint8_t*>(data.constData()), int(data.size()), timeout,
                             reply ? buffer : nullptr, reply ? &length : nullptr);
  if (reply && length >= 0) *reply = QByteArray(reinterpret_cast<const char*>(buffer), length);
  return result;
}

constexpr char kFirstRecord[] =
    "STR;NORD;Hamburg;RTCM 3.2;1004(1);2;GPS;EUREF;DEU;53.55;9.99;1;0;sNTRIP;none;B;N;2400;";
constexpr char kSecondRecord[] =
    "STR;SUED;Munich;RTCM 3.2;1004(1);2;GPS;EUREF;DEU;48.14;11.58;1;0;sNTRIP;none;B;N;2400;";

}  // namespace

TEST(ControllerPacketBytes, CaretAndDollarFramesCarryTheirComplementLengthAndXor) {
  EXPECT_EQ(Caret(0x20, {}), Bytes({0x5E, 0x20, 0xDF, 0x00, 0x5E ^ 0x20 ^ 0xDF}));
  EXPECT_EQ(Caret(67, Bytes({3})), Bytes({0x5E, 67, 0xBC, 0x01, 0x03, 0x5E ^ 67 ^ 0xBC ^ 0x01 ^ 0x03}));
  EXPECT_EQ(Dollar(';', Bytes({0x05})), Bytes({0x24, 0x3B, 0xC4, 0x01, 0x00, 0x05, 0x24 ^ 0x3B ^ 0xC4 ^ 0x01 ^ 0x05}));
}

TEST_F(ControllerPackets, TheSourceTableComesOverIdFiftyOneAndTheFinalIdFiftyEndsTheWait) {
  const QByteArray table = QByteArray("SOURCETABLE 200 OK\r\n") + kFirstRecord + "\r\n" + kSecondRecord + "\r\n";
  ScriptedPeer controller(CutRequest, [&](const QByteArray& request) -> QByteArray {
    if (request != Caret(50, {})) return {};
    // The second record is split across two frames; a frame of another id in between is ignored.
    return Caret(50, Bytes({1})) + Caret(51, table.left(70)) + Caret(33, Bytes({9})) + Caret(51, table.mid(70, 80)) +
           Caret(51, table.mid(150)) + Caret(50, Bytes({0}));
  });
  ASSERT_TRUE(controller.Open());
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);
  EXPECT_EQ(SendCaret(on.driver, 50, {}), 1);
  const G2DataNTRIPSourcetable& mountpoints = on.driver.SourceTable();
  ASSERT_EQ(mountpoints.GetCount(), 2);
  EXPECT_EQ(mountpoints.GetAt(0)->mountpoint, QStringLiteral("NORD"));
  EXPECT_EQ(mountpoints.GetAt(1)->mountpoint, QStringLiteral("SUED"));
  EXPECT_EQ(controller.Requests().size(), 1u);
  EXPECT_TRUE(on.PortAsBefore());
  EXPECT_EQ(on.driver.Internet().IsPaused(), 0);
}

TEST_F(ControllerPackets, OnlyNoReplyIsTriedAgainAndACapturedReplyIsCopiedOut) {
  ScriptedPeer controller(CutRequest, [&](const QByteArray& request) -> QByteArray {
    if (request.at(1) == 67) return Caret(67, Bytes({3}));        // refused
    if (request.at(1) == 66) return Caret(66, Bytes({0, 4, 7}));  // captured
    if (request.at(1) == 40) return Caret(41, Bytes({0}));        // another id: no answer
    return {};
  });
  ASSERT_TRUE(controller.Open());
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);

  EXPECT_EQ(SendCaret(on.driver, 67, Bytes({3})), 0);
  EXPECT_EQ(controller.Requests().size(), 1u);
  EXPECT_EQ(on.beeps, 0);

  QByteArray reply;
  EXPECT_EQ(SendCaret(on.driver, 66, {}, -1, &reply), 1);
  EXPECT_EQ(reply, Caret(66, Bytes({0, 4, 7})));

  // Five tries without an answer, each with its beep.
  EXPECT_EQ(SendCaret(on.driver, 40, {}), 0);
  EXPECT_TRUE(controller.WaitForRequests(7));
  EXPECT_EQ(controller.Requests().size(), 7u);
  EXPECT_EQ(on.beeps, 5);
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(ControllerPackets, IdElevenIsSentOnceAndAnsweredThroughTheDriversOwnParser) {
  std::atomic<int> modeWhileSent{0};
  // The peer's thread reads both while the test sets them.
  std::atomic<ProbeDriver*> sender{nullptr};
  std::atomic<bool> answer{false};
  ScriptedPeer controller(CutRequest, [&](const QByteArray&) -> QByteArray {
    modeWhileSent = sender.load()->Port().FrameMode();
    return answer ? Caret(11, Bytes({0})) + "\r" : QByteArray();
  });
  ASSERT_TRUE(controller.Open());
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);
  sender = &on.driver;
  on.driver.Port().SetFrameMode(4, 0);  // the driver's own framing keeps every byte of its lines
  EXPECT_EQ(SendCaret(on.driver, 11, Bytes({1}), 1), 0);
  EXPECT_TRUE(controller.WaitForRequests(1));
  EXPECT_EQ(controller.Requests().size(), 1u);
  EXPECT_EQ(modeWhileSent, 4);
  answer = true;
  EXPECT_EQ(SendCaret(on.driver, 11, Bytes({1}), 5), 1);
  EXPECT_EQ(on.beeps, 1);
  EXPECT_EQ(on.driver.Port().FrameMode(), 4);
}

TEST_F(ControllerPackets, TheReplyTableFillsTheHardwareRecordAndGivesItsVerdicts) {
  ProbeDriver driver(&config, nullptr);
  const auto feed = [&driver](int id, const QByteArray& frame) {
    return driver.Feed(&ProbeDriver::ParseCaretReply, Caret(id, {}), frame);
  };
  const G2DataHardware& hardware = driver.Work().hardware;
  constexpr std::pair<int, int> kIdentity[] = {{2, 0}, {1, 1}, {18, 2}, {17, 3}, {4, 4}, {3, 5}};
  for (const auto& [id, slot] : kIdentity) {
    const QByteArray text = "text " + QByteArray::number(id);
    EXPECT_EQ(feed(id, Caret(id, text + '\0' + "rest")), 1) << id;
    EXPECT_EQ(hardware.identityTexts[std::size_t(slot)], QString::fromLatin1(text)) << id;
  }
  EXPECT_EQ(feed(5, Caret(5, Bytes({0x01, 0x2C}))), 1);
  EXPECT_EQ(hardware.powerTexts[0], QStringLiteral("3.73V"));  // 300 x 0.012435
  EXPECT_EQ(feed(26, Caret(26, Bytes({2}))), 1);
  EXPECT_EQ(config.m_Profile.RadioModel, 0x20000);

  const struct {
    int id;
    QByteArray data;
    int answered, verdict;
  } kVerdicts[] = {
      {67, Bytes({0}), 1, 0},     {67, Bytes({4}), 1, 4},  {68, Bytes({1, 1}), 1, 0},
      {68, Bytes({1, 0}), 1, 1},  {115, Bytes({5}), 1, 0}, {115, Bytes({6}), 1, 1},
      {115, Bytes({0xFF}), 1, 1}, {24, {}, 1, 0},          {53, {}, 1, 0},
      {36, Bytes({0}), 0, 2},     {67, {}, 0, 2},
  };
  for (const auto& row : kVerdicts) {
    EXPECT_EQ(feed(row.id, Caret(row.id, row.data)), row.answered) << row.id;
    EXPECT_EQ(driver.Verdict(), row.verdict) << row.id;
  }
  // Another id, a frame shorter than its length byte says, and a frame without the lead are no answers.
  EXPECT_EQ(feed(67, Caret(68, Bytes({1, 1}))), 0);
  EXPECT_EQ(feed(5, Caret(5, Bytes({1, 2, 3, 4})).left(6)), 0);
  EXPECT_EQ(feed(67, Caret(67, Bytes({0})).mid(1) + "x"), 0);
  // Id 50 counts only as a six-byte frame whose data byte is 0.
  EXPECT_EQ(feed(50, Caret(50, Bytes({0, 0}))), 0);
  EXPECT_EQ(feed(50, Caret(50, Bytes({0}))), 1);
}

TEST_F(ControllerPackets, DollarRepliesFillIdentityAndChargeAndEveryChannelRestoresThePort) {
  std::atomic<bool> unreadCharge{false};  // the peer's thread answers with it
  ScriptedPeer controller(CutRequest, [&](const QByteArray& request) -> QByteArray {
    switch (request.at(1)) {
      case '4':
        return "$GPXXX,SN:-A1234,x,FW 2.1,x,x,HW7,BOARD,x,RX9\r";
      case '>':
        return unreadCharge ? "$GPYYY,9x\r" : "$GPYYY,87.4\r";
      case ';':
        return "ok" + request + "\r\n";
      default:
        return {};
    }
  });
  ASSERT_TRUE(controller.Open());
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);
  const std::uint8_t stop = 0x05;
  EXPECT_EQ(on.driver.SendDollarPacket('4', nullptr, 0), 1);
  const G2DataHardware& hardware = on.driver.Work().hardware;
  EXPECT_EQ(hardware.identityTexts[0], QStringLiteral("A1234"));
  EXPECT_EQ(hardware.identityTexts[1], QStringLiteral("FW 2.1"));
  EXPECT_EQ(hardware.identityTexts[2], QStringLiteral("BOARD"));
  EXPECT_EQ(hardware.identityTexts[3], QStringLiteral("RX9"));
  EXPECT_EQ(hardware.identityTexts[4], QStringLiteral("HW7"));
  EXPECT_TRUE(on.PortAsBefore());
  EXPECT_EQ(on.driver.SendDollarPacket('>', nullptr, 0), 1);
  EXPECT_EQ(hardware.powerTexts[0], QStringLiteral("87%"));
  EXPECT_EQ(on.driver.SendDollarPacket(';', &stop, 1), 1);
  EXPECT_TRUE(on.PortAsBefore());
  // A channel without a reply of its own is never answered; only the one try is made.
  EXPECT_EQ(on.driver.SendDollarPacket('7', &stop, 1), 0);
  EXPECT_TRUE(controller.WaitForRequests(4));
  EXPECT_EQ(controller.Requests().size(), 4u);
  EXPECT_EQ(controller.Requests().back(), Dollar('7', Bytes({5})));
  EXPECT_TRUE(on.PortAsBefore());
  // A charge that does not read whole is no answer: "9x" was shown as 9%.
  unreadCharge = true;
  EXPECT_EQ(on.driver.SendDollarPacket('>', nullptr, 0), 0);
  EXPECT_EQ(hardware.powerTexts[0], QStringLiteral("87%"));
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(ControllerPackets, CorrectionsPauseOnlyForTheControllerModelWithItsMainPortLink) {
  // Slow enough that the caster's silence after its first corrections does not end the link during the test.
  Clock::SetSpeed(5);
  ScriptedPeer controller(CutRequest, [](const QByteArray& request) -> QByteArray {
    return request.startsWith('$') ? "echo" + request + "\r\n" : QByteArray();
  });
  ASSERT_TRUE(controller.Open());
  LoopbackCaster caster([](const QByteArray&, int) {
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", "RTCM\n"}, true};
  });
  structProfileG2& p = config.m_Profile;
  p.GNSSModel = 0x10000001;
  p.InternetDataPort = 1;
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);
  G2Internet& link = on.driver.Internet();
  // What reached the controller beside the corrections that the link forwarded.
  const auto packets = [&controller] {
    std::vector<QByteArray> sent;
    for (const QByteArray& request : controller.Requests())
      if (request.startsWith('$')) sent.push_back(request);
    return sent;
  };
  // Not connected: nothing happens.
  on.driver.PauseCorrections(0);
  EXPECT_EQ(link.IsPaused(), 0);
  link.m_nRouting = kRouteReceiverPort;
  link.AddNtripClient("127.0.0.1", caster.Port(), "MP", "user", "pass", 0, 1.0, 1, 1, 1);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  // Corrections that reach the receiver elsewhere than its main port are left alone.
  on.driver.PauseCorrections(0);
  EXPECT_EQ(link.IsPaused(), 0);
  EXPECT_TRUE(packets().empty());

  p.InternetDataPort = 0;
  on.driver.PauseCorrections(1);  // not paused: nothing to resume
  EXPECT_TRUE(packets().empty());
  on.driver.PauseCorrections(0);
  EXPECT_EQ(link.IsPaused(), 1);
  on.driver.PauseCorrections(0);  // already paused
  on.driver.PauseCorrections(1);
  EXPECT_EQ(link.IsPaused(), 0);
  EXPECT_EQ(packets(), (std::vector<QByteArray>{Dollar(';', Bytes({0x05})), Dollar(';', Bytes({0x06}))}));
  EXPECT_TRUE(on.PortAsBefore());
  link.Stop();
}

TEST_F(ControllerPackets, CaretRepliesAmongNmeaGiveTheSameRecordWhereverTheStreamIsCut) {
  const QByteArray stream = "$GPGGA,120000.00,5230.0000,N,01324.0000,E,4,12,0.8,40.0,M,0.0,M,,*5C\r\n" +
                            Caret(5, Bytes({0x01, 0x2C})) + "$GPGSV,1,1,01,05,40,120,45*4A\r\n" + Caret(2, "SN 4711") +
                            "\r\n";
  for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
    ProbeDriver driver(&config, nullptr);
    FrameAssembler assembler;
    assembler.SetMode(int(FrameMode::CaretBlocks));
    int answers = 0;
    // Two reads of the port, split at `cut`.
    for (const QByteArray& read : {stream.left(cut), stream.mid(cut)}) {
      for (const char byte : read) {
        if (!assembler.Add(std::uint8_t(byte))) continue;
        const QByteArray frame = assembler.Frame();
        assembler.Discard();
        answers += driver.Feed(&ProbeDriver::ParseCaretReply, Caret(std::uint8_t(frame[1]), {}), frame);
      }
    }
    EXPECT_EQ(answers, 2) << cut;
    EXPECT_EQ(driver.Work().hardware.powerTexts[0], QStringLiteral("3.73V")) << cut;
    EXPECT_EQ(driver.Work().hardware.identityTexts[0], QStringLiteral("SN 4711")) << cut;
  }
}
