#include "app/stake_host.h"

#include "app/application.h"
#include "app/document.h"
#include "app/gnss_host.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "app/point_file_commands.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "data/ui/texts.h"
#include "gnss/core/gnss_data.h"
#include "instruments/t2.h"
#include "landxml/alignment.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "map/view.h"
#include "measure/observation_pages.h"
#include "measure/survey_controller.h"
#include "measure/ui/observation_bar.h"
#include "platform/base/posted_calls.h"
#include "platform/widgets/button.h"
#include "settings/app_settings.h"
#include "stakeout/texts.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <thread>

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

TEST(StakeHost, TheFirstAlignmentReadIsTheDocumentAlignmentAndADeletionReachesEveryoneWhoKeepsOne) {
  // The document made before the stake host: both keep an alignment and both hear of its deletion.
  lx::LXDocQV document;
  document.InitDocument(0);
  CSurveyUtility units;
  CStakeHost host(units);
  lx::LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(R"(<LandXML><Alignments name="A">
 <Alignment name="West" staStart="0"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>
 <Alignment name="East" staStart="0"><CoordGeom><Line><Start>0 50</Start><End>100 50</End></Line></CoordGeom></Alignment>
</Alignments></LandXML>)",
                               document));
  lx::AlignmentQV* west = const_cast<lx::AlignmentQV*>(host.Manager().GetDocumentAlignment());
  ASSERT_NE(west, nullptr);
  EXPECT_EQ(west->getName(), "West");
  document.SetCurrentAlignment(west);
  document.GetAlignments()->begin()->value->GetAlignments()->RemoveKey("West");
  EXPECT_EQ(host.Manager().GetDocumentAlignment(), nullptr);
  EXPECT_EQ(document.GetCurrentAlignment(), nullptr);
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

