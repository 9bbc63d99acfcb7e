#include "stakeout/guidance.h"

#include "design_points.h"
#include "guidance_rig.h"
#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

/// A total station set up at N 1000, E 1000, Z 100 with the stake settings of a new installation.
struct Staking : GuidanceRig {
  Staking() : GuidanceRig(100) {}
  GuidanceUpdate At(double northing, double easting, double elevation = 100) {
    guidance.SetActive(true);
    return guidance.SetCurrentPosition(northing, easting, elevation, context);
  }
  GuidanceRows Rows(int displayMode = 1) {
    rowContext.displayMode = displayMode;
    GuidanceRows rows;
    FillGuidanceRows(guidance, rowContext, rows);
    return rows;
  }
};

QString Word(const Text& text) { return CLoadStr(text); }

}  // namespace

TEST(StakeGuidance, StakingAListedPointShowsTheAwayWordInGreen) {
  Staking s;
  s.guidance.StakePoint(NE(1010, 1000, 100, "101"));
  // 0 degrees, 9.990 from the setup.
  ASSERT_TRUE(s.At(1009.990, 1000).accepted);
  EXPECT_NEAR(s.guidance.m_along, -0.010, 1e-9);
  EXPECT_NEAR(s.guidance.m_cutFill, 0, 1e-9);
  const GuidanceRows rows = s.Rows();
  EXPECT_EQ(rows.labels[0], Word(text::MoveAway));
  EXPECT_EQ(rows.values[0], "0.010m");
  EXPECT_EQ(rows.colours[0], RowColour::Green);
  EXPECT_EQ(rows.labels[2], Word(text::OnGrade));
  EXPECT_TRUE(rows.canStore);
}

TEST(StakeGuidance, ComponentsByReferenceMode) {
  Staking s;
  s.points.points["R"] = NE(1000, 1100, 0, "R");
  s.points.points["L1"] = NE(1000, 1000, 0, "L1");
  s.points.points["L2"] = NE(1100, 1000, 0, "L2");
  s.manager.SetRefPoint("R");
  s.manager.SetRefLine1("L1");
  s.manager.SetRefLine2("L2");
  // Instrument at (1000, 1000), position 10 north of it, design (1005, 1001).
  const struct {
    int mode;
    double along, across;
    const Text* alongWord;
  } cases[] = {
      {0, -5, 1, &text::MoveSouth}, {1, 5, -1, &text::MoveToward}, {2, -5, 1, &text::MoveToward},
      {3, -5, 1, &text::MoveAway},  {7, -5, 1, &text::MoveBack},
  };
  for (const auto& [mode, along, across, word] : cases) {
    s.manager.RefModeTS = mode;
    s.guidance.StakePoint(NE(1005, 1001, 100));
    s.At(1010, 1000);
    EXPECT_NEAR(s.guidance.m_along, along, 1e-9) << mode;
    EXPECT_NEAR(s.guidance.m_across, across, 1e-9) << mode;
    EXPECT_NEAR(s.guidance.m_distance, std::hypot(5, 1), 1e-9) << mode;
    EXPECT_EQ(s.Rows().labels[0], Word(*word)) << mode;
  }
  s.manager.RefModeTS = 4;
  s.guidance.StakePoint(NE(1010, 1105, 100));
  s.At(1010, 1100);
  EXPECT_NEAR(s.guidance.m_along, 0, 1e-9) << "the design lies across the sight to the reference point";
  EXPECT_NEAR(std::abs(s.guidance.m_across), 5, 1e-9);
}

TEST(StakeGuidance, MissingReferencePointFallsBackToNorthForGood) {
  Staking s;
  s.manager.RefModeTS = 4;
  s.manager.SetRefPoint("gone");
  s.guidance.StakePoint(NE(1005, 1001, 100));
  s.At(1000, 1000);
  EXPECT_EQ(s.manager.RefModeTS, 0);
  EXPECT_EQ(s.guidance.m_refMode, 0);
  EXPECT_NEAR(s.guidance.m_along, 5, 1e-9);
  EXPECT_NEAR(s.guidance.m_across, 1, 1e-9);
}

TEST(StakeGuidance, MapTurnsOnlyWhenTheReferenceMovesMoreThanFiveDegrees) {
  Staking s;
  s.context.occupied = NE(100 * std::cos(5 * M_PI / 180), 100 * std::sin(5 * M_PI / 180), 0);
  s.guidance.StakePoint(NE(1, 1, 0));
  EXPECT_FALSE(s.At(0, 0).rotateMap) << "exactly 5 degrees";
  s.context.occupied = NE(100 * std::cos(5.001 * M_PI / 180), 100 * std::sin(5.001 * M_PI / 180), 0);
  const GuidanceUpdate update = s.At(0, 0);
  EXPECT_TRUE(update.rotateMap);
  EXPECT_NEAR(update.viewAzimuth, 5.001, 1e-9);
  EXPECT_EQ(update.mapLabel, Word(text::RefLabelToInstrument));

  s.manager.RefModeTS = 0;
  s.guidance.StakePoint(NE(10, 10, 0));
  EXPECT_TRUE(s.At(0, 0).rotateMap) << "back to north";
  EXPECT_FALSE(s.At(1, 1).rotateMap);
  EXPECT_GT(s.guidance.m_along, 0);
  EXPECT_GT(s.guidance.m_across, 0);
}

