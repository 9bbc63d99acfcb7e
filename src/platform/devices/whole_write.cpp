#include "platform/devices/whole_write.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr int kDrainWaitMs = 5000;

ssize_t PlainWrite(int fd, const char* bytes, std::size_t length) { return write(fd, bytes, length); }

}  // namespace

bool WriteWhole(int fd, const char* bytes, std::size_t length, WriteSome writeSome) {
  if (fd < 0) return false;
  if (!writeSome) writeSome = PlainWrite;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = writeSome(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, kDrainWaitMs) <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    } else {
      return false;
    }
  }
  return true;
}
