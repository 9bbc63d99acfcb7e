#include "landxml/element.h"
#include "landxml/alignment.h"
#include "landxml/collections.h"
#include "landxml/point_elements.h"
#include "platform/base/undefined.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

using namespace lx;

TEST(ElementBase, ElementNamesAreFoundInAnyLetterCase) {
  EXPECT_EQ(FindElementKind("CgPoint"), ElementKind::CgPoint);
  EXPECT_EQ(FindElementKind("cgpoint"), ElementKind::CgPoint);
  EXPECT_EQ(FindElementKind("UNSYMPARACURVE"), ElementKind::UnsymParaCurve);
  EXPECT_EQ(FindElementKind("PointCode"), ElementKind::PointCode);
  EXPECT_EQ(FindElementKind("Nonsense"), ElementKind::Unknown);
  EXPECT_EQ(static_cast<int>(FindElementKind("DXFObject")), 61);
  EXPECT_STREQ(ElementName(ElementKind::ProfAlign), "ProfAlign");
}

TEST(ElementBase, NewElementsAreOpenUntilLoaded) {
  CgPoint point;
  EXPECT_TRUE(point.isOpen());
  point.OnEndElement("1 2 3");
  EXPECT_FALSE(point.isOpen());
  point.setVisible();
  EXPECT_TRUE(point.isVisible());
  point.resetVisible();
  EXPECT_FALSE(point.isVisible());
}

TEST(ElementBase, AttributesAreReadByTableInAnyCaseAndWrittenBackEscaped) {
  const char* attributes[] = {"NAME",          "P&1",          "desc",   "say \"hi\" <here>", "role",
                              "Control Point", "DTMAttribute", "ground", "zoneNumber",        "12x",
                              "state",         "bogus",        nullptr};
  CgPoint point;
  point.OnStartElement(attributes);
  EXPECT_EQ(point.getName(), "P&1");
  EXPECT_EQ(point.getRole(), kRoleControl);
  EXPECT_EQ(point.getDTMAttribute(), kDtmGround);
  EXPECT_FALSE(point.hasValue_ZoneNumber()) << "a number that doesn't parse is left unset";
  EXPECT_FALSE(point.hasValue_State()) << "a text that names no value is left unset";
  point.OnEndElement("  100.5\t200.25\n");
  EXPECT_DOUBLE_EQ(point.getNorthing(), 100.5);
  EXPECT_DOUBLE_EQ(point.getEasting(), 200.25);
  EXPECT_EQ(point.getElevation(), kUndefined);

  FStream out("unused");
  point.toXml(out);
  EXPECT_EQ(out.contents().toStdString(),
            "<CgPoint name=\"P&amp;1\" desc=\"say &quot;hi&quot; &lt;here&gt;\" DTMAttribute=\"ground\" "
            "role=\"control point\">100.5 200.25</CgPoint>\n");

  CgPoint copy;
  copy.Copy(point);
  point.setName("changed");
  EXPECT_EQ(copy.getName(), "P&1");
  EXPECT_DOUBLE_EQ(copy.getEasting(), 200.25);
  copy.resetValue_Role();
  EXPECT_FALSE(copy.hasValue_Role());
}

