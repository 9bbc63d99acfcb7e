// The CHC receiver's parser against byte tables of its frames, of its engines' output and of the radio's
// and modem's answers; and the packets the driver builds, against their layouts.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/chc_driver.h"
#include "gnss/drivers/texts.h"
#include "instruments/frame_assembler.h"
#include "support/chc_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace chc_peer;

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2CHC {
 public:
  using G2CHC::G2CHC;
  struct Reply {
    int answered = 0, verdict = 2;
  };
  Reply Parse(const QByteArray& frame) {
    const std::lock_guard lock(m_workDataLock);
    Reply reply;
    reply.answered = ParseData(frame.constData(), int(frame.size()), &reply.verdict);
    return reply;
  }
  /// Every frame of a byte stream, cut as the port cuts it; the last answer.
  Reply Stream(const QByteArray& bytes) {
    FrameAssembler assembler;
    assembler.SetMode(static_cast<int>(FrameMode::DollarBlocks));
    Reply last;
    for (const char c : bytes) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      do {
        const Reply reply = Parse(assembler.Frame());
        if (reply.answered) last = reply;
      } while (assembler.NextFrame());
    }
    return last;
  }
  /// The positions announced so far.
  std::uint64_t Positions() {
    G2Data data;
    std::uint64_t positions = 0;
    return GetData(data, &positions) ? positions : 0;
  }
  /// The pending command: a frame of identifier `id`.
  void Pending(const QByteArray& id) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    const QByteArray frame = Frame(id, {});
    std::memcpy(m_szLastCommand, frame.constData(), std::size_t(frame.size()));
  }
  /// A request of `packets` engine packets, as "RG" sets it.
  void Requested(int packets) {
    const std::lock_guard lock(m_workDataLock);
    m_nOutputCountdown = packets;
  }
  [[nodiscard]] const G2Data& Work() const { return m_WorkData; }
  [[nodiscard]] G2DataRadioConfig& Radio() { return m_RadioConfig; }
};

/// The three "SI" frames of an information block.
QByteArray InfoFrames(const QByteArray& hardware, const QByteArray& firmware, int radioKind, int radioModel,
                      int engine) {
  QByteArray block(128, '\0');
  block.replace(0, hardware.size(), hardware);
  block.replace(52, firmware.size(), firmware);
  block[59] = char(radioModel);
  block[90] = char(engine);
  block[126] = char(radioKind);
  return Frame("SI", block.left(55)) + Frame("SI", block.mid(55, 55)) + Frame("SI", block.mid(110, 18));
}

/// A driver that has read the information block of an engine (2 packets, 1 text) and a radio kind.
void Identified(Probe& probe, int engine, int radioKind = 5) {
  probe.Pending("SI");
  ASSERT_EQ(probe.Stream(InfoFrames("HW SN", "1.0", radioKind, 1, engine)).answered, 1);
  probe.Pending("XX");
}

}  // namespace

// --- The driver's packets ----------------------------------------------------------------------------------

TEST(ChcPackets, AreBuiltByTheirLayouts) {
  // An engine packet: STX, status, type, length, the seven header bytes, the records, the sum and ETX.
  const std::uint8_t motion[] = {0x0A, 0x01, 0x00};
  std::uint8_t packet[300] = {};
  ASSERT_EQ(G2CHC::BuildEnginePacket(packet, 0x64, motion, 3), 16);
  const std::uint8_t expected[] = {0x02, 0x00, 0x64, 0x0A, 0, 0, 0, 3, 0, 1, 0, 0x0A, 0x01, 0x00, 0x7D, 0x03};
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(packet), 16), QByteArray(reinterpret_cast<const char*>(expected), 16));
  const std::uint8_t large[249] = {};
  EXPECT_EQ(G2CHC::BuildEnginePacket(packet, 0x64, large, 249), 0) << "a payload over 255 bytes";
  EXPECT_EQ(G2CHC::BuildEnginePacket(packet, 0x64, large, 248), 261);

  // An "@" packet: '@', id, its complement, length, 0, data, XOR.
  const std::uint8_t one = 1;
  ASSERT_EQ(G2CHC::BuildRadioPacket(105, &one, 1, packet), 7);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(packet), 7), RadioPacket(105, QByteArray(1, 1)));

  // An event record: its header, the time and position little-endian, the payload and a 16-bit sum.
  const std::uint8_t duration[] = {126, 0, 0, 0};
  ASSERT_EQ(G2CHC::BuildEventRecord(7, 2400, 345600.5, 34.05, -117.2, 350.0, duration, 4, packet), 47);
  const Bytes record = Bytes(45)
                           .U1(0, 1)
                           .U1(1, 0x0B)
                           .U1(2, 0xF4)
                           .U1(3, 41)
                           .U1(4, 7)
                           .U4(5, 2400)
                           .F8(9, 345600.5)
                           .F8(17, 34.05)
                           .F8(25, -117.2)
                           .F8(33, 350.0)
                           .U1(41, 126);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(packet), 45), record.Data());
  unsigned sum = 0;
  for (const char c : record.Data()) sum += std::uint8_t(c);
  EXPECT_EQ(packet[45] | (packet[46] << 8), int(sum & 0xFFFF));
}

