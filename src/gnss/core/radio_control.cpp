// External UHF radios on the handheld's line: reading and writing the four command sets (the first binary set,
// the "SL" set, the "link" set and the ADL binary set), and the reply parser the receive thread calls for
// them and for the radios behind a receiver.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/core/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <iterator>

using namespace std::chrono_literals;

namespace {

/// The radio kinds of the profile's `RadioModel` that the handheld drives directly.
enum DirectRadio : int { kFirstBinary = 2, kSatelSl = 8, kLinkText = 2048, kAdlBinary = 0x2000000 };

constexpr std::uint8_t kRadioLead = 0x01;
constexpr int kAdlChannels = 32;
constexpr int kLinkEscapeTries = 8;
constexpr int kLinkLastChannel = 9601;
/// A radio command's reply code is the command code with this bit.
constexpr std::uint8_t kReplyBit = 0x80;

// Command codes of the binary sets.
enum BinaryCode : std::uint8_t {
  kReadProtocol = 0x08,
  kReadChannel = 0x04,
  kReadScrambling = 0x0C,
  kReadSetting1 = 0x2A,
  kReadSetting2 = 0x59,
  kReadModel = 0x34,
  kReadVersion = 0x33,
  kReadChannelFrequency = 0x38,
  kReadBandwidth = 0x36,
  kReadLinkRate = 0x06,
  kWriteProtocol = 0x07,
  kWriteChannel = 0x03,
  kWriteBandwidth = 0x70,
  kWriteScrambling = 0x0B,
  kWriteSetting1 = 0x29,
  kWriteSetting2 = 0x58,
  kWriteLinkRate = 0x05,
  kCloseWrite = 0x1E,
  kClose = 0x1D,
};

/// A binary radio command: 0x01, the code, the data and the check byte that makes the bytes after 0x01 add up
/// to 0xFF.
QByteArray BinaryCommand(std::uint8_t code, std::initializer_list<int> data) {
  QByteArray command;
  command.append(char(kRadioLead));
  command.append(char(code));
  unsigned sum = code;
  for (const int value : data) {
    command.append(char(value & 0xFF));
    sum += unsigned(value & 0xFF);
  }
  command.append(char(0xFF - (sum & 0xFF)));
  return command;
}

struct Named {
  int value;
  const char* text;
};

constexpr Named kFirstBinaryProtocols[] = {
    {0, "Transparent (timeout)"}, {1, "Transparent (char)"}, {2, "Packet"},       {3, "Auto-repeater"},
    {4, "Fast Asynchronous"},     {5, "TrimMark II/IIe"},    {6, "TrimTalk 450s"}};
constexpr Named kAdlProtocols[] = {{0, "Transparent (timeout)"}, {1, "Transparent (char)"}, {2, "Packet Switched"},
                                   {5, "TrimMark II/IIe"},       {6, "TrimTalk 450s"},      {7, "Satel"},
                                   {8, "TT450S (HW)"},           {9, "TrimMark 3"},         {10, "Transparent FST"}};
constexpr Named kAdlModels[] = {{7, "ADL Foundation"}, {8, "ADL SLR3"},         {9, "ADL Vantage"},
                                {10, "ADL Sentry"},    {11, "ADL Vantage Pro"}, {14, "ADL RXO"}};
constexpr Named kAdlLinkRates[] = {{2, "4800"}, {5, "8000"}, {3, "9600"}, {6, "16000"}, {4, "19200"}};
constexpr Named kSlBandwidths[] = {{12500, "12.5 kHz"}, {20000, "20 kHz"}, {25000, "25 kHz"}};
constexpr Named kSlProtocols[] = {{0, "Satel"},
                                  {1, "Pacific Crest 4FSK"},
                                  {2, "Pacific Crest GMSK"},
                                  {3, "Trimtalk GMSK (Pacific Crest)"},
                                  {4, "Trimtalk GMSK (Trimble)"}};
constexpr Named kSlHighPowers[] = {{10000, "10 W"}, {20000, "20 W"}, {25000, "25 W"}, {35000, "35 W"}};
constexpr Named kSlPowers[] = {{10, "10 mW"},   {20, "20 mW"},   {50, "50 mW"},  {100, "100 mW"},
                               {200, "200 mW"}, {500, "500 mW"}, {1000, "1 W"},  {10000, "10 W"},
                               {20000, "20 W"}, {25000, "25 W"}, {35000, "35 W"}};
constexpr Named kLinkProtocols[] = {{1, "Simplex Rx"},        {2, "Simplex Tx"},       {7, "Trimble Rx"},
                                    {8, "Trimble Tx"},        {14, "Satel Rx"},        {15, "Satel Tx"},
                                    {12, "Pacific Crest Rx"}, {13, "Pacific Crest Tx"}};
constexpr Named kLinkSpacings[] = {{6250, "6.25 kHz"}, {12500, "12.5 kHz"}, {20000, "20 kHz"}, {25000, "25 kHz"}};
constexpr Named kLinkLowPowers[] = {
    {100, "100 mW"}, {250, "250 mW"}, {500, "500 mW"}, {1000, "1000 mW"}, {2000, "2000 mW"}};
constexpr Named kLinkHighPowers[] = {{500, "500 mW"}, {1000, "1 W"},   {5000, "5 W"},  {10000, "10 W"},
                                     {15000, "15 W"}, {20000, "20 W"}, {35000, "35 W"}};

QString Latin(const char* text) { return QString::fromLatin1(text); }

/// The reply as text without its line ends.
QString ReplyText(const char* frame, int length) { return QString::fromLatin1(frame, length).trimmed(); }

bool Pending(const QString& command, const char* start) { return command.startsWith(QLatin1String(start)); }

}  // namespace

