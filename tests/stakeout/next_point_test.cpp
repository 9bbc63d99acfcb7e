#include "stakeout/next_point.h"

#include "data/point_store.h"
#include "data/stake_list.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"

#include "stake_points_table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Table = StakePointsTable;

class Answers : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told.push_back(message); }
  bool Ask(const QString&, const QString&) override {
    ++asked;
    return yes;
  }
  std::vector<QString> told;
  int asked = 0;
  bool yes = false;
};

Pnt Named(const QString& name) {
  Pnt point;
  point.name = name;
  point.source = PntSource::MainGroup;
  return point;
}

struct Job {
  Job() {
    context.points = &table;
    context.occupiedName = "1";
    context.occupied.northing = 0;
    context.occupied.easting = 0;
    context.occupied.name = "1";
    context.totalStationConnected = true;
    context.prompt = &answers;
  }
  QString Next(const Pnt* position, const Pnt* last, bool nearest, bool list) {
    const NextPointChoice choice = ChooseNextPoint(position, last, nearest, list, context);
    return choice.point ? choice.point->name : QString("none");
  }
  Table table;
  Answers answers;
  NextPointContext context;
};

/// An empty point group with a table of its own, as a project holds it.
std::unique_ptr<lx::CgPointsQV> ProjectGroup(const QTemporaryDir& folder) {
  auto group = std::make_unique<lx::CgPointsQV>();
  EXPECT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  EXPECT_EQ(group->LoadFromTable(), 1);
  return group;
}

}  // namespace

TEST(NextPoint, StakeListWalksByOrderAndWraps) {
  Job job;
  job.table.Add("1", 0, 0, 2, 1);  // the occupied point is never offered
  job.table.Add("A", 10, 0, 3, 2);
  job.table.Add("B", 20, 0, 2, 3);
  job.table.Add("C", 5, 0, 2, 4);
  const Pnt b = Named("B"), c = Named("C");
  EXPECT_EQ(job.Next(nullptr, &b, false, true), "C");
  EXPECT_EQ(job.Next(nullptr, &c, false, true), "B") << "wraps to the lowest order of a role-2 point";
  EXPECT_EQ(job.Next(nullptr, nullptr, true, true), "C") << "nearest listed point that is not staked";

  Job onlyOccupied;
  onlyOccupied.table.Add("1", 0, 0, 2, 1);
  EXPECT_EQ(onlyOccupied.Next(nullptr, nullptr, false, true), "none");
  EXPECT_EQ(onlyOccupied.Next(nullptr, nullptr, true, true), "none");
}

TEST(NextPoint, PointTableWalkWrapsAndNearestKeepsTheFirstOfATie) {
  Job job;
  job.table.Add("1", 0, 0, 1);
  job.table.Add("2", 3, 4, 6);
  job.table.Add("3", -3, -4, 6);
  job.table.Add("4", 50, 0, 3);
  job.table.Add("5", 60, 0, 6);
  const Pnt three = Named("3"), five = Named("5"), four = Named("4");
  EXPECT_EQ(job.Next(nullptr, &three, false, false), "5") << "the staked point 4 is passed";
  EXPECT_EQ(job.Next(nullptr, &five, false, false), "2") << "wraps past the occupied point";
  EXPECT_EQ(job.Next(nullptr, nullptr, true, false), "2") << "2 and 3 are equally near; 2 comes first";
  const std::optional<Pnt> previous = FindPreviousStakePoint(four, false, job.context);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->name, "3");
  const std::optional<Pnt> wrapped = FindPreviousStakePoint(Named("2"), false, job.context);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->name, "5") << "backwards wraps from the last point";
}

TEST(NextPoint, NeedsAPositionOrASetupAndSkipsTheChoiceOnWalls) {
  Job job;
  job.table.Add("2", 3, 4, 6);
  job.context.occupied = Pnt{};
  EXPECT_EQ(job.Next(nullptr, nullptr, true, false), "none");
  Pnt position;
  position.northing = 1;
  position.easting = 1;
  EXPECT_EQ(job.Next(&position, nullptr, true, false), "2");
  job.context.stakeMode = 4;
  const NextPointChoice wall = ChooseNextPoint(nullptr, nullptr, true, false, job.context);
  EXPECT_TRUE(wall.found);
  EXPECT_FALSE(wall.point);
}

