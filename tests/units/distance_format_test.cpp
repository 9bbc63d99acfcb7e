#include "units/survey_utility.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

using namespace units;

namespace {

struct MetricUtility : CSurveyUtility {
  MetricUtility() { SetDistanceUnit(kMetre, false); }
};

}  // namespace

TEST(DistanceFormat, FeetInchesRoundToTheNearestSixteenthAndCarry) {
  const CSurveyUtility utility;  // US survey feet and inches, precision 3.
  const struct {
    double feet;
    const char* text;
  } cases[] = {{5.999, "6'0\""},
               {1.5, "1'6\""},
               {-0.25, "-0'3\""},
               {1.0 / 384, "0'0 1/16\""},  // Exactly 1/32 inch: a tie goes to the larger numerator.
               {2 + 7.5 / 12, "2'7 1/2\""},
               {11.0 + 11.97 / 12, "12'0\""},
               {kUndefined, ""}};
  for (const auto& [feet, text] : cases) EXPECT_EQ(utility.FormatDistance(feet), QString::fromUtf8(text)) << feet;
}

TEST(DistanceFormat, DecimalUnitsPrecisionAndTheMinusOfZero) {
  CSurveyUtility utility;
  utility.SetDistanceUnit(kMetre, false);
  EXPECT_EQ(utility.FormatDistance(12.3456), "12.346m");
  EXPECT_EQ(utility.FormatDistance(-0.0004), "0.000m");
  EXPECT_EQ(utility.FormatDistance(-1.5), "-1.500m");
  EXPECT_EQ(utility.FormatDistance(1, {0, 0, 0, 9}), "1.000m");  // Above 6 decimals means 3.
  EXPECT_EQ(utility.FormatDistance(10, {0, kMetre, kFootIntl, -1}), "32.808'");
  EXPECT_EQ(utility.FormatDistance(2.5, {0, 23, 23, 1}), "2.5mm");
  EXPECT_EQ(utility.FormatDistance(1, {0, kMetre, kCentimetre, -1}), "");  // No centimetre text.
  EXPECT_EQ(utility.FormatDistance(std::numeric_limits<double>::infinity()), "");
  // A feet-inch source with a metric target ends at 3 decimals.
  EXPECT_EQ(utility.FormatDistance(1, {0, kFeetInchIntl, kMetre, -1}), "0.305m");
  // Inches are split as feet, so 6.75 inches is 0 feet 6 3/4 inches.
  EXPECT_EQ(utility.FormatDistance(6.75, {0, kInch, kInch, -1}), "0'6 3/4\"");
}

TEST(DistanceFormat, StationsInEachFormat) {
  MetricUtility utility;
  const struct {
    double value;
    int format;
    int precision;
    const char* text;
  } cases[] = {{5.5, kStationPlusTwo, 3, "0+05.500"},       {5.5, kStationPlusThree, 3, "0+005.500"},
               {12345.6, kStationPlusTwo, 3, "123+45.600"}, {-123.4, kStationPlusTwo, 3, "-1+23.400"},
               {1234, kStationPlusTwo, 0, "12+34"},         {-0.0001, kStationPlusTwo, 3, "-0+00.000"},
               {12345.6, kStationPlain, 3, "12345.600"},    {12345.6, kStationPlusThree, 1, "12+345.6"}};
  for (const auto& [value, format, precision, text] : cases) {
    utility.StationFormat = format;
    EXPECT_EQ(utility.FormatDistance(value, {1, 0, 0, precision}), text) << value << " format " << format;
  }
  utility.SetDistanceUnit(kFeetInchUs, false);
  utility.StationFormat = kStationPlusTwo;
  EXPECT_EQ(utility.FormatDistance(1234.567, {1, 0, 0, -1}), "12+34.57");  // Feet-inch stations: 2 decimals.
}

