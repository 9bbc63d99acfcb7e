#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "units/feet.h"

#include <chrono>
#include <cmath>

namespace {

// Driver-wide, surviving reconnection.
std::atomic<int> radioLockFlag{0};
std::atomic<long long> remoteSearchTick{-1};
std::atomic<int> infoLineState{0};

const QByteArray kRadioAck = QByteArray(
    "\x02\x06"
    "08\x03");

std::optional<double> Digits(const QByteArray& frame, int first, int last) {
  double value = 0;
  if (!T2::GetNumberSubstring(frame, first, last, value)) return std::nullopt;
  for (int i = first; i <= last; ++i)
    if (frame[i] < '0' || frame[i] > '9') return std::nullopt;
  return value;
}

/// Degrees from digit groups; a seconds group of three digits is in tenths.
std::optional<double> Dms(const QByteArray& frame, int d0, int d1, int m0, int m1, int s0, int s1) {
  const auto d = Digits(frame, d0, d1), m = Digits(frame, m0, m1), s = Digits(frame, s0, s1);
  if (!d || !m || !s) return std::nullopt;
  return *d + *m / 60 + (s1 - s0 == 2 ? *s * 0.1 : *s) / 3600;
}

/// An 8-digit angle group in the line's unit: "g" 1/100000 gon, "m" 1/10000 mil.
std::optional<double> Scaled(const QByteArray& frame, int first, char unit) {
  const auto value = Digits(frame, first, first + 7);
  if (!value) return std::nullopt;
  return unit == 'g' ? *value * 0.00001 * 0.9 : *value * 0.0001 * 0.05625;
}

/// Whether the line's angle unit is one it can read: "d" degrees, minutes and seconds, "g" gon, "m" mil.
bool KnownUnit(char unit) { return unit == 'd' || unit == 'g' || unit == 'm'; }

/// An angle group from `first` in the line's unit: degrees, minutes and seconds in tenths (DDD MM SSS), or
/// eight scaled digits; nothing in another unit.
std::optional<double> AngleGroup(const QByteArray& frame, int first, char unit) {
  if (unit == 'd') return Dms(frame, first, first + 2, first + 3, first + 4, first + 5, first + 7);
  if (unit == 'g' || unit == 'm') return Scaled(frame, first, unit);
  return std::nullopt;
}

double Signed(double horizontal, char sign) { return sign == '-' && horizontal != 0 ? 360 - horizontal : horizontal; }

int LockFromDigit(char c, int current) {
  switch (c) {
    case '0':
    case '3':
      return 0;
    case '1':
      return 1;
    case '2':
    case '6':
      return 2;
    default:
      return current;
  }
}

}  // namespace

void T2::Acknowledge(int port, const QByteArray& bytes) {
  CGPSSerial* target = port == 1 ? GetRadioPort() : GetInstrumentPort();
  if (target && target->IsOpen()) target->Write(bytes.constData(), int(bytes.size()));
}

int T2::EtxRoboticAccepted(const QByteArray& awaited, int connection) {
  auto& e = m_model.edmModes;
  if (awaited.startsWith("ZBA1") && connection != kRadioCommandSet) {
    const char* texts[] = {"ZBA0105\x03ZB23025\x03", "ZBA0105\x03ZB24030\x03", "ZBA0105\x03ZB21027\x03",
                           "ZBA0105\x03ZB22024\x03"};
    for (int k = 0; k < 4; ++k) e[std::size_t(k)].command.Set(texts[k]);
    for (int k : {5, 6}) e[std::size_t(k)].command.length = int(e[std::size_t(k)].command.text.size());
    return 1;
  }
  if (awaited.startsWith("ZBA2") && connection != kRadioCommandSet) {
    for (int k : {7, 8}) e[std::size_t(k)].command.length = int(e[std::size_t(k)].command.text.size());
    return 1;
  }
  if (awaited.startsWith("ZB")) return 1;
  if (awaited.startsWith("ZH0")) {
    QByteArray on = "ZH01", off = "ZH00";
    AppendXorBcc(on);
    AppendXorBcc(off);
    m_model.cmdLaserOn.Set(on);
    m_model.cmdLaserOff.Set(off);
    return 1;
  }
  for (const char* prefix : {"ZD", "ZP", "ZC4", "T1C", "T10", "T1a", "T3", "T40"})
    if (awaited.startsWith(prefix)) return 1;
  if (awaited.startsWith('C')) return 0;
  if (awaited.startsWith('N')) return 1;
  if (awaited.startsWith('F')) return awaited.startsWith("F103") ? 0 : 1;
  return -1;
}

