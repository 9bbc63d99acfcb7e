#pragma once
/// The handheld's Bluetooth radio as the device port needs it: the radio's power, a search for nearby
/// devices handed out one result at a time, pairing with a PIN, and a serial-profile stream to a remote
/// device. `SystemBluetoothRadio` is the machine's own radio; tests give a fake.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

/// The radio's modes.
enum class BluetoothMode { Off, Connectable, Discoverable };

/// One device found by a search: its friendly name (empty when it gave none) and its 48-bit address.
struct BluetoothDeviceEntry {
  QString name;
  std::uint64_t address = 0;
  bool operator==(const BluetoothDeviceEntry&) const = default;
};

/// What asking for the next search result gave.
enum class LookupStep { Found, NoMore, Failed };

class IBluetoothRadio {
 public:
  virtual ~IBluetoothRadio() = default;
  /// False when the machine has no Bluetooth adapter.
  [[nodiscard]] virtual bool HasAdapter() = 0;
  virtual void SetMode(BluetoothMode mode) = 0;
  [[nodiscard]] virtual BluetoothMode Mode() = 0;
  /// Starts a search of `inquiryLength` units of 1.28 s for at most `maxResponses` devices answering the
  /// general inquiry access code `accessCode`. False when it can't start.
  virtual bool BeginLookup(int inquiryLength, int maxResponses, std::uint32_t accessCode) = 0;
  virtual LookupStep NextResult(BluetoothDeviceEntry& entry) = 0;
  virtual void EndLookup() = 0;
  /// Asks the stack to pair with the device, offering `pin`. The outcome is the stack's.
  virtual void PairRequest(std::uint64_t address, const QByteArray& pin) = 0;
  /// Forgets a pairing made with the device.
  virtual void RevokePin(std::uint64_t address) = 0;
  /// Starts the stack's serial service; false when the stack is not there.
  virtual bool StartSerialService() = 0;
  /// A connected serial-profile stream to the device: an open descriptor that the caller owns, or -1.
  virtual int ConnectSerialStream(std::uint64_t address) = 0;
};

/// The machine's radio, made on first use and kept for the program's run.
IBluetoothRadio& SystemBluetoothRadio();
