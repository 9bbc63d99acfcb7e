#include "ui/file_browser.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <unistd.h>

namespace {

/// A small card: Jobs/Site A with two files, Jobs/Site B, Maps with a folder of its own, and a link in
/// Maps that leads back to the top.
class FileBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    ASSERT_TRUE(card.isValid());
    root = card.path() + "/";
    QDir(root).mkpath("Jobs/Site A");
    QDir(root).mkpath("Jobs/Site B");
    QDir(root).mkpath("Maps/Old/Older");
    Write("Jobs/Site A/points.csv", "1,100,200,10\n");
    Write("Jobs/Site A/Notes.TXT", "notes");
    Write("Jobs/Site A/big.csv", QByteArray(600000, 'x'));
    QFile::link(card.path(), root + "Maps/Loop");
  }
  void Write(const QString& relative, const QByteArray& bytes) {
    QFile file(root + relative);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  /// A browser on the card, started in `folder`.
  std::unique_ptr<CFileBrowse> Browser(int flags, const QString& folder, const QString& filter = "*") {
    auto browse = std::make_unique<CFileBrowse>();
    browse->Dialog()->SetRoot(root);
    browse->SetFlags(flags);
    browse->SetFolder(folder);
    browse->SetFilter(filter);
    browse->SetTitle("Import");
    browse->Dialog()->resize(480, 640);
    return browse;
  }
  static QStringList Files(CFileBrowseQV& dialog) {
    QStringList names;
    for (int i = 0; i < dialog.FileList()->topLevelItemCount(); ++i)
      names << dialog.FileList()->topLevelItem(i)->text(0);
    return names;
  }

  QTemporaryDir card;
  QString root;
  ScreenDriver driver;
};

}  // namespace

TEST_F(FileBrowserTest, OpensAtItsFolderWithOnlyThePathRead) {
  auto browse = Browser(kBrowseOpen, root + "Jobs/Site A", "*.csv,*.txt");  // no trailing slash
  driver.Expect("Import", [&](Screen& screen) {
    CFileBrowseQV& dialog = *browse->Dialog();
    ASSERT_NE(dialog.InitialItem(), nullptr);
    EXPECT_EQ(dialog.FolderTree()->currentItem(), dialog.InitialItem());
    EXPECT_EQ(Files(dialog), (QStringList{"big.csv", "Notes.TXT", "points.csv"}));
    // Maps is off the path: it was searched for an expand button only, and its folders are not in the tree.
    QTreeWidgetItem* maps = dialog.FindFolderItem(root + "Maps");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->childCount(), 1);
    EXPECT_EQ(dialog.FindFolderItem(root + "Maps/Old"), nullptr);
    EXPECT_FALSE(screen.Button("Open")->isEnabled());
    dialog.SelectListFile(2);
    EXPECT_TRUE(screen.Button("Open")->isEnabled());
    dialog.FolderTree()->setCurrentItem(dialog.FindFolderItem(root + "Jobs/Site B"));  // another folder
    EXPECT_FALSE(screen.Button("Open")->isEnabled());
    EXPECT_TRUE(dialog.FileName().isEmpty());
    dialog.FolderTree()->setCurrentItem(dialog.InitialItem());
    ASSERT_EQ(screen.RowCount("Files"), 3);
    EXPECT_EQ(screen.Row(3, "Files").first(), "points.csv");
    screen.TapRow(3, "Files");
    screen.Tap("Open");
  });
  EXPECT_EQ(browse->DoModal(), IdOk);
  EXPECT_EQ(browse->GetPathName(), root + "Jobs/Site A/points.csv");
  EXPECT_EQ(browse->GetFileExt(), "csv");
}

TEST_F(FileBrowserTest, OfTwoFoldersThatDifferOnlyInCaseItOpensAtTheOneItWasGiven) {
  QDir(root).mkpath("Jobs/site a");
  Write("Jobs/site a/other.csv", "2,300,400,20\n");
  for (const QString folder : {"Jobs/Site A", "Jobs/site a"}) {
    SCOPED_TRACE(folder.toStdString());
    auto browse = Browser(kBrowseOpen, root + folder, "*.csv");
    QString listed;
    driver.Expect("Import", [&](Screen& screen) {
      CFileBrowseQV& dialog = *browse->Dialog();
      ASSERT_NE(dialog.InitialItem(), nullptr);
      listed = dialog.InitialItem()->text(0);
      EXPECT_EQ(dialog.FindFolderItem(root + folder), dialog.InitialItem());
      dialog.SelectListFile(0);
      screen.Tap("Open");
    });
    EXPECT_EQ(browse->DoModal(), IdOk);
    EXPECT_EQ(listed, QFileInfo(folder).fileName());
    EXPECT_TRUE(browse->GetPathName().startsWith(root + folder + "/")) << browse->GetPathName().toStdString();
  }
}

