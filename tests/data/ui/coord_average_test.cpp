#include "data/ui/coord_average_dialog.h"

#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/text.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

namespace {

class NextName : public IStorePointHost {
 public:
  QString NextPointName() const override { return "50"; }
};

/// Says yes to every question and keeps what it was told.
class Yes : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& = {}) override { told << message; }
  bool Ask(const QString&, const QString& = {}) override { return true; }
  QStringList told;
};

struct Averaging : testing::Test {
  QTemporaryDir folder;
  Yes prompt;
  CTDSRaw raw{nullptr};
  CSvPnts store{&prompt, nullptr, &raw};
  CSurveyUtility units;
  NextName host;
  ScreenDriver driver;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    ASSERT_EQ(group->LoadFromTable(), 1);
    store.SetGroup(std::move(group));
  }
  void Put(const QString& name, double n, double e, double z) {
    Pnt point;
    crds_initPnt(point);
    point.name = name;
    point.northing = n;
    point.easting = e;
    point.elevation = z;
    ASSERT_EQ(store.StorePoint(&point, 0, 1, 6, 12, 0, 1, 0, 0, 1), 1);
  }
  QString RawText() {
    QFile file(folder.filePath("Site.raw"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }
};

}  // namespace

TEST_F(Averaging, TheMeanAndEachSpreadAndOnlyDefinedElevations) {
  Put("1", 100, 200, 10);
  Put("2", 102, 204, 12);
  Put("3", 104, 208, kUndefined);
  Put("4", kUndefined, kUndefined, 30);  // staked by elevation only: no plan position to average
  CCoordAverager averager(store);
  for (const char* name : {"1", "2", "3", "4"}) averager.Add(name);
  averager.SetUsed(2, false);
  Pnt mean;
  ASSERT_TRUE(averager.ComputeAverage(mean, "50"));
  EXPECT_DOUBLE_EQ(mean.northing, 101);
  EXPECT_DOUBLE_EQ(mean.easting, 202);
  EXPECT_DOUBLE_EQ(mean.elevation, 11) << "point 4, used but without northing and easting, is left out";
  EXPECT_EQ(mean.name, "50");
  for (int index = 0; index < 2; ++index) {
    const AverageSpread spread = averager.ComputeSpread(mean, index);
    EXPECT_NEAR(spread.distance, std::sqrt(5.0), 1e-9);
    EXPECT_DOUBLE_EQ(spread.elevationDifference, index == 0 ? 1 : -1);
  }
  // The unused row still has its spread, without an elevation difference.
  EXPECT_NEAR(averager.ComputeSpread(mean, 2).distance, 3 * std::sqrt(5.0), 1e-9);
  EXPECT_TRUE(IsUndefined(averager.ComputeSpread(mean, 2).elevationDifference));

  averager.SetUsed(0, false);
  averager.SetUsed(1, false);
  averager.SetUsed(2, true);
  ASSERT_TRUE(averager.ComputeAverage(mean));
  EXPECT_TRUE(IsUndefined(mean.elevation)) << "no used point has an elevation";
  averager.SetUsed(2, false);
  EXPECT_FALSE(averager.ComputeAverage(mean));
}

