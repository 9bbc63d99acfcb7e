// The CHC receiver's frames: the replies to the driver's commands, the receiver's information block, its
// battery, the internal radio's and modem's answers, and the engine output that "RG" frames carry, gathered
// into whole engine packets: position-record packets of the packet engine, binary logs of the text engine,
// and NMEA sentences.
//
// Every read is bounded by what arrived: a field or record that lies beyond its packet is skipped, and an
// engine packet that can't fit the buffer, or that a truncated packet has garbled, is dropped so that the
// next one is read.
#include "gnss/core/gnss_config.h"
#include "gnss/core/position_type.h"
#include "gnss/drivers/chc_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int kNoAnswer = 0, kAnswer = 1;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr std::uint8_t kStx = 0x02, kEtx = 0x03;
constexpr std::uint8_t kRecordPacket = 0x40;
constexpr int kInfoFrameSizes[] = {55, 55, 18};
constexpr int kInfoFrameOffsets[] = {0, 55, 110};
constexpr int kFirmwareOffset = 52, kRadioModelOffset = 59, kEngineOffset = 90, kRadioKindOffset = 126;
constexpr int kLogHeaderMinimum = 10;
constexpr double kNoDop = 9999.0;

/// Identifiers whose reply frame is the plain acknowledgement.
constexpr const char* kAcknowledged[] = {"RK", "RM", "RZ", "FY", "SG", "SJ", "ST", "SW", "VR"};
/// "@" commands whose answer is an acknowledgement; 116 among them, the modem's connect, which the modem
/// link awaits.
constexpr int kAcknowledgedRadio[] = {43,  82,  86,  87,  88,  89,  93,  94,  95,  96,
                                      102, 105, 107, 109, 116, 117, 120, 130, 132, 134};

/// A 32-bit IEEE float inside `length` bytes; false (and `out` untouched) beyond them.
bool GetFloat(const std::uint8_t* bytes, int length, int offset, int bigEndian, double& out) {
  std::uint32_t raw = 0;
  if (!G2Base::GetUInt32(bytes, length, offset, bigEndian, raw)) return false;
  out = std::bit_cast<float>(raw);
  return true;
}

bool GetDoubleBig(const std::uint8_t* bytes, int length, int offset, double& out) {
  std::uint64_t raw = 0;
  if (!G2Base::GetUInt64(bytes, length, offset, 1, raw)) return false;
  out = std::bit_cast<double>(raw);
  return true;
}

bool GetDoubleLittle(const std::uint8_t* bytes, int length, int offset, double& out) {
  std::uint64_t raw = 0;
  if (!G2Base::GetUInt64(bytes, length, offset, 0, raw)) return false;
  out = std::bit_cast<double>(raw);
  return true;
}

/// The solution type of a position record's flags.
int RecordSolution(std::uint8_t flags2) {
  switch (flags2 & 7) {
    case 1:
      return kSolutionDgps;
    case 3:
      return kSolutionRtkFloat;
    case 7:
      return kSolutionRtkFixed;
    case 4:
      return kSolutionSbas;
    default:
      return kSolutionAutonomous;
  }
}

int SystemOfRecord(std::uint8_t system) {
  switch (system) {
    case 0:
      return kSystemGps;
    case 1:
      return kSystemSbas;
    case 2:
      return kSystemGlonass;
    case 3:
      return kSystemGalileo;
    default:
      return kSystemUnknown;
  }
}

/// The modem's state texts by state; null for a state without one.
const Text* ModemStateText(int state) {
  static constexpr const Text* kStates[] = {&text::ModemInitializingGsm,  nullptr,
                                            &text::ModemConnectingCaster, &text::ModemInitializingTcp,
                                            &text::ModemConnectedCaster,  &text::ModemInitializingPpp,
                                            &text::ModemInitializingSim,  &text::ModemWaitingForSignal};
  return state >= 0 && state < int(std::size(kStates)) ? kStates[state] : nullptr;
}

