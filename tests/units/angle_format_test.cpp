#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <limits>

using namespace units;

TEST(AngleFormat, EveryFormWithRoundingAndCarry) {
  const CSurveyUtility utility;  // Degrees, minutes and seconds at 0 decimals; north azimuths.
  const struct {
    double degrees;
    int unit;
    int precision;
    const char* text;
  } cases[] = {{45.5, kDegreesMinutesSeconds, 0, "45°30'00\""},
               {45.5, kDegreesMinutes, 2, "45°30.00'"},
               {45.5, kDegrees, 4, "45.5000°"},
               {359.99999, kDegreesMinutesSeconds, 0, "0°00'00\""},
               {-0.00001, kDegreesMinutesSeconds, 0, "-0°00'00\""},
               {45.50416666666667, kDegreesMinutesSeconds, 1, "45°30'15.0\""},
               {-33.5, kLatitude, -1, "S33°30'00.00000\""},
               {151.25, kLongitude, 1, "E151°15'00.0\""},
               {-0.5, kLongitude, 0, "W0°30'00\""},
               {180, kRadians, 7, "3.1415927rad"},
               {90, kGon, 2, "100.00gon"},
               {12 + 34 / 60.0 + 56.7 / 3600, kPackedDegrees, 1, "12.34567"},
               {-(12 + 34 / 60.0 + 56.7 / 3600), kPackedDegrees, 1, "-12.34567"},
               {400, kDegreesMinutesSeconds, 0, "400°00'00\""},  // Only a carry wraps.
               {kUndefined, kDegrees, 4, ""},
               {std::numeric_limits<double>::quiet_NaN(), kDegrees, 4, ""},
               {10, 99, 0, ""}};
  for (const auto& [degrees, unit, precision, text] : cases)
    EXPECT_EQ(utility.FormatAngle(degrees, 0, 0, unit, precision), QString::fromUtf8(text))
        << degrees << " in unit " << unit;
}

TEST(AngleFormat, QuadrantBearingsAndSouthAzimuths) {
  CSurveyUtility utility;
  utility.SetDirectionType(kQuadrantBearing, false);
  const struct {
    double azimuth;
    const char* text;
  } cases[] = {{0, "N0°00'00\"E"},    {90, "S90°00'00\"E"},  {180, "S0°00'00\"W"},
               {270, "N90°00'00\"W"}, {135, "S45°00'00\"E"}, {-45, "N45°00'00\"W"}};
  for (const auto& [azimuth, text] : cases)
    EXPECT_EQ(utility.FormatAngle(azimuth, 1, 0, 0, -1), QString::fromUtf8(text)) << azimuth;
  // An angle is never a bearing.
  EXPECT_EQ(utility.FormatAngle(135, 0, 0, 0, -1), QString::fromUtf8("135°00'00\""));

  utility.SetDirectionType(kSouthAzimuth, false);
  EXPECT_DOUBLE_EQ(utility.ToDisplayDirection(270), 90);
  EXPECT_EQ(utility.ToDisplayDirection(kUndefined), kUndefined) << "a direction not known stays not known";
  // Formatting itself adds nothing for south azimuths; callers pass directions through ToDisplayDirection.
  EXPECT_EQ(utility.FormatAngle(270, 1, 0, 0, -1), QString::fromUtf8("270°00'00\""));
}

TEST(AngleFormat, UnitsAndTheFromUnitOfZero) {
  CSurveyUtility utility;
  utility.SetAngleUnit(kRadians, false);
  // A from unit of 0 is decimal degrees whatever the current unit.
  EXPECT_EQ(utility.FormatAngle(180, 0, 0, 0, 7), "3.1415927rad");
  EXPECT_EQ(utility.FormatAngle(3.1415926535898, 0, kRadians, kDegrees, 2), QString::fromUtf8("180.00°"));
  EXPECT_NEAR(utility.ConvertAngle(100, kGon, kDegrees), 90, 1e-12);
  EXPECT_NEAR(utility.ConvertAngle(1, 0, kDegrees), 57.295779513082195, 1e-12);  // 0 is the current unit.
}

TEST(AngleFormat, NormalizeEndsForEveryValue) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int unit;
    double normalized;
  } cases[] = {{370, kDegrees, 10},
               {-10, kDegrees, 350},
               {720, kDegrees, 0},
               {450, kGon, 50},
               {1e300, kDegrees, std::fmod(1e300, 360.0)},
               {-1e-20, kDegrees, 0},
               {7, kRadians, 7 - 6.2831853071796},
               {500, 25, 500}};
  for (const auto& [value, unit, normalized] : cases) {
    const double result = CSurveyUtility::NormalizeAngle(value, unit);
    EXPECT_NEAR(result, normalized, 1e-9) << value << " in unit " << unit;
    if (unit == kDegrees) {
      EXPECT_LT(result, 360) << value;
    }
  }
  EXPECT_EQ(CSurveyUtility::NormalizeAngle(infinity, kDegrees), infinity);
  EXPECT_TRUE(std::isnan(CSurveyUtility::NormalizeAngle(std::nan(""), kGon)));

  EXPECT_DOUBLE_EQ(CSurveyUtility::NormalizeAngleSigned(270, kDegrees), -90);
  EXPECT_DOUBLE_EQ(CSurveyUtility::NormalizeAngleSigned(180, kDegrees), 180);
  EXPECT_DOUBLE_EQ(CSurveyUtility::NormalizeAngleSigned(-180, kDegrees), 180);
  EXPECT_DOUBLE_EQ(CSurveyUtility::NormalizeAngleSigned(300, kGon), -100);
}

TEST(AngleFormat, SplitDegreesWithAndWithoutSeconds) {
  const DegreesSplit dms = CSurveyUtility::SplitDegrees(-12.5125, 1, true);
  EXPECT_EQ(dms.sign, -1);
  EXPECT_EQ(dms.degrees, 12);
  EXPECT_EQ(dms.minutes, 30);
  EXPECT_NEAR(dms.seconds, 45, 1e-9);
  const DegreesSplit dm = CSurveyUtility::SplitDegrees(10.999999, 2, false);  // 59.99994' carries.
  EXPECT_EQ(dm.degrees, 11);
  EXPECT_EQ(dm.minutes, 0);
  const DegreesSplit raw = CSurveyUtility::SplitDegrees(10.25, -1, false);
  EXPECT_NEAR(raw.minutes, 15, 1e-9);
}
