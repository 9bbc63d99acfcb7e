// The project's LandXML document: the project's own group and its Project entry at the opening, the
// project's design file read and drawn with it, its layer written back, and what stays after the closing.

#include "app/application.h"
#include "app/document.h"

#include "coordsys/geo_coord_sys.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "map/model.h"
#include "platform/base/ini_file.h"
#include "support/file_bytes.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr const char* kDesign = R"(<LandXML>
<Units><Imperial linearUnit="USSurveyFoot" areaUnit="squareFoot" volumeUnit="cubicYard" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<CgPoints name="Design"><CgPoint name="D1">100 200 10</CgPoint><CgPoint name="7">1 2 3</CgPoint></CgPoints>
<Alignments name="Roads"><Alignment name="Main" staStart="0" length="100"><CoordGeom>
<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment></Alignments>
</LandXML>
)";

/// A project "Site" in a distance unit, with one stored point "7" and the design file as layer slot 3.
struct DesignProject {
  QTemporaryDir home;
  QString folder = home.filePath("Site");
  CQuenterlodeApp app;
  CQuenterlodeDoc& document = app.GetDocument();

  explicit DesignProject(int lengthUnit) {
    CGeoCoordSys().SetDictionaryFolder({});
    EXPECT_TRUE(document.CreateProject(folder));
    Pnt point;
    point.name = "7";
    point.northing = 5000;
    point.easting = 2000;
    point.elevation = 100;
    EXPECT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    document.OnCloseDocument();
    WriteFile(folder + "/design.xml", kDesign);
    IniFile ini;
    ini.Load(folder + "/Site.ini");
    ini.SetItemValue("SETTINGS", "LengthUnit", QString::number(lengthUnit));
    ini.SetItemValue("LAYERS", "File03", "design.xml");
    ini.SetItemValue("LAYERS", "Conf03", "Chains,");
    ini.SetItemValue("LAYERS", "File04", "photo.tif");
    ini.SetItemValue("LAYERS", "Conf04", "1");
    EXPECT_TRUE(ini.Save(folder + "/Site.ini"));
  }
};

}  // namespace

TEST(DesignDocument, TheProjectsGroupAndDesignFileComeWithTheOpeningAndTheLayersAreWrittenBack) {
  DesignProject project(4);  // the file is in US survey feet: no question
  ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
  lx::LXDocQV& design = project.app.LandXml();

  EXPECT_EQ(design.GetMainPointGroup(), project.document.PointGroup());
  ASSERT_EQ(design.project()->GetCount(), 1);
  EXPECT_EQ(design.project()->begin()->value->getName(), "Site");
  ASSERT_NE(design.FindAlignment("Main"), nullptr);
  ASSERT_NE(design.FindCgPoint("D1"), nullptr);
  EXPECT_DOUBLE_EQ(design.FindCgPoint("7")->getNorthing(), 5000) << "the project's own point comes first";
  EXPECT_EQ(project.document.GetLandXmlLayerFile(), project.folder + "/design.xml");
  EXPECT_EQ(project.app.StakeSurface(), "Point Database") << "the user surface is the active one";

  ASSERT_TRUE(project.document.SaveProjectIni());
  IniFile ini;
  ini.Load(project.folder + "/Site.ini");
  EXPECT_EQ(ini.GetItemValue("LAYERS", "File00"), "design.xml");
  EXPECT_EQ(ini.GetItemValue("LAYERS", "Conf00"), "Chains,");
  EXPECT_EQ(ini.GetItemValue("LAYERS", "File01"), "photo.tif") << "a layer nothing here shows is kept";
  EXPECT_EQ(ini.GetItemValue("LAYERS", "Conf01"), "1");

  project.document.OnCloseDocument();
  EXPECT_EQ(design.FindAlignment("Main"), nullptr);
  EXPECT_EQ(design.FindCgPoint("D1"), nullptr);
  EXPECT_EQ(design.GetMainPointGroup(), nullptr);
  ASSERT_NE(design.GetPointDatabaseSurface(), nullptr) << "the user surfaces stay";
  EXPECT_TRUE(project.app.StakeSurface().isEmpty()) << "no surface is active once the project is closed";
  ASSERT_NE(design.GetApplicationEntry(), nullptr);
  EXPECT_EQ(design.GetApplicationEntry()->getName(), "Quenterlode");
}

TEST(DesignDocument, ADesignFileInOtherUnitsIsShownOnlyWhenTheUserGoesOn) {
  // International feet differ from the file's US survey feet by 2 parts in a million: that is asked too.
  for (const auto& [unit, unitName] : {std::pair{1, "Metres"}, std::pair{2, "International feet"}})
    for (const bool goOn : {false, true}) {
      DesignProject project(unit);
      ScreenDriver driver;
      driver.Expect("CPrompt", [goOn, unitName](Screen& screen) {
        EXPECT_TRUE(screen.Message().contains("USSurveyFoot")) << screen.Message().toStdString();
        EXPECT_TRUE(screen.Message().contains(unitName)) << screen.Message().toStdString();
        screen.Tap(goOn ? "Yes" : "No");
      });
      ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
      driver.Finish();
      EXPECT_EQ(project.document.GetLandXmlLayerFile().isEmpty(), !goOn);
      EXPECT_EQ(project.app.LandXml().FindAlignment("Main") != nullptr, goOn)
          << "refused, the file's alignments go again, as when the background manager adds it";
      EXPECT_EQ(project.document.Layers().size(), 2u) << "the layer stays in the project either way";
      project.document.OnCloseDocument();
    }
}

