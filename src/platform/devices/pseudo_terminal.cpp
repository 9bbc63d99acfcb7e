#include "platform/devices/pseudo_terminal.h"

#include "platform/devices/whole_write.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

bool PseudoTerminal::Open() {
  Close();
  const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char name[128] = {};
  if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0) {
    close(fd);
    return false;
  }
  termios settings{};
  if (tcgetattr(fd, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
  }
  m_fd = fd;
  m_slave = QString::fromLocal8Bit(name);
  // A slave opened here in raw mode keeps its settings raw for the program's open, and keeps the master
  // from reporting a hang-up while nobody else has the slave open.
  m_keepSlave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_keepSlave >= 0 && tcgetattr(m_keepSlave, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(m_keepSlave, TCSANOW, &settings);
  }
  return true;
}

void PseudoTerminal::Close() {
  if (m_keepSlave >= 0) close(m_keepSlave);
  if (m_fd >= 0) close(m_fd);
  m_fd = m_keepSlave = -1;
  m_slave.clear();
}

long PseudoTerminal::Read(char* buffer, std::size_t capacity) {
  if (m_fd < 0) return -1;
  for (;;) {
    const ssize_t n = read(m_fd, buffer, capacity);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;
    return n == 0 ? 0 : -1;
  }
}

bool PseudoTerminal::Write(const char* bytes, std::size_t length) { return WriteWhole(m_fd, bytes, length); }
