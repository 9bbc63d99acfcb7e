#include "platform/scene/scene.h"

#include "platform/scene/plan_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <vector>

using namespace scene;

TEST(Scene, PathsAliasesAndNamesThatLookLikePaths) {
  Scene s;
  const Key work = s.OpenSegment("/view/scene/workarea");
  ASSERT_GT(s.OpenCount(), 0);
  EXPECT_EQ(s.PathOf(work), "/view/scene/workarea");
  const Key layer = s.OpenSubsegment("WALLS/OLD*?");
  EXPECT_EQ(s.ParentOf(layer), work);
  EXPECT_EQ(s.NameOf(layer), "WALLS/OLD*?");
  s.Close();
  EXPECT_EQ(s.FindSubsegment(work, "walls/old*?"), layer) << "names match without regard to case";
  EXPECT_EQ(s.FindSegment("WALLS"), kNoKey) << "the slash did not make a path";
  s.Close();
  EXPECT_EQ(s.OpenCount(), 0);
  EXPECT_EQ(s.FindSegment("?style library"), s.FindSegment("/style library"));
  const Key font = s.CreateSegment("?style library/mapfont");
  EXPECT_EQ(s.PathOf(font), "/style library/mapfont");
  EXPECT_EQ(s.OpenSegment("?nowhere/x"), kFailed);
  // An empty name opens a new unnamed segment each time.
  s.OpenByKey(work);
  const Key a = s.OpenSegment("");
  s.Close();
  const Key b = s.OpenSegment("");
  s.Close();
  s.Close();
  EXPECT_NE(a, b);
  EXPECT_EQ(s.Subsegments(work).size(), 3u);
  EXPECT_EQ(s.Subsegments(work, "WALLS*").size(), 1u);
}

TEST(Scene, DeleteFlushAndTheOpenStack) {
  Scene s;
  const Key top = s.OpenSegment("top");
  const Key child = s.OpenSegment("child");
  const Key marker = s.InsertMarker({1, 2, 3});
  s.Close();
  const Key line = s.InsertPolyline(std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}});
  s.SetLineWeight(3);
  EXPECT_EQ(s.TypeOf(marker), "marker");
  EXPECT_EQ(s.TypeOf(child), "segment");
  s.Flush(top, Filter::Parse("geometry"));
  EXPECT_FALSE(s.Exists(line));
  EXPECT_FALSE(s.Exists(marker)) << "geometry flush takes the subsegments with it";
  EXPECT_EQ(s.AttributesOf(top).lineWeight, 3) << "attributes stay";
  s.Flush(top, Filter::Parse("everything"));
  EXPECT_FALSE(s.AttributesOf(top).lineWeight);
  const Key inner = s.OpenSegment("inner");
  EXPECT_TRUE(s.Delete(top));
  EXPECT_FALSE(s.Exists(inner));
  EXPECT_EQ(s.OpenCount(), 0) << "deleted segments leave the open stack";
  EXPECT_FALSE(s.Delete(top));
}

TEST(Scene, ManyItemsDeletedAtOnceLeaveTheRestInOrderWithTheirBoxes) {
  Scene s;
  const Key top = s.OpenSegment("top");
  std::vector<Key> markers;
  for (int i = 0; i < 6; ++i) markers.push_back(s.InsertMarker({double(i), 0, 0}));
  const Key ink = s.InsertInk({0, 5, 0});
  const Key sub = s.OpenSubsegment("sub");
  const Key inner = s.InsertMarker({9, 9, 0});
  s.Close();
  s.Close();
  ASSERT_TRUE(s.Renumber(markers[4], 77));
  EXPECT_EQ(s.BoundingBox(top).max.x, 9);
  // By user number and scene key, an ink line, a segment, a key twice and one that names nothing.
  const std::vector<Key> going{77, markers[5], markers[0], ink, sub, markers[0], -123456};
  EXPECT_EQ(s.DeleteItems(going), 5);
  EXPECT_EQ(s.Contents(top, Filter::Parse("everything")), (std::vector<Key>{markers[1], markers[2], markers[3]}));
  EXPECT_FALSE(s.Exists(inner)) << "the segment went with what it held";
  EXPECT_FALSE(s.Exists(77));
  EXPECT_EQ(s.OriginalKey(77), 77) << "the user number is free again";
  EXPECT_EQ(s.BoundingBox(top).min.x, 1);
  EXPECT_EQ(s.BoundingBox(top).max.x, 3);
  EXPECT_EQ(s.BoundingBox(top).max.y, 0) << "the ink line no longer counts";
  EXPECT_EQ(s.DeleteItems(std::vector<Key>{}), 0);
}

