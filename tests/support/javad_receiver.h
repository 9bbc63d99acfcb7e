#pragma once
// A scripted Javad receiver on a pseudo-terminal. It takes command lines ended by LF CR and answers as the
// receiver does: "RE" with a three-digit length and the command's identifier for an accepted command, "ER"
// for a refused one, a parameter's value behind "%req%" and its path, the modem's and the TCP client's
// states, NMEA satellites for the "out" commands, the caster's table line by line, and, while the
// handheld's port has its messages on, the navigation position, baseline, covariance and data link messages
// every 20 ms of real time. Replies longer than `splitAfter` characters come in pieces, each but the last
// ending after a "," or "{", as the receiver splits them.
#include "support/scripted_peer.h"

#include <QByteArray>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace javad_peer {

/// What the receiver is and holds; tests change it before the driver talks to it.
struct ReceiverState {
  bool silent = false;
  std::set<QByteArray> refused;  ///< beginnings of the commands (after the identifier) answered with "ER"
  QByteArray options = "{_GLO={cur=1,exp=0},_RTK={cur=1,exp=0}}";
  QByteArray modemState = "off";  ///< "off", "ready", "connect"
  int modemConnectPolls = 2;      ///< polls that see "registration" before "connect"
  bool casterAccepts = true;
  QByteArray baseMode = "off";
  QByteArray basePosition = "{W84,N34d03m00.000000s,W117d12m00.000000s,+351.5000}";
  std::map<QByteArray, QByteArray> logs = {{"LOG000", "{5000,2011Y05M03D12h30m45s}"}};
  QByteArray currentLog;
  QByteArray uhfProtocol = "trmrx";
  int uhfPowerDbm = 27;
  std::vector<QByteArray> sourceTable = {
      "SOURCETABLE 200 OK", "STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;",
      "STR;Far;Far;CMR;;2;GPS;NET;USA;35.0;-118.0;1;0;sNTRIP;none;B;N;9600;", "ENDSOURCETABLE"};
  /// Replies longer than this come in pieces; 0 never.
  int splitAfter = 0;
  bool sendsGnGsa = false;
};

class Receiver {
 public:
  ~Receiver() {
    m_streamer.Stop();
    m_peer.Stop();
  }
  bool Open() { return m_peer.Open(); }
  /// From now on the receiver sends its messages every 20 ms of real time while they are on: RTK fixed once
  /// it takes corrections on a port, autonomous before.
  void StartStreaming() {
    m_streamer.Start([this, second = 0]() mutable {
      bool send = false, fixed = false;
      {
        std::lock_guard lock(stateLock);
        send = m_messagesOn;
        fixed = m_corrected;
      }
      if (send) m_peer.Push(Epoch(++second, fixed));
    });
  }
  [[nodiscard]] QString Path() const { return m_peer.Path(); }
  void Push(const QByteArray& bytes) { m_peer.Push(bytes); }
  /// Every command line since the last `ClearRequests`, without its line end.
  [[nodiscard]] std::vector<QByteArray> Sent() const {
    std::vector<QByteArray> lines;
    const std::vector<QByteArray> all = m_peer.Requests();
    for (std::size_t k = m_cleared; k < all.size(); ++k) {
      QByteArray line = all[k];
      line.chop(1);
      while (line.startsWith('\r')) line.remove(0, 1);
      if (!line.isEmpty()) lines.push_back(line);
    }
    return lines;
  }
  [[nodiscard]] std::vector<QByteArray> SentStartingWith(const QByteArray& start) const {
    std::vector<QByteArray> lines;
    for (const QByteArray& line : Sent())
      if (line.startsWith(start)) lines.push_back(line);
    return lines;
  }
  /// The bytes as they came since the last `ClearRequests`, line ends included.
  [[nodiscard]] QByteArray Raw() const {
    QByteArray raw;
    const std::vector<QByteArray> all = m_peer.Requests();
    for (std::size_t k = m_cleared; k < all.size(); ++k) raw += all[k];
    return raw;
  }
  void ClearRequests() { m_cleared = m_peer.Requests().size(); }
  [[nodiscard]] bool MessagesOn() {
    std::lock_guard lock(stateLock);
    return m_messagesOn;
  }

