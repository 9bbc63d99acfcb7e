#pragma once
/// Which device a port number stands for. Profiles hold only a number (1 to 10); the section "PORTS" of
/// kelvorn.ini maps a number to a device ("COM1=/dev/ttyUSB0"), and a number without an entry takes the
/// machine's serial ports in a stable order: USB adapters, then modems, then on-board ports, each by number.
#include <QString>
#include <QStringList>

#include <map>

class IniFile;

class PortMap {
 public:
  static constexpr const char* kSection = "PORTS";

  /// Reads the section "PORTS"; entries replace those set before.
  void Load(const IniFile& ini);
  /// Sets one number's device; an empty path removes the entry.
  void Set(int number, const QString& devicePath);
  /// The machine's serial ports that numbers without an entry take, in their order.
  void SetMachinePorts(const QStringList& devices) { m_machine = devices; }

  /// The device for a number; empty when there is none.
  [[nodiscard]] QString DevicePath(int number) const;
  /// "COM3 (/dev/ttyUSB0)", or "COM3" with no device, for port lists.
  [[nodiscard]] QString Label(int number) const;

  /// The map that ports use unless they are given another.
  static PortMap& Shared();

 private:
  std::map<int, QString> m_entries;
  QStringList m_machine;
};

/// The serial ports of this machine, in the stable order described above.
[[nodiscard]] QStringList MachineSerialPorts();
