// The CHC receiver's correction link: a serial correction port, its internal UHF radio (whose settings the
// radio dialog reads and writes), its internal GSM modem connecting to a caster, or the handheld's internet
// link whose corrections go to the receiver in "VD" frames; the engine's rover corrections and its base
// output.
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/drivers/chc_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum CorrectionMode : int { kModeNone = 1, kModeSerial = 2, kModeRadio = 4, kModeModem = 8, kModeInternet = 1024 };
/// `MobileMode` 8: the modem connects to an NTRIP caster.
constexpr int kMobileNtrip = 8;
/// The engine's correction formats (`CorrectionMsg`).
enum Format : int { kRtcm2 = 1, kRtcm3 = 2, kCmr = 4, kCmrPlus = 8 };
/// Modem command ids of the "@" packets.
enum ModemCommand : std::uint8_t {
  kModemStart = 43,
  kModemCaster = 82,
  kModemApn = 86,
  kModemLogin = 87,
  kModemNtrip = 93,
  kModemMode = 96,
  kModemStatus = 99,
  kModemLink = 105,
  kModemMountpoint = 107,
  kModemConnect = 116,
};
/// Radio command ids of the "@" packets.
enum RadioCommand : std::uint8_t {
  kRadioProtocol = 96,
  kRadioFrequency = 109,
  kRadioReadFrequency = 110,
  kRadioPower = 117,
  kRadioReadPower = 118,
  kRadioBandwidth = 120,
  kRadioReadBandwidth = 121,
  kRadioFec = 130,
  kRadioReadFec = 131,
  kRadioReadChannels = 133,
  kRadioChannel = 134,
  kRadioReadChannel = 135,
};
constexpr int kModemConnected = 4, kModemIdle = 255;
constexpr int kModemStatusTries = 240;
constexpr int kFormatTimeout = 20;  // s
constexpr int kInstrumentReference = 16;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kChannelSpacingHz = 12500;

/// The four numbers of a dotted IPv4 address; false for anything else.
bool DottedAddress(const QByteArray& text, std::uint8_t* out) {
  const QList<QByteArray> parts = text.trimmed().split('.');
  if (parts.size() != 4) return false;
  for (int k = 0; k < 4; ++k) {
    bool read = false;
    const int value = parts[k].toInt(&read);
    if (!read || value < 0 || value > 255 || parts[k].isEmpty()) return false;
    out[k] = static_cast<std::uint8_t>(value);
  }
  return true;
}

QByteArray WithZero(const QByteArray& text) { return text + '\0'; }

}  // namespace

// --- Switching the engine's corrections --------------------------------------------------------------------

