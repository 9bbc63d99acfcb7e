#include "platform/base/worker_thread.h"

bool WorkerThread::Control::SleepFor(Clock::Duration duration) const {
  std::unique_lock guard(m_owner.m_sleepLock);
  m_owner.m_wake.wait_for(guard, m_token, Clock::ToReal(duration), [] { return false; });
  return !m_token.stop_requested();
}

void WorkerThread::Start(Job job) {
  Stop();
  m_thread =
      std::jthread([this, job = std::move(job)](std::stop_token token) { job(Control(std::move(token), *this)); });
}

void WorkerThread::RequestStop() {
  if (!m_thread.joinable()) return;
  m_thread.request_stop();
  const std::lock_guard guard(m_sleepLock);
  m_wake.notify_all();
}

void WorkerThread::Stop() {
  RequestStop();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}
