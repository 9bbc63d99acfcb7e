#include "stakeout/reference_line.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "support/metric_job.h"
#include "support/project_form.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace {

constexpr double kRadians = std::numbers::pi / 180;

ReferenceLineValues Entered(double azimuth) { return {1.5, 10, azimuth, 2, 3}; }

/// The shot from a station at (n, e) with its circle reading azimuths to a point at (n, e), level, with the
/// target as high as the instrument.
Shot Level(double fromN, double fromE, double toN, double toE) {
  const double dn = toN - fromN, de = toE - fromE;
  double azimuth = std::atan2(de, dn) / kRadians;
  if (azimuth < 0) azimuth += 360;
  return {azimuth, 90, std::hypot(dn, de), 1.5};
}

/// Point 1 at (0, 0) and point 2 at (12, 0) north, both measured from a station 6 north and `stationE` east.
ReferenceLineObservations BothMeasuredFrom(double stationE) {
  ReferenceLineObservations observations;
  observations.point1 = Level(6, stationE, 0, 0);
  observations.point2 = Level(6, stationE, 12, 0);
  observations.point1Measured = observations.point2Measured = true;
  return observations;
}

}  // namespace

TEST(ReferenceLine, BuildsTheLineAloneFromTheEnteredLengths) {
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), {}, 1);
  ASSERT_TRUE(line.lineDefined);
  EXPECT_FALSE(line.solved);
  EXPECT_EQ(line.point1.northing, 5000);
  EXPECT_EQ(line.point1.easting, 5000);
  EXPECT_EQ(line.point1.elevation, 100);
  EXPECT_NEAR(line.firstMark.northing, 5002, 1e-9);
  EXPECT_NEAR(line.secondMark.northing, 5012, 1e-9);
  EXPECT_NEAR(line.point2.northing, 5015, 1e-9);
  EXPECT_FALSE(IsDefined(line.closureError));
}

TEST(ReferenceLine, NothingIsBuiltWithoutEveryLengthAndTheAzimuth) {
  const ReferenceLineValues cases[] = {
      {1.5, 0, 0, 2, 3}, {1.5, 10, kUndefined, 2, 3}, {1.5, 10, 0, 0, 3}, {1.5, 10, 0, 2, kUndefined}};
  for (const ReferenceLineValues& values : cases) {
    const ReferenceLineSolution line = SolveReferenceLine(values, {}, 1);
    EXPECT_FALSE(line.lineDefined);
    EXPECT_FALSE(line.solved);
  }
}

TEST(ReferenceLine, PutsTheStationOnTheSideOfTheLineItStoodOn) {
  // Point 1 and point 2 are 12 apart, the station 10 from each: alpha = arccos(144 / 240) = 53.1301 degrees.
  const struct {
    double stationE;  ///< Where the station stood, with point 1 at (0, 0) and point 2 at (12, 0) north.
    double easting;
  } cases[] = {{8, 5008}, {-8, 4992}};
  for (const auto& [stationE, easting] : cases) {
    const ReferenceLineSolution line = SolveReferenceLine(Entered(0), BothMeasuredFrom(stationE), 1);
    ASSERT_TRUE(line.solved) << stationE;
    EXPECT_NEAR(line.station.northing, 5006, 1e-6) << stationE;
    EXPECT_NEAR(line.station.easting, easting, 1e-6) << stationE;
    EXPECT_NEAR(line.point2.northing, 5012, 1e-6);
    EXPECT_NEAR(line.closureError, 3, 1e-9);
  }
}

TEST(ReferenceLine, StationElevationReversesPointOnesHeightDifference) {
  ReferenceLineObservations observations;
  // Point 1 is 2 below the telescope and point 2 level with it; instrument 1.5, target 1.5.
  const double horizontal = 10;
  observations.point1 = {180, std::atan2(horizontal, -2) / kRadians, std::hypot(horizontal, 2), 1.5};
  observations.point2 = {0, 90, 10, 1.5};
  observations.point1Measured = observations.point2Measured = true;
  const ReferenceLineSolution line = SolveReferenceLine(Entered(90), observations, 1);
  ASSERT_TRUE(line.solved);
  EXPECT_NEAR(line.station.elevation, 102, 1e-9);
  EXPECT_NEAR(line.point2.elevation, 102, 1e-9);
  EXPECT_NEAR(line.point2.easting, 5020, 1e-9);
}

