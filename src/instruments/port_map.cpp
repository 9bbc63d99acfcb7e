#include "instruments/port_map.h"

#include "platform/base/ini_file.h"
#include "platform/base/numbers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void PortMap::Load(const IniFile& ini) {
  for (const QString& key : ini.Keys(kSection)) {
    if (!key.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) continue;
    const auto number = ReadInteger(key.mid(3));
    if (number) Set(static_cast<int>(*number), ini.GetItemValue(kSection, key).trimmed());
  }
}

void PortMap::Set(int number, const QString& devicePath) {
  if (devicePath.isEmpty())
    m_entries.erase(number);
  else
    m_entries[number] = devicePath;
}

QString PortMap::DevicePath(int number) const {
  if (const auto found = m_entries.find(number); found != m_entries.end()) return found->second;
  if (number < 1) return {};
  // Numbers without an entry take the machine's ports that no entry has claimed, in order.
  QStringList free = m_machine;
  for (const auto& [claimed, path] : m_entries) free.removeAll(path);
  int rank = 0;
  for (int n = 1; n < number; ++n)
    if (!m_entries.contains(n)) ++rank;
  return rank < free.size() ? free[rank] : QString();
}

QString PortMap::Label(int number) const {
  const QString device = DevicePath(number);
  const QString name = QStringLiteral("COM%1").arg(number);
  return device.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, device);
}

PortMap& PortMap::Shared() {
  static PortMap map = [] {
    PortMap made;
    made.SetMachinePorts(MachineSerialPorts());
    return made;
  }();
  return map;
}

QStringList MachineSerialPorts() {
  // Only ttys with a device behind them: on-board ttyS entries without a UART have no driver link.
  const QDir classes(QStringLiteral("/sys/class/tty"));
  struct Found {
    int family;
    int number;
    QString path;
  };
  std::vector<Found> found;
  static const char* families[] = {"ttyUSB", "ttyACM", "ttyS"};
  for (const QString& name : classes.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
    for (int family = 0; family < 3; ++family) {
      const QString prefix = QString::fromLatin1(families[family]);
      if (!name.startsWith(prefix)) continue;
      const auto number = ReadInteger(name.mid(prefix.size()));
      if (!number) continue;
      if (!QFileInfo::exists(classes.filePath(name + QStringLiteral("/device/driver")))) continue;
      if (family == 2 && !QFileInfo(classes.filePath(name + QStringLiteral("/device/driver")))
                              .canonicalFilePath()
                              .contains(QLatin1String("serial")))
        continue;
      found.push_back({family, static_cast<int>(*number), QStringLiteral("/dev/") + name});
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.family != b.family ? a.family < b.family : a.number < b.number;
  });
  QStringList paths;
  for (const Found& f : found) paths << f.path;
  return paths;
}