TEST(Scene, ItemsDeletedOneByOneLeaveTheIndexesAndTheBoxAsIfBuiltAnew) {
  // A layer of markers on one height, an ink line and a grid, its indexes and its box built; then items go one
  // by one: from within, from the edges of the box, added after the indexes were built, and the grid.
  Scene s;
  const Key layer = s.OpenSegment("/layer");
  std::vector<Key> keys;
  for (int i = 0; i < 400; ++i) keys.push_back(s.InsertMarker({double(i % 20), double(i / 20), 5}));
  s.RestartInk();
  keys.push_back(s.InsertInk({2.5, 2.5, 5}));
  s.InsertInk({4.5, 3.5, 5});
  keys.push_back(s.InsertGrid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0));
  s.Close();
  const auto box = [](double x0, double y0, double x1, double y1) {
    Box3 b;
    b.Add(Vec3{x0, y0, 0});
    b.Add(Vec3{x1, y1, 0});
    return b;
  };
  const Box3 queries[] = {box(2.5, 2.5, 4.5, 3.5), box(-1, -1, 0.5, 30), box(18.5, 18.5, 40, 40), box(-5, -5, 50, 50)};
  std::vector<Key> kept;
  const auto check = [&](const char* when) {
    for (const Box3& query : queries) {
      std::vector<Key> found, meeting;
      s.QueryItems(layer, query, [&](const Item& item) { found.push_back(item.key); });
      for (Key key : kept) {
        const Item& item = *s.ItemOf(key);
        const Box3 b = s.ItemBox(item);
        if (b.IsEmpty() ||
            (b.min.x <= query.max.x && b.max.x >= query.min.x && b.min.y <= query.max.y && b.max.y >= query.min.y))
          meeting.push_back(key);
      }
      std::sort(found.begin(), found.end());
      std::sort(meeting.begin(), meeting.end());
      EXPECT_EQ(found, meeting) << when;
    }
    const PlanGrid* grid = s.PlanIndex(layer, nullptr);
    ASSERT_NE(grid, nullptr) << when;
    std::vector<Key> near;
    grid->Ring(3, 3, -1, 1, [&](const PlanGrid::Entry& e, double) { near.push_back(e.GetItem()->key); });
    std::vector<Key> wanted;
    for (Key key : kept)
      if (const Box3 b = s.ItemBox(*s.ItemOf(key));
          !b.IsEmpty() && std::max({b.min.x - 3, 3 - b.max.x, b.min.y - 3, 3 - b.max.y}) <= 1)
        wanted.push_back(key);
    std::sort(near.begin(), near.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(near, wanted) << when;
    const Box3 cover = s.CoverOf(layer), stayed = s.BoundingBox(layer);
    s.MarkRedraw(layer);
    const Box3 found = s.BoundingBox(layer);
    EXPECT_EQ(stayed.min, found.min) << when;
    EXPECT_EQ(stayed.max, found.max) << when;
    EXPECT_TRUE(cover.min.x <= found.min.x && cover.min.y <= found.min.y && cover.min.z <= found.min.z &&
                cover.max.x >= found.max.x && cover.max.y >= found.max.y && cover.max.z >= found.max.z)
        << when;
  };
  kept = keys;
  check("built");
  const auto remove = [&](Key key) {
    ASSERT_TRUE(s.Delete(key));
    std::erase(kept, key);
  };
  remove(keys[3 * 20 + 3]);       // from within, on the height every marker has
  remove(keys[keys.size() - 2]);  // the ink line
  remove(keys.back());            // the grid, which every search meets
  check("within");
  EXPECT_EQ(s.PlanIndex(layer, nullptr)->RemovedCount(), 2u) << "the plan grid was kept, less the marker and the line";
  EXPECT_EQ(s.BoundingBox(layer).max.x, 19);
  for (int i = 0; i < 20; ++i) remove(keys[i * 20 + 19]);  // the column on the box's right edge
  EXPECT_EQ(s.CoverOf(layer).max.x, 19) << "the box from before covers what is left";
  check("the right edge");
  EXPECT_EQ(s.CoverOf(layer).max.x, 18) << "the box found anew";
  EXPECT_EQ(s.BoundingBox(layer).max.x, 18);
  s.OpenByKey(layer);
  const Key high = s.InsertMarker({7, 7, 9});
  const Key far = s.InsertMarker({30, 30, 5});
  s.Close();
  kept.push_back(high);
  kept.push_back(far);
  check("added after");
  remove(far);
  check("added after and taken out");
  EXPECT_EQ(s.BoundingBox(layer).max.x, 18);
  remove(high);
  check("the only one so high");
  EXPECT_EQ(s.BoundingBox(layer).max.z, 5);
}

