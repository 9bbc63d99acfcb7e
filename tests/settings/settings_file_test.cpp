#include "settings/settings_file.h"

#include "recording_prompt.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

IniFile Parsed(const char* text) {
  IniFile file;
  file.Parse(text);
  return file;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
}

}  // namespace

TEST(SettingsFile, ReadsOlderKeysAndClampsValues) {
  AppSettings s;
  KeyMap keys;
  SettingsFile::Read(Parsed("[SETTINGS]\nDataDir=/data/jobs\nPointIDRangeMin=-5\nPointIDRangeMax=1\n"
                            "DefaultMeasureMode=3\n"
                            "[DISPLAY]\nWhiteBackground=0\nViewRes=200\n"
                            "[DEFAULTS]\nDefaultAutomap=C:\\libs\\codes.csv\nDefaultAnglePrec=0\nOcID=7\n"
                            "[STAKING]\nCutSlope=0\n"),
                     s, keys);
  EXPECT_EQ(s.dataPath, "/data/jobs/");
  EXPECT_EQ(s.pointIdRangeMin, 1);
  EXPECT_EQ(s.pointIdRangeMax, 2);
  EXPECT_EQ(s.defaultMeasureMode, 2) << "only 1 and 2 are measurement modes; another keeps the default";
  EXPECT_EQ(s.mapColour, 1) << "black background";
  EXPECT_EQ(s.viewRes, 96);
  EXPECT_EQ(s.defaultAutomap, "codes.csv");
  EXPECT_EQ(s.defaultAnglePrec, 0);
  EXPECT_EQ(s.occupied.id, "7");
  EXPECT_EQ(s.occupied.description, "") << "read always once the id is set";
  EXPECT_EQ(s.cutSlope, 1.0);
  EXPECT_FALSE(s.autoDisto) << "a missing AutoDisto reads as off";
  EXPECT_TRUE(s.turn3D);
  EXPECT_TRUE(s.roboticMode);
}

TEST(SettingsFile, KeepsCurrentValuesForUnsetKeys) {
  AppSettings s;
  s.pointIdRangeMin = 10;
  s.viewRes = 40;
  s.stationFormat = 2;
  KeyMap keys;
  SettingsFile::Read(Parsed("[SETTINGS]\nPointIDRangeMin=0\nStationFormat=0\n[DISPLAY]\nViewRes=0\n"
                            "MapColour=1\nWhiteBackground=1\n"),
                     s, keys);
  EXPECT_EQ(s.pointIdRangeMin, 10);
  EXPECT_EQ(s.viewRes, 40);
  EXPECT_EQ(s.stationFormat, 0) << "a present station format is read, 0 included";
  EXPECT_EQ(s.mapColour, 1) << "MapColour wins over the older key";
}

TEST(SettingsFile, ANumberThatIsNotFiniteOrNotWholeKeepsTheCurrentValue) {
  for (const char* stored : {"nan", "inf", "-inf", "1e999", "1.5.2", "2,5"}) {
    AppSettings s;
    s.tolerance = 0.03;
    s.cutSlope = 2;
    s.stationInterval = 20;
    s.offsetInterval = 5;
    s.heightPrism = 1.8;
    KeyMap keys;
    const QByteArray text = QByteArray("[SETTINGS]\nStationInterval=") + stored + "\nOffsetInterval=" + stored +
                            "\n[DEFAULTS]\nHeightPrism=" + stored + "\n[STAKING]\nTolerance=" + stored +
                            "\nCutSlope=" + stored + "\n";
    SettingsFile::Read(Parsed(text.constData()), s, keys);
    EXPECT_EQ(s.tolerance, 0.03) << stored;
    EXPECT_EQ(s.cutSlope, 2) << stored;
    EXPECT_EQ(s.stationInterval, 20) << stored;
    EXPECT_EQ(s.offsetInterval, 5) << stored;
    EXPECT_EQ(s.heightPrism, 1.8) << stored;
  }
}

TEST(SettingsFile, ADefaultUnitCodeNoProjectIsKeptInLeavesTheDefaultUnit) {
  const struct {
    const char* stored;
    int length, angle;
  } cases[] = {{"DefaultLengthUnit=99\nDefaultAngleUnit=99\n", 2, 12},
               {"DefaultLengthUnit=0\nDefaultAngleUnit=x\n", 2, 12},
               {"DefaultLengthUnit=8\nDefaultAngleUnit=4\n", 2, 12},
               {"DefaultLengthUnit=4\nDefaultAngleUnit=11\n", 4, 11}};
  for (const auto& c : cases) {
    AppSettings s;
    s.defaultLengthUnit = 2;
    s.defaultAngleUnit = 12;
    KeyMap keys;
    SettingsFile::Read(Parsed((QByteArray("[DEFAULTS]\n") + c.stored).constData()), s, keys);
    EXPECT_EQ(s.defaultLengthUnit, c.length) << c.stored;
    EXPECT_EQ(s.defaultAngleUnit, c.angle) << c.stored;
  }
}

