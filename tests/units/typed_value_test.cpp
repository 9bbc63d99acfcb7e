#include "units/parse_engine.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/utility_prompt.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

using namespace units;

namespace {

// Points 1, 2 and 3: 2 lies 3 m north of 1, and 3 lies 4 m east of 2. "A-1" and "A-1-2" test names with
// operator characters.
class FakePoints : public IPointLookup {
 public:
  FakePoints() {
    Add("1", 100, 200);
    Add("2", 103, 200);
    Add("3", 103, 204);
    Add("A-1", 100, 210);
    Add("A-1-2", 100, 205);
    Add("U", kUndefined, kUndefined);
  }
  std::optional<Pnt> FindPoint(const QString& name) const override {
    ++lookups;
    const auto found = m_points.find(name);
    if (found == m_points.end()) return std::nullopt;
    return found->second;
  }
  void Add(const QString& name, double northing, double easting) {
    Pnt point;
    point.name = name;
    point.northing = northing;
    point.easting = easting;
    point.element = static_cast<ElementId>(m_points.size() + 1);
    m_points[name] = point;
  }
  void Remove(const QString& name) { m_points.erase(name); }
  mutable int lookups = 0;

 private:
  std::map<QString, Pnt> m_points;
};

struct ShownMessage {
  QString title, message, help;
};

class RecordingPrompt : public IUtilityPrompt {
 public:
  void ShowMessage(const QString& title, const QString& message, const QString& help) override {
    shown.push_back({title, message, help});
  }
  std::vector<ShownMessage> shown;
};

struct TypedValue : testing::Test {
  TypedValue() {
    utility.SetDistanceUnit(kMetre, false);
    utility.SetPointLookup(&points);
    utility.SetPrompt(&prompt);
  }
  /// The value read, or NaN for no value, which no expected value matches.
  double Distance(const QString& text, QString* error = nullptr) const {
    return utility.ParseDistance(text, 0, 0, false, error, true, true).value_or(kNoValue);
  }
  double Angle(const QString& text, QString* error = nullptr) const {
    return utility.ParseAngle(text, 0, 0, false, error, true, true, true).value_or(kNoValue);
  }
  static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  bool Fails(const QString& text, bool angle = false) const {
    QString error;
    (void)(angle ? Angle(text, &error) : Distance(text, &error));
    return !error.isEmpty();
  }
  FakePoints points;
  RecordingPrompt prompt;
  CSurveyUtility utility;
};

}  // namespace

TEST_F(TypedValue, DistancesWithUnitsArithmeticAndRecallsInAMetricProject) {
  const struct {
    const char* typed;
    double metres;
  } cases[] = {{"12.5", 12.5},
               {"12.5ft", 3.81},
               {"2500mm", 2.5},
               {"100cm", 1},
               {"10/2", 5},
               {"10+5", 15},
               {"10-2.5", 7.5},
               {"-5", -5},
               {"5+-3", 2},
               {"5 6", 1.6764},
               {"5'6\"", 1.6764},
               {"6 3/4in", 0.1714503375},
               {"1..2", 3},
               {"1..2*2", 6},
               {"10-1..2", 7},
               {"1..2..3", 7},
               {"1..2+1..2", 6},
               {"2*1..2..3", 14},
               {"5-3", 2},
               {"+4", 4},
               {"A-1-2..1", 5},
               {"12.5FT", 3.81},
               {"3usft", 0.9144018288036576},
               {"10ftus", 3.048006096012192},
               {"1.5m", 1.5}};
  for (const auto& [typed, metres] : cases) {
    QString error;
    EXPECT_NEAR(Distance(typed, &error), metres, 1e-9) << typed;
    EXPECT_TRUE(error.isEmpty()) << typed << ": " << error.toStdString();
  }
}

