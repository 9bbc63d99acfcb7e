// The coordinate-system screens as the menus open them, and the calculator's settings.

#include "app/coordsys_host.h"
#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_modes.h"
#include "app/main_frame.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/local_transformation.h"
#include "coordsys/texts.h"
#include "coordsys/ui/texts.h"
#include "landxml/cgpoint_qv.h"
#include "map/ui/map_widget.h"
#include "map/ui/select_point_toolbar.h"
#include "map/view.h"
#include "platform/base/ini_file.h"
#include "support/file_bytes.h"
#include "ui/edit.h"

#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Points 7 and 8 of the project "Site", half a unit apart.
std::vector<Pnt> SevenAndEight() {
  std::vector<Pnt> points;
  for (const auto& [name, easting] : {std::pair{"7", 500000.000}, std::pair{"8", 500000.500}}) {
    Pnt& point = points.emplace_back();
    point.name = name;
    point.northing = 10000000.000;
    point.easting = easting;
    point.elevation = 100;
  }
  return points;
}

/// Taps the frame's map where the point of northing 10000000 and `easting` lies, both points in the window.
void TapPairPoint(CMainFrame& frame, double easting) {
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  const double e0 = 500000.000 - origin[0], n0 = 10000000.000 - origin[1];
  view.FitCameraToBox(e0 - 0.25, e0 + 0.75, n0 - 0.4, n0 + 0.4, 0, 0, 0);
  TapMapAt(frame, easting, 10000000.000, 100);
}

}  // namespace

