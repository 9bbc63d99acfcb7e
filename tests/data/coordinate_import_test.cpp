#include "data/coordinate_import.h"
#include "data/coordinate_export.h"
#include "data/point_store.h"
#include "data/raw_file.h"

#include "raw_test_support.h"

#include "../coordsys/coordsys_fixture.h"

#include "platform/base/progress.h"
#include "platform/xbase/dbf_table.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <random>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class StakeHost : public IPointStoreHost {
 public:
  void AddToStakeList(const QString& name) override { staked << name; }
  QStringList staked;
};

/// Answers the line questions in turn, then always yes.
class Answers : public RecordingPrompt {
 public:
  bool Ask(const QString& question, const QString& title) override {
    RecordingPrompt::Ask(question, title);
    return replies.isEmpty() ? true : replies.takeFirst();
  }
  QList<bool> replies;
};

struct Import : testing::Test {
  QTemporaryDir folder;
  Answers prompt;
  CTDSRaw raw{&prompt};
  StakeHost host;
  std::unique_ptr<CSvPnts> store;
  CSurveyUtility units;
  QString input;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    raw.SetPath(folder.filePath("Site.raw"));
    input = folder.filePath("in.txt");
    Reopen();
  }
  void Reopen() {
    store = std::make_unique<CSvPnts>(&prompt, &host, &raw);
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    ASSERT_EQ(group->LoadFromTable(), 1);
    store->SetGroup(std::move(group));
  }
  CoordinateImportResult Run(const QByteArray& contents, CoordinateImportFormat format = CoordinateImportFormat::Short,
                             QChar delimiter = ',', bool overwrite = false) {
    WriteFileBytes(input, contents);
    CCoordinateImport importer(*store, units, &raw, nullptr, &prompt);
    importer.SetTimeSource([] { return QTime(9, 41, 22); });
    CoordinateImportOptions options;
    options.path = input;
    options.format = format;
    options.delimiter = delimiter;
    options.overwrite = overwrite;
    return importer.Import(options, nullptr);
  }
  Pnt Point(const QString& name) const {
    Pnt point;
    if (const lx::CgPointQV* element = store->FindPoint(name)) element->GetPnt(&point);
    return point;
  }
};

TEST_F(Import, AControlPointGoesInWithItsRawRecordAndComesBackOutAfterReopening) {
  const CoordinateImportResult result = Run("101,5000,1000,100,IP\n");
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.stored, 1);
  EXPECT_EQ(result.nextName, "102");
  EXPECT_EQ(host.staked, QStringList({"101"}));
  EXPECT_EQ(FileLines(raw.GetPath()),
            QStringList({"--Import Coordinate File: " + input, "SP,PN101,N 5000.0000,E 1000.0000,EL100.0000,--IP"}));
  EXPECT_FALSE(raw.IsOpen());

  Reopen();
  CExportXYZ writer(*store, units, &raw, &prompt);
  int count = 0;
  const QString out = folder.filePath("out.txt");
  ASSERT_EQ(writer.Export(out, "All", 3, ",", 3, nullptr, &count), ExportOutcome::Written);
  EXPECT_EQ(FileLines(out), QStringList({"101,5000.000,1000.000,100.000,IP"}));
}

