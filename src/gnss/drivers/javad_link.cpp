// The Javad receiver's correction link: a serial correction port, an external or the internal UHF radio,
// the receiver's own GSM/GPRS modem with a raw TCP or an NTRIP connection, or the handheld's internet link;
// the rover's correction formats and the reference's output messages.
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/drivers/javad_driver.h"
#include "gnss/drivers/texts.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

enum CorrectionMode : int { kModeNone = 1, kModeRadio = 4, kModeModem = 8, kModeInternet = 1024 };
enum MobileMode : int { kMobileTcp = 4, kMobileNtrip = 8 };
/// Radio models: external radios on a receiver port, and the receiver's internal UHF modem.
enum RadioModel : int { kRadioFirstBinary = 2, kRadioSatel = 8, kRadioInternalUhf = 8192, kRadioAdl = 0x2000000 };
/// The radio command set of the text commands, which the internal modem speaks away from its own port.
constexpr int kRadioCommandSetText = 2048;
constexpr int kFlowHardware = 2;
constexpr int kInternalModemPort = 2;
constexpr int kModemPollTries = 25;
constexpr int kConnectPollTries = 75;
constexpr int kTcpOffTries = 15;
constexpr int kTcpConnectTries = 30;
constexpr int kSourceTableTimeout = 30;  // s

QByteArray Quoted(const QByteArray& value) { return '"' + value + '"'; }

/// The internal modem's protocol words by number.
constexpr struct {
  int number;
  const char* word;
} kUhfProtocols[] = {{1, "simrx"}, {2, "simtx"}, {7, "trmrx"}, {8, "trmtx"}, {12, "tmorx"}, {13, "tmotx"}};

/// The parameter group of a protocol's own settings: "sim", "trm", "tmo" or "stl"; null for none.
const char* ProtocolGroup(int protocol) {
  if (protocol == 1 || protocol == 2) return "sim";
  if (protocol == 7 || protocol == 8) return "trm";
  if (protocol == 12 || protocol == 13) return "tmo";
  if (protocol == 14 || protocol == 15) return "stl";
  return nullptr;
}

/// A transmit power in mW as the modem's whole dBm, rounded and kept within 15 to 30.
int PowerDbm(unsigned milliwatts) {
  const double dbm = milliwatts > 0 ? 10.0 * std::log10(milliwatts * 0.001) + 30.0 : 15.0;
  return std::clamp(int(std::lround(dbm)), 15, 30);
}

QString ProtocolName(int protocol) {
  for (const auto& p : kUhfProtocols)
    if (p.number == protocol) return QString::fromLatin1(p.word).toUpper();
  return QString::number(protocol);
}

}  // namespace

bool G2Javad::LinkValuesFit(const QByteArray* mountpoint) {
  const structProfileG2& p = *m_pProfile;
  bool fit = true;
  if (p.CorrectionMode == kModeModem || p.CorrectionMode == kModeInternet)
    for (const QByteArray* value :
         {&p.GSMPIN, &p.InternetAPN, &p.InternetUsername, &p.InternetPassword, &p.NetworkIPAddress, &p.NetworkUsername,
          &p.NetworkPassword, &p.NTRIPIPAddress, &p.NTRIPUsername, &p.NTRIPPassword})
      fit = fit && FitsCommand(*value);
  if (mountpoint) fit = fit && FitsCommand(*mountpoint);
  if (!fit) RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
  return fit;
}

// --- Port echo and the internal modem ----------------------------------------------------------------------