int G2Base::LinkSpacingOfCode(int code) {
  switch (code) {
    case 0:
      return 25000;
    case 1:
      return 12500;
    case 2:
      return 6250;
    case 3:
      return 20000;
    default:
      return 0;
  }
}

int G2Base::LinkRadioStatus(const QString& reply, bool temperaturePending) {
  if (reply.contains(QLatin1String("@00")) && !temperaturePending) return 0;
  for (const char* error : {"@01", "@02", "@03", "@04", "@05"})
    if (reply.contains(QLatin1String(error))) return 1;
  return -1;
}

std::optional<double> G2Base::NumberBeforeUnit(const QString& reply, QLatin1String unit) {
  const qsizetype end = reply.indexOf(unit);
  if (end < 0) return std::nullopt;
  qsizetype start = end;
  const auto partOfNumber = [](QChar c) { return c.isDigit() || c == u'.' || c == u'-' || c == u'+'; };
  while (start > 0 && partOfNumber(reply[start - 1])) --start;
  // A number run on from a letter ("438.1x500 MHz") is half of one.
  if (start > 0 && reply[start - 1].isLetterOrNumber()) return std::nullopt;
  return ReadDouble(reply.mid(start, end - start));
}

bool G2Base::ParseChannelMapLine(const QString& reply, QString& name, double& frequency) {
  QString line = reply;
  line.replace(QLatin1Char(' '), QLatin1Char(','));
  QString channel, value;
  if (CountFields(line) != 4 || !GetField(line, 1, channel) || !GetField(line, 2, value) ||
      !channel.startsWith(QLatin1Char('C')) || !value.startsWith(QLatin1Char('F')))
    return false;
  // A line whose channel or frequency does not read whole is none of the map's.
  const std::optional<double> read = ReadDouble(value.mid(1));
  if (!read || !ReadInt(channel.mid(1))) return false;
  name = channel.mid(1);
  frequency = *read;
  return true;
}

int G2Base::ParseRadioReply(const char* frame, int length) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  switch (m_nRadioCommandSet) {
    case kFirstBinary:
    case kAdlBinary:
      return ParseBinaryRadioReply(bytes, length);
    case kSatelSl:
      return ParseSlRadioReply(ReplyText(frame, length));
    case kLinkText:
      return ParseLinkRadioReply(ReplyText(frame, length));
    case kRelaySatel:
      return ParseRelaySatelReply(QString::fromLatin1(frame, length));
    case kRelayHopping:
      if (!QString::fromLatin1(frame, length).startsWith(QLatin1String("OK"))) return 0;
      m_nReplyVerdict = 0;
      return 1;
    case kRelayLinkText:
      return ParseRelayLinkReply(ReplyText(frame, length));
    case kRelaySync:
      return ParseSyncRadioReply(bytes, length);
    default:
      return 0;
  }
}

// --- The common frame --------------------------------------------------------------------------------------

