// The newer Hemisphere receiver's correction link: the receiver's correction source by the profile's
// correction mode (none, a device on another port, the internal UHF radio, the internal GSM modem as NTRIP
// client or direct connection, SBAS, L-band, the handheld's internet link), the rover's correction input,
// the reference station's output, and the radio's power and settings behind the internal port C.
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace {

enum CorrectionModes : int {
  kNone = 1,
  kSerial = 2,
  kRadio = 4,
  kModem = 8,
  kSbas = 16,
  kLBand = 32,
  kInternet = 1024,
};
constexpr int kInternalRadio = 0x400000;
constexpr int kMobileDirect = 4;
constexpr int kRadioTimeout = 10;        // s
constexpr int kSourceTableTimeout = 45;  // s
constexpr int kRadioBootTries = 40;

QByteArray Line(const std::string& text) { return QByteArray::fromStdString(text); }

/// The receiver's word of a correction format; null for a format it has none for.
const char* FormatWord(int format) {
  switch (format) {
    case 0:
      return "";
    case 1:
      return "RTCM";
    case 2:
      return "RTCM3";
    case 4:
    case 8:
      return "CMR";
    case 1024:
      return "ROX";
    default:
      return nullptr;
  }
}

/// ",user,password" when a user is given.
QByteArray Credentials(const QByteArray& user, const QByteArray& password) {
  return user.isEmpty() ? QByteArray() : "," + user + "," + password;
}

}  // namespace

QByteArray G2Hemisphere2::CorrectionPortName() const {
  const int port = m_pProfile->correctionPort.Port;
  if (!m_pConfig || port < 0 || port >= int(m_pConfig->m_Model.portNames.size())) return {};
  return m_pConfig->m_Model.portNames[std::size_t(port)].toLatin1();
}

int G2Hemisphere2::SwitchToCorrectionPort() {
  const QByteArray name = CorrectionPortName();
  if (name.isEmpty() || !FitsCommand(name) || name == m_szThisPort) return 0;
  int sum = SendLine("$JDIFF," + name);
  if (!name.startsWith("BT"))
    sum += SendLine("$JBAUD," + QByteArray::number(m_pProfile->correctionPort.Baud) + "," + name);
  return sum;
}

int G2Hemisphere2::SendCommonRtkInput(bool waitForIncludes) {
  const int wait = waitForIncludes ? -1 : 0;
  int sum = SendLine("$JDIFFX,INCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR", wait);
  sum += SendLine("$JDIFFX,EXCLUDE,OMNIHP,OMNIVBS,SBAS", wait);
  return waitForIncludes ? sum : 0;
}

int G2Hemisphere2::WaitForGsm(const QByteArray& command, bool ntrip) {
  m_nGsmStatus3 = m_nGsmStatus5 = m_nGsmStatus6 = -1;
  int failed = SendLine("$JRELAY,PORTC,$GSM,STATUS");
  const int before = m_nGsmStatus3;
  failed += SendLine(command);
  SleepMs(1000);
  if (failed) return 1;
  for (int tries = before < 13 ? 40 : 20; tries > 0; --tries) {
    (void)SendLine("$JRELAY,PORTC,$GSM,STATUS");  // the state it reports is read below
    if (m_nGsmStatus3 == 24 && (!ntrip || m_nGsmStatus5 == 8)) return 0;
    if (ntrip && m_nGsmStatus6 != 0) return 1;  // the modem reports an error
    if (tries > 1) SleepMs(1000);
  }
  return 1;
}

int G2Hemisphere2::SetUhfRadioPower(bool on) {
  (void)SendLine("$JRELAY,PORTC,$POWERSTATE");  // the receiver reports the power states
  if (!on) {
    const int result = SendLine("$JRELAY,PORTC,$POWERSTATE,UHFRADIO,OFF");
    SleepMs(1000);
    return result;
  }
  (void)SendLine("$JRELAY,PORTC,$POWERSTATE,UHFRADIO,ON", 0);
  SleepMs(2000);
  // The radio answers once it has booted.
  return SendLine("$JRELAY,PORTC,$JRADIO,VERSION", 2, kRadioBootTries, 0) == 0 ? 0 : 1;
}

