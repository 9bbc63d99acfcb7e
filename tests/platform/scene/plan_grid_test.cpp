#include "platform/scene/plan_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace scene;

namespace {

/// Stand-ins for items: the grid only hands back what it was given.
const Item* Tag(std::size_t i) { return reinterpret_cast<const Item*>(8 * (i + 1)); }

double Gap(const Box3& b, double x, double y) {
  return std::max({b.min.x - x, x - b.max.x, b.min.y - y, y - b.max.y, 0.0});
}

Box3 BoxOf(double x0, double y0, double x1, double y1) {
  Box3 box;
  box.Add(Vec3{x0, y0, 0});
  box.Add(Vec3{x1, y1, 0});
  return box;
}

}  // namespace

TEST(PlanGrid, ARingFindsExactlyTheBoxesAWalkOfAllFinds) {
  // 1,024 boxes over 0..100, so that the finest cells are 6.25 wide (about four boxes to a cell): 441 points
  // on a lattice of 5, boxes of every size up to one over the whole extent, which the coarser grids keep.
  // Every coordinate is a multiple of 1/16, exact in single precision, so no rounding widens a box.
  std::vector<PlanGrid::Box> boxes;
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 20; ++j) boxes.push_back({BoxOf(5.0 * i, 5.0 * j, 5.0 * i, 5.0 * j), nullptr});
  std::mt19937 random(5);
  std::uniform_int_distribution<int> at(0, 1600), size(0, 160);
  for (int i = 0; i < 582; ++i) {
    const double x = at(random) / 16.0, y = at(random) / 16.0;
    const double w = size(random) / 16.0 * (i % 8 == 0 ? 6 : 1), h = size(random) / 64.0;
    boxes.push_back({BoxOf(x, y, std::min(100.0, x + w), std::min(100.0, y + h)), nullptr});
  }
  boxes.push_back({BoxOf(0, 0, 100, 100), nullptr});
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i].item = Tag(i);
  PlanGrid grid;
  grid.Build(boxes);
  std::vector<Box3> added;
  const auto check = [&](double x, double y, double done, double reach) {
    std::multiset<const Item*> found, wanted;
    grid.Ring(x, y, done, reach, [&](const PlanGrid::Entry& e, double gap) {
      const Item* item = e.GetItem();
      found.insert(item);
      const std::size_t i = reinterpret_cast<std::size_t>(item) / 8 - 1;
      const Box3& box = i < boxes.size() ? boxes[i].box : added[i - boxes.size()];
      EXPECT_EQ(gap, Gap(box, x, y));
    });
    for (std::size_t i = 0; i < boxes.size() + added.size(); ++i) {
      const double gap = Gap(i < boxes.size() ? boxes[i].box : added[i - boxes.size()], x, y);
      if (gap > done && gap <= reach) wanted.insert(Tag(i));
    }
    EXPECT_EQ(found, wanted) << x << " " << y << " (" << done << ", " << reach << "]";
  };
  struct Tap {
    double x, y, done, reach;
  };
  const Tap taps[] = {
      {10, 10, -1, 0},        // on a lattice point: the point itself
      {10, 10, -1, 5},        // and its neighbours
      {10, 10, 0, 5},         // the ring beyond it
      {12.5, 12.5, -1, 0},    // on the corner of four cells
      {18.75, 31, -1, 1.25},  // on an edge between two columns of cells
      {40, 37.5, 0.5, 6.25},  // on an edge between two rows, a ring of one cell
      {50, 50, 2.5, 10},      // the middle of the extent
      {0, 0, -1, 1},          // the extent's corner
      {100, 100, -1, 0.5},    // the far corner, on the last cells' far edges
      {-3, 50, -1, 3},        // outside the extent, reaching just to its edge
      {-3, 50, -1, 2.9375},   // outside, reaching not quite
      {200, 200, -1, 10},     // far outside: nothing
      {200, 200, -1, 100},    // far outside, reaching the far corner
      {33.3, 61.7, -1, 1e9},  // a reach over everything
  };
  for (const Tap& t : taps) check(t.x, t.y, t.done, t.reach);
  // Boxes added after the build are found with the rest.
  for (const Box3& box : {BoxOf(10, 10, 10, 10), BoxOf(-40, -40, -30, -35), BoxOf(12, 9, 60, 11)}) {
    grid.Add({box, Tag(boxes.size() + added.size())});
    added.push_back(box);
  }
  EXPECT_EQ(grid.AddedCount(), 3u);
  for (const Tap& t : taps) check(t.x, t.y, t.done, t.reach);
  check(-35, -37, -1, 1);
}

