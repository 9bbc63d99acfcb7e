#pragma once

/// A thread that owns one job, wakes at once when asked to stop, and is always joined: by Stop, or by its
/// destructor, before anything that the job uses is destroyed. It never touches a widget; it reports to the
/// screen by a queued signal or by a notice that the screen collects.

#include "platform/base/clock.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

class WorkerThread {
 public:
  /// What the job sees of its thread: whether to stop, and a sleep that ends early when it must.
  class Control {
   public:
    [[nodiscard]] bool StopRequested() const { return m_token.stop_requested(); }
    /// Sleeps for `duration` of program time; false when woken by a stop request.
    bool SleepFor(Clock::Duration duration) const;

   private:
    friend class WorkerThread;
    Control(std::stop_token token, WorkerThread& owner) : m_token(std::move(token)), m_owner(owner) {}
    std::stop_token m_token;
    WorkerThread& m_owner;
  };
  using Job = std::function<void(const Control&)>;

  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread() { Stop(); }

  /// Starts the job on a new thread; a job still running is stopped and joined first.
  void Start(Job job);
  /// Asks the job to stop, wakes it, and waits for it to end.
  void Stop();
  /// Asks the job to stop and wakes it without waiting.
  void RequestStop();
  [[nodiscard]] bool IsRunning() const { return m_thread.joinable(); }

 private:
  std::jthread m_thread;
  mutable std::mutex m_sleepLock;
  mutable std::condition_variable_any m_wake;
};