int G2Hemisphere2::ReadUhfRadio(structRadioSettings* settings) {
  {
    const std::lock_guard lock(m_radioLock);
    m_radioReply = settings ? *settings : structRadioSettings{};
    m_radioQueryRuns = settings != nullptr;
  }
  int sum = 0;
  for (const char* query : {"VERSION", "MODES", "POWER", "FREQUENCY"})
    sum += SendLine(QByteArray("$JRELAY,PORTC,$JRADIO,") + query, kRadioTimeout);
  const std::lock_guard lock(m_radioLock);
  m_radioQueryRuns = false;
  if (settings) *settings = m_radioReply;
  return sum;
}

int G2Hemisphere2::WriteUhfRadio(const structRadioSettings& settings) {
  int sum = 0;
  if (settings.power > 0) {
    // To the nearest dBm, so that a power read and written back stays the same.
    const int dbm = std::clamp(int(std::lround(10 * std::log10(settings.power / 1000.0) + 30)), 20, 30);
    sum += SendLine("$JRELAY,PORTC,$JRADIO,POWER," + QByteArray::number(dbm), kRadioTimeout);
  }
  if (settings.band == 400) {
    // The radio reports MHz; a frequency chosen from the page's list is in Hz.
    const double megahertz = settings.frequency > 10000 ? settings.frequency * 0.000001 : settings.frequency;
    sum +=
        SendLine(Line(Sprintf("$JRELAY,PORTC,$JRADIO,FREQUENCY,%.6f.%.1f", megahertz, settings.channelSpacing * 0.001)),
                 kRadioTimeout);
  } else if (settings.band == 900) {
    sum += SendLine("$JRELAY,PORTC,$JRADIO,CHANNEL," + QByteArray::number(settings.channel), kRadioTimeout);
  }
  return sum;
}

