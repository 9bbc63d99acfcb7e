#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

/// A satellite list: the satellite column fixed, and more signal columns than a narrow screen shows.
void FillSatellites(CGridCtrl& grid, int rows) {
  grid.SetColumns({"Sat", "System", "Azimuth", "Elevation", "L1", "L2", "L5", "E5b"});
  for (int row = 1; row <= rows; ++row)
    grid.InsertRow({QString::number(row), "GPS", "90°", "45°", "41.0", "38.5", "35.0", "30.5"});
  grid.SetFixedColumnCount(1);
  grid.SetColumnWidth(0, 60);
  for (int column = 1; column < grid.GetColumnCount(); ++column) grid.SetColumnWidth(column, 100);
  grid.horizontalHeader()->setStretchLastSection(false);
  grid.resize(300, 200);
  grid.show();
  QCoreApplication::processEvents();
}

}  // namespace

TEST(GridFixedColumn, StaysInViewWhileTheOthersScrollAndMovesUpAndDownWithItsRows) {
  CGridCtrl grid;
  FillSatellites(grid, 50);
  QHeaderView* fixed = grid.verticalHeader();
  ASSERT_TRUE(fixed->isVisible());
  EXPECT_EQ(fixed->width(), 60);
  EXPECT_TRUE(grid.visualRect(grid.model()->index(0, 0)).isEmpty()) << "not drawn among the scrolling cells";
  const QRect fixedPlace = fixed->geometry();

  ASSERT_GT(grid.horizontalScrollBar()->maximum(), 0);
  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  EXPECT_LT(grid.visualRect(grid.model()->index(0, 1)).right(), 0) << "the system column scrolled away";
  EXPECT_EQ(fixed->geometry(), fixedPlace) << "the satellite column stays";

  grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
  QCoreApplication::processEvents();
  const int top = grid.rowAt(0);
  ASSERT_GT(top, 0);
  EXPECT_EQ(fixed->offset(), grid.verticalScrollBar()->value());
  for (int row : {top, top + 3}) {
    EXPECT_EQ(fixed->sectionViewportPosition(row), grid.rowViewportPosition(row)) << row;
    EXPECT_EQ(fixed->sectionSize(row), grid.rowHeight(row)) << row;
  }
}

TEST(GridFixedColumn, TapsMapToTheCellUnderThemAndAFixedCellSelectsNothing) {
  CGridCtrl grid;
  FillSatellites(grid, 50);
  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  grid.verticalScrollBar()->setValue(grid.rowHeight(0) * 10);
  QCoreApplication::processEvents();
  QSignalSpy taps(&grid, &CGridCtrl::CellTapped), chosen(&grid, &CGridCtrl::RowChosen),
      headers(&grid, &CGridCtrl::HeaderTapped);
  const int row = grid.rowAt(grid.viewport()->height() / 2);
  const QModelIndex last = grid.model()->index(row, 7);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(last).center());
  ASSERT_EQ(taps.count(), 1);
  EXPECT_EQ(taps.at(0).at(0).toInt(), row + 1);
  EXPECT_EQ(taps.at(0).at(1).toInt(), 7);
  EXPECT_EQ(grid.GetSelectedRow(), row + 1);

  QHeaderView* fixed = grid.verticalHeader();
  QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, QPoint(10, fixed->sectionViewportPosition(row + 2) + 2));
  EXPECT_EQ(taps.count(), 1);
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(grid.GetSelectedRow(), row + 1);

  // The captions: the fixed column's sits in the corner above it.
  auto* corner = grid.childAt(fixed->x() + 10, grid.horizontalHeader()->y() + 2);
  ASSERT_NE(corner, nullptr);
  QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(10, 2));
  QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(grid.columnViewportPosition(7) + 10, 2));
  ASSERT_EQ(headers.count(), 2);
  EXPECT_EQ(headers.at(0).at(0).toInt(), 0);
  EXPECT_EQ(headers.at(1).at(0).toInt(), 7);
}

namespace {

/// The rows of `image` within `area` that hold dark text.
std::pair<int, int> TextRows(const QImage& image, const QRect& area) {
  int first = -1, last = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

}  // namespace

TEST(GridFixedColumn, AFixedCellsTextStandsOnTheBaselineOfTheCellsBesideIt) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    CHiDpi::Program().SetScale(scale);
    CGridCtrl grid;
    grid.SetColumns({"Sat", "Code"});
    for (const char* text : {"88", "88"}) grid.InsertRow({text, text});
    grid.SetFixedColumnCount(1);
    grid.SetColumnWidth(0, 60);
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents();
    const QImage image = grid.grab().toImage();
    for (int row = 0; row < 2; ++row) {
      const QRect cell = grid.visualRect(grid.model()->index(row, 1)).translated(grid.viewport()->pos());
      const QRect fixed(grid.verticalHeader()->x(), cell.top(), grid.verticalHeader()->width() - 2, cell.height() - 1);
      EXPECT_EQ(TextRows(image, fixed), TextRows(image, cell.adjusted(0, 0, -1, -1))) << "row " << row;
    }
  }
  CHiDpi::Program().SetScale(1);
}

