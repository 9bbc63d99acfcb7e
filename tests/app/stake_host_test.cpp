#include "app/stake_host.h"

#include "landxml/alignment.h"
#include "settings/app_settings.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <memory>

TEST(StakeHost, StakingSettingsPassBothWaysAndADeletedAlignmentIsForgotten) {
  CSurveyUtility units;
  CStakeHost host(units);
  AppSettings settings;
  settings.tolerance = 0.01;
  settings.sortStakeListById = false;
  settings.sortStakeListByPath = true;
  settings.refModeGs = 4;
  settings.stationInterval = 25;
  host.FromSettings(settings);
  StkManager& manager = host.Manager();
  EXPECT_DOUBLE_EQ(manager.GetStakeTolerance(1), 0.01);
  EXPECT_EQ(manager.GetSortStakeListByPath(), 1);
  EXPECT_EQ(manager.GetSortStakeListById(), 0);
  EXPECT_EQ(manager.RefModeGS, 4);
  EXPECT_DOUBLE_EQ(manager.StationInterval, 25);

  manager.SetFillSlope(1.5);
  manager.StoreStakePoint = 1;
  host.ToSettings(settings);
  EXPECT_DOUBLE_EQ(settings.fillSlope, 1.5);
  EXPECT_DOUBLE_EQ(settings.cutSlope, 1.0);
  EXPECT_TRUE(settings.storeStakePoint);

  auto alignment = std::make_unique<lx::AlignmentQV>();
  manager.OfferDocumentAlignment(alignment.get());
  ASSERT_EQ(manager.GetDocumentAlignment(), alignment.get());
  alignment.reset();
  EXPECT_EQ(manager.GetDocumentAlignment(), nullptr);
}
