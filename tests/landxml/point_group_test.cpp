#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/point_texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/xbase/dbf_table.h"
#include "support/point_record.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>
#include <random>

using namespace lx;

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& title = {}) override {
    messages << title + ": " + message;
  }
  bool Ask(const QString&, const QString& = {}) override { return true; }
  QStringList messages;
};

class Steps : public IProgress {
 public:
  void SetText(const QString& text) override { this->text = text; }
  void SetFraction(double done) override { fractions.push_back(done); }
  bool IsCancelled() const override { return false; }
  QString text;
  std::vector<double> fractions;
};

std::unique_ptr<CgPointQV> MakePoint(const QString& name, double n, double e, double z, const QString& code = {}) {
  auto point = std::make_unique<CgPointQV>();
  point->Init(Record(name, n, e, z, code));
  return point;
}

struct Group : testing::Test {
  QTemporaryDir folder;
  QString path = folder.filePath("Site.dbf");
  Prompt prompt;
  std::unique_ptr<CgPointsQV> group = Open();
  std::unique_ptr<CgPointsQV> Open() {
    auto opened = std::make_unique<CgPointsQV>(nullptr, &prompt);
    opened->SetDateTimeSource([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)); });
    opened->OpenTable(path);
    return opened;
  }
  void Reopen() {
    group.reset();
    group = Open();
    ASSERT_EQ(group->LoadFromTable(), 1);
  }
};

}  // namespace

TEST_F(Group, StoresPointsInTheTableAndLoadsThemBack) {
  ASSERT_TRUE(group->IsTableOpen());
  auto first = MakePoint("9", 100, 200, kUndefined, "kerb");
  first->setRole(kRoleDesign);
  first->setDesc(CLoadStr(text::NoDescription));
  ASSERT_EQ(group->StorePointRecord(std::move(first)), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("10", 0, 0, 0)), 1);
  EXPECT_EQ(group->StorePointRecord(MakePoint("10", 1, 1, 1)), 0) << "a second point of one name";

  CgPointQV* nine = group->Find("9");
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->getTimeStamp(), "2026-03-07T09:05:02");
  EXPECT_TRUE(nine->getDesc().isEmpty()) << "the placeholder is not stored";
  group->SetDateTimeSource([] { return QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)); });
  nine->setNorthing(101);
  ASSERT_EQ(group->StorePointRecord(nine), 1);
  EXPECT_EQ(nine->getTimeStamp(), "2026-03-07T09:05:02") << "a changed point keeps its time stamp";

  Reopen();
  ASSERT_EQ(group->getCount(), 2);
  const CgPointQV* loaded = group->Find("9");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getNorthing(), 101);
  EXPECT_EQ(loaded->getElevation(), kUndefined) << "a blank elevation";
  EXPECT_EQ(group->Find("10")->getElevation(), 0.0);
  EXPECT_EQ(loaded->getRole(), kRoleDesign);
  EXPECT_EQ(loaded->getPointGeometry(), 1) << "no geometry reads as a point";
  EXPECT_EQ(loaded->getCode(), "kerb");
  EXPECT_FALSE(group->Find("10")->hasValue_Role());
  Pnt record;
  loaded->GetPnt(&record);
  EXPECT_EQ(record.source, PntSource::MainGroup);
  EXPECT_EQ(record.element, loaded->Id());
}