// --- Replies -----------------------------------------------------------------------------------------------

TEST(ChcParser, AnswersThePendingCommandByItsIdentifier) {
  Probe probe;
  for (const char* id : {"RK", "RM", "RZ", "FY", "SG", "SJ", "ST", "SW", "VR", "RG"}) {
    probe.Pending("XX");
    EXPECT_EQ(probe.Parse(Frame(id, {})).answered, 0) << id << " not pending";
    probe.Pending(id);
    const Probe::Reply reply = probe.Parse(Frame(id, {}));
    EXPECT_EQ(reply.answered, 1) << id;
    EXPECT_EQ(reply.verdict, 0) << id;
  }
  probe.Pending("RG");
  EXPECT_EQ(probe.Parse(Frame("RG", "\x01")).answered, 0) << "engine data never answer";
  EXPECT_EQ(probe.Parse(QByteArray("\r\n<OK\r\n[COM1]", 13)).answered, 1) << "the engine's own acknowledgement";
  EXPECT_EQ(probe.Parse("\r\n<ERROR").answered, 0);
  EXPECT_EQ(probe.Parse(Frame("RG", {}).left(5)).answered, 0) << "a frame cut short";
  EXPECT_EQ(probe.Parse(Frame("RG", QByteArray(40, 'x')).left(20)).answered, 0) << "data beyond the frame";
}

TEST(ChcParser, ReadsTheBatteryAsPercentLimitedTo10And100) {
  Probe probe;
  const struct {
    int byte;
    const char* text;
  } cases[] = {{66, "10%"}, {80, "100%"}, {73, "50%"}, {90, "100%"}, {20, "10%"}};
  for (const auto& c : cases) {
    probe.Pending("SD");
    QByteArray data(5, '\0');
    data[1] = char(c.byte);
    const Probe::Reply reply = probe.Parse(Frame("SD", data));
    EXPECT_EQ(reply.verdict, 0);
    G2Data published;
    ASSERT_TRUE(probe.GetData(published));
    EXPECT_EQ(published.hardware.powerTexts[0], QString::fromLatin1(c.text)) << c.byte;
  }
  probe.Pending("SD");
  const Probe::Reply reply = probe.Parse(Frame("SD", "\x01\x02"));
  EXPECT_EQ(reply.answered, 1);
  EXPECT_EQ(reply.verdict, 1) << "a reply of another length";
}

TEST(ChcParser, DecodesTheInformationBlockFromItsThreeFramesInOrder) {
  const struct {
    int radioKind, radioModel, engine;
    int radioType, engineType;
    const char* model;
  } cases[] = {{2, 3, 2, G2CHC::kRadioOwn, G2CHC::kEnginePackets, "CHC-FX589 (410-430MHz)"},
               {2, 9, 1, G2CHC::kRadioOwn, G2CHC::kEngineText, "Motorola Radio"},
               {5, 0, 1, G2CHC::kRadioSatel, G2CHC::kEngineText, "SATEL"},
               {4, 0, 7, G2CHC::kRadioNone, G2CHC::kEngineUnknown, "Huace TR"},
               {3, 0, 2, G2CHC::kRadioNone, G2CHC::kEnginePackets, "Lifangsheng"}};
  for (const auto& c : cases) {
    Probe probe;
    probe.Pending("SI");
    const Probe::Reply reply =
        probe.Stream(InfoFrames("X91-HW2 1234567", "2.1.5", c.radioKind, c.radioModel, c.engine));
    ASSERT_EQ(reply.answered, 1);
    EXPECT_EQ(reply.verdict, 0);
    EXPECT_EQ(probe.RadioType(), c.radioType) << c.radioKind;
    EXPECT_EQ(probe.EngineType(), c.engineType) << c.engine;
    EXPECT_EQ(probe.Radio().texts[0], "Model");
    EXPECT_EQ(probe.Radio().texts[1], QString::fromLatin1(c.model));
    G2Data published;
    ASSERT_TRUE(probe.GetData(published));
    EXPECT_EQ(published.hardware.identityTexts[0], "1234567");
    EXPECT_EQ(published.hardware.identityTexts[1], "X91-HW2");
    EXPECT_EQ(published.hardware.identityTexts[2], "2.1.5");
  }
  // Out of order: the 18-byte frame first is ignored and the block stays incomplete.
  Probe probe;
  probe.Pending("SI");
  const QByteArray frames = InfoFrames("HW SN", "1.0", 5, 0, 2);
  const QByteArray last = frames.right(18 + 9), firstTwo = frames.left(frames.size() - last.size());
  EXPECT_EQ(probe.Stream(last + firstTwo).answered, 0);
  EXPECT_EQ(probe.EngineType(), G2CHC::kEngineUnknown);
}

