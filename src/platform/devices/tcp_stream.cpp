#include "platform/devices/tcp_stream.h"

#include "platform/devices/whole_write.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace {

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

bool TcpStream::Connect(const QString& host, int port, int timeoutMs) {
  Close();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  const QByteArray dotted = host.trimmed().toLatin1();
  if (port <= 0 || port > 65535 || inet_pton(AF_INET, dotted.constData(), &address.sin_addr) != 1) return false;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) {
      close(fd);
      return false;
    }
    pollfd out{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    if (poll(&out, 1, timeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      close(fd);
      return false;
    }
  }
  m_fd = fd;
  return true;
}

void TcpStream::Close() {
  if (m_fd < 0) return;
  close(m_fd);
  m_fd = -1;
}

bool TcpStream::Send(const char* bytes, std::size_t length) {
  // A peer that has gone fails the send instead of raising SIGPIPE.
  return WriteWhole(m_fd, bytes, length,
                    [](int fd, const char* some, std::size_t count) { return send(fd, some, count, MSG_NOSIGNAL); });
}

long TcpStream::Receive(char* buffer, std::size_t capacity) {
  if (m_fd < 0) return -1;
  for (;;) {
    const ssize_t n = recv(m_fd, buffer, capacity, 0);
    if (n > 0) return static_cast<long>(n);
    if (n == 0) return -1;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

bool TcpListener::Listen(int port) {
  Close();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    return false;
  }
  MakeNonBlocking(fd);
  m_fd = fd;
  m_port = ntohs(address.sin_port);
  return true;
}

void TcpListener::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_port = 0;
}

bool TcpListener::Accept(TcpStream& stream) {
  if (m_fd < 0) return false;
  const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return false;
  stream.Close();
  stream.m_fd = fd;
  return true;
}
