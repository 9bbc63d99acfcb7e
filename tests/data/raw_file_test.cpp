#include "data/raw_file.h"
#include "data/texts.h"
#include "platform/base/format.h"

#include "raw_in_folder.h"
#include "raw_test_support.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

struct RawFixture : testing::Test, RawInFolder {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenRaw());
    raw.SetDateTimeSource([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)); });
  }
  QStringList ReadAll() {
    QStringList records;
    EXPECT_EQ(raw.OpenRaw(1), 1);
    raw.SeekRead(0);
    QString record;
    RawRead result;
    while ((result = raw.ReadLine(record)) == RawRead::Record) records << record;
    EXPECT_EQ(result, RawRead::End);
    raw.CloseRaw();
    return records;
  }
};

using RawFile = RawFixture;

}  // namespace

TEST(RawFields, SplitsTaggedTokensAsStoredFilesCountThem) {
  const struct {
    const char* line;
    int index;
    const char* tag;
    bool tagged;
    int result;
    const char* value;
  } cases[] = {
      {"SP,PN12,N 5000.0000,E 1000.0000,EL100.0000,--", 5, "--", true, 1, ""},
      {"SP,PN12,N 5000.0000,E 1000.0000,EL100.0000,--\n", 2, "N ", true, 1, "5000.0000"},
      {"LS,HI1.500,HR2.000", 2, "HI", true, 0, "2.000"},
      {"OC,OP1,,N 10.0000", 2, nullptr, false, 1, "N 10.0000"},
      {"DP,PN1,A,B,C", 7, "PN", true, 0, ""},
      {"--Check shot ok", 0, nullptr, true, 1, "--"},
      {"--Check shot ok", 1, nullptr, true, 1, "Check shot ok"},
      {"", 3, "PN", true, 1, ""},
      {"SP,PN5,N 1,E 2,EL3,--a\r\n", 5, "--", true, 1, "a"},
  };
  for (const auto& c : cases) {
    QString value = "unchanged";
    EXPECT_EQ(CTDSRaw::GetField(c.line, c.index, c.tag, value, c.tagged), c.result) << c.line << " " << c.index;
    EXPECT_EQ(value, c.value) << c.line << " " << c.index;
  }
  double number = 7;
  EXPECT_EQ(CTDSRaw::GetFieldDouble("LS,HI1.500,HRx", 2, "HR", number), 0);
  EXPECT_EQ(number, 7) << "an unreadable number leaves the output";
  int count = 0;
  EXPECT_EQ(CTDSRaw::GetFieldInt("CV,DCROVER,SV9,SC1", 2, "SV", count), 1);
  EXPECT_EQ(count, 9);
}

TEST(RawAngles, WriteAndReadBackInEveryAngleUnit) {
  CTDSRaw raw;
  const struct {
    RawAngleUnit unit;
    double degrees;
    const char* text;
  } cases[] = {
      {RawAngleUnit::DegreesMinutesSeconds, 90.0, "90.00000"},
      {RawAngleUnit::DegreesMinutesSeconds, 123.0 + 45.0 / 60 + 6.7 / 3600, "123.45067"},
      {RawAngleUnit::DecimalDegrees, -12.5, "-12.30000"},
      {RawAngleUnit::DegreesMinutes, 359.99999, "360.00000"},
      {RawAngleUnit::Gon, 90.0, "100.00000"},
      {RawAngleUnit::Radians, 180.0, "3.141593"},
  };
  for (const auto& c : cases) {
    raw.SetUnits(c.unit, RawDistanceUnit::Metres);
    const QString text = raw.FormatAngle(c.degrees);
    EXPECT_EQ(text, c.text) << c.degrees;
    const double back = raw.ParseRawAngle(text.toDouble());
    // Half the last written digit: a tenth of a second, a millionth of a radian, 1e-5 gon.
    const double tolerance = c.unit == RawAngleUnit::Radians ? 0.5e-6 * 180 / 3.14159265 : 0.05 / 3600;
    EXPECT_NEAR(back, c.degrees, tolerance) << c.text;
  }
}

TEST(RawAngles, PackedMinutesAreReadWithoutBinaryError) {
  CTDSRaw raw;
  raw.SetUnits(RawAngleUnit::DegreesMinutesSeconds, RawDistanceUnit::Metres);
  EXPECT_DOUBLE_EQ(raw.ParseRawAngle(90.30000), 90.5);
  EXPECT_DOUBLE_EQ(raw.ParseRawAngle(10.59599), 10 + 59.0 / 60 + 59.9 / 3600);
}

