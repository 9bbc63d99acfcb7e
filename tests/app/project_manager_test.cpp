// The project manager's data folder: a missing folder offers the folder browser, and the folder button
// reads the projects of the folder chosen.

#include "app/project_manager.h"

#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "support/screen_driver.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

void MakeProject(const QString& folder, const QString& name) {
  QDir().mkpath(folder + "/" + name);
  QFile file(folder + "/" + name + "/" + name + ".ini");
  file.open(QIODevice::WriteOnly);
  file.write("[FILES]\nProjectType=QV2004\n");
}

/// Chooses `folder` in the folder browser that has opened.
void ChooseFolder(Screen& screen, const QString& folder) {
  auto& browser = static_cast<CFileBrowseQV&>(screen.Dialog());
  QTreeWidgetItem* item = browser.FindFolderItem(folder);
  ASSERT_NE(item, nullptr) << folder.toStdString();
  browser.FolderTree()->setCurrentItem(item);
  screen.Tap("Select");
}

QString FirstProject(Screen& screen) {
  const auto* grid = screen.Dialog().findChild<CGridCtrl*>();
  return grid && grid->GetRowCount() > 0 ? grid->GetItemText(1, 0) : QString();
}

}  // namespace

TEST(ProjectManager, AMissingDataFolderOffersTheBrowserAndTheFolderButtonChangesFolder) {
  QTemporaryDir root;
  const QString first = root.filePath("First"), second = root.filePath("Second");
  MakeProject(first, "One");
  MakeProject(second, "Two");

  CDlgStart manager({});
  manager.SetFolder(root.filePath("Gone"));
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("Gone"));
    screen.Tap("Yes");
  });
  driver.Expect("CFileBrowseQV", [&](Screen& screen) { ChooseFolder(screen, second); });
  driver.Expect("CDlgStart", [&](Screen& screen) {
    EXPECT_EQ(FirstProject(screen), "Two");
    driver.Expect("CFileBrowseQV", [&](Screen& browser) { ChooseFolder(browser, first); });
    for (CBtn* button : screen.Dialog().findChildren<CBtn*>())
      if (button->Id() == 2806) emit button->Command(2806);
    EXPECT_EQ(FirstProject(screen), "One");
    screen.Tap("Close");
  });
  manager.DoModalStart(0);
  driver.Finish();
  EXPECT_EQ(manager.GetFolder(), first + "/");
}

TEST(ProjectManager, ItsCloseButtonShowsTheCrossThatEveryCancelShows) {
  QTemporaryDir root;
  CDlgStart manager({});
  manager.SetFolder(root.path());
  ScreenDriver driver;
  driver.Expect("CDlgStart", [](Screen& screen) {
    const CBtn* close = screen.Dialog().CancelButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(IconPixmap(close->IconId(), 32, Qt::black).toImage(),
              IconPixmap(icon::Cancel.id, 32, Qt::black).toImage())
        << "one picture for leaving a screen";
    EXPECT_EQ(close->text(), "Close") << "and a word that says where it leads, as the menus' way out says";
    screen.Tap("Close");
  });
  manager.DoModalStart(0);
  driver.Finish();
}

TEST(ProjectManager, CancelDeleteNewAndOpenStandInOneRowAlongTheBottom) {
  QTemporaryDir root;
  MakeProject(root.path(), "One");
  CDlgStart manager({});
  manager.SetFolder(root.path());
  ScreenDriver driver;
  driver.Expect("CDlgStart", [&](Screen& screen) {
    for (const QSize size : {QSize(480, 640), QSize(1024, 640)}) {
      manager.resize(size);
      std::vector<const CBtn*> row = {manager.CancelButton(), nullptr, nullptr, manager.OkButton()};
      for (const CBtn* button : manager.findChildren<CBtn*>()) {
        if (button->Id() == 1188) row[1] = button;
        if (button->Id() == 2807) row[2] = button;
      }
      for (std::size_t i = 0; i < row.size(); ++i) {
        ASSERT_NE(row[i], nullptr);
        EXPECT_EQ(row[i]->y(), row[0]->y()) << "button " << i << " in the bottom row";
        EXPECT_TRUE(row[i]->CaptionFits()) << row[i]->text().toStdString();
        if (i > 0) {
          EXPECT_GT(row[i]->x(), row[i - 1]->x() + row[i - 1]->width() - 1) << "button " << i;
        }
      }
      EXPECT_EQ(row[3]->x() + row[3]->width(), size.width() - 1) << "Open takes the rest of the row";
      EXPECT_GT(row[0]->y(), manager.Grid()->mapTo(&manager, QPoint(0, manager.Grid()->height())).y() - 1)
          << "below the list";
    }
    screen.Tap("Close");
  });
  manager.DoModalStart(0);
  driver.Finish();
}