TEST(StakeGuidance, UndefinedElevationsNeverGiveACutOrFill) {
  const struct {
    const char* what;
    double designZ, positionZ, setupZ;
  } cases[] = {{"design without elevation", kUndefined, 100, 100},
               {"position without elevation", 100, kUndefined, 100},
               {"setup without elevation", 100, 100, kUndefined}};
  for (const auto& [what, designZ, positionZ, setupZ] : cases) {
    Staking s;
    s.context.occupied.elevation = setupZ;
    s.guidance.StakePoint(NE(1010, 1000, designZ));
    s.At(1010, 1000, positionZ);
    EXPECT_FALSE(IsDefined(s.guidance.m_cutFill)) << what;
    const GuidanceRows rows = s.Rows();
    EXPECT_TRUE(rows.labels[2].isEmpty()) << what;
    EXPECT_EQ(rows.colours[2], RowColour::None) << what;
  }
}

TEST(StakeGuidance, PositionWithoutPlanCoordinatesLeavesNoGuidance) {
  Staking s;
  s.guidance.StakePoint(NE(1010, 1000, 100));
  s.At(1009, 1000);
  ASSERT_TRUE(IsDefined(s.guidance.m_along));
  EXPECT_FALSE(s.At(kUndefined, 1000).accepted);
  EXPECT_FALSE(IsDefined(s.guidance.m_along)) << "the last position's guidance is not kept";
  EXPECT_FALSE(IsDefined(s.guidance.m_cutFill));
  s.guidance.Stop();
  s.guidance.SetCurrentPosition(1009, 1000, 100, s.context);
  EXPECT_FALSE(IsDefined(s.guidance.m_along)) << "a stopped target shows nothing";
}

TEST(StakeGuidance, ElevationAndSurfaceStartsDropThePreviousLine) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(0, 0), NE(0, 100));
  Staking s;
  s.guidance.StakeLine(StakeObject(&alignment), true);
  s.guidance.StakeElevation(98);
  EXPECT_FALSE(s.guidance.m_stakeObject.has_value());
  EXPECT_FALSE(s.guidance.m_slopeStake);
  s.At(1000, 1000, 100.5);
  EXPECT_NEAR(s.guidance.m_cutFill, 2.5, 1e-9);
  const GuidanceRows rows = s.Rows(5);
  EXPECT_EQ(rows.labels[0], Word(text::DesignElevation));
  EXPECT_EQ(rows.values[0], "98.000m");
  EXPECT_EQ(rows.labels[2], Word(text::Cut) + Word(text::ToDesignSuffix));
  EXPECT_EQ(rows.colours[2], RowColour::Red);

  s.guidance.StakeLine(StakeObject(&alignment), true);
  s.guidance.StakeSurface();
  EXPECT_FALSE(s.guidance.m_stakeObject.has_value());
  s.At(1000, 1000, 100.5);
  EXPECT_FALSE(IsDefined(s.guidance.m_cutFill)) << "no surface loaded";
  const GuidanceRows surface = s.Rows(5);
  EXPECT_EQ(surface.values[0], Word(text::NoDesignElevation));
  EXPECT_EQ(surface.colours[0], RowColour::Red);
}

TEST(StakeGuidance, SurfaceGivesTheDesignElevation) {
  struct Plane : ISurfaceElevation {
    std::optional<double> ElevationAt(const QString& name, double easting, double) const override {
      if (name != "FG" || easting > 2000) return std::nullopt;
      return 99.0;
    }
  } plane;
  Staking s;
  s.context.surface = &plane;
  s.context.surfaceName = "FG";
  s.guidance.StakeSurface();
  s.At(1000, 1000, 98.99);
  EXPECT_NEAR(s.guidance.m_cutFill, -0.01, 1e-9);
  EXPECT_EQ(s.Rows(5).labels[2], Word(text::OnGrade));
  s.At(1000, 2500, 98.99);
  EXPECT_FALSE(IsDefined(s.guidance.m_cutFill));
  EXPECT_FALSE(IsDefined(s.guidance.m_designPnt.elevation));
}

TEST(StakeGuidance, LineCrossingFollowsTheLineMode) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(0, 0), NE(0, 100));
  Staking s;
  s.context.occupied = NE(-10, 0, 0);
  // The sight from the instrument crosses the line 5.27 from the position; the perpendicular foot lies 15.8 away.
  const struct {
    int lineMode, count;
    double distance;
  } cases[] = {{0, 1, 5.2705}, {1, 1, 5.2705}, {2, 0, 15.8114}};
  for (const auto& [lineMode, count, distance] : cases) {
    s.manager.LineMode = lineMode;
    s.guidance.StakeLine(StakeObject(&alignment), false);
    s.At(5, 5, 0);
    EXPECT_EQ(s.guidance.m_crossCount, count) << lineMode;
    EXPECT_NEAR(s.guidance.m_crossDist1, distance, 1e-4) << lineMode;
    EXPECT_NEAR(s.guidance.m_along, 5, 1e-9) << lineMode;
    EXPECT_NEAR(s.guidance.m_across, -5, 1e-9) << lineMode;
  }
  EXPECT_EQ(s.Rows().labels[1], Word(text::MoveLeft))
      << "facing the instrument, the foot lies clockwise of the sight as the instrument sees it";
  s.manager.LineMode = 0;
  s.At(5, 5, 0);
  const GuidanceRows rows = s.Rows();
  EXPECT_EQ(rows.labels[0], Word(text::Station));
  EXPECT_EQ(rows.colours[0], RowColour::Green);
  EXPECT_EQ(rows.labels[1], Word(text::MoveToward)) << "the line lies between the position and the instrument";
}

