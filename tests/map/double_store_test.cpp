#include "map_fixture.h"

#include "platform/scene/errors.h"

using scene::Key;

TEST(DoublePrecisionStore, ReadsBackWhatWentIn) {
  MapFixture f;
  f.OpenElement();
  double points[12] = {0.123456789, 1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8, 9.987654321, 10.1, 11.11};
  const Key line = dblprec_insertPolyline(".", 4, points);
  const Key ink = dblprec_insertInk(".", 1, 2, 3);
  EXPECT_EQ(dblprec_insertInk(".", 4, 5, 6), ink);
  EXPECT_EQ(dblprec_insertInk(".", 7, 8, 9), ink);
  const double s[3] = {0, 0, 0}, m[3] = {1.00000001, 1, 0}, e[3] = {2, 0, 0};
  const Key arc = dblprec_insertArc(".", s, m, e);
  f.CloseElement();
  int count = 0;
  double back[12] = {};
  ASSERT_TRUE(dblprec_showPolyline(line, &count, back));
  EXPECT_EQ(count, 4);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(back[i], points[i]) << i;
  const QLMDoubleStore::Entry* entry = f.model.Store().Find(ink);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->arrays[0], (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  double middle[3] = {};
  ASSERT_TRUE(dblprec_showArc(arc, nullptr, middle, nullptr));
  EXPECT_EQ(middle[0], 1.00000001);
  double z = -1;
  EXPECT_FALSE(dblprec_showMarker(line + 1000000, nullptr, nullptr, &z));
  EXPECT_EQ(z, -1) << "no entry, outputs untouched";
}

TEST(DoublePrecisionStore, KeysOfOneBucketAreKeptApart) {
  EXPECT_EQ(QLMDoubleStore::BucketOf(1234), 234);
  EXPECT_EQ(QLMDoubleStore::BucketOf(-1234), 234);
  MapFixture f;
  f.OpenElement();
  // Find the scene keys -1234 and -2234 by inserting until they come round.
  Key a = 0, b = 0;
  while (b == 0) {
    const Key key = dblprec_insertMarker(".", 1, 1, 1);
    if (key == -1234) a = key;
    if (key == -2234) b = key;
  }
  f.CloseElement();
  ASSERT_TRUE(f.scene.Renumber(a, 1234));
  double e = 0;
  EXPECT_TRUE(dblprec_showMarker(1234, &e, nullptr, nullptr)) << "a user number leads to the scene's key";
  EXPECT_EQ(dblprec_originalKey(1234), -1234);
  EXPECT_TRUE(dblprec_deleteByKey(-1234));
  EXPECT_EQ(f.model.Store().Find(-1234), nullptr);
  EXPECT_NE(f.model.Store().Find(-2234), nullptr) << "its neighbour in the bucket stays";
}

TEST(DoublePrecisionStore, FlushAndDeleteDropTheEntriesOfEverythingBelow) {
  MapFixture f;
  const Key element = f.OpenElement();
  dblprec_insertMarker(".", 1, 1, 1);
  f.scene.OpenSubsegment("inner");
  dblprec_insertMarker(".", 2, 2, 2);
  f.scene.OpenSubsegment("deeper");
  dblprec_insertMarker(".", 3, 3, 3);
  f.scene.Close();
  f.scene.Close();
  f.CloseElement();
  const std::size_t before = f.model.Store().EntryCount();
  EXPECT_EQ(before, 3u);
  dblprec_deleteSegment("/no/such/segment");
  EXPECT_EQ(f.model.Store().EntryCount(), before);
  EXPECT_EQ(f.scene.FindSegment("/no"), scene::kNoKey) << "deleting a missing path creates nothing";
  dblprec_flushContents(f.scene.PathOf(element), "geometry");
  EXPECT_EQ(f.model.Store().EntryCount(), 0u);
  EXPECT_TRUE(f.scene.Contents(element, scene::Filter::Parse("everything")).empty());
  // The model's flush for a new project goes through the store too.
  f.OpenElement("second");
  dblprec_insertMarker(".", 1, 1, 1);
  f.CloseElement();
  f.model.Flush();
  EXPECT_EQ(f.model.Store().EntryCount(), 0u);
}

TEST(DoublePrecisionStore, ReportsAFailedAllocation) {
  std::vector<scene::ErrorReport> reports;
  const auto previous = scene::SetErrorHandler([&](const scene::ErrorReport& r) { reports.push_back(r); });
  dblprec_reportAllocFailure(4096);
  scene::SetErrorHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].category, 2);
  EXPECT_EQ(reports[0].code, 6);
  EXPECT_EQ(reports[0].severity, 3);
  EXPECT_EQ(reports[0].messages, (QStringList{"Memory allocation failed in double precision module. ",
                                              "Requested memory size: 4096 bytes."}));
  EXPECT_EQ(reports[0].routines, QStringList{"double precision module."});
}
