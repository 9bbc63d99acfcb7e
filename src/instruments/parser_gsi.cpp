#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "units/feet.h"
#include "units/survey_utility.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <optional>

/// One GSI word: the word index, the unit character, the sign and the value digits.
struct GsiWord {
  int index = 0;
  char unit = 0;
  char sign = '+';
  QByteArray digits;
};

namespace {

/// Shared by every driver of the program and never reset at connect: the instrument refused "SET/160/0",
/// so its angles and distances carry status 2.
std::atomic<int> gsiSet160Refused{0};

/// A word too short for the positions of its layout is no word.
std::optional<GsiWord> ReadWord(const QByteArray& word) {
  const bool wide = word.startsWith('*');
  const int start = wide ? 1 : 0, unit = wide ? 6 : 5, digits = wide ? 8 : 7, length = wide ? 16 : 8;
  if (word.size() < digits + length) return std::nullopt;
  bool ok = false;
  const int index = word.mid(start, 2).toInt(&ok);
  if (!ok) return std::nullopt;
  return GsiWord{index, word[unit], word[unit + 1], word.mid(digits, length)};
}

std::optional<double> Digits(const QByteArray& digits) {
  if (digits.isEmpty()) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return ReadDouble(std::string_view(digits.constData(), std::size_t(digits.size())));
}

/// Degrees from digits DDDMMSSs, as many leading zeros before them as the word is wide; minutes and
/// seconds below 60.
std::optional<double> Sexagesimal(const QByteArray& digits) {
  if (digits.size() < 8 || !Digits(digits)) return std::nullopt;
  for (qsizetype k = 0; k < digits.size() - 8; ++k)
    if (digits[k] != '0') return std::nullopt;
  const QByteArray last = digits.right(8);
  const auto d = Digits(last.left(3)), m = Digits(last.mid(3, 2)), s = Digits(last.mid(5, 3));
  if (!d || !m || !s || *m >= 60 || *s >= 600) return std::nullopt;
  return *d + *m / 60 + *s * 0.1 / 3600;
}

/// A horizontal angle or zenith: its "+" sign, and from 0 to below 360 degrees.
std::optional<double> Direction(char sign, std::optional<double> degrees) {
  if (sign != '+' || !degrees || !IsInRange(*degrees, 0, 360) || *degrees == 360) return std::nullopt;
  return degrees;
}

/// The degrees of an angle word in sexagesimal degrees ('4') or in 10^-5 degrees ('3'), and, where the
/// instrument sends them, in 10^-5 gon ('2').
std::optional<double> Angle(char unit, char sign, const QByteArray& digits, bool gon) {
  if (unit == '4') return Direction(sign, Sexagesimal(digits));
  const auto value = Digits(digits);
  if (!value) return std::nullopt;
  if (unit == '3') return Direction(sign, *value * 0.00001);
  if (unit == '2' && gon) return Direction(sign, *value * 0.000009);
  return std::nullopt;
}

std::optional<double> Angle(const GsiWord& word) { return Angle(word.unit, word.sign, word.digits, false); }

/// Metres from the value of a distance word; none for a unit that is no distance unit.
std::optional<double> Distance(char unit, double value) {
  switch (unit) {
    case '0':
      return value * 0.001;
    case '1':
      return value * 0.0003048;
    case '6':
      return value * 0.0001;
    case '7':
      return value * 0.00003048;
    case '8':
      return value * 0.00001;
    default:
      return std::nullopt;
  }
}

/// Metres of a slope distance word: digits only and a "+" sign, since a slope distance is never negative.
std::optional<double> SlopeDistance(char unit, char sign, const QByteArray& digits) {
  const auto value = Digits(digits);
  if (sign != '+' || !value) return std::nullopt;
  return Distance(unit, *value);
}

QByteArray WithoutLineEnds(QByteArray text) {
  text.replace('\r', QByteArray());
  text.replace('\n', QByteArray());
  return text;
}

}  // namespace

