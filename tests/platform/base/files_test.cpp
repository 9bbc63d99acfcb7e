#include "platform/base/atomic_file.h"
#include "platform/base/paths.h"
#include "platform/base/program_folder.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(Paths, StoredFileNamesCannotClimbOutOfTheirFolder) {
  const struct {
    const char* stored;
    const char* name;
  } cases[] = {{"\\Storage Card\\Jobs\\Site12.raw", "Site12.raw"},
               {"../../etc/passwd", "passwd"},
               {"C:\\jobs/..", ""},
               {"..", ""},
               {"a\\.", ""},
               {"Site12.raw", "Site12.raw"}};
  for (const auto& [stored, name] : cases) EXPECT_EQ(StoredFileName(stored), name) << stored;
}

TEST(Paths, FindsAStoredPathWrittenWithOtherSeparatorsAndLetterCase) {
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("Jobs/Site12");
  QFile file(folder.filePath("Jobs/Site12/Site12.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(FindStoredPath("JOBS\\site12\\SITE12.INI", folder.path()), folder.filePath("Jobs/Site12/Site12.ini"));
  EXPECT_EQ(FindStoredPath("Jobs\\Site13\\Site12.ini", folder.path()), "");
}

TEST(Paths, ExtensionsComeFromTheFileNameAlone) {
  EXPECT_EQ(FileExtension("/data/v1.2/ground.TWB"), "TWB");
  EXPECT_EQ(FileExtension("/data/v1.2/README"), "");
  EXPECT_EQ(FileExtension("C:\\jobs.old\\.hidden"), "");
}

TEST(ProgramFolder, ComesFromTheEnvironmentWhenSet) {
  qputenv("QUENTERLODE_HOME", "/tmp/qz-home/");
  EXPECT_EQ(ProgramFolder(), "/tmp/qz-home");
  EXPECT_EQ(ProgramFile("mapping\\BackupUserCoordSys.csmap"), "/tmp/qz-home/mapping/BackupUserCoordSys.csmap");
  qunsetenv("QUENTERLODE_HOME");
  EXPECT_TRUE(ProgramFolder().endsWith("/Quenterlode"));
}

TEST(AtomicFile, EitherFlushReplacesTheWholeFileAndAFailureLeavesTheOldOne) {
  QTemporaryDir folder;
  const QString path = folder.filePath("state.ini");
  for (const FileFlush flush : {FileFlush::Flushed, FileFlush::Unflushed}) {
    ASSERT_TRUE(ReplaceFileAtomically(path, "old contents, longer than the new\n", FileAccess::Shared, flush));
    ASSERT_TRUE(ReplaceFileAtomically(path, "new\n", FileAccess::OwnerOnly, flush));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new\n");
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"state.ini"}) << "nothing is left beside it";

    // A folder in the file's place can't be replaced: it stays, and the reason is given.
    const QString blocked = folder.filePath("blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
    const WriteResult failed = ReplaceFileAtomically(blocked, "x", FileAccess::Shared, flush);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"state.ini"});
    QDir(blocked).removeRecursively();
  }
}

// A disk that fills up part way through the new contents: the old file stays whole and the write is a failure.
TEST(AtomicFile, AWriteCutShortByAFullDiskLeavesTheOldFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath("dictionary");
  const QByteArray old(4000, 'o');
  for (const FileFlush flush : {FileFlush::Flushed, FileFlush::Unflushed}) {
    ASSERT_TRUE(ReplaceFileAtomically(path, old, FileAccess::Shared, flush));
    WriteResult written;
    {
      const DiskFullAfter full(folder.filePath("none"), 100);
      written = ReplaceFileAtomically(path, QByteArray(1000, 'n'), FileAccess::Shared, flush);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
  }
}
