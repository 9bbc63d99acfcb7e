// Points tapped on the map of the running program: the project's markers lead back to their points, which
// reach the tool that waits for a pick, or else the point tool.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/map_objects.h"

#include "data/ui/texts.h"
#include "support/point_record.h"

#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "map/ui/control_bar_3d.h"
#include "map/ui/map_toolbar.h"
#include "map/ui/map_widget.h"
#include "map/ui/point_tool.h"
#include "map/ui/select_point_toolbar.h"
#include "map/ui/view_control_bar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/widgets/button.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>

namespace {

/// Points 7 and 8 of the project "Site", a millimetre apart.
std::vector<Pnt> SevenAndEight() {
  return {Record("7", 10000000.000, 500000.000, 100, "IP"), Record("8", 10000000.000, 500000.001, 100, "CP")};
}

/// Fits the map to the box from `west` to `east` and `south` to `north` metres off the corner of the site (E
/// 500000, N 10000000), where points 7 and 8 stand.
void FitAroundCorner(QLMView& view, double west, double east, double south, double north) {
  const double e0 = 500000 - view.Model().Origin()[0], n0 = 10000000 - view.Model().Origin()[1];
  view.FitCameraToBox(e0 - west, e0 + east, n0 - south, n0 + north, 0, 0, 0);
}

struct PickTarget : IMapPickTarget {
  int InputCallback(int code, MapObject object, MapObject item, int kind) override {
    picks.push_back({code, MapObjectKind(object), item, kind, MapObjectPoint(object), MapObjectLabel(object)});
    return 1;
  }
  struct Pick {
    int code;
    int objectKind;
    MapObject item;
    int kind;
    std::optional<Pnt> point;
    QString label;
  };
  std::vector<Pick> picks;
};

/// Drags the left button across the map in a few steps.
void DragOnMap(CMainFrame& frame, QPointF from, QPointF to) {
  auto* map = frame.findChild<QLMMapWidget*>("map");
  ASSERT_NE(map, nullptr);
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, map->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(map, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    send(QEvent::MouseMove, from + (to - from) * (step / 4.0), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

bool SameCamera(const scene::Camera& a, const scene::Camera& b) {
  const auto near = [](scene::Vec3 p, scene::Vec3 q) { return scene::Length(p - q) < 1e-6; };
  return near(a.position, b.position) && near(a.target, b.target) && near(a.up, b.up) &&
         std::abs(a.fieldWidth - b.fieldWidth) < 1e-6 && std::abs(a.fieldHeight - b.fieldHeight) < 1e-6 &&
         a.projection == b.projection;
}

}  // namespace

TEST(MapPick, PanAndOrbitByTheMouseAndThePreviousViewBringsBackTheCameraBeforeThePan) {
  QTemporaryDir home;
  std::vector<Pnt> points = SevenAndEight();
  points.push_back(Record("9", 10000040.000, 500060.000, 100, "CP"));
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, points));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    auto* viewControl = dynamic_cast<CViewControlDlg*>(frame->Bar(FrameBar::ViewControl));
    ASSERT_NE(viewControl, nullptr);
    QLMView& view = frame->MapView();
    FitAroundCorner(view, 10, 70, 10, 50);
    const scene::Camera fitted = view.GetCamera();
    viewControl->OnCommand(CViewControlDlg::kPan);
    ASSERT_NO_FATAL_FAILURE(DragOnMap(*frame, {100, 100}, {160, 130}));
    viewControl->OnCommand(CViewControlDlg::kPan);
    const scene::Camera panned = view.GetCamera();
    EXPECT_GT(scene::Length(panned.target - fitted.target), 1) << "the drag moved the map";
    EXPECT_NEAR(panned.fieldWidth, fitted.fieldWidth, 1e-9);
    viewControl->Button(CViewControlDlg::kOrbit)->SetCheck(true);
    viewControl->OnCommand(CViewControlDlg::kOrbit);
    ASSERT_NO_FATAL_FAILURE(DragOnMap(*frame, {120, 120}, {170, 90}));
    const scene::Camera orbited = view.GetCamera();
    const scene::Vec3 look = scene::Normalized(orbited.target - orbited.position);
    EXPECT_GT(std::abs(look.z + 1), 1e-3) << "no longer looking straight down";
    // The pan saved the camera it started from; an orbit saves none.
    viewControl->OnCommand(CViewControlDlg::kPrevious);
    EXPECT_TRUE(SameCamera(view.GetCamera(), fitted)) << "the camera before the pan";
  });
}

