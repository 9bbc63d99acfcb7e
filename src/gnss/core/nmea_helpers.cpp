// NMEA sentences, GPS time and the frame transformation of `G2Base`.
#include "gnss/core/receiver_driver.h"
#include "platform/base/numbers.h"

#include <QTimeZone>

#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr qint64 kSecondsPerWeek = 604800;
/// Whole degrees of a longitude are at most three digits; a receiver may send leading zeros or none.
constexpr qsizetype kMaxDegreeDigits = 3;

/// Today's date for a receiver's time of day given without its date. Receivers give the time in UTC, and
/// for hours of each day east and west of Greenwich the local date is another; nor does the receive thread
/// touch the local time zone for it.
QDate TodayInUtc() { return QDateTime::currentDateTimeUtc().date(); }

/// The C library's integer reading of a short text: leading digits after an optional sign; -1 when the text
/// holds none.
int IntegerOf(QStringView text) {
  bool ok = false;
  qsizetype k = 0;
  while (k < text.size() && text[k].isSpace()) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == u'+' || text[k] == u'-')) negative = text[k++] == u'-';
  int value = 0;
  for (; k < text.size() && text[k].isDigit() && value < 100000000; ++k) {
    value = value * 10 + text[k].digitValue();
    ok = true;
  }
  if (!ok) return 0;
  return negative ? -value : value;
}

int SystemOf(int& id) {
  if (id >= 1 && id <= 32) return kSystemGps;
  if (id >= 65 && id <= 96) return kSystemGlonass;
  if (id >= 33 && id <= 64) {
    id += 87;
    return kSystemSbas;
  }
  return kSystemUnknown;
}

/// The number of sentences field of a GSV sentence is a single digit.
constexpr std::int32_t kMaxGsvSentences = 9;

}  // namespace

int G2Base::ParseNmeaSatellites(const QString& sentence, int result) {
  return ParseNmeaSatellites(FieldList(sentence), result);
}

int G2Base::ParseNmeaSatellites(const FieldList& fields, int result) {
  QStringView address;
  if (!fields.Get(1, address)) return result;
  if (address == u"$GPGSV" || address == u"$GLGSV" || address == u"$GNGSV") {
    std::int32_t total = 0, number = 0, inView = 0;
    if (fields.Count() > 3 && fields.GetInt(4, inView) && fields.GetInt(2, total) && fields.GetInt(3, number)) {
      // A series is one to nine sentences taken in order; a sentence out of its place drops the series, so
      // that the list never holds more than one series names.
      if (total < 1 || total > kMaxGsvSentences || number < 1 || number > total) return result;
      if (number == 1) {
        m_Satellites.RemoveAll();
      } else if (number != m_nNextGsv) {
        m_nNextGsv = 0;
        return result;
      }
      m_nNextGsv = number + 1;
      for (int block = 0; block < 4; ++block) {
        G2DataSatellite satellite;
        if (!ReadGsvSatellite(fields, block, satellite)) continue;
        satellite.system = SystemOf(satellite.id);
        m_Satellites.AddCopy(satellite);
      }
      if (number == total) {
        m_nNextGsv = 0;
        m_Satellites.ClearUsedFlags();
        for (int k = 0; k < m_UsedSatellites.count; ++k) m_Satellites.SetUsedFlag(m_UsedSatellites.ids[k], 1);
        m_Satellites.Sort();
        m_WorkData.satellites.CopyFrom(m_Satellites, 1);
        m_nReplyVerdict = 0;
        PublishData(0);
        result = 1;
      }
      return result;
    }
  }
  if (address != u"$GPGSA" && address != u"$GLGSA" && address != u"$GNGSA") return result;
  m_UsedSatellites.count = 0;
  for (int field = 4; field <= 15; ++field) {
    std::int32_t id = 0;
    if (!fields.GetInt(field, id)) continue;
    if (id >= 33 && id <= 64) id += 87;
    m_UsedSatellites.ids[m_UsedSatellites.count++] = id;
  }
  // Dilutions that do not read are none of this sentence's: those before stay, never 0.
  if (fields.NumbersRead({16, 17, 18})) {
    fields.GetDouble(16, m_WorkData.satellites.pdop);
    fields.GetDouble(17, m_WorkData.satellites.hdop);
    fields.GetDouble(18, m_WorkData.satellites.vdop);
  }
  if (m_bSatellitesUsedFromFix != 1) m_WorkData.satellites.satellitesUsed = m_UsedSatellites.count;
  m_nReplyVerdict = 0;
  PublishData(0);
  return 1;
}

