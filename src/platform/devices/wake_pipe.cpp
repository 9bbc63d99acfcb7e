#include "platform/devices/wake_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

WakePipe::WakePipe() {
  if (pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) m_fds[0] = m_fds[1] = -1;
}

WakePipe::~WakePipe() {
  for (int fd : m_fds)
    if (fd >= 0) close(fd);
}

void WakePipe::Wake() {
  const char byte = 1;
  if (m_fds[1] >= 0) [[maybe_unused]]
    auto written = write(m_fds[1], &byte, 1);
}

void WakePipe::Drain() {
  char bytes[64];
  while (m_fds[0] >= 0 && read(m_fds[0], bytes, sizeof bytes) > 0) {
  }
}

WaitResult WaitReadable(int fd, const WakePipe& wake, int timeoutMs) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake.ReadEnd(), POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return WaitResult::Failed;
    if (ready == 0) return WaitResult::TimedOut;
    if (fds[1].revents & POLLIN) return WaitResult::Woken;
    if (fds[0].revents & POLLNVAL) return WaitResult::Failed;
    if (fds[0].revents & (POLLHUP | POLLERR)) return WaitResult::HungUp;
    return WaitResult::Readable;
  }
}
