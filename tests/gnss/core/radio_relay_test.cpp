// Radios behind the receiver: each relay kind read and written against a scripted receiver or controller, with
// the relay record the calling driver copies out, the replies split over pass-through records, the protocol
// help lines, and the arguments refused before anything is sent.
#include "support/radio_peer.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace radio_peer;

namespace {

class RelayRadio : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetSpeed(50); }
  void TearDown() override { Clock::SetSpeed(1); }
  CGPSConfig config;
};

using Requests = std::vector<QByteArray>;

QByteArray Pass(const QByteArray& text) {
  return "#PASSCOM2A,COM2,0;" + QByteArray::number(text.size()) + "," + text + "*1f2e3d4c\r";
}

QByteArray FloatBytes(float value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

}  // namespace

TEST_F(RelayRadio, ASatelBehindTheReceiverIsReadFromSplitRecordsAndGetsItsPowerBack) {
  ScriptedPeer receiver(CutRequest, [](const QByteArray& request) -> QByteArray {
    if (request == "send com2 \"SL&F?\"\r\n") return Pass("438.12") + Pass("500 MHz\\x0d\\x0a");
    if (request == "send com2 \"SL@P?\"\r\n") return Pass("  500 mW\\\\");
    if (request == "send com2 \"SL@P=10000\"\r\n") return Pass("ERROR");
    return Pass("OK");
  });
  ASSERT_TRUE(receiver.Open());
  DriverOnPeer on(config, receiver);
  ASSERT_TRUE(on.opened);
  structRadioSettings out;
  ASSERT_EQ(on.driver.QueryRadioViaRelay(kRelaySatel, "send com2 ", &out), 1);
  EXPECT_EQ(receiver.Requests(),
            (Requests{"send com2 \"SL&F?\"\r\n", "send com2 \"SL@P?\"\r\n", "send com2 \"SL@P=10\"\r\n",
                      "send com2 \"SL@P=10000\"\r\n", "send com2 \"SL@P=500\"\r\n"}));
  EXPECT_EQ(out.state, kRelaySatel);
  EXPECT_EQ(out.frequency, 438125000.0);
  EXPECT_EQ(out.power, 500);
  EXPECT_EQ(out.powerMinimum, 10);
  EXPECT_EQ(out.powerMaximum, 1000);
  EXPECT_TRUE(on.PortAsBefore());

  receiver.ClearRequests();
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelaySatel, "send com2 ", 0, 445500000.0, 0, 1000, nullptr), 1);
  EXPECT_EQ(receiver.Requests(),
            (Requests{"send com2 \"SL&F=445.50000\"\r\n", "send com2 \"SL@P=1000\"\r\n", "send com2 \"SL**>\"\r\n"}));
}

TEST_F(RelayRadio, AnUnansweredSatelQueryLeavesAResetRecordOfItsKind) {
  ScriptedPeer receiver(CutRequest, [](const QByteArray&) { return Pass("no reply yet"); });
  ASSERT_TRUE(receiver.Open());
  DriverOnPeer on(config, receiver);
  ASSERT_TRUE(on.opened);
  structRadioSettings out;
  out.power = 750;
  out.channelCount = 12;
  on.driver.Settings() = out;
  EXPECT_EQ(on.driver.QueryRadioViaRelay(kRelaySatel, "send com2 ", &out), 0);
  EXPECT_TRUE(receiver.WaitForRequests(2));
  EXPECT_EQ(receiver.Requests().size(), 2u);
  EXPECT_EQ(out.state, kRelaySatel);
  EXPECT_EQ(out.channelCount, 0);
  EXPECT_EQ(out.power, 750);  // the power is kept through a reset
}

