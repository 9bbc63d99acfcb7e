// A field day on an empty program folder with the simulated total station, worked through the real screens as a
// new user works them: a new job takes its control and design, the crew sets up, measures a coded edge, stakes
// a listed point and the edge line, writes its files, and the next morning finds the job as it was left.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/texts.h"
#include "app/topo_toolbars.h"
#include "data/point_store.h"
#include "field/day_screens.h"
#include "field/day_station.h"
#include "field/end_day_on_failure.h"
#include "field/import_screens.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/document.h"
#include "landxml/dxf_layers.h"
#include "landxml/enumerations.h"
#include "linework/figures.h"
#include "map/model.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/map_widget.h"
#include "map/ui/texts.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/base/clock.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "simulator/total_station.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/program_site.h"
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
#include <QTreeWidget>

#include <cmath>

namespace {

/// Adds `file` of the program folder through the import and export menu's `item`: the layer manager opens
/// with its file screen, adds the file and closes again. `first` runs on the main menu before.
void AddBackgroundFile(ScreenDriver& driver, const QString& item, const QString& file,
                       const std::function<void()>& first = {}) {
  OpenImportExport(driver, item, first);
  driver.Expect("CBackGndMgrDlg", [](Screen&) {}).Expect(CLoadStr(text::BackgroundAddTitle), [file](Screen& screen) {
    for (int row = 1; row <= screen.RowCount("Files"); ++row)
      if (screen.Row(row, "Files").value(0) == file) screen.TapRow(row, "Files");
    screen.Tap("Open");
  });
}

/// The layer manager of the running program.
CBackGndMgrDlg& LayerManager() {
  auto* manager = CQuenterlodeApp::Instance()->GetFrame()->findChild<CBackGndMgrDlg*>();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

/// The main menu came back with the layer manager closed.
void ExpectLayerManagerClosed() { EXPECT_FALSE(LayerManager().isVisible()) << "the main menu stands over the manager"; }

/// Closes the layer manager as its Close button does, once the screen that opened it has settled.
void CloseLayerManagerLater() {
  QMetaObject::invokeMethod(
      &LayerManager(),
      [] {
        EXPECT_TRUE(LayerManager().isVisible());
        LayerManager().CloseManager();
      },
      Qt::QueuedConnection);
}

/// The labels of the layer manager's tree, depth first.
QStringList LayerLabels(CBackGndMgrDlg& manager) {
  QStringList labels;
  auto* tree = manager.findChild<QTreeWidget*>();
  if (!tree) return labels;
  std::function<void(QTreeWidgetItem*)> add = [&](QTreeWidgetItem* item) {
    labels << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) add(item->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) add(tree->topLevelItem(i));
  return labels;
}

void ExitProgram(ScreenDriver& driver) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); }).Expect("CPrompt", [](Screen& screen) {
    screen.Tap("Yes");
  });
}

/// The layers of the background drawing on the map.
QStringList DrawingLayers(CMainFrame& frame) {
  QStringList layers;
  const scene::Scene& s = frame.MapView().Model().GetScene();
  const QLMModel& model = frame.MapView().Model();
  const scene::Key parent = s.FindSegment(s.PathOf(model.GetModelKey()) + "/lxdoc/DXF layers");
  for (scene::Key key : s.Subsegments(parent))
    if (const auto* layer = reinterpret_cast<const lx::DXFObjectQV*>(s.UserValue(key, 0))) layers << layer->getName();
  return layers;
}

/// The names of a figure's vertices, in their order.
QString Vertices(const linear_info& figure) {
  QStringList names;
  for (const auto& vertex : figure.vertices) names << vertex.pnt.name;
  return names.join(u' ');
}

CT2DialogBar& InstrumentBar(CQuenterlodeApp& app) { return *app.GetFrame()->findChild<CT2DialogBar*>(); }
CStakeBar* StakeBar(CQuenterlodeApp& app) { return app.GetFrame()->findChild<CStakeBar*>(); }

