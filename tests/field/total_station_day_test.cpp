// A field day on an empty program folder with the simulated total station, worked through the real screens as a
// new user works them.

#include "app/application.h"
#include "app/main_frame.h"
#include "app/texts.h"
#include "data/ui/coordinate_import_dialog.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "platform/base/clock.h"
#include "simulator/total_station.h"
#include "support/screen_driver.h"
#include "support/simulated_job.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>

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

TEST(TotalStationDay, ANewJobTakesControlConnectsSetsUpMeasuresWritesItsFilesAndHasThemTheNextMorning) {
  QTemporaryDir home;
  const QString control = home.filePath("control.csv");
  {
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n10,1200.000,1200.000,102.000,CP\n");
  }

  // The instrument over point 1 and a prism 1.5 over the ground 50 east of it, on the simulator's clock.
  simulator::Site site = SiteOverPointOne();
  site.prisms.push_back({"20", {1050, 1000, 101.5}, {}});
  simulator::TotalStation station(site);
  ASSERT_TRUE(station.OpenTerminal());
  PortMap::Shared().Set(1, station.TerminalPath());
  Clock::SetSpeed(10);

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
  // Connecting: the total station kind, a new profile for the simulated instrument on port 1.
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Instrument"); })
      .Expect("CInstProfDlg",
              [](Screen& screen) {
                screen.Dialog().findChild<QRadioButton*>("kind2")->click();
                screen.Dialog().findChild<QAbstractButton*>("button1190")->click();
                T2* t2 = CQuenterlodeApp::Instance()->GetT2();
                ASSERT_EQ(t2->SelectModel(0x10001, 1), 1);
                t2->CurrentProfile().instrumentPort.Port = 1;
                screen.Tap("Connect");
              })
      .Expect("New Profile",
              [](Screen& prompt) {
                prompt.TypeHere("Simulator");
                prompt.Press(Qt::Key_Return);
              })
      .Expect("CT2LevelDlg", [](Screen& screen) { screen.Tap("OK"); });
  // Setting up over point 1 on point 2, then a coded side shot to the prism east of it.
  driver
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CQuenterlodeApp* app = CQuenterlodeApp::Instance();
                ASSERT_EQ(app->GetT2()->isConnected, 1);
                auto* bar = app->GetFrame()->findChild<CT2DialogBar*>();
                ASSERT_NE(bar, nullptr);
                app->GetSurveyController()->RunSetup(0);
                station.Aim(0, M_PI / 2);
                bar->OnMeasure();
                EXPECT_EQ(app->GetSurveyController()->currentSetup.IsComplete(1), 1);
                station.Aim(M_PI / 2, M_PI / 2);
                bar->SetMeasureMode(kMeasureSideShot);
                bar->OnMeasure();
                screen.Tap("Exit");
              })
      .Expect("COrientateSetupDlg",
              [](Screen& screen) {
                screen.Type("Occupied point", "1");
                screen.Type("Instrument height", "1.5");
                screen.Type("Backsight point", "2");
                screen.Tap("OK");
              })
      .Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); })
      .Expect("Store Point",
              [](Screen& screen) {
                screen.Type("Description", "EP");
                screen.Type("Target height", "1.5");
                screen.Type("Name", "20");
                screen.Tap("Store");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
  station.Stop();
  PortMap::Shared().Set(1, {});
  Clock::SetSpeed(1);

  const QString job = home.path() + "/Day/";
  EXPECT_EQ(ReadAll(job + "points.txt"),
            "1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n10,1200.000,1200.000,102.000,CP\n");

  const QByteArray drawing = ReadAll(job + "points.dxf");
  EXPECT_TRUE(drawing.contains("1200.0")) << "point 10's easting is drawn";
  EXPECT_TRUE(drawing.trimmed().endsWith("EOF")) << drawing.right(200).toStdString();

  // The next morning the job opens from the start menu with its points.
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Day"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinates"); })
      .Expect("CCgPointDBFDlg", [](Screen& screen) {
        ASSERT_EQ(screen.RowCount(), 4);
        const QStringList measured = screen.Row(4);
        EXPECT_TRUE(measured.contains("20")) << measured.join('|').toStdString();
        EXPECT_TRUE(measured.contains("EP")) << measured.join('|').toStdString();
        // The simulator's true ground point: N 1000, E 1050, the prism's 101.5 less its height.
        EXPECT_EQ(measured.mid(1, 3), (QStringList{"1000.000m", "1050.000m", "100.000m"}))
            << measured.join('|').toStdString();
        screen.Tap("Close");
      });
  ExitProgram(driver);
  RunProgram(home.path());
  driver.Finish();
}