QString NarrowText(const std::uint8_t* bytes, int size) {
  return QString::fromLatin1(reinterpret_cast<const char*>(bytes),
                             qsizetype(strnlen(reinterpret_cast<const char*>(bytes), std::size_t(size))));
}

}  // namespace

void G2CHC::SetVerdict(int* verdict, int value) {
  m_nReplyVerdict = value;
  if (verdict) *verdict = value;
}

int G2CHC::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0) return kNoAnswer;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  if (length < 5 || bytes[0] != '$' || bytes[1] != '$') {
    static constexpr char kOk[] = "\r\n<OK\r\n[COM";
    if (length > 10 && std::memcmp(frame, kOk, sizeof kOk - 1) == 0) {
      SetVerdict(verdict, 0);
      return kAnswer;
    }
    return kNoAnswer;
  }
  return ParseFrame(bytes, length, verdict);
}

int G2CHC::ParseFrame(const std::uint8_t* frame, int length, int* verdict) {
  // A frame shorter than its length byte says is cut off: nothing of it is used.
  if (length < 6 || frame[5] + 6 > length) return kNoAnswer;
  const int n = frame[5];
  const std::uint8_t* data = frame + 6;
  const char id[3] = {char(frame[2]), char(frame[3]), 0};
  const bool pending = m_szLastCommand[0] == '$' && m_szLastCommand[1] == '$' && m_szLastCommand[2] == id[0] &&
                       m_szLastCommand[3] == id[1];
  const auto is = [&id](const char* name) { return id[0] == name[0] && id[1] == name[1]; };
  if (is("RG")) {
    if (m_nEngineStream != 1) {
      DropEngineBytes(m_nEngineLen);
      m_nEngineStream = 1;
    }
    if (n > 0) {
      TakeEngineBytes(data, n);
      return kNoAnswer;
    }
    if (!pending) return kNoAnswer;
    SetVerdict(verdict, 0);
    return kAnswer;
  }
  if (is("RH")) {
    if (m_nEngineStream != 2) {
      DropEngineBytes(m_nEngineLen);
      m_nEngineStream = 2;
    }
    if (n == 0) return kNoAnswer;
    if (m_nEngineLen + n > kBufferSize) DropEngineBytes(m_nEngineLen);
    std::memcpy(m_EngineBuf.data() + m_nEngineLen, data, std::size_t(n));
    m_nEngineLen += n;
    if (m_nEngineLen == 8 * m_EngineBuf[0] + 10) {
      if (m_nOutputCountdown == 1) {
        Signal(&BumpSignals::bump);
        ++m_bumps;
      }
      --m_nOutputCountdown;
      // The unit is whole: the next one starts afresh.
      DropEngineBytes(m_nEngineLen);
    }
    return kNoAnswer;
  }
  // The radio and the modem answer an "@" packet sent in a "VS" frame.
  if (is("VI")) {
    const bool radioPending = m_szLastCommand[0] == '$' && m_szLastCommand[1] == '$' && m_szLastCommand[2] == 'V' &&
                              m_szLastCommand[3] == 'S';
    return radioPending && n > 5 ? ParseDeviceReply(frame, length, verdict) : kNoAnswer;
  }
  if (!pending) return kNoAnswer;
  for (const char* name : kAcknowledged)
    if (is(name)) {
      SetVerdict(verdict, 0);
      return kAnswer;
    }
  if (is("SD")) {
    ParseBattery(data, n, verdict);
    return kAnswer;
  }
  if (is("SI")) return ParseInfoFrame(data, n, verdict);
  return kNoAnswer;
}

// --- Battery and information block -------------------------------------------------------------------------

void G2CHC::ParseBattery(const std::uint8_t* data, int n, int* verdict) {
  if (n != 5) {
    SetVerdict(verdict, 1);
    return;
  }
  const double percent = std::max(std::min((double(data[1]) - 66.0) * 100.0 / 14.0, 100.0), 10.0);
  m_WorkData.hardware.powerTexts[0] = QSprintf(QStringLiteral("%.0f%%"), percent);
  SetVerdict(verdict, 0);
  PublishData(0);
}

