#include "app/stake_host.h"

#include "app/application.h"
#include "app/gnss_host.h"
#include "app/main_frame.h"
#include "gnss/core/gnss_data.h"
#include "instruments/t2.h"
#include "landxml/alignment.h"
#include "measure/observation_pages.h"
#include "measure/ui/observation_bar.h"
#include "platform/widgets/button.h"
#include "settings/app_settings.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/program_site.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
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

// Staking in the program puts the observation bar on its stake page, fed by the guidance rows, and ending
// it brings back the bar's mode, page and visibility from before.
TEST(StakeHost, StakingShowsTheGuidanceOnTheObservationBarAndEndingItRestoresTheBar) {
  QTemporaryDir home;
  {
    QFile file(home.filePath("kelvorn.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SETTINGS]\nStartTips=-1\n");
  }
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.GetFrame();
  ASSERT_NE(frame, nullptr);
  auto* readout = dynamic_cast<CObservationToolbar*>(frame->Bar(FrameBar::ObservationToolbar));
  auto* stake = dynamic_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar));
  ASSERT_NE(readout, nullptr);
  ASSERT_NE(stake, nullptr);

  const struct {
    int mode, stakingMode, stakePage;
    bool shownBefore;
  } cases[] = {{kObservationTotalStation, kObservationTotalStationStaking, 3, false},
               {kObservationGnss, kObservationGnssStaking, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    readout->SetDisplayMode(c.mode);
    frame->ShowObservationToolbar(c.shownBefore);
    stake->StakeSurface();
    EXPECT_TRUE(frame->ObservationToolbarShown());
    EXPECT_EQ(readout->Pages().DisplayMode(), c.stakingMode);
    EXPECT_EQ(readout->Pages().CurrentPage(), c.stakePage);
    // The stake page holds the rows the stake bar shows.
    const ObservationPage page = readout->Pages().Page(c.stakePage);
    const GuidanceRows& rows = stake->Rows();
    ASSERT_FALSE(rows.values[0].isEmpty());
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(page.labels[row], rows.labels[row]) << row;
      EXPECT_EQ(page.values[row], rows.values[row]) << row;
      EXPECT_EQ(page.colours[row], static_cast<int>(rows.colours[row])) << row;
    }

    stake->EndStaking(1);
    EXPECT_EQ(frame->ObservationToolbarShown(), c.shownBefore);
    EXPECT_EQ(readout->Pages().DisplayMode(), c.mode);
    EXPECT_EQ(readout->Pages().CurrentPage(), 0);
  }
  app.CloseApplication();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
}

// What the total station and the receiver report of a lost prism, fix or link reaches the stake bar: its
// guidance is undefined and Store off until the next position arrives, which brings them back.
TEST(StakeHost, TheInstrumentsReportsOfALostPositionReachTheStakeBar) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  // On the main menu with the project open, so that the program's own queue holds nothing else.
  RunOnSite(home, [](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    auto* stake = dynamic_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar));
    ASSERT_NE(stake, nullptr);
    CBtn* store = nullptr;
    for (CBtn* button : stake->findChildren<CBtn*>())
      if (button->text() == CLoadStr(text::StakeStore)) store = button;
    ASSERT_NE(store, nullptr);
    T2* driver = app.GetT2();
    ASSERT_NE(driver, nullptr);
    G2Data noFix;
    noFix.valid = 1;
    noFix.position.solutionType = kSolutionNone;

    const struct {
      const char* event;
      int kind;
      std::function<void()> report;
    } cases[] = {
        {"the prism is lost", 2, [driver] { emit driver->PositionArrowCleared(); }},
        {"the link is lost", 2,
         [driver] {
           driver->isConnected = 0;
           emit driver->RefreshRequested();
         }},
        {"the fix is lost", 4, [&app, &noFix] { app.GetGnssHost().ShowGnssReading(noFix); }},
        // The receiver's bar refresh comes from the driver's threads and is queued to the program's; no
        // receiver is connected.
        {"the receiver's link is lost", 4,
         [&app] {
           app.GetGnssHost().RefreshControlBar();
           QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
         }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.event);
      app.SetInstrumentKind(c.kind);
      Pnt design;
      design.name = "101";
      design.northing = 1010;
      design.easting = 1000;
      stake->StakePoint(design, false, kUndefined, kUndefined, false);
      stake->OnTimer();
      stake->SetCurrentPosition(1000, 1000, 100);
      const GuidanceRows before = stake->Rows();
      ASSERT_FALSE(stake->IsPositionLost());
      ASSERT_TRUE(IsDefined(stake->Guidance().m_along));
      ASSERT_TRUE(before.canStore);
      ASSERT_TRUE(store->isEnabled());

      c.report();
      EXPECT_TRUE(stake->IsPositionLost());
      EXPECT_FALSE(IsDefined(stake->Guidance().m_along)) << "no guidance from the last position";
      EXPECT_FALSE(IsDefined(stake->Guidance().m_across));
      EXPECT_NE(stake->Rows().values[0], before.values[0]);
      EXPECT_EQ(stake->Rows().colours[0], RowColour::None);
      EXPECT_FALSE(stake->Rows().canStore);
      EXPECT_FALSE(store->isEnabled());

      stake->SetCurrentPosition(1000, 1000, 100);
      EXPECT_FALSE(stake->IsPositionLost());
      EXPECT_EQ(stake->Rows().values, before.values) << "the next position guides again";
      EXPECT_TRUE(store->isEnabled());
      stake->EndStaking(1);
    }
  });
}
