#include "data/point_store.h"
#include "data/point_files.h"
#include "data/raw_file.h"
#include "data/texts.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"

#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "support/full_disk.h"
#include "support/point_record.h"

#include "raw_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using lx::CgPointQV;

namespace {

class Host : public IPointStoreHost {
 public:
  bool CurrentCodeKeepsOutOfSurfaces() const override { return keepsOut; }
  bool ActiveSurfaceBuilt() const override { return surfaceBuilt; }
  void AddPointToSurface(double, double, double) override { ++surfaceAdds; }
  void RebuildSurface() override { ++surfaceRebuilds; }
  void AddToStakeList(const QString& name) override { staked << name; }
  QString OccupiedName() const override { return occupied; }
  void RemoveFigureVertices(const QString& name) override { figuresLeft << name; }
  void ClearSetup() override { ++setupsCleared; }
  QString NextPointName() const override { return next; }
  void AdvancePastName(const QString& name) override { next = name + "+"; }
  PromptAnswer AskThreeWay(const QString& question, const QString&, const QString&, const QString&) override {
    asked << question;
    return threeWay;
  }
  QString ProjectFolder() const override { return folder; }
  bool IsLayerFile(const QString& path) const override { return layers.contains(path); }
  bool TransformPoint(double& e, double& n, double&) override {
    e += 1;
    n += northShift;
    return true;
  }
  double northShift = 2;
  IProgress* BeginProgress(const QString& title, const QString& text) override {
    progressShown << title + " / " + text;
    return &progress;
  }
  void EndProgress(IProgress* ended) override {
    if (ended == &progress) progressShown << "ended";
  }
  /// The steps of the progress window.
  struct Steps : IProgress {
    void SetText(const QString&) override {}
    void SetFraction(double done) override { fractions.push_back(done); }
    bool IsCancelled() const override { return false; }
    std::vector<double> fractions;
  } progress;
  QStringList progressShown;

  bool surfaceBuilt = false;
  int surfaceAdds = 0;
  bool keepsOut = false;
  QStringList layers;
  int surfaceRebuilds = 0;
  QStringList staked;
  QString occupied;
  QStringList figuresLeft;
  int setupsCleared = 0;
  QString next = "500";
  PromptAnswer threeWay = PromptAnswer::Middle;
  QStringList asked;
  QString folder;
};

struct Store : testing::Test {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  Host host;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, &host, &raw};
  void SetUp() override {
    host.folder = folder.path();
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    OpenGroup();
  }
  void OpenGroup() {
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    ASSERT_EQ(group->LoadFromTable(), 1);
    store.SetGroup(std::move(group));
  }
  int Put(Pnt point, int overwrite = 0, int role = 0, int lineCommand = 0, int remember = 1) {
    return store.StorePoint(&point, overwrite, 1, role, 0, 0, 1, 0, lineCommand, remember);
  }
  QString Error(int* code = nullptr) {
    QString message, detail, third;
    store.GetErrorText(message, detail, third, code);
    return message;
  }
};

}  // namespace

TEST_F(Store, ValidatesNamesAndReportsErrorsOnce) {
  EXPECT_EQ(store.ValidateName(QString(32, 'A')), 1);
  EXPECT_EQ(store.ValidateName(QString(33, 'A')), 0);
  int code = 0;
  EXPECT_EQ(Error(&code), CLoadStr(text::PointError5));
  EXPECT_EQ(code, 5);

  store.SetNameRules({false, 1, 999999});
  EXPECT_EQ(store.ValidateName("12"), 1);
  EXPECT_EQ(store.ValidateName("A1"), 0);
  EXPECT_EQ(Error(&code), QSprintf(text::PointError17, QStringLiteral("\"A1\"")));
  EXPECT_EQ(code, 17);
  QString message, detail, third;
  EXPECT_EQ(store.GetErrorText(message, detail, third), 0) << "the error was reported and cleared";

  for (const char* name : {"A,1", "A\r1", "A\n1"}) {
    EXPECT_EQ(store.ValidateName(name), 0) << name;
    Error();
    EXPECT_EQ(Put(Record(name, 0, 0, 0)), 0) << "would break its raw records: " << name;
  }
}