int G2CHC::ParseInfoFrame(const std::uint8_t* data, int n, int* verdict) {
  if (m_nInfoFrames >= 3 || n != kInfoFrameSizes[m_nInfoFrames]) return kNoAnswer;
  std::memcpy(m_InfoBlock.data() + kInfoFrameOffsets[m_nInfoFrames], data, std::size_t(n));
  if (++m_nInfoFrames < 3) return kNoAnswer;
  DecodeInfoBlock();
  SetVerdict(verdict, 0);
  PublishData(0);
  return kAnswer;
}

void G2CHC::DecodeInfoBlock() {
  const std::uint8_t* block = m_InfoBlock.data();
  QString hardware = NarrowText(block, kFirmwareOffset);
  hardware.replace(u' ', u',');
  QString serial, version;
  GetField(hardware, 2, serial);
  GetField(hardware, 1, version);
  G2DataHardware& h = m_WorkData.hardware;
  h.identityTexts[0] = serial;
  h.identityTexts[1] = version;
  h.identityTexts[2] = NarrowText(block + kFirmwareOffset, kRadioModelOffset - kFirmwareOffset);
  m_RadioConfig.texts[0] = QStringLiteral("Model");
  switch (block[kRadioKindOffset]) {
    case 2: {
      static constexpr const char* kModels[] = {"CHC-FX909 (450-470MHz)", "CHC-FX589 (450-470MHz)",
                                                "CHC-FX589 (410-430MHz)", "CHC-FX589 (430-450MHz)"};
      const int code = block[kRadioModelOffset];
      m_nRadioType = kRadioOwn;
      m_RadioConfig.radioKind = 1;
      m_RadioConfig.texts[1] = QString::fromLatin1(code >= 1 && code <= 4 ? kModels[code - 1] : "Motorola Radio");
      break;
    }
    case 3:
      m_RadioConfig.texts[1] = QStringLiteral("Lifangsheng");
      break;
    case 4:
      m_RadioConfig.texts[1] = QStringLiteral("Huace TR");
      break;
    case 5:
      m_nRadioType = kRadioSatel;
      m_RadioConfig.radioKind = 2;
      m_RadioConfig.texts[1] = QStringLiteral("SATEL");
      break;
    default:
      break;
  }
  const int engine = block[kEngineOffset];
  m_nEngineType = engine == 1 ? kEngineText : engine == 2 ? kEnginePackets : kEngineUnknown;
}

// --- The internal radio and modem --------------------------------------------------------------------------

int G2CHC::ParseDeviceReply(const std::uint8_t* frame, int length, int* verdict) {
  const int n = frame[5];
  const int id = frame[7];
  const auto value = [&](int offset) { return offset < length ? int(frame[offset]) : 0; };
  if (std::find(std::begin(kAcknowledgedRadio), std::end(kAcknowledgedRadio), id) != std::end(kAcknowledgedRadio)) {
    SetVerdict(verdict, 0);
    return kAnswer;
  }
  G2DataRadioConfig& radio = m_RadioConfig;
  switch (id) {
    case 99: {
      if (n != 13) return kNoAnswer;
      const int state = value(13);
      if (const Text* text = ModemStateText(state)) ShowWaitMessage(CLoadStr(*text));
      SetVerdict(verdict, state == m_nModemTarget ? 0 : 1);
      return kAnswer;
    }
    case 110:
      if (n != 13) return kNoAnswer;
      radio.RemoveAllProtocols();
      if (m_nRadioType == kRadioOwn) radio.AddProtocol(1, QStringLiteral("CHC"), 0);
      radio.AddProtocol(5, QStringLiteral("Transparent"), 0);
      radio.AddProtocol(6, QStringLiteral("TRIMTALK"), 0);
      radio.SelectProtocol(value(13));
      radio.frequency = (256.0 * value(15) + value(14)) * 12500.0;
      break;
    case 118:
      if (n != 11) return kNoAnswer;
      radio.RemoveAllPowers();
      radio.AddPower(2, QStringLiteral("100 mW"), 0);
      radio.AddPower(3, QStringLiteral("500 mW"), 0);
      radio.AddPower(4, QStringLiteral("1 W"), 0);
      radio.SelectPower(value(13));
      break;
    case 121:
      if (n != 11) return kNoAnswer;
      radio.RemoveAllBandwidths();
      radio.AddBandwidth(1, QStringLiteral("12.5 kHz"), 0);
      radio.AddBandwidth(0, QStringLiteral("25 kHz"), 0);
      radio.SelectBandwidth(value(13));
      break;
    case 131:
      if (n != 11) return kNoAnswer;
      radio.fec = value(13);
      break;
    case 133:
      if (n != 42) return kNoAnswer;
      radio.RemoveAllChannels();
      for (int i = 0; i < 16; ++i) {
        const double frequency = (256.0 * value(14 + 2 * i) + value(13 + 2 * i)) * 12500.0;
        radio.AddChannel(i, QSprintf(QStringLiteral("%d - %.4f MHz"), i + 1, frequency / 1000000.0), frequency, 0);
      }
      break;
    case 135:
      if (n != 11) return kNoAnswer;
      radio.SelectChannel(value(13));
      break;
    default:
      return kNoAnswer;
  }
  SetVerdict(verdict, 0);
  return kAnswer;
}

