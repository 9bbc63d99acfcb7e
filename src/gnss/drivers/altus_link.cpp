// The Altus receiver's correction link: a serial correction port, an external UHF radio, the receiver's
// internal GSM/GPRS modem, SBAS, the handheld's own internet link, or the receiver's internal UHF radio.
//
// The modem sits on the receiver's port COM2. The driver joins the handheld's port with it, drives the modem
// with AT commands, has it open a transparent connection to the caster or server, sends the caster request
// through it, and undoes the join, so that the modem's data flow into the receiver as its correction input.
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/drivers/altus_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"

#include <algorithm>

namespace {

enum CorrectionMode : int {
  kModeSerial = 2,
  kModeRadio = 4,
  kModeModem = 8,
  kModeSbas = 16,
  kModeInternet = 1024,
  kModeInternalUhf = 4096,
};
/// `MobileMode`: what the receiver's modem connects to.
enum MobileMode : int { kMobileNetworkClient = 4, kMobileNtripServer = 16, kMobileNetworkBase = 64 };
/// Radio models with a set-up the driver reaches through the modem port.
enum RadioModel : std::uint32_t { kRadioFirstBinary = 2, kRadioSatel = 8, kRadioLink = 2048, kRadioAdl = 0x2000000 };

constexpr std::uint32_t kFirstModemModels[] = {0x10001, 0x40000001};
constexpr int kFlowHardware = 2;
constexpr int kModemPortBaud = 115200;
constexpr int kEscapePasses = 5;
constexpr int kConnectTimeout = 15;  // s
constexpr int kCasterTimeout = 20;   // s

constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800};

bool HasFirstModem(std::uint32_t model) {
  return std::find(std::begin(kFirstModemModels), std::end(kFirstModemModels), model) != std::end(kFirstModemModels);
}

}  // namespace

int G2Altus::ModemFamilyOfModel() const { return HasFirstModem(m_nModelCode) ? kModemE2 : kModemMip; }

bool G2Altus::LinkValuesFit(bool forMountpoint, const QByteArray& mountpoint) {
  const structProfileG2& p = *m_pProfile;
  const int mode = p.CorrectionMode;
  bool fit = true;
  if (mode == kModeModem || mode == kModeInternet)
    for (const QByteArray* value : {&p.GSMPIN, &p.InternetAPN, &p.InternetUsername, &p.InternetPassword,
                                    &p.NetworkIPAddress, &p.NetworkUsername, &p.NetworkPassword, &p.NTRIPIPAddress,
                                    &p.NTRIPUsername, &p.NTRIPPassword, &p.OrdvikNetIPAddress, &p.OrdvikNetBaseID})
      fit = fit && FitsCommand(*value);
  if (forMountpoint) fit = fit && FitsCommand(mountpoint);
  if (!fit) RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
  return fit;
}

// --- The internal modem ------------------------------------------------------------------------------------

bool G2Altus::EscapeModem() {
  for (int pass = 0; pass < kEscapePasses; ++pass) {
    SleepMs(500);
    if (m_nModemKind == kModemE2) {
      // The escape gets no answer of its own: the "ate0" after it tells whether the modem listens.
      (void)SendCommand("+++", 0, 3, 1, 0);
      if (SendLine("ate0", 1) == 0) return true;
    } else {
      (void)SendCommand("+++", 0, 1, 1, 0);
      (void)SendCommand("\r", 0, 1, 1, 0);
      if (SendCommand("ate0\r", 0, 1, 1, 0) == 0) return true;
    }
  }
  return false;
}

int G2Altus::OpenModemConnection(const QByteArray& host, int port, int tries) {
  if (m_nModemKind == kModemE2) {
    Send("at*e2ipc");
    return Send(Format("at*e2ipo=1,\"%s\",%d", host.constData(), port), kConnectTimeout, tries);
  }
  // Closes a connection left open; with none open the modem answers with an error.
  (void)SendCommand("at+mipclose=1\r", 0, -1, 1, 0);
  const QByteArray open = Format("at+mipodm=1,0,\"%s\",%d,0\r", host.constData(), port);
  return SendCommand(open.constData(), 0, kConnectTimeout, tries, 1000);
}