TEST(Scene, ACoverHoldsWhatIsLeftUpThroughTransformsAndIncludesUntilTheBoxIsAskedFor) {
  Scene s;
  const Key top = s.OpenSegment("/top");
  s.Translate(100, 0, 0);
  const Key layer = s.OpenSubsegment("layer");
  std::vector<Key> markers;
  for (int i = 0; i <= 10; ++i) markers.push_back(s.InsertMarker({double(i), double(i), 0}));
  s.Close();
  const Key other = s.OpenSubsegment("other");
  s.InsertMarker({5, 5, 0});
  s.Close();
  s.Close();
  const Key view = s.OpenSegment("/view");
  s.Include(top);
  s.Close();
  EXPECT_EQ(s.BoundingBox(view).max.x, 110);
  ASSERT_TRUE(s.Delete(markers.back()));
  s.MarkRedraw(other);  // the segments above are found anew, the layer's from its cover
  EXPECT_EQ(s.CoverOf(view).max.x, 110);
  EXPECT_EQ(s.CoverOf(view).min.x, 100);
  EXPECT_EQ(s.BoundingBox(view).max.x, 109);
  EXPECT_EQ(s.CoverOf(view).max.x, 109);
  EXPECT_EQ(s.CoverOf(layer).max.x, 9);
  // What is added grows the cover as it grows the box.
  ASSERT_TRUE(s.Delete(markers.front()));
  s.OpenByKey(layer);
  s.InsertMarker({-3, 20, 0});
  s.Close();
  EXPECT_EQ(s.CoverOf(view).min.x, 97);
  EXPECT_EQ(s.CoverOf(view).max.y, 20);
  EXPECT_EQ(s.BoundingBox(view).min.y, 1);
}

TEST(Scene, BoundingBoxesIgnoreEmptySegmentsAndFollowIncludesAndTransforms) {
  Scene s;
  const Key root = s.OpenSegment("root");
  s.OpenSegment("empty");
  s.Close();
  s.OpenSegment("points");
  s.InsertMarker({10, 20, 0});
  s.InsertMarker({12, 25, 1});
  s.Close();
  Box3 box = s.BoundingBox(root);
  EXPECT_EQ(box.min, (Vec3{10, 20, 0}));
  EXPECT_EQ(box.max, (Vec3{12, 25, 1}));
  const Key library = s.OpenSegment("/include library/part");
  s.InsertMarker({100, 100, 0});
  s.Close();
  s.Include(library);
  EXPECT_EQ(s.BoundingBox(root).max.x, 100);
  // A change in the included segment reaches the cached box of the includer.
  s.OpenByKey(library);
  s.InsertMarker({200, 0, 0});
  s.Close();
  EXPECT_EQ(s.BoundingBox(root).max.x, 200);
  s.OpenSegment("moved");
  s.InsertMarker({0, 0, 0});
  s.Translate(-50, 0, 0);
  s.Close();
  EXPECT_EQ(s.BoundingBox(root).min.x, -50);
  s.Close();
  EXPECT_TRUE(Box3{}.IsEmpty());
}