int T2::ParseEtxRoboticReply(const QByteArray& frame, int port) {
  const QByteArray awaited = AwaitedCommand();
  if (awaited.startsWith("@REG") || awaited.startsWith("@RST")) return frame.startsWith("P0") ? 1 : 0;
  const int connection = m_profile.radio.GetConnection(GetModelCode(), m_slot);
  if (frame == "006") {
    const int accepted = EtxRoboticAccepted(awaited, connection);
    if (accepted >= 0) return accepted;
  }
  if (frame == "021") {
    if (awaited == "C56064\x03") {
      if (m_profile.search.mode == 4096) m_profile.search.mode = 1024;
      // Refused while a search waits for the lock, the lock never comes: the search has failed.
      if (isSearching == 1) reading.replyStatus = kStatusRefused;
      return 1;
    }
    if (awaited != "Angle\x03") {
      reading.replyStatus = kStatusRefused;
      return 1;
    }
  }
  const int lines = EtxRoboticLines(frame, awaited, connection, port);
  if (lines >= 0) return lines;
  return EtxRoboticRemote(frame, awaited, port);
}

/// The "Q" data lines; -1 when the frame is none of them (or goes on to the later steps).
int T2::EtxRoboticLines(const QByteArray& frame, const QByteArray& awaited, int connection, int port) {
  const bool cable = connection != kRadioCommandSet;
  const bool streamed = connection == kRadioCommandSet;
  const qsizetype n = frame.size();
  if (!frame.startsWith('Q')) return -1;

  if (n == 38 && ((awaited == "C12064\x03" && cable) || ((awaited.isEmpty() || awaited == "Angle\x03") && streamed))) {
    lockState = LockFromDigit(frame[33], lockState);
    std::optional<double> distance;
    if (frame[2] != '*') {
      distance = Digits(frame, 1, 10);
      if (distance) distance = *distance * 0.0001 * (frame[11] == 'f' ? units::kMetresPerFootIntl : 1.0);
    }
    const char unit = frame[29];
    const std::optional<double> zenith = AngleGroup(frame, 12, unit);
    std::optional<double> horizontal = AngleGroup(frame, 21, unit);
    if (horizontal) horizontal = Signed(*horizontal, frame[20]);
    if (((m_tracking && distance) || trackDataWanted == 1) && zenith && horizontal) {
      std::unique_lock lock(trackMutex, std::defer_lock);
      if (lock.try_lock_for(std::chrono::milliseconds(500))) {
        reading.latestHorzAngle = *horizontal;
        reading.latestZenith = *zenith;
        if (distance) {
          reading.latestSlopeDistance = *distance;
          reading.latestReadingNew = 1;
        }
      }
    }
    if (awaited == "C12064\x03") return 1;
    if (awaited == "Angle\x03") {
      if (horizontal) reading.replyHorzAngle = *horizontal;
      if (zenith) reading.replyZenith = *zenith;
      reading.replyStatus = 0;
      return 1;
    }
    return 0;
  }
  if (n == 7 && awaited == "C50070\x03") {
    const long long since = (long long)Clock::TickCount() - (long long)searchStartTick;
    if (frame[1] == '1') {
      if (since <= 2000) return 0;
      reading.replyStatus = 0;
      return 1;
    }
    if (frame[1] == '0' || frame[1] == ';') {
      if (isSearching == 1) {
        if (since <= 2000) return 0;
        reading.replyStatus = kStatusNoTarget;
        return 1;
      }
      reading.replyStatus = frame[1] == ';' ? kStatusNoTarget : 0;
      return 1;
    }
    return 0;
  }
  if (n == 32 && ((awaited == "C31065\x03" && cable) || (awaited.isEmpty() && streamed))) {
    const char unit = frame[24];
    if (!KnownUnit(unit)) {
      reading.replyStatus = kStatus256;
      return 0;
    }
    const auto zenith = AngleGroup(frame, 1, unit), horizontal = AngleGroup(frame, 10, unit);
    if (!zenith || !horizontal) return 0;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = Signed(*horizontal, frame[9]);
    lockState = LockFromDigit(frame[26], lockState);
    if (m_tracking || trackDataWanted == 1)
      LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.latestSlopeDistance, false);
    reading.replyStatus = 0;
    if (awaited == "C31065\x03") return 1;
    return -1;
  }
  if (n == 39 && ((awaited == "C32066\x03" && cable) || (awaited.isEmpty() && streamed))) {
    const char unit = frame[30];
    if (!KnownUnit(unit)) {
      reading.replyStatus = kStatus256;
      return 0;
    }
    const auto zenith = AngleGroup(frame, 1, unit), horizontal = AngleGroup(frame, 10, unit);
    std::optional<double> tiltX, tiltY;
    if (unit == 'd') {
      const auto xm = Digits(frame, 19, 20), xs = Digits(frame, 21, 23);
      const auto ym = Digits(frame, 25, 26), ys = Digits(frame, 27, 29);
      if (xm && xs) tiltX = *xm / 60 + *xs * 0.1 / 3600;
      if (ym && ys) tiltY = *ym / 60 + *ys * 0.1 / 3600;
    } else {
      const double factor = unit == 'g' ? 0.9 : 0.05625;
      if (const auto x = Digits(frame, 19, 23)) tiltX = *x * 0.00001 * factor;
      if (const auto y = Digits(frame, 25, 29)) tiltY = *y * 0.00001 * factor;
    }
    if (!zenith || !horizontal || !tiltX || !tiltY) return 0;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = Signed(*horizontal, frame[9]);
    reading.tiltX = frame[18] == '-' ? -*tiltX : *tiltX;
    reading.tiltY = frame[24] == '-' ? -*tiltY : *tiltY;
    reading.replyStatus = frame[31] == '?' ? kStatusOutOfLevel : 0;
    if (awaited == "C32066\x03") return 1;
    return -1;
  }
  if (n == 66 && (awaited == "C10066\x03" || awaited == "F103116\x03")) {
    if (frame[2] == '*') {
      reading.replyStatus = kStatusNoDistance;
      return 0;
    }
    const auto distance = Digits(frame, 1, 10);
    if (!distance) return 0;
    reading.replySlopeDistance = *distance * 0.0001 * (frame[11] == 'f' ? units::kMetresPerFootIntl : 1.0);
    reading.replyStatus = 0;
    return 1;
  }
  if (n == 5 && awaited == "C51071\x03") {
    const int d = frame[1] - '0';
    if (d < 0 || d > 3) return 0;
    reading.instrumentPower = QSprintf(text::InfoBatteryPercent, 100 - 25 * d, 20 - 5 * d);
    return 1;
  }
  if (n == 8 && awaited == "C56064\x03") {
    const char d = frame[1], e = frame[2];
    if (e == '2') lockState = 2;
    if (e == '1') {
      lockState = 1;
      reading.replyStatus = 0;
      return 1;
    }
    if (e != '2') {
      if (d == '1' && radioLockFlag == 0) {
        radioLockFlag = 1;
        Acknowledge(1, "\x02I0172\x03");
      } else if (d == '2' && radioLockFlag == 1) {
        radioLockFlag = 0;
        Acknowledge(1, "\x02I0071\x03");
      }
    }
    return -1;
  }
  (void)port;
  return -1;
}

