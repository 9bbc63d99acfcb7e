#pragma once

/// Waiting between threads on the program's clock: an event that one thread sets and others wait for, and
/// the recursive timed mutex that guards what an instrument's threads share.

#include "platform/base/clock.h"

#include <condition_variable>
#include <mutex>
#include <thread>

/// A flag that threads wait for. An auto-reset event lets one waiter through for each Set; a manual-reset
/// event stays set until Reset.
class Event {
 public:
  enum class Reset { Manual, Automatic };
  explicit Event(Reset reset = Reset::Automatic) : m_reset(reset) {}

  void Set();
  void Reset();
  [[nodiscard]] bool IsSet() const;

  /// True when the event was set within `timeout` of program time.
  bool Wait(Clock::Duration timeout);
  void Wait();

 private:
  const enum Reset m_reset;
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_set = false;
};

/// A recursive mutex whose timed lock counts program time. Built on a plain mutex and a condition, so that
/// the thread sanitizer follows every lock and unlock.
class TimedRecursiveMutex {
 public:
  void lock();
  void unlock();
  bool try_lock();
  bool try_lock_for(Clock::Duration timeout);

 private:
  std::mutex m_lock;
  std::condition_variable m_released;
  std::thread::id m_owner;
  int m_depth = 0;
};