TEST_F(Store, StoresOverwritesAndKeepsRolesAndGeometry) {
  ASSERT_EQ(Put(Record("1", 10, 20, 30, "kerb"), 0, lx::kRoleDesign, 0), 1);
  EXPECT_EQ(host.staked, QStringList{"1"});
  EXPECT_EQ(Put(Record("1", 99, 99, 99)), 0) << "no overwrite: nothing changes";
  EXPECT_EQ(store.FindPoint(QStringLiteral("1"))->getNorthing(), 10);
  ASSERT_EQ(Put(Record("1", 11, 20, 30, "kerb"), 1, 0, 2334), 1);
  const CgPointQV* point = store.FindPoint(QStringLiteral("1"));
  EXPECT_EQ(point->getRole(), lx::kRoleDesign) << "role 0 keeps the stored role";
  EXPECT_EQ(point->getPointGeometry(), 2) << "geometry follows the line command";
  EXPECT_EQ(point->getCode(), "kerb");
  EXPECT_EQ(store.RecentNames()[0], "1");
  EXPECT_EQ(store.RecentNames()[1], "1");

  store.Group()->Table().DBClose();
  OpenGroup();
  EXPECT_EQ(store.FindPoint(QStringLiteral("1"))->getNorthing(), 11) << "the table holds the stored point";
}

TEST_F(Store, KeepsTheActiveSurfaceUpToDate) {
  host.surfaceBuilt = true;
  ASSERT_EQ(Put(Record("1", 0, 0, 0, "A")), 1);
  EXPECT_EQ(host.surfaceAdds, 1);
  ASSERT_EQ(Put(Record("1", 0, 0, 0, "A"), 1), 1);
  EXPECT_EQ(host.surfaceRebuilds, 0) << "nothing that shapes the surface changed";
  ASSERT_EQ(Put(Record("1", 0, 0, 1.5, "A"), 1), 1);
  EXPECT_EQ(host.surfaceRebuilds, 1) << "a moved point rebuilds the surface";
  ASSERT_EQ(Put(Record("1", 0, 0, 1.5, "B"), 1), 1);
  EXPECT_EQ(host.surfaceRebuilds, 2) << "so does a changed code";
}

TEST_F(Store, PointsKeptOutOfSurfacesNeverJoinTheActiveSurface) {
  host.surfaceBuilt = true;
  Pnt excluded = Record("1", 0, 0, 0, "A");
  ASSERT_EQ(store.StorePoint(&excluded, 0, 1, 0, lx::kDtmDoNotInclude, 0, 1, 0, 0, 1), 1);
  EXPECT_EQ(host.surfaceAdds, 0) << "DTM attribute 2";
  host.keepsOut = true;
  ASSERT_EQ(Put(Record("2", 0, 0, 0, "FENCE")), 1);
  EXPECT_EQ(host.surfaceAdds, 0) << "the topo bar's code keeps its points out";
  host.keepsOut = false;
  ASSERT_EQ(Put(Record("3", 0, 0, 0, "A")), 1);
  EXPECT_EQ(host.surfaceAdds, 1);
}

TEST_F(Store, WalksPointsInNameOrderAndAnswersNothingWhenEmpty) {
  Pnt walker;
  EXPECT_EQ(store.GetNextPnt(walker), 0);
  EXPECT_EQ(store.GetPrevPnt(walker), 0);
  for (const char* name : {"10", "9", "B"}) ASSERT_EQ(Put(Record(name, 1, 1, 1)), 1);
  ASSERT_EQ(store.GetNextPnt(walker), 1);
  EXPECT_EQ(walker.name, "9");
  ASSERT_EQ(store.GetNextPnt(walker), 1);
  EXPECT_EQ(walker.name, "10");
  EXPECT_EQ(walker.source, PntSource::MainGroup);
  ASSERT_EQ(store.GetNextPnt(walker), 1);
  EXPECT_EQ(walker.name, "B");
  EXPECT_EQ(store.GetNextPnt(walker), 0);
  ASSERT_EQ(store.GetPrevPnt(walker), 1);
  EXPECT_EQ(walker.name, "10");
  EXPECT_EQ(store.GetLastPoint()->getName(), "B");
}

