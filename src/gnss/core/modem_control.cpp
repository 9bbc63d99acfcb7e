// The GSM modem of the receiver controller: reached through the controller's routing, set up as a network or
// NTRIP client, asked for a caster's source table and connected to a mountpoint, with its reply parser.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/core/texts.h"

#include <chrono>
#include <initializer_list>

using namespace std::chrono_literals;

namespace {

constexpr char kRoutingChannel = '5';
constexpr std::uint8_t kRouteToModem = 0x02, kRouteToReceiver = 0x00;
constexpr int kModemReadyWaitMs = 10000;
constexpr auto kResetWait = 60000ms;
constexpr int kSignalTries = 60;
/// CSQ's "no signal known" and above.
constexpr int kNoSignal = 99;
constexpr int kSourceTableTimeout = 45, kMountpointTimeout = 60;
enum MobileModeOfModem : int { kModemNetworkClient = 4, kModemNtripClient = 8 };

/// True when a value can go into a modem command: no control character that would end or change it.
bool IsSendable(const QByteArray& value) {
  for (const char c : value)
    if (std::uint8_t(c) < 0x20 || c == 0x7F) return false;
  return true;
}

bool AllSendable(std::initializer_list<const QByteArray*> values) {
  for (const QByteArray* value : values)
    if (!IsSendable(*value)) return false;
  return true;
}

/// The modem's address command: host, port and mountpoint (empty for a network server).
QByteArray IpSetCommand(const QByteArray& host, int port, const QByteArray& mountpoint) {
  return "WENDL,IPSET," + host + "," + QByteArray::number(port) + "," +
         (mountpoint.isEmpty() ? QByteArray(",") : mountpoint) + "\r\n";
}

}  // namespace

int G2Base::RunModemOperation(int firstWaitMs, const std::function<int()>& commands) {
  const std::uint8_t toModem = kRouteToModem;
  SendDollarPacket(kRoutingChannel, &toModem, 1);
  const KeptPortSettings kept = KeepPortSettings();
  m_nReplyKind = kReplyDollarPacket;
  m_Port.EnableInactivityReport(0);
  m_Port.SetFrameMode(int(FrameMode::PrintableLines), 0);
  m_Port.SetTerminators("\r");
  Clock::SleepFor(std::chrono::milliseconds(firstWaitMs));
  const int failed = commands();
  RestorePortSettings(kept);
  m_nReplyKind = kReplyDriver;
  const std::uint8_t toReceiver = kRouteToReceiver;
  SendDollarPacket(kRoutingChannel, &toReceiver, 1);
  return failed;
}

QByteArray G2Base::WorkingGga() {
  G2Data data;
  if (!GetData(data)) return {};
  const G2DataPosGeod& p = data.position.geodetic;
  return G2Internet::BuildGGA(p.latitude, p.longitude, p.height, data.position.solutionType, data.correction.age,
                              data.correction.stationId);
}