TEST(ChcParser, ReadsTheRadioAndModemAnswersOfTheirLengthsOnly) {
  Probe probe;
  Identified(probe, 2, 2);
  probe.Pending("VS");
  for (const int id : {43, 82, 86, 87, 88, 89, 93, 94, 95, 96, 102, 105, 107, 109, 116, 117, 120, 130, 132, 134})
    EXPECT_EQ(probe.Parse(RadioReply(std::uint8_t(id), 7)).verdict, 0) << id;
  EXPECT_EQ(probe.Parse(RadioReply(100, 13)).answered, 0) << "an id of no answer";
  // The maker's radio lists its own protocol too; the frequency in steps of 12.5 kHz.
  EXPECT_EQ(probe.Parse(RadioReply(110, 13, QByteArray("\x06\xC0\x8F", 3))).verdict, 0);
  G2DataRadioConfig& radio = probe.Radio();
  ASSERT_EQ(radio.GetProtocolCount(), 3);
  EXPECT_EQ(radio.GetProtocolAt(0)->text, "CHC");
  EXPECT_EQ(radio.GetSelectedProtocol(), 6);
  EXPECT_DOUBLE_EQ(radio.frequency, 0x8FC0 * 12500.0);
  EXPECT_EQ(probe.Parse(RadioReply(110, 12)).answered, 0) << "another length";
  EXPECT_EQ(probe.Parse(RadioReply(118, 11, "\x04")).verdict, 0);
  EXPECT_EQ(radio.GetPowerCount(), 3);
  EXPECT_EQ(radio.GetSelectedPower(), 4);
  EXPECT_EQ(probe.Parse(RadioReply(121, 11, QByteArray(1, '\0'))).verdict, 0);
  EXPECT_EQ(radio.GetBandwidthAt(1)->text, "25 kHz");
  EXPECT_EQ(probe.Parse(RadioReply(131, 11, "\x01")).verdict, 0);
  EXPECT_EQ(radio.fec, 1);
  QByteArray channels;
  for (int i = 0; i < 16; ++i) channels += QByteArray::fromHex(i == 0 ? "C08F" : "0090");
  EXPECT_EQ(probe.Parse(RadioReply(133, 42, channels)).verdict, 0);
  ASSERT_EQ(radio.GetChannelCount(), 16);
  EXPECT_EQ(radio.GetChannelAt(0)->text, "1 - 460.0000 MHz");
  EXPECT_EQ(probe.Parse(RadioReply(135, 11, "\x0F")).verdict, 0);
  EXPECT_EQ(radio.GetSelectedChannel(), 15);

  // A SATEL radio lists two protocols.
  Probe satel;
  Identified(satel, 2, 5);
  satel.Pending("VS");
  satel.Parse(RadioReply(110, 13, "\x05"));
  EXPECT_EQ(satel.Radio().GetProtocolCount(), 2);
  // Nothing answers a "VS" that is not pending.
  satel.Pending("SG");
  EXPECT_EQ(satel.Parse(RadioReply(105, 7)).answered, 0);
}

TEST(ChcParser, AcceptsTheModemStatusOnlyAtItsTargetState) {
  Probe probe;
  probe.Pending("VS");
  // The target is "none" until a modem link sets it: every state is shown and refused.
  const Probe::Reply connecting = probe.Parse(RadioReply(99, 13, "\x02"));
  EXPECT_EQ(connecting.answered, 1);
  EXPECT_EQ(connecting.verdict, 1);
  EXPECT_EQ(probe.Parse(RadioReply(99, 12, "\x02")).answered, 0);
}