// --- Engine packets ----------------------------------------------------------------------------------------

void G2CHC::DropEngineBytes(int count) {
  count = std::clamp(count, 0, m_nEngineLen);
  std::memmove(m_EngineBuf.data(), m_EngineBuf.data() + count, std::size_t(m_nEngineLen - count));
  m_nEngineLen -= count;
  std::fill(m_EngineBuf.begin() + m_nEngineLen, m_EngineBuf.end(), std::uint8_t(0));
}

// The receiver cuts its engine's output into frames wherever it stands: one frame may end a packet and begin
// the next, so a packet is whole by its own length and end, whatever bytes follow it.
int G2CHC::CompletePacket() const {
  const std::uint8_t* b = m_EngineBuf.data();
  const int held = m_nEngineLen;
  if (held == 0) return 0;
  if (b[0] == kStx) {
    // STX, status, type, length L, L data bytes, sum, ETX: a data byte 0x03 is no end, and a packet whose end
    // or sum is wrong was cut short and runs into the next one.
    if (held < 4 || held < b[3] + 6) return 0;
    const int whole = b[3] + 6;
    return b[whole - 1] == kEtx && VerifyChecksum(reinterpret_cast<const char*>(b), whole) ? whole : -1;
  }
  if (b[0] == 0xAA) {
    if ((held >= 2 && b[1] != 0x44) || (held >= 3 && b[2] != 0x12)) return -1;
    if (held < kLogHeaderMinimum) return 0;
    const int whole = b[3] + GetUInt16(b, 8, 0) + 4;
    if (whole > kBufferSize) return -1;
    if (held < whole) return 0;
    // The log's CRC is not read: a log cut short shows by running into bytes that begin no packet.
    return held == whole || PacketStartsAt(whole) ? whole : -1;
  }
  if (b[0] == '$') {
    if (held >= 2 && b[1] != 'G') return -1;
    for (int k = 1; k + 1 < held; ++k)
      if (b[k] == '\r' && b[k + 1] == '\n') return k + 2;
    return 0;
  }
  return -1;
}

bool G2CHC::PacketStartsAt(int at) const {
  const std::uint8_t* b = m_EngineBuf.data();
  if (at >= m_nEngineLen) return false;
  const bool more = at + 1 < m_nEngineLen;
  return b[at] == kStx || (b[at] == 0xAA && (!more || b[at + 1] == 0x44)) ||
         (b[at] == '$' && (!more || b[at + 1] == 'G'));
}

