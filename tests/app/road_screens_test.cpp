// The road screens in the running program: a road entered element by element through the alignment list,
// the road settings, the alignment editor and its panels, saved to the project's design file, read back and
// staked; a chain taken from a line of the project; bad values and a taken name refused; and the curve
// calculator of the calculations menu.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "data/point_store.h"
#include "landxml/alignment.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "landxml/road_elements.h"
#include "linework/figures.h"
#include "map/ui/select_line_toolbar.h"
#include "map/view.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "roads/ui/element_panels.h"
#include "roads/ui/road_dialogs.h"
#include "roads/ui/road_texts.h"
#include "stakeout/ui/align_stake_dialog.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr char kDesign[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-01-01" time="00:00:00">
<Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Application name="Quenterlode" manufacturer="Zandrovelle Software, Inc." version="1.0"/>
<CgPoints name="Design"><CgPoint name="D1">900 900 10</CgPoint></CgPoints>
</LandXML>
)";

/// Sets a value of a panel's grid as the user types it (row from 0).
void SetValue(Screen& screen, int row, const QString& typed) {
  auto* values = screen.Dialog().findChild<CValueGrid*>();
  ASSERT_NE(values, nullptr) << screen.Name().toStdString();
  QAbstractItemModel* model = values->Grid()->model();
  model->setData(model->index(row, 1), typed, Qt::EditRole);
}
QString Value(Screen& screen, int row) {
  auto* values = screen.Dialog().findChild<CValueGrid*>();
  return values ? values->Value(row) : QString();
}

void TypeIntoPrompt(Screen& prompt, const QString& typed) {
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->clear();
  prompt.TypeHere(typed);
  prompt.Press(Qt::Key_Return);
}

/// The OK or Cancel of a panel that lays out its own bottom row, as the user presses it.
void Press(CKWDialog& dialog, int id) {
  for (CBtn* button : dialog.Body()->findChildren<CBtn*>())
    if (button->Id() == id && button->isVisible()) return button->click();
}

struct Joint {
  double n, e;
};
// From the Fresnel integrals (SciPy's scipy.special.fresnel): the ends of the line, the entry spiral, the
// curve and the exit spiral of the example road.
constexpr Joint kJoints[] = {
    {1100, 1000}, {1149.92193, 1002.08101}, {1242.00644, 1038.32792}, {1279.95226, 1070.83399}};

/// Types the example road's spiral, curve and spiral: spirals of 50 either side of a curve of 100 on a radius of
/// 200. The radius comes before the curve has a length, which the panel tells.
void TypeExampleSpiralCurveSpiral(Screen& screen) {
  SetValue(screen, CSCSEditor::kSpiralIn, "50");
  SetValue(screen, CSCSEditor::kSpiralOut, "50");
  SetValue(screen, CSCSEditor::kRadius, "200");
  SetValue(screen, CSCSEditor::kCurveLength, "100");
}

/// From the main menu to the curve calculator.
ScreenDriver& ToCurveEditor(ScreenDriver& driver) {
  return driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Curve Editor"); });
}

/// From the main menu to the settings of a new alignment named `name`.
ScreenDriver& ToNewAlignment(ScreenDriver& driver, const QString& name) {
  return driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Alignments"); })
      .Expect("CAlignmentDlg", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CPrompt", [name](Screen& prompt) { TypeIntoPrompt(prompt, name); });
}

/// Types the example curve: from the origin due north, turning through 90 degrees on a radius of 100.
void TypeExampleCurve(Screen& screen) {
  SetValue(screen, roads::kCurveRowStartNorthing, "0");
  SetValue(screen, roads::kCurveRowStartEasting, "0");
  SetValue(screen, roads::kCurveRowStartDir, "0");
  SetValue(screen, roads::kCurveRowDelta, "90");
  SetValue(screen, roads::kCurveRowRadius, "100");
}

std::vector<Pnt> Ends(const lx::AlignmentQV& alignment) {
  std::vector<Pnt> ends;
  if (const lx::CoordGeomQV* geometry = alignment.FirstCoordGeom())
    for (const auto& element : geometry->GeomList()) ends.push_back(element->PositionOf(element->getEnd()));
  return ends;
}

}  // namespace