int G2Base::ModemSetUp() {
  const structProfileG2& p = *m_pProfile;
  const int mode = p.MobileMode;
  const bool network = mode == kModemNetworkClient;
  const QByteArray& host = network ? p.NetworkIPAddress : p.NTRIPIPAddress;
  const QByteArray& user = network ? p.NetworkUsername : p.NTRIPUsername;
  const QByteArray& password = network ? p.NetworkPassword : p.NTRIPPassword;
  const int port = network ? p.NetworkPort : p.NTRIPPort;
  if (!AllSendable({&p.InternetAPN, &p.InternetUsername, &p.InternetPassword, &host, &user, &password})) {
    RecordWaitError(CLoadStr(text::ModemValueRefused));
    return 0;
  }
  ShowWaitMessage(CLoadStr(text::StartingModem));
  const int failed = RunModemOperation(kModemReadyWaitMs, [&] {
    const auto send = [this](const QByteArray& command, int timeoutSeconds = -1, int tries = 1) {
      return SendCommand(command.constData(), int(command.size()), timeoutSeconds, tries, 1000) == 0 ? 0 : 1;
    };
    if (send("WENDL,CLOSE\r\n") != 0) return 1;
    int sum = send("WENDL,COM,19200,115200\r\n");
    sum += send("WENDL,MODEGPRS\r\n");
    if (mode != kModemNetworkClient && mode != kModemNtripClient) return sum;
    if (network) {
      sum += send("WENDL,MODEVRS\r\n");
      if (p.NetworkNMEA != 0) {
        const QByteArray gga = WorkingGga();
        sum += send("WENDL,USEGGA,ON,10\r\n");
        sum += send("WENDL,GGA,\"" + gga + "\"");
      } else {
        sum += send("WENDL,USEGGA,OFF\r\n");
      }
    } else {
      sum += send("WENDL,MODENTRIP\r\n");
      sum += send("WENDL,USEGGA,OFF\r\n");
    }
    // The stored settings decide whether the modem must restart for the new ones.
    const QByteArray readAll = "WENDL,READALL\r\n";
    const int stored = SendCommand(readAll.constData(), int(readAll.size()), -1, 1, 1000);
    sum += send("WENDL,APN," + p.InternetAPN + "," + p.InternetUsername + "," + p.InternetPassword + ",\r\n");
    sum += send(IpSetCommand(host, port, {}));
    sum += send("WENDL,USER," + user + ":" + password + "\r\n");
    sum += send("WENDL,SAVECONFIG\r\n");
    if (sum != 0) return sum;
    if (stored == 1) {
      ShowWaitMessage(CLoadStr(text::ActivatingModemChanges));
      sum += send("WENDL,RESET,ON\r\n");
      Clock::SleepFor(kResetWait);
      if (!network) {
        sum += send("WENDL,CLOSE\r\n");
        if (sum != 0) return sum;
      }
    }
    if (network && sum != 0) return sum;
    ShowWaitMessage(CLoadStr(text::WaitingForModemSignal));
    sum += send("WENDL,CSQ\r\n", -1, kSignalTries);
    // The NTRIP client opens its connection when a mountpoint is chosen.
    if (network) sum += send("WENDL,OPEN\r\n");
    return sum;
  });
  return failed == 0 ? 1 : 0;
}

int G2Base::ModemClose() {
  RunModemOperation(kModemReadyWaitMs, [this] {
    // Closing goes on whatever the modem answers: the link is given up either way.
    (void)SendCommand("WENDL,CLOSE", 0, -1, 1, 1000);
    return 0;
  });
  return 1;
}

int G2Base::ModemGetSourceTable() {
  const structProfileG2& p = *m_pProfile;
  if (!IsSendable(p.NTRIPIPAddress)) {
    RecordWaitError(CLoadStr(text::ModemValueRefused));
    return 0;
  }
  const int failed = RunModemOperation(kModemReadyWaitMs, [&] {
    const auto send = [this](const QByteArray& command, int timeoutSeconds = -1) {
      return SendCommand(command.constData(), int(command.size()), timeoutSeconds, 1, 1000) == 0 ? 0 : 1;
    };
    if (send("WENDL,CLOSE\r\n") != 0) return 1;
    int sum = send(IpSetCommand(p.NTRIPIPAddress, p.NTRIPPort, {}));
    sum += send("WENDL,SAVECONFIG\r\n");
    m_bModemSourceTable = 1;
    sum += send("WENDL,OPEN\r\n", kSourceTableTimeout);
    m_bModemSourceTable = 0;
    if (sum == 0) sum += send("WENDL,CLOSE\r\n");
    return sum;
  });
  return failed == 0 ? 1 : 0;
}