TEST(NextPoint, RefusesTheOccupiedAndForeignPointsAndAsksBeforeRestaking) {
  Job job;
  job.table.Add("1", 0, 0, 1);
  job.table.Add("S", 5, 5, 3);
  job.table.Add("T", 6, 6, 2);
  EXPECT_EQ(IsPointAlreadyStaked(Named("1"), true, true, job.context), 0);
  Pnt drawing = Named("D");
  drawing.source = PntSource::DxfObject;
  EXPECT_EQ(IsPointAlreadyStaked(drawing, true, true, job.context), 0);
  EXPECT_EQ(job.answers.told.size(), 2u);
  EXPECT_EQ(IsPointAlreadyStaked(Named("S"), true, false, job.context), 0);
  EXPECT_EQ(job.answers.asked, 0);
  EXPECT_EQ(IsPointAlreadyStaked(Named("S"), true, true, job.context), 0);
  job.answers.yes = true;
  EXPECT_EQ(IsPointAlreadyStaked(Named("S"), true, true, job.context), 1);
  EXPECT_EQ(IsPointAlreadyStaked(Named("T"), true, true, job.context), 1);
  job.context.occupiedName = "stn";
  EXPECT_EQ(IsPointAlreadyStaked(Named("stn"), true, true, job.context), 0);
  EXPECT_EQ(IsPointAlreadyStaked(Named("STN"), true, true, job.context), 1) << "names keep their case";
  job.context.occupiedName.clear();
  EXPECT_EQ(IsPointAlreadyStaked(Named("1"), true, true, job.context), 1) << "GNSS occupies no point";
}

TEST(NextPoint, ThePointStoreChoosesTheNearestAsTheWalkThroughTheTableDoes) {
  // Ties on a lattice, staked and occupied points, a point without a position: the store's index and the
  // plain walk must agree on every choice.
  Job walk;
  const QTemporaryDir folder;
  CSvPnts store(nullptr, nullptr, nullptr);
  auto group = ProjectGroup(folder);
  const int roles[] = {2, 3, 6, 8, 2};
  for (int i = 0; i < 60; ++i) {
    const QString name = QString::number(i + 1);
    const double n = i == 7 ? kUndefined : (i * 7 % 11) - 5, e = (i * 5 % 9) - 4;
    const int role = roles[i % 5];
    walk.table.Add(name, n, e, role, i % 3 ? i : 0);
    auto point = std::make_unique<lx::CgPointQV>();
    point->setName(name);
    point->setCoordinates(n, e, 0);
    point->setRole(role);
    point->SetStakeOrder(i % 3 ? i : 0);
    group->AddPoint(name, std::move(point));
  }
  store.SetGroup(std::move(group));
  const StakingListQV list(store);
  const PointStoreStakePoints points(store, list);
  Job indexed;
  indexed.context.points = &points;
  for (double n = -6; n <= 6; n += 0.5)
    for (double e = -5; e <= 5; e += 0.5)
      for (const bool list : {false, true}) {
        Pnt position;
        position.northing = n;
        position.easting = e;
        ASSERT_EQ(indexed.Next(&position, nullptr, true, list), walk.Next(&position, nullptr, true, list))
            << n << " " << e << " " << list;
      }
}

TEST(NextPoint, TheListSearchesAreTheProjectStakeListsOwn) {
  // Only the stake list knows the setup here: the context names no occupied point, so every point that is
  // passed over as occupied below is passed over by the list.
  class Setup : public IStakeListHost {
   public:
    QString OccupiedName() const override { return "1"; }
    bool TotalStationInUse() const override { return true; }
  } setup;
  const QTemporaryDir folder;
  CSvPnts store(nullptr, nullptr, nullptr);
  auto group = ProjectGroup(folder);
  struct Row {
    const char* name;
    double northing;
    int role, order;
  };
  for (const Row& row :
       {Row{"1", 0, 2, 2}, Row{"A", 30, 2, 3}, Row{"B", 20, 2, 1}, Row{"S", 1, 3, 4}, Row{"U", 2, 2, 0}}) {
    auto point = std::make_unique<lx::CgPointQV>();
    point->setName(row.name);
    point->setCoordinates(row.northing, 0, 7);
    point->setRole(row.role);
    point->SetStakeOrder(row.order);
    group->AddPoint(row.name, std::move(point));
  }
  store.SetGroup(std::move(group));
  const StakingListQV list(store, &setup);
  const PointStoreStakePoints points(store, list);
  Job job;
  job.context.points = &points;
  job.context.occupiedName.clear();

  const Pnt b = Named("B"), a = Named("A");
  EXPECT_EQ(job.Next(nullptr, &b, false, true), "A") << "order 2 is the occupied point";
  EXPECT_EQ(job.Next(nullptr, &a, false, true), "B") << "wraps to order 1";
  EXPECT_EQ(job.Next(nullptr, nullptr, true, true), "B") << "the occupied point and the staked S are nearer";
  const std::optional<Pnt> previous = FindPreviousStakePoint(a, true, job.context);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->name, "B");
  const std::optional<Pnt> next = FindNextStakePoint(b, true, job.context);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, "A");

  // The chosen point is a fresh record of the stored one.
  Pnt position;
  position.northing = 29;
  position.easting = 0;
  const NextPointChoice choice = ChooseNextPoint(&position, nullptr, true, true, job.context);
  ASSERT_TRUE(choice.point);
  EXPECT_EQ(choice.point->name, "A");
  EXPECT_EQ(choice.point->northing, 30);
  EXPECT_EQ(choice.point->elevation, 7);
}