TEST_F(Store, HandlesArePointerSizedAndNeverDangle) {
  ASSERT_EQ(Put(Record("1", 0, 0, 0)), 1);
  CgPointQV* point = store.FindPoint(QStringLiteral("1"));
  const auto handle = reinterpret_cast<PointHandle>(point);
  static_assert(sizeof(PointHandle) == sizeof(void*));
  EXPECT_EQ(store.GetPointByHandle(handle), point);
  EXPECT_EQ(store.HandleExists(handle), 1);
  int code = 0;
  Error(&code);
  EXPECT_EQ(code, 10);
  EXPECT_EQ(store.DeleteByHandle(handle), 1);
  EXPECT_EQ(store.GetPointByHandle(handle), nullptr);
  EXPECT_EQ(store.HandleExists(handle), 0);
  QString message, detail, third;
  ASSERT_EQ(store.GetErrorText(message, detail, third, &code), 1);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(detail, "\"\"") << "a handle that names no point gives an empty name";
}

TEST_F(Store, NamesAndSearches) {
  QString name = "7";
  EXPECT_TRUE(store.MakeUniqueName(name));
  EXPECT_EQ(name, "7");
  ASSERT_EQ(Put(Record("7", 0, 10, 0)), 1);
  ASSERT_EQ(Put(Record("8", 0, -10, 0, "")), 1);
  EXPECT_TRUE(store.MakeUniqueName(name));
  EXPECT_EQ(name, "9");
  // A taken name of the longest length ending in 9 has nothing free after it: it is not handed back as free.
  const QString longest = QString(31, u'A') + u'9';
  ASSERT_EQ(Put(Record(longest, 1000, 1000, 0)), 1);
  QString full = longest;
  EXPECT_FALSE(store.MakeUniqueName(full));
  EXPECT_EQ(full, longest);
  EXPECT_EQ(store.FindNearestPoint(0, 0, "", 0, false)->getName(), "7") << "a tie keeps the first in name order";
  EXPECT_EQ(store.FindNearestPoint(0, 0, "7", 0, false)->getName(), "8");
  EXPECT_EQ(store.FindNearestPoint(0, 0, "", lx::kRoleDesign, false), nullptr);
  ASSERT_EQ(Put(Record("12", 0, 5, 0)), 1);
  ASSERT_EQ(Put(Record("9", 0, -5, 0)), 1);
  EXPECT_EQ(store.FindNearestPoint(0, 0, "", 0, false)->getName(), "9") << "9 comes before 12 in name order";
  ASSERT_EQ(store.RenamePoint("7", "70"), 1);
  EXPECT_EQ(store.FindPoint(QStringLiteral("7")), nullptr);
  EXPECT_EQ(store.RenamePoint("70", "8"), 0);
  std::optional<Pnt> found = store.Lookup().FindPoint("70");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->easting, 10);

  // The document's main group answers, whatever group the store holds.
  EXPECT_EQ(store.FindDocPoint("70"), store.FindPoint("70")) << "a group of no document is its own main group";
  lx::LXDocQV document;
  lx::CgPointsQV main(&document);
  auto point = std::make_unique<CgPointQV>(&main);
  point->setName("M1");
  main.AddPoint("M1", std::move(point));
  document.SetMainPointGroup(&main);
  store.SetGroup(std::make_unique<lx::CgPointsQV>(&document, &prompt));
  EXPECT_EQ(store.FindPoint("M1"), nullptr);
  ASSERT_NE(store.FindDocPoint("M1"), nullptr);
  EXPECT_EQ(store.FindDocPoint("M1")->getName(), "M1");
  store.SetGroup(nullptr);
  document.SetMainPointGroup(nullptr);
}