TEST(SettingsFile, TheStakeListOrdersExcludeEachOtherAndBothOffIsKept) {
  const struct {
    const char* keys;
    bool byId, byPath;
  } cases[] = {
      {"", true, false},
      {"SortStakeListById=1\nSortStakeListByPath=1\n", false, true},
      {"SortStakeListById=0\nSortStakeListByPath=0\n", false, false},
      {"SortStakeListById=0\n", false, false},
      {"SortStakeListByPath=1\n", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    AppSettings s;
    KeyMap keys;
    SettingsFile::Read(Parsed((QByteArray("[STAKING]\n") + c.keys).constData()), s, keys);
    EXPECT_EQ(s.sortStakeListById, c.byId);
    EXPECT_EQ(s.sortStakeListByPath, c.byPath);
  }
}

TEST(SettingsFile, ReadsTheCoordinateSystemListAndSkipsGaps) {
  AppSettings s;
  KeyMap keys;
  SettingsFile::Read(Parsed("[COORDSYSLIST]\nCSListCount=3\nCSList00=UTM83-10\nCSList01=\nCSList02=LL84\n"), s, keys);
  EXPECT_EQ(s.coordSysList, (QStringList{"UTM83-10", "LL84"}));
  AppSettings damaged;
  SettingsFile::Read(Parsed("[COORDSYSLIST]\nCSListCount=2147483647\nCSList00=UTM83-10\nCSList01=LL84\n"), damaged,
                     keys);
  EXPECT_EQ(damaged.coordSysList, (QStringList{"UTM83-10", "LL84"})) << "a damaged count reads the names there are";
  AppSettings none;
  SettingsFile::Read(Parsed("[SETTINGS]\n"), none, keys);
  EXPECT_EQ(none.coordSysList, QStringList{"UTM83-11"});
}

TEST(SettingsFile, ShortcutsReadTheLastTwoHexDigits) {
  AppSettings s;
  KeyMap keys;
  SettingsFile::Read(Parsed("[SHORTCUTS]\nShortcutsDisable=0\nUserButton=0\nMeasPnt=0x0D\nSideshot=0x1\n"
                            "TempObs=0x49\nCoordDB=\n"),
                     s, keys);
  EXPECT_FALSE(keys.disabled);
  EXPECT_EQ(keys.userButton, KeyMapAction::CoordDB) << "0 keeps the user button";
  EXPECT_EQ(keys.Table()[0].vkey, 13);
  EXPECT_EQ(keys.Table()[2].vkey, 74) << "0x1 is no code: the default J stays";
  EXPECT_EQ(keys.Table()[3].vkey, 0x49);
  EXPECT_EQ(keys.Table()[22].vkey, 80);
}

TEST(SettingsFile, SaveAndLoadGiveBackEveryValueAndKeepForeignSections) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  WriteAll(path, "[T2PROFILE_1]\nModel=0x80000001\n[SETTINGS]\nUnknownKey=kept\n");
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  ASSERT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Loaded);
  s.fillSlope = 2.5;
  s.currentForesightIndex = 4;
  s.currentBacksightIndex = 6;
  s.dataPath = "/data/";
  s.coordSysList = {"A", "B"};
  EXPECT_EQ(s.rawCipherKey, "Marigold") << "the raw file's key until the file says otherwise";
  s.rawCipherKey = "Other key";
  s.epRecord = false;
  keys.disabled = false;
  keys.SetKey(22, 0x74);
  ASSERT_TRUE(file.Save(s, keys, " 1.0.8.5"));

  const QByteArray text = ReadAll(path);
  EXPECT_TRUE(text.contains("CoordDB=0x74\n"));
  EXPECT_TRUE(text.contains("VersionNumber= 1.0.8.5\n"));
  EXPECT_TRUE(text.contains("[T2PROFILE_1]\nModel=0x80000001\n"));
  EXPECT_TRUE(text.contains("UnknownKey=kept\n"));
  EXPECT_TRUE(text.contains("T2Test(seconds)=-1"));
  EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), 0);

  AppSettings back;
  KeyMap backKeys;
  SettingsFile again(path, prompt);
  ASSERT_EQ(again.Load(back, backKeys), SettingsFile::LoadResult::Loaded);
  EXPECT_EQ(back.fillSlope, 2.5);
  EXPECT_EQ(back.currentForesightIndex, 4);
  EXPECT_EQ(back.currentBacksightIndex, 6);
  EXPECT_EQ(back.dataPath, "/data/");
  EXPECT_EQ(back.coordSysList, (QStringList{"A", "B"}));
  EXPECT_EQ(back.rawCipherKey, "Other key");
  EXPECT_FALSE(back.epRecord);
  EXPECT_EQ(back.storedVersion, " 1.0.8.5");
  EXPECT_FALSE(backKeys.disabled);
  EXPECT_EQ(backKeys.ActionForKey(0x74), KeyMapAction::CoordDB);
  EXPECT_TRUE(prompt.told.isEmpty());
}

