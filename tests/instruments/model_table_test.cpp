#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ModelTable, HoldsTheFortyOneRecordsInOrderWithTheirFamilies) {
  const auto table = ModelTable();
  ASSERT_EQ(table.size(), 41u);
  EXPECT_EQ(table[0].name, "Manual");
  EXPECT_EQ(table[6].code, 0x10001u);
  EXPECT_EQ(table[40].code, 0x40000001u);
  int families[19] = {};
  for (const structT2Model& model : table) {
    ++families[int(FamilyOf(model.code))];
    EXPECT_EQ(FindModelIndex(model.code), &model - table.data());
  }
  EXPECT_EQ(families[int(T2Family::None)], 2);  // the manual instrument and the unsupported code
  for (int f = 1; f < 19; ++f) EXPECT_GT(families[f], 0) << f;
  EXPECT_EQ(FindModelIndex(0x20000001), -1);
}

TEST(ModelTable, CommandTextsAreByteExact) {
  const auto table = ModelTable();
  EXPECT_EQ(table[6].cmdInit.Bytes(), "%R1Q,111,111:1\r\n%R1Q,0,0:\r\n%R1Q,2024,2024:0\r\n");
  EXPECT_EQ(table[6].commandSeparator, '\n');
  EXPECT_EQ(table[1].replyTerminators, "\r\x06\x15");
  EXPECT_EQ(table[26].cmdInit.Bytes(), QByteArray("\x01"
                                                  "CT\x02?BAT\x03R\x04\r\n"));
  EXPECT_EQ(table[27].cmdAfterMeasure.Bytes(), QByteArray("\x01"
                                                          "CT\x02$DOF\x03"
                                                          "9\x04\r\n"));
  // One NUL byte, a run-time slot, and a measure slot awaited by its text alone.
  EXPECT_EQ(table[2].cmdInit.Bytes(), QByteArray(1, '\0'));
  EXPECT_EQ(table[6].cmdTurn.length, -1);
  EXPECT_EQ(table[27].cmdMeasure.length, -1);
  EXPECT_EQ(table[27].cmdMeasure.text, "DISTANCE");
  EXPECT_EQ(table[32].edmModes[0].command.length, 13);
  EXPECT_EQ(table[35].edmModes[3].command.length, -1);
  EXPECT_EQ(table[35].edmModes[3].command.text, "/Do 0,0\r\nXd\r\nEf\r\n");
  EXPECT_EQ(table[35].edmModes[10].longName, "No Prism - Coarse");
  EXPECT_EQ(table[28].parity, 1u);
  EXPECT_EQ(table[28].stopBits, 2u);
  EXPECT_EQ(table[19].measureDelaySeconds, 3.5);
  EXPECT_EQ(table[21].searchOptions, 5152);
}

TEST(T2Model, SelectionAndCapabilities) {
  T2 driver;
  EXPECT_EQ(driver.CanReadLevel(), 0);
  EXPECT_EQ(driver.SelectModel(0x20000001, 1), 0);
  EXPECT_EQ(driver.SelectModel(0x80000000, 0), 1);
  // The unsupported code answers 0 even where its record has commands.
  EXPECT_EQ(driver.Model().cmdAngles.length, 11);
  EXPECT_EQ(driver.CanSetAngle(), 0);
  EXPECT_EQ(driver.HasInfoCommand(), 0);

  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  EXPECT_EQ(driver.GetModelCode(), 0x10001u);
  EXPECT_EQ(driver.CurrentProfile().search.mode, 64);
  EXPECT_EQ(driver.CurrentProfile().instrumentPort.Port, -1);
  EXPECT_TRUE(driver.CanSearch() && driver.HasAtr() && driver.IsMotorised() && driver.CanTrack());
  EXPECT_EQ(driver.GetMeasureTimeout(), 10);
  EXPECT_EQ(driver.GetLaserPlummetMaximum(), 100);
  EXPECT_EQ(driver.HasSearchOption(64 | 32), 1);
  EXPECT_EQ(driver.HasSearchOption(1), 0);
  EXPECT_EQ(driver.GetEdmModeName(4), "IR Tracking");
  EXPECT_EQ(driver.IsStreamingEdmMode(4), 1);
  EXPECT_EQ(driver.GetEdmModeName(15), "");
  EXPECT_EQ(driver.GetTargetFamily(), 1);
  EXPECT_EQ(driver.CanAutoLocate(0), 1);
  EXPECT_EQ(driver.CanAutoLocate(1), 0);
  EXPECT_EQ(driver.ShowsLevelInObservationBar(), 1);
  driver.SetEmulator(true);  // no port: the tracking command goes nowhere
  Clock::SetSpeed(1000);
  driver.SetTracking(1, 1, nullptr);
  Clock::SetSpeed(1);
  EXPECT_EQ(driver.ShowsLevelInObservationBar(), 0);

  ASSERT_EQ(driver.SelectModel(0x40008, 0), 1);
  EXPECT_EQ(driver.GetEdmModeName(2), "");  // stored but absent
  EXPECT_EQ(driver.SetGuideLightLevel(1), 0);
  EXPECT_EQ(driver.SetGuideLightLevel(3), 1);

  driver.SetInstrumentKind(kKindManual);
  EXPECT_EQ(driver.SelectModel(0x12345, 0), 1);
  EXPECT_EQ(driver.Model().name, "Manual");
}

