#include "map/ui/background_layers.h"
#include "landxml/alignment.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "linework/feature_list.h"
#include "map/background_image.h"
#include "map/model.h"
#include "map/texts.h"
#include "map/ui/texts.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/progress_window.h"
#include "support/design_on_map.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct ScriptedPrompt : IUserPrompt {
  std::vector<QString> told, asked;
  bool answer = true;
  void Tell(PromptKind, const QString& message, const QString&) override { told.push_back(message); }
  bool Ask(const QString& question, const QString&) override {
    asked.push_back(question);
    return answer;
  }
};

struct Host : IBackgroundHost {
  ScriptedPrompt prompt;
  QString folder;
  int unit = 1;
  std::vector<FEATURE_CONTROL*> features;
  FEATURE_CONTROL* fallback = nullptr;
  std::vector<Pnt> stored;
  int refuseAfter = -1;
  bool autoFlush = true;
  int saved = 0;
  int next = 1;

  IUserPrompt& Prompt() override { return prompt; }
  bool CheckFreeMemory(int) override { return true; }
  [[nodiscard]] QString ProjectFolder() const override { return folder; }
  [[nodiscard]] int DistanceUnit() const override { return unit; }
  [[nodiscard]] double FromMetres(double metres) const override {
    return unit >= 4 && unit <= 5 ? metres / (1200.0 / 3937.0) : unit >= 2 && unit <= 3 ? metres / 0.3048 : metres;
  }
  void RedrawMap() override {}
  void SaveProjectIni() override { ++saved; }
  [[nodiscard]] std::vector<FEATURE_CONTROL*> ProjectFeatures() const override { return features; }
  [[nodiscard]] FEATURE_CONTROL* DefaultFeature() const override { return fallback; }
  [[nodiscard]] std::vector<scene::Key> ViewSegments() const override { return {}; }
  [[nodiscard]] lx::GapClosingSettings GapSettings() const override { return {}; }
  void DrawDesign() override {}
  void SetAutoFlush(bool on) override { autoFlush = on; }
  [[nodiscard]] QString NextPointName() const override { return QString::number(next); }
  bool StorePoint(const Pnt& point) override {
    if (refuseAfter >= 0 && static_cast<int>(stored.size()) >= refuseAfter) return false;
    stored.push_back(point);
    return true;
  }
  void SetNextPointName(const QString& name, bool) override { next = name.toInt() + 1; }
};

struct Fixture : DesignOnMap {
  QTemporaryDir dir;
  Host host;
  std::unique_ptr<CBackGndLayers> layers;

  Fixture() {
    host.folder = dir.path() + "/";
    Restart();
  }
  void Restart() {
    layers = std::make_unique<CBackGndLayers>(host, model, document, *dxf);
    layers->BuildInitialTree();
  }
  QString Write(const QString& name, const QByteArray& contents) {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
  }
  [[nodiscard]] RecTree* Record(RecKind kind, const QString& label) const {
    for (const auto& r : layers->Records())
      if (r->kind == kind && r->label == label) return r.get();
    return nullptr;
  }
};

