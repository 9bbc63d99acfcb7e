// The correction link of the dURU rur 60 receiver: its internal UHF radio, its internal GSM modem (the
// receiver connects to the caster itself), the handheld's internet link (whose corrections the driver
// pushes into the receiver) or its serial port; and the reading and writing of the radio's settings.
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/drivers/icon_driver.h"
#include "gnss/drivers/texts.h"

#include <algorithm>
#include <chrono>

using namespace ZAR60UZI;

namespace {

enum CorrectionMode : int { kModeSerial = 2, kModeRadio = 4, kModeModem = 8, kModeInternet = 1024 };
/// `MobileMode`: internet through the receiver's own modem.
constexpr int kMobileReceiverModem = 8;

/// Data streams and receiver interfaces of `InterfaceSet`.
enum Stream : int { kRoverInput = 6, kBaseToRadio = 4, kBaseToSerial = 10 };
enum Link : int { kLinkOff = 0, kLinkSerial = 1, kLinkRadio = 3, kLinkModem = 4, kLinkHandheld = 6 };
/// Interfaces of the base messages.
enum BaseInterface : int { kBaseRadio = 4, kBaseModem = 5, kBaseSerial = 10 };

constexpr int kPowerTries = 30;
constexpr int kConnectTries = 45;
constexpr int kSourceTableTries = 20;
constexpr int kTryPauseMs = 1000;

struct ValueText {
  int value;
  const char* text;
};
constexpr ValueText kSpacings[] = {{12500, "12.5 kHz"}, {20000, "20 kHz"}, {25000, "25 kHz"}};
constexpr ValueText kPowers[] = {{100, "100 mW"}, {200, "200 mW"}, {500, "500 mW"}, {1000, "1000 mW"}};
constexpr ValueText kProtocols[] = {
    {0, "Satel"}, {1, "Pacific Crest 4FSK"}, {2, "Pacific Crest GMSK"}, {3, "Trimtalk GMSK"}};

std::string Narrow(const QByteArray& bytes) { return bytes.toStdString(); }

}  // namespace

void G2Icon::SleepMs(int ms) {
  // In short steps, so that a driver that goes does not wait for a task's pause.
  constexpr int kStepMs = 50;
  for (int slept = 0; slept < ms && !m_stopping; slept += kStepMs)
    Clock::SleepFor(std::chrono::milliseconds(std::min(kStepMs, ms - slept)));
}

int G2Icon::BaseInterface() const {
  const int mode = m_pProfile->CorrectionMode;
  if (mode == kModeSerial || mode == kModeInternet) return kBaseSerial;
  return mode == kModeModem ? kBaseModem : kBaseRadio;
}

int G2Icon::NetworkServiceCode() const {
  switch (m_pProfile->NTRIPNetworkType) {
    case 1:
      return 5;
    case 2:
    case 3:
      return 3;
    case 4:
      return 1;
    case 5:
      return 2;
    default:
      return 0;
  }
}

int G2Icon::StartLink(int kind, void*, double latitude, double longitude, double height, int referenceId) {
  int result = 0;
  if (m_pSdk) {
    switch (m_pProfile->CorrectionMode) {
      case kModeSerial:
        result = StartSerialLink(kind, latitude, longitude, height, referenceId);
        break;
      case kModeRadio:
        result = StartRadioLink(kind, latitude, longitude, height, referenceId);
        break;
      case kModeModem:
        result = StartModemLink();
        break;
      case kModeInternet:
        result = StartInternetLink();
        break;
      default:
        break;
    }
  }
  m_nLinkState = kLinkStarted;
  return result;
}

int G2Icon::StartSerialLink(int kind, double latitude, double longitude, double height, int referenceId) {
  const structProfileG2& p = *m_pProfile;
  bool ok = m_pSdk->RadioPowerSet(0) == kRemoteSuccess;
  ok = m_pSdk->ModemPowerSet(0) == kRemoteSuccess && ok;
  ok = m_pSdk->PortConfigurationSet(1, p.correctionPort.Baud, p.correctionPort.Parity, p.correctionPort.DataBits,
                                    p.correctionPort.StopBits, p.CorrectionFlow == 2 ? 1 : 0) == kRemoteSuccess &&
       ok;
  if (kind == kLinkRover) {
    ok = m_pSdk->InterfaceSet(kRoverInput, kLinkSerial) == kRemoteSuccess && ok;
    ok = SetRoverCorrections(p.CorrectionMsg) == 1 && ok;
  } else if (kind == kLinkReference) {
    ok = StartBaseOutput(latitude, longitude, height, referenceId) == 1 && ok;
    ok = m_pSdk->InterfaceSet(kBaseToSerial, kLinkSerial) == kRemoteSuccess && ok;
  } else {
    return 0;
  }
  return ok ? 1 : 0;
}

