#include "coordsys/geocs_collection.h"
#include "coordsys_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// The expected grid values of the user system come from cs2cs with the same parameters written as a PROJ string:
// cs2cs EPSG:4326 +to +proj=tmerc +lon_0=-117 +lat_0=34 +k_0=0.9999 +x_0=1000 +y_0=2000 +a=6378206.4
//       +b=6356583.8 +towgs84=-8,160,176

namespace {

constexpr double kRadian = M_PI / 180;

class UserDefinition : public CoordSysFolder {
 protected:
  /// "SITE:1": transverse Mercator on Clarke 1866 with a three-parameter datum shift.
  static std::unique_ptr<CGeoCoordSys> Site(const QString& key = "SITE:1") {
    auto system = std::make_unique<CGeoCoordSys>();
    EXPECT_TRUE(system->InitUserDefinition(key, "Site grid"));
    system->SetProjectionParameters(3, {20, 21, 22, 29, 30}, {-117 * kRadian, 34 * kRadian, 0.9999, 1000, 2000});
    system->SetDatumParameters(11, {106, 107, 108}, {-8, 160, 176});
    system->SetEllipsoidParameters({204, 205, 206}, {6378206.4, 6356583.8, (6378206.4 - 6356583.8) / 6378206.4});
    return system;
  }