int T2::EtxRoboticRemote(const QByteArray& frame, const QByteArray& awaited, int port) {
  const bool ack = frame == "06" || frame == "08" || frame == kRadioAck;
  for (const char* command : {"\x02Kt93\x03", "\x02Kn87\x03", "\x02I0071\x03", "\x02I0172\x03"})
    if (ack && awaited == command) return 1;
  if (ack && awaited.startsWith("\x02V3")) return 1;
  auto stx = [&](const char* prefix) {
    return frame.startsWith(prefix) || frame.startsWith(QByteArray("\x02") + prefix);
  };

  if (awaited == "\x02O81\x03" && frame.startsWith('O')) {
    const long long now = Clock::TickCount();
    if (remoteSearchTick < 0) remoteSearchTick = now;
    Acknowledge(port, kRadioAck);
    const char e = frame.size() > 2 ? frame[2] : 0;
    if (e == '2') {
      reading.replyStatus = 0;
      return 1;
    }
    if (e == '0') {
      const long long since = now - remoteSearchTick;
      if (since >= 1000 && since <= 3000) {
        remoteSearchTick = now;
        return 0;
      }
      reading.replyStatus = kStatusNoTarget;
      return 1;
    }
    remoteSearchTick = now;
    return 0;
  }
  if (awaited == "ZRC000000075\x03" && frame.startsWith("QR")) {
    reading.replyStatus = frame == "QR00003" ? 0 : kStatusNoTarget;
    return 1;
  }
  if (awaited == "\x02Y91\x03" && stx("Y")) {
    Acknowledge(port, kRadioAck);
    QByteArray text = frame;
    if (text.endsWith('\x03'))
      text.chop(1);
    else if (text.size() >= 2)
      text[text.size() - 2] = '/';
    QByteArray first, second;
    GetField(text, '/', 1, first);
    GetField(text, '/', 2, second);
    reading.instrumentVersion1 = QSprintf(text::InfoRemoteVersion, QString::fromLatin1(first));
    reading.instrumentVersion2 =
        QSprintf(text::InfoRemoteVersions, QString::fromLatin1(first), QString::fromLatin1(second));
    return 1;
  }
  if (awaited == "\x02I1072\x03" && frame.startsWith("\x02I2")) {
    Acknowledge(port, kRadioAck);
    radioLockFlag = frame.size() > 3 && frame[3] == '0' ? 0 : 1;
    return 1;
  }
  if (awaited == "\x02T86\x03" && frame.startsWith('T')) {
    Acknowledge(port, kRadioAck);
    bool ok = false;
    const int n = frame.mid(1, 3).toInt(&ok, 16);
    if (ok && frame.size() >= 4)
      reading.instrumentVersion1 += QString::fromStdString(Sprintf("%.0f%%", n * 100.0 / 1023));
    return 1;
  }
  if (awaited == "\x02V440\x03" && stx("V5")) {
    Acknowledge(port, kRadioAck);
    return 1;
  }
  return frame == "OK" && awaited.startsWith("SLC0") ? 1 : 0;
}

