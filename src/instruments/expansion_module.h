#pragma once
/// The long-range Bluetooth module in the handheld's expansion slot. The module is a serial device with a
/// text command mode on the instrument port: it is told to search for remotes, to pair with one and to
/// call it, and from then on the bytes pass through to the instrument. It serves the robotic GeoCOM models,
/// whose remote end is the instrument's radio handle or robot controller.
#include "instruments/radio.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IProgress;
class T2;

/// The handheld's platform functions for the expansion slot: its serial line and its power. A handheld
/// without them has no library at all, and the module reports itself unavailable.
class IExpansionLibrary {
 public:
  virtual ~IExpansionLibrary() = default;
  /// Writes the serial line's state (1 on, 0 off); false on failure.
  virtual bool GetExpansionUart(std::uint8_t& state) = 0;
  /// 1 on, 0 off; false on failure.
  virtual bool SetExpansionUart(int on) = 0;
  /// Writes the slot's power state (1 on, 0 off); false on failure.
  virtual bool GetExpansionPower(std::uint8_t& state) = 0;
  virtual bool SetExpansionPower(int on) = 0;
};

/// Finds the platform's expansion-slot library; null on a handheld without one (as on every Linux machine).
std::unique_ptr<IExpansionLibrary> LoadExpansionLibrary();

/// Link states of the module.
enum ModuleLinkState : int {
  kLinkIdle = 0,
  kLinkSearchRequested = 1,
  kLinkSearchAnswered = 2,  ///< the inquiry was answered, names are coming
  kLinkCalling = 4,         ///< pairing and calling
  kLinkConnected = 5,
  kLinkClosing = 6,
};

class CRadio_PS236EXT : public IExpansionSlot {
 public:
  /// The PIN the module offers when a remote pairs with it, unless a setting names another.
  static constexpr const char* kDefaultPin = "5826";

  CRadio_PS236EXT() = default;
  /// With the library given, no platform library is looked for (tests, other handhelds).
  explicit CRadio_PS236EXT(std::unique_ptr<IExpansionLibrary> library);
  ~CRadio_PS236EXT() override;

  /// 1 when the slot's library is there with all its functions; looked for on the first call.
  [[nodiscard]] bool IsAvailable() const override;
  /// 1 on, 0 off, -1 when the state can't be read.
  [[nodiscard]] int GetUartState() const override;
  bool SetUartState(int on) override;
  /// 1 with `state` set; 0 when not available or failed.
  int GetPowerState(std::uint8_t& state) const;

  /// Powers, resets and configures the module. 1 ready (or the link to the instrument is up already), 0
  /// failed or cancelled with `message` set.
  int Initialize(T2& driver, IProgress* progress, QString* message);
  /// Searches for remotes whose names fit the driver's model and lets the user choose among several. 1
  /// with `name` and `address` set, or when already connected.
  int SelectRemote(T2& driver, IProgress* progress, QString* message, QByteArray* name, QByteArray* address);
  /// Pairs with and calls the remote; waits up to 11 s for the link. 1 connected.
  int Connect(T2& driver, IProgress* progress, QString* message, const QByteArray& name, const QByteArray& address);
  /// Closes a running link and switches the slot's power off. Always 1.
  int Disconnect(T2& driver);
  /// One line from the instrument port while the module is busy. Always 1: the line is a complete reply.
  int ParseReply(const QByteArray& line) override;

  [[nodiscard]] int IsConnected() const { return Connected; }
  [[nodiscard]] bool IsBusy() const override { return Busy != 0; }
  [[nodiscard]] int GetLinkState() const { return LinkState; }

  /// Whether a remote's name, as the module reports it (beginning with a double quote), fits the model.
  [[nodiscard]] static bool MatchesRemoteName(std::uint32_t modelCode, const QByteArray& name);

  /// The PIN sent in the module's authentication command; the trace shows it as asterisks.
  void SetPin(const QByteArray& pin) { m_pin = pin.isEmpty() ? QByteArray(kDefaultPin) : pin; }
  [[nodiscard]] QByteArray Pin() const { return m_pin; }

  std::atomic<int> Busy{0};
  std::atomic<int> Connected{0};
  std::atomic<int> LinkState{kLinkIdle};
  std::atomic<int> ModuleAnswered{0};
  std::atomic<int> InstrumentAnswered{0};

 private:
  int EscapeToCommandMode(T2& driver);
  int ProbeModule(T2& driver);
  int StartInquiry(T2& driver);
  int Send(T2& driver, const QByteArray& text, int timeoutSeconds = 1);
  IExpansionLibrary* Library() const;

  mutable std::once_flag m_loaded;
  mutable std::unique_ptr<IExpansionLibrary> m_library;
  bool m_given = false;
  QByteArray m_pin = kDefaultPin;

  // Filled by the receive thread while the connection thread waits for the search to end.
  std::mutex m_lock;
  int m_namesExpected = 0;
  std::vector<QByteArray> m_matchingNames, m_matchingAddresses;
  std::vector<QByteArray> m_otherNames, m_otherAddresses;
  std::uint32_t m_modelCode = 0;
};