QDateTime G2Base::ParseNmeaDateTime(const QString& date, const QString& time) {
  // Today's date is read only when a part needs it: the clock costs more than the sentence.
  QDate today;
  const auto Today = [&today]() -> const QDate& {
    if (!today.isValid()) today = TodayInUtc();
    return today;
  };
  int day = 0, month = 0, year = 0;
  if (!date.isEmpty()) {
    day = IntegerOf(QStringView(date).mid(0, 2));
    month = IntegerOf(QStringView(date).mid(2, 2));
    year = 2000 + IntegerOf(QStringView(date).mid(4, 2));
  } else {
    day = Today().day();
    month = Today().month();
    year = Today().year();
  }
  const int hour = IntegerOf(QStringView(time).mid(0, 2));
  const int minute = IntegerOf(QStringView(time).mid(2, 2));
  const int second = IntegerOf(QStringView(time).mid(4, 2));
  if (year < 1970 || year > 2038) year = Today().year();
  if (month < 1 || month > 12) month = Today().month();
  if (day < 1 || day > 31) day = Today().day();
  const QDate fixDate(year, month, day);
  const QTime fixTime(hour, minute, second);
  if (!fixDate.isValid() || !fixTime.isValid()) return {};
  return QDateTime(fixDate, fixTime, Qt::UTC);
}

int G2Base::SolutionOfGgaQuality(int quality) {
  switch (quality) {
    case 1:
      return kSolutionAutonomous;
    case 2:
      return kSolutionDgps;
    case 3:
    case 4:
      return kSolutionRtkFixed;
    case 5:
      return kSolutionRtkFloat;
    case 7:
      return kSolutionManual;
    case 9:
      return kSolutionSbas;
    default:
      return kSolutionNone;
  }
}

std::optional<double> G2Base::ParseNmeaCoordinate(QStringView text, QStringView hemisphere) {
  // The hemisphere says which coordinate this is, and so its range; it is one capital letter.
  double limit = 0;
  if (hemisphere == u"N" || hemisphere == u"S")
    limit = 90;
  else if (hemisphere == u"E" || hemisphere == u"W")
    limit = 180;
  else
    return std::nullopt;
  // Digits, a decimal point and digits: whole degrees, then two digits of whole minutes before the point.
  const QStringView trimmed = text.trimmed();
  const qsizetype point = trimmed.indexOf(u'.');
  if (point < 2 || point > kMaxDegreeDigits + 2 || point + 1 >= trimmed.size()) return std::nullopt;
  std::string digits;
  digits.reserve(std::size_t(trimmed.size()));
  for (qsizetype k = 0; k < trimmed.size(); ++k) {
    const QChar c = trimmed[k];
    if (!(c.isDigit() && c.unicode() < 0x80) && k != point) return std::nullopt;
    digits.push_back(char(c.unicode()));
  }
  const std::size_t minutesAt = std::size_t(point - 2);
  double degrees = 0;
  for (std::size_t k = 0; k < minutesAt; ++k) degrees = degrees * 10 + (digits[k] - '0');
  const std::optional<double> minutes = ReadDouble(std::string_view(digits).substr(minutesAt));
  if (!minutes || !(*minutes < 60)) return std::nullopt;
  const double value = degrees + *minutes / 60.0;
  if (!(value <= limit)) return std::nullopt;
  return hemisphere == u"S" || hemisphere == u"W" ? -value : value;
}

bool G2Base::ReadGgaPosition(const FieldList& fields, GgaPosition& out) {
  out = {};
  QStringView latitude, north, longitude, east;
  const bool hasLatitude = fields.Get(3, latitude), hasNorth = fields.Get(4, north);
  const bool hasLongitude = fields.Get(5, longitude), hasEast = fields.Get(6, east);
  if (hasLatitude != hasNorth || hasLongitude != hasEast) return false;
  if (hasLatitude && !(out.latitude = ParseNmeaCoordinate(latitude, north))) return false;
  if (hasLongitude && !(out.longitude = ParseNmeaCoordinate(longitude, east))) return false;
  QStringView unused;
  double altitude = 0, separation = 0;
  if (fields.Get(10, unused)) {
    if (!fields.GetDouble(10, altitude)) return false;
    if (fields.Get(12, unused) && !fields.GetDouble(12, separation)) return false;
    out.height = altitude + separation;
    if (!std::isfinite(*out.height)) return false;
  }
  // An HDOP or an age that is given and does not read would pass every tolerance as 0.
  double hdop = 0, age = 0;
  if (fields.Get(9, unused) && !(fields.GetDouble(9, hdop) && hdop >= 0)) return false;
  if (fields.Get(14, unused) && !(fields.GetDouble(14, age) && age >= 0)) return false;
  if (fields.Get(9, unused)) out.hdop = hdop;
  if (fields.Get(14, unused)) out.correctionAge = age;
  return true;
}

