#include "app/first_start.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fill cut off by a power failure can leave names without contents: the next start fills those again,
// and keeps every file the user has written to.
TEST(FirstStart, AFileLeftEmptyIsFilledAgainAndAnEditedOneIsKept) {
  QTemporaryDir home;
  const QDir folder(home.path());
  ASSERT_TRUE(FillProgramFolderFromResources(home.path()).ok);
  const QByteArray tips = ReadFile(folder.filePath("Help/StartTips.txt"));
  const QByteArray codes = ReadFile(folder.filePath("default.csv"));
  ASSERT_FALSE(tips.isEmpty());
  ASSERT_FALSE(codes.isEmpty());

  WriteFile(folder.filePath("Help/StartTips.txt"), {});
  WriteFile(folder.filePath("default.csv"), "TREE,Tree\n");
  const FirstStartResult again = FillProgramFolderFromResources(home.path());
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_EQ(ReadFile(folder.filePath("Help/StartTips.txt")), tips);
  EXPECT_EQ(ReadFile(folder.filePath("default.csv")), QByteArray("TREE,Tree\n"));
  EXPECT_TRUE(folder.exists("mapping"));
}

// A screen offers its help page only when the program folder holds it: every page written for the
// program comes with the first start.
TEST(FirstStart, EveryHelpPageOfTheProgramIsInTheNewProgramFolder) {
  QTemporaryDir home;
  ASSERT_TRUE(FillProgramFolderFromResources(home.path()).ok);
  const QDir written(QStringLiteral(QZ_HELP_PAGES));
  const QStringList pages = written.entryList({QStringLiteral("*.htm")}, QDir::Files);
  ASSERT_FALSE(pages.isEmpty());
  const QDir help(QDir(home.path()).filePath(QStringLiteral("Help")));
  for (const QString& page : pages) EXPECT_TRUE(help.exists(page)) << page.toStdString();
}
