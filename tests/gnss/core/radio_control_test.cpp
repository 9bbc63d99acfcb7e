// The external UHF radios on the handheld's line: each command set read and written against a scripted radio,
// what goes out byte by byte, what the radio dialog then finds in the driver's radio record, and the port
// settings put back on every exit.
#include "gnss/core/texts.h"
#include "platform/base/clock.h"
#include "platform/base/clock_sleeps.h"
#include "support/radio_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace radio_peer;

namespace {

class ExternalRadio : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetSpeed(50); }
  void TearDown() override {
    SetClockSleepsPassAtOnce(false);
    Clock::SetSpeed(1);
  }
  /// For the link set, whose radio answers each command with a line at once: the driver's fixed pauses before
  /// and between its commands take no time, and each reply has the whole of its real time-out to come, however
  /// loaded the machine. (The binary and SL sets' replies end with a pause on the line, which takes its time
  /// at any speed.)
  static void AnsweredInLines() {
    Clock::SetSpeed(1);
    SetClockSleepsPassAtOnce(true);
  }
  CGPSConfig config;
};

using Requests = std::vector<QByteArray>;

QStringList ChannelTexts(const G2DataRadioConfig& radio) {
  QStringList texts;
  for (const auto& channel : radio.channels.Items()) texts << channel.text;
  return texts;
}

QList<int> PowerValues(const G2DataRadioConfig& radio) {
  QList<int> values;
  for (const auto& power : radio.powers.Items()) values << power.value;
  return values;
}

/// A binary radio: each read answered from `values` by its reply code, each write acknowledged with
/// `writeVerdict`.
QByteArray BinaryAnswer(const QByteArray& request, const std::map<int, QByteArray>& values, int writeVerdict) {
  if (request.size() < 3 || request[0] != 0x01) return {};
  const int code = std::uint8_t(request[1]) | 0x80;
  if (const auto found = values.find(code); found != values.end()) return Bytes({0x01, code}) + found->second;
  return Bytes({0x01, code, writeVerdict});
}

}  // namespace

TEST_F(ExternalRadio, TheFirstBinarySetIsReadWrittenAndClosedByteForByte) {
  std::atomic<int> writeVerdict{0};  // the peer's thread reads it
  ScriptedPeer radio(CutRequest, [&](const QByteArray& request) {
    return BinaryAnswer(
        request, {{0x88, Bytes({3})}, {0x84, Bytes({7})}, {0x8C, Bytes({5})}, {0xAA, Bytes({2})}, {0xD9, Bytes({1})}},
        writeVerdict);
  });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  ASSERT_EQ(on.driver.QueryRadio(2), 1);
  EXPECT_EQ(radio.Requests(), (Requests{"+++", Bytes({1, 0x08, 0xF7}), Bytes({1, 0x04, 0xFB}), Bytes({1, 0x0C, 0xF3}),
                                        Bytes({1, 0x2A, 0xD5}), Bytes({1, 0x59, 0xA6}), Bytes({1, 0x1D, 0x00, 0xE2})}));
  EXPECT_TRUE(on.PortAsBefore());
  G2DataRadioConfig& read = on.driver.RadioConfig();
  QStringList sixteen;
  for (int k = 0; k < 16; ++k) sixteen << QString::number(k);
  EXPECT_EQ(ChannelTexts(read), sixteen);
  EXPECT_EQ(read.GetSelectedChannel(), 7);
  EXPECT_EQ(read.GetProtocolCount(), 7);
  EXPECT_EQ(read.GetSelectedProtocol(), 3);
  EXPECT_EQ(read.GetProtocolAt(3)->text, QStringLiteral("Auto-repeater"));
  EXPECT_EQ(read.scrambling, 1);  // 5 reads as on
  EXPECT_EQ(read.radioSetting1, 2);
  EXPECT_EQ(read.radioSetting2, 1);

  // The user's choices go back with a second escape before the channel.
  read.SelectChannel(12);
  read.radioSetting2 = 0;
  radio.ClearRequests();
  ASSERT_EQ(on.driver.ConfigureRadio(2), 1);
  EXPECT_EQ(radio.Requests(),
            (Requests{"+++", Bytes({1, 0x07, 0x03, 0xF5}), "+++", Bytes({1, 0x03, 0x0C, 0xF0}),
                      Bytes({1, 0x0B, 0x01, 0xF3}), Bytes({1, 0x29, 0x02, 0xD4}), Bytes({1, 0x58, 0x00, 0xA7}),
                      Bytes({1, 0x1E, 0xE1}), Bytes({1, 0x1D, 0x00, 0xE2})}));
  EXPECT_TRUE(on.PortAsBefore());
  writeVerdict = 1;  // every write refused
  EXPECT_EQ(on.driver.ConfigureRadio(2), 0);
}