TEST_F(Import, ReadsTheColumnsOfTheShortAndTheLongFormat) {
  EXPECT_EQ(Run("1,10,20,.,fence post: left side\n"
                "2 , 11 , 21 , 31\n"
                "3,12,22,gate, north\n"
                "6,12,22,5,gate, north\n")
                .stored,
            4);
  EXPECT_FALSE(Point("1").HasElevation());
  EXPECT_EQ(Point("1").description, "fence post");
  EXPECT_EQ(Point("1").note, "left side");
  EXPECT_DOUBLE_EQ(Point("2").elevation, 31);
  EXPECT_FALSE(Point("3").HasElevation());
  EXPECT_EQ(Point("3").description, "north");        // the description column replaces a text elevation
  EXPECT_EQ(Point("6").description, "gate, north");  // the rest of the line, delimiters included

  // A line that starts with a comma has no empty first field, and a description holds 65 characters.
  EXPECT_EQ(Run(",7,14,24,4," + QByteArray(70, 'd') + "\n").stored, 1);
  EXPECT_DOUBLE_EQ(Point("7").northing, 14);
  EXPECT_EQ(Point("7").description, QString(65, 'd'));

  // In the short format a run of commas separates like one.
  EXPECT_EQ(Run("P1,,100,200\nP2,101,,,201,,9,,kerb\n").stored, 2);
  EXPECT_DOUBLE_EQ(Point("P1").northing, 100);
  EXPECT_DOUBLE_EQ(Point("P1").easting, 200);
  EXPECT_DOUBLE_EQ(Point("P2").easting, 201);
  EXPECT_DOUBLE_EQ(Point("P2").elevation, 9);
  EXPECT_EQ(Point("P2").description, "kerb");

  // In the long format adjacent commas keep an empty column in its place; an empty elevation is not given.
  EXPECT_EQ(Run("4,13,23,,CL,kerb,,,,,,\n", CoordinateImportFormat::Long).stored, 1);
  EXPECT_FALSE(Point("4").HasElevation());
  EXPECT_EQ(Point("4").description, "CL");
  EXPECT_EQ(Point("4").note, "kerb");

  // Blanks separate like one; the other coordinate order reads easting first.
  units.CoordinateOrder = units::kEastNorth;
  EXPECT_EQ(Run("  5   100    200   7.5   TREE\n", CoordinateImportFormat::Short, ' ').stored, 1);
  EXPECT_DOUBLE_EQ(Point("5").easting, 100);
  EXPECT_DOUBLE_EQ(Point("5").northing, 200);
  EXPECT_EQ(Point("5").description, "TREE");
}

