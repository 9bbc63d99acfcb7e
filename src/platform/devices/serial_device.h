#pragma once
/// One serial device opened through termios: a USB or on-board serial port, or a pseudo-terminal. The
/// class owns the descriptor and closes it. A pseudo-terminal may refuse or ignore modem lines, parity and
/// break; those refusals are not failures.
#include <QByteArray>
#include <QString>

#include <cstddef>

/// Line settings of a serial link.
struct SerialLine {
  int baud = 9600;   ///< 1200 to 115200 (any standard rate up to 230400 is accepted)
  int dataBits = 8;  ///< 5 to 8
  int stopBits = 1;  ///< 1 or 2
  int parity = 0;    ///< 0 none, 1 odd, 2 even, 3 mark, 4 space
};

/// What a read found.
enum class ReadStatus { Data, Nothing, DeviceGone, Failed };

class SerialDevice {
 public:
  SerialDevice() = default;
  ~SerialDevice() { Close(); }
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  /// Opens the device for reading and writing, exclusively (no second opener on this machine), without
  /// making it the controlling terminal. False when it does not exist or is busy.
  bool Open(const QString& path);
  /// Takes over an open stream descriptor (a Bluetooth serial-profile stream), which has no line settings.
  void Adopt(int fd);
  void Close();
  [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
  [[nodiscard]] int Descriptor() const { return m_fd; }

  /// Applies the line settings in raw mode, with no flow control, and raises DTR and RTS. False when the
  /// driver refuses the settings themselves.
  bool Configure(const SerialLine& line);
  /// The same; with `keepFlags` only the rate, size, parity and stop bits change: flow control, parity
  /// checking and the modem lines stay as the line had them.
  bool Configure(const SerialLine& line, bool keepFlags);
  /// Discards what is waiting in both directions.
  bool Purge();
  /// Raises or clears the break condition.
  void SetBreak(bool on);

  /// Reads what has arrived, up to `capacity` bytes, without waiting.
  ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got);
  /// Writes every byte, waiting as the line drains. False when the device refuses or is gone.
  bool Write(const char* bytes, std::size_t length);

 private:
  int m_fd = -1;
};

/// The termios speed code for a bit rate; 0 for a rate the system doesn't know.
[[nodiscard]] unsigned SpeedCode(int baud);
