// The project's linework in the program: coded points stored in a linework mode join the active figure,
// draw it on the map, are written to the figure table and come back when the project is opened again.

#include "app/linework_host.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"

#include "coordsys/geo_coord_sys.h"
#include "data/point_store.h"
#include "data/texts.h"
#include "landxml/document.h"
#include "landxml/fstream.h"
#include "linework/figure_table.h"
#include "linework/figures.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

std::string Vertices(const linear_info* figure) {
  QStringList names;
  for (const auto& vertex : figure->vertices) names << vertex.pnt.name;
  return names.join(u' ').toStdString();
}

class ProjectLinework : public ::testing::Test {
 protected:
  void SetUp() override {
    CGeoCoordSys().SetDictionaryFolder({});
    folder = home.filePath("Site");
    ASSERT_TRUE(app.GetDocument().CreateProject(folder));
    // The project's own library, read at the next opening.
    QFile library(folder + "/Site_automap.csv");
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write(kAutomapHeader);
    library.write("FENCE,Fence,,,,,,,,,,1,FENCES,,3,,1\nTREE,Tree\n");
    library.close();
    Reopen();
  }
  void TearDown() override { app.GetDocument().OnCloseDocument(); }

  void Reopen() {
    app.GetDocument().OnCloseDocument();
    linework().AttachMap(&frame.MapView());
    ASSERT_TRUE(app.GetDocument().OnOpenDocument(folder + "/"));
  }
  void Store(const QString& name, double n, double e, const QString& code) {
    Pnt point = Record(name, n, e, 10);
    point.description = code;
    ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1) << name.toStdString();
    app.Hosts().AddToActiveFigure(point, app.Hosts().GetLineworkMode());
  }
  CLineworkHost& linework() { return app.Linework(); }
  CFigures& figures() { return app.GetDocument().GetFigures(); }

  QTemporaryDir home;
  CQuenterlodeApp app;
  CMainFrame frame;
  QString folder;
};

TEST_F(ProjectLinework, ACodedFigureIsDrawnWrittenAsAChainAndComesBackAtTheNextOpening) {
  app.Hosts().SetTopoDescription("FENCE");
  app.Hosts().SetLineworkMode(LineworkMode::Straight);
  Store("1", 1000, 1000, "FENCE");
  Store("2", 1000, 1010, "FENCE");
  Store("3", 1010, 1010, "FENCE");
  Store("4", 1010, 1000, "FENCE");
  linear_info* figure = figures().GetActiveFigure();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(app.SurveyState().currentFigureId, figure->id);
  EXPECT_EQ(figure->feature->code, "FENCE");
  figures().CloseFigure(figure);
  ASSERT_EQ(Vertices(figure), "1 2 3 4 1");
  // Every segment is on the map, in the code's layer under the map model.
  scene::Scene& scene = frame.MapView().GetScene();
  for (const auto& vertex : figure->vertices) {
    if (!vertex.next()) break;
    EXPECT_NE(vertex.segmentKey, 0) << vertex.pnt.name.toStdString();
    EXPECT_TRUE(scene.Exists(vertex.segmentKey)) << vertex.pnt.name.toStdString();
  }

  lx::LXDocQV document;
  linework().AttachLandXml(document);
  lx::FStream out(home.filePath("out.xml"));
  document.GetFigures()->toXml(out);
  EXPECT_NE(out.contents().indexOf("<Chain name=\"FENCE1\" desc=\"FENCE\" code=\"FENCE\""), -1)
      << out.contents().toStdString();
  EXPECT_NE(out.contents().indexOf(">1 2 3 4 1</Chain>"), -1);

  Reopen();
  EXPECT_EQ(figures().Table().RecCount(), 5);
  ASSERT_EQ(figures().GetFigureCount(), 1);
  linear_info* back = figures().GetFirstFigure();
  EXPECT_EQ(Vertices(back), "1 2 3 4 1");
  EXPECT_EQ(back->feature->code, "FENCE");
  EXPECT_EQ(figures().GetActiveFigure(), back) << "the survey state's figure is the active one again";
  EXPECT_TRUE(scene.Exists(back->firstVertex()->segmentKey)) << "drawn again at the opening";
}

TEST_F(ProjectLinework, AReversedFigureStaysTheCurrentOneWhenTheProjectIsOpenedAgain) {
  app.Hosts().SetTopoDescription("FENCE");
  app.Hosts().SetLineworkMode(LineworkMode::Straight);
  for (const char* name : {"1", "2", "3", "4"}) Store(name, 1000, 1000 + 10 * (name[0] - '0'), "FENCE");
  linear_info* figure = figures().GetActiveFigure();
  ASSERT_NE(figure, nullptr);
  const int before = figure->id;
  figures().ReverseFigure(figure, nullptr);
  ASSERT_NE(figure->id, before) << "a listed figure is reversed under a new id";
  EXPECT_EQ(app.SurveyState().currentFigureId, figure->id) << "before any further point is stored";
  Reopen();
  ASSERT_NE(figures().GetActiveFigure(), nullptr);
  EXPECT_EQ(Vertices(figures().GetActiveFigure()), "4 3 2 1");
  // The next point goes on from the reversed figure's new end.
  Store("5", 1000, 990, "FENCE");
  EXPECT_EQ(figures().GetFigureCount(), 1);
  EXPECT_EQ(Vertices(figures().GetActiveFigure()), "4 3 2 1 5");
}

