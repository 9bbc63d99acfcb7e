// The GeoMax receiver's correction link: its external port, its own UHF radio, its own modem (NTRIP or a raw
// connection to a server), or the handheld's internet link, whose corrections go into the receiver's external
// port or, framed, over the handheld's own link to the receiver.
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "gnss/drivers/geomax_driver.h"
#include "gnss/drivers/texts.h"

#include <algorithm>
#include <mutex>

namespace {

enum CorrectionMode : int { kModeNone = 1, kModeSerial = 2, kModeRadio = 4, kModeModem = 8, kModeInternet = 1024 };
/// `MobileMode`: what the receiver's modem connects to.
enum MobileMode : int { kMobileNtrip = 8, kMobileRaw = 32 };
/// The receiver's own radio.
constexpr int kOwnRadio = 0x100000;
constexpr int kRadioBaud = 38400;
constexpr int kNetworkInitSeconds = 60;
constexpr int kReconnectTimeout = 60;       // s
constexpr int kMountpointListTimeout = 30;  // s
constexpr int kLinkQueries = 11;
/// Network states of "NETWORK.STATUS": connected to a caster, receiving its data.
constexpr int kNetworkConnected = 418, kNetworkReceiving = 437;
/// The caster connection is asked after at most this many times, a second apart.
constexpr int kConnectionQueries = 60;

}  // namespace

bool G2Geomax::LinkValuesFit(const std::vector<const QByteArray*>& values) {
  const bool fit =
      std::all_of(values.begin(), values.end(), [](const QByteArray* value) { return FitsCommand(*value); });
  if (!fit) RecordWaitError(CLoadStr(text::ModemLinkValueRefused));
  return fit;
}

void G2Geomax::WaitForNetworkInit() {
  for (int second = 0; second < kNetworkInitSeconds && !m_bNetworkInit; ++second) SleepMs(1000);
}

// --- The receiver's radio ----------------------------------------------------------------------------------

int G2Geomax::StartRadioLink(int kind, void* argument) {
  auto* radio = static_cast<structRadioSettings*>(argument);
  if (kind == kLinkReadRadio) {
    ShowWaitMessage(CLoadStr(text::ReadingReceiverRadio));
    if (!radio) return 1;
    {
      const std::lock_guard lock(m_radioLock);
      m_radioReply = *radio;
      m_radioQueryRuns = true;
    }
    const int frequencies = Send("GET,RADIO.FREQUENCY");
    const int channel = Send("GET,RADIO.CHANNEL");
    {
      const std::lock_guard lock(m_radioLock);
      m_radioQueryRuns = false;
      *radio = m_radioReply;
    }
    if (frequencies != 0 || channel != 0) return 1;
    // The receiver numbers its channels 1 to 8; any other number is no channel of its table.
    if (radio->channel < 1 || radio->channel > kRadioChannels) return 1;
    radio->frequency = radio->channels[std::size_t(radio->channel - 1)].frequency;
    return 0;
  }
  if (kind == kLinkWriteRadio) {
    ShowWaitMessage(CLoadStr(text::SendingRadio));
    if (!radio || radio->channel < 1 || radio->channel > kRadioChannels) return 1;
    radio->channels[std::size_t(radio->channel - 1)].frequency = radio->frequency;
    return Send(Format("SET,RADIO.CHANNEL,%d", radio->channel)) != 0 ? 1 : 0;
  }
  ShowWaitMessage(CLoadStr(text::SettingUpInternalRadio));
  int failures = Send(Format("SET,EXTERNAL.BAUD,%d", kRadioBaud)) != 0;
  failures += Send("SET,DEVICE.CUR_DATALINK,UHF", 5, 4, 2000) != 0;
  if (!IsNmeaModel()) return failures;
  // This receiver tells by its current link whether the radio took over.
  int verdict = 2;
  for (int query = 0; query < kLinkQueries && verdict != 0; ++query) verdict = Send("GET,DEVICE.CUR_DATALINK", 1);
  return verdict;
}

// --- The receiver's modem ----------------------------------------------------------------------------------

