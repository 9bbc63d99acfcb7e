#include "stakeout/ui/stake_list_dialog.h"

#include "data/point_store.h"
#include "data/stake_list.h"
#include "landxml/cgpoints_qv.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <QAbstractButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Host : public IStakeListDlgHost {
 public:
  explicit Host(CSvPnts& store) : m_store(store) {}
  bool TotalStationConnected() const override { return totalStation; }
  bool ReceiverActive() const override { return receiver; }
  QString OccupiedName() const override { return occupied; }
  lx::CgPointQV* StoredPoint(const QString& name) const override { return m_store.FindPoint(name); }
  bool CanFindPoints() const override { return false; }
  void PickPointOnMap(const QString&, std::function<void(std::optional<QString>)> done) override { done(picked); }
  bool RunSetup() override {
    ++setups;
    return true;
  }
  void ChooseInstrument() override { ++choices; }
  void StakePoint(const Pnt& point) override { staked << point.name; }

  bool totalStation = true, receiver = false;
  QString occupied = "1";
  std::optional<QString> picked;
  int setups = 0, choices = 0;
  QStringList staked;

 private:
  CSvPnts& m_store;
};

struct StakeList : testing::Test {
  QTemporaryDir folder;
  CSvPnts store{nullptr, nullptr, nullptr};
  CSurveyUtility units;
  StkManager settings{units};
  std::unique_ptr<StakingListQV> list;
  Host host{store};
  std::unique_ptr<CStakeListDlg> dialog;
  ScreenDriver screens;

  void SetUp() override {
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    const struct {
      const char* name;
      double northing;
      int role;
    } points[] = {{"1", 0, 1}, {"20", 20, 0}, {"3", 3, 0}, {"100", 1, 3}, {"7", 7, 0}};
    for (const auto& p : points) {
      Pnt point;
      point.name = p.name;
      point.northing = p.northing;
      point.easting = point.elevation = 0;
      ASSERT_EQ(store.StorePoint(&point, 0, 0, p.role, 0, 0, 1, 0, 0, 0), 1);
    }
    list = std::make_unique<StakingListQV>(store);
    for (const char* name : {"20", "3", "100", "1"}) list->AddPoint(store.FindPoint(name), nullptr);
    dialog = std::make_unique<CStakeListDlg>(*list, settings, host);
    Show();
  }
  /// The list screen shows again, as it does after a pick on the map.
  void Shown() {
    screens.Expect("CStakeListDlg", [](Screen&) {});
  }
  void Show() {
    Shown();
    dialog->ShowModeless(true);
  }
  void TearDown() override { screens.Finish(); }

  QStringList Names() const {
    QStringList names;
    for (int row = 1; row <= dialog->Grid().GetRowCount(); ++row) names << dialog->Grid().GetItemText(row, 0);
    return names;
  }
  bool Enabled(const Text& caption) const { return ::Screen(*dialog).Button(CLoadStr(caption))->isEnabled(); }
  void Select(int row) {
    dialog->Grid().SetSelectedRow(row);
    ::Screen(*dialog).TapRow(row);
  }
};

}  // namespace

TEST_F(StakeList, EachOpeningOrdersByNameOrPathAndAManualMoveKeepsItsOrder) {
  dialog->Load(nullptr);
  EXPECT_EQ(Names(), (QStringList{"1", "3", "20", "100"})) << "by name is the default";

  Select(3);
  EXPECT_TRUE(Enabled(text::MoveListPointUp));
  ::Screen(*dialog).Tap(CLoadStr(text::MoveListPointUp));
  EXPECT_EQ(Names(), (QStringList{"1", "20", "3", "100"}));
  EXPECT_EQ(settings.GetSortStakeListById(), 0);
  EXPECT_EQ(settings.GetSortStakeListByPath(), 0);
  dialog->Load(nullptr);
  EXPECT_EQ(Names(), (QStringList{"1", "20", "3", "100"})) << "the manual order survives the next opening";

  settings.SetSortStakeListByPath(1);
  dialog->Load(nullptr, "3");
  EXPECT_EQ(Names(), (QStringList{"1", "100", "3", "20"})) << "a path from the first row, nearest next";
  EXPECT_EQ(dialog->Grid().GetSelectedRow(), 3);
}