namespace {

/// The program started in `home` without its start-up's menus, which the event loop would run.
void StartWithoutMenus(const QTemporaryDir& home, CQuenterlodeApp& app) {
  {
    QFile file(home.filePath("kelvorn.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SETTINGS]\nStartTips=-1\n");
  }
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  ASSERT_TRUE(app.InitInstance());
  QCoreApplication::removePostedEvents(&app, QEvent::MetaCall);
  ASSERT_NE(app.GetFrame(), nullptr);
}

}  // namespace

// The start makes neither the stake bar nor the view control; a lost position that the instrument reports
// from its own thread makes the stake bar on the program's thread, where the report then reaches it.
TEST(StakeHost, TheStakeBarIsMadeOnItsFirstUseOnTheProgramsThread) {
  QTemporaryDir home;
  CQuenterlodeApp app;
  ASSERT_NO_FATAL_FAILURE(StartWithoutMenus(home, app));
  CMainFrame* frame = app.GetFrame();
  EXPECT_EQ(frame->BarIfMade(FrameBar::StakeBar), nullptr);
  EXPECT_EQ(frame->BarIfMade(FrameBar::ViewControl), nullptr);
  EXPECT_EQ(frame->BarIfMade(FrameBar::TopoToolbar1), nullptr);

  app.SetInstrumentKind(kInstrumentTotalStation);
  std::thread instrument([&app] { app.Commands().stakePositionLost(false); });
  instrument.join();
  EXPECT_EQ(frame->BarIfMade(FrameBar::StakeBar), nullptr) << "no screen is made on the instrument's thread";
  for (QObject* calls : app.findChildren<PostedCalls*>()) QCoreApplication::sendPostedEvents(calls, QEvent::MetaCall);
  auto* stake = qobject_cast<CStakeBar*>(frame->BarIfMade(FrameBar::StakeBar));
  ASSERT_NE(stake, nullptr);
  EXPECT_EQ(stake->thread(), app.thread());
  EXPECT_TRUE(stake->IsPositionLost());
  EXPECT_EQ(stake->parentWidget(), frame->centralWidget()) << "docked in the frame";

  app.CloseApplication();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
}

// The instrument's disconnection on the way out reports a lost position; a stake bar that was never made is
// not made for it.
TEST(StakeHost, ClosingMakesNoStakeBar) {
  QTemporaryDir home;
  CQuenterlodeApp app;
  ASSERT_NO_FATAL_FAILURE(StartWithoutMenus(home, app));
  app.SetInstrumentKind(kInstrumentTotalStation);
  app.CloseApplication();
  app.Commands().stakePositionLost(false);
  EXPECT_EQ(app.GetFrame()->BarIfMade(FrameBar::StakeBar), nullptr);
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
    CBtn* store = stake->StoreButton();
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
           QCoreApplication::sendPostedEvents(&app.GetGnssHost(), QEvent::MetaCall);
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

// The stake bar's Main menu opens the main menu over the staking screen; Topo there comes back to the same
// target, and staking opened from a menu still ends back at the menu. Ending leaves no label of the staking's
// reference direction on the map.
TEST(StakeHost, TheMainMenuOpensOverTheStakingAndTopoComesBackToTheTarget) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(
      home,
      [](CQuenterlodeApp& app) {
        CMainFrame* frame = app.GetFrame();
        ASSERT_NE(frame, nullptr);
        auto* stake = dynamic_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar));
        ASSERT_NE(stake, nullptr);
        const QString facing = "Facing the instrument";
        stake->StakeSurface();
        frame->MapView().SetViewRotation(180, &facing);
        app.GetMenuApp().m_bReturnToMenu = true;
        const int staking = frame->GetFrameMode();
        ASSERT_TRUE(stake->MainMenuButton()->isVisibleTo(stake));
        stake->MainMenuButton()->click();
        EXPECT_EQ(frame->GetFrameMode(), staking);
        EXPECT_TRUE(stake->isVisibleTo(frame));
        EXPECT_EQ(stake->Kind(), StakeKind::Surface);
        EXPECT_TRUE(app.GetMenuApp().m_bReturnToMenu) << "End still goes back to the menu";

        app.GetMenuApp().m_bReturnToMenu = false;
        stake->EndStaking(1);
        EXPECT_TRUE(frame->MapView().NorthLabel().isEmpty());
        EXPECT_NE(frame->MapView().RotationLabel(0), facing);
      },
      [](ScreenDriver& screens) { screens.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Topo"); }); });
}

namespace {

/// A total station set up over point 1, its last shot 9.99 north of it.
void SetUpOverPointOne(CQuenterlodeApp& app) {
  app.SetInstrumentKind(2);
  app.Units().SetDistanceUnit(units::kMetre, false);
  app.GetStkManager().RefModeTS = 1;
  CSurveyController* controller = app.GetSurveyController();
  ASSERT_NE(controller, nullptr);
  controller->currentSetup.SetOccupiedPoint("1");
  ASSERT_NE(controller->currentSetup.GetOccupiedPnt(), nullptr);
  controller->SurveyState().lastShot = {0, 90, 9.990, 1.5};
}

/// Stakes point 101 (10 north of point 1) and hands the bar a position 1 cm short of it.
void StakePointOneHundredAndOne(CQuenterlodeApp& app, CStakeBar*& stake) {
  stake = dynamic_cast<CStakeBar*>(app.GetFrame()->Bar(FrameBar::StakeBar));
  ASSERT_NE(stake, nullptr);
  Pnt design;
  ASSERT_TRUE(app.Units().LoadPointByName("101", &design, false));
  stake->StakePoint(design, false, kUndefined, kUndefined, true);
  stake->OnTimer();
  ASSERT_TRUE(app.Commands().livePosition);
  app.Commands().livePosition(1009.99, 1000, 100, 0, 0);
}

}  // namespace

// In the program, from a setup on 1: point 101 of the stake list (N 1010, E 1000, Z 100) with the prism at
// 0°, 90°, 9.990 shows 0.010 to go away in green; Store writes the cut and fill, the design point, the
// differences and a stake shot without a stored point, marks 101 staked and goes on to the next point.
TEST(StakeHost, AListedPointIsStakedStoredMarkedAndTheNextPointSought) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(
      MakeSite(home, {Record("1", 1000, 1000, 100), Record("101", 1010, 1000, 100), Record("102", 1020, 1010, 100)}));
  GuidanceRows rows;
  QString rawPath, nextOffered;
  QStringList cutSheet;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(SetUpOverPointOne(app));
        ASSERT_EQ(app.GetStakeList().AddMatching(
                      [](const lx::CgPointQV& point) { return point.getName() == "101" || point.getName() == "102"; }),
                  2);
        CStakeBar* stake = nullptr;
        ASSERT_NO_FATAL_FAILURE(StakePointOneHundredAndOne(app, stake));
        rows = stake->Rows();
        stake->OnStore();
        rawPath = app.RawFile().GetPath();
        EXPECT_EQ(app.GetPointStore().FindPoint("101")->getRole(), static_cast<int>(PointRole::Staked));
        RunCutSheetReport(app);
      },
      [&](ScreenDriver& screens) {
        screens
            .Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); })
            // Going on to the next point of the list asks for the instrument, which nothing connected.
            .Expect("CPrompt",
                    [&](Screen& screen) {
                      nextOffered = screen.Message();
                      screen.Tap("OK");
                    })
            .Expect("CInstProfDlg", [](Screen& screen) { screen.Dialog().reject(); })
            // The points' cut sheet of the raw file, saved and shown.
            .Expect("Cut Sheet",
                    [](Screen& screen) {
                      screen.Tap("Report");
                      screen.Tap(screen.Buttons().last());
                    })
            .Expect("Save Cut Sheet",
                    [](Screen& browse) {
                      static_cast<CFileBrowseQV&>(browse.Dialog()).NameField()->setText("staked");
                      browse.Tap("Save");
                    })
            .Expect("staked.csv", [&](Screen& viewer) {
              cutSheet = viewer.Row(1);
              viewer.Tap(viewer.Buttons().last());
            });
      });
  // Design name, staked name, height difference, the design point, and its north and east differences.
  ASSERT_GE(cutSheet.size(), 8) << cutSheet.join(',').toStdString();
  EXPECT_EQ(cutSheet.mid(0, 8), (QStringList{"101", "", "0.000", "1010.000", "1000.000", "100.000", "0.010", "0.000"}))
      << cutSheet.join(',').toStdString();
  EXPECT_TRUE(rows.values[0].startsWith("0.010")) << rows.values[0].toStdString();
  EXPECT_EQ(rows.colours[0], RowColour::Green);
  EXPECT_EQ(rows.labels[0], CLoadStr(text::MoveAway));
  EXPECT_EQ(nextOffered, CLoadStr(text::NoInstrument)) << "the next point is sought";
  QFile raw(rawPath);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly)) << rawPath.toStdString();
  const QString written = QString::fromUtf8(raw.readAll());
  for (const char* record : {"CF,EL100.0000,GD100.0000", "DE,PN101,N 1010.000,E 1000.000,EL100.000,--",
                             "SD,ND0.010,ED0.000,LD0.000", "SK,OP1,FP,AR0.00000,ZE90.00000,SD9.9900"})
    EXPECT_TRUE(written.contains(record)) << record << "\n" << written.toStdString();
}

