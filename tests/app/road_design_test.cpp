// The road's profile and template entered through the running program: from the alignment list to the road
// settings, a new profile typed into the profile editor and a new template of one lane copied to the other
// side in the template tool, and the edge of the lane staked with the template's design elevation.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "landxml/document.h"
#include "landxml/grade_model.h"
#include "landxml/reader.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/ini_file.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "roads/ui/profile_editor.h"
#include "roads/ui/road_dialogs.h"
#include "roads/ui/template_tool.h"
#include "roads/ui/texts.h"
#include "stakeout/ui/align_stake_dialog.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// 300 of road due north from N 1000, E 1000, station 0, without a profile or template yet.
constexpr char kDesign[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-01-01" time="00:00:00">
<Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Application name="Quenterlode" manufacturer="Zandrovelle Software, Inc." version="1.0"/>
<Alignments name="Roads"><Alignment name="Main" staStart="0" length="300">
<CoordGeom><Line><Start>1000 1000</Start><End>1300 1000</End></Line></CoordGeom></Alignment></Alignments>
</LandXML>
)";

void TypeIntoPrompt(Screen& prompt, const QString& typed) {
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->clear();
  prompt.TypeHere(typed);
  prompt.Press(Qt::Key_Return);
}

/// A grid cell typed as the user types it (row from 1).
void TypeCell(CGridCtrl& grid, int row, int column, const QString& typed) {
  grid.model()->setData(grid.model()->index(row - 1, column), typed, Qt::EditRole);
}

/// The bottom row's OK or Cancel (Close) of a dialog that lays out its own buttons.
void Press(CKWDialog& dialog, int id) {
  for (CBtn* button : dialog.Body()->findChildren<CBtn*>())
    if (button->Id() == id && button->isVisible()) return button->click();
}

}  // namespace