TEST(RoadScreens, ARoadEnteredThroughTheScreensIsSavedReadBackWithItsJointsAndStakedAtOnce) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  QStringList stationColumn;
  std::vector<Pnt> before, after;
  QString lengthShown, scsEnd;
  Pnt staked;
  double stakedSide = 0;
  ScreenDriver driver;
  ToNewAlignment(driver, "Main")
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                screen.Type(app.Units().GetCoordinateLabel(0, 1, false, -1), "1000");
                screen.Type(app.Units().GetCoordinateLabel(1, 1, false, -1), "1000");
                screen.Type("Start station", "0+00");
                dynamic_cast<CAlignSettings&>(screen.Dialog()).OnCommand(CAlignSettings::kEditAlignment);
              })
      .Expect("CAlignEditor",
              [](Screen& screen) { dynamic_cast<CAlignEditor&>(screen.Dialog()).OnCommand(CAlignEditor::kAddLine); })
      .Expect("CLineEditor",
              [](Screen& screen) {
                SetValue(screen, CLineEditor::kDirection, "0");
                SetValue(screen, CLineEditor::kLength, "100");
                screen.Dialog().OkButton()->click();
              })
      .Expect("CAlignEditor",
              [](Screen& screen) {
                dynamic_cast<CAlignEditor&>(screen.Dialog()).OnCommand(CAlignEditor::kAddSpiralCurveSpiral);
              })
      .Expect("CSCSEditor",
              [&](Screen& screen) {
                TypeExampleSpiralCurveSpiral(screen);
                scsEnd = Value(screen, 16) + " " + Value(screen, 17);
                screen.Dialog().OkButton()->click();
              })
      .Expect("CPrompt", [](Screen& prompt) { prompt.Tap("OK"); })
      .Expect("CAlignEditor",
              [&](Screen& screen) {
                for (int row = 1; row <= screen.RowCount(); ++row) stationColumn << screen.Row(row).value(2);
                auto& edit = dynamic_cast<CAlignEditor&>(screen.Dialog());
                before = Ends(*edit.Edit().Alignment());  // the alignment itself is not touched yet
                edit.Edit().SetCurrent(0);
                edit.OnCommand(CAlignEditor::kEdit);
              })
      .Expect("CLineEditor",
              [](Screen& screen) {
                SetValue(screen, CLineEditor::kLength, "120");
                screen.Dialog().OkButton()->click();
              })
      .Expect("CAlignEditor", [](Screen& screen) { screen.Dialog().OkButton()->click(); })
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                lengthShown = screen.Read("Length");
                after = Ends(*dynamic_cast<CAlignSettings&>(screen.Dialog()).Road());
                screen.Dialog().ExtraButton()->click();
              })
      // Staked at once: 5 right of the middle of the curve, which runs from 170 to 270 now.
      .Expect("CAlignStakeDlg",
              [&](Screen& screen) {
                screen.Type("Station", "220");
                screen.Type("Offset", "5");
                auto& stake = dynamic_cast<CAlignStakeDlg&>(screen.Dialog());
                staked = stake.Values().stakePoint;
                stakedSide = stake.Values().side;
                Press(stake, IdCancel);
                app.GetFrame()->PostCommand(kCmdMainMenu);
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_EQ(stationColumn, (QStringList{"100.000", "150.000", "250.000", "300.000"}));
  EXPECT_TRUE(before.empty()) << "the editor works on a copy until OK";
  EXPECT_EQ(scsEnd.toStdString(), "1279.952m 1070.834m");
  EXPECT_EQ(lengthShown, "320.000m");
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(after[i].northing, kJoints[i].n + 20, 0.0005) << i;
    EXPECT_NEAR(after[i].easting, kJoints[i].e, 0.0005) << i;
  }

  // The design file holds the road; the program's own reader gives the same element ends to 1 mm.
  const QString file = home.filePath("Jobs/Site/design.xml");
  lx::LXDocQV document;
  document.InitDocument(0);
  lx::LandXML reader;
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  ASSERT_TRUE(reader.LoadBytes(bytes, document));
  const lx::AlignmentQV* road = document.FindAlignment("Main");
  ASSERT_NE(road, nullptr);
  const std::vector<Pnt> read = Ends(*road);
  ASSERT_EQ(read.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(read[i].northing, kJoints[i].n + 20, 0.001) << i;
    EXPECT_NEAR(read[i].easting, kJoints[i].e, 0.001) << i;
  }
  EXPECT_NEAR(road->getLength(), 320, 1e-6);

  // The staked point: the curve's middle lies on the line from its centre through the middle of its chord,
  // and 5 to the right of a clockwise curve is 5 nearer the centre.
  const Joint sc{kJoints[1].n + 20, kJoints[1].e}, cs{kJoints[2].n + 20, kJoints[2].e};
  const double chord = std::hypot(cs.n - sc.n, cs.e - sc.e);
  const double rise = std::sqrt(200.0 * 200.0 - chord * chord / 4);
  const Joint middle{(sc.n + cs.n) / 2, (sc.e + cs.e) / 2};
  // Clockwise: the centre lies to the right of the chord from SC to CS.
  const Joint centre{middle.n - rise * (cs.e - sc.e) / chord, middle.e + rise * (cs.n - sc.n) / chord};
  const double away = std::hypot(middle.n - centre.n, middle.e - centre.e);
  EXPECT_EQ(stakedSide, 1) << "right";
  EXPECT_NEAR(staked.northing, centre.n + 195 * (middle.n - centre.n) / away, 0.001);
  EXPECT_NEAR(staked.easting, centre.e + 195 * (middle.e - centre.e) / away, 0.001);
  // The road read back gives the staked point its station and offset again.
  double station = kUndefined, offset = kUndefined;
  ASSERT_EQ(road->StationOffsetOfPoint(&station, &offset, staked, 1), 1);
  EXPECT_NEAR(station, 220, 0.001);
  EXPECT_NEAR(offset, 5, 0.001);
  // Well-formed, as xmllint reads it, where the machine has it.
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  if (!xmllint.isEmpty()) {
    EXPECT_EQ(QProcess::execute(xmllint, {"--noout", file}), 0);
  }
}

