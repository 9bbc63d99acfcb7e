#pragma once
/// The master side of a pseudo-terminal: a simulated instrument holds it, and the program opens the slave
/// path as if it were a serial port.
#include <QString>

#include <cstddef>

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  /// Creates a new pseudo-terminal in raw mode; false when the system has none left.
  bool Open();
  /// Closes the master: the program's side then reads as a device that went away.
  void Close();
  [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
  [[nodiscard]] int Descriptor() const { return m_fd; }
  /// The path that the program opens, e.g. /dev/pts/7.
  [[nodiscard]] QString SlavePath() const { return m_slave; }

  /// Reads what has arrived without waiting; 0 when nothing has, -1 when the slave side is closed.
  long Read(char* buffer, std::size_t capacity);
  bool Write(const char* bytes, std::size_t length);

 private:
  int m_fd = -1;
  int m_keepSlave = -1;  ///< Held open so that the master doesn't read as hung up between the program's opens.
  QString m_slave;
};