// --- Position records of the packet engine -----------------------------------------------------------------

TEST(ChcParser, DecodesAnEpochOfPositionRecordsOnceItsLastPageCame) {
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 1.5;
  Probe probe(&config);
  Identified(probe, 2);
  RecordEpoch e;
  e.station = 12;
  const std::vector<QByteArray> pages = RecordPackets(EpochRecords(e), 100);
  ASSERT_EQ(pages.size(), 3U);
  probe.Parse(Frame("RG", pages[0]));
  probe.Parse(Frame("RG", pages[1]));
  EXPECT_EQ(probe.Work().satellites.GetCount(), 0) << "nothing before the last page";
  probe.Parse(Frame("RG", pages[2]));
  G2Data d;
  ASSERT_TRUE(probe.GetData(d));
  EXPECT_EQ(d.position.solutionType, kSolutionRtkFixed);
  EXPECT_EQ(d.position.time, G2Base::GpsTimeToDate(2400, 345600));
  EXPECT_NEAR(d.position.geodetic.latitude, 34.05, 1e-9);
  EXPECT_NEAR(d.position.geodetic.longitude, -117.2, 1e-9);
  EXPECT_NEAR(d.position.geodetic.height, 351.75 - config.ReduceAntennaHeight(1), 1e-9);
  EXPECT_DOUBLE_EQ(d.position.antennaHeight, config.ReduceAntennaHeight(1));
  EXPECT_NEAR(d.position.geodetic.sigmaLatitude, 0.010, 1e-6) << "north";
  EXPECT_NEAR(d.position.geodetic.sigmaLongitude, 0.012, 1e-6) << "east";
  EXPECT_NEAR(d.position.geodetic.sigmaHeight, 0.025, 1e-6);
  EXPECT_NEAR(d.position.covariance[1], 0.0001, 1e-9);
  EXPECT_NEAR(d.position.covariance[3], 0.0001, 1e-9);
  EXPECT_NEAR(d.position.covariance[7], 0.0003, 1e-9);
  EXPECT_NEAR(d.position.covariance[8], 0.0016, 1e-9);
  EXPECT_DOUBLE_EQ(d.position.baselineDy, -2.5);
  EXPECT_NEAR(d.position.speed, 0.5, 1e-6);
  EXPECT_NEAR(d.position.course, 45.0, 1e-4);
  EXPECT_NEAR(d.satellites.pdop, 1.8, 1e-6);
  EXPECT_EQ(d.satellites.satellitesUsed, 9);
  ASSERT_EQ(d.satellites.GetCount(), 4);
  const G2DataSatellite& glonass = *d.satellites.GetAt(2);
  EXPECT_EQ(glonass.system, kSystemGlonass);
  EXPECT_EQ(glonass.azimuth, 200);
  EXPECT_DOUBLE_EQ(glonass.snr[0], 44.0);
  EXPECT_EQ(d.satellites.GetAt(3)->system, kSystemGalileo);
  EXPECT_EQ(d.satellites.GetAt(3)->used, 0);
  EXPECT_EQ(d.correction.stationId, "12");
  EXPECT_NEAR(d.correction.basePosition.longitude, -117.0, 1e-9);
}

TEST(ChcParser, GivesTheSolutionOfThePositionFlags) {
  const struct {
    std::uint8_t flags1, flags2;
    int solution;
  } cases[] = {{1, 1, kSolutionDgps},        {1, 3, kSolutionRtkFloat}, {1, 7, kSolutionRtkFixed},
               {1, 0x0F, kSolutionRtkFixed}, {1, 4, kSolutionSbas},     {1, 0, kSolutionAutonomous},
               {1, 5, kSolutionAutonomous},  {0, 7, kSolutionNone}};
  for (const auto& c : cases) {
    Probe probe;
    Identified(probe, 2);
    RecordEpoch e;
    e.flags1 = c.flags1;
    e.flags2 = c.flags2;
    for (const QByteArray& page : RecordPackets(EpochRecords(e), 200)) probe.Parse(Frame("RG", page));
    EXPECT_EQ(probe.Work().position.solutionType, c.solution) << int(c.flags1) << " " << int(c.flags2);
    if (c.flags1 == 0) {
      EXPECT_EQ(probe.Work().satellites.satellitesUsed, 0);
      EXPECT_EQ(probe.Work().satellites.pdop, 0.0) << "no DOP without a solution";
    }
  }
}

