#pragma once

/// The program's one clock. Every tick, sleep and time-out goes through it, so that a test can run the
/// clock faster than real time: at speed 1000 an instrument's ten-second time-out passes in ten
/// milliseconds, and the code under test can't tell.

#include <chrono>
#include <cstdint>

class Clock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;

  /// The program's time: real steady time, scaled by the speed since the last change of speed.
  [[nodiscard]] static TimePoint Now();

  /// Milliseconds of program time in 32 bits, wrapping as an instrument's tick counter does. Only
  /// differences between two ticks mean anything.
  [[nodiscard]] static std::uint32_t TickCount();

  /// Sleeps for `duration` of program time.
  static void SleepFor(Duration duration);

  /// The real time that `duration` of program time takes at the current speed; never negative.
  [[nodiscard]] static Duration ToReal(Duration duration);

  /// Runs the clock `factor` times faster than real time (1 is real time). For tests only.
  static void SetSpeed(double factor);
};