TEST_F(RawFile, EveryRecordIsOnDiskWhenItsWriterReturns) {
  Pnt point;
  point.name = "12";
  point.northing = 5000;
  point.easting = 1000;
  point.elevation = 100;
  point.description = "fence post";
  EXPECT_EQ(raw.WriteStorePoint(point), 1);
  EXPECT_FALSE(raw.IsOpen());
  EXPECT_EQ(FileLines(path), QStringList{"SP,PN12,N 5000.0000,E 1000.0000,EL100.0000,--fence post"});

  // Held open by a longer operation: the writer leaves it open.
  ASSERT_EQ(raw.OpenRaw(1), 1);
  EXPECT_EQ(raw.WriteDeletePoint("12"), 1);
  EXPECT_TRUE(raw.IsOpen());
  EXPECT_EQ(FileLines(path).size(), 2);
  raw.CloseRaw();
}

TEST_F(RawFile, HeldRecordsReachTheFileInBlocksAndWheneverTheRunEnds) {
  ASSERT_EQ(raw.OpenRaw(1), 1);
  raw.HoldRecords(true);
  EXPECT_EQ(raw.WriteDeletePoint("1"), 1);
  EXPECT_EQ(raw.WriteNote("held"), 1);
  EXPECT_TRUE(FileLines(path).isEmpty());
  // Reading the file first writes what is held.
  raw.SeekRead(0);
  QString record;
  EXPECT_EQ(raw.ReadLine(record), RawRead::Record);
  EXPECT_EQ(record, "DP,PN1");
  EXPECT_EQ(FileLines(path).size(), 2);

  // A long run goes out a block at a time; the rest when holding ends, when the flush option comes back on
  // and when the file is closed.
  int written = 0;
  while (FileLines(path).size() == 2 && written < 100000) {
    ASSERT_EQ(raw.WriteNote(QString(60, 'x')), 1);
    ++written;
  }
  EXPECT_GT(written, 100);
  EXPECT_LT(written, 100000);
  EXPECT_EQ(raw.WriteDeletePoint("2"), 1);
  raw.HoldRecords(false);
  EXPECT_EQ(FileLines(path).last(), "DP,PN2");
  raw.HoldRecords(true);
  EXPECT_EQ(raw.WriteDeletePoint("3"), 1);
  raw.SetFlush(0);
  raw.SetFlush(1);
  EXPECT_EQ(FileLines(path).last(), "DP,PN3");
  EXPECT_EQ(raw.WriteDeletePoint("4"), 1);
  raw.CloseRaw();
  EXPECT_EQ(FileLines(path).last(), "DP,PN4");
  EXPECT_EQ(FileLines(path).size(), 2 + written + 3);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(RawFileFailure, AHeldBlockTheSystemRefusesIsTold) {
  RecordingPrompt prompt;
  CTDSRaw raw(&prompt);
  raw.SetPath("/dev/full");
  ASSERT_EQ(raw.OpenRaw(1), 1);
  raw.HoldRecords(true);
  EXPECT_EQ(raw.WriteNote("one"), 1);
  EXPECT_TRUE(prompt.messages.isEmpty());
  raw.HoldRecords(false);
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages.front().contains("/dev/full")) << prompt.messages.front().toStdString();
  raw.CloseRaw();
  EXPECT_EQ(prompt.messages.size(), 1) << "nothing is held any more";
}

TEST_F(RawFile, ACutLastLineTakesTheNextRecordOnALineOfItsOwn) {
  WriteFileBytes(path, "SP,PN1,N 1.0000,E 2.0000,EL3.0000,--\nSP,PN2,N 4.00");
  EXPECT_EQ(raw.WriteDeletePoint("1"), 1);
  EXPECT_EQ(ReadAll(), (QStringList{"SP,PN1,N 1.0000,E 2.0000,EL3.0000,--", "SP,PN2,N 4.00", "DP,PN1"}));
}

TEST(RawFileNotTakenForSuccess, EveryFailedWriteIsTold) {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  CTDSRaw raw(&prompt);
  EXPECT_EQ(raw.WriteNote("no project"), 0);
  EXPECT_TRUE(prompt.messages.isEmpty()) << "without a path nothing is told";

  raw.SetPath("/dev/full");  // every write fails as on a full disk
  EXPECT_EQ(raw.WriteNote("one"), 0);
  EXPECT_EQ(raw.WriteHeights(1.5, 2.0), 0);
  ASSERT_EQ(prompt.messages.size(), 2);
  EXPECT_TRUE(prompt.messages.back().contains("/dev/full")) << prompt.messages.back().toStdString();
  // A group of records ends at the first refused, and is told once.
  Pnt occupied;
  occupied.name = "1";
  EXPECT_EQ(raw.WriteSideShot(occupied, occupied, {0, 90, 12, 1.5}, 1.6), 0);
  EXPECT_EQ(prompt.messages.size(), 3);

  raw.SetPath(folder.filePath("Site.raw"));
  EXPECT_EQ(raw.WriteHeights(1.5, 2.0), 1) << "the failed LS did not count as written";
  EXPECT_EQ(FileLines(folder.filePath("Site.raw")), QStringList{"LS,HI1.500,HR2.000"});
  raw.SetPath("/dev/full");
  EXPECT_EQ(raw.WriteNote("two"), 0);
  EXPECT_EQ(prompt.messages.size(), 4);
}