bool G2CHC::SwitchCorrectionsOff() {
  if (m_nEngineType != kEnginePackets) return true;
  const std::uint8_t kind2[] = {0x07, 0x08, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const std::uint8_t kind3[] = {0x07, 0x08, 0x03, 0x01, 0x00, 0x00, 0x21, 0x00, 0x00, 0x00};
  const int first = SendEnginePacket(kind2, int(sizeof kind2));
  const int second = SendEnginePacket(kind3, int(sizeof kind3));
  return first == 0 && second == 0;
}

int G2CHC::SetRoverCorrections(int format) {
  const bool off = SwitchCorrectionsOff();
  if (m_nEngineType == kEngineText) {
    SendEngineText("fix none\r\n");
    std::uint8_t kind = 0;
    if (format == kRtcm2) kind = 'J';
    if (format == kRtcm3) kind = 'j';
    if (format == kCmr || format == kCmrPlus) kind = '*';
    if (kind != 0) SendFrame("RM", -1, kKindCommand, &kind, 1, kFormatTimeout);
  }
  return off ? 1 : 0;
}

int G2CHC::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  const structProfileG2& p = *m_pProfile;
  const bool off = SwitchCorrectionsOff();
  height += AntennaHeight(1);
  if (m_nEngineType == kEnginePackets) {
    std::uint8_t record[39] = {0x03, 0x25, 0x00, 0x00};
    const QByteArray id = QByteArray::number(referenceId).left(8);
    std::memcpy(record + 4, id.constData(), std::size_t(id.size()));
    const double values[] = {latitude * kRadiansPerDegree, longitude * kRadiansPerDegree, height};
    for (int k = 0; k < 3; ++k) {
      std::uint8_t raw[8];
      std::memcpy(raw, &values[k], 8);
      WriteBytes(raw, 8, record, 12 + 8 * k, 1);
    }
    PutUInt16(record, 36, static_cast<std::uint16_t>(referenceId), 1);
    record[38] = static_cast<std::uint8_t>(referenceId);
    const int position = SendEnginePacket(record, int(sizeof record));
    std::uint8_t kind = 0, subType = 0;
    if (p.CorrectionMsg == kRtcm2) {
      kind = 3;
      subType = p.CorrectionMsgRTCM == 1 ? 9 : p.CorrectionMsgRTCM == 2 ? 10 : p.CorrectionMsgRTCM == 4 ? 11 : 0;
    } else if (p.CorrectionMsg == kRtcm3) {
      kind = 3;
      subType = 0x21;
    } else if (p.CorrectionMsg == kCmr) {
      kind = 2;
      subType = 2;
    } else if (p.CorrectionMsg == kCmrPlus) {
      kind = 2;
      subType = 0;
    }
    const std::uint8_t output[] = {0x07, 0x08, kind, 0x01, 0x03, 0x00, subType, 0x00, 0x00, 0x00};
    SleepMs(1000);
    const int corrections = SendEnginePacket(output, int(sizeof output));
    return off && position == 0 && corrections == 0 ? 1 : 0;
  }
  // An engine the receiver has not named gets no base set-up: nothing was started.
  if (m_nEngineType != kEngineText) return 0;
  const int fixed =
      SendEngineText(Sprintf("fix position %.10lf %.10lf %.4lf\r\n", latitude, longitude, height).c_str());
  const char* port = "com2";
  std::vector<std::string> commands = {Sprintf("unlogall %s\r\n", port),      Sprintf("com %s 9600\r\n", port),
                                       "log com2 bestposb ontime 5\r\n",      "log com2 rawephemb ontime 60\r\n",
                                       "log com2 glorawephemb ontime 80\r\n", "log com2 rangecmpb ontime 1\r\n",
                                       "log com2 timeb ontime 1\r\n",         "log com2 gpgga ontime 1\r\n"};
  const auto add = [&](const char* pattern) { commands.push_back(Sprintf(pattern, port)); };
  const auto id = [&](const char* kind) { commands.push_back(Sprintf("dgpstxid %s \"%d\"\r\n", kind, referenceId)); };
  if (p.CorrectionMsg == kRtcm2) {
    add("interfacemode %s novatel rtcm off\r\n");
    id("rtcm");
    add("log %s rtcm3b ontime 15.0\r\n");
    add("log %s rtcm22b ontime 15.0\r\n");
    if (p.CorrectionMsgRTCM == 1) add("log %s rtcm1819b ontime 1.0\r\n");
    if (p.CorrectionMsgRTCM == 2 || p.CorrectionMsgRTCM == 4) add("log %s rtcm1b ontime 1.0\r\n");
    if (p.CorrectionMsgRTCM == 4) add("log %s rtcm1819b ontime 1.0\r\n");
  } else if (p.CorrectionMsg == kRtcm3) {
    add("interfacemode %s novatel rtcmv3 off\r\n");
    id("rtcmv3");
    for (const char* log :
         {"log %s rtcm1002b ontime 1\r\n", "log %s rtcm1004b ontime 1\r\n", "log %s rtcm1010b ontime 1\r\n",
          "log %s rtcm1012b ontime 1\r\n", "log %s rtcm1006b ontime 10\r\n", "log %s rtcm1033b ontime 10\r\n"})
      add(log);
  } else if (p.CorrectionMsg == kCmr || p.CorrectionMsg == kCmrPlus) {
    // CMR+ adds its own message to the observations of plain CMR.
    add("interfacemode %s novatel cmr off\r\n");
    id("cmr");
    add("log %s cmrobsb ontime 1\r\n");
    add("log %s cmrgloobsb ontime 1\r\n");
    if (p.CorrectionMsg == kCmr) {
      add("log %s cmrrefb ontime 10\r\n");
      add("log %s cmrdescb ontime 10.0\r\n");
    } else {
      add("log %s cmrplusb ontime 1\r\n");
    }
  }
  for (const std::string& command : commands) SendEngineText(command.c_str());
  return fixed == 0 ? 1 : 0;
}