int G2Javad::SetPortEcho(bool on, const QByteArray& letter) {
  const char* port = letter.constData();
  if (!on) {
    // The escape word set when the echo began ends the pass-through.
    SendQuit();
    Send("%ack%set,/par/cur/term/imode,cmd");
    Send(Format("%%ack%%set,/par/dev/ser/%s/echo,/dev/null", port));
    Send(Format("%%ack%%set,/par/dev/ser/%s/imode,cmd", port));
    return 0;
  }
  int sum = Send(Format("%%ack%%set,/par/dev/ser/%s/echo,/cur/term", port));
  sum += Send(Format("%%ack%%set,/par/dev/ser/%s/imode,echo", port));
  sum += Send("%ack%set,/par/cur/term/eoff,QUIT");
  sum += Send("%ack%set,/par/cur/term/echo,/dev/null");
  sum += Send("%ack%set,/par/cur/term/imode,echo");
  sum += Send(Format("%%ack%%set,/par/cur/term/echo,/dev/ser/%s", port));
  return sum;
}

int G2Javad::SetModemUhf(bool on) {
  if (!on) {
    Send("%ack%set,/par/modem/c/mode,off");
    return Send("%req-off%print,/par/modem/c/state:on", -1, kModemPollTries);
  }
  if (Send("%req-ready%print,/par/modem/c/state:on") == 0) return 0;
  Send("%ack%set,/par/modem/c/mode,off");
  int sum = Send("%req-off%print,/par/modem/c/state:on", -1, kModemPollTries);
  Send("%ack%set,/par/modem/c/mode,uhf");
  sum += Send("%req-ready%print,/par/modem/c/state:on", -1, kModemPollTries);
  return sum;
}

int G2Javad::ReadUhfModem() {
  BeginRadioQuery(m_uhf);
  int errors = 0;
  for (const char* item : {"freq", "pwr", "prot"})
    if (Send(Format("%%req%%print,/par/modem/c/uhf/link/%s:on", item)) != 0) ++errors;
  const char* group = ProtocolGroup(RadioQuery().protocol);
  if (group && std::string_view(group) != "stl" &&
      Send(Format("%%req%%print,/par/modem/c/uhf/link/protst/%s/scr:on", group)) != 0)
    ++errors;
  if (group && Send(Format("%%req%%print,/par/modem/c/uhf/link/protst/%s/space:on", group)) != 0) ++errors;
  const UhfSettings read = EndRadioQuery();
  m_uhf = read;
  PublishUhfSettings(read);
  return errors;
}

int G2Javad::WriteUhfModem(const UhfSettings& settings) {
  int errors = Send(Format("%%ack%%set,/par/modem/c/uhf/link/freq,%.0f", settings.frequency));
  errors += Send(Format("%%ack%%set,/par/modem/c/uhf/link/pwr,%d", PowerDbm(settings.power)));
  for (const auto& p : kUhfProtocols)
    if (p.number == settings.protocol) errors += Send(Format("%%ack%%set,/par/modem/c/uhf/link/prot,%s", p.word));
  const char* group = ProtocolGroup(settings.protocol);
  if (group && std::string_view(group) != "stl")
    errors += Send(Format("%%ack%%set,/par/modem/c/uhf/link/protst/%s/scr,%d", group, settings.scrambling));
  if (group)
    errors += Send(Format("%%ack%%set,/par/modem/c/uhf/link/protst/%s/space,%d", group, settings.channelSpacing));
  if (errors == 0) m_uhf = settings;
  return errors;
}

void G2Javad::PublishUhfSettings(const UhfSettings& settings) {
  G2DataRadioConfig& radio = m_RadioConfig;
  radio.Clear();
  radio.radioKind = kRadioInternalUhf;
  radio.frequency = settings.frequency;
  radio.scrambling = settings.scrambling;
  radio.powerMilliwatt = int(settings.power);
  for (int n = 0; n < settings.protocolCount && n < int(settings.protocolValues.size()); ++n) {
    const int value = settings.protocolValues[std::size_t(n)];
    radio.AddProtocol(value, ProtocolName(value), value == settings.protocol ? 1 : 0);
  }
  // The modem's power steps in whole dBm between its limits, offered in mW.
  for (int dbm = PowerDbm(unsigned(std::max(settings.minPower, 1))); dbm <= PowerDbm(unsigned(settings.maxPower));
       ++dbm) {
    const int milliwatts = int(std::pow(10.0, (dbm - 30) * 0.1) * 1000.0 + 0.5);
    radio.AddPower(milliwatts, QStringLiteral("%1 mW").arg(milliwatts), PowerDbm(settings.power) == dbm ? 1 : 0);
  }
  if (settings.channelSpacing > 0)
    radio.AddBandwidth(settings.channelSpacing, QStringLiteral("%1 kHz").arg(settings.channelSpacing * 0.001), 1);
}