TEST_F(RawFile, ARecordCutByAFullDiskIsNotTakenForSuccessAndLeavesNothing) {
  Pnt occupied, stored;
  occupied.name = "OP1";
  stored.name = "FP1075";
  ASSERT_EQ(raw.WriteNote("before"), 1);
  {
    // Room for the heights and a part of the shot's record, then none at all.
    const DiskFullAfter full(path, QByteArray("LS,HI1.600,HR1.500\n").size() + 10);
    EXPECT_EQ(raw.WriteSideShot(occupied, stored, {90, 90, 12.3456, 1.5}, 1.6), 0);
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(raw.WriteNote("after the disk filled up"), 0);
    EXPECT_EQ(prompt.messages.size(), 2) << "the second failure is told as the first";
    raw.HoldRecords(true);
    ASSERT_EQ(raw.OpenRaw(1), 1);
    EXPECT_EQ(raw.WriteNote("held back from a full disk"), 1);
    raw.HoldRecords(false);
    raw.CloseRaw();
    EXPECT_EQ(prompt.messages.size(), 3) << "a held block refused is told too";
  }
  EXPECT_EQ(FileLines(path), (QStringList{"--before", "LS,HI1.600,HR1.500"}));
  EXPECT_EQ(raw.WriteNote("space again"), 1);
  EXPECT_EQ(FileLines(path), (QStringList{"--before", "LS,HI1.600,HR1.500", "--space again"}));
}

TEST(RawFileFailure, AProjectRawFileThatCannotBeOpenedIsToldAndEveryLaterRecordRefusedAndTold) {
  QTemporaryDir folder;
  const QString path = folder.filePath("Site.raw");
  ASSERT_TRUE(QDir().mkdir(path));
  for (const QString& where : {QStringLiteral("/nonexistent-folder/Site.raw"), path}) {
    RecordingPrompt prompt;
    CTDSRaw raw(&prompt);
    EXPECT_EQ(raw.OpenProjectRaw(where), 0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].startsWith(QSprintf(text::RawFileNotOpened, where)))
        << prompt.messages[0].toStdString();
    EXPECT_EQ(raw.GetPath(), where);
    EXPECT_EQ(raw.WriteNote("lost"), 0);
    EXPECT_EQ(raw.WriteStorePoint(Pnt{}), 0);
    EXPECT_EQ(prompt.messages.size(), 3) << "each refused record is told";
  }
}

TEST(RawFileFailure, ALinkInThePlaceOfTheRawFileIsNotFollowed) {
  QTemporaryDir folder;
  const QString table = folder.filePath("Site.dbf"), link = folder.filePath("Site.raw");
  WriteFileBytes(table, "table");
  ASSERT_TRUE(QFile::link(table, link));
  RecordingPrompt prompt;
  CTDSRaw raw(&prompt);
  EXPECT_EQ(raw.OpenProjectRaw(link), 0);
  EXPECT_EQ(prompt.messages.size(), 1);
  EXPECT_EQ(raw.WriteNote("lost"), 0);
  EXPECT_EQ(prompt.messages.size(), 2);
  EXPECT_EQ(FileBytes(table), "table");
}

TEST_F(RawFile, EncryptedBlocksReadBackAndDamageIsAReadError) {
  raw.SetEncrypted(1);
  ASSERT_EQ(raw.WriteLine(QStringLiteral("DP,PN1234567")), 1);  // 13 characters
  const QByteArray bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 18);
  EXPECT_EQ(bytes[0], 0x10);
  EXPECT_EQ(bytes[1], 0x00);
  EXPECT_FALSE(bytes.contains("PN123"));
  ASSERT_EQ(raw.WriteLine(QStringLiteral("SP,PN2,N 1.0000,E 2.0000,EL3.0000,--corner")), 1);
  EXPECT_EQ(ReadAll(), (QStringList{"DP,PN1234567", "SP,PN2,N 1.0000,E 2.0000,EL3.0000,--corner"}));

  const struct {
    const char* what;
    QByteArray bytes;
  } damaged[] = {
      {"length no multiple of 8", QByteArray::fromHex("0c00") + QByteArray(12, 'x')},
      {"block past the limit", QByteArray::fromHex("0804") + QByteArray(1032, 'x')},
      {"bad padding", QByteArray::fromHex("0800") + QByteArray(8, 'x')},
  };
  for (const auto& [what, bad] : damaged) {
    WriteFileBytes(path, bad);
    ASSERT_EQ(raw.OpenRaw(1), 1);
    raw.SeekRead(0);
    QString record;
    EXPECT_EQ(raw.ReadLine(record), RawRead::Error) << what;
    raw.CloseRaw();
  }
}