TEST(MapPick, AnEmptyProjectAndOneOfASinglePointWithoutElevationShowASaneMap) {
  Pnt lone = Record("1", 10000000.000, 500000.000, 100, "CP");
  lone.elevation = kUndefined;
  for (const std::vector<Pnt>& points : {std::vector<Pnt>{}, std::vector<Pnt>{lone}}) {
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeSite(home, points));
    RunOnSite(home, [&](CQuenterlodeApp& app) {
      CMainFrame* frame = app.GetFrame();
      ASSERT_NE(frame, nullptr);
      auto* viewControl = dynamic_cast<CViewControlDlg*>(frame->Bar(FrameBar::ViewControl));
      ASSERT_NE(viewControl, nullptr);
      viewControl->OnCommand(CViewControlDlg::kReset);
      const scene::Camera camera = frame->MapView().GetCamera();
      for (const double v : {camera.position.x, camera.position.y, camera.position.z, camera.target.x, camera.target.y,
                             camera.target.z, camera.fieldWidth, camera.fieldHeight})
        EXPECT_TRUE(std::isfinite(v)) << points.size() << " points";
      EXPECT_GT(camera.fieldWidth, 0);
      EXPECT_GT(camera.fieldHeight, 0);
      auto* map = frame->findChild<QLMMapWidget*>("map");
      ASSERT_NE(map, nullptr);
      EXPECT_FALSE(map->grab().isNull()) << "the map draws";
      if (!points.empty()) {
        TapMapAt(*frame, lone);  // A tap on the point with no tool waiting: nothing to hang on.
        EXPECT_LT(std::abs(frame->MapView().GetCamera().target.z), 1e6) << "drawn at a sane height";
      }
    });
  }
}

TEST(MapPick, APointTappedOnTheMapReachesTheToolThatWaitsForIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  PickTarget target;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    QLMView& view = frame->MapView();
    // Both points, a millimetre apart, fill the window.
    FitAroundCorner(view, 0.002, 0.003, 0.002, 0.002);
    frame->SetMouseOperator(2, &target);
    TapMapAt(*frame, Record("8", 10000000.000, 500000.001, 100, "CP"));
    TapMapAt(*frame, Record("7", 10000000.000, 500000.000, 100, "IP"));
    frame->ResetMouseOperator();
    TapMapAt(*frame, Record("7", 10000000.000, 500000.000, 100, "IP"));  // No tool waits: nothing arrives.
  });

  ASSERT_EQ(target.picks.size(), 2u);
  QStringList names;
  for (const auto& pick : target.picks) {
    EXPECT_EQ(pick.code, 2382);
    EXPECT_EQ(pick.kind, 2);
    EXPECT_EQ(pick.objectKind, 6) << "a point";
    EXPECT_NE(pick.item, 0u) << "with the marker's key";
    ASSERT_TRUE(pick.point);
    names << pick.point->name;
  }
  EXPECT_EQ(names, QStringList({"8", "7"}));
  EXPECT_DOUBLE_EQ(target.picks[0].point->easting, 500000.001);
  EXPECT_EQ(target.picks[0].label, "8 : CP");
}