TEST_F(Store, DeletingAPointRemovesItsFilesAndNothingOutsideTheProject) {
  const QString project = folder.filePath("Site");
  QDir().mkpath(project);
  host.folder = project;
  WriteFileBytes(folder.filePath("outside.jpg"), "keep");
  WriteFileBytes(PointPhotoPath(project, "12"), "photo");
  WriteFileBytes(PointVoiceNotePath(project, "12"), "voice");
  ASSERT_EQ(Put(Record("12", 0, 0, 0)), 1);
  ASSERT_EQ(Put(Record("../outside", 0, 0, 0)), 1);
  EXPECT_EQ(PointPhotoPath(project, "../outside"), project + "/..%2Foutside.jpg");
  ASSERT_EQ(store.DeletePoint(store.FindPoint(QStringLiteral("12")), true), 1);
  ASSERT_EQ(store.DeletePoint(store.FindPoint(QStringLiteral("../outside")), true), 1);
  EXPECT_FALSE(QFile::exists(PointPhotoPath(project, "12")));
  EXPECT_FALSE(QFile::exists(PointVoiceNotePath(project, "12")));
  EXPECT_TRUE(QFile::exists(folder.filePath("outside.jpg")));

  // "%" is written as its code too, so "x/y" and "x%2Fy" have photos of their own; a background picture
  // that bears a point's name stays.
  EXPECT_EQ(PointPhotoPath(project, "x%2Fy"), project + "/x%252Fy.jpg");
  WriteFileBytes(PointPhotoPath(project, "x%2Fy"), "other");
  WriteFileBytes(project + "/aerial.jpg", "picture");
  host.layers = {project + "/aerial.jpg"};
  for (const char* name : {"x/y", "aerial"}) {
    ASSERT_EQ(Put(Record(name, 0, 0, 0)), 1);
    ASSERT_EQ(store.DeletePoint(store.FindPoint(QString(name)), true), 1);
  }
  EXPECT_TRUE(QFile::exists(PointPhotoPath(project, "x%2Fy")));
  EXPECT_TRUE(QFile::exists(project + "/aerial.jpg"));

  host.occupied = "1";
  ASSERT_EQ(Put(Record("1", 0, 0, 0)), 1);
  prompt.answer = false;
  EXPECT_EQ(store.DeletePoint(store.FindPoint(QStringLiteral("1")), true), 0);
  EXPECT_EQ(prompt.messages.back(), QSprintf(text::DeleteOccupied, QStringLiteral("1")));
  EXPECT_NE(store.FindPoint(QStringLiteral("1")), nullptr);
}

TEST_F(Store, ImportedPointsOnStoredOnesAreSkippedAsTheUserSaidOnce) {
  ASSERT_EQ(Put(Record("1", 5, 5, 5)), 1);
  Pnt imported = Record("", 5.00005, 5, 5);
  ASSERT_EQ(store.StoreImportedPoint(imported), 1);
  EXPECT_EQ(imported.name, "1") << "the skipped point comes back as the stored one";
  EXPECT_NE(imported.element, 0u);
  Pnt again = Record("", 5, 5, 5);
  ASSERT_EQ(store.StoreImportedPoint(again), 1);
  EXPECT_EQ(prompt.messages.size(), 1) << "asked once in the run";
  Pnt fresh = Record("", 50, 50, 50);
  const QString note = "from DXF";
  ASSERT_EQ(store.StoreImportedPoint(fresh, &note), 1);
  EXPECT_EQ(fresh.name, "500");
  EXPECT_EQ(store.FindPoint(QStringLiteral("500"))->getNote(), "from DXF");
  EXPECT_EQ(host.next, "500+");
}

TEST_F(Store, UndoDeletesTheLastStoredPointAndRecordsIt) {
  store.UndoLastPoint();
  EXPECT_EQ(prompt.messages, QStringList{CLoadStr(text::NothingToUndo)});
  ASSERT_EQ(Put(Record("1", 0, 0, 0)), 1);
  ASSERT_EQ(Put(Record("2", 0, 0, 0)), 1);
  store.UndoLastPoint();
  EXPECT_EQ(prompt.helpTopics, QStringList{"Undo_Point.htm"});
  EXPECT_EQ(store.FindPoint(QStringLiteral("2")), nullptr);
  EXPECT_EQ(store.RecentNames()[0], "1");
  ASSERT_EQ(store.DeletePoint(store.FindPoint(QStringLiteral("1")), false), 1);
  store.UndoLastPoint();
  EXPECT_EQ(FileLines(raw.GetPath()), QStringList{"DP,PN2"}) << "a point already gone writes nothing";
  EXPECT_TRUE(store.RecentNames()[0].isEmpty());
}

