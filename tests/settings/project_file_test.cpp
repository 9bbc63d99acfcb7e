#include "settings/project_file.h"

#include "recording_prompt.h"

#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ProjectFileTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir(dir.path()).mkdir("Site12");
    paths = ProjectPaths::FromFolder(dir.filePath("Site12"));
  }
  void WriteProjectFile(const QByteArray& text) {
    QFile file(paths.File(".ini"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
  }
  QByteArray ProjectFileText() {
    QFile file(paths.File(".ini"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }

  QTemporaryDir dir;
  ProjectPaths paths;
  RecordingPrompt prompt;
};

}  // namespace

TEST_F(ProjectFileTest, FolderRootAndNameWithOrWithoutTrailingSeparator) {
  for (const QString& path : {QString("/media/card/Jobs/Site12"), QString("/media/card/Jobs/Site12/")}) {
    const ProjectPaths p = ProjectPaths::FromFolder(path);
    EXPECT_EQ(p.folder, "/media/card/Jobs/Site12/");
    EXPECT_EQ(p.root, "/media/card/Jobs/");
    EXPECT_EQ(p.name, "Site12");
    EXPECT_EQ(p.File(".ini"), "/media/card/Jobs/Site12/Site12.ini");
  }
}

TEST_F(ProjectFileTest, OlderFileOpensInUsFeetWithTheRawFileInTheProjectFolder) {
  WriteProjectFile("[FILES]\r\nUnits=USFEET\r\nRAW=D:\\Other\\old.raw\r\nRAWEncrypt=0\r\nFCF=C:\\libs\\codes.csv\r\n");
  const auto values = ProjectFile(paths, prompt).ReadValues("/data/");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->lengthUnit, 4);
  EXPECT_EQ(values->rawFile, paths.folder + "old.raw");
  EXPECT_EQ(values->rawEncrypt, 3);
  EXPECT_EQ(values->fcfFile, "/data/codes.csv");
  EXPECT_FALSE(values->angleUnit);
}

TEST_F(ProjectFileTest, StoredNamesCannotReachOutsideTheirFolderNorNameAnotherOfTheProjectsFiles) {
  const struct {
    const char* raw;
    const char* expected;
  } cases[] = {{"../../etc/old.raw", "old.raw"},
               {"../../etc/passwd", "Site12.raw"},
               {"..", "Site12.raw"},
               {"sub/..", "Site12.raw"},
               {"", "Site12.raw"},
               {"Site12.dbf", "Site12.raw"},
               {"Site12.ini", "Site12.raw"},
               {"aerial.jpg", "Site12.raw"},
               {"Site12.RAW", "Site12.RAW"},
               {"raw", "Site12.raw"}};
  for (const auto& [raw, expected] : cases) {
    WriteProjectFile(QByteArray("[FILES]\nRAW=") + raw + "\n");
    const auto values = ProjectFile(paths, prompt).ReadValues("/data/");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->rawFile, paths.folder + expected) << raw;
  }
}

TEST_F(ProjectFileTest, StoredNamesFindTheirFilesInAnyLetterCase) {
  QDir(dir.path()).mkdir("data");
  for (const QString& path : {paths.folder + "Site12.raw", dir.filePath("data/Codes.csv")}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  WriteProjectFile("[FILES]\nRAW=D:\\Jobs\\SITE12.RAW\nFCF=C:\\libs\\CODES.CSV\n");
  const auto values = ProjectFile(paths, prompt).ReadValues(dir.filePath("data") + "/");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->rawFile, paths.folder + "Site12.raw");
  EXPECT_EQ(values->fcfFile, dir.filePath("data/Codes.csv"));
}

TEST_F(ProjectFileTest, UnitsJobAndGridOfTheSettingsSection) {
  WriteProjectFile("[FILES]\nUnits=USFEET\n[JOB]\nCrewMembers=" + QByteArray(70, 'x') +
                   "\nNote2=late\n[SETTINGS]\nLengthUnit=1\nLengthPrec=0\nAngleUnit=\n"
                   "GridHorzOriginX=500\nGridHorzOriginY=-99999999\n");
  const auto values = ProjectFile(paths, prompt).ReadValues("/data/");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->lengthUnit, 1) << "LengthUnit overrides Units";
  EXPECT_EQ(values->lengthPrecision, 0);
  EXPECT_FALSE(values->angleUnit);
  EXPECT_EQ(values->job[0].size(), kJobFieldLength);
  EXPECT_EQ(values->job[7], "late");
  EXPECT_EQ(values->grid.originX, 500);
  EXPECT_EQ(values->grid.originY, -99999999.0);
  EXPECT_EQ(values->rawEncrypt, 1);
}

TEST_F(ProjectFileTest, AUnitCodeNoProjectIsKeptInLeavesTheUnitAsItStands) {
  const struct {
    const char* settings;
    std::optional<int> length, angle;
  } cases[] = {{"LengthUnit=99\nAngleUnit=99\n", std::nullopt, std::nullopt},
               {"LengthUnit=x\nAngleUnit=0\n", std::nullopt, std::nullopt},
               {"LengthUnit=6\nAngleUnit=1\n", std::nullopt, std::nullopt},
               {"LengthUnit=5\nAngleUnit=12\n", 5, 12},
               {"LengthUnit=1\nAngleUnit=6\n", 1, 6}};
  for (const auto& c : cases) {
    WriteProjectFile(QByteArray("[FILES]\nUnits=USFEET\n[SETTINGS]\n") + c.settings);
    const auto values = ProjectFile(paths, prompt).ReadValues("/data/");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->lengthUnit, c.length ? c.length : 4) << c.settings << " keeps the older key's unit";
    EXPECT_EQ(values->angleUnit, c.angle) << c.settings;
  }
}

