#include "setup/resection.h"

#include "platform/survey/survey_state.h"
#include "setup/texts.h"
#include "support/point_record.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Pnt Known(const char* name, double e, double n, double z = kUndefined, ElementId element = 0) {
  Pnt p = Record(name, n, e, z);
  p.element = element;
  return p;
}

/// The shot from a station to a point with the circle turned by `orientation` (circle = azimuth - it).
Shot Sight(double e0, double n0, double z0, double ih, const Pnt& p, double orientation, double th, bool distance) {
  const double de = p.easting - e0, dn = p.northing - n0;
  const double hd = std::hypot(de, dn);
  const double dz = (IsDefined(p.elevation) ? p.elevation : z0) + th - (z0 + ih);
  Shot s;
  s.horizontalAngle = std::fmod(std::atan2(de, dn) / kDegree - orientation + 720.0, 360.0);
  s.zenith = 90.0 - std::atan2(dz, hd) / kDegree;
  s.slopeDistance = distance ? std::hypot(hd, dz) : kUndefined;
  s.targetHeight = th;
  return s;
}

struct Fixture {
  explicit Fixture(int unit = units::kMetre) { utility.SetDistanceUnit(unit, false); }
  TscStat state;
  CSurveyUtility utility{&state};
  CResection solver{state, utility};
};

}  // namespace

TEST(Resection, DirectionsAloneToFourPointsGiveTheStationAndThreeAreTooFew) {
  Fixture f;
  const Pnt points[] = {Known("1", 0, 0), Known("2", 300, 20), Known("3", 150, 260), Known("4", -40, 200)};
  for (int i = 0; i < 3; ++i) f.solver.AddObservation(points[i], Sight(130, 70, 0, 0, points[i], 41.25, 0, false));
  EXPECT_EQ(f.solver.solveResection(), 0);
  EXPECT_EQ(f.solver.GetMessage(), CLoadStr(text::ResectionTooFew));

  f.solver.AddObservation(points[3], Sight(130, 70, 0, 0, points[3], 41.25, 0, false));
  ASSERT_EQ(f.solver.solveResection(), 1) << f.solver.GetMessage().toStdString();
  EXPECT_NEAR(f.solver.easting, 130, 1e-6);
  EXPECT_NEAR(f.solver.northing, 70, 1e-6);
  // Without a distance there is no elevation and no distance or elevation residual.
  EXPECT_EQ(f.solver.elevation, kUndefined);
  for (const auto& o : f.solver.observations) EXPECT_EQ(o->distanceResidual, kUndefined);
}

TEST(Resection, LevelSightsToThreePointsGiveTheStationInMetresAndFeet) {
  const struct {
    int unit;
    double toUnit;
  } cases[] = {{units::kMetre, 1.0}, {units::kFootUs, 3937.0 / 1200.0}, {units::kFootIntl, 1 / 0.3048}};
  for (const auto& [unit, toUnit] : cases) {
    Fixture f(unit);
    f.solver.instrumentHeight = 1.5 * toUnit;
    const struct { double n, e, circle; } sights[] = {{1100, 1000, 0}, {1000, 1100, 90}, {920, 940, 216.869897645844}};
    for (const auto& s : sights)
      f.solver.AddObservation(
          Known(QString::number(s.circle).toUtf8().constData(), s.e * toUnit, s.n * toUnit, 100 * toUnit),
          Shot{s.circle, 90, 100 * toUnit, 1.5 * toUnit});
    ASSERT_EQ(f.solver.solveResection(), 1) << unit;
    EXPECT_NEAR(f.solver.northing / toUnit, 1000, 1e-6) << unit;
    EXPECT_NEAR(f.solver.easting / toUnit, 1000, 1e-6) << unit;
    EXPECT_NEAR(f.solver.elevation / toUnit, 100, 1e-9) << unit;
    Pnt station;
    f.solver.GetStation(station);
    EXPECT_NEAR(station.northing, f.solver.northing, 0);
    EXPECT_TRUE(station.name.isEmpty());
    EXPECT_EQ(f.solver.GetBacksightObservation(), f.solver.observations[0].get());
    EXPECT_TRUE(f.solver.GetMessage().startsWith(QStringLiteral("Station found")));
  }
}

