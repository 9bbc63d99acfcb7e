// A drawing as the project's background in the running program: a layer hidden in the project file stays
// hidden through an opening and is written back so, and a point of the drawing tapped on the map is stored
// at the drawing's own coordinates.

#include "app/application.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/dxf_chain_store.h"
#include "app/main_frame.h"
#include "data/point_store.h"

#include "coordsys/geo_coord_sys.h"
#include "landxml/dxf_layers.h"
#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/ui/point_tool.h"
#include "map/ui/texts.h"
#include "map/view.h"
#include "platform/base/ini_file.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>

#include <malloc.h>

namespace {

// Layers A and B near northing 4,000,000: a point, an arc and a bulged polyline on A, a line on B.
constexpr char kPlan[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
    "0\nLAYER\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nLAYER\n2\nB\n70\n0\n62\n3\n6\nCONTINUOUS\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nPOINT\n8\nA\n10\n500123.4567\n20\n4000456.7891\n30\n12.3456\n"
    "0\nARC\n8\nA\n10\n500150\n20\n4000450\n30\n0\n40\n5\n50\n0\n51\n90\n"
    "0\nPOLYLINE\n8\nA\n66\n1\n70\n0\n0\nVERTEX\n8\nA\n10\n500100\n20\n4000430\n42\n0.5\n"
    "0\nVERTEX\n8\nA\n10\n500110\n20\n4000430\n0\nVERTEX\n8\nA\n10\n500120\n20\n4000435\n0\nSEQEND\n8\nA\n"
    "0\nLINE\n8\nB\n10\n500100\n20\n4000400\n30\n0\n11\n500140\n21\n4000400\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

/// The drawing's layers that the map shows, by name, with whether each is shown.
std::map<QString, bool> DrawingLayers(CMainFrame& frame) {
  std::map<QString, bool> layers;
  const scene::Scene& s = frame.MapView().Model().GetScene();
  const QLMModel& model = frame.MapView().Model();
  const scene::Key parent = s.FindSegment(s.PathOf(model.GetModelKey()) + "/lxdoc/DXF layers");
  for (scene::Key key : s.Subsegments(parent))
    if (const auto* layer = reinterpret_cast<const lx::DXFObjectQV*>(s.UserValue(key, 0)))
      layers[layer->getName()] = layer->isVisible();
  return layers;
}

/// The first marker under `segment`, in it or in a segment under it; kNoKey when there is none.
scene::Key FirstMarker(const scene::Scene& s, scene::Key segment) {
  for (scene::Key key : s.Contents(segment, scene::Filter::Parse("geometry")))
    if (s.TypeOf(key) == "marker") return key;
  for (scene::Key child : s.Subsegments(segment))
    if (const scene::Key key = FirstMarker(s, child); key != scene::kNoKey) return key;
  return scene::kNoKey;
}

}  // namespace

/// The point of a picked marker of a drawing layer.
MapObject PickDrawingMarker(MapObject layer, std::int64_t key);

TEST(DrawingBackground, AHiddenLayerStaysHiddenAndAPickedDrawingPointIsStoredAtItsCoordinates) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  const QString folder = home.filePath("Jobs/Site");
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "plan.dxf", kPlan, "1,B"));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  std::map<QString, bool> layers;
  int modeAfterTap = 0;
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                layers = DrawingLayers(*frame);
                QLMView& view = frame->MapView();
                const auto origin = view.Model().Origin();
                view.FitCameraToBox(500118 - origin[0], 500128 - origin[0], 4000452 - origin[1], 4000462 - origin[1], 0,
                                    0, 0);
                TapMapAt(*frame, 500123.4567, 4000456.7891, 12.3456);
                modeAfterTap = frame->GetFrameMode();
                auto* tool = dynamic_cast<CPointTool*>(frame->Bar(FrameBar::PointTool));
                ASSERT_NE(tool, nullptr);
                tool->OnCommand(CPointTool::kStoreAs);
                tool->OnCommand(CPointTool::kClose);
                screen.Tap("Exit");
              })
      .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_EQ(layers, (std::map<QString, bool>{{"A", true}, {"B", false}})) << "B is hidden as the project says";
  EXPECT_EQ(modeAfterTap, 5) << "the point tool shows the drawing's point";
  QFile raw(folder + "/Site.raw");
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(raw.readAll());
  EXPECT_TRUE(text.contains("N 4000456.7891,E 500123.4567,EL12.3456")) << text.toStdString();
  IniFile written;
  written.Load(folder + "/Site.ini");
  QString conf;
  for (int n = 0; n < 50; ++n)
    if (written.GetItemValue("LAYERS", QString::asprintf("File%02d", n)) == "plan.dxf")
      conf = written.GetItemValue("LAYERS", QString::asprintf("Conf%02d", n));
  EXPECT_EQ(conf, "1,B") << "still hidden at the next opening";
}

