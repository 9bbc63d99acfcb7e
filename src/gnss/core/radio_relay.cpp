// Radios behind the receiver: a Satel radio on one of the receiver's ports, the receiver's frequency-hopping
// modem, a "link" radio, the controller's radio module and the 55 AA radio, read and written through receiver
// commands or controller packets, with their reply parsers.
#include "gnss/core/receiver_driver.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace std::chrono_literals;

namespace {

constexpr int kRelayEscapeTries = 8;
constexpr int kRelayLastIndex = 9601;
constexpr int kHoppingChannels = 5;
constexpr int kControllerChannels = 16;
constexpr int kSyncChannels = 8;
constexpr int kMaxProtocols = 48;
/// A Satel reply kept over pass-through records never grows beyond this.
constexpr qsizetype kRelayTextLimit = 2000;
/// The "link" radios number their channels from this frequency in steps of the spacing.
constexpr double kLinkBaseFrequency = 410000000.0;
constexpr double kLinkChannelStep = 6250.0;
constexpr double kLargestFrequency = 1e15;  ///< Hz
constexpr int kReadRadioModule = 66, kWriteModuleChannel = 67, kWriteModuleFrequency = 68;

constexpr std::uint8_t kSyncReadChannel[] = {0x55, 0xAA, 0x03, 0x24, 0x00, 0x00, 0x27};
constexpr std::uint8_t kSyncChannelReply[] = {0x55, 0xAB, 0x03, 0x24};
constexpr std::uint8_t kSyncSelectHead[] = {0x55, 0xAA, 0x06, 0x07};
constexpr std::uint8_t kSyncSelectReply[] = {0x55, 0xAB, 0x02, 0x20, 0x00, 0x22};
constexpr std::uint8_t kSyncStatusCommand[] = {0x55, 0xAA, 0x05, 0x31, 0x05, 0x00};
constexpr std::uint8_t kSyncStatusReply[] = {0x55, 0xAB, 0x03, 0x31, 0x05, 0x39};

/// The select frame for channel 1 to 8; the last byte is the sum of the bytes from offset 2 on.
QByteArray SyncSelectFrame(int channel) {
  QByteArray frame(reinterpret_cast<const char*>(kSyncSelectHead), sizeof kSyncSelectHead);
  frame.append(char(channel));
  frame.append(4, '\0');
  std::uint8_t sum = 0;
  for (qsizetype k = 2; k < frame.size(); ++k) sum = std::uint8_t(sum + std::uint8_t(frame[k]));
  frame.append(char(sum));
  return frame;
}

template <std::size_t N>
bool Begins(const std::uint8_t* bytes, int length, const std::uint8_t (&head)[N]) {
  return length >= int(N) && std::memcmp(bytes, head, N) == 0;
}

/// A reply as the port cuts it: its length byte counts one byte less than the radio sends for a channel
/// selection, so the frame may end before the last byte of `reply`, which must then match as far as it goes.
template <std::size_t N>
bool IsReply(const std::uint8_t* frame, int length, const std::uint8_t (&reply)[N]) {
  const int count = std::min(length, int(N));
  return count >= int(N) - 1 && std::memcmp(frame, reply, std::size_t(count)) == 0;
}

/// The text with every "\x" and the two characters after it removed, then every pair of backslashes.
QString WithoutEscapes(QString text) {
  for (qsizetype at = text.indexOf(QLatin1String("\\x")); at >= 0; at = text.indexOf(QLatin1String("\\x"), at))
    text.remove(at, 4);
  text.remove(QLatin1String("\\\\"));
  return text;
}

bool Pending(const QString& command, const char* start) { return command.startsWith(QLatin1String(start)); }

}  // namespace

// --- The common frame --------------------------------------------------------------------------------------

int G2Base::QueryRadioViaRelay(int kind, const QByteArray& prefix, structRadioSettings* out) {
  const KeptPortSettings kept = KeepPortSettings();
  m_Port.EnableInactivityReport(0);
  m_RadioSettings.Reset();
  m_RadioConfig.Clear();
  m_RadioSettings.state = kind;
  m_relayText.clear();
  m_relayProtocolBlock = 0;
  m_nRadioCommandSet = kind;
  m_nReplyKind = kReplyRadio;
  int result = 0;
  switch (kind) {
    case kRelaySatel:
      result = QueryRelaySatel(prefix);
      break;
    case kRelayLinkText:
      result = QueryRelayLinkRadio();
      break;
    case kRelayControllerChannels:
    case kRelayControllerFrequency:
      result = QueryControllerRadio();
      break;
    case kRelaySync:
      result = QuerySyncRadio();
      break;
    default:
      break;
  }
  m_nReplyKind = kReplyDriver;
  m_nRadioCommandSet = 1;
  RestorePortSettings(kept);
  if (out) *out = m_RadioSettings;
  return result;
}