TEST_F(RawFile, AnEncryptedBlockCutByAPowerLossIsDroppedBeforeTheNextRecord) {
  raw.SetEncrypted(1);
  ASSERT_EQ(raw.WriteDeletePoint("1"), 1);
  const QByteArray whole = FileBytes(path);
  ASSERT_EQ(raw.WriteDeletePoint("2"), 1);
  WriteFileBytes(path, FileBytes(path).left(whole.size() + 5));
  ASSERT_EQ(raw.WriteDeletePoint("3"), 1);
  EXPECT_EQ(ReadAll(), (QStringList{"DP,PN1", "DP,PN3"}));
}

TEST_F(RawFile, TheCipherKeyIsASetting) {
  raw.SetEncrypted(1);
  raw.SetCipherKey("Other key");
  ASSERT_EQ(raw.WriteDeletePoint("1"), 1);
  CTDSRaw reader;
  reader.SetPath(path);
  reader.SetEncrypted(1);
  ASSERT_EQ(reader.OpenRaw(1), 1);
  QString record;
  EXPECT_FALSE(reader.ReadLine(record) == RawRead::Record && record == "DP,PN1") << "the default key";
  reader.CloseRaw();
  reader.SetCipherKey("Other key");
  ASSERT_EQ(reader.OpenRaw(1), 1);
  EXPECT_EQ(reader.ReadLine(record), RawRead::Record);
  EXPECT_EQ(record, "DP,PN1");
}

TEST_F(RawFile, RewriteKeepsANumberedBackupAndTheFileForm) {
  ASSERT_EQ(raw.WriteDeletePoint("old"), 1);
  WriteFileBytes(folder.filePath("Site_bak1.raw"), "a");
  WriteFileBytes(folder.filePath("Site_bak2.raw"), "b");
  EXPECT_EQ(raw.NextBackupPath(), folder.filePath("Site_bak3.raw"));
  ASSERT_EQ(raw.RewriteWithBackup({"DP,PN1", "--edited"}), 1);
  EXPECT_EQ(FileLines(folder.filePath("Site_bak3.raw")), QStringList{"DP,PN old"}.replaceInStrings(" ", ""));
  EXPECT_EQ(FileLines(path), (QStringList{"DP,PN1", "--edited"}));

  raw.SetEncrypted(1);
  ASSERT_EQ(raw.RewriteWithBackup({"DP,PN2"}), 1);
  EXPECT_EQ(ReadAll(), QStringList{"DP,PN2"});
  EXPECT_EQ(FileLines(folder.filePath("Site_bak4.raw")), (QStringList{"DP,PN1", "--edited"}));
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(RawFileDurability, EveryAcknowledgedRecordSurvivesAKilledWriter) {
  for (int round = 0; round < 3; ++round) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Job.raw");
    // Kill it after a different number of acknowledged records each round, mid-way through the next.
    const int acknowledged = AcknowledgedBeforeKill(5 + round * 17, [&](const std::function<void()>& acknowledge) {
      CTDSRaw raw;
      raw.SetPath(path);
      for (int n = 0;; ++n) {
        if (!raw.WriteDeletePoint(QString::number(n))) return;
        acknowledge();
      }
    });
    ASSERT_GE(acknowledged, 0) << "the writer did not start";

    CTDSRaw raw;
    raw.SetPath(path);
    ASSERT_EQ(raw.OpenRaw(1), 1);
    QStringList records;
    QString record;
    while (raw.ReadLine(record) == RawRead::Record) records << record;
    ASSERT_GE(records.size(), acknowledged);
    for (int n = 0; n < acknowledged; ++n) EXPECT_EQ(records[n], QStringLiteral("DP,PN%1").arg(n));
  }
}

TEST(RawFileRewrite, AFailedBackupStopsTheRewriteAndIsTold) {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  CTDSRaw raw(&prompt);
  // A folder where the raw file should be: it can't be copied, so nothing may be replaced.
  const QString path = folder.filePath("Site.raw");
  ASSERT_TRUE(QDir().mkpath(path));
  raw.SetPath(path);
  EXPECT_EQ(raw.RewriteWithBackup({"DP,PN1"}), 0);
  EXPECT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("Site_bak1.raw")));
}