int T2::ParseGsiReply(const QByteArray& frame) {
  reading.replyErrorCode = 0;
  const QByteArray awaited = WithoutLineEnds(AwaitedCommand());

  if (frame.startsWith('@') && frame.size() > 2) {
    bool ok = false;
    const int n = frame.mid(2).toInt(&ok);
    if (ok) {
      reading.replyErrorCode = n;
      switch (n) {
        case 100:
          reading.replyStatus = kStatus8192;
          break;
        case 127:
          GsiRefused(awaited);
          break;
        case 139:
          reading.replyStatus = kStatusNoDistance;
          break;
        case 158:
          reading.replyStatus = kStatusOutOfLevel;
          break;
        case 182:
          reading.replyStatus = kStatus0x4000;
          break;
        default:
          reading.replyStatus = kStatusRefused;
          break;
      }
      m_laserDistancePending = 0;
      return 1;
    }
  }

  const qsizetype slash = awaited.indexOf('/');
  const QByteArray word = slash < 0 ? QByteArray() : awaited.left(slash);
  if (word == "CONF") {
    int number = 0, answered = 0;
    if (GetIntField(awaited, '/', 1, number) && GetIntField(frame, '/', 0, answered) && number == answered) {
      double v = 0;
      if (number == 90 && GetNumberField(frame, '/', 1, v))
        reading.instrumentPower =
            QSprintf(text::InfoBatteryLevel, GetModelCode() == 0x20000001 ? v * 10 : v * 11.111111111111111);
      if (number == 182 && GetNumberField(frame, '/', 1, v))
        reading.instrumentVersion1 = QSprintf(text::InfoVersion, v * 0.01);
      return 1;
    }
  } else if (word == "SET" && frame.startsWith('?')) {
    if (awaited.startsWith("SET/160/0")) gsiSet160Refused = 0;
    return 1;
  } else if (word == "PUT" && frame.startsWith('?')) {
    return 1;
  } else if (word == "POSIT" && frame.startsWith('?')) {
    reading.replyStatus = 0;
    return 1;
  } else if (word == "GET") {
    QByteArray part;
    int requested = -1;
    if (GetField(awaited, '/', 2, part) && part.indexOf('I') >= 0) {
      bool ok = false;
      requested = part.mid(part.indexOf('I') + 1).toInt(&ok);
      if (!ok) requested = -1;
    }
    const auto gsi = ReadWord(frame);
    if (gsi && gsi->index == requested) return GsiGetReply(*gsi);
  }
  return frame.startsWith('?') && (awaited == "a" || awaited == "c" || awaited == "PASSWORD" || awaited == "GSI/EXTEND")
             ? 1
             : 0;
}

void T2::GsiRefused(const QByteArray& awaited) {
  auto off = [](std::initializer_list<structT2Command*> commands) {
    for (structT2Command* command : commands) command->length = 0;
  };
  auto noRobotics = [&] {
    off({&m_model.cmdSearch, &m_model.cmdTurn, &m_model.cmdAtrOff, &m_model.cmdAtrOn});
    m_model.hasJoystick = 0;
  };
  if (awaited == "PASSWORD") {
    if (!m_model.cmdSetup.text.isEmpty()) m_model.cmdSetup.text[0] = ' ';
  } else if (awaited == "GSI/EXTEND") {
    if (m_model.cmdSetup.text.startsWith(' ')) noRobotics();
  } else if (awaited == "CONF/151") {
    noRobotics();
  } else if (awaited == "SET/80/0") {
    if (!m_model.cmdGuideLightOff.text.isEmpty()) m_model.cmdGuideLightOff.text[0] = ' ';
  } else if (awaited == "SET/35/0") {
    if (m_model.cmdGuideLightOff.text.startsWith(' '))
      off({&m_model.cmdGuideLightOff, &m_model.cmdGuideLight1, &m_model.cmdGuideLight2, &m_model.cmdGuideLight3});
  } else if (awaited == "SET/36/0") {
    off({&m_model.cmdLaserOff, &m_model.cmdLaserOn});
  } else if (awaited == "SET/158/0") {
    off({&m_model.cmdAtrOff, &m_model.cmdAtrOn});
  } else if (awaited == "GET/I/WI13") {
    for (int k = 0; k <= 4; ++k) m_model.edmModes[std::size_t(k)].command.length = 0;
  } else if (awaited == "GET/M/WI61") {
    off({&m_model.cmdTilt});
  } else if (awaited.startsWith("POSIT/S/")) {
    reading.replyStatus = kStatusNoTarget;
  } else if (awaited.startsWith("SET/160/0")) {
    gsiSet160Refused = 1;
  } else if (awaited.startsWith("PUT/21") || awaited.startsWith("POSIT/A/") || awaited.startsWith("SET/161/") ||
             awaited.startsWith("PUT/58")) {
    // A refused set-angle, turn, EDM mode or prism constant must not read as done.
    reading.replyStatus = kStatusRefused;
  }
}

