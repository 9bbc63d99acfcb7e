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
