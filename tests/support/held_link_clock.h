#pragma once

/// A clock for the internet link's time-outs that stands still until the test moves it on: a link that
/// counts on it waits for a silent caster as long as the test wants, however slowly a loaded machine runs,
/// and gives up the moment the test moves the clock past its time-out.
///
///   HeldLinkClock clock;
///   link.SetClock(&clock);
///   clock.Advance(16s);  // the link's receive time-out passes

#include "gnss/core/internet_link.h"
#include "platform/base/clock.h"

#include <mutex>

class HeldLinkClock final : public ILinkClock {
 public:
  [[nodiscard]] Clock::TimePoint Now() const override {
    std::lock_guard lock(m_lock);
    return m_now;
  }
  void Advance(Clock::Duration duration) {
    std::lock_guard lock(m_lock);
    m_now += duration;
  }

 private:
  mutable std::mutex m_lock;
  Clock::TimePoint m_now = Clock::Now();
};
