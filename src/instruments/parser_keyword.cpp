#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "units/feet.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <cmath>

namespace {

std::optional<double> Plain(const QByteArray& text) {
  if (text.isEmpty()) return std::nullopt;
  for (const char c : text)
    if (!std::strchr("0123456789.-+", c) || c == 0) return std::nullopt;
  return ReadDouble(std::string_view(text.constData(), std::size_t(text.size())));
}

/// Degrees from degrees, minutes and seconds texts; a 3-character seconds part is in tenths.
std::optional<double> FromParts(QByteArray degrees, QByteArray minutes, QByteArray seconds) {
  if (seconds.size() == 3) seconds.insert(2, '.');
  const auto d = Plain(degrees), m = Plain(minutes), s = Plain(seconds);
  if (!d || !m || !s) return std::nullopt;
  const double sign = degrees.startsWith('-') ? -1 : 1;
  return sign * (std::fabs(*d) + *m / 60 + *s / 3600);
}

int Count(const QByteArray& text, const QByteArray& word) { return int(text.count(word)); }

}  // namespace

std::optional<double> T2::ParseKeywordAngle(const QByteArray& keyword, const QByteArray& value) {
  if (keyword.size() < 3) return std::nullopt;
  switch (keyword[2]) {
    case 'D': {
      const QList<QByteArray> parts = value.split('.');
      if (parts.size() != 3) return std::nullopt;
      return FromParts(parts[0], parts[1], parts[2]);
    }
    case 'C':
      return Plain(value);
    case 'G': {
      const auto gon = Plain(value);
      return gon ? std::optional<double>(*gon * 0.9) : std::nullopt;
    }
    case 'M': {
      const auto mils = Plain(value);
      return mils ? std::optional<double>(*mils * 0.05625) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<double> T2::ParseKeywordDistance(const QByteArray& keyword, const QByteArray& value) {
  if (keyword.size() < 3) return std::nullopt;
  const auto number = Plain(value);
  if (!number) return std::nullopt;
  if (keyword[2] == 'M') return *number;
  if (keyword[2] == 'F') return *number * units::kMetresPerFootIntl;
  return std::nullopt;
}

int T2::ParseLetterReply(const QByteArray& received, int) {
  reading.replyErrorCode = 0;
  QByteArray frame = received;
  frame.replace('\r', QByteArray());
  frame.replace('\n', QByteArray());
  const QByteArray awaited = AwaitedCommand();
  int r = frame == "i" ? 1 : 0;

  if (frame.startsWith("Wa:Out of tilt range")) {
    reading.replyStatus = kStatusOutOfLevel;
    r = 1;
  }
  const char* errors[] = {"Er:Unsuitable Condition", "Er:Target is too close", "Er:Mismatched Target",
                          "Er:Too strong Sunlight"};
  for (int k = 0; k < 4; ++k)
    if (frame.startsWith(errors[k])) {
      reading.replyErrorCode = k + 1;
      reading.replyStatus = kStatusNoDistance;
      r = 1;
    }

  const bool numberedMeasure =
      awaited == "02020\n" || awaited == "02022\n" || awaited == "02023\n" || awaited == "02013\n";
  if (awaited == "e" || awaited == "a" || awaited.isEmpty() || numberedMeasure) {
    QByteArray copy = frame;
    int horizontal = 0, vertical = 0, distance = 0;
    for (const char* key : {"HHD", "HHC", "HHG", "HHM"}) {
      horizontal += Count(copy, key);
      copy.replace(key, QByteArray(key) + ',');
    }
    for (const char* prefix : {"VV", "VC", "VH"})
      for (const char unit : {'D', 'C', 'G', 'M'}) {
        const QByteArray key = QByteArray(prefix) + unit;
        vertical += Count(copy, key);
        copy.replace(key, ',' + key + ',');
      }
    for (const char* key : {"SLM", "SLF", "BAT", "AIM"}) {
      if (QByteArray(key).startsWith("SL")) distance += Count(copy, key);
      copy.replace(key, QByteArray(",") + key + ',');
    }
    if (horizontal == 1 && vertical == 1) {
      const QList<QByteArray> fields = copy.split(',');
      auto field = [&](int i) { return i < fields.size() ? fields[i] : QByteArray(); };
      const auto hz = ParseKeywordAngle(field(0), field(1));
      const auto v = ParseKeywordAngle(field(2), field(3));
      if (hz) reading.replyHorzAngle = *hz;
      if (v) reading.replyZenith = *v;
      if ((awaited == "e" || awaited.isEmpty()) && hz && v) {
        reading.replyStatus = 0;
        LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.latestSlopeDistance, false);
        r = 1;
      }
      if ((awaited == "a" || awaited.isEmpty() || numberedMeasure) && hz && v && distance == 1) {
        if (const auto slope = ParseKeywordDistance(field(4), field(5))) {
          reading.replySlopeDistance = *slope;
          reading.replyStatus = 0;
          LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true);
          r = 1;
        }
      }
    }
  }

  if (frame.startsWith("X_leveling") || frame.startsWith("Y_leveling")) {
    QByteArray copy = frame.mid(frame.lastIndexOf('_') + 1);
    copy.replace(' ', QByteArray());
    const qsizetype degree = copy.indexOf('\xDF'), minute = copy.indexOf('\''), second = copy.indexOf('"');
    if (degree > 0 && minute > degree && second > minute) {
      const auto tilt = FromParts(copy.left(degree), copy.mid(degree + 1, minute - degree - 1),
                                  copy.mid(minute + 1, second - minute - 1));
      if (tilt) {
        (frame.startsWith('X') ? reading.tiltX : reading.tiltY) = *tilt;
        reading.tiltLimit = 0.6;
        reading.replyStatus = 0;
      }
    }
  }
  if (frame.startsWith("Out")) reading.replyStatus = kStatusOutOfLevel;

  const QByteArray command = awaited.left(5);
  if (command == "03900") {
    reading.instrumentSerial = QString::fromStdString(Sprintf("Serial Number: %s", frame.toStdString()));
    r = 1;
  } else if (command == "00101") {
    instrumentCodeList = QString::fromLatin1(frame);
    r = 1;
  } else if (command == "02240") {
    const qsizetype colon = frame.indexOf(':');
    reading.instrumentPower =
        QString::fromStdString(Sprintf("Battery Power: %s", (colon < 0 ? frame : frame.mid(colon + 1)).toStdString()));
    r = 1;
  } else if (awaited == "f") {
    if (LetterAtmosphere(frame)) r = 1;
  } else if (command == "03010" && frame.startsWith("Setting1:")) {
    int a = 0, b = 0, c = 0;
    const bool read = GetIntField(frame, ':', 1, a) && GetIntField(frame, ':', 4, b) && GetIntField(frame, ':', 5, c);
    if (read) {
      instrumentSettings.setting6 = a;
      instrumentSettings.Do6 = b;
      instrumentSettings.Do4 = c;
    }
    r = read ? 1 : 0;
  } else if ((command == "03020" && frame.startsWith("Setting2:")) ||
             (command == "03040" && frame.startsWith("Setting4:")) ||
             (command == "03060" && frame.startsWith("Setting6:"))) {
    r = 1;
  } else if (command == "02320" || command == "02330" || command == "02340") {
    // The reply is the value alone; one that does not read whole answers nothing, and the setting stays.
    const std::optional<double> value = ReadDouble(std::string_view(frame.constData(), std::size_t(frame.size())));
    if (value)
      (command == "02320"   ? instrumentSettings.temperature
       : command == "02330" ? instrumentSettings.pressure
                            : instrumentSettings.ppm) = *value;
    r = value ? 1 : 0;
  } else if (command == "02214") {
    int value = 0;
    r = GetIntField(frame, ':', 1, value) ? 1 : 0;
    if (r) instrumentSettings.Dn1 = value;
  }
  if (r != 1 && frame.startsWith('V')) {
    instrumentVersionText = QString::fromLatin1(frame);
    return 1;
  }
  return r;
}

int T2::LetterAtmosphere(const QByteArray& frame) {
  QByteArray copy = frame;
  int temperatures = 0, pressures = 0;
  for (const char* key : {"TEC", "TEF"}) {
    temperatures += Count(copy, key);
    copy.replace(key, QByteArray(key) + ',');
  }
  for (const char* key : {"PRB", "PRM", "PRI"}) {
    pressures += Count(copy, key);
    copy.replace(key, QByteArray(",") + key + ',');
  }
  const int ppms = Count(copy, "PPM");
  copy.replace("PPM", temperatures || pressures ? ",PPM," : "PPM,");
  copy.replace("PSM", ",PSM,");
  copy.replace("AIM", ",AIM,");
  copy.replace(' ', QByteArray());
  const QList<QByteArray> fields = copy.split(',');
  auto field = [&](int i) { return i < fields.size() ? fields[i] : QByteArray(); };
  if (temperatures == 1 && pressures == 1 && ppms == 1) {
    const auto t = Plain(field(1)), p = Plain(field(3)), ppm = Plain(field(5));
    if (!t || !p || !ppm || field(4) != "PPM") return 0;
    instrumentSettings.temperature =
        field(0) == "TEF" ? CSurveyUtility::ConvertTemperature(*t, units::kFahrenheit, units::kCelsius) : *t;
    const int from = field(2) == "PRM"   ? units::kMillimetreMercury
                     : field(2) == "PRI" ? units::kInchMercury
                                         : units::kMillibar;
    instrumentSettings.pressure = CSurveyUtility::ConvertPressure(*p, from, units::kMillibar);
    instrumentSettings.ppm = *ppm;
    return 1;
  }
  if (temperatures == 0 && pressures == 0 && ppms == 1 && field(0) == "PPM") {
    const auto ppm = Plain(field(1));
    if (!ppm) return 0;
    instrumentSettings.ppm = *ppm;
    instrumentSettings.temperature = instrumentSettings.pressure = 0;
    return 1;
  }
  return 0;
}

int T2::ParseSohReply(const QByteArray& received) {
  if (received.isEmpty()) return 0;
  const char check = received.back();
  const QByteArray frame = received.left(received.size() - 1);
  const QByteArray awaited = AwaitedCommand();
  auto is = [&](const char* word) {
    return awaited.startsWith(QByteArray("\x01"
                                         "CT\x02") +
                              word);
  };
  const QList<QByteArray> blanks = frame.simplified().split(' ');

  if ((awaited == QByteArray("\x01"
                             "CT\x02\x06\x03"
                             "B\x04\r\n") ||
       is("$MSR") || is("$TRK") || is("!TGTP") || is("!HAN")) &&
      frame == "TC")
    return 1;
  if ((is("!TGTN") || is("!TGTR")) && frame == "TC" && check == '=') {
    const QByteArray prism = QByteArray(
        "\x01"
        "CT\x02!TGTP\x03\\\x04\r\n\x01"
        "CT\x02$DNX\x03J\x04\r\n");
    const QByteArray reflectorless = QByteArray(
        "\x01"
        "CT\x02!TGTR\x03^\x04\r\n\x01"
        "CT\x02!TGTN\x03Z\x04\r\n\x01"
        "CT\x02$DNX\x03J\x04\r\n");
    const QByteArray msr = QByteArray(
        "\x01"
        "CT\x02$MSR\x03R\x04\r\n");
    const QByteArray trk = QByteArray(
        "\x01"
        "CT\x02$TRK\x03Q\x04\r\n");
    const QByteArray texts[] = {prism + msr, prism + trk, reflectorless + msr, reflectorless + trk};
    for (int k = 0; k < 4; ++k) m_model.edmModes[std::size_t(k)].command.Set(texts[k]);
    return 1;
  }
  if (is("?CND") && frame.startsWith("TCCND")) {
    QByteArray name, part;
    if (!GetField(frame, ':', 0, name) || name != "TCCND" || !GetField(frame, ':', 1, part) || part.size() < 10)
      return 0;
    const char unit = part[9] >= '0' && part[9] <= '5' ? (part.size() > 10 ? part[10] : 0) : part[9];
    m_sohDistanceUnit = unit == 'F' ? 1 : (unit == 'I' || unit == 'N') ? 2 : 3;
    return 1;
  }
  auto angle = [&](const char* name, double& target) -> int {
    if (blanks.size() != 2) return -1;
    const char separator = frame.contains(':') ? ':' : '#';
    QByteArray label, digits;
    if (!GetField(blanks[1], separator, 0, label) || label != name || !GetField(blanks[1], separator, 1, digits) ||
        digits.size() < 9)
      return 0;
    const auto value = FromParts(digits.left(4), digits.mid(4, 2), digits.mid(6, 3));
    if (!value) return 0;
    target = *value;
    return 1;
  };
  if (is("?HAN")) {
    const int read = angle("HA", reading.replyHorzAngle);
    if (read >= 0) return read;
  }
  if (is("?VAN")) {
    const int read = angle("VA", reading.replyZenith);
    if (read >= 0) {
      if (read == 1) reading.replyStatus = 0;
      return read;
    }
  }
  if (is("$DNX") && frame == "TC") return 1;
  if (awaited == "DISTANCE" && blanks.size() == 4) {
    QByteArray label, value;
    if (!GetField(blanks[1], ':', 0, label) || label != "SD" || !GetField(blanks[1], ':', 1, value)) return 0;
    const auto number = Plain(value);
    if (!number) return 0;
    double metres = 0;
    switch (m_sohDistanceUnit) {
      case 1:
        metres = *number * (units::kMetresPerFootUs / 1000);
        break;
      case 2:
        metres = *number * 0.0003048;
        break;
      case 3:
        metres = *number * 0.0001;
        break;
      default:
        metres = ToMetres(*number * 0.001, 0);
        break;
    }
    reading.replySlopeDistance = metres;
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
    reading.replyStatus = 0;
    return 1;
  }
  if (is("?BAT") && frame.startsWith("TCBAT")) {
    QByteArray name;
    int level = 0;
    if (!GetField(frame, ':', 0, name) || name != "TCBAT" || !GetIntField(frame, ':', 1, level)) return 0;
    reading.instrumentPower = QSprintf(text::InfoBatteryLevel, 20.0 * level);
    return 1;
  }
  if (is("?SER") && frame.startsWith("TCSER")) {
    QByteArray name;
    int serial = 0;
    if (!GetField(frame, ':', 0, name) || name != "TCSER" || !GetIntField(frame, ':', 1, serial)) return 0;
    reading.instrumentSerial = QSprintf(text::InfoSerial, serial);
    return 1;
  }
  return 0;
}

int T2::ParseEltaReply(const QByteArray& frame) {
  const QByteArray awaited = AwaitedCommand();
  const bool fms = awaited.startsWith("FMS"), fmw = awaited.startsWith("FMW");
  if (!fms && !fmw) {
    QByteArray field;
    if (awaited.startsWith("?K00a") && frame.startsWith("!K00a")) {
      int serial = 0;
      GetIntField(frame, '|', 1, serial);
      reading.instrumentSerial = QSprintf(text::InfoSerial, serial);
      return 1;
    }
    if (awaited.startsWith("?K00A") && frame.startsWith("!K00A")) {
      GetField(frame, '|', 1, field);
      while (field.startsWith(' ')) field.remove(0, 1);
      reading.instrumentVersion1 = QSprintf(text::InfoEltaVersion, QString::fromLatin1(field));
      return 1;
    }
    return (awaited.startsWith("!KHz") || awaited.startsWith("!KA ")) && frame.startsWith('Q') ? 1 : 0;
  }
  QByteArray text = frame;
  text.replace('|', ' ');
  const QList<QByteArray> tokens = text.simplified().split(' ');
  std::optional<double> slope, horizontal, zenith;
  QByteArray horizontalText, zenithText, distanceUnit, angleUnit = "DMS";
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QByteArray& token = tokens[i];
    const QByteArray next = i + 1 < tokens.size() ? tokens[i + 1] : QByteArray();
    if (token == "SD") slope = Plain(next);
    if (token == "Hz") {
      horizontal = Plain(next);
      horizontalText = next;
    }
    if (token == "V1") {
      zenith = Plain(next);
      zenithText = next;
    }
    if (token == "m" || token == "ft") distanceUnit = token;
    if (token == "DMS" || token == "deg" || token == "grd" || token == "mil") angleUnit = token;
  }
  // Only values read from this frame are converted; a missing one stays missing.
  if (slope) {
    if (distanceUnit == "ft")
      slope = *slope * units::kMetresPerFootIntl;
    else if (distanceUnit.isEmpty())
      slope = ToMetres(*slope, 0);
  }
  auto toDegrees = [&](std::optional<double>& value, const QByteArray& written) {
    if (!value) return;
    if (angleUnit == "grd") {
      value = *value * 0.9;
    } else if (angleUnit == "mil") {
      value = *value * 0.05625;
    } else if (angleUnit == "DMS") {
      if (written.size() < 4) {
        value.reset();
        return;
      }
      const auto minutes = Plain(written.mid(written.size() - 4, 2)), seconds = Plain(written.right(2));
      if (!minutes || !seconds) {
        value.reset();
        return;
      }
      value = std::trunc(*value) + *minutes / 60 + *seconds / 3600;
    }
  };
  toDegrees(horizontal, horizontalText);
  toDegrees(zenith, zenithText);
  if (slope) reading.replySlopeDistance = *slope;
  if (horizontal) reading.replyHorzAngle = *horizontal;
  if (zenith) reading.replyZenith = *zenith;
  const bool complete = fms ? (IsDefined(reading.replySlopeDistance) && IsDefined(reading.replyHorzAngle) &&
                               IsDefined(reading.replyZenith))
                            : (IsDefined(reading.replyHorzAngle) && IsDefined(reading.replyZenith));
  if (!complete) return 0;
  reading.replyStatus = 0;
  LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
  return 1;
}

int T2::ParsePltitReply(const QByteArray& received) {
  QByteArray frame = received;
  frame.replace('*', ',');
  const QByteArray awaited = AwaitedCommand();
  if (awaited.left(12) == m_model.cmdInit.text.left(12) && frame.startsWith("$PLTIT,HV,")) {
    std::lock_guard lock(distoMutex);
    distoReading.text = QStringLiteral("Impulse");
    return 1;
  }
  if (!frame.startsWith("$PLTIT,HV,")) return 0;
  double distance = 0;
  QByteArray unit;
  if (!GetNumberField(frame, ',', 2, distance) || !GetField(frame, ',', 3, unit)) return 0;
  const int from = unit.startsWith('F') ? units::kFootIntl : units::kMetre;
  {
    std::lock_guard lock(distoMutex);
    distoReading.distance = from == units::kFootIntl ? distance * units::kMetresPerFootIntl : distance;
  }
  if (m_distoNotify) emit DistoReadingReady(0);
  return 0;
}