G2Javad::UhfSettings G2Javad::UhfSettingsOfDialog() const {
  UhfSettings settings = m_uhf;
  const G2DataRadioConfig& radio = m_RadioConfig;
  if (radio.frequency > 0) settings.frequency = radio.frequency;
  settings.scrambling = radio.scrambling;
  if (const int power = radio.GetSelectedPower(); power > 0) settings.power = unsigned(power);
  if (const int protocol = radio.GetSelectedProtocol(); protocol >= 0) settings.protocol = protocol;
  if (const int spacing = radio.GetSelectedBandwidth(); spacing > 0) settings.channelSpacing = spacing;
  return settings;
}

// --- The receiver's modem and the handheld's internet link ------------------------------------------------

int G2Javad::StartModemLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::StartingModem));
  m_szRoverInputPort = "dev/tcpcl/a";
  Send("%ack%set,/par/net/tcpcl/mode,off");
  Send("%ack%set,/par/modem/c/type,gsm");
  Send("%ack%set,/par/net/ppp/gprs/user," + p.InternetUsername);
  Send("%ack%set,/par/net/ppp/gprs/passwd," + p.InternetPassword);
  Send("%ack%set,/par/net/ppp/gprs/pdp/apn," + p.InternetAPN);
  if (!p.GSMPIN.isEmpty()) Send("%ack%set,/par/modem/c/pin," + Quoted(p.GSMPIN));
  int errors = 0;
  if (Send("%req-connect%print,/par/modem/c/state:on") != 0) {
    Send("%ack%set,/par/modem/c/mode,off");
    errors += Send("%req-off%print,/par/modem/c/state:on", -1, kModemPollTries) != 0 ? 1 : 0;
    Send("%ack%set,/par/modem/c/mode,gprs");
    errors += Send("%req-connect%print,/par/modem/c/state:on", -1, kConnectPollTries) != 0 ? 1 : 0;
  }
  Send("%req%print,/par/modem/c/err:on");
  if (errors != 0) return errors;
  if (p.MobileMode == kMobileTcp) {
    Send("%ack%set,/par/net/tcpcl/mode,off");
    errors = Send("%req-off%print,/par/net/tcpcl/state:on", -1, kTcpOffTries) != 0 ? 1 : 0;
    Send("%ack%set,/par/net/tcpcl/rcv/addr," + p.NetworkIPAddress);
    Send(Format("%%ack%%set,/par/net/tcpcl/rcv/port,%d", int(p.NetworkPort)));
    Send("%ack%set,/par/net/tcpcl/rcv/login,\"\"");
    Send("%ack%set,/par/net/tcpcl/rcv/passwd,\"\"");
    Send("%ack%set,/par/net/tcpcl/rcv/raw,on");
    ShowWaitMessage(CLoadStr(text::ConnectingServer));
    Send("%ack%set,/par/net/tcpcl/mode,rcv");
    errors += Send("%req-connected%print,/par/net/tcpcl/state:on", -1, kTcpConnectTries) != 0 ? 1 : 0;
  } else if (p.MobileMode == kMobileNtrip) {
    Send("%ack%set,/par/net/tcpcl/mode,off");
    errors = Send("%req-off%print,/par/net/tcpcl/state:on", -1, kTcpOffTries) != 0 ? 1 : 0;
    Send("%ack%set,/par/net/tcpcl/ntrip/name,\"\"");
    Send("%ack%set,/par/net/tcpcl/ntrip/addr," + p.NTRIPIPAddress);
    Send(Format("%%ack%%set,/par/net/tcpcl/ntrip/port,%d", int(p.NTRIPPort)));
    Send("%ack%set,/par/net/tcpcl/ntrip/user," + Quoted(p.NTRIPUsername));
    Send("%ack%set,/par/net/tcpcl/ntrip/passwd," + Quoted(p.NTRIPPassword));
    // The mountpoint is chosen later, from the caster's table.
    Send("%ack%set,/par/net/tcpcl/ntrip/mountpt,\"\"");
  }
  Send("%req%print,/par/net/tcpcl/error:on");
  return errors;
}