int G2Base::ConfigureRadioViaRelay(int kind, const QByteArray& prefix, int hopMode, double frequencyOrChannel,
                                   int protocol, int power, structRadioSettings* record) {
  if (record) m_RadioSettings = *record;
  const structRadioSettings& settings = m_RadioSettings;
  // Arguments the radio can't take fail before anything is sent.
  const bool needsRecord = kind == kRelayLinkText || kind == kRelayControllerChannels ||
                           kind == kRelayControllerFrequency || kind == kRelaySync;
  bool refused = needsRecord && !record;
  const int index = NumberToInt(frequencyOrChannel);
  if (kind == kRelayHopping) refused = refused || index < 1 || index > kHoppingChannels;
  if (kind == kRelayLinkText)
    refused = refused || index < -1 || index > kRelayLastIndex || (index >= 0 && index >= settings.channelCount);
  if (kind == kRelayControllerChannels) refused = refused || settings.channel < 0 || settings.channel >= 16;
  // The module takes the frequency as a single-precision number of MHz.
  if (kind == kRelayControllerFrequency)
    refused = refused || settings.frequency == 0 || !(std::abs(settings.frequency) < kLargestFrequency);
  if (kind == kRelaySync) refused = refused || settings.channel < 0 || settings.channel >= kSyncChannels;
  if (refused || (kind != kRelaySatel && kind != kRelayHopping && !needsRecord)) return 0;

  const KeptPortSettings kept = KeepPortSettings();
  m_Port.EnableInactivityReport(0);
  m_relayText.clear();
  m_nRadioCommandSet = kind;
  m_nReplyKind = kReplyRadio;
  const auto failedOf = [this](const QByteArray& command, int timeoutSeconds) {
    return SendRadioText(command, timeoutSeconds) == 0 ? 0 : 1;
  };
  int failed = 0;
  switch (kind) {
    case kRelaySatel:
      failed += failedOf(prefix + QSprintf("\"SL&F=%.5lf\"\r\n", frequencyOrChannel * 0.000001).toLatin1(), -1);
      failed += failedOf(prefix + QSprintf("\"SL@P=%d\"\r\n", power).toLatin1(), -1);
      failed += failedOf(prefix + "\"SL**>\"\r\n", -1);
      break;
    case kRelayHopping:
      Clock::SleepFor(500ms);
      failed += failedOf("+++", 2);
      failed += failedOf(QSprintf("%%%%set,modem/fh/type,%d\r\n", hopMode == 1 ? 1 : 2).toLatin1(), 1);
      failed += failedOf(QSprintf("%%%%set,modem/fh/base,%d\r\n", index).toLatin1(), 1);
      failed += failedOf("ato\r\n", 1);
      break;
    case kRelayLinkText:
      failed += ConfigureRelayLinkRadio(index, protocol, power);
      break;
    case kRelayControllerChannels: {
      const auto channel = std::uint8_t(settings.channel);
      failed += SendCaretPacket(kWriteModuleChannel, &channel, 1, -1, nullptr, nullptr) == 1 ? 0 : 1;
      break;
    }
    case kRelayControllerFrequency: {
      std::uint8_t data[5] = {std::uint8_t(settings.protocol + 0xD0)};
      qToBigEndian(float(settings.frequency * 0.000001), data + 1);
      failed += SendCaretPacket(kWriteModuleFrequency, data, 5, -1, nullptr, nullptr) == 1 ? 0 : 1;
      break;
    }
    case kRelaySync:
      failed += ConfigureSyncRadio();
      break;
    default:
      break;
  }
  m_nReplyKind = kReplyDriver;
  m_nRadioCommandSet = 1;
  RestorePortSettings(kept);
  if (record) *record = m_RadioSettings;
  return failed == 0 ? 1 : 0;
}

// --- Satel radio behind a receiver command -----------------------------------------------------------------