// The expected figures come from a Gauss-Newton fit in NumPy of the same sights, weighted at 0.03 m and one
// arc-minute, with the face-right sight turned to face left and angles taken from the first sight.
TEST(Resection, NoisySightsWithARepeatedFaceRightSightMatchAnIndependentFit) {
  Fixture f;
  f.solver.instrumentHeight = 1.6;
  const struct {
    const char* name;
    double e, n, z, circle, zenith, slope;
  } sights[] = {
      {"A", 600, 450, 52, 40.0349488229, 88.8727136113, 111.8290419182},
      {"B", 420, 520, 48, 302.9110435851, 90.7150574267, 144.2272832601},
      {"C", 380, 330, 55, 216.3418961698, 87.8563956791, 139.0247249210},
      {"D", 560, 300, 51, 125.6370768013, 89.4104520997, 116.6232116826},
      {"B", 420, 520, 48, 122.9085435851, 269.2849425733, 144.2382832601},
  };
  for (const auto& s : sights)
    f.solver.AddObservation(Known(s.name, s.e, s.n, s.z), Shot{s.circle, s.zenith, s.slope, 1.8});
  ASSERT_EQ(f.solver.solveResection(), 1);
  EXPECT_NEAR(f.solver.easting, 499.999921, 2e-6);
  EXPECT_NEAR(f.solver.northing, 400.000403, 2e-6);
  EXPECT_NEAR(f.solver.elevation, 49.999963, 2e-6);
  EXPECT_NEAR(f.solver.errorEasting, 0.004782, 2e-6);
  EXPECT_NEAR(f.solver.errorNorthing, 0.003615, 2e-6);
  EXPECT_EQ(f.solver.GetMessage(), QStringLiteral("Station found: precision N %1, E %2")
                                       .arg(f.utility.FormatDistance(f.solver.errorNorthing),
                                            f.utility.FormatDistance(f.solver.errorEasting)));
  // The face-right sight to B tells the angle of the face-left one, apart from their 9 seconds of noise.
  EXPECT_NEAR(f.solver.observations[4]->angleResidual - f.solver.observations[1]->angleResidual, -9.0 / 3600, 1e-7);
  EXPECT_LT(std::fabs(f.solver.observations[4]->elevationResidual), 0.01);
}

TEST(Resection, FlagsChooseWhatTakesPartAndEverySightGetsItsResiduals) {
  Fixture f;
  const double e0 = 200, n0 = 300, z0 = 20, ih = 1.5;
  f.solver.instrumentHeight = ih;
  const Pnt a = Known("A", 260, 380, 25, 1), b = Known("B", 120, 350, 18, 2), c = Known("C", 150, 210, kUndefined, 3),
            d = Known("D", 290, 260, 22, 4);
  f.solver.AddObservation(a, Sight(e0, n0, z0, ih, a, 10, 1.7, true));
  f.solver.AddObservation(b, Sight(e0, n0, z0, ih, b, 10, 1.7, true));
  // A known point without an elevation fixes the position but not the elevation.
  f.solver.AddObservation(c, Sight(e0, n0, z0, ih, c, 10, 1.7, true));
  f.solver.AddObservation(d, Sight(e0, n0, z0, ih, d, 10, 1.7, true));
  // A second sight to the reference point, a hair clockwise of the first: its angle is a hair, not a turn.
  Shot again = Sight(e0, n0, z0, ih, a, 10, 1.7, true);
  again.horizontalAngle += 1.0 / 3600;
  f.solver.AddObservation(a, again);
  f.solver.observations[1]->elevation = 19;  // a wrong elevation, left out below
  f.solver.observations[1]->useVertical = 0;
  f.solver.observations[3]->useHorizontal = 0;  // elevation only
  f.solver.observations[4]->useHorizontal = f.solver.observations[4]->useVertical = 0;

  ASSERT_EQ(f.solver.solveResection(), 1) << f.solver.GetMessage().toStdString();
  EXPECT_NEAR(f.solver.easting, e0, 1e-6);
  EXPECT_NEAR(f.solver.northing, n0, 1e-6);
  EXPECT_NEAR(f.solver.elevation, z0, 1e-9);
  const auto& o = f.solver.observations;
  EXPECT_EQ(o[0]->angleResidual, kUndefined);
  EXPECT_NEAR(o[4]->angleResidual, 1.0 / 3600, 1e-7);
  EXPECT_NEAR(o[1]->elevationResidual, 1, 1e-9);
  EXPECT_EQ(o[2]->elevationResidual, kUndefined);
  EXPECT_NEAR(o[3]->distanceResidual, 0, 1e-6);

  // The walk over the points in use gives each known point once, in list order.
  QStringList walked;
  for (ResectionObs* p = f.solver.GetFirstPoint(); p; p = f.solver.GetNextPoint()) walked << p->name;
  EXPECT_EQ(walked, (QStringList{"A", "B", "C", "D"}));

  // Without the first sight the next one in use is the reference for every angle.
  o[0]->useHorizontal = 0;
  ASSERT_EQ(f.solver.solveResection(), 1);
  EXPECT_EQ(o[1]->angleResidual, kUndefined);
  EXPECT_NEAR(o[0]->angleResidual, 0, 1e-6);

  f.solver.ClearBacksightFlags();
  EXPECT_EQ(f.solver.GetBacksightObservation(), nullptr);
}

