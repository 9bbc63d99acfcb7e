// A polyline or arc picked on a drawing layer is stored in the open project: its vertices become imported
// points of the point store, joined into a figure of the layer's code unless the user asks for points only.

#include "app/dxf_chain_store.h"
#include "app/application.h"
#include "app/document.h"
#include "app/linework_host.h"
#include "app/main_frame.h"

#include "coordsys/geo_coord_sys.h"
#include "data/point_store.h"
#include "landxml/cgpoint_qv.h"
#include "linework/feature_list.h"
#include "linework/figures.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Answer : IUserPrompt {
  bool pointsOnly = false;
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return pointsOnly; }
};

// A kerb drawn as a line, then a polyline whose second vertex starts an arc to its third.
constexpr char kKerb[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nKERB\n10\n500000\n20\n4000000\n30\n1\n11\n500010\n21\n4000000\n31\n2\n"
    "0\nPOLYLINE\n8\nKERB\n66\n1\n70\n0\n0\nVERTEX\n8\nKERB\n10\n500020\n20\n4000000\n0\nVERTEX\n8\nKERB\n10\n500030\n"
    "20\n4000000\n42\n1\n0\nVERTEX\n8\nKERB\n10\n500040\n20\n4000000\n0\nSEQEND\n8\nKERB\n"
    "0\nENDSEC\n0\nEOF\n";

/// The drawing with its layer "KERB", read into a scene of its own.
struct Drawing {
  QTemporaryDir dir;
  scene::Scene scene;
  QLMModel model{scene};
  std::unique_ptr<lx::DXFCollectionQV> layers;
  lx::DXFObjectQV* kerb = nullptr;

  Drawing() {
    scene.OpenByKey(model.GetModelKey());
    const scene::Key parent = scene.OpenSubsegment("DXF layers");
    scene.Close();
    scene.Close();
    layers = std::make_unique<lx::DXFCollectionQV>(&model, parent);
    const QString path = dir.filePath("kerb.dxf");
    QFile drawing(path);
    EXPECT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(kKerb);
    drawing.close();
    QString message;
    EXPECT_EQ(layers->Reader().Read(model, path, &message), 1) << message.toStdString();
    kerb = layers->Lookup("KERB");
  }
  /// The chain of the layer's first item of the type, with the feature code of the layer's name.
  const lx::DxfChain* Pick(const char* type, CQuenterlodeApp& app) {
    scene::Key item = scene::kNoKey;
    for (scene::Key key : scene.Contents(kerb->DrawingSegment(), scene::Filter::Parse("geometry")))
      if (item == scene::kNoKey && scene.TypeOf(key) == type) item = key;
    return kerb->BuildPickedChain(item, [&app](const QString& layer) {
      const FEATURE_CONTROL* f = fcf_findFeatNotDefault(app.GetDocument().GetFeatureLibrary().Features(), layer);
      return f ? f->code : QString();
    });
  }
};

/// Runs the program on the project "Site", whose library holds the code KERB; `work` runs on the main menu
/// with the project open.
void RunOnSite(const std::function<void(CQuenterlodeApp&)>& work,
               const std::function<void(ScreenDriver&)>& screens = {}) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  QFile library(home.filePath("Jobs/Site/Site_automap.csv"));
  ASSERT_TRUE(library.open(QIODevice::WriteOnly));
  library.write(kAutomapHeader);
  library.write("KERB,Kerb\n");
  library.close();
  ::RunOnSite(home, work, screens);
}

}  // namespace