int G2Base::QueryRadio(int radioKind) {
  if (radioKind != kFirstBinary && radioKind != kSatelSl && radioKind != kLinkText && radioKind != kAdlBinary) return 0;
  const KeptPortSettings kept = KeepPortSettings();
  m_Port.EnableInactivityReport(0);
  m_RadioConfig.Clear();
  m_nRadioCommandSet = radioKind;
  m_nReplyKind = kReplyRadio;
  int result = 0;
  switch (radioKind) {
    case kSatelSl:
      result = QuerySlRadio();
      break;
    case kLinkText:
      result = QueryLinkRadio();
      break;
    default:
      result = QueryBinaryRadio(radioKind);
      break;
  }
  m_nReplyKind = kReplyDriver;
  m_nRadioCommandSet = 1;
  RestorePortSettings(kept);
  return result;
}

int G2Base::ConfigureRadio(int radioKind) {
  if (radioKind != kFirstBinary && radioKind != kSatelSl && radioKind != kLinkText && radioKind != kAdlBinary) return 0;
  const KeptPortSettings kept = KeepPortSettings();
  m_Port.EnableInactivityReport(0);
  m_nRadioCommandSet = radioKind;
  m_nReplyKind = kReplyRadio;
  int result = 0;
  switch (radioKind) {
    case kSatelSl:
      result = ConfigureSlRadio();
      break;
    case kLinkText:
      result = ConfigureLinkRadio();
      break;
    default:
      result = ConfigureBinaryRadio(radioKind);
      break;
  }
  m_nReplyKind = kReplyDriver;
  m_nRadioCommandSet = 1;
  RestorePortSettings(kept);
  return result;
}

int G2Base::SendRadioText(const QByteArray& text, int timeoutSeconds) {
  return SendCommand(text.constData(), int(text.size()), timeoutSeconds, 1, 1000);
}

// --- The binary sets ---------------------------------------------------------------------------------------

int G2Base::QueryBinaryRadio(int radioKind) {
  const auto send = [this](const QByteArray& command) { return SendRadioText(command, -1) == 0 ? 0 : 1; };
  m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
  Clock::SleepFor(2000ms);
  SendRadioText("+++", 2);
  int failed = send(BinaryCommand(kReadProtocol, {}));
  if (failed == 0) {
    if (radioKind == kAdlBinary) {
      failed += send(BinaryCommand(kReadModel, {}));
      failed += send(BinaryCommand(kReadVersion, {}));
    }
    m_RadioConfig.RemoveAllChannels();
    if (radioKind == kAdlBinary)
      for (int channel = 1; channel <= kAdlChannels; ++channel)
        failed += send(BinaryCommand(kReadChannelFrequency, {channel}));
    failed += send(BinaryCommand(kReadChannel, {}));
    if (radioKind == kAdlBinary) failed += send(BinaryCommand(kReadBandwidth, {}));
    failed += send(BinaryCommand(kReadScrambling, {}));
    failed += send(BinaryCommand(kReadSetting1, {}));
    failed += send(BinaryCommand(kReadSetting2, {}));
    if (radioKind == kAdlBinary) failed += send(BinaryCommand(kReadLinkRate, {}));
  }
  failed += send(BinaryCommand(kClose, {0}));
  return failed == 0 ? 1 : 0;
}

int G2Base::ConfigureBinaryRadio(int radioKind) {
  const auto send = [this](const QByteArray& command) { return SendRadioText(command, -1) == 0 ? 0 : 1; };
  const G2DataRadioConfig& radio = m_RadioConfig;
  m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
  Clock::SleepFor(2000ms);
  SendRadioText("+++", 2);
  int failed = send(BinaryCommand(kWriteProtocol, {radio.GetSelectedProtocol()}));
  if (radioKind == kFirstBinary) {
    // The first set takes the channel only after a second escape.
    Clock::SleepFor(2000ms);
    SendRadioText("+++", 2);
  }
  failed += send(BinaryCommand(kWriteChannel, {radio.GetSelectedChannel()}));
  if (radioKind == kAdlBinary) failed += send(BinaryCommand(kWriteBandwidth, {4, radio.GetSelectedBandwidth()}));
  failed += send(BinaryCommand(kWriteScrambling, {radio.scrambling}));
  failed += send(BinaryCommand(kWriteSetting1, {radio.radioSetting1}));
  failed += send(BinaryCommand(kWriteSetting2, {radio.radioSetting2}));
  if (radioKind == kAdlBinary) failed += send(BinaryCommand(kWriteLinkRate, {radio.GetSelectedLinkRate()}));
  failed += send(BinaryCommand(kCloseWrite, {}));
  failed += send(BinaryCommand(kClose, {0}));
  return failed == 0 ? 1 : 0;
}