TEST_F(Averaging, OkStoresTheMeanWithNotesBeforeItsRecord) {
  Put("1", 100, 200, 10);
  Put("2", 102, 204, 12);
  Put("3", 500, 500, 50);
  Put("4", kUndefined, kUndefined, 30);
  CCoordAveragerDlg dialog(store, units, host, &raw);
  for (const char* name : {"1", "2", "3", "4"}) dialog.Averager().Add(name);
  driver.Expect("CCoordAveragerDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.RowCount(), 4);
    // The distance and elevation difference columns fit their captions and values; the others keep their widths.
    CGridCtrl& grid = *dialog.Grid();
    for (const int column : {2, 3, 5})
      EXPECT_GE(grid.columnWidth(column), grid.horizontalHeader()->sectionSizeHint(column)) << column;
    EXPECT_EQ(grid.columnWidth(1), CHiDpi::Program().ScaleX(40));
    dialog.Grid()->SetCheckCell(3, 0, false);
    emit dialog.Grid()->CheckChanged(3, 0, false);
    EXPECT_EQ(dialog.ResultLine(0), "Mean northing: 101.000m");
    EXPECT_EQ(screen.Row(1).value(3), "2.236m");
    EXPECT_EQ(screen.Row(1).value(5), "1.000m");
    EXPECT_FALSE(screen.Row(3).value(3).isEmpty()) << "an unused row shows its spread";
    screen.Tap("Store");
  });
  driver.Expect("CDlgEditPnts", [](Screen& screen) { screen.Dialog().OkButton()->click(); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.StoredCount(), 1);
  ASSERT_NE(store.FindPoint("50"), nullptr);
  EXPECT_DOUBLE_EQ(store.FindPoint("50")->getElevation(), 11);
  const QString text = RawText();
  const auto heading = text.indexOf("--Coordinate Averaging");
  const auto first = text.indexOf("--Averaged point 1, dN 1.000m, dE 2.000m, dZ 1.000m");
  const auto second = text.indexOf("--Averaged point 2, dN -1.000m, dE -2.000m, dZ -1.000m");
  const auto record = text.lastIndexOf("SP,PN50,");
  EXPECT_GE(heading, 0) << text.toStdString();
  EXPECT_GT(first, heading) << text.toStdString();
  EXPECT_GT(second, first);
  EXPECT_GT(record, second);
  EXPECT_FALSE(text.contains("Averaged point 3"));
  EXPECT_TRUE(text.contains("--Averaged point 4, dZ -19.000m")) << "no plan differences from an unknown position";

  // The mean is the last point stored: undo takes it away again and records that.
  store.UndoLastPoint();
  EXPECT_EQ(store.FindPoint("50"), nullptr);
  EXPECT_TRUE(RawText().endsWith("DP,PN50\r\n") || RawText().endsWith("DP,PN50\n")) << RawText().toStdString();
  EXPECT_TRUE(prompt.told.isEmpty());
}

TEST_F(Averaging, StoresUnderTheStoreButtonsOwnText) {
  // "Store" is the wording of two texts: this screen's button is the stakeout bar's, as a translation shows.
  ASSERT_TRUE(LoadLanguageFile(QZ_STORE_CAPTIONS_QM));
  Put("1", 100, 200, 10);
  CCoordAveragerDlg dialog(store, units, host, &raw);
  dialog.Averager().Add("1");
  driver.Expect("CCoordAveragerDlg", [](Screen& screen) { screen.Tap("Speichern"); });
  driver.Expect("CDlgEditPnts", [](Screen& screen) { screen.Dialog().OkButton()->click(); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  LoadLanguageFile({});
  EXPECT_EQ(dialog.StoredCount(), 1);
}

/// The averager under the friendly and the unfriendly project.
class AveragingUnderProject : public Averaging, public testing::WithParamInterface<ProjectKind> {};

// Point 1 lies from the mean at the north azimuth 243.4349°: the direction column shows it as the project
// shows directions, in its angle unit, and as a bearing where the project shows bearings.
TEST_P(AveragingUnderProject, TheSpreadDirectionIsShownInTheProjectsForm) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, units);
  Put("1", 100, 200, 10);
  Put("2", 102, 204, 12);
  const struct {
    int type, unit, precision;
    const char* shown;
  } cases[] = {{form.directionType, form.angleUnit, 4, form.Unfriendly() ? "70.4833gon" : "243°26'05.8158\""},
               {units::kQuadrantBearing, units::kDegreesMinutesSeconds, 0, "S63°26'06\"W"}};
  for (const auto& c : cases) {
    units.SetDirectionType(c.type, false);
    units.SetAngleUnit(c.unit, false);
    units.SetAnglePrecision(c.precision, false);
    CCoordAveragerDlg dialog(store, units, host, &raw);
    for (const char* name : {"1", "2"}) dialog.Averager().Add(name);
    driver.Expect("CCoordAveragerDlg", [&](Screen& screen) {
      EXPECT_EQ(screen.Row(1).value(4), QString::fromUtf8(c.shown));
      screen.Dialog().CancelButton()->click();
    });
    dialog.DoModal();
    driver.Finish();
  }
}

INSTANTIATE_UNDER_BOTH_PROJECTS(AveragingUnderProject);
