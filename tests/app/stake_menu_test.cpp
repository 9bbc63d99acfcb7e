// The staking menu of the running program, and the stake list filled by a tap on the map.

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "stakeout/ui/texts.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>

#include <map>

// The staking command offers point, line, elevation, stake list, cut sheet, surface and alignment; its stake
// list takes point 8 tapped on the map and point 7 found by name.
TEST(StakeMenu, OffersTheStakingToolsAndItsListTakesPointsTappedOnTheMapOrFound) {
  QTemporaryDir home;
  // Points 7 and 8, ten metres apart.
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("7", 5000, 2000, 100, "IP"), Record("8", 5010, 2000, 100, "IP")}));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  QStringList entries;
  std::map<QString, bool> enabled;
  QStringList listed, found;
  QString findMessage;
  int rowsBefore = -1;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                const double e0 = 2000 - frame->MapView().Model().Origin()[0];
                const double n0 = 5005 - frame->MapView().Model().Origin()[1];
                frame->MapView().FitCameraToBox(e0 - 20, e0 + 20, n0 - 20, n0 + 20, 0, 0, 0);
                EXPECT_TRUE(app.Commands().RunCommand(CTopoToolbar3::kCmdStaking));
                screen.Tap("Exit");
              })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                for (const QString& caption : screen.Buttons()) {
                  if (QAbstractButton* button = screen.Button(caption)) {
                    entries << caption;
                    enabled[caption] = button->isEnabled();
                  }
                }
                screen.Tap("Stake list");
              })
      .Expect("CStakeListDlg",
              [&](Screen& screen) {
                rowsBefore = screen.RowCount();
                screen.Tap("From map");
                EXPECT_FALSE(screen.Dialog().isVisible()) << "the list steps aside for the pick";
                TapMapAt(*app.GetFrame(), Record("8", 5010, 2000, 100, "IP"));
              })
      // The list comes back with the tapped point, and takes one found by name.
      .Expect("CStakeListDlg",
              [&](Screen& screen) {
                for (int row = 1; row <= screen.RowCount(); ++row) listed << screen.Row(row).value(0);
                screen.Tap("Find");
                for (int row = 1; row <= screen.RowCount(); ++row) found << screen.Row(row).value(0);
                screen.Dialog().close();
              })
      .Expect("CFindDlg",
              [](Screen& screen) {
                screen.Check("Points by name", true);
                screen.Type("Names", "7");
                screen.Dialog().OkButton()->click();
              })
      .Expect("CPrompt", [&](Screen& screen) {
        findMessage = screen.Message();
        screen.Tap("OK");
      });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  for (const char* entry :
       {"Stake points", "Stake a line", "Stake an elevation", "Stake list", "Cut sheet", "Stake to a surface"}) {
    EXPECT_TRUE(entries.contains(entry)) << entry;
    EXPECT_TRUE(enabled[entry]) << entry;
  }
  EXPECT_TRUE(entries.contains("Stake an alignment"));
  EXPECT_TRUE(enabled["Stake an alignment"]);
  EXPECT_FALSE(entries.contains("Wall")) << "automatic layout is offered only while the instrument has it";
  EXPECT_EQ(rowsBefore, 0);
  EXPECT_EQ(listed, QStringList{"8"});
  EXPECT_EQ(found, (QStringList{"8", "7"})) << findMessage.toStdString();
}

// The elevation to stake can be taken from a point of the list.
TEST(StakeMenu, TheElevationToStakeIsTakenFromAPointPickedFromTheList) {
  QTemporaryDir home;
  Pnt high = Record("8", 5010, 2000, 100, "IP");
  high.elevation = 123.456;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("7", 5000, 2000, 100, "IP"), high}));
  QString before, picked;
  RunOnSite(
      home, [](CQuenterlodeApp& app) { EXPECT_TRUE(app.Commands().RunCommand(CTopoToolbar3::kCmdStaking)); },
      [&](ScreenDriver& screens) {
        screens.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Stake an elevation"); })
            .Expect("CStakeHgtDlg",
                    [&](Screen& screen) {
                      before = screen.Read(CLoadStr(text::DesignElevationField));
                      screen.Tap(CLoadStr(text::PickElevationPoint));
                      picked = screen.Read(CLoadStr(text::DesignElevationField));
                      screen.Tap("Cancel");
                    })
            // The list is the coordinate database in its pick mode.
            .Expect("CCgPointDBFDlg", [](Screen& screen) { UsePointFromList(screen, "8"); });
      });
  // The site's distances are in feet and inches.
  EXPECT_EQ(before, "0'0\"");
  EXPECT_TRUE(picked.startsWith("123'")) << picked.toStdString();
}
