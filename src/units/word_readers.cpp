// The word readers of the typed-value reader: distances, stations, angles and directions, quadrant-digit
// bearings and point names.

#include "units/number_text.h"
#include "units/parse_engine.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/numbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace units;

namespace {

constexpr double kTwelfth = 0.08333333333333333;
constexpr double kMinute = 0.016666666666666666;
constexpr double kSecond = 0.0002777777777777778;

QStringList Words(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts); }

double WordNumber(const QStringList& words, qsizetype index) { return LeadingNumber(words[index]); }

bool HasSecondPoint(const QString& text) { return text.count(u'.') >= 2; }

// A value is typed with at least one digit: a sign, a point or a unit alone ("-", ".", "m") is none, not 0.
bool HasDigit(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Removes the first occurrence of `part`.
void RemoveFirst(QString& text, QStringView part) {
  const qsizetype at = text.indexOf(part);
  if (at >= 0) text.remove(at, part.size());
}

struct UnitSpelling {
  QStringView spelling;
  int unit;
};

// The unit of the first spelling in `spellings` that `text` holds, which is taken out of it; the order
// matters where one spelling holds another ("mm" before "m").
std::optional<int> TakeUnitSpelling(QString& text, std::initializer_list<UnitSpelling> spellings) {
  for (const UnitSpelling& entry : spellings) {
    if (text.contains(entry.spelling)) {
      RemoveFirst(text, entry.spelling);
      return entry.unit;
    }
  }
  return std::nullopt;
}

// With arithmetic allowed, a gon or radian word must be one number with at most its unit: '100+50' is an
// addition, and 'abc' is nothing.
bool IsOneNumberWithUnit(QString text, std::initializer_list<QStringView> unitSpellings) {
  text = text.trimmed();
  for (QStringView spelling : unitSpellings) {
    if (text.endsWith(spelling)) {
      text.chop(spelling.size());
      break;
    }
  }
  return ReadDouble(text.trimmed()).has_value();
}

}  // namespace

std::optional<double> CParseEngine::ParseDistanceText(const QString& typed) const {
  if (!HasDigit(typed)) return std::nullopt;
  QString text = typed;
  if (text.contains(u'.') && text.contains(u'/')) return std::nullopt;
  bool negative = false;
  if (text.startsWith(u'-')) {
    negative = true;
    text.remove(0, 1);
  }

  int unit = m_inputUnit;
  if (const auto spelt = TakeUnitSpelling(text, {{u"mm", kMillimetre},
                                                 {u"cm", kCentimetre},
                                                 {u"m", kMetre},
                                                 {u"ftus", kFootUs},
                                                 {u"usft", kFootUs},
                                                 {u"ft", kFootIntl},
                                                 {u"in", kInch}})) {
    unit = *spelt;
  } else if (text.contains(u'"') && !text.contains(u'\'')) {
    unit = kInch;
    text.remove(u'"');
  } else if (text.contains(u'\'') || text.contains(u' ')) {
    unit = (m_inputUnit == kFeetInchIntl || m_inputUnit == kFootUs || m_inputUnit == kFeetInchUs) ? m_inputUnit
                                                                                                  : kFootIntl;
  }

  if (text.startsWith(u'+')) text[0] = u' ';
  for (QChar& c : text) {
    if (c == u'\'' || c == u'"' || c == u'/')
      c = u' ';
    else if (c != u' ' && c != u'.' && !(c >= u'0' && c <= u'9'))
      return std::nullopt;
  }

  const QStringList words = Words(text);
  double value = 0;
  switch (unit) {
    case kFootIntl:
    case kFeetInchIntl:
    case kFootUs:
    case kFeetInchUs:
      switch (words.size()) {
        case 1:
          value = WordNumber(words, 0);
          break;
        case 2:
          value = WordNumber(words, 0) + WordNumber(words, 1) * kTwelfth;
          break;
        case 3:
          value = WordNumber(words, 0) + (WordNumber(words, 1) / WordNumber(words, 2)) * kTwelfth;
          break;
        case 4:
          value =
              WordNumber(words, 0) + (WordNumber(words, 1) + WordNumber(words, 2) / WordNumber(words, 3)) * kTwelfth;
          break;
        default:
          return std::nullopt;
      }
      break;
    case kInch:
      switch (words.size()) {
        case 1:
          value = WordNumber(words, 0);
          break;
        case 2:
          value = WordNumber(words, 0) / WordNumber(words, 1);
          break;
        case 3:
          value = WordNumber(words, 0) + WordNumber(words, 1) / WordNumber(words, 2);
          break;
        default:
          return std::nullopt;
      }
      break;
    default:
      // In metres, millimetres and centimetres a "/" is no separator: '10/2' is left to the division.
      if (words.size() > 1) return std::nullopt;
      value = LeadingNumber(text);
      break;
  }
  if (!std::isfinite(value)) return std::nullopt;
  if (negative) value = -value;
  if (unit != m_outputUnit) value = m_utility.ConvertDistance(value, unit, m_outputUnit);
  return value;
}

