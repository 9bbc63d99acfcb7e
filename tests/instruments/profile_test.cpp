#include "instruments/port_map.h"
#include "instruments/t2.h"

#include "platform/base/ini_file.h"
#include "platform/base/undefined.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SlotPresent : public IExpansionSlot {
 public:
  bool IsAvailable() const override { return available; }
  int GetUartState() const override { return uart; }
  bool SetUartState(int on) override { return switchable && (uart = on, true); }
  bool available = true;
  int uart = 0;
  bool switchable = true;
};

TEST(Radio, EffectiveConnectionFallsBackToPlain) {
  SlotPresent slot;
  CRadio radio;
  radio.SetConnection(12);
  EXPECT_EQ(radio.StoredConnection(), 1);
  radio.SetConnection(0);
  EXPECT_EQ(radio.GetConnection(0x10001, &slot), 9);
  EXPECT_EQ(radio.StoredConnection(), 0);
  EXPECT_EQ(radio.GetConnection(0x20001, &slot), 1);
  EXPECT_EQ(radio.StoredConnection(), 0);
  EXPECT_EQ(radio.GetConnection(0x10001, nullptr), 1);
  EXPECT_EQ(radio.StoredConnection(), 1);
  radio.SetConnection(8);
  EXPECT_EQ(radio.GetConnection(0x10001, &slot), 1);
  EXPECT_EQ(radio.StoredConnection(), 1);
  radio.SetConnection(9);
  QString message;
  EXPECT_EQ(radio.CheckExpansionUart(0x10001, &slot, message), 1);
  slot.uart = 0;
  slot.switchable = false;
  EXPECT_EQ(radio.CheckExpansionUart(0x10001, &slot, message), 0);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(radio.GetConnection(0x10001, nullptr), 1);
}

TEST(Profile, SettersRepairAndCopyKeepsTheEdmMode) {
  CProfileT2 profile;
  const struct { int stored, read; } divisions[] = {{45, 30}, {20, 20}, {60, 60}};
  for (auto [stored, read] : divisions) {
    profile.LevelSecDiv = stored;
    EXPECT_EQ(profile.GetLevelSecDiv(), read);
  }
  const struct { double set, read; } tolerances[] = {{0.5, 6}, {7, 6}, {3, 3}, {2.5, 6}};
  for (auto [set, read] : tolerances) {
    profile.SetLevelTolerance(set);
    EXPECT_EQ(profile.GetLevelTolerance(), read) << set;
  }
  CProfileT2 other;
  other.edmModeIndex = 4;
  profile.edmModeIndex = 2;
  profile.name = "Site";
  other = profile;
  EXPECT_EQ(other.name, "Site");
  EXPECT_EQ(other.edmModeIndex, 4);
}

TEST(Profile, ReadsOverNewValuesSoMissingKeysKeepThem) {
  IniFile ini;
  ini.Parse(
      "[VERSION]\nVersionNumber=\n[TOTALSTATION01]\nProfile=Old\nMake&Model=65552\nPort=3\nBaud=4800\n"
      "RadioConnection=12\nTargetHeightRL_Mode=5\nTargetHeightRL_A=-99999999.0\nLevelTolerance=3\n");
  CProfileT2 profile;
  profile.Read(ini, "TOTALSTATION01", true);
  EXPECT_EQ(profile.name, "Old");
  EXPECT_EQ(profile.modelCode, 0x10008u);
  EXPECT_EQ(profile.instrumentPort.Port, 3);
  EXPECT_EQ(profile.instrumentPort.Baud, 4800);
  EXPECT_EQ(profile.radio.StoredConnection(), 1);
  EXPECT_EQ(profile.targetHeights.GetMode(), 0);
  EXPECT_EQ(profile.targetHeights.GetHeight(1), 0.1);
  EXPECT_EQ(profile.LevelTolerance, 3);
  // Keys that are missing keep the new-profile values.
  EXPECT_EQ(profile.EDMDistMax, 10000.0);
  EXPECT_EQ(profile.PrismOffsetFS, 0.0);
  EXPECT_EQ(profile.PrismOffsetApply, 1);
  EXPECT_EQ(profile.ToleranceDistance, 0.01);
}

