#include "stakeout/stake_title.h"

#include "design_points.h"
#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "platform/base/format.h"
#include "platform/survey/survey_state.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

namespace {
struct Units {
  Units() {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
  }
  TscStat state;
  CSurveyUtility units{&state};
};
}  // namespace

TEST(StakeTitle, BaseTitlesOfPointsAndStations) {
  Units u;
  Pnt design = NE(1, 1, 1, "101");
  EXPECT_EQ(PointTitle(design), QSprintf(text::PointTitle, QString("101"), CLoadStr(text::NoNameOrDescription)));
  const QString onLine = StationOffsetTitle(false, 120, 0.0004, u.units);
  EXPECT_TRUE(onLine.contains(CLoadStr(text::SideOnLine))) << onLine.toStdString();
  EXPECT_TRUE(StationOffsetTitle(true, 120, -3, u.units).startsWith(CLoadStr(text::SlopeStakePrefix)));
  EXPECT_TRUE(StationOffsetTitle(false, 120, -3, u.units).contains(CLoadStr(text::SideLeft)));
}

TEST(StakeTitle, CatchPointTitleShowsThePlainOffset) {
  Units u;
  u.units.SetDistanceUnit(units::kFeetInchIntl, false);
  lx::AlignmentQV alignment;
  auto* geometries = alignment.GetCoordGeoms();
  geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  auto line = std::make_unique<lx::LineQV>(geometries->GetHead());
  line->SetEndPoints(NE(0, 0), NE(0, 100));
  geometries->GetHead()->GeomList().AddTail(std::move(line));
  StkManager manager(u.units);
  StakeGuidance guidance;
  guidance.StakeLine(StakeObject(&alignment), true);
  guidance.m_currentPnt = NE(-8, 40, 0);
  guidance.m_designPnt = NE(-7.5, 40, 0);
  const QString title = DisplayedTitle(guidance, "line", manager, u.units);
  EXPECT_TRUE(title.startsWith("Stk: CP ")) << title.toStdString();
  EXPECT_TRUE(title.endsWith(CLoadStr(text::SideRight) + " 7.500")) << title.toStdString();
  EXPECT_DOUBLE_EQ(guidance.m_designOffset, 7.5);
  manager.SetStakeMode(4);
  guidance.m_designPnt.name = "W7";
  EXPECT_EQ(DisplayedTitle(guidance, "line", manager, u.units), QSprintf(text::WallTitle, QString("W7")));
}

TEST(StakeTitle, InformationTextHasTheTurnOnlyForTotalStations) {
  Units u;
  StakeGuidance guidance;
  guidance.StakePoint(NE(1010, 1000, kUndefined, "101"));
  const Shot turn{10, 90, 10, 1.5};
  const QString station = BuildStakeInfoText(guidance, "t", turn, 2, u.units);
  EXPECT_TRUE(station.contains(CLoadStr(text::InfoTurnHeading)));
  EXPECT_TRUE(station.contains(CLoadStr(text::InfoNoZenith))) << "no design elevation";
  EXPECT_TRUE(station.contains("101\r\r\n"));
  const QString gnss = BuildStakeInfoText(guidance, "t", turn, 4, u.units);
  EXPECT_FALSE(gnss.contains(CLoadStr(text::InfoTurnHeading)));
}

TEST(TurnToDesignPoint, DesignWithoutElevationGivesALevelSight) {
  Units u;
  const Pnt occupied = NE(1000, 1000, 100, "1");
  std::optional<TurnPlan> plan = ComputeTurnShot(occupied, 0, 0, 1.5, 1.5, NE(1010, 1010), u.state);
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->levelSight);
  EXPECT_NEAR(plan->turnShot.horizontalAngle, 45, 1e-9);
  EXPECT_NEAR(plan->turnShot.zenith, 90, 1e-9);
  EXPECT_NEAR(plan->turnShot.slopeDistance, std::sqrt(200.0), 1e-9);
  EXPECT_DOUBLE_EQ(TurnZenith(*plan, 1, std::nullopt), 90) << "never straight down for an unknown elevation";
  EXPECT_DOUBLE_EQ(TurnZenith(*plan, 1, 87.5), 87.5);

  plan = ComputeTurnShot(occupied, 0, 0, 1.5, 1.5, NE(1010, 1000, 90), u.state);
  ASSERT_TRUE(plan);
  EXPECT_FALSE(plan->levelSight);
  EXPECT_NEAR(plan->turnShot.horizontalAngle, 0, 1e-9);
  EXPECT_GT(plan->turnShot.zenith, 90);
  EXPECT_DOUBLE_EQ(TurnZenith(*plan, 1, 87.5), plan->turnShot.zenith);
  EXPECT_DOUBLE_EQ(TurnZenith(*plan, 0, 87.5), 87.5);
  EXPECT_DOUBLE_EQ(TurnZenith(*plan, 0, std::nullopt), 90);
  EXPECT_FALSE(ComputeTurnShot(occupied, 0, 0, 1.5, 1.5, NE(kUndefined, 1000), u.state));

  // With south azimuths the backsight due north has the azimuth 180: a design point due east is 90 on a
  // circle that reads 0 on the backsight, as in a project with north azimuths.
  u.state.directionDisplayFormat = DirectionDisplay::SouthAzimuth;
  plan = ComputeTurnShot(occupied, 0, 180, 1.5, 1.5, NE(1000, 1010, 100), u.state);
  ASSERT_TRUE(plan);
  EXPECT_NEAR(plan->turnShot.horizontalAngle, 90, 1e-9);
}