void G2CHC::TakeEngineBytes(const std::uint8_t* data, int n) {
  // Bytes that would overrun the buffer belong to no packet it can hold: what it held goes.
  if (m_nEngineLen + n > kBufferSize) DropEngineBytes(m_nEngineLen);
  std::memcpy(m_EngineBuf.data() + m_nEngineLen, data, std::size_t(n));
  m_nEngineLen += n;
  // A frame asks for more output once, when the count stands at the mark before one of its packets counts.
  bool bumped = false;
  const auto bump = [&] {
    if (bumped || m_nOutputCountdown != kBumpCountdown) return;
    Signal(&BumpSignals::bump);
    ++m_bumps;
    bumped = true;
  };
  bump();
  for (;;) {
    int whole = CompletePacket();
    // A packet garbled by a cut: the next packet's start in the buffer begins the next one.
    while (whole < 0 && m_nEngineLen > 0) {
      int next = 1;
      while (next < m_nEngineLen && !PacketStartsAt(next)) ++next;
      DropEngineBytes(next);
      whole = CompletePacket();
    }
    if (whole <= 0) return;
    bump();
    --m_nOutputCountdown;
    std::array<std::uint8_t, kBufferSize> packet;
    std::memcpy(packet.data(), m_EngineBuf.data(), std::size_t(whole));
    DropEngineBytes(whole);
    ParseEnginePacket(packet.data(), whole);
  }
}

void G2CHC::ParseEnginePacket(const std::uint8_t* packet, int length) {
  if (packet[0] == kStx) {
    ParseRecordPacket(packet, length);  // its sum was checked as it completed
    return;
  }
  if (packet[0] == 0xAA) {
    ParseLog(packet, length);
    return;
  }
  // NMEA: one sentence.
  ParseNmea(QByteArray(reinterpret_cast<const char*>(packet), length).trimmed());
}

// --- Position records (packet engine) ----------------------------------------------------------------------

void G2CHC::ParseRecordPacket(const std::uint8_t* packet, int length) {
  if (length < 9 || packet[2] != kRecordPacket) return;
  const int page = packet[5], lastPage = packet[6];
  const int size = std::min(int(packet[3]) - 3, length - 9);
  if (size < 0) return;
  // A first page starts the records afresh, so that the pages of an epoch whose last page was lost go.
  if (page == 0) m_nRecordLen = 0;
  if (m_nRecordLen + size > kBufferSize) {
    m_nRecordLen = 0;
    return;
  }
  std::memcpy(m_RecordBuf.data() + m_nRecordLen, packet + 7, std::size_t(size));
  m_nRecordLen += size;
  if (page != lastPage) return;
  ParseRecords();
  m_nRecordLen = 0;
}

void G2CHC::ParseRecords() {
  for (int at = 0; at + 2 <= m_nRecordLen;) {
    const int type = m_RecordBuf[std::size_t(at)];
    const int size = m_RecordBuf[std::size_t(at + 1)] + 2;
    if (at + size > m_nRecordLen) return;
    ParseRecord(m_RecordBuf.data() + at, type, size);
    at += size;
  }
}