  static void ExpectSiteConversion(const QString& key = "SITE:1") {
    CGPSPosition position;
    double latitude = 34.5, longitude = -116.5, north = 0, east = 0;
    ASSERT_EQ(position.Convert("LL84", &latitude, &longitude, nullptr, key, &north, &east, nullptr, 1), 1)
        << position.GetLastMessage().toStdString();
    EXPECT_NEAR(east, 46995.2126, 0.001);
    EXPECT_NEAR(north, 57567.9114, 0.001);
    // On the central meridian the grid scale is the scale reduction.
    double scale = 0;
    ASSERT_EQ(position.GetScaleFactor(key, 2000, 1000, &scale), 1);
    EXPECT_NEAR(scale, 0.9999, 1e-6);
  }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace

TEST_F(UserDefinition, ChecksKeyNameAndDescriptionInOrder) {
  const struct {
    QString key, description;
    bool accepted;
    int textId, field;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTU:W", "x", true, 0, 0},
      {"ABCDEFGHIJKLMNOPQRSTUV:W", "x", false, 15449, 11},
      {"", "x", false, 15450, 11},
      {"SITE:1", QString(63, 'd'), true, 0, 0},
      {"SITE:1", QString(64, 'd'), false, 15451, 13},
      {"SITE", "x", false, 15452, 11},
  };
  for (const auto& c : cases) {
    CGeoCoordSys system;
    QString error;
    int field = 0;
    EXPECT_EQ(system.InitUserDefinition(c.key, c.description, &error, &field), c.accepted) << c.key.toStdString();
    if (c.accepted) {
      EXPECT_EQ(system.GetName(), c.key);
      continue;
    }
    EXPECT_EQ(field, c.field);
    const Text expected = c.textId == 15449   ? text::KeyNameTooLong
                          : c.textId == 15450 ? text::KeyNameEmpty
                          : c.textId == 15451 ? text::DescriptionTooLong
                                              : text::KeyNameNeedsColon;
    EXPECT_EQ(error, CLoadStr(expected));
  }
}

TEST_F(UserDefinition, StoresDetailFieldsInTheRecords) {
  CGeoCoordSys system;
  ASSERT_TRUE(system.InitUserDefinition("SITE:1", ""));
  EXPECT_TRUE(system.SetProjectionParameters(44, {39, 54}, {17, -1}));
  EXPECT_EQ(system.SystemRecord()->Parameter(1), 17.0);
  EXPECT_EQ(system.SystemRecord()->Parameter(2), -1.0);
  EXPECT_EQ(system.SystemRecord()->ProjectionKeyName(), "UTM");
  EXPECT_TRUE(system.SetProjectionParameters(4, {23, 33}, {0.5, -0.2}));
  EXPECT_DOUBLE_EQ(system.SystemRecord()->Parameter(1), 28.64788975654116);
  EXPECT_DOUBLE_EQ(system.SystemRecord()->At(coordsys::CsDef::kMinLatitude), -11.459155902616466);
  EXPECT_TRUE(system.SetProjectionParameters(20, {29, 30}, {5, 6}));
  EXPECT_EQ(system.SystemRecord()->At(coordsys::CsDef::kFalseEasting), 0);

  CGeoCoordSys unsupported;
  ASSERT_TRUE(unsupported.InitUserDefinition("SITE:2", ""));
  EXPECT_FALSE(unsupported.SetProjectionParameters(43, {20}, {1}));
  EXPECT_EQ(unsupported.SystemRecord()->ProjectionKeyName(), "");

  ASSERT_TRUE(system.SetDatumParameters(3, {106, 109, 112}, {1, 2, 3}));
  EXPECT_FALSE(system.SetDatumParameters(2, {106}, {9}));
  EXPECT_EQ(system.DatumRecord()->Method(), 3);
  EXPECT_EQ(system.DatumRecord()->Translation(0), 1);
  ASSERT_TRUE(system.SetDatumParameters(0, {}, {}));
  EXPECT_EQ(system.DatumRecord()->Translation(0), 0);
  EXPECT_EQ(system.DatumRecord()->Scale(), 0);
  EXPECT_EQ(system.SystemRecord()->DatumKeyName(), "");
}

TEST_F(UserDefinition, ChecksDefinitionsBeforeTheyAreStored) {
  auto site = Site();
  std::vector<int> fields;
  QStringList messages;
  EXPECT_TRUE(site->CheckDefinition(fields, messages)) << messages.join("; ").toStdString();

  CGeoCoordSys utm;
  ASSERT_TRUE(utm.InitUserDefinition("UTM:1", ""));
  utm.SetProjectionParameters(44, {39, 54}, {11, 0});
  utm.SetDatumParameters(11, {106, 107, 108}, {50000, -50000.5, 0});
  utm.SetEllipsoidParameters({204, 205}, {0.5, 0.5});
  fields.clear();
  messages.clear();
  EXPECT_FALSE(utm.CheckDefinition(fields, messages));
  EXPECT_EQ(fields.front(), 54);
  EXPECT_EQ(messages.front(), CLoadStr(text::UtmHemisphereInvalid));
  EXPECT_NE(std::find(fields.begin(), fields.end(), 107), fields.end());
  EXPECT_EQ(std::find(fields.begin(), fields.end(), 106), fields.end());
  EXPECT_NE(std::find(fields.begin(), fields.end(), 204), fields.end());
  EXPECT_EQ(std::find(fields.begin(), fields.end(), 205), fields.end());

  int field = 0;
  EXPECT_FALSE(CGeoCoordSys::GetCheckCodeField(300, field));
  EXPECT_TRUE(CGeoCoordSys::GetCheckCodeField(210, field));
  EXPECT_EQ(field, 53);
  EXPECT_TRUE(CGeoCoordSys::GetCheckCodeField(247, field));
  EXPECT_EQ(field, 54);
}

TEST_F(UserDefinition, ABackupThatCantBeWrittenIsNotTakenForSuccessAndSaysWhy) {
  auto site = Site();
  QString error;
  ASSERT_TRUE(site->SaveUserDefinition(&error)) << error.toStdString();
  CGeocsCollection list;
  ASSERT_TRUE(list.Add("site:1"));
  // A folder in the place of the backup: it can't be replaced.
  const QString backup = Mapping() + "/BackupUserCoordSys.csmap";
  ASSERT_TRUE(QDir().mkpath(backup));
  QString reason;
  EXPECT_EQ(list.ExportUserDefined(backup, &reason), -1);
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_TRUE(QFileInfo(backup).isDir());
}

TEST_F(UserDefinition, SavesExportsDeletesAndImportsAUserSystem) {
  auto site = Site();
  QString error;
  ASSERT_TRUE(site->SaveUserDefinition(&error)) << error.toStdString();
  ExpectSiteConversion();

  CGeocsCollection list;
  ASSERT_TRUE(list.Add("site:1"));
  ASSERT_TRUE(list.Add("UTM83-11"));
  const QString backup = Mapping() + "/BackupUserCoordSys.csmap";
  EXPECT_EQ(list.ExportUserDefined(backup), 1);
  const QByteArray bytes = Read(backup);
  ASSERT_EQ(bytes.size(), 1305);
  EXPECT_EQ(bytes.left(5), QByteArray::fromHex("01000000FF"));
  EXPECT_EQ(bytes.mid(5, 7), QByteArray("SITE:1\0", 7));
  EXPECT_EQ(bytes.mid(5 + 72, 6), QByteArray("TMERC\0", 6));
  EXPECT_EQ(bytes.mid(5 + 96, 4), QByteArray("UDS\0", 4));
  EXPECT_EQ(bytes.mid(5 + 728 + 338, 2), QByteArray::fromHex("0B00"));

  CGeoCoordSys handle;
  handle.SetName("SITE:1");
  ASSERT_TRUE(handle.DeleteUserDefinition(&error)) << error.toStdString();
  EXPECT_FALSE(handle.IsValid());
  EXPECT_TRUE(handle.DeleteUserDefinition()) << "a name found nowhere counts as user-defined";

  CGeocsCollection imported;
  EXPECT_EQ(imported.ImportFile(backup, false), 1);
  EXPECT_EQ(imported.IndexOf("SITE:1"), 0);
  ExpectSiteConversion();
}

TEST_F(UserDefinition, OnlyUserSystemsAreDeleted) {
  CGeoCoordSys predefined;
  predefined.SetName("UTM83-11");
  EXPECT_FALSE(predefined.DeleteUserDefinition());
  EXPECT_TRUE(predefined.IsValid());
}

TEST_F(UserDefinition, ANameTooLongForAKeyIsNoSystemAndNeverTheOneItBeginsWith) {
  const QString key = "SITE:ABCDEFGHIJKLMNOPQR";  // 23 characters, the longest key
  auto site = Site(key);
  QString error;
  ASSERT_TRUE(site->SaveUserDefinition(&error)) << error.toStdString();

  CGeoCoordSys longer;
  longer.SetName(key + "XYZ");
  EXPECT_FALSE(longer.IsValid());
  EXPECT_EQ(longer.GetProjectionCode(), -1);
  EXPECT_EQ(longer.GetDescription(), "");
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  EXPECT_EQ(longer.WriteDefinitionRecord(file), 0);
  EXPECT_TRUE(longer.DeleteUserDefinition()) << "a name found nowhere counts as user-defined";

  CGeoCoordSys stored;
  stored.SetName(key);
  EXPECT_TRUE(stored.IsValid()) << "deleting the longer name left the stored system alone";
  EXPECT_EQ(stored.GetDescription(), "Site grid");
}

TEST_F(UserDefinition, AFailedSaveLeavesTheDictionariesAsTheyWere) {
  auto& library = coordsys::CCoordSysLibrary::Instance();
  const QByteArray ellipsoids = Read(Mapping() + "/Elipsoid");
  // The system dictionary cannot be replaced, after the ellipsoid and datum dictionaries were.
  ASSERT_TRUE(QFile::remove(Mapping() + "/Coordsys"));
  ASSERT_TRUE(QDir().mkpath(Mapping() + "/Coordsys/locked"));
  auto site = Site();
  std::string error;
  EXPECT_FALSE(library.SaveUserSystem({*site->SystemRecord(), *site->DatumRecord(), *site->EllipsoidRecord()}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(Mapping() + "/Elipsoid"), ellipsoids);
  EXPECT_FALSE(library.DatumDefinition("SITE:1"));
  EXPECT_FALSE(library.Locate("SITE:1"));
}

TEST_F(UserDefinition, MissingDictionariesAreCreatedAndExistingOnesKept) {
  ASSERT_TRUE(Site()->SaveUserDefinition());
  const QByteArray systems = Read(Mapping() + "/Coordsys");
  ASSERT_TRUE(QFile::remove(Mapping() + "/Datums"));
  CGeoCoordSys handle;
  handle.SetName("SITE:1");
  EXPECT_FALSE(handle.IsValid()) << "its datum went with the file";
  EXPECT_EQ(Read(Mapping() + "/Coordsys"), systems);
  EXPECT_EQ(Read(Mapping() + "/Datums"), QByteArray::fromHex("11000D80"));
  EXPECT_TRUE(QFile::permissions(Mapping() + "/Datums") & QFileDevice::WriteOwner);
}

TEST_F(UserDefinition, ADamagedDictionaryIsReportedAndNeverRewritten) {
  ASSERT_TRUE(Site()->SaveUserDefinition());
  // The datum dictionary ends inside its record.
  QByteArray datums = Read(Mapping() + "/Datums");
  datums.chop(1);
  ASSERT_TRUE(ReplaceFileAtomically(Mapping() + "/Datums", datums));
  struct : IUserPrompt {
    QStringList told;
    void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
    bool Ask(const QString&, const QString&) override { return false; }
  } prompt;
  CGPSPosition position;
  position.SetCollaborators(&prompt, nullptr);
  EXPECT_FALSE(position.OpenDictionaries("Coordinate System"));
  EXPECT_EQ(prompt.told, QStringList{CLoadStr(text::DictionariesUnusable)});
  const QByteArray systems = Read(Mapping() + "/Coordsys");
  QString error;
  EXPECT_FALSE(Site("SITE:2")->SaveUserDefinition(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Read(Mapping() + "/Datums"), datums);
  EXPECT_EQ(Read(Mapping() + "/Coordsys"), systems);
}

TEST_F(UserDefinition, ImportSkipsDamagedRecordsAndNeverReplacesPredefinedOnes) {
  auto site = Site();
  ASSERT_TRUE(site->SaveUserDefinition());
  CGeocsCollection list;
  ASSERT_TRUE(list.Add("SITE:1"));
  const QString path = Mapping() + "/export.csmap";
  ASSERT_EQ(list.ExportUserDefined(path), 1);
  const QByteArray good = Read(path);

  // The same record under a predefined system name, then a record cut short.
  QByteArray predefined = good.mid(5, 1300);
  predefined.replace(0, 9, QByteArray("UTM83-11\0", 9));
  QByteArray file = good + predefined + good.mid(5, 700);
  ASSERT_TRUE(ReplaceFileAtomically(path, file));
  CGeoCoordSys handle;
  handle.SetName("SITE:1");
  ASSERT_TRUE(handle.DeleteUserDefinition());
  CGeocsCollection imported;
  EXPECT_EQ(imported.ImportFile(path, true), 1);
  EXPECT_EQ(imported.GetCount(), 1);
  EXPECT_FALSE(coordsys::CCoordSysLibrary::Instance().SystemDefinition("UTM83-11")->Group() == "UDS");

  // An old-layout file: no marker, 1288-byte records with the rotation origin dropped.
  ASSERT_TRUE(handle.DeleteUserDefinition());
  QByteArray old = good.left(4) + good.mid(5, 728 + 340) + QByteArray(12, '\x7f') + good.mid(5 + 728 + 364, 208);
  ASSERT_TRUE(ReplaceFileAtomically(path, old));
  EXPECT_EQ(CGeocsCollection().ImportFile(path, true), 1);
  ExpectSiteConversion();
  EXPECT_EQ(CGeocsCollection().ImportFile(Mapping() + "/none.csmap", true), -1);
}

TEST_F(UserDefinition, ImportAsksOncePerExistingSystemUntilTheBoxIsTicked) {
  for (const char* key : {"SITE:1", "SITE:2", "SITE:3"}) ASSERT_TRUE(Site(key)->SaveUserDefinition());
  CGeocsCollection list;
  ASSERT_TRUE(list.AddNames({"SITE:1", "SITE:2", "SITE:3"}, nullptr));
  const QString path = Mapping() + "/three.csmap";
  ASSERT_EQ(list.ExportUserDefined(path), 3);
  struct Script : IReplacePrompt {
    int asked = 0;
    bool AskYesNo(const QString&, const QString&, bool& checked, const QString&) override {
      checked = ++asked == 2;  // the second answer, no, goes for every later one
      return asked == 1;
    }
  } script;
  EXPECT_EQ(CGeocsCollection().ImportFile(path, false, &script), 1);
  EXPECT_EQ(script.asked, 2);
}

TEST_F(UserDefinition, TheWorkingListComparesNamesWithoutCase) {
  ASSERT_TRUE(Site()->SaveUserDefinition());
  CGeocsCollection list;
  EXPECT_TRUE(list.Add("SITE:1"));
  EXPECT_TRUE(list.Add("site:1"));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_FALSE(list.Add("NOSUCH:1"));
  QStringList failed;
  EXPECT_FALSE(list.AddNames({"UTM83-11", "NOSUCH:2"}, &failed));
  EXPECT_EQ(failed, QStringList{"NOSUCH:2"});
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_FALSE(list.RemoveAt(-1, true));
  ASSERT_TRUE(list.RemoveAt(0, true));
  EXPECT_EQ(list.RemovedNames(), QStringList{"SITE:1"});
  EXPECT_TRUE(list.Add("Site:1"));
  EXPECT_TRUE(list.RemovedNames().isEmpty());
  const QString path = Mapping() + "/none.csmap";
  CGeocsCollection predefinedOnly;
  ASSERT_TRUE(predefinedOnly.Add("UTM83-11"));
  EXPECT_EQ(predefinedOnly.ExportUserDefined(path), 0);
  EXPECT_EQ(Read(path).size(), 5);
  EXPECT_EQ(CGeocsCollection().ImportFile(path, true), 0);
  QStringList names;
  EXPECT_TRUE(CGeocsCollection::EnumUserDefined(names));
  EXPECT_EQ(names, QStringList{"SITE:1"});
}