// The example curve: from N 0, E 0, direction 0, clockwise, radius 100 and delta 90; every method shows
// the same curve, and OK offers the end point for storing.
TEST(RoadScreens, TheCurveCalculatorSolvesTheExampleByEveryMethodAndStoresItsEnd) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  QStringList figures;
  int methodsAgreeing = 0;
  bool storeOffered = false;
  ScreenDriver driver;
  ToCurveEditor(driver)
      .Expect("CCurveEditor",
              [&](Screen& screen) {
                TypeExampleCurve(screen);
                for (const int row : {roads::kCurveRowLength, roads::kCurveRowChord, roads::kCurveRowTangent,
                                      roads::kCurveRowCenterNorthing, roads::kCurveRowCenterEasting,
                                      roads::kCurveRowEndNorthing, roads::kCurveRowEndEasting})
                  figures << Value(screen, row);
                auto& panel = dynamic_cast<CCurveEditor&>(screen.Dialog());
                for (int method = 0; method < panel.Methods()->count(); ++method) {
                  panel.Methods()->setCurrentIndex(method);
                  emit panel.Methods()->activated(method);
                  if (Value(screen, roads::kCurveRowEndNorthing) == figures[5] &&
                      Value(screen, roads::kCurveRowEndEasting) == figures[6] &&
                      Value(screen, roads::kCurveRowLength) == figures[0])
                    ++methodsAgreeing;
                }
                screen.Dialog().OkButton()->click();
                screen.Dialog().CancelButton()->click();
              })
      .Expect("CDlgEditPnts",
              [&](Screen& screen) {
                storeOffered = true;
                screen.Dialog().CancelButton()->click();
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_EQ(figures, (QStringList{"157.080m", "141.421m", "100.000m", "0.000m", "100.000m", "100.000m", "100.000m"}));
  EXPECT_EQ(methodsAgreeing, 15);
  EXPECT_TRUE(storeOffered);
}

// The end point that the curve calculator offers is stored with its store-point record.
TEST(RoadScreens, TheCurveCalculatorsStoredEndGoesWithItsStorePointRecord) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  int pointsBefore = -1;
  QPointer<CKWDialog> editor;
  ScreenDriver driver;
  ToCurveEditor(driver)
      .Expect("CCurveEditor",
              [&](Screen& screen) {
                pointsBefore = app.GetPointStore().GetCount();
                editor = &screen.Dialog();
                TypeExampleCurve(screen);
                screen.Dialog().OkButton()->click();
              })
      .Expect("CDlgEditPnts",
              [&](Screen& screen) {
                screen.Tap("Store");
                // The panel stays open after a store; leaving it brings the main menu back.
                ASSERT_TRUE(editor);
                editor->CancelButton()->click();
              })
      .Expect("CMenu1Dlg", [&](Screen& screen) {
        EXPECT_EQ(app.GetPointStore().GetCount(), pointsBefore + 1);
        screen.Tap("Exit");
      });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray records = raw.readAll();
  EXPECT_TRUE(records.contains(",N 100.0000,E 100.0000,")) << "the end point has no store-point record:\n"
                                                           << records.toStdString();
}