TEST(SettingsFile, CreatesAMissingFileFromTheCurrentValues) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  EXPECT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Created);
  EXPECT_TRUE(ReadAll(path).contains("MeasPnt=0x0D\n"));
}

TEST(SettingsFile, AnUnreadableFileIsReportedAndNeverReplaced) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  WriteAll(path, "[SETTINGS]\nDataPath=/precious/\n");
  QFile::setPermissions(path, QFile::WriteOwner);
  if (QFile(path).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights that read any file";
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  EXPECT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Unreadable);
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_FALSE(file.Save(s, keys, " 1.0.8.5"));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(ReadAll(path), "[SETTINGS]\nDataPath=/precious/\n");
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileAndTellsTheUser) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("locked");
  QDir().mkpath(folder);
  const QString path = folder + "/kelvorn.ini";
  WriteAll(path, "[SETTINGS]\nDataPath=/precious/\n");
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  ASSERT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Loaded);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  const bool saved = file.Save(s, keys, " 1.0.8.5");
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (saved) GTEST_SKIP() << "running with rights that write any folder";
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(ReadAll(path), "[SETTINGS]\nDataPath=/precious/\n");
}

TEST(SettingsFile, LanguageLinesAreReadBeforeTheSettings) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  WriteAll(path, "[SETTINGS]\r\nLanguage=/opt/ResDeutsch.qm\r\nCheckLanguageVersion=NO\r\n");
  const LanguageLines lines = ReadLanguageLines(path);
  EXPECT_EQ(lines.language, "/opt/ResDeutsch.qm");
  EXPECT_FALSE(lines.checkVersion);
  EXPECT_TRUE(ReadLanguageLines(dir.filePath("missing.ini")).checkVersion);
}

TEST(SettingsFile, AnythingButAFileInItsPlaceIsReportedAndLeftAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  QDir().mkpath(path + "/inside");
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  EXPECT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Unreadable);
  EXPECT_TRUE(file.SavesRefused());
  EXPECT_FALSE(file.Save(s, keys, " 1.0.8.5"));
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(QFileInfo(path + "/inside").isDir());

  RecordingPrompt createPrompt;
  SettingsFile nowhere(dir.filePath("kelvorn.ini/inside"), createPrompt);
  EXPECT_EQ(nowhere.Load(s, keys), SettingsFile::LoadResult::Unreadable);
  SettingsFile cannotCreate(dir.filePath("missing/kelvorn.ini"), createPrompt);
  QFile blocker(dir.filePath("missing"));
  blocker.open(QIODevice::WriteOnly);
  blocker.close();
  EXPECT_EQ(cannotCreate.Load(s, keys), SettingsFile::LoadResult::NotCreated);
  EXPECT_EQ(createPrompt.told.size(), 2) << "both failures reach the user";
}

TEST(SettingsFile, SettingsTheFileHoldsAlreadyAreNotWrittenAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  RecordingPrompt prompt;
  AppSettings s;
  KeyMap keys;
  SettingsFile file(path, prompt);
  ASSERT_EQ(file.Load(s, keys), SettingsFile::LoadResult::Created);
  ASSERT_TRUE(file.Save(s, keys, " 1.0.8.5"));
  // A file dated long ago keeps its date as long as it is not written.
  const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
  const auto dateOld = [&] {
    QFile stamp(path);
    stamp.open(QIODevice::ReadWrite);
    stamp.setFileTime(old, QFileDevice::FileModificationTime);
  };
  dateOld();
  ASSERT_TRUE(file.Save(s, keys, " 1.0.8.5"));
  EXPECT_EQ(QFileInfo(path).lastModified(), old) << "nothing changed";
  s.dataPath = "/media/card/Projects/";
  ASSERT_TRUE(file.Save(s, keys, " 1.0.8.5"));
  EXPECT_NE(QFileInfo(path).lastModified(), old);
  EXPECT_TRUE(ReadAll(path).contains("DataPath=/media/card/Projects/"));
  QFile::remove(path);
  ASSERT_TRUE(file.Save(s, keys, " 1.0.8.5"));
  EXPECT_TRUE(QFileInfo::exists(path)) << "a file that has gone is written again";
  EXPECT_TRUE(prompt.told.empty());
}