TEST(DistanceFormat, AreasAndVolumesKeepTheirSign) {
  MetricUtility utility;
  EXPECT_EQ(utility.FormatArea(1, kHectare, kAcreIntl), "2.471Acre");
  EXPECT_EQ(utility.FormatArea(100, kSquareMetre, kSquareFootIntl), "1076.391SqFt");
  EXPECT_EQ(utility.FormatArea(-100, kSquareMetre, kSquareFootIntl), "-1076.391SqFt");
  EXPECT_EQ(utility.FormatArea(-1, kAcreUs, kSquareMetre), "-4046.873m²");
  EXPECT_EQ(utility.FormatArea(2.5, 0, 0), "2.500m²");
  EXPECT_EQ(utility.FormatArea(kUndefined, 0, 0), "");
  EXPECT_EQ(utility.FormatVolume(8, kCubicMetre, kCubicFootIntl), "282.5 CubeFt(Intl)");
  EXPECT_EQ(utility.FormatVolume(1, kCubicMetre, kCubicFootUs), "35.3 CubeFt(US)");
  EXPECT_EQ(utility.FormatVolume(-8, kCubicMetre, kCubicFootIntl), "-282.5 CubeFt(Intl)");
  EXPECT_EQ(utility.FormatVolume(1, kCubicMetre, 99), "");
}