TEST_F(TypedValue, TextsThatAreNotDistances) {
  EXPECT_NEAR(Distance("1.5/2"), 0.75, 1e-12);  // Not one distance, so a division.
  for (const char* typed :
       {"-5-3",  "2*3+4", "",   "abc",        "1..9", "9..1", "1..U", "1.2.3", "A-1..1", "10/0", "0/0",
        "5 3/0", "1e999", "..", "1..2..3..1", "-",    ".",    "-.",   "m",     "-mm",    "'",    "\""})
    EXPECT_TRUE(Fails(typed)) << typed;
  QString error;
  EXPECT_EQ(utility.ParseDistance("1..2", 0, 0, false, &error, false, true), std::nullopt);  // Recall not allowed.
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(TypedValue, AFactorTypedAsABareNumberIsNotConverted) {
  // Typed in feet, wanted in metres.
  const struct {
    const char* typed;
    double metres;
  } cases[] = {{"10*2", 6.096},  {"2*10", 6.096}, {"2*10ft", 6.096}, {"1..2/2", 1.5},
               {"10+2", 3.6576}, {"1..2*2", 6},   {"2*1..2", 6}};
  for (const auto& [typed, metres] : cases)
    EXPECT_NEAR(utility.ParseDistance(typed, kFootIntl, kMetre, false, nullptr, true, true).value_or(kNoValue), metres,
                1e-9)
        << typed;
}

TEST_F(TypedValue, DistancesInFeetAreTypingShorthand) {
  utility.SetDistanceUnit(kFootIntl, false);
  EXPECT_NEAR(Distance("3/4"), 3 + 4.0 / 12, 1e-12);  // 3 feet 4 inches, not three quarters.
  EXPECT_NEAR(Distance("5.5"), 5.5, 1e-12);
  EXPECT_NEAR(Distance("5 6 1/2"), 5 + 6.5 / 12, 1e-12);
  EXPECT_NEAR(Distance("1m"), 3.280839895013123, 1e-12);
  EXPECT_NEAR(Distance("1..2"), 3, 1e-12);  // Recalls are in the project's unit already.
  for (const char* typed : {"-", ".", "'", "-ft", "' \""}) EXPECT_TRUE(Fails(typed)) << typed;
  EXPECT_NEAR(utility.ParseDistance("1..2", 0, kMetre, false, nullptr, true, true).value_or(kNoValue), 0.9144, 1e-12);
}

TEST_F(TypedValue, StationsWhenArithmeticIsOff) {
  const auto station = [&](const char* typed, QString* error = nullptr) {
    return utility.ParseDistance(typed, 0, 0, false, error, true, false);
  };
  EXPECT_NEAR(station("1+23.45").value_or(kNoValue), 123.45, 1e-12);
  EXPECT_NEAR(station("-1+23").value_or(kNoValue), -123, 1e-12);
  EXPECT_NEAR(station("123.45").value_or(kNoValue), 123.45, 1e-12);
  for (const char* typed : {"12.3+45", "1+2+3", "12+", "10/2", "-", "."}) {
    QString error;
    EXPECT_EQ(station(typed, &error), std::nullopt) << typed;
    EXPECT_TRUE(error.endsWith(QString::fromLatin1(typed))) << typed;
  }
}

// A station is typed as the project writes it: the "+" parts whole stations of 100 or 1000 from the distance
// into the station, so the digits after it count from the "+" ('1+20' is 1020 in 1000-stations), and more
// digits than the format holds are refused. The plain format keeps the "+" as a mere separator.
TEST_F(TypedValue, StationsAreReadInTheProjectsStationFormat) {
  constexpr double kRefused = std::numeric_limits<double>::infinity();
  const struct {
    const char* typed;
    double plusTwo, plusThree, plain;
  } cases[] = {{"0+00", 0, 0, 0},
               {"-0+05", -5, -5, -5},
               {"1+2", 102, 1002, 12},
               {"1+20", 120, 1020, 120},
               {"1+200", kRefused, 1200, 1200},
               {"1+2000", kRefused, kRefused, 12000},
               {"12+34.5", 1234.5, 12034.5, 1234.5},
               {"1+.5", 100.5, 1000.5, 1.5},
               {"+5", 5, 5, 5}};
  for (const int unit : {kMetre, kFootUs}) {
    utility.SetDistanceUnit(unit, false);
    for (const auto& c : cases) {
      for (const auto& [format, expected] :
           {std::pair{kStationPlusTwo, c.plusTwo}, {kStationPlusThree, c.plusThree}, {kStationPlain, c.plain}}) {
        utility.StationFormat = format;
        QString error;
        const auto read = utility.ParseDistance(c.typed, 0, 0, false, &error, true, false);
        const std::string where =
            std::string(c.typed) + " in format " + std::to_string(format) + ", unit " + std::to_string(unit);
        if (expected == kRefused) {
          EXPECT_EQ(read, std::nullopt) << where;
          EXPECT_TRUE(error.endsWith(QString::fromLatin1(c.typed))) << where;
        } else {
          ASSERT_TRUE(read.has_value()) << where;
          EXPECT_NEAR(*read, expected, 1e-9) << where;
        }
      }
    }
  }
  // A unit typed with the station converts the whole station: 1+020 m in a US survey feet project.
  utility.StationFormat = kStationPlusThree;
  EXPECT_NEAR(utility.ParseDistance("1+20m", 0, 0, false, nullptr, true, false).value_or(kNoValue),
              1020 * 3.2808333333333337, 1e-9);
  // What the formatter writes reads back whole in either "+" format.
  for (const int format : {kStationPlusTwo, kStationPlusThree}) {
    utility.StationFormat = format;
    const QString shown = utility.FormatDistance(12345.678, {1, 0, 0, 3});
    EXPECT_NEAR(utility.ParseDistance(shown, 0, 0, false, nullptr, true, false).value_or(kNoValue), 12345.678, 1e-9)
        << shown.toStdString();
  }
}

TEST_F(TypedValue, AnglesInEverySpelling) {
  const struct {
    const char* typed;
    double degrees;
  } cases[] = {{"45.3015", 45.50416666666667},
               {"45.3015d", 45.3015},
               {"45.30dm", 45.5},
               {"45.3015dms", 45.50416666666667},
               {"45°30'15\"", 45.50416666666667},
               {"-12 30", -12.5},
               {"-0 30", -0.5},
               {".5d", 0.5},
               {"12-30-15", 12.50416666666667},
               {"5-3", 5.05},
               {"90+45", 135},
               {"n45e", 45},
               {"s45e", 135},
               {"s45w", 225},
               {"n45w", 315},
               {"S12.3015W", 192.50416666666667},
               {"e", 90},
               {"100g", 90},
               {"100gon", 90},
               {"3.1415926535898r", 180},
               {"90*2", 180},
               {"1..3", 53.13010235415598},
               {"1..2..3", 270},
               {"3..2..1", 90},
               {"1..2..3+10", 280},
               {"1..2-90", -90},
               {"90/2", 45}};
  for (const auto& [typed, degrees] : cases) {
    QString error;
    EXPECT_NEAR(Angle(typed, &error), degrees, 1e-9) << typed;
    EXPECT_TRUE(error.isEmpty()) << typed << ": " << error.toStdString();
  }
  for (const char* typed : {"2*3+4", "1.2.3", "12 30 15 5", "abc", "45x", "10/0", "-", ".", "-d", "g"})
    EXPECT_TRUE(Fails(typed, true)) << typed;
}

TEST_F(TypedValue, GonAndRadianWordsAreOneNumber) {
  utility.SetAngleUnit(kGon, false);
  EXPECT_NEAR(Angle("100+50"), 135, 1e-9);  // 150 gon in degrees.
  EXPECT_NEAR(Angle("n100ge"), 90, 1e-9);
  EXPECT_TRUE(Fails("abc", true));
  EXPECT_TRUE(Fails("100gx", true));
  // Read silently without arithmetic, a word is one number or no angle at all.
  EXPECT_NEAR(utility.ParseAngle("1.5", 0, kGon, false, nullptr, false, false, true).value_or(kNoValue), 1.5, 1e-12);
  EXPECT_EQ(utility.ParseAngle("abc", 0, kGon, false, nullptr, false, false, true), std::nullopt);
  // Output unit 0 is decimal degrees even in a gon project.
  EXPECT_NEAR(utility.ParseAngle("200", 0, 0, false, nullptr, true, true, true).value_or(kNoValue), 180, 1e-9);
  EXPECT_NEAR(utility.ParseAngle("90", kDegrees, kRadians, false, nullptr, true, true, true).value_or(kNoValue),
              1.5707963267949, 1e-9);
}

TEST_F(TypedValue, LatitudesLongitudesAndQuadrantDigits) {
  EXPECT_NEAR(
      utility.ParseAngle("45.3015s", kLatitude, kDegrees, false, nullptr, false, false, true).value_or(kNoValue),
      -45.50416666666667, 1e-9);
  EXPECT_NEAR(
      utility.ParseAngle("W151 15", kLongitude, kDegrees, false, nullptr, false, false, true).value_or(kNoValue),
      -151.25, 1e-9);

  utility.SetDirectionType(kQuadrantBearing, false);
  const auto direction = [&](const char* typed, QString* error = nullptr) {
    return utility.ParseAngle(typed, 0, 0, false, error, true, true, false);
  };
  EXPECT_NEAR(direction("145.3015").value_or(kNoValue), 45.50416666666667, 1e-9);
  EXPECT_NEAR(direction("245").value_or(kNoValue), 135, 1e-9);
  EXPECT_NEAR(direction("330").value_or(kNoValue), 210, 1e-9);
  EXPECT_NEAR(direction("n45e").value_or(kNoValue), 45, 1e-9);
  QString error;
  EXPECT_EQ(direction("5", &error), std::nullopt);
  EXPECT_TRUE(error.contains(u"\"5\"")) << error.toStdString();
  // The same digits in an angle field are an angle.
  EXPECT_NEAR(utility.ParseAngle("245", 0, 0, false, nullptr, true, true, true).value_or(kNoValue), 245, 1e-9);
}

TEST_F(TypedValue, RecalledDirectionsFollowTheDirectionType) {
  utility.SetDirectionType(kSouthAzimuth, false);
  EXPECT_NEAR(Angle("1..2"), 180, 1e-9);
  EXPECT_NEAR(Angle("1..3"), 233.13010235415598, 1e-9);
  EXPECT_NEAR(Angle("1..2..3"), 270, 1e-9);  // Both directions turn, so the angle stays.
}

TEST_F(TypedValue, TheErrorBoxAndTheErrorText) {
  QString error;
  EXPECT_EQ(utility.ParseDistance("", 0, 0, true, &error, true, true), std::nullopt);
  EXPECT_TRUE(prompt.shown.empty());  // Nothing typed, nothing shown.
  EXPECT_FALSE(error.isEmpty());

  error.clear();
  EXPECT_EQ(utility.ParseDistance("abc", 0, 0, true, &error, true, true), std::nullopt);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].help, "Distance_Recall.htm");
  EXPECT_EQ(prompt.shown[0].message, error);
  EXPECT_TRUE(error.endsWith(u"abc"));

  EXPECT_EQ(utility.ParseAngle("x", 0, 0, true, nullptr, true, true, true), std::nullopt);
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[1].help, "Direction_and_Angle_Recall.htm");

  QString untouched = QStringLiteral("kept");
  EXPECT_EQ(utility.ParseDistance("abc", 0, 0, false, &untouched, true, true), std::nullopt);  // Silent.
  EXPECT_EQ(prompt.shown.size(), 2u);
  EXPECT_NE(untouched, "kept");
  untouched = QStringLiteral("kept");
  EXPECT_EQ(Distance("2", &untouched), 2);
  EXPECT_EQ(untouched, "kept");  // Written only on failure.
}

