// The CHC driver against the scripted receiver: the frames of its set-up and commands, the keep-alive of
// the engine output, the correction links, the rover corrections and the base output of both engines, and
// the occupation events, each as the receiver sees them on its port.
#include "gnss/drivers/chc_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "platform/base/format.h"
#include "support/chc_receiver.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace chc_peer;
using Texts = Lines;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

/// The engine packet around `records`, as the driver builds it.
QByteArray EnginePacket(const QByteArray& records) {
  std::uint8_t packet[300];
  const int size = G2CHC::BuildEnginePacket(packet, 0x64, reinterpret_cast<const std::uint8_t*>(records.constData()),
                                            int(records.size()));
  return QByteArray(reinterpret_cast<char*>(packet), size);
}

/// The records of an engine packet.
QByteArray RecordsOf(const QByteArray& packet) { return packet.mid(11, packet.size() - 13); }

class ChcReceiver : public ScriptedReceiverTest<G2CHC, Receiver> {
 protected:
  void SetUp() override {
    SetUpReceiver(0x80080001, 115200);
    structProfileG2& p = config.m_Profile;
    p.AntennaModel = "User Defined";
    p.AntennaDesc = "User Defined";
    p.AntennaHeight = 1.5;
  }
};

}  // namespace

// --- Set-up and commands -----------------------------------------------------------------------------------