TEST(MapPick, ThePointToolTakesOneOfTwoCoincidentPointsEditsAndDeletesIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(
      MakeSite(home, {Record("21", 10000000, 500000, 100, "IP"), Record("22", 10000000, 500000, 100, "CP"),
                      Record("23", 10000005, 500000, 100, "TP")}));
  QStringList popup;
  QString shownAfterPick, shownAfterDelete;
  int modeAfterPick = 0;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CMainFrame* frame = app.GetFrame();
        ASSERT_NE(frame, nullptr);
        QLMView& view = frame->MapView();
        FitAroundCorner(view, 10, 10, 10, 10);
        // "Multiple Pts" offers both points; the second is chosen.
        QTimer::singleShot(0, [&] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          ASSERT_NE(menu, nullptr);
          for (QAction* action : menu->actions())
            if (!action->isSeparator()) popup << action->text();
          for (QAction* action : menu->actions())
            if (action->text().startsWith("22")) {
              menu->setActiveAction(action);
              QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        TapMapAt(*frame, Record("21", 10000000, 500000, 100, "IP"));
        auto* tool = dynamic_cast<CPointTool*>(frame->Bar(FrameBar::PointTool));
        ASSERT_NE(tool, nullptr);
        modeAfterPick = frame->GetFrameMode();
        shownAfterPick = tool->PointName();
        tool->OnCommand(CPointTool::kEdit);
        tool->OnCommand(CPointTool::kEdit);  // unchanged: no record
        tool->OnCommand(CPointTool::kDelete);
        shownAfterDelete = tool->PointName();
        tool->OnCommand(CPointTool::kClose);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CDlgEditPnts",
                    [](Screen& screen) {
                      screen.Type("Description", "MH");
                      screen.Tap("Store");
                    })
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CPrompt", [](Screen& screen) {
              EXPECT_TRUE(screen.Message().contains("22")) << screen.Message().toStdString();
              screen.Tap("Yes");
            });
      });

  EXPECT_EQ(popup, QStringList({"Multiple Pts", "21 : IP", "22 : CP"}));
  EXPECT_EQ(modeAfterPick, 5) << "the point tool's mode";
  EXPECT_EQ(shownAfterPick, "22");
  EXPECT_EQ(shownAfterDelete, "23") << "the bar moves to the next point";
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(raw.readAll());
  EXPECT_EQ(text.count("SP,PN22,"), 1) << text.toStdString();
  EXPECT_TRUE(text.contains("--MH")) << text.toStdString();
  EXPECT_EQ(text.count("DP,PN22"), 1) << text.toStdString();
}

TEST(MapPick, TheViewControlBarOpensThe3DBarWhoseCentringTakesAPointPickedOnTheMap) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  std::vector<int> modes;
  QString centred;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    auto* viewControl = dynamic_cast<CViewControlDlg*>(frame->Bar(FrameBar::ViewControl));
    auto* bar3D = dynamic_cast<C3DCtrlBar*>(frame->Bar(FrameBar::Control3D));
    ASSERT_NE(viewControl, nullptr);
    ASSERT_NE(bar3D, nullptr);
    viewControl->Refresh();
    EXPECT_TRUE(viewControl->Button(CViewControlDlg::k3DControl)->isEnabled());
    EXPECT_TRUE(viewControl->Button(CViewControlDlg::kSurfaces)->isEnabled()) << "the surface manager";
    viewControl->OnCommand(CViewControlDlg::k3DControl);
    modes.push_back(frame->GetFrameMode());
    bar3D->OnPickPoint();
    modes.push_back(frame->GetFrameMode());
    QLMView& view = frame->MapView();
    FitAroundCorner(view, 0.002, 0.003, 0.002, 0.002);
    TapMapAt(*frame, Record("8", 10000000.000, 500000.001, 100, "CP"));
    auto* selectPoint = dynamic_cast<CSelectPointToolbar*>(frame->Bar(FrameBar::SelectPointToolbar));
    ASSERT_NE(selectPoint, nullptr);
    ASSERT_TRUE(selectPoint->SelectedPoint());
    EXPECT_EQ(selectPoint->SelectedPoint()->name, "8");
    selectPoint->OnAccept();
    modes.push_back(frame->GetFrameMode());
    centred = bar3D->CentredName();
    bar3D->OnClose();
    modes.push_back(frame->GetFrameMode());
  });
  EXPECT_EQ(modes, std::vector<int>({13, 9, 13, 3}));
  EXPECT_EQ(centred, "8");
}

