#pragma once
/// The radio link settings of one instrument profile, and the decision which kind of link is really used
/// for the current model.
#include <QByteArray>
#include <QString>

#include <cstdint>

/// The handheld's expansion slot with its Bluetooth module. A handheld without the slot's library has none.
class IExpansionSlot {
 public:
  virtual ~IExpansionSlot() = default;
  [[nodiscard]] virtual bool IsAvailable() const = 0;
  /// The UART switch of the slot: 1 on, 0 off, -1 when it can't be read.
  [[nodiscard]] virtual int GetUartState() const = 0;
  virtual bool SetUartState(int on) = 0;
  /// While the module is being set up it reads the instrument's replies itself.
  [[nodiscard]] virtual bool IsBusy() const { return false; }
  virtual int ParseReply(const QByteArray&) { return 0; }
};

/// Connection types of a radio link.
enum RadioConnection : int {
  kRadioAutomatic = 0,
  kRadioPlain = 1,
  kRadioInstrument = 2,  ///< the radio of models 0x20008 and 0x80001
  kRadioCommandSet = 3,  ///< the radio of model 0x20001 with its own commands
  kRadioHandheld9 = 4,
  kRadioUnused = 5,
  kRadioBuiltIn = 6,    ///< the radio module built into the handheld
  kRadioChannel = 7,    ///< the radio of model 0x20001 with a channel command
  kRadioCap = 8,        ///< the long-range cap radio, never available
  kRadioExpansion = 9,  ///< the Bluetooth module in the expansion slot
};

class CRadio {
 public:
  virtual ~CRadio() = default;

  /// Types 0 to 9 are stored; any other becomes 1.
  void SetConnection(unsigned type) { m_connection = type < 10 ? int(type) : kRadioPlain; }
  [[nodiscard]] int StoredConnection() const { return m_connection; }
  void SetChannel(int channel) { m_channel = channel; }
  void SetStationAddress(int address) { m_station = address; }
  void SetRemoteAddress(int address) { m_remote = address; }
  [[nodiscard]] int GetChannel() const { return m_channel; }
  [[nodiscard]] int GetStationAddress() const { return m_station; }
  [[nodiscard]] int GetRemoteAddress() const { return m_remote; }

  /// The effective type, 1 to 9, for the model; an unusable stored type is rewritten to 1.
  int GetConnection(std::uint32_t modelCode, const IExpansionSlot* slot);
  /// 1 when the link needs no expansion UART or it is on; 0 with `message` set otherwise.
  int CheckExpansionUart(std::uint32_t modelCode, IExpansionSlot* slot, QString& message);

  bool operator==(const CRadio&) const = default;

 private:
  int m_connection = kRadioAutomatic;
  int m_channel = 1;
  int m_station = 1;
  int m_remote = 1;
};

/// The long-range Bluetooth cap radio. It is never present on this system.
class CRadio_CTR16Cap {
 public:
  virtual ~CRadio_CTR16Cap() = default;
  void Close() {}
  [[nodiscard]] static int IsAvailable() { return 0; }
};
