#include "stakeout/stake_manager.h"

#include "landxml/alignment.h"
#include "platform/base/ini_file.h"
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

TEST(StkManager, SettingsRoundTripThroughTheIniFileWithTheMissingKeyRules) {
  CSurveyUtility units;
  StkManager manager(units);
  IniFile empty;
  manager.LoadSettings(empty);
  EXPECT_DOUBLE_EQ(manager.GetStakeTolerance(1), 0.0254);
  EXPECT_DOUBLE_EQ(manager.GetCutSlope(), 1.0);
  EXPECT_EQ(manager.Turn3D, 1);
  EXPECT_EQ(manager.RoboticMode, 1);
  EXPECT_EQ(manager.UseStakeList, 1);
  EXPECT_EQ(manager.ShowPointResultsDlg, 1);
  EXPECT_DOUBLE_EQ(manager.StationInterval, 10.0);
  // Kept as the settings have always read them: a missing mode or distance flag reads as 0.
  EXPECT_EQ(manager.RefModeTS, 0);
  EXPECT_EQ(manager.AutoDisto, 0);

  StkManager changed(units);
  changed.SetFillSlope(1.5);
  changed.SetAddToId("1000");
  changed.SetRefPoint("R1");
  changed.SetStakeTolerance(0.01, 1);
  changed.RefModeGS = 4;
  changed.LineMode = 2;
  changed.StoreStakePoint = 1;
  changed.StationInterval = 20;
  IniFile ini;
  changed.SaveSettings(ini);
  EXPECT_DOUBLE_EQ(ini.GetItemDblValue("STAKING", "FillSlope"), 1.5);
  EXPECT_DOUBLE_EQ(ini.GetItemDblValue("STAKING", "CutSlope"), 1.0);
  ini.SetItemBoolValue("STAKING", "SortStakeListById", true);
  ini.SetItemBoolValue("STAKING", "SortStakeListByPath", true);

  StkManager loaded(units);
  loaded.LoadSettings(ini);
  EXPECT_DOUBLE_EQ(loaded.GetFillSlope(), 1.5);
  EXPECT_EQ(loaded.GetAddToId(), "1000");
  EXPECT_EQ(loaded.GetRefPoint(), "R1");
  EXPECT_DOUBLE_EQ(loaded.GetStakeTolerance(1), 0.01);
  EXPECT_EQ(loaded.RefModeTS, 1);
  EXPECT_EQ(loaded.RefModeGS, 4);
  EXPECT_EQ(loaded.LineMode, 2);
  EXPECT_EQ(loaded.StoreStakePoint, 1);
  EXPECT_EQ(loaded.AutoDisto, 1);
  EXPECT_DOUBLE_EQ(loaded.StationInterval, 20);
  EXPECT_EQ(loaded.GetSortStakeListByPath(), 1) << "path order wins when both are stored";
  EXPECT_EQ(loaded.GetSortStakeListById(), 0);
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
  manager.ClearDocumentAlignment();
  EXPECT_EQ(manager.GetDocumentAlignment(), nullptr);
  manager.OfferDocumentAlignment(&first);
  EXPECT_EQ(manager.GetDocumentAlignment(), &first) << "the next project's first alignment is taken";
}