TEST(ReferenceLine, AStationThatCantBeSolvedLeavesTheLineAlone) {
  ReferenceLineObservations observations;
  observations.point1 = {0, 90, 0, 1.5};  // the station on point 1: G is 0
  observations.point2 = {0, 90, 12, 1.5};
  observations.point1Measured = observations.point2Measured = true;
  const ReferenceLineSolution atPoint = SolveReferenceLine(Entered(0), observations, 1);
  EXPECT_TRUE(atPoint.lineDefined);
  EXPECT_FALSE(atPoint.solved);
  // A triangle that can't close (measured lengths 10, 1 and 12) is taken as flat, never as a station at NaN.
  EXPECT_NEAR(*AngleAtFirstPoint(10, 1, 12), 0, 1e-9);
  EXPECT_NEAR(*AngleAtFirstPoint(1, 30, 12), 180, 1e-9);
  EXPECT_FALSE(AngleAtFirstPoint(0, 1, 1));
  // Only one point measured, or no instrument height: the line alone.
  observations.point2Measured = false;
  EXPECT_FALSE(SolveReferenceLine(Entered(0), observations, 1).solved);
  observations.point2Measured = true;
  ReferenceLineValues noHeight = Entered(0);
  noHeight.instrumentHeight = kUndefined;
  EXPECT_FALSE(SolveReferenceLine(noHeight, observations, 1).solved);
}

TEST(ReferenceLine, MovesAlongTheLineTakeTheScaleFactor) {
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), {}, 1.001);
  EXPECT_NEAR(line.point2.northing, 5000 + 15 * 1.001, 1e-9);
}

namespace {

using Prompt = YesPrompt;

/// The empty job whose controller accepts the line, with "100" proposed as the next name.
struct AcceptingJob : MetricJob<Prompt> {
  CSurveyController controller;

  /// Opens the job, under `form` where one is given; asserts.
  void Open(const ProjectForm* form = nullptr) {
    ASSERT_NO_FATAL_FAILURE(MetricJob::Open());
    if (form) UseProject(*form, utility);
    utility.SetPointLookup(&store.Lookup());
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.currentSetup.SetServices(&store.Lookup(), &utility);
    controller.SetNextPointName("100");
  }
  ReferenceLineServices Services(std::function<void(double)> setInstrumentHeight = {}) {
    return {store, controller, raw, utility, std::move(setInstrumentHeight)};
  }
};

}  // namespace

TEST(ReferenceLine, AcceptingStoresTheFivePointsAndMakesTheStationTheSetup) {
  AcceptingJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  Pnt taken;
  taken.name = "101";
  taken.northing = taken.easting = 0;
  ASSERT_EQ(job.store.StorePoint(&taken, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);

  const ReferenceLineObservations observations = BothMeasuredFrom(8);
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), observations, 1);
  double driverHeight = 0;
  const std::vector<QString> names =
      AcceptReferenceLine(line, observations.point1, 1.5, job.Services([&](double metres) { driverHeight = metres; }));
  // 101 was taken after 100 was proposed: point 1 goes to the next free name, and the setup names it.
  ASSERT_EQ(names, (std::vector<QString>{"100", "102", "103", "104", "105"}));
  EXPECT_EQ(driverHeight, 1.5);
  COrientate& setup = job.controller.currentSetup;
  EXPECT_EQ(setup.OccupiedName(), "100");
  EXPECT_EQ(setup.BacksightName(), "102");
  EXPECT_EQ(setup.IsComplete(1), 1);
  // From the station (5006, 5008) to point 1 (5000, 5000): azimuth 233.1301, not the circle reading.
  EXPECT_NEAR(setup.backsightAzimuth, 233.1301, 1e-4);
  const QString records = job.RawText();
  EXPECT_TRUE(records.contains("LS,HI1.500")) << records.toStdString();
  EXPECT_TRUE(records.contains("BK,OP100,BP102,BS233.")) << records.toStdString();
  for (const char* name : {"100", "102", "103", "104", "105"})
    EXPECT_TRUE(records.contains(QStringLiteral("SP,PN%1,").arg(name))) << name << " has no store-point record";
  Pnt station;
  ASSERT_TRUE(job.utility.LoadPointByName("100", &station, false));
  EXPECT_NEAR(station.easting, 5008, 1e-6);
}

