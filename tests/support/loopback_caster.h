#pragma once

/// An NTRIP caster on the loopback address for the tests of the internet correction link. Each connection's
/// request goes to a script, which answers with the blocks to send and whether to keep the connection open;
/// what the client sends after its request (its position uploads) is kept until the next connection.
///
///   LoopbackCaster caster([](const QByteArray& request, int) {
///     return LoopbackCaster::Answer{{"ICY 200 OK\r\n", "RTCM"}, true};
///   });
///   link.AddNtripClient("127.0.0.1", caster.Port(), ...);

#include "platform/devices/tcp_stream.h"

#include <QByteArray>

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class LoopbackCaster {
 public:
  struct Answer {
    std::vector<QByteArray> blocks;  ///< sent one after another, each on its own
    bool keepOpen = false;
  };
  /// The request up to its empty line, and the connection's number from 1.
  using Script = std::function<Answer(const QByteArray& request, int connection)>;

  explicit LoopbackCaster(Script script) : m_script(std::move(script)) {
    m_listener.Listen(0);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackCaster() {
    m_stop = true;
    m_thread.join();
  }
  LoopbackCaster(const LoopbackCaster&) = delete;
  LoopbackCaster& operator=(const LoopbackCaster&) = delete;

  [[nodiscard]] int Port() const { return m_listener.Port(); }
  [[nodiscard]] std::vector<QByteArray> Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  /// Bytes received after the request on the latest connection.
  [[nodiscard]] QByteArray Uploads() const {
    std::lock_guard lock(m_lock);
    return m_uploads;
  }
  [[nodiscard]] int Connections() const { return m_connections; }

  /// The source table of `records` (whole "STR;..." lines without their line ends), as a caster sends it.
  [[nodiscard]] static QByteArray SourceTable(const std::vector<QByteArray>& records) {
    QByteArray table = "SOURCETABLE 200 OK\r\nServer: loopback caster\r\nContent-Type: text/plain\r\n\r\n";
    for (const QByteArray& record : records) table += record + "\r\n";
    return table + "ENDSOURCETABLE\r\n";
  }

 private:
  void Serve() {
    using namespace std::chrono_literals;
    while (!m_stop) {
      TcpStream client;
      if (!m_listener.Accept(client)) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      const int connection = ++m_connections;
      QByteArray request;
      char buffer[2000];
      while (!m_stop && !request.contains("\r\n\r\n")) {
        const long n = client.Receive(buffer, sizeof buffer);
        if (n < 0) break;
        if (n == 0) std::this_thread::sleep_for(1ms);
        if (n > 0) request.append(buffer, n);
      }
      {
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
        m_uploads.clear();
      }
      const Answer answer = m_script(request, connection);
      bool sent = true;
      for (const QByteArray& block : answer.blocks) {
        sent = SendWhole(client, block);
        if (!sent) break;
        std::this_thread::sleep_for(3ms);  // separate receives on the other side
      }
      if (!sent) {
        // What follows a lost block would give the client a cut answer that looks whole.
        client.Close();
        continue;
      }
      while (answer.keepOpen && !m_stop) {
        const long n = client.Receive(buffer, sizeof buffer);
        if (n < 0) break;
        if (n == 0) std::this_thread::sleep_for(1ms);
        if (n > 0) {
          std::lock_guard lock(m_lock);
          m_uploads.append(buffer, n);
        }
      }
    }
  }

  /// Sends all of `block` however slowly the client reads it, unlike TcpStream::Send, which gives up on a
  /// client that takes no bytes for seconds (as a slow, instrumented build may). False when the client
  /// closed the connection or the caster stops.
  bool SendWhole(const TcpStream& client, const QByteArray& block) const {
    const char* bytes = block.constData();
    std::size_t left = std::size_t(block.size());
    while (left > 0) {
      if (m_stop) return false;
      const ssize_t n = send(client.Descriptor(), bytes, left, MSG_NOSIGNAL);
      if (n > 0) {
        bytes += n;
        left -= std::size_t(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd out{client.Descriptor(), POLLOUT, 0};
        if (poll(&out, 1, 10) > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
      } else if (!(n < 0 && errno == EINTR)) {
        return false;
      }
    }
    return true;
  }

  Script m_script;
  TcpListener m_listener;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  mutable std::mutex m_lock;
  std::vector<QByteArray> m_requests;
  QByteArray m_uploads;
};
