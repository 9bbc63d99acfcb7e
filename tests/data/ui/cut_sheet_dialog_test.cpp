#include "data/ui/cut_sheet_dialog.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "platform/widgets/grid.h"
#include "setup/setup_record.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/survey_utility.h"

#include "processing_job.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

struct CutSheetScreens : testing::Test, ProcessingJob {
  ScreenDriver driver;

  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenProcessingJob()); }
  QString Write(const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  }
  /// Taps the file's row in the file screen and opens it.
  void OpenFile(const QString& title, const QString& name) {
    driver.Expect(title, [name](Screen& screen) {
      for (int row = 1; row <= screen.RowCount("Files"); ++row)
        if (screen.Row(row, "Files").value(0) == name) screen.TapRow(row, "Files");
      screen.Tap("Open");
    });
  }
  /// Names the file in the file screen and taps its button.
  void ChooseFile(const QString& title, const QString& name, const QString& button) {
    driver.Expect(title, [name, button](Screen& screen) {
      static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText(name);
      screen.Tap(button);
    });
  }
};

TEST_F(CutSheetScreens, TheViewerShowsTheHeaderLineAndKeepsEmptyCells) {
  const QString path = Write("sheet.csv", "Point,Staked,Cut\r\n,101S,0.030\r\n\r\n102,,0.1,extra\r\n");
  CCSVViewerDlg viewer;
  viewer.SetFile(path, QLatin1Char(','), 1);
  EXPECT_EQ(viewer.GetTitle(), "sheet.csv");
  driver.Expect("sheet.csv", [](Screen& screen) {
    EXPECT_EQ(screen.RowCount(), 3);
    EXPECT_EQ(screen.Row(1), QStringList({"", "101S", "0.030", ""}));
    EXPECT_EQ(screen.Row(2), QStringList({"", "", "", ""}));
    EXPECT_EQ(screen.Row(3), QStringList({"102", "", "0.1", "extra"}));
    screen.Tap(screen.Buttons().last());
  });
  viewer.DoModal();
  driver.Finish();
  EXPECT_EQ(viewer.Grid()->GetItemText(0, 1), "Staked");
  EXPECT_GT(viewer.Grid()->columnWidth(1), viewer.Grid()->fontMetrics().horizontalAdvance("101S"));
}

TEST_F(CutSheetScreens, AFileThatCannotBeOpenedIsToldAndTheViewerCloses) {
  CCSVViewerDlg viewer;
  viewer.SetFile(folder.filePath("gone.csv"));
  driver.Expect("File Viewer", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().endsWith(folder.filePath("gone.csv") + "'")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(viewer.DoModal(), IdCancel);
  driver.Finish();
}

TEST_F(CutSheetScreens, AReportOfTheChosenKindIsWrittenAndShownAndTheScreenStaysOpen) {
  EXPECT_EQ(raw.WriteDesignPoint(Record("D1", 1000, 1000, 100)), 1);
  StakeRecord stake;
  stake.designPoint = Record("D1", 1000, 1000, 100);
  stake.stakedPoint = Record("S1", 999.99, 1000.02, 99.9);
  stake.northDifference = 0.01;
  stake.eastDifference = -0.02;
  stake.elevationDifference = 0.1;
  EXPECT_EQ(raw.WriteStakeDelta(stake), 1);
  const Pnt staked = Record("S1", 999.99, 1000.02, 99.9);
  EXPECT_EQ(raw.WriteStakeShot(Record("1", 0, 0, 0), &staked, Shot{90, 90, 10, 1.5}, 1.5), 1);

  CCutSheetRpt dialog(raw, folder.path());
  driver.Expect("Cut Sheet", [&](Screen& screen) {
    // The point stakes come first, chosen, under the stake point dialog's own name.
    const QList<QRadioButton*> kinds = screen.Dialog().findChildren<QRadioButton*>();
    ASSERT_FALSE(kinds.isEmpty());
    EXPECT_EQ(kinds.front()->text(), "Stake point");
    EXPECT_TRUE(kinds.front()->isChecked());
    EXPECT_EQ(dialog.Kind(), 1);
    screen.Check("Points: design and staked coordinates", true);
    EXPECT_EQ(dialog.Kind(), 16);
    ChooseFile("Save Cut Sheet", "north", "Save");
    driver.Expect("north.csv", [](Screen& viewer) {
      EXPECT_EQ(viewer.RowCount(), 1);
      EXPECT_EQ(viewer.Row(1).value(0), "D1");
      viewer.Tap(viewer.Buttons().last());
    });
    screen.Tap("Report");
    OpenFile("View a File", "north.csv");
    driver.Expect("north.csv", [](Screen& viewer) { viewer.Tap(viewer.Buttons().last()); });
    screen.Tap("View file");
    screen.Tap(screen.Buttons().last());
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_TRUE(QFile::exists(folder.filePath("north.csv")));
}

TEST_F(CutSheetScreens, TheSaveScreenOffersANameAfterTheProject) {
  // The project's folder bears its name.
  ASSERT_TRUE(QDir(folder.path()).mkdir("Tour"));
  CCutSheetRpt dialog(raw, folder.filePath("Tour"));
  driver.Expect("Cut Sheet", [&](Screen& screen) {
    driver.Expect("Save Cut Sheet", [](Screen& browse) {
      EXPECT_EQ(static_cast<CFileBrowseQV&>(browse.Dialog()).NameField()->text(), "Tour_cutsheet.csv");
      browse.Tap(browse.Buttons().last());
    });
    screen.Tap("Report");
    screen.Tap(screen.Buttons().last());
  });
  dialog.DoModal();
  driver.Finish();
}

TEST_F(CutSheetScreens, AReportThatCannotBeWrittenIsNotTakenForSuccessAndToldWhy) {
  // A folder where the report should go: the file can't be written.
  ASSERT_TRUE(QDir(folder.path()).mkdir("north.csv"));
  CCutSheetRpt dialog(raw, folder.path());
  driver.Expect("Cut Sheet", [&](Screen& screen) {
    driver.Expect("Save Cut Sheet", [&](Screen& browse) {
      static_cast<CFileBrowseQV&>(browse.Dialog()).NameField()->setText("north");
      driver.Expect("Save Cut Sheet", [](Screen& replace) { replace.Tap("Yes"); });
      driver.Expect("Cut Sheet", [this](Screen& box) {
        // The report's own path and the system's reason, not the raw file's opening.
        const QString start = "The cut sheet " + folder.filePath("north.csv") + " could not be written: ";
        EXPECT_TRUE(box.Message().startsWith(start)) << box.Message().toStdString();
        EXPECT_FALSE(box.Message().startsWith(start + ".")) << "the reason is given";
        box.Tap("OK");
      });
      browse.Tap("Save");
    });
    screen.Tap("Report");
    screen.Tap(screen.Buttons().last());
  });
  dialog.DoModal();
  driver.Finish();
}

}  // namespace