// The road settings keep what the user did not type, and deleting the road from the alignment list leaves
// no screen holding it.
TEST(RoadScreens, TheRoadSettingsKeepWhatIsNotTypedAndADeletedRoadIsForgotten) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  double station = kUndefined, northing = kUndefined, easting = kUndefined, emptied = kUndefined;
  const lx::AlignmentQV* settingsRoad = nullptr;
  bool deleted = false;
  ScreenDriver driver;
  ToNewAlignment(driver, "Main")
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                const QString north = app.Units().GetCoordinateLabel(0, 1, false, -1);
                const QString east = app.Units().GetCoordinateLabel(1, 1, false, -1);
                screen.Type(north, "1000");
                screen.Type(east, "1000");
                screen.Type("Start station", "1+00");
                auto& settings = dynamic_cast<CAlignSettings&>(screen.Dialog());
                emptied = settings.Road()->getStaStart();
                screen.Type("Start station", "");
                station = settings.Road()->getStaStart();
                screen.Type(north, "2000");
                northing = settings.Road()->getStart()->getNorthing();
                easting = settings.Road()->getStart()->getEasting();
                screen.Dialog().OkButton()->click();
              })
      .Expect("CAlignmentDlg", [&](Screen& screen) {
        auto& list = dynamic_cast<CAlignmentDlg&>(screen.Dialog());
        ASSERT_NE(list.CurrentAlignment(), nullptr);
        driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
        list.OnCommand(CAlignmentDlg::kDelete);
        deleted = app.LandXml().FindAlignment("Main") == nullptr;
        if (auto* settings = app.GetFrame()->findChild<CAlignSettings*>()) settingsRoad = settings->Road();
        EXPECT_EQ(list.CurrentAlignment(), nullptr);
        driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Exit"); }).Expect("CPrompt", [](Screen& prompt) {
          prompt.Tap("Yes");
        });
        screen.Dialog().CancelButton()->click();
      });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  EXPECT_EQ(emptied, 100) << "typed in station form, 1+00 is 100";
  EXPECT_EQ(station, 100) << "an emptied field leaves the start station";
  EXPECT_EQ(northing, 2000);
  EXPECT_EQ(easting, 1000) << "typing the northing keeps the easting";
  EXPECT_TRUE(deleted);
  EXPECT_EQ(settingsRoad, nullptr) << "the road settings let go of the deleted road";
}

namespace {

/// A kerb line of the project: A, B due north, a quarter arc clockwise about its centre C to D, then E due
/// east; with the design file of the other road tests.
void MakeKerbSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(
      MakeDrawingSite(home, "design.xml", QByteArray(kDesign), "", InMetres, [](CQuenterlodeApp& maker) {
        CFigures& figures = maker.GetDocument().GetFigures();
        figures.SetActiveFigure(0);
        linear_info* figure = nullptr;
        const struct {
          const char* name;
          double n, e;
          LineworkCommand command;
        } vertices[] = {{"A", 1000, 1000, LineworkCommand::Straight},
                        {"B", 1100, 1000, LineworkCommand::Straight},
                        {"C", 1100, 1050, LineworkCommand::ArcByCentre},
                        {"D", 1150, 1050, LineworkCommand::Straight},
                        {"E", 1150, 1150, LineworkCommand::Straight}};
        for (const auto& v : vertices) {
          Pnt point;
          point.name = QString::fromLatin1(v.name);
          point.northing = v.n;
          point.easting = v.e;
          point.elevation = 10;
          ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
          figure = figures.AddPoint(point, v.command, nullptr, figure);
          ASSERT_NE(figure, nullptr);
        }
        ASSERT_EQ(figure->vertices.size(), 5u);
        ASSERT_EQ(std::next(figure->vertices.begin(), 2)->kind, static_cast<int>(SegmentKind::ArcShort));
      }));
}

}  // namespace

