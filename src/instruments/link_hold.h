#pragma once

/// A command whose answer is judged by the reply status holds the instrument's link from the status's reset
/// to its reading. The status thread's keep-alive and polls go through the same link: one answered in
/// between would leave its own status, and a refused turn or setting would read as taken.

#include "platform/base/sync.h"

#include <chrono>
#include <mutex>

/// The link held, or not held when another exchange keeps it longer than an exchange waits for it; the
/// exchanges of the command then take it one by one as before.
[[nodiscard]] inline std::unique_lock<TimedRecursiveMutex> HoldLink(TimedRecursiveMutex& link) {
  std::unique_lock hold(link, std::defer_lock);
  (void)hold.try_lock_for(std::chrono::seconds(2));
  return hold;
}