TEST_F(ProjectFileTest, LayersFromAnySlotAndSurfacesInAnyLetterCase) {
  WriteProjectFile(
      "[FILES]\nLandXML=design.xml\nDXF=/maps/site.dxf\n[LAYERS]\nFile07=ground.TWB\nConf07=1,a\n"
      "File49=photo.tif\nConf49=1\n");
  const auto layers = ProjectFile(paths, prompt).ReadLayers();
  ASSERT_TRUE(layers);
  ASSERT_EQ(layers->size(), 4u);
  EXPECT_EQ((*layers)[0].file, paths.folder + "design.xml");
  EXPECT_EQ((*layers)[1].file, "/maps/site.dxf");
  EXPECT_EQ((*layers)[2].file, paths.folder + "ground.TWB");
  EXPECT_TRUE((*layers)[2].surface);
  EXPECT_FALSE((*layers)[3].surface);
  EXPECT_EQ((*layers)[3].configuration, "1");
}

TEST_F(ProjectFileTest, RelativeLayerPathsLieBelowTheProjectFolderAndTheDatabaseEntryStaysAKey) {
  WriteProjectFile(
      "[FILES]\nDXF=maps\\site.dxf\n[LAYERS]\nFile00=Database\nConf00=1\nFile01=plans/lot.xml\n"
      "File02=C:\\survey\\photo.jpg\nFile03=/maps/old.dxf\n");
  const auto layers = ProjectFile(paths, prompt).ReadLayers();
  ASSERT_TRUE(layers);
  std::vector<QString> files;
  for (const ProjectLayer& layer : *layers) files.push_back(layer.file);
  EXPECT_EQ(files, (std::vector<QString>{paths.folder + "maps/site.dxf", "Database", paths.folder + "plans/lot.xml",
                                         "C:\\survey\\photo.jpg", "/maps/old.dxf"}));
  EXPECT_EQ((*layers)[1].configuration, "1");
}

TEST_F(ProjectFileTest, ReadFailuresTellTheUser) {
  EXPECT_FALSE(ProjectFile(paths, prompt).ReadValues("/data/"));
  EXPECT_EQ(ProjectFile(paths, prompt).LastError(), ProjectReadError::None);
  WriteProjectFile("[JOB]\nNote1=x\n");
  ProjectFile noFiles(paths, prompt);
  EXPECT_FALSE(noFiles.ReadValues("/data/"));
  EXPECT_EQ(noFiles.LastError(), ProjectReadError::FileUnreadable);
  ProjectFile gone(ProjectPaths::FromFolder(dir.filePath("Gone")), prompt);
  EXPECT_FALSE(gone.ReadLayers());
  EXPECT_EQ(gone.LastError(), ProjectReadError::FolderMissing);
  EXPECT_EQ(prompt.told.size(), 3);
}

TEST_F(ProjectFileTest, WritingDropsReadOnlyKeysAndKeepsOtherSections) {
  WriteProjectFile("[FILES]\nUnits=USFEET\nLXML=a.xml\nDXF=b.dxf\n[EXTRA]\nKeep=1\n[LAYERS]\nFile30=old.tif\n");
  ProjectFileContents c;
  c.fcfFile = "/data/default.csv";
  c.rawFile = paths.folder + "Site12.raw";
  c.lengthUnit = 4;
  c.layers = {{paths.folder + "photo.tif", "1", false}, {"/maps/site.dxf", "1,0", false}};
  ASSERT_TRUE(ProjectFile(paths, prompt).Write(c));
  IniFile written;
  ASSERT_EQ(written.Load(paths.File(".ini")), IniFile::LoadResult::Loaded);
  for (const char* key : {"Units", "LXML", "LandXML", "DXF"}) EXPECT_FALSE(written.HasItem("FILES", key)) << key;
  EXPECT_EQ(written.GetItemValue("FILES", "ProjectType"), "QV2004");
  EXPECT_EQ(written.GetItemValue("FILES", "RAW"), "Site12.raw");
  EXPECT_EQ(written.GetItemIntValue("FILES", "RAWEncrypt"), 1);
  EXPECT_EQ(written.GetItemIntValue("SETTINGS", "LengthUnit"), 4);
  EXPECT_FALSE(written.HasItem("SETTINGS", "GridHorzOriginX")) << "no grid, no grid keys";
  EXPECT_FALSE(written.HasGroup("JOB")) << "no survey state, no job section";
  EXPECT_EQ(written.GetItemValue("LAYERS", "File00"), "photo.tif");
  EXPECT_EQ(written.GetItemValue("LAYERS", "File01"), "/maps/site.dxf");
  EXPECT_FALSE(written.HasItem("LAYERS", "File30"));
  EXPECT_EQ(written.GetItemValue("EXTRA", "Keep"), "1");
}

TEST_F(ProjectFileTest, AFailedWriteKeepsTheOldFile) {
  WriteProjectFile("[FILES]\nRAW=Site12.raw\n");
  QFile::setPermissions(paths.folder, QFile::ReadOwner | QFile::ExeOwner);
  const bool written = ProjectFile(paths, prompt).Write({});
  QFile::setPermissions(paths.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (written) GTEST_SKIP() << "running with rights that write any folder";
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(ProjectFileText(), "[FILES]\nRAW=Site12.raw\n");
  EXPECT_TRUE(ProjectFile(ProjectPaths{}, prompt).Write({})) << "no project: nothing to write";
}

TEST_F(ProjectFileTest, AProjectFileThatCannotBeReadIsNotReplaced) {
  QDir().mkpath(paths.File(".ini") + "/inside");
  EXPECT_FALSE(ProjectFile(paths, prompt).Write({}));
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(QFileInfo(paths.File(".ini") + "/inside").isDir());
}