TEST_F(ChcReceiver, SetsUpThePacketEngineAndKeepsItsOutputComing) {
  config.m_Profile.tolerances[0].SVMask = 12;
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  const std::vector<Request> sent = receiver.Requests();
  ASSERT_GE(sent.size(), 4U);
  EXPECT_EQ(sent[0].raw, Frame("ST", QByteArray(1, '\0')));
  EXPECT_EQ(sent[1].raw, Hex("242453491800020d0a")) << "the information block's request";
  EXPECT_EQ(sent[2].raw, Frame("RG", QByteArray(1, '\0')));
  EXPECT_EQ(receiver.Sent("SJ").front().data, Hex("6000"));
  // The output set-up: nine records at 1 Hz in one 85-byte packet, cut into frames of 55 and 30 bytes.
  const std::vector<Request> engine = receiver.Sent("RZ");
  ASSERT_GE(engine.size(), 5U);
  EXPECT_EQ(engine[0].data.size(), 55);
  EXPECT_EQ(engine[1].data.size(), 30);
  QByteArray outputs;
  for (const int record : {1, 6, 8, 9, 11, 12, 34, 35, 2}) {
    QByteArray output = Hex("07060a0103000000");
    output[6] = char(record);
    outputs += output;
  }
  const std::vector<QByteArray> packets = receiver.EnginePackets();
  ASSERT_EQ(packets.size(), 6U);
  EXPECT_EQ(packets[0], EnginePacket(outputs));
  EXPECT_EQ(packets[1], EnginePacket(Hex("080c") + QByteArray(8, '\0') + Hex("000000ff"))) << "the antenna at height 0";
  EXPECT_EQ(packets[2], EnginePacket(Hex("01080c01630000010000")));
  EXPECT_EQ(packets[3], EnginePacket(Hex("0a0100")));
  // A rover's engine sends no corrections.
  EXPECT_EQ(RecordsOf(packets[4]), Hex("07080201000000000000"));
  EXPECT_EQ(RecordsOf(packets[5]), Hex("07080301000021000000"));
  EXPECT_EQ(driver->GetElevationMask(), 12);
  // Then the battery and the block again, and the outputs requested.
  std::vector<QByteArray> ids = receiver.Ids();
  ids.erase(ids.begin(), ids.begin() + 4);
  EXPECT_EQ(ids, (std::vector<QByteArray>{"RZ", "RZ", "RZ", "RZ", "RZ", "RG", "SD", "SI", "RG", "RZ", "RZ", "RG"}));
  EXPECT_EQ(receiver.Sent("RG").back().data, Hex("64"));

  EXPECT_EQ(driver->EngineType(), G2CHC::kEnginePackets);
  EXPECT_EQ(driver->RadioType(), G2CHC::kRadioSatel);
  G2Data data = Published();
  EXPECT_EQ(data.hardware.powerTexts[0], "50%");
  EXPECT_EQ(data.hardware.identityTexts[0], "1234567");
  EXPECT_EQ(driver->GetLinkInfoMask(), 100);
  // A rover takes no corrections from a serial device.
  EXPECT_EQ(config.m_Model.correctionModes, 4U | 8U | 1024U);

  // The receiver forwards 100 packets per request, three an epoch: the parser asks again in time.
  receiver.StartStreaming();
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::minutes(1)));
  const auto requests = [&] { return receiver.Sent("RG").size(); };
  const std::size_t before = requests();
  for (int k = 0; k < 500 && requests() == before; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(requests(), before);
  EXPECT_GT(driver->BumpsSignalled(), 0);
  data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionAutonomous);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
  EXPECT_NEAR(data.position.geodetic.height, 350.25, 1e-9) << "the antenna height taken off";

  // Over Bluetooth the frames go on channel 3.
  config.m_Profile.port.Port = -1;
  receiver.ClearRequests();
  EXPECT_EQ(driver->SendFrame("SI", -1, -1, nullptr, 0), 0);
  EXPECT_EQ(receiver.Requests().front().raw, Hex("242453493800220d0a"));
  config.m_Profile.port.Port = 3;

  // Disconnecting stops the outputs and the keep-alive.
  EXPECT_EQ(driver->Shutdown(0), 1);
  EXPECT_EQ(receiver.Sent("RG").back().data, Hex("00"));
  for (int k = 0; k < 500 && driver->KeepAliveOn(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(driver->KeepAliveOn());
}

TEST_F(ChcReceiver, SetsUpTheTextEngineAndSwitchesTheOutputRate) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.engineCode = 1;
  }
  config.m_Profile.tolerances[0].SVMask = 15;
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  EXPECT_TRUE(
      InOrder(receiver.EngineTexts(),
              {"posave off", "unlogall thisport", "unlogall com2", "nmeatalker auto", "log gpgga ontime 1",
               "log gpgsv ontime 10", "log rangecmpb ontime 5", "log psrdopb ontime 1", "log refstationb ontime 10",
               "log bestposb ontime 1.0", "ecutoff 15", "gloecutoff 15", "rtkelevmask user 15"}));
  EXPECT_EQ(driver->GetLinkInfoMask(), 101);
  receiver.ClearRequests();
  EXPECT_EQ(driver->SetOutputRate(4), 1);
  EXPECT_EQ(receiver.EngineTexts().back(), "log bestposb ontime 0.2");
  EXPECT_EQ(receiver.Sent("RG").front().data, Hex("00"));
  EXPECT_EQ(receiver.Sent("RG").back().data, Hex("64"));

  // The position of the text engine's logs, and its satellites from NMEA.
  receiver.StartStreaming();
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::minutes(1)));
  for (int k = 0; k < 500 && Published().satellites.GetCount() < 3; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const G2Data data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionAutonomous);
  EXPECT_EQ(data.satellites.GetCount(), 3);
}

TEST_F(ChcReceiver, SwitchesThePacketEngineToFivePositionsASecond) {
  Connected();
  EXPECT_EQ(driver->SetOutputRate(4), 1);
  EXPECT_EQ(driver->OutputRate(), 4);
  const QByteArray records = RecordsOf(receiver.EnginePackets().front());
  ASSERT_EQ(records.size(), 72);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(records[8 * k + 4], 2) << "frequency code of record " << k;
}

TEST_F(ChcReceiver, AReferenceKeepsTheRadioLinkOnlyWithASatelRadio) {
  config.m_Profile.GNSSMode = kRoleReference;
  host.kind = kRoleReference;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.radioKind = 2;
  }
  Connected();
  EXPECT_EQ(config.m_Model.correctionModes, 2U | 8U | 1024U);
  EXPECT_EQ(driver->GetLinkInfoMask(), 0);
}

