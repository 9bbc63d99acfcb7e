// The framed binary packets of the receiver controller: caret packets with a command id, dollar packets with a
// channel that also switch the controller's port routing, their reply parsers, and the pause of the internet
// corrections around controller work.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "platform/base/format.h"

#include <chrono>
#include <cstring>

using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t kCaret = 0x5E;
constexpr std::uint8_t kDollar = 0x24;
/// The caret id whose reply goes to the driver's own parser, with the caller's time-out and a single try.
constexpr int kOwnReplyId = 11;
/// Ids of the source-table request and of its table lines.
constexpr int kSourceTableRequest = 50, kSourceTableLines = 51;
/// The identity texts of the hardware record that each text reply fills.
struct IdentityReply {
  int id;
  std::size_t slot;
};
constexpr IdentityReply kIdentityReplies[] = {{2, 0}, {1, 1}, {18, 2}, {17, 3}, {4, 4}, {3, 5}};
/// Replies whose whole frame is kept for the caller.
constexpr int kCapturedReplies[] = {33, 34, 35, 40, 49, 56, 66, 114};
/// Replies that only acknowledge.
constexpr int kPlainReplies[] = {8, 24, 25, 27, 52, 53};
/// Battery volts per unit of the controller's reading.
constexpr double kVoltsPerUnit = 0.012435;
/// The receiver model that takes internet corrections on its main port, through the controller.
constexpr std::uint32_t kControllerForwardingModel = 0x10000001;
constexpr int kMaxCaretTries = 5;
constexpr int kIdentityCapacity = 400;

template <std::size_t N>
bool IsOneOf(int value, const int (&list)[N]) {
  for (const int item : list)
    if (item == value) return true;
  return false;
}

/// The bytes up to the first zero, as Latin-1 text.
QString TextOf(const std::uint8_t* bytes, int count) {
  const char* text = reinterpret_cast<const char*>(bytes);
  return QString::fromLatin1(text, qsizetype(strnlen(text, std::size_t(count))));
}

QByteArray Frame(std::uint8_t lead, int code, const std::uint8_t* data, int length, bool padded) {
  QByteArray packet;
  packet.append(char(lead));
  packet.append(char(code & 0xFF));
  packet.append(char(~code & 0xFF));
  packet.append(char(length & 0xFF));
  if (padded) packet.append('\0');
  if (data && length > 0) packet.append(reinterpret_cast<const char*>(data), length);
  std::uint8_t check = 0;
  for (const char byte : packet) check ^= std::uint8_t(byte);
  packet.append(char(check));
  return packet;
}

}  // namespace

QByteArray G2Base::BuildCaretPacket(int id, const std::uint8_t* data, int length) {
  return Frame(kCaret, id, data, std::clamp(length, 0, 255), false);
}

QByteArray G2Base::BuildDollarPacket(int channel, const std::uint8_t* data, int length) {
  return Frame(kDollar, channel, data, std::clamp(length, 0, 255), true);
}

G2Base::KeptPortSettings G2Base::KeepPortSettings() {
  return {m_Port.FrameMode(), m_Port.GetTerminators(), m_Port.InactivityReportOn()};
}

void G2Base::RestorePortSettings(const KeptPortSettings& kept) {
  m_Port.SetTerminators(kept.terminators);
  m_Port.SetFrameMode(kept.frameMode, 0);
  m_Port.EnableInactivityReport(kept.inactivityReport ? 1 : 0);
}

void G2Base::SoundBeep() {
  if (!m_portEnvironment) return;
  const PortEnvironment environment = m_portEnvironment();
  if (environment.beep) environment.beep();
}