TEST_F(FileBrowserTest, EveryFolderAndFileRowIsATapTargetFromTheFirstListing) {
  CHiDpi::Program().SetScale(2);
  auto browse = Browser(kBrowseOpen, root + "Jobs/Site A");
  driver.Expect("Import", [&](Screen& screen) {
    CFileBrowseQV& dialog = *browse->Dialog();
    const int row = CHiDpi::Program().ScaleY(theme::kRowHeight);
    for (QTreeWidget* view : {dialog.FolderTree(), dialog.FileList()})
      for (QTreeWidgetItemIterator it(view); *it; ++it) {
        const QRect shown = view->visualItemRect(*it);
        if (!shown.isEmpty()) {
          EXPECT_GE(shown.height(), row) << (*it)->text(0).toStdString();
        }
      }
    screen.Tap("Cancel");
  });
  browse->DoModal();
  CHiDpi::Program().SetScale(1);
}

TEST_F(FileBrowserTest, AFileThatSeveralPatternsMatchIsListedOnce) {
  auto browse = Browser(kBrowseOpen, root + "Jobs/Site A", "*.*,*.txt,*.csv");
  driver.Expect("Import", [&](Screen& screen) {
    EXPECT_EQ(Files(*browse->Dialog()), (QStringList{"big.csv", "Notes.TXT", "points.csv"}));
    screen.Tap("Cancel");
  });
  EXPECT_EQ(browse->DoModal(), IdCancel);
}