TEST_F(Import, BadLinesAreNamedAndTheRestImported) {
  // A byte-order mark, CR LF, blank lines, a header, "nan", exponent notation, a northing of text and a
  // line longer than a line may be, which goes on as the next line: every bad line is asked about once, by
  // its number among the non-empty lines.
  QByteArray contents = "\xEF\xBB\xBFName,North,East\r\n\r\n10,1,2,3,A\r\n11,nan,2,3\n\n12,1e3,2\n13,N,2,3\n";
  contents += "14," + QByteArray(995, '7') + "16,8,9,10\n15,5,6,7,B\n";
  const CoordinateImportResult result = Run(contents);
  EXPECT_EQ(result.stored, 3);
  EXPECT_EQ(prompt.messages, QStringList({"Line 1 could not be imported. Go on with the next line?",
                                          "Line 3 could not be imported. Go on with the next line?",
                                          "Line 4 could not be imported. Go on with the next line?",
                                          "Line 5 could not be imported. Go on with the next line?",
                                          "Line 6 could not be imported. Go on with the next line?"}));
  EXPECT_TRUE(store->PointExists("10"));
  EXPECT_TRUE(store->PointExists("15"));
  EXPECT_DOUBLE_EQ(Point("16").elevation, 10) << "the rest of the long line";

  // With a header format the first line is skipped even when it holds data; in the long format a line
  // without usable coordinates is a point all the same.
  prompt.messages.clear();
  EXPECT_EQ(Run("20,1,2,3\n21,1,2,3\n", CoordinateImportFormat::ShortWithHeader).stored, 1);
  EXPECT_FALSE(store->PointExists("20"));
  EXPECT_EQ(Run("Name,North,East\n", CoordinateImportFormat::Long).stored, 1);
  EXPECT_FALSE(Point("Name").IsDefined());
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(Import, ALineWhoseNumbersDoNotReadWholeCouldNotBeImported) {
  // Each was stored: northing 1, 0, 0, 1.2, 0, or an elevation of 12.5.
  const QByteArray digits330 = QByteArray(330, '9');
  const QByteArray contents = "30,1 234.5,2000,10\n31,-,2000,10\n32,.,2000,10\n33,1.2.3,2000,10\n34," + digits330 +
                              ",2000,10\n35,1000,2000,12.5-3\n36,1000,2000,.\n";
  const CoordinateImportResult result = Run(contents);
  EXPECT_EQ(result.stored, 1);
  EXPECT_EQ(prompt.messages, QStringList({"Line 1 could not be imported. Go on with the next line?",
                                          "Line 2 could not be imported. Go on with the next line?",
                                          "Line 3 could not be imported. Go on with the next line?",
                                          "Line 4 could not be imported. Go on with the next line?",
                                          "Line 5 could not be imported. Go on with the next line?",
                                          "Line 6 could not be imported. Go on with the next line?"}));
  for (const char* name : {"30", "31", "32", "33", "34", "35"}) EXPECT_FALSE(store->PointExists(name)) << name;
  EXPECT_FALSE(Point("36").HasElevation()) << "\".\" is no elevation, as always";

  // The long format's latitude and its precisions are numbers as well.
  prompt.messages.clear();
  EXPECT_EQ(Run("40,1000,2000,10,A,,48.1.2,11.5,500\n41,1000,2000,10,A,,,,,0.01,-,0.02\n", CoordinateImportFormat::Long)
                .stored,
            0);
  EXPECT_EQ(prompt.messages.size(), 2);
}

// A latitude beyond a pole, a longitude beyond a turn or a negative precision is no position: the point and
// its EP record would carry it as measured.
TEST_F(Import, AGeodeticValueOutOfItsRangeCouldNotBeImported) {
  const QByteArray lines =
      "50,1000,2000,10,A,,95,11.5,500,0.01,0.01,0.02\n"
      "51,1000,2000,10,A,,-90.5,11.5,500,0.01,0.01,0.02\n"
      "52,1000,2000,10,A,,48,360.5,500,0.01,0.01,0.02\n"
      "53,1000,2000,10,A,,48,-180.5,500,0.01,0.01,0.02\n"
      "54,1000,2000,10,A,,48,11.5,500,-0.01,0.01,0.02\n"
      "55,1000,2000,10,A,,48,11.5,500,0.01,0.01,-0.02\n"
      "56,1000,2000,10,A,,-90,-180,500,0,0,0\n"
      "57,1000,2000,10,A,,90,360,-500,0.01,0.01,0.02\n";
  EXPECT_EQ(Run(lines, CoordinateImportFormat::Long).stored, 2);
  EXPECT_EQ(prompt.messages.size(), 6);
  for (const char* name : {"50", "51", "52", "53", "54", "55"}) EXPECT_FALSE(store->PointExists(name)) << name;
  const lx::CgPointQV* pole = store->FindPoint("57");
  ASSERT_NE(pole, nullptr);
  EXPECT_DOUBLE_EQ(pole->getLatitude(), 90);
  EXPECT_DOUBLE_EQ(pole->getLongitude(), 360);
}

TEST_F(Import, ADuplicateNameIsAskedAboutAndStopEndsTheImportCleanly) {
  Run("1,10,20,30,A\n");
  raw.SetTimeStamp(1);
  raw.SetDateTimeSource([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 41, 22)); });
  prompt.replies = {false};
  const CoordinateImportResult result = Run("2,11,21,31\n1,12,22,32\n3,13,23,33\n");
  EXPECT_EQ(result.stored, 1);
  EXPECT_EQ(result.nextName, "3");
  EXPECT_EQ(prompt.messages.size(), 1);
  EXPECT_FALSE(store->PointExists("3"));
  EXPECT_DOUBLE_EQ(Point("1").northing, 10);
  EXPECT_EQ(raw.GetTimeStamp(), 1);
  EXPECT_EQ(raw.GetFlush(), 1);
  EXPECT_EQ(store->Group()->GetAutoFlush(), 1);
  // One job record for the import, none before each point.
  const QStringList lines = FileLines(raw.GetPath());
  EXPECT_EQ(lines.filter("JB,").size(), 1);
  EXPECT_EQ(lines.last(), "SP,PN2,N 11.0000,E 21.0000,EL31.0000,--");

  EXPECT_EQ(Run("1,12,22,32\n", CoordinateImportFormat::Short, ',', true).stored, 1);
  EXPECT_DOUBLE_EQ(Point("1").northing, 12);
}

