// The coordinate-system screens as the menus open them, and the calculator's settings.

#include "app/coordsys_host.h"
#include "app/application.h"
#include "app/document.h"

#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// A program folder with the project "Site", reopened from the project menu at start.
void MakeSite(const QTemporaryDir& home) {
  {
    CQuenterlodeApp maker;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Jobs")));
    ASSERT_TRUE(maker.GetDocument().CreateProject(home.filePath("Jobs/Site")));
    maker.GetDocument().OnCloseDocument();
  }
  QFile settings(home.filePath("kelvorn.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write(QByteArray("[SETTINGS]\nStartTips=-1\nRecentProject=Site\nDataPath=") +
                 home.filePath("Jobs").toUtf8() + "\n");
}

}  // namespace

TEST(CoordSysHost, TheMenusOpenTheCalculatorTheSelectionAndTheLocalTransformation) {
  QTemporaryDir home;
  MakeSite(home);
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Geodetic Calculator"); })
      .Expect("CGeoCalcSelectDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CGeoCalcDlg", [](Screen& screen) { screen.Tap("Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinate System"); })
      .Expect("CGeoSelectDlg", [](Screen& screen) { screen.Tap("Cancel"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Localization"); })
      .Expect("CLTParamScreen", [](Screen& screen) { screen.Tap("Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  {
    CQuenterlodeApp app;
    ASSERT_TRUE(app.InitInstance());
    QApplication::exec();
    app.ExitInstance();
  }
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();
}

TEST(CoordSysHost, CalculatorSystemsThatDoNotLocateReadAsTheFallback) {
  QTemporaryDir home;
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  CCoordSysHost& host = app.CoordSys();
  for (const int side : {1, 2}) {
    EXPECT_EQ(host.GeoCalcHorz(side), "UTM83-11") << "empty";
    host.SetGeoCalcHorz(side, "NO-SUCH-SYSTEM");
    EXPECT_EQ(host.GeoCalcHorz(side), "UTM83-11");
    host.SetGeoCalcHorz(side, "LL84");
    host.SetGeoCalcVert(side, side == 1 ? "Ellipsoidal" : "egm96.byn");
  }
  EXPECT_EQ(app.Settings().geoCalcHorz1, "LL84");
  EXPECT_EQ(host.GeoCalcHorz(2), "LL84");
  EXPECT_EQ(app.Settings().geoCalcVert1, "Ellipsoidal");
  EXPECT_EQ(host.GeoCalcVert(2), "egm96.byn");
  qunsetenv("QUENTERLODE_HOME");
}
