#include "platform/xbase/point_db.h"

#include "platform/base/undefined.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes a name, a description and an elevation, as the program's subclass does with whole points.
class Table : public CCgPointDB {
 public:
  int Add(const QString& name, double elevation = kUndefined, const QString& description = {}, bool flush = true) {
    if (NameTaken(name) || !AppendBlankRecord()) return 0;
    WriteText(PointField::Name, CreatePaddedName(name));
    WriteText(PointField::Description, description);
    WriteDouble(PointField::North, 1000);
    if (IsDefined(elevation)) WriteDouble(PointField::Elevation, elevation);
    return CommitCurrent(flush);
  }
  QString Name() const { return ReadText(PointField::Name).trimmed(); }
  QString Description() const { return ReadText(PointField::Description); }
  bool ElevationBlank() const { return IsBlank(PointField::Elevation); }
  double Elevation() const { return ReadDouble(PointField::Elevation); }
};

QStringList NamesInOrder(Table& table) {
  QStringList names;
  for (int ok = table.RecFirst(); ok; ok = table.RecNext()) names << table.Name();
  return names;
}

}  // namespace

TEST(PointTable, KeepsNamesTextsAndBlankElevationsAcrossReopening) {
  QTemporaryDir folder;
  const QString path = folder.filePath("points.dbf");
  const QString longName = QString::fromUtf8("Grenzstein-Äußere-Mühle-Ost-ÅØ12");  // 32 characters
  const QString description = QString(65, QChar(0x00E9));
  {
    Table table;
    ASSERT_EQ(table.DBCreate(path), 1);
    EXPECT_EQ(table.FormatLevel(), 2);
    ASSERT_EQ(table.Add("10", 0.0), 1);
    ASSERT_EQ(table.Add("9"), 1);
    ASSERT_EQ(table.Add(longName, 12.5, description), 1);
    EXPECT_EQ(table.Add("10"), 0) << "a second point of one name";
    EXPECT_EQ(table.Add(" 10"), 0) << "the padded form names the same point";
  }
  Table table;
  ASSERT_EQ(table.DBOpen(path), 1);
  EXPECT_EQ(table.RecCount(), 3);
  EXPECT_EQ(NamesInOrder(table), (QStringList{"9", "10", longName}));
  ASSERT_EQ(table.RecFind("9"), 1);
  EXPECT_TRUE(table.ElevationBlank());
  ASSERT_EQ(table.RecFind(CreatePaddedName("10")), 1);
  EXPECT_FALSE(table.ElevationBlank()) << "0 is a value, not blank";
  EXPECT_EQ(table.Elevation(), 0.0);
  ASSERT_EQ(table.RecFind(longName), 1);
  EXPECT_EQ(table.Name(), longName);
  EXPECT_EQ(table.Description(), description);
  EXPECT_EQ(table.Elevation(), 12.5);

  ASSERT_EQ(table.RecDel(), 1);
  EXPECT_EQ(table.RecFind(longName), 0);
  EXPECT_EQ(table.Add(longName), 1) << "a deleted name is free again";
}

TEST(PointTable, OpensATableCutByAPowerLossWithEveryWholeRecord) {
  QTemporaryDir folder;
  const QString path = folder.filePath("points.dbf");
  qint64 sizeAfterTwo = 0;
  {
    Table table;
    ASSERT_EQ(table.DBCreate(path), 1);
    ASSERT_EQ(table.Add("1"), 1);
    ASSERT_EQ(table.Add("2"), 1);
    sizeAfterTwo = QFileInfo(path).size();
    ASSERT_EQ(table.Add("3"), 1);
  }
  // The third record is cut halfway, and the header still counts three.
  ASSERT_TRUE(QFile::resize(path, sizeAfterTwo + 40));
  {
    Table table;
    ASSERT_EQ(table.DBOpen(path), 1);
    EXPECT_EQ(NamesInOrder(table), (QStringList{"1", "2"}));
    ASSERT_EQ(table.Add("4"), 1);
  }
  Table table;
  ASSERT_EQ(table.DBOpen(path), 1);
  EXPECT_EQ(NamesInOrder(table), (QStringList{"1", "2", "4"}));
}