int G2Base::ParseBinaryRadioReply(const std::uint8_t* frame, int length) {
  if (length < 3 || frame[0] != kRadioLead) return 0;
  const bool adl = m_nRadioCommandSet == kAdlBinary;
  const int d = frame[2];
  G2DataRadioConfig& radio = m_RadioConfig;
  switch (frame[1]) {
    case kReadChannel | kReplyBit:
      if (!adl) {
        radio.RemoveAllChannels();
        for (int channel = 0; channel < 16; ++channel) radio.AddChannel(channel, QString::number(channel), 0, 0);
      }
      radio.SelectChannel(d);
      break;
    case kReadProtocol | kReplyBit:
      radio.RemoveAllProtocols();
      if (adl)
        for (const Named& protocol : kAdlProtocols) radio.AddProtocol(protocol.value, Latin(protocol.text), 0);
      else
        for (const Named& protocol : kFirstBinaryProtocols) radio.AddProtocol(protocol.value, Latin(protocol.text), 0);
      radio.SelectProtocol(d);
      break;
    case kReadScrambling | kReplyBit:
      radio.scrambling = d > 1 ? 1 : d;
      break;
    case kReadSetting1 | kReplyBit:
      radio.radioSetting1 = d;
      break;
    case kReadSetting2 | kReplyBit:
      radio.radioSetting2 = d == 1 ? 1 : 0;
      break;
    case kReadModel | kReplyBit: {
      if (!adl) return 0;
      QString model = QStringLiteral("Unknown");
      for (const Named& known : kAdlModels)
        if (known.value == d) model = Latin(known.text);
      radio.texts[0] = QStringLiteral("Model");
      radio.texts[1] = model;
      break;
    }
    case kReadVersion | kReplyBit:
      if (!adl || length < 8) return 0;
      radio.texts[2] = QStringLiteral("Version");
      radio.texts[3] = QSprintf("%d.%02d.%d", GetUInt16(frame, 2, 1), GetUInt16(frame, 4, 1), GetUInt16(frame, 6, 1));
      break;
    case kReadChannelFrequency | kReplyBit: {
      if (!adl || length < 7) return 0;
      // The reply names no channel: it is the one the pending command asked for.
      const int channel = m_nLastCommandLen >= 3 ? std::uint8_t(m_szLastCommand[2]) : 0;
      if (d == 0) {
        const double hertz = GetUInt32(frame, 3, 1);
        radio.AddChannel(channel, QSprintf("%d - %.4f MHz", channel, hertz * 0.000001), hertz, 0);
      }
      break;
    }
    case kReadBandwidth | kReplyBit:
      if (!adl) return 0;
      radio.RemoveAllBandwidths();
      radio.AddBandwidth(1, QStringLiteral("12.5 kHz"), 0);
      radio.AddBandwidth(0, QStringLiteral("25 kHz"), 0);
      radio.SelectBandwidth(d);
      break;
    case kReadLinkRate | kReplyBit:
      if (!adl) return 0;
      radio.RemoveAllLinkRates();
      for (const Named& rate : kAdlLinkRates) radio.AddLinkRate(rate.value, Latin(rate.text), 0);
      radio.SelectLinkRate(d);
      break;
    case kWriteChannel | kReplyBit:
    case kWriteProtocol | kReplyBit:
    case kWriteScrambling | kReplyBit:
    case kClose | kReplyBit:
    case kCloseWrite | kReplyBit:
    case kWriteSetting1 | kReplyBit:
    case kWriteSetting2 | kReplyBit:
      m_nReplyVerdict = d == 0 ? 0 : 1;
      return 1;
    case kWriteLinkRate | kReplyBit:
    case kWriteBandwidth | kReplyBit:
      if (!adl) return 0;
      m_nReplyVerdict = d == 0 ? 0 : 1;
      return 1;
    default:
      return 0;
  }
  m_nReplyVerdict = 0;
  return 1;
}