// Opening reads the table through in blocks of records; a job of many points, stored out of name order
// and with a deleted one among them, opens whole, and opening leaves the file as it was.
TEST_F(Group, AJobOfManyPointsOpensWholeAndOpeningChangesNoByte) {
  std::vector<int> numbers(500);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin() + 300, numbers.end(), std::mt19937(7));
  group->SetAutoFlush(0);
  for (int n : numbers)
    ASSERT_EQ(group->StorePointRecord(MakePoint(QString::number(n), n, 2.0 * n, n % 7, QString("C%1").arg(n % 9))), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("A7", 1, 2, 3, "kerb")), 1);
  ASSERT_EQ(group->DeletePointRecord(group->Find("200")), 1);
  group.reset();
  const auto bytes = [this] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray before = bytes();

  group = Open();
  ASSERT_EQ(group->LoadFromTable(), 1);
  ASSERT_EQ(group->getCount(), 500);
  EXPECT_EQ(group->Find("200"), nullptr);
  QStringList order;
  for (const auto& entry : group->GetPointCollection()) order << entry.key;
  EXPECT_EQ(order.front(), "1");
  EXPECT_EQ(order[198], "199");
  EXPECT_EQ(order[199], "201") << "loaded in name order";
  EXPECT_EQ(order.back(), "A7");
  for (int n : numbers) {
    if (n == 200) continue;
    const CgPointQV* point = group->Find(QString::number(n));
    ASSERT_NE(point, nullptr) << n;
    EXPECT_EQ(point->getNorthing(), n);
    EXPECT_EQ(point->getEasting(), 2.0 * n);
    EXPECT_EQ(point->getElevation(), n % 7);
    EXPECT_EQ(point->getCode(), QString("C%1").arg(n % 9));
  }
  group.reset();
  EXPECT_EQ(bytes(), before);
}

TEST_F(Group, TheStakeOrderIsKeptInTheSurveyOrderField) {
  auto point = MakePoint("1", 0, 0, 0);
  point->SetStakeOrder(4);
  ASSERT_EQ(group->StorePointRecord(std::move(point)), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("2", 0, 0, 0)), 1);
  Reopen();
  EXPECT_EQ(group->Find("1")->GetStakeOrder(), 4);
  EXPECT_EQ(group->Find("2")->GetStakeOrder(), 0);
  // Taken off the stake list, and renumbered.
  group->Find("1")->SetStakeOrder(0);
  group->Find("2")->SetStakeOrder(7);
  ASSERT_EQ(group->StorePointRecord(group->Find("1")), 1);
  ASSERT_EQ(group->StorePointRecord(group->Find("2")), 1);
  Reopen();
  EXPECT_EQ(group->Find("1")->GetStakeOrder(), 0);
  EXPECT_EQ(group->Find("2")->GetStakeOrder(), 7);
}

TEST_F(Group, ADescriptionOnlyRecordTakesItAsItsCode) {
  auto point = MakePoint("1", 0, 0, 0);
  point->setDesc("fence");
  point->resetValue_Code();
  ASSERT_EQ(group->StorePointRecord(std::move(point)), 1);
  Reopen();
  EXPECT_EQ(group->Find("1")->getCode(), "fence");
}

TEST_F(Group, LoadingShowsProgressInSteps) {
  group->SetAutoFlush(0);
  for (int i = 1; i <= 200; ++i) ASSERT_EQ(group->StorePointRecord(MakePoint(QString::number(i), i, i, i)), 1);
  group->SetAutoFlush(1);
  group.reset();
  group = Open();
  Steps steps;
  std::size_t memoryChecks = 0;
  ASSERT_EQ(group->LoadFromTable(&steps, [&] { ++memoryChecks; }), 1);
  EXPECT_EQ(steps.text, "Loading 200 points...");
  ASSERT_GE(steps.fractions.size(), 15u);
  EXPECT_LE(steps.fractions.size(), 21u);
  EXPECT_EQ(memoryChecks + 1, steps.fractions.size()) << "the memory is checked at every step of the bar";
  EXPECT_EQ(group->getCount(), 200);
}

TEST_F(Group, ADamagedTableIsToldAndNeverReplaced) {
  group.reset();
  const QByteArray damaged("this is no table, but it holds the day's points");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(damaged);
  file.close();
  group = Open();
  EXPECT_FALSE(group->IsTableOpen());
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages.front().startsWith(CLoadStr(text::TableNotOpenedTitle)));
  EXPECT_EQ(group->StorePointRecord(MakePoint("1", 0, 0, 0)), 0);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(Group, ReindexingTellsOfTwoPointsOfOneName) {
  group.reset();
  {
    xbase::DbfTable table;
    ASSERT_TRUE(table.Create(path, PointTableFields(2)));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(table.WriteText(table.AppendBlank(), 0, "P1"));
  }
  group = Open();
  ASSERT_TRUE(group->IsTableOpen());
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages.front().contains(CLoadStr(text::DuplicateNames)));
}