TEST(ElementBase, AttributeValuesKeepTheirTextsAndNumbersThroughGrowthRemovalsAndCopies) {
  CgPoint point;
  // Texts and numbers in turn, enough for the values to be moved as their store grows several times.
  point.setName("N");
  point.setState(3);
  point.setDesc("D");
  point.setPointGeometry(2);
  point.setCode("C");
  point.setDTMAttribute(12);
  point.setPntRef("R");
  point.setRole(4);
  point.setTimeStamp("T");
  point.setZoneNumber(33);
  point.setOID("O");
  point.setPntSurv(5);
  point.setSurveyOrder("S");
  point.setSurveyHorizontalOrder("H");
  point.setSurveyVerticalOrder("V");
  point.resetValue_Desc();
  point.resetValue_PointGeometry();

  CgPoint copy;
  copy.setName("old");
  copy.Copy(point);
  point.setName("changed");
  point.setState(9);
  const auto expectValues = [](const CgPoint& held) {
    EXPECT_EQ(held.getName(), "N");
    EXPECT_EQ(held.getState(), 3);
    EXPECT_FALSE(held.hasValue_Desc());
    EXPECT_EQ(held.getDesc(), "");
    EXPECT_FALSE(held.hasValue_PointGeometry());
    EXPECT_EQ(held.getPointGeometry(), 0);
    EXPECT_EQ(held.getCode(), "C");
    EXPECT_EQ(held.getDTMAttribute(), 12);
    EXPECT_EQ(held.getPntRef(), "R");
    EXPECT_EQ(held.getRole(), 4);
    EXPECT_EQ(held.getTimeStamp(), "T");
    EXPECT_EQ(held.getZoneNumber(), 33);
    EXPECT_EQ(held.getOID(), "O");
    EXPECT_EQ(held.getPntSurv(), 5);
    EXPECT_EQ(held.getSurveyOrder(), "S");
    EXPECT_EQ(held.getSurveyHorizontalOrder(), "H");
    EXPECT_EQ(held.getSurveyVerticalOrder(), "V");
  };
  expectValues(copy);

  // A copy over values of other kinds in the same places: texts where numbers were, and the other way.
  CgPoint other;
  other.setState(1);
  other.setName("first");
  CgPoint overwritten;
  overwritten.setName("x");
  overwritten.setState(2);
  overwritten.Copy(other);
  EXPECT_EQ(overwritten.getName(), "first");
  EXPECT_EQ(overwritten.getState(), 1);
  overwritten.Copy(copy);
  expectValues(overwritten);
}

TEST(ElementBase, PositionsNeedTwoNumbers) {
  const struct {
    const char* text;
    bool read;
    double elevation;
  } cases[] = {{"1 2 3", true, 3},      {"1 2", true, kUndefined},    {"1", false, kUndefined},
               {"", false, kUndefined}, {"1 x 3", false, kUndefined}, {"1 2 nan", true, kUndefined}};
  for (const auto& [text, read, elevation] : cases) {
    Start start;
    EXPECT_EQ(start.ParseCoordinates(text), read) << text;
    EXPECT_EQ(start.getElevation(), elevation) << text;
  }
}