  /// One second of the periodic messages: position, baseline, covariance and data link.
  static QByteArray Epoch(int second, bool fixed) {
    const QByteArray time = QByteArray::number(120000 + second % 60).rightJustified(6, '0') + ".00";
    return "NP07A,NAVPOS,1," + time + ",0," + (fixed ? "R" : "A") +
           ",{9,5},1,N34d03m00.000000s,W117d12m00.000000s,351.500,0,0,1.2,1.6,0.012,0.020,3.6,0,90.0,0,0,0,0,0," +
           (fixed ? "1.0" : "-1") + "\r\n" + "AB040,BASLIN,1," + time + ",V,0,12.5,-3.25,4.0\r\n" + "AP040,POSCOV,1," +
           time + ",V,0,0.01,0.02,0.03,0,0.004,0.005,0,0.006\r\n" + "DL030,DLINK,1,{0," +
           (fixed ? "T,0042,1,120,0,95" : "N,,99,0,0,0") + "}\r\n";
  }

  ReceiverState state;
  std::mutex stateLock;  ///< held while a request is answered

 private:
  /// A reply as the receiver frames it, in pieces when it is long.
  void Reply(const QByteArray& id, const QByteArray& body) {
    const auto Add = [this](const QByteArray& bytes) { m_answer += bytes; };
    const QByteArray text = id + body;
    const int split = state.splitAfter;
    if (split <= 0 || text.size() <= split) {
      Add("RE" + QByteArray::number(text.size(), 16).rightJustified(3, '0') + text + "\r\n");
      return;
    }
    qsizetype start = 0;
    while (start < text.size()) {
      qsizetype end = text.size();
      for (qsizetype k = start + split; k < text.size(); ++k)
        if (text[k - 1] == ',' || text[k - 1] == '{') {
          end = k;
          break;
        }
      QByteArray piece = text.mid(start, end - start);
      if (start > 0) piece.prepend(id);
      Add("RE" + QByteArray::number(piece.size(), 16).rightJustified(3, '0') + piece + "\r\n");
      start = end;
    }
  }

  /// The answer to one request as the receiver's port takes it: up to its line feed.
  QByteArray Answer(const QByteArray& request) {
    QByteArray line = request;
    line.chop(1);
    while (line.startsWith('\r')) line.remove(0, 1);
    m_answer.clear();
    AnswerLine(line);
    return m_answer;
  }
  void AnswerLine(const QByteArray& line) {
    const auto Add = [this](const QByteArray& bytes) { m_answer += bytes; };
    std::lock_guard lock(stateLock);
    if (state.silent || line == "QUIT") return;
    if (line.startsWith("out,/cur/term,/msg/nmea/")) return Add(Nmea(line.mid(24, 3)));
    const qsizetype second = line.indexOf('%', 1);
    if (!line.startsWith('%') || second < 0) return;
    const QByteArray id = line.left(second + 1), command = line.mid(second + 1);
    bool refused = false;
    for (const QByteArray& start : state.refused) refused = refused || command.startsWith(start);
    if (refused) {
      Add("ER" + QByteArray::number(id.size(), 16).rightJustified(3, '0') + id + "\r\n");
      return;
    }
    if (id == "%ack%") {
      Apply(command);
      return Reply(id, {});
    }
    if (!command.startsWith("print,") || !command.endsWith(":on")) return;
    const QByteArray path = command.mid(6, command.size() - 9);
    if (path == "/par/modem/c/state") return Reply(id, path + '=' + ModemState(id));
    if (path == "/par/net/tcpcl/state") return Reply(id, path + '=' + m_tcpState);
    if (path == "/par/net/tcpcl/ntrip/table") {
      for (const QByteArray& row : state.sourceTable) Reply(id, path + '=' + row);
      return;
    }
    const QByteArray value = Value(path);
    if (!value.isNull()) Reply(id, path + '=' + value);
  }

  QByteArray ModemState(const QByteArray& id) {
    if (id == "%req-connect%" && state.modemState != "connect" && m_modemDialling) {
      if (state.modemConnectPolls-- > 0) return "registration";
      state.modemState = "connect";
    }
    return state.modemState;
  }