TEST_F(RelayRadio, TheHoppingModemTakesBaseChannelsOneToFiveOnly) {
  ScriptedPeer receiver(CutRequest, [](const QByteArray&) -> QByteArray { return "OK\r"; });
  ASSERT_TRUE(receiver.Open());
  DriverOnPeer on(config, receiver);
  ASSERT_TRUE(on.opened);
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayHopping, {}, 1, 6, 0, 0, nullptr), 0);
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayHopping, {}, 1, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(receiver.Requests().empty());
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayHopping, {}, 1, 3, 0, 0, nullptr), 1);
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayHopping, {}, 0, 5, 0, 0, nullptr), 1);
  EXPECT_EQ(receiver.Requests(),
            (Requests{"+++", "%%set,modem/fh/type,1\r\n", "%%set,modem/fh/base,3\r\n", "ato\r\n", "+++",
                      "%%set,modem/fh/type,2\r\n", "%%set,modem/fh/base,5\r\n", "ato\r\n"}));
  EXPECT_EQ(on.driver.QueryRadioViaRelay(kRelayHopping, {}, nullptr), 0);  // it can't be read
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(RelayRadio, ALinkRadioIsReadWithItsRangeMapAndProtocolHelpAndWrittenByChannelNumber) {
  std::atomic<int> power{1000};  // the peer's thread answers and sets it
  ScriptedPeer receiver(CutRequest, [&](const QByteArray& request) -> QByteArray {
    const QByteArray line = request.trimmed();
    if (line == "++++") return "@00\r";
    if (line == "state temp") return "35 C\r";
    if (line == "link pwrw") return QByteArray::number(power) + "\r";
    if (line.startsWith("link pwrw ")) {
      power = std::clamp(line.mid(10).toInt(), 100, 2000);
      return "@00\r";
    }
    if (line == "state freq") return "410.1250\r";
    if (line == "link chan") return "21\r";
    if (line == "link map") return "20,410.11875,Rx\r21,410.125,Rx\r22,410.13125\r@00\r";
    if (line == "link /?")
      return "usage: link [option]\rPROT : 0 - Simplex\r   1 - Trimble\r   7 - Satel\rMOD : 0 - GMSK\r@00\r";
    if (line == "link prot") return "7\r";
    if (line == "link mod") return "2\r";
    if (line == "link scram") return "0\r";
    if (line == "datamode") return {};
    return "@00\r";
  });
  ASSERT_TRUE(receiver.Open());
  DriverOnPeer on(config, receiver);
  ASSERT_TRUE(on.opened);
  structRadioSettings record;
  ASSERT_EQ(on.driver.QueryRadioViaRelay(kRelayLinkText, {}, &record), 1);
  EXPECT_EQ(record.powerMinimum, 100);
  EXPECT_EQ(record.powerMaximum, 2000);
  EXPECT_EQ(record.power, 1000);
  EXPECT_EQ(power.load(), 1000);  // the radio's own power is restored at the end
  EXPECT_EQ(record.frequency, 410125000.0);
  ASSERT_EQ(record.channelCount, 2);
  EXPECT_EQ(record.channels[0].name, QStringLiteral("0"));
  EXPECT_EQ(record.channels[1].name, QStringLiteral("1"));
  EXPECT_EQ(record.channels[0].frequency, 410118750.0);
  EXPECT_EQ(record.channel, 1);  // the entry named like the current channel number
  ASSERT_EQ(record.protocolCount, 3);
  EXPECT_EQ((std::vector<int>(record.protocols.begin(), record.protocols.begin() + 3)), (std::vector<int>{0, 1, 7}));
  EXPECT_EQ(record.protocol, 7);
  EXPECT_EQ(record.band, 2);
  ASSERT_TRUE(receiver.WaitForRequest("datamode\r\n"));  // sent without waiting for a reply
  EXPECT_EQ(receiver.Requests().back(), "datamode\r\n");
  EXPECT_TRUE(on.PortAsBefore());

  receiver.ClearRequests();
  record.scrambling = 4;
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayLinkText, {}, 0, 1, 12, 500, &record), 1);
  ASSERT_TRUE(receiver.WaitForRequest("datamode\r\n"));
  EXPECT_EQ(receiver.Requests(), (Requests{"++++", "state temp\r\n", "link chan 21\r\n", "link prot 12\r\n",
                                           "link scram 4\r\n", "link pwrw 500\r\n", "save\r\n", "datamode\r\n"}));
  // An index without a listed channel, or no record to take the channels from, is refused at once.
  receiver.ClearRequests();
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayLinkText, {}, 0, 2, 12, 500, &record), 0);
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayLinkText, {}, 0, 9602, 12, 500, &record), 0);
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayLinkText, {}, 0, 0, 12, 500, nullptr), 0);
  EXPECT_TRUE(receiver.Requests().empty());
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayLinkText, {}, 0, -1, 12, 500, &record), 1);
  ASSERT_TRUE(receiver.WaitForRequest("datamode\r\n"));
  EXPECT_EQ(receiver.Requests().at(2), "link prot 12\r\n");
}

TEST_F(RelayRadio, ChannelLinesBeyondTheSixtiethAndNumbersBeyondAnIntAreNotKept) {
  ProbeDriver driver(&config, nullptr);
  for (int n = 1; n <= 70; ++n) {
    const QByteArray line = "C" + QByteArray::number(n) + " F" + QByteArray::number(430 + n) + " x y";
    EXPECT_EQ(driver.Feed(&ProbeDriver::ParseRadioReply, "map\r\n", line, kRelayLinkText), 0);
  }
  EXPECT_EQ(driver.Settings().channelCount, 60);
  EXPECT_EQ(driver.Settings().channels[59].name, QStringLiteral("60"));
  EXPECT_EQ(driver.Feed(&ProbeDriver::ParseRadioReply, "link space\r\n", "3", kRelayLinkText), 1);
  EXPECT_EQ(driver.Settings().channelSpacing, 20000);
  EXPECT_EQ(driver.Feed(&ProbeDriver::ParseRadioReply, "link chan 3\r\n", "@04", kRelayLinkText), 1);
  EXPECT_EQ(driver.Verdict(), 1);
  EXPECT_EQ(driver.Feed(&ProbeDriver::ParseRadioReply, "state temp\r\n", "@00", kRelayLinkText), 0);
  // A number beyond an int reads as none.
  EXPECT_EQ(driver.Feed(&ProbeDriver::ParseRadioReply, "link pwrw\r\n", "55555555555555", kRelayLinkText), 1);
  EXPECT_EQ(driver.Settings().power, 0);
}

