#pragma once
/// One TCP connection to a dotted IPv4 address, without name resolution. Sending never raises SIGPIPE on a
/// connection that the peer closed; it fails instead.
#include <QByteArray>
#include <QString>

#include <cstddef>

class TcpStream {
 public:
  TcpStream() = default;
  ~TcpStream() { Close(); }
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  /// Connects, waiting up to `timeoutMs`. False for a host that is no dotted IPv4 address, or when the
  /// connection is refused or not made in time.
  bool Connect(const QString& host, int port, int timeoutMs = 10000);
  void Close();
  [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
  [[nodiscard]] int Descriptor() const { return m_fd; }

  /// Sends every byte. False when the connection failed.
  bool Send(const char* bytes, std::size_t length);
  /// Receives what has arrived, up to `capacity` bytes, without waiting: > 0 bytes, 0 nothing waiting,
  /// -1 the connection closed or failed.
  long Receive(char* buffer, std::size_t capacity);

 private:
  friend class TcpListener;
  int m_fd = -1;
};

/// A listening socket on the loopback address, for simulated peers. Port 0 takes a free port.
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener() { Close(); }
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  bool Listen(int port = 0);
  void Close();
  [[nodiscard]] int Port() const { return m_port; }
  [[nodiscard]] int Descriptor() const { return m_fd; }
  /// Takes one waiting connection into `stream`; false when none is waiting.
  bool Accept(TcpStream& stream);

 private:
  int m_fd = -1;
  int m_port = 0;
};