TEST_F(Store, ADeleteTheTableOrTheRawFileRefusesIsNotTakenForSuccess) {
  ASSERT_EQ(Put(Record("1", 0, 0, 0)), 1);
  ASSERT_EQ(Put(Record("2", 0, 0, 0)), 1);
  // A table that can't be written keeps the point, and its delete record is taken back.
  lx::CCgPointDBQV& table = store.Group()->Table();
  table.DBClose();
  ASSERT_EQ(table.DBOpen(folder.filePath("Site.dbf"), true), 1);
  prompt.messages.clear();
  store.UndoLastPoint();
  ASSERT_EQ(prompt.messages.size(), 2) << "the question, then the table's refusal";
  EXPECT_TRUE(prompt.messages[1].startsWith(QSprintf(text::PointNotDeleted, "2", QString()).left(20)))
      << prompt.messages[1].toStdString();
  EXPECT_NE(store.FindPoint(QStringLiteral("2")), nullptr);
  EXPECT_EQ(store.RecentNames()[0], "2") << "the point kept is still the one to undo";
  EXPECT_TRUE(FileLines(raw.GetPath()).isEmpty()) << "no delete record for a point the table kept";

  // The point kept keeps its figures, its photo, its voice note and the set-up on it.
  WriteFileBytes(PointPhotoPath(folder.path(), "2"), "photo");
  WriteFileBytes(PointVoiceNotePath(folder.path(), "2"), "voice");
  host.occupied = "2";
  EXPECT_EQ(store.DeletePointAndRecord(QStringLiteral("2"), false), 0);
  EXPECT_NE(store.FindPoint(QStringLiteral("2")), nullptr);
  EXPECT_TRUE(QFile::exists(PointPhotoPath(folder.path(), "2")));
  EXPECT_TRUE(QFile::exists(PointVoiceNotePath(folder.path(), "2")));
  EXPECT_TRUE(host.figuresLeft.isEmpty());
  EXPECT_EQ(host.setupsCleared, 0);
  EXPECT_TRUE(FileLines(raw.GetPath()).isEmpty());
  host.occupied.clear();

  // A raw file that refuses the delete record keeps the point in the table.
  table.DBClose();
  ASSERT_EQ(table.DBOpen(folder.filePath("Site.dbf")), 1);
  raw.SetPath("/dev/full");
  prompt.messages.clear();
  EXPECT_EQ(store.DeletePointAndRecord(QStringLiteral("1"), false), 0);
  EXPECT_EQ(prompt.messages.size(), 1);
  EXPECT_NE(store.FindPoint(QStringLiteral("1")), nullptr);
}

TEST_F(Store, APointWhoseRawRecordIsRefusedLeavesTheTableAsItWasAndEachRefusalIsTold) {
  ASSERT_EQ(Put(Record("1", 10, 20, 30)), 1);
  // The disk fills: the table still takes its records, the raw file (a long one) none.
  const QString path = raw.GetPath();
  WriteFileBytes(path, QByteArray(256 * 1024, '-') + '\n');
  prompt.messages.clear();
  const auto storeOnFullDisk = [&](Pnt point, int overwrite) {
    const DiskFullAfter full(path, 4);
    return store.StorePointWithRecord(&point, overwrite, 1, lx::kRoleDesign, 0, 0, 1, 0, 0, 1, StoreRecordWriter(raw));
  };
  const auto table = [&] {
    QStringList points;
    for (const auto& entry : store.Group()->GetPointCollection())
      points << QSprintf("%s %.0f %.0f %.0f", entry.value->getName(), entry.value->getNorthing(),
                         entry.value->getEasting(), entry.value->getElevation());
    return points;
  };
  EXPECT_EQ(storeOnFullDisk(Record("2", 1, 2, 3), 0), 0);
  EXPECT_EQ(storeOnFullDisk(Record("1", 11, 21, 31), 1), 0);
  ASSERT_EQ(prompt.messages.size(), 2) << "each refusal is told";
  EXPECT_TRUE(prompt.messages[1].contains(path)) << prompt.messages[1].toStdString();
  EXPECT_EQ(table(), QStringList{"1 10 20 30"});
  EXPECT_TRUE(host.staked.isEmpty()) << "a point not stored joins no stake list";
  EXPECT_EQ(store.RecentNames()[0], "1");
  EXPECT_EQ(store.RecentNames()[1], "");
  OpenGroup();
  EXPECT_EQ(table(), QStringList{"1 10 20 30"}) << "the table's file agrees";
  EXPECT_EQ(FileLines(path).size(), 1) << "nothing of the refused records";

  // With room again the point goes in with its record.
  Pnt two = Record("2", 1, 2, 3);
  EXPECT_EQ(store.StorePointWithRecord(&two, 0, 1, 0, 0, 0, 1, 0, 0, 1, StoreRecordWriter(raw)), 1);
  EXPECT_TRUE(FileLines(path).last().startsWith("SP,PN2,")) << FileLines(path).last().toStdString();
}