int G2Javad::StartInternetLink() {
  const structProfileG2& p = *m_pProfile;
  G2Internet& link = Internet();
  // Received corrections go out on the handheld's own serial port to the receiver's correction port.
  link.m_nRouting = kRouteOwnPort;
  link.SetSerialSettings(p.InternetDataPort, p.correctionPort.Baud, 8, 1, 0);
  if (p.InternetMode == kModeNetworkClient) {
    return StartNetworkClient(link, p) == 1 ? 0 : 1;
  }
  if (p.InternetMode == kModeNtripClient) {
    ShowWaitMessage(CLoadStr(text::TestingInternet));
    return DownloadCasterTable(link, p, m_SourceTable) == 1 ? 0 : 1;
  }
  return 0;
}

// --- The link slots ----------------------------------------------------------------------------------------

int G2Javad::StartLink(int kind, void*, double latitude, double longitude, double height, int referenceId) {
  if (!LinkValuesFit(nullptr)) {
    m_nLinkState = kLinkNone;
    return 0;
  }
  const structProfileG2& p = *m_pProfile;
  StopOutputs();
  m_Port.EnableInactivityReport(0);
  int errors = 0;
  bool setUpEnds = false;  // the rover or reference set-up is skipped
  if (p.CorrectionMode != kModeNone) {
    const int port = p.correctionPort.Port;
    m_szCorrectionPort = port == 1 ? "dev/ser/b" : port == kInternalModemPort ? "dev/ser/d" : "dev/ser/a";
    m_szRoverInputPort = m_szCorrectionPort;
    const QByteArray letter = m_szCorrectionPort.right(1);
    if (port != kInternalModemPort) {
      const char* path = m_szCorrectionPort.constData();
      const int parity = p.correctionPort.Parity;
      const char* parityWord = parity == 1 ? "odd" : parity == 2 ? "even" : "N";
      for (const QByteArray& command :
           {Format("%%ack%%set,/par/%s/rate,%d", path, p.correctionPort.Baud),
            Format("%%ack%%set,/par/%s/bits,%d", path, p.correctionPort.DataBits),
            Format("%%ack%%set,/par/%s/stops,%d", path, p.correctionPort.StopBits),
            Format("%%ack%%set,/par/%s/parity,%s", path, parityWord),
            Format("%%ack%%set,/par/%s/rtscts,%s", path, p.CorrectionFlow == kFlowHardware ? "on" : "off")})
        if (Send(command) != 0) ++errors;
    }
    if (p.CorrectionMode == kModeRadio) {
      if (errors != 0) {
        setUpEnds = true;
      } else if (p.RadioModel == kRadioInternalUhf && port == kInternalModemPort) {
        if (kind == kLinkReadRadio) {
          ShowWaitMessage(CLoadStr(text::ReadingRadio));
          errors += ReadUhfModem();
        } else if (kind == kLinkWriteRadio) {
          ShowWaitMessage(CLoadStr(text::SendingRadio));
          SetModemUhf(false);
          // A refused setting fails the write.
          errors += WriteUhfModem(UhfSettingsOfDialog());
          setUpEnds = true;
        } else {
          ShowWaitMessage(CLoadStr(text::SettingUpInternalRadio));
          SetModemUhf(true);
        }
      } else if (p.RadioModel == kRadioFirstBinary || p.RadioModel == kRadioSatel || p.RadioModel == kRadioAdl ||
                 p.RadioModel == kRadioInternalUhf) {
        // An external radio on the receiver's port, reached through the receiver's echo and read or written
        // in the command set of its model; the internal modem on another port speaks the text commands.
        const bool echoed = SetPortEcho(true, letter) == 0;
        if (kind == kLinkReadRadio || kind == kLinkWriteRadio) {
          const bool read = kind == kLinkReadRadio;
          ShowWaitMessage(CLoadStr(read ? text::ReadingRadio : text::SendingRadio));
          const int radio = p.RadioModel == kRadioInternalUhf ? kRadioCommandSetText : int(p.RadioModel);
          if (!echoed || (read ? QueryRadio(radio) : ConfigureRadio(radio)) != 1) ++errors;
        }
        SetPortEcho(false, letter);
      }
    } else if (p.CorrectionMode == kModeModem) {
      errors += StartModemLink();
      if (errors != 0) setUpEnds = true;
    } else if (p.CorrectionMode == kModeInternet) {
      errors += StartInternetLink();
    }
  }
  if (errors == 0 && !setUpEnds) {
    if (kind == kLinkRover) {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      if (SetRoverCorrections(p.CorrectionMsg) != 1) errors = 1;
    } else if (kind == kLinkReference) {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      if (StartBaseOutput(latitude, longitude, height, referenceId) != 1) errors = 1;
    }
  }
  StartOutputs();
  m_Port.EnableInactivityReport(1);
  // Also after a failure: the configuration task then stops the link, which resets the state.
  m_nLinkState = kLinkStarted;
  return errors == 0 ? 1 : 0;
}