TEST_F(ChcReceiver, MarksTheBeginAndEndOfAnOccupation) {
  Connected();
  const auto epoch = [&](std::uint32_t ms) {
    RecordEpoch e;
    e.towMs = ms;
    e.satellites.clear();
    host.positionArrived.Reset();
    for (const QByteArray& page : RecordPackets(EpochRecords(e), 200)) receiver.Push(Frame("RG", page));
    ASSERT_TRUE(host.positionArrived.Wait(std::chrono::minutes(1)));
  };
  epoch(345600000);
  receiver.ClearRequests();
  EXPECT_EQ(driver->MarkEvent(0, "P7", {}), 1);
  std::vector<Request> frames = receiver.Sent("FY");
  ASSERT_EQ(frames.size(), 3U);
  EXPECT_EQ(frames[0].data.size(), 43 + 3);
  EXPECT_EQ(frames[0].data.mid(4, 1), Hex("06"));
  EXPECT_EQ(frames[0].data.mid(41, 3), QByteArray("\x02P7"));
  EXPECT_EQ(frames[1].data.mid(4, 1), Hex("0c"));
  float antenna = 0;
  std::memcpy(&antenna, frames[1].data.constData() + 42, 4);
  EXPECT_FLOAT_EQ(antenna, float(config.ReduceAntennaHeight(1)));
  EXPECT_EQ(frames[2].data, Hex("0000008910"));

  epoch(345600000 + 126000);
  receiver.ClearRequests();
  EXPECT_EQ(driver->MarkEvent(1, "P7", {}), 1);
  frames = receiver.Sent("FY");
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0].data.mid(4, 1), Hex("07"));
  EXPECT_EQ(frames[0].data.mid(41, 4), Hex("7e000000")) << "126 s";
  EXPECT_EQ(driver->MarkEvent(5, "P7", {}), 1);
  EXPECT_EQ(receiver.Sent("FY").size(), 1U) << "other codes send nothing";
}

// --- The correction link -----------------------------------------------------------------------------------

TEST_F(ChcReceiver, StartsARoverLinkThroughTheInternalRadio) {
  Connected();
  config.m_Profile.CorrectionMode = 4;
  config.m_Profile.CorrectionMsg = 2;
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  std::vector<QByteArray> ids = receiver.Ids();
  EXPECT_EQ(ids, (std::vector<QByteArray>{"RG", "SJ", "SG", "VR", "VS", "RZ", "RZ", "RG"}));
  EXPECT_EQ(receiver.Sent("SJ")[0].data, Hex("3e03"));
  EXPECT_EQ(receiver.Sent("SG")[0].data, Hex("03"));
  EXPECT_EQ(receiver.Sent("VS")[0].data, RadioPacket(105, Hex("00")));
  EXPECT_EQ(receiver.Sent("VS")[0].control, 0x1B) << "an \"@\" packet's kind";
  // The engine's correction outputs switched off for the rover.
  const std::vector<QByteArray> packets = receiver.EnginePackets();
  ASSERT_EQ(packets.size(), 2U);
  EXPECT_EQ(RecordsOf(packets[0]), Hex("07080201000000000000"));
  EXPECT_EQ(RecordsOf(packets[1]), Hex("07080301000021000000"));
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::SettingUpCorrections)));

  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_EQ(receiver.Sent("SG")[0].data, Hex("02"));
  EXPECT_EQ(receiver.EnginePackets().size(), 2U);
  EXPECT_EQ(driver->LinkState(), kLinkNone);
}

