// The CHC receiver's frames and packets, the keep-alive thread that keeps the engine output coming, and the
// set-up and commands: identification, the set-up after the port opened, outputs and their rate, antenna
// and tolerances, the receiver's information and the occupation events in its raw file.
#include "gnss/drivers/chc_driver.h"
#include "gnss/core/gnss_config.h"
#include "platform/base/format.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kStx = 0x02, kEtx = 0x03;
constexpr std::uint8_t kApplicationFile = 0x64;
constexpr int kBluetoothChannel = 3, kSerialChannel = 1;
constexpr int kInfoTries = 3;
constexpr int kInstrumentReference = 16, kInstrumentRover = 4;
constexpr std::uint32_t kModeSerial = 2, kModeRadio = 4;

/// Position records the packet engine sends: time, position, baseline, velocity, DOP, covariance,
/// precision, satellites, reference station, then the position's second kind.
constexpr std::uint8_t kPositionRecords[] = {1, 6, 8, 9, 11, 12, 34, 35, 2};

void PutDoubleLittle(std::uint8_t* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int k = 0; k < 8; ++k) out[k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

void PutDoubleBig(std::uint8_t* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int k = 0; k < 8; ++k) out[k] = static_cast<std::uint8_t>(bits >> (8 * (7 - k)));
}