int G2Base::ModemConnectMountpoint(const QByteArray& mountpoint, int sendPosition) {
  const structProfileG2& p = *m_pProfile;
  if (!AllSendable({&mountpoint, &p.NTRIPIPAddress})) {
    RecordWaitError(CLoadStr(text::ModemValueRefused));
    return 0;
  }
  const int failed = RunModemOperation(kModemReadyWaitMs, [&] {
    const auto send = [this](const QByteArray& command, int timeoutSeconds = -1) {
      return SendCommand(command.constData(), int(command.size()), timeoutSeconds, 1, 1000) == 0 ? 0 : 1;
    };
    if (mountpoint.isEmpty()) return send("WENDL,CLOSE\r\n");
    if (send("WENDL,CLOSE\r\n") != 0) return 1;
    int sum = send(IpSetCommand(p.NTRIPIPAddress, p.NTRIPPort, mountpoint));
    if (sendPosition == 1) {
      const QByteArray gga = WorkingGga();
      sum += send("WENDL,USEGGA,ON,10\r\n");
      sum += send("WENDL,GGA,\"" + gga + "\"");
    } else {
      sum += send("WENDL,USEGGA,OFF\r\n");
      send("WENDL,GGA,\"\"\r\n");
    }
    send("WENDL,SAVECONFIG\r\n");
    m_bModemNtripConnect = 1;
    sum += send("WENDL,OPEN\r\n", kMountpointTimeout);
    m_bModemNtripConnect = 0;
    return sum;
  });
  return failed == 0 ? 1 : 0;
}

int G2Base::ParseModemReply(const QString& reply) {
  if (!QLatin1String(m_szLastCommand).startsWith(QLatin1String("WENDL"))) return 0;
  const QString pending = QString::fromLatin1(m_szLastCommand);
  const structProfileG2& p = *m_pProfile;
  if (reply.contains(QLatin1String("WENDL"))) {
    if (reply.contains(QLatin1String(",OK")) && m_bModemSourceTable == 0 && m_bModemNtripConnect == 0) {
      m_nReplyVerdict = 0;
      return 1;
    }
    if (reply.contains(QLatin1String("WENDL,CLOSE,"))) {
      m_nReplyVerdict = 0;
      return 1;
    }
    if (pending.contains(QLatin1String("CSQ")) && reply.contains(QLatin1String("CSQ"))) {
      std::int32_t signal = 0;
      if (!GetFieldInt(reply, 3, signal)) return 0;
      m_nReplyVerdict = signal < kNoSignal ? 0 : 1;
      return 1;
    }
    if (pending.contains(QLatin1String("READALL")) && reply.contains(QLatin1String("ALL"))) {
      QString host, apn, expectedHost, expectedApn;
      std::int32_t port = 0, expectedPort = 0;
      if (p.MobileMode == kModemNetworkClient || p.MobileMode == kModemNtripClient) {
        const bool network = p.MobileMode == kModemNetworkClient;
        expectedHost = QString::fromLatin1(network ? p.NetworkIPAddress : p.NTRIPIPAddress);
        expectedPort = network ? p.NetworkPort : p.NTRIPPort;
        expectedApn = QString::fromLatin1(p.InternetAPN);
      }
      const bool same = GetField(reply, 9, host) && GetFieldInt(reply, 10, port) && GetField(reply, 15, apn) &&
                        host == expectedHost && port == expectedPort && apn == expectedApn;
      m_nReplyVerdict = same ? 0 : 1;
      return 1;
    }
  }
  if (m_bModemSourceTable != 0) {
    if (reply.contains(QLatin1String("ENDSOURCETABLE"))) {
      PublishData(0);
      m_nReplyVerdict = 0;
      return 1;
    }
    if (reply.contains(QLatin1String("SOURCETABLE")) && reply.contains(QLatin1String("OK"))) {
      m_SourceTable.Clear();
    } else if (reply.contains(QLatin1String("STR;"))) {
      G2DataNTRIPMountpoint mountpoint;
      if (G2Internet::ParseStrRecord(reply.mid(reply.indexOf(QLatin1String("STR;"))).toLatin1(), mountpoint) == 1)
        m_SourceTable.AddCopy(mountpoint);
    }
    return 0;
  }
  if (m_bModemNtripConnect != 0 && reply.contains(QLatin1String("ICY 200 OK"))) {
    m_nReplyVerdict = 0;
    return 1;
  }
  return 0;
}
