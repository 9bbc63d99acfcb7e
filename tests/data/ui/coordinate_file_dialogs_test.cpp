#include "data/coordinate_import.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/coordinate_export_dialog.h"
#include "data/ui/coordinate_import_dialog.h"

#include "platform/widgets/button.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct CoordinateFiles : testing::Test {
  QTemporaryDir folder;
  CTDSRaw raw{nullptr};
  CSvPnts store{nullptr, nullptr, &raw};
  CSurveyUtility units;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    raw.SetPath(folder.filePath("Site.raw"));
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
};

TEST_F(CoordinateFiles, ImportOpensWithItsDefaultsAndTellsHowManyPointsWereStored) {
  CDlgImportXYZ dialog(store, units, &raw, nullptr);
  QString next;
  dialog.SetNextNameHandler([&](const QString& name) { next = name; });
  const QString path = Write("control.csv", "101,5000,1000,100,IP\n102,5010,1000,100,IP\n");
  ScreenDriver driver;
  driver.Expect("Import Coordinates", [&](Screen& screen) {
    EXPECT_EQ(dialog.FormatList()->currentIndex(), 3);
    EXPECT_EQ(dialog.DelimiterList()->currentIndex(), 0);
    EXPECT_EQ(dialog.RoleList()->count(), 8);
    EXPECT_EQ(dialog.RoleList()->GetSelectedData(), 2);
    EXPECT_FALSE(dialog.OverwriteCheck()->isChecked());
    EXPECT_TRUE(dialog.WriteRawCheck()->isChecked());
    EXPECT_FALSE(dialog.FileField()->isEnabled());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.SetFilePath(path);
    EXPECT_EQ(dialog.FileField()->text(), path);
    screen.Tap("Import");
  });
  driver.Expect("Import Coordinates", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "2 points were imported.");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.StoredCount(), 2);
  EXPECT_EQ(next, "103");
  EXPECT_TRUE(store.PointExists("102"));
}

TEST_F(CoordinateFiles, AnImportFileThatCantBeReadIsNamedAndTheScreenStaysOpen) {
  CDlgImportXYZ dialog(store, units, &raw, nullptr);
  const QString path = folder.filePath("gone.csv");
  ScreenDriver driver;
  driver.Expect("Import Coordinates", [&](Screen& screen) {
    dialog.SetFilePath(path);
    screen.Tap("Import");
    screen.Tap("Cancel");
  });
  driver.Expect("Import Coordinates", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains(path)) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
}

TEST_F(CoordinateFiles, ExportAsksForTheFileAndWritesTheChosenFormat) {
  Pnt point;
  point.name = "101";
  point.northing = 5000;
  point.easting = 1000;
  point.elevation = 100;
  point.description = "IP";
  ASSERT_EQ(store.StorePoint(&point, 0, 0, 2, 0, 0, 1, 0, 0, 0), 1);
  CDlgExportXYZ dialog(store, units, &raw);
  dialog.SetStartFolder(folder.path());
  ScreenDriver driver;
  driver.Expect("Export Coordinates", [&](Screen& screen) {
    EXPECT_EQ(dialog.RangeField()->text(), "All");
    EXPECT_EQ(dialog.PrecisionList()->GetSelectedData(), 3);
    EXPECT_EQ(dialog.FormatList()->GetSelectedData(), 3);
    EXPECT_EQ(dialog.FormatList()->count(), 8);
    dialog.PrecisionList()->SelectByData(2, true);
    screen.Tap("Export");
  });
  driver.Expect("Export Coordinates", [&](Screen& screen) {
    static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("control");
    screen.Tap("Save");
  });
  driver.Expect("Export Coordinates", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "1 points were exported.");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.LastPath(), folder.filePath("control.txt"));
  QFile file(dialog.LastPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "101,5000.00,1000.00,100.00,IP\n");
}

TEST_F(CoordinateFiles, AFailedExportIsNotTakenForSuccessAndToldOnce) {
  Pnt point;
  point.name = "101";
  point.northing = 5000;
  point.easting = 1000;
  point.elevation = 100;
  ASSERT_EQ(store.StorePoint(&point, 0, 0, 2, 0, 0, 1, 0, 0, 0), 1);
  // A folder where the file should go: the file can't replace it.
  ASSERT_TRUE(QDir(folder.path()).mkdir("control.txt"));
  CDlgExportXYZ dialog(store, units, &raw);
  dialog.SetStartFolder(folder.path());
  ScreenDriver driver;
  driver.Expect("Export Coordinates", [&](Screen& screen) {
    screen.Tap("Export");
    screen.Tap("Cancel");
  });
  driver.Expect("Export Coordinates", [&](Screen& screen) {
    static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("control");
    screen.Tap("Save");
  });
  driver.Expect("Export Coordinates", [](Screen& screen) { screen.Tap("Yes"); });  // replace it
  driver.Expect("File Error", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains(folder.filePath("control.txt"))) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(dialog.WrittenCount(), 0);
}

}  // namespace
