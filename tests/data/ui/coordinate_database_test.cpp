#include "data/ui/coordinate_database_dialog.h"

#include "data/point_report.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "data/ui/texts.h"
#include "landxml/cgpoints_qv.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/key_map_app.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& = {}) override { told << message; }
  bool Ask(const QString& question, const QString& = {}) override {
    asked << question;
    return true;
  }
  QStringList told, asked;
};

class StoreHost : public IPointStoreHost {
 public:
  QString OccupiedName() const override { return "2"; }
};

class Host : public ICoordinateDatabaseHost {
 public:
  bool HasStakeout() const override { return true; }
  void StakePoint(const Pnt& point) override { staked << point.name; }
  void ShowMainMenu() override { ++mainMenus; }
  QStringList staked;
  int mainMenus = 0;
};

struct CoordinateDatabase : testing::Test {
  QTemporaryDir folder;
  Prompt prompt;
  StoreHost storeHost;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, &storeHost, &raw};
  CSurveyUtility units;
  IStorePointHost dialogHost;
  Host host;
  ScreenDriver driver;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, units, prompt));
    units.SetDistancePrecision(3, false);
  }
  void Put(Pnt point) { ASSERT_EQ(store.StorePoint(&point, 0, 1, 6, 12, 0, 1, 0, 0, 1), 1); }
  static void Select(CGridCtrl& grid, std::initializer_list<int> rows) {
    grid.clearSelection();
    for (const int row : rows)
      grid.selectionModel()->select(grid.model()->index(row - 1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QString RawText() {
    QFile file(folder.filePath("Site.raw"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }
};

}  // namespace

TEST(PointReport, NumberListsRunInAscendingOrderAndAlwaysClose) {
  const struct {
    std::vector<long long> numbers;
    const char* used;
    const char* free;
  } cases[] = {
      {{8, 3, 1, 5, 2}, "  1-3,\r\n  5,\r\n  8", "  4,\r\n  6-7,\r\n  9-"},
      {{4, 5, 6}, "  4-6", "  1-3,\r\n  7-"},
      {{1}, "  1", "  2-"},
  };
  for (const auto& [numbers, used, free] : cases) {
    const PointNumberLists lists = BuildPointNumberLists(numbers);
    EXPECT_EQ(lists.used, used);
    EXPECT_EQ(lists.free, free);
  }
}

TEST_F(CoordinateDatabase, TheSummaryCountsStoredPointsAndSkipsUndefinedValues) {
  EXPECT_EQ(BuildPointReport(*store.Group(), units), "The point table holds no points.");
  Put(Record("8", 5000, 1000, kUndefined));
  Put(Record("1", 4990, 1010, 100));
  Put(Record("A", 5020, 990, 90));
  Put(Record("2", 5000, 1000, 95));
  const QString report = BuildPointReport(*store.Group(), units);
  EXPECT_TRUE(report.startsWith("4 points")) << report.toStdString();
  EXPECT_TRUE(
      report.contains("Smallest coordinates:\r\n  Northing: 4990.000m\r\n  Easting:  990.000m\r\n"
                      "  Elevation:90.000m"))
      << report.toStdString();
  EXPECT_TRUE(
      report.contains("Largest coordinates:\r\n  Northing: 5020.000m\r\n  Easting:  1010.000m\r\n"
                      "  Elevation:100.000m"))
      << report.toStdString();
  EXPECT_TRUE(report.contains("used:\r\n  1-2,\r\n  8\r\n")) << report.toStdString();
  EXPECT_TRUE(report.contains("free:\r\n  3-7,\r\n  9-")) << report.toStdString();
}

TEST_F(CoordinateDatabase, HeaderTapsSortAndRowsFollowTheSortedView) {
  Put(Record("1", 5000, 1000, 100));
  Put(Record("2", 4000, 3000, 100));
  Put(Record("10", 6000, 2000, 100));
  CGridCtrl grid;
  CPointGrid points(store, units, dialogHost, &raw);
  points.BindPointGrid(grid, CPointGrid::kManage);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(points.GetGridCellInfo(3, 0), "10");
  points.SortByColumn(grid, 1, 0);  // a data row: nothing
  EXPECT_EQ(points.SortKey(), 1);
  points.SortByColumn(grid, 0, 0);
  EXPECT_EQ(points.SortKey(), -1);
  EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(points.GetGridCellInfo(1, 0), "10");

  // Easting first: the first coordinate column shows and sorts by the easting.
  units.CoordinateOrder = units::kEastNorth;
  points.BindPointGrid(grid, CPointGrid::kManage);
  EXPECT_EQ(points.Columns()[1].title, "Easting");
  points.SortByColumn(grid, 0, 1);
  EXPECT_EQ(points.SortKey(), 4);
  EXPECT_EQ(points.GetGridCellInfo(1, 1), "1000.000m");
  EXPECT_EQ(points.GetGridCellInfo(1, 2), "5000.000m");
  Select(grid, {3});
  ASSERT_NE(points.GetSelectedPoint(grid), nullptr);
  EXPECT_EQ(points.GetSelectedPoint(grid)->getName(), "2");
}

TEST_F(CoordinateDatabase, DeletingRowsAsksForSetupPointsAndRecordsEachDeletion) {
  for (const char* name : {"1", "2", "3", "4"}) Put(Record(name, 5000 + QString(name).toInt(), 1000, 100));
  CCgPointDBFDlg dialog(store, units, dialogHost, &raw, host);
  driver.Expect("CCgPointDBFDlg", [](Screen&) {});
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  dialog.ShowManage();
  Select(*dialog.Grid(), {1, 2, 3});
  dialog.OnCommand(CCgPointDBFDlg::kDelete);
  driver.Finish();
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_NE(store.FindPoint("4"), nullptr);
  EXPECT_EQ(prompt.asked.size(), 1) << "only the occupied point asks";
  const QString records = RawText();
  for (const char* name : {"1", "2", "3"}) EXPECT_TRUE(records.contains(QString("DP,PN%1").arg(name))) << name;
  EXPECT_EQ(dialog.Grid()->GetRowCount(), 1);
}

TEST_F(CoordinateDatabase, ButtonStatesFollowTheSelectionAndPagesShowFiveCommands) {
  Put(Record("1", 5000, 1000, 100));
  Put(Record("2", 5100, 1000, 100));
  CCgPointDBFDlg dialog(store, units, dialogHost, &raw, host);
  driver.Expect("CCgPointDBFDlg", [](Screen&) {});
  driver.Expect("CCgPointDBFDlg", [](Screen&) {});
  dialog.ShowManage();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog.OkButton()->isVisible());
  EXPECT_TRUE(dialog.Button(CCgPointDBFDlg::kEdit)->isVisible());
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kStake)->isVisible());
  Select(*dialog.Grid(), {1, 2});
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kEdit)->isEnabled());
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kStake)->isEnabled());
  EXPECT_TRUE(dialog.Button(CCgPointDBFDlg::kDelete)->isEnabled());
  EXPECT_TRUE(dialog.Button(CCgPointDBFDlg::kAverage)->isEnabled());
  EXPECT_TRUE(dialog.Button(CCgPointDBFDlg::kTransform)->isEnabled());
  Select(*dialog.Grid(), {2});
  dialog.OnCommand(CCgPointDBFDlg::kMore);
  EXPECT_TRUE(dialog.Button(CCgPointDBFDlg::kStake)->isVisible());
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kEdit)->isVisible());
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kTransform)->isVisible());
  EXPECT_FALSE(dialog.Button(CCgPointDBFDlg::kOffset)->isVisible());
  ASSERT_TRUE(dialog.Button(CCgPointDBFDlg::kStake)->isEnabled());
  dialog.OnCommand(CCgPointDBFDlg::kStake);
  EXPECT_EQ(host.staked, QStringList{"2"});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(host.mainMenus, 0);

  dialog.ShowManage();
  QCoreApplication::processEvents();
  dialog.CancelButton()->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(host.mainMenus, 1);
  driver.Finish();
}