TEST_F(Store, TypedNamesAreCheckedAndAFreeNameOffered) {
  QString name = "0";
  int overwrite = 0;
  store.SetNameRules({false, 1, 999999});
  EXPECT_EQ(store.CheckNewPointName(name, overwrite, true), 0);
  EXPECT_EQ(prompt.messages.back(), QSprintf(text::NameOutOfRange, name, 1, 999999));
  store.SetNameRules({});
  name = " 5";
  EXPECT_EQ(store.CheckNewPointName(name, overwrite, true), 0);
  EXPECT_EQ(prompt.messages.back(), CLoadStr(text::NameBlankEnds));
  const auto told = prompt.messages.size();
  name = "";
  EXPECT_EQ(store.CheckNewPointName(name, overwrite, false), 0);
  EXPECT_EQ(prompt.messages.size(), told) << "a silent check tells nothing";

  ASSERT_EQ(Put(Record("P7", 0, 0, 0)), 1);
  name = "P7";
  EXPECT_EQ(store.CheckNewPointName(name, overwrite, true), 1);
  EXPECT_EQ(name, "P8");
  host.threeWay = PromptAnswer::Left;
  name = "P7";
  EXPECT_EQ(store.CheckNewPointName(name, overwrite, true), 1);
  EXPECT_EQ(overwrite, 1);
  EXPECT_EQ(name, "P7");
}

TEST_F(Store, TransformsTheSelectedRowsAndRecordsTheirNewPositions) {
  ASSERT_EQ(Put(Record("1", 10, 20, 0)), 1);
  ASSERT_EQ(Put(Record("2", 30, 40, 0)), 1);
  EXPECT_EQ(store.TransformSelectedPoints({}), 0);
  EXPECT_EQ(prompt.messages.back(), CLoadStr(text::TransformedNone));
  EXPECT_EQ(store.TransformSelectedPoints({2}), 1);
  EXPECT_EQ(store.FindPoint(QStringLiteral("2"))->getNorthing(), 32);
  EXPECT_EQ(store.FindPoint(QStringLiteral("1"))->getNorthing(), 10);
  EXPECT_EQ(FileLines(raw.GetPath()).back(), "AP,PN2,N 32.0000,E 41.0000,EL0.0000,--");
  const QString shown = CLoadStr(text::TransformTitle) + " / " + QSprintf(text::TransformProgress, 2);
  EXPECT_EQ(host.progressShown, (QStringList{shown, "ended", shown, "ended"}));
  EXPECT_EQ(host.progress.fractions, std::vector<double>{1.0}) << "row 2 of 2";
  EXPECT_EQ(store.Group()->GetAutoFlush(), 1);

  // The rows are the grid's, as it sorted them: northing descending puts point 2 first.
  store.Group()->SetAutoFlush(0);
  lx::CCgPointDBQV& table = store.Group()->Table();
  ASSERT_EQ(table.RelateSort(-3), 1);
  EXPECT_EQ(store.TransformSelectedPoints({1}), 1);
  EXPECT_EQ(store.FindPoint(QStringLiteral("2"))->getNorthing(), 34);
  EXPECT_EQ(store.FindPoint(QStringLiteral("1"))->getNorthing(), 10);
  EXPECT_EQ(store.Group()->GetAutoFlush(), 0) << "the group's own flush setting comes back";

  // A position the table cannot hold is refused, and the point in memory keeps the one the table has.
  const auto records = FileLines(raw.GetPath()).size();
  host.northShift = 1e30;
  EXPECT_EQ(store.TransformSelectedPoints({1}), 0);
  EXPECT_EQ(store.FindPoint(QStringLiteral("2"))->getNorthing(), 34);
  Pnt kept;
  ASSERT_EQ(store.GetPntByName(kept, QStringLiteral("2")), 1);
  EXPECT_EQ(kept.northing, 34);
  const QStringList lines = FileLines(raw.GetPath());
  EXPECT_EQ(lines.size(), records + 1) << "the transformation's note, and no adjusted point";
}

