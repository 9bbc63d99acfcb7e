#include "platform/base/clock.h"

#include "platform/base/clock_sleeps.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

struct ClockState {
  std::mutex lock;
  double speed = 1.0;
  bool sleepsPassAtOnce = false;
  Clock::TimePoint realAtChange = std::chrono::steady_clock::now();
  Clock::TimePoint programAtChange = realAtChange;
};

ClockState& State() {
  static ClockState state;
  return state;
}

Clock::TimePoint ProgramTime(const ClockState& state, Clock::TimePoint real) {
  const auto elapsed = std::chrono::duration<double>(real - state.realAtChange) * state.speed;
  return state.programAtChange + std::chrono::duration_cast<Clock::Duration>(elapsed);
}

}  // namespace

Clock::TimePoint Clock::Now() {
  auto& state = State();
  const std::lock_guard guard(state.lock);
  return ProgramTime(state, std::chrono::steady_clock::now());
}

std::uint32_t Clock::TickCount() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count());
}

void Clock::SleepFor(Duration duration) {
  auto& state = State();
  {
    const std::lock_guard guard(state.lock);
    if (state.sleepsPassAtOnce) {
      if (duration > Duration::zero()) state.programAtChange += duration;
      return;
    }
  }
  std::this_thread::sleep_for(ToReal(duration));
}

Clock::Duration Clock::ToReal(Duration duration) {
  auto& state = State();
  const std::lock_guard guard(state.lock);
  const auto real = std::chrono::duration<double>(duration) / state.speed;
  return std::max(Duration::zero(), std::chrono::duration_cast<Duration>(real));
}

void Clock::SetSpeed(double factor) {
  auto& state = State();
  const std::lock_guard guard(state.lock);
  const auto now = std::chrono::steady_clock::now();
  state.programAtChange = ProgramTime(state, now);
  state.realAtChange = now;
  state.speed = factor > 0 ? factor : 1.0;
}

void SetClockSleepsPassAtOnce(bool atOnce) {
  auto& state = State();
  const std::lock_guard guard(state.lock);
  state.sleepsPassAtOnce = atOnce;
}