TEST_F(FileBrowserTest, ALinkBackUpIsReportedAndTheBrowserStaysUsable) {
  auto browse = Browser(kBrowseFolder, root + "Maps");
  driver.Expect("Import", [&](Screen& screen) {
    CFileBrowseQV& dialog = *browse->Dialog();
    QTreeWidgetItem* loop = dialog.FindFolderItem(root + "Maps/Loop");
    ASSERT_NE(loop, nullptr);
    loop->setExpanded(true);  // the user opens the link: the message below comes up
    EXPECT_EQ(loop->childCount(), 0);
    QTreeWidgetItem* old = dialog.FindFolderItem(root + "Maps/Old");
    old->setExpanded(true);  // the browser goes on working
    EXPECT_NE(dialog.FindFolderItem(root + "Maps/Old/Older"), nullptr);
    dialog.FolderTree()->setCurrentItem(old);
    screen.Tap("Select");
  });
  driver.Expect("Import", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("leads back")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(browse->DoModal(), IdOk);
  EXPECT_EQ(browse->GetFolderPath(), root + "Maps/Old/");
}

TEST_F(FileBrowserTest, AFolderThatCantBeReadIsReportedAndTheBrowserStaysUsable) {
  auto browse = Browser(kBrowseOpen, root + "Jobs");
  driver.Expect("Import", [&](Screen& screen) {
    CFileBrowseQV& dialog = *browse->Dialog();

    QTreeWidgetItem* gone = dialog.FindFolderItem(root + "Jobs/Site B");
    ASSERT_NE(gone, nullptr);
    QDir(root + "Jobs/Site B").removeRecursively();  // the card was changed under the browser
    dialog.FolderTree()->setCurrentItem(gone);
    EXPECT_EQ(dialog.FileList()->topLevelItemCount(), 0);
    dialog.FolderTree()->setCurrentItem(dialog.FindFolderItem(root + "Jobs/Site A"));
    EXPECT_EQ(dialog.FileList()->topLevelItemCount(), 3);
    dialog.SelectListFile(0);
    screen.Tap("Open");
  });
  driver.Expect("Import", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("can't be read")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(browse->DoModal(), IdOk);
}

TEST_F(FileBrowserTest, SavingChecksTheNameAddsTheExtensionAndAsksBeforeReplacing) {
  const struct {
    const char* name;
    int flags;
    const char* filter;
    QStringList typed;  // refused names first, the last one is taken
    const char* message;
    const char* path;
  } cases[] = {
      {"extension added", kBrowseSave, "*.csv", {"report"}, nullptr, "Jobs/Site A/report.csv"},
      {"own extension kept", kBrowseSave, "*.csv", {"report.txt"}, nullptr, "Jobs/Site A/report.txt"},
      {"nothing added for *", kBrowseSave, "*", {"report"}, nullptr, "Jobs/Site A/report"},
      {"forbidden character", kBrowseSave, "*.csv", {"Mike's", "Mikes"}, "can't contain", "Jobs/Site A/Mikes.csv"},
      {"existing file refused",
       kBrowseSave,
       "*.csv",
       {"points", "points2"},
       "Type another name",
       "Jobs/Site A/points2.csv"},
  };
  for (const auto& c : cases) {
    auto browse = Browser(c.flags, root + "Jobs/Site A", c.filter);
    driver.Expect("Import", [&](Screen& screen) {
      for (const QString& typed : c.typed) {
        browse->Dialog()->NameField()->setText(typed);
        screen.Tap("Save");
      }
    });
    if (c.message)
      driver.Expect("Import", [&](Screen& screen) {
        EXPECT_TRUE(screen.Message().contains(c.message)) << c.name << ": " << screen.Message().toStdString();
        screen.Tap("OK");
      });
    EXPECT_EQ(browse->DoModal(), IdOk) << c.name;
    EXPECT_EQ(browse->GetPathName(), root + c.path) << c.name;
    driver.Finish();
  }

  // A name that differs from a file of the folder only in letter case names that file.
  {
    auto browse = Browser(kBrowseSave, root + "Jobs/Site A", "*.txt");
    driver.Expect("Import", [&](Screen& screen) {
      browse->Dialog()->NameField()->setText("notes");
      screen.Tap("Save");
      browse->Dialog()->NameField()->setText("notes2");
      screen.Tap("Save");
    });
    driver.Expect("Import", [](Screen& screen) {
      EXPECT_TRUE(screen.Message().contains("Type another name")) << screen.Message().toStdString();
      screen.Tap("OK");
    });
    EXPECT_EQ(browse->DoModal(), IdOk);
    EXPECT_EQ(browse->GetPathName().toStdString(), (root + "Jobs/Site A/notes2.txt").toStdString());
    driver.Finish();
  }
  {
    auto browse = Browser(kBrowseSave | kBrowseReplace, root + "Jobs/Site A", "*.csv");
    driver.Expect("Import", [&](Screen& screen) {
      browse->Dialog()->NameField()->setText("POINTS");
      screen.Tap("Save");
    });
    driver.Expect("Import", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), "A file of this name exists. Replace it?");
      screen.Tap("Yes");
    });
    EXPECT_EQ(browse->DoModal(), IdOk);
    EXPECT_EQ(browse->GetPathName().toStdString(), (root + "Jobs/Site A/points.csv").toStdString())
        << "the file that is there is replaced";
    EXPECT_EQ(browse->GetFileName().toStdString(), "points.csv");
    driver.Finish();
  }

  for (const auto& [answer, ends] : {std::pair{"No", int(IdCancel)}, std::pair{"Yes", int(IdOk)}}) {
    auto browse = Browser(kBrowseSave | kBrowseReplace, root + "Jobs/Site A", "*.csv");
    driver.Expect("Import", [&, answer = answer](Screen& screen) {
      browse->Dialog()->NameField()->setText("points");
      screen.Tap("Save");
      if (QString(answer) == "No") screen.Tap("Cancel");  // still open after No
    });
    driver.Expect("Import", [answer = answer](Screen& screen) {
      EXPECT_EQ(screen.Message(), "A file of this name exists. Replace it?");
      screen.Tap(answer);
    });
    EXPECT_EQ(browse->DoModal(), ends) << answer;
    driver.Finish();
  }
}