int G2Base::QueryRelaySatel(const QByteArray& prefix) {
  const int frequency = SendRadioText(prefix + "\"SL&F?\"\r\n", -1);
  const int power = SendRadioText(prefix + "\"SL@P?\"\r\n", -1);
  if (frequency != 0 || power != 0) return 0;
  // The power range is found by trying its ends; the radio then gets back the power it had.
  const int current = m_RadioSettings.power;
  m_RadioSettings.powerMinimum = SendRadioText(prefix + "\"SL@P=10\"\r\n", -1) == 0 ? 10 : 1000;
  m_RadioSettings.powerMaximum = SendRadioText(prefix + "\"SL@P=10000\"\r\n", -1) == 0 ? 10000 : 1000;
  m_RadioSettings.power = current;
  SendRadioText(prefix + QSprintf("\"SL@P=%d\"\r\n", current).toLatin1(), -1);
  return 1;
}

int G2Base::ParseRelaySatelReply(const QString& reply) {
  if (!reply.contains(QLatin1String("#PASS"))) return 0;
  const qsizetype semicolon = reply.indexOf(QLatin1Char(';'));
  if (semicolon < 0) return 0;
  const QString record = reply.mid(semicolon + 1);
  const qsizetype comma = record.indexOf(QLatin1Char(','));
  const qsizetype star = record.lastIndexOf(QLatin1Char('*'));
  if (comma < 0 || star < 0 || star <= comma) return 0;
  QString text = m_relayText + WithoutEscapes(record.mid(comma + 1, star - comma - 1));
  const QString pending = QString::fromLatin1(m_szLastCommand);
  int verdict = -1;
  if (text.contains(QLatin1String("OK"))) {
    verdict = 0;
  } else if (text.contains(QLatin1String("ERROR"))) {
    verdict = 1;
  } else if (pending.contains(QLatin1String("SL&F?")) && text.contains(QLatin1String(" MHz"))) {
    // A value that does not read whole is a failed reply, and the record keeps what it had.
    const std::optional<double> megahertz = NumberBeforeUnit(text, QLatin1String(" MHz"));
    if (megahertz) m_RadioSettings.frequency = *megahertz * 1000000.0;
    verdict = megahertz ? 0 : 1;
  } else if (pending.contains(QLatin1String("SL@P?")) && text.contains(QLatin1String(" mW"))) {
    const std::optional<double> milliwatts = NumberBeforeUnit(text, QLatin1String(" mW"));
    if (milliwatts) m_RadioSettings.power = NumberToInt(*milliwatts);
    verdict = milliwatts ? 0 : 1;
  }
  if (verdict < 0) {
    // The rest of the radio's reply comes in the next record.
    m_relayText = text.right(kRelayTextLimit);
    return 0;
  }
  m_relayText.clear();
  m_nReplyVerdict = verdict;
  return 1;
}

// --- "link" radio ------------------------------------------------------------------------------------------

int G2Base::EscapeRelayLinkRadio() {
  for (int attempt = 0; attempt < kRelayEscapeTries; ++attempt) {
    if (SendRadioText("++++", 1) == 0) return 1;
    SendRadioText("\r\ndatamode\r\n", 1);
  }
  return 0;
}

int G2Base::QueryRelayLinkRadio() {
  structRadioSettings& radio = m_RadioSettings;
  int result = 0;
  if (EscapeRelayLinkRadio() == 1) {
    SendRadioText("state temp\r\n", 1);
    if (SendRadioText("link pwrw\r\n", -1) == 0) {
      const int current = radio.power;
      radio.powerMinimum = 30;
      if (SendRadioText("link pwrw 30\r\n", -1) == 0 && SendRadioText("link pwrw\r\n", -1) == 0)
        radio.powerMinimum = radio.power;
      radio.powerMaximum = 35000;
      if (SendRadioText("link pwrw 35000\r\n", -1) == 0 && SendRadioText("link pwrw\r\n", -1) == 0)
        radio.powerMaximum = radio.power;
      radio.power = current;
    }
    radio.channelCount = -1;
    SendRadioText("state freq\r\n", -1);
    radio.channelCount = 0;
    if (SendRadioText("link chan\r\n", -1) == 0) {
      const int number = radio.channel;
      SendRadioText("link map\r\n", -1);
      radio.channel = -1;
      for (int j = 0; j < radio.channelCount; ++j) {
        auto& entry = radio.channels[std::size_t(j)];
        const bool match = number > 0 ? ReadInt(entry.name) == number : entry.frequency == radio.frequency;
        if (match) radio.channel = j;
        entry.name = QString::number(j);
      }
      result = radio.channelCount > 0 ? 1 : 0;
    }
    SendRadioText("link /?\r\n", -1);
    SendRadioText("link prot\r\n", -1);
    SendRadioText("link mod\r\n", -1);
    SendRadioText("link scram\r\n", -1);
    SendRadioText(QSprintf("link pwrw %d\r\n", radio.power).toLatin1(), -1);
  }
  SendRadioText("datamode\r\n", 0);
  return result;
}