TEST_F(Group, AFailedRenameKeepsTheOldName) {
  ASSERT_EQ(group->StorePointRecord(MakePoint("A", 0, 0, 0)), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("B", 1, 1, 1)), 1);
  CgPointQV* a = group->Find("A");
  EXPECT_EQ(group->RenamePointRecord(a, "B"), 0);
  EXPECT_EQ(a->getName(), "A");
  ASSERT_EQ(group->RenamePointRecord(a, "C"), 1);
  group->Rekey(a, "A");
  Reopen();
  EXPECT_NE(group->Find("C"), nullptr);
  EXPECT_NE(group->Find("B"), nullptr);
  EXPECT_EQ(group->Find("A"), nullptr);
}

TEST_F(Group, DeletedPointsLeaveTableAndCollection) {
  ASSERT_EQ(group->StorePointRecord(MakePoint("A", 0, 0, 0)), 1);
  ASSERT_EQ(group->DeletePointRecord(group->Find("A")), 1);
  EXPECT_EQ(group->Find("A"), nullptr);
  Reopen();
  EXPECT_EQ(group->getCount(), 0);
}

TEST_F(Group, SearchesByPositionKeepTheCollectionOrderOnTies) {
  ASSERT_EQ(group->StorePointRecord(MakePoint("first", 10, 0, 5)), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("second", -10, 0, 5)), 1);
  ASSERT_EQ(group->StorePointRecord(MakePoint("third", 10.00005, 0, 5.00005)), 1);
  constexpr int plan = CgPoint::kPlanDistance;
  constexpr int spatial = CgPoint::kSpatialDistance;
  EXPECT_EQ(group->FindPointNear(10, 0, 0, 0, plan)->getName(), "first");
  EXPECT_EQ(group->FindPointNear(9.99, 0, 0, 0, plan), nullptr);
  EXPECT_EQ(group->FindPointNear(0, 10, 0, 5, plan)->getName(), "first") << "tolerance 0: only the exact position";
  EXPECT_EQ(group->FindPointNear(0, 10.001, 0, 5, plan), nullptr);
  EXPECT_EQ(group->FindPointNear(0, 10, 0, 5, spatial)->getName(), "first");
  EXPECT_EQ(group->FindPointNear(0, 10, 0, 5.001, spatial), nullptr) << "the height difference counts in space";
  EXPECT_EQ(group->FindPointNear(10, 0, 0, 0, spatial), nullptr) << "five metres of height lengthen the distance";
  EXPECT_EQ(group->FindPointNear(11.2, 0, 0, 0, spatial)->getName(), "first");
  EXPECT_EQ(group->FindPointNear(0, 10, 0, kUndefined, spatial)->getName(), "first")
      << "a position without a height is measured in plan";
  Pnt found;
  ASSERT_EQ(group->FindCoincidentPoint(0, 10.00002, 5, found), 1);
  EXPECT_EQ(found.name, "first");
  EXPECT_EQ(group->FindCoincidentPoint(0, 10.0002, 5, found), 0);
}