TEST(MapPick, TheSelectPointBarsNewPointIsOfferedTheNextPointName) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  QString offered, next;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CMainFrame* frame = app.GetFrame();
        ASSERT_NE(frame, nullptr);
        auto* viewControl = dynamic_cast<CViewControlDlg*>(frame->Bar(FrameBar::ViewControl));
        auto* bar3D = dynamic_cast<C3DCtrlBar*>(frame->Bar(FrameBar::Control3D));
        ASSERT_TRUE(viewControl && bar3D);
        viewControl->Refresh();
        viewControl->OnCommand(CViewControlDlg::k3DControl);
        bar3D->OnPickPoint();
        auto* selectPoint = dynamic_cast<CSelectPointToolbar*>(frame->Bar(FrameBar::SelectPointToolbar));
        ASSERT_NE(selectPoint, nullptr);
        next = app.Hosts().NextPointName();
        selectPoint->OnNewPoint();
        EXPECT_FALSE(selectPoint->SelectedPoint()) << "a cancelled store changes nothing";
        selectPoint->OnCancel();
        bar3D->OnClose();
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CDlgEditPnts", [&](Screen& store) {
          offered = store.Read(CLoadStr(text::PointNameLabel));
          store.Dialog().CancelButton()->click();
        });
      });
  EXPECT_FALSE(next.isEmpty());
  EXPECT_EQ(offered, next);
}

TEST(MapPick, TheProjectsPointsAreLabelledOnTheMapWhileTheSettingSaysSo) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  int labelled = 0, unlabelled = 0;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    QLMView& view = frame->MapView();
    const double e0 = 500000 - view.Model().Origin()[0], n0 = 10000000 - view.Model().Origin()[1];
    view.FitCameraToBox(e0 - 5, e0 + 5, n0 - 5, n0 + 5, 0, 0, 0);
    const QPointF at = view.GetProjector().ToPixels({e0, n0, 0});
    auto* map = frame->findChild<QLMMapWidget*>("map");
    ASSERT_NE(map, nullptr);
    // The menu holds the map's redraws; the map is drawn here as it will be once the menu goes.
    frame->Host().SetMapEnabled(true);
    // Dark pixels where a name stands: up and to the right of the marker.
    const auto ink = [&] {
      const QImage image = map->grab().toImage();
      int count = 0;
      for (int x = static_cast<int>(at.x()) + 8; x < static_cast<int>(at.x()) + 40; ++x)
        for (int y = static_cast<int>(at.y()) - 16; y < static_cast<int>(at.y()); ++y)
          if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128) ++count;
      return count;
    };
    labelled = ink();
    app.Settings().labelId = false;
    unlabelled = ink();
  });
  EXPECT_GT(labelled, 5);
  EXPECT_EQ(unlabelled, 0);
}

TEST(MapPick, ATapOnEmptyGroundOpensTheMapToolbarWhichMeasuresFromPlaceToPlace) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  int mode = 0;
  double running = 0;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    app.Settings().mapToolbar = true;
    QLMView& view = frame->MapView();
    FitAroundCorner(view, 50, 50, 50, 50);
    TapMapAt(*frame, Record("", 10000000, 500020, 100, ""));
    mode = frame->GetFrameMode();
    auto* bar = dynamic_cast<CMapToolbar*>(frame->Bar(FrameBar::MapToolbar));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->Button(CMapToolbar::kTurn)->isEnabled());
    bar->Button(CMapToolbar::kMeasure)->SetCheck(true);
    TapMapAt(*frame, Record("", 10000030, 500020, 100, ""));
    running = bar->RunningDistance();
    EXPECT_EQ(frame->GetActiveBar(), bar) << "the bar has the screen";
    bar->OnClose();
    EXPECT_EQ(frame->GetActiveBar(), nullptr);
  });
  EXPECT_EQ(mode, 19);
  EXPECT_NEAR(running, 30, 0.5) << "one pixel of the window is a few centimetres";
}