QByteArray Drawing(const char* layer1, const char* layer2, double northing = 4000000) {
  const QByteArray n = QByteArray::number(northing, 'f', 4);
  return QByteArray("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n") + layer1 + "\n62\n1\n0\nLAYER\n2\n" +
         layer2 +
         "\n62\n2\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n" +
         layer1 + "\n10\n500000\n20\n" + n + "\n11\n500010\n21\n" + n +
         "\n"
         "0\nPOINT\n8\n" +
         layer2 + "\n10\n500020.1234\n20\n" + n +
         "\n30\n7\n"
         "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

TEST(BackgroundLayers, ADrawingsLayersAreListedHiddenAndKeptInTheProjectFile) {
  Fixture f;
  const QString path = f.Write("plan.dxf", Drawing("A", "B"));
  f.layers->AddFile(path);
  ASSERT_TRUE(f.Record(RecKind::DxfFile, "plan.dxf"));
  RecTree* b = f.Record(RecKind::DxfLayer, "B");
  ASSERT_TRUE(b);
  f.layers->ToggleShown(b);
  EXPECT_FALSE(b->element->isVisible());
  EXPECT_EQ(f.Record(RecKind::DxfFile, "plan.dxf")->image, RecImage::Partly);
  // Entries: the project data first, then the drawing, stored by its name inside the project folder.
  EXPECT_EQ(f.layers->GetLayerFileName(0), "Database");
  EXPECT_EQ(f.layers->GetLayerFileName(1), "plan.dxf");
  EXPECT_EQ(f.layers->GetLayerConf(1), "1,B");
  EXPECT_EQ(f.layers->GetLayerFileName(2), "");
  const BackgroundExtents extents = f.layers->GetExtents();
  EXPECT_TRUE(extents.valid);
  EXPECT_NEAR(extents.bottom, 4000000, 1e-3);
  EXPECT_NEAR(extents.right, 500010, 1e-3);  // B is hidden.

  // The same path again is refused; in another letter case it is another file.
  f.layers->AddFile(path);
  EXPECT_EQ(f.host.prompt.told.back(), CLoadStr(text::BackgroundAlreadyLoaded));

  // Reopened: the stored name is found in the project folder and B is hidden again.
  Fixture g;
  g.Write("plan.dxf", Drawing("A", "B"));
  g.layers->LoadLayer("plan.dxf", "1,B");
  ASSERT_TRUE(g.Record(RecKind::DxfLayer, "B"));
  EXPECT_EQ(g.Record(RecKind::DxfLayer, "B")->shown, 0);
  EXPECT_FALSE(g.Record(RecKind::DxfLayer, "B")->element->isVisible());
  EXPECT_EQ(g.Record(RecKind::DxfLayer, "A")->shown, 1);
}

TEST(BackgroundLayers, TheExtentsHoldEachArcAndCircleAsDrawn) {
  // An arc of radius 10 over the north of its centre, bulging past its end points, and a circle east of it.
  Fixture f;
  f.layers->AddFile(f.Write("arcs.dxf",
                            "0\nSECTION\n2\nENTITIES\n"
                            "0\nARC\n8\nA\n10\n500000\n20\n4000000\n40\n10\n50\n80\n51\n100\n"
                            "0\nCIRCLE\n8\nA\n10\n500030\n20\n4000000\n40\n5\n"
                            "0\nENDSEC\n0\nEOF\n"));
  const BackgroundExtents extents = f.layers->GetExtents();
  ASSERT_TRUE(extents.valid);
  EXPECT_NEAR(extents.top, 4000010, 1e-3);
  EXPECT_NEAR(extents.bottom, 3999995, 1e-3);
  EXPECT_NEAR(extents.left, 500000 - 1.7365, 1e-3);
  EXPECT_NEAR(extents.right, 500035, 1e-3);
}

TEST(BackgroundLayers, TappingAFileAndItsLayersSetsTheirIcons) {
  Fixture f;
  f.layers->AddFile(f.Write("plan.dxf", Drawing("A", "B")));
  RecTree* file = f.Record(RecKind::DxfFile, "plan.dxf");
  f.layers->ToggleShown(f.Record(RecKind::DxfLayer, "A"));
  EXPECT_EQ(file->image, RecImage::Partly);
  EXPECT_EQ(file->shown, 1);
  f.layers->ToggleShown(file);  // Partly shown: every layer is hidden.
  EXPECT_EQ(file->image, RecImage::Hidden);
  EXPECT_EQ(file->shown, 0);
  EXPECT_EQ(f.layers->GetLayerConf(1), "1,A,B");
  f.layers->ToggleShown(file);
  EXPECT_EQ(file->image, RecImage::Shown);
  f.layers->ToggleShown(f.Record(RecKind::DxfGroup, CLoadStr(text::BackgroundDxfGroup)));
  EXPECT_EQ(file->image, RecImage::Shown);
  EXPECT_FALSE(f.layers->GetExtents().valid == 0);
}

TEST(BackgroundLayers, AFailedDrawingLeavesTheEarlierOnesAsTheyWere) {
  Fixture f;
  f.layers->AddFile(f.Write("plan.dxf", Drawing("A", "B")));
  QByteArray cut = Drawing("A", "C");
  cut.chop(8);
  f.layers->AddFile(f.Write("cut.dxf", cut));
  EXPECT_EQ(f.host.prompt.told.back(), CLoadStr(text::DxfNotRead));
  EXPECT_FALSE(f.Record(RecKind::DxfFile, "cut.dxf"));
  RecTree* a = f.Record(RecKind::DxfLayer, "A");
  ASSERT_TRUE(a);
  ASSERT_EQ(f.dxf->Lookup("A"), a->element);
  EXPECT_EQ(f.dxf->Layers().size(), 2u);
  f.layers->ToggleShown(a);
  EXPECT_FALSE(a->element->isVisible());
}

TEST(BackgroundLayers, StoredPathsResolveBelowTheProjectFolder) {
  Fixture f;
  FEATURE_CONTROL tree, kerb, fallback;
  tree.lineLayer = "VEG";
  tree.pointSegment = f.scene.CreateSegment("/trees");
  kerb.lineLayer = "ROADS";
  kerb.pointSegment = f.scene.CreateSegment("/kerbs");
  f.host.features = {&tree, &kerb};
  f.host.fallback = &fallback;
  f.Write("drawings/site.dxf", Drawing("X", "Y"));
  f.layers->LoadLayer("drawings\\site.dxf", "1");
  EXPECT_TRUE(f.Record(RecKind::DxfFile, "site.dxf"));
  EXPECT_EQ(f.layers->GetLayerFileName(1), "drawings/site.dxf");
  // The project data entry is a key, also when the project file put the folder before it.
  f.layers->LoadLayer(f.host.folder + "Database", "ROADS,veg");
  EXPECT_EQ(f.Record(RecKind::ProjectLayer, "ROADS")->shown, 0);
  EXPECT_EQ(f.Record(RecKind::ProjectLayer, "VEG")->shown, 1);  // Names are matched in their letter case.
  EXPECT_EQ(kerb.layerVisible, 0);
  EXPECT_EQ(f.layers->GetLayerConf(0), "ROADS");
}

TEST(BackgroundLayers, AFolderThatDiffersFromTheProjectFolderOnlyInCaseIsWrittenInFull) {
  Fixture f;
  f.host.folder = f.dir.path() + "/Job/";
  f.Write("Job/plan.dxf", Drawing("C", "D"));  // the project folder has a drawing of the same name
  const QString other = f.Write("job/plan.dxf", Drawing("A", "B"));
  f.layers->AddFile(other);
  const QString stored = f.layers->GetLayerFileName(1);
  EXPECT_EQ(stored, other);
  f.Restart();
  f.layers->LoadLayer(stored, f.layers->GetLayerConf(1));
  const RecTree* file = f.Record(RecKind::DxfFile, "plan.dxf");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->file, other);
  EXPECT_TRUE(f.Record(RecKind::DxfLayer, "A"));
  EXPECT_FALSE(f.Record(RecKind::DxfLayer, "C"));
}

