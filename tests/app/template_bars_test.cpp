// The template bars in the running program: the data menu opens them over the map, a template file is placed
// turned onto a stored point as new points, and the main menu comes back when the bar closes.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_modes.h"
#include "app/main_frame.h"

#include "data/point_store.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "linework/figures.h"
#include "linework/ui/template_toolbars.h"
#include "platform/widgets/button.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

namespace {

/// Works the open bar once the file screen `browser` has gone: the bar reads the chosen file as the screen
/// closes, before the program next turns to its events, so the work is queued for then rather than waited
/// for. A bar without the template fails the test, and a bar still shown after the work is closed; either way
/// the main menu comes back and the program can end.
void WorkBarAfter(QObject& browser, std::function<void(CTemplateOpenToolbar&)> work) {
  QObject::connect(&browser, &QObject::destroyed, qApp, [work] {
    QMetaObject::invokeMethod(
        qApp,
        [work] {
          CMainFrame* frame = CQuenterlodeApp::Instance()->GetFrame();
          auto* bar = dynamic_cast<CTemplateOpenToolbar*>(frame->BarIfMade(FrameBar::TemplateOpenToolbar));
          if (!bar || !bar->isVisible() || bar->Template().IsEmpty()) {
            ADD_FAILURE() << "the open bar did not show the template";
            if (bar) bar->OnClose();
            return;
          }
          EXPECT_EQ(frame->GetFrameMode(), kModeTemplateOpen);
          work(*bar);
          if (frame->GetFrameMode() == kModeTemplateOpen) {
            ADD_FAILURE() << "the open bar is still shown after placing";
            bar->OnClose();
          }
        },
        Qt::QueuedConnection);
  });
}

}  // namespace

TEST(TemplateBars, ATemplateIsPlacedTurnedOntoAStoredPointAndTheMainMenuComesBack) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 2000, 3000, 50)}));
  QFile shed(home.filePath("Jobs/Site/shed.tpl"));
  ASSERT_TRUE(shed.open(QIODevice::WriteOnly));
  shed.write("Points_Start\n  Point,A,0,0,0,\n  Point,B,10,0,1,SHED\nPoints_End\n\nFigures_Start\nFigures_End\n\n");
  shed.close();
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Template"); })
      .Expect("CFileBrowseQV",
              [](Screen& screen) {
                for (int row = 1; row <= screen.RowCount("Files"); ++row)
                  if (screen.Row(row, "Files").value(0) == "shed.tpl") screen.TapRow(row, "Files");
                WorkBarAfter(screen.Dialog(), [](CTemplateOpenToolbar& bar) {
                  bar.PointField()->setText("2");
                  bar.PointField()->Commit();
                  bar.RotationField()->setText("30");
                  bar.RotationField()->Commit();
                  bar.Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                  bar.Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                });
                screen.Tap("Open");
              })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                EXPECT_EQ(app.GetFrame()->GetFrameMode(), kModeTopo) << "the bar gave its mode back";
                // B lay 10 north of the base A: turned 30 degrees clockwise about point 2, 1 higher.
                lx::CgPointQV* placed = nullptr;
                for (const char* name : {"3", "1001", "1000"})
                  if (!placed) placed = app.GetPointStore().FindPoint(name);
                // No early return: the menu must be left, or the program would show it again and again.
                EXPECT_NE(placed, nullptr);
                Pnt point;
                if (placed) placed->GetPnt(&point);
                EXPECT_NEAR(point.northing, 2000 + 10 * std::cos(M_PI / 6), 1e-4);
                EXPECT_NEAR(point.easting, 3000 + 10 * std::sin(M_PI / 6), 1e-4);
                EXPECT_NEAR(point.elevation, 51, 1e-9);
                EXPECT_EQ(point.description, "SHED");
                // With its store-point record.
                QFile raw(app.RawFile().GetPath());
                EXPECT_TRUE(raw.open(QIODevice::ReadOnly));
                EXPECT_TRUE(raw.readAll().contains("SP,PN" + point.name.toUtf8() + ",")) << "no record of the point";
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
}

TEST(TemplateBars, APlacedPointWhoseRecordTheRawFileRefusesIsNotStoredNorAreThoseAfterIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 2000, 3000, 50)}));
  QFile shed(home.filePath("Jobs/Site/shed.tpl"));
  ASSERT_TRUE(shed.open(QIODevice::WriteOnly));
  shed.write(
      "Points_Start\n  Point,A,0,0,0,\n  Point,B,10,0,1,SHED\n  Point,C,10,10,1,SHED\nPoints_End\n\n"
      "Figures_Start\n  Figure_Start\n    Node,B,Tangent\n    Node,C,Tangent\n  Figure_End\nFigures_End\n\n");
  shed.close();
  // A long raw file on a disk about to fill: the point table still takes its records, the raw file none.
  const QString rawPath = home.filePath("Jobs/Site/Site.raw");
  ASSERT_NO_FATAL_FAILURE(AppendToFile(rawPath, "--" + QByteArray(256 * 1024, '-') + "\n"));
  std::unique_ptr<DiskFullAfter> full;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Template"); })
      .Expect("CFileBrowseQV",
              [&](Screen& screen) {
                for (int row = 1; row <= screen.RowCount("Files"); ++row)
                  if (screen.Row(row, "Files").value(0) == "shed.tpl") screen.TapRow(row, "Files");
                WorkBarAfter(screen.Dialog(), [&](CTemplateOpenToolbar& bar) {
                  bar.PointField()->setText("2");
                  bar.PointField()->Commit();
                  bar.Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                  const qint64 before = QFileInfo(rawPath).size();
                  full = std::make_unique<DiskFullAfter>(rawPath, 4);
                  bar.Button(CTemplateOpenToolbar::kNext)->click();
                  QApplication::processEvents();
                  full.reset();
                  EXPECT_EQ(QFileInfo(rawPath).size(), before) << "nothing of the refused record";
                });
                screen.Tap("Open");
              })
      .Expect("CPrompt",
              [&](Screen& screen) {
                EXPECT_TRUE(screen.Message().contains(rawPath)) << screen.Message().toStdString();
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                EXPECT_EQ(app.GetPointStore().GetCount(), 2) << "no placed point without its record";
                EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 0) << "nor a figure through them";
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
  lx::CgPointsQV table;
  ASSERT_EQ(table.OpenTable(home.filePath("Jobs/Site/Site.dbf")), 1);
  ASSERT_EQ(table.LoadFromTable(), 1);
  EXPECT_EQ(table.getCount(), 2) << "the table's file agrees";
}