TEST(Scene, AnArcsBoxHoldsWhatItPassesAndNoMore) {
  const auto on = [](double angle, double radius = 10) {
    const double r = angle * std::numbers::pi / 180;
    return Vec3{1e6 + radius * std::cos(r), 4e6 + radius * std::sin(r), 0};
  };
  struct Case {
    const char* what;
    Vec3 a, b, c;
    double left, bottom, right, top;  // From the centre.
  } cases[] = {
      {"a short arc over the north point", on(80), on(90), on(100), -1.7365, 9.8481, 1.7365, 10},
      {"the same arc, clockwise", on(100), on(90), on(80), -1.7365, 9.8481, 1.7365, 10},
      {"an arc across the east point", on(-30), on(5), on(30), 8.6603, -5, 10, 5},
      {"three quarters of the circle", on(0), on(135), on(270), -10, -10, 10, 10},
      {"an arc short of every quarter point", on(10), on(20), on(30), 8.6603, 1.7365, 9.8481, 5},
  };
  for (const Case& c : cases) {
    Scene s;
    const Key root = s.OpenSegment("root");
    s.InsertArc(c.a, c.b, c.c);
    s.Close();
    const Box3 box = s.BoundingBox(root);
    EXPECT_NEAR(box.min.x - 1e6, c.left, 1e-4) << c.what;
    EXPECT_NEAR(box.min.y - 4e6, c.bottom, 1e-4) << c.what;
    EXPECT_NEAR(box.max.x - 1e6, c.right, 1e-4) << c.what;
    EXPECT_NEAR(box.max.y - 4e6, c.top, 1e-4) << c.what;
  }
  // A circle holds its whole round, whichever three points name it.
  Scene s;
  const Key root = s.OpenSegment("root");
  s.InsertCircle(on(10), on(20), on(30));
  s.Close();
  const Box3 box = s.BoundingBox(root);
  EXPECT_NEAR(box.min.x - 1e6, -10, 1e-4);
  EXPECT_NEAR(box.max.y - 4e6, 10, 1e-4);
}

TEST(Scene, InkGrowsOnePolylineUntilRestarted) {
  Scene s;
  s.OpenSegment("ink");
  const Key first = s.InsertInk({0, 0, 0});
  EXPECT_EQ(s.InsertInk({1, 0, 0}), first);
  EXPECT_EQ(s.ItemOf(first)->points.size(), 2u);
  s.RestartInk();
  const Key second = s.InsertInk({2, 0, 0});
  EXPECT_NE(second, first);
  s.Flush(s.Current(), Filter::Parse("geometry"));
  EXPECT_NE(s.InsertInk({3, 0, 0}), second);
}

TEST(Scene, RenumberedKeysLeadBackToTheSceneKey) {
  Scene s;
  s.OpenSegment("a");
  const Key marker = s.InsertMarker({0, 0, 0});
  EXPECT_LT(marker, 0);
  EXPECT_TRUE(s.Renumber(marker, 77));
  EXPECT_EQ(s.OriginalKey(77), marker);
  EXPECT_EQ(s.UserKey(marker), 77);
  EXPECT_EQ(s.TypeOf(77), "marker");
  const Key other = s.InsertMarker({1, 0, 0});
  EXPECT_FALSE(s.Renumber(other, 77)) << "a user number names one item";
  EXPECT_TRUE(s.Delete(77));
  EXPECT_EQ(s.OriginalKey(77), 77);
  EXPECT_FALSE(s.Exists(77));
}