// Managed, the database offers no OK: the key map's "OK in dialogs" neither hides it nor leaves the crew
// without the main menu, while "Cancel in dialogs" closes it as its Cancel does.
TEST_F(CoordinateDatabase, TheOkKeyDoesNothingWhileManagingAndTheCancelKeyCloses) {
  KeyMapApp keys;
  Put(Record("1", 5000, 1000, 100));
  CCgPointDBFDlg dialog(store, units, dialogHost, &raw, host);
  driver.Expect("CCgPointDBFDlg", [&](Screen& screen) {
    ASSERT_FALSE(dialog.OkButton()->isVisible());
    screen.Press(KeyMapApp::kOkKey);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible()) << "the key ended a screen that offers no OK";
    EXPECT_EQ(host.mainMenus, 0);
    screen.Press(KeyMapApp::kCancelKey);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host.mainMenus, 1);
  });
  dialog.ShowManage();
  QCoreApplication::processEvents();
  driver.Finish();
}

TEST_F(CoordinateDatabase, PickModeReturnsThePointOfTheSelectedRowOrNothing) {
  Put(Record("1", 5000, 1000, 100));
  Put(Record("2", 5100, 1000, 100));
  CCgPointDBFDlg dialog(store, units, dialogHost, &raw, host);
  driver.Expect("CCgPointDBFDlg", [](Screen& screen) {
    auto& database = static_cast<CCgPointDBFDlg&>(screen.Dialog());
    for (const int id : {CCgPointDBFDlg::kEdit, CCgPointDBFDlg::kFind, CCgPointDBFDlg::kMore})
      EXPECT_FALSE(database.Button(id)->isVisible()) << id;
    // The name column stays in view; its caption, in the corner above it, sorts: descending, "2" first.
    CGridCtrl& grid = *database.Grid();
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    QWidget* caption = grid.childAt(grid.verticalHeader()->x() + 5, grid.horizontalHeader()->y() + 5);
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(database.Points().SortKey(), -1);
    grid.SetSelectedRow(1);
    screen.Tap("Use");
  });
  ASSERT_EQ(dialog.DoModalPick(), IdOk);
  ASSERT_NE(dialog.ChosenPoint(), nullptr);
  EXPECT_EQ(dialog.ChosenPoint()->getName(), "2");

  driver.Expect("CCgPointDBFDlg", [](Screen& screen) { screen.Dialog().CancelButton()->click(); });
  EXPECT_EQ(dialog.DoModalPick(), IdCancel);
  EXPECT_EQ(dialog.ChosenPoint(), nullptr);
  driver.Finish();
}

