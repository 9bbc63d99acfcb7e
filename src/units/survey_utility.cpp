// The unit model: settings, conversions, and the text of distances, stations, areas, volumes and
// coordinates.

#include "units/survey_utility.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "units/direction_keeper.h"
#include "units/feet.h"
#include "units/texts.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace units;

namespace {

// Metres per unit, and units per metre, as the program has always used them. The inch is 0.02540005 m, a
// little longer than the international inch, and stays so because stored values were made with it.
constexpr double kFeetIntlPerMetre = 1.0 / kMetresPerFootIntl;
constexpr double kFeetUsPerMetre = 1.0 / kMetresPerFootUs;
constexpr double kMetresPerInch = 0.02540005;
constexpr double kInchesPerMetre = 39.37000124015504;
constexpr double kSquareFeetPerAcre = 43560;
constexpr double kAcresPerSquareFoot = 2.295684113865932e-05;

double MetresPer(int unit) {
  switch (unit) {
    case kFootIntl:
    case kFeetInchIntl:
      return kMetresPerFootIntl;
    case kFootUs:
    case kFeetInchUs:
      return kMetresPerFootUs;
    case kMillimetre:
      return 0.001;
    case kCentimetre:
      return 0.01;
    case kInch:
      return kMetresPerInch;
    default:
      return 1;
  }
}

double PerMetre(int unit) {
  switch (unit) {
    case kFootIntl:
    case kFeetInchIntl:
      return kFeetIntlPerMetre;
    case kFootUs:
    case kFeetInchUs:
      return kFeetUsPerMetre;
    case kMillimetre:
      return 1000;
    case kCentimetre:
      return 100;
    case kInch:
      return kInchesPerMetre;
    default:
      return 1;
  }
}

// Which coordinate a displayed axis is, by the coordinate order: 'N', 'E', or 0 for none.
char AxisCoordinate(int order, bool firstAxis) {
  switch (order) {
    case kNorthEast:
      return firstAxis ? 'N' : 'E';
    case kEastNorth:
    case kXY:
      return firstAxis ? 'E' : 'N';
    default:
      return 0;
  }
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QString FeetInchText(double feet) {
  const FeetInches split = CSurveyUtility::SplitFeetInches(feet);
  std::string text = split.numerator != 0
                         ? Sprintf("%d'%d %d/%d", split.feet, split.inches, split.numerator, split.denominator)
                         : Sprintf("%d'%d", split.feet, split.inches);
  text += '"';
  if (split.sign < 1) text.insert(0, 1, '-');
  return FromUtf8(text);
}

QString StationText(double value, int precision, int format) {
  const bool negative = value < 0;
  std::string text = Sprintf("%.*f", precision, std::fabs(value));
  auto point = text.find('.');
  if (point == std::string::npos) point = text.size();
  const std::size_t digitsBeforePlus = format == kStationPlusTwo ? 2 : 3;
  if (format == kStationPlusTwo || format == kStationPlusThree) {
    if (point < digitsBeforePlus + 1) {
      text.insert(0, digitsBeforePlus + 1 - point, '0');
      point = digitsBeforePlus + 1;
    }
    text.insert(point - digitsBeforePlus, 1, '+');
  }
  if (negative) text.insert(0, 1, '-');
  return FromUtf8(text);
}

}  // namespace

CSurveyUtility::CSurveyUtility(TscStat* surveyState) : m_surveyState(surveyState) { SetDefaults(); }

CSurveyUtility::~CSurveyUtility() = default;

void CSurveyUtility::SetDefaults() {
  DistanceUnit = DefaultDistanceUnit = kFeetInchUs;
  AngleUnit = DefaultAngleUnit = kDegreesMinutesSeconds;
  AreaUnit = kSquareMetre;
  VolumeUnit = kCubicMetre;
  DirectionType = DefaultDirectionType = kNorthAzimuth;
  StationFormat = kStationPlain;
  DistancePrecision = DefaultDistancePrecision = 3;
  AnglePrecision = DefaultAnglePrecision = 0;
  CoordinateOrder = kNorthEast;
  DeviceKind = 0;
  ShowUnitSettings = 1;
}

void CSurveyUtility::SetDistanceUnit(int unit, bool isDefault) {
  if (isDefault) {
    DefaultDistanceUnit = unit;
    return;
  }
  // What the screens show of distances is shown again after a change (units/direction_keeper.h).
  const auto set = [&] {
    DistanceUnit = unit;
    switch (unit) {
      case kMetre:
        m_keptCoordinateUnit = 2;
        break;
      case kFootIntl:
      case kFeetInchIntl:
        m_keptCoordinateUnit = 0;
        break;
      case kFootUs:
      case kFeetInchUs:
        m_keptCoordinateUnit = 1;
        break;
      default:
        break;
    }
    if (m_surveyState) crds_setUnits(*m_surveyState, m_keptCoordinateUnit);
    switch (unit) {
      case kMetre:
        AreaUnit = kSquareMetre;
        VolumeUnit = kCubicMetre;
        break;
      case kFootIntl:
      case kFeetInchIntl:
        AreaUnit = kSquareFootIntl;
        VolumeUnit = kCubicFootIntl;
        break;
      case kFootUs:
      case kFeetInchUs:
        AreaUnit = kSquareFootUs;
        VolumeUnit = kCubicFootUs;
        break;
      default:
        break;
    }
  };
  if (unit == DistanceUnit)
    set();
  else
    KeepDirectionsThrough(*this, set);
}

int CSurveyUtility::GetDistanceUnit(bool isDefault) const { return isDefault ? DefaultDistanceUnit : DistanceUnit; }

void CSurveyUtility::SetAngleUnit(int unit, bool isDefault) {
  if (isDefault) {
    DefaultAngleUnit = unit;
    return;
  }
  if (unit != AngleUnit) KeepDirectionsThrough(*this, [&] { AngleUnit = unit; });
}

int CSurveyUtility::GetAngleUnit(bool isDefault) const { return isDefault ? DefaultAngleUnit : AngleUnit; }

void CSurveyUtility::SetDirectionType(int type, bool isDefault) {
  if (isDefault) {
    DefaultDirectionType = type;
    return;
  }
  // What the screens show of directions is kept through a change (units/direction_keeper.h).
  const auto set = [&] {
    DirectionType = type;
    switch (type) {
      case kNorthAzimuth:
        m_keptDisplayFormat = 1;
        m_keptInputFormat = 2;
        break;
      case kSouthAzimuth:
        m_keptDisplayFormat = 2;
        m_keptInputFormat = 3;
        break;
      case kQuadrantBearing:
        m_keptDisplayFormat = 0;
        m_keptInputFormat = 1;
        break;
      default:
        break;
    }
    if (m_surveyState) {
      cogoAngcvt_setDisplayFormat(*m_surveyState, m_keptDisplayFormat);
      dangcvt_setDirInputFormat(*m_surveyState, m_keptInputFormat);
    }
  };
  if (type == DirectionType)
    set();
  else
    KeepDirectionsThrough(*this, set);
}

int CSurveyUtility::GetDirectionType(bool isDefault) const { return isDefault ? DefaultDirectionType : DirectionType; }

void CSurveyUtility::SetDistancePrecision(int precision, bool isDefault) {
  if (precision < 0) precision = GetDefaultDistancePrecision(kCurrentUnit);
  if (isDefault) {
    DefaultDistancePrecision = precision;
    return;
  }
  if (precision != DistancePrecision) KeepDirectionsThrough(*this, [&] { DistancePrecision = precision; });
}

int CSurveyUtility::GetDistancePrecision(bool isDefault) const {
  return isDefault ? DefaultDistancePrecision : DistancePrecision;
}

void CSurveyUtility::SetAnglePrecision(int precision, bool isDefault) {
  if (precision < 0) precision = GetDefaultAnglePrecision(kCurrentUnit);
  if (isDefault) {
    DefaultAnglePrecision = precision;
    return;
  }
  if (precision != AnglePrecision) KeepDirectionsThrough(*this, [&] { AnglePrecision = precision; });
}

int CSurveyUtility::GetAnglePrecision(bool isDefault) const {
  return isDefault ? DefaultAnglePrecision : AnglePrecision;
}

int CSurveyUtility::GetAreaUnit() const {
  switch (DistanceUnit) {
    case kMetre:
      return kSquareMetre;
    case kFootIntl:
    case kFeetInchIntl:
      return kSquareFootIntl;
    case kFootUs:
    case kFeetInchUs:
      return kSquareFootUs;
    default:
      return AreaUnit;
  }
}

int CSurveyUtility::GetDecimalDistanceUnit(int unit) {
  switch (unit) {
    case kMetre:
      return kMetre;
    case kFootIntl:
    case kFeetInchIntl:
      return kFootIntl;
    case kFootUs:
    case kFeetInchUs:
      return kFootUs;
    default:
      return 0;
  }
}

int CSurveyUtility::GetAngleUnitFamily(int unit) {
  switch (unit) {
    case kDegrees:
    case kDegreesMinutes:
    case kDegreesMinutesSeconds:
      return kDegreesMinutesSeconds;
    case kRadians:
      return kRadians;
    case kGon:
      return kGon;
    default:
      return 0;
  }
}

int CSurveyUtility::GetDefaultDistancePrecision(int unit) const {
  switch (unit == kCurrentUnit ? DistanceUnit : unit) {
    case kFootIntl:
    case kFootUs:
    case kMillimetre:
      return 2;
    case kFeetInchIntl:
    case kFeetInchUs:
      return 0;
    default:
      return 3;
  }
}

int CSurveyUtility::GetDefaultAnglePrecision(int unit) const {
  switch (unit == kCurrentUnit ? AngleUnit : unit) {
    case kDegreesMinutes:
      return 2;
    case kDegreesMinutesSeconds:
      return 0;
    case kLatitude:
    case kLongitude:
      return 5;
    case kRadians:
      return 7;
    default:
      return 4;
  }
}

int CSurveyUtility::ClampDistancePrecision(int precision, int unit) {
  switch (unit) {
    case kMetre:
    case kFootIntl:
    case kFootUs:
    case kMillimetre:
    case kCentimetre:
      return precision > 6 ? 3 : precision;
    case kFeetInchIntl:
    case kFeetInchUs:
    case kInch:
      return kSixteenths;
    default:
      return precision;
  }
}

double CSurveyUtility::ConvertDistance(double value, int from, int to) const {
  if (from == kCurrentUnit) from = DistanceUnit;
  if (to == kCurrentUnit) to = DistanceUnit;
  return value * MetresPer(from) * PerMetre(to);
}

double CSurveyUtility::ConvertArea(double value, int from, int to) const {
  // Squared factors, so that a negative area (a parcel traversed anticlockwise) keeps its sign.
  if (from == kCurrentUnit) from = AreaUnit;
  if (to == kCurrentUnit) to = AreaUnit;
  switch (from) {
    case kHectare:
      value *= 10000;
      break;
    case kSquareFootIntl:
      value *= kMetresPerFootIntl * kMetresPerFootIntl;
      break;
    case kAcreIntl:
      value *= kSquareFeetPerAcre * kMetresPerFootIntl * kMetresPerFootIntl;
      break;
    case kSquareFootUs:
      value *= kMetresPerFootUs * kMetresPerFootUs;
      break;
    case kAcreUs:
      value *= kSquareFeetPerAcre * kMetresPerFootUs * kMetresPerFootUs;
      break;
    default:
      break;
  }
  switch (to) {
    case kHectare:
      value *= 0.0001;
      break;
    case kSquareFootIntl:
      value *= kFeetIntlPerMetre * kFeetIntlPerMetre;
      break;
    case kAcreIntl:
      value = value * kFeetIntlPerMetre * kFeetIntlPerMetre * kAcresPerSquareFoot;
      break;
    case kSquareFootUs:
      value *= kFeetUsPerMetre * kFeetUsPerMetre;
      break;
    case kAcreUs:
      value = value * kFeetUsPerMetre * kFeetUsPerMetre / kSquareFeetPerAcre;
      break;
    default:
      break;
  }
  return value;
}

double CSurveyUtility::ConvertVolume(double value, int from, int to) const {
  if (from == kCurrentUnit) from = VolumeUnit;
  if (to == kCurrentUnit) to = VolumeUnit;
  const auto cube = [](double factor) { return factor * factor * factor; };
  if (from == kCubicFootIntl) value *= cube(kMetresPerFootIntl);
  if (from == kCubicFootUs) value *= cube(kMetresPerFootUs);
  if (to == kCubicFootIntl) value *= cube(kFeetIntlPerMetre);
  if (to == kCubicFootUs) value *= cube(kFeetUsPerMetre);
  return value;
}

double CSurveyUtility::ConvertTemperature(double value, int from, int to) {
  if (from == kFahrenheit) value = (value - 32) * 0.5555555555555556;
  if (from == kKelvin) value -= 273.15;
  if (to == kFahrenheit) value = value * 1.8 + 32;
  if (to == kKelvin) value += 273.15;
  return value;
}

double CSurveyUtility::ConvertPressure(double value, int from, int to) {
  switch (from) {
    case kMillibar:
      value *= 0.0009869232667160128;
      break;
    case kMillimetreMercury:
      value *= 0.0013157894736842105;
      break;
    case kInchMercury:
      value *= 0.03342105245567867;
      break;
    default:
      break;
  }
  switch (to) {
    case kMillibar:
      value *= 1013.25;
      break;
    case kMillimetreMercury:
      value *= 760;
      break;
    case kInchMercury:
      value *= 29.92126;
      break;
    default:
      break;
  }
  return value;
}

QString CSurveyUtility::FormatDistance(double value, DistanceFormat spec) const {
  if (value == kUndefined || !IsFiniteValue(value)) return {};
  const int from = spec.fromUnit == kCurrentUnit ? DistanceUnit : spec.fromUnit;
  const int to = spec.toUnit == kCurrentUnit ? DistanceUnit : spec.toUnit;
  if (from != to) value = ConvertDistance(value, from, to);
  int precision = spec.precision < 0 ? DistancePrecision : spec.precision;
  precision = ClampDistancePrecision(ClampDistancePrecision(precision, from), to);

  if (spec.mode == 1) {
    if (to == kFeetInchIntl || to == kFeetInchUs) precision = 2;
    return StationText(value, precision, StationFormat);
  }

  QString text;
  switch (to) {
    case kMetre:
      text = FromUtf8(Sprintf("%.*fm", precision, value));
      break;
    case kFootIntl:
    case kFootUs:
      text = FromUtf8(Sprintf("%.*f'", precision, value));
      break;
    case kFeetInchIntl:
    case kFeetInchUs:
      text = FeetInchText(value);
      break;
    case kInch:
      text = FeetInchText(value / 12);
      break;  // Inches into feet, so that 6.75 shows as 0'6 3/4".
    case kMillimetre:
      text = FromUtf8(Sprintf("%.*fmm", precision, value));
      break;
    default:
      break;
  }
  // A value that rounds to zero never shows a minus sign.
  const bool hasNonZeroDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  if (!hasNonZeroDigit) text.remove(u'-');
  return text;
}

FeetInches CSurveyUtility::SplitFeetInches(double feet) {
  FeetInches split;
  split.sign = feet < 0 ? -1 : 1;
  const double v = std::fabs(feet);
  const double whole = std::floor(v);
  // Beyond the range of a whole number of feet no text is meaningful; keep the conversion defined.
  split.feet = whole < static_cast<double>(INT_MAX) ? static_cast<int>(whole) : INT_MAX;
  const double inches = (v - whole) * 12;
  split.inches = static_cast<int>(std::floor(inches));
  const double fraction = inches - split.inches;
  double best = 1.0;
  for (int i = 0; i <= 16; ++i) {
    const double distance = std::fabs(i / 16.0 - fraction);
    if (distance <= best) {
      best = distance;
      split.numerator = i;
    }
  }
  split.denominator = 16;
  if (split.numerator == 16) {
    split.numerator = 0;
    if (++split.inches == 12) {
      split.inches = 0;
      if (split.feet < INT_MAX) ++split.feet;
    }
  }
  while (split.numerator != 0 && split.numerator % 2 == 0) {
    split.numerator /= 2;
    split.denominator /= 2;
  }
  return split;
}

QString CSurveyUtility::FormatArea(double value, int fromUnit, int toUnit) const {
  if (value == kUndefined || !IsFiniteValue(value)) return {};
  if (fromUnit == kCurrentUnit) fromUnit = AreaUnit;
  if (toUnit == kCurrentUnit) toUnit = AreaUnit;
  if (fromUnit != toUnit) value = ConvertArea(value, fromUnit, toUnit);
  switch (toUnit) {
    case kSquareMetre:
      return FromUtf8(Sprintf("%.3fm²", value));
    case kHectare:
      return FromUtf8(Sprintf("%.3fha", value));
    case kSquareFootIntl:
    case kSquareFootUs:
      return FromUtf8(Sprintf("%.3fSqFt", value));
    case kAcreIntl:
    case kAcreUs:
      return FromUtf8(Sprintf("%.3fAcre", value));
    default:
      return {};
  }
}

QString CSurveyUtility::FormatVolume(double value, int fromUnit, int toUnit) const {
  if (value == kUndefined || !IsFiniteValue(value)) return {};
  if (fromUnit == kCurrentUnit) fromUnit = VolumeUnit;
  if (toUnit == kCurrentUnit) toUnit = VolumeUnit;
  if (fromUnit != toUnit) value = ConvertVolume(value, fromUnit, toUnit);
  switch (toUnit) {
    case kCubicMetre:
      return FromUtf8(Sprintf("%.1f m³", value));
    case kCubicFootIntl:
      return FromUtf8(Sprintf("%.1f CubeFt(Intl)", value));
    case kCubicFootUs:
      return FromUtf8(Sprintf("%.1f CubeFt(US)", value));
    default:
      return {};
  }
}

void CSurveyUtility::SetCoordinateValues(double northing, double easting, double elevation) {
  CurrentNorthing = northing;
  CurrentEasting = easting;
  CurrentElevation = elevation;
}

void CSurveyUtility::SetCoordinate(const Pnt& point) {
  SetCoordinateValues(point.northing, point.easting, point.elevation);
}

QString CSurveyUtility::FormatCoordinate(int axis, int fromUnit, int toUnit, int precision) const {
  double value = kUndefined;
  if (axis == 2) {
    value = CurrentElevation;
  } else if (axis == 0 || axis == 1) {
    switch (AxisCoordinate(CoordinateOrder, axis == 0)) {
      case 'N':
        value = CurrentNorthing;
        break;
      case 'E':
        value = CurrentEasting;
        break;
      default:
        break;
    }
  }
  return FormatDistance(value, {0, fromUnit, toUnit, precision});
}

QString CSurveyUtility::GetCoordinateLabel(int axis, int kind, bool addColon, int width) const {
  static constexpr Text kNorthEastLabels[3][3] = {{text::NorthingShort, text::NorthingLong, text::HemisphereNorth},
                                                  {text::EastingShort, text::EastingLong, text::HemisphereEast},
                                                  {text::ElevationShort, text::ElevationLong, text::HeightGeographic}};
  static constexpr Text kXYLabels[3] = {text::AxisX, text::AxisY, text::AxisZ};
  QString label;
  if (axis >= 0 && axis <= 2 && kind >= 0 && kind <= 2) {
    switch (CoordinateOrder) {
      case kNorthEast:
        label = CLoadStr(kNorthEastLabels[axis][kind]);
        break;
      case kEastNorth:
        label = CLoadStr(kNorthEastLabels[axis == 2 ? 2 : 1 - axis][kind]);
        break;
      case kXY:
        label = CLoadStr(kXYLabels[axis]);
        break;
      default:
        break;
    }
  }
  if (addColon) label += u':';
  if (width != -1 && label.size() < width) label = label.leftJustified(width, u' ');
  return label;
}

namespace {

void Assign(char coordinate, double value, Pnt* point, double* northing, double* easting) {
  if (coordinate == 'N') {
    if (point)
      point->northing = value;
    else if (northing)
      *northing = value;
  } else if (coordinate == 'E') {
    if (point)
      point->easting = value;
    else if (easting)
      *easting = value;
  }
}

}  // namespace

void CSurveyUtility::AssignFirstAxis(double value, Pnt* point, double* northing, double* easting) const {
  Assign(AxisCoordinate(CoordinateOrder, true), value, point, northing, easting);
}

void CSurveyUtility::AssignSecondAxis(double value, Pnt* point, double* northing, double* easting) const {
  Assign(AxisCoordinate(CoordinateOrder, false), value, point, northing, easting);
}

void CSurveyUtility::AssignElevation(double value, Pnt* point, double*, double*, double* elevation) const {
  if (AxisCoordinate(CoordinateOrder, true) == 0) return;
  if (point)
    point->elevation = value;
  else if (elevation)
    *elevation = value;
}

std::optional<double> CSurveyUtility::ParseNumber(const QString& text) { return ReadDouble(text); }

std::optional<double> CSurveyUtility::ParseNumber(const QString& text, QStringView unit) {
  QString number = text.trimmed();
  if (!unit.isEmpty() && number.endsWith(unit)) number.chop(unit.size());
  return ReadDouble(number);
}

double CSurveyUtility::RoundToDecimals(double value, int decimals) {
  const double factor = std::pow(10.0, decimals);
  return std::floor(value * factor + 0.5) / factor;
}

bool CSurveyUtility::IsFiniteValue(double value) { return std::isfinite(value); }
