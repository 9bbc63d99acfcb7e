#include "app/battery.h"

#include "app/texts.h"

#include "platform/base/format.h"

#include <QDir>
#include <QFile>

namespace {

QString ReadLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readLine()).trimmed();
}

}  // namespace

BatteryState ReadBatteryState(const QString& powerSupplyFolder) {
  const QDir folder(powerSupplyFolder);
  if (!folder.exists()) return {};
  for (const QString& supply : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString base = folder.filePath(supply) + u'/';
    if (ReadLine(base + QStringLiteral("type")) != QLatin1String("Battery")) continue;
    BatteryState state;
    bool ok = false;
    const int capacity = ReadLine(base + QStringLiteral("capacity")).toInt(&ok);
    if (ok && capacity >= 0 && capacity <= 100) state.percent = capacity;
    const QString level = ReadLine(base + QStringLiteral("capacity_level"));
    if (ReadLine(base + QStringLiteral("status")) == QLatin1String("Charging"))
      state.flag = 8;
    else if (level == QLatin1String("Critical"))
      state.flag = 4;
    else if (level == QLatin1String("Low"))
      state.flag = 2;
    else if (!level.isEmpty() || state.percent != 255)
      state.flag = state.percent != 255 && state.percent < 10 ? 4 : state.percent != 255 && state.percent < 30 ? 2 : 1;
    return state;
  }
  return {128, 255};
}

int BatteryStatusText(const BatteryState& state, QString& text) {
  text = QStringLiteral("The data collector battery is in an unknown state.");
  if (state.flag == 255) return 255;
  text = state.flag & 8 ? CLoadStr(text::BatteryCharging) : QString();
  if (state.percent == 255) {
    switch (state.flag) {
      case 1:
        text += CLoadStr(text::BatteryHigh);
        break;
      case 2:
        text += CLoadStr(text::BatteryLow);
        break;
      case 4:
        text += CLoadStr(text::BatteryCritical);
        break;
      case 128:
        text += CLoadStr(text::BatteryNone);
        break;
      default:
        break;
    }
  } else {
    text += QSprintf(text::BatteryPercent, state.percent);
  }
  return state.flag & 8 ? 8 : state.flag;
}
