#pragma once

/// The battery as the kernel reports it (the power-supply class of sysfs), in the power flags of the
/// header strip: 1 high, 2 low, 4 critical, 8 charging, 128 no battery, 255 unknown; and its percentage,
/// 255 when unknown.

#include <QString>

struct BatteryState {
  int flag = 255;
  int percent = 255;
};

/// Reads the first battery below `powerSupplyFolder` (normally /sys/class/power_supply). No such folder
/// gives unknown; a folder without a battery gives "no battery".
[[nodiscard]] BatteryState ReadBatteryState(
    const QString& powerSupplyFolder = QStringLiteral("/sys/class/power_supply"));

/// The text the header strip shows for a state, and its power flag.
[[nodiscard]] int BatteryStatusText(const BatteryState& state, QString& text);
