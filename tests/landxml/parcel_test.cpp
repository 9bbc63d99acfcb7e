#include "landxml/fstream.h"
#include "landxml/reader.h"
#include "map/model.h"

#include "drawn_document.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lx;

namespace {

// Two parcels of one group: a square lot with its centre and owner, and one that a file gave no boundary.
constexpr char kParcels[] = R"(<LandXML><Parcels name="Block 7">
    <Parcel name="Lot 1" desc="Corner lot" owner="R &amp; M Hale" area="100" class="lot">
      <Center>5 5 12</Center>
      <CoordGeom><Line><Start>0 0</Start><End>10 0</End></Line><Line><Start>10 0</Start><End>10 10</End></Line>
        <Line><Start>10 10</Start><End>0 10</End></Line><Line><Start>0 10</Start><End>0 0</End></Line></CoordGeom>
    </Parcel>
    <Parcel name="Lot 2"/></Parcels></LandXML>)";

struct Grid : GridView {
  std::vector<Object*> rows;
  std::vector<SegmentKey> fitted;
  Object* ItemData(int row, int) const override {
    return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : nullptr;
  }
  void FitMapToSegment(std::int64_t segment) override { fitted.push_back(segment); }
};

}  // namespace

TEST(Parcels, ReadParcelsDrawTheirBoundaryAndNameInSegmentsThatFindThem) {
  DrawnDocument drawn;
  ASSERT_TRUE(drawn.Read(kParcels));
  LXDocQV& document = drawn.document;
  const scene::Scene& scene = drawn.scene;
  ParcelsQV* group = document.GetParcels()->Lookup("Block 7");
  ASSERT_NE(group, nullptr);
  ParcelQV* lot = group->GetParcels()->Lookup("Lot 1");
  ParcelQV* bare = group->GetParcels()->Lookup("Lot 2");
  ASSERT_TRUE(lot && bare);
  EXPECT_TRUE(group->hasFlag(kFlagLoaded | kFlagSegment));
  EXPECT_TRUE(lot->hasFlag(kFlagLoaded | kFlagSegment));
  EXPECT_EQ(lot->getOwner(), "R & M Hale");
  QString hud;
  lot->getHUDInfo(hud);
  EXPECT_EQ(hud, "Parcel: Lot 1  Corner lot\n");

  document.DrawDesign(10);
  ASSERT_NE(group->segmentKey(), 0);
  EXPECT_TRUE(group->isVisible());
  EXPECT_EQ(scene.UserValue(lot->segmentKey(), 0), reinterpret_cast<std::uintptr_t>(static_cast<Object*>(lot)));
  const CoordGeomQV* boundary = lot->getCoordGeom();
  ASSERT_NE(boundary, nullptr);
  EXPECT_EQ(scene.ParentOf(boundary->segmentKey()), lot->segmentKey());
  EXPECT_EQ(boundary->parent(), lot) << "a pick on the boundary reaches the parcel";
  EXPECT_EQ(scene.Contents(boundary->segmentKey(), scene::Filter::Parse("lines")).size(), 4u);
  const auto texts = scene.Contents(lot->segmentKey(), scene::Filter::Parse("text"));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(scene.ItemOf(texts[0])->text, "Lot 1");
  EXPECT_TRUE(scene.Contents(bare->segmentKey(), scene::Filter::Parse("text")).empty())
      << "a parcel whose centre has no position gets no name";

  group->resetVisible();
  document.ApplyParcelVisibility(*group);
  const auto& visible = scene.AttributesOf(group->segmentKey()).visible;
  EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), [](const auto& on) { return on && !*on; }))
      << "the group's segment is switched off";
  document.DrawDesign(10);
  EXPECT_FALSE(group->isVisible()) << "drawing again keeps the group hidden";

  Grid grid;
  grid.rows = {lot, bare};
  lot->setVisible();
  EXPECT_EQ(group->OnGridClick(&grid, 1, 0), 1);
  EXPECT_EQ(group->OnGridClick(&grid, 1, 1), 0);
  EXPECT_EQ(group->OnGridClick(&grid, 0, 0), 0);
  ASSERT_EQ(grid.fitted.size(), 1u);
  EXPECT_EQ(grid.fitted[0], lot->segmentKey());
}

TEST(Parcels, AParcelWritesItsAttributesEscapedAndItsChildrenInOrder) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(kParcels), document));
  ParcelQV* lot = document.GetParcels()->Lookup("Block 7")->GetParcels()->Lookup("Lot 1");
  ASSERT_NE(lot, nullptr);
  auto extra = std::make_unique<PntList2D>();
  extra->points = {{1, 2}};
  lot->SetSubElement(std::move(extra));
  FStream out("unused");
  lot->toXml(out);
  const QString xml = QString::fromUtf8(out.contents());
  EXPECT_TRUE(
      xml.startsWith(R"(<Parcel name="Lot 1" area="100" desc="Corner lot" owner="R &amp; M Hale" class="lot">)"))
      << xml.toStdString();
  const qsizetype center = xml.indexOf("<Center>"), geometry = xml.indexOf("<CoordGeom"),
                  extraAt = xml.indexOf("<PntList2D>");
  EXPECT_TRUE(center > 0 && geometry > center && extraAt > geometry) << xml.toStdString();

  LXDocQV again;
  ASSERT_TRUE(
      reader.LoadBytes(QByteArray("<LandXML><Parcels name=\"B\">") + out.contents() + "</Parcels></LandXML>", again));
  EXPECT_EQ(again.GetParcels()->Lookup("B")->GetParcels()->Lookup("Lot 1")->getOwner(), "R & M Hale");
}

TEST(Parcels, EveryParcelStateIsReadAndWrittenBackAsTheFileNamesIt) {
  for (const char* state : {"existing", "proposed", "extinguished", "created", "affected"}) {
    LXDocQV document;
    LandXML reader;
    const QByteArray xml =
        QByteArray("<LandXML><Parcels name=\"B\"><Parcel name=\"L\" state=\"") + state + "\"/></Parcels></LandXML>";
    ASSERT_TRUE(reader.LoadBytes(xml, document)) << state;
    ParcelQV* lot = document.GetParcels()->Lookup("B")->GetParcels()->Lookup("L");
    ASSERT_NE(lot, nullptr);
    FStream out("unused");
    lot->toXml(out);
    EXPECT_TRUE(out.contents().contains(QByteArray("state=\"") + state + "\"")) << out.contents().toStdString();
  }
}
