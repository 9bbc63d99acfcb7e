#include "data/point_find.h"

#include "data/point_store.h"
#include "data/texts.h"
#include "landxml/document.h"
#include "support/point_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct Find : testing::Test {
  QTemporaryDir folder;
  CSvPnts store{nullptr, nullptr, nullptr};
  void SetUp() override {
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    Put("C", 1000, 2000, 50, "CP");
  }
  const lx::CgPointQV& Put(const QString& name, double n, double e, double z, const QString& code = {}) {
    Pnt point = Record(name, n, e, z, code);
    EXPECT_EQ(store.StorePoint(&point, 0, 0, 1, 0, 0, 1, 0, 0, 0), 1);
    return *store.FindPoint(name);
  }
  int Matches(const PointFindCriteria& criteria, const lx::CgPointQV& point, QString* error = nullptr) {
    QString text;
    const int result = CPointFinder(store, criteria).Matches(point, text);
    if (error) *error = text;
    return result;
  }
};

TEST_F(Find, EmptyCriteriaMatchEveryPoint) { EXPECT_EQ(Matches({}, Put("1", kUndefined, kUndefined, kUndefined)), 1); }

TEST_F(Find, NamesAndRangesWithCommasOrBlanks) {
  PointFindCriteria c;
  c.names = "1-5,A7 20";
  const struct {
    const char* name;
    int match;
  } cases[] = {{"3", 1}, {"5", 1}, {"6", 0}, {"A7", 1}, {"20", 1}, {"B", 0}};
  for (const auto& [name, match] : cases) EXPECT_EQ(Matches(c, Put(name, 0, 0, 0)), match) << name;
  c.byRadius = true;  // the circle replaces the names
  EXPECT_EQ(Matches(c, *store.FindPoint("B")), 1);
}

TEST_F(Find, ARangeNeedsBothBoundsAndIncludesThem) {
  const lx::CgPointQV& p = Put("1", 100, 200, 10);
  PointFindCriteria c;
  c.northingFrom = 150;
  EXPECT_EQ(Matches(c, p), 1) << "one bound filters nothing";
  c.northingFrom = 100;
  c.northingTo = 120;
  c.eastingFrom = 150;
  c.eastingTo = 200;
  c.elevationFrom = 10;
  c.elevationTo = 10;
  EXPECT_EQ(Matches(c, p), 1);
  c.elevationFrom = 10.001;
  c.elevationTo = 11;
  EXPECT_EQ(Matches(c, p), 0);
  c.elevationFrom = c.elevationTo = kUndefined;
  c.eastingTo = 199.999;
  EXPECT_EQ(Matches(c, p), 0);
}

TEST_F(Find, TheCircleTakesPointsUpToAMillimetreBeyondItsRadius) {
  PointFindCriteria c;
  c.byRadius = true;
  c.reference = "C";
  c.radiusGiven = true;
  c.radius = 10;
  EXPECT_EQ(Matches(c, Put("in", 1000, 2010.0005, 0)), 1);
  EXPECT_EQ(Matches(c, Put("out", 1000, 2010.002, 0)), 0);
  EXPECT_EQ(Matches(c, Put("unplaced", kUndefined, kUndefined, 0)), 0);

  QString error;
  c.radius = 0.0009;
  EXPECT_EQ(Matches(c, *store.FindPoint("in"), &error), 0);
  EXPECT_EQ(error, CLoadStr(text::FindRadiusTooSmall));
  c.radius = 10;
  c.reference = "nowhere";
  EXPECT_EQ(Matches(c, *store.FindPoint("in"), &error), 0);
  EXPECT_EQ(error, CLoadStr(text::FindReferenceMissing));
  c.byRadius = false;  // names mode ignores the circle
  error.clear();
  EXPECT_EQ(Matches(c, *store.FindPoint("in"), &error), 1);
  EXPECT_TRUE(error.isEmpty());
}

TEST(FindCircle, TheCentreComesFromTheDocumentsMainGroupWhateverGroupIsOpen) {
  lx::LXDocQV document;
  lx::CgPointsQV main(&document);
  auto centre = std::make_unique<lx::CgPointQV>(&main);
  centre->setName("M1");
  centre->setNorthing(1000);
  centre->setEasting(2000);
  main.AddPoint("M1", std::move(centre));
  document.SetMainPointGroup(&main);
  CSvPnts store{nullptr, nullptr, nullptr};
  store.SetGroup(std::make_unique<lx::CgPointsQV>(&document));
  ASSERT_EQ(store.FindPoint("M1"), nullptr) << "the open group does not hold the centre";
  lx::CgPointQV near(&main), far(&main);
  near.setNorthing(1000);
  near.setEasting(2005);
  far.setNorthing(1000);
  far.setEasting(2020);
  PointFindCriteria c;
  c.byRadius = true;
  c.reference = "M1";
  c.radiusGiven = true;
  c.radius = 10;
  QString error;
  EXPECT_EQ(CPointFinder(store, c).Matches(near, error), 1) << error.toStdString();
  EXPECT_EQ(CPointFinder(store, c).Matches(far, error), 0);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  store.SetGroup(nullptr);
  document.SetMainPointGroup(nullptr);
}

TEST_F(Find, CodeTextWithCaseAndWholeTextSwitches) {
  const struct {
    bool wholeText, matchCase;
    const char* code;
    int match;
  } cases[] = {{false, false, "XABY", 1}, {false, false, "ab", 1}, {false, false, "XY", 0}, {true, false, "AB", 1},
               {true, false, "XAB", 0},   {true, true, "AB", 0},   {true, true, "ab", 1},   {false, true, "XABY", 0}};
  int n = 0;
  for (const auto& [whole, matchCase, code, match] : cases) {
    PointFindCriteria c;
    c.code = "ab";
    c.wholeText = whole;
    c.matchCase = matchCase;
    EXPECT_EQ(Matches(c, Put(QString::number(++n), 0, 0, 0, code)), match) << code << whole << matchCase;
  }
}

}  // namespace
