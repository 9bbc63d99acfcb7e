#include "platform/base/clock.h"
#include "platform/base/sync.h"
#include "platform/base/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

/// Runs the program's clock fast for the life of a test.
class FastClock {
 public:
  explicit FastClock(double speed) { Clock::SetSpeed(speed); }
  ~FastClock() { Clock::SetSpeed(1); }
};

}  // namespace

TEST(Clock, ASpedUpClockMakesLongTimeOutsPassQuickly) {
  const FastClock fast(100000);
  Event never;
  const auto start = Clock::Now();
  EXPECT_FALSE(never.Wait(100s));
  EXPECT_GE(Clock::Now() - start, 100s);
}

TEST(Event, AutomaticEventsLetOneWaiterThroughAndManualOnesStaySet) {
  Event automatic;
  automatic.Set();
  EXPECT_TRUE(automatic.Wait(0s));
  EXPECT_FALSE(automatic.IsSet());

  Event manual(Event::Reset::Manual);
  manual.Set();
  EXPECT_TRUE(manual.Wait(0s));
  EXPECT_TRUE(manual.Wait(0s));
  manual.Reset();
  EXPECT_FALSE(manual.Wait(0s));
}

TEST(WorkerThread, WakesFromItsSleepWhenStoppedAndIsJoined) {
  std::atomic<bool> woke = false;
  Event started;
  {
    WorkerThread worker;
    worker.Start([&](const WorkerThread::Control& control) {
      started.Set();
      woke = !control.SleepFor(24h);
    });
    started.Wait();
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
  }
  EXPECT_TRUE(woke);
}

TEST(TimedRecursiveMutex, IsRecursiveAndTimesOutForOthers) {
  const FastClock fast(100000);
  TimedRecursiveMutex mutex;
  const std::lock_guard outer(mutex);
  EXPECT_TRUE(mutex.try_lock_for(1s));
  mutex.unlock();
  bool other = true;
  std::thread([&] { other = mutex.try_lock_for(10s); }).join();
  EXPECT_FALSE(other);
}