int G2Altus::SendCasterRequest(const QByteArray& request, int timeoutSeconds, int tries, bool readCaster) {
  if (request.isEmpty()) return 1;
  if (readCaster) SetSourceTableMode(true);
  const int result = SendCommand(request.constData(), int(request.size()), timeoutSeconds, tries, 1000);
  SetSourceTableMode(false);
  return result;
}

int G2Altus::StartModemMobileMode(int kind) {
  const structProfileG2& p = *m_pProfile;
  int r = 0;
  if (p.MobileMode == kMobileNetworkClient) {
    r = OpenModemConnection(p.NetworkIPAddress, p.NetworkPort, 30);
  } else if (p.MobileMode == kMobileNtripServer) {
    r = OpenModemConnection(p.NTRIPIPAddress, p.NTRIPPort, 30);
    if (r == 0) {
      ShowWaitMessage(CLoadStr(text::InitializingNtripServer));
      QByteArray request;
      r += G2Internet::BuildSourceRequest(p.NTRIPUsername.toStdString(), p.NTRIPPassword.toStdString(), request)
               ? SendCasterRequest(request, kConnectTimeout, 1, true)
               : 1;
    }
  } else if (p.MobileMode == kMobileNetworkBase) {
    r = OpenModemConnection(p.OrdvikNetIPAddress, p.OrdvikNetPort, 30);
    QByteArray request;
    bool built = true;
    if (kind == kLinkRover)
      built = Internet().BuildFixedGetRequest(p.OrdvikNetBaseID.toStdString(), request);
    else if (kind == kLinkReference)
      built = Internet().BuildFixedSourceRequest(p.OrdvikNetBaseID.toStdString(), request);
    // The caster's "ICY 200 OK" answers the request: the parser reads it only in source-table mode.
    if (r == 0 && !request.isEmpty()) r += SendCasterRequest(request, kConnectTimeout, 30, true);
    if (!built) r += 1;
  }
  if (r == 0 && p.MobileMode == kMobileNetworkClient) {
    QByteArray login;
    if (!G2Internet::BuildLoginSentence(p.NetworkUsername.toStdString(), p.NetworkPassword.toStdString(), login))
      return 1;
    // The server answers a login with corrections, not with a reply.
    (void)SendCommand(login.constData(), int(login.size()), 0, 1, 0);
    SleepMs(1000);
    (void)SendCommand(login.constData(), int(login.size()), 0, 1, 0);
  }
  return r;
}

