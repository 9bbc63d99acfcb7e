#include "platform/base/sync.h"

void Event::Set() {
  {
    const std::lock_guard guard(m_lock);
    m_set = true;
  }
  if (m_reset == Reset::Manual)
    m_changed.notify_all();
  else
    m_changed.notify_one();
}

void Event::Reset() {
  const std::lock_guard guard(m_lock);
  m_set = false;
}

bool Event::IsSet() const {
  const std::lock_guard guard(m_lock);
  return m_set;
}

bool Event::Wait(Clock::Duration timeout) {
  std::unique_lock guard(m_lock);
  if (!m_changed.wait_for(guard, Clock::ToReal(timeout), [this] { return m_set; })) return false;
  if (m_reset == Reset::Automatic) m_set = false;
  return true;
}

void Event::Wait() {
  std::unique_lock guard(m_lock);
  m_changed.wait(guard, [this] { return m_set; });
  if (m_reset == Reset::Automatic) m_set = false;
}

void TimedRecursiveMutex::lock() {
  std::unique_lock guard(m_lock);
  const auto self = std::this_thread::get_id();
  m_released.wait(guard, [&] { return m_depth == 0 || m_owner == self; });
  m_owner = self;
  ++m_depth;
}

bool TimedRecursiveMutex::try_lock() { return try_lock_for(Clock::Duration::zero()); }

bool TimedRecursiveMutex::try_lock_for(Clock::Duration timeout) {
  std::unique_lock guard(m_lock);
  const auto self = std::this_thread::get_id();
  if (!m_released.wait_for(guard, Clock::ToReal(timeout), [&] { return m_depth == 0 || m_owner == self; }))
    return false;
  m_owner = self;
  ++m_depth;
  return true;
}

void TimedRecursiveMutex::unlock() {
  {
    const std::lock_guard guard(m_lock);
    if (--m_depth > 0) return;
    m_owner = {};
  }
  m_released.notify_one();
}
