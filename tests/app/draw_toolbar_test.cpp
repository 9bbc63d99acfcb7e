// The drawing toolbar in the running program: the main menu's Draw opens it, a building is drawn by typed
// distances and directions from a stored point, its steps are undone and drawn again, and the points, raw
// records and figure are what the crew drew.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_modes.h"
#include "app/main_frame.h"

#include "data/point_store.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "linework/figures.h"
#include "linework/ui/draw_toolbar.h"
#include "linework/ui/template_toolbars.h"
#include "platform/widgets/button.h"
#include "support/file_bytes.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

void Enter(CEditEx* field, const QString& text) {
  field->setText(text);
  field->Commit();
}

/// Works the drawing toolbar once the main menu `menu` has gone: the menu opens the bar before it goes, so the
/// work is queued for the program's next turn to its events rather than waited for. A bar that did not show
/// fails the test; a bar still shown after the work closes, which brings the main menu back and lets the
/// program end.
void WorkBarAfter(QObject& menu, std::function<void(CDrawToolbar&, CQuenterlodeApp&)> work) {
  QObject::connect(&menu, &QObject::destroyed, qApp, [work] {
    QMetaObject::invokeMethod(
        qApp,
        [work] {
          CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
          CMainFrame* frame = app.GetFrame();
          auto* bar = dynamic_cast<CDrawToolbar*>(frame->BarIfMade(FrameBar::DrawToolbar));
          if (!bar || !bar->isVisible() || frame->GetFrameMode() != kModeDraw) {
            ADD_FAILURE() << "the drawing toolbar did not show";
            return frame->PostCommand(kCmdMainMenu);
          }
          work(*bar, app);
          if (frame->GetFrameMode() == kModeDraw) bar->OnCommand(CDrawToolbar::kClose);
        },
        Qt::QueuedConnection);
  });
}

/// Runs `work` once the menu or file screen `screen` has gone and the program turns to its events again.
void WorkAfter(QObject& screen, std::function<void(CQuenterlodeApp&)> work) {
  QObject::connect(&screen, &QObject::destroyed, qApp, [work] {
    QMetaObject::invokeMethod(
        qApp, [work] { work(*CQuenterlodeApp::Instance()); }, Qt::QueuedConnection);
  });
}

/// The stored point that lies at the position, or none.
std::optional<Pnt> PointAt(CQuenterlodeApp& app, double n, double e) {
  Pnt found;
  for (int i = 1; i < 1100; ++i)
    if (app.GetPointStore().GetPntByName(found, QString::number(i)) == 1 && std::abs(found.northing - n) < 1e-6 &&
        std::abs(found.easting - e) < 1e-6)
      return found;
  return std::nullopt;
}

}  // namespace