TEST(Resection, SightsThatFixNoStationSayWhyAndKeepTheLastSolution) {
  const struct {
    const char* what;
    std::vector<std::pair<Pnt, Shot>> sights;
    const Text& message;
  } cases[] = {
      {"two distances to one point",
       {{Known("A", 100, 0, 0), Shot{0, 90, 100, 0}}, {Known("A", 100, 0, 0), Shot{0.01, 90, 100.01, 0}}},
       text::ResectionNoStart},
      {"the station in line with the known points",
       {{Known("A", 100, 0), Shot{90, 90, kUndefined, 0}},
        {Known("B", 200, 0), Shot{90, 90, kUndefined, 0}},
        {Known("C", -100, 0), Shot{270, 90, kUndefined, 0}},
        {Known("D", -300, 0), Shot{270, 90, kUndefined, 0}}},
       text::ResectionNoStart},
      {"three directions",
       {{Known("A", 100, 0), Shot{90, 90, kUndefined, 0}},
        {Known("B", 0, 100), Shot{0, 90, kUndefined, 0}},
        {Known("C", -100, 0), Shot{270, 90, kUndefined, 0}}},
       text::ResectionTooFew},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.solver.elevation = 12;
    for (const auto& [point, shot] : c.sights) f.solver.AddObservation(point, shot);
    f.solver.observations[0]->angleResidual = 0.5;
    EXPECT_EQ(f.solver.solveResection(), 0) << c.what;
    EXPECT_EQ(f.solver.solved, 0) << c.what;
    EXPECT_EQ(f.solver.GetMessage(), CLoadStr(c.message)) << c.what;
    EXPECT_EQ(f.solver.elevation, 12) << c.what;
    EXPECT_EQ(f.solver.observations[0]->angleResidual, 0.5) << c.what;
  }
}

TEST(Resection, AStationOnTheCircleThroughItsPointsIsReportedAsUnfixed) {
  Fixture f;
  // Four points and the station on one circle of radius 100 round the origin: every place on it sees the
  // same angles.
  const double angles[] = {0, 70, 160, 250};
  const double e0 = 100 * std::sin(300 * kDegree), n0 = 100 * std::cos(300 * kDegree);
  for (const double a : angles) {
    const Pnt p =
        Known(QString::number(a).toUtf8().constData(), 100 * std::sin(a * kDegree), 100 * std::cos(a * kDegree));
    f.solver.AddObservation(p, Sight(e0, n0, 0, 0, p, 0, 0, false));
  }
  EXPECT_EQ(f.solver.solveResection(), 0);
  EXPECT_NE(f.solver.GetMessage(), CLoadStr(text::ResectionSolved));
}
