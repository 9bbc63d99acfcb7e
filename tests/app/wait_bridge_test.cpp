#include "app/wait_bridge.h"

#include "platform/widgets/button.h"
#include "ui/wait_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <thread>

namespace {

/// The Cancel button of the wait window on screen, or null when it shows none.
CBtn* ShownCancel() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!qobject_cast<CWaitDlg*>(top) || !top->isVisible()) continue;
    for (CBtn* button : top->findChildren<CBtn*>())
      if (button->isVisible() && button->text() == "Cancel") return button;
  }
  return nullptr;
}

}  // namespace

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

TEST(WaitBridge, OnlyAWindowThatMayBeGivenUpOnHasACancelAndItEndsTheWindowAsCancelled) {
  WaitBridge bridge;
  bool plainShowedCancel = true;
  EXPECT_TRUE(bridge.RunWaitDlg("Configuring", "Starting", [&](int run) {
    QTimer::singleShot(0, [&, run] {
      plainShowedCancel = ShownCancel() != nullptr;
      bridge.FailWaitDlg(run, {});
    });
  }));
  EXPECT_FALSE(plainShowedCancel);

  int cancelledRun = 0;
  const bool finished = bridge.RunWaitDlg(
      "NTRIP", "Fetching the source table",
      [&](int run) {
        cancelledRun = run;
        QTimer::singleShot(0, [&bridge, run] {
          CBtn* cancel = ShownCancel();
          EXPECT_NE(cancel, nullptr);
          if (cancel)
            cancel->click();
          else
            bridge.FailWaitDlg(run, {});  // ends the window all the same, so that the test ends
        });
      },
      nullptr, true);
  EXPECT_FALSE(finished) << "the caller learns that the user gave up";
  EXPECT_EQ(bridge.CurrentRun(), 0);
  bridge.FailWaitDlg(cancelledRun, {});  // the job's own end comes later and finds no window
}