TEST(DesignDocument, TheLineworkIsWrittenAsChainsOfTheProjectsSurface) {
  DesignProject project(4);
  ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
  lx::LXDocQV& design = project.app.LandXml();
  EXPECT_TRUE(static_cast<bool>(design.GetFigures()->writeChains)) << "the linework is attached at the opening";
  project.document.OnCloseDocument();
}

TEST(DesignDocument, TheDocumentsSegmentsAreBuiltInTheMapModelAndTheDesignIsDrawn) {
  scene::Scene scene;
  QLMModel model(scene, QLMModelSettings{});
  lx::LXDocQV design;
  design.SetGraphicsModel(&model, {255, 0, 1.0});
  design.InitDocument(0);
  const scene::Key lxdoc = scene.FindSubsegment(model.GetModelKey(), "lxdoc");
  ASSERT_NE(lxdoc, scene::kNoKey);
  for (const char* name :
       {"CgPoints Collection", "Surface Collection", "Alignment Collection", "Parcel Collections",
        "GradeModel Collection", "Roadway Collection", "DXF layers", "Figure Collections", "FigureGeometry"})
    EXPECT_NE(scene.FindSubsegment(lxdoc, name), scene::kNoKey) << name;
  EXPECT_EQ(design.GetAlignments()->segmentKey(), scene.FindSubsegment(lxdoc, "Alignment Collection"));
  EXPECT_TRUE(design.GetAlignments()->isVisible());

  design.InitDocument(0);
  ASSERT_EQ(design.GetSurfaces()->GetCount(), 1) << "one user surface group after a second full start";
  EXPECT_EQ(design.GetSurfaces()->begin()->value->GetSurfaces()->GetCount(), 1);

  lx::LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(kDesign, design));
  design.DrawDesign(10);
  const lx::AlignmentQV* main = design.FindAlignment("Main");
  ASSERT_NE(main->segmentKey(), 0);
  EXPECT_FALSE(scene.Contents(main->segmentKey(), scene::Filter::Parse("geometry")).empty());

  design.ClearContents();
  EXPECT_EQ(scene.FindSubsegment(design.GetAlignments()->segmentKey(), "Roads"), scene::kNoKey)
      << "the alignments' segments go with them";
  EXPECT_NE(scene.FindSubsegment(scene.FindSubsegment(model.GetModelKey(), "lxdoc"), "Surface Collection"),
            scene::kNoKey)
      << "the surfaces' segment stays";
}

TEST(DesignDocument, SavingRewritesTheProjectsDesignFileAfterAskingAndKeepsItsLayer) {
  DesignProject project(4);
  ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
  ScreenDriver driver;
  // The file names no program that wrote it: the user is asked whether to save under another name.
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("No"); });
  EXPECT_EQ(project.app.SaveLandXml({}, 1, 0, 0, 1, 1, 1), 1);
  driver.Finish();
  QFile saved(project.folder + "/design.xml");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray written = saved.readAll();
  EXPECT_TRUE(written.contains("<Alignment") && written.contains("name=\"Main\"")) << written.toStdString();
  EXPECT_TRUE(written.contains("<Application") && written.contains("Quenterlode"));
  EXPECT_TRUE(written.contains("<CgPoint") && written.contains("D1"));
  EXPECT_EQ(project.document.GetLandXmlLayerFile(), project.folder + "/design.xml");
  project.document.OnCloseDocument();
}

TEST(DesignDocument, SavingUnderANewNameChoosesTheFileUnderTheSavesTitleAndMakesItTheLayer) {
  DesignProject project(4);
  ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  driver.Expect("Save design file", [](Screen& screen) {
    screen.Type("Name", "kerbs");
    screen.Tap("Save");
  });
  EXPECT_EQ(project.app.SaveLandXml({}, 1, 0, 0, 1, 1, 1), 1);
  driver.Finish();
  EXPECT_EQ(project.document.GetLandXmlLayerFile(), project.folder + "/kerbs.xml") << "the extension added";
  QFile saved(project.folder + "/kerbs.xml");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("name=\"Main\""));
  project.document.OnCloseDocument();
}

TEST(DesignDocument, TheProjectsPointsAreWrittenAsTheSettingsSay) {
  DesignProject project(4);
  ASSERT_TRUE(project.document.OnOpenDocument(project.folder));
  project.app.Settings().prefixCode = true;
  const QString path = project.home.filePath("points.xml");
  EXPECT_EQ(project.app.SaveLandXml(path, 0, 1, 0, 0, 0, 0), 1);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray written = saved.readAll();
  EXPECT_TRUE(written.contains("name=\"NODESC7\"")) << written.toStdString();
  project.document.OnCloseDocument();
}
