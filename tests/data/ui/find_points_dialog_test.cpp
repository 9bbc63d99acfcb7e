#include "data/ui/find_points_dialog.h"

#include "data/raw_file.h"
#include "data/stake_list.h"
#include "data/ui/point_grid.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/cgpoints_qv.h"
#include "platform/widgets/grid.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTemporaryDir>

namespace {

struct FindPoints : testing::Test {
  QTemporaryDir folder;
  CTDSRaw raw{nullptr};
  CSvPnts store{nullptr, nullptr, &raw};
  CSurveyUtility units;
  IStorePointHost dialogHost;
  StakingListQV list{store};
  ScreenDriver driver;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    for (const auto& [name, n] : {std::pair{"1", 100.0}, {"2", 200.0}, {"3", 300.0}, {"4", 400.0}}) {
      Pnt point = Record(name, n, 1000, 10);
      ASSERT_EQ(store.StorePoint(&point, 0, 1, 1, 0, 0, 1, 0, 0, 1), 1);
    }
  }
  /// Types the criteria, taps Find and answers the count.
  void Search(std::function<void(Screen&)> criteria, QString told) {
    driver.Expect("CFindDlg", [this, criteria, told](Screen& screen) {
      criteria(screen);
      driver.Expect("CPrompt", [told](Screen& box) {
        EXPECT_EQ(box.Message(), told);
        box.Tap("OK");
      });
      screen.Tap("Find");
    });
  }
  static std::vector<int> Selected(const CGridCtrl& grid) { return CPointGrid::SelectedRows(grid); }
};

TEST_F(FindPoints, GridSelectionSelectsTheRowsOfTheSortedViewThatMatch) {
  CGridCtrl grid;
  CPointGrid rows(store, units, dialogHost, &raw);
  rows.BindPointGrid(grid, CPointGrid::kManage);
  rows.SortByColumn(grid, 0, 0);  // by name, descending: 4 3 2 1
  ASSERT_EQ(rows.GetGridCellInfo(1, 0), "4");
  CFindDlg dialog(store, units, &list);
  dialog.SetMode(CFindDlg::kGridSelection, &grid, &rows, 0);
  Search(
      [](Screen& s) {
        s.Tap("Coordinates");
        s.Type("Northing from", "150");
        s.Type("Northing to", "300");
      },
      "2 points found.");
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(Selected(grid), (std::vector<int>{2, 3})) << "points 3 and 2";
  EXPECT_EQ(dialog.LastCriteria().northingFrom, 150);
}

TEST_F(FindPoints, StakeListModeListsUnlistedMatchesFromTheGivenOrder) {
  Pnt listed = Record("3", 0, 0, 0);
  ASSERT_EQ(list.AddPnt(listed, nullptr), 1);
  CFindDlg dialog(store, units, &list);
  dialog.SetMode(CFindDlg::kStakeList, nullptr, nullptr, 5);
  Search([](Screen&) {}, "3 points found.");
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(store.FindPoint("1")->GetStakeOrder(), 5);
  EXPECT_EQ(store.FindPoint("2")->GetStakeOrder(), 6);
  EXPECT_EQ(store.FindPoint("4")->GetStakeOrder(), 7);
  EXPECT_EQ(store.FindPoint("3")->GetStakeOrder(), 1) << "a listed point keeps its order";
  EXPECT_EQ(store.FindPoint("4")->getRole(), lx::kRoleDesign);
}

TEST_F(FindPoints, NoMatchOrABadCriterionKeepsTheScreenOpenAndChangesNothing) {
  CFindDlg dialog(store, units, &list);
  dialog.SetMode(CFindDlg::kStakeList, nullptr, nullptr, 1);
  driver.Expect("CFindDlg", [&](Screen& screen) {
    screen.Type("Names", "9");
    driver.Expect("CPrompt", [](Screen& box) {
      EXPECT_EQ(box.Message(), "0 points found.");
      box.Tap("OK");
    });
    screen.Tap("Find");
    screen.Check("Points in a circle", true);
    screen.Type("Centre point", "nowhere");
    screen.Type("Radius", "5");
    driver.Expect("CPrompt", [](Screen& box) {
      EXPECT_TRUE(box.Message().startsWith("The centre point of the circle is not in the project"))
          << box.Message().toStdString();
      box.Tap("OK");
    });
    screen.Tap("Find");
    screen.Type("Radius", "0.0005");
    screen.Type("Centre point", "1");
    driver.Expect("CPrompt", [](Screen& box) {
      EXPECT_TRUE(box.Message().startsWith("The radius must be at least 0.001"));
      box.Tap("OK");
    });
    screen.Tap("Find");
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  for (const char* name : {"1", "2", "3", "4"}) EXPECT_EQ(store.FindPoint(name)->GetStakeOrder(), 0) << name;
}

TEST_F(FindPoints, AfterAFindingSearchTheNextOpeningOffersToClearTheCriteria) {
  CFindDlg dialog(store, units, &list);
  dialog.SetMode(CFindDlg::kStakeList, nullptr, nullptr, 1);
  Search([](Screen& s) { s.Type("Names", "1-2"); }, "2 points found.");
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Expect("CPrompt", [](Screen& box) { box.Tap("Yes"); });
  driver.Expect("CFindDlg", [](Screen& screen) {
    EXPECT_EQ(screen.Read("Names"), "");
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  // Cancel with no names forgets the search: no question next time.
  driver.Expect("CFindDlg", [](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
}

}  // namespace