// --- The "SL" set ------------------------------------------------------------------------------------------

int G2Base::QuerySlRadio() {
  m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
  SendRadioText("SL%D?\r\n", -1);
  SendRadioText("SL%V?\r\n", -1);
  const int frequency = SendRadioText("SL&F?\r\n", -1);
  const int power = SendRadioText("SL@P?\r\n", -1);
  SendRadioText("SL&W?\r\n", -1);
  SendRadioText("SL@S?\r\n", -1);
  return frequency == 0 && power == 0 ? 1 : 0;
}

int G2Base::ConfigureSlRadio() {
  const G2DataRadioConfig& radio = m_RadioConfig;
  m_Port.SetFrameMode(int(FrameMode::RawChunks), 500);
  if (SendRadioText(QSprintf("SL&F=%.5lf\r\n", radio.frequency * 0.000001).toLatin1(), -1) != 0) {
    RecordWaitError(CLoadStr(text::InvalidRadioFrequency));
    return 0;
  }
  if (radio.GetPowerCount() > 0 &&
      SendRadioText(QSprintf("SL@P=%d\r\n", radio.GetSelectedPower()).toLatin1(), -1) != 0) {
    RecordWaitError(CLoadStr(text::InvalidRadioPower));
    return 0;
  }
  int failed = 0;
  if (radio.GetBandwidthCount() > 0)
    failed += SendRadioText(QSprintf("SL&W=%d\r\n", radio.GetSelectedBandwidth() / 10).toLatin1(), -1) == 0 ? 0 : 1;
  if (radio.GetProtocolCount() > 0)
    failed += SendRadioText(QSprintf("SL@S=%d\r\n", radio.GetSelectedProtocol()).toLatin1(), -1) == 0 ? 0 : 1;
  failed += SendRadioText("SL**>\r\n", -1) == 0 ? 0 : 1;
  return failed == 0 ? 1 : 0;
}

int G2Base::ParseSlRadioReply(const QString& reply) {
  const QString pending = QString::fromLatin1(m_szLastCommand);
  G2DataRadioConfig& radio = m_RadioConfig;
  if (reply.contains(QLatin1String("OK"))) {
    m_nReplyVerdict = 0;
    return 1;
  }
  if (reply.contains(QLatin1String("ERROR"))) {
    m_nReplyVerdict = 1;
    return 1;
  }
  // A value that does not read whole is a failed reply, and the radio's record keeps what it had.
  const auto failed = [this] {
    m_nReplyVerdict = 1;
    return 1;
  };
  if (Pending(pending, "SL%D?")) {
    radio.texts[0] = QStringLiteral("Model");
    radio.texts[1] = reply;
  } else if (Pending(pending, "SL%V?")) {
    radio.texts[2] = QStringLiteral("Firmware");
    radio.texts[3] = reply;
  } else if (Pending(pending, "SL&F?") && reply.contains(QLatin1String(" MHz"))) {
    const std::optional<double> megahertz = NumberBeforeUnit(reply, QLatin1String(" MHz"));
    if (!megahertz) return failed();
    radio.frequency = *megahertz * 1000000.0;
  } else if (Pending(pending, "SL&W?") && reply.contains(QLatin1String(" kHz"))) {
    const std::optional<double> kilohertz = NumberBeforeUnit(reply, QLatin1String(" kHz"));
    if (!kilohertz) return failed();
    radio.RemoveAllBandwidths();
    for (const Named& bandwidth : kSlBandwidths) radio.AddBandwidth(bandwidth.value, Latin(bandwidth.text), 0);
    radio.SelectBandwidth(NumberToInt(std::round(*kilohertz * 1000.0)));
  } else if (Pending(pending, "SL@S?")) {
    const std::optional<int> protocol = ReadInt(reply);
    if (!protocol) return failed();
    radio.RemoveAllProtocols();
    for (const Named& named : kSlProtocols) radio.AddProtocol(named.value, Latin(named.text), 0);
    radio.SelectProtocol(*protocol);
  } else if (Pending(pending, "SL@P?") && reply.contains(QLatin1String(" mW"))) {
    const std::optional<double> milliwatts = NumberBeforeUnit(reply, QLatin1String(" mW"));
    if (!milliwatts) return failed();
    const int current = NumberToInt(*milliwatts);
    radio.RemoveAllPowers();
    if (radio.texts[1] == QLatin1String("EASy-35W"))
      for (const Named& power : kSlHighPowers) radio.AddPower(power.value, Latin(power.text), 0);
    else
      for (const Named& power : kSlPowers) radio.AddPower(power.value, Latin(power.text), 0);
    radio.SelectPower(current);
  } else {
    return 0;
  }
  m_nReplyVerdict = 0;
  return 1;
}

