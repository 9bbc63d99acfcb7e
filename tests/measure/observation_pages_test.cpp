#include "measure/observation_pages.h"

#include "gnss/core/gnss_data.h"
#include "instruments/t2.h"
#include "platform/base/undefined.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "support/project_form.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include "ui/dialog_services.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ControllerSetup : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return &setup; }
  COrientate setup;
};

/// An instrument over point 1 (E 1000, N 2000, Z 10) at 1.5, oriented to north, in metres and degrees.
struct Pages : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    utility.SetAngleUnit(units::kDegrees, false);
    utility.SetDistancePrecision(3, false);
    utility.SetAnglePrecision(4, false);
    Pnt station;
    station.name = "1";
    station.easting = 1000;
    station.northing = 2000;
    station.elevation = 10;
    points.points["1"] = station;
    source.setup.SetServices(&points, nullptr);
    source.setup.SetOccupiedPoint("1");
    source.setup.instrumentHeight = 1.5;
    source.setup.backsightAzimuth = 0;
    source.setup.backsightShot.horizontalAngle = 0;
    source.setup.orientationSet = source.setup.backsightMeasured = source.setup.heightSet = 1;
    driver.SetSetupSource(&source);
    driver.SetSurveyState(&state);
    driver.SetSurveyUtility(&utility);
    driver.SetHeight(1.5, 4);
    CTarget prism("Circular", 0, 1, kCircularPrismConstant, 0);
    prism.SetHeight(1.5);
    targets.Add(prism);
    driver.SetTargetCollection(&targets);
    pages.SetDriver(&driver);
    pages.setupComplete = [this] { return complete; };
    pages.changed = [this] { ++changes; };
  }
  QStringList Values(int page) const {
    const ObservationPage shown = pages.Page(page);
    return {shown.values[0], shown.values[1], shown.values[2]};
  }

  TscStat state;
  CSurveyUtility utility{&state};
  PointsByName points;
  ControllerSetup source;
  CTargetCollection targets;
  T2 driver;
  CObservationPages pages{utility};
  bool complete = true;
  int changes = 0;
};

TEST_F(Pages, ATotalStationReadingFillsItsThreePages) {
  pages.ShowTotalStationReading(Shot{90, 80, 100}, Shot{90, 80, 100}, {});
  EXPECT_EQ(pages.DisplayMode(), kObservationTotalStation);
  EXPECT_EQ(pages.PageCount(), 3);
  EXPECT_EQ(pages.Page(0).labels[0], "HA");
  const double hd = 100 * std::sin(80 * M_PI / 180), vd = 100 * std::cos(80 * M_PI / 180);
  EXPECT_EQ(Values(0), (QStringList{utility.FormatAngle(90, 0, 0, 0, -1), utility.FormatAngle(80, 0, 0, 0, -1),
                                    utility.FormatDistance(100)}));
  EXPECT_EQ(Values(1), (QStringList{utility.FormatAngle(90, 0, 0, 0, -1), utility.FormatDistance(hd),
                                    utility.FormatDistance(vd)}));
  // The reduced position: east of the station by the horizontal distance, the target height taken off.
  Pnt expected;
  expected.easting = 1000 + hd;
  expected.northing = 2000;
  expected.elevation = 10 + vd;
  utility.SetCoordinate(expected);
  EXPECT_EQ(Values(2), (QStringList{utility.FormatCoordinate(0, 0, 0, -1), utility.FormatCoordinate(1, 0, 0, -1),
                                    utility.FormatCoordinate(2, 0, 0, -1)}));
  EXPECT_EQ(pages.Page(0).colours[0], kObservationBlack);
  EXPECT_GE(changes, 1);
}

TEST_F(Pages, FaceTwoShowsAPositiveHorizontalDistance) {
  pages.ShowTotalStationReading(Shot{270, 280, 100}, Shot{270, 280, 100}, {});
  EXPECT_EQ(Values(1)[1], utility.FormatDistance(100 * std::sin(80 * M_PI / 180)));
  EXPECT_FALSE(Values(1)[1].startsWith('-'));
}

TEST_F(Pages, MissingDistanceSetupOrAMessage) {
  struct Case {
    const char* what;
    double slope;
    bool complete;
    QString message;
    bool distances, coordinates;
  };
  const Case cases[] = {
      {"no distance", kUndefined, true, {}, false, false},
      {"no complete setup", 100, false, {}, true, false},
      {"a message", 100, true, "Reading failed", false, false},
  };
  for (const Case& c : cases) {
    complete = c.complete;
    pages.ShowTotalStationReading(Shot{90, 80, c.slope}, Shot{90, 80, c.slope}, c.message);
    EXPECT_EQ(!Values(0)[2].isEmpty(), c.distances) << c.what;
    EXPECT_EQ(!Values(1)[1].isEmpty(), c.distances) << c.what;
    if (c.message.isEmpty()) {
      EXPECT_EQ(!Values(2)[0].isEmpty(), c.coordinates) << c.what;
      EXPECT_EQ(Values(0)[1], utility.FormatAngle(80, 0, 0, 0, -1)) << c.what;
      continue;
    }
    for (int page = 0; page < 3; ++page) {
      EXPECT_EQ(Values(page)[0], c.message) << page;
      EXPECT_EQ(pages.Page(page).colours[0], kObservationRed) << page;
      EXPECT_EQ(pages.Page(page).colours[1], kObservationBlack) << page;
    }
    EXPECT_TRUE(Values(0)[1].isEmpty()) << "the zenith row is cleared";
  }
}

