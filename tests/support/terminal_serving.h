#pragma once

/// The read loop of a scripted peer on a pseudo-terminal, which every scripted receiver runs on its thread, and
/// the terminal with that thread and the lock of its writes.

#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/wake_pipe.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

/// Reads `terminal` until the thread is asked to stop or `wake` is set, and hands each piece read to
/// `take(bytes, count)`. A terminal whose program side is closed reads as hung up until the next open: the loop
/// waits a little and reads again.
template <typename Take>
void ServeTerminal(const WorkerThread::Control& control, PseudoTerminal& terminal, const WakePipe& wake, Take&& take) {
  char buffer[4096];
  while (!control.StopRequested()) {
    const WaitResult waited = WaitReadable(terminal.Descriptor(), wake, 100);
    if (waited == WaitResult::Woken) return;
    const long got = waited == WaitResult::Readable ? terminal.Read(buffer, sizeof buffer) : 0;
    if (got <= 0) {
      if (waited == WaitResult::HungUp && !control.SleepFor(std::chrono::milliseconds(20))) return;
      continue;
    }
    take(buffer, got);
  }
}

/// A pseudo-terminal served by a thread of its own, which hands every piece the program writes to a taker. Writes
/// to the program may come from several threads (answers, epochs, pushes): each goes out whole.
class ServedTerminal {
 public:
  using Take = std::function<void(const char* bytes, long count)>;

  ~ServedTerminal() { Stop(); }
  /// Opens the terminal and starts serving it; false when it does not open.
  bool Open(Take take) {
    if (!m_terminal.Open()) return false;
    m_thread.Start([this, take = std::move(take)](const WorkerThread::Control& control) {
      ServeTerminal(control, m_terminal, m_wake, take);
    });
    return true;
  }
  /// Stops the thread (a taker it runs has returned) and closes the terminal.
  void Stop() {
    m_thread.RequestStop();
    m_wake.Wake();
    m_thread.Stop();
    m_terminal.Close();
  }
  [[nodiscard]] QString Path() const { return m_terminal.SlavePath(); }
  void Write(const char* bytes, std::size_t count) {
    std::lock_guard lock(m_writeLock);
    m_terminal.Write(bytes, count);
  }

 private:
  PseudoTerminal m_terminal;
  std::mutex m_writeLock;
  WakePipe m_wake;
  WorkerThread m_thread;
};

/// The thread that sends a scripted receiver's epochs of its own accord: once started, it runs `epoch` every
/// 20 ms of real time until it is stopped.
class EpochStreamer {
 public:
  ~EpochStreamer() { Stop(); }
  void Start(std::function<void()> epoch) {
    m_running = true;
    m_thread = std::thread([this, epoch = std::move(epoch)] {
      while (m_running) {
        epoch();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  /// Ends the thread after the epoch it is sending; nothing is sent after it returns.
  void Stop() {
    m_running = false;
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::atomic<bool> m_running{false};
  std::thread m_thread;
};
