#include "linework/feature_attributes.h"

#include "figure_test_support.h"

#include "platform/xbase/dbf_table.h"

#include "linework/texts.h"
#include "platform/base/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

/// A card that takes a table's writes and then fails to force them to the medium: once armed for a file,
/// `fsync` on it succeeds `passes` more times and then fails with EIO, as a failing card does.
struct FailingSync {
  static std::mutex lock;
  static std::string path;
  static int passes;
  static std::atomic<int> failed;
  static void Arm(const QString& file, int passesBefore) {
    const std::lock_guard guard(lock);
    path = QFileInfo(file).canonicalFilePath().toStdString();
    passes = passesBefore;
    failed = 0;
  }
  static void Disarm() {
    const std::lock_guard guard(lock);
    path.clear();
  }
  /// True when this call on `fd` is to fail.
  static bool Fails(int fd) {
    const std::lock_guard guard(lock);
    if (path.empty()) return false;
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0 || std::string(target, std::size_t(length)) != path) return false;
    if (passes > 0) {
      --passes;
      return false;
    }
    ++failed;
    return true;
  }
};
std::mutex FailingSync::lock;
std::string FailingSync::path;
int FailingSync::passes = 0;
std::atomic<int> FailingSync::failed{0};

}  // namespace

// The program's own calls of `fsync` in this test program come here.
extern "C" int fsync(int fd) {
  if (FailingSync::Fails(fd)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

/// The entry grid, as a script: what the user does in it for each run.
class ScriptedEntry : public IFeatureEntry {
 public:
  void RunEntryGrid(CFeatureDB& library, const QString& title) override {
    titles << title;
    if (user) user(library);
  }
  std::function<void(CFeatureDB&)> user;
  QStringList titles;
};

constexpr char kLibrary[] =
    "$F1,\r\n"
    "POLE,,1,,,,,\r\n"
    "2,Height,2,99.5,0,1.5,\r\n"
    "3,Material,2,2,Wood,0,,Steel,0,,\r\n"
    "$\r\n"
    "$F2,\n"
    "PIPE,,2,,,,pipes,\n"
    "1,Owner Name,20,\n"
    "100,OWNER,1,Council,\n"
    "500,Lit,LIT,1,TRUE,\n";

struct Fixture {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  ScriptedEntry entry;
  CFeatureDB library{prompt, entry, folder.path(), QStringLiteral("job")};

  explicit Fixture(const QByteArray& text = kLibrary) {
    QFile file(folder.filePath(QStringLiteral("attributes.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_TRUE(library.Load(file.fileName()));
  }
  structATTR& Attribute(int feature, int attribute) {
    return library.GetFeature(feature)->attributes[static_cast<std::size_t>(attribute)];
  }
  /// The user picks `feature` and, for POLE, a height and a material.
  void Choose(int feature, double height = 1.5, const QString& material = {}) {
    entry.user = [=](CFeatureDB& db) {
      if (feature == 0) {
        db.GetFeature(0)->attributes[0].numeric.value = height;
        for (structMENU& m : db.GetFeature(0)->attributes[1].menu) m.selected = m.text == material ? 1 : 0;
      }
      db.SetChosenFeature(feature);
    };
  }
  /// A new point stored with the grid's choice, as the store dialog does it.
  bool StoreNew(const QString& name, int feature, double height = 1.5,
                const QString& material = QStringLiteral("Wood")) {
    library.ResetPointState();
    Choose(feature, height, material);
    library.EditPointAttributes(false, name, QStringLiteral("POLE"));
    return library.StorePointAttributes(name);
  }
  /// The names in a table's field "NAME", in record order.
  QStringList Names(const QString& file) {
    xbase::DbfTable table;
    if (table.Open(folder.filePath(file), true) != xbase::OpenResult::Opened) return {QStringLiteral("(none)")};
    QStringList names;
    for (int r = 0; r < table.RecordCount(); ++r) names << table.ReadText(r, table.FieldIndex(QStringLiteral("NAME")));
    return names;
  }
};

}  // namespace

TEST(FeatureAttributeLibrary, ReadsTheKindsOfLineAsTheFileWritesThem) {
  Fixture f;
  ASSERT_EQ(f.library.FeatureCount(), 2);
  const structFEAT& pole = *f.library.GetFeature(0);
  EXPECT_EQ(pole.name, "POLE");
  EXPECT_EQ(pole.tableName, "POLE");  // no field 6: named after the type
  EXPECT_EQ(pole.shapeType, ShapeType::PointZ);
  const structNUMERIC& height = pole.attributes[0].numeric;
  EXPECT_EQ(pole.attributes[0].fieldName, "HEIGHT");
  EXPECT_EQ(height.decimals, 2);
  EXPECT_EQ(height.maximum, 99.5);
  EXPECT_EQ(height.minimum, 0);
  EXPECT_EQ(height.defaultValue, 1.5);
  const structATTR& material = pole.attributes[1];
  ASSERT_EQ(material.menu.size(), 2u);
  EXPECT_EQ(material.menu[0].text, "Wood");
  EXPECT_EQ(material.menu[0].isDefault, 0);
  EXPECT_EQ(material.menu[1].text, "Steel");
  EXPECT_EQ(material.menu[1].isDefault, 1);

  const structFEAT& pipe = *f.library.GetFeature(1);
  EXPECT_EQ(pipe.tableName, "pipes");
  EXPECT_EQ(pipe.shapeType, ShapeType::PolyLineZ);
  ASSERT_EQ(pipe.attributes.size(), 2u);
  EXPECT_EQ(pipe.attributes[0].fieldName, "OWNER");  // the modifying line's name replaces OWNER_NAME
  EXPECT_EQ(pipe.attributes[0].entryMode, EntryMode::Required);
  EXPECT_EQ(pipe.attributes[0].text.defaultText, "Council");
  EXPECT_EQ(pipe.attributes[0].text.maxLength, 20);
  EXPECT_EQ(pipe.attributes[1].type, AttributeType::Boolean);
  EXPECT_EQ(pipe.attributes[1].fieldName, "LIT");
  EXPECT_EQ(pipe.attributes[1].entryMode, EntryMode::Required);
  EXPECT_EQ(pipe.attributes[1].boolean.defaultValue, 1);
}

TEST(FeatureAttributeLibrary, MakesFieldNamesByTheRule) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {{"Owner Name", "OWNER_NAME"}, {"2nd Pole", "ND_POLE"},        {"", ""},
               {"a.b(c)-d", "ABCD"},         {"Depth at 1 m", "DEPTH_AT_1"}, {"22x", "2X"}};
  for (const auto& [name, field] : cases) EXPECT_EQ(CFeatureDB::MakeFieldName(name), field) << name;
}

TEST(FeatureAttributeLibrary, SkipsTypesOutOfTurnAndLinesWithoutTheirComma) {
  Fixture f(
      "1,Before,10,\n"
      "$F1,\nA,,,\n200,LOST,1,\n1,Kept,10,\n1,NoComma,10\n"
      "$F2,\nB,,3,\n"
      "$F4,\nD,,,\n1,Lost,5,\n"
      "$F3,\nC,,,\n1,Note,5,\n");
  ASSERT_EQ(f.library.FeatureCount(), 3);
  EXPECT_EQ(f.library.GetFeature(0)->attributes.size(), 2u);  // the modifying line came before any attribute
  EXPECT_EQ(f.Attribute(0, 0).entryMode, EntryMode::Optional);
  EXPECT_EQ(f.Attribute(0, 1).text.maxLength, 0);  // "10" has no comma after it
  EXPECT_EQ(f.library.GetFeature(1)->shapeType, ShapeType::PolygonZ);
  EXPECT_EQ(f.library.GetFeature(2)->name, "C");
  EXPECT_EQ(f.Attribute(2, 0).name, "Note");
}

TEST(FeatureAttributeLibrary, ANumberAttributeWhoseRangeOrDefaultDoesNotReadIsNone) {
  // Each was read as the digits before the letter or as 0: a range of 0 to 99 or a default of 0.
  for (const char* line : {"2,Height,2,99.5abc,0,1.5,", "2,Height,2,99.5,nan,1.5,", "2,Height,2,99.5,0,1e999,",
                           "2,Height,2,99.5,0,1.5.2,"}) {
    Fixture f(QByteArray("$F1,\nPOLE,,1,,,,,\n") + line + "\n1,Note,5,\n");
    ASSERT_EQ(f.library.FeatureCount(), 1) << line;
    ASSERT_EQ(f.library.GetFeature(0)->attributes.size(), 1u) << line;
    EXPECT_EQ(f.Attribute(0, 0).name, "Note") << line;
  }
  Fixture f(QByteArray("$F1,\nPOLE,,1,,,,,\n2,Height,2,99.5,,1.5,\n"));
  ASSERT_EQ(f.library.GetFeature(0)->attributes.size(), 1u);
  EXPECT_EQ(f.Attribute(0, 0).numeric.minimum, 0) << "an empty field is 0";
  EXPECT_EQ(f.Attribute(0, 0).numeric.maximum, 99.5);
}

TEST(FeatureAttributeLibrary, ReadsLongLinesWholeAndTrustsNoCountBeyondTheLine) {
  const QByteArray longName(600, 'x');
  Fixture f("$F1,\nT,,,\n1," + longName + ",30,\n" +
            "3,Kind,2,1,Big,2,,Small,0,,A,B,\n"
            "3,Over,9,1,Big,5,,Small,0,,\n"  // nine options and five sub-values claimed, none there
            "3,Sub,1,1,Pipe,-1,,\n");
  ASSERT_EQ(f.library.GetFeature(0)->attributes.size(), 4u);
  EXPECT_EQ(f.Attribute(0, 0).name.size(), 600);
  EXPECT_EQ(f.Attribute(0, 0).text.maxLength, 30);
  QStringList entries;
  for (const structMENU& m : f.Attribute(0, 1).menu) entries << m.text + (m.isDefault ? "*" : "");
  EXPECT_EQ(entries.join(u'|'), "Big - A*|Big - B|Small");
  entries.clear();
  for (const structMENU& m : f.Attribute(0, 2).menu) entries << m.text + (m.isDefault ? "*" : "");
  EXPECT_EQ(entries.join(u'|'), "Big*|Small");
  EXPECT_TRUE(f.Attribute(0, 3).menu.empty());
}

TEST(FeatureAttributeLibrary, GivesClashingFieldNamesADigit) {
  Fixture f("$F1,\nT,,,\n1,Name,5,\n1,Owner Name 1,5,\n1,Owner Name 2,5,\n1,Owner_Name,5,\n");
  QStringList fields;
  for (const structATTR& a : f.library.GetFeature(0)->attributes) fields << a.fieldName;
  EXPECT_EQ(fields.join(u' '), "NAME1 OWNER_NAME OWNER_NAM1 OWNER_NAM2");
}

TEST(FeatureAttributeLibrary, RefusesTableNamesThatLeaveTheProjectFolder) {
  Fixture f("$F1,\nA,,,,,,../outside,\n1,X,5,\n$F2,\nB,,,,,,job_figures,\n1,X,5,\n$F3,\nC,,,,,,sub/c,\n1,X,5,\n");
  EXPECT_EQ(f.prompt.told.size(), 3);
  for (int feature = 0; feature < 3; ++feature) {
    f.library.ResetPointState();
    f.entry.user = [feature](CFeatureDB& db) { db.SetChosenFeature(feature); };
    f.library.EditPointAttributes(false, QStringLiteral("1"), {});
    EXPECT_FALSE(f.library.StorePointAttributes(QStringLiteral("1")));
  }
  EXPECT_EQ(f.prompt.told.size(), 6);
  EXPECT_FALSE(QFile::exists(f.folder.filePath(QStringLiteral("../outside.dbf"))));
  EXPECT_FALSE(QFile::exists(f.folder.filePath(QStringLiteral("job_figures.dbf"))));
}

TEST(FeatureAttributeTables, StoreFindMoveAndDeleteAPointsRecord) {
  Fixture f;
  ASSERT_TRUE(f.StoreNew(QStringLiteral("12"), 0, 2.25, QStringLiteral("Wood")));
  xbase::DbfTable table;
  ASSERT_EQ(table.Open(f.folder.filePath(QStringLiteral("POLE.dbf")), true), xbase::OpenResult::Opened);
  ASSERT_EQ(table.FieldCount(), 3);
  const struct {
    const char* name;
    xbase::FieldType type;
    int width, decimals;
  } fields[] = {{"NAME", xbase::FieldType::Character, 32, 0},
                {"HEIGHT", xbase::FieldType::Numeric, 6, 2},
                {"MATERIAL", xbase::FieldType::Character, 5, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.Field(i).name, fields[i].name);
    EXPECT_EQ(table.Field(i).type, fields[i].type);
    EXPECT_EQ(table.Field(i).width, fields[i].width);
    EXPECT_EQ(table.Field(i).decimals, fields[i].decimals);
  }
  EXPECT_EQ(table.ReadRaw(0, 1), "  2.25");
  EXPECT_EQ(table.ReadText(0, 2), "Wood");
  table.Close();

  // Editing the stored point again shows its values, whatever the shared values hold meanwhile.
  f.Attribute(0, 0).numeric.value = 7;
  f.library.ResetPointState();
  f.entry.user = [](CFeatureDB& db) {
    EXPECT_EQ(db.FillFeatureCombo().selectedRow, 1);
    EXPECT_FALSE(db.FillFeatureCombo().showDefaults);
    db.SetChosenFeature(1);
  };
  f.library.EditPointAttributes(true, QStringLiteral("12"), {});
  EXPECT_EQ(f.Attribute(0, 0).numeric.value, 2.25);
  EXPECT_EQ(f.Attribute(0, 1).menu[0].selected, 1);
  // Moving it to PIPE appends there and only then removes it from POLE.
  ASSERT_TRUE(f.library.StorePointAttributes(QStringLiteral("12")));
  EXPECT_EQ(f.Names(QStringLiteral("pipes.dbf")), QStringList{"12"});
  EXPECT_EQ(f.Names(QStringLiteral("POLE.dbf")), QStringList{});

  // Cancel leaves it; the none entry deletes it.
  for (const int choice : {kLeaveUnchanged, kNoFeature}) {
    f.library.ResetPointState();
    f.entry.user = [choice](CFeatureDB& db) { db.SetChosenFeature(choice); };
    f.library.EditPointAttributes(true, QStringLiteral("12"), {});
    EXPECT_TRUE(f.library.StorePointAttributes(QStringLiteral("12")));
    EXPECT_EQ(f.Names(QStringLiteral("pipes.dbf")).size(), choice == kLeaveUnchanged ? 1 : 0);
  }
  EXPECT_TRUE(f.prompt.told.isEmpty());
}

TEST(FeatureAttributeTables, AUpdateKeepsTheRecordAndANewPointOfAnOldNameReplacesIt) {
  Fixture f;
  ASSERT_TRUE(f.StoreNew(QStringLiteral("1"), 0));
  ASSERT_TRUE(f.StoreNew(QStringLiteral("2"), 0));
  f.library.ResetPointState();
  f.Choose(0, 3.5, QStringLiteral("Steel"));
  f.library.EditPointAttributes(true, QStringLiteral("1"), {});
  ASSERT_TRUE(f.library.StorePointAttributes(QStringLiteral("1")));
  EXPECT_EQ(f.Names(QStringLiteral("POLE.dbf")), (QStringList{"1", "2"}));
  // Point 1 was deleted and a new one stored under its name: one record, the new one.
  ASSERT_TRUE(f.StoreNew(QStringLiteral("1"), 0, 9.0, QStringLiteral("Wood")));
  EXPECT_EQ(f.Names(QStringLiteral("POLE.dbf")), (QStringList{"2", "1"}));
  f.library.ResetPointState();
  f.entry.user = {};
  f.library.EditPointAttributes(true, QStringLiteral("1"), {});
  EXPECT_EQ(f.Attribute(0, 0).numeric.value, 9.0);
}

TEST(FeatureAttributeTables, EditingANewPointTwiceShowsWhatWasEnteredFirst) {
  Fixture f;
  f.library.ResetPointState();
  f.entry.user = [](CFeatureDB& db) {
    EXPECT_EQ(db.FillFeatureCombo().selectedRow, 1);  // the code names POLE
    EXPECT_TRUE(db.FillFeatureCombo().showDefaults);
    db.GetFeature(0)->attributes[0].numeric.value = 4;
    db.SetChosenFeature(0);
  };
  f.library.EditPointAttributes(false, QStringLiteral("5"), QStringLiteral("pole"));
  f.entry.user = [](CFeatureDB& db) {
    const CFeatureDB::FeatureChoice choice = db.FillFeatureCombo();
    EXPECT_EQ(choice.selectedRow, 1);
    EXPECT_FALSE(choice.showDefaults);
    EXPECT_EQ(db.GetFeature(0)->attributes[0].numeric.value, 4);
  };
  f.library.EditPointAttributes(false, QStringLiteral("5"), QStringLiteral("pole"));
  EXPECT_EQ(f.entry.titles.last(), "Attributes of point 5");
  EXPECT_TRUE(f.library.StorePointAttributes(QStringLiteral("5")));
  EXPECT_EQ(f.Names(QStringLiteral("POLE.dbf")), QStringList{"5"});
}

TEST(FeatureAttributeTables, FailuresAreToldAndLoseNothing) {
  Fixture f;
  ASSERT_TRUE(f.StoreNew(QStringLiteral("1"), 0));
  const QString pole = f.folder.filePath(QStringLiteral("POLE.dbf"));

  // A value that does not fit its field: no record, and the point's old record stays.
  f.library.ResetPointState();
  f.Choose(0, 123456.0, QStringLiteral("Wood"));
  f.library.EditPointAttributes(true, QStringLiteral("1"), {});
  EXPECT_FALSE(f.library.StorePointAttributes(QStringLiteral("1")));
  EXPECT_EQ(f.prompt.told.size(), 1);
  f.library.ResetPointState();
  f.entry.user = {};
  f.library.EditPointAttributes(true, QStringLiteral("1"), {});
  EXPECT_EQ(f.Attribute(0, 0).numeric.value, 1.5);

  // A damaged table is neither overwritten nor created anew.
  QFile file(pole);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a table");
  file.close();
  EXPECT_FALSE(f.StoreNew(QStringLiteral("2"), 0));
  EXPECT_EQ(f.prompt.told.size(), 2);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "not a table");
}

// The record's own write and flush are taken, the table's header at its close can't be forced to the card:
// the store is not taken for success, and the user is told.
TEST(FeatureAttributeTables, ATableThatCantBeFlushedAtItsCloseIsNotTakenForSuccess) {
  Fixture f;
  ASSERT_TRUE(f.StoreNew(QStringLiteral("1"), 0));
  const QString pole = f.folder.filePath(QStringLiteral("POLE.dbf"));
  FailingSync::Arm(pole, 1);  // the record's flush passes, the close's fails
  const bool stored = f.StoreNew(QStringLiteral("2"), 0);
  FailingSync::Disarm();
  EXPECT_GE(FailingSync::failed.load(), 1);
  EXPECT_FALSE(stored);
  ASSERT_EQ(f.prompt.told.size(), 1);
  EXPECT_TRUE(f.prompt.told[0].contains(QSprintf(text::AttributesNotStored, "2", "POLE", "").left(40)))
      << f.prompt.told[0].toStdString();
}

TEST(FeatureAttributeTables, SearchGoesOnPastATableWithoutName) {
  Fixture f;
  ASSERT_TRUE(f.StoreNew(QStringLiteral("7"), 1));
  xbase::DbfTable other;
  ASSERT_TRUE(other.Create(f.folder.filePath(QStringLiteral("POLE.dbf")),
                           {{QStringLiteral("ID"), xbase::FieldType::Character, 10, 0}}));
  other.Close();
  f.library.ResetPointState();
  EXPECT_TRUE(f.library.FindPointRecord(QStringLiteral("7")));
  EXPECT_EQ(f.library.PreviousFeature(), 1);
}