// The design: point D1 and the centre line CL, in metres; the background: the kerb line on its own layer.
constexpr char kDesign[] =
    R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter"
 angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<CgPoints name="Design"><CgPoint name="D1">1040.000 1060.000 100.000</CgPoint></CgPoints>
<Alignments name="Roads"><Alignment name="CL" length="40" staStart="0"><CoordGeom>
<Line><Start>1000 1060</Start><End>1040 1060</End></Line></CoordGeom></Alignment></Alignments></LandXML>
)";
constexpr char kBackground[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
    "0\nLAYER\n2\nKERB\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nKERB\n10\n1045\n20\n1000\n30\n100\n11\n1045\n21\n1040\n31\n100\n"
    "0\nENDSEC\n0\nEOF\n";

/// Peg 101 is staked from the stake list; the prism held 5 mm off is measured and stored.
void StakeListedPoint(ScreenDriver& driver, CQuenterlodeApp& app, const std::function<void()>& aim) {
  driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Stake list"); }).Expect("CStakeListDlg", [](Screen& list) {
    ASSERT_EQ(list.RowCount(), 1) << "the imported peg waits in the list";
    EXPECT_EQ(list.Row(1).value(0), "101");
    list.TapRow(1);
    list.Tap("Stake");
  });
  app.Commands().RunCommand(CTopoToolbar3::kCmdStaking);
  QCoreApplication::processEvents();
  CStakeBar* stake = StakeBar(app);
  ASSERT_NE(stake, nullptr);
  EXPECT_EQ(stake->Guidance().m_designPnt.name, "101");
  stake->OnTimer();
  ASSERT_TRUE(stake->IsActive());
  aim();
  InstrumentBar(app).OnMeasure();
  ASSERT_TRUE(stake->Rows().canStore) << stake->Rows().values[0].toStdString();
  driver.Expect("CTextDlg", [](Screen& results) { results.Tap("Store"); })
      .Expect("Next point",
              [](Screen& prompt) {
                EXPECT_EQ(prompt.Message(), "Every point of the stake list is staked.");
                prompt.Tap("OK");
              })
      .Expect("CStakeListDlg", [](Screen& list) {
        ASSERT_EQ(list.RowCount(), 1);
        EXPECT_EQ(list.Row(1).value(0), "101");
        list.Dialog().close();
      });
  stake->OnStore();
}

/// The edge of pavement picked on the map is staked as a line; the prism held 2 cm east of it is stored.
void StakeEdgeLine(ScreenDriver& driver, CQuenterlodeApp& app, const std::function<void()>& aim) {
  driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Stake a line"); });
  app.Commands().RunCommand(CTopoToolbar3::kCmdStaking);
  CMainFrame& frame = *app.GetFrame();
  const auto origin = frame.MapView().Model().Origin();
  frame.MapView().FitCameraToBox(1050 - origin[0] - 20, 1050 - origin[0] + 20, 1010 - origin[1] - 20,
                                 1010 - origin[1] + 20, 0, 0, 0);
  driver.Expect("CStkLineDlg", [](Screen& line) {
    line.Tap(CLoadStr(text::StakeLineTitle));
    line.Tap(CLoadStr(text::StakeLineButton));
  });
  ASSERT_NO_FATAL_FAILURE(TapMapAt(frame, 1050, 1005, 100));
  QCoreApplication::processEvents();
  CStakeBar* stake = StakeBar(app);
  ASSERT_NE(stake, nullptr);
  ASSERT_EQ(stake->Kind(), StakeKind::Line);
  stake->OnTimer();
  aim();
  InstrumentBar(app).OnMeasure();
  EXPECT_NEAR(stake->Guidance().m_distance, 0.02, 1e-3) << "the offset from the edge";
  ASSERT_TRUE(stake->Rows().canStore);
  driver.Expect("Line stake", [](Screen& results) { results.Tap("Store"); });
  stake->OnStore();
}

}  // namespace