TEST_F(FileBrowserTest, ViewShowsSmallFilesAndRefusesLargeOnes) {
  auto browse = Browser(kBrowseOpen | kBrowseView, root + "Jobs/Site A", "*.csv");
  driver.Expect("Import", [&](Screen& screen) {
    browse->Dialog()->SelectListFile(1);  // points.csv
    screen.Tap("View");
    browse->Dialog()->SelectListFile(0);  // big.csv
    screen.Tap("View");
    screen.Tap("Cancel");
  });
  driver.Expect("View File", [](Screen& screen) { screen.Tap("Close"); });
  driver.Expect("Import", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("too large"));
    screen.Tap("OK");
  });
  EXPECT_EQ(browse->DoModal(), IdCancel);
}

TEST_F(FileBrowserTest, SizesDatesPatternsAndExtensions) {
  const struct {
    std::int64_t size;
    const char* shown;
  } sizes[] = {
      {1023, "1023 bytes"}, {1024, "1 KB"}, {1536, "2 KB"}, {1048576, "1 MB"}, {std::int64_t{5} << 32, "20480 MB"}};
  for (const auto& [size, shown] : sizes) EXPECT_EQ(CFileBrowseQV::FormatFileSize(size), shown) << size;
  EXPECT_EQ(CFileBrowseQV::GetPatternCount("*.*,*.txt,*.csv"), 3);
  EXPECT_EQ(CFileBrowseQV::GetPattern("*.*,*.txt,*.csv", 1), "*.txt");
  // The date in the user's short format, then the time without its seconds.
  const QDateTime utc(QDate(2026, 3, 1), QTime(12, 30, 45), Qt::UTC);
  const QString shown = CFileBrowseQV::FormatFileTime(utc);
  EXPECT_TRUE(shown.startsWith(QLocale::system().toString(utc.toLocalTime().date(), QLocale::ShortFormat) + " "))
      << shown.toStdString();
  EXPECT_EQ(shown, CFileBrowseQV::FormatFileTime(utc.addSecs(-45))) << shown.toStdString();
  EXPECT_FALSE(shown.contains("45")) << shown.toStdString();

  QDir(root).mkpath("Job.2024");
  Write("Job.2024/README", "x");
  auto browse = Browser(kBrowseOpen, root + "Job.2024");
  driver.Expect("Import", [&](Screen& screen) {
    browse->Dialog()->SelectListFile(0);
    screen.Tap("Open");
  });
  browse->DoModal();
  EXPECT_EQ(browse->GetFileExt(), "");  // the dot of the folder does not count
}

TEST_F(FileBrowserTest, TheNameTakesTheRoomTheSizeAndDateLeaveWithoutCuttingThemOff) {
  Write("Jobs/Site A/edge.csv", QByteArray(1000, 'x'));  // "1000 bytes", the widest size there is
  for (const int width : {1024, 320, 240}) {
    auto browse = Browser(kBrowseOpen, root + "Jobs/Site A");
    browse->Dialog()->resize(width, 640);
    driver.Expect("Import", [&](Screen& screen) {
      QTreeWidget* list = browse->Dialog()->FileList();
      ASSERT_EQ(list->columnCount(), 3);
      for (int row = 0; row < list->topLevelItemCount(); ++row)
        for (int column = 1; column < 3; ++column)
          EXPECT_GT(list->columnWidth(column),
                    list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(column)))
              << width << " " << list->topLevelItem(row)->text(column).toStdString();
      // The short names are never cut; the columns fill the list, and where there is room for all three
      // the list needs no scrolling.
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        EXPECT_GT(list->columnWidth(0), list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(0)))
            << width;
      }
      const int total = list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2);
      EXPECT_GE(total, list->viewport()->width()) << width;
      if (width == 1024) {
        EXPECT_EQ(total, list->viewport()->width());
      }
      screen.Tap("Cancel");
    });
    browse->DoModal();
    driver.Finish();
  }
}

TEST_F(FileBrowserTest, TheSavedNoticeAndTheFailureSayDifferentThings) {
  auto browse = Browser(kBrowseSave, root, "*.csv");
  browse->SetFileName("out.csv");
  driver.Expect("Import", [](Screen& screen) { screen.Tap("Save"); });
  ASSERT_EQ(browse->DoModal(), IdOk);
  driver.Expect("Import", [&](Screen& screen) {
    EXPECT_EQ(screen.Message(), "The file " + root + "out.csv was saved.");
    screen.Tap("OK");
  });
  browse->ShowSavedMessage();
  driver.Expect("Import", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("could not be read or written"));
    screen.Tap("OK");
  });
  browse->ShowFileError();
}
