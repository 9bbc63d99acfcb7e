#include "stakeout/stake_manager.h"

#include "landxml/alignment.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

TEST(StkManager, SortFlagsExcludeEachOtherAndSlopesAreNeverZero) {
  CSurveyUtility units;
  StkManager manager(units);
  manager.SetSortStakeListByPath(1);
  EXPECT_EQ(manager.GetSortStakeListById(), 0);
  manager.SetSortStakeListById(1);
  EXPECT_EQ(manager.GetSortStakeListByPath(), 0);
  manager.SetSortStakeListById(0);
  EXPECT_EQ(manager.GetSortStakeListByPath(), 0) << "clearing one flag leaves the other alone";

  EXPECT_TRUE(manager.SetCutSlope(0.0));
  EXPECT_DOUBLE_EQ(manager.GetCutSlope(), 1.0);
  EXPECT_TRUE(manager.SetFillSlope(-0.0));
  EXPECT_DOUBLE_EQ(manager.GetFillSlope(), 1.0);
  EXPECT_FALSE(manager.SetFillSlope(-2.0));
  EXPECT_DOUBLE_EQ(manager.GetFillSlope(), -2.0);
}

TEST(StkManager, ToleranceIsHeldInMetresAndShownInTheCurrentUnit) {
  CSurveyUtility units;
  units.SetDistanceUnit(units::kFootIntl, false);
  StkManager manager(units);
  EXPECT_NEAR(manager.SetStakeTolerance(0.1, 0), 0.03048, 1e-12);
  EXPECT_NEAR(manager.GetStakeTolerance(1), 0.03048, 1e-12);
  EXPECT_NEAR(manager.GetStakeTolerance(0), 0.1, 1e-12);
}

TEST(StkManager, ReferenceModeFollowsTheInstrumentFamily) {
  CSurveyUtility units;
  StkManager manager(units);
  const struct { int kind, expected; } cases[] = {{2, 1}, {3, 1}, {256, 1}, {4, 0}, {16, 0}, {32, 0}, {64, 0}, {1, 0}};
  manager.RefModeGS = 4;
  for (const auto& [kind, ts] : cases) {
    manager.SetInstrumentKind(kind);
    const int expected = IsTotalStationKind(kind) ? 1 : IsGnssKind(kind) ? 4 : 0;
    EXPECT_EQ(manager.GetRefMode(), expected) << kind;
    (void)ts;
  }
  manager.SetInstrumentKind(64);
  manager.SetRefMode(2);
  EXPECT_EQ(manager.RefModeTS, 1);
  EXPECT_EQ(manager.RefModeGS, 4);
  manager.SetInstrumentKind(32);
  manager.SetRefMode(0);
  EXPECT_EQ(manager.RefModeGS, 0);
}

TEST(StkManager, StakeModeQueryForAnyAutomaticLayout) {
  CSurveyUtility units;
  StkManager manager(units);
  for (int mode = 0; mode <= 5; ++mode) {
    manager.SetStakeMode(mode);
    EXPECT_EQ(manager.IsStakeMode(6), mode >= 2) << mode;
    EXPECT_TRUE(manager.IsStakeMode(mode));
  }
}

TEST(StkManager, DocumentAlignmentIsForgottenWithItsDocumentOrWhenDeleted) {
  CSurveyUtility units;
  StkManager manager(units);
  lx::AlignmentQV first, second;
  manager.OfferDocumentAlignment(&first);
  manager.OfferDocumentAlignment(&second);
  EXPECT_EQ(manager.GetDocumentAlignment(), &first) << "only the first alignment read is kept";
  manager.OnAlignmentDeleted(&second);
  EXPECT_EQ(manager.GetDocumentAlignment(), &first);
  manager.OnAlignmentDeleted(&first);
  EXPECT_EQ(manager.GetDocumentAlignment(), nullptr);
  manager.OfferDocumentAlignment(&second);
  EXPECT_EQ(manager.GetDocumentAlignment(), &second) << "the next project's first alignment is taken";
}