TEST(DrawingChain, APickedArcBecomesThreePointsJoinedIntoAFigureOfTheLayersCode) {
  RunOnSite([](CQuenterlodeApp& app) {
    Drawing d;
    ASSERT_TRUE(d.kerb);
    const lx::DxfChain* chain = d.Pick("circular arc", app);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->featureCode, "KERB");
    Answer answer;
    CDxfChainStore store(app);
    const int before = app.GetPointStore().GetCount();
    ASSERT_EQ(d.layers->StorePickedChain(*chain, store, answer), 1);
    EXPECT_EQ(app.GetPointStore().GetCount(), before + 3);

    linear_info* figure = store.Figure();
    ASSERT_TRUE(figure);
    EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 1);
    EXPECT_EQ(figure->feature->code, "KERB");
    EXPECT_EQ(figure->finished, 1) << "saved as not open";
    std::vector<int> kinds;
    std::vector<double> eastings;
    for (const segment_pnt& vertex : figure->vertices) {
      kinds.push_back(vertex.kind);
      eastings.push_back(vertex.pnt.easting);
      // Each vertex is a point of the project with the layer's code and the import's note.
      lx::CgPointQV* stored = app.GetPointStore().FindPoint(vertex.pnt.name);
      ASSERT_TRUE(stored) << vertex.pnt.name.toStdString();
      Pnt p;
      stored->GetPnt(&p);
      EXPECT_EQ(p.description, "KERB");
      EXPECT_FALSE(p.note.isEmpty());
      EXPECT_NEAR(p.easting, vertex.pnt.easting, 1e-9);
    }
    // Each with its store-point record.
    QFile raw(app.RawFile().GetPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray records = raw.readAll();
    for (const segment_pnt& vertex : figure->vertices)
      EXPECT_TRUE(records.contains("SP,PN" + vertex.pnt.name.toUtf8() + ","))
          << vertex.pnt.name.toStdString() << " has no store-point record";
    EXPECT_EQ(kinds,
              (std::vector<int>{static_cast<int>(SegmentKind::Straight), static_cast<int>(SegmentKind::ArcThrough),
                                static_cast<int>(SegmentKind::Straight)}));
    ASSERT_EQ(eastings.size(), 3u);
    EXPECT_NEAR(eastings[0], 500030, 1e-6);
    EXPECT_NEAR(eastings[2], 500040, 1e-6);
  });
}

TEST(DrawingChain, PointsOnlyStoresTheLinesPointsAndMakesNoFigure) {
  RunOnSite([](CQuenterlodeApp& app) {
    Drawing d;
    ASSERT_TRUE(d.kerb);
    const lx::DxfChain* chain = d.Pick("polyline", app);
    ASSERT_TRUE(chain);
    Answer answer;
    answer.pointsOnly = true;
    CDxfChainStore store(app);
    const int before = app.GetPointStore().GetCount();
    ASSERT_EQ(d.layers->StorePickedChain(*chain, store, answer), 1);
    EXPECT_EQ(app.GetPointStore().GetCount(), before + 2);
    EXPECT_FALSE(store.Figure());
    EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 0);
  });
}

// A folder in the place of the raw file: the first vertex's record is refused, told once, and no vertex
// reaches the table, nor does a figure.
TEST(DrawingChain, AVertexWhoseRecordTheRawFileRefusesEndsTheStoreWithNothingStored) {
  QString rawPath;
  RunOnSite(
      [&](CQuenterlodeApp& app) {
        Drawing d;
        ASSERT_TRUE(d.kerb);
        const lx::DxfChain* chain = d.Pick("circular arc", app);
        ASSERT_TRUE(chain);
        const QString kept = app.RawFile().GetPath();
        rawPath = kept + ".refused";
        ASSERT_TRUE(QDir().mkpath(rawPath));
        app.RawFile().SetPath(rawPath);
        Answer answer;
        CDxfChainStore store(app);
        const int before = app.GetPointStore().GetCount();
        EXPECT_EQ(d.layers->StorePickedChain(*chain, store, answer), 0);
        app.RawFile().SetPath(kept);
        EXPECT_EQ(app.GetPointStore().GetCount(), before) << "no vertex without its record";
        EXPECT_EQ(app.GetDocument().GetFigures().GetFigureCount(), 0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CPrompt", [&](Screen& prompt) {
          EXPECT_TRUE(prompt.Message().contains(rawPath)) << prompt.Message().toStdString();
          prompt.Tap("OK");
        });
      });
}

TEST(DrawingChain, WithNoProjectOpenNothingIsStored) {
  CQuenterlodeApp app;
  Drawing d;
  ASSERT_TRUE(d.kerb);
  const lx::DxfChain* chain = d.Pick("polyline", app);
  ASSERT_TRUE(chain);
  Answer answer;
  CDxfChainStore store(app);
  EXPECT_EQ(d.layers->StorePickedChain(*chain, store, answer), 0);
  EXPECT_FALSE(store.Figure());
}