void PutUInt32Little(std::uint8_t* out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

G2CHC::G2CHC(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {
  m_nOutputRate = 1;
  m_nRawLogState = 1;
  m_hBumpThread = std::thread([this] { BumpThread(); });
}

G2CHC::~G2CHC() {
  // The keep-alive thread sends through this driver: it is woken and joined first, whatever it is doing.
  Signal(&BumpSignals::close);
  if (m_hBumpThread.joinable()) m_hBumpThread.join();
  StopConfigurationTask();
  StopReceiveThread();
}

ReceiverFraming G2CHC::Framing() const { return {static_cast<int>(FrameMode::DollarBlocks), "", 0}; }

double G2CHC::AntennaHeight(int kind) const { return m_pConfig ? m_pConfig->ReduceAntennaHeight(kind) : 0.0; }

void G2CHC::SleepMs(int ms) { Clock::SleepFor(std::chrono::milliseconds(ms)); }

// --- Frames and packets ------------------------------------------------------------------------------------

int G2CHC::SendFrame(const char* identifier, int channel, int kind, const std::uint8_t* data, int n, int timeout,
                     int tries, int pauseMs) {
  if (n < 0 || n > 255 || (n > 0 && !data)) return 2;
  if (channel == -1) channel = m_pProfile->port.Port == -1 ? kBluetoothChannel : kSerialChannel;
  if (kind == -1) kind = kKindCommand;
  std::array<std::uint8_t, 266> frame{};
  frame[0] = frame[1] = '$';
  frame[2] = static_cast<std::uint8_t>(identifier[0]);
  frame[3] = static_cast<std::uint8_t>(identifier[1]);
  frame[4] = static_cast<std::uint8_t>(((channel & 0x0F) << 4) | (kind & 0x0F));
  frame[5] = static_cast<std::uint8_t>(n);
  if (n > 0) std::memcpy(frame.data() + 6, data, std::size_t(n));
  std::uint8_t check = 0;
  for (int k = 2; k < 6 + n; ++k) check ^= frame[std::size_t(k)];
  frame[std::size_t(6 + n)] = check;
  frame[std::size_t(7 + n)] = '\r';
  frame[std::size_t(8 + n)] = '\n';
  const int length = n + 9;
  const auto* bytes = reinterpret_cast<const char*>(frame.data());
  const QByteArray id(identifier, 2);
  if (id == "SI") {
    const std::lock_guard lock(m_workDataLock);
    m_InfoBlock.fill(0);
    m_nInfoFrames = 0;
  } else if (id == "RG") {
    const std::lock_guard lock(m_workDataLock);
    m_nOutputCountdown = n > 0 ? data[0] : 0;
    m_EngineBuf.fill(0);
    m_nEngineLen = 0;
  } else if (id == "VD") {
    return WritePort(bytes, length) ? 1 : 2;
  }
  return SendCommand(bytes, length, timeout, tries, pauseMs);
}

int G2CHC::BuildRadioPacket(std::uint8_t id, const std::uint8_t* data, int m, std::uint8_t* out) {
  out[0] = '@';
  out[1] = id;
  out[2] = static_cast<std::uint8_t>(~id);
  out[3] = static_cast<std::uint8_t>(m);
  out[4] = 0;
  if (m > 0) std::memcpy(out + 5, data, std::size_t(m));
  std::uint8_t check = 0;
  for (int k = 0; k < 5 + m; ++k) check ^= out[k];
  out[5 + m] = check;
  return m + 6;
}

void G2CHC::BuildOutputRecord(std::uint8_t* out, std::uint8_t record) const {
  const std::uint8_t frequency = m_nOutputRate == 2 ? 11 : m_nOutputRate == 4 ? 2 : 3;
  const std::uint8_t bytes[] = {0x07, 0x06, 0x0A, 0x01, frequency, 0x00, record, 0x00};
  std::memcpy(out, bytes, sizeof bytes);
}

int G2CHC::BuildEnginePacket(std::uint8_t* out, std::uint8_t type, const std::uint8_t* records, int length) {
  static constexpr std::uint8_t kHeader[] = {0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00};
  const int payload = int(sizeof kHeader) + length;
  if (length < 0 || payload > 255) return 0;
  out[0] = kStx;
  out[1] = 0x00;
  out[2] = type;
  out[3] = static_cast<std::uint8_t>(payload);
  std::memcpy(out + 4, kHeader, sizeof kHeader);
  if (length > 0) std::memcpy(out + 4 + sizeof kHeader, records, std::size_t(length));
  out[4 + payload] = ByteSum(out, 1, payload + 3);
  out[5 + payload] = kEtx;
  return payload + 6;
}

int G2CHC::BuildEventRecord(std::uint8_t kind, std::uint32_t week, double seconds, double latitude, double longitude,
                            double height, const std::uint8_t* payload, int d, std::uint8_t* out) {
  out[0] = 0x01;
  out[1] = 0x0B;
  out[2] = 0xF4;
  out[3] = static_cast<std::uint8_t>(37 + d);
  out[4] = kind;
  PutUInt32Little(out + 5, week);
  PutDoubleLittle(out + 9, seconds);
  PutDoubleLittle(out + 17, latitude);
  PutDoubleLittle(out + 25, longitude);
  PutDoubleLittle(out + 33, height);
  if (d > 0) std::memcpy(out + 41, payload, std::size_t(d));
  unsigned sum = 0;
  for (int k = 0; k < 41 + d; ++k) sum += out[k];
  PutUInt16(out, 41 + d, static_cast<std::uint16_t>(sum), 0);
  return d + 43;
}

int G2CHC::SendEngineText(const char* text) {
  return SendFrame("RZ", -1, kKindCommand, reinterpret_cast<const std::uint8_t*>(text), int(std::strlen(text)));
}

int G2CHC::SendEnginePacket(const std::uint8_t* records, int length, bool cut) {
  std::array<std::uint8_t, 270> packet{};
  const int size = BuildEnginePacket(packet.data(), kApplicationFile, records, length);
  if (size == 0) return 2;
  if (!cut) return SendFrame("RZ", -1, kKindCommand, packet.data(), size);
  int sum = 0;
  for (int start = 0; start < size; start += kMaxCutFrame)
    sum += SendFrame("RZ", -1, kKindCommand, packet.data() + start, std::min(kMaxCutFrame, size - start));
  return sum;
}

int G2CHC::SendRadioPacket(std::uint8_t id, const std::uint8_t* data, int m, int timeout, int tries, int pauseMs) {
  if (m < 0 || m > 249) return 2;
  std::array<std::uint8_t, 256> packet{};
  const int size = BuildRadioPacket(id, data, m, packet.data());
  return SendFrame("VS", -1, kKindRadio, packet.data(), size, timeout, tries, pauseMs);
}

// --- The keep-alive thread ---------------------------------------------------------------------------------

void G2CHC::Signal(bool BumpSignals::*flag) {
  {
    const std::lock_guard lock(m_bumpSignals.lock);
    m_bumpSignals.*flag = true;
    // Of "BumpOn" and "BumpOff" the later one counts, however soon they follow each other.
    if (flag == &BumpSignals::on) m_bumpSignals.off = false;
    if (flag == &BumpSignals::off) m_bumpSignals.on = false;
  }
  m_bumpSignals.changed.notify_all();
}

bool G2CHC::KeepAliveOn() const {
  const std::lock_guard lock(m_bumpSignals.lock);
  return m_bumpSignals.keepAlive;
}

void G2CHC::BumpThread() {
  BumpSignals& s = m_bumpSignals;
  std::unique_lock lock(s.lock);
  for (;;) {
    // While the keep-alive is off a pending "Bump" stays set and is not waited for: it counts after "BumpOn".
    const bool signalled = s.changed.wait_for(lock, Clock::ToReal(std::chrono::milliseconds(kBumpPeriodMs)),
                                              [&] { return (s.bump && s.keepAlive) || s.on || s.off || s.close; });
    if (!signalled || (s.bump && s.keepAlive)) {
      if (!s.keepAlive) continue;
      lock.unlock();
      StartOutputs();
      lock.lock();
      s.bump = false;
    } else if (s.on) {
      s.keepAlive = true;
      s.on = false;
    } else if (s.off) {
      s.keepAlive = false;
      s.off = false;
    } else {
      s.close = false;
      return;
    }
  }
}

// --- Engine outputs ----------------------------------------------------------------------------------------

int G2CHC::ConfigureEngineOutputs() {
  if (m_nEngineType == kEnginePackets) {
    std::array<std::uint8_t, std::size(kPositionRecords) * 8> records{};
    for (std::size_t k = 0; k < std::size(kPositionRecords); ++k)
      BuildOutputRecord(records.data() + 8 * k, kPositionRecords[k]);
    return SendEnginePacket(records.data(), int(records.size()), true);
  }
  if (m_nEngineType != kEngineText) return 0;
  int sum = 0;
  for (const char* command : {"unlogall thisport\r\n", "unlogall com2\r\n", "nmeatalker auto\r\n",
                              "log gpgga ontime 1\r\n", "log gpgsv ontime 10\r\n", "log rangecmpb ontime 5\r\n",
                              "log psrdopb ontime 1\r\n", "log refstationb ontime 10\r\n"})
    sum += SendEngineText(command);
  const double period = m_nOutputRate == 2 ? 0.5 : m_nOutputRate == 4 ? 0.2 : 1.0;
  return sum + SendEngineText(Sprintf("log bestposb ontime %.1f\r\n", period).c_str());
}

// --- Identification and set-up -----------------------------------------------------------------------------

int G2CHC::Identify() {
  ApplyFraming();
  const std::uint8_t zero = 0;
  SendFrame("ST", -1, kKindCommand, &zero, 1);
  const int info = SendFrame("SI", -1, kKindCommand, nullptr, 0);
  StopOutputs();
  // The links this receiver can take in the current role: a reference sends through the radio only when it
  // is a SATEL module; a rover takes no corrections from a serial device.
  if (m_pConfig && m_pHost) {
    const int instrument = m_pHost->InstrumentKind();
    std::uint32_t& modes = m_pConfig->m_Model.correctionModes;
    if (instrument == kInstrumentReference && m_nRadioType != kRadioSatel) modes &= ~kModeRadio;
    if (instrument == kInstrumentRover) modes &= ~kModeSerial;
  }
  return info == 0 ? 1 : 0;
}

int G2CHC::InitializeReceiver() {
  m_Port.EnableInactivityReport(0);
  m_Port.InactivityInterval = 5;
  const std::uint8_t outputs[] = {0x60, 0x00};
  SendFrame("SJ", -1, kKindCommand, outputs, 2);
  if (m_nEngineType == kEngineText) SendEngineText("posave off\r\n");
  ConfigureEngineOutputs();
  SetAntenna();
  ApplyTolerances();
  QueryReceiverInfo();
  m_Port.EnableInactivityReport(1);
  return 1;
}

int G2CHC::Shutdown(int) { return StopOutputs() == 1 ? 1 : 0; }

int G2CHC::SetAntenna() {
  if (m_nEngineType != kEnginePackets) return 1;
  std::uint8_t record[14] = {0x08, 0x0C};
  PutDoubleBig(record + 2, 0.0);
  record[13] = 0xFF;
  SendEnginePacket(record, int(sizeof record));
  return 1;
}

int G2CHC::ApplyTolerances() {
  const structProfileG2& p = *m_pProfile;
  const int mode = std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1);
  const int mask = p.tolerances[std::size_t(mode)].SVMask;
  if (m_nEngineType == kEnginePackets) {
    const std::uint8_t controls[] = {0x01, 0x08, static_cast<std::uint8_t>(mask), 0x01, 0x63, 0x00, 0x00, 0x01,
                                     0x00, 0x00};
    SendEnginePacket(controls, int(sizeof controls));
    const std::uint8_t motion[] = {0x0A, 0x01, 0x00};
    SendEnginePacket(motion, int(sizeof motion));
    m_nElevationMask = mask;
  } else if (m_nEngineType == kEngineText) {
    for (const char* pattern : {"ecutoff %d\r\n", "gloecutoff %d\r\n", "rtkelevmask user %d\r\n"})
      SendEngineText(Sprintf(pattern, mask).c_str());
  }
  return 1;
}

int G2CHC::QueryReceiverInfo() {
  StopOutputs();
  const int battery = SendFrame("SD", -1, kKindCommand, nullptr, 0, -1, kInfoTries);
  const int info = SendFrame("SI", -1, kKindCommand, nullptr, 0, -1, kInfoTries);
  if (battery != 0 || info != 0) {
    const std::lock_guard lock(m_workDataLock);
    m_WorkData.hardware.powerTexts = {};
    m_WorkData.hardware.identityTexts = {};
    PublishData(0);
  }
  StartOutputs();
  return battery == 0 && info == 0 ? 1 : 0;
}

int G2CHC::StartOutputs() {
  const int requested = SendFrame("RG", -1, kKindCommand, &m_nOutputRequest, 1);
  Signal(&BumpSignals::on);
  return requested == 0 ? 1 : 0;
}

int G2CHC::StopOutputs() {
  Signal(&BumpSignals::off);
  const std::uint8_t none = 0;
  return SendFrame("RG", -1, kKindCommand, &none, 1) == 0 ? 1 : 0;
}

int G2CHC::SetOutputRate(int rate) {
  m_nOutputRate = rate;
  StopOutputs();
  ConfigureEngineOutputs();
  StartOutputs();
  return 1;
}

int G2CHC::QueryLoggingStatus(QString& fileName) {
  fileName = QStringLiteral("unknown");
  return 1;
}

// --- Occupation events -------------------------------------------------------------------------------------

int G2CHC::MarkEvent(int code, const QByteArray& first, const QByteArray&) {
  if (code != 0 && code != 1) return 1;
  G2Data copy;
  if (!GetData(copy)) return 0;
  const QDateTime& time = copy.position.time;
  const int week = DateToGpsWeek(time);
  const double seconds = double(GpsTimeToDate(week, 0).msecsTo(time)) / 1000.0;
  const G2DataPosGeod& at = copy.position.geodetic;
  std::array<std::uint8_t, 256> record{};
  const auto send = [&](std::uint8_t kind, const std::uint8_t* payload, int d) {
    const int size = BuildEventRecord(kind, std::uint32_t(week), seconds, at.latitude, at.longitude, at.height, payload,
                                      d, record.data());
    return SendFrame("FY", -1, kKindCommand, record.data(), size);
  };
  if (code == 0) {
    m_EventStart = time;
    // The name goes with its length byte; the frame holds at most 255 bytes, the record 43 of them.
    const QByteArray name = first.left(255 - 43 - 1);
    std::array<std::uint8_t, 256> payload{};
    payload[0] = static_cast<std::uint8_t>(name.size());
    std::memcpy(payload.data() + 1, name.constData(), std::size_t(name.size()));
    int sum = send(6, payload.data(), int(name.size()) + 1);
    std::uint8_t antenna[12] = {0x02};
    const auto height = std::bit_cast<std::uint32_t>(static_cast<float>(copy.position.antennaHeight));
    PutUInt32Little(antenna + 1, height);
    sum += send(12, antenna, int(sizeof antenna));
    const std::uint8_t close[] = {0x00, 0x00, 0x00, 0x89, 0x10};
    sum += SendFrame("FY", -1, kKindCommand, close, int(sizeof close));
    return sum == 0 ? 1 : 0;
  }
  const auto duration = static_cast<std::int32_t>(std::lround(double(m_EventStart.msecsTo(time)) / 1000.0));
  std::uint8_t payload[4];
  PutUInt32Little(payload, static_cast<std::uint32_t>(duration));
  return send(7, payload, int(sizeof payload)) == 0 ? 1 : 0;
}
