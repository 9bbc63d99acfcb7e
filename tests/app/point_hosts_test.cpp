// What the store-point dialog asks of the running program: the working GNSS profile's antenna height, kept
// in its profile record, and whether the main menu is in stakeout mode.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/menu_app.h"
#include "gnss/drivers/gnss_manager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

// A point is updated only when one of its name is stored; the instrument is free with no connection.
TEST(AppServices, UpdatePointChangesOnlyAStoredPointAndTheDocumentFindsIt) {
  QTemporaryDir home;
  CQuenterlodeApp app;
  ASSERT_TRUE(app.GetDocument().CreateProject(home.filePath("Site")));
  Pnt point;
  point.name = "5";
  point.northing = 100;
  point.easting = 200;
  point.elevation = 10;
  ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  point.northing = 150.5;
  EXPECT_EQ(app.UpdatePoint(point), 1);
  Pnt stored;
  ASSERT_EQ(app.GetPointStore().GetPntByName(stored, "5"), 1);
  EXPECT_DOUBLE_EQ(stored.northing, 150.5);
  point.name = "6";
  EXPECT_EQ(app.UpdatePoint(point), 0);
  EXPECT_FALSE(app.GetPointStore().PointExists("6"));
  EXPECT_NE(app.FindDocumentPoint("5"), nullptr);
  EXPECT_EQ(app.FindDocumentPoint("6"), nullptr);
  app.SetInstrumentKind(2);
  EXPECT_EQ(app.IsInstrumentFree(), 1);
  app.SendInstrumentText("no connection: nothing is sent");
  app.GetDocument().OnCloseDocument();
}