/// The angle and distance lines of the two plain families; -1 when the frame is neither.
int T2::EtxDataLine(const QByteArray& frame, bool acknowledge, bool line) {
  auto sign = [&](int at) { return at < frame.size() && (frame[at] == '+' || frame[at] == '-'); };
  if (frame.startsWith('<') || frame.startsWith('\'')) {
    const bool tenths = frame.startsWith('\'');
    const auto zenith = tenths ? Dms(frame, 1, 3, 4, 5, 6, 8) : Dms(frame, 1, 3, 4, 5, 6, 7);
    const int at = tenths ? 9 : 8;
    const auto horizontal = tenths ? Dms(frame, 10, 12, 13, 14, 15, 17) : Dms(frame, 9, 11, 12, 13, 14, 15);
    if (!zenith || !horizontal || !sign(at)) return 0;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = Signed(*horizontal, frame[at]);
    if (acknowledge)
      Acknowledge(0,
                  "\x06"
                  "006\x03");
    reading.replyStatus = 0;
    if (line) LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.latestSlopeDistance, false);
    return 1;
  }
  if (frame.startsWith('?') || frame.startsWith('(')) {
    const bool tenths = frame.startsWith('(');
    const int last = tenths ? 10 : 9;
    const auto digits = Digits(frame, 1, last);
    const char unit = frame.size() > last + 1 ? frame[last + 1] : 0;
    if (!digits || (unit != 'm' && unit != 'f')) return 0;
    reading.replySlopeDistance = *digits * (tenths ? 0.0001 : 0.001) * (unit == 'f' ? units::kMetresPerFootIntl : 1.0);
    const bool angles = line ? !tenths : m_model.cmdMeasureAll.length > 0;
    if (angles) {
      const auto zenith = Dms(frame, 11, 13, 14, 15, 16, 17);
      const auto horizontal = Dms(frame, 19, 21, 22, 23, 24, 25);
      if (!zenith || !horizontal || !sign(18)) return 0;
      reading.replyZenith = *zenith;
      reading.replyHorzAngle = Signed(*horizontal, frame[18]);
    }
    if (acknowledge)
      Acknowledge(0,
                  "\x06"
                  "006\x03");
    if (line) SetLiveAnglesStreamed();
    reading.replyStatus = 0;
    if (line) LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true);
    return 1;
  }
  return -1;
}

