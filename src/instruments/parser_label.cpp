#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr char kEot = 0x04, kEtx = 0x03;

/// The value after "label=" of a text with exactly two '='-fields.
std::optional<QByteArray> LabelValue(const QByteArray& item) {
  if (T2::CountFields(item, '=') != 2) return std::nullopt;
  QByteArray value;
  T2::GetField(item, '=', 1, value);
  return value;
}

std::optional<double> Number(const QByteArray& text) {
  double value = 0;
  if (!T2::GetNumberField(text, '\0', 0, value)) return std::nullopt;
  return value;
}

std::optional<int> Int(const QByteArray& text) {
  int value = 0;
  if (!T2::GetIntField(text, '\0', 0, value)) return std::nullopt;
  return value;
}

/// The text up to its first comma or blank.
QByteArray FirstItem(const QByteArray& text) {
  qsizetype end = text.size();
  for (const char stop : {',', ' '})
    if (const qsizetype at = text.indexOf(stop); at >= 0) end = std::min(end, at);
  return text.left(end);
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

}  // namespace

int T2::ParseTriggerReply(const QByteArray& frame, int) {
  const QByteArray awaited = AwaitedCommand();
  int result = 0;
  const bool accepted = !frame.isEmpty() && (frame[0] == kEot || frame[0] == '>');
  for (const char* prefix : {"WG,21", "WG,27", "WG,26", "WS=P", "TG"})
    if (awaited.startsWith(prefix) && accepted) result = 1;
  // A line that ends at CR (the manual trigger frames its CR LF lines there) may be followed by more lines of
  // the same reply. A zenith line completes an angle read as it always did; what follows it at once, when it
  // is the distance register, is the rest of that reply: an old distance, never the answer to the next
  // command. Any other line (a new reply begins at label 7) is read as usual.
  const bool replyGoesOn = frame.endsWith('\r');
  const bool tail = std::exchange(triggerReplyTail, false);
  QByteArray text = frame;
  if (!text.isEmpty() && (text.endsWith(kEot) || text[0] == '>')) text.chop(1);
  text.replace('\r', ' ');
  text.replace('\n', ',');

  auto single = [&](const char* label) -> std::optional<double> {
    const auto value = LabelValue(FirstItem(text));
    if (!value || !text.startsWith(label)) return std::nullopt;
    return Number(*value);
  };
  if (awaited.startsWith("RG,7") && text.startsWith("7=")) {
    const auto value = single("7=");
    if (!value) return result;
    reading.replyHorzAngle = ddms2d(*value);
    return 1;
  }
  if (awaited.startsWith("RG,8") && text.startsWith("8=")) {
    const auto value = single("8=");
    if (!value) return result;
    reading.replyZenith = ddms2d(*value);
    reading.replyStatus = 0;
    return 1;
  }
  if (awaited.startsWith("RG,9") && text.startsWith("9=")) {
    const auto value = single("9=");
    if (!value) return result;
    // These replies carry no unit: the distance is taken to be in the display unit.
    reading.replySlopeDistance = ToMetres(*value, 0);
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
    reading.replyStatus = 0;
    return 1;
  }
  if (!awaited.startsWith("RG")) return result;
  if (tail) {
    qsizetype first = 0;
    while (first < text.size() && (text[first] == ',' || text[first] == ' ')) ++first;
    if (text.mid(first).startsWith("9=")) return result;
  }
  bool failed = false;
  for (QByteArray item : text.split(',')) {
    if (item.endsWith(' ')) item.chop(1);
    const auto value = LabelValue(item);
    QByteArray labelText;
    GetField(item, '=', 0, labelText);
    const auto label = Int(labelText);
    if (!value || !label) continue;
    const auto number = Number(*value);
    if (*label == 7) {
      if (number)
        reading.replyHorzAngle = ddms2d(*number);
      else
        failed = true;
    } else if (*label == 8) {
      const bool measuring = reading.replyStatus == kStatusNoDistance;
      if (number)
        reading.replyZenith = ddms2d(*number);
      else
        failed = true;
      if (!measuring && !failed) {
        reading.replyStatus = 0;
        result = 1;
        triggerReplyTail = replyGoesOn;
      }
    } else if (*label == 9) {
      if (!number) {
        failed = true;
        continue;
      }
      reading.replySlopeDistance = ToMetres(*number, 0);
      if (!failed) {
        LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
        reading.replyStatus = 0;
        result = 1;
      }
    }
  }
  return result;
}