void G2CHC::ParseRecord(const std::uint8_t* r, int type, int length) {
  G2DataPosition& position = m_WorkData.position;
  switch (type) {
    case 1: {
      std::uint32_t ms = 0;
      std::uint16_t week = 0;
      if (!GetUInt32(r, length, 2, 1, ms) || !GetUInt16(r, length, 6, 1, week) || length < 11) return;
      position.time = GpsTimeToDate(week, ms / 1000);
      m_WorkData.satellites.satellitesUsed = r[8];
      if ((r[9] & 1) == 0)
        m_WorkData.ResetSolution();
      else
        position.solutionType = RecordSolution(r[10]);
      return;
    }
    case 2: {
      double latitude = 0, longitude = 0, height = 0;
      if (!GetDoubleBig(r, length, 2, latitude) || !GetDoubleBig(r, length, 10, longitude) ||
          !GetDoubleBig(r, length, 18, height))
        return;
      // A position out of its range or not a number is no solution, and the last one stays.
      if (!IsPublishablePosition(latitude * kDegreesPerRadian, longitude * kDegreesPerRadian, height)) {
        position.solutionType = kSolutionNone;
        PublishData(0);
        return;
      }
      const double reduction = AntennaHeight(1);
      position.geodetic.latitude = latitude * kDegreesPerRadian;
      position.geodetic.longitude = longitude * kDegreesPerRadian;
      position.geodetic.height = height - reduction;
      position.antennaHeight = reduction;
      position.antennaHeightMode = 1;
      PublishData(1);
      return;
    }
    case 6:
      GetDoubleBig(r, length, 2, position.baselineDx);
      GetDoubleBig(r, length, 10, position.baselineDy);
      GetDoubleBig(r, length, 18, position.baselineDz);
      return;
    case 8: {
      double speed = 0, course = 0;
      if (GetFloat(r, length, 3, 1, speed)) position.speed = speed;
      if (GetFloat(r, length, 7, 1, course)) position.course = course * kDegreesPerRadian;
      return;
    }
    case 9:
      if (position.solutionType == kSolutionNone) return;
      GetFloat(r, length, 2, 1, m_WorkData.satellites.pdop);
      GetFloat(r, length, 6, 1, m_WorkData.satellites.hdop);
      GetFloat(r, length, 10, 1, m_WorkData.satellites.vdop);
      return;
    case 11: {
      double v[6] = {};
      for (int k = 0; k < 6; ++k)
        if (!GetFloat(r, length, 6 + 4 * k, 1, v[k])) return;
      position.covariance = {v[0], v[1], v[2], v[1], v[3], v[4], v[2], v[4], v[5]};
      return;
    }
    case 12: {
      // The record gives east, north and up: north is the latitude's sigma.
      double east = 0, north = 0, up = 0;
      if (GetFloat(r, length, 6, 1, east)) position.geodetic.sigmaLongitude = east;
      if (GetFloat(r, length, 10, 1, north)) position.geodetic.sigmaLatitude = north;
      if (GetFloat(r, length, 18, 1, up)) position.geodetic.sigmaHeight = up;
      return;
    }
    case 34: {
      if (length < 3) return;
      G2DataSatelliteList& list = m_WorkData.satellites;
      list.RemoveAll();
      for (int k = 0, count = r[2]; k < count && 3 + 10 * k + 10 <= length; ++k) {
        const std::uint8_t* s = r + 3 + 10 * k;
        G2DataSatellite satellite;
        satellite.id = s[0];
        satellite.system = SystemOfRecord(s[1]);
        satellite.used = (s[2] & 0x40) != 0 ? 1 : 0;
        satellite.elevation = static_cast<std::int8_t>(s[4]);
        satellite.azimuth = GetUInt16(s, 5, 1);
        satellite.snr[0] = s[7] * 0.25;
        list.AddCopy(satellite);
      }
      return;
    }
    case 35: {
      if (length < 3) return;
      G2DataCorrection& correction = m_WorkData.correction;
      if ((r[2] & 0x08) == 0) {
        correction.Clear();
        return;
      }
      std::uint16_t station = 0;
      double latitude = 0, longitude = 0, height = 0;
      if (!GetUInt16(r, length, 11, 1, station) || !GetDoubleBig(r, length, 13, latitude) ||
          !GetDoubleBig(r, length, 21, longitude) || !GetDoubleBig(r, length, 29, height))
        return;
      correction.stationId = QString::number(station);
      correction.basePosition.latitude = latitude * kDegreesPerRadian;
      correction.basePosition.longitude = longitude * kDegreesPerRadian;
      correction.basePosition.height = height;
      return;
    }
    default:
      return;
  }
}

// --- Binary logs (text engine) -----------------------------------------------------------------------------

void G2CHC::ParseLog(const std::uint8_t* log, int length) {
  if (length < kLogHeaderMinimum) return;
  const int header = log[3];
  std::uint16_t id = 0, week = 0;
  std::uint32_t ms = 0;
  if (!GetUInt16(log, length, 4, 0, id) || !GetUInt16(log, length, 14, 0, week) || !GetUInt32(log, length, 16, 0, ms) ||
      header > length)
    return;
  const std::uint8_t* body = log + header;
  const int size = std::min(int(GetUInt16(log, 8, 0)), length - header);
  switch (id) {
    case 42:
      ParseBestPosition(body, size, week, ms);
      break;
    case 174:
      ParseDop(body, size);
      break;
    case 175:
      ParseReferenceStation(body, size);
      break;
    case 686:
      ParseBaseline(body, size);
      break;
    default:
      break;
  }
}

