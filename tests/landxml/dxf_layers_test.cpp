#include "landxml/dxf_layers.h"
#include "landxml/cgpoint_qv.h"
#include "map/model.h"
#include "platform/base/user_prompt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace lx;

namespace {

struct Answer : IUserPrompt {
  bool yes = false;
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return yes; }
};

struct Store : IDxfChainStore {
  std::vector<Pnt> points;
  std::vector<std::pair<QString, int>> figure;  // Point name and command.
  int closed = 0;
  int refuseAt = -1;
  [[nodiscard]] QString CurrentFeatureCode() const override { return "CURRENT"; }
  QString StoreImportedPoint(const Pnt& point, const QString&) override {
    if (static_cast<int>(points.size()) == refuseAt) return {};
    points.push_back(point);
    return QString::number(points.size());
  }
  void AddFigurePoint(const QString&, const QString& name, int command) override { figure.emplace_back(name, command); }
  void CloseFigure() override { ++closed; }
};

struct Drawing {
  QTemporaryDir dir;
  scene::Scene scene;
  QLMModel model{scene};
  std::unique_ptr<DXFCollectionQV> layers;
  Drawing() {
    scene.OpenByKey(model.GetModelKey());
    const scene::Key parent = scene.OpenSubsegment("DXF layers");
    scene.Close();
    scene.Close();
    layers = std::make_unique<DXFCollectionQV>(&model, parent);
  }
  int Read(const QByteArray& contents) {
    const QString path = dir.filePath("plan.dxf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    file.close();
    QString message;
    return layers->Reader().Read(model, path, &message);
  }
  [[nodiscard]] scene::Key Item(const char* layer, const char* type) const {
    const DXFObjectQV* object = layers->Lookup(layer);
    if (!object) return scene::kNoKey;
    for (scene::Key key : scene.Contents(object->DrawingSegment(), scene::Filter::Parse("geometry")))
      if (scene.TypeOf(key) == type) return key;
    return scene::kNoKey;
  }
};

constexpr char kPlan[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nPOINT\n8\nTREES\n10\n500123.4567\n20\n4000456.789\n30\n12.5\n"
    "0\nLINE\n8\nKERB\n10\n500000\n20\n4000000\n30\n1\n11\n500010\n21\n4000000\n31\n2\n"
    "0\nPOLYLINE\n8\nKERB\n66\n1\n70\n0\n0\nVERTEX\n8\nKERB\n10\n500020\n20\n4000000\n0\nVERTEX\n8\nKERB\n10\n500030\n"
    "20\n4000000\n42\n1\n0\nVERTEX\n8\nKERB\n10\n500040\n20\n4000000\n0\nSEQEND\n8\nKERB\n"
    "0\nENDSEC\n0\nEOF\n";

}  // namespace

TEST(DxfLayers, LayersAreObjectsOfTheirFileWithSegmentsThatThePickFinds) {
  Drawing d;
  ASSERT_EQ(d.Read(kPlan), 1);
  DXFObjectQV* trees = d.layers->Lookup("TREES");
  ASSERT_TRUE(trees);
  EXPECT_EQ(trees->getFile(), d.dir.filePath("plan.dxf"));
  EXPECT_EQ(trees->kind(), ElementKind::DXFObject);
  EXPECT_TRUE(trees->hasFlag(kDxfLayerFlags));
  EXPECT_EQ(d.scene.UserValue(trees->segmentKey(), 0), reinterpret_cast<std::uintptr_t>(trees));
  QString hud;
  trees->getHUDInfo(hud);
  EXPECT_TRUE(hud.contains("TREES"));

  const scene::Key marker = d.Item("TREES", "marker");
  EXPECT_EQ(trees->PickedIsMarker(marker), 1);
  EXPECT_EQ(trees->PickedIsPolyline(marker), 0);
  const std::unique_ptr<CgPointQV> point = trees->PointFromMarker(marker);
  ASSERT_TRUE(point);
  Pnt p;
  point->GetPnt(&p);
  EXPECT_NEAR(p.easting, 500123.4567, 1e-6);
  EXPECT_NEAR(p.northing, 4000456.789, 1e-6);
  EXPECT_EQ(p.source, PntSource::DxfObject);
  EXPECT_EQ(p.description, "TREES");

  d.layers->SetTextVisible(1);
  EXPECT_EQ(d.layers->TextVisible(), 1);
  d.layers->CacheUnload();
  EXPECT_TRUE(d.layers->Layers().empty());
  EXPECT_FALSE(d.layers->Lookup("TREES"));
}

TEST(DxfLayers, APickedChainIsStoredWithEachVertexOnce) {
  Drawing d;
  ASSERT_EQ(d.Read(kPlan), 1);
  DXFObjectQV* kerb = d.layers->Lookup("KERB");
  const auto feature = [](const QString& layer) { return layer == "KERB" ? QString("KB") : QString(); };
  // The line, then the polyline's straight run and its arc.
  scene::Key line = scene::kNoKey, arc = scene::kNoKey;
  for (scene::Key key : d.scene.Contents(kerb->DrawingSegment(), scene::Filter::Parse("geometry"))) {
    if (d.scene.TypeOf(key) == "polyline" && !line) line = key;
    if (d.scene.TypeOf(key) == "circular arc") arc = key;
  }
  const DxfChain* chain = kerb->BuildPickedChain(arc, feature);
  ASSERT_TRUE(chain);
  ASSERT_EQ(chain->vertices.size(), 3u);
  EXPECT_EQ(chain->vertices[1].kind, 3);
  EXPECT_EQ(chain->vertices[1].subKind, 2);
  EXPECT_EQ(chain->featureCode, "KB");
  EXPECT_NEAR(chain->vertices[2].easting, 500040, 1e-6);

  Answer answer;
  Store arcStore;
  EXPECT_EQ(d.layers->StorePickedChain(*chain, arcStore, answer), 1);
  EXPECT_EQ(arcStore.points.size(), 3u);
  EXPECT_EQ(arcStore.figure, (std::vector<std::pair<QString, int>>{{"1", 2332}, {"2", 2334}, {"3", 2332}}));

  // A chain of three straight vertices stores three points, not four.
  DxfChain straight = *kerb->BuildPickedChain(line, feature);
  straight.vertices.push_back(straight.vertices.back());
  straight.vertices.back().easting += 5;
  Store lineStore;
  EXPECT_EQ(d.layers->StorePickedChain(straight, lineStore, answer), 1);
  EXPECT_EQ(lineStore.points.size(), 3u);
  EXPECT_EQ(lineStore.figure.size(), 3u);
  EXPECT_NEAR(lineStore.points[0].elevation, 1, 1e-9);

  answer.yes = true;  // Points only.
  Store pointsOnly;
  EXPECT_EQ(d.layers->StorePickedChain(straight, pointsOnly, answer), 1);
  EXPECT_EQ(pointsOnly.points.size(), 3u);
  EXPECT_TRUE(pointsOnly.figure.empty());

  Store refusing;
  refusing.refuseAt = 1;
  EXPECT_EQ(d.layers->StorePickedChain(straight, refusing, answer), 0);
  EXPECT_EQ(refusing.points.size(), 1u);

  EXPECT_FALSE(kerb->BuildPickedChain(d.Item("TREES", "marker"), feature));
}
