// Angles and directions: conversions, bringing angles into one circle, and their text in every form.

#include "units/survey_utility.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "units/texts.h"

#include <cmath>

using namespace units;

namespace {

// The radian constants the program has always used, with pi as 3.1415926535898.
constexpr double kDegreesPerRadian = 57.295779513082195;
constexpr double kRadiansPerDegree = 0.017453292519943334;
constexpr double kRadianCircle = 6.2831853071796;
constexpr double kRadianHalfCircle = 3.1415926535898;
constexpr double kDegreesPerGon = 0.9;
constexpr double kGonPerDegree = 1.1111111111111112;
constexpr double kMinute = 0.016666666666666666;

double FullCircle(int unit) {
  switch (unit) {
    case kRadians:
      return kRadianCircle;
    case kGon:
      return 400;
    default:
      return 360;
  }
}

bool IsCircleUnit(int unit) { return unit >= kDegrees && unit <= kGon; }

// A fraction rounded the way it is shown: written with `precision` decimals and read back.
double RoundAsShown(double fraction, int precision) {
  return ReadDouble(Sprintf("%.*f", precision, fraction)).value_or(fraction);
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

double CSurveyUtility::ConvertAngle(double value, int from, int to) const {
  if (from == kCurrentUnit) from = AngleUnit;
  if (to == kCurrentUnit) to = AngleUnit;
  if (from == kRadians) value *= kDegreesPerRadian;
  if (from == kGon) value *= kDegreesPerGon;
  if (to == kRadians) value *= kRadiansPerDegree;
  if (to == kGon) value *= kGonPerDegree;
  return value;
}

double CSurveyUtility::NormalizeAngle(double value, int unit) {
  // A remainder rather than repeated steps, so that a huge value ends at once.
  if (!IsCircleUnit(unit) || !std::isfinite(value)) return value;
  const double full = FullCircle(unit);
  value = std::fmod(value, full);
  if (value < 0) value += full;
  if (value >= full) value = 0;  // A tiny negative remainder plus the circle can round up to the circle.
  return value;
}

double CSurveyUtility::NormalizeAngleSigned(double value, int unit) {
  value = NormalizeAngle(value, unit);
  if (!IsCircleUnit(unit)) return value;
  const double half = unit == kRadians ? kRadianHalfCircle : unit == kGon ? 200.0 : 180.0;
  return value > half ? value - FullCircle(unit) : value;
}

double CSurveyUtility::ToDisplayDirection(double azimuth) const {
  // A direction not known stays not known: turned by half a circle it would pass for a real one.
  if (!IsDefined(azimuth)) return azimuth;
  return DirectionType == kSouthAzimuth ? NormalizeAngle(azimuth + 180, kDegrees) : azimuth;
}

double CSurveyUtility::FromDisplayDirection(double shown) const {
  if (!IsDefined(shown)) return shown;
  return NormalizeAngle(DirectionType == kSouthAzimuth ? shown - 180 : shown, kDegrees);
}

DegreesSplit CSurveyUtility::SplitDegrees(double degrees, int precision, bool withSeconds) {
  DegreesSplit split;
  split.sign = degrees < 0 ? -1.0 : 1.0;
  const double v = std::fabs(degrees);
  double whole = std::floor(v);
  const auto carryIntoDegrees = [&] {
    whole += 1;
    if (whole >= 360) whole -= 360;
  };
  if (withSeconds) {
    double minutes = std::floor((v - whole) * 60);
    const double seconds = ((v - whole) - minutes * kMinute) * 3600;
    const double wholeSeconds = std::floor(seconds);
    const double fraction = seconds - wholeSeconds;
    if (precision < 0) {
      split.seconds = wholeSeconds + fraction;
    } else {
      const double rounded = RoundAsShown(fraction, precision);
      if (rounded == 1.0) {
        split.seconds = wholeSeconds + 1;
        if (split.seconds >= 60) {
          split.seconds = 0;
          if (++minutes >= 60) {
            minutes = 0;
            carryIntoDegrees();
          }
        }
      } else {
        split.seconds = wholeSeconds + rounded;
      }
    }
    split.minutes = minutes;
  } else {
    const double rawMinutes = (v - whole) * 60;
    const double minutes = std::floor(rawMinutes);
    const double fraction = rawMinutes - minutes;
    if (precision < 0) {
      split.minutes = minutes + fraction;
    } else {
      const double rounded = RoundAsShown(fraction, precision);
      if (rounded == 1.0) {
        split.minutes = minutes + 1;
        if (split.minutes >= 60) {
          split.minutes = 0;
          carryIntoDegrees();
        }
      } else {
        split.minutes = minutes + rounded;
      }
    }
  }
  split.degrees = whole;
  return split;
}

QString CSurveyUtility::FormatAngle(double value, int mode, int fromUnit, int toUnit, int precision) const {
  if (value == kUndefined || !IsFiniteValue(value)) return {};
  const int from = fromUnit == kCurrentUnit ? kDegrees : fromUnit;
  const int to = toUnit == kCurrentUnit ? AngleUnit : toUnit;
  if (from != to) value = ConvertAngle(value, from, to);

  if (precision < 0) precision = (to == kLatitude || to == kLongitude) ? 5 : AnglePrecision;
  const bool quadrant = mode == 1 && DirectionType == kQuadrantBearing;
  QString quadrantText;
  if (mode == 1) {
    value = NormalizeAngle(value, to);
    // A direction a hair short of the full circle is shown as 0, not as 400gon or 360° (the split forms carry
    // into 0 themselves).
    if ((to == kDegrees || to == kGon || to == kRadians) && RoundAsShown(value, precision) >= FullCircle(to)) value = 0;
    if (quadrant) {
      double degrees = ConvertAngle(value, to, kDegrees);
      if (degrees < 90) {
        quadrantText = CLoadStr(text::QuadrantNorthEast);
      } else if (degrees < 180) {
        quadrantText = CLoadStr(text::QuadrantSouthEast);
        degrees = 180 - degrees;
      } else if (degrees < 270) {
        quadrantText = CLoadStr(text::QuadrantSouthWest);
        degrees -= 180;
      } else {
        quadrantText = CLoadStr(text::QuadrantNorthWest);
        degrees = 360 - degrees;
      }
      value = ConvertAngle(degrees, kDegrees, to);
    }
  }

  const int width = precision == 0 ? 2 : precision + 3;

  std::string text;
  switch (to) {
    case kDegrees:
      text = Sprintf("%.*f°", precision, value);
      break;
    case kDegreesMinutes: {
      const DegreesSplit split = SplitDegrees(value, precision, false);
      text = Sprintf("%.0f°%0*.*f'", split.degrees, width, precision, split.minutes);
      if (split.sign == -1) text.insert(0, 1, '-');
      break;
    }
    case kDegreesMinutesSeconds: {
      const DegreesSplit split = SplitDegrees(value, precision, true);
      text = Sprintf("%.0f°%02.0f'%0*.*f\"", split.degrees, split.minutes, width, precision, split.seconds);
      if (split.sign == -1) text.insert(0, 1, '-');
      break;
    }
    case kLatitude:
    case kLongitude: {
      const DegreesSplit split = SplitDegrees(value, precision, true);
      const Text& hemisphere = to == kLatitude ? (value >= 0 ? text::HemisphereNorth : text::HemisphereSouth)
                                               : (value >= 0 ? text::HemisphereEast : text::HemisphereWest);
      text = Sprintf("%s%.0f°%02.0f'%0*.*f\"", CLoadStr(hemisphere).toStdString(), split.degrees, split.minutes, width,
                     precision, split.seconds);
      break;
    }
    case kRadians:
      text = Sprintf("%.*frad", precision, value);
      break;
    case kGon:
      text = Sprintf("%.*fgon", precision, value);
      break;
    case kPackedDegrees: {
      const DegreesSplit split = SplitDegrees(value, precision, true);
      text = Sprintf("%.0f_%02.0f%0*.*f", split.degrees, split.minutes, width, precision, split.seconds);
      std::erase(text, '.');
      std::replace(text.begin(), text.end(), '_', '.');
      if (split.sign == -1) text.insert(0, 1, '-');
      break;
    }
    default:
      return {};
  }
  QString result = FromUtf8(text);
  if (quadrant && !quadrantText.isEmpty()) result = quadrantText.front() + result + quadrantText.back();
  return result;
}

QString CSurveyUtility::FormatDirection(double azimuth, int precision) const {
  return FormatAngle(ToDisplayDirection(azimuth), 1, kCurrentUnit, kCurrentUnit, precision);
}