TEST_F(Import, GeodeticValuesReachTheTableAndTheRawFile) {
  EXPECT_EQ(Run("G1,5000,1000,100,GPS,,45.5,-75.25,80,0.01,0.02,0.03\n", CoordinateImportFormat::Long).stored, 1);
  const QStringList lines = FileLines(raw.GetPath());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[1].startsWith("EP,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains("LA45.50000000000,LN-75.25000000000,HT80.0000,RN0.0100,RE0.0200,RV0.0300"));
  EXPECT_EQ(lines[2], "GS,PNG1,N 5000.0000,E 1000.0000,EL100.0000,--GPS");
  Reopen();
  const lx::CgPointQV* point = store->FindPoint("G1");
  ASSERT_NE(point, nullptr);
  EXPECT_DOUBLE_EQ(point->getLatitude(), 45.5);
  EXPECT_DOUBLE_EQ(point->getSigmaHeight(), 0.03);
}

TEST_F(Import, AFileThatCantBeOpenedIsNamedNotCountedAsNoPoints) {
  CCoordinateImport importer(*store, units, &raw, nullptr, &prompt);
  CoordinateImportOptions options;
  options.path = folder.filePath("absent.txt");
  const CoordinateImportResult result = importer.Import(options, nullptr);
  EXPECT_FALSE(result.opened);
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages[0].contains(options.path));
  EXPECT_FALSE(QFile::exists(raw.GetPath()));
}

TEST_F(Import, ARawFileThatCantBeOpenedImportsNothingAndSaysSo) {
  ASSERT_TRUE(QDir().mkdir(raw.GetPath()));
  const CoordinateImportResult result = Run("101,5000,1000,100,IP\n102,5010,1000,100,IP\n");
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.stored, 0);
  EXPECT_TRUE(result.nextName.isEmpty());
  EXPECT_EQ(store->GetCount(), 0);
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages[0].contains(raw.GetPath())) << prompt.messages[0].toStdString();
  Reopen();
  EXPECT_EQ(store->GetCount(), 0) << "nothing reached the table's file";
}

TEST_F(Import, CancelKeepsThePointsStoredSoFar) {
  WriteFileBytes(input, "1,1,1\n2,2,2\n3,3,3\n");
  struct CancelAtOnce : IProgress {
    void SetText(const QString&) override {}
    void SetFraction(double) override {}
    bool IsCancelled() const override { return true; }
  } progress;
  CCoordinateImport importer(*store, units, &raw, nullptr, &prompt);
  CoordinateImportOptions options;
  options.path = input;
  EXPECT_EQ(importer.Import(options, &progress).stored, 1);
  EXPECT_TRUE(store->PointExists("1"));
  EXPECT_FALSE(store->PointExists("2"));
}

TEST_F(Import, ALongImportWritesTheTableAndTheRawFileByteForByteAsItAlwaysHas) {
  // Names in order and out of it, digits and letters, a name that sorts before the others, a duplicate, a bad
  // line, geodetic rows and text beyond ASCII; then a second run that replaces points. The table, the raw file
  // and the name order are those the import has always written, with both clocks held still.
  const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0, 5));
  store->Group()->SetDateTimeSource([noon] { return noon; });
  raw.SetDateTimeSource([noon] { return noon; });
  raw.SetTimeStamp(1);
  QByteArray first;
  for (int n = 1; n <= 400; ++n)
    first += QByteArray::number(n) + ',' + QByteArray::number(5000 + n % 37) + ".125," +
             QByteArray::number(1000 + n / 7) + ".25," + (n % 9 ? "100.5" : ".") + ",CL:edge " +
             QByteArray::number(n % 5) + '\n';
  first += "0042,1,2,3,low\nCP1,7,8,9,Böschung: Fuß\nA-2,1,1,1\n17,9,9,9,again\n18,x,1,1\n9,1,2,3,nine\n";
  EXPECT_EQ(Run(first).stored, 403);
  QByteArray geodetic;
  for (int n = 1; n <= 30; ++n)
    geodetic += "G" + QByteArray::number(n) + ",5000,1000,100,GPS,note " + QByteArray::number(n) + ",45." +
                QByteArray::number(n) + ",-75.25,80,0.01,0.02,0.03\n";
  EXPECT_EQ(Run(geodetic, CoordinateImportFormat::Long).stored, 30);
  EXPECT_EQ(
      Run("5,1,1,1,moved\n300,2,2,2\nG7,3,3,3,ground\nZ1,4,4,4\n", CoordinateImportFormat::Short, ',', true).stored, 4);

  QStringList names;
  for (bool more = store->Group()->Table().RecFirst(); more; more = store->Group()->Table().RecNext()) {
    lx::CgPointQV point;
    store->Group()->Table().RecordToPoint(point);
    names << point.getName();
  }
  ASSERT_EQ(names.size(), 434);
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return CreatePaddedName(a) < CreatePaddedName(b); });
  EXPECT_EQ(names, sorted);
  EXPECT_EQ(names.mid(0, 3), QStringList({"1", "2", "3"}));

  const auto digest = [](const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
  };
  // The raw file names the input file, whose folder is new for each run.
  QByteArray rawBytes = FileBytes(raw.GetPath());
  rawBytes.replace(input.toUtf8(), "in.txt");
  EXPECT_EQ(digest(FileBytes(folder.filePath("Site.dbf"))),
            "71550c3824a460a38e7d974748d60bd5f03164c03b3b1ec99e58d47714be1125");
  EXPECT_EQ(digest(rawBytes), "e932ac885b045b0fd45353e497eaa5b5b020f05a9e00fbbcec94e0d017fdc700");
}