TEST_F(ChcReceiver, ReadsAndWritesTheInternalRadiosSettings) {
  config.m_Profile.CorrectionMode = 4;
  {
    SCOPED_TRACE("a SATEL radio");
    Connected();
    ASSERT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, -1), 1);
    EXPECT_EQ(receiver.RadioIds(), (std::vector<int>{105, 110, 118, 121, 131, 133, 135}));
    EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingRadio)));
    G2DataRadioConfig& radio = driver->RadioConfig();
    EXPECT_EQ(radio.GetSelectedProtocol(), 5);
    EXPECT_EQ(radio.GetSelectedChannel(), 2);
    EXPECT_EQ(radio.GetChannelAt(0)->text, "1 - 450.0000 MHz");
    radio.SelectPower(4);
    radio.SelectChannel(7);
    receiver.ClearRequests();
    ASSERT_EQ(driver->StartLink(kLinkWriteRadio, nullptr, 0, 0, 0, -1), 1);
    const std::vector<Request> writes = receiver.Sent("VS");
    ASSERT_EQ(writes.size(), 6U);
    const std::pair<int, QByteArray> expected[] = {{105, Hex("00")}, {96, Hex("05")},  {117, Hex("04")},
                                                   {120, Hex("01")}, {130, Hex("01")}, {134, Hex("07")}};
    for (std::size_t k = 0; k < writes.size(); ++k) {
      EXPECT_EQ(writes[k].RadioId(), expected[k].first);
      EXPECT_EQ(writes[k].RadioData(), expected[k].second) << expected[k].first;
    }
  }
  {
    SCOPED_TRACE("the maker's radio");
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.radioKind = 2;
    }
    Connected();
    ASSERT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, -1), 1);
    EXPECT_EQ(receiver.RadioIds(), (std::vector<int>{105, 110}));
    receiver.ClearRequests();
    ASSERT_EQ(driver->StartLink(kLinkWriteRadio, nullptr, 0, 0, 0, -1), 1);
    const std::vector<Request> writes = receiver.Sent("VS");
    ASSERT_EQ(writes.size(), 3U);
    EXPECT_EQ(writes[2].RadioId(), 109);
    EXPECT_EQ(writes[2].RadioData(), Hex("c08f")) << "460 MHz in steps of 12.5 kHz, low byte first";
  }
  {
    SCOPED_TRACE("a radio of no command set");
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.radioKind = 3;
    }
    Connected();
    EXPECT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, -1), 0);
    EXPECT_EQ(receiver.RadioIds(), (std::vector<int>{105}));
    EXPECT_EQ(driver->LinkState(), kLinkStarted);
    EXPECT_EQ(receiver.Sent("RG").back().data, Hex("64")) << "the outputs restarted";
  }
}

TEST_F(ChcReceiver, ConnectsToACasterThroughTheReceiversModem) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  p.InternetAPN = "internet";
  p.InternetUsername = "gsm";
  p.InternetPassword = "secret";
  p.NTRIPIPAddress = "10.0.0.6";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "rover";
  p.NTRIPPassword = "pass";
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_EQ(receiver.Sent("SG")[0].data, Hex("02"));
  EXPECT_EQ(receiver.RadioIds(), (std::vector<int>{96, 86, 87, 82, 93, 105, 107, 116, 43, 99, 99, 99, 99, 99}));
  const std::vector<Request> modem = receiver.Sent("VS");
  EXPECT_EQ(modem[1].RadioData(), "internet");
  EXPECT_EQ(modem[2].RadioData(), QByteArray("gsm\0secret", 10));
  EXPECT_EQ(modem[3].RadioData(), Hex("0a000006083501"));
  EXPECT_EQ(modem[6].RadioData(), QByteArray("RTCM3\0m\0rover\0pass\0", 19));
  // Each state the modem reports is shown; the poll ends at the caster's connection.
  for (const Text* state : {&text::ModemWaitingForSignal, &text::ModemInitializingPpp, &text::ModemInitializingTcp,
                            &text::ModemConnectingCaster, &text::ModemConnectedCaster})
    EXPECT_TRUE(host.messages.contains(CLoadStr(*state))) << state->id;
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::StartingModem)));
  EXPECT_TRUE(receiver.EnginePackets().empty()) << "the modem's corrections need no engine set-up";

  // A value that can't go into a packet, or an address that is not four numbers, sends nothing.
  const structProfileG2 saved = p;
  for (const auto& change : std::vector<std::function<void()>>{
           [&] { p.NTRIPPassword = QByteArray("pa\0ss", 5); }, [&] { p.InternetPassword = "se\r\ncret"; },
           [&] { p.NTRIPUsername = "ro\"ver"; }, [&] { p.NTRIPIPAddress = "caster.example"; }}) {
    p = saved;
    change();
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 0);
    EXPECT_TRUE(receiver.Requests().empty());
  }
  p = saved;
}