TEST_F(StakeList, TheButtonsFollowTheSelectionAndTheOccupiedPointIsNotStaked) {
  list->Clear();
  dialog->Load(nullptr);
  for (const Text& caption :
       {text::ClearList, text::RemoveListPoints, text::MoveListPointUp, text::MoveListPointDown, text::StakeListPoint})
    EXPECT_FALSE(Enabled(caption)) << CLoadStr(caption).toStdString();
  EXPECT_FALSE(Enabled(text::AddListPointsByFind)) << "no find screen to open";

  host.picked = "7";
  Shown();
  ::Screen(*dialog).Tap(CLoadStr(text::AddListPointFromMap));
  host.picked = "1";
  Shown();
  ::Screen(*dialog).Tap(CLoadStr(text::AddListPointFromMap));
  EXPECT_EQ(Names(), (QStringList{"7", "1"}));
  EXPECT_EQ(store.FindPoint("7")->GetStakeOrder(), 1) << "the first point of an empty list gets order 1";

  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::ListPointNotAdded));
    screen.Tap("OK");
  });
  Shown();
  host.picked = "7";
  ::Screen(*dialog).Tap(CLoadStr(text::AddListPointFromMap));
  EXPECT_EQ(Names().size(), 2) << "a listed point is not added again";

  Select(2);
  EXPECT_FALSE(Enabled(text::StakeListPoint)) << "row 2 is the occupied point";
  EXPECT_FALSE(Enabled(text::MoveListPointDown));
  Select(1);
  EXPECT_TRUE(Enabled(text::StakeListPoint));
  EXPECT_FALSE(Enabled(text::MoveListPointUp));
}

TEST_F(StakeList, RemovingAndClearingAskFirst) {
  dialog->Load(nullptr);
  Select(2);
  screens.Expect("CPrompt", [](Screen& screen) { screen.Tap("No"); });
  ::Screen(*dialog).Tap(CLoadStr(text::RemoveListPoints));
  EXPECT_EQ(Names().size(), 4);
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::RemoveListPointsQuestion));
    screen.Tap("Yes");
  });
  ::Screen(*dialog).Tap(CLoadStr(text::RemoveListPoints));
  EXPECT_EQ(Names(), (QStringList{"1", "20", "100"}));
  EXPECT_EQ(store.FindPoint("3")->getRole(), 0) << "a point to stake that leaves the list loses its role";
  EXPECT_EQ(list->NextOrder(), 5) << "gaps stay until a renumbering";

  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::ClearListQuestion));
    screen.Tap("Yes");
  });
  ::Screen(*dialog).Tap(CLoadStr(text::ClearList));
  EXPECT_TRUE(Names().isEmpty());
}

TEST_F(StakeList, StakingAListedPointAsksBeforeAStakedOne) {
  Pnt hundred;
  hundred.name = "100";
  list->MarkStaked(hundred);
  dialog->Load(nullptr);
  settings.UseStakeList = 0;
  Select(4);  // 100, staked
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), QSprintf(text::AlreadyStaked, QString("100")));
    screen.Tap("Yes");
  });
  ::Screen(*dialog).Tap(CLoadStr(text::StakeListPoint));
  EXPECT_EQ(host.staked, (QStringList{"100"}));
  EXPECT_EQ(settings.UseStakeList, 1);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(StakeList, StakingWithoutASetupOffersTheSetup) {
  dialog->Load(nullptr);
  Select(2);
  host.occupied.clear();
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::SetupNeededQuestion));
    screen.Tap("Yes");
  });
  ::Screen(*dialog).Tap(CLoadStr(text::StakeListPoint));
  EXPECT_EQ(host.setups, 1);
  EXPECT_TRUE(host.staked.isEmpty());
}

TEST_F(StakeList, StakingWithoutAnInstrumentOffersTheInstrumentChoice) {
  dialog->Load(nullptr);
  Select(2);
  host.totalStation = false;
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::NoInstrument));
    screen.Tap("OK");
  });
  ::Screen(*dialog).Tap(CLoadStr(text::StakeListPoint));
  EXPECT_EQ(host.choices, 1);
  EXPECT_TRUE(host.staked.isEmpty());
}
