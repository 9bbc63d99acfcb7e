#include "data/stake_list.h"

#include "data/point_store.h"

#include "raw_test_support.h"
#include "support/point_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <random>

using lx::CgPointQV;

namespace {

class Grid : public IStakeListGrid {
 public:
  int GetRowCount() const override { return static_cast<int>(rows.size()); }
  QString GetRowPoint(int row) const override {
    return row >= 1 && row <= GetRowCount() ? rows[static_cast<size_t>(row - 1)].name : QString();
  }
  void DeleteAllRows() override { rows.clear(); }
  void SetRow(int row, const StakeListRow& content) override {
    if (row < 0)
      rows.push_back(content);
    else
      rows[static_cast<size_t>(row - 1)] = content;
  }
  void SelectRow(int row) override { selected = row; }
  void FitColumns() override { ++fits; }

  QStringList Names() const {
    QStringList names;
    for (const auto& row : rows) names << row.name;
    return names;
  }
  std::vector<StakeListRow> rows;
  int selected = 0;
  int fits = 0;
};

class Host : public IStakeListHost {
 public:
  QString OccupiedName() const override { return occupied; }
  bool TotalStationInUse() const override { return totalStation; }
  bool RunFindPoints(int firstOrder) override {
    findFirstOrder = firstOrder;
    return findAccepts;
  }
  QString occupied;
  bool totalStation = false;
  bool findAccepts = true;
  int findFirstOrder = 0;
};

struct StakeList : testing::Test {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  CSvPnts store{&prompt, nullptr, nullptr};
  Host host;
  StakingListQV list{store, &host};
  Grid grid;

