#include "platform/devices/serial_device.h"

#include "platform/devices/whole_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

unsigned SpeedCode(int baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return 0;
  }
}

bool SerialDevice::Open(const QString& path) {
  Close();
  const QByteArray name = path.toLocal8Bit();
  const int fd = open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  // Exclusive use against other openers that don't take the lock; a pseudo-terminal may refuse it.
  ioctl(fd, TIOCEXCL);
  m_fd = fd;
  return true;
}

void SerialDevice::Close() {
  if (m_fd < 0) return;
  ioctl(m_fd, TIOCNXCL);
  close(m_fd);
  m_fd = -1;
}

bool SerialDevice::Configure(const SerialLine& line) { return Configure(line, false); }

bool SerialDevice::Configure(const SerialLine& line, bool keepFlags) {
  if (m_fd < 0) return false;
  termios settings{};
  if (tcgetattr(m_fd, &settings) != 0) return false;
  const unsigned speed = SpeedCode(line.baud);
  if (speed == 0 || line.dataBits < 5 || line.dataBits > 8) return false;
  const tcflag_t keptInput = settings.c_iflag & (IXON | IXOFF | IXANY | INPCK);
  const tcflag_t keptControl = settings.c_cflag & CRTSCTS;
  // Reads always return at once with what has arrived, and bytes pass unchanged.
  cfmakeraw(&settings);
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
#ifdef CMSPAR
  settings.c_cflag &= ~CMSPAR;
#endif
  static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  settings.c_cflag |= sizes[line.dataBits - 5] | CREAD | CLOCAL;
  if (line.stopBits == 2) settings.c_cflag |= CSTOPB;
  switch (line.parity) {
    case 1:
      settings.c_cflag |= PARENB | PARODD;
      break;
    case 2:
      settings.c_cflag |= PARENB;
      break;
#ifdef CMSPAR
    case 3:
      settings.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case 4:
      settings.c_cflag |= PARENB | CMSPAR;
      break;
#endif
    default:
      break;
  }
  settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  if (keepFlags) {
    settings.c_iflag |= keptInput;
    settings.c_cflag |= keptControl;
  }
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (tcsetattr(m_fd, TCSANOW, &settings) != 0) return false;
  if (keepFlags) return true;
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(m_fd, TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines
  return true;
}

bool SerialDevice::Purge() { return m_fd >= 0 && tcflush(m_fd, TCIOFLUSH) == 0; }

void SerialDevice::SetBreak(bool on) {
  if (m_fd >= 0) ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK);
}

ReadStatus SerialDevice::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  if (m_fd < 0) return ReadStatus::DeviceGone;
  for (;;) {
    const ssize_t n = read(m_fd, buffer, capacity);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return ReadStatus::Data;
    }
    if (n == 0) return ReadStatus::Nothing;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return ReadStatus::Nothing;
    if (errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF) return ReadStatus::DeviceGone;
    return ReadStatus::Failed;
  }
}

void SerialDevice::Adopt(int fd) {
  Close();
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  m_fd = fd;
}

bool SerialDevice::Write(const char* bytes, std::size_t length) { return WriteWhole(m_fd, bytes, length); }