TEST(PointTable, ARecordThatTheDiskRefusesLeavesTheFileAsItWas) {
  // With the header flushed after each record, and with it held back as an import does.
  for (const bool flush : {true, false}) {
    QTemporaryDir folder;
    const QString path = folder.filePath("points.dbf");
    {
      Table table;
      ASSERT_EQ(table.DBCreate(path), 1);
      for (const char* name : {"1", "2", "3"}) ASSERT_EQ(table.Add(name, 5, "kept", flush), 1);
      ASSERT_EQ(table.DBFlush(), 1);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file-size limit refuses the growth of the table as a full disk would, after a part of it.
      ::signal(SIGXFSZ, SIG_IGN);
      Table table;
      if (table.DBOpen(path) != 1) _exit(10);
      const rlimit limit{static_cast<rlim_t>(before.size() + 100), RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
      if (table.Add("4", 6, "refused", flush) != 0) _exit(12);  // a failure reported as success
      if (table.RecCount() != 3 || table.RecFind("4") == 1) _exit(13);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10-11 setting up, 12 stored anyway, 13 counted anyway; flush " << flush;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "a part of the refused record stayed in the file; flush " << flush;
    file.close();
    Table table;
    ASSERT_EQ(table.DBOpen(path), 1);
    ASSERT_EQ(table.Add("4", 6, {}, flush), 1);
    ASSERT_EQ(table.DBFlush(), 1);
    EXPECT_EQ(NamesInOrder(table), (QStringList{"1", "2", "3", "4"}));
  }
}

TEST(PointTable, TakesRecordsWrittenAfterTheHeaderCount) {
  QTemporaryDir folder;
  const QString path = folder.filePath("points.dbf");
  QByteArray header;
  {
    Table table;
    ASSERT_EQ(table.DBCreate(path), 1);
    ASSERT_EQ(table.Add("1"), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    header = file.read(32);
    ASSERT_EQ(table.Add("2"), 1);
  }
  // The header as it was before the second record: the power went before its count was written.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.write(header);
  file.close();
  Table table;
  ASSERT_EQ(table.DBOpen(path), 1);
  EXPECT_EQ(NamesInOrder(table), (QStringList{"1", "2"}));
}

TEST(PointTable, ReindexReportsTwoRecordsOfOneName) {
  QTemporaryDir folder;
  const QString path = folder.filePath("points.dbf");
  {
    xbase::DbfTable raw;
    ASSERT_TRUE(raw.Create(path, PointTableFields(1)));
    for (int i = 0; i < 2; ++i) {
      const int record = raw.AppendBlank();
      ASSERT_TRUE(raw.WriteText(record, 0, "P1"));
    }
  }
  Table table;
  ASSERT_EQ(table.DBOpen(path), 1);
  EXPECT_EQ(table.FormatLevel(), 1) << "no LAT field";
  EXPECT_EQ(table.Reindex(), kReindexDuplicate);
  EXPECT_EQ(table.RecCount(), 1);
}

TEST(PointTable, SortedViewByAnyFieldInEitherDirection) {
  QTemporaryDir folder;
  Table table;
  ASSERT_EQ(table.DBCreate(folder.filePath("points.dbf")), 1);
  ASSERT_EQ(table.Add("A", 5.0, "kerb"), 1);
  ASSERT_EQ(table.Add("B"), 1);
  ASSERT_EQ(table.Add("C", -1.0, "anchor"), 1);
  const auto rows = [&table] {
    QStringList names;
    for (int row = 1; table.RelateGoto(row); ++row) names << table.RelateFieldData(1);
    return names;
  };
  EXPECT_EQ(table.RelateFieldName(5), "ELEVATION");
  ASSERT_EQ(table.RelateSort(5), 1);
  EXPECT_EQ(rows(), (QStringList{"B", "C", "A"})) << "blank below every number";
  ASSERT_EQ(table.RelateSort(-5), 1);
  EXPECT_EQ(rows(), (QStringList{"A", "C", "B"}));
  ASSERT_EQ(table.RelateSort(2), 1);
  EXPECT_EQ(rows(), (QStringList{"B", "C", "A"}));
  ASSERT_EQ(table.RelateSort(-1), 1);
  EXPECT_EQ(rows(), (QStringList{"C", "B", "A"}));
  ASSERT_EQ(table.RelateGoto(2), 1);
  ASSERT_EQ(table.RecDel(), 1);
  EXPECT_EQ(rows(), (QStringList{"C", "A"})) << "a deleted row leaves the view";
  EXPECT_EQ(table.RelateSort(20), 0);
}

TEST(DbfTable, RefusesFieldsOutsideTheFormat) {
  QTemporaryDir folder;
  xbase::DbfTable table;
  for (int width : {0, 255})
    EXPECT_FALSE(table.Create(folder.filePath("t.dbf"), {{"NAME", xbase::FieldType::Character, width, 0}})) << width;
  EXPECT_EQ(table.Open(folder.filePath("missing.dbf")), xbase::OpenResult::Missing);
  QFile junk(folder.filePath("junk.dbf"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a table at all, but long enough to have a header of thirty-two bytes");
  junk.close();
  EXPECT_EQ(table.Open(junk.fileName()), xbase::OpenResult::Damaged);
}

// Other programs read the table by the format alone: the header, the field descriptors and fixed-width
// records, with the text's encoding named beside it.
TEST(PointTable, IsAPlainDbfFileThatOtherReadersUnderstand) {
  QTemporaryDir folder;
  const QString path = folder.filePath("points.dbf");
  {
    Table table;
    ASSERT_EQ(table.DBCreate(path), 1);
    ASSERT_EQ(table.Add(QString::fromUtf8("Kirchturm-Süd"), 432.1, QString::fromUtf8("Fußpunkt ÄÖÜ")), 1);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const auto u16 = [&](int at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(u16(4), 1) << "record count";
  const int headerLength = u16(8);
  const int recordLength = u16(10);
  EXPECT_EQ(bytes[headerLength - 1], 0x0D) << "end of the field descriptors";
  const int fields = (headerLength - 33) / 32;
  EXPECT_EQ(fields, kPointFieldCount);
  int offset = 1;
  QMap<QString, QByteArray> values;
  for (int i = 0; i < fields; ++i) {
    const QByteArray descriptor = bytes.mid(32 + 32 * i, 32);
    const QString name = QString::fromLatin1(descriptor.left(11).constData());
    const int width = static_cast<unsigned char>(descriptor[16]);
    values[name] = bytes.mid(headerLength + offset, width);
    offset += width;
  }
  EXPECT_EQ(offset, recordLength);
  EXPECT_EQ(QString::fromUtf8(values["NAME"]).trimmed(), QString::fromUtf8("Kirchturm-Süd"));
  EXPECT_EQ(QString::fromUtf8(values["DESC"]).trimmed(), QString::fromUtf8("Fußpunkt ÄÖÜ"));
  EXPECT_EQ(values["ELEVATION"], "      432.100000");
  EXPECT_EQ(values["EAST"].trimmed(), "");
  QFile codePage(folder.filePath("points.cpg"));
  ASSERT_TRUE(codePage.open(QIODevice::ReadOnly));
  EXPECT_EQ(codePage.readAll().trimmed(), "UTF-8");
}

// Reading through the table fetches many records at once; every kind of write must still be seen by the
// next read, and the file must hold what the reads showed.
TEST(DbfTable, ReadsSeeEveryWriteMadeWhileReadingThrough) {
  QTemporaryDir folder;
  const QString path = folder.filePath("t.dbf");
  xbase::DbfTable table;
  ASSERT_TRUE(table.Create(path, {{"NAME", xbase::FieldType::Character, 200, 0}}));
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(table.WriteText(table.AppendBlank(), 0, QString("P%1").arg(i)));
  const auto readAll = [&table] {
    QStringList names;
    for (int i = 0; i < table.RecordCount(); ++i) names << (table.IsDeleted(i) ? "*" : table.ReadText(i, 0));
    return names;
  };
  QStringList expected = readAll();
  ASSERT_EQ(expected.size(), 300);
  EXPECT_EQ(expected[299], "P299");

  for (int i = 0; i < 10; ++i) (void)table.ReadText(i, 0);
  ASSERT_TRUE(table.WriteText(5, 0, "direct"));  // held by the library until it moves on
  expected[5] = "direct";
  EXPECT_EQ(table.ReadText(5, 0), "direct");
  EXPECT_EQ(table.ReadText(6, 0), "P6");
  ASSERT_TRUE(table.MarkDeleted(7));
  expected[7] = "*";
  EXPECT_EQ(table.ReadText(5, 0), "direct") << "written to the file when the library moved on";
  ASSERT_TRUE(table.StageRecord(8, true));
  ASSERT_TRUE(table.WriteText(8, 0, "staged"));
  EXPECT_EQ(table.ReadText(8, 0), "staged");
  EXPECT_EQ(table.ReadText(9, 0), "P9") << "the others as the file holds them";
  ASSERT_TRUE(table.CommitRecord());
  expected[8] = "staged";
  EXPECT_TRUE(table.IsDeleted(7));
  EXPECT_EQ(table.ReadText(8, 0), "staged");
  ASSERT_TRUE(table.StageRecord(table.RecordCount(), true));
  ASSERT_TRUE(table.WriteText(300, 0, "appended"));
  ASSERT_TRUE(table.CommitRecord());
  expected << "appended";
  EXPECT_EQ(readAll(), expected);
  ASSERT_TRUE(table.Flush());

  xbase::DbfTable again;
  ASSERT_EQ(again.Open(path, true), xbase::OpenResult::Opened);
  QStringList reopened;
  for (int i = 0; i < again.RecordCount(); ++i) reopened << (again.IsDeleted(i) ? "*" : again.ReadText(i, 0));
  EXPECT_EQ(reopened, expected);
}

TEST(DbfTable, EachBlockOfHeldRecordsIsCountedInTheHeaderAsItIsWritten) {
  QTemporaryDir folder;
  const QString path = folder.filePath("t.dbf");
  xbase::DbfTable table;
  ASSERT_TRUE(table.Create(path, {{"NAME", xbase::FieldType::Character, 20, 0}}));
  ASSERT_TRUE(table.Flush());
  // What another reader, or the program after a kill, finds in the header without any flush.
  const auto headerCount = [&path] {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(8);
    return header.size() < 8
               ? -1
               : static_cast<unsigned char>(header[4]) | static_cast<unsigned char>(header[5]) << 8 |
                     static_cast<unsigned char>(header[6]) << 16 | static_cast<unsigned char>(header[7]) << 24;
  };
  ASSERT_TRUE(table.HoldWrites(true));
  int next = 0;
  for (const int block : {3, 2}) {
    for (int i = 0; i < block; ++i, ++next) {
      ASSERT_TRUE(table.StageRecord(table.RecordCount(), true));
      ASSERT_TRUE(table.WriteText(next, 0, QString("P%1").arg(next)));
      ASSERT_TRUE(table.CommitRecord());
    }
    EXPECT_EQ(headerCount(), next - block) << "held records are not yet in the file";
    ASSERT_TRUE(table.WriteHeld());
    EXPECT_EQ(headerCount(), next);
  }
  table.HoldWrites(false);
}