// A chain made from a line of the project runs through the line's points but not through its arc's centre,
// and the crew is told that the centre was left out.
TEST(RoadScreens, AChainTakenFromALineWithAnArcLeavesTheCentreOutAndSaysSo) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeKerbSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  QStringList names, stored, told;
  ScreenDriver driver;
  ToNewAlignment(driver, "Kerb")
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                screen.Type(app.Units().GetCoordinateLabel(0, 1, false, -1), "1000");
                screen.Type(app.Units().GetCoordinateLabel(1, 1, false, -1), "1000");
                dynamic_cast<CAlignSettings&>(screen.Dialog()).OnCommand(CAlignSettings::kEditAlignment);
              })
      .Expect("CAlignEditor",
              [](Screen& screen) { dynamic_cast<CAlignEditor&>(screen.Dialog()).OnCommand(CAlignEditor::kAddChain); })
      .Expect("CChainEditor", [&](Screen& screen) {
        CMainFrame& frame = *app.GetFrame();
        QLMView& view = frame.MapView();
        const auto origin = view.Model().Origin();
        view.FitCameraToBox(990 - origin[0], 1160 - origin[0], 990 - origin[1], 1160 - origin[1], 0, 0, 0);
        screen.Tap(CLoadStr(text::ChainPickLine));
        auto* bar = dynamic_cast<CSelectLineToolbar*>(frame.Bar(FrameBar::SelectLineToolbar));
        ASSERT_NE(bar, nullptr);
        TapMapAt(frame, 1000, 1050, 10);
        driver.Expect("CChainEditor", [](Screen&) {});  // shown again with the line's points
        driver.Expect("CPrompt", [&](Screen& prompt) {
          told << prompt.Message();
          prompt.Tap("OK");
        });
        bar->OnAccept();
        auto* chain = dynamic_cast<CChainEditor&>(screen.Dialog()).Grid();
        for (int row = 1; row <= chain->GetRowCount(); ++row) names << chain->GetItemText(row, 0);
        driver
            .Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); })  // no profile from the chain
            .Expect("CAlignEditor", [](Screen& editor) { editor.Dialog().OkButton()->click(); })
            .Expect("CAlignSettings",
                    [&](Screen& settings) {
                      const lx::AlignmentQV* road = dynamic_cast<CAlignSettings&>(settings.Dialog()).Road();
                      const lx::CoordGeomQV* geometry = road ? road->FirstCoordGeom() : nullptr;
                      if (geometry && geometry->GeomList().GetCount() == 1)
                        if (const auto* c = dynamic_cast<const lx::Chain*>(geometry->GeomList().GetAt(0)))
                          stored = c->names;
                      settings.Dialog().CancelButton()->click();
                    })
            .Expect("CAlignmentDlg", [](Screen& list) { list.Dialog().CancelButton()->click(); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Exit"); })
            .Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
        Press(screen.Dialog(), IdOk);
      });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  EXPECT_EQ(names, (QStringList{"A", "B", "D", "E"}));
  EXPECT_EQ(stored, names) << "the alignment's chain";
  EXPECT_EQ(told, QStringList{CLoadStr(text::ChainCentresLeftOut)});
}

namespace {

// A line of 100 due north from N 1000, E 1000, then a clockwise curve of radius 200 turning 30 degrees.
constexpr char kCurvedRoad[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-01-01" time="00:00:00">
<Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Application name="Quenterlode" manufacturer="Zandrovelle Software, Inc." version="1.0"/>
<Alignments name="Roads"><Alignment name="Main" staStart="0" length="204.719755">
<CoordGeom><Line><Start>1000 1000</Start><End>1100 1000</End></Line>
<Curve rot="cw" radius="200" length="104.719755"><Start>1100 1000</Start><Center>1100 1200</Center><End>1200 1026.794919</End></Curve>
</CoordGeom></Alignment></Alignments>
</LandXML>
)";

}  // namespace