int G2Icon::StartRadioLink(int kind, double latitude, double longitude, double height, int referenceId) {
  ShowWaitMessage(CLoadStr(text::PoweringOnRadio));
  m_pSdk->ModemPowerSet(0);
  if (m_pSdk->RadioPowerSet(1) != kRemoteSuccess) return 0;
  bool on = false;
  for (int attempt = 0; attempt < kPowerTries; ++attempt) {
    bool powered = false;
    int channel = 0;
    if (m_pSdk->RadioPowerGet(powered) == kRemoteSuccess && powered &&
        m_pSdk->RadioChannelGet(channel) == kRemoteSuccess) {
      on = true;
      break;
    }
    SleepMs(kTryPauseMs);
  }
  if (!on) {
    RecordWaitError(CLoadStr(text::RadioNotPowered));
    return 0;
  }
  switch (kind) {
    case kLinkRover:
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      return m_pSdk->InterfaceSet(kRoverInput, kLinkRadio) == kRemoteSuccess &&
                     SetRoverCorrections(m_pProfile->CorrectionMsg) == 1
                 ? 1
                 : 0;
    case kLinkReference:
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      return m_pSdk->InterfaceSet(kBaseToRadio, kLinkRadio) == kRemoteSuccess &&
                     StartBaseOutput(latitude, longitude, height, referenceId) == 1
                 ? 1
                 : 0;
    case kLinkReadRadio:
      return ReadRadio();
    case kLinkWriteRadio:
      return WriteRadio();
    default:
      return 0;
  }
}

int G2Icon::ReadRadio() {
  ShowWaitMessage(CLoadStr(text::ReadingRadio));
  int channel = 0;
  if (m_nRadioType == 1) {
    m_RadioConfig.Clear();
    int frequency = 0, spacing = 0, power = 0, protocol = 0;
    if (m_pSdk->RadioChannelGet(channel) != kRemoteSuccess || m_pSdk->RadioFrequencyGet(frequency) != kRemoteSuccess ||
        m_pSdk->RadioBandwidthGet(spacing) != kRemoteSuccess || m_pSdk->RadioTxPowerGet(power) != kRemoteSuccess ||
        m_pSdk->RadioCompatibilityGet(protocol) != kRemoteSuccess)
      return 0;
    for (const ValueText& s : kSpacings) m_RadioConfig.AddBandwidth(s.value, QString::fromLatin1(s.text), 0);
    for (const ValueText& w : kPowers) m_RadioConfig.AddPower(w.value, QString::fromLatin1(w.text), 0);
    for (const ValueText& p : kProtocols) m_RadioConfig.AddProtocol(p.value, QString::fromLatin1(p.text), 0);
    m_RadioConfig.SelectBandwidth(spacing);
    m_RadioConfig.SelectPower(power);
    m_RadioConfig.SelectProtocol(protocol);
    m_RadioConfig.AddChannel(channel, QString(), frequency, 1);
    return 1;
  }
  if (m_nRadioType == 2) {
    m_RadioConfig.Clear();
    if (m_pSdk->RadioChannelGet(channel) != kRemoteSuccess) return 0;
    m_RadioConfig.AddChannel(channel, QString(), 0, 1);
    return 1;
  }
  return 1;
}

bool G2Icon::SetRadio(int (MPIApi::*setter)(int, int&), int value) {
  int operation = 0;
  if ((m_pSdk.get()->*setter)(value, operation) != kRemoteSuccess || !m_pCallbacks) return false;
  return m_pCallbacks->AwaitRadioCompletion(operation, kRadioCompletionMs);
}