TEST(GridFixedColumn, FixedCellsAreCaptionsThatAskTheVirtualRowsOnlyForWhatShows) {
  CGridCtrl grid;
  grid.SetColumns({"Point", "North", "East"});
  grid.InsertRow({"PT1", "100.000", "200.000"});
  grid.SetEditable(1, 0, true);
  grid.SetFixedColumnCount(1);
  EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);

  int asked = 0;
  grid.SetVirtualRows(100000, [&](int row, int column) {
    if (column == 0) ++asked;
    return QStringLiteral("%1/%2").arg(row).arg(column);
  });
  grid.SetVirtualIcons([](int, int column) { return column == 0 ? 570 : 0; });
  grid.resize(300, 200);
  grid.show();
  grid.grab();
  EXPECT_TRUE(grid.isColumnHidden(0)) << "fixed again after the model was reset";
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 200);
  grid.SetSelectedRow(90000);
  EXPECT_NEAR(grid.rowAt(grid.viewport()->height() / 2), 89999, 10) << "scrolled to the chosen row";
}

TEST(GridFixedColumn, WidthsOfFixedColumnsLastAndNoFixedColumnIsTheGridAsBefore) {
  CGridCtrl grid;
  grid.SetColumns({"Name", "Code"});
  grid.InsertRow({"A long point name", "TREE"});
  grid.SetColumnWidth(0, 90);
  EXPECT_FALSE(grid.verticalHeader()->isVisibleTo(&grid));
  EXPECT_EQ(grid.columnWidth(0), 90);

  grid.SetFixedColumnCount(1);
  EXPECT_EQ(grid.GetColumnWidth(0), 90) << "keeps the width it had";
  grid.SetColumnWidth(0, 77);
  grid.SetColumns({"Name", "Code", "North"});
  EXPECT_TRUE(grid.isColumnHidden(0));
  EXPECT_EQ(grid.GetColumnWidth(0), 77);

  grid.InsertRow({"A long point name", "TREE", "1.000"});
  grid.SetItemIcon(1, 0, 570);
  grid.AutoSizeColumns();
  QFont bold = grid.verticalHeader()->font();
  bold.setBold(true);
  EXPECT_GE(grid.GetColumnWidth(0), QFontMetrics(bold).horizontalAdvance("A long point name") + 16)
      << "its text in the header's font beside its icon";

  grid.SetFixedColumnCount(0);
  grid.resize(300, 200);
  grid.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  EXPECT_FALSE(grid.isColumnHidden(0));
  EXPECT_EQ(grid.columnWidth(0), grid.GetColumnWidth(0));
  EXPECT_FALSE(grid.visualRect(grid.model()->index(0, 0)).isEmpty());
  EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsSelectable);
}

TEST(GridSelection, AGridThatTakesNoSelectionMarksNoCellAsCurrent) {
  CGridCtrl grid;
  FillSatellites(grid, 3);
  const QModelIndex cell = grid.model()->index(0, 1);
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  option.rect = QRect(0, 0, 100, 30);
  const auto draw = [&](QStyle::State state) {
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem cellOption(option);
    cellOption.state = state;
    grid.itemDelegate()->paint(&painter, cellOption, cell);
    return image;
  };
  const QStyle::State plain = QStyle::State_Enabled | QStyle::State_Active;
  const QStyle::State current = plain | QStyle::State_HasFocus;
  const QStyle::State chosen = plain | QStyle::State_Selected;
  ASSERT_NE(draw(chosen), draw(chosen | QStyle::State_HasFocus)) << "a grid that selects shows its chosen cell";
  EXPECT_EQ(draw(plain), draw(current)) << "the cell the view took as current when it opened is not framed";
  grid.setSelectionMode(QAbstractItemView::NoSelection);
  EXPECT_EQ(draw(plain), draw(current));
}

TEST(GridColumnsKeptInView, ANarrowGridTakesSmallTypeForThemAndAWideOneItsOwn) {
  CHiDpi::Program().SetScale(1);
  CGridCtrl grid;
  grid.SetColumns({"Name", "Northing", "Easting", "Elevation", "Code"});
  for (int row = 1; row <= 5; ++row)
    grid.InsertRow({QString::number(1000 + row), "5212.418m", "1846.092m", "101.374m", "FENCE"});
  grid.SetFixedColumnCount(1);
  grid.horizontalHeader()->setSortIndicatorShown(true);
  grid.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  grid.SetColumnsKeptInView(4);
  const QFont usual = grid.font();
  const auto kept = [&] {
    int width = 0;
    for (int column = 0; column < 4; ++column) width += grid.GetColumnWidth(column);
    return width;
  };
  const int room = [&] {
    grid.resize(1000, 200);
    grid.show();
    QCoreApplication::processEvents();
    return kept();  // the four in the usual type
  }();
  EXPECT_EQ(grid.font().pixelSize(), usual.pixelSize()) << "a wide grid keeps its type";
  // The name's caption keeps room for the sort mark beside it.
  const QFontMetrics header(grid.horizontalHeader()->font());
  EXPECT_GE(grid.GetColumnWidth(0),
            header.horizontalAdvance("Name") + grid.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &grid));
  // Narrower than the four need: the small type brings them into view.
  grid.resize(room - 20, 200);
  QCoreApplication::processEvents();
  EXPECT_LT(grid.font().pixelSize(), usual.pixelSize());
  EXPECT_LE(kept(), grid.viewport()->width() + grid.verticalHeader()->width());
  grid.resize(1000, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.font().pixelSize(), usual.pixelSize()) << "and back once there is room";
}
