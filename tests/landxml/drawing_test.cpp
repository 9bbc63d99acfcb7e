#include "landxml/reader.h"
#include "map/model.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

struct Map {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  scene::Key segment = 0;
  Map() {
    scene.OpenByKey(model.GetModelKey());
    segment = scene.OpenSubsegment("alignment");
  }
  ~Map() {
    while (scene.OpenCount() > 0) scene.Close();
  }
  [[nodiscard]] std::vector<const scene::Item*> Items() const {
    std::vector<const scene::Item*> items;
    for (scene::Key key : scene.Contents(segment, scene::Filter::Parse("geometry")))
      if (const scene::Item* item = scene.ItemOf(key)) items.push_back(item);
    return items;
  }
};

}  // namespace

TEST(Drawing, AnAlignmentDrawsItsLineCurveAndSpiral) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line><Line><Start>100 0</Start><End>100 0</End></Line>
      <Spiral length="40" radiusStart="INF" radiusEnd="200" rot="cw"><Start>100 0</Start>
        <PI>126.680648305873 0</PI><End>139.960018514246 1.33238125535835</End></Spiral>
      <Spiral length="40" radiusStart="300" radiusEnd="200" rot="cw"><Start>100 0</Start>
        <PI>126.680648305873 0</PI><End>139.960018514246 1.33238125535835</End></Spiral>
      <Curve rot="cw"><Start>0 0</Start><Center>0 100</Center><End>100 100</End></Curve>
      <Curve rot="cw"><Start>0 0</Start><Center>0 100</Center><End>0 100</End></Curve>
      </CoordGeom></Alignment></Alignments></LandXML>)"),
                               document));
  Map map;
  document.FindAlignment("A")->DrawGeometry(map.model, 10);
  const auto items = map.Items();
  ASSERT_EQ(items.size(), 3u) << "a line of no length, a spiral between two curves and a curve ending on its "
                                 "centre are not drawn";
  EXPECT_EQ(items[0]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->type, scene::ItemType::Polyline);
  EXPECT_EQ(items[1]->points.size(), 11u) << "ten segments for a resolution of 10";
  EXPECT_EQ(items[2]->type, scene::ItemType::Arc);
}