TEST(BackgroundLayers, AHiddenProjectLayerHidesItsCodesFiguresWithTheirPoints) {
  Fixture f;
  FEATURE_CONTROL kerb, fence, fallback;
  kerb.lineLayer = "ROADS";
  kerb.pointSegment = f.scene.CreateSegment("/kerb points");
  kerb.figureSegment = f.scene.CreateSegment("/kerb figures");
  fence.lineLayer = "FENCES";
  fence.figureSegment = f.scene.CreateSegment("/fence figures");  // figures only, no point drawn
  f.host.features = {&kerb, &fence};
  f.host.fallback = &fallback;
  f.layers->LoadLayer(f.host.folder + "Database", "ROADS,FENCES");
  const auto lines = [&](FeatureKey segment) {
    return f.scene.AttributesOf(scene::Key(segment)).visible[static_cast<int>(scene::Kind::Lines)];
  };
  EXPECT_EQ(lines(kerb.pointSegment), false);
  EXPECT_EQ(lines(kerb.figureSegment), false) << "the kerbs' figures hide with their points";
  ASSERT_NE(f.Record(RecKind::ProjectLayer, "FENCES"), nullptr) << "a code drawn only by figures is a layer";
  EXPECT_EQ(lines(fence.figureSegment), false);
  f.layers->ToggleShown(f.Record(RecKind::ProjectLayer, "ROADS"));
  EXPECT_NE(lines(kerb.figureSegment), false);
  EXPECT_NE(lines(kerb.pointSegment), false);
  EXPECT_EQ(lines(fence.figureSegment), false);
}