  /// What an accepted command changes in the receiver.
  void Apply(const QByteArray& command) {
    if (command.startsWith("em,/cur/term,/msg/jps/NP")) m_messagesOn = true;
    if (command == "dm,/cur/term") m_messagesOn = false;
    if (command.startsWith("create,/log/")) {
      state.currentLog = command.mid(12);
      state.logs[state.currentLog] = "{0,2026Y12M30D05h00m00s}";
    }
    if (command == "dm,/cur/log") state.currentLog.clear();
    if (command == "remove,/log/") state.logs.clear();
    if (command.startsWith("remove,/log/")) state.logs.erase(command.mid(12));
    if (command == "set,/par/modem/c/mode,off") {
      state.modemState = "off";
      m_modemDialling = false;
    }
    if (command == "set,/par/modem/c/mode,uhf") state.modemState = "ready";
    if (command == "set,/par/modem/c/mode,gprs") m_modemDialling = true;
    if (command == "set,/par/net/tcpcl/mode,off") m_tcpState = "off";
    if ((command == "set,/par/net/tcpcl/mode,rcv" || command == "set,/par/net/tcpcl/mode,ntrip") &&
        state.modemState == "connect")
      m_tcpState = state.casterAccepts ? "connected" : "error";
    if (command.startsWith("set,/par/modem/c/uhf/link/prot,")) state.uhfProtocol = command.mid(31);
    if (command.startsWith("set,/par/modem/c/uhf/link/pwr,")) state.uhfPowerDbm = command.mid(30).toInt();
    // Corrections flow once a port takes them.
    if (command.contains("/imode,rtcm") || command.contains("/imode,cmr") || command.contains("/imode,jps"))
      m_corrected = true;
    if (command == "set,/par/base/mode/,off") state.baseMode = "off";
    if (command.startsWith("em,/dev/ser/")) state.baseMode = "on";
  }

  QByteArray Value(const QByteArray& path) const {
    if (path == "/par/rcv") return "{id=00123,sn=00456,model=TRIUMPH-1,ver={main=\"3.5.2 Jan,14,2014\",boot=\"1.9\"}}";
    if (path == "/par/pwr") return "{ext=12.1,bat={a=7.9,b=8.0}}";
    if (path == "/par/opts") return state.options;
    if (path == "/par/base/mode") return state.baseMode;
    if (path == "/par/ref/pos/gps/geo" || path == "/par/pos/pd/ref/pos/geo") return state.basePosition;
    if (path == "/par/dev/blk/a") return "{size=10240000,free=5120000}";
    if (path == "/log") {
      QByteArray list;
      for (const auto& [name, description] : state.logs) list += (list.isEmpty() ? "" : ",") + name + '=' + description;
      return '{' + list + '}';
    }
    if (path == "/cur/log") return "/log/" + state.currentLog;
    if (path == "/par/modem/c/err" || path == "/par/net/tcpcl/error") return "\"none\"";
    if (path == "/par/modem/c/uhf/link/freq") return "446000000";
    if (path == "/par/modem/c/uhf/link/pwr") return QByteArray::number(state.uhfPowerDbm);
    if (path == "/par/modem/c/uhf/link/prot") return state.uhfProtocol;
    if (path.startsWith("/par/modem/c/uhf/link/protst/") && path.endsWith("/scr")) return "1";
    if (path.startsWith("/par/modem/c/uhf/link/protst/") && path.endsWith("/space")) return "12500";
    return {};
  }

  QByteArray Nmea(const QByteArray& sentence) const {
    if (sentence == "GSA")
      return state.sendsGnGsa
                 ? "$GNGSA,A,3,02,05,12,,,,,,,,,,1.9,1.2,1.6*00\r\n$GNGSA,A,3,66,67,,,,,,,,,,,1.9,1.2,1.6*00\r\n"
                 : "$GPGSA,A,3,02,05,12,,,,,,,,,,1.9,1.2,1.6*00\r\n";
    QByteArray lines =
        "$GPGSV,2,1,05,02,45,120,44,05,30,200,40,12,60,300,48,15,10,40,30*00\r\n$GPGSV,2,2,05,20,05,10,*00\r\n";
    if (state.sendsGnGsa) lines += "$GLGSV,1,1,02,66,40,90,42,67,20,180,38*00\r\n";
    return lines;
  }

  ScriptedPeer m_peer{'\n', [this](const QByteArray& request) { return Answer(request); }};
  EpochStreamer m_streamer;
  std::size_t m_cleared = 0;
  QByteArray m_answer;  ///< the answer being put together
  bool m_messagesOn = false;
  bool m_corrected = false;
  bool m_modemDialling = false;
  QByteArray m_tcpState = "off";
};

}  // namespace javad_peer