int T2::GsiGetReply(const GsiWord& word) {
  const int status = gsiSet160Refused ? kStatusRefused : kStatusNone;
  switch (word.index) {
    case 12: {
      const auto value = Digits(word.digits);
      // A word of 16 digits can hold more than a serial number's whole-number range.
      if (value && *value <= double(INT_MAX)) reading.instrumentSerial = QSprintf(text::InfoSerial, int(*value));
      return 1;
    }
    case 13: {
      QByteArray name = word.digits;
      while (name.startsWith('0')) name.remove(0, 1);
      reading.instrumentName = CLoadStr(text::InfoModel) + QString::fromLatin1(name);
      const QString model = reading.instrumentName.mid(7);
      if (!model.contains(QLatin1Char('R'))) {
        m_model.edmModes[2].command.length = 0;
        m_model.edmModes[3].command.length = 0;
      }
      if (!model.contains(QLatin1Char('u')) && !model.contains(QLatin1Char('p'))) {
        m_model.cmdSearch.length = m_model.cmdAtrOff.length = m_model.cmdAtrOn.length = 0;
        m_model.hasJoystick = 0;
      }
      return 1;
    }
    case 21: {
      const auto angle = Angle(word);
      if (!angle) return 0;
      reading.replyHorzAngle = *angle;
      return 1;
    }
    case 22: {
      const auto angle = Angle(word);
      if (!angle) return 0;
      reading.replyZenith = *angle;
      if (IsUndefined(reading.replyHorzAngle)) return 1;
      reading.replyStatus = status;
      std::unique_lock lock(trackMutex, std::defer_lock);
      if (lock.try_lock_for(std::chrono::milliseconds(500))) {
        reading.latestHorzAngle = reading.replyHorzAngle;
        reading.latestZenith = reading.replyZenith;
      }
      return 1;
    }
    case 31: {
      const auto metres = SlopeDistance(word.unit, word.sign, word.digits);
      m_laserDistancePending = 0;
      if (!metres) return 0;
      reading.replySlopeDistance = *metres;
      reading.replyStatus = status;
      std::unique_lock lock(trackMutex, std::defer_lock);
      if (lock.try_lock_for(std::chrono::milliseconds(500))) reading.latestSlopeDistance = *metres;
      return 1;
    }
    case 61:
    case 62: {
      if (word.unit != '4') return 0;
      const auto tilt = Sexagesimal(word.digits);
      if (!tilt) return 0;
      (word.index == 61 ? reading.tiltX : reading.tiltY) = word.sign == '-' ? -*tilt : *tilt;
      reading.replyStatus = 0;
      return 1;
    }
    default:
      return 1;
  }
}