int G2Javad::StopLink() {
  Internet().Stop();
  SetModemUhf(false);
  m_nLinkState = kLinkNone;
  return 1;
}

int G2Javad::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode == kModeModem) {
    StopOutputs();
    const int state = Send("%req-connect%print,/par/modem/c/state:on");
    int table = 2;
    if (state == 0) {
      // The table's lines come as replies; its end line answers the request.
      table = Send("%req%print,/par/net/tcpcl/ntrip/table:on", kSourceTableTimeout);
      Send("%req%print,/par/net/tcpcl/error:on");
    }
    StartOutputs();
    return state == 0 && table == 0 ? 1 : 0;
  }
  if (p.CorrectionMode == kModeInternet) {
    if (!LinkValuesFit(nullptr)) return 0;
    return DownloadCasterTable(Internet(), p, m_SourceTable) == 1 ? 1 : 0;
  }
  return 1;
}

int G2Javad::ConnectMountpoint(const QByteArray& mountpoint, int, int sendPosition) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode != kModeModem && p.CorrectionMode != kModeInternet) return 1;
  if (!LinkValuesFit(&mountpoint)) return 0;
  if (p.CorrectionMode == kModeInternet) {
    G2Internet& link = Internet();
    link.RemoveAllNtripClients();
    link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData(), sendPosition, 1.0, kAuthBasic, 3, 1);
    if (link.Start(kModeNtripClient) != 1) return 0;
    SetRoverCorrections(p.CorrectionMsg);
    return 1;
  }
  StopOutputs();
  Send("%ack%set,/par/net/tcpcl/mode,off");
  const int off = Send("%req-off%print,/par/net/tcpcl/state:on", -1, kTcpOffTries);
  int connected = 0;
  if (!mountpoint.isEmpty()) {
    Send(sendPosition == 1 ? "%ack%set,/par/net/tcpcl/ntrip/nmea,10" : "%ack%set,/par/net/tcpcl/ntrip/nmea,-1");
    Send("%ack%set,/par/net/tcpcl/ntrip/mountpt," + mountpoint);
    Send("%ack%set,/par/net/tcpcl/mode,ntrip");
    connected = Send("%req-connected%print,/par/net/tcpcl/state:on", -1, kTcpConnectTries);
    if (off == 0 && connected == 0) SetRoverCorrections(p.CorrectionMsg);
  }
  Send("%req%print,/par/net/tcpcl/error:on");
  StartOutputs();
  return off == 0 && connected == 0 ? 1 : 0;
}