TEST_F(ProjectLinework, DeletingOrRenamingAStoredPointChangesItsFigure) {
  app.Hosts().SetTopoDescription("FENCE");
  app.Hosts().SetLineworkMode(LineworkMode::Straight);
  for (const char* name : {"A", "B", "C", "D"}) Store(name, 1000 + name[0], 1000, "FENCE");
  CSvPnts& store = app.GetPointStore();
  ASSERT_EQ(store.RenamePoint("D", "E"), 1);
  ASSERT_EQ(store.DeletePoint(store.FindPoint("B"), false), 1);
  std::vector<std::string> left;
  for (linear_info* f = figures().GetFirstFigure(); f; f = figures().GetNextFigure(f))
    if (f->vertexCount() > 1) left.push_back(Vertices(f));
  EXPECT_EQ(left, std::vector<std::string>{"C E"});
  Reopen();
  left.clear();
  for (linear_info* f = figures().GetFirstFigure(); f; f = figures().GetNextFigure(f))
    if (f->vertexCount() > 1) left.push_back(Vertices(f));
  EXPECT_EQ(left, std::vector<std::string>{"C E"});
}

TEST_F(ProjectLinework, TheModeAndTheLibraryDecideWhatAStoredPointJoins) {
  // No linework mode: the point joins nothing.
  Store("1", 1000, 1000, "FENCE");
  EXPECT_EQ(figures().GetFigureCount(), 0);
  // A three-point arc lasts for one point, and an arc's middle vertex allows no further arc.
  app.Hosts().SetLineworkMode(LineworkMode::Straight);
  Store("2", 1000, 1010, "");
  app.Hosts().SetLineworkMode(LineworkMode::Arc);
  Store("3", 1005, 1015, "");
  EXPECT_TRUE(app.Hosts().ActiveFigureEndsInArc());
  EXPECT_EQ(app.Hosts().GetLineworkMode(), LineworkMode::Straight);
  EXPECT_EQ(figures().GetActiveFigure()->feature, app.GetDocument().GetFeatureLibrary().noCodeFeature)
      << "an empty description takes the no-code entry";

  EXPECT_TRUE(app.Hosts().IsFeatureShown("FENCE"));
  EXPECT_TRUE(app.Hosts().IsFeatureShown("UNKNOWN"));
  app.GetDocument().GetFeatureLibrary().Features().FindFeatureNotDefault("TREE")->layerVisible = 0;
  EXPECT_FALSE(app.Hosts().IsFeatureShown("TREE"));
  EXPECT_EQ(app.Hosts().FeatureCodes(), (QStringList{"FENCE", "TREE"}));
}

TEST_F(ProjectLinework, TheCodePickerIsTheLibrarysListAndItsCodeBecomesTheTopoDescription) {
  ScreenDriver driver;
  driver.Expect("CDlgAutomapList", [](Screen& screen) {
    EXPECT_EQ(screen.RowCount(), 2);
    screen.TapRow(2);
    screen.Tap("OK");
  });
  QString code = "FENCE";
  int zone = -1;
  EXPECT_TRUE(app.Hosts().PickFeatureCode(code, zone));
  driver.Finish();
  EXPECT_EQ(code, "TREE");
  EXPECT_EQ(zone, 0);
  EXPECT_EQ(app.Hosts().TopoDescription(), "TREE");
}

}  // namespace

// The point store tells, through the figure files' point helper, why it refused the name of an imported point.
TEST(ImportedPoints, AnImportedPointWhoseNameTheStoreRefusesIsToldWhy) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [](CQuenterlodeApp& app) {
        ASSERT_NE(app.GetSurveyController(), nullptr);
        app.GetSurveyController()->nextPointName = QString(40, '7');  // longer than a name may be
        Pnt imported = Record("", 5, 5, 5);
        EXPECT_EQ(app.GetPointStore().StoreImportedPoint(imported), 0);
        EXPECT_EQ(app.GetPointStore().GetCount(), 0);
      },
      [](ScreenDriver& driver) {
        driver.Expect("CPrompt", [](Screen& screen) {
          EXPECT_TRUE(screen.Message().startsWith(CLoadStr(text::PointError5))) << screen.Message().toStdString();
          screen.Tap("OK");
        });
      }));
}