// Values that give no element and a name already taken are each refused with their message, and the road
// is left as it was.
TEST(RoadScreens, BadValuesAndATakenNameAreRefusedAndChangeNothing) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", QByteArray(kCurvedRoad), "", InMetres));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  std::vector<Pnt> before, after;
  QStringList told;
  int alignments = 0;
  QPointer<CKWDialog> panel;
  const auto tell = [&](Screen& prompt) {
    told << prompt.Message();
    prompt.Tap("OK");
  };
  // The panel's OK acts once the script has returned: its message then comes, and the panel is left.
  const auto tellAndCancel = [&](Screen& prompt) {
    tell(prompt);
    if (panel) panel->CancelButton()->click();
  };
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Alignments"); })
      .Expect("CAlignmentDlg",
              [&](Screen& screen) {
                before = Ends(*app.LandXml().FindAlignment("Main"));
                screen.Tap("Open");
              })
      .Expect("CAlignSettings",
              [](Screen& screen) {
                dynamic_cast<CAlignSettings&>(screen.Dialog()).OnCommand(CAlignSettings::kEditAlignment);
              })
      .Expect("CAlignEditor",
              [](Screen& screen) {
                auto& editor = dynamic_cast<CAlignEditor&>(screen.Dialog());
                editor.Edit().SetCurrent(1);
                editor.OnCommand(CAlignEditor::kEdit);
              })
      // A radius of zero, by radius and length: OK refuses it.
      .Expect("CCurveEditor",
              [&](Screen& screen) {
                auto& panel = dynamic_cast<CCurveEditor&>(screen.Dialog());
                const int method = panel.Methods()->findData(static_cast<qlonglong>(
                    lx::kCurveStart | lx::kCurveRotation | lx::kCurveRadius | lx::kCurveLength | lx::kCurveDirStart));
                ASSERT_GE(method, 0);
                panel.Methods()->setCurrentIndex(method);
                emit panel.Methods()->activated(method);
                SetValue(screen, roads::kCurveRowRadius, "0");
                screen.Dialog().OkButton()->click();
                screen.Dialog().CancelButton()->click();
              })
      .Expect("CPrompt", tell)
      // A spiral longer than its curve allows: told as it is typed and again at OK.
      .Expect("CAlignEditor",
              [](Screen& screen) {
                dynamic_cast<CAlignEditor&>(screen.Dialog()).OnCommand(CAlignEditor::kAddSpiralCurveSpiral);
              })
      .Expect("CSCSEditor",
              [&](Screen& screen) {
                TypeExampleSpiralCurveSpiral(screen);
                SetValue(screen, CSCSEditor::kSpiralIn, "1000");
                panel = &screen.Dialog();
                screen.Dialog().OkButton()->click();
              })
      .Expect("CPrompt", [](Screen& prompt) { prompt.Tap("OK"); })
      .Expect("CPrompt", tell)
      .Expect("CPrompt", tellAndCancel)
      .Expect("CAlignEditor", [](Screen& screen) { screen.Dialog().OkButton()->click(); })
      .Expect("CAlignSettings",
              [&](Screen& screen) {
                after = Ends(*dynamic_cast<CAlignSettings&>(screen.Dialog()).Road());
                screen.Dialog().CancelButton()->click();
              })
      // A name that the group holds already: told, and asked again.
      .Expect("CAlignmentDlg", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CPrompt", [](Screen& prompt) { TypeIntoPrompt(prompt, "Main"); })
      .Expect("CPrompt",
              [&](Screen& prompt) {
                told << prompt.Message();
                prompt.Tap("OK");
              })
      .Expect("CPrompt",
              [&](Screen& prompt) {
                prompt.Tap("Cancel");
                for (const auto& group : *app.LandXml().GetAlignments())
                  alignments += group.value->GetAlignments()->GetCount();
                QMetaObject::invokeMethod(
                    qApp, [&app] { app.GetFrame()->findChild<CAlignmentDlg*>()->CancelButton()->click(); },
                    Qt::QueuedConnection);
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  // Each refusal told once, in whatever turn of the event loop its panel's OK was handled.
  QStringList expected{CLoadStr(text::CurveNotSolved), CLoadStr(text::ScsNotSolved), CLoadStr(text::ScsNotSolved),
                       CLoadStr(text::AlignmentTaken) + "Main."};
  told.sort();
  expected.sort();
  EXPECT_EQ(told.join("|").toStdString(), expected.join("|").toStdString());
  ASSERT_EQ(after.size(), before.size());
  ASSERT_EQ(before.size(), 2u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].northing, before[i].northing) << i;
    EXPECT_EQ(after[i].easting, before[i].easting) << i;
  }
  EXPECT_EQ(alignments, 1);
}
