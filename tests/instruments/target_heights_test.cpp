#include "instruments/profile.h"
#include "instruments/texts.h"
#include "platform/base/undefined.h"
#include "platform/survey/survey_state.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

TEST(TargetHeights, SettersIgnoreValuesOutOfRangeAndTheUndefinedBand) {
  CTH_Data data;
  data.SetMode(4);
  data.SetMode(-1);
  EXPECT_EQ(data.GetMode(), 0);
  data.SetAutoLocator(2);
  EXPECT_EQ(data.UseAutoLocator(), 1);
  const struct {
    double value;
    int result;
    double heightB;
  } cases[] = {{kUndefined, 1, 0.25}, {kUndefined - 0.0005, 1, 0.25}, {kUndefined + 0.1, 0, kUndefined + 0.1}};
  for (const auto& c : cases) {
    CTH_Data record;
    EXPECT_EQ(record.SetHeight(2, c.value), c.result) << c.value;
    EXPECT_DOUBLE_EQ(record.GetHeight(2), c.heightB) << c.value;
  }
  data.SetMode(3);
  EXPECT_DOUBLE_EQ(data.GetHeight(data.GetMode()), 0.5);
  EXPECT_DOUBLE_EQ(data.GetHeight(0), 0.0);
}

TEST(TargetHeights, AutoLocatorForStakingNeedsModeZeroAndALayoutMode) {
  CTH_Data data;
  data.SetMode(2);
  EXPECT_EQ(data.UseAutoLocator(1, 4), 0);
  EXPECT_EQ(data.UseAutoLocator(0, 4), 1);
  data.SetMode(0);
  EXPECT_EQ(data.UseAutoLocator(1, 1), 0) << "plain point staking";
  EXPECT_EQ(data.UseAutoLocator(1, 5), 1);
}

TEST(TargetHeights, EqualityIsWithinAMillionthAndLabelsShowTheDisplayUnit) {
  CTH_Data a, b;
  b.SetHeight(1, 0.1 + 5e-7);
  EXPECT_TRUE(a.IsEqual(b));
  b.SetHeight(1, 0.1 + 2e-6);
  EXPECT_TRUE(a.IsDifferent(b));

  TscStat state;
  CSurveyUtility utility(&state);
  utility.SetDistanceUnit(units::kMetre, false);
  EXPECT_EQ(a.GetLabel(3, utility), CLoadStr(text::TargetHeightC) + utility.FormatDistance(0.5));
  EXPECT_EQ(a.GetLabel(0, utility), CLoadStr(text::AutoLocatorOn));
  a.SetAutoLocator(0);
  EXPECT_EQ(a.GetLabel(0, utility), CLoadStr(text::AutoLocatorOff));
}