int T2::ParseEtxReply(const QByteArray& frame) {
  const QByteArray awaited = AwaitedCommand();
  if (frame == "006") {
    for (const char* command :
         {"<060\x03", "(040\x03", "?063\x03", "Z10091\x03", "Z12089\x03", "ZB0040\x03", "ZA0043\x03"})
      if (awaited == command) return 1;
    if (awaited.startsWith('J')) return 1;
    auto& e = m_model.edmModes;
    // The screens, the connect's worker and the status thread read these slots while this thread changes them.
    std::lock_guard texts(m_commandLock);
    if (awaited.startsWith("TMP")) {
      m_model.cmdTurn.length = -1;
      m_model.turnTimeout = 30;
      return 1;
    }
    if (awaited == "ZB1041\x03") {
      for (int k : {2, 3}) e[std::size_t(k)].command.length = int(e[std::size_t(k)].command.text.size());
      return 1;
    }
    if (awaited == "Z34093\x03" || awaited == "Z32091\x03") {
      const QByteArray command = awaited;
      const QByteArray text = e[2].command.length > 0     ? "ZB0040\x03" + command
                              : GetModelCode() == 0x20004 ? command + command
                                                          : command;
      e[awaited == "Z34093\x03" ? 0 : 1].command.Set(text);
      return 1;
    }
    if (awaited == "ZA1042\x03") {
      m_model.cmdGuideLightOff.length = int(m_model.cmdGuideLightOff.text.size());
      m_model.cmdGuideLight3.length = int(m_model.cmdGuideLight3.text.size());
      return 1;
    }
  }
  if (awaited == "C067\x03") {
    const int data = EtxDataLine(frame, true, false);
    if (data >= 0) return data;
  }
  if (awaited.isEmpty() && (frame.startsWith('?') || frame.startsWith('<'))) {
    Acknowledge(0,
                "\x06"
                "006\x03");
    return 0;
  }
  if (frame.startsWith("TMS") && awaited.startsWith("TFA")) {
    Acknowledge(0,
                "\x06"
                "006\x03");
    return 1;
  }
  return 0;
}

int T2::ParseEtxLineReply(const QByteArray& frame, int) {
  const QByteArray awaited = AwaitedCommand();
  if (frame == "006") {
    for (const char* command : {"Z10091\x03\r\n", "Z34093\x03\r\n", "Z32091\x03\r\n", "I\\00\x03\r\n", "I\\11\x03\r\n",
                                "I\\22\x03\r\n", "J074\x03\r\n"})
      if (awaited == command) return 1;
    if (awaited.startsWith("J+")) return 1;
  }
  if (awaited == "C067\x03\r\n") {
    if (frame.startsWith('(')) {
      // These lines carry no angles: the zenith is cleared and the line is not taken.
      reading.replyZenith = 0;
      return 0;
    }
    const int data = EtxDataLine(frame, false, true);
    if (data >= 0) return data;
  }
  if (awaited == "IZZZ\x03\r\n") {
    if (frame.startsWith("006")) {
      infoLineState = 0;
      return 0;
    }
    if (infoLineState == 0) {
      reading.instrumentName = QString::fromStdString(Sprintf("Model: %s", frame.toStdString()));
      infoLineState = 1;
      return 0;
    }
    if (infoLineState == 1) {
      reading.instrumentSerial = QString::fromStdString(Sprintf("Serial Number: %s", frame.toStdString()));
      infoLineState = -1;
      return 1;
    }
  }
  return 0;
}