TEST_F(TypedValue, CandidatesComeInOrder) {
  // "1" is both a number and a point: a single word reads as the number.
  EXPECT_EQ(Distance("1"), 1);
  // A point whose name holds an operator is split before it is read.
  EXPECT_TRUE(Fails("A-1..1"));
  EXPECT_NEAR(Distance("A-1-2..1"), 5, 1e-12);

  CParseEngine engine(utility, &points);
  engine.SetUnits(kMetre, kMetre);
  double result = -1;
  EXPECT_TRUE(engine.Evaluate(ReadingMode::Distance, "1..2", &result, nullptr, true, true));
  EXPECT_EQ(result, 3);
  EXPECT_FALSE(engine.Evaluate(ReadingMode::Distance, "1..2", &result, nullptr, false, true));
  EXPECT_EQ(result, 0);
}

TEST_F(TypedValue, ManyRangeMarksEndQuickly) {
  QString typed;
  for (int i = 0; i < 300; ++i) typed += QStringLiteral("1..");
  typed += u'2';
  EXPECT_TRUE(Fails(typed));
}

// A direction is typed as the project shows it and held as a north azimuth. Point 3 lies at north azimuth
// 53.130102 from point 1; a bearing names its direction outright, whatever form the project shows.
TEST_F(TypedValue, DirectionsAreReadAsShownIntoNorthAzimuths) {
  const struct {
    int type;
    int unit;
    const char* typed;
    double north;
  } cases[] = {{kNorthAzimuth, kDegreesMinutesSeconds, "30", 30},
               {kSouthAzimuth, kDegreesMinutesSeconds, "30", 210},
               {kSouthAzimuth, kDegreesMinutesSeconds, "0", 180},
               {kSouthAzimuth, kDegreesMinutesSeconds, "200", 20},
               {kSouthAzimuth, kDegreesMinutesSeconds, "n45e", 45},
               {kSouthAzimuth, kDegreesMinutesSeconds, "s", 180},
               {kSouthAzimuth, kDegreesMinutesSeconds, "n45e+10", 55},
               {kSouthAzimuth, kDegreesMinutesSeconds, "1..3", 53.13010235415598},
               {kSouthAzimuth, kDegreesMinutesSeconds, "1..2+90", 90},
               {kSouthAzimuth, kGon, "100", 270},
               {kSouthAzimuth, kGon, "350", 135},
               {kNorthAzimuth, kGon, "50", 45},
               {kQuadrantBearing, kDegreesMinutesSeconds, "130", 30},
               {kQuadrantBearing, kDegreesMinutesSeconds, "330", 210},
               {kQuadrantBearing, kDegreesMinutesSeconds, "s30w", 210},
               {kQuadrantBearing, kDegreesMinutesSeconds, "1..3", 53.13010235415598}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.unit << " " << c.typed);
    utility.SetDirectionType(c.type, false);
    utility.SetAngleUnit(c.unit, false);
    const std::optional<double> north = utility.ParseDirection(c.typed, false);
    ASSERT_TRUE(north.has_value());
    EXPECT_NEAR(*north, c.north, 1e-9);
    // Written back, the text reads as the same direction.
    EXPECT_NEAR(*utility.ParseDirection(utility.FormatDirection(*north, 6), false), c.north, 1e-6);
  }
}