// --- The "link" set ----------------------------------------------------------------------------------------

int G2Base::EscapeLinkRadio() {
  for (int attempt = 1; attempt <= kLinkEscapeTries; ++attempt) {
    if (attempt == 5) {
      // A radio in data mode of another session: bring it back first.
      SendRadioText("\r\ndatamode\r\n", 0);
      Clock::SleepFor(1000ms);
    }
    if (SendRadioText("+++", 1) == 0) return 1;
  }
  return 0;
}

int G2Base::QueryLinkRadio() {
  G2DataRadioConfig& radio = m_RadioConfig;
  Clock::SleepFor(2000ms);
  int result = 0;
  if (EscapeLinkRadio() == 1) {
    SendRadioText("state temp\r\n", 1);
    SendRadioText("info sw\r\n", -1);
    if (SendRadioText("link pwrw\r\n", -1) == 0) {
      const int current = radio.powerMilliwatt;
      int minimum = 30, maximum = 1000;
      for (const int power : {30, 100, 320, 2000}) {
        if (SendRadioText(QSprintf("link pwrw %d\r\n", power).toLatin1(), -1) == 0) {
          minimum = power;
          break;
        }
      }
      for (const int power : {35000, 15000, 2000, 1000}) {
        if (SendRadioText(QSprintf("link pwrw %d\r\n", power).toLatin1(), -1) == 0) {
          maximum = power;
          break;
        }
      }
      SendRadioText(QSprintf("link pwrw %d\r\n", current).toLatin1(), -1);
      radio.powerMilliwatt = current;
      radio.RemoveAllPowers();
      const auto add = [&radio](const Named* first, const Named* last) {
        for (const Named* power = first; power != last; ++power) radio.AddPower(power->value, Latin(power->text), 0);
      };
      if ((minimum == 30 || minimum == 100) && maximum == 1000) {
        add(std::begin(kLinkLowPowers), std::end(kLinkLowPowers) - 1);
      } else if ((minimum == 30 || minimum == 100) && maximum == 2000) {
        add(std::begin(kLinkLowPowers), std::end(kLinkLowPowers));
      } else if (minimum == 320 && maximum == 35000) {
        add(std::begin(kLinkHighPowers), std::end(kLinkHighPowers));
      } else {
        const int step = (maximum - minimum) / 5;
        for (int k = 0; k < 4; ++k) radio.AddPower(minimum + k * step, QSprintf("%d mW", minimum + k * step), 0);
        radio.AddPower(maximum, QSprintf("%d mW", maximum), 0);
      }
      radio.SelectPower(current);
    }
    if (SendRadioText("map\r\n", -1) == 0) {
      SendRadioText("link chan\r\n", -1);
      SendRadioText("state freq\r\n", -1);
    } else {
      // No channel map: the channels are found by selecting one number after the other.
      SendRadioText("state freq\r\n", -1);
      const double current = radio.frequency;
      int found = 0;
      for (int channel = 1; channel <= kLinkLastChannel; ++channel) {
        if (SendRadioText(QSprintf("link chan %d\r\n", channel).toLatin1(), -1) != 0) break;
        if (SendRadioText("state freq\r\n", -1) != 0) continue;
        const bool isCurrent = radio.frequency == current;
        radio.AddChannel(channel, QString::number(channel), radio.frequency, isCurrent ? 1 : 0);
        if (isCurrent) found = channel;
      }
      if (found > 0) SendRadioText(QSprintf("link chan %d\r\n", found).toLatin1(), -1);
      radio.frequency = current;
    }
    SendRadioText("link prot\r\n", -1);
    SendRadioText("link mod\r\n", -1);
    SendRadioText("link scram\r\n", -1);
    SendRadioText("link space\r\n", -1);
    SendRadioText("link fec\r\n", -1);
    result = radio.GetChannelCount() > 0 ? 1 : 0;
  }
  SendRadioText("datamode\r\n", 0);
  return result;
}