int G2Base::SendCaretPacket(int id, const std::uint8_t* data, int length, int timeoutSeconds, std::uint8_t* reply,
                            int* replyLength) {
  const QByteArray packet = BuildCaretPacket(id, data, length);
  const int frameMode = m_Port.FrameMode();
  const bool own = id == kOwnReplyId;
  int timeout = timeoutSeconds;
  if (!own) {
    switch (id) {
      case 24:
      case 25:
      case 27:
      case 50:
        timeout = 30;
        break;
      case 67:
      case 68:
        timeout = 10;
        break;
      default:
        timeout = m_nReplyTimeout;
        break;
    }
    m_nReplyKind = kReplyCaretPacket;
    m_Port.SetFrameMode(int(FrameMode::CaretBlocks), 0);
  }
  m_nReplyBufferLen = 0;
  m_Internet.SetPaused(1);
  int result = 2;
  const int tries = own ? 1 : kMaxCaretTries;
  for (int attempt = 1; attempt <= tries; ++attempt) {
    Clock::SleepFor(100ms);
    result = SendCommand(packet.constData(), int(packet.size()), timeout, 1, 1000);
    // Each try without a reply beeps; the controller's refusal ends the tries at once.
    if (result == 2) SoundBeep();
    Clock::SleepFor(100ms);
    if (result != 2) break;
  }
  m_Internet.SetPaused(0);
  if (result == 0 && reply && replyLength) {
    const int count = std::clamp(m_nReplyBufferLen, 0, kCommandCapacity);
    std::memcpy(reply, m_ReplyBuffer, std::size_t(count));
    *replyLength = count;
  }
  m_Port.SetFrameMode(frameMode, 0);
  m_nReplyKind = kReplyDriver;
  return result == 0 ? 1 : 0;
}

int G2Base::SendDollarPacket(int channel, const std::uint8_t* data, int length) {
  const KeptPortSettings kept = KeepPortSettings();
  m_nReplyKind = kReplyDollarPacket;
  switch (channel) {
    case '4':
    case '>':
      m_Port.EnableInactivityReport(0);
      m_Port.SetFrameMode(int(FrameMode::PrintableLines), 0);
      m_Port.SetTerminators("\r");
      break;
    case '5':
      m_Port.EnableInactivityReport(0);
      m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
      Clock::SleepFor(750ms);
      break;
    case ';':
    case '=':
      m_Port.EnableInactivityReport(0);
      m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
      break;
    default:
      break;
  }
  const QByteArray packet = BuildDollarPacket(channel, data, length);
  const int result = SendCommand(packet.constData(), int(packet.size()), -1, 1, 1000);
  if (channel == ';') Clock::SleepFor(750ms);
  RestorePortSettings(kept);
  m_nReplyKind = kReplyDriver;
  return result == 0 ? 1 : 0;
}

void G2Base::PauseCorrections(int resume) {
  if (m_pProfile->GNSSModel != kControllerForwardingModel || m_pProfile->InternetDataPort != 0 ||
      m_Internet.IsConnected() != 1)
    return;
  const bool paused = m_Internet.IsPaused() == 1;
  if (resume == 1 && paused) {
    const std::uint8_t resumeForwarding = 0x06;
    SendDollarPacket(';', &resumeForwarding, 1);
    m_Internet.SetPaused(0);
  } else if (resume == 0 && !paused) {
    m_Internet.SetPaused(1);
    const std::uint8_t stopForwarding = 0x05;
    SendDollarPacket(';', &stopForwarding, 1);
  }
}