int G2CHC::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kInstrumentReference) return 0;
  return m_nEngineType == kEnginePackets ? 100 : m_nEngineType == kEngineText ? 101 : 0;
}

int G2CHC::ForwardCorrections(const char* bytes, int length) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes);
  for (int start = 0; start < length; start += kMaxCutFrame)
    SendFrame("VD", -1, kKindCommand, data + start, std::min(kMaxCutFrame, length - start));
  return 1;
}

// --- The link ----------------------------------------------------------------------------------------------

int G2CHC::StartRadioLink(int kind) {
  if (kind == kLinkReadRadio) {
    ShowWaitMessage(CLoadStr(text::ReadingRadio));
    if (m_nRadioType == kRadioOwn) return SendRadioPacket(kRadioReadFrequency);
    if (m_nRadioType != kRadioSatel) return 1;
    int sum = 0;
    for (const std::uint8_t id : {kRadioReadFrequency, kRadioReadPower, kRadioReadBandwidth, kRadioReadFec,
                                  kRadioReadChannels, kRadioReadChannel})
      sum += SendRadioPacket(id);
    return sum;
  }
  if (kind != kLinkWriteRadio) return 0;
  ShowWaitMessage(CLoadStr(text::SendingRadio));
  if (m_nRadioType != kRadioOwn && m_nRadioType != kRadioSatel) return 1;
  int protocol = 0, channel = 0, power = 0, bandwidth = 0, fec = 0;
  double frequency = 0;
  {
    const std::lock_guard lock(m_workDataLock);
    protocol = m_RadioConfig.GetSelectedProtocol();
    channel = m_RadioConfig.GetSelectedChannel();
    power = m_RadioConfig.GetSelectedPower();
    bandwidth = m_RadioConfig.GetSelectedBandwidth();
    fec = m_RadioConfig.fec;
    frequency = m_RadioConfig.frequency;
  }
  // A setting the radio never reported has no value to write back.
  if (protocol < 0 || (m_nRadioType == kRadioSatel && channel < 0)) return 1;
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  const std::uint8_t selectedProtocol = byte(protocol);
  int sum = SendRadioPacket(kRadioProtocol, &selectedProtocol, 1);
  if (m_nRadioType == kRadioOwn) {
    const auto step = static_cast<std::uint16_t>(frequency / kChannelSpacingHz);
    const std::uint8_t value[] = {byte(step & 0xFF), byte(step >> 8)};
    return sum + SendRadioPacket(kRadioFrequency, value, 2);
  }
  const std::uint8_t values[] = {byte(power), byte(bandwidth), byte(fec), byte(channel)};
  sum += SendRadioPacket(kRadioPower, &values[0], 1);
  sum += SendRadioPacket(kRadioBandwidth, &values[1], 1);
  sum += SendRadioPacket(kRadioFec, &values[2], 1);
  return sum + SendRadioPacket(kRadioChannel, &values[3], 1);
}

int G2CHC::StartModemLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::StartingModem));
  const std::uint8_t two = 0x02, zero = 0x00, one = 0x01;
  int sum = SendFrame("SG", -1, kKindCommand, &two, 1);
  sum += SendRadioPacket(kModemMode, &zero, 1);
  sum += SendRadioPacket(kModemApn, p.InternetAPN);
  sum += SendRadioPacket(kModemLogin, WithZero(p.InternetUsername) + p.InternetPassword);
  if (p.MobileMode != kMobileNtrip) return sum;
  std::uint8_t caster[7] = {};
  DottedAddress(p.NTRIPIPAddress, caster);
  PutUInt16(caster, 4, static_cast<std::uint16_t>(p.NTRIPPort), 1);
  caster[6] = 0x01;
  sum += SendRadioPacket(kModemCaster, caster, int(sizeof caster));
  sum += SendRadioPacket(kModemNtrip, &one, 1);
  sum += SendRadioPacket(kModemLink, &one, 1);
  sum += SendRadioPacket(kModemMountpoint,
                         WithZero("RTCM3") + WithZero("m") + WithZero(p.NTRIPUsername) + WithZero(p.NTRIPPassword));
  sum += SendRadioPacket(kModemConnect);
  SendRadioPacket(kModemStart, nullptr, 0, 0);
  SleepMs(5000);
  // The status poll counts only once the modem reports its caster connection.
  m_nModemTarget = kModemConnected;
  sum += SendRadioPacket(kModemStatus, nullptr, 0, 5, kModemStatusTries, 1000);
  m_nModemTarget = kModemIdle;
  return sum;
}