int G2Hemisphere2::SetUpCorrectionSource(int kind, void* argument) {
  const structProfileG2& p = *m_pProfile;
  auto* settings = static_cast<structRadioSettings*>(argument);
  switch (p.CorrectionMode) {
    case kNone:
      return SendLine("$JDIFF,NONE");
    case kSerial: {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      int sum = SendCommonRtkInput(true);
      sum += SendLine("$JHP,MODE,IGNORECONV,YES");
      sum += SendLine("$JHP,LIMIT,0.0");
      return sum + SwitchToCorrectionPort();
    }
    case kRadio: {
      if (p.RadioModel != kInternalRadio) return 0;
      if (kind == kLinkReadRadio || kind == kLinkWriteRadio) {
        ShowWaitMessage(CLoadStr(text::SettingUpInternalRadio));
        if (SetUhfRadioPower(true) != 0) return 1;
        if (kind == kLinkWriteRadio) {
          if (!settings) return 0;
          ShowWaitMessage(CLoadStr(text::SendingRadio));
          return WriteUhfRadio(*settings);
        }
        ShowWaitMessage(CLoadStr(text::ReadingReceiverRadio));
        return ReadUhfRadio(settings);
      }
      SendCommonRtkInput(false);
      int sum = SendLine("$JHP,MODE,IGNORECONV,YES");
      sum += SendLine("$JHP,LIMIT,0.0");
      sum += SendLine("$JDIFF,RTK");
      ShowWaitMessage(CLoadStr(text::SettingUpInternalRadio));
      return sum + SetUhfRadioPower(true);
    }
    case kModem: {
      const bool direct = p.MobileMode == kMobileDirect;
      if (!FitsCommand(p.InternetAPN) || !FitsCommand(p.InternetUsername) || !FitsCommand(p.InternetPassword) ||
          (direct &&
           (!FitsCommand(p.NetworkIPAddress) || !FitsCommand(p.NetworkUsername) || !FitsCommand(p.NetworkPassword)))) {
        RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
        return 1;
      }
      ShowWaitMessage(CLoadStr(text::OpeningMobileData));
      SendCommonRtkInput(false);
      int sum = SendLine("$JRELAY,PORTC,$POWERSTATE,GSM,ON");
      SleepMs(2000);
      sum += SendLine("$JRELAY,PORTC,$APNCFG," + p.InternetAPN + Credentials(p.InternetUsername, p.InternetPassword));
      if (sum != 0 || !direct) return sum;
      ShowWaitMessage(CLoadStr(text::OpeningServerConnection));
      if (WaitForGsm("$JRELAY,PORTC,$GSMCFG,DIRECT," + p.NetworkIPAddress + "," + QByteArray::number(p.NetworkPort) +
                         Credentials(p.NetworkUsername, p.NetworkPassword),
                     false) != 0)
        return 1;
      return SetRoverCorrections(p.CorrectionMsg) == 1 ? 0 : 1;
    }
    case kSbas: {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      int sum = SendLine("$JDIFFX,INCLUDE,SBAS");
      sum += SendLine("$JDIFFX,EXCLUDE,OMNIHP,OMNIVBS,RTCM3,RTCM2,EDIF,ROX,DFX,CMR");
      return sum + SendLine("$JDIFF,WAAS");
    }
    case kLBand: {
      if (kind == kLinkReadRadio) {
        ShowWaitMessage(CLoadStr(text::ReadingLBand));
        if (!settings) return 0;
        int sum = SendLine("$JLBEAM");
        sum += SendLine("$JFREQ");
        G2Data published;
        if (GetData(published)) {
          settings->frequency = published.lband.frequency;
          settings->linkRate = published.lband.baudRate;
        }
        return sum;
      }
      if (kind == kLinkWriteRadio) {
        ShowWaitMessage(CLoadStr(text::SendingLBand));
        if (!settings) return 0;
        // A frequency of 0 leaves the choice of the beam to the receiver.
        if (std::trunc(settings->frequency) == 0) return SendLine("$JFREQ,0");
        return SendLine(Line(Sprintf("$JFREQ,%.1f,%d", settings->frequency * 0.001, settings->linkRate)));
      }
      ShowWaitMessage(CLoadStr(text::StartingLBand));
      int sum = SendLine("$JBOOT,OMNI");
      const QByteArray includeCommand = "$JDIFFX,INCLUDE";
      QByteArray include = includeCommand, exclude = "$JDIFFX,EXCLUDE,RTCM3,RTCM2,EDIF,ROX,DFX,CMR,SBAS";
      (p.OmniStarMode & 2 ? include : exclude) += ",OMNIVBS";
      (p.OmniStarMode & 4 ? include : exclude) += ",OMNIHP";
      if (include != includeCommand) sum += SendLine(include);
      sum += SendLine(exclude);
      sum += SendLine("$JHP,MODE,IGNORECONV,NO");
      sum += SendLine("$JHP,LIMIT,0.0");
      sum += SendLine("$JDIFF,LBAND");
      sum += SendLine("$JHP,MODE,AUTOSEED,YES");
      return sum;
    }
    case kInternet: {
      ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
      SendCommonRtkInput(false);
      int sum = SendLine("$JHP,MODE,IGNORECONV,YES");
      sum += SendLine("$JHP,LIMIT,0.0");
      sum += SendLine("$JDIFF,RTK");
      ShowWaitMessage(CLoadStr(text::StartingInternet));
      G2Internet& link = Internet();
      if (p.InternetDataPort != 0) {
        // Corrections go out to the receiver on a port of their own.
        link.m_nRouting = kRouteOwnPort;
        link.SetSerialSettings(p.InternetDataPort, p.correctionPort.Baud, 8, 1, 0);
        sum += SwitchToCorrectionPort();
      } else {
        sum += SendLine("$JDIFF,THIS");
        link.m_nRouting = m_nModelCode == kForwardingModel ? kRouteForward : kRouteReceiverPort;
      }
      int started = 1;
      if (p.InternetMode == kModeNetworkClient) {
        started = StartNetworkClient(link, p);
      } else if (p.InternetMode == kModeNtripClient) {
        started = DownloadCasterTable(link, p, m_SourceTable);
      }
      return sum + (started == 1 ? 0 : 1);
    }
    default:
      return 0;
  }
}

int G2Hemisphere2::StartLink(int kind, void* argument, double latitude, double longitude, double height,
                             int referenceId) {
  const structProfileG2& p = *m_pProfile;
  StopOutputs();
  m_nLinkState = kLinkNone;
  int failed = SetUpCorrectionSource(kind, argument);
  if (failed == 0 && kind == kLinkRover) {
    ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
    if (SetRoverCorrections(p.CorrectionMsg) != 1) ++failed;
    // One GGA a minute tells the device on the correction port where the rover is.
    if (p.CorrectionMode == kSerial &&
        SendLine(Line(Sprintf("$JASC,GPGGA,%.3f,%s", 1.0 / 60.0, CorrectionPortName().constData()))) != 0)
      ++failed;
  } else if (failed == 0 && kind == kLinkReference) {
    ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
    if (StartBaseOutput(latitude, longitude, height, referenceId) != 1) ++failed;
  }
  StartOutputs();
  m_nLinkState = kLinkStarted;
  return failed == 0 ? 1 : 0;
}