int T2::ParseGsi8Reply(const QByteArray& frame) {
  if (frame.startsWith('?')) return 0;
  if (frame == "@E158") {
    reading.replyStatus = kStatusOutOfLevel;
    return 1;
  }
  const QByteArray awaited = AwaitedCommand();
  if (frame == "@E127" && awaited == "u\r\n") {
    m_model.cmdMeasure.Set("B\r\n");
    return 1;
  }
  double horizontal = kUndefined, zenith = kUndefined, slope = kUndefined;
  for (const QByteArray& word : frame.split(' ')) {
    if (word.size() < 15) continue;  // too short for its value
    const auto index = ReadInt(std::string_view(word.constData(), 2));
    if (!index) continue;
    const char unit = word[5], sign = word[6];
    const QByteArray digits = word.mid(7, 8);
    // A word of the reading that does not read whole and in range refuses the whole reply.
    if (*index == 21 || *index == 22) {
      const auto degrees = Angle(unit, sign, digits, true);
      if (!degrees) return 0;
      (*index == 21 ? horizontal : zenith) = *degrees;
    } else if (*index == 31) {
      const auto metres = SlopeDistance(unit, sign, digits);
      if (!metres) return 0;
      slope = *metres;
    }
  }
  if (IsUndefined(horizontal) || IsUndefined(zenith)) return 0;
  if (awaited == "p\r\n") {
    reading.replyHorzAngle = horizontal;
    reading.replyZenith = zenith;
    reading.replyStatus = 0;
    return 1;
  }
  if (awaited == "u\r\n" || awaited == "B\r\n") {
    reading.replySlopeDistance = slope;
    reading.replyHorzAngle = horizontal;
    reading.replyZenith = zenith;
    reading.replyStatus = 0;
    LatestReading(horizontal, zenith, slope, false);
    return 1;
  }
  return 0;
}

int T2::ParseDistoReply(const QByteArray& frame) {
  if (frame.startsWith('?')) {
    std::lock_guard lock(distoMutex);
    distoReading.text = QStringLiteral("Disto");
    return 1;
  }
  auto acknowledge = [this](int kind) {
    if (!m_distoNotify.load()) return;
    if (CGPSSerial* port = GetInstrumentPort()) port->Write("cfm\r\n", 5);
    emit DistoReadingReady(kind);
  };
  if (frame.startsWith("31")) {
    if (frame.size() < 15 || frame[5] < '0' || frame[5] > '9') return 0;
    double digits = 0;
    if (!GetNumberSubstring(frame, 7, 14, digits)) return 0;
    double value = 0;
    bool feet = true;
    auto part = [&](int first, int last) {
      double v = 0;
      GetNumberSubstring(frame, first, last, v);
      return v;
    };
    switch (frame[5]) {
      case '1':
        value = digits * 0.01;
        break;
      case '2':
        value = digits / 120;
        break;
      case '3':
        value = (part(7, 12) + part(13, 14) / 32) / 12;
        break;
      case '5':
        value = digits * 0.01, feet = false;
        break;
      case '6':
        value = digits * 0.0001, feet = false;
        break;
      case '7':
        value = digits * 0.0001;
        break;
      case '8':
        value = digits * 0.00001, feet = false;
        break;
      case '9':
        value = part(7, 10) + (part(11, 12) + part(13, 14) / 32) / 12;
        break;
      default:
        value = digits * 0.001, feet = false;
        break;
    }
    // Held in metres: the display unit may change before the reading is used.
    const double distance = feet ? value * units::kMetresPerFootIntl : value;
    {
      std::lock_guard lock(distoMutex);
      distoReading.distance = distance;
    }
    acknowledge(0);
    return 0;
  }
  if (frame.startsWith("50")) {
    double number = 0;
    if (!GetNumberSubstring(frame, 7, 14, number)) return 0;
    const struct {
      int r;
      double direction;
      int code;
    } references[] = {{1, 180, 5}, {2, 0, 1},  {3, 270, 7},  {4, 315, 8},
                      {6, 90, 3},  {8, 45, 2}, {10, 225, 6}, {15, 135, 4}};
    for (const auto& reference : references)
      if (reference.r == int(number)) {
        {
          std::lock_guard lock(distoMutex);
          distoReading.referenceDirection = reference.direction;
          distoReading.referenceCode = reference.code;
        }
        acknowledge(1);
        break;
      }
  }
  return 0;
}