int T2::ParseEotLineReply(const QByteArray& frame) {
  const QByteArray awaited = AwaitedCommand();
  int result = 0;
  if (awaited.startsWith("TG") && frame.startsWith('>')) result = 1;
  const auto value = LabelValue(frame);
  double number = 0;
  const bool read = value && GetNumberField(*value, '\0', 0, number);
  if (value && awaited.startsWith("RG,7") && frame.startsWith("7=")) {
    if (!read) return result;
    reading.replyHorzAngle = ddms2d(number);
    return 1;
  }
  if (value && awaited.startsWith("RG,8") && frame.startsWith("8=")) {
    if (!read) return result;
    reading.replyZenith = ddms2d(number);
    reading.replyStatus = 0;
    return 1;
  }
  if (value && awaited.startsWith("RG") && frame.startsWith("9=")) {
    if (!read) return result;
    reading.replySlopeDistance = ToMetres(number, 0);
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
    reading.replyStatus = 0;
    return 1;
  }
  for (const char* prefix : {"WG,27", "WG,26", "WS=P", "WG,21"})
    if (awaited.startsWith(prefix) && frame.startsWith('>')) result = 1;
  return result;
}

int T2::ParseEotRoboticReply(const QByteArray& frame) {
  QByteArray awaited = AwaitedCommand();
  if (awaited.endsWith(kEot)) awaited.chop(1);
  const int connection = m_profile.radio.GetConnection(GetModelCode(), m_slot);
  if (connection == kRadioPlain && awaited.startsWith('?') && frame.contains('>')) return 1;
  if (connection == kRadioInstrument && awaited.startsWith('?')) return 1;

  const bool streamAwaited =
      awaited.isEmpty() || awaited == "Angle" || awaited == "Distance" || awaited == "RD,8" || awaited == "WA,157=3";
  if (streamAwaited && (frame.startsWith("A,") || frame.startsWith("D,"))) {
    QByteArray copy = frame;
    copy.replace('=', ',');
    copy.replace('A', '0');
    copy.replace('D', '0');
    const QList<QByteArray> fields = copy.split(',');
    // An angle line completes "Angle" only once all its pairs are read, so that the zenith streamed after the
    // horizontal angle in the same line belongs to the same reading.
    int anglesRead = 0;
    for (int i = 1; i <= int(fields.size()) - 2; i += 2) {
      const auto label = Int(fields[i]);
      if (!label) break;
      const QByteArray& value = fields[i + 1];
      switch (*label) {
        case 8: {
          const auto n = Int(value);
          if (!n) break;
          lockState = *n == 1 && (isLocked == 1 || reading.replyZenith > 180) ? 1 : 0;
          if (awaited == "RD,8") return 1;
          break;
        }
        case 9: {
          const auto d = Number(value);
          if (!d) return 0;
          reading.replySlopeDistance = *d;
          if (awaited == "Distance") {
            reading.replyStatus = 0;
            return 1;
          }
          if (awaited.isEmpty() && m_tracking && lockState == 1)
            LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
          break;
        }
        case 139:
        case 140:
        case 165:
        case 166: {
          const auto v = Number(value);
          if (!v) return 0;
          if (*label == 139) reading.tiltX = *v * 0.9;
          if (*label == 140) reading.tiltY = *v * 0.9;
          if (*label == 166) reading.replyZenith = *v * 0.9;
          if (*label == 165) {
            reading.replyHorzAngle = *v * 0.9;
            if (awaited == "Angle") {
              reading.replyStatus = 0;
              anglesRead = 1;
            }
          }
          break;
        }
        default:
          break;
      }
    }
    return anglesRead;
  }
  if (awaited.startsWith("AT") && (frame == "0.6" || frame == "1.6")) return 1;

  QByteArray word;
  if (!GetField(awaited, ',', 0, word) || word.isEmpty()) return 0;
  int label = -1;
  QByteArray second;
  if (GetField(awaited, ',', 1, second)) {
    QByteArray before;
    GetField(second, '=', 0, before);
    const auto q = Int(before);
    if (!q) return 0;
    label = *q;
  }
  if (word == "PV" || word == "WX" || word == "WG" || word == "WA") return EotWriteAnswer(label, frame);
  if (word != "RG") return 0;
  return EotReadAnswer(label, frame);
}

