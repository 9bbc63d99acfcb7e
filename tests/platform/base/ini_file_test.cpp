#include "platform/base/ini_file.h"

#include "platform/base/undefined.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const char* const kSettings =
    "\xEF\xBB\xBF[VERSION]\r\n"
    "VersionNumber= 1.0.8.5\r\n"
    "\r\n"
    "[SETTINGS]\r\n"
    "DataPath=\\Storage Card\\Jobs\\\r\n"
    "; kept as written\r\n"
    "EP+Record=1\r\n"
    "T2Test(seconds)=30\r\n"
    "Model=0x80000001\r\n"
    "Scale=0.9996\r\n";

}  // namespace

TEST(IniFile, KeepsOrderKeysBackslashesAndUnknownLinesWhenRewritten) {
  IniFile ini;
  ini.Parse(kSettings);
  ini.SetItemIntValue("SETTINGS", "T2Test(seconds)", 45);
  ini.SetItemValue("DXF", "Layer", "TOPO");
  EXPECT_EQ(ini.Text(),
            "[VERSION]\nVersionNumber= 1.0.8.5\n\n"
            "[SETTINGS]\nDataPath=\\Storage Card\\Jobs\\\n; kept as written\nEP+Record=1\nT2Test(seconds)=45\n"
            "Model=0x80000001\nScale=0.9996\n\n"
            "[DXF]\nLayer=TOPO\n\n");
}

TEST(IniFile, AValueWithLineBreaksStaysOneValue) {
  IniFile ini;
  ini.SetItemValue("JOB", "Note1", "wet\r\n[FILES]\nRAW=other.raw");
  ini.SetItemValue("FILES", "RAW", "Site12.raw");
  IniFile read;
  read.Parse(ini.Text());
  EXPECT_EQ(read.GetItemValue("JOB", "Note1"), "wet  [FILES] RAW=other.raw");
  EXPECT_EQ(read.GetItemValue("FILES", "RAW"), "Site12.raw");
}

TEST(IniFile, ReadsEachTypeAndTellsAMissingKey) {
  IniFile ini;
  ini.Parse(kSettings);
  EXPECT_EQ(ini.GetItemValue("version", "versionnumber"), " 1.0.8.5");
  EXPECT_EQ(ini.GetItemBoolValue("SETTINGS", "EP+Record"), 1);
  EXPECT_EQ(ini.GetItemCodeValue("SETTINGS", "Model"), 0x80000001u);
  EXPECT_DOUBLE_EQ(ini.GetItemDblValue("SETTINGS", "Scale"), 0.9996);

  EXPECT_FALSE(ini.HasItem("SETTINGS", "Language"));
  EXPECT_EQ(ini.GetItemValue("SETTINGS", "Language"), "");
  EXPECT_EQ(ini.GetItemIntValue("SETTINGS", "Language"), 0);
  EXPECT_EQ(ini.GetItemBoolValue("SETTINGS", "Language"), -1);
  EXPECT_EQ(ini.GetItemDblValue("SETTINGS", "Language"), kUndefined);
  EXPECT_EQ(ini.GetItemDblValue("SETTINGS", "DataPath"), kUndefined) << "a text is not a number";
  EXPECT_TRUE(ini.HasGroup("DXF") == false && ini.HasGroup("settings"));
}

TEST(IniFile, RoundTripsDoublesAndCodesWithTheTopBitSet) {
  const double doubles[] = {0.1, 1.0 / 3.0, -99999999.0, 6378137.0, 1e-12, 0.9996};
  const std::uint32_t codes[] = {0x80000001u, 0xFFFFFFFFu, 0x20000002u, 0u};
  IniFile written;
  for (int i = 0; i < 6; ++i) written.SetItemDblValue("D", QString::number(i), doubles[i]);
  for (int i = 0; i < 4; ++i)
    written.SetItemValue("C", QString::number(i), QStringLiteral("0x") + QString::number(codes[i], 16).toUpper());
  written.SetItemIntValue("C", "signed", static_cast<int>(0x80000001u));
  IniFile read;
  read.Parse(written.Text());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read.GetItemDblValue("D", QString::number(i)), doubles[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read.GetItemCodeValue("C", QString::number(i)), codes[i]);
  EXPECT_EQ(read.GetItemCodeValue("C", "signed"), 0x80000001u);
}

TEST(IniFile, SavesAndLoadsAndReportsAWriteThatFails) {
  QTemporaryDir folder;
  const QString path = folder.filePath("kelvorn.ini");
  IniFile ini;
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Missing);
  ini.SetItemValue("SETTINGS", "Language", "ResGerman.qm");
  ASSERT_TRUE(ini.Save(path, FileAccess::OwnerOnly));
  EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

  IniFile reread;
  ASSERT_EQ(reread.Load(path), IniFile::LoadResult::Loaded);
  EXPECT_EQ(reread.GetItemValue("SETTINGS", "Language"), "ResGerman.qm");

  const WriteResult failed = ini.Save(folder.filePath("no such folder/kelvorn.ini"));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.error.isEmpty());
}
