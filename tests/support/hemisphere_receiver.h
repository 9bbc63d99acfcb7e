#pragma once
// A scripted Hemisphere receiver on a pseudo-terminal, answering each "$J" command line from a table of the
// replies its command language gives ("$>" acknowledgements and "$>NAME," reply lines), with the modules
// behind its internal port C (a GSM modem with its caster, a UHF radio, an SD card) answering wrapped in
// "$JRELAY,PORTC,". Its epochs are built here: NMEA sentences and binary message 1.
#include "platform/base/clock.h"
#include "support/scripted_peer.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace hemisphere_peer {

/// `body` with "$", "*", its XOR checksum and CR LF: one NMEA sentence.
inline QByteArray Sentence(const QByteArray& body) {
  std::uint8_t sum = 0;
  for (const char c : body) sum ^= static_cast<std::uint8_t>(c);
  return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

/// One position of binary message 1.
struct BinPosition {
  double latitude = 48.1173, longitude = 11.5166667;
  float height = 592.3f;  ///< ellipsoidal, of the antenna's phase centre
  float north = 0, east = 0, up = 0;
  std::uint8_t age = 1, used = 9;
  std::uint16_t extendedAge = 0;
  std::uint16_t week = 2400;
  double seconds = 345600.2;
  std::uint16_t blockId = 1, dataLength = 52;
  bool breakChecksum = false;
};

/// Binary message 1 with its 16-bit sum of the 52 data bytes.
inline QByteArray BinMessage1(const BinPosition& p) {
  QByteArray m(64, '\0');
  auto* b = reinterpret_cast<std::uint8_t*>(m.data());
  std::memcpy(b, "$BIN", 4);
  const auto put = [b](int offset, const void* value, std::size_t size) { std::memcpy(b + offset, value, size); };
  put(4, &p.blockId, 2);
  put(6, &p.dataLength, 2);
  b[8] = p.age;
  b[9] = p.used;
  put(10, &p.week, 2);
  put(12, &p.seconds, 8);
  put(20, &p.latitude, 8);
  put(28, &p.longitude, 8);
  put(36, &p.height, 4);
  put(40, &p.north, 4);
  put(44, &p.east, 4);
  put(48, &p.up, 4);
  put(58, &p.extendedAge, 2);
  std::uint16_t sum = 0;
  for (int k = 8; k < 60; ++k) sum = std::uint16_t(sum + b[k]);
  if (p.breakChecksum) sum = std::uint16_t(sum + 1);
  put(60, &sum, 2);
  b[62] = '\r';
  b[63] = '\n';
  return m;
}

/// The GGA sentence of the must-have epoch: 48 07.038 N, 11 31.000 E, altitude 545.4 and separation 46.9.
inline QByteArray Gga(int quality = 1, const QByteArray& altitude = "545.4", const QByteArray& station = "") {
  return Sentence("GPGGA,123519,4807.038,N,01131.000,E," + QByteArray::number(quality) + ",08,0.9," + altitude +
                  ",M,46.9,M,," + station);
}
inline QByteArray Gst() { return Sentence("GPGST,123519,0.5,0.4,0.3,45.0,0.012,0.015,0.031"); }

/// What the receiver is and holds; tests change it before the driver talks to it.
struct ReceiverState {
  bool silent = false;
  std::set<QByteArray> refused;  ///< commands (up to their first comma, or whole) answered with nothing
  std::set<QByteArray> failing;  ///< "$JRTK" commands answered with FAILED
  /// The two applications "$JAPP" lists, the running one first, with their numbers.
  QByteArray app1 = "WAAS", app2 = "LBAND";
  int number1 = 2, number2 = 1;
  QByteArray thisPort = "PORTA";
  bool mediumConnected = true;
  int gsmStartState = 5;  ///< the modem's state before it is configured; it reaches 24 once configured
  int gsmRounds = 2;      ///< status queries until the modem is connected
  int gsmError = 0;
  std::vector<QByteArray> sourceTable = {"STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;sNTRIP;none;B;N;9600;",
                                         "STR;far;Far;CMR;;2;GPS;NET;USA;35.0;-118.0;1;0;sNTRIP;none;B;N;9600;"};
  QByteArray radioBand = "400";
};

/// One epoch at 34.05 N, 117.2 W of the older receiver's outputs (quality `quality`), and of the newer one's:
/// binary message 1 with the NMEA sentences that bring the solution, precisions and satellites.
inline QByteArray FirstGenerationEpoch(int quality) {
  return Sentence("GPZDA,170000,15,06,2026,00,00") +
         Sentence("GPGGA,170000,3403.000,N,11712.000,W," + QByteArray::number(quality) +
                  ",09,0.9,315.0,M,-35.0,M,3,0007") +
         Sentence("GPGSA,A,3,05,12,15,,,,,,,,,,2.1,1.2,1.7") +
         Sentence("GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48") +
         Sentence("GPGSV,2,2,05,24,05,200,30") + Sentence("GPVTG,0.0,T,,M,0.0,N,0.0,K") + Gst();
}
inline QByteArray SecondGenerationEpoch(int quality, double seconds) {
  BinPosition p;
  p.latitude = 34.05;
  p.longitude = -117.2;
  p.height = 280.0f;
  p.seconds = seconds;
  p.age = quality > 1 ? 2 : 0;
  return BinMessage1(p) +
         Sentence("GPGGA,170000,3403.000,N,11712.000,W," + QByteArray::number(quality) +
                  ",09,0.9,315.0,M,-35.0,M,2,0007") +
         Gst() + Sentence("GNGSA,A,3,05,12,15,,,,,,,,,,2.1,1.2,1.7") +
         Sentence("GNGSA,A,3,70,71,,,,,,,,,,,2.1,1.2,1.7") +
         Sentence("PSAT,RTKSTAT,FIX,RTCM3,(,GPS,GLO,),(,L1,L2,),9,(,RTK FIX,),(,GOOD,)");
}

class Receiver {
 public:
  Receiver() : m_peer('\n', [this](const QByteArray& request) { return Answer(request); }) {}
  ~Receiver() {
    m_streamer.Stop();
    // The peer's thread answers through the members below, which go before it does.
    m_peer.Stop();
  }
  bool Open() { return m_peer.Open(); }
  /// From now on the receiver sends an epoch every 20 ms of real time while its outputs are on: autonomous,
  /// then by the correction source it was given.
  void StartStreaming(bool secondGeneration) {
    m_streamer.Start([this, secondGeneration, seconds = 345600.0]() mutable {
      int quality = 0;
      {
        std::lock_guard lock(stateLock);
        const int corrected = m_corrected ? 4 : 1;
        quality = !m_outputs ? 0 : m_diff == "WAAS" ? 9 : m_diff == "LBAND" ? 2 : m_diff == "NONE" ? 1 : corrected;
      }
      if (quality > 0) {
        seconds += 1;
        Push(secondGeneration ? SecondGenerationEpoch(quality, seconds) : FirstGenerationEpoch(quality));
      }
    });
  }
  [[nodiscard]] QString Path() const { return m_peer.Path(); }
  void Push(const QByteArray& bytes) { m_peer.Push(bytes); }
  /// The command lines so far, without their line ends.
  [[nodiscard]] std::vector<QByteArray> Sent() const {
    std::lock_guard lock(m_lock);
    return m_sent;
  }
  [[nodiscard]] std::vector<Clock::TimePoint> Times() const {
    std::lock_guard lock(m_lock);
    return m_times;
  }
  /// The program time at which `line` first came; the epoch when it never did.
  [[nodiscard]] Clock::TimePoint TimeOf(const QByteArray& line) const {
    std::lock_guard lock(m_lock);
    for (std::size_t k = 0; k < m_sent.size(); ++k)
      if (m_sent[k] == line) return m_times[k];
    return {};
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_sent.clear();
    m_times.clear();
  }

  ReceiverState state;
  std::mutex stateLock;

 private:
  static QByteArray Relay(const QByteArray& line) { return "$JRELAY,PORTC," + line + "\r\n"; }

  QByteArray Answer(const QByteArray& request) {
    QByteArray text = request;
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    if (text.isEmpty()) return {};
    {
      std::lock_guard lock(m_lock);
      m_sent.push_back(text);
      m_times.push_back(Clock::Now());
    }
    std::lock_guard lock(stateLock);
    const qsizetype comma = text.indexOf(',');
    if (state.silent || state.refused.count(text) || state.refused.count(comma < 0 ? text : text.left(comma)))
      return {};
    if (text.startsWith("$JRELAY,PORTC,")) return RelayReply(text.mid(14));
    return CommandReply(text);
  }

  QByteArray CommandReply(const QByteArray& text) {
    // Bytes that are no command are corrections from the handheld.
    if (!text.startsWith('$')) {
      m_corrected = true;
      return {};
    }
    const QList<QByteArray> f = text.split(',');
    const QByteArray& name = f[0];
    const auto field = [&f](int k) { return k < f.size() ? f[k] : QByteArray(); };
    if (name == "$JOFF" && f.size() == 1) m_outputs = false;
    if (text == "$JASC,GPGGA,1" || text == "$JBIN,1,1") m_outputs = true;
    if (name == "$JDIFF") {
      m_diff = field(1);
      // Corrections from another port or from the handheld come at once.
      if (m_diff != "RTK" && m_diff != "WAAS" && m_diff != "LBAND" && m_diff != "NONE") m_corrected = true;
    }
    if (text == "$JAPP")
      return "$>JAPP," + state.app1 + "," + state.app2 + "," + QByteArray::number(state.number1) + "," +
             QByteArray::number(state.number2) + "\r\n";
    if (name == "$JAPP") {
      // The receiver reboots into the chosen application, which then runs first.
      if (field(1).toInt() == state.number2) {
        std::swap(state.app1, state.app2);
        std::swap(state.number1, state.number2);
      }
      return "$> Rebooting to Application\r\n";
    }
    if (text == "$JI") return "$>JI,810123,1,3,16102010,01/01/1900,12/31/2099,4.1Aa,01/31\r\n";
    if (text == "$JT") return "$>JT,DGPS,RTKSBAS\r\n";
    if (text == "$JFREQ" || text == "$JLBEAM") {
      QByteArray reply = "$>JLBEAM,Sent 1551.4890 Used 1551.4890 Baud 1200 Lon -54 AORW\r\n";
      if (text == "$JLBEAM")
        reply +=
            "$>JLBEAM,1551.4890,OMNI,(AORW),1200,-54\r\n"
            "$>JLBEAM,1539.8325,OMNI,(AORE),1200,-15\r\n";
      return text == "$JLBEAM" ? reply : reply + "$>\r\n";
    }
    if (text == "$JOMS") return "$>JOMS,WideArea,VBS,HP,XP,09/01/2026,12/31/2026,90061,0,1,OmniSTAR\r\n";
    if (text == "$JSHOW,THISPORT") return "$>JSHOW,THISPORT," + state.thisPort + "\r\n";
    if (name == "$JBAUD") return "$>JBAUD," + field(1) + "\r\n";
    if (name == "$JRTK" && field(1) == "17") return m_base;
    if (name == "$JRTK" && state.failing.count(text)) return "$>JRTK," + field(1) + ",FAILED\r\n";
    if (name == "$JRTK") return "$>JRTK," + field(1) + "," + field(2) + "\r\n";
    if (name == "$JFLASH" || name == "$JSD") return MediumReply(name, text);
    // The satellites in view, once both groups are asked for.
    if (text == "$JASC,GLGSV,1")
      return "$>\r\n" + Sentence("GPGSV,2,1,05,05,40,083,46,12,20,120,41,15,10,300,33,20,70,010,48") +
             Sentence("GPGSV,2,2,05,24,05,200,30") + Sentence("GLGSV,1,1,02,70,35,045,40,71,15,250,38");
    return "$>\r\n";
  }

  QByteArray MediumReply(const QByteArray& name, const QByteArray& text) {
    const QByteArray r = "$>" + name.mid(1);
    const QByteArray command = text.mid(name.size() + 1);
    if (command == "QUERYCONNECT") return r + (state.mediumConnected ? ",CONNECTED\r\n" : ",DISCONNECTED\r\n");
    if (command == "FREESPACE") return r + ",FREESPACE,1048576\r\n";
    if (command == "DIR") {
      QByteArray reply;
      for (const QByteArray& file : m_files)
        reply += name == "$JSD" ? r + ",FILE," + file + ",20\r\n" : r + "," + file + "\r\n";
      return reply;
    }
    if (command.startsWith("FILE,NAME,")) {
      m_logName = command.mid(10).split(',').value(0);
      if (!m_files.contains(m_logName)) m_files.push_back(m_logName);
      return r + ",MASS_STORAGE\\" + m_logName + "\r\n";
    }
    if (command == "FILE,OPEN") return r + ",OPEN MASS_STORAGE\\" + m_logName + "\r\n";
    if (command == "FILE,CLOSE") return r + ",CLOSE MASS_STORAGE\r\n";
    return {};
  }

  QByteArray RelayReply(const QByteArray& text) {
    const QList<QByteArray> f = text.split(',');
    const QByteArray& name = f[0];
    const auto field = [&f](int k) { return k < f.size() ? f[k] : QByteArray(); };
    if (name == "$JSD") {
      QByteArray reply;
      for (const QByteArray& line : MediumReply(name, text).split('\n'))
        if (!line.isEmpty()) reply += Relay(line.chopped(1));
      return reply;
    }
    if (name == "$POWERSTATE") {
      if (field(1) == "UHFRADIO") m_corrected = field(2) == "ON";
      return Relay("$>POWERSTATE," + field(1) + "," + field(2));
    }
    if (name == "$APNCFG") return Relay("$>APNCFG," + field(1));
    if (text == "$GSM,STATUS") {
      const bool configured = m_gsmConfigured && ++m_gsmQueries > state.gsmRounds;
      const int s = configured ? 24 : state.gsmStartState;
      return Relay("$>GSM,STATUS," + QByteArray::number(s) + ",1," + (configured ? "8" : "0") + "," +
                   QByteArray::number(state.gsmError));
    }
    if (name == "$GSMCFG" && field(1) == "NTRIP" && f.size() == 4) {
      QByteArray reply = Relay("$>NTRIP,SOURCETABLE 200 OK");
      for (const QByteArray& record : state.sourceTable) reply += Relay("$>NTRIP," + record);
      return reply + Relay("$>NTRIP,ENDSOURCETABLE");
    }
    if (name == "$GSMCFG") {
      m_gsmConfigured = m_corrected = true;
      m_gsmQueries = 0;
      return Relay("$>GSMCFG," + field(1) + "," + field(2) + "," + field(3) + "," + field(4));
    }
    if (name == "$JRADIO") {
      if (field(1) == "VERSION") return Relay("$>JRADIO,VERSION,HPR,1.2," + state.radioBand + "MHZ");
      if (field(1) == "MODES") return Relay("$>JRADIO,MODES,PC1,PC2");
      if (field(1) == "POWER" && f.size() == 2) return Relay("$>JRADIO,POWER,27");
      if (field(1) == "FREQUENCY" && f.size() == 2) return Relay("$>JRADIO,FREQUENCY,458.125000,12.5");
      return Relay("$>JRADIO," + field(1) + "," + field(2));
    }
    // The receiver's own commands answer with a bare acknowledgement, the modules echo theirs.
    return Relay(name.startsWith("$J") ? QByteArray("$>") : "$>" + text.mid(1));
  }

  ScriptedPeer m_peer;
  EpochStreamer m_streamer;
  bool m_outputs = false;      ///< under `stateLock`, as the two below
  QByteArray m_diff = "NONE";  ///< the correction source the receiver was given
  bool m_corrected = false;    ///< corrections arrive: from the radio, the modem, another port or the handheld
  mutable std::mutex m_lock;
  std::vector<QByteArray> m_sent;
  std::vector<Clock::TimePoint> m_times;
  QByteArray m_base = "$>JRTK,17,48.100000000,11.500000000,560.000\r\n";
  QList<QByteArray> m_files = {"SITE01.BIN"};
  QByteArray m_logName;
  bool m_gsmConfigured = false;
  int m_gsmQueries = 0;
};

}  // namespace hemisphere_peer