TEST(ChcParser, GathersAPacketSplitAtEveryByteIntoTheSameRecord) {
  RecordEpoch e;
  const QByteArray packet = RecordPackets(EpochRecords(e), 240)[0];
  const std::vector<QByteArray> rest = RecordPackets(EpochRecords(e), 240);
  Probe whole;
  Identified(whole, 2);
  for (const QByteArray& page : rest) whole.Parse(Frame("RG", page));
  for (int cut = 1; cut < packet.size(); ++cut) {
    Probe probe;
    Identified(probe, 2);
    probe.Parse(Frame("RG", packet.left(cut)));
    probe.Parse(Frame("RG", packet.mid(cut)));
    for (std::size_t k = 1; k < rest.size(); ++k) probe.Parse(Frame("RG", rest[k]));
    ASSERT_EQ(probe.Work().position.geodetic.latitude, whole.Work().position.geodetic.latitude) << cut;
    ASSERT_EQ(probe.Work().satellites.GetCount(), 4) << cut;
  }
}

TEST(ChcParser, ReadsEngineOutputCutIntoFramesAnywhereAndHoldingDollarsEpochByEpoch) {
  // Five epochs of either engine, the receiver's frames cut across its packets at every length. A station id
  // of 0x2424 and the text engine's sentences put "$$" inside frames, and a length of 36 a "$$" across the
  // length byte and the data.
  std::vector<QByteArray> engines(2);
  for (int k = 0; k < 5; ++k) {
    RecordEpoch records;
    records.towMs += 1000 * k;
    records.station = 0x2424;
    records.latitude += 0.0001 * k;
    for (const QByteArray& packet : RecordPackets(EpochRecords(records), 120)) engines[0] += packet;
    LogEpoch logs;
    logs.ms += 1000 * k;
    logs.latitude += 0.0001 * k;
    engines[1] += Nmea("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5") + BestPosition(logs) + Dop(1.8, 0.9, {5, 12, 40}) +
                  Nmea("GPGSV,1,1,02,05,40,083,46,12,20,120,41");
  }
  for (int engine = 0; engine < 2; ++engine)
    for (int size = 1; size <= 255; ++size) {
      Probe probe;
      Identified(probe, engine == 0 ? 2 : 1);
      probe.Requested(100);
      probe.Stream(EngineFrames(engines[std::size_t(engine)], size));
      ASSERT_EQ(probe.Positions(), 5U) << "engine " << engine << ", frames of " << size;
      G2Data d;
      ASSERT_TRUE(probe.GetData(d));
      ASSERT_NEAR(d.position.geodetic.latitude, 34.0504, 1e-9) << engine << " " << size;
    }
}

TEST(ChcParser, AnHourOfPositionsAt20HzArrivesWhole) {
  // The packet engine's epochs as the receiver forwards them, walking about: whatever bytes the positions,
  // times and covariances hold, each of the 72,000 is read.
  constexpr int kEpochs = 72000;
  Probe probe;
  Identified(probe, 2);
  RecordEpoch e;
  e.satellites.resize(2);
  QByteArray stream;
  std::uint64_t announced = 0;
  for (int k = 0; k < kEpochs; ++k) {
    e.towMs += 50;
    e.latitude = 34.05 + 1e-7 * (k % 997) + 3e-9 * k;
    e.longitude = -117.2 - 1e-7 * (k % 991);
    e.height = 351.75 + 0.001 * (k % 313);
    e.course = k % 360;
    e.sigmaEast = 0.01 + 1e-5 * (k % 211);
    for (const QByteArray& packet : RecordPackets(EpochRecords(e), 200)) stream += EngineFrames(packet, 100);
    if (k % 1000 == 999) {
      probe.Requested(5000);
      probe.Stream(stream);
      stream.clear();
      announced = probe.Positions();
    }
  }
  EXPECT_EQ(announced, std::uint64_t(kEpochs)) << kEpochs - announced << " lost";
}

TEST(ChcParser, EndsAPacketAtItsEtxOnlyWhenItsLengthIsHeld) {
  // A data byte 0x03 at the end of a frame is no end of the packet: the epoch is still read whole.
  RecordEpoch e;
  e.satellites.clear();
  e.satellitesUsed = 3;  // the record byte at offset 8 of the first record
  const QByteArray packet = RecordPackets(EpochRecords(e), 250)[0];
  const qsizetype three = packet.indexOf(char(0x03), 4);
  ASSERT_GT(three, 0);
  ASSERT_LT(three, packet.size() - 1);
  Probe probe;
  Identified(probe, 2);
  probe.Requested(100);
  probe.Parse(Frame("RG", packet.left(three + 1)));
  EXPECT_EQ(probe.OutputCountdown(), 100) << "not complete";
  probe.Parse(Frame("RG", packet.mid(three + 1)));
  EXPECT_EQ(probe.OutputCountdown(), 99);
  EXPECT_EQ(probe.Work().satellites.satellitesUsed, 3);
  EXPECT_NEAR(probe.Work().position.geodetic.latitude, 34.05, 1e-9);
}