// --- Correction formats and the base output ----------------------------------------------------------------

int G2Javad::SetRoverCorrections(int format) {
  int counted = Send("%ack%set,/par/base/mode/,off");
  if (format == -1 || m_szRoverInputPort.isEmpty()) return counted == 0 ? 1 : 0;
  for (const char* command : {"%ack%set,/par/rtcm/rover/ver,v2.3",   "%ack%set,/par/rtcm/rover/locdtm,off",
                              "%ack%set,/par/rtcm/rover/usenm,on",   "%ack%set,/par/rtcm/rover/seqnum,on",
                              "%ack%set,/par/rtcm/rover/mmi,off",    "%ack%set,/par/rtcm/rover/full,def",
                              "%ack%set,/par/cmr/rover/glo/type,3",  "%ack%set,/par/pos/sp/meas,ca",
                              "%ack%set,/par/pos/cd/maxage,10",      "%ack%set,/par/pos/cd/port,any",
                              "%ack%set,/par/pos/cd/src/mode,any",   "%ack%set,/par/pos/pd/mode,extrap",
                              "%ack%set,/par/pos/pd/port,any",       "%ack%set,/par/pos/pd/aflevel,medium",
                              "%ack%set,/par/pos/pd/fixpos,off",     "%ack%set,/par/pos/pd/meas/ca,on",
                              "%ack%set,/par/pos/pd/meas/p1,on",     "%ack%set,/par/pos/pd/meas/p2,on",
                              "%ack%set,/par/pos/pd/scale,1",        "%ack%set,/par/pos/pd/period,1",
                              "%ack%set,/par/pos/pd/ion,on",         "%ack%set,/par/pos/pd/ionr,4000",
                              "%ack%set,/par/pos/pd/mem,0.9995",     "%ack%set,/par/pos/pd/si,{off,off}",
                              "%ack%set,/par/pos/pd/se,on",          "%ack%set,/par/pos/pd/check,17",
                              "%ack%set,/par/pos/pd/minsat,4",       "%ack%set,/par/pos/pd/dyn,1",
                              "%ack%set,/par/pos/pd/env,open",       "%ack%set,/par/pos/pd/ionf,4.0",
                              "%ack%set,/par/pos/pd/ref/clean,on",   "%ack%set,/par/pos/pd/ref/keep,off",
                              "%ack%set,/par/pos/mode/sp,on",        "%ack%set,/par/pos/mode/cd,on",
                              "%ack%set,/par/pos/mode/pf,on",        "%ack%set,/par/dev/ser/a/imode,cmd",
                              "%ack%set,/par/dev/ser/b/imode,cmd",   "%ack%set,/par/dev/ser/d/imode,none",
                              "%ack%set,/par/dev/tcpcl/a/imode,none"})
    Send(command);
  const char* input = nullptr;
  switch (format) {
    case 0:
      counted += Send("%ack%set,/par/rover/mode/,off");
      break;
    case 1:
      input = "rtcm";
      break;
    case 2:
      input = "rtcm3";
      break;
    case 4:
    case 8:
      input = "cmr";
      break;
    case 32:
      input = "jps";
      break;
    default:
      break;
  }
  if (input) Send(Format("%%ack%%set,/par/%s/imode,%s", m_szRoverInputPort.constData(), input));
  return counted == 0 ? 1 : 0;
}

