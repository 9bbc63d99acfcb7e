#pragma once

/// The read loop of a scripted peer on a pseudo-terminal, which every scripted receiver runs on its thread.

#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/wake_pipe.h"

#include <chrono>

/// Reads `terminal` until the thread is asked to stop or `wake` is set, and hands each piece read to
/// `take(bytes, count)`. A terminal whose program side is closed reads as hung up until the next open: the loop
/// waits a little and reads again.
template <typename Take>
void ServeTerminal(const WorkerThread::Control& control, PseudoTerminal& terminal, const WakePipe& wake, Take&& take) {
  char buffer[4096];
  while (!control.StopRequested()) {
    const WaitResult waited = WaitReadable(terminal.Descriptor(), wake, 100);
    if (waited == WaitResult::Woken) return;
    const long got = waited == WaitResult::Readable ? terminal.Read(buffer, sizeof buffer) : 0;
    if (got <= 0) {
      if (waited == WaitResult::HungUp && !control.SleepFor(std::chrono::milliseconds(20))) return;
      continue;
    }
    take(buffer, got);
  }
}