TEST_F(ChcReceiver, ForwardsTheCastersCorrectionsFromTheHandheldsInternetLink) {
  const QByteArray rtcm(130, char(0xD3));
  LoopbackCaster caster([&](const QByteArray& request, int) {
    if (request.startsWith("GET / "))
      return LoopbackCaster::Answer{{LoopbackCaster::SourceTable({"STR;NEAR;Near;RTCM 3.2;;2;GPS;NET;USA;34;-117;1;0;"
                                                                  "sNTRIP;none;B;N;9600;"})},
                                    false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", rtcm}, true};
  });
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 1024;
  p.InternetMode = 8;
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = std::uint16_t(caster.Port());
  p.CorrectionMsg = 2;
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_EQ(receiver.Sent("SJ")[0].data, Hex("3e01"));
  EXPECT_EQ(receiver.Sent("SG")[0].data, Hex("02"));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::TestingInternet)));
  EXPECT_EQ(driver->SourceTable().GetCount(), 1);
  ASSERT_EQ(driver->ConnectMountpoint("NEAR", 2, 0), 1);
  for (int k = 0; k < 500 && receiver.Corrections().size() < rtcm.size(); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(receiver.Corrections(), rtcm);
  std::vector<int> sizes;
  for (const Request& frame : receiver.Sent("VD")) sizes.push_back(int(frame.data.size()));
  EXPECT_EQ(sizes, (std::vector<int>{55, 55, 20}));
  EXPECT_EQ(driver->StopLink(), 1);
}

// --- Base output -------------------------------------------------------------------------------------------

TEST_F(ChcReceiver, APacketEngineBaseSendsItsPositionAndEachFormat) {
  Connected();
  const struct {
    int format, rtcm;
    const char* record;
  } cases[] = {{1, 1, "07080301030009000000"}, {1, 2, "0708030103000a000000"}, {1, 4, "0708030103000b000000"},
               {1, 8, "07080301030000000000"}, {2, 1, "07080301030021000000"}, {4, 1, "07080201030002000000"},
               {8, 1, "07080201030000000000"}, {64, 1, "07080001030000000000"}};
  for (const auto& c : cases) {
    config.m_Profile.CorrectionMsg = c.format;
    config.m_Profile.CorrectionMsgRTCM = c.rtcm;
    receiver.ClearRequests();
    ASSERT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 12), 1);
    const std::vector<QByteArray> packets = receiver.EnginePackets();
    ASSERT_EQ(packets.size(), 4U);
    EXPECT_EQ(RecordsOf(packets[3]), Hex(c.record)) << c.format << " " << c.rtcm;
  }
  // The reference position: the mark raised by the antenna height, in radians, with the station id.
  const QByteArray position = RecordsOf(receiver.EnginePackets()[2]);
  ASSERT_EQ(position.size(), 39);
  EXPECT_EQ(position.left(12), Hex("03250000") + QByteArray("12\0\0\0\0\0\0", 8));
  const auto big = [&](int offset) {
    QByteArray bytes = position.mid(offset, 8);
    std::reverse(bytes.begin(), bytes.end());
    double value = 0;
    std::memcpy(&value, bytes.constData(), 8);
    return value;
  };
  EXPECT_DOUBLE_EQ(big(12), 34.05 * 0.017453292519943295);
  EXPECT_DOUBLE_EQ(big(28), 100.0 + config.ReduceAntennaHeight(1));
  EXPECT_EQ(position.mid(36), Hex("000c0c"));

  // An engine that refuses the position: the base did not start.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"RZ"};
  }
  EXPECT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 12), 0);
}