int G2Altus::StartModemLink(int kind) {
  const structProfileG2& p = *m_pProfile;
  SetGpioPattern(1);
  SwitchPowerOutput(true);
  SetModemPassThrough(true);
  ShowWaitMessage(CLoadStr(text::StartingModem));
  int r = 0;
  const auto quoted = [](const char* format, const QByteArray& a, const QByteArray& b = {}, const QByteArray& c = {}) {
    return Format(format, a.constData(), b.constData(), c.constData());
  };
  if (HasFirstModem(m_nModelCode)) {
    m_nModemKind = kModemE2;
    if (!EscapeModem()) {
      r = 1;
    } else {
      if (!p.GSMPIN.isEmpty()) Send(quoted("at+cpin=\"%s\"", p.GSMPIN));
      r += Send("at*e2est=2");
      r += Send("at*e2ips=2,8,2,1020,1,64");
      Send("at*e2ipa=0,1");
      r += Send(quoted("at+cgdcont=1,\"ipv4\",\"%s\"", p.InternetAPN));
      r += Send(quoted("at*enad=1,\"GPRS 1\",\"%s\",\"%s\",1", p.InternetUsername, p.InternetPassword));
      if (r == 0) {
        ShowWaitMessage(CLoadStr(text::CheckingSignal));
        if (Send("at+csq", -1, 20, 1000) != 0) {
          RecordWaitError(CLoadStr(text::NoProviderSignal));
          r = 1;
        } else {
          ShowWaitMessage(CLoadStr(text::OpeningMobileData));
          r += Send("at*e2ipa=1,1", kConnectTimeout, 5);
        }
      }
      if (r == 0 && p.MobileMode == kMobileNetworkClient) {
        ShowWaitMessage(CLoadStr(text::ConnectingServer));
        r = StartModemMobileMode(kind);
      }
    }
  } else if (!EscapeModem() || SendCommand("ati7\r", 0, -1, 1, 0) != 0 || m_nModemKind == kModemMipC24) {
    // The second modem family answers "ati7" with its model; the "C24" model can't be driven.
    r = 1;
  } else {
    if (m_nModemKind == kModemMip) {
      // A connection and a call left from before end; with none the modem answers with an error.
      (void)SendCommand("at+mipclose=1\r", 0, -1, 1, 0);
      SleepMs(4000);
      (void)SendCommand("at+mipcall=0\r", 0, -1, 1, 0);
      if (!p.GSMPIN.isEmpty()) {
        // A card unlocked already refuses the PIN: the signal check below tells a modem that did not register.
        const QByteArray pin = quoted("at+cpin=\"%s\"\r", p.GSMPIN);
        (void)SendCommand(pin.constData(), int(pin.size()), -1, 1, 0);
      }
      ShowWaitMessage(CLoadStr(text::CheckingSignal));
      if (SendCommand("at+csq\r", 0, -1, 60, 1000) != 0) {
        RecordWaitError(CLoadStr(text::NoProviderSignal));
        r = 1;
      } else {
        ShowWaitMessage(CLoadStr(text::CreatingWirelessLink));
        const QByteArray call =
            quoted("at+mipcall=1,\"%s\",\"%s\",\"%s\"\r", p.InternetAPN, p.InternetUsername, p.InternetPassword);
        if (SendCommand(call.constData(), int(call.size()), 30, 1, 0) != 0) {
          RecordWaitError(CLoadStr(text::WirelessLinkFailed));
          r = 1;
        }
      }
    }
    if (r == 0) r = StartModemMobileMode(kind);
  }
  // Closing steps: the modem's data go to the receiver's correction input.
  SetModemPassThrough(false);
  if (r != 0)
    SwitchPowerOutput(false);
  else if (p.MobileMode == kMobileNetworkClient && p.NetworkNMEA == 1)
    r = Send("setNMEAOutput, Stream8, COM2, GGA, sec5");
  EditPvtModes(QStringLiteral("RTKFloat+RTKFixed"), QStringLiteral("SBAS"));
  return r;
}

// --- The handheld's internet link --------------------------------------------------------------------------

int G2Altus::StartInternetLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::TestingInternet));
  SwitchPowerOutput(false);
  SetGpioPattern(2);
  EditPvtModes(QStringLiteral("RTKFloat+RTKFixed"), QStringLiteral("SBAS"));
  Send("setNMEAOutput, Stream8, none, none, off");
  G2Internet& link = Internet();
  // Received corrections go out on the handheld's own serial port to the receiver's correction port.
  link.m_nRouting = kRouteOwnPort;
  link.SetSerialSettings(p.InternetDataPort, p.correctionPort.Baud, 8, 1, 0);
  int started = 1;
  if (p.InternetMode == kModeNetworkClient) {
    started = StartNetworkClient(link, p);
  } else if (p.InternetMode == kModeNtripClient) {
    // The caster connection itself is made with the mountpoint.
    ShowWaitMessage(CLoadStr(text::TestingInternet));
    started = DownloadCasterTable(link, p, m_SourceTable);
  } else if (p.InternetMode == kModeNtripServer) {
    ShowWaitMessage(CLoadStr(text::InitializingNtripServer));
    link.SetNtripServer(p.NTRIPIPAddress.constData(), p.NTRIPPort, p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData());
    started = link.Start(kModeNtripServer);
  }
  return started == 1 ? 0 : 1;
}

// --- The link slots ----------------------------------------------------------------------------------------