TEST(StoreDurability, EveryAcknowledgedPointSurvivesAKilledProgram) {
  for (int round = 0; round < 3; ++round) {
    QTemporaryDir folder;
    const int acknowledged = AcknowledgedBeforeKill(3 + round * 11, [&](const std::function<void()>& acknowledge) {
      CTDSRaw raw;
      CSvPnts store(nullptr, nullptr, &raw);
      raw.SetPath(folder.filePath("Job.raw"));
      auto group = std::make_unique<lx::CgPointsQV>();
      if (group->OpenTable(folder.filePath("Job.dbf")) != 1) return;
      store.SetGroup(std::move(group));
      for (int n = 1;; ++n) {
        Pnt point = Record(QString::number(n), n, n, n);
        if (store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 1) != 1 || !raw.WriteStorePoint(point)) return;
        acknowledge();
      }
    });
    ASSERT_GE(acknowledged, 0) << "the writer did not start";

    lx::CgPointsQV group;
    ASSERT_EQ(group.OpenTable(folder.filePath("Job.dbf")), 1);
    ASSERT_EQ(group.LoadFromTable(), 1);
    ASSERT_GE(group.getCount(), acknowledged);
    for (int n = 1; n <= acknowledged; ++n) {
      const CgPointQV* point = group.Find(QString::number(n));
      ASSERT_NE(point, nullptr) << n;
      EXPECT_EQ(point->getElevation(), n);
    }
    const QStringList records = FileLines(folder.filePath("Job.raw"));
    ASSERT_GE(records.size(), acknowledged);
  }
}

TEST(StoreDurability, AFullDiskIsToldAndLeavesTheEarlierPointsWhole) {
  QTemporaryDir folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit makes the next growth of the table fail as a full disk would.
    ::signal(SIGXFSZ, SIG_IGN);
    RecordingPrompt prompt;
    CTDSRaw raw(&prompt);
    CSvPnts store(&prompt, nullptr, &raw);
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    if (group->OpenTable(folder.filePath("Job.dbf")) != 1) _exit(10);
    store.SetGroup(std::move(group));
    for (int n = 1; n <= 3; ++n) {
      Pnt point = Record(QString::number(n), n, n, n, QStringLiteral("kept"));
      if (store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 1) != 1) _exit(11);
    }
    const rlimit limit{static_cast<rlim_t>(QFileInfo(folder.filePath("Job.dbf")).size()), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
    Pnt point = Record(QStringLiteral("4"), 4, 4, 4);
    if (store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 1) == 1) _exit(13);  // a failure reported as success
    // The store's error text is what the storing dialog shows.
    QString message, detail, third;
    int code = 0;
    _exit(store.GetErrorText(message, detail, third, &code) && !message.isEmpty() ? 0 : 14);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10-12 setting up, 13 stored anyway, 14 no error text";

  lx::CgPointsQV group;
  ASSERT_EQ(group.OpenTable(folder.filePath("Job.dbf")), 1) << "a failed append left the header damaged";
  ASSERT_EQ(group.LoadFromTable(), 1);
  EXPECT_EQ(group.getCount(), 3);
  for (int n = 1; n <= 3; ++n) {
    const CgPointQV* point = group.Find(QString::number(n));
    ASSERT_NE(point, nullptr) << n;
    EXPECT_EQ(point->getElevation(), n);
    EXPECT_EQ(point->getDesc(), "kept");
  }
}
