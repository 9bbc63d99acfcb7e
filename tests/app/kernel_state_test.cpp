#include "app/battery.h"
#include "app/free_memory.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Writes `text` as the kernel writes the file at `path`: one line.
void Write(const QString& path, const QByteArray& text) { WriteFile(path, text + "\n"); }

}  // namespace

TEST(Battery, ReadsTheKernelsBatteryAndNamesItsState) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("AC");
  Write(dir.path() + "/AC/type", "Mains");
  EXPECT_EQ(ReadBatteryState(dir.path()).flag, 128) << "mains only: no battery";
  QDir(dir.path()).mkpath("BAT0");
  Write(dir.path() + "/BAT0/type", "Battery");
  Write(dir.path() + "/BAT0/capacity", "55");
  Write(dir.path() + "/BAT0/status", "Charging");
  const BatteryState charging = ReadBatteryState(dir.path());
  EXPECT_EQ(charging.flag, 8);
  EXPECT_EQ(charging.percent, 55);
  QString text;
  EXPECT_EQ(BatteryStatusText(charging, text), 8);
  EXPECT_EQ(text, "The battery is charging. Battery: 55% left.");

  Write(dir.path() + "/BAT0/status", "Discharging");
  Write(dir.path() + "/BAT0/capacity_level", "Low");
  EXPECT_EQ(ReadBatteryState(dir.path()).flag, 2);
  EXPECT_EQ(ReadBatteryState(dir.path() + "/none").flag, 255);
  EXPECT_EQ(BatteryStatusText({}, text), 255);
  EXPECT_EQ(text, "The data collector battery is in an unknown state.");
}

TEST(FreeMemory, ReadsTheAvailableMemoryOfTheKernel) {
  QTemporaryDir dir;
  Write(dir.path() + "/meminfo",
        "MemTotal:       16000000 kB\nMemFree:          500000 kB\nMemAvailable:    1234567 kB");
  EXPECT_EQ(AvailableMemoryKb(dir.path() + "/meminfo"), 1234567);
  EXPECT_EQ(AvailableMemoryKb(dir.path() + "/missing"), -1);
}