TEST(ChcParser, DropsTruncatedAndOversizedPacketsAndReadsTheNextOne) {
  RecordEpoch e;
  e.satellites.clear();
  const QByteArray whole = RecordPackets(EpochRecords(e), 250)[0];
  e.latitude = 35.0;
  const QByteArray next = RecordPackets(EpochRecords(e), 250)[0];
  {
    // A packet cut short, then a whole one.
    Probe probe;
    Identified(probe, 2);
    probe.Parse(Frame("RG", whole.left(40)));
    probe.Parse(Frame("RG", next));
    EXPECT_NEAR(probe.Work().position.geodetic.latitude, 35.0, 1e-9);
  }
  {
    // A log stating a length beyond the buffer, then a whole one.
    Probe probe;
    Identified(probe, 1);
    QByteArray oversized = BestPosition(LogEpoch());
    oversized[8] = char(0x60);
    oversized[9] = char(0xEA);
    probe.Parse(Frame("RG", oversized.left(200)));
    LogEpoch later;
    later.latitude = 36.0;
    probe.Parse(Frame("RG", BestPosition(later)));
    EXPECT_NEAR(probe.Work().position.geodetic.latitude, 36.0, 1e-9);
  }
  {
    // A log cut short and followed by another runs past its length: the next one is found by its sync.
    Probe probe;
    Identified(probe, 1);
    LogEpoch later;
    later.latitude = 37.0;
    probe.Parse(Frame("RG", BestPosition(LogEpoch()).left(60)));
    probe.Parse(Frame("RG", BestPosition(later)));
    EXPECT_NEAR(probe.Work().position.geodetic.latitude, 37.0, 1e-9);
  }
  {
    // Bytes of no packet kind go.
    Probe probe;
    Identified(probe, 2);
    probe.Parse(Frame("RG", "garbage"));
    probe.Parse(Frame("RG", next));
    EXPECT_NEAR(probe.Work().position.geodetic.latitude, 35.0, 1e-9);
  }
  {
    // A packet whose sum is wrong is dropped.
    Probe probe;
    Identified(probe, 2);
    QByteArray wrong = next;
    wrong[wrong.size() - 2] = char(wrong[wrong.size() - 2] ^ 0x55);
    probe.Parse(Frame("RG", wrong));
    EXPECT_EQ(probe.Work().position.geodetic.latitude, 0.0);
  }
  {
    // A record stating more bytes than its packet holds is skipped; the records before it are used.
    Probe probe;
    Identified(probe, 2);
    QByteArray records = EpochRecords(e);
    records.truncate(12);
    records += Record(2, 24).F8(2, 0.6).Data().left(10);
    for (const QByteArray& page : RecordPackets(records, 250)) probe.Parse(Frame("RG", page));
    EXPECT_EQ(probe.Work().position.solutionType, kSolutionRtkFixed);
    EXPECT_EQ(probe.Work().position.geodetic.latitude, 0.0);
  }
}

TEST(ChcParser, AsksForMoreOutputTenPacketsBeforeTheRequestRunsOut) {
  Probe probe;
  Identified(probe, 2);
  probe.Requested(100);
  RecordEpoch e;
  e.satellites.clear();
  const QByteArray packet = RecordPackets(EpochRecords(e), 250)[0];
  for (int k = 0; k < 90; ++k) probe.Parse(Frame("RG", packet));
  EXPECT_EQ(probe.OutputCountdown(), 10);
  EXPECT_EQ(probe.BumpsSignalled(), 0);
  // While the countdown stands at 10 every data frame asks; the test comes before the count.
  probe.Parse(Frame("RG", packet.left(30)));
  probe.Parse(Frame("RG", packet.mid(30)));
  EXPECT_EQ(probe.BumpsSignalled(), 2);
  EXPECT_EQ(probe.OutputCountdown(), 9);
  probe.Parse(Frame("RG", packet));
  EXPECT_EQ(probe.BumpsSignalled(), 2);
  // "RH" units count too: the last one asks.
  probe.Requested(1);
  QByteArray unit(18, '\0');
  unit[0] = 1;
  probe.Parse(Frame("RH", unit.left(10)));
  probe.Parse(Frame("RH", unit.mid(10)));
  EXPECT_EQ(probe.BumpsSignalled(), 3);
  EXPECT_EQ(probe.OutputCountdown(), 0);
}

