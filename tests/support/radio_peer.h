#pragma once
// A receiver driver with no command language of its own, on a pseudo-terminal whose other side is a scripted
// controller, radio or modem: for the controller packets, the radio command sets and the modem that every
// driver shares. The parsers can also be fed a frame directly, with the command it is to answer.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "instruments/port_map.h"
#include "support/scripted_peer.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <mutex>

namespace radio_peer {

/// Bytes from a list of numbers.
inline QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) bytes.append(char(value & 0xFF));
  return bytes;
}

inline QByteArray Caret(int id, const QByteArray& data) {
  return G2Base::BuildCaretPacket(id, reinterpret_cast<const std::uint8_t*>(data.constData()), int(data.size()));
}

/// Cuts caret packets ('^' with a complemented id: n + 5 bytes), dollar packets ('$' with a complemented
/// channel: n + 6 bytes), binary radio commands (0x01: as long as their code says), 55 AA frames (the length
/// byte plus 4) and text lines ending in LF; a lone "+++" or "++++" escape is a request of its own.
inline qsizetype CutRequest(const QByteArray& pending) {
  if (pending.isEmpty()) return 0;
  const auto at = [&pending](qsizetype k) { return std::uint8_t(pending[k]); };
  if (pending.size() >= 4 && (at(0) == '^' || at(0) == '$') && at(1) + at(2) == 0xFF)
    return at(0) == '^' ? at(3) + 5 : at(3) + 6;
  if (at(0) == 0x01 && pending.size() >= 2) {
    switch (at(1)) {
      case 0x38:
      case 0x07:
      case 0x03:
      case 0x0B:
      case 0x29:
      case 0x58:
      case 0x05:
      case 0x1D:
        return 4;
      case 0x70:
        return 5;
      default:
        return 3;
    }
  }
  if (at(0) == 0x55 && pending.size() >= 3) return at(2) + 4;
  if (pending.startsWith("++++")) return 4;
  if (pending == "+++") return 3;
  return pending.indexOf('\n') + 1;
}

class ProbeDriver : public G2Base {
 public:
  using G2Base::G2Base;
  using G2Base::ParseCaretReply;
  using G2Base::ParseDollarReply;
  using G2Base::ParseRadioReply;
  /// Feeds `frame` to `parse` as the answer to `pending`, with the radio command set `commandSet`.
  template <typename Parse>
  int Feed(Parse parse, const QByteArray& pending, const QByteArray& frame, int commandSet = 1) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::memcpy(m_szLastCommand, pending.constData(), std::size_t(pending.size()));
    m_nLastCommandLen = int(pending.size());
    m_nRadioCommandSet = commandSet;
    m_nReplyVerdict = 2;
    const int answered = (this->*parse)(frame.constData(), int(frame.size()));
    m_nRadioCommandSet = 1;
    return answered;
  }
  [[nodiscard]] int Verdict() const { return m_nReplyVerdict; }
  [[nodiscard]] int ReplyKind() const { return m_nReplyKind; }
  [[nodiscard]] int CommandSet() const { return m_nRadioCommandSet; }
  G2Data& Work() { return m_WorkData; }
  structRadioSettings& Settings() { return m_RadioSettings; }
  void SetTimeout(int seconds) { m_nReplyTimeout = seconds; }
  /// The reply to caret id 11 goes to the driver's own parser: this one takes any caret frame of id 11.
  int ParseData(const char* frame, int length, int* verdict) override {
    if (length >= 5 && frame[0] == '^' && frame[1] == 11) {
      *verdict = 0;
      return 1;
    }
    return 0;
  }
};

/// Keeps the wait window's messages and errors.
class WaitRecorder : public IReceiverHost {
 public:
  bool RunWaitDlg(const QString&, const QString&, const std::function<void(int)>& start, bool) override {
    start(1);
    return true;
  }
  void SetWaitMessage(int, const QString& text) override {
    std::lock_guard lock(m_lock);
    m_messages.push_back(text);
  }
  void SetWaitError(int, const QString& text) override {
    std::lock_guard lock(m_lock);
    m_errors.push_back(text);
  }
  void FailWaitDlg(int, const QString&) override {}
  void SaveSettings() override {}
  void RefreshControlBar() override {}
  void PostNotice(const QString&, const QString&) override {}
  void WriteRawNote(const QString&) override {}
  void OnNewPosition(const G2Data&) override {}
  [[nodiscard]] int InstrumentKind() const override { return 4; }
  [[nodiscard]] bool SkipModemSetting() const override { return false; }
  [[nodiscard]] QStringList Messages() const {
    std::lock_guard lock(m_lock);
    return m_messages;
  }
  [[nodiscard]] QStringList Errors() const {
    std::lock_guard lock(m_lock);
    return m_errors;
  }

 private:
  mutable std::mutex m_lock;
  QStringList m_messages, m_errors;
};

/// The driver's port on the scripted peer, in text lines ended by CR as a receiver driver leaves it, with a
/// beep counter in place of the device's sound.
class DriverOnPeer {
 public:
  DriverOnPeer(CGPSConfig& config, ScriptedPeer& peer) : driver(&config, &host) {
    map.Set(3, peer.Path());
    driver.Port().SetPortMap(&map);
    driver.SetPortEnvironment([this] {
      PortEnvironment environment;
      environment.beep = [this] { ++beeps; };
      return environment;
    });
    driver.Port().SetFrameMode(2, 0);
    driver.Port().SetTerminators("\r");
    driver.Port().EnableInactivityReport(1);
    opened = driver.Port().OpenComPort(3, 9600, 8, 1, 0, 0, 0) == kPortOk;
  }
  /// The port is as the driver left it before the exchange.
  [[nodiscard]] bool PortAsBefore() {
    return driver.Port().FrameMode() == 2 && driver.Port().GetTerminators() == "\r" &&
           driver.Port().InactivityReportOn() && driver.ReplyKind() == kReplyDriver && driver.CommandSet() == 1;
  }

  PortMap map;
  WaitRecorder host;
  ProbeDriver driver;
  std::atomic<int> beeps{0};
  bool opened = false;
};

}  // namespace radio_peer