TEST_F(Pages, AGnssPositionWithoutASolutionKeepsTheWaitingTexts) {
  G2Data snapshot;
  snapshot.position.solutionType = kSolutionNone;
  pages.ShowGnssReading(snapshot);
  EXPECT_EQ(pages.DisplayMode(), kObservationGnss);
  ASSERT_EQ(pages.PageCount(), 4);
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(Values(page), (QStringList{"No position", "Waiting for a solution", ""})) << page;

  snapshot.position.solutionType = kSolutionRtkFixed;
  snapshot.position.geodetic.latitude = 47.5;
  snapshot.position.geodetic.longitude = 8.25;
  snapshot.position.geodetic.height = 400;
  snapshot.position.geodetic.sigmaLatitude = 0.01;
  snapshot.position.geodetic.sigmaLongitude = 0.02;
  snapshot.position.geodetic.sigmaHeight = 0.03;
  snapshot.satellites.pdop = 1.234;
  snapshot.position.speed = 2;
  snapshot.position.course = 90;
  snapshot.position.time = QDateTime(QDate(2026, 5, 1), QTime(13, 4, 5), Qt::UTC);
  pages.ShowGnssReading(snapshot);
  EXPECT_EQ(Values(0)[0], utility.FormatAngle(47.5, 0, 0, units::kLatitude, -1));
  EXPECT_EQ(Values(0)[2], utility.FormatDistance(400, {0, units::kMetre, 0, -1}));
  EXPECT_EQ(Values(2), (QStringList{utility.FormatDistance(0.02), utility.FormatDistance(0.03), "1.23"}));
  EXPECT_EQ(Values(3)[0], utility.FormatDistance(2) + "/s");
  EXPECT_EQ(Values(3)[2], "13:04:05 (UTC)\n");
}

TEST_F(Pages, StakingAddsTheStakePageAndEndingItGoesBackToPageZero) {
  pages.ShowTotalStationReading(Shot{90, 80, 100}, Shot{90, 80, 100}, {});
  const std::array<QString, 3> labels{"dN", "dE", "dZ"}, values{"0.1", "0.2", "0.3"};
  pages.SetStakePage(0, labels, values, {255, 0, 0});
  EXPECT_EQ(pages.PageCount(), 3) << "outside staking the stake page is not written";

  pages.SetStaking(true);
  EXPECT_EQ(pages.DisplayMode(), kObservationTotalStationStaking);
  EXPECT_EQ(pages.CurrentPage(), 3);
  EXPECT_TRUE(pages.Page(3).labels[0].isEmpty());
  pages.SetStakePage(0, labels, values, {255, 0, 0});
  EXPECT_EQ(pages.Page(3).values[0], "0.1");
  EXPECT_EQ(pages.Page(3).colours[0], 255);
  // A reading while staking keeps the mode.
  pages.ShowTotalStationReading(Shot{91, 80, 100}, Shot{91, 80, 100}, {});
  EXPECT_EQ(pages.DisplayMode(), kObservationTotalStationStaking);
  pages.NextPage();
  EXPECT_EQ(pages.CurrentPage(), 0) << "paging wraps after the last page";

  pages.SetStaking(false);
  EXPECT_EQ(pages.DisplayMode(), kObservationTotalStation);
  EXPECT_EQ(pages.CurrentPage(), 0);
  pages.SetPageValues(5, "x", "y", "z", 0, 0, 0);
  EXPECT_TRUE(pages.Page(5).values[0].isEmpty());
}

}  // namespace

/// The pages under the friendly and the unfriendly project.
class PagesUnderProject : public Pages, public testing::WithParamInterface<ProjectKind> {};

// The receiver's course over ground, a north azimuth, is shown as the project shows directions: due east is
// 300gon under the unfriendly project's south azimuths in gon.
TEST_P(PagesUnderProject, TheGnssCourseIsInTheProjectsForm) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, utility);
  G2Data snapshot;
  snapshot.position.solutionType = kSolutionRtkFixed;
  snapshot.position.geodetic.latitude = 47.5;
  snapshot.position.geodetic.longitude = 8.25;
  snapshot.position.course = 90;
  pages.ShowGnssReading(snapshot);
  EXPECT_EQ(Values(3)[1], form.Unfriendly() ? QStringLiteral("300gon") : QString::fromUtf8("90°00'00\""));
}

INSTANTIATE_UNDER_BOTH_PROJECTS(PagesUnderProject);