TEST(CoordSysHost, APairsPointIsPickedOnTheMapTypedOrListedInThePointBarAndCancelKeepsTheFields) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, SevenAndEight()));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  const auto bar = [&app] {
    return dynamic_cast<CSelectPointToolbar*>(app.GetFrame()->Bar(FrameBar::SelectPointToolbar));
  };
  const auto east = [](Screen& screen) { return screen.Read(CLoadStr(text::SourceEastLabel)); };
  std::vector<int> modes;
  QStringList easts, expected;
  bool hiddenWhilePicking = false;
  QString prompt, listed;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Localization"); })
      .Expect("CLTParamScreen", [](Screen& screen) { screen.Tap(CLoadStr(text::PointPairsButton)); })
      .Expect("CLTPairsDlg",
              [&](Screen& screen) {
                screen.Tap(CLoadStr(text::NewPairButton));
                modes.push_back(app.GetFrame()->GetFrameMode());
                screen.Tap(CLoadStr(text::PickFromMapButton));
                hiddenWhilePicking = true;
                for (const QWidget* window : QApplication::topLevelWidgets())
                  if (window->objectName() == "CLTPairsDlg" && window->isVisible()) hiddenWhilePicking = false;
                modes.push_back(app.GetFrame()->GetFrameMode());
                prompt = app.GetFrame()->MapView().StatusText();
                ASSERT_NE(bar(), nullptr);
                TapPairPoint(*app.GetFrame(), 500000.500);
                ASSERT_TRUE(bar()->SelectedPoint());
                EXPECT_EQ(bar()->SelectedPoint()->name, "8");
                bar()->OnAccept();
              })
      .Expect("CLTPairsDlg",
              [&](Screen& screen) {
                modes.push_back(app.GetFrame()->GetFrameMode());
                easts << east(screen);
                expected << app.Units().FormatDistance(500000.500) << app.Units().FormatDistance(500000.000)
                         << app.Units().FormatDistance(500000.000);
                screen.Tap(CLoadStr(text::PickFromMapButton));
                QTest::keyClicks(bar()->NameField(), "7");  // typed in the bar
                bar()->OnAccept();
              })
      .Expect("CLTPairsDlg",
              [&](Screen& screen) {
                easts << east(screen);
                screen.Tap(CLoadStr(text::PickFromMapButton));
                bar()->OnList();
                ASSERT_TRUE(bar()->SelectedPoint());
                listed = bar()->SelectedPoint()->name;
                bar()->OnCancel();
              })
      .Expect("CCgPointDBFDlg", [](Screen& screen) { UsePointFromList(screen, "8"); })
      .Expect("CLTPairsDlg",
              [&](Screen& screen) {
                modes.push_back(app.GetFrame()->GetFrameMode());
                easts << east(screen);
                screen.Tap("Cancel");
                screen.Tap("Close");
              })
      .Expect("CLTParamScreen", [](Screen& screen) { screen.Tap("Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
  EXPECT_TRUE(hiddenWhilePicking);
  EXPECT_EQ(prompt, CLoadStr(text::PickPairPoint));
  EXPECT_EQ(listed, "8") << "taken from the point list";
  ASSERT_EQ(modes.size(), 4u);
  EXPECT_EQ(modes[1], kModeSelectPoint);
  EXPECT_EQ(modes[2], modes[0]) << "the frame's mode comes back with the screen";
  EXPECT_EQ(modes[3], modes[0]);
  EXPECT_NE(expected[0], expected[1]);
  EXPECT_EQ(easts, expected) << "the cancelled pick changes nothing";
}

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
  RunProgram(home.path());
  driver.Finish();
}

TEST(CoordSysHost, TheStartNamesTheListedSystemsTheDictionariesLackAndDropsThemFromTheList) {
  QTemporaryDir home;
  MakeSite(home);
  ASSERT_NO_FATAL_FAILURE(
      AppendToFile(home.filePath("kelvorn.ini"),
                   "[COORDSYSLIST]\nCSListCount=5\nCSList00=UTM83-10\nCSList01=NOSUCH:9\nCSList02=utm83-10\n"
                   "CSList03=nosuch:9\nCSList04=LL84\n"));
  ScreenDriver driver;
  driver
      .Expect("CPrompt",
              [&](Screen& screen) {
                EXPECT_EQ(screen.Title(), "Coordinate Systems");
                const QString expected =
                    "These coordinate systems of your list are not in the dictionaries:\r\nNOSUCH:9\r\nnosuch:9\r\n"
                    "Restore the user coordinate systems from " +
                    home.path() + "/mapping/BackupUserCoordSys.csmap?";
                EXPECT_EQ(screen.Message(), expected) << "every missing entry once a line, in list order";
                screen.Tap("No");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  IniFile saved;
  ASSERT_EQ(saved.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
  QStringList list;
  for (int i = 0; i < saved.GetItemValue("COORDSYSLIST", "CSListCount").toInt(); ++i)
    list << saved.GetItemValue("COORDSYSLIST", QStringLiteral("CSList%1").arg(i, 2, 10, QChar('0')));
  EXPECT_EQ(list, (QStringList{"UTM83-10", "utm83-10", "LL84"})) << "the systems found stay, repeated or not";
}

// Both import items of the import and export menu open the layer manager with its add command.
TEST(MainMenu, TheLandXmlImportItemAddsALayerAsTheBackgroundImportDoes) {
  QTemporaryDir home;
  MakeSite(home);
  CQuenterlodeApp* running = nullptr;
  int imports = 0;
  const auto record = [&] {
    // The manager, once closed, brings the main menu back.
    running->Commands().RegisterCommand(kCmdImportBackground, [&] {
      ++imports;
      running->GetFrame()->PostCommand(kCmdMainMenu);
    });
  };
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                record();
                screen.Tap("Import LandXML");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import Background"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  {
    CQuenterlodeApp app;
    running = &app;
    ASSERT_TRUE(app.InitInstance());
    QApplication::exec();
    app.ExitInstance();
  }
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();
  EXPECT_EQ(imports, 2);
}

TEST(CoordSysHost, ConfirmingTheSelectionWritesTheSystemAndThenTheVerticalModelToTheRawFile) {
  QTemporaryDir home;
  MakeSite(home);
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinate System"); })
      .Expect("CGeoSelectDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  QString system, model;
  {
    CQuenterlodeApp app;
    ASSERT_TRUE(app.InitInstance());
    QApplication::exec();
    system = app.GetCoordSys();
    model = app.GetGeoidModel();
    app.ExitInstance();
  }
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();
  EXPECT_EQ(system, "UTM83-11") << "the default of a project without a system";
  // The "DatumVert" default "Ellipsoidal" is no entry of the list, whose first entry takes its place.
  const QString ellipsoidHeights = CLoadStr(text::NoGeoidEllipsoidHeights);
  EXPECT_EQ(model, ellipsoidHeights);
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(raw.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
  qsizetype cs = -1;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines[i].startsWith("CS,")) cs = i;
  ASSERT_GE(cs, 0) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[cs].startsWith("CS,CO3,ZG")) << lines[cs].toStdString();
  EXPECT_TRUE(lines[cs].endsWith(",ZNUTM83-11,DN")) << lines[cs].toStdString();
  ASSERT_LT(cs + 1, lines.size());
  EXPECT_TRUE(lines[cs + 1].startsWith("VA,PV3,")) << lines[cs + 1].toStdString();
  EXPECT_TRUE(lines[cs + 1].endsWith(",GN" + ellipsoidHeights)) << lines[cs + 1].toStdString();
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

TEST(CoordSysHost, ReopeningAProjectRestoresTheSiteCalibrationAndTheCoordinateSystem) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  CQuenterlodeDoc& document = app.GetDocument();
  const QString folder = home.filePath("Site");
  ASSERT_TRUE(document.CreateProject(folder));
  CSvPnts& store = app.GetPointStore();
  for (auto [name, easting] : {std::pair{"A", 5000.0}, std::pair{"B", 5100.0}}) {
    Pnt point;
    point.name = name;
    point.northing = 7000;
    point.easting = easting;
    point.elevation = 12;
    ASSERT_EQ(store.StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  }
  // What the selection and the two calibration screens write when the sources (2000, 1000, 10) and
  // (2100, 1000, 10) are typed for A and B.
  CTDSRaw& raw = app.RawFile();
  ASSERT_TRUE(raw.OpenRaw(1));
  EXPECT_EQ(raw.WriteCoordSysRecord("Universal Transverse Mercator, NAD83", "UTM83-11"), 1);
  for (auto [name, sourceNorthing] : {std::pair{"A", 2000.0}, std::pair{"B", 2100.0}}) {
    // As the pairs dialog hands them over: the stored point, and the source typed for it.
    ControlPair pair;
    ASSERT_EQ(store.GetPntByName(pair.controlPoint, name), 1);
    pair.measuredNorthing = sourceNorthing;
    pair.measuredEasting = 1000;
    pair.measuredElevation = 10;
    pair.useMode = kPairBoth;
    EXPECT_EQ(raw.WriteControlPair(pair), 1);
    EXPECT_EQ(raw.WriteLocalPoint(pair), 1);
  }
  LocalizationParams params;
  params.sourceNorthing = 2050;
  params.sourceEasting = 1000;
  params.targetNorthing = 7000;
  params.targetEasting = 5050;
  params.rotation = 90;
  params.verticalShift = 2;
  EXPECT_EQ(raw.WriteLocalizationParams(params), 1);
  EXPECT_EQ(raw.WriteVerticalAdjustment(params, "Ellipsoidal"), 1);
  raw.CloseRaw();
  document.OnCloseDocument();
  app.SurveyState().localization.SetIdentity();
  app.SetCoordSys({});

  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
  EXPECT_EQ(app.GetCoordSys(), "UTM83-11");
  EXPECT_EQ(app.GetGeoidModel(), "Ellipsoidal");
  CLTParamDlg& transformation = app.CoordSys().Transformation();
  EXPECT_EQ(transformation.Parameters(), params);
  ASSERT_EQ(transformation.Pairs().size(), 2u);
  transformation.UpdateResiduals();
  for (const structPntPairs& pair : transformation.Pairs()) {
    EXPECT_EQ(pair.use, kPairBoth) << pair.point.name.toStdString();
    EXPECT_EQ(pair.usable, 1) << pair.point.name.toStdString();
    EXPECT_NEAR(pair.horizontalResidual, 0, 1e-6) << pair.point.name.toStdString();
    EXPECT_NEAR(pair.verticalResidual, 0, 1e-6) << pair.point.name.toStdString();
  }
  double easting = 1000, northing = 2000, elevation = 10;
  transformation.TransformPoint(easting, northing, elevation);
  EXPECT_NEAR(northing, 7000, 1e-6);
  EXPECT_NEAR(easting, 5000, 1e-6);
  EXPECT_NEAR(elevation, 12, 1e-9);
  document.OnCloseDocument();
}