TEST(BackgroundLayers, APictureIsPlacedByItsWorldFileInTheProjectUnit) {
  for (int unit : {1, 4}) {
    Fixture f;
    f.host.unit = unit;
    QImage picture(200, 100, QImage::Format_RGB888);
    picture.fill(Qt::green);
    picture.save(f.dir.filePath("aerial.jpg"));
    f.Write("aerial.JGW", "1\n0\n0\n-1\n1000\n2000\n");
    f.layers->AddFile(f.dir.filePath("aerial.jpg"));
    RecTree* image = f.Record(RecKind::Image, "aerial.jpg");
    ASSERT_TRUE(image) << unit;
    const double k = unit == 1 ? 1 : 3937.0 / 1200.0;
    EXPECT_NEAR(image->upperLeft.easting, 1000 * k, 1e-9);
    EXPECT_NEAR(image->upperLeft.northing, 2000 * k, 1e-9);
    EXPECT_NEAR(image->lowerRight.easting, 1200 * k, 1e-9);
    EXPECT_NEAR(image->lowerRight.northing, 1900 * k, 1e-9);
    EXPECT_EQ(image->pixels.size(), 200u * 100u * 3u);
    EXPECT_EQ(f.layers->GetLayerConf(1), "1,100");
    f.layers->ToggleShown(image);
    EXPECT_EQ(f.layers->GetLayerConf(1), "0,100");
    f.layers->AddFile(f.Write("second.jpg", QByteArray()));
    EXPECT_EQ(f.host.prompt.told.back(), CLoadStr(text::OneImage));
    const scene::Key texture = f.scene.FindSegment(f.scene.PathOf(f.model.GetModelKey()) + "/orthophoto/texture");
    scene::Filter images;
    images.types[static_cast<int>(scene::ItemType::Image)] = true;
    ASSERT_EQ(f.scene.Contents(texture, images).size(), 1u);
    EXPECT_TRUE(f.layers->Remove(image));
    EXPECT_FALSE(f.Record(RecKind::Image, "aerial.jpg"));
    EXPECT_TRUE(f.scene.Contents(texture, images).empty()) << "the removed picture's pixels go with it";
  }
  const struct {
    const char* world;
    const Text& message;
  } failures[] = {{nullptr, text::ImageNoWorldFile}, {"1 0 0 -1 1000", text::ImageBadWorldFile}};
  for (const auto& c : failures) {
    Fixture f;
    QImage(4, 4, QImage::Format_RGB888).save(f.dir.filePath("p.jpg"));
    if (c.world) f.Write("p.jgw", c.world);
    f.layers->AddFile(f.dir.filePath("p.jpg"));
    ASSERT_FALSE(f.host.prompt.told.empty());
    EXPECT_EQ(f.host.prompt.told.back(), CLoadStr(c.message));
    EXPECT_EQ(f.layers->GetImageCount(), 0);
  }
  Fixture broken;
  broken.Write("p.jgw", "1 0 0 -1 0 0");
  broken.layers->AddFile(broken.Write("p.jpg", "not a picture"));
  EXPECT_EQ(broken.host.prompt.told.back(), CLoadStr(text::ImageNotLoaded));
}

TEST(BackgroundLayers, APictureLoadsBehindItsProgressWindow) {
  Fixture f;
  QImage(40, 20, QImage::Format_RGB888).save(f.dir.filePath("aerial.jpg"));
  f.Write("aerial.jgw", "1\n0\n0\n-1\n1000\n2000\n");
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<CProgressWnd*>(window); progress && progress->isVisible())
        shownTitle = progress->windowTitle();
  });
  f.layers->AddFile(f.dir.filePath("aerial.jpg"));
  EXPECT_TRUE(f.Record(RecKind::Image, "aerial.jpg"));
  EXPECT_EQ(shownTitle, CLoadStr(text::ImageLoading));

  // The texts of the two steps, after the picture's name.
  struct Steps : IProgress {
    void SetText(const QString& text) override { texts << text; }
    void SetFraction(double) override {}
    bool IsCancelled() const override { return false; }
    QStringList texts;
  } steps;
  GeoImage image;
  ASSERT_EQ(LoadGeoImage(f.dir.filePath("aerial.jpg"), "jgw", 1.0, image, &steps), GeoImageError::None);
  EXPECT_EQ(steps.texts, QStringList({"aerial.jpg: reading", "aerial.jpg: preparing"}));
}

