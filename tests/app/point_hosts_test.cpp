// What the store-point dialog asks of the running program: the working GNSS profile's antenna height, kept
// in its profile record, and whether the main menu is in stakeout mode.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/menu_app.h"
#include "gnss/drivers/gnss_manager.h"

#include <gtest/gtest.h>

TEST(StorePointHosts, AntennaHeightIsTheWorkingProfilesAndAnEditIsKeptInItsRecord) {
  CQuenterlodeApp app;
  CGPSConfig& config = app.GnssConfig();
  config.CreateSampleProfiles();
  config.SelectProfile(0);
  const QString profile = config.m_Profile.GNSSProfile;
  config.m_Profile.AntennaHeight = 1.8;
  IStorePointHost& host = app.Hosts();
  EXPECT_DOUBLE_EQ(host.AntennaHeight(), 1.8);
  EXPECT_DOUBLE_EQ(host.ReduceAntennaHeight(0), config.ReduceAntennaHeight(0));

  host.SetAntennaHeight(2.05);
  EXPECT_DOUBLE_EQ(config.m_Profile.AntennaHeight, 2.05);
  const structProfileG2* stored = config.ProfileAt(0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GNSSProfile, profile);
  EXPECT_DOUBLE_EQ(stored->AntennaHeight, 2.05) << "the profile is written back";
  host.SendAntennaHeight(2.05);  // no receiver: nothing is sent and nothing fails
}

TEST(StorePointHosts, StakeoutModeFollowsTheMainMenusTopoMode) {
  CQuenterlodeApp app;
  for (const int mode : {1, 0}) {
    app.GetMenuApp().m_nTopoMode = mode;
    EXPECT_EQ(app.Hosts().IsStakeoutMode(), mode == 1) << mode;
  }
}