void G2CHC::ParseBestPosition(const std::uint8_t* body, int length, int week, std::uint32_t ms) {
  std::int32_t status = 0, type = 0;
  double latitude = 0, longitude = 0, height = 0;
  if (!GetInt32(body, length, 0, 0, status) || !GetInt32(body, length, 4, 0, type) ||
      !GetDoubleLittle(body, length, 8, latitude) || !GetDoubleLittle(body, length, 16, longitude) ||
      !GetDoubleLittle(body, length, 24, height))
    return;
  G2DataPosition& position = m_WorkData.position;
  // A position out of its range or not a number is no solution, and the last one stays.
  if (!IsPublishablePosition(latitude, longitude, height)) {
    position.solutionType = kSolutionNone;
    PublishData(0);
    return;
  }
  position.time = GpsTimeToDate(week, ms / 1000);
  position.solutionType = SolutionOfBestPosition(status, type);
  const double reduction = AntennaHeight(1);
  position.geodetic.latitude = latitude;
  position.geodetic.longitude = longitude;
  position.geodetic.height = height - reduction;
  position.antennaHeight = reduction;
  position.antennaHeightMode = 1;
  GetFloat(body, length, 40, 0, position.geodetic.sigmaLatitude);
  GetFloat(body, length, 44, 0, position.geodetic.sigmaLongitude);
  GetFloat(body, length, 48, 0, position.geodetic.sigmaHeight);
  double age = 0;
  if (GetFloat(body, length, 56, 0, age)) m_WorkData.correction.age = age == 0.0 ? -1.0 : age;
  if (length > 65) {
    m_WorkData.satellites.satellitesUsed = body[65];
    if (body[65] < 4) position.solutionType = kSolutionNone;
  }
  PublishData(1);
}

void G2CHC::ParseDop(const std::uint8_t* body, int length) {
  double pdop = 0, hdop = 0;
  if (!GetFloat(body, length, 4, 0, pdop) || !GetFloat(body, length, 8, 0, hdop)) return;
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (pdop == kNoDop) {
    list.pdop = list.hdop = list.vdop = 0.0;
  } else {
    list.pdop = pdop;
    list.hdop = hdop;
    list.vdop = std::sqrt(std::max(0.0, pdop * pdop - hdop * hdop));
  }
  m_nUsedSatCount = 0;
  std::int32_t count = 0;
  if (!GetInt32(body, length, 24, 0, count)) return;
  for (int k = 0; k < count && m_nUsedSatCount < kMaxUsedSatellites; ++k) {
    std::int32_t id = 0;
    if (!GetInt32(body, length, 28 + 4 * k, 0, id)) return;
    m_UsedSats[std::size_t(m_nUsedSatCount++)] = id >= 38 && id <= 61 ? id + 27 : id;
  }
}

void G2CHC::ParseReferenceStation(const std::uint8_t* body, int length) {
  double x = 0, y = 0, z = 0;
  std::int32_t type = 0;
  if (!GetDoubleLittle(body, length, 4, x) || !GetDoubleLittle(body, length, 12, y) ||
      !GetDoubleLittle(body, length, 20, z) || !GetInt32(body, length, 32, 0, type))
    return;
  G2DataCorrection& correction = m_WorkData.correction;
  if (type == 0) {
    correction.Clear();
    return;
  }
  double latitude = 0, longitude = 0, height = 0;
  if (m_geocentric.CartesianToGeodetic(x, y, z, &latitude, &longitude, &height) == CGPSPosition::kDone) {
    correction.basePosition.latitude = latitude;
    correction.basePosition.longitude = longitude;
    correction.basePosition.height = height;
  }
  if (length >= 44) correction.stationId = NarrowText(body + 36, 8);
  static constexpr const char* kFormats[] = {"RTCM2", "RTCA", "CMR", "RTCM3"};
  correction.format = QString::fromLatin1(type >= 1 && type <= 4 ? kFormats[type - 1] : "Unknown");
}