TEST(BackgroundLayers, TheLandXmlFileAsksAboutItsUnitsAndStoresItsPointsOnce) {
  const QByteArray file = R"(<LandXML><Units><Imperial linearUnit="USSurveyFoot"/></Units>
    <Alignments name="R"><Alignment name="New" staStart="0"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line>
    </CoordGeom></Alignment></Alignments>
    <HexagonLandXML><Point uniqueID="u1"><PointCode code="TREE"/><Grid n="200.5" e="100.25" hghthO="10"/></Point>
    <Point uniqueID="u2"><Grid n="1" e="2" hghthO="3"/></Point></HexagonLandXML></LandXML>)";
  const struct {
    int unit;
    bool asks;
  } units[] = {{1, true}, {2, true}, {4, false}, {5, false}};
  for (const auto& c : units) {
    Fixture f;
    f.host.unit = c.unit;
    f.layers->AddFile(f.Write("design.xml", file));
    EXPECT_EQ(f.host.prompt.asked.size(), c.asks ? 1u : 0u) << c.unit;
    EXPECT_TRUE(f.Record(RecKind::LandXmlFile, "design.xml")) << c.unit;
  }

  Fixture f;
  f.host.prompt.answer = false;
  lx::LandXML before;
  ASSERT_TRUE(before.LoadBytes(R"(<LandXML><Alignments name="R"><Alignment name="Old" staStart="0"><CoordGeom>
    <Line><Start>0 0</Start><End>5 0</End></Line></CoordGeom></Alignment></Alignments></LandXML>)",
                               f.document));
  f.layers->AddFile(f.Write("design.xml", file));
  EXPECT_FALSE(f.Record(RecKind::LandXmlFile, "design.xml"));
  ASSERT_EQ(f.document.GetAlignments()->GetAlignmentCount(), 1);
  EXPECT_TRUE(f.document.FindAlignment("Old"));

  Fixture g;
  g.host.unit = 4;
  g.layers->AddFile(g.Write("design.xml", file));
  ASSERT_EQ(g.host.stored.size(), 2u);
  EXPECT_EQ(g.host.stored[0].description, "TREE");
  EXPECT_EQ(g.host.stored[0].easting, 100.25);
  EXPECT_EQ(g.host.stored[0].northing, 200.5);
  EXPECT_EQ(g.host.stored[1].name, "2");
  EXPECT_TRUE(g.host.autoFlush);
  g.layers->ToggleShown(g.Record(RecKind::LandXmlCollection, "Chains"));
  EXPECT_EQ(g.layers->GetLayerConf(1), "Chains");
  g.layers->ReloadLandXmlLayer(g.dir.filePath("saved.xml"));
  EXPECT_EQ(g.host.stored.size(), 2u);  // Registering again stores nothing.
  EXPECT_TRUE(g.Record(RecKind::LandXmlFile, "saved.xml"));
  EXPECT_EQ(g.Record(RecKind::LandXmlCollection, "Chains")->shown, 1);
  EXPECT_EQ(g.host.saved, 1);

  Fixture refused;
  refused.host.unit = 4;
  refused.host.refuseAfter = 1;
  refused.layers->AddFile(refused.Write("design.xml", file));
  EXPECT_TRUE(refused.host.autoFlush);
  EXPECT_EQ(refused.host.prompt.told.back(), CLoadStr(text::LandXmlNotRead));
  EXPECT_FALSE(refused.Record(RecKind::LandXmlFile, "design.xml"));
}

TEST(BackgroundLayers, ConfigurationFieldsAndPrefixes) {
  const struct {
    const char* conf;
    int n, field;
  } fields[] = {{"", 0, -1}, {"0,A", 0, 0}, {"1,,,75", 1, 75}, {"1,x", 1, -1}, {"1", 3, -1}};
  for (const auto& c : fields) EXPECT_EQ(CBackGndLayers::GetConfField(c.conf, c.n), c.field) << c.conf;
  EXPECT_TRUE(str_isPrefixOf("LL", L"LL"));
  EXPECT_TRUE(str_isPrefixOf("L", L"LL"));
  EXPECT_FALSE(str_isPrefixOf("LLA", L"LL"));
  EXPECT_TRUE(str_isPrefixOf("", L"anything"));
  EXPECT_FALSE(str_isPrefixOf("x", L""));
  Fixture f;
  EXPECT_EQ(f.layers->GetExtents().valid, 0);
}
