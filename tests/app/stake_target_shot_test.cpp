// The manual instrument's view of the stakeout: the shot to the design point, offered only while the
// instrument bar measures for the stakeout.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"

#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "stakeout/stake_manager.h"
#include "units/unit_codes.h"

#include "support/started_program.h"

#include <gtest/gtest.h>

TEST(StakeTargetShot, OfferedInTheStakeModeWithTheToleranceInTheDisplayUnit) {
  StartedProgram program;
  ASSERT_TRUE(program.StartWithManualInstrument());
  T2* driver = program.app.GetT2();
  ASSERT_NE(driver->Screens(), nullptr);
  CT2DialogBar* bar = program.StationBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(program.app.Commands().stakeTurnShot) << "the stakeout bar answers";

  Shot shot;
  double tolerance = -1;
  bar->SetMeasureMode(kMeasureStake);
  EXPECT_FALSE(driver->Screens()->GetStakeTargetShot(shot, tolerance)) << "nothing is staked";

  program.app.Units().SetDistanceUnit(units::kFootIntl, false);
  program.app.GetStkManager().SetStakeTolerance(0.03048, 1);
  program.app.Commands().stakeTurnShot = [](Shot& turn) {
    turn = {30, 80, 50, 1.5};
    return true;
  };
  ASSERT_TRUE(driver->Screens()->GetStakeTargetShot(shot, tolerance));
  EXPECT_EQ(shot.slopeDistance, 50);
  EXPECT_NEAR(tolerance, 0.1, 1e-9) << "in feet";

  bar->SetMeasureMode(kMeasureSideShot);
  EXPECT_FALSE(driver->Screens()->GetStakeTargetShot(shot, tolerance)) << "only while staking";
}