TEST(StakeGuidance, NorthUpLineWordsHoldNearNorthingZero) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(1, -50), NE(1, 50));
  Staking s;
  s.manager.RefModeTS = 0;
  s.guidance.StakeLine(StakeObject(&alignment), false);
  s.At(0.3, 0, 0);
  EXPECT_NEAR(s.guidance.m_referencePnt.northing, 1000000.3, 1e-6);
  EXPECT_EQ(s.Rows().labels[1], Word(text::MoveNorth));
  s.rowContext.orientation = 180;
  EXPECT_EQ(s.Rows().labels[1], Word(text::MoveSouth)) << "south up swaps the compass words";
}

TEST(StakeGuidance, SlopeStakeUsesTheCutRatioFromTheHinge) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(0, 0), NE(0, 100));
  Staking s;
  s.manager.SetInstrumentKind(4);
  s.manager.SetCutSlope(2.0);
  StakeObject object(&alignment);
  object.station = 50;
  s.guidance.StakeLine(object, true);
  s.guidance.m_hingePnt = NE(-5, 50, 100);  // 5 right of the east-going line.
  s.At(-10, 50, 102);
  EXPECT_EQ(s.guidance.m_side, 1);
  EXPECT_NEAR(s.guidance.m_outwardAzimuth, 180, 1e-9);
  // Two above the hinge at a ratio of 0.5 catches four out from it.
  EXPECT_NEAR(s.guidance.m_designPnt.northing, -9, 1e-9);
  EXPECT_NEAR(s.guidance.m_designPnt.easting, 50, 1e-9);
  EXPECT_NEAR(s.guidance.m_cutFill, -0.5, 1e-9) << "one beyond the catch point the slope stands half a unit higher";
}

TEST(StakeGuidanceRows, ToleranceEdgesAndPlaceholders) {
  Staking s;
  GuidanceRows rows = s.Rows();
  EXPECT_EQ(rows.values[0], Word(text::RowPlaceholder1));
  EXPECT_FALSE(rows.canStore) << "no design point and no reading";

  s.manager.SetStakeTolerance(0.02, 1);
  s.guidance.StakePoint(NE(1010, 1000, 100.02));
  s.At(1010, 1000, 100);
  rows = s.Rows();
  EXPECT_EQ(rows.colours[2], RowColour::Green) << "a cut or fill of exactly the tolerance";
  EXPECT_EQ(rows.labels[2], Word(text::OnGrade));

  s.rowContext.turnShot.horizontalAngle = 10;
  rows = s.Rows(0);
  EXPECT_EQ(rows.labels[0], Word(text::TurnToAngle));
  EXPECT_TRUE(rows.values[1].isEmpty());
  EXPECT_EQ(rows.colours[1], RowColour::None) << "no reading";
  s.rowContext.reading.horizontalAngle = 10.001;
  s.rowContext.angleToleranceSeconds = 5;
  EXPECT_EQ(s.Rows(0).colours[1], RowColour::Green);
  s.rowContext.reading.horizontalAngle = 10.01;
  EXPECT_EQ(s.Rows(0).colours[1], RowColour::Red);
}

TEST(StakeGuidanceRows, StationAndOffsetRows) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(0, 0), NE(0, 100));
  Staking s;
  s.manager.RefModeTS = 0;
  StakeObject object(&alignment);
  s.guidance.StakePoint(NE(-2, 40, 0));
  s.guidance.m_stakeObject = object;
  s.guidance.m_byStation = true;
  s.guidance.m_designStation = 40;
  s.guidance.m_designOffset = 2;
  s.At(-0.0004, 30, 0);
  GuidanceRows rows = s.Rows(3);
  EXPECT_EQ(rows.labels[0], Word(text::Station));
  EXPECT_EQ(rows.values[1], "0.000m") << "an offset that shows as zero has no side";
  EXPECT_EQ(rows.colours[0], RowColour::Red);

  s.At(-1, 30, 0);
  EXPECT_EQ(s.Rows(3).values[1], Word(text::RightPrefix) + "1.000m");
  rows = s.Rows(4);
  EXPECT_EQ(rows.labels[0], Word(text::MoveAhead));
  EXPECT_EQ(rows.values[0], "10.000m");
  EXPECT_EQ(rows.labels[1], Word(text::MoveRight));
  EXPECT_EQ(rows.values[1], "1.000m");
}
