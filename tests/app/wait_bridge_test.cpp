#include "app/wait_bridge.h"

#include "platform/base/sync.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WaitBridge, AJobThatEndsAtOnceStillEndsTheWindowAndLateReportsAreDropped) {
  WaitBridge bridge;
  std::thread worker;
  int firstRun = 0;
  const bool ok = bridge.RunWaitDlg("Configuring", "Starting", [&](int run) {
    firstRun = run;
    worker = std::thread([&bridge, run] {
      bridge.SetWaitMessage(run, "Sending");
      bridge.FailWaitDlg(run, {});
    });
  });
  worker.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(bridge.CurrentRun(), 0) << "no window after the run";
  bridge.FailWaitDlg(firstRun, "too late");  // nothing to end: must do nothing

  // A report of the first run reaches no window of the second.
  const bool second = bridge.RunWaitDlg("Configuring", "Again", [&](int run) {
    EXPECT_NE(run, firstRun);
    bridge.FailWaitDlg(firstRun, "stale");
    bridge.FailWaitDlg(run, {});
  });
  EXPECT_TRUE(second);
}

TEST(MeasureModeGuard, ASecondSendWhileOneRunsIsRefused) {
  MeasureModeGuard guard;
  Event entered, release;
  MeasureModeSend first = MeasureModeSend::NoApplication;
  std::thread worker([&] { first = guard.Run([&] { entered.Set(), release.Wait(); }); });
  entered.Wait();
  int touched = 0;
  EXPECT_EQ(guard.Run([&] { ++touched; }), MeasureModeSend::Busy);
  release.Set();
  worker.join();
  EXPECT_EQ(first, MeasureModeSend::Sent);
  EXPECT_EQ(touched, 0);
  EXPECT_FALSE(guard.Busy());
}