namespace {

struct Counted : Object {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

}  // namespace

TEST(ElementCollections, MapsOwnTheirElementsAndHandBackWhatTheyRemove) {
  int alive = 0;
  {
    ElementMap<Counted> map;
    map.SetAt("b", std::make_unique<Counted>(&alive));
    map.SetAt("a", std::make_unique<Counted>(&alive));
    EXPECT_EQ(alive, 2);
    auto displaced = map.SetAt("a", std::make_unique<Counted>(&alive));
    EXPECT_EQ(alive, 3) << "the displaced element is handed back, not deleted";
    displaced.reset();
    EXPECT_EQ(alive, 2);

    auto removed = map.RemoveKey("b");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(alive, 2) << "removing a name does not delete its element";
    EXPECT_EQ(map.Lookup("b"), nullptr);
    EXPECT_EQ(map.RemoveKey("b"), nullptr);
    map.SetAt("c", std::move(removed));
    QStringList order;
    for (const auto& entry : map) order << entry.key;
    EXPECT_EQ(order, QStringList({"a", "c"}));
    EXPECT_EQ(map.GetCount(), 2);
  }
  EXPECT_EQ(alive, 0) << "destroying a collection deletes its elements";

  {
    ElementList<Counted> list;
    list.AddTail(std::make_unique<Counted>(&alive));
    Counted* second = list.AddTail(std::make_unique<Counted>(&alive));
    EXPECT_EQ(list.IndexOf(second), 1);
    auto taken = list.RemoveAt(0);
    EXPECT_EQ(list.GetHead(), second);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(ElementCollections, ANameMapFindsEveryNameThroughAnyRunOfAddsAndRemoves) {
  // Against a plain map and list, through growth, removals that close gaps in the index (names whose
  // hashes share slots, runs that wrap round the end), re-adds, emptying and a reserve.
  struct Tagged {
    int tag;
  };
  NameMap<Tagged> map;
  std::map<QString, int> held;
  QStringList order;
  std::mt19937 random(41);
  const auto check = [&] {
    ASSERT_EQ(map.GetCount(), static_cast<int>(held.size()));
    for (const auto& [name, tag] : held) {
      const Tagged* found = map.Lookup(name);
      ASSERT_NE(found, nullptr) << name.toStdString();
      ASSERT_EQ(found->tag, tag) << name.toStdString();
    }
    QStringList walked;
    for (const auto& entry : map) walked << entry.key;
    ASSERT_EQ(walked, order);
  };
  for (int round = 0; round < 3; ++round) {
    if (round == 2) map.Reserve(1000);
    for (int step = 0; step < 6000; ++step) {
      const QString name = QString::number(random() % 1000);
      switch (random() % 3) {
        case 0:
        case 1: {
          const bool known = held.contains(name);
          std::unique_ptr<Tagged> displaced = map.SetAt(name, std::make_unique<Tagged>(Tagged{step}));
          ASSERT_EQ(displaced != nullptr, known);
          if (known) {
            ASSERT_EQ(displaced->tag, held[name]);
          } else {
            order << name;
          }
          held[name] = step;
          break;
        }
        default: {
          std::unique_ptr<Tagged> removed = map.RemoveKey(name);
          ASSERT_EQ(removed != nullptr, held.erase(name) == 1);
          order.removeOne(name);
          ASSERT_FALSE(map.Contains(name));
        }
      }
      if (step % 499 == 0) check();
    }
    check();
    for (const auto& [name, tag] : held) ASSERT_NE(map.RemoveKey(name), nullptr);
    ASSERT_TRUE(map.IsEmpty());
    ASSERT_EQ(map.Lookup("1"), nullptr);
    held.clear();
    order.clear();
    map.SetAt("kept", std::make_unique<Tagged>(Tagged{1}));
    map.RemoveAll();
    ASSERT_FALSE(map.Contains("kept"));
  }
}

#include "landxml/design_elements.h"

namespace {

struct OneRowGrid : GridView {
  Object* element = nullptr;
  Object* ItemData(int, int) const override { return element; }
};

struct ClickCounter : Object {
  int clicks = 0;
  int OnGridClick(GridView*, int, int) override { return ++clicks; }
};

void AddSurface(SurfacesCollectionQV& groups, const QString& group, const QString& name, SurfaceSource kind) {
  SurfacesQV* holder = groups.Lookup(group);
  if (!holder) {
    holder = new SurfacesQV(&groups);
    groups.SetAt(group, std::unique_ptr<SurfacesQV>(holder));
  }
  auto surface = std::make_unique<SurfaceQV>(holder);
  surface->sourceKind = kind;
  holder->GetSurfaces()->SetAt(name, std::move(surface));
}

}  // namespace

TEST(ElementCollections, SurfaceGroupsGoOneAtATimeAndTheGridForgetsWhatWasDeleted) {
  SurfacesCollectionQV groups;
  AddSurface(groups, "A", "a1", SurfaceSource::Definition);
  AddSurface(groups, "A", "a2", SurfaceSource::File);
  AddSurface(groups, "B", "b1", SurfaceSource::Definition);
  AddSurface(groups, "User", "points", SurfaceSource::ProjectPoints);

  OneRowGrid grid;
  grid.element = groups.Lookup("A")->GetSurfaces()->Lookup("a1");
  EXPECT_EQ(groups.OnGridClick(&grid, 0, 0), 1) << "the tapped surface is remembered";
  groups.RemoveBySourceKind(SurfaceSource::Definition);
  EXPECT_FALSE(groups.Contains("A")) << "the whole group goes, its other surfaces with it";
  EXPECT_TRUE(groups.Contains("B")) << "one group a call";
  groups.RemoveBySourceKind(SurfaceSource::Definition);
  EXPECT_FALSE(groups.Contains("B"));
  EXPECT_TRUE(groups.Contains("User"));

  ClickCounter counter;
  grid.element = &counter;
  EXPECT_EQ(groups.OnGridClick(&grid, 0, 0), 1) << "the deleted surface was forgotten; the new row is taken";
  EXPECT_EQ(groups.OnGridClick(&grid, 0, 0), 1) << "and later taps go to it";
  EXPECT_EQ(counter.clicks, 1);
  groups.Forget(&counter);
}

TEST(ElementCollections, AlignmentCountsAddUpOverGroups) {
  AlignmentsCollectionQV groups;
  EXPECT_EQ(groups.GetAlignmentCount(), 0);
  for (const auto& [name, count] : {std::pair{"a", 2}, std::pair{"b", 3}}) {
    auto group = std::make_unique<Alignments>(&groups);
    for (int i = 0; i < count; ++i)
      group->GetAlignments()->SetAt(QString::number(i), std::make_unique<AlignmentQV>(group.get()));
    groups.SetAt(name, std::move(group));
  }
  EXPECT_EQ(groups.GetAlignmentCount(), 5);
}