TEST(RoadDesign, AProfileAndATemplateTypedInGiveTheLanesEdgeItsDesignElevationWhenStaked) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  QStringList grades;
  QString elevationAt150, highPoint, edgeElevation;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Alignments"); })
      .Expect("CAlignmentDlg",
              [](Screen& screen) {
                auto& list = dynamic_cast<CAlignmentDlg&>(screen.Dialog());
                list.OnGridClick(1, 0);
                list.OnCommand(CAlignmentDlg::kOpen);
              })
      .Expect(
          "CAlignSettings",
          [](Screen& screen) { dynamic_cast<CAlignSettings&>(screen.Dialog()).OnCommand(CAlignSettings::kNewProfile); })
      .Expect("CPrompt", [](Screen& prompt) { TypeIntoPrompt(prompt, "FG"); })
      .Expect("CProfileEditor",
              [&](Screen& screen) {
                auto& editor = dynamic_cast<CProfileEditor&>(screen.Dialog());
                CGridCtrl& grid = *editor.Grid();
                const struct {
                  int kind;
                  const char *station, *elevation, *length;
                } rows[] = {{CProfileEditor::kNewPvi, "0", "100", nullptr},
                            {CProfileEditor::kNewSymmetric, "150", "103", "100"},
                            {CProfileEditor::kNewPvi, "300", "101.5", nullptr}};
                int row = 0;
                for (const auto& typed : rows) {
                  editor.AddElement(typed.kind, true);
                  ++row;
                  TypeCell(grid, row, CProfileEditor::kStationColumn, typed.station);
                  TypeCell(grid, row, CProfileEditor::kElevationColumn, typed.elevation);
                  if (typed.length) TypeCell(grid, row, CProfileEditor::kLengthColumn, typed.length);
                }
                for (int r = 1; r <= grid.GetRowCount(); ++r)
                  grades << grid.GetItemText(r, CProfileEditor::kGradeColumn);
                editor.Button(CProfileEditor::kStationFields)->click();
                QApplication::processEvents();
                screen.Type(CLoadStr(text::ProfileStationLabel), "150");
                elevationAt150 = editor.ElevationField()->text();
                editor.Button(CProfileEditor::kHighLow)->click();
                QApplication::processEvents();
                highPoint = grid.GetItemText(2, 1) + " " + grid.GetItemText(2, 2);
                Press(editor, IdOk);
              })
      .Expect("CAlignSettings",
              [](Screen& screen) {
                dynamic_cast<CAlignSettings&>(screen.Dialog()).OnCommand(CAlignSettings::kNewTemplate);
              })
      .Expect("CPrompt", [](Screen& prompt) { TypeIntoPrompt(prompt, "Lanes"); })
      .Expect("CTemplateTool",
              [](Screen& screen) {
                auto& tool = dynamic_cast<CTemplateTool&>(screen.Dialog());
                screen.Check(CLoadStr(text::TemplateRight), true);
                tool.ShowSide(false);
                tool.RunCommand(CTemplateTool::kAddZone);
                CGridCtrl& grid = *tool.Grid();
                TypeCell(grid, 1, CTemplateTool::kWidthColumn, "4");
                TypeCell(grid, 1, CTemplateTool::kGradeColumn, "-2");
                TypeCell(grid, 1, CTemplateTool::kTypeColumn, CLoadStr(text::TemplateColumnOffset));
                tool.RunCommand(CTemplateTool::kCopySide1To2);
                Press(tool, IdOk);
              })
      .Expect("CAlignSettings", [](Screen& screen) { screen.Dialog().ExtraButton()->click(); })
      .Expect("CAlignStakeDlg",
              [&](Screen& screen) {
                screen.Type("Station", "150");
                screen.Type("Offset", "4");
                auto& stake = dynamic_cast<CAlignStakeDlg&>(screen.Dialog());
                edgeElevation = QString::number(stake.Values().designElevation, 'f', 3);
                Press(stake, IdCancel);
                // Closed, the staking dialog leaves the map; its bar would take the crew to the main menu.
                app.GetFrame()->PostCommand(kCmdMainMenu);
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_EQ(grades, (QStringList{"", "2.0000", "-1.0000"}));
  EXPECT_EQ(elevationAt150, "102.625m");
  EXPECT_EQ(highPoint, "166.667 102.667m");
  EXPECT_EQ(edgeElevation, "102.545");

  // The design file holds the profile and the template as they were entered.
  lx::LXDocQV saved;
  saved.InitDocument(0);
  lx::LandXML reader;
  QFile file(home.filePath("Jobs/Site/design.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(reader.LoadBytes(file.readAll(), saved));
  const lx::AlignmentQV* road = saved.FindAlignment("Main");
  ASSERT_NE(road, nullptr);
  int pvis = 0;
  for (const auto& profile : *road->GetProfiles())
    for (const auto& vertical : *profile.value->GetProfAligns()) pvis += vertical.value->PVIElements().GetCount();
  EXPECT_EQ(pvis, 3);
  ASSERT_EQ(saved.GetGradeModels()->GetCount(), 1);
  int zones = 0;
  for (const auto& surface : *saved.GetGradeModels()->GetHead()->GetGradeSurfaces())
    for (const auto& group : *surface.value->GetZoneGroups()) zones += group->zone().GetCount();
  EXPECT_EQ(zones, 2) << "the lane on both sides";
}

// A road tapped on the map and opened for staking, then deleted from the alignment list: nothing in the
// program still refers to it, and the map keeps no drawing of it.
TEST(RoadDesign, ARoadDeletedAfterItWasChosenForStakingIsForgottenEverywhere) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  const lx::AlignmentQV* road = nullptr;
  scene::Key drawing = 0;
  bool staked = false, drawnBefore = false;
  struct {
    bool gone = false, drawn = true;
    const void *current = nullptr, *staking = nullptr, *settings = nullptr;
    MapObject picked = 1;
  } after;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                road = app.LandXml().FindAlignment("Main");
                ASSERT_NE(road, nullptr);
                drawing = road->segmentKey();
                drawnBefore = drawing && app.LandXml().GraphicsModel()->GetScene().Exists(drawing);
                // On the map, the road tapped opens its road settings.
                QObject::connect(&screen.Dialog(), &QObject::destroyed, qApp, [&app] {
                  QMetaObject::invokeMethod(
                      qApp,
                      [&app] {
                        CMainFrame& frame = *app.GetFrame();
                        QLMView& view = frame.MapView();
                        const auto origin = view.Model().Origin();
                        view.FitCameraToBox(950 - origin[0], 1050 - origin[0], 1000 - origin[1], 1300 - origin[1], 0, 0,
                                            0);
                        TapMapAt(frame, 1000, 1150, 0);
                      },
                      Qt::QueuedConnection);
                });
                screen.Tap("Topo");
              })
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                staked = dynamic_cast<CAlignSettings&>(screen.Dialog()).Road() == road;
                screen.Dialog().ExtraButton()->click();
              })
      .Expect("CAlignStakeDlg",
              [&](Screen& screen) {
                auto& stake = dynamic_cast<CAlignStakeDlg&>(screen.Dialog());
                staked = staked && stake.Values().Alignment() == road;
                Press(stake, IdCancel);
                app.GetFrame()->PostCommand(kCmdAlignmentList);
              })
      .Expect("CAlignmentDlg", [&](Screen& screen) {
        auto& list = dynamic_cast<CAlignmentDlg&>(screen.Dialog());
        ASSERT_EQ(list.CurrentAlignment(), road) << "the one road of the one group";
        driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
        list.OnCommand(CAlignmentDlg::kDelete);
        CMainFrame& frame = *app.GetFrame();
        after.gone = app.LandXml().FindAlignment("Main") == nullptr;
        after.drawn = drawing && app.LandXml().GraphicsModel()->GetScene().Exists(drawing);
        after.current = app.LandXml().GetCurrentAlignment();
        if (auto* stake = frame.findChild<CAlignStakeDlg*>()) after.staking = stake->Values().Alignment();
        if (auto* settings = frame.findChild<CAlignSettings*>()) after.settings = settings->Road();
        after.picked = frame.SelectedAlignment();
        // The road settings of the road last picked on the map have nothing to open now.
        frame.OnCommand(kCmdRoadSettings);
        driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Exit"); }).Expect("CPrompt", [](Screen& prompt) {
          prompt.Tap("Yes");
        });
        screen.Dialog().CancelButton()->click();
        // Back on the map, the crew opens the main menu from the topo bar.
        QMetaObject::invokeMethod(
            qApp, [&app] { app.GetMenuApp().RunMainMenu(); }, Qt::QueuedConnection);
      });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  EXPECT_TRUE(drawnBefore);
  EXPECT_TRUE(staked) << "the road settings and the staking dialog were on the road";
  EXPECT_TRUE(after.gone);
  EXPECT_FALSE(after.drawn) << "the map keeps no drawing of the deleted road";
  EXPECT_EQ(after.current, nullptr);
  EXPECT_EQ(after.staking, nullptr) << "the staking dialog has no road";
  EXPECT_EQ(after.settings, nullptr);
  EXPECT_EQ(after.picked, 0) << "the frame forgets the road picked on the map";
}