int G2Icon::WriteRadio() {
  ShowWaitMessage(CLoadStr(text::SendingRadio));
  if (m_nRadioType != 1 && m_nRadioType != 2) return 1;
  const G2DataRadioChannelConfig* channel = m_RadioConfig.GetChannelAt(0);
  if (!channel) return 0;
  if (!SetRadio(&MPIApi::RadioChannelSet, channel->id)) {
    RecordWaitError(CLoadStr(text::RadioChannelRefused));
    return 0;
  }
  if (m_nRadioType == 2) return 1;
  const struct {
    int (MPIApi::*setter)(int, int&);
    int value;
    const Text& refused;
  } settings[] = {
      {&MPIApi::RadioCompatibilitySet, m_RadioConfig.GetSelectedProtocol(), text::RadioProtocolRefused},
      {&MPIApi::RadioBandwidthSet, m_RadioConfig.GetSelectedBandwidth(), text::RadioSpacingRefused},
      {&MPIApi::RadioTxPowerSet, m_RadioConfig.GetSelectedPower(), text::RadioPowerRefused},
  };
  for (const auto& setting : settings)
    if (!SetRadio(setting.setter, setting.value)) {
      RecordWaitError(CLoadStr(setting.refused));
      return 0;
    }
  return 1;
}

bool G2Icon::ReadModemLogin(std::string& user, std::string& password) {
  Port().HoldReceivedTrace();
  const bool read = m_pSdk->ModemUsernamePasswordGet(user, password) == kRemoteSuccess;
  if (read) Port().AddTraceSecret(QByteArray::fromStdString(password));
  Port().ReleaseReceivedTrace();
  return read;
}

int G2Icon::StartModemLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::PoweringOnGsm));
  m_pSdk->RadioPowerSet(0);
  if (m_pSdk->ModemPowerSet(1) != kRemoteSuccess) return 0;
  bool on = false;
  for (int attempt = 0; attempt < kPowerTries; ++attempt) {
    bool powered = false, sim = false;
    if (m_pSdk->ModemPowerGet(powered) == kRemoteSuccess && powered && m_pSdk->ModemSimPresent(sim) == kRemoteSuccess) {
      on = true;
      break;
    }
    SleepMs(kTryPauseMs);
  }
  if (!on) {
    RecordWaitError(CLoadStr(text::GsmNotPowered));
    return 0;
  }
  ShowWaitMessage(CLoadStr(text::ConfiguringGsm));
  std::string apn, user, password;
  int connection = 0;
  bool ok = m_pSdk->ModemAPNGet(apn) == kRemoteSuccess && ReadModemLogin(user, password) &&
            m_pSdk->ModemConnectionTypeGet(connection) == kRemoteSuccess &&
            m_pSdk->ModemPinSet(Narrow(p.GSMPIN)) == kRemoteSuccess &&
            m_pSdk->ModemPukSet(Narrow(p.GSMPUK)) == kRemoteSuccess;
  const bool current = apn == Narrow(p.InternetAPN) && user == Narrow(p.InternetUsername) &&
                       password == Narrow(p.InternetPassword) && connection == 0;
  if (ok && !current)
    ok = m_pSdk->ModemAPNSet(Narrow(p.InternetAPN)) == kRemoteSuccess &&
         m_pSdk->ModemUsernamePasswordSet(Narrow(p.InternetUsername), Narrow(p.InternetPassword)) == kRemoteSuccess &&
         m_pSdk->ModemConnectionTypeSet(0) == kRemoteSuccess && m_pSdk->ModemReInit() == kRemoteSuccess;
  if (!ok) {
    RecordWaitError(CLoadStr(text::GsmConfigurationError));
    return 0;
  }
  if (p.MobileMode != kMobileReceiverModem) return 0;
  ShowWaitMessage(CLoadStr(text::ConnectingToInternet));
  if (m_pSdk->ModemConnectionStart() != kRemoteSuccess) return 0;
  bool connected = false;
  for (int attempt = 0; attempt < kConnectTries && !connected; ++attempt) {
    ModemConnectionStatusValues status;
    if (m_pSdk->ModemConnectionStatus(status) == kRemoteSuccess) {
      if (status.checked && !status.simPresent) {
        RecordWaitError(CLoadStr(text::GsmMissingSim));
        return 0;
      }
      if (status.checked && !status.pinAccepted) {
        RecordWaitError(CLoadStr(text::GsmPinRefused));
        return 0;
      }
      connected = status.connected;
    }
    SleepMs(kTryPauseMs);
  }
  if (!connected) {
    RecordWaitError(CLoadStr(text::InternetUnreachable));
    m_pSdk->ModemPowerSet(0);
    return 0;
  }
  return m_pSdk->GNSSNetworkServiceSet(NetworkServiceCode()) == kRemoteSuccess &&
                 m_pSdk->InterfaceSet(kRoverInput, kLinkModem) == kRemoteSuccess &&
                 m_pSdk->NTRIPActiveSet(0) == kRemoteSuccess
             ? 1
             : 0;
}