int G2Hemisphere2::StopLink() {
  Internet().Stop();
  StopRtkPollThread();
  if (IsRelayModel()) {
    // The link counts as stopped whatever the receiver answers to these.
    (void)SendLine("$JRELAY,PORTC,$POWERSTATE,GSM,OFF");
    SetUhfRadioPower(false);
  }
  (void)SendLine("$JDIFF,NONE");
  (void)SendLine("$JMODE,BASE,NO");
  m_nLinkState = kLinkNone;
  const std::lock_guard work(m_workDataLock);
  G2DataPosition& position = m_WorkData.position;
  position.baselineDx = position.baselineDy = position.baselineDz = 0;
  m_WorkData.correction.Clear();
  PublishData(0);
  return 1;
}

int G2Hemisphere2::SetRoverCorrections(int) {
  const int format = m_pProfile->CorrectionMsg;
  int sum = SendLine("$JMODE,BASE,NO");
  if (m_pProfile->CorrectionMode != kNone) sum += SendLine("$JDIFF,RTK");
  if (sum != 0) return 0;
  // The reference station's position is polled for the formats that bring one: not RTCM 2.
  if (format == 2 || format == 4 || format == 8 || format == 1024) StartRtkPollThread();
  return 1;
}

int G2Hemisphere2::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  const char* word = FormatWord(m_pProfile->CorrectionMsg);
  if (!word) return 0;
  int sum = SendLine("$JMODE,BASE,YES");
  sum += SendLine("$JRTK,28," + QByteArray::number(std::max(referenceId, 0)));
  // The ground mark's position, raised to the antenna's phase centre, in nine decimals (about 0.1 mm).
  const double antenna = height + AntennaHeight(1);
  sum += SendLine(Line(Sprintf("$JRTK,1,%.9f,%.9f,%.3f", latitude, longitude, antenna)));
  if (sum != 0 || *word == 0) return 0;
  const int output = m_pProfile->CorrectionMode == kRadio
                         ? SendLine(QByteArray("$JRELAY,PORTC,$JRADIO,BASEOUTPUT,") + word)
                         : SendLine("$JASC,RTCM3,1,OTHER");
  const int started = SendLine("$JRTK,5,1");
  return output == 0 && started == 0 ? 1 : 0;
}

int G2Hemisphere2::QueryBasePosition(double& latitude, double& longitude, double& height) {
  m_BasePosition.latitude = m_BasePosition.longitude = m_BasePosition.height = 0;
  if (SendLine("$JRTK,17") != 0) return 0;
  latitude = m_BasePosition.latitude;
  longitude = m_BasePosition.longitude;
  height = m_BasePosition.height;
  return 1;
}

int G2Hemisphere2::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode == kModem) {
    if (!FitsCommand(p.NTRIPIPAddress)) {
      RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
      return 0;
    }
    if (SendLine("$JRELAY,PORTC,$GSMCFG,NTRIP," + p.NTRIPIPAddress + "," + QByteArray::number(p.NTRIPPort),
                 kSourceTableTimeout) != 0)
      return 0;
    const std::lock_guard work(m_workDataLock);
    PublishData(0);
    return 1;
  }
  if (p.CorrectionMode == kInternet) return DownloadCasterTable(Internet(), p, m_SourceTable) == 1 ? 1 : 0;
  return 1;
}

int G2Hemisphere2::ConnectMountpoint(const QByteArray& mountpoint, int, int sendGga) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode == kModem) {
    if (!FitsCommand(p.NTRIPIPAddress) || !FitsCommand(mountpoint) || !FitsCommand(p.NTRIPUsername) ||
        !FitsCommand(p.NTRIPPassword)) {
      RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
      return 0;
    }
    StopOutputs();
    bool connected =
        WaitForGsm("$JRELAY,PORTC,$GSMCFG,NTRIP," + p.NTRIPIPAddress + "," + QByteArray::number(p.NTRIPPort) + "," +
                       mountpoint + Credentials(p.NTRIPUsername, p.NTRIPPassword),
                   true) == 0;
    if (connected) connected = SetRoverCorrections(p.CorrectionMsg) == 1;
    StartOutputs();
    return connected ? 1 : 0;
  }
  if (p.CorrectionMode == kInternet) {
    G2Internet& link = Internet();
    link.RemoveAllNtripClients();
    link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3, 1);
    if (link.Start(kModeNtripClient) != 1) return 0;
    return SetRoverCorrections(p.CorrectionMsg) == 1 ? 1 : 0;
  }
  return 1;
}