TEST(TotalStationDay, ANewJobIsSurveyedAndStakedAndTheNextMorningHasAllItsWork) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("control.csv"),
                                    "1,1000.000,1000.000,100.000,CP\n"
                                    "2,1100.000,1000.000,100.000,CP\n"
                                    "10,1200.000,1200.000,102.000,CP\n"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("pegs.csv"), "101,1030.000,1040.000,100.000,PEG\n"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("design.xml"), kDesign));
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("background.dxf"), kBackground));

  // The instrument over point 1, and prisms 1.5 over the ground: three along the edge of pavement east of it,
  // one 5 mm off peg 101 and one 2 cm east of the edge between its first two points.
  simulator::Site site = SiteOverPointOne();
  for (const simulator::Vector& ground :
       {simulator::Vector{1050, 1000, 100}, simulator::Vector{1050, 1010, 100}, simulator::Vector{1050, 1020, 100},
        simulator::Vector{1040.003, 1029.996, 100}, simulator::Vector{1050.02, 1005, 100}})
    site.prisms.push_back({"prism", {ground.e, ground.n, ground.h + 1.5}, {}});
  simulator::TotalStation station(site);
  ASSERT_NO_FATAL_FAILURE(PutOnPort1(station));

  const EndDayOnFailure endOnFailure;
  ScreenDriver driver;
  StartNewMetricProject(driver, "Day");
  // The control points come in as control, the peg as a point to stake.
  ImportCoordinates(driver, home.filePath("control.csv"), lx::kRoleControl, "3 points were imported.");
  ImportCoordinates(driver, home.filePath("pegs.csv"), lx::kRoleDesign, "1 points were imported.");
  AddBackgroundFile(driver, "Import LandXML", "design.xml");
  AddBackgroundFile(driver, "Import Background", "background.dxf", ExpectLayerManagerClosed);
  // Both files are layers of the manager, which the data menu opens; closing it brings the main menu back.
  driver
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                ExpectLayerManagerClosed();
                screen.Tap("Data");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Map Layers"); })
      .Expect("CBackGndMgrDlg", [](Screen&) {
        const QStringList layers = LayerLabels(LayerManager());
        EXPECT_TRUE(layers.contains("design.xml")) << layers.join('|').toStdString();
        EXPECT_TRUE(layers.contains("background.dxf")) << layers.join('|').toStdString();
        EXPECT_TRUE(layers.contains("KERB")) << layers.join('|').toStdString();
        CloseLayerManagerLater();
      });
  // Connecting: the total station kind, a new profile for the simulated instrument on port 1.
  ConnectSimulatedInstrument(driver, [] { ExpectLayerManagerClosed(); });
  // Setting up over point 1 on point 2, then three side shots along the edge of pavement, drawn as a line.
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    CQuenterlodeApp* app = CQuenterlodeApp::Instance();
    ASSERT_EQ(app->GetT2()->isConnected, 1);
    CT2DialogBar& bar = InstrumentBar(*app);
    // The setup screen is filled in and closed before the backsight is measured.
    app->GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    station.Aim(0, M_PI / 2);
    bar.OnMeasure();
    EXPECT_EQ(app->GetSurveyController()->currentSetup.IsComplete(1), 1);
    bar.SetMeasureMode(kMeasureSideShot);
    for (std::size_t prism = 1; prism <= 3; ++prism) {
      AimAt(station, site, prism);
      bar.OnMeasure();
    }
    const linear_info* edge = app->GetDocument().GetFigures().GetFirstFigure();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Vertices(*edge), "20 21 22");
    screen.Tap("Project");
  });
  ExpectSetupOnPointOne(driver);
  driver
      .Expect("Store Point",
              [](Screen& screen) {
                screen.Type("Description", "EP");
                screen.Type("Target height", "1.5");
                screen.Type("Name", "20");
                screen.Tap("Line");
                screen.Tap("Store");
              })
      .Expect("Store Point",
              [](Screen& screen) {
                EXPECT_EQ(screen.Read("Name"), "21");
                EXPECT_EQ(screen.Read("Description"), "EP");
                screen.Tap("Store");
              })
      .Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  // The points as an ASCII file and a drawing.
  ExportPoints(driver, "7 points were exported.");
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
  // Staking the peg and the edge, and the cut sheet of the day.
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
    ASSERT_NO_FATAL_FAILURE(StakeListedPoint(driver, app, [&] { AimAt(station, site, 4); }));
    ASSERT_NO_FATAL_FAILURE(StakeEdgeLine(driver, app, [&] { AimAt(station, site, 5); }));
    // The cut sheet of the design and staked points: peg 101 as designed, and where the prism stood.
    QStringList cuts;
    WriteCutSheet(driver, app, "Points: design and staked coordinates", "cuts", cuts);
    EXPECT_EQ(cuts, (QStringList{"101", "PEG", "0.005", "0.000", "1040.000", "1030.000", "100.000", "1040.0030",
                                 "1029.9960", "100.0000"}));
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screen.Tap("Exit");
  });
  RunProgram(home.path());
  driver.Finish();
  station.Stop();
  PortMap::Shared().Set(1, {});
  Clock::SetSpeed(1);

  // The edge points are the simulator's true ground points.
  const QString job = home.path() + "/Day/";
  EXPECT_EQ(ReadFile(job + "points.txt").toStdString(),
            "1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n10,1200.000,1200.000,102.000,CP\n"
            "20,1000.000,1050.000,100.000,EP\n21,1010.000,1050.000,100.000,EP\n22,1020.000,1050.000,100.000,EP\n"
            "101,1030.000,1040.000,100.000,PEG\n");
  const QByteArray drawing = ReadFile(job + "points.dxf");
  EXPECT_TRUE(drawing.contains("1200.0")) << "point 10's easting is drawn";
  EXPECT_TRUE(drawing.trimmed().endsWith("EOF")) << drawing.right(200).toStdString();

  // The next morning the job opens from the start menu with its points, its edge, its design and background,
  // and the stake records of the day.
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Day"); })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                const linear_info* edge = app.GetDocument().GetFigures().GetFirstFigure();
                ASSERT_NE(edge, nullptr);
                EXPECT_EQ(Vertices(*edge), "20 21 22");
                EXPECT_EQ(edge->feature ? edge->feature->code : QString(), "EP");
                EXPECT_NE(app.LandXml().FindAlignment("CL"), nullptr);
                EXPECT_NE(app.LandXml().FindCgPoint("D1"), nullptr);
                EXPECT_TRUE(DrawingLayers(*app.GetFrame()).contains("KERB"));
                const lx::CgPointQV* peg = app.GetPointStore().FindPoint("101");
                ASSERT_NE(peg, nullptr);
                EXPECT_EQ(peg->getRole(), lx::kRoleStaked);
                screen.Tap("Data");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinates"); })
      .Expect("CCgPointDBFDlg", [](Screen& screen) {
        QStringList names;
        for (int row = 1; row <= screen.RowCount(); ++row) names << screen.Row(row).value(0);
        EXPECT_EQ(names, (QStringList{"1", "2", "10", "20", "21", "22", "101"}));
        // Point 21: N 1010, E 1050, the prism's 101.5 less its height.
        const QStringList measured = screen.Row(5);
        EXPECT_EQ(measured.mid(1, 3), (QStringList{"1010.000m", "1050.000m", "100.000m"}))
            << measured.join('|').toStdString();
        screen.Tap("Close");
      });
  ExitProgram(driver);
  RunProgram(home.path());
  driver.Finish();

  const QString raw = QString::fromUtf8(ReadFile(job + "Day.raw"));
  EXPECT_TRUE(raw.contains("DE,PN101,N 1030.000,E 1040.000,EL100.000")) << raw.toStdString();
  EXPECT_EQ(raw.count("SK,OP1,"), 2) << "the peg's and the edge's stake shots";
}