int T2::EotWriteAnswer(int q, const QByteArray& frame) {
  QByteArray before;
  GetField(frame, '=', 0, before);
  const auto v = Number(before);
  if (!v) return 0;
  auto any = [&](std::initializer_list<double> values) {
    for (double value : values)
      if (Near(*v, value)) return true;
    return false;
  };
  switch (q) {
    case 0:
    case 3:
    case 4:
    case 7:
    case 8:
    case 16:
      return any({240, 240.8});
    case 15:
      return any({158240, 159240, 240, 240.8});
    case 17:
      return any({240});
    case 51:
    case 52:
    case 67:
      return any({240, 0.6});
    case 102:
      return any({240, 0, 0.6});
    case 127:
      return any({240, 0});
    case 157:
      return any({40, 0.15});
    case 13:
      if (any({158240, 158.1224})) {
        reading.replyStatus = kStatusNoTarget;
        return 1;
      }
      if (any({159240, 159.1224})) {
        reading.replyStatus = 0;
        return 1;
      }
      return 0;
    case 20:
      if (any({233240, 233.1524})) {
        reading.replyStatus = kStatusOutOfLevel;
        anglesValid = 0;
        return 1;
      }
      if (any({240, 240.8})) {
        anglesValid = 1;
        reading.replyStatus = 0;
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int T2::EotReadAnswer(int q, QByteArray frame) {
  int label = 9;
  if (q != -1) {
    if (frame.startsWith("G,")) frame.replace(0, 2, "00");
    QByteArray before;
    GetField(frame, '=', 0, before);
    const auto l = Int(before);
    if (!l || *l != q) return 0;
    label = *l;
  }
  const qsizetype equals = frame.indexOf('=');
  const QByteArray value = equals < 0 ? QByteArray() : frame.mid(equals + 1);
  const auto number = Number(value);
  const auto whole = Int(value);
  switch (label) {
    case 7:
    case 102:
      if (!number) return 0;
      reading.replyHorzAngle = *number * 0.9;
      return 1;
    case 8:
      if (!number) return 0;
      reading.replyZenith = *number * 0.9;
      reading.replyStatus = anglesValid == 1 ? 0 : kStatusOutOfLevel;
      return 1;
    case 9: {
      if (q == -1 && frame.startsWith(kEtx)) return 0;
      QByteArray field;
      GetField(frame, '=', q == 9 ? 1 : 3, field);
      const auto distance = Number(field);
      if (!distance || *distance == 0) return 0;
      reading.replySlopeDistance = *distance;
      if (m_tracking) LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
      reading.replyStatus = 0;
      return 1;
    }
    // A battery level, state or serial number that does not read whole is no answer: a state read as 0
    // would mark the angles valid.
    case 13: {
      if (!whole) return 0;
      const int n = *whole;
      reading.instrumentPower = QSprintf(text::InfoBatteryPercent, 20 * n, 5 * n);
      return 1;
    }
    case 32: {
      if (!whole) return 0;
      const int n = *whole;
      lockState = n == 5 || n == 13 ? 1 : n == 4 || n == 12 ? 2 : 0;
      anglesValid = n <= 7 ? 1 : 0;
      return 1;
    }
    case 55:
      if (!whole) return 0;
      reading.instrumentSerial = QSprintf(text::InfoSerial, *whole);
      return 1;
    case 127:
      if (!number) return 0;
      reading.replySlopeDistance = *number;
      return 1;
    case 157:
      reading.instrumentName = CLoadStr(text::InfoModel) + QString::fromLatin1(QByteArray(value).replace('"', ""));
      return 1;
    case 201:
      reading.instrumentVersion1 =
          CLoadStr(text::InfoVersionText) + QString::fromLatin1(QByteArray(value).replace('"', ""));
      return 1;
    default:
      return 0;
  }
}