TEST(PlanGrid, BoxesOnOneLineOrOnePointAndNoBoxesAtAll) {
  PlanGrid empty;
  empty.Build({});
  int calls = 0;
  empty.Ring(0, 0, -1, 1e9, [&](const PlanGrid::Entry&, double) { ++calls; });
  EXPECT_EQ(calls, 0);
  for (const bool onePoint : {false, true}) {
    std::vector<PlanGrid::Box> boxes;
    for (int i = 0; i < 100; ++i) {
      const double x = onePoint ? 7 : i;
      boxes.push_back({BoxOf(x, 3, x, 3), Tag(i)});
    }
    PlanGrid grid;
    grid.Build(boxes);
    std::set<const Item*> found;
    grid.Ring(onePoint ? 7 : 50, 3, -1, 1, [&](const PlanGrid::Entry& e, double) { found.insert(e.GetItem()); });
    EXPECT_EQ(found.size(), onePoint ? 100u : 3u);
  }
}

TEST(PlanGrid, ABoxTakenOutIsFoundNoMoreAndTheRestAsBefore) {
  // Points and boxes of several sizes, so that every grid of the stack holds some; a few added after the build.
  std::vector<Box3> boxes;
  std::mt19937 random(17);
  std::uniform_int_distribution<int> at(0, 1600), size(0, 400);
  for (int i = 0; i < 400; ++i) {
    const double x = at(random) / 16.0, y = at(random) / 16.0, w = i % 3 == 0 ? 0 : size(random) / 16.0;
    boxes.push_back(BoxOf(x, y, x + w, y + w / 2));
  }
  std::vector<PlanGrid::Box> built;
  for (std::size_t i = 0; i < 380; ++i) built.push_back({boxes[i], Tag(i)});
  PlanGrid grid;
  grid.Build(built);
  for (std::size_t i = 380; i < boxes.size(); ++i) grid.Add({boxes[i], Tag(i)});
  std::set<std::size_t> gone;
  for (std::size_t i = 0; i < boxes.size(); i += 7) {
    EXPECT_TRUE(grid.Remove({boxes[i], Tag(i)})) << i;
    gone.insert(i);
  }
  EXPECT_FALSE(grid.Remove({boxes[0], Tag(0)})) << "once only";
  EXPECT_FALSE(grid.Remove({boxes[1], Tag(2)})) << "another item's box";
  EXPECT_EQ(grid.RemovedCount(), 55u);
  EXPECT_EQ(grid.AddedCount(), 17u);
  struct Tap {
    double x, y, done, reach;
  };
  for (const Tap& t : {Tap{50, 50, -1, 10}, Tap{20, 80, 3, 30}, Tap{0, 0, -1, 200}, Tap{60, 40, -1, INFINITY}}) {
    std::multiset<const Item*> found, wanted;
    grid.Ring(t.x, t.y, t.done, t.reach, [&](const PlanGrid::Entry& e, double) { found.insert(e.GetItem()); });
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (const double gap = Gap(boxes[i], t.x, t.y); !gone.contains(i) && gap > t.done && gap <= t.reach)
        wanted.insert(Tag(i));
    EXPECT_EQ(found, wanted) << t.x << " " << t.y << " (" << t.done << ", " << t.reach << "]";
  }
  grid.Build(built);
  EXPECT_EQ(grid.RemovedCount(), 0u);
}
