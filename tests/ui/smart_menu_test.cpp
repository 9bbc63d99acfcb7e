// The smart menu: its columns sized to their texts, the initial row, taps handed to the model object and
// digit keys swallowed.

#include "ui/smart_menu.h"

#include "landxml/element.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "support/screen_driver.h"
#include "ui/application.h"

#include <gtest/gtest.h>

namespace {

class Tapped : public lx::Object {
 public:
  std::vector<std::pair<int, int>> taps;
  lx::Object* item = nullptr;
  int OnGridClick(lx::GridView* grid, int row, int column) override {
    taps.emplace_back(row, column);
    item = grid->ItemData(row, column);
    return 1;
  }
};

}  // namespace

TEST(SmartMenu, ColumnsFitTheirTextsTheInitialRowIsSelectedAndTapsReachTheTarget) {
  CGridCtrl grid;
  grid.SetListMode(true);
  grid.SetColumns({"A much longer header", "Code"});
  grid.InsertRow({"1", "a fence post that is long"});
  grid.InsertRow({"2", "b"});
  Tapped target;
  Tapped other;
  grid.SetItemData(2, 0, reinterpret_cast<std::intptr_t>(&other));

  CSmartMenu menu;
  menu.SetGrid(&target, &grid, "Pick one");
  menu.SetFitColumns(false);
  menu.SetSizeColumnsToContents(true);
  menu.SetInitialRow(2);
  ScreenDriver driver;
  driver.Expect("CSmartMenu", [&](Screen& screen) {
    const QFontMetrics metrics(grid.font());
    const int margin = App().GetHiDpi().ScaleX(24);
    EXPECT_EQ(grid.columnWidth(0), metrics.horizontalAdvance("A much longer header") + margin) << "the header wins";
    EXPECT_EQ(grid.columnWidth(1), metrics.horizontalAdvance("a fence post that is long") + margin);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    emit grid.CellTapped(2, 0);
    screen.Press(Qt::Key_5);
    EXPECT_EQ(grid.GetSelectedRow(), 2) << "a digit does not move the selection";
    screen.Tap("OK");
  });
  EXPECT_EQ(menu.DoModalChoice(), 1);
  driver.Finish();
  EXPECT_EQ(target.taps, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(target.item, &other);
  EXPECT_EQ(grid.GetSelectedRow(), 2) << "the caller reads the choice";
}

TEST(SmartMenu, FittedColumnsShareTheWholeWidthAndWithoutATargetATapOnlySelects) {
  CGridCtrl grid;
  grid.SetColumns({"Name", "Code"});
  grid.InsertRow({"1", "a"});
  CSmartMenu menu;
  menu.SetGrid(nullptr, &grid, "Pick");
  ScreenDriver driver;
  driver.Expect("CSmartMenu", [&](Screen& screen) {
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());
    emit grid.CellTapped(1, 1);
    screen.Tap("Close");
  });
  EXPECT_EQ(menu.DoModalChoice(), 2);
  driver.Finish();
}