std::optional<double> CParseEngine::ReadDistanceWord(const QString& word) const {
  if (word.isEmpty() || HasSecondPoint(word)) return std::nullopt;
  QString text = word.toLower().trimmed();
  if (text.startsWith(u'+')) text.remove(0, 1);
  return ParseDistanceText(text);
}

std::optional<double> CParseEngine::ReadStationWord(const QString& word) const {
  if (word.isEmpty() || HasSecondPoint(word)) return std::nullopt;
  QString text = word.toLower().trimmed();
  const qsizetype plus = text.indexOf(u'+');
  if (plus >= 0) {
    if (text.indexOf(u'+', plus + 1) >= 0 || plus == text.size() - 1) return std::nullopt;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && point < plus) return std::nullopt;
    // In the project's "+" format the "+" stands between whole stations and the distance into the station,
    // written with two or three digits before its decimal point: '1+20' is 1020 where stations are 1000
    // long, so fewer digits are filled in with zeros ('1+2' is 1+002), and more than the format holds are
    // no station of this format ('1+200' where stations are 100 long). A "+" with no station before it is
    // only a sign.
    const int digitsAfterPlus = m_utility.StationFormat == kStationPlusTwo     ? 2
                                : m_utility.StationFormat == kStationPlusThree ? 3
                                                                               : 0;
    if (digitsAfterPlus > 0 && HasDigit(QStringView(text).first(plus))) {
      qsizetype digits = 0;
      while (plus + 1 + digits < text.size() && text[plus + 1 + digits] >= u'0' && text[plus + 1 + digits] <= u'9')
        ++digits;
      if (digits > digitsAfterPlus) return std::nullopt;
      text.insert(plus + 1, QString(digitsAfterPlus - digits, u'0'));
    }
    text.remove(plus, 1);
  }
  return ParseDistanceText(text);
}

std::optional<double> CParseEngine::ParseAngleText(const QString& typed) const {
  if (typed.isEmpty() || HasSecondPoint(typed)) return std::nullopt;
  QString text = typed.toLower().trimmed();
  int unit = m_inputUnit;

  static const struct {
    char16_t letter;
    double degrees;
  } kCardinals[] = {{u'n', 0}, {u'e', 90}, {u's', 180}, {u'w', 270}};
  if (text.size() == 1) {
    for (const auto& [letter, degrees] : kCardinals)
      if (text.front() == QChar(letter))
        return m_utility.ConvertAngle(CSurveyUtility::NormalizeAngle(degrees + m_bearingToShown, kDegrees), kDegrees,
                                      m_outputUnit);
  }
  if (!HasDigit(text)) return std::nullopt;

  double sign = 1;
  // A latitude or longitude takes one letter of its own hemispheres, first or last ("N45 30", "45 30 S"); any
  // other letter is left in the text, which refuses it, as it refuses the exponent of "1e999".
  const bool geographic = unit == kLatitude || unit == kLongitude;
  const double geographicLimit = unit == kLatitude ? 90 : 180;
  if (geographic) {
    const QStringView hemispheres = unit == kLatitude ? u"ns" : u"ew";
    if (!text.isEmpty() && hemispheres.contains(text.front())) {
      if (text.front() == hemispheres[1]) sign = -1;
      text.remove(0, 1);
    } else if (!text.isEmpty() && hemispheres.contains(text.back())) {
      if (text.back() == hemispheres[1]) sign = -1;
      text.chop(1);
    }
    text = text.trimmed();
    if (text.startsWith(u'-') && sign < 0) return std::nullopt;
    unit = kDegreesMinutesSeconds;
  }

  int quadrant = 0;
  {
    const auto first = [&](char16_t a, char16_t b) {
      const qsizetype i = text.indexOf(QChar(a));
      const qsizetype j = text.indexOf(QChar(b));
      return i < 0 ? j : j < 0 ? i : std::min(i, j);
    };
    const qsizetype c = first(u'n', u's');
    const qsizetype d = first(u'e', u'w');
    if (c >= 0 && d >= 0 && c < d) {
      const bool north = text[c] == u'n';
      const bool east = text[d] == u'e';
      quadrant = north ? (east ? 1 : 4) : (east ? 2 : 3);
      text.remove(d, 1);
      text.remove(c, 1);
    }
  }

  double value = 0;
  if (text.contains(u'g')) {
    // A word that is not one number, with arithmetic on or off, is no angle: "abc" is never 0 gon.
    if (!IsOneNumberWithUnit(text, {u"gon", u"g"})) return std::nullopt;
    value = LeadingNumber(text);
    unit = kGon;
  } else if (text.contains(u'r')) {
    if (!IsOneNumberWithUnit(text, {u"rad", u"r"})) return std::nullopt;
    value = LeadingNumber(text);
    unit = kRadians;
  } else if (text.contains(u"_°")) {
    value = LeadingNumber(text);
    unit = kDegrees;
  } else if (unit == kDegrees || unit == kDegreesMinutes || unit == kDegreesMinutesSeconds || text.contains(u'd')) {
    if (const auto spelt =
            TakeUnitSpelling(text, {{u"dms", kDegreesMinutesSeconds}, {u"dm", kDegreesMinutes}, {u"d", kDegrees}}))
      unit = *spelt;
    text = text.trimmed();
    if (text.startsWith(u'+')) text[0] = u' ';
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == u'°' || c == u'^' || c == u'\'' || c == u'"' || (c == u'-' && i > 0))
        text[i] = u' ';
      else if (c != u' ' && c != u'-' && c != u'.' && !(c >= u'0' && c <= u'9'))
        return std::nullopt;
    }
    if (text.startsWith(u'.')) text.prepend(u'0');
    text = text.trimmed();

    // Packed forms: DDD.MMmmm in degrees and minutes, DDD.MMSSss in degrees, minutes and seconds.
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && !text.contains(u' ')) {
      if (unit == kDegreesMinutes) {
        text += u"0000";
        text[point] = u' ';
        text.insert(point + 3, u'.');
      } else if (unit == kDegreesMinutesSeconds) {
        text += u"0000";
        text[point] = u' ';
        text.insert(point + 5, u'.');
        text.insert(point + 3, u' ');
      }
    }

    const QStringList words = Words(text);
    if (words.isEmpty() || words.size() > 3) return std::nullopt;
    const double degrees = WordNumber(words, 0);
    const bool negative = degrees < 0 || words[0].startsWith(u'-');
    const double step = negative ? -1 : 1;
    value = degrees;
    const double minutes = words.size() >= 2 ? WordNumber(words, 1) : 0;
    const double seconds = words.size() == 3 ? WordNumber(words, 2) : 0;
    if (geographic && !(minutes < 60 && seconds < 60)) return std::nullopt;
    value += step * minutes * kMinute + step * seconds * kSecond;
  } else {
    if ((unit == kRadians || unit == kGon) && !IsOneNumberWithUnit(text, {})) return std::nullopt;
    value = LeadingNumber(text);
  }

  if (value == kUndefined || !std::isfinite(value)) return std::nullopt;
  if (geographic && !(std::fabs(m_utility.ConvertAngle(value, unit, kDegrees)) <= geographicLimit)) return std::nullopt;
  value *= sign;
  if (quadrant != 0) {
    const double degrees = m_utility.ConvertAngle(value, unit, kDegrees);
    const double azimuth = quadrant == 1   ? degrees
                           : quadrant == 2 ? 180 - degrees
                           : quadrant == 3 ? degrees + 180
                                           : 360 - degrees;
    value =
        m_utility.ConvertAngle(CSurveyUtility::NormalizeAngle(azimuth + m_bearingToShown, kDegrees), kDegrees, unit);
  }
  if (unit != m_outputUnit) value = m_utility.ConvertAngle(value, unit, m_outputUnit);
  return value;
}