// --- Binary logs and NMEA of the text engine ---------------------------------------------------------------

TEST(ChcParser, GivesTheSolutionOfTheBestPosition) {
  const struct {
    std::int32_t status, type;
    int inSolution;
    int solution;
  } cases[] = {{0, 50, 14, kSolutionRtkFixed},  {13, 50, 14, kSolutionRtkFixed}, {1, 50, 18, kSolutionNone},
               {0, 16, 8, kSolutionAutonomous}, {0, 1, 8, kSolutionAutonomous},  {0, 17, 8, kSolutionDgps},
               {0, 18, 8, kSolutionSbas},       {0, 20, 8, kSolutionLBand2},     {0, 33, 8, kSolutionRtkFloat},
               {0, 65, 8, kSolutionLBand3},     {0, 66, 8, kSolutionWideArea},   {0, 19, 8, kSolutionNone},
               {0, 50, 3, kSolutionNone}};
  for (const auto& c : cases) {
    Probe probe;
    Identified(probe, 1);
    // A fixed position first, so that an unlisted type can't keep its solution.
    probe.Parse(Frame("RG", BestPosition(LogEpoch())));
    LogEpoch e;
    e.status = c.status;
    e.type = c.type;
    e.inSolution = c.inSolution;
    probe.Parse(Frame("RG", BestPosition(e)));
    EXPECT_EQ(probe.Work().position.solutionType, c.solution) << c.status << " " << c.type << " " << c.inSolution;
  }
}

TEST(ChcParser, APositionNotANumberOrOutOfRangeIsNoSolutionAndTheLastOneStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double latitude, longitude, height;
  } cases[] = {{nan, -117.2, 351.75}, {200, -700, 351.75}, {34.05, -117.2, inf}, {34.05, 180.5, 351.75}};
  for (const auto& c : cases) {
    for (const int engine : {1, 2}) {
      Probe probe;
      Identified(probe, engine);
      RecordEpoch records;
      LogEpoch log;
      const auto epoch = [&] {
        const std::vector<QByteArray> frames =
            engine == 2 ? RecordPackets(EpochRecords(records)) : std::vector<QByteArray>{BestPosition(log)};
        for (const QByteArray& frame : frames) probe.Parse(Frame("RG", frame));
      };
      epoch();
      ASSERT_EQ(probe.Work().position.solutionType, kSolutionRtkFixed) << engine;
      records.latitude = log.latitude = c.latitude;
      records.longitude = log.longitude = c.longitude;
      records.height = log.height = c.height;
      epoch();
      G2Data data;
      ASSERT_TRUE(probe.GetData(data));
      EXPECT_EQ(data.position.solutionType, kSolutionNone) << engine << ": " << c.latitude << " " << c.longitude;
      EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
      EXPECT_NEAR(data.position.geodetic.longitude, -117.2, 1e-9);
    }
  }
}

TEST(ChcParser, ReadsTheTextEngineStreamSplitAtEveryByteAndMixedWithNmea) {
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 2.0;
  LogEpoch e;
  e.age = 0.0;
  const QByteArray log = BestPosition(e);
  const QByteArray gsa = Nmea("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5");
  const QByteArray gsv = Nmea("GPGSV,1,1,02,05,40,083,46,12,20,120,41");
  const QByteArray glgsv = Nmea("GLGSV,1,1,01,67,55,200,44");
  const QByteArray dop = Dop(1.8, 0.9, {5, 12, 40});
  for (int cut = 1; cut < log.size(); ++cut) {
    Probe probe(&config);
    Identified(probe, 1);
    const QByteArray stream = Frame("RG", gsa) + Frame("RG", log.left(cut)) + Frame("RG", log.mid(cut)) +
                              Frame("RG", dop) + Frame("RG", gsv) + Frame("RG", glgsv);
    probe.Stream(stream);
    G2Data d;
    ASSERT_TRUE(probe.GetData(d));
    ASSERT_NEAR(d.position.geodetic.latitude, 34.05, 1e-12) << cut;
    ASSERT_NEAR(d.position.geodetic.height, 351.75 - config.ReduceAntennaHeight(1), 1e-9) << cut;
    ASSERT_EQ(d.position.solutionType, kSolutionRtkFixed) << cut;
    ASSERT_DOUBLE_EQ(d.correction.age, -1.0) << "an age of 0 is unknown";
    ASSERT_NEAR(d.position.geodetic.sigmaLongitude, 0.012, 1e-6);
    ASSERT_EQ(d.satellites.satellitesUsed, 14);
    ASSERT_NEAR(d.satellites.vdop, std::sqrt(1.8 * 1.8 - 0.9 * 0.9), 1e-6);
    // The DOP message's ids: 40 is GLONASS 67; the GSV satellites are marked by them and classified.
    ASSERT_EQ(probe.UsedSatellites(), (std::vector<int>{5, 12, 67}));
    ASSERT_EQ(d.satellites.GetCount(), 3);
    ASSERT_EQ(d.satellites.GetAt(2)->system, kSystemGlonass);
    ASSERT_EQ(d.satellites.GetAt(2)->used, 1);
  }
}

