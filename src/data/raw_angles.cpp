// Angle fields and distance units of the raw records.

#include "data/raw_file.h"

#include "platform/base/numbers.h"
#include "units/feet.h"

#include <cmath>
#include <numbers>

namespace {

enum class AngleFamily { Degrees, Radians, Gon, Other };

AngleFamily FamilyOf(RawAngleUnit unit) {
  switch (unit) {
    case RawAngleUnit::DecimalDegrees:
    case RawAngleUnit::DegreesMinutes:
    case RawAngleUnit::DegreesMinutesSeconds:
      return AngleFamily::Degrees;
    case RawAngleUnit::Radians:
      return AngleFamily::Radians;
    case RawAngleUnit::Gon:
      return AngleFamily::Gon;
  }
  return AngleFamily::Other;
}

// Packed degrees, minutes and seconds without the seconds' decimal point: 123°45'06.7" is 123.45067.
QString PackedDms(double degrees, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const auto units = static_cast<long long>(std::llround(std::abs(degrees) * 3600.0 * scale));
  const long long perDegree = static_cast<long long>(3600 * scale);
  const long long perMinute = static_cast<long long>(60 * scale);
  const long long whole = units / perDegree;
  const long long minutes = (units % perDegree) / perMinute;
  const long long seconds = units % perMinute;
  return QString::fromStdString(
      Sprintf("%s%lld.%02lld%0*lld", degrees < 0 && units > 0 ? "-" : "", whole, minutes, 2 + decimals, seconds));
}

// The packed text DDD.MMSSsss read as decimal degrees.
double ParsePackedDms(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string body = negative ? text.substr(1) : text;
  const size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
  fraction.resize(std::max<size_t>(fraction.size(), 4), '0');
  const double degrees = whole.empty() ? 0 : ReadDouble(whole).value_or(0.0);
  const double minutes = ReadDouble(fraction.substr(0, 2)).value_or(0.0);
  const double seconds = ReadDouble(fraction.substr(2, 2) + "." + fraction.substr(4)).value_or(0.0);
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  return negative ? -value : value;
}

}  // namespace

QString CTDSRaw::FormatAngle(double degrees, int precision) const {
  if (!std::isfinite(degrees)) return {};
  switch (FamilyOf(m_angleUnit)) {
    case AngleFamily::Degrees:
      return PackedDms(degrees, precision < 0 ? 1 : std::min(precision, 6));
    case AngleFamily::Radians:
      return QString::fromStdString(Sprintf("%.6f", degrees * std::numbers::pi / 180.0));
    case AngleFamily::Gon:
      return QString::fromStdString(Sprintf("%.5f", degrees * 400.0 / 360.0));
    case AngleFamily::Other:
      break;
  }
  return {};
}

double CTDSRaw::ParseRawAngle(double value) const {
  if (!std::isfinite(value)) return 0;
  switch (FamilyOf(m_angleUnit)) {
    case AngleFamily::Degrees:
      // Ten decimals keep the packed digits exact; twenty would show the binary value's error instead
      // (90.3 printing as 90.2999999...).
      return ParsePackedDms(Sprintf("%.10f", value));
    case AngleFamily::Radians:
      return value * 180.0 / std::numbers::pi;
    case AngleFamily::Gon:
      return value * 360.0 / 400.0;
    case AngleFamily::Other:
      break;
  }
  return 0;
}

double CTDSRaw::MetresToCurrent(double metres) const {
  if (IsUndefined(metres)) return metres;
  switch (m_distanceUnit) {
    case RawDistanceUnit::Feet:
    case RawDistanceUnit::FeetInches:
      return metres / units::kMetresPerFootIntl;
    case RawDistanceUnit::UsFeet:
    case RawDistanceUnit::UsFeetInches:
      return metres / units::kMetresPerFootUs;
    case RawDistanceUnit::Millimetres:
      return metres * 1000.0;
    case RawDistanceUnit::Centimetres:
      return metres * 100.0;
    case RawDistanceUnit::UsInches:
      return metres / (units::kMetresPerFootUs / 12.0);
    case RawDistanceUnit::Metres:
      break;
  }
  return metres;
}