int G2Altus::StartLink(int kind, void*, double latitude, double longitude, double height, int referenceId) {
  if (!LinkValuesFit(false, {})) {
    m_nLinkState = kLinkNone;
    return 0;
  }
  structProfileG2& p = *m_pProfile;
  const int mode = p.CorrectionMode;
  m_Port.EnableInactivityReport(0);
  StopOutputs();
  if (mode == kModeInternalUhf) {
    // The internal radio sits on port 2 at a fixed rate (in memory only: the settings are not saved).
    p.correctionPort.Port = 2;
    p.correctionPort.Baud = kModemPortBaud;
    p.CorrectionFlow = kFlowHardware;
  } else if (p.correctionPort.Port == 2 && (mode == kModeRadio || mode == kModeModem)) {
    p.correctionPort.Baud = kModemPortBaud;
    p.CorrectionFlow = HasFirstModem(m_nModelCode) ? 0 : kFlowHardware;
    if (m_pHost) m_pHost->SaveSettings();
  }
  int r = Send("setNMEAOutput, Stream8, none, none, off");
  if (p.correctionPort.Port == 0) m_szCorrPort = "COM3";
  if (p.correctionPort.Port == 1 || p.correctionPort.Port == 2) m_szCorrPort = "COM2";
  if (mode == kModeSerial || mode == kModeRadio || mode == kModeModem || mode == kModeInternet ||
      mode == kModeInternalUhf) {
    const int baud = p.correctionPort.Baud;
    if (std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates) || m_szCorrPort.isEmpty()) {
      r = 1;  // the receiver has no such rate
    } else {
      r = Send(Format("setCOMSettings, %s, baud%d, bits8, No, bit1, %s", m_szCorrPort.constData(), baud,
                      p.CorrectionFlow == kFlowHardware ? "RTS|CTS" : "none"));
    }
  }
  if (r == 0) {
    switch (mode) {
      case kModeSerial:
        SwitchPowerOutput(false);
        SetGpioPattern(2);
        EditPvtModes(QStringLiteral("RTKFloat+RTKFixed"), QStringLiteral("SBAS"));
        break;
      case kModeRadio: {
        SwitchPowerOutput(false);
        const auto radio = static_cast<std::uint32_t>(p.RadioModel);
        if (radio == kRadioFirstBinary || radio == kRadioSatel || radio == kRadioAdl)
          SetGpioPattern(2);
        else if (radio == kRadioLink)
          SetGpioPattern(p.correctionPort.Port == 1 ? 2 : p.correctionPort.Port == 2 ? 0 : -1);
        // The radio on COM2 is read or written through the receiver, with COM3 joined to it meanwhile.
        const bool knownRadio =
            radio == kRadioFirstBinary || radio == kRadioSatel || radio == kRadioLink || radio == kRadioAdl;
        if (knownRadio && (kind == kLinkReadRadio || kind == kLinkWriteRadio)) {
          const bool read = kind == kLinkReadRadio;
          ShowWaitMessage(CLoadStr(read ? text::ReadingRadio : text::SendingRadio));
          SetModemPassThrough(true);
          const int done = read ? QueryRadio(int(radio)) : ConfigureRadio(int(radio));
          SetModemPassThrough(false);
          if (done != 1) r = 1;
        }
        EditPvtModes(QStringLiteral("RTKFloat+RTKFixed"), QStringLiteral("SBAS"));
        break;
      }
      case kModeModem:
        r = StartModemLink(kind);
        break;
      case kModeSbas:
        SetGpioPattern(2);
        EditPvtModes(QStringLiteral("SBAS"), {});
        break;
      case kModeInternet:
        r = StartInternetLink();
        break;
      case kModeInternalUhf:
        // The handheld stays joined to the radio for the radio's own set-up tool.
        ShowWaitMessage(CLoadStr(text::AccessingInternalUhf));
        SetGpioPattern(0);
        SetModemPassThrough(true);
        RecordWaitResult(CLoadStr(text::InternalUhfReady));
        break;
      default:
        break;
    }
  }
  if (r == 0 && mode != kModeInternalUhf) {
    if (kind == kLinkRover) {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      if (SetRoverCorrections(p.CorrectionMsg) != 1) r = 1;
    } else if (kind == kLinkReference) {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      if (StartBaseOutput(latitude, longitude, height, referenceId) != 1) r = 1;
    }
  }
  if (mode != kModeInternalUhf) StartOutputs();
  m_Port.EnableInactivityReport(1);
  m_nLinkState = r == 0 ? kLinkStarted : kLinkNone;
  return r == 0 ? 1 : 0;
}