/// An import of 100,000 points into a new job of `folder`, in a child process; `progress` may stop it.
struct ChildImport {
  QString folder;
  RecordingPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  CSurveyUtility units;
  explicit ChildImport(const QString& jobFolder) : folder(jobFolder) {
    units.SetDistanceUnit(units::kMetre, false);
    raw.SetPath(folder + "/Job.raw");
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    if (group->OpenTable(folder + "/Job.dbf") != 1) _exit(90);
    store.SetGroup(std::move(group));
  }
  int Run(const QString& input, IProgress* progress) {
    CCoordinateImport importer(store, units, &raw, nullptr, &prompt);
    CoordinateImportOptions options;
    options.path = input;
    return importer.Import(options, progress).stored;
  }
};

QString HundredThousandPoints(const QTemporaryDir& folder) {
  QByteArray lines;
  for (int n = 1; n <= 100000; ++n)
    lines += QByteArray::number(n) + ',' + QByteArray::number(5000 + n % 1000) + ".125," +
             QByteArray::number(1000 + n / 1000) + ".250,100.5,CL:edge\n";
  const QString path = folder.filePath("in.txt");
  WriteFileBytes(path, lines);
  return path;
}

/// The names of the job's points in its table, and of the points stored in its raw file.
QStringList TableNames(const QString& folder) {
  xbase::DbfTable table;
  if (table.Open(folder + "/Job.dbf", true) != xbase::OpenResult::Opened) return {"(no table)"};
  const int field = table.FieldIndex("NAME");
  QStringList names;
  for (int record = 0; record < table.RecordCount(); ++record)
    if (!table.IsDeleted(record)) names << table.ReadText(record, field).trimmed();
  names.sort();
  return names;
}
QStringList RawNames(const QString& folder) {
  QStringList names;
  for (const QString& line : FileLines(folder + "/Job.raw"))
    if (line.startsWith("SP,PN")) names << line.section(',', 1, 1).mid(2);
  names.sort();
  return names;
}

TEST(ImportDurability, AnImportKilledAtAnyMomentLeavesEveryPointOfTheTableInTheRawFile) {
  // What a killed process wrote stays in the system's cache of the file, on any file system: one in memory
  // spares the disk the twenty jobs.
  QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/import-XXXXXX")
                                                                 : QDir::tempPath() + QStringLiteral("/import-XXXXXX"));
  const QString input = HundredThousandPoints(folder);
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> moment(1, 100000);
  // Twenty imports side by side, each into a job of its own and killed as it asks whether to stop after
  // its line.
  std::vector<std::pair<pid_t, int>> children;
  for (int round = 0; round < 20; ++round) {
    const int line = moment(random);
    const QString job = folder.filePath(QString::number(round));
    ASSERT_TRUE(QDir().mkpath(job));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct KillAtLine : IProgress {
        mutable int left = 0;
        void SetText(const QString&) override {}
        void SetFraction(double) override {}
        bool IsCancelled() const override {
          if (--left == 0) ::raise(SIGKILL);
          return false;
        }
      } progress;
      progress.left = line;
      ChildImport(job).Run(input, &progress);
      _exit(91);
    }
    children.emplace_back(child, line);
  }
  for (int round = 0; round < 20; ++round) {
    const auto [child, line] = children[static_cast<size_t>(round)];
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the import ended on its own, with " << WEXITSTATUS(status);
    const QString job = folder.filePath(QString::number(round));
    const QStringList table = TableNames(job), records = RawNames(job);
    const QSet<QString> recorded(records.begin(), records.end());
    QStringList missing;
    for (const QString& name : table)
      if (!recorded.contains(name)) missing << name;
    EXPECT_TRUE(missing.isEmpty()) << "killed after line " << line << ": " << missing.size() << " of " << table.size()
                                   << " points lack their raw record, the first " << missing.value(0).toStdString();
    EXPECT_LE(records.size() - table.size(), 1000) << "at most one block is in the raw file alone";
  }
}