int G2Javad::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  const structProfileG2& p = *m_pProfile;
  int counted = Send("%ack%set,/par/rover/mode/,off");
  counted += Send("%ack%set,/par/base/mode/,off");
  const char* port = m_szCorrectionPort.constData();
  Send(Format("%%ack%%dm,%s", port));
  for (const char* command :
       {"%ack%set,/par/rtcm/base/ver,v2.3", "%ack%set,/par/rtcm/base/locdtm,off", "%ack%set,/par/rtcm/base/sys,{on,on}",
        "%ack%set,/par/rtcm/base/svm,0", "%ack%set,/par/rtcm/base/health,good", "%ack%set,/par/rtcm/base/meas/ca,on",
        "%ack%set,/par/rtcm/base/meas/p1,off", "%ack%set,/par/rtcm/base/meas/p2,off",
        "%ack%set,/par/cmr/base/motion,unknown", "%ack%set,/par/cmr/base/meas/p2,on",
        "%ack%set,/par/cmr/base/pcode,off", "%ack%set,/par/cmr/base/glo/type,3", "%ack%set,/par/ref/avg/mode,off"})
    Send(command);
  Send(Format("%%ack%%set,/par/rtcm/base/stid,%d", referenceId));
  Send(Format("%%ack%%set,/par/cmr/base/desc,{\"%d\",\"%d\",\"%d\"}", referenceId, referenceId, referenceId));
  Send(Format("%%ack%%set,/par/cmr/base/stid,%d", referenceId));

  const DegreesSplit lat = CSurveyUtility::SplitDegrees(std::abs(latitude), 6, true);
  const DegreesSplit lon = CSurveyUtility::SplitDegrees(std::abs(longitude), 6, true);
  const char north = latitude < 0 ? 'S' : 'N', east = longitude < 0 ? 'W' : 'E';
  const double phaseHeight = height + AntennaHeight(1);
  // The receiver's reference point is its phase centre: the mark raised by the antenna height.
  for (const char* path :
       {"/par/ref/pos/gps/geo", "/par/ref/pos/glo/geo", "/par/ref/arp/gps/geo", "/par/ref/arp/glo/geo"}) {
    const int sent =
        Send(Format("%%ack%%set,%s,{W84,%c%.0lfd%.0lfm%08.5lfs,%c%.0lfd%.0lfm%08.5lfs,%+.3lf}", path, north,
                    lat.degrees, lat.minutes, lat.seconds, east, lon.degrees, lon.minutes, lon.seconds, phaseHeight));
    // A refused reference position fails the base; the other three stay uncounted.
    if (std::string_view(path) == "/par/ref/pos/gps/geo") counted += sent;
  }

  QByteArray messages;
  switch (p.CorrectionMsg) {
    case 1:
      messages = p.CorrectionMsgRTCM == 1   ? "/msg/rtcm{/18:1,/19:1,/22:15,/3:15}"
                 : p.CorrectionMsgRTCM == 2 ? "/msg/rtcm{/1:1,/31:1,/3:15}"
                 : p.CorrectionMsgRTCM == 4 ? "/msg/rtcm{/18:1,/19:1,/22:15,/3:15,/1:1,/31:1}"
                                            : "";
      break;
    case 2:
      messages = "/msg/rtcm3{/1004:1,/1012:1,/1006:10,/1008:10}";
      break;
    case 4:
      messages = "/msg/cmr{/10:1,/0:1,/1:10}";
      break;
    case 8:
      messages = "/msg/cmr{/10:1,/0:1,/9:1}";
      break;
    case 32:
      messages = "/msg/rtk/jps/max";
      break;
    default:
      break;
  }
  if (messages.isEmpty()) return counted == 0 ? 1 : 0;
  const int output = Send(Format("%%ack%%em,/%s,", port) + messages);
  return counted == 0 && output == 0 ? 1 : 0;
}

int G2Javad::QueryBasePosition(double& latitude, double& longitude, double& height) {
  if (Send("%req%print,/par/base/mode:on") != 0 || m_bBaseMode != 1) return 0;
  if (Send("%req%print,/par/ref/pos/gps/geo:on") != 0) return 0;
  const std::lock_guard lock(m_workDataLock);
  latitude = m_BasePosition.latitude;
  longitude = m_BasePosition.longitude;
  height = m_BasePosition.height;
  return 1;
}

int G2Javad::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kRoleReference) return 0;
  const int mode = m_pProfile->CorrectionMode;
  return mode == kModeRadio || mode == kModeInternet ? 111 : 127;
}