int G2Icon::StartInternetLink() {
  const structProfileG2& p = *m_pProfile;
  m_pSdk->RadioPowerSet(0);
  m_pSdk->ModemPowerSet(0);
  G2Internet& link = Internet();
  link.m_nRouting = kRouteForward;
  ShowWaitMessage(CLoadStr(text::TestingInternet));
  // A link that did not start, a source table that did not come or corrections the receiver refused are
  // a link that is not up.
  bool ok = true;
  if (p.InternetMode == kModeNetworkClient) {
    ok = StartNetworkClient(link, p) == 1;
    ok = SetRoverCorrections(p.CorrectionMsg) == 1 && ok;
  } else if (p.InternetMode == kModeNtripClient) {
    ok = DownloadCasterTable(link, p, m_SourceTable) == 1;
  }
  ok = m_pSdk->GNSSNetworkServiceSet(NetworkServiceCode()) == kRemoteSuccess && ok;
  return m_pSdk->InterfaceSet(kRoverInput, kLinkHandheld) == kRemoteSuccess && ok ? 1 : 0;
}

int G2Icon::StopLink() {
  const bool ok = m_pSdk && m_pSdk->InterfaceSet(kRoverInput, kLinkOff) == kRemoteSuccess;
  m_nLinkState = kLinkNone;
  Internet().Stop();
  return ok ? 1 : 0;
}

int G2Icon::ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) {
  const structProfileG2& p = *m_pProfile;
  if (!m_pSdk) return 0;
  if (p.CorrectionMode == kModeModem) {
    const bool corrections = SetRoverCorrections(format) == 1;
    const bool ok =
        m_pSdk->NTRIPActiveSet(0) == kRemoteSuccess &&
        m_pSdk->NTRIPClientConfigurationSet(Narrow(p.NTRIPIPAddress), p.NTRIPPort, Narrow(p.NTRIPUsername),
                                            Narrow(p.NTRIPPassword), Narrow(mountpoint)) == kRemoteSuccess &&
        m_pSdk->NTRIPNMEAPosEnableSet(0) == kRemoteSuccess && m_pSdk->NTRIPNMEAEnableSet(1) == kRemoteSuccess &&
        m_pSdk->NTRIPActiveSet(1) == kRemoteSuccess;
    return corrections && ok ? 1 : 0;
  }
  if (p.CorrectionMode == kModeInternet) {
    const bool corrections = SetRoverCorrections(format) == 1;
    G2Internet& link = Internet();
    link.RemoveAllNtripClients();
    link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3, 1);
    return corrections && link.Start(kModeNtripClient) == 1 ? 1 : 0;
  }
  return 1;
}

int G2Icon::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode == kModeModem) {
    if (!m_pSdk) return 0;
    {
      const std::lock_guard work(m_workDataLock);
      m_SourceTable.RemoveAll();
    }
    if (m_pSdk->NTRIPActiveSet(0) != kRemoteSuccess ||
        m_pSdk->NTRIPClientConfigurationSet(Narrow(p.NTRIPIPAddress), p.NTRIPPort, Narrow(p.NTRIPUsername),
                                            Narrow(p.NTRIPPassword), std::string()) != kRemoteSuccess ||
        m_pSdk->NTRIPActiveSet(1) != kRemoteSuccess)
      return 0;
    bool ready = false;
    for (int attempt = 0; attempt < kSourceTableTries && !ready; ++attempt) {
      NTRIPStatusValues status;
      if (m_pSdk->NTRIPStatus(status) != kRemoteSuccess) return 0;
      ready = status.sourceTableReady;
      SleepMs(kTryPauseMs);
    }
    std::vector<std::string> names;
    if (!ready || m_pSdk->NTRIPMountpointList(names) != kRemoteSuccess) return 0;
    const std::lock_guard work(m_workDataLock);
    for (const std::string& name : names) {
      G2DataNTRIPMountpoint entry;
      entry.mountpoint = SdkTextToString(name);
      entry.nmea = 1;
      m_SourceTable.AddCopy(entry);
    }
    PublishData(0);
    return 1;
  }
  if (p.CorrectionMode == kModeInternet) {
    const int result = DownloadCasterTable(Internet(), p, m_SourceTable);
    if (result != 1) return result;
  }
  const std::lock_guard work(m_workDataLock);
  PublishData(0);
  return 1;
}