TEST_F(CoordinateDatabase, TheFirstPointsRowIsLightGreyAndTheNextWhite) {
  Put(Record("1", 5000, 1000, 100));
  Put(Record("2", 5100, 1000, 100));
  CGridCtrl grid;
  CPointGrid points(store, units, dialogHost, &raw);
  points.BindPointGrid(grid, CPointGrid::kManage);
  grid.resize(480, 200);
  const QImage image = grid.viewport()->grab().toImage();
  for (const int row : {0, 1}) {
    // The empty code cell shows only the row's background.
    const QRect cell = grid.visualRect(grid.model()->index(row, 4));
    EXPECT_EQ(QColor(image.pixel(cell.center())), row == 0 ? QColor(240, 240, 240) : QColor(Qt::white)) << row;
  }
}

TEST_F(CoordinateDatabase, TheGeodeticPickListHoldsOnlyPointsWithLatitudeLongitudeAndHeight) {
  for (const char* name : {"1", "2", "3"}) Put(Record(name, 5000, 1000, 100));
  store.FindPoint("1")->SetGeodetic(45, 7, 400, 0.01, 0.01, 0.02);
  store.FindPoint("2")->SetGeodetic(45, 7, kUndefined, 0.01, 0.01, 0.02);
  lx::CgPointQV* current = nullptr;
  QString caption;
  driver.Expect("CSmartMenu", [](Screen& screen) {
    EXPECT_EQ(screen.RowCount(), 1);
    EXPECT_EQ(screen.Row(1).value(0), "1");
    EXPECT_EQ(screen.Dialog().OkButton()->text(), CLoadStr(text::PickOk));
    EXPECT_EQ(screen.Dialog().CancelButton()->text(), CLoadStr(text::PickCancel));
    screen.Dialog().CancelButton()->click();
  });
  CPointGrid::PickPoint(*store.Group(), units, current, true, caption);
  driver.Finish();
}

/// The pick list under the friendly and the unfriendly project.
class PickListUnderProject : public CoordinateDatabase, public testing::WithParamInterface<ProjectKind> {};

TEST_P(PickListUnderProject, TheGeodeticColumnsShowTheStoredMetresInTheProjectsUnit) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, units);
  Put(Record("1", 5000, 1000, 100));
  // The geodetic height and deviations are kept in metres.
  store.FindPoint("1")->SetGeodetic(45, 7, 400, 0.02, 0.03, 0.04);
  lx::CgPointQV* current = nullptr;
  QString caption;
  driver.Expect("CSmartMenu", [&](Screen& screen) {
    const QStringList row = screen.Row(1);
    ASSERT_EQ(row.size(), 11);
    DistanceFormat fromMetres;
    fromMetres.fromUnit = units::kMetre;
    EXPECT_EQ(row[7], units.FormatDistance(400, fromMetres));
    EXPECT_EQ(row[8], units.FormatDistance(0.02, fromMetres));
    EXPECT_EQ(row[10], units.FormatDistance(0.04, fromMetres));
    if (form.Unfriendly()) {
      EXPECT_NE(row[8], units.FormatDistance(0.02)) << "0.02 ft is not 0.02 m";
    }
    screen.Dialog().CancelButton()->click();
  });
  CPointGrid::PickPoint(*store.Group(), units, current, true, caption);
  driver.Finish();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(PickListUnderProject);