TEST(DistanceFormat, TemperaturePressureAndPlainNumbers) {
  EXPECT_DOUBLE_EQ(CSurveyUtility::ConvertTemperature(20, kCelsius, kFahrenheit), 68);
  EXPECT_DOUBLE_EQ(CSurveyUtility::ConvertTemperature(68, kFahrenheit, kKelvin), 293.15);
  EXPECT_NEAR(CSurveyUtility::ConvertPressure(760, kMillimetreMercury, kMillibar), 1013.25, 1e-9);
  EXPECT_NEAR(CSurveyUtility::ConvertPressure(1013.25, kMillibar, kInchMercury), 29.92126, 1e-9);
  const struct {
    const char* text;
    std::optional<double> value;
  } numbers[] = {{" 7", 7},           {"-3.25e2", -325},       {"+4", 4},
                 {"1e-3", 0.001},     {"12.5m", std::nullopt}, {"abc", std::nullopt},
                 {"", std::nullopt},  {"2,5", std::nullopt},   {"1.2.3", std::nullopt},
                 {"-", std::nullopt}, {"nan", std::nullopt},   {"-infinity", std::nullopt}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(CSurveyUtility::ParseNumber(text), value) << text;
  EXPECT_EQ(CSurveyUtility::ParseNumber(QString(309, u'9')), std::nullopt);
  EXPECT_EQ(CSurveyUtility::ParseNumber("30 s", u"s"), 30.0) << "with the unit the field shows";
  EXPECT_EQ(CSurveyUtility::ParseNumber("30", u"s"), 30.0);
  EXPECT_EQ(CSurveyUtility::ParseNumber("30 m", u"s"), std::nullopt);
  EXPECT_DOUBLE_EQ(CSurveyUtility::RoundToDecimals(2.345, 2), 2.35);
  EXPECT_DOUBLE_EQ(CSurveyUtility::RoundToDecimals(-2.5, 0), -2);
}

TEST(UnitModel, DefaultsAndWhatTheCurrentDistanceUnitSets) {
  TscStat survey;
  CSurveyUtility utility(&survey);
  EXPECT_EQ(utility.GetDistanceUnit(false), kFeetInchUs);
  EXPECT_EQ(utility.GetAngleUnit(true), kDegreesMinutesSeconds);
  EXPECT_EQ(utility.StationFormat, kStationPlain);

  utility.SetDistanceUnit(kFootIntl, false);
  EXPECT_EQ(survey.units, CoordinateUnit::InternationalFeet);
  EXPECT_EQ(utility.AreaUnit, kSquareFootIntl);
  EXPECT_EQ(utility.VolumeUnit, kCubicFootIntl);

  // Millimetres leave the area, volume and coordinate units as they were.
  survey.units = CoordinateUnit::Metres;
  utility.SetDistanceUnit(kMillimetre, false);
  EXPECT_EQ(utility.GetKeptCoordinateUnit(), 0);
  EXPECT_EQ(survey.units, CoordinateUnit::InternationalFeet);  // Passed on all the same.
  EXPECT_EQ(utility.AreaUnit, kSquareFootIntl);
  EXPECT_EQ(utility.GetAreaUnit(), kSquareFootIntl);

  utility.SetDistanceUnit(kMetre, true);  // The default only.
  EXPECT_EQ(utility.GetDistanceUnit(false), kMillimetre);
  EXPECT_EQ(utility.GetDistanceUnit(true), kMetre);

  utility.SetDirectionType(kQuadrantBearing, false);
  EXPECT_EQ(survey.directionDisplayFormat, DirectionDisplay::QuadrantBearing);
  EXPECT_EQ(survey.directionInputFormat, DirectionInput::QuadrantBearing);
  EXPECT_EQ(utility.GetKeptDisplayFormat(), 0);

  utility.SetDistancePrecision(-1, false);  // The default of the current unit: millimetres, 2.
  EXPECT_EQ(utility.GetDistancePrecision(false), 2);
  utility.SetAngleUnit(kRadians, false);
  utility.SetAnglePrecision(-1, true);
  EXPECT_EQ(utility.GetAnglePrecision(true), 7);

  EXPECT_EQ(CSurveyUtility::GetDecimalDistanceUnit(kFeetInchUs), kFootUs);
  EXPECT_EQ(CSurveyUtility::GetDecimalDistanceUnit(kInch), 0);
  EXPECT_EQ(CSurveyUtility::GetAngleUnitFamily(kDegreesMinutes), kDegreesMinutesSeconds);
  EXPECT_EQ(CSurveyUtility::ClampDistancePrecision(4, kInch), kSixteenths);
}

TEST(UnitModel, CoordinatesByTheCoordinateOrder) {
  MetricUtility utility;
  utility.SetCoordinateValues(100, 200, 3);
  EXPECT_EQ(utility.FormatCoordinate(0, 0, 0, -1), "100.000m");
  EXPECT_EQ(utility.GetCoordinateLabel(0, 1, true, 12), "Northing:   ");
  utility.CoordinateOrder = kEastNorth;
  EXPECT_EQ(utility.FormatCoordinate(0, 0, 0, -1), "200.000m");
  EXPECT_EQ(utility.FormatCoordinate(2, 0, 0, 1), "3.0m");
  EXPECT_EQ(utility.GetCoordinateLabel(1, 2, false, -1), "N");
  utility.CoordinateOrder = kXY;
  EXPECT_EQ(utility.GetCoordinateLabel(2, 0, false, -1), "Z");
  EXPECT_EQ(utility.GetCoordinateLabel(3, 0, false, -1), "");

  Pnt point;
  utility.AssignFirstAxis(5, &point, nullptr, nullptr);  // X is the easting.
  EXPECT_EQ(point.easting, 5);
  double northing = 0;
  double easting = 0;
  utility.CoordinateOrder = kNorthEast;
  utility.AssignFirstAxis(7, nullptr, &northing, &easting);
  utility.AssignSecondAxis(8, nullptr, &northing, nullptr);
  EXPECT_EQ(northing, 7);
  EXPECT_EQ(easting, 0);
  utility.CoordinateOrder = 9;
  utility.AssignElevation(1, &point, nullptr, nullptr, nullptr);
  EXPECT_EQ(point.elevation, kUndefined);
}

// The factors are checked against GNU units where it is installed.
TEST(UnitModel, FootAndAcreFactorsAgreeWithGnuUnits) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("units"));
  if (program.isEmpty()) GTEST_SKIP() << "GNU units is not installed";
  const auto gnu = [&](const char* from, const char* to) {
    QProcess process;
    process.start(program, {QStringLiteral("--digits"), QStringLiteral("15"), QStringLiteral("-t"),
                            QString::fromLatin1(from), QString::fromLatin1(to)});
    process.waitForFinished();
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().toDouble();
  };
  const CSurveyUtility utility;
  EXPECT_NEAR(utility.ConvertDistance(1, kFootIntl, kMetre), gnu("ft", "m"), 1e-15);
  EXPECT_NEAR(utility.ConvertDistance(1, kFootUs, kMetre), gnu("surveyfoot", "m"), 1e-14);
  EXPECT_NEAR(utility.ConvertDistance(1, kMetre, kFootUs), gnu("m", "surveyfoot"), 1e-13);
  EXPECT_NEAR(utility.ConvertArea(1, kAcreIntl, kSquareMetre), gnu("acre", "m^2"), 1e-9);
  EXPECT_NEAR(utility.ConvertArea(1, kAcreUs, kSquareMetre), gnu("43560 surveyfoot^2", "m^2"),
              1e-9);  // The US survey acre.
  EXPECT_NEAR(utility.ConvertArea(1, kSquareMetre, kAcreIntl), gnu("m^2", "acre"), 1e-15);
  EXPECT_NEAR(utility.ConvertVolume(1, kCubicFootIntl, kCubicMetre), gnu("ft^3", "m^3"), 1e-15);
}