TEST(DrawToolbar, ABuildingIsDrawnFromAStoredPointAndItsStepsAreUndoneAndDrawnAgain) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("50", 2000, 3000, 40)}));
  int figureVertices = 0;
  int placedFigures = 0;
  bool closed = false;
  std::vector<std::optional<Pnt>> corners;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                WorkBarAfter(screen.Dialog(), [&](CDrawToolbar& bar, CQuenterlodeApp& app) {
                  Enter(bar.StartField(), "1");
                  bar.SetMode(DrawMode::Line);
                  Enter(bar.DirectionField(), "90");
                  Enter(bar.DistanceField(), "10");
                  bar.OnCommand(CDrawToolbar::kStore);
                  const std::optional<Pnt> second = PointAt(app, 1000, 1010);
                  EXPECT_TRUE(second && second->name == "2");
                  EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 1);
                  bar.OnCommand(CDrawToolbar::kUndo);
                  EXPECT_FALSE(PointAt(app, 1000, 1010)) << "undo deleted point 2";
                  EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 0);
                  EXPECT_EQ(bar.StartField()->text(), "1");

                  // Six sides, one of them a quarter arc, back onto point 1.
                  const auto line = [&bar](const char* direction, const char* distance) {
                    bar.SetMode(DrawMode::Line);
                    Enter(bar.DirectionField(), direction);
                    Enter(bar.DistanceField(), distance);
                    bar.OnCommand(CDrawToolbar::kStore);
                  };
                  line("90", "10");
                  line("180", "6");
                  bar.SetMode(DrawMode::Arc);
                  Enter(bar.StartDirectionField(), "180");
                  Enter(bar.RadiusField(), "4");
                  Enter(bar.ArcValueField(), "90");
                  bar.OnCommand(CDrawToolbar::kClockwise);
                  bar.OnCommand(CDrawToolbar::kStore);
                  line("270", "6");
                  line("0", "5");
                  line("0", "5");  // onto point 1: the question is answered yes
                  bar.OnCommand(CDrawToolbar::kUndo);
                  bar.OnCommand(CDrawToolbar::kUndo);
                  EXPECT_FALSE(PointAt(app, 995, 1000)) << "the fifth side's point went with its undo";
                  EXPECT_TRUE(PointAt(app, 1000, 1000)) << "point 1 stays";
                  line("0", "5");
                  line("0", "5");
                  const CFigures& figures = app.GetDocument().GetFigures();
                  ASSERT_EQ(figures.GetFigureCount(), 1);
                  figureVertices = figures.GetFirstFigure()->vertexCount();
                  closed = figures.GetFirstFigure()->closed == 1;
                  for (const auto& [n, e] : std::vector<std::pair<double, double>>{
                           {1000, 1010}, {994, 1010}, {994, 1006}, {990, 1006}, {990, 1000}, {995, 1000}})
                    corners.push_back(PointAt(app, n, e));
                });
                screen.Tap("Draw");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })  // the end lies on point 1
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })  // and again, drawn again
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                EXPECT_EQ(CQuenterlodeApp::Instance()->GetFrame()->GetFrameMode(), kModeTopo)
                    << "the bar gave its mode back";
                screen.Tap("Data");
              })
      // The building saved as a template...
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                WorkAfter(screen.Dialog(), [](CQuenterlodeApp& app) {
                  auto* bar =
                      dynamic_cast<CTemplateSaveToolbar*>(app.GetFrame()->BarIfMade(FrameBar::TemplateSaveToolbar));
                  ASSERT_NE(bar, nullptr);
                  if (linear_info* building = app.GetDocument().GetFigures().GetFirstFigure())
                    bar->FigurePicked(*building);
                  bar->OnSave();
                  if (app.GetFrame()->GetFrameMode() == kModeTemplateSave) {
                    ADD_FAILURE() << "the save bar is still shown after saving";
                    bar->OnClose();
                  }
                });
                screen.Tap("Save Template");
              })
      .Expect("CFileBrowseQV",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("building");
                screen.Tap("Save");
              })
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_TRUE(screen.Message().contains("building.tpl")) << screen.Message().toStdString();
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      // ...and placed on point 50, turned by 30 degrees.
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Template"); })
      .Expect("CFileBrowseQV",
              [](Screen& screen) {
                for (int row = 1; row <= screen.RowCount("Files"); ++row)
                  if (screen.Row(row, "Files").value(0) == "building.tpl") screen.TapRow(row, "Files");
                WorkAfter(screen.Dialog(), [](CQuenterlodeApp& app) {
                  auto* bar =
                      dynamic_cast<CTemplateOpenToolbar*>(app.GetFrame()->BarIfMade(FrameBar::TemplateOpenToolbar));
                  ASSERT_NE(bar, nullptr);
                  bar->PointField()->setText("50");
                  bar->PointField()->Commit();
                  bar->RotationField()->setText("30");
                  bar->RotationField()->Commit();
                  bar->Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                  bar->Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                  if (app.GetFrame()->GetFrameMode() == kModeTemplateOpen) {
                    ADD_FAILURE() << "the open bar is still shown after placing";
                    bar->OnClose();
                  }
                });
                screen.Tap("Open");
              })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                // The corner 10 east of point 1, turned 30 degrees clockwise about point 50, 60 lower.
                const std::optional<Pnt> placed =
                    PointAt(app, 2000 + 10 * std::cos(M_PI * 120 / 180), 3000 + 10 * std::sin(M_PI * 120 / 180));
                EXPECT_TRUE(placed.has_value());
                if (placed) {
                  EXPECT_NEAR(placed->elevation, 40, 1e-9);
                }
                // The arc's centre, 6 south and 6 east of point 1, turned the same way.
                const double a = std::atan2(6.0, -6.0) + M_PI / 6, r = std::hypot(6.0, 6.0);
                EXPECT_TRUE(PointAt(app, 2000 + r * std::cos(a), 3000 + r * std::sin(a)));
                placedFigures = app.GetDocument().GetFigures().GetFigureCount();
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();

  EXPECT_EQ(figureVertices, 8) << "1, five corners, the arc's centre, and 1 again";
  EXPECT_EQ(placedFigures, 2) << "the building and its placed copy";
  EXPECT_TRUE(closed);
  for (const std::optional<Pnt>& corner : corners) EXPECT_TRUE(corner.has_value());
  const QString raw = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/Site.raw")));
  EXPECT_TRUE(raw.contains("OB,OP1,FP2,AZ90.00000,ZE90.00000,SD10.0000,--")) << raw.toStdString();
  EXPECT_GT(raw.indexOf("DP,PN2"), raw.indexOf("OB,OP1,FP2,")) << raw.toStdString();
  // One observation for each side stored, the two drawn again among them; one deletion for each point that an
  // undo took back, and none for point 1, on which the last side ends.
  EXPECT_EQ(raw.count("OB,OP"), 9) << raw.toStdString();
  EXPECT_EQ(raw.count("DP,PN"), 2) << raw.toStdString();
  EXPECT_EQ(raw.count(",FP1,"), 2) << "the last side, drawn twice";
}