int G2Geomax::StartModemLink(bool correctionsSet) {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::OpeningMobileData));
  int failures = 0;
  if (correctionsSet) {
    SendNoWait("SET,NETWORK.APN," + p.InternetAPN);
    SendNoWait("SET,NETWORK.APNUSER," + p.InternetUsername);
    failures = Send("SET,NETWORK.APNPASS," + p.InternetPassword) != 0;
  }
  if (!correctionsSet || failures != 0) return -1;
  if (p.MobileMode == kMobileNtrip) {
    m_bNetworkInit = 0;
    failures += Send("SET,NETWORK.MODE,NTRIP") != 0;
    Send("SET,NETWORK.ATTNET,ENABLE");
    failures += Send("SET,NETWORK.RESET") != 0;
    failures += Send("SET,DEVICE.CUR_DATALINK,NETWORK") != 0;
    WaitForNetworkInit();
    ShowWaitMessage(CLoadStr(text::ConnectingCaster));
    Send("GET,NETWORK.LOCAL_SP");
    failures += Send("GET,NETWORK.STATUS") != 0;
    failures += Send("SET,NETWORK.ADDR," + p.NTRIPIPAddress) != 0;
    failures += Send(Format("SET,NETWORK.PORT,%d", int(p.NTRIPPort))) != 0;
  } else if (p.MobileMode == kMobileRaw) {
    failures += Send("SET,NETWORK.ADDR," + p.PPPIPAddress) != 0;
    failures += Send(Format("SET,NETWORK.PORT,%d", int(p.PPPPort))) != 0;
    m_bNetworkInit = 0;
    failures += Send("SET,NETWORK.MODE,PPP") != 0;
    Send("SET,NETWORK.ATTNET,ENABLE");
    failures += Send("SET,NETWORK.RESET") != 0;
    failures += Send("SET,DEVICE.CUR_DATALINK,NETWORK") != 0;
    WaitForNetworkInit();
    ShowWaitMessage(CLoadStr(text::OpeningServerConnection));
    failures += Send("SET,NETWORK.RECONNECT", kReconnectTimeout) != 0;
  }
  failures += Send("GET,NETWORK.SIGNAL_LEVEL") != 0;
  return failures;
}

// --- The handheld's internet link --------------------------------------------------------------------------

int G2Geomax::StartInternetLink() {
  const structProfileG2& p = *m_pProfile;
  ShowWaitMessage(CLoadStr(text::TestingInternet));
  G2Internet& link = Internet();
  const std::uint32_t dataPath = m_pConfig ? m_pConfig->m_Model.internetDataPath : 0;
  if (p.InternetDataPort > 0 && dataPath != 2) {
    // The corrections go out on the handheld's own serial port into the receiver's external port.
    Send("SET,DEVICE.CUR_DATALINK,EXT");
    Send(Format("SET,EXTERNAL.BAUD,%d", p.correctionPort.Baud));
    link.m_nRouting = kRouteOwnPort;
    link.SetSerialSettings(p.InternetDataPort, p.correctionPort.Baud, 8, 1, 0);
  } else {
    // Framed, over the link the handheld speaks to the receiver on.
    Send("SET,DEVICE.CUR_DATALINK,BLUE");
    link.m_nRouting = kRouteForward;
  }
  int failures = 0;
  if (p.InternetMode == kModeNetworkClient) {
    failures += StartNetworkClient(link, p) != 1;
  } else if (p.InternetMode == kModeNtripClient) {
    // The caster connection itself is made with the mountpoint.
    failures += DownloadCasterTable(link, p, m_SourceTable) != 1;
  }
  return failures;
}

// --- The link slots ----------------------------------------------------------------------------------------

int G2Geomax::StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) {
  const structProfileG2& p = *m_pProfile;
  const int mode = p.CorrectionMode;
  if (mode == kModeModem &&
      !LinkValuesFit({&p.InternetAPN, &p.InternetUsername, &p.InternetPassword, &p.NTRIPIPAddress, &p.PPPIPAddress}))
    return 0;
  StopOutputs();
  m_Port.EnableInactivityReport(0);
  int failures = 0;
  if (mode != kModeNone && kind == kLinkRover) {
    ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
    failures += SetRoverCorrections(p.CorrectionMsg) != 1;
  } else if (mode != kModeNone && kind == kLinkReference) {
    ShowWaitMessage(CLoadStr(text::SettingUpCorrections));
    failures += StartBaseOutput(latitude, longitude, height, referenceId) != 1;
  }
  switch (mode) {
    case kModeSerial:
      ShowWaitMessage(CLoadStr(text::SettingUpCorrectionPort));
      failures += Send("SET,DEVICE.CUR_DATALINK,EXT") != 0;
      failures += Send(Format("SET,EXTERNAL.BAUD,%d", p.correctionPort.Baud)) != 0;
      break;
    case kModeRadio:
      if (p.RadioModel == kOwnRadio) {
        const int radio = StartRadioLink(kind, argument);
        // The NMEA model's current link decides for the corrections too.
        if (IsNmeaModel() && (kind == kLinkRover || kind == kLinkReference))
          failures = radio;
        else
          failures += radio;
      }
      break;
    case kModeModem: {
      const int modem = StartModemLink(failures == 0);
      if (modem < 0) {
        StartOutputs();
        m_Port.EnableInactivityReport(1);
        m_nLinkState = kLinkStarted;
        return 0;
      }
      failures += modem;
      break;
    }
    case kModeInternet:
      failures += StartInternetLink();
      break;
    default:
      Send("SET,DEVICE.CUR_DATALINK,NO_DATALINK");
      break;
  }
  if (failures == 0 && mode != kModeNone && kind == kLinkReference) failures += Send("SET,DEVICE.STARTBASE", 7) != 0;
  StartOutputs();
  m_Port.EnableInactivityReport(1);
  m_nLinkState = kLinkStarted;
  return failures == 0 ? 1 : 0;
}