TEST(Scene, OptionTextsSetTypedAttributes) {
  Scene s;
  s.OpenSegment("a");
  s.SetVisibility("everything=off, markers=on");
  s.SetSelectability("lines=off");
  s.SetColourMap({Qt::black, Qt::red}, {"black", "red"});
  s.SetColour("geometry=red, text=blue");
  s.SetRenderingOptions("attribute lock=color");
  s.SetCallback("draw dc polyline = arrow_line");
  s.SetTextFont("name = tahoma, size=9px, transforms=off");
  s.SetHeuristics("related selection limit=5");
  const Attributes& a = s.AttributesOf(s.Current());
  EXPECT_EQ(a.visible[static_cast<int>(Kind::Markers)], true);
  EXPECT_EQ(a.visible[static_cast<int>(Kind::Lines)], false);
  EXPECT_EQ(a.selectable[static_cast<int>(Kind::Lines)], false);
  EXPECT_FALSE(a.selectable[static_cast<int>(Kind::Markers)].has_value());
  EXPECT_EQ(a.colour[static_cast<int>(Kind::Faces)]->index, 1);
  EXPECT_EQ(a.colour[static_cast<int>(Kind::Text)]->value, QColor(Qt::blue));
  EXPECT_EQ(a.colourLocked, true);
  EXPECT_EQ(a.callbacks.at("polyline"), "arrow_line");
  EXPECT_EQ(a.fontName, "tahoma");
  EXPECT_EQ(a.fontPixels, 9);
  EXPECT_EQ(a.options.at("related selection limit"), "5");
  s.SetCallback("no draw dc polyline");
  EXPECT_FALSE(s.AttributesOf(s.Current()).callbacks.contains("polyline"));
}

TEST(Scene, InsertedSinceNamesOnlyWhatWasAddedBelowTheSegmentsDrawn) {
  Scene s;
  const Key view = s.CreateSegment("/view");
  const Key overlay = s.CreateSegment("/view/overlay");
  const Key model = s.CreateSegment("/include library/model");
  s.OpenByKey(view);
  s.Include(model);
  s.Close();
  const Key under[] = {view};
  const Key except[] = {overlay};
  const auto since = [&](std::uint64_t revision) { return s.InsertedSince(revision, under, except, view); };

  std::uint64_t drawn = s.Revision();
  s.OpenByKey(model);
  const Key marker = s.InsertMarker({1, 2, 0});
  s.RestartInk();
  const Key line = s.InsertInk({0, 0, 0});
  s.InsertInk({5, 5, 0});
  s.OpenSubsegment("layer");
  const Key text = s.InsertText({3, 3, 0}, "A");
  s.Close();
  s.SetSelectability("markers=off");
  s.Close();
  s.OpenByKey(overlay);
  s.Flush(overlay, Filter::Parse("geometry"));
  s.SetColourByValue("lines", Qt::red);
  s.Close();
  s.OpenByKey(view);
  s.SetCamera(Camera{});
  s.Close();
  EXPECT_EQ(since(drawn), (std::vector<Key>{marker, line, text}))
      << "through the include; overlays, selectability, the view's own camera and new segments count as nothing";

  const struct {
    const char* name;
    std::function<void()> change;
  } others[] = {
      {"a removal", [&] { s.Delete(marker); }},
      {"a colour", [&] { s.OpenByKey(model), s.SetColourByValue("markers", Qt::red), s.Close(); }},
      {"a camera below", [&] { s.OpenByKey(model), s.SetCamera(Camera{}), s.Close(); }},
      {"a colour map above", [&] { s.SetColourMap({Qt::black}); }},
      {"a moved segment", [&] { s.Move(s.FindSegment("/include library/model/layer"), view); }},
  };
  for (const auto& other : others) {
    drawn = s.Revision();
    s.OpenByKey(model);
    s.InsertMarker({1, 1, 0});
    s.Close();
    other.change();
    EXPECT_FALSE(since(drawn)) << other.name;
  }

  drawn = s.Revision();
  s.OpenByKey(overlay);
  for (int i = 0; i < 5000; ++i) s.InsertMarker({0, 0, 0});
  s.Close();
  EXPECT_FALSE(since(drawn)) << "the log does not reach back that far";
  EXPECT_EQ(since(s.Revision()), std::vector<Key>{});
}