TEST(T2Model, OnlyTheGeoComModelsHaveReturnCodeTextsAndTheLaserPlummetRange) {
  // The seven GeoCom codes by value, so that a change to the family table shows here.
  const std::set<std::uint32_t> geoCom = {0x10001, 0x10008, 0x10010, 0x10020, 0x10040, 0x10000001, 0x10000002};
  int seen = 0;
  for (const structT2Model& model : ModelTable()) {
    const bool isGeoCom = geoCom.count(model.code) == 1;
    seen += isGeoCom;
    QString text;
    EXPECT_EQ(T2::GetStatusDetailText(model.code, 8704, text), isGeoCom ? 1 : 0) << std::hex << model.code;
    if (!isGeoCom && model.code != 0x100002) {
      EXPECT_EQ(T2::GetStatusDetailText(model.code, 1, text), 0) << std::hex << model.code;
    }
    T2 driver;
    ASSERT_EQ(driver.SelectModel(model.code, 0), 1) << std::hex << model.code;
    EXPECT_EQ(driver.GetLaserPlummetMaximum(), isGeoCom ? 100 : -1) << std::hex << model.code;
  }
  EXPECT_EQ(seen, 7);
  // The reasons of the one model that reports them, and none past the fourth.
  QString text;
  for (int reason = 1; reason <= 4; ++reason) EXPECT_EQ(T2::GetStatusDetailText(0x100002, reason, text), 1) << reason;
  EXPECT_EQ(text, CLoadStr(text::Reason4));
  EXPECT_EQ(T2::GetStatusDetailText(0x100002, 5, text), 0);
  EXPECT_EQ(T2::GetStatusDetailText(0x100002, 8704, text), 0);
}

TEST(T2Model, MakesAndModelWalk) {
  EXPECT_EQ(T2::GetNextModelCode(0x10001), 0x10002u);
  EXPECT_EQ(T2::GetNextModelCode(0x10040), 0xFFFFFFFFu);
  EXPECT_EQ(T2::GetNextModelCode(0x40000000), 0x40000001u);
  EXPECT_EQ(T2::GetMakeName(0x10001), "");
  EXPECT_EQ(T2::GetMakeName(0x40000000), "Merrox");
  // Every make that has models carries a name a user can tell from the others, never a bare code.
  QStringList names;
  for (std::uint32_t make = 0x10000; make != 0x80000000u; make <<= 1) {
    if (T2::GetNextModelCode(make) >> 16 != make >> 16) continue;
    const QString name = T2::GetMakeName(make);
    EXPECT_FALSE(name.isEmpty() || name.contains("0x") || names.contains(name)) << make << " " << name.toStdString();
    names << name;
  }
  EXPECT_EQ(names.size(), 15);
  EXPECT_EQ(T2::GetModelName(0x10040), "Nova MS50");
  const struct {
    std::uint32_t stored, read;
  } remaps[] = {{0x10008, 0x20000002}, {0x10010, 0x10008}, {0x10020, 0x20000001}, {0x10001, 0x10001}};
  for (auto [stored, read] : remaps) {
    std::uint32_t code = stored;
    T2::RemapStoredModelCode(code);
    EXPECT_EQ(code, read) << stored;
  }
}

}  // namespace
