#pragma once

/// A test's second control over the program's clock, beside `Clock::SetSpeed`: sleeps that take no time.

/// With `atOnce`, every `Clock::SleepFor` returns at once and moves the program's time on by its duration,
/// while a wait for another thread (an event, a time-out) keeps its length at the clock's speed. A test whose
/// peer answers at once then spends no time in the fixed pauses of the code under test, and a reply still
/// has the whole time-out to come on a loaded machine. For tests only.
void SetClockSleepsPassAtOnce(bool atOnce);