int G2CHC::StartInternetLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::TestingInternet));
  G2Internet& link = Internet();
  link.m_nRouting = kRouteForward;
  if (p.InternetMode == kModeNetworkClient) {
    return StartNetworkClient(link, p) == 1 ? 0 : 1;
  }
  if (p.InternetMode == kModeNtripClient) {
    ShowWaitMessage(CLoadStr(text::TestingInternet));
    return DownloadCasterTable(link, p, m_SourceTable) == 1 ? 0 : 1;
  }
  return 0;
}

int G2CHC::StartLink(int kind, void*, double latitude, double longitude, double height, int referenceId) {
  const structProfileG2& p = *m_pProfile;
  const int mode = p.CorrectionMode;
  if (mode == kModeModem) {
    bool fit = FitsCommand(p.InternetAPN) && FitsCommand(p.InternetUsername) && FitsCommand(p.InternetPassword);
    if (p.MobileMode == kMobileNtrip) {
      std::uint8_t address[4];
      fit = fit && FitsCommand(p.NTRIPUsername) && FitsCommand(p.NTRIPPassword) &&
            DottedAddress(p.NTRIPIPAddress, address);
    }
    if (!fit) {
      RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
      m_nLinkState = kLinkStarted;
      return 0;
    }
  }
  m_Port.EnableInactivityReport(0);
  StopOutputs();
  const std::uint8_t zero = 0x00, two = 0x02;
  int sum = 0;
  if (mode == kModeSerial || mode == kModeRadio || mode == kModeInternet) {
    const std::uint8_t source[] = {0x3E, static_cast<std::uint8_t>(mode == kModeRadio ? 0x03 : 0x01)};
    const std::uint8_t input = mode == kModeRadio ? 0x03 : 0x02;
    sum += SendFrame("SJ", -1, kKindCommand, source, 2);
    sum += SendFrame("SG", -1, kKindCommand, &input, 1);
    sum += SendFrame("VR", -1, kKindCommand, &two, 1);
    sum += SendRadioPacket(kModemLink, &zero, 1);
  }
  if (mode == kModeSerial) SleepMs(1000);
  if (mode == kModeRadio && (kind == kLinkReadRadio || kind == kLinkWriteRadio)) sum += StartRadioLink(kind);
  if (mode == kModeModem) sum += StartModemLink();
  if (mode == kModeInternet) sum += StartInternetLink();
  if (sum == 0 && mode != kModeNone && mode != kModeModem && mode != kModeInternet &&
      (kind == kLinkRover || kind == kLinkReference)) {
    ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
    const int set = kind == kLinkRover ? SetRoverCorrections(p.CorrectionMsg)
                                       : StartBaseOutput(latitude, longitude, height, referenceId);
    if (set != 1) {
      StartOutputs();
      m_Port.EnableInactivityReport(1);
      m_nLinkState = kLinkStarted;
      return 0;
    }
  }
  if (sum == 0 && m_nEngineType == kEngineText) SendEngineText("saveconfig\r\n");
  StartOutputs();
  m_Port.EnableInactivityReport(1);
  m_nLinkState = kLinkStarted;
  return sum == 0 ? 1 : 0;
}

int G2CHC::StopLink() {
  Internet().Stop();
  const std::uint8_t two = 0x02;
  const int input = SendFrame("SG", -1, kKindCommand, &two, 1);
  const bool off = SwitchCorrectionsOff();
  m_nLinkState = kLinkNone;
  return input == 0 && off ? 1 : 0;
}

int G2CHC::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode != kModeInternet) return 1;
  return DownloadCasterTable(Internet(), p, m_SourceTable) == 1 ? 1 : 0;
}

int G2CHC::ConnectMountpoint(const QByteArray& mountpoint, int, int sendGga) {
  const structProfileG2& p = *m_pProfile;
  SetRoverCorrections(p.CorrectionMsg);
  if (p.CorrectionMode != kModeInternet) return 1;
  G2Internet& link = Internet();
  link.RemoveAllNtripClients();
  link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                      p.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3, 1);
  return link.Start(kModeNtripClient) == 1 ? 1 : 0;
}