TEST(T2Profiles, EmptyListIsFilledAtSaveAndReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  IniFile ini;
  ini.Parse("[INSTRUMENT]\nType=2\n");
  ASSERT_TRUE(ini.Save(path));
  T2 driver;
  driver.ReadProfiles(path);
  EXPECT_TRUE(driver.Profiles().empty());
  driver.WriteProfiles(ini);
  ASSERT_EQ(driver.Profiles().size(), 2u);
  EXPECT_EQ(ini.GetItemValue("TOTALSTATION01", "Profile"), "Sample");
  EXPECT_EQ(ini.GetItemValue("TOTALSTATION02", "Profile"), "3D Disto");
  EXPECT_EQ(ini.GetItemIntValue("TOTALSTATION02", "Port1Port"), 70);
  EXPECT_EQ(ini.GetItemIntValue("INSTRUMENT", "DistoProfile"), 2);
  const QStringList keys = ini.Keys("TOTALSTATION01");
  EXPECT_EQ(keys.first(), "Profile");
  EXPECT_EQ(keys.last(), "CurrentBacksightIndex");
  EXPECT_EQ(keys.indexOf("Port2BluetoothPIN"), 18);

  ini.SetItemValue("VERSION", "VersionNumber", "1");
  ini.SetItemDblValue("TOTALSTATION01", "TargetHeightTemp", 1.5);
  ASSERT_TRUE(ini.Save(path, FileAccess::OwnerOnly));
  T2 reader;
  reader.ReadProfiles(path);
  ASSERT_EQ(reader.Profiles().size(), 2u);
  EXPECT_EQ(reader.CurrentProfile().name, "Sample");
  EXPECT_EQ(reader.Profiles()[0]->TargetHeightTemp, 1.5);
  EXPECT_EQ(reader.Profiles()[1]->modelCode, 0x20000001u);
}

TEST(T2Profiles, ThePortMapOfTheSameFileTellsWhichDeviceAPortNumberIs) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kelvorn.ini");
  IniFile ini;
  ini.Parse("[INSTRUMENT]\nType=2\n[PORTS]\nCOM7=/dev/pts/17\n");
  ASSERT_TRUE(ini.Save(path));
  T2 driver;
  driver.ReadProfiles(path);
  EXPECT_EQ(PortMap::Shared().DevicePath(7), "/dev/pts/17");
  PortMap::Shared().Set(7, {});
}

TEST(T2Profiles, StoringGoesBackToTheEntryItCameFrom) {
  T2 driver;
  driver.CreateProfile("Station", 0);
  driver.CreateProfile("Laser", 1);
  driver.CreateProfile("Second", 0);
  ASSERT_EQ(driver.SelectProfile(0), 1);
  // Changing the model to a laser meter must not overwrite the laser profile.
  driver.CurrentProfile().modelCode = 0x20000002;
  driver.CurrentProfile().name = "Station now laser";
  driver.StoreCurrentProfile();
  EXPECT_EQ(driver.Profiles()[0]->name, "Station now laser");
  EXPECT_EQ(driver.Profiles()[1]->name, "Laser");
  EXPECT_EQ(driver.LaserMeterProfileIndex(), 0);
  struct List : IProfileList {
    void Clear() override { items.clear(); }
    void AddItem(const QString& name, int index) override { items.emplace_back(name, index); }
    void SelectByData(int index) override { selected = index; }
    std::vector<std::pair<QString, int>> items{{"left over", 9}};
    int selected = -1;
  } list;
  driver.FillProfileList(list, kKindTotalStation);
  EXPECT_EQ(list.items, (std::vector<std::pair<QString, int>>{{"Second", 2}}));
  EXPECT_EQ(list.selected, 2);
  driver.FillProfileList(list, kKindLaserMeter);
  EXPECT_EQ(list.items, (std::vector<std::pair<QString, int>>{{"Station now laser", 0}, {"Laser", 1}}));
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(driver.SelectProfile(7), 0);
}

}  // namespace