int G2Geomax::StopLink() {
  const structProfileG2& p = *m_pProfile;
  StopPollThread();
  Internet().Stop();
  int failures = 0;
  if (p.GNSSMode == kRoleReference)
    failures += Send("SET,DEVICE.STOPBASE") != 0;
  else if (p.GNSSMode == kRoleRover && p.CorrectionMode == kModeModem)
    Send("SET,NETWORK.DISCONNECT");
  m_nDataLink = kLinkOther;
  failures += Send("GET,DEVICE.CUR_DATALINK") != 0;
  if (m_nDataLink != 0) failures += Send("SET,DEVICE.CUR_DATALINK,NO_DATALINK") != 0;
  m_nLinkState = kLinkNone;
  {
    const std::lock_guard lock(m_workDataLock);
    m_WorkData.correction.statusText.clear();
    PublishData(0);
  }
  return failures == 0 ? 1 : 0;
}

int G2Geomax::GetSourceTable(int) {
  const structProfileG2& p = *m_pProfile;
  if (p.CorrectionMode == kModeInternet) return DownloadCasterTable(Internet(), p, m_SourceTable) == 1 ? 1 : 0;
  if (p.CorrectionMode != kModeModem) return 1;
  if (Send("GET,NETWORK.STATUS") != 0) return 0;
  if (m_nNetworkStatus == kNetworkConnected) {
    // Connected to the caster already: the table read before still holds.
    if (m_nMountpointListState == 0) return 1;
    Send("SET,NETWORK.DISCONNECT");
    SleepMs(100);
  }
  StopOutputs();
  bool listed = false;
  for (int round = 0; round < 2 && !listed; ++round) {
    if (round > 0) SleepMs(500);
    // The receiver relays the caster's table line by line before it answers.
    listed = Send("GET,NETWORK.MOUNTPOINTLIST", kMountpointListTimeout) == 0;
    Send("GET,NETWORK.STATUS");
  }
  // The outputs come back whether or not a mountpoint is chosen from the table.
  StartOutputs();
  return listed ? 1 : 0;
}

int G2Geomax::ConnectMountpoint(const QByteArray& mountpoint, int, int sendGga) {
  const structProfileG2& p = *m_pProfile;
  if (!LinkValuesFit({&mountpoint, &p.NTRIPUsername, &p.NTRIPPassword})) return 0;
  if (p.CorrectionMode == kModeInternet) {
    SetRoverCorrections(p.CorrectionMsg);
    G2Internet& link = Internet();
    link.RemoveAllNtripClients();
    link.AddNtripClient(p.NTRIPIPAddress.constData(), p.NTRIPPort, mountpoint.constData(), p.NTRIPUsername.constData(),
                        p.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3, 1);
    return link.Start(kModeNtripClient) == 1 ? 1 : 0;
  }
  if (p.CorrectionMode != kModeModem) return 1;
  StopOutputs();
  int failures = Send("SET,NETWORK.MOUNTPOINT," + mountpoint) != 0;
  failures += Send("SET,NETWORK.MOUNTPOINTUSERPASS," + p.NTRIPUsername + '|' + p.NTRIPPassword) != 0;
  failures += Send(sendGga ? "SET,NETWORK.UPLOADGGA,5" : "SET,NETWORK.UPLOADGGA,0") != 0;
  failures += Send("SET,NETWORK.RECONNECT", kReconnectTimeout) != 0;
  bool connected = failures == 0;
  if (!connected) {
    Send("SET,NETWORK.RESET");
    connected = Send("SET,NETWORK.RECONNECT", kReconnectTimeout) == 0;
  }
  if (connected) {
    // Until the caster answers, a second apart; a query that is not answered ends the wait.
    bool asked = true;
    int query = 0;
    for (; asked && query < kConnectionQueries; ++query) {
      asked = Send("GET,NETWORK.STATUS") == 0;
      if (asked && (m_nNetworkStatus == kNetworkConnected || m_nNetworkStatus == kNetworkReceiving)) break;
      SleepMs(1000);
    }
    connected = asked && query < kConnectionQueries && SetRoverCorrections(p.CorrectionMsg) == 1;
  }
  StartOutputs();
  return connected ? 1 : 0;
}
