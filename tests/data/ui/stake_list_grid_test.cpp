#include "data/ui/stake_list_grid.h"

#include "data/point_store.h"
#include "landxml/cgpoints_qv.h"
#include "platform/widgets/grid.h"
#include "support/point_record.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(StakeListGrid, ShowsTheListInTheFourColumnsAndKeepsAHiddenOrderColumnHidden) {
  ScreenDriver driver;
  QTemporaryDir folder;
  CSvPnts store{nullptr, nullptr, nullptr};
  auto group = std::make_unique<lx::CgPointsQV>();
  ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  store.SetGroup(std::move(group));
  for (const char* name : {"20", "3", "100"}) {
    Pnt point = Record(name, 1, 1, 1, QStringLiteral("CODE%1").arg(name));
    ASSERT_EQ(store.StorePoint(&point, 0, 0, lx::kRoleDesign, 0, 0, 1, 0, 0, 0), 1);
  }
  StakingListQV list(store);
  CGridCtrl grid;
  grid.SetColumns({"Point", "Code", "", "Order"});
  grid.setColumnHidden(3, true);
  grid.resize(300, 200);
  grid.show();
  CStakeListGrid rows(grid);
  for (const char* name : {"20", "3", "100"})
    list.AddPnt(
        [&] {
          Pnt p;
          p.name = name;
          return p;
        }(),
        nullptr);
  list.FillGrid(rows);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetItemText(1, 0), "20");
  EXPECT_EQ(grid.GetItemText(1, 1), "CODE20");
  EXPECT_EQ(grid.GetItemText(3, 3), "3");
  EXPECT_TRUE(grid.isColumnHidden(3));

  list.RenumberByName(rows);
  EXPECT_EQ(grid.GetItemText(1, 0), "3");
  EXPECT_EQ(grid.GetItemText(3, 0), "100");
  list.MoveRow(rows, 1, false);
  EXPECT_EQ(grid.GetItemText(2, 0), "3");
  EXPECT_EQ(grid.GetItemText(2, 3), "2");
  EXPECT_EQ(grid.GetSelectedRow(), 2);
}

}  // namespace