TEST(MapPick, ASetUpCompletedWhileTheMapToolbarIsShownOffersItsTurnAtOnce) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  bool before = true, after = false;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    app.Settings().mapToolbar = true;
    app.SetInstrumentKind(2);
    T2* driver = app.GetT2();
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->SelectModel(0x10001, 1), 1);
    ASSERT_NE(driver->IsMotorised(), 0);
    ASSERT_NE(frame->Bar(FrameBar::Instrument), nullptr) << "its bar carries the set-up screens";
    // The turn asks only whether the instrument is connected; no link is opened here.
    driver->isConnected = 1;
    QLMView& view = frame->MapView();
    FitAroundCorner(view, 50, 50, 50, 50);
    TapMapAt(*frame, Record("", 10000000, 500020, 100, ""));
    auto* bar = dynamic_cast<CMapToolbar*>(frame->Bar(FrameBar::MapToolbar));
    ASSERT_NE(bar, nullptr);
    before = bar->Button(CMapToolbar::kTurn)->isEnabled();
    // The set-up flow's last step: the set-up is complete and drawn on the map.
    CSurveyController* controller = app.GetSurveyController();
    controller->currentSetup.SetOccupiedPoint("7");
    controller->currentSetup.SetBacksightPoint("8");
    controller->currentSetup.orientationSet = controller->currentSetup.heightSet = 1;
    controller->currentSetup.backsightMeasured = 1;
    controller->DrawSetup();
    after = bar->Button(CMapToolbar::kTurn)->isEnabled();
    driver->isConnected = 0;
    bar->OnClose();
  });
  EXPECT_FALSE(before) << "no set-up yet";
  EXPECT_TRUE(after) << "the complete set-up offers the turn without another pick";
}

TEST(MapPick, ThePointToolsListStakeInverseDrawAndOffsetReachTheirTools) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  std::map<int, bool> enabled;
  QString listed, stakeMessage;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CMainFrame* frame = app.GetFrame();
        ASSERT_NE(frame, nullptr);
        QLMView& view = frame->MapView();
        // Close enough in for points 7 and 8, a millimetre apart, to be picked one by one.
        FitAroundCorner(view, 0.005, 0.005, 0.005, 0.005);
        // With the collection row of the topo toolbars the list is the point list.
        frame->ShowTopoToolbars(1, 0);
        TapMapAt(*frame, Record("7", 10000000.000, 500000.000, 100, "IP"));
        auto* tool = dynamic_cast<CPointTool*>(frame->Bar(FrameBar::PointTool));
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->PointName(), "7");
        for (int id :
             {CPointTool::kList, CPointTool::kStake, CPointTool::kInverse, CPointTool::kOffset, CPointTool::kDraw})
          enabled[id] = tool->Button(id)->isEnabled();
        tool->OnCommand(CPointTool::kList);
        listed = tool->PointName();
        tool->OnCommand(CPointTool::kStake);
        // With the stakeout row it is the stake list.
        tool->OnCommand(CPointTool::kClose);
        frame->ShowTopoToolbars(1, 1);
        TapMapAt(*frame, Record("7", 10000000.000, 500000.000, 100, "IP"));
        tool->OnCommand(CPointTool::kList);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CCgPointDBFDlg", [](Screen& screen) { UsePointFromList(screen, "8"); })
            // Staking starts from the bar's point and asks first for the instrument it needs.
            .Expect("CPrompt",
                    [&](Screen& screen) {
                      stakeMessage = screen.Message();
                      screen.Tap("OK");
                    })
            .Expect("CInstProfDlg", [](Screen& screen) { screen.Dialog().OkButton()->click(); })
            .Expect("CStakeListDlg", [](Screen& screen) { screen.Dialog().close(); });
      });

  EXPECT_TRUE(enabled[CPointTool::kList]);
  EXPECT_TRUE(enabled[CPointTool::kStake]);
  EXPECT_TRUE(enabled[CPointTool::kInverse]) << "the inverse from the bar's point";
  EXPECT_TRUE(enabled[CPointTool::kOffset]) << "the offset bar on a line chosen first";
  EXPECT_TRUE(enabled[CPointTool::kDraw]) << "the drawing toolbar from the bar's point";
  EXPECT_EQ(listed, "8") << "the point chosen from the list is the bar's";
  EXPECT_EQ(stakeMessage, "Connect a total station or a GNSS receiver to stake out.");
}