void G2CHC::ParseBaseline(const std::uint8_t* body, int length) {
  G2DataPosition& position = m_WorkData.position;
  double dx = 0, dy = 0, dz = 0;
  if (!GetDoubleLittle(body, length, 8, dx) || !GetDoubleLittle(body, length, 16, dy) ||
      !GetDoubleLittle(body, length, 24, dz))
    return;
  position.baselineDx = dx;
  position.baselineDy = dy;
  position.baselineDz = dz;
  double sx = 0, sy = 0, sz = 0;
  if (!GetFloat(body, length, 32, 0, sx) || !GetFloat(body, length, 36, 0, sy) || !GetFloat(body, length, 40, 0, sz))
    return;
  position.covariance = {sx * sx, 0, 0, 0, sy * sy, 0, 0, 0, sz * sz};
}

// --- NMEA --------------------------------------------------------------------------------------------------

void G2CHC::TakeUsedSatellites(const FieldList& fields) {
  for (int k = 4; k <= 15 && m_nUsedSatCount < kMaxUsedSatellites; ++k) {
    std::int32_t id = 0;
    if (fields.GetInt(k, id)) m_UsedSats[std::size_t(m_nUsedSatCount++)] = id;
  }
}

void G2CHC::TakeSatellitesInView(const FieldList& fields) {
  for (int k = 0; k < 4; ++k) {
    std::int32_t id = 0, elevation = 0, azimuth = 0, signal = 0;
    if (!fields.GetInt(5 + 4 * k, id) || !fields.GetInt(6 + 4 * k, elevation) || !fields.GetInt(7 + 4 * k, azimuth))
      continue;
    G2DataSatellite satellite;
    satellite.id = id;
    satellite.elevation = elevation;
    satellite.azimuth = azimuth;
    if (fields.GetInt(8 + 4 * k, signal)) satellite.snr[0] = signal;
    m_WorkData.satellites.AddCopy(satellite);
  }
}

void G2CHC::ParseNmea(const QByteArray& sentence) {
  const QString text = QString::fromLatin1(sentence);
  if (!SentenceChecksumHolds(text)) return;
  const FieldList fields(text);
  QStringView name;
  if (!fields.Get(1, name)) return;
  if (name == u"$GPGGA") {
    if (fields.Count() != 16) return;
    double age = 0;
    // An age that does not read is unknown, never the one before.
    if (m_nEngineType == kEnginePackets && fields.GetDouble(14, age))
      m_WorkData.correction.age = age;
    else if (m_nEngineType == kEnginePackets && !fields.NumbersRead({14}))
      m_WorkData.correction.age = -1.0;
    PublishData(0);
  } else if (name == u"$GPGSA") {
    m_nUsedSatCount = 0;
    TakeUsedSatellites(fields);
  } else if (name == u"$GNGSA") {
    TakeUsedSatellites(fields);
  } else if (name == u"$GPGSV") {
    std::int32_t number = 0;
    if (!fields.GetInt(3, number)) return;
    if (number == 1) m_WorkData.satellites.RemoveAll();
    TakeSatellitesInView(fields);
  } else if (name == u"$GLGSV") {
    std::int32_t count = 0, number = 0;
    if (!fields.GetInt(2, count) || !fields.GetInt(3, number)) return;
    TakeSatellitesInView(fields);
    if (number != count) return;
    G2DataSatelliteList& list = m_WorkData.satellites;
    list.ClearUsedFlags();
    for (int k = 0; k < m_nUsedSatCount; ++k) list.SetUsedFlag(m_UsedSats[std::size_t(k)], 1);
    list.ClassifyNmeaIds();
    list.Sort();
    PublishData(0);
  }
}