int G2Base::ConfigureLinkRadio() {
  const G2DataRadioConfig& radio = m_RadioConfig;
  Clock::SleepFor(2000ms);
  if (EscapeLinkRadio() != 1) {
    SendRadioText("datamode\r\n", 0);
    return 0;
  }
  const auto send = [this](const QString& command) { return SendRadioText(command.toLatin1(), -1) == 0 ? 0 : 1; };
  SendRadioText("state temp\r\n", 1);
  int failed = send(QSprintf("link chan %d\r\n", radio.GetSelectedChannel()));
  failed += send(QSprintf("link prot %d\r\n", radio.GetSelectedProtocol()));
  failed += send(QSprintf("link scram %d\r\n", radio.scrambling));
  failed += send(QSprintf("link fec %d\r\n", radio.fec));
  switch (radio.GetSelectedBandwidth()) {
    case 6250:
      failed += send(QStringLiteral("link space 2\r\n"));
      break;
    case 12500:
      failed += send(QStringLiteral("link space 1\r\n"));
      break;
    case 20000:
      failed += send(QStringLiteral("link space 3\r\n"));
      break;
    case 25000:
      failed += send(QStringLiteral("link space 0\r\n"));
      break;
    default:
      break;
  }
  failed += send(QSprintf("link pwrw %d\r\n", radio.GetSelectedPower()));
  failed += SendRadioText("save\r\n", 10) == 0 ? 0 : 1;
  SendRadioText("datamode\r\n", 0);
  return failed == 0 ? 1 : 0;
}

int G2Base::ParseLinkRadioReply(const QString& reply) {
  const QString pending = QString::fromLatin1(m_szLastCommand);
  G2DataRadioConfig& radio = m_RadioConfig;
  const bool temperature = Pending(pending, "state temp");
  if (const int status = LinkRadioStatus(reply, temperature); status >= 0) {
    m_nReplyVerdict = status;
    return 1;
  }
  if (Pending(pending, "map")) {
    QString name;
    double frequency = 0;
    if (ParseChannelMapLine(reply, name, frequency)) radio.AddChannel(ReadInt(name).value_or(0), name, frequency, 0);
    return 0;
  }
  // The radio answers a "link" or "state" question with the number alone: one that does not read whole is a
  // failed reply, and the radio's record keeps what it had.
  const std::optional<double> read = ReadDouble(reply);
  if (!read && (Pending(pending, "link ") || Pending(pending, "state freq"))) {
    m_nReplyVerdict = 1;
    return 1;
  }
  const double number = read.value_or(0.0);
  if (Pending(pending, "info sw")) {
    radio.texts[0] = QStringLiteral("Firmware");
    radio.texts[1] = reply;
  } else if (Pending(pending, "link chan")) {
    radio.SelectChannel(NumberToInt(number));
  } else if (Pending(pending, "link prot")) {
    radio.RemoveAllProtocols();
    for (const Named& protocol : kLinkProtocols) radio.AddProtocol(protocol.value, Latin(protocol.text), 0);
    radio.SelectProtocol(NumberToInt(number));
  } else if (Pending(pending, "link mod")) {
    // Read, but the radio's modulation is not shown.
  } else if (Pending(pending, "link fec")) {
    radio.fec = NumberToInt(number);
  } else if (Pending(pending, "link scram")) {
    radio.scrambling = NumberToInt(number);
  } else if (Pending(pending, "link space")) {
    radio.RemoveAllBandwidths();
    for (const Named& spacing : kLinkSpacings) radio.AddBandwidth(spacing.value, Latin(spacing.text), 0);
    if (const int spacing = LinkSpacingOfCode(NumberToInt(number)); spacing != 0) radio.SelectBandwidth(spacing);
  } else if (Pending(pending, "link pwrw")) {
    radio.powerMilliwatt = NumberToInt(number);
  } else if (Pending(pending, "state chan")) {
    // Read, nothing kept.
  } else if (Pending(pending, "state freq")) {
    radio.frequency = number * 1000000.0;
  } else if (temperature) {
    if (!reply.contains(QLatin1Char('C'))) return 0;
  } else {
    return 0;
  }
  m_nReplyVerdict = 0;
  return 1;
}