// A folder where the raw file should be: the station's record is refused and told once, and no point
// reaches the table, nor does the setup change.
TEST(ReferenceLine, APointWhoseRecordTheRawFileRefusesIsNotStoredAndNoSetupIsMade) {
  AcceptingJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  const ReferenceLineObservations observations = BothMeasuredFrom(8);
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), observations, 1);
  ASSERT_NO_FATAL_FAILURE(job.RefuseRawRecords());
  job.prompt.told.clear();
  bool heightGiven = false;
  EXPECT_TRUE(
      AcceptReferenceLine(line, observations.point1, 1.5, job.Services([&](double) { heightGiven = true; })).empty());
  EXPECT_EQ(job.store.GetCount(), 0) << "no point without its record";
  EXPECT_FALSE(heightGiven);
  EXPECT_TRUE(job.controller.currentSetup.OccupiedName().isEmpty());
  ASSERT_EQ(job.prompt.told.size(), 1) << job.prompt.told.join('\n').toStdString();
  EXPECT_TRUE(job.prompt.told.front().contains(job.RawPath())) << job.prompt.told.front().toStdString();
}

/// Accepting the line under the friendly and the unfriendly project, point 1 read in the project's face.
class ReferenceLineUnderProject : public testing::TestWithParam<ProjectKind> {};

TEST_P(ReferenceLineUnderProject, TheSetupKeepsPointOnesReadingInFaceLeft) {
  const ProjectForm form = FormOf(GetParam());
  AcceptingJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open(&form));

  const ReferenceLineObservations observations = BothMeasuredFrom(8);
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), observations, 1);
  ASSERT_TRUE(line.solved);
  const Shot readToPoint1 = form.face == 2 ? OtherFace(observations.point1) : observations.point1;
  ASSERT_EQ(AcceptReferenceLine(line, readToPoint1, 1.5, job.Services()).size(), 5u);
  COrientate& setup = job.controller.currentSetup;
  EXPECT_NEAR(setup.backsightShot.horizontalAngle, observations.point1.horizontalAngle, 1e-9);
  EXPECT_NEAR(setup.backsightShot.zenith, 90, 1e-9);

  // A later shot to point 2 in face left lands on point 2.
  Pnt shotPoint;
  ASSERT_TRUE(job.controller.ReduceShot(observations.point2, shotPoint, false));
  EXPECT_NEAR(shotPoint.northing, line.point2.northing, 1e-6);
  EXPECT_NEAR(shotPoint.easting, line.point2.easting, 1e-6);
  const QString records = job.RawText();
  const qsizetype br = records.indexOf("BR,OP100,BP101,");
  ASSERT_GE(br, 0) << records.toStdString();
  EXPECT_TRUE(records.mid(br).section('\n', 0, 0).contains(",ZE90.00000,")) << records.toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(ReferenceLineUnderProject);

TEST(ReferenceLine, ALineThatIsNotSolvedIsNotAccepted) {
  AcceptingJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  const ReferenceLineSolution line = SolveReferenceLine(Entered(0), {}, 1);
  EXPECT_TRUE(AcceptReferenceLine(line, {}, 1.5, job.Services()).empty());
  EXPECT_EQ(job.store.GetCount(), 0);
}