int G2Base::ConfigureRelayLinkRadio(int index, int protocol, int power) {
  const structRadioSettings& radio = m_RadioSettings;
  if (EscapeRelayLinkRadio() != 1) {
    SendRadioText("datamode\r\n", 0);
    return 1;
  }
  const auto failedOf = [this](const QString& command, int timeoutSeconds) {
    return SendRadioText(command.toLatin1(), timeoutSeconds) == 0 ? 0 : 1;
  };
  SendRadioText("state temp\r\n", 1);
  int failed = 0;
  if (index >= 0) {
    const double frequency = radio.channels[std::size_t(index)].frequency;
    failed += failedOf(
        QSprintf("link chan %d\r\n", NumberToInt((frequency - kLinkBaseFrequency) / kLinkChannelStep) + 1), -1);
  }
  failed += failedOf(QSprintf("link prot %d\r\n", protocol), -1);
  failed += failedOf(QSprintf("link scram %d\r\n", radio.scrambling), -1);
  failed += failedOf(QSprintf("link pwrw %d\r\n", power), -1);
  failed += failedOf(QStringLiteral("save\r\n"), 10);
  SendRadioText("datamode\r\n", 0);
  return failed;
}

int G2Base::ParseRelayLinkReply(const QString& reply) {
  const QString pending = QString::fromLatin1(m_szLastCommand);
  structRadioSettings& radio = m_RadioSettings;
  const bool temperature = Pending(pending, "state temp");
  if (const int status = LinkRadioStatus(reply, temperature); status >= 0) {
    m_nReplyVerdict = status;
    return 1;
  }
  const auto addEntry = [&radio](const QString& name, double frequency) {
    // The record holds 60 channels; entries beyond them are not kept.
    if (radio.channelCount < 0 || radio.channelCount >= int(radio.channels.size())) return;
    radio.channels[std::size_t(radio.channelCount)] = {name, frequency};
    ++radio.channelCount;
  };
  if (Pending(pending, "link /?")) {
    // Help lines: the protocol block starts at the line "PROT ... : n - name" and ends at the next " : ".
    if (m_relayProtocolBlock == 0) {
      if (reply.contains(QLatin1String("PROT")) && reply.contains(QLatin1String(" : "))) {
        QString line = reply;
        line.replace(QLatin1Char(':'), QLatin1Char(',')).replace(QLatin1Char('-'), QLatin1Char(','));
        QString field;
        // A protocol whose number does not read whole is not offered.
        if (const std::optional<int> protocol = GetField(line, 2, field) ? ReadInt(field) : std::nullopt;
            protocol && radio.protocolCount < kMaxProtocols)
          radio.protocols[std::size_t(radio.protocolCount++)] = *protocol;
        m_relayProtocolBlock = 1;
      }
    } else if (reply.contains(QLatin1String(" : "))) {
      m_relayProtocolBlock = 0;
    } else {
      QString line = reply;
      line.replace(QLatin1Char('-'), QLatin1Char(','));
      QString field;
      if (const std::optional<int> protocol = GetField(line, 1, field) ? ReadInt(field) : std::nullopt;
          protocol && radio.protocolCount < kMaxProtocols)
        radio.protocols[std::size_t(radio.protocolCount++)] = *protocol;
    }
    return 0;
  }
  if (Pending(pending, "link map")) {
    QString name;
    // An entry whose channel number does not read whole is not one of the map's.
    if (const std::optional<int> channel =
            CountFields(reply) == 3 && GetField(reply, 1, name) ? ReadInt(name) : std::nullopt)
      addEntry(name, (*channel - 1) * kLinkChannelStep + kLinkBaseFrequency);
    return 0;
  }
  if (Pending(pending, "map")) {
    QString name;
    double frequency = 0;
    if (ParseChannelMapLine(reply, name, frequency)) addEntry(name, frequency);
    return 0;
  }
  // The radio answers a "link" or "state freq" question with the number alone: one that does not read whole is
  // a failed reply, and the record keeps what it had.
  const std::optional<double> read = ReadDouble(reply);
  if (!read && (Pending(pending, "link ") || Pending(pending, "state freq"))) {
    m_nReplyVerdict = 1;
    return 1;
  }
  const double number = read.value_or(0.0);
  if (Pending(pending, "link chan")) {
    radio.channel = NumberToInt(number);
  } else if (Pending(pending, "link prot")) {
    radio.protocol = NumberToInt(number);
  } else if (Pending(pending, "link mod")) {
    radio.band = NumberToInt(number);
  } else if (Pending(pending, "link scram")) {
    radio.scrambling = NumberToInt(number);
  } else if (Pending(pending, "link space")) {
    radio.channelSpacing = LinkSpacingOfCode(NumberToInt(number));
  } else if (Pending(pending, "link pwrw")) {
    radio.power = NumberToInt(number);
  } else if (Pending(pending, "state chan")) {
    if (radio.channelCount >= 0 && radio.channelCount < int(radio.channels.size()))
      radio.channels[std::size_t(radio.channelCount)].name = reply;
  } else if (Pending(pending, "state freq")) {
    if (radio.channelCount == -1) {
      radio.frequency = number * 1000000.0;
    } else if (radio.channelCount >= 0 && radio.channelCount < int(radio.channels.size())) {
      radio.channels[std::size_t(radio.channelCount)].frequency = number * 1000000.0;
      ++radio.channelCount;
    }
  } else if (temperature) {
    if (!reply.contains(QLatin1Char('C'))) return 0;
  } else {
    return 0;
  }
  m_nReplyVerdict = 0;
  return 1;
}