bool G2Base::IsPublishablePosition(double latitude, double longitude, double height) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(height) && std::abs(latitude) <= 90 &&
         std::abs(longitude) <= 180;
}

QDateTime G2Base::GpsTimeToDate(int week, unsigned seconds) {
  return GpsEpoch().addSecs(qint64(week) * kSecondsPerWeek + seconds);
}

void G2Base::DateToGpsTime(const QDateTime& time, int& week, unsigned& seconds) {
  const qint64 ms = GpsEpoch().msecsTo(time);
  const double total = static_cast<double>(ms) / 1000.0;
  week = static_cast<int>(std::floor(total / double(kSecondsPerWeek)));
  seconds = static_cast<unsigned>(total - double(week) * double(kSecondsPerWeek));
}

int G2Base::DateToGpsWeek(const QDateTime& time) {
  int week = 0;
  unsigned seconds = 0;
  DateToGpsTime(time, week, seconds);
  return week;
}

unsigned G2Base::DateToGpsSecondOfWeek(const QDateTime& time) {
  int week = 0;
  unsigned seconds = 0;
  DateToGpsTime(time, week, seconds);
  return seconds;
}

void G2Base::HelmertTransform(double t0, double tx, double ty, double tz, double dtx, double dty, double dtz, double rx,
                              double ry, double rz, double drx, double dry, double drz, double s, double ds,
                              int reverse, double t, double& x, double& y, double& z) {
  const double dt = t - t0;
  const double sign = reverse == 1 ? -1.0 : 1.0;
  const double Tx = sign * (tx + dtx * dt), Ty = sign * (ty + dty * dt), Tz = sign * (tz + dtz * dt);
  const double Rx = sign * (rx + drx * dt), Ry = sign * (ry + dry * dt), Rz = sign * (rz + drz * dt);
  const double k = 1 + sign * (s + ds * dt);
  x = Tx + k * (x + Rz * y - Ry * z);
  y = Ty + k * (y - Rz * x + Rx * z);
  z = Tz + k * (z + Ry * x - Rx * y);
}

bool G2Base::ReadGsvSatellite(const FieldList& fields, int block, G2DataSatellite& out) {
  const int first = 5 + 4 * block;
  std::int32_t id = 0, elevation = 0, azimuth = 0;
  if (!fields.GetInt(first, id) || !fields.GetInt(first + 1, elevation) || !fields.GetInt(first + 2, azimuth))
    return false;
  out.id = id;
  out.elevation = elevation;
  out.azimuth = azimuth;
  double snr = 0;
  out.snr[0] = fields.GetDouble(first + 3, snr) ? snr : 0.0;
  return true;
}

std::optional<double> G2Base::ParseDmsText(const QString& text, double limit) {
  const bool lettered = !text.isEmpty() && QStringView(u"NSEW").contains(text[0]);
  const bool negative = lettered && (text[0] == u'S' || text[0] == u'W');
  QString plain;
  for (const QChar c : QStringView(text).mid(lettered ? 1 : 0)) {
    if (c == u'd' || c == u'm' || c == u's' || c == u'o' || c == u'\'')
      plain.append(u',');
    else
      plain.append(c);
  }
  // Degrees, minutes and seconds, each a number read whole, and nothing after them.
  const FieldList fields(plain);
  QStringView part;
  if (fields.Count() > 4 || (fields.Count() == 4 && fields.Get(4, part))) return std::nullopt;
  double values[3] = {0, 0, 0};
  for (int n = 1; n <= 3; ++n) {
    if (!fields.Get(n, part)) return std::nullopt;
    const std::optional<double> value = ReadDouble(part.toString());
    if (!value || *value < 0) return std::nullopt;
    values[n - 1] = *value;
  }
  if (!(values[1] < 60) || !(values[2] < 60)) return std::nullopt;
  const double value = values[0] + values[1] / 60.0 + values[2] / 3600.0;
  if (!(value <= limit)) return std::nullopt;
  return negative ? -value : value;
}

void G2Base::DateTimeFromText(QDateTime& out, const QString& date, const QString& time) {
  QDate day = TodayInUtc();
  if (!date.isEmpty())
    day = QDate(2000 + IntegerOf(date.mid(4, 2)), IntegerOf(date.mid(2, 2)), IntegerOf(date.mid(0, 2)));
  const QTime clock(IntegerOf(time.mid(0, 2)), IntegerOf(time.mid(2, 2)), IntegerOf(time.mid(4, 2)));
  out = day.isValid() && clock.isValid() ? QDateTime(day, clock, Qt::UTC) : QDateTime();
}