int G2Altus::StopLink() {
  const structProfileG2& p = *m_pProfile;
  StopOutputs();
  Internet().Stop();
  EditPvtModes(QStringLiteral("StandAlone+DGPS"), {});
  int r = 0;
  if (m_nLinkState != kLinkNone && p.CorrectionMode == kModeModem) {
    ShowWaitMessage(CLoadStr(text::ClosingMobileConnection));
    r = Send("setNMEAOutput, Stream8, none, none, off");
    SetModemPassThrough(true);
    if (m_nModemKind == kModemE2 && EscapeModem()) {
      Send("at*e2ipc");
      r = 0;
    } else if ((m_nModemKind == kModemMip || m_nModemKind == kModemMipC24) && EscapeModem()) {
      (void)SendCommand("at+mipclose=1\r", 0, -1, 1, 0);  // the link is given up either way
      r = 0;
    }
    SetModemPassThrough(false);
    SwitchPowerOutput(false);
  }
  {
    const std::lock_guard lock(m_workDataLock);
    m_WorkData.correction.statusText.clear();
    PublishData(0);
  }
  StartOutputs();
  m_nLinkState = kLinkNone;
  return r == 0 ? 1 : 0;
}

int G2Altus::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (!LinkValuesFit(false, {})) return 0;
  StopOutputs();
  bool success = true;
  if (p.CorrectionMode == kModeModem) {
    SetModemPassThrough(true);
    if (m_nModemKind == kModemUnknown) {
      m_nModemKind = ModemFamilyOfModel();
      m_szCorrPort = "COM2";
    }
    if (!EscapeModem()) {
      SetModemPassThrough(false);
      StartOutputs();
      return 0;
    }
    const bool knownFamily = m_nModemKind == kModemE2 || m_nModemKind == kModemMip || m_nModemKind == kModemMipC24;
    const int opened =
        knownFamily ? OpenModemConnection(p.NTRIPIPAddress, p.NTRIPPort, m_nModemKind == kModemE2 ? 30 : 2) : 1;
    success = opened == 0 && SendCasterRequest(G2Internet::BuildSourceTableRequest(), kCasterTimeout, 1, true) == 0;
    SetModemPassThrough(false);
  } else if (p.CorrectionMode == kModeInternet) {
    success = DownloadCasterTable(Internet(), p, m_SourceTable) == 1;
  }
  StartOutputs();
  return success ? 1 : 0;
}

int G2Altus::ConnectMountpoint(const QByteArray& mountpoint, int, int sendGga) {
  const structProfileG2& p = *m_pProfile;
  if (!LinkValuesFit(true, mountpoint)) return 0;
  StopOutputs();
  int r = 0;
  if (p.CorrectionMode == kModeModem) {
    SetModemPassThrough(true);
    const bool knownFamily = m_nModemKind == kModemE2 || m_nModemKind == kModemMip || m_nModemKind == kModemMipC24;
    if (!knownFamily || !EscapeModem()) {
      r = 1;
    } else {
      r = OpenModemConnection(p.NTRIPIPAddress, p.NTRIPPort, 30);
      QByteArray request;
      if (r == 0)
        r = G2Internet::BuildGetRequest(kAuthBasic, mountpoint.toStdString(), p.NTRIPUsername.toStdString(),
                                        p.NTRIPPassword.toStdString(), request)
                ? SendCasterRequest(request, kCasterTimeout, 1, true)
                : 1;
    }
    SetModemPassThrough(false);
    if (r == 0 && sendGga == 1)
      r = Send("setNMEAOutput, Stream8, COM2, GGA, sec5");
    else
      r += Send("setNMEAOutput, Stream8, none, none, off");
  } else if (p.CorrectionMode == kModeInternet) {
    G2Internet& link = Internet();
    link.RemoveAllNtripClients();
    link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3, 1);
    r = link.Start(kModeNtripClient) == 1 ? 0 : 1;
  }
  if (SetRoverCorrections(p.CorrectionMsg) != 1) r += 1;
  StartOutputs();
  return r == 0 ? 1 : 0;
}