// A pick or a store of a drawing's item that comes once the program has ended (a second program object in
// the same process makes its own layers only as it starts) finds no layer: the ended one's map is gone.
TEST(DrawingBackground, APickAfterTheProgramEndedFindsNoLayerOfIt) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "plan.dxf", kPlan, "1"));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  MapObject layer = 0;
  std::int64_t item = 0;
  mallopt(M_PERTURB, 0xA5);
  {
    // On the heap, so that what it leaves is overwritten once it has gone.
    auto program = std::make_unique<CQuenterlodeApp>();
    CQuenterlodeApp& app = *program;
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
        .Expect("CMenu1Dlg", [&](Screen& screen) {
          CMainFrame* frame = app.GetFrame();
          ASSERT_NE(frame, nullptr);
          const scene::Scene& s = frame->MapView().Model().GetScene();
          const QLMModel& model = frame->MapView().Model();
          const scene::Key parent = s.FindSegment(s.PathOf(model.GetModelKey()) + "/lxdoc/DXF layers");
          for (scene::Key key : s.Subsegments(parent))
            if (const auto* drawn = reinterpret_cast<const lx::DXFObjectQV*>(s.UserValue(key, 0));
                drawn && drawn->getName() == "A") {
              layer = s.UserValue(key, 0);
              item = FirstMarker(s, drawn->DrawingSegment());
            }
          ASSERT_NE(layer, 0u);
          ASSERT_NE(item, scene::kNoKey);
          EXPECT_NE(PickDrawingMarker(layer, item), 0u) << "layer A is the program's while it runs";
          screen.Tap("Exit");
        });
    ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
    program.reset();
  }
  EXPECT_EQ(PickDrawingMarker(layer, item), 0u);
  EXPECT_EQ(BuildDrawingChain(layer, item), nullptr);
  EXPECT_EQ(StorePickedChain(layer, item), 0);
  mallopt(M_PERTURB, 0);
}

// The HeXML points of an imported LandXML file are stored each with its store-point record.
TEST(DrawingBackground, TheHeXmlPointsOfAnImportedDesignGoWithTheirStorePointRecords) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  QFile design(home.filePath("Jobs/design.xml"));
  ASSERT_TRUE(design.open(QIODevice::WriteOnly));
  design.write(R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter"
 angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<HexagonLandXML><Point uniqueID="u1"><PointCode code="TREE"/><Grid n="200.5" e="100.25" hghthO="10"/></Point>
<Point uniqueID="u2"><Grid n="1" e="2" hghthO="3"/></Point></HexagonLandXML></LandXML>
)");
  design.close();
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  int stored = -1;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import LandXML"); })
      .Expect("CBackGndMgrDlg", [](Screen&) {})
      .Expect(CLoadStr(text::BackgroundAddTitle),
              [](Screen& screen) {
                for (int row = 1; row <= screen.RowCount("Files"); ++row)
                  if (screen.Row(row, "Files").value(0) == "design.xml") screen.TapRow(row, "Files");
                screen.Tap("Open");
              })
      // The design is in metres, the project in feet.
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
      .Expect("CMenu1Dlg", [&](Screen& screen) {
        stored = app.GetPointStore().GetCount();
        screen.Tap("Exit");
      });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_EQ(stored, 2);
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray records = raw.readAll();
  EXPECT_EQ(records.count("\nSP,PN"), 2) << records.toStdString();
  EXPECT_TRUE(records.contains(",--TREE")) << records.toStdString();
}

// The whole project is what the background layers show: a hidden layer's line does not pull the view
// away from the drawing that is shown.
TEST(DrawingBackground, TheWholeProjectIsFittedToWhatTheLayersShow) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "plan.dxf", kPlan, "1,B"));
  std::array<double, 2> centre{};
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    frame->DocumentView().ZoomExtents();
    const QLMView& view = frame->MapView();
    const auto origin = view.Model().Origin();
    centre = {view.GetCamera().target.x + origin[0], view.GetCamera().target.y + origin[1]};
  });
  // Layer A lies between northings 4000427 and 4000457, the hidden line of B at 4000400.
  EXPECT_GT(centre[1], 4000438) << "the view is not pulled towards the hidden line";
  EXPECT_LT(centre[1], 4000446);
  EXPECT_NEAR(centre[0], (500100 + 500155) / 2.0, 2.0);
}