TEST(StakeHost, AStakedPointIsStoredWithTheUsualStoreButtonAndNoTraverse) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("101", 1010, 1000, 100)}));
  QStringList buttons;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(SetUpOverPointOne(app));
        app.GetStkManager().StoreStakePoint = 1;
        CStakeBar* stake = nullptr;
        ASSERT_NO_FATAL_FAILURE(StakePointOneHundredAndOne(app, stake));
        stake->OnStore();
      },
      [&](ScreenDriver& screens) {
        screens.Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); })
            .Expect("CDlgEditPnts", [&](Screen& store) {
              buttons = store.Buttons();
              store.Dialog().reject();
            });
      });
  // A stake shot goes in as a staked point: the store dialog offers no traverse point beside it.
  EXPECT_FALSE(buttons.isEmpty());
  EXPECT_FALSE(buttons.contains(CLoadStr(text::TraverseCaption))) << buttons.join(',').toStdString();
}

// A project opened while a point of the stake list is staked ends that staking: the bar guides to nothing of the
// closed project in the one that follows, and ending it goes on to no next point.
TEST(StakeHost, OpeningAProjectEndsTheStakingOfTheOneBefore) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("101", 1010, 1000, 100)}));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    ASSERT_NO_FATAL_FAILURE(SetUpOverPointOne(app));
    CStakeBar* stake = nullptr;
    ASSERT_NO_FATAL_FAILURE(StakePointOneHundredAndOne(app, stake));
    CMainFrame& frame = *app.GetFrame();
    const int staking = frame.GetFrameMode();
    ASSERT_TRUE(stake->IsActive());
    QString folder = app.GetDocument().GetProjectFolder();
    if (folder.endsWith(u'/')) folder.chop(1);
    ASSERT_TRUE(app.OpenProject(folder));
    EXPECT_TRUE(stake->isHidden());
    EXPECT_FALSE(stake->IsActive());
    EXPECT_NE(frame.GetFrameMode(), staking);
    const int stored = app.GetPointStore().GetCount();
    app.Commands().livePosition(1010, 1000, 100, 0, 0);
    stake->OnStore();
    EXPECT_EQ(app.GetPointStore().GetCount(), stored) << "nothing of the closed project's target is stored";
  });
}