TEST_F(ExternalRadio, AFirstBinaryRadioThatDoesNotAnswerIsOnlyClosed) {
  ScriptedPeer radio(CutRequest, [](const QByteArray&) { return QByteArray(); });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  EXPECT_EQ(on.driver.QueryRadio(2), 0);
  EXPECT_TRUE(radio.WaitForRequests(3));
  EXPECT_EQ(radio.Requests(), (Requests{"+++", Bytes({1, 0x08, 0xF7}), Bytes({1, 0x1D, 0x00, 0xE2})}));
  EXPECT_TRUE(on.PortAsBefore());
  EXPECT_EQ(on.driver.QueryRadio(16), 0);  // a radio without a command set here
  EXPECT_EQ(radio.Requests().size(), 3u);
}

TEST_F(ExternalRadio, TheAdlSetReadsModelVersionAndEveryChannelsFrequency) {
  ScriptedPeer radio(CutRequest, [](const QByteArray& request) -> QByteArray {
    if (request.size() == 4 && std::uint8_t(request[1]) == 0x38) {
      const quint32 hertz = 410000000u + quint32(std::uint8_t(request[2])) * 12500u;
      return Bytes({0x01, 0xB8, 0x00, int(hertz >> 24), int(hertz >> 16), int(hertz >> 8), int(hertz)});
    }
    return BinaryAnswer(request,
                        {{0x88, Bytes({7})},
                         {0xB4, Bytes({8})},
                         {0xB3, Bytes({0, 1, 0, 5, 0, 2})},
                         {0x84, Bytes({5})},
                         {0xB6, Bytes({1})},
                         {0x8C, Bytes({0})},
                         {0xAA, Bytes({3})},
                         {0xD9, Bytes({0})},
                         {0x86, Bytes({3})}},
                        0);
  });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  ASSERT_EQ(on.driver.QueryRadio(0x2000000), 1);
  const Requests sent = radio.Requests();
  ASSERT_EQ(sent.size(), 1u + 3 + 32 + 6 + 1);
  EXPECT_EQ(sent[4], Bytes({1, 0x38, 0x01, 0xC6}));
  EXPECT_EQ(sent[8], Bytes({1, 0x38, 0x05, 0xC2}));
  G2DataRadioConfig& read = on.driver.RadioConfig();
  EXPECT_EQ(read.texts[0], QStringLiteral("Model"));
  EXPECT_EQ(read.texts[1], QStringLiteral("ADL SLR3"));
  EXPECT_EQ(read.texts[3], QStringLiteral("1.05.2"));
  ASSERT_EQ(read.GetChannelCount(), 32);
  EXPECT_EQ(read.GetChannelAt(4)->text, QStringLiteral("5 - 410.0625 MHz"));
  EXPECT_EQ(read.GetChannelAt(4)->frequency, 410062500.0);
  EXPECT_EQ(read.GetSelectedChannel(), 5);
  EXPECT_EQ(read.GetProtocolCount(), 9);
  EXPECT_EQ(read.GetSelectedProtocol(), 7);
  EXPECT_EQ(read.GetSelectedBandwidth(), 1);
  EXPECT_EQ(read.GetBandwidthAt(0)->text, QStringLiteral("12.5 kHz"));
  EXPECT_EQ(read.GetLinkRateCount(), 5);
  EXPECT_EQ(read.GetSelectedLinkRate(), 3);
  EXPECT_EQ(read.radioSetting1, 3);

  radio.ClearRequests();
  ASSERT_EQ(on.driver.ConfigureRadio(0x2000000), 1);
  EXPECT_EQ(
      radio.Requests(),
      (Requests{"+++", Bytes({1, 0x07, 0x07, 0xF1}), Bytes({1, 0x03, 0x05, 0xF7}), Bytes({1, 0x70, 0x04, 0x01, 0x8A}),
                Bytes({1, 0x0B, 0x00, 0xF4}), Bytes({1, 0x29, 0x03, 0xD3}), Bytes({1, 0x58, 0x00, 0xA7}),
                Bytes({1, 0x05, 0x03, 0xF7}), Bytes({1, 0x1E, 0xE1}), Bytes({1, 0x1D, 0x00, 0xE2})}));
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(ExternalRadio, TheSlSetReadsItsListsByModelAndWritesOnlyWhatItListed) {
  for (const char* model : {"M3-R4", "EASy-35W"}) {
    SCOPED_TRACE(model);
    bool refuseFrequency = false;
    ScriptedPeer radio(CutRequest, [&](const QByteArray& request) -> QByteArray {
      const std::map<QByteArray, QByteArray> answers = {{"SL%D?\r\n", QByteArray(model) + "\r\n"},
                                                        {"SL%V?\r\n", "V3.45\r\n"},
                                                        {"SL&F?\r\n", "438.12500 MHz\r\n"},
                                                        {"SL@P?\r\n", " 1000 mW\r\n"},
                                                        {"SL&W?\r\n", "12.5 kHz\r\n"},
                                                        {"SL@S?\r\n", "2\r\n"}};
      if (const auto found = answers.find(request); found != answers.end()) return found->second;
      if (request.startsWith("SL&F=") && refuseFrequency) return "ERROR\r\n";
      return "OK\r\n";
    });
    ASSERT_TRUE(radio.Open());
    DriverOnPeer on(config, radio);
    ASSERT_TRUE(on.opened);
    ASSERT_EQ(on.driver.QueryRadio(8), 1);
    G2DataRadioConfig& read = on.driver.RadioConfig();
    EXPECT_EQ(read.texts[1], QString::fromLatin1(model));
    EXPECT_EQ(read.texts[2], QStringLiteral("Firmware"));
    EXPECT_EQ(read.texts[3], QStringLiteral("V3.45"));
    EXPECT_EQ(read.frequency, 438125000.0);
    const bool high = QByteArray(model) == "EASy-35W";
    EXPECT_EQ(PowerValues(read), high ? QList<int>({10000, 20000, 25000, 35000})
                                      : QList<int>({10, 20, 50, 100, 200, 500, 1000, 10000, 20000, 25000, 35000}));
    EXPECT_EQ(read.GetSelectedPower(), high ? 0 : 1000);
    EXPECT_EQ(read.GetSelectedBandwidth(), 12500);
    EXPECT_EQ(read.GetSelectedProtocol(), 2);
    EXPECT_EQ(read.GetProtocolAt(2)->text, QStringLiteral("Pacific Crest GMSK"));
    EXPECT_TRUE(on.PortAsBefore());

    read.frequency = 445500000.0;
    read.SelectBandwidth(25000);
    radio.ClearRequests();
    ASSERT_EQ(on.driver.ConfigureRadio(8), 1);
    const Requests written{"SL&F=445.50000\r\n", "SL@P=" + QByteArray::number(read.GetSelectedPower()) + "\r\n",
                           "SL&W=2500\r\n", "SL@S=2\r\n", "SL**>\r\n"};
    EXPECT_EQ(radio.Requests(), written);

    // Without a power list no power is written; a refused frequency stops the write with its message.
    read.RemoveAllPowers();
    radio.ClearRequests();
    ASSERT_EQ(on.driver.ConfigureRadio(8), 1);
    EXPECT_EQ(radio.Requests(), (Requests{"SL&F=445.50000\r\n", "SL&W=2500\r\n", "SL@S=2\r\n", "SL**>\r\n"}));
    refuseFrequency = true;
    radio.ClearRequests();
    EXPECT_EQ(on.driver.ConfigureRadio(8), 0);
    EXPECT_EQ(radio.Requests(), (Requests{"SL&F=445.50000\r\n"}));
    EXPECT_EQ(on.host.Errors(), QStringList{CLoadStr(text::InvalidRadioFrequency)});
    EXPECT_TRUE(on.PortAsBefore());
  }
}

TEST_F(ExternalRadio, TheLinkSetFindsThePowerRangeAndItsChannelsByMapOrByScanning) {
  AnsweredInLines();
  for (const bool hasMap : {true, false}) {
    SCOPED_TRACE(hasMap ? "map" : "scan");
    std::atomic<int> channel{3}, power{500};  // the peer's thread answers and sets them
    ScriptedPeer radio(CutRequest, [&](const QByteArray& request) -> QByteArray {
      const QByteArray line = request.trimmed();
      if (line == "+++") return "@00\r\n";
      if (line == "state temp") return "41 C\r\n";
      if (line == "info sw") return "FW 4.2\r\n";
      if (line == "link pwrw") return QByteArray::number(power) + "\r\n";
      if (line.startsWith("link pwrw ")) {
        const int asked = line.mid(10).toInt();
        // The radio takes 30 mW to 35 W: any value in between.
        if (asked < 30 || asked > 35000) return "@03\r\n";
        power = asked;
        return "@00\r\n";
      }
      if (line == "map") return hasMap ? "C1 F438.1250 x y\r\nC2 F438.1375 x y\r\nbad line\r\n@00\r\n" : "@01\r\n";
      if (line == "link chan") return QByteArray::number(channel) + "\r\n";
      if (line.startsWith("link chan ")) {
        const int asked = line.mid(10).toInt();
        if (asked > 4) return "@02\r\n";
        channel = asked;
        return "@00\r\n";
      }
      if (line == "state freq") return QByteArray::number(438.1 + channel.load() * 0.0125, 'f', 4) + "\r\n";
      if (line == "link prot") return "14\r\n";
      if (line == "link space") return "1\r\n";
      if (line == "link fec") return "1\r\n";
      if (line == "link scram") return "0\r\n";
      if (line == "link mod") return "2\r\n";
      return {};
    });
    ASSERT_TRUE(radio.Open());
    DriverOnPeer on(config, radio);
    ASSERT_TRUE(on.opened);
    ASSERT_EQ(on.driver.QueryRadio(2048), 1);
    const G2DataRadioConfig& read = on.driver.RadioConfig();
    EXPECT_EQ(PowerValues(read), QList<int>({30, 7024, 14018, 21012, 35000}));
    EXPECT_EQ(power.load(), 500);  // put back after the range was found
    EXPECT_EQ(read.powerMilliwatt, 500);
    EXPECT_EQ(read.texts[1], QStringLiteral("FW 4.2"));
    EXPECT_EQ(read.GetSelectedProtocol(), 14);
    EXPECT_EQ(read.GetSelectedBandwidth(), 12500);
    EXPECT_EQ(read.fec, 1);
    if (hasMap) {
      EXPECT_EQ(ChannelTexts(read), QStringList({"1", "2"}));
      EXPECT_EQ(read.GetChannelAt(1)->frequency, 438.1375);
    } else {
      // Channels 1 to 4 exist; the one current before the scan is selected again.
      EXPECT_EQ(ChannelTexts(read), QStringList({"1", "2", "3", "4"}));
      EXPECT_EQ(read.GetSelectedChannel(), 3);
      EXPECT_EQ(channel.load(), 3);
      EXPECT_EQ(read.GetChannelAt(3)->frequency, 438150000.0);
      EXPECT_EQ(read.frequency, 438137500.0);
    }
    EXPECT_TRUE(radio.WaitForRequest("datamode\r\n"));  // sent without waiting for a reply
    EXPECT_EQ(radio.Requests().back(), "datamode\r\n");
    EXPECT_TRUE(on.PortAsBefore());
  }
}

TEST_F(ExternalRadio, ALinkOrSlValueThatDoesNotReadWholeIsAFailedReplyAndNeverItsLeadingDigits) {
  AnsweredInLines();
  // Each was taken as the digits before the letter: protocol 14, FEC 1, a channel at 438.1, power 500 mW.
  ScriptedPeer radio(CutRequest, [&](const QByteArray& request) -> QByteArray {
    const QByteArray line = request.trimmed();
    if (line == "+++") return "@00\r\n";
    if (line == "state temp") return "41 C\r\n";
    if (line == "info sw") return "FW 4.2\r\n";
    if (line == "link pwrw") return "500mW\r\n";
    if (line == "map") return "C1 F438.1250 x y\r\nC2 F438.1x375 x y\r\nC3x F438.15 x y\r\n@00\r\n";
    if (line == "link chan") return "1\r\n";
    if (line == "state freq") return "438.1250\r\n";
    if (line == "link prot") return "14x\r\n";
    if (line == "link space") return "1\r\n";
    if (line == "link fec") return "1.5.2\r\n";
    if (line == "link scram") return "0\r\n";
    if (line == "link mod") return "2\r\n";
    return {};
  });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  on.driver.QueryRadio(2048);
  const G2DataRadioConfig& read = on.driver.RadioConfig();
  EXPECT_EQ(ChannelTexts(read), QStringList({"1"}));
  EXPECT_NE(read.GetSelectedProtocol(), 14);
  EXPECT_EQ(read.fec, 0);
  EXPECT_EQ(read.powerMilliwatt, 0);
  EXPECT_EQ(read.GetSelectedBandwidth(), 12500) << "the replies that read are taken";
  EXPECT_TRUE(radio.WaitForRequest("datamode\r\n"));
}

TEST_F(ExternalRadio, TheLinkSetWritesItsChoicesAndAnErrorCodeFailsTheWrite) {
  AnsweredInLines();
  QByteArray refused;
  ScriptedPeer radio(CutRequest, [&](const QByteArray& request) -> QByteArray {
    if (request == "+++") return "@00\r\n";
    if (request == "state temp\r\n") return "40 C\r\n";
    if (request.startsWith("datamode")) return {};
    return request.trimmed() == refused ? "@03\r\n" : "@00\r\n";
  });
  ASSERT_TRUE(radio.Open());
  DriverOnPeer on(config, radio);
  ASSERT_TRUE(on.opened);
  G2DataRadioConfig& choices = on.driver.RadioConfig();
  choices.AddChannel(6, "6", 0, 1);
  choices.AddProtocol(12, "Pacific Crest Rx", 1);
  choices.AddBandwidth(20000, "20 kHz", 1);
  choices.AddPower(1000, "1000 mW", 1);
  choices.scrambling = 0;
  choices.fec = 1;
  ASSERT_EQ(on.driver.ConfigureRadio(2048), 1);
  ASSERT_TRUE(radio.WaitForRequest("datamode\r\n"));
  EXPECT_EQ(radio.Requests(),
            (Requests{"+++", "state temp\r\n", "link chan 6\r\n", "link prot 12\r\n", "link scram 0\r\n",
                      "link fec 1\r\n", "link space 3\r\n", "link pwrw 1000\r\n", "save\r\n", "datamode\r\n"}));
  for (const QByteArray& command : {QByteArray("link space 3"), QByteArray("save"), QByteArray("link chan 6")}) {
    refused = command;
    EXPECT_EQ(on.driver.ConfigureRadio(2048), 0) << command.constData();
  }
  EXPECT_TRUE(on.PortAsBefore());
}