TEST_F(Group, TheCoincidenceIndexAnswersAsTheSearchThroughTheCollection) {
  // The searches the index answers: the coincident point, the nearest in plan and the points in a box.
  // The plain search: the first point in collection order within the tolerance in all three coordinates.
  const auto plain = [this](double e, double n, double z) -> QString {
    for (const auto& entry : group->GetPointCollection()) {
      const CgPointQV& p = *entry.value;
      if (std::abs(p.getNorthing() - n) <= CgPointsQV::kCoincidenceTolerance &&
          std::abs(p.getEasting() - e) <= CgPointsQV::kCoincidenceTolerance &&
          std::abs(p.getElevation() - z) <= CgPointsQV::kCoincidenceTolerance)
        return p.getName();
    }
    return {};
  };
  // Positions on a lattice as fine as the index's cells, so that ties, cell borders and undefined values
  // all occur.
  std::mt19937 random(7);
  const auto coordinate = [&random] {
    const double steps[] = {0, 0.00099995, 0.001, 0.00100005, 0.002, -0.001, 5000000.001, kUndefined};
    return steps[random() % std::size(steps)];
  };
  int names = 0, hits = 0, nearestHits = 0, boxHits = 0;
  for (int round = 0; round < 600; ++round) {
    const int operation = static_cast<int>(random() % 6);
    auto& points = group->GetPointCollection();
    CgPointQV* some = nullptr;
    if (points.GetCount() > 0) {
      int skip = static_cast<int>(random() % points.GetCount());
      for (auto& entry : points)
        if (skip-- == 0) some = entry.value.get();
    }
    if (operation <= 1 || !some) {
      ASSERT_EQ(group->StorePointRecord(MakePoint(QString::number(++names), coordinate(), coordinate(), 0)), 1);
    } else if (operation == 2) {
      some->setNorthing(coordinate());
    } else if (operation == 3) {
      some->setCoordinates(coordinate(), coordinate(), random() % 2 ? 0 : 0.00005);
    } else if (operation == 4) {
      const QString old = some->getName();
      ASSERT_EQ(group->RenamePointRecord(some, QString::number(++names)), 1);
      group->Rekey(some, old);
    } else {
      ASSERT_EQ(group->DeletePointRecord(some), 1);
    }
    for (int query = 0; query < 4; ++query) {
      const double e = coordinate(), n = coordinate(), z = query % 2 ? 0 : 0.0001;
      Pnt found;
      const QString expected = plain(e, n, z);
      ASSERT_EQ(group->FindCoincidentPoint(e, n, z, found), expected.isEmpty() ? 0 : 1) << round;
      if (!expected.isEmpty()) {
        ASSERT_EQ(found.name, expected) << round;
        ++hits;
      }
      // The nearest in plan among the odd names, as the plain search finds it.
      const auto odd = [](const CgPointQV& p) { return p.getName().toInt() % 2 == 1; };
      QString nearest;
      double nearestDistance = 0;
      for (const auto& entry : group->GetPointCollection()) {
        const CgPointQV& p = *entry.value;
        if (!odd(p) || IsUndefined(p.getNorthing()) || IsUndefined(p.getEasting())) continue;
        const double d = std::hypot(p.getEasting() - e, p.getNorthing() - n);
        if (nearest.isEmpty() || d < nearestDistance) {
          nearest = p.getName();
          nearestDistance = d;
        }
      }
      const CgPointQV* answer = group->FindNearestInPlan(n, e, odd);
      if (IsUndefined(n) || IsUndefined(e)) {
        ASSERT_EQ(answer, nullptr) << round;
      } else {
        ASSERT_EQ(answer ? answer->getName() : QString(), nearest) << round;
        nearestHits += !nearest.isEmpty();
      }
      // The points in the box from (n, e) to another lattice position, edges included, in collection order.
      const double n2 = coordinate(), e2 = coordinate();
      if (IsUndefined(n) || IsUndefined(e) || IsUndefined(n2) || IsUndefined(e2)) continue;
      const double minN = std::min(n, n2), maxN = std::max(n, n2), minE = std::min(e, e2), maxE = std::max(e, e2);
      QStringList inBox, visited;
      for (const auto& entry : group->GetPointCollection()) {
        const CgPointQV& p = *entry.value;
        if (p.getNorthing() >= minN && p.getNorthing() <= maxN && p.getEasting() >= minE && p.getEasting() <= maxE)
          inBox << p.getName();
      }
      std::vector<const CgPointQV*> boxed;
      group->VisitInPlan(minN, minE, maxN, maxE, [&](const CgPointQV& p) {
        boxed.push_back(&p);
        return true;
      });
      group->SortInCollectionOrder(boxed);
      for (const CgPointQV* p : boxed) visited << p->getName();
      ASSERT_EQ(visited, inBox) << round;
      boxHits += inBox.size() > 1;
      int calls = 0;
      group->VisitInPlan(minN, minE, maxN, maxE, [&](const CgPointQV&) { return ++calls < 1; });
      ASSERT_EQ(calls, std::min<int>(1, static_cast<int>(inBox.size()))) << "the visit ends when told";
    }
  }
  EXPECT_GT(hits, 200) << "the lattice gives coincidences";
  EXPECT_GT(nearestHits, 1000) << "and nearest points, with ties";
  EXPECT_GT(boxHits, 200) << "and boxes of several points";
}