  void SetUp() override { Reload(); }
  void Reload() {
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    ASSERT_EQ(group->LoadFromTable(), 1);
    store.SetGroup(std::move(group));
  }
  CgPointQV* Put(const QString& name, double n, double e, int role = lx::kRoleDesign) {
    Pnt point = Record(name, n, e, 0);
    EXPECT_EQ(store.StorePoint(&point, 0, 0, role, 0, 0, 1, 0, 0, 0), 1);
    return store.FindPoint(name);
  }
  CgPointQV* Listed(const QString& name, double n = 0, double e = 0) {
    CgPointQV* point = Put(name, n, e);
    EXPECT_EQ(list.AddPoint(point, nullptr), 1);
    return point;
  }
  QString Next(const QString& current, bool backwards = false) {
    Pnt from, out;
    from.name = current;
    const Pnt* at = current.isEmpty() ? nullptr : &from;
    if (!(backwards ? list.PreviousPointToStake(at, &out) : list.NextPointToStake(at, &out))) return "none";
    return out.name;
  }
  static Pnt Named(const QString& name) {
    Pnt point;
    point.name = name;
    return point;
  }
};

TEST_F(StakeList, AnEmptyListShowsNoRowsAndHasNoPointToStake) {
  list.FillGrid(grid);
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(list.NextOrder(), 1);
  EXPECT_EQ(Next(""), "none");
  EXPECT_EQ(Next("", true), "none");
}

TEST_F(StakeList, AddingListsOncePersistsAndTurnsAStakedPointBackToStake) {
  CgPointQV* a = Listed("A");
  EXPECT_EQ(list.AddPoint(a, &grid), 0) << "already listed";
  CgPointQV* staked = Put("S", 0, 0, lx::kRoleStaked);
  EXPECT_EQ(list.AddPnt(Named("S"), &grid), 1);
  EXPECT_EQ(staked->getRole(), lx::kRoleDesign);
  EXPECT_EQ(list.AddPnt(Named("missing"), &grid), 0);
  ASSERT_EQ(grid.Names(), QStringList({"A", "S"}));
  EXPECT_EQ(grid.rows[1].order, 2);
  EXPECT_EQ(grid.rows[1].icon, lx::PointIcon::ToStake);
  EXPECT_EQ(list.NextOrder(), 3);

  Reload();
  EXPECT_EQ(list.GetStakeOrderOf(nullptr), 0);
  const Pnt s = Named("S");
  EXPECT_EQ(list.GetStakeOrderOf(&s), 2);
  EXPECT_EQ(store.FindPoint("S")->getRole(), lx::kRoleDesign);
}

TEST_F(StakeList, PointsAddedAfterLoadingContinueTheStoredOrders) {
  Listed("1");
  Listed("2");
  Listed("3");
  Reload();
  // No grid has been filled since the project's points were loaded.
  Put("4", 0, 0);
  EXPECT_EQ(list.AddPnt(Named("4"), nullptr), 1);
  EXPECT_EQ(store.FindPoint("4")->GetStakeOrder(), 4);
  EXPECT_EQ(Next("3"), "4");
}

TEST_F(StakeList, RemovingAndClearingKeepRolesOtherThanToStake) {
  CgPointQV* a = Listed("A");
  CgPointQV* b = Listed("B");
  list.MarkStaked(Named("B"));
  EXPECT_EQ(b->getRole(), lx::kRoleStaked);
  EXPECT_EQ(b->GetStakeOrder(), 2) << "a staked point keeps its place";
  list.MarkStaked(Named("missing"));
  list.RemovePoint(nullptr);
  list.RemovePoint(b);
  EXPECT_EQ(b->GetStakeOrder(), 0);
  EXPECT_EQ(b->getRole(), lx::kRoleStaked);
  Listed("C");
  list.Clear();
  EXPECT_EQ(a->GetStakeOrder(), 0);
  EXPECT_EQ(a->getRole(), lx::kRoleNone);
  EXPECT_EQ(list.NextOrder(), 1);
  EXPECT_EQ(store.Group()->GetAutoFlush(), 1);
  Reload();
  EXPECT_EQ(store.FindPoint("C")->GetStakeOrder(), 0);
}

TEST_F(StakeList, NextAndPreviousWrapAndPassOverStakedAndOccupiedPoints) {
  for (const char* name : {"P1", "P2", "P3", "P4"}) Listed(name);
  list.MarkStaked(Named("P3"));
  const struct {
    const char* current;
    bool backwards;
    const char* expected;
  } cases[] = {
      {"P1", false, "P2"}, {"P2", false, "P4"}, {"P4", false, "P1"}, {"X", false, "P1"}, {"", false, "P1"},
      {"P1", true, "P4"},  {"P4", true, "P2"},  {"X", true, "P4"},   {"P3", true, "P2"},
  };
  Put("X", 0, 0, lx::kRoleNone);
  for (const auto& c : cases) EXPECT_EQ(Next(c.current, c.backwards), c.expected) << c.current << c.backwards;

  host.occupied = "P1";
  EXPECT_EQ(Next("P4"), "P1") << "the occupied point counts only under a total station";
  host.totalStation = true;
  EXPECT_EQ(Next("P4"), "P2");
  EXPECT_EQ(Next("P2", true), "P4");
  host.occupied = "p1";
  EXPECT_EQ(Next("P4"), "P1") << "names keep their case: p1 is another point";

  host.occupied.clear();
  list.MarkStaked(Named("P1"));
  list.MarkStaked(Named("P2"));
  EXPECT_EQ(Next("P4"), "P4") << "the only point left to stake follows itself";
  list.MarkStaked(Named("P4"));
  Pnt out = Named("kept");
  EXPECT_FALSE(list.NextPointToStake(nullptr, &out));
  EXPECT_EQ(out.name, "kept");
}

TEST_F(StakeList, TheNearestListedPointSkipsStakedStoredOccupiedAndUnplacedPoints) {
  Listed("far", 100, 100);
  Listed("staked", 1, 1);
  Listed("shot", 1, 2);
  Listed("occupied", 2, 1);
  Listed("near", 3, 3);
  Listed("tie", 3, 3);
  Listed("unplaced", kUndefined, kUndefined);
  Put("unlisted", 0, 0);
  list.MarkStaked(Named("staked"));
  store.FindPoint("shot")->setRole(lx::kRoleStakeStored);
  host.occupied = "occupied";
  ASSERT_NE(list.FindNearestListed(0, 0), nullptr);
  EXPECT_EQ(list.FindNearestListed(0, 0)->getName(), "occupied")
      << "the occupied point counts only under a total station";
  host.totalStation = true;
  const CgPointQV* nearest = list.FindNearestListed(0, 0);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->getName(), "near");
  host.occupied = "OCCUPIED";
  EXPECT_EQ(list.FindNearestListed(0, 0)->getName(), "occupied") << "names compare exactly here";
  list.Clear();
  EXPECT_EQ(list.FindNearestListed(0, 0), nullptr);
}