TEST(DrawToolbar, EachDistanceOfAConnectedLaserMeterStoresASegment) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100)}));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    T2* driver = app.GetT2();
    ASSERT_NE(driver, nullptr);
    // A laser meter on the port, as connecting it leaves the driver.
    driver->SelectModel(0x20000002, 1);
    ASSERT_EQ(driver->IsRangefinderModel(), 1);
    app.SetInstrumentKind(kKindLaserMeter);
    driver->isConnected = 1;
    const std::optional<Pnt> first = PointAt(app, 1000, 1000);
    ASSERT_TRUE(first);
    ASSERT_TRUE(app.Commands().showDrawToolbar);
    app.Commands().showDrawToolbar(&*first, nullptr);
    auto* bar = dynamic_cast<CDrawToolbar*>(app.GetFrame()->BarIfMade(FrameBar::DrawToolbar));
    ASSERT_NE(bar, nullptr);
    bar->SetMode(DrawMode::Line);
    Enter(bar->DirectionField(), "90");
    // Ten in the project's unit, held by the driver in metres.
    driver->distoReading.distance = app.Units().ConvertDistance(10, units::kCurrentUnit, units::kMetre);
    emit driver->DistoReadingReady(0);
    QApplication::processEvents();
    const std::optional<Pnt> second = PointAt(app, 1000, 1010);
    EXPECT_TRUE(second.has_value()) << "the meter's distance stored the segment";
    EXPECT_EQ(bar->StartField()->text(), second ? second->name : QString());
    driver->isConnected = 0;
    bar->OnCommand(CDrawToolbar::kClose);
  });
  const QString raw = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/Site.raw")));
  EXPECT_TRUE(raw.contains("OB,OP1,FP2,AZ90.00000,ZE90.00000,SD10.0000,--")) << raw.toStdString();
}