TEST_F(ChcReceiver, ATextEngineBaseSendsItsPositionAndEachFormat) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.engineCode = 1;
  }
  Connected();
  config.m_Profile.AntennaHeight = 1.5;
  const QByteArray fix =
      Sprintf("fix position %.10lf %.10lf %.4lf", 34.05, -117.2, 100.0 + config.ReduceAntennaHeight(1)).c_str();
  const Texts common = {fix,
                        "unlogall com2",
                        "com com2 9600",
                        "log com2 bestposb ontime 5",
                        "log com2 rawephemb ontime 60",
                        "log com2 glorawephemb ontime 80",
                        "log com2 rangecmpb ontime 1",
                        "log com2 timeb ontime 1",
                        "log com2 gpgga ontime 1"};
  const struct {
    int format, rtcm;
    Texts logs;
  } cases[] = {
      {1,
       1,
       {"interfacemode com2 novatel rtcm off", "dgpstxid rtcm \"12\"", "log com2 rtcm3b ontime 15.0",
        "log com2 rtcm22b ontime 15.0", "log com2 rtcm1819b ontime 1.0"}},
      {1, 2, {"log com2 rtcm22b ontime 15.0", "log com2 rtcm1b ontime 1.0"}},
      {1, 4, {"log com2 rtcm22b ontime 15.0", "log com2 rtcm1b ontime 1.0", "log com2 rtcm1819b ontime 1.0"}},
      {2,
       1,
       {"interfacemode com2 novatel rtcmv3 off", "dgpstxid rtcmv3 \"12\"", "log com2 rtcm1002b ontime 1",
        "log com2 rtcm1004b ontime 1", "log com2 rtcm1010b ontime 1", "log com2 rtcm1012b ontime 1",
        "log com2 rtcm1006b ontime 10", "log com2 rtcm1033b ontime 10"}},
      {4,
       1,
       {"interfacemode com2 novatel cmr off", "dgpstxid cmr \"12\"", "log com2 cmrobsb ontime 1",
        "log com2 cmrgloobsb ontime 1", "log com2 cmrrefb ontime 10", "log com2 cmrdescb ontime 10.0"}},
      {8,
       1,
       {"interfacemode com2 novatel cmr off", "dgpstxid cmr \"12\"", "log com2 cmrobsb ontime 1",
        "log com2 cmrgloobsb ontime 1", "log com2 cmrplusb ontime 1"}},
  };
  for (const auto& c : cases) {
    config.m_Profile.CorrectionMsg = c.format;
    config.m_Profile.CorrectionMsgRTCM = c.rtcm;
    receiver.ClearRequests();
    ASSERT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 12), 1);
    const Texts sent = receiver.EngineTexts();
    EXPECT_TRUE(InOrder(sent, common));
    EXPECT_TRUE(InOrder(sent, c.logs)) << c.format << " " << c.rtcm;
    if (c.format == 8) {
      EXPECT_EQ(std::count(sent.begin(), sent.end(), "log com2 cmrrefb ontime 10"), 0);
      EXPECT_EQ(sent.back(), "log com2 cmrplusb ontime 1");
    }
    if (c.rtcm == 2) {
      EXPECT_EQ(std::count(sent.begin(), sent.end(), "log com2 rtcm1819b ontime 1.0"), 0);
    }
  }
  // A reference link with the base set up saves the engine's configuration.
  config.m_Profile.CorrectionMode = 2;
  receiver.ClearRequests();
  ASSERT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 12), 1);
  EXPECT_EQ(receiver.EngineTexts().back(), "saveconfig");
  // A refused fixed position is a base that did not start; the logs are sent all the same.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"fix"};
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 12), 0);
  EXPECT_EQ(receiver.EngineTexts().back(), "log com2 cmrplusb ontime 1");
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 12), 0);
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
  EXPECT_TRUE(receiver.EngineTexts().back() != "saveconfig");
}

TEST_F(ChcReceiver, TheTextEngineTakesTheRoverFormatByItsLetter) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.engineCode = 1;
  }
  Connected();
  const std::pair<int, const char*> cases[] = {{1, "J"}, {2, "j"}, {4, "*"}, {8, "*"}, {64, nullptr}};
  for (const auto& [format, letter] : cases) {
    receiver.ClearRequests();
    EXPECT_EQ(driver->SetRoverCorrections(format), 1);
    EXPECT_EQ(receiver.EngineTexts(), (Texts{"fix none"}));
    const std::vector<Request> rm = receiver.Sent("RM");
    ASSERT_EQ(rm.size(), letter ? 1U : 0U) << format;
    if (letter) {
      EXPECT_EQ(rm[0].data, QByteArray(letter));
    }
  }
}
