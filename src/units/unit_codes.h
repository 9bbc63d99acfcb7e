#pragma once

/// The unit codes of the program: one code space for every kind of unit, as stored in project files and the
/// application settings. A unit argument of 0 (`kCurrentUnit`) means the current unit of that kind unless an
/// operation says otherwise. Codes outside this list pass through every conversion unchanged.

namespace units {

enum Unit : int {
  kCurrentUnit = 0,
  // Distances.
  kMetre = 1,
  kFootIntl = 2,      ///< International foot, 0.3048 m, shown as a decimal number.
  kFeetInchIntl = 3,  ///< International feet, shown as feet, inches and sixteenths.
  kFootUs = 4,        ///< US survey foot, 1200/3937 m, shown as a decimal number.
  kFeetInchUs = 5,    ///< US survey feet, shown as feet, inches and sixteenths.
  kMillimetre = 23,
  kCentimetre = 24,
  kInch = 25,  ///< 0.02540005 m.
  // Angles; all but radians and gon are degrees for conversion.
  kDegrees = 6,         ///< Decimal degrees.
  kDegreesMinutes = 7,  ///< Degrees and decimal minutes.
  kDegreesMinutesSeconds = 8,
  kLatitude = 9,    ///< Degrees, minutes and seconds with a N or S hemisphere.
  kLongitude = 10,  ///< Degrees, minutes and seconds with an E or W hemisphere.
  kRadians = 11,
  kGon = 12,            ///< 400 to a circle.
  kPackedDegrees = 22,  ///< DDD.MMSS with the decimals of the seconds appended.
  // Areas.
  kSquareMetre = 13,
  kHectare = 14,
  kSquareFootIntl = 15,
  kAcreIntl = 16,  ///< 43560 square international feet.
  kSquareFootUs = 17,
  kAcreUs = 18,  ///< 43560 square US survey feet.
  // Volumes.
  kCubicMetre = 19,
  kCubicFootIntl = 20,
  kCubicFootUs = 21,
};

/// The distance units a project or the defaults can be kept in (the units page offers no other); any other code
/// would show every distance as an empty text.
constexpr bool IsProjectDistanceUnit(int code) { return code >= kMetre && code <= kFeetInchUs; }

/// The angle units a project or the defaults can be kept in.
constexpr bool IsProjectAngleUnit(int code) {
  return code == kDegrees || code == kDegreesMinutes || code == kDegreesMinutesSeconds || code == kRadians ||
         code == kGon;
}

/// Temperature codes of `CSurveyUtility::ConvertTemperature`.
enum Temperature : int { kCelsius = 0, kFahrenheit = 1, kKelvin = 2 };

/// Pressure codes of `CSurveyUtility::ConvertPressure`.
enum Pressure : int { kMillibar = 0, kMillimetreMercury = 1, kInchMercury = 2 };

/// How directions are shown.
enum DirectionType : int {
  kNorthAzimuth = 0,     ///< Clockwise from north.
  kSouthAzimuth = 1,     ///< The north azimuth plus 180 degrees.
  kQuadrantBearing = 2,  ///< 0 to 90 degrees from north or south towards east or west.
};

/// How a station is written.
enum StationFormat : int {
  kStationPlusTwo = 0,    ///< 123+45.600: two digits between the "+" and the decimal point.
  kStationPlusThree = 1,  ///< 12+345.600: three digits.
  kStationPlain = 2,      ///< 12345.600.
};

/// The order in which coordinates are shown and typed.
enum CoordinateOrder : int {
  kNorthEast = 1,  ///< Northing, easting.
  kEastNorth = 2,  ///< Easting, northing.
  kXY = 3,         ///< X (the easting), Y (the northing).
};

/// The precision value that asks for feet, inches and sixteenths.
inline constexpr int kSixteenths = 16;

}  // namespace units