TEST(ChcParser, KeepsTheUsedSatellitesOfTheGsaSentencesAndTheDopMessage) {
  Probe probe;
  Identified(probe, 1);
  probe.Parse(Frame("RG", Nmea("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5")));
  probe.Parse(Frame("RG", Nmea("GNGSA,A,3,67,68,,,,,,,,,,,1.8,0.9,1.5")));
  EXPECT_EQ(probe.UsedSatellites(), (std::vector<int>{5, 12, 67, 68}));
  probe.Parse(Frame("RG", Dop(9999.0, 9999.0, {12})));
  EXPECT_EQ(probe.UsedSatellites(), (std::vector<int>{12}));
  EXPECT_EQ(probe.Work().satellites.pdop, 0.0);
  // At most fifty ids are kept.
  probe.Stream(EngineFrames(Dop(2.0, 1.0, std::vector<int>(60, 7))));
  EXPECT_EQ(probe.UsedSatellites().size(), 50U);
  for (int k = 0; k < 6; ++k) probe.Parse(Frame("RG", Nmea("GNGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,1,1,1")));
  EXPECT_EQ(probe.UsedSatellites().size(), 50U);
}

TEST(ChcParser, ReadsTheReferenceStationBaselineAndTheAgeOfThePacketEngine) {
  Probe probe;
  Identified(probe, 1);
  CGPSPosition wgs84;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(wgs84.GeodeticToCartesian(34.0, -117.0, 300.0, &x, &y, &z), CGPSPosition::kDone);
  const auto station = [&](int type) {
    return Log(175, Bytes(44).F8(4, x).F8(12, y).F8(20, z).I4(32, type).Text(36, "0012"));
  };
  probe.Parse(Frame("RG", station(4)));
  const G2DataCorrection& c = probe.Work().correction;
  EXPECT_EQ(c.format, "RTCM3");
  EXPECT_EQ(c.stationId, "0012");
  EXPECT_NEAR(c.basePosition.latitude, 34.0, 1e-9);
  EXPECT_NEAR(c.basePosition.height, 300.0, 1e-4);
  probe.Parse(Frame("RG", station(9)));
  EXPECT_EQ(c.format, "Unknown");
  probe.Parse(Frame("RG", station(0)));
  EXPECT_TRUE(c.stationId.isEmpty());
  probe.Parse(Frame("RG", Log(686, Bytes(44).F8(8, 1.0).F8(16, 2.0).F8(24, 3.0).F4(32, 0.5).F4(36, 0.25).F4(40, 2))));
  EXPECT_DOUBLE_EQ(probe.Work().position.baselineDz, 3.0);
  EXPECT_DOUBLE_EQ(probe.Work().position.covariance[4], 0.0625);
  EXPECT_DOUBLE_EQ(probe.Work().position.covariance[8], 4.0);
  EXPECT_DOUBLE_EQ(probe.Work().position.covariance[1], 0.0);

  // The age of GGA counts for the packet engine only.
  const QByteArray gga = Nmea("GPGGA,120000.00,3403.0000,N,11712.0000,W,4,12,0.9,350.0,M,-30.0,M,2.5,0012");
  probe.Parse(Frame("RG", gga));
  EXPECT_NE(probe.Work().correction.age, 2.5);
  Probe packets;
  Identified(packets, 2);
  packets.Parse(Frame("RG", gga));
  EXPECT_DOUBLE_EQ(packets.Work().correction.age, 2.5);
}
