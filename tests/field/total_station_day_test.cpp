// A field day on an empty program folder, worked through the real screens as a new user works them.

#include "app/application.h"
#include "app/texts.h"
#include "data/ui/coordinate_import_dialog.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Runs the program in this process on `home` until it closes; the driver works its screens.
void RunProgram(const QString& home) {
  qputenv("QUENTERLODE_HOME", home.toUtf8());
  CQuenterlodeApp app;
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
}

/// Chooses the entry of `value` in the list `name`, as a tap on it would.
void Choose(Screen& screen, const char* name, int value) {
  auto* combo = screen.Dialog().findChild<CComboEx*>(name);
  ASSERT_NE(combo, nullptr) << name;
  combo->SelectByData(value, true);
  emit combo->SelectionChanged(combo->currentIndex());
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

/// Taps through the main menu's Project entry to the import and export menu and on to `item`.
void OpenImportExport(ScreenDriver& driver, const QString& item) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [item](Screen& screen) { screen.Tap(item); });
}

void ExitProgram(ScreenDriver& driver) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); }).Expect("CPrompt", [](Screen& screen) {
    screen.Tap("Yes");
  });
}

}  // namespace

TEST(TotalStationDay, ANewJobTakesTheControlPointsWritesThemOutAndHasThemTheNextMorning) {
  QTemporaryDir home;
  const QString control = home.filePath("control.csv");
  {
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n3,1050.000,1080.000,101.250,CP\n");
  }

  ScreenDriver driver;
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CDlgStart", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CDlgNewProj",
              [](Screen& screen) {
                screen.Type("Project name", "Day");
                screen.Tap("OK");
              })
      .Expect("CPageSettingsMisc", [](Screen& screen) {
        Choose(screen, "distanceFamily", 1);
        screen.Tap("OK");
      });
  OpenImportExport(driver, "Import Coordinates");
  driver
      .Expect("Import Coordinates",
              [&](Screen& screen) {
                static_cast<CDlgImportXYZ&>(screen.Dialog()).SetFilePath(control);
                screen.Tap("Import");
              })
      .Expect("Import Coordinates", [](Screen& screen) {
        EXPECT_EQ(screen.Message(), "3 points were imported.");
        screen.Tap("OK");
      });
  OpenImportExport(driver, "Export Coordinates");
  driver.Expect("Export Coordinates", [](Screen& screen) { screen.Tap("Export"); })
      .Expect("Export Coordinates",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("points");
                screen.Tap("Save");
              })
      .Expect("Export Coordinates", [](Screen& screen) {
        EXPECT_EQ(screen.Message(), "3 points were exported.");
        screen.Tap("OK");
      });
  OpenImportExport(driver, "Export DXF");
  driver
      .Expect("Export DXF",
              [](Screen& screen) {
                screen.Check("Points", true);
                screen.Tap("Export");
              })
      .Expect("Export DXF",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("points");
                screen.Tap("Save");
              })
      .Expect("Export DXF", [](Screen& screen) { screen.Tap("OK"); });
  ExitProgram(driver);
  RunProgram(home.path());
  driver.Finish();

  const QString job = home.path() + "/Day/";
  EXPECT_EQ(ReadAll(job + "points.txt"),
            "1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n3,1050.000,1080.000,101.250,CP\n");

  const QByteArray drawing = ReadAll(job + "points.dxf");
  EXPECT_TRUE(drawing.contains("1080.0")) << "point 3's easting is drawn";
  EXPECT_TRUE(drawing.trimmed().endsWith("EOF")) << drawing.right(200).toStdString();

  // The next morning the job opens from the start menu with its points.
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Day"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinates"); })
      .Expect("CCgPointDBFDlg", [](Screen& screen) {
        ASSERT_EQ(screen.RowCount(), 3);
        const QStringList third = screen.Row(3);
        EXPECT_TRUE(third.contains("3")) << third.join('|').toStdString();
        EXPECT_TRUE(third.contains("CP")) << third.join('|').toStdString();
        screen.Tap("Close");
      });
  ExitProgram(driver);
  RunProgram(home.path());
  driver.Finish();
}