TEST_F(RelayRadio, TheControllersRadioModuleIsReadAndWrittenWithCaretPackets) {
  // The module's answer; the test changes it while the peer's thread reads it.
  std::mutex moduleLock;
  QByteArray module = Caret(66, Bytes({0, 4, 9}));
  const auto setModule = [&](const QByteArray& answer) {
    const std::lock_guard lock(moduleLock);
    module = answer;
  };
  ScriptedPeer controller(CutRequest, [&](const QByteArray& request) -> QByteArray {
    switch (request.at(1)) {
      case 66: {
        const std::lock_guard lock(moduleLock);
        return module;
      }
      case 67:
        return Caret(67, Bytes({0}));
      case 68:
        return Caret(68, Bytes({1, 1}));
      default:
        return {};
    }
  });
  ASSERT_TRUE(controller.Open());
  DriverOnPeer on(config, controller);
  ASSERT_TRUE(on.opened);
  structRadioSettings record;
  ASSERT_EQ(on.driver.QueryRadioViaRelay(kRelayControllerChannels, {}, &record), 1);
  EXPECT_EQ(record.protocol, 4);
  EXPECT_EQ(record.channel, 9);
  ASSERT_EQ(record.channelCount, 16);
  EXPECT_EQ(record.channels[15].name, QStringLiteral("15"));
  EXPECT_TRUE(on.PortAsBefore());

  setModule(Caret(66, Bytes({32, 2}) + FloatBytes(438.125f)));
  ASSERT_EQ(on.driver.QueryRadioViaRelay(kRelayControllerFrequency, {}, &record), 1);
  EXPECT_EQ(record.frequency, 438125000.0);
  EXPECT_EQ(record.protocol, 2);
  setModule(Caret(66, Bytes({5, 2, 1})));
  EXPECT_EQ(on.driver.QueryRadioViaRelay(kRelayControllerChannels, {}, &record), 0);
  EXPECT_EQ(record.state, kRelayControllerChannels);
  EXPECT_EQ(record.channelCount, 0);
  EXPECT_EQ(record.frequency, 0.0);

  controller.ClearRequests();
  record.channel = 9;
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayControllerChannels, {}, 0, 0, 0, 0, &record), 1);
  record.frequency = 438125000.0;
  record.protocol = 2;
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelayControllerFrequency, {}, 0, 0, 0, 0, &record), 1);
  EXPECT_EQ(controller.Requests(), (Requests{Caret(67, Bytes({9})), Caret(68, Bytes({0xD2}) + FloatBytes(438.125f))}));
  // A channel outside 0 to 15 and a zero frequency are refused before anything is sent.
  record.channel = 16;
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayControllerChannels, {}, 0, 0, 0, 0, &record), 0);
  record.frequency = 0;
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelayControllerFrequency, {}, 0, 0, 0, 0, &record), 0);
  EXPECT_EQ(controller.Requests().size(), 2u);
}

TEST_F(RelayRadio, TheEightChannelRadioAnswersItsFramesAndRefusesAnIndexBeyondThem) {
  ScriptedPeer radio(CutRequest, [](const QByteArray& request) -> QByteArray {
    if (request == Bytes({0x55, 0xAA, 0x03, 0x24, 0x00, 0x00, 0x27})) return Bytes({0x55, 0xAB, 0x03, 0x24, 0x03});
    if (request.startsWith(Bytes({0x55, 0xAA, 0x06, 0x07}))) return Bytes({0x55, 0xAB, 0x02, 0x20, 0x00, 0x22});
    return {};
  });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  structRadioSettings record;
  ASSERT_EQ(on.driver.QueryRadioViaRelay(kRelaySync, {}, &record), 1);
  EXPECT_EQ(record.channel, 2);
  ASSERT_EQ(record.channelCount, 8);
  EXPECT_EQ(record.channels[0].name, QStringLiteral("1"));
  EXPECT_TRUE(on.PortAsBefore());

  radio.ClearRequests();
  ASSERT_EQ(on.driver.ConfigureRadioViaRelay(kRelaySync, {}, 0, 0, 0, 0, &record), 1);
  EXPECT_EQ(radio.Requests(), (Requests{Bytes({0x55, 0xAA, 0x06, 0x07, 0x03, 0, 0, 0, 0, 0x10})}));
  record.channel = 8;
  EXPECT_EQ(on.driver.ConfigureRadioViaRelay(kRelaySync, {}, 0, 0, 0, 0, &record), 0);
  EXPECT_EQ(radio.Requests().size(), 1u);
}