TEST_F(StakeList, RenumberingByNameComparesNumbersAsNumbers) {
  for (const char* name : {"10", "B", "9", "A", "100"}) Listed(name);
  list.FillGrid(grid);
  list.RenumberByName(grid);
  EXPECT_EQ(grid.Names(), QStringList({"9", "10", "100", "A", "B"}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.rows[static_cast<size_t>(i)].order, i + 1);
  EXPECT_EQ(list.NextOrder(), 6);
  Reload();
  EXPECT_EQ(store.FindPoint("100")->GetStakeOrder(), 3);
}

TEST_F(StakeList, MovingARowSwapsTwoOrdersAndSelectsTheMovedPoint) {
  for (const char* name : {"A", "B", "C"}) Listed(name);
  list.FillGrid(grid);
  list.MoveRow(grid, 3, true);
  EXPECT_EQ(grid.Names(), QStringList({"A", "C", "B"}));
  EXPECT_EQ(grid.rows[1].order, 2);
  EXPECT_EQ(grid.selected, 2);
  list.MoveRow(grid, 3, false);  // nothing below the last row
  EXPECT_EQ(grid.Names(), QStringList({"A", "C", "B"}));
  Reload();
  EXPECT_EQ(store.FindPoint("C")->GetStakeOrder(), 2);
  EXPECT_EQ(store.FindPoint("B")->GetStakeOrder(), 3);
  EXPECT_EQ(store.FindPoint("A")->GetStakeOrder(), 1);
}

TEST_F(StakeList, OrderingByNearestStartsAtTheChosenRowAndBreaksTiesByRow) {
  Listed("1", 0, 0);
  Listed("2", 0, 10);
  Listed("3", 0, 5);
  Listed("4", 0, 4);  // as near to 3 as 5 is: the upper row wins
  Listed("5", 0, 6);
  Listed("6", kUndefined, kUndefined);
  list.FillGrid(grid);
  list.OrderByNearest(grid, 3);
  EXPECT_EQ(grid.Names(), QStringList({"3", "4", "5", "2", "1", "6"}));
  EXPECT_EQ(store.Group()->GetAutoFlush(), 1);
  Reload();
  EXPECT_EQ(store.FindPoint("1")->GetStakeOrder(), 5);
}

// Re-ordering at each opening must not rewrite a large list: a record whose order stays is left alone.
TEST_F(StakeList, OrderingWritesOnlyTheRecordsWhoseOrderChanges) {
  Listed("1", 0, 0);
  Listed("2", 0, 10);
  Listed("3", 0, 5);
  list.FillGrid(grid);
  // Changes held in memory only: they reach the file only with a record written again.
  for (const char* name : {"1", "2", "3"}) store.FindPoint(name)->setElevation(42);
  list.RenumberByName(grid);     // already 1, 2, 3
  list.OrderByNearest(grid, 1);  // 1, 3, 2: points 2 and 3 change places
  EXPECT_EQ(grid.Names(), QStringList({"1", "3", "2"}));
  Reload();
  EXPECT_EQ(store.FindPoint("1")->getElevation(), 0) << "order kept: not written";
  EXPECT_EQ(store.FindPoint("2")->getElevation(), 42);
  EXPECT_EQ(store.FindPoint("3")->GetStakeOrder(), 2);
  EXPECT_EQ(store.FindPoint("2")->GetStakeOrder(), 3);
}

// The indexed search must give the very path that comparing every remaining row gives.
TEST_F(StakeList, OrderingByNearestMatchesTheWalkOverAllRows) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 40);  // a coarse lattice: many equal distances
  std::vector<std::pair<double, double>> positions;
  for (int i = 0; i < 600; ++i) {
    positions.emplace_back(1000000 + coordinate(random) * 0.5, 500000 + coordinate(random) * 0.5);
    Listed(QString::number(i + 1), positions.back().first, positions.back().second);
  }
  list.FillGrid(grid);
  const int start = 17;
  list.OrderByNearest(grid, start);

  std::vector<bool> used(positions.size(), false);
  size_t current = start - 1;
  used[current] = true;
  QStringList expected{QString::number(current + 1)};
  for (size_t k = 1; k < positions.size(); ++k) {
    size_t kept = positions.size();
    double best = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
      if (used[i]) continue;
      const double d =
          std::hypot(positions[i].first - positions[current].first, positions[i].second - positions[current].second);
      if (kept == positions.size() || d < best) {
        kept = i;
        best = d;
      }
    }
    used[kept] = true;
    current = kept;
    expected << QString::number(kept + 1);
  }
  EXPECT_EQ(grid.Names(), expected);
}

TEST_F(StakeList, FindingInStakeListModeListsMatchesInGroupOrder) {
  Listed("1");
  Put("2", 0, 0, lx::kRoleStaked);
  Put("3", 0, 0, lx::kRoleNone);
  Put("4", 0, 0, lx::kRoleNone);
  list.FillGrid(grid);
  list.AddByFind(grid);
  EXPECT_EQ(host.findFirstOrder, 2);
  EXPECT_EQ(list.AddMatching([](const CgPointQV& p) { return p.getName() != "3"; }), 2);
  EXPECT_EQ(store.FindPoint("2")->GetStakeOrder(), 2);
  EXPECT_EQ(store.FindPoint("2")->getRole(), lx::kRoleDesign);
  EXPECT_EQ(store.FindPoint("4")->GetStakeOrder(), 3);
  EXPECT_EQ(store.FindPoint("3")->GetStakeOrder(), 0);
  list.AddByFind(grid);
  EXPECT_EQ(grid.Names(), QStringList({"1", "2", "4"}));
}

}  // namespace