TEST(Scene, BoxesGrowWithWhatIsAddedAsIfFoundAnew) {
  Scene s;
  const Key model = s.CreateSegment("/include library/model");
  s.OpenByKey(model);
  s.Translate(10, 0, 0);
  const Key layer = s.OpenSubsegment("layer");
  s.Scale(2, 2, 1);
  s.InsertMarker({0, 0, 0});
  s.Close();
  s.Close();
  const Key view = s.CreateSegment("/view");
  s.OpenByKey(view);
  s.Include(model);
  s.Close();
  (void)s.BoundingBox(view);
  s.OpenByKey(layer);
  s.InsertMarker({5, -3, 2});
  s.RestartInk();
  s.InsertInk({1, 1, 0});
  s.InsertInk({-4, 7, 0});
  s.Close();
  const Box3 grown = s.BoundingBox(view);
  s.MarkRedraw(layer);
  const Box3 found = s.BoundingBox(view);
  EXPECT_EQ(grown.min, found.min);
  EXPECT_EQ(grown.max, found.max);
  EXPECT_EQ(found.min, (Vec3{2, -6, 0}));
  EXPECT_EQ(found.max, (Vec3{20, 14, 2}));
}

TEST(Scene, ASegmentsIndexFindsWhatWasAddedAndGrownSinceItWasBuiltAsANewIndexWould) {
  Scene s;
  const Key layer = s.OpenSegment("/layer");
  std::vector<Key> keys;
  s.RestartInk();
  keys.push_back(s.InsertInk({0.5, 0.5, 0}));
  for (int i = 0; i < 1600; ++i) keys.push_back(s.InsertMarker({double(i % 40), double(i / 40), 0}));
  s.Close();
  const auto found = [&](const Box3& box) {
    std::vector<Key> items;
    s.QueryItems(layer, box, [&](const Item& item) { items.push_back(item.key); });
    std::sort(items.begin(), items.end());
    return items;
  };
  const auto meeting = [&](const Box3& box) {
    std::vector<Key> items;
    for (Key key : keys) {
      const Box3 b = s.ItemBox(*s.ItemOf(key));
      if (b.min.x <= box.max.x && b.max.x >= box.min.x && b.min.y <= box.max.y && b.max.y >= box.min.y)
        items.push_back(key);
    }
    std::sort(items.begin(), items.end());
    return items;
  };
  const auto box = [](double x0, double y0, double x1, double y1) {
    Box3 b;
    b.Add(Vec3{x0, y0, 0});
    b.Add(Vec3{x1, y1, 0});
    return b;
  };
  const Box3 queries[] = {box(2.5, 2.5, 4.5, 3.5), box(39.5, 39.5, 60, 60), box(-10, 20, 0.2, 45), box(70, 70, 71, 71)};
  const auto check = [&](const char* when) {
    for (const Box3& query : queries) {
      const std::vector<Key> items = found(query);
      EXPECT_EQ(items, meeting(query)) << when;
      EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end()) << when << ": each once";
    }
  };
  check("built");
  // Fewer than an eighth of the built index: they are searched beside it. The ink line, indexed when built,
  // grows out to the far corner.
  s.OpenByKey(layer);
  for (int i = 0; i < 150; ++i) keys.push_back(s.InsertMarker({40.5 + i % 10, 40.5 + i / 10, 0}));
  EXPECT_EQ(s.InsertInk({70.5, 70.5, 0}), keys.front());
  s.Close();
  check("added beside the index");
  // More than that: the index is built anew with all of them.
  s.OpenByKey(layer);
  for (int i = 0; i < 100; ++i) keys.push_back(s.InsertMarker({-5.0 - i % 5, 20.0 + i / 5, 0}));
  EXPECT_EQ(s.InsertInk({71, 70.5, 0}), keys.front());
  s.Close();
  check("built again");
}
