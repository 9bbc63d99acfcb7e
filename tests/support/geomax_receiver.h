#pragma once
// A scripted GeoMax receiver on a pseudo-terminal, answering each command line with its "@GNSS" reply: the
// verb, the key and the value again and "OK", or an error code for a key it refuses. "GET" answers from what
// it holds, "GETALL" with its identity, "LOG" turns on its outputs, "LOG,...,ONCE" sends the output once after
// the reply. Its modem relays a caster's source table line by line before it answers the list, and reports
// "-GPRS- INIT OK" when it comes up. Correction frames (0xCC 0x33) are taken only when their CRC-32 holds.
//
// While its outputs are on it sends an epoch every 20 ms of real time: a binary best-position log, or GGA, GST
// and ZDA for the NMEA model, then a pair of GSA sentences and VTG. The solution is RTK fixed once a
// correction link runs into it (a data link set in rover mode, or a good correction frame), else autonomous.
#include "platform/base/clock.h"
#include "support/geomax_logs.h"
#include "support/terminal_serving.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace geomax_peer {

/// The CRC-32 of a correction frame: reflected 0xEDB88320 from 0, no final inversion.
inline std::uint32_t FrameCrc(const QByteArray& bytes) {
  std::uint32_t crc = 0;
  for (const char b : bytes) {
    crc ^= std::uint8_t(b);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

/// What the receiver is and holds; tests change it before the driver talks to it.
struct ReceiverState {
  bool silent = false;
  std::set<QByteArray> refused;     ///< keys (or whole commands) answered with an error
  int recordStartError = 0;         ///< the code a refused start of recording gives; 0 it starts
  std::vector<int> recordStatuses;  ///< what "DEVICE.RECORD.STATUS" answers in turn; the last stays
  QByteArray sysMode = "ROVER";
  QByteArray dataLink = "NO_DATALINK";
  int networkStatus = 0;
  QByteArray radioFrequencies = "430.125|431.250|432.375|433.500|434.625|435.750|436.875|438.000";
  int radioChannel = 2;
  QByteArray baseIdentity = "0042";
  std::vector<QByteArray> sourceTable = {
      "STR;Near_Mixed;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;",
      "STR;FAR;Far;CMR;;2;GPS;NET;USA;35.0;-118.0;1;0;sNTRIP;none;B;N;9600;"};
  double latitude = 34.05, longitude = -117.2, height = 350.0;  ///< the antenna's L1 phase centre
};

class Receiver {
 public:
  /// `nmea`: the model that reports its positions in NMEA sentences.
  explicit Receiver(bool nmea = false) : m_nmea(nmea) {}
  ~Receiver() {
    m_streamer.Stop();
    Stop();
  }
  bool Open() {
    return m_terminal.Open([this](const char* bytes, long count) { Take(bytes, count); });
  }
  void Stop() { m_terminal.Stop(); }
  void StartStreaming() {
    m_streamer.Start([this, milliseconds = std::uint32_t(345600000)]() mutable {
      QByteArray epoch;
      {
        std::lock_guard lock(stateLock);
        if (!m_outputs.empty()) epoch = Epoch(milliseconds += 1000);
      }
      if (!epoch.isEmpty()) Push(epoch);
    });
  }
  [[nodiscard]] QString Path() const { return m_terminal.Path(); }
  void Push(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }
  /// Every command line so far, without its line end.
  [[nodiscard]] std::vector<QByteArray> Sent() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  [[nodiscard]] std::vector<QByteArray> SentStartingWith(const QByteArray& start) const {
    std::vector<QByteArray> lines;
    for (const QByteArray& line : Sent())
      if (line.startsWith(start)) lines.push_back(line);
    return lines;
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_requests.clear();
  }
  /// Correction frames taken and dropped for a wrong CRC, and the corrections of the frames taken.
  [[nodiscard]] int FramesTaken() const { return m_framesTaken; }
  [[nodiscard]] int FramesDropped() const { return m_framesDropped; }
  [[nodiscard]] QByteArray Corrections() const {
    std::lock_guard lock(m_lock);
    return m_corrections;
  }
  [[nodiscard]] bool Recording() {
    std::lock_guard lock(stateLock);
    return m_recording;
  }

  ReceiverState state;
  std::mutex stateLock;  ///< held while a request is answered

 private:
  /// On the terminal's thread: answers every whole request that has come.
  void Take(const char* bytes, long count) {
    m_pending.append(bytes, count);
    while (TakeRequest()) {
    }
  }

  bool TakeRequest() {
    if (m_pending.startsWith("\xCC\x33")) {
      if (m_pending.size() < 8) return false;
      const int count = std::uint8_t(m_pending[6]) | std::uint8_t(m_pending[7]) << 8;
      if (m_pending.size() < 8 + count + 4) return false;
      const QByteArray data = m_pending.mid(8, count);
      std::uint32_t crc = 0;
      for (int k = 0; k < 4; ++k) crc |= std::uint32_t(std::uint8_t(m_pending[8 + count + k])) << (8 * k);
      m_pending.remove(0, 8 + count + 4);
      if (crc != FrameCrc(data)) {
        ++m_framesDropped;
        return true;
      }
      ++m_framesTaken;
      std::lock_guard lock(m_lock);
      m_corrections += data;
      return true;
    }
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) return false;
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) return true;
    {
      std::lock_guard lock(m_lock);
      m_requests.push_back(line);
    }
    QByteArray reply;
    {
      std::lock_guard lock(stateLock);
      if (state.silent) return true;
      reply = Answer(line);
    }
    if (!reply.isEmpty()) Push(reply);
    return true;
  }

  /// "@GNSS,SET,..." with "OK" or the error code, checked.
  static QByteArray Reply(const QByteArray& head, bool ok, int error = 1) {
    return Checked("@GNSS," + head + (ok ? ",OK" : ",ERROR," + QByteArray::number(error)));
  }
  static QByteArray GetReply(const QByteArray& key, const QByteArray& value) {
    return Checked("@GNSS,GET," + key + ",OK," + value);
  }

  QByteArray Answer(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(',');
    const QByteArray verb = fields[0];
    const QByteArray key = fields.size() > 1 ? fields[1] : QByteArray();
    const QByteArray value = fields.size() > 2 ? line.mid(verb.size() + key.size() + 2) : QByteArray();
    const bool refused = state.refused.count(key) || state.refused.count(line);
    if (verb == "SET") return Set(line, key, value, refused);
    if (verb == "GET") return refused ? Reply("GET," + key, false) : Get(key);
    if (verb == "GETALL")
      return GetReply("DEVICE.INFO.SERIAL", "1234567") + GetReply("DEVICE.INFO.HARDWARE_VER", "2.0") +
             GetReply("DEVICE.INFO.FIRMWARE_VER", "3.1.2") + GetReply("GPS.INFO.MODEL", "OEM7") +
             GetReply("DEVICE.POWER_SOURCE", "BATTERY") + GetReply("DEVICE.POWER_LEVEL", "80%") +
             GetReply("RADIO.INFO.MODEL", "UHF400");
    if (verb == "UNLOGALL") {
      m_outputs.clear();
      return Checked("@GNSS,UNLOGALL,OK");
    }
    if (verb == "LOG" && fields.size() >= 3) {
      const QByteArray echo = Reply(line, !refused);
      if (fields[2] == "ONTIME") m_outputs.insert(fields[1]);
      if (fields[2] == "ONCE" && fields[1] == "GSV") return echo + SatellitesInView();
      if (fields[2] == "ONCE" && fields[1] == "REFSTATIONB") {
        ReferenceStation r;
        r.id = state.baseIdentity;
        return echo + ReferenceStationLog(r);
      }
      return echo;
    }
    return Reply(line, false);
  }

  QByteArray Set(const QByteArray& line, const QByteArray& key, const QByteArray& value, bool refused) {
    if (key == "NETWORK.RESET") return refused ? Reply(line, false) : "@SET,NETWORK.RESET,OK\r\n";
    if (key == "DEVICE.RECORD.STARTRECORD" && state.recordStartError != 0)
      return Reply(line, false, state.recordStartError);
    if (refused) return Reply(line, false);
    QByteArray more;
    if (key == "DEVICE.SYS_MODE") state.sysMode = value;
    if (key == "DEVICE.CUR_DATALINK") {
      state.dataLink = value;
      if (value == "NETWORK") more = "-GPRS- INIT OK\r\n";
    }
    if (key == "DEVICE.RECORD.STARTRECORD") m_recording = true;
    if (key == "DEVICE.RECORD.STOPRECORD") m_recording = false;
    if (key == "RADIO.CHANNEL") state.radioChannel = value.toInt();
    if (key == "NETWORK.MOUNTPOINT") m_mountpoint = value;
    if (key == "NETWORK.RECONNECT" && !m_mountpoint.isEmpty()) state.networkStatus = 418;
    if (key == "NETWORK.DISCONNECT") state.networkStatus = 0;
    return Reply(line, true) + more;
  }

  QByteArray Get(const QByteArray& key) {
    if (key == "DEVICE.SYS_MODE") return GetReply(key, state.sysMode);
    if (key == "DEVICE.CUR_DATALINK") return GetReply(key, state.dataLink);
    if (key == "NETWORK.STATUS") return GetReply(key, QByteArray::number(state.networkStatus));
    if (key == "DEVICE.RECORD.STATUS") {
      int status = m_recording ? 502 : 0;
      if (!state.recordStatuses.empty()) {
        status = state.recordStatuses.front();
        if (state.recordStatuses.size() > 1) state.recordStatuses.erase(state.recordStatuses.begin());
      }
      return GetReply(key, QByteArray::number(status));
    }
    if (key == "RADIO.FREQUENCY") return GetReply(key, '"' + state.radioFrequencies + '"');
    if (key == "RADIO.CHANNEL") return GetReply(key, QByteArray::number(state.radioChannel));
    if (key == "NETWORK.MOUNTPOINTLIST") {
      // The modem relays the caster's table, then the receiver answers.
      QByteArray table = "SOURCETABLE 200 OK\r\n";
      for (const QByteArray& record : state.sourceTable) table += record + "\r\n";
      return table + "ENDSOURCETABLE\r\n" + GetReply(key, QByteArray::number(state.sourceTable.size()));
    }
    if (key == "NETWORK.SIGNAL_LEVEL") return GetReply(key, "24");
    if (key == "NETWORK.LOCAL_SP") return GetReply(key, "Carrier");
    return GetReply(key, "0");
  }

  [[nodiscard]] bool Corrected() const {
    return state.sysMode == "ROVER" && state.dataLink != "NO_DATALINK" && (state.dataLink != "BLUE" || m_framesTaken);
  }

  QByteArray Epoch(std::uint32_t milliseconds) const {
    const bool fixed = Corrected();
    QByteArray epoch;
    if (m_nmea) {
      const double latitude = state.latitude, longitude = -state.longitude;
      const int latDeg = int(latitude), lonDeg = int(longitude);
      const QByteArray lat = QByteArray::number(latDeg * 100 + (latitude - latDeg) * 60, 'f', 6);
      const QByteArray lon =
          QByteArray::number(lonDeg * 100 + (longitude - lonDeg) * 60, 'f', 6).rightJustified(12, '0');
      epoch += Checked("$GPGGA,170000.00," + lat + ",N," + lon + ",W," + (fixed ? "4" : "1") + ",12,0.8," +
                       QByteArray::number(state.height, 'f', 3) + ",M,0.0,M," + (fixed ? "1,0042" : ","));
      epoch += Checked("$GPGST,170000.00,0.010,0.020,0.015,30.0,0.010,0.012,0.020");
      epoch += Checked("$GPZDA,170000.00,15,06,2026,00,00");
    } else {
      BestPosition p;
      p.milliseconds = milliseconds;
      p.type = fixed ? 50 : 16;
      p.latitude = state.latitude;
      p.longitude = state.longitude;
      p.height = state.height;
      p.undulation = 0;
      p.age = fixed ? 1.0 : 0.0;
      epoch += BestPositionLog(p);
      epoch += "@GEVCV,0.0001,0,0,0,0.0001,0,0,0,0.0004\r\n";
    }
    epoch += Checked("$GNGSA,A,3,05,12,15,20,24,,,,,,,,1.6,0.8,1.4");
    epoch += Checked("$GNGSA,A,3,70,71,,,,,,,,,,,1.6,0.8,1.4");
    epoch += Checked("$GPVTG,0.0,T,,M,0.0,N,0.0,K,A");
    return epoch;
  }

  static QByteArray SatellitesInView() {
    return Checked("$GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48") +
           Checked("$GPGSV,2,2,05,24,05,200,30") + Checked("$GLGSV,1,1,02,70,30,050,40,71,15,100,38");
  }

  bool m_nmea;
  EpochStreamer m_streamer;
  std::set<QByteArray> m_outputs;  ///< under `stateLock`
  bool m_recording = false;        ///< under `stateLock`
  QByteArray m_mountpoint;
  QByteArray m_pending;
  std::atomic<int> m_framesTaken{0}, m_framesDropped{0};
  mutable std::mutex m_lock;
  std::vector<QByteArray> m_requests;
  QByteArray m_corrections;
  ServedTerminal m_terminal;  ///< last: its thread stops before the members it serves go
};

}  // namespace geomax_peer
