#pragma once
// A scripted Altus receiver on a pseudo-terminal, answering from a table of the replies its command language
// gives: each command line with its acknowledgement ("$R:" or "$R;"), its reply lines and the prompt
// "COM3>", or "$R?" for a command it refuses. Joining COM3 with COM1 puts the handheld through to the power
// device ("#" commands, "@" replies ended by a line feed); joining it with COM2 puts it through to the modem
// (AT commands, "+++" escapes), whose data connection leads to a caster, or to a radio in its place. Ten "S"
// end every join.
#include "platform/base/clock.h"
#include "support/altus_blocks.h"
#include "support/terminal_serving.h"

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace altus_peer {

/// What the receiver is and holds; tests change it before the driver talks to it.
struct ReceiverState {
  int answerAtBaud = 0;  ///< 0 any rate; otherwise only at this line speed
  bool silent = false;
  std::uint32_t upTime = 300;    ///< s since the receiver was switched on
  std::set<QByteArray> refused;  ///< commands (up to their first comma) answered with "$R?"
  QByteArray modem = "G24";      ///< the modem's model: "E2" (first family), "G24" or "C24"
  int signal = 18;               ///< what the modem answers to "at+csq"
  bool ownAntenna = true;        ///< the receiver reports its own antenna
  bool lbandAccess = false;      ///< the receiver holds an L-band subscription
  QByteArray pvtModes = "StandAlone+DGPS";
  QByteArray tracking = "GPS+GLONASS+SBAS";
  QByteArray staticPosition = "34.05000000, -117.20000000, 351.500";
  std::map<int, std::pair<QByteArray, QByteArray>> ports = {
      {1, {"CMD", "SBF"}}, {2, {"none", "none"}}, {3, {"CMD", "SBF+NMEA"}}};
  std::vector<QByteArray> sourceTable = {"STR;NEAR;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;",
                                         "STR;FAR;Far;CMR;;2;GPS;NET;USA;35.0;-118.0;1;0;sNTRIP;none;B;N;9600;"};
  bool casterAccepts = true;
  /// A radio on COM2 in place of the modem: `radioCut` gives the length of its next whole request (0 while
  /// incomplete), `radio` its reply.
  std::function<qsizetype(const QByteArray&)> radioCut;
  std::function<QByteArray(const QByteArray&)> radio;
};

/// One request as the receiver took it, with the join it came through and the program time it arrived.
struct Request {
  enum class Via { Command, Device, Modem, Caster, Radio } via = Via::Command;
  QByteArray text;  ///< without its line end
  Clock::TimePoint at;
};

class Receiver {
 public:
  ~Receiver() {
    m_streamer.Stop();
    Stop();
  }
  /// From now on the receiver sends an epoch every 20 ms of real time while its position stream is on and
  /// no port is joined to COM3: RTK fixed once it takes corrections on a port, autonomous before.
  void StartStreaming() {
    m_streamer.Start([this, e = Epoch()]() mutable {
      bool send = false;
      {
        std::lock_guard lock(stateLock);
        send = m_positionStream && m_join == Join::None;
        e.mode = m_corrected ? 4 : 1;
      }
      if (send) {
        e.towMs += 1000;
        Push(EpochBlocks(e));
      }
    });
  }
  bool Open() {
    if (!m_terminal.Open([this](const char* bytes, long count) { Take(bytes, count); })) return false;
    m_line = ::open(m_terminal.Path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    return true;
  }
  void Stop() {
    m_terminal.Stop();
    if (m_line >= 0) ::close(m_line);
    m_line = -1;
  }
  [[nodiscard]] QString Path() const { return m_terminal.Path(); }
  void Push(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }
  [[nodiscard]] std::vector<Request> Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  /// The texts of the requests that came by `via`, in order.
  [[nodiscard]] std::vector<QByteArray> Sent(Request::Via via = Request::Via::Command) const {
    std::vector<QByteArray> texts;
    for (const Request& request : Requests())
      if (request.via == via) texts.push_back(request.text);
    return texts;
  }
  /// The commands beginning with `start`.
  [[nodiscard]] std::vector<QByteArray> SentStartingWith(const QByteArray& start,
                                                         Request::Via via = Request::Via::Command) const {
    std::vector<QByteArray> texts;
    for (const QByteArray& text : Sent(via))
      if (text.startsWith(start)) texts.push_back(text);
    return texts;
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_requests.clear();
  }
  /// The line speeds at which the program spoke, one for each request.
  [[nodiscard]] std::vector<int> Speeds() const {
    std::lock_guard lock(m_lock);
    return m_speeds;
  }

  ReceiverState state;
  std::mutex stateLock;  ///< held while a request is answered

 private:
  enum class Join { None, Device, Modem, Caster };

  int LineSpeed() const {
    termios line{};
    const int side = m_line;
    if (side < 0 || tcgetattr(side, &line) != 0) return 0;
    switch (cfgetospeed(&line)) {
      case B4800:
        return 4800;
      case B9600:
        return 9600;
      case B19200:
        return 19200;
      case B38400:
        return 38400;
      case B57600:
        return 57600;
      case B115200:
        return 115200;
      default:
        return 0;
    }
  }

  /// On the terminal's thread: answers every whole request that has come.
  void Take(const char* bytes, long count) {
    m_pending.append(bytes, count);
    while (TakeRequest()) {
    }
  }

  /// Cuts the next request from what has arrived, by the rules of the join it comes through.
  bool TakeRequest() {
    if (m_pending.startsWith("SSSSSSSSSS"))
      return Answer(Request::Via::Command, "SSSSSSSSSS", m_pending.mid(10, 2) == "\r\n" ? 12 : 10);
    if (m_join == Join::Caster) {
      const qsizetype end = m_pending.indexOf("\r\n\r\n");
      if (m_pending.startsWith("+++")) return Answer(Request::Via::Modem, "+++", 3);
      if (end < 0) {
        // The login sentence of a network server ends with its own line end.
        const qsizetype line = m_pending.indexOf("\r\n");
        if (line >= 0 && m_pending.startsWith("$GPUID"))
          return Answer(Request::Via::Caster, m_pending.left(line), line + 2);
        return false;
      }
      return Answer(Request::Via::Caster, m_pending.left(end + 2), end + 4);
    }
    if (m_join == Join::Modem && state.radio) {
      const qsizetype size = state.radioCut(m_pending);
      if (size <= 0 || size > m_pending.size()) return false;
      return Answer(Request::Via::Radio, m_pending.left(size), int(size));
    }
    if (m_join == Join::Modem) {
      if (m_pending.startsWith("+++")) return Answer(Request::Via::Modem, "+++", 3);
      const qsizetype end = m_pending.indexOf('\r');
      if (end < 0) return false;
      const int used = int(end) + (m_pending.mid(end + 1, 1) == "\n" ? 2 : 1);
      return Answer(Request::Via::Modem, m_pending.left(end), used);
    }
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) return false;
    QByteArray text = m_pending.left(end);
    if (text.endsWith('\r')) text.chop(1);
    if (text.isEmpty()) {
      m_pending.remove(0, end + 1);
      return true;
    }
    return Answer(m_join == Join::Device ? Request::Via::Device : Request::Via::Command, text, int(end) + 1);
  }

  bool Answer(Request::Via via, const QByteArray& text, int used) {
    m_pending.remove(0, used);
    const int speed = LineSpeed();
    {
      std::lock_guard lock(m_lock);
      m_requests.push_back({via, text, Clock::Now()});
      m_speeds.push_back(speed);
    }
    std::lock_guard lock(stateLock);
    if (state.silent || (state.answerAtBaud != 0 && speed != state.answerAtBaud)) return true;
    QByteArray reply;
    if (text == "SSSSSSSSSS") {
      m_join = Join::None;
      reply = "COM3>";
    } else if (via == Request::Via::Device) {
      reply = DeviceReply(text);
    } else if (via == Request::Via::Radio) {
      reply = state.radio(text);
    } else if (via == Request::Via::Modem) {
      reply = ModemReply(text);
    } else if (via == Request::Via::Caster) {
      reply = CasterReply(text);
    } else {
      reply = CommandReply(text);
    }
    if (!reply.isEmpty()) Push(reply);
    return true;
  }

  QByteArray DeviceReply(const QByteArray& text) const {
    if (text == "#BAFG") return "@BA,100,50,7400,0,1\n";
    if (text == "#BBFG") return "@BB,100,80,8100,0,0\n";
    if (text == "#BEFG") return "@BD,12000,1\n";
    if (text.startsWith("#PSPO,")) return "@PS," + text.mid(6) + "\n";
    return {};
  }

  QByteArray ModemReply(const QByteArray& text) {
    const bool first = state.modem == "E2";
    if (text == "+++" || text.startsWith("ate0") || text.startsWith("at*e2est") || text.startsWith("at*e2ips") ||
        text.startsWith("at*e2ipa") || text.startsWith("at+cgdcont") || text.startsWith("at*enad") ||
        text.startsWith("at*e2ipc") || text.startsWith("at+mipclose") || text.startsWith("at+cpin")) {
      if (text == "+++") m_join = Join::Modem;
      return "OK\r\n";
    }
    if (text.isEmpty()) return {};
    if (text == "ati7") return first ? "ERROR\r\n" : "Motorola OEM Module " + state.modem + "\r\nOK\r\n";
    if (text == "at+csq") return "+CSQ: " + QByteArray::number(state.signal) + ",99\r\nOK\r\n";
    if (text == "at+mipcall=0") return "+MIPCALL: 0\r\nOK\r\n";
    if (text.startsWith("at+mipcall=1")) return "+MIPCALL: 10.64.1.2\r\nOK\r\n";
    if (text.startsWith("at*e2ipo=") || text.startsWith("at+mipodm=")) {
      m_join = Join::Caster;
      return text.startsWith("at*e2ipo=") ? "CONNECT\r\n" : "+MIPODM: 1,1\r\n";
    }
    return "ERROR\r\n";
  }

  QByteArray CasterReply(const QByteArray& text) const {
    if (text.startsWith("$GPUID")) return {};
    if (!state.casterAccepts) return "ERROR - Bad Password\r\n";
    if (text.startsWith("GET / ")) {
      QByteArray table = "SOURCETABLE 200 OK\r\nServer: scripted caster\r\n\r\n";
      for (const QByteArray& record : state.sourceTable) table += record + "\r\n";
      return table + "ENDSOURCETABLE\r\n";
    }
    return "ICY 200 OK\r\n";
  }

  QByteArray CommandReply(const QByteArray& text) {
    const qsizetype comma = text.indexOf(',');
    const QByteArray name = (comma < 0 ? text : text.left(comma)).trimmed();
    if (state.refused.count(name) || state.refused.count(text)) return "$R? " + text + ": Invalid command!\r\nCOM3>";
    const bool list = name.startsWith("lst") || name.startsWith("exe");
    QByteArray reply = (list ? "$R; " : "$R: ") + text + "\r\n";
    const QList<QByteArray> fields = text.split(',');
    const auto field = [&fields](int k) { return k < fields.size() ? fields[k].trimmed() : QByteArray(); };
    if (name == "exeSBFOnce" && field(2) == "ReceiverStatus") reply += ReceiverStatus(state.upTime).Bytes();
    if (name == "exeSBFOnce" && field(2) == "ReceiverSetup")
      reply += ReceiverSetup("3021234", "APS-3", "4.1.2").Bytes();
    if (name == "getDataInOut") {
      const int port = field(1).right(1).toInt();
      reply += "  DataInOut, COM" + QByteArray::number(port) + ", " + state.ports[port].first + ", " +
               state.ports[port].second + "\r\n";
    }
    if (name == "setDataInOut" || name == "setDatainOut") {
      const int port = field(1).right(1).toInt();
      if (!field(2).isEmpty()) state.ports[port].first = field(2);
      state.ports[port].second = field(3);
    }
    if (name == "setSBFOutput" && field(1) == "Stream5") m_positionStream = field(2) == "COM3";
    if ((name == "setDataInOut") && (field(2).startsWith("RTCM") || field(2).startsWith("CMR"))) m_corrected = true;
    if (name == "getPVTMode") reply += "  PVTMode, Rover, " + state.pvtModes + ", auto\r\n";
    if (name == "setPVTMode" && field(1) == "Rover" && fields.size() > 2) state.pvtModes = field(2);
    if (name == "getStaticPosGeodetic") reply += "  StaticPosGeodetic, Geodetic1, " + state.staticPosition + "\r\n";
    if (name == "getSatelliteTracking") reply += "  SatelliteTracking, " + state.tracking + "\r\n";
    if (name == "getFileNaming") reply += "  FileNaming, DSK1, Incremental, \"site\"\r\n";
    if (name == "exeNMEAOnce" && field(2) == "GSA") reply += "$GPGSA,A,3,05,12,,,,,,,,,,,2.1,1.2,1.7*32\r\n";
    if (name == "exeNMEAOnce" && field(2) == "GSV")
      reply +=
          "$GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48*7E\r\n"
          "$GPGSV,2,2,05,24,05,200,30*4E\r\n";
    if (name == "setFileNaming" && field(2) == "FileName") m_logName = field(3);
    if (name == "setSBFOutput" && field(1) == "Stream7") m_logging = field(2) == "DSK1";
    if (name == "lstDiskInfo") {
      reply +=
          "  <Disk name=\"DSK1\" size=\"2097152\" free=\"1048576\" mounted=\"true\">\r\n"
          "    <File name=\"site01.sbf\" size=\"20480\" current=\"no\" />\r\n";
      // The file being logged to is the current one.
      if (m_logging) reply += "    <File name=\"" + m_logName + ".sbf\" size=\"4096\" current=\"yes\" />\r\n";
      reply += "  </Disk>\r\n";
    }
    if (name == "lstAntennaInfo") {
      reply += "<AntennaInfo version=\"1\">\r\n  <Antenna ID=\"";
      reply += state.ownAntenna ? "APS_APS-3       NONE" : "OTHER";
      reply +=
          "\">\r\n    <offset north=\"0.0\" east=\"0.0\" up=\"113.5\"/>\r\n"
          "    <offset north=\"0.0\" east=\"0.0\" up=\"94.1\"/>\r\n  </Antenna>\r\n";
      // The closing element comes after the prompt: the driver waits for it.
      return reply + "COM3>" + "</AntennaInfo>\r\n";
    }
    if (name == "lstInternalFile" && field(1) == "LBAS1Access" && state.lbandAccess)
      reply += "-LBAS1-Access, ENABLED, /user/access.dat\r\n";
    if (name == "lstInternalFile" && field(1) == "Identification")
      reply += "augm_data_dec x userid=\"A1234\" key=1\r\n";
    if (name == "getLBAS1AccessCtrl") reply += "  LBAS1AccessCtrl, \"ABC123\"\r\n";
    if (name == "lstLBandBeams") reply += "  LBandBeams, LBAS1|AORE, 1545005000, baud1200, \"AORE\", x, y\r\n";
    if (name == "getLBandBeams")
      reply +=
          "  LBandBeams, User1, 1545500000, baud1200, User1, , Enabled\r\n"
          "  LBandBeams, User2, 1546000000, baud1200, User2, , Enabled\r\n";
    if (name == "getLBandSelectMode") reply += "  LBandSelectMode, manual, LBAS1, User1\r\n";
    if (name == "getPPPDatumOffset") reply += "  PPPDatumOffset, manual, 0.1, 0.2, 0.3\r\n";
    if (name == "getPPPAutoSeed") reply += "  PPPAutoSeed, DGPS+RTKFixed\r\n";
    // Joining COM3 with another port puts the handheld through to that port's device.
    if ((name == "setDataInOut") && field(1) == "COM3" && field(2) == "DC2" && field(3) == "DC1")
      m_join = state.ports[1].first == "DC1" ? Join::Device : Join::Modem;
    return reply + "COM3>";
  }

  EpochStreamer m_streamer;
  bool m_positionStream = false, m_corrected = false;  ///< under `stateLock`
  bool m_logging = false;
  QByteArray m_logName;
  std::atomic<int> m_line{-1};  ///< the program's side, opened once more to read its line speed
  QByteArray m_pending;
  Join m_join = Join::None;
  mutable std::mutex m_lock;
  std::vector<Request> m_requests;
  std::vector<int> m_speeds;
  ServedTerminal m_terminal;  ///< last: its thread stops before the members it serves go
};

}  // namespace altus_peer
