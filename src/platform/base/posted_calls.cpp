#include "platform/base/posted_calls.h"

#include <utility>

PostedCalls::PostedCalls(QObject* parent) : QObject(parent) {
  connect(this, &PostedCalls::Posted, this, &PostedCalls::RunNext, Qt::QueuedConnection);
}

void PostedCalls::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
  }
  emit Posted();
}

void PostedCalls::RunNext() {
  std::function<void()> call;
  {
    const std::lock_guard lock(m_lock);
    if (m_calls.empty()) return;
    call = std::move(m_calls.front());
    m_calls.pop_front();
  }
  // The call may post again, or destroy what owns this object; it is ours now, outside the lock.
  call();
}