TEST_F(TypedValue, DirectionsAreWrittenInTheProjectsForm) {
  const struct {
    int type;
    int unit;
    double north;
    const char* shown;
  } cases[] = {{kNorthAzimuth, kDegreesMinutesSeconds, 0, "0°00'00\""},
               {kSouthAzimuth, kDegreesMinutesSeconds, 0, "180°00'00\""},
               {kSouthAzimuth, kDegreesMinutesSeconds, 190, "10°00'00\""},
               {kSouthAzimuth, kGon, 90, "300gon"},
               {kQuadrantBearing, kDegreesMinutesSeconds, 210, "S30°00'00\"W"},
               {kQuadrantBearing, kGon, 135, "S50gonE"},
               {kSouthAzimuth, kGon, 179.99999999, "0gon"},
               {kNorthAzimuth, kDegrees, 359.99999999, "0°"},
               {kNorthAzimuth, kDegreesMinutesSeconds, 359.99999999, "0°00'00\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    utility.SetDirectionType(c.type, false);
    utility.SetAngleUnit(c.unit, false);
    utility.SetAnglePrecision(0, false);
    EXPECT_EQ(utility.FormatDirection(c.north), QString::fromUtf8(c.shown));
  }
  EXPECT_EQ(utility.FormatDirection(kUndefined), QString());
}

TEST_F(TypedValue, AnEmptyOrUnreadableDirectionIsNone) {
  utility.SetDirectionType(kSouthAzimuth, false);
  QString error;
  EXPECT_FALSE(utility.ParseDirection(QStringLiteral("  "), true, &error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(utility.ParseDirection(QStringLiteral("abc"), true, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(prompt.shown.size(), 1u);
}