TEST(ImportDurability, AFullDiskEndsTheImportAtOnceWithOneMessageAndTheFilesAgreeing) {
  // The file-size limit makes a write fail as a full disk would. With an empty raw file the table fills the
  // room first; with a long one, the raw file does.
  for (const int rawFiller : {0, 2 << 20}) {
    QTemporaryDir folder;
    const QString input = HundredThousandPoints(folder);
    const QString job = folder.path();
    if (rawFiller) WriteFileBytes(job + "/Job.raw", QByteArray(rawFiller - 1, '-') + '\n');
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(answer[0]);
      ::signal(SIGXFSZ, SIG_IGN);
      ChildImport import(job);
      const rlimit limit{3 << 20, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(92);
      const int stored = import.Run(input, nullptr);
      const QByteArray report = QByteArray::number(stored) + '\n' + import.prompt.messages.join('\n').toUtf8();
      if (::write(answer[1], report.constData(), static_cast<size_t>(report.size())) != report.size()) _exit(93);
      _exit(0);
    }
    ::close(answer[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const QStringList lines = QString::fromUtf8(report).split('\n');
    const int stored = lines.value(0).toInt();
    const QStringList messages = lines.mid(1);
    const QStringList table = TableNames(job);
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 100000);
    EXPECT_EQ(table.size(), stored);
    EXPECT_EQ(RawNames(job), table) << "raw file filler " << rawFiller;
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << messages[0].toStdString();
  }
}

}  // namespace

namespace {

/// The project's system is UTM zone 11 on NAD83, without a geoid.
class UtmSetup : public ICoordSysSetup {
 public:
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetGeoidModelName() const override { return CLoadStr(text::NoGeoidModel); }
  bool RunSelectionDialog(const QString&) override { return false; }
};

struct UtmImport : CoordSysFolder {
  Answers prompt;
  CTDSRaw raw{&prompt};
  StakeHost host;
  CSvPnts store{&prompt, &host, &raw};
  CSurveyUtility units;
  UtmSetup setup;
  CGPSPosition position;
};

}  // namespace

// Expected grid values from cs2cs, EPSG:4326 to EPSG:26911.
TEST_F(UtmImport, ALineWithOnlyLatitudeLongitudeAndHeightGetsTheSystemsGridValues) {
  units.SetDistanceUnit(units::kMetre, false);
  raw.SetPath(m_home.filePath("Site.raw"));
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
  ASSERT_EQ(group->OpenTable(m_home.filePath("Site.dbf")), 1);
  ASSERT_EQ(group->LoadFromTable(), 1);
  store.SetGroup(std::move(group));
  position.SetCollaborators(&prompt, &setup);
  const QString input = m_home.filePath("in.txt");
  WriteFileBytes(input, "U1,,,,GPS,,34,-117,100,0.01,0.02,0.03\nU2,,,,GPS,,35,-115,120,0.01,0.02,0.03\n");
  CCoordinateImport importer(store, units, &raw, &position, &prompt);
  CoordinateImportOptions options;
  options.path = input;
  options.format = CoordinateImportFormat::Long;
  ASSERT_EQ(importer.Import(options, nullptr).stored, 2);
  const struct {
    const char* name;
    double north, east, elevation;
  } cases[] = {{"U1", 3762155.9776, 500000.0, 100}, {"U2", 3874870.6346, 682516.0936, 120}};
  for (const auto& [name, north, east, elevation] : cases) {
    const lx::CgPointQV* point = store.FindPoint(name);
    ASSERT_NE(point, nullptr) << name;
    EXPECT_NEAR(point->getNorthing(), north, 0.001) << name;
    EXPECT_NEAR(point->getEasting(), east, 0.001) << name;
    EXPECT_NEAR(point->getElevation(), elevation, 1e-6) << name;
  }
  const QStringList lines = FileLines(raw.GetPath());
  EXPECT_EQ(lines.filter(QRegularExpression("^EP,")).size(), 2);
  EXPECT_EQ(lines.filter(QRegularExpression("^GS,PNU")).size(), 2);
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join('\n').toStdString();
}
