#pragma once
// A scripted instrument on a pseudo-terminal: it splits what the driver writes at a delimiter (or as a cutter
// says), records each request and writes back whatever the script answers to it (nothing for an empty answer).
#include "platform/base/clock.h"
#include "support/terminal_serving.h"

#include <QByteArray>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class ScriptedPeer {
 public:
  using Script = std::function<QByteArray(const QByteArray& request)>;

  /// The length of the first whole request in what the driver wrote so far; 0 while it is incomplete.
  using Cutter = std::function<qsizetype(const QByteArray& pending)>;

  ScriptedPeer(char delimiter, Script script)
      : m_cutter([delimiter](const QByteArray& pending) { return pending.indexOf(delimiter) + 1; }),
        m_script(std::move(script)) {}
  /// For requests without a delimiter, such as binary frames.
  ScriptedPeer(Cutter cutter, Script script) : m_cutter(std::move(cutter)), m_script(std::move(script)) {}
  ~ScriptedPeer() { Stop(); }

  bool Open() {
    return m_terminal.Open(
        [this, pending = QByteArray()](const char* bytes, long count) mutable { Take(pending, bytes, count); });
  }
  void Stop() { m_terminal.Stop(); }
  [[nodiscard]] QString Path() const { return m_terminal.Path(); }
  /// Sends bytes of the instrument's own accord, as a key pressed on it does.
  void Push(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }
  /// Every request so far, each with its delimiter.
  [[nodiscard]] std::vector<QByteArray> Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_requests.clear();
  }
  /// Waits until `count` requests have come, or `request` has (for one sent without waiting for a reply);
  /// false when it had not after a while of real time.
  bool WaitForRequests(std::size_t count) {
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_requests.size() >= count; });
  }
  bool WaitForRequest(const QByteArray& request) {
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] {
      return std::find(m_requests.begin(), m_requests.end(), request) != m_requests.end();
    });
  }

 private:
  /// On the terminal's thread: cuts the whole requests from what has come since it opened and answers each.
  void Take(QByteArray& pending, const char* bytes, long count) {
    pending.append(bytes, count);
    for (qsizetype size = m_cutter(pending); size > 0 && size <= pending.size(); size = m_cutter(pending)) {
      const QByteArray request = pending.left(size);
      pending.remove(0, size);
      {
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
      }
      m_arrived.notify_all();
      const QByteArray answer = m_script(request);
      if (!answer.isEmpty()) Push(answer);
    }
  }

  Cutter m_cutter;
  Script m_script;
  mutable std::mutex m_lock;
  std::condition_variable m_arrived;
  std::vector<QByteArray> m_requests;
  ServedTerminal m_terminal;  ///< last: its thread is stopped before the members it serves go
};