TEST_F(Group, NoPointIsNearestWhenNoneHasAPlanPosition) {
  const auto any = [](const CgPointQV&) { return true; };
  EXPECT_EQ(group->FindNearestInPlan(100, 200, any), nullptr) << "an empty group";
  ASSERT_EQ(group->StorePointRecord(MakePoint("1", kUndefined, kUndefined, 10)), 1);
  EXPECT_EQ(group->FindNearestInPlan(100, 200, any), nullptr) << "a point with a height only";
}

TEST(PointElement, WritesItsAttributesInTheProgramsOrder) {
  CgPointsQV group;
  group.setName("Site & Co");
  group.setDesc("Main \"points\"");
  auto point = MakePoint("12", 100, 200, kUndefined, "");
  point->setDesc(CLoadStr(text::NoDescription));
  point->setZoneNumber(3);
  point->setRole(kRoleMeasured);
  point->setParent(&group);
  group.GetPointCollection().SetAt("12", std::move(point));
  auto noted = MakePoint("13", 1, 2, 3, "TREE");
  noted->resetValue_Desc();
  noted->setNote("oak");
  noted->setDTMAttribute(kDtmDetermineByFeature);
  noted->setParent(&group);
  group.GetPointCollection().SetAt("13", std::move(noted));
  group.SetWriteOptions({true, [](const QString& code) { return code == "TREE"; }});
  FStream out(QStringLiteral("unused"));
  group.toXml(out);
  EXPECT_EQ(out.contents().toStdString(),
            "<CgPoints desc=\"Main &quot;points&quot;\" name=\"Site &amp; Co\">"
            "<CgPoint zoneNumber=\"3\" name=\"NODESC12\" desc=\"NODESC\" code=\"\" DTMAttribute=\"ground\" "
            "role=\"measured\">100 200</CgPoint>"
            "<CgPoint name=\"TREE13\" desc=\"oak\" code=\"TREE\" DTMAttribute=\"donotinclude\">1 2 3</CgPoint>"
            "</CgPoints>\n");
}

TEST(PointElement, MovesByAzimuthAndScaledDistanceOrBySlopeItselfOrIntoATarget) {
  auto point = MakePoint("1", 100, 100, 10);
  CgPointQV moved;
  point->MoveByAzimuthDistance(10, 90, 0.9996, &moved);
  EXPECT_NEAR(moved.getEasting(), 109.996, 1e-9);
  EXPECT_NEAR(moved.getNorthing(), 100, 1e-9);
  EXPECT_EQ(point->getEasting(), 100) << "with a target this point stays";
  // By slope into a target: the target moves in plan and height, this point not at all.
  CgPointQV sloped;
  point->MoveBySlope(10, 270, 120, &sloped);
  EXPECT_NEAR(sloped.getEasting(), 100 - 10 * std::sin(120 * M_PI / 180), 1e-9);
  EXPECT_NEAR(sloped.getNorthing(), 100, 1e-9);
  EXPECT_NEAR(sloped.getElevation(), 5, 1e-9);
  EXPECT_EQ(point->getEasting(), 100);
  EXPECT_EQ(point->getElevation(), 10);
  point->MoveBySlope(10, 0, 60);
  EXPECT_NEAR(point->getNorthing(), 100 + 10 * std::sin(60 * M_PI / 180), 1e-9);
  EXPECT_NEAR(point->getElevation(), 15, 1e-9);
  // A point without an elevation moves in plan alone.
  auto flat = MakePoint("2", 0, 0, kUndefined);
  flat->MoveBySlope(10, 90, 45);
  EXPECT_NEAR(flat->getEasting(), 10 * std::sin(45 * M_PI / 180), 1e-9);
  EXPECT_FALSE(IsDefined(flat->getElevation()));
}

TEST(PointElement, IconsByRoleAndSetup) {
  auto point = MakePoint("5", 0, 0, 0);
  point->setRole(kRoleStaked);
  EXPECT_EQ(point->GetIconIndex(false, "5", ""), PointIcon::Staked);
  EXPECT_EQ(point->GetIconIndex(true, "5", "6"), PointIcon::Occupied);
  EXPECT_EQ(point->GetIconIndex(true, "4", "5"), PointIcon::Backsight);
  point->resetValue_Role();
  EXPECT_EQ(point->GetIconIndex(false, "", ""), PointIcon::None);
}