std::optional<CParseWord> CParseEngine::ReadQuadrantDigitWord(const CParseWord& word) const {
  const QString text = word.text.trimmed();
  if (text.isEmpty() || HasSecondPoint(text) || (text.size() == 2 && text.contains(u'.')) || text.startsWith(u'-'))
    return std::nullopt;
  CParseWord reading = word;
  const bool digitsOnly =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
  if (!digitsOnly) {
    const auto angle = ParseAngleText(text);
    if (!angle) return std::nullopt;
    reading.kind = WordKind::Angle;
    reading.value = *angle;
    return reading;
  }
  const int digit = text.front().unicode() - u'0';
  if (digit < 1 || digit > 4) return std::nullopt;
  const auto angle = ParseAngleText(text.mid(1));
  if (!angle) return std::nullopt;
  const double degrees = m_utility.ConvertAngle(*angle, m_outputUnit, kDegrees);
  const double azimuth = digit == 1 ? degrees : digit == 2 ? 180 - degrees : digit == 3 ? 180 + degrees : 360 - degrees;
  reading.kind = WordKind::QuadrantDirection;
  reading.value = m_utility.ConvertAngle(azimuth, kDegrees, m_outputUnit);
  return reading;
}

std::vector<CParseWord> CParseEngine::InterpretWord(ReadingMode mode, bool tryPoint, const CParseWord& word) const {
  std::vector<CParseWord> readings;
  const auto add = [&](WordKind kind, std::optional<double> value) {
    if (!value) return;
    CParseWord reading = word;
    reading.kind = kind;
    reading.value = *value;
    readings.push_back(std::move(reading));
  };
  switch (mode) {
    case ReadingMode::Angle:
      add(WordKind::Angle, ParseAngleText(word.text));
      break;
    case ReadingMode::QuadrantDirection:
      if (auto reading = ReadQuadrantDigitWord(word)) readings.push_back(std::move(*reading));
      break;
    case ReadingMode::Distance:
      add(WordKind::Distance, ReadDistanceWord(word.text));
      break;
    case ReadingMode::Station:
      add(WordKind::Station, ReadStationWord(word.text));
      break;
  }
  if (tryPoint && m_points) {
    if (auto point = m_points->FindPoint(word.text.trimmed())) {
      CParseWord reading = word;
      reading.kind = WordKind::Point;
      reading.point = std::move(point);
      readings.push_back(std::move(reading));
    }
  }
  return readings;
}