int G2Base::ParseCaretReply(const char* frame, int length) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  const auto* sent = reinterpret_cast<const std::uint8_t*>(m_szLastCommand);
  if (length < 5 || m_nLastCommandLen < 5 || sent[0] != kCaret || bytes[0] != kCaret) return 0;
  const int id = bytes[1];
  if (id != sent[1] && !(sent[1] == kSourceTableRequest && id == kSourceTableLines)) return 0;
  const int n = bytes[3];
  // A frame shorter than its length byte says is cut off: it answers nothing.
  if (length < n + 4) return 0;
  const std::uint8_t* payload = bytes + 4;
  G2DataHardware& hardware = m_WorkData.hardware;
  for (const IdentityReply& reply : kIdentityReplies) {
    if (reply.id != id) continue;
    std::uint8_t text[kIdentityCapacity + 1] = {};
    if (n >= kIdentityCapacity) return 0;
    std::memcpy(text, payload, std::size_t(n));
    hardware.identityTexts[reply.slot] = TextOf(text, n);
    m_nReplyVerdict = 0;
    return 1;
  }
  if (IsOneOf(id, kPlainReplies)) {
    m_nReplyVerdict = 0;
    return 1;
  }
  if (IsOneOf(id, kCapturedReplies)) {
    std::memcpy(m_ReplyBuffer, bytes, std::size_t(std::min(length, kCommandCapacity)));
    m_nReplyBufferLen = std::min(length, kCommandCapacity);
    m_nReplyVerdict = 0;
    return 1;
  }
  switch (id) {
    case 5: {
      if (n < 2) return 0;
      hardware.powerTexts[0] = QSprintf("%.2fV", GetUInt16(payload, 0, 1) * kVoltsPerUnit);
      m_nReplyVerdict = 0;
      return 1;
    }
    case 26:
      if (n < 1) return 0;
      if (payload[0] == 1) m_pProfile->RadioModel = 0x10000;
      if (payload[0] == 2) m_pProfile->RadioModel = 0x20000;
      m_nReplyVerdict = 0;
      return 1;
    case kSourceTableRequest:
      if (length != 6) return 0;
      if (payload[0] == 1) {
        // The table follows in lines of id 51.
        m_SourceTable.Clear();
        m_strReply.clear();
        return 0;
      }
      if (payload[0] != 0) return 0;
      m_nReplyVerdict = 0;
      return 1;
    case kSourceTableLines:
      TakeSourceTableText(QString::fromLatin1(reinterpret_cast<const char*>(payload), n));
      return 0;
    case 67:
      if (n < 1) return 0;
      m_nReplyVerdict = payload[0];
      return 1;
    case 68:
      if (n < 2) return 0;
      m_nReplyVerdict = payload[0] == 1 && payload[1] == 1 ? 0 : 1;
      return 1;
    case 115: {
      if (n < 1) return 0;
      const auto value = static_cast<std::int8_t>(payload[0]);
      m_nReplyVerdict = value < 0 || value > 5 ? 1 : 0;
      return 1;
    }
    default:
      return 0;
  }
}

void G2Base::TakeSourceTableText(const QString& text) {
  m_strReply += text;
  for (qsizetype start = m_strReply.indexOf(QLatin1String("STR;")); start >= 0;
       start = m_strReply.indexOf(QLatin1String("STR;"))) {
    m_strReply.remove(0, start);
    const qsizetype end = m_strReply.indexOf(QLatin1String("\r\n"));
    if (end < 1) return;  // the record's end is still to come
    G2DataNTRIPMountpoint mountpoint;
    if (G2Internet::ParseStrRecord(m_strReply.left(end).toLatin1(), mountpoint) == 1) {
      m_SourceTable.AddCopy(mountpoint);
      PublishData(0);
    }
    m_strReply.remove(0, end + 2);
  }
}

int G2Base::ParseDollarReply(const char* frame, int length) {
  const int sentLength = m_nLastCommandLen;
  if (m_szLastCommand[0] != char(kDollar) || sentLength <= 5)
    return ParseModemReply(QString::fromLatin1(frame, length));
  const char channel = m_szLastCommand[1];
  switch (channel) {
    case '4': {
      const QString reply = QString::fromLatin1(frame, length);
      if (!reply.startsWith(QLatin1String("$GPXXX,"))) return 0;
      G2DataHardware& hardware = m_WorkData.hardware;
      QString field;
      if (GetField(reply, 2, field)) hardware.identityTexts[0] = field.mid(4);
      constexpr std::pair<int, std::size_t> kFields[] = {{4, 1}, {8, 2}, {10, 3}, {7, 4}};
      for (const auto& [n, slot] : kFields)
        if (GetField(reply, n, field)) hardware.identityTexts[slot] = field;
      PublishData(0);
      m_nReplyVerdict = 0;
      return 1;
    }
    case '5':
    case ';':
    case '=':
      // The controller echoes the packet's head somewhere in what it sends back.
      for (int start = 0; start <= length - sentLength; ++start) {
        if (std::memcmp(frame + start, m_szLastCommand, 3) == 0) {
          m_nReplyVerdict = 0;
          return 1;
        }
      }
      return 0;
    case '>': {
      const QString reply = QString::fromLatin1(frame, length);
      double charge = 0;
      if (!reply.startsWith(QLatin1String("$GPYYY,")) || !GetFieldDouble(reply, 2, charge)) return 0;
      m_WorkData.hardware.powerTexts[0] = QSprintf("%.0f%%", charge);
      PublishData(0);
      m_nReplyVerdict = 0;
      return 1;
    }
    default:
      return 0;
  }
}