TEST(PointTableText, GridTextsOfFields) {
  const struct {
    const char* field;
    const char* raw;
    QString shown;
  } cases[] = {
      {"TIMESTAMP", "2026-03-07T09:05:02", "2026-03-07 09:05:02"},
      {"ELEVATION", "", ""},
      {"NORTH", "  1234.500000", "1234.500"},
      {"ROLE", "     2", CLoadStr(text::RoleToStake)},
      {"DTMATTRIB", "    12", CLoadStr(text::DtmGround)},
      {"NOTE", "as is ", "as is "},
  };
  for (const auto& c : cases) EXPECT_EQ(CCgPointDBQV::FormatFieldText(c.field, c.raw), c.shown) << c.field;
}

TEST(PointElement, TheHeadUpTextNamesThePointItsCoordinatesCodeRoleAndNote) {
  LXDocQV document;
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);
  document.SetFormatter(&units);
  CgPointsQV group(&document);
  auto point = MakePoint("12", 1000.5, 2000.25, 99.125, "TREE");
  point->setRole(kRoleMeasured);
  point->setDTMAttribute(kDtmGround);
  point->setNote("oak");
  point->setParent(&group);
  QString text = "replaced";
  point->getHUDInfo(text);
  EXPECT_EQ(
      text.toStdString(),
      "Point: 12  N 1000.500m E 2000.250m Height 99.125m\r\nCode: TREE  Role: measured  DTM: ground\r\nNote: oak");
  auto bare = MakePoint("13", 1, 2, kUndefined, "");
  QString plain;
  bare->getHUDInfo(plain);
  EXPECT_EQ(plain.toStdString(), "Point: 13  N 1.000 E 2.000 EL \r\nCode: \r\n");
}

TEST_F(Group, LabelsFollowTheFeatureInTheMainGroupAndTheHolderElsewhere) {
  struct Drawer : IPointDrawer {
    void DrawPoint(CgPointQV&) override {}
    void DeleteMarker(CgPointQV&) override {}
    bool IsFeatureShown(const QString& code) const override { return code != "HIDDEN"; }
  } drawer;
  for (const char* code : {"TREE", "HIDDEN"}) {
    auto point = MakePoint(code, 1, 2, 3, code);
    ASSERT_EQ(group->StorePointRecord(std::move(point)), 1);
  }
  EXPECT_TRUE(group->GetPointCollection().Lookup("HIDDEN")->IsShown()) << "without a drawer every feature shows";
  group->SetDrawer(&drawer);
  EXPECT_TRUE(group->GetPointCollection().Lookup("TREE")->IsShown());
  EXPECT_FALSE(group->GetPointCollection().Lookup("HIDDEN")->IsShown());
  group->SetDrawer(nullptr);  // the fixture's group outlives this drawer

  CgPointsQV holder;
  CgPointsQV design(&holder);
  auto point = MakePoint("7", 1, 2, 3, "HIDDEN");
  point->setParent(&design);
  holder.resetVisible();
  EXPECT_FALSE(point->IsShown());
  holder.setVisible();
  EXPECT_TRUE(point->IsShown()) << "the holder's visibility, whatever the code";
}

TEST(PointGroupSegment, UnloadingADesignGroupDeletesItsMapSegment) {
  CgPointsQV holder;
  CgPointsQV design(&holder);
  struct SegmentDrawer : IPointDrawer {
    void DrawPoint(CgPointQV&) override {}
    void DeleteMarker(CgPointQV&) override {}
    void DeleteGroupSegment(CgPointsQV& group) override { deleted.push_back(group.segmentKey()); }
    std::vector<SegmentKey> deleted;
  } segments;
  design.SetDrawer(&segments);
  design.CacheUnload();
  EXPECT_TRUE(segments.deleted.empty()) << "a group that has no segment has none to delete";
  design.setSegmentKey(SegmentKey(77));
  design.CacheUnload();
  EXPECT_EQ(segments.deleted, std::vector<SegmentKey>{SegmentKey(77)});
  EXPECT_EQ(design.segmentKey(), SegmentKey(0));
}