// --- The controller's radio module and the 55 AA radio ------------------------------------------------------

int G2Base::QueryControllerRadio() {
  std::uint8_t reply[kCommandCapacity];
  int length = 0;
  if (SendCaretPacket(kReadRadioModule, nullptr, 0, -1, reply, &length) != 1 || length < 5) return 0;
  const std::uint8_t* data = reply + 4;
  structRadioSettings& radio = m_RadioSettings;
  const int form = data[0];
  if ((form == 0 || form == 2 || form == 7) && length == 8) {
    radio.protocol = data[1];
    radio.channel = data[2];
    for (int channel = 0; channel < kControllerChannels; ++channel)
      radio.channels[std::size_t(channel)] = {QString::number(channel), 0};
    radio.channelCount = kControllerChannels;
    return 1;
  }
  if (form == 32 && length == 11) {
    radio.protocol = data[1];
    radio.frequency = double(qFromBigEndian<float>(data + 2)) * 1000000.0;
    return 1;
  }
  return 0;
}

int G2Base::QuerySyncRadio() {
  m_Port.SetFrameMode(int(FrameMode::SyncBlocks), 0);
  Clock::SleepFor(2000ms);
  return SendCommand(reinterpret_cast<const char*>(kSyncReadChannel), int(sizeof kSyncReadChannel), -1, 1, 1000) == 0
             ? 1
             : 0;
}

int G2Base::ConfigureSyncRadio() {
  m_Port.SetFrameMode(int(FrameMode::SyncBlocks), 0);
  Clock::SleepFor(2000ms);
  const QByteArray frame = SyncSelectFrame(m_RadioSettings.channel + 1);
  return SendCommand(frame.constData(), int(frame.size()), -1, 1, 1000) == 0 ? 0 : 1;
}

int G2Base::ParseSyncRadioReply(const std::uint8_t* frame, int length) {
  const auto* pending = reinterpret_cast<const std::uint8_t*>(m_szLastCommand);
  const int pendingLength = m_nLastCommandLen;
  if (Begins(pending, pendingLength, kSyncReadChannel) && Begins(frame, length, kSyncChannelReply) && length >= 5) {
    const int channel = frame[4];
    if (channel < 1 || channel > kSyncChannels) return 0;
    structRadioSettings& radio = m_RadioSettings;
    radio.channel = channel - 1;
    for (int k = 0; k < kSyncChannels; ++k) radio.channels[std::size_t(k)] = {QString::number(k + 1), 0};
    radio.channelCount = kSyncChannels;
    m_nReplyVerdict = 0;
    return 1;
  }
  if ((Begins(pending, pendingLength, kSyncSelectHead) && IsReply(frame, length, kSyncSelectReply)) ||
      (Begins(pending, pendingLength, kSyncStatusCommand) && Begins(frame, length, kSyncStatusReply))) {
    m_nReplyVerdict = 0;
    return 1;
  }
  return 0;
}
