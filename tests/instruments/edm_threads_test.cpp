// The EDM state that the connection's threads share with the screens: the connect's worker applies the mode
// and sends the prism, the status thread polls the live angles, and meanwhile the screens edit the target,
// switch tracking or pick another mode. Each thread sends a whole text that one thread built, in the order the
// link gives them. The thread sanitizer run of these tests reports a race that is left.

#include "data/raw_file.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "platform/base/sync.h"
#include "platform/base/user_prompt.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "simulator_site.h"
#include "support/full_disk.h"
#include "support/quiet_screens.h"
#include "support/scripted_peer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr double kRightAngle = 1.5707963267948966;

/// The screens as the connect's worker calls them in the program: the worker applies the EDM mode there.
class ApplyingScreens : public QuietScreens {
 public:
  explicit ApplyingScreens(T2& driver) : m_driver(driver) {}
  void ApplyModeTarget(bool apply) override {
    if (!apply) return;
    if (beforeApplying) beforeApplying();
    (void)m_driver.ApplyEdmMode(nullptr);
    std::lock_guard lock(m_lock);
    m_applied = true;
    m_done.notify_all();
  }
  /// Waits until the worker has applied the mode; false when it had not after a while of real time.
  bool WaitApplied() {
    std::unique_lock lock(m_lock);
    return m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_applied; });
  }
  /// Run on the worker before it applies the mode.
  std::function<void()> beforeApplying;

 private:
  T2& m_driver;
  std::mutex m_lock;
  std::condition_variable m_done;
  bool m_applied = false;
};

/// The program's message box, which lets the screen run while it shows: `whileShown` is what runs then.
class RunningPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {
    if (told++ == 0 && whileShown) whileShown();
  }
  bool Ask(const QString&, const QString&) override { return false; }
  std::function<void()> whileShown;
  int told = 0;
};

/// The position of the first request from `from` on that starts with `prefix`; the end when none does.
std::size_t Find(const std::vector<QByteArray>& sent, const QByteArray& prefix, std::size_t from = 0) {
  const auto found = std::find_if(sent.begin() + std::ptrdiff_t(std::min(from, sent.size())), sent.end(),
                                  [&](const QByteArray& request) { return request.startsWith(prefix); });
  return std::size_t(found - sent.begin());
}

/// A connect over the pseudo-terminal mapped to port 1, as the program makes it.
class EdmStateOnTwoThreads : public ::testing::Test {
 protected:
  void TearDown() override {
    driver.Disconnect(1);
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  void Prepare(std::uint32_t model, const QString& path) {
    PortMap::Shared().Set(1, path);
    ASSERT_EQ(driver.SelectModel(model, 1), 1);
    driver.CurrentProfile().instrumentPort.Port = 1;
    driver.SetScreens(&screens);
  }
  // Declared before the driver, which reads them until it goes.
  CTargetCollection targets;
  T2 driver;
  ApplyingScreens screens{driver};
};

TEST_F(EdmStateOnTwoThreads, TheConnectsWorkerSendsThePrismAsTheConnectLeftItWhileTheScreensEditIt) {
  Clock::SetSpeed(10);
  simulator::TotalStation station(PrismDueNorthSite());
  ASSERT_TRUE(station.OpenTerminal());
  ASSERT_NO_FATAL_FAILURE(Prepare(0x10001, station.TerminalPath()));
  targets.Add(CTarget("Rod", 0, 0, -30, 0));
  driver.SetTargetCollection(&targets);
  ASSERT_EQ(driver.Connect(), 1);
  // The target manager's OK gives the prism another constant while the worker sends the prism.
  targets.GetCurrentTarget(1)->SetConstant(-34.4);
  ASSERT_TRUE(screens.WaitApplied());
  const std::vector<QByteArray> connected = station.Requests();
  EXPECT_LT(Find(connected, "%R1Q,17032,17032:\"Rod\",-0.030000,1,"), connected.size());
  EXPECT_EQ(Find(connected, "%R1Q,17032,17032:\"Rod\",-0.034400,1,"), connected.size());
  // The edit goes with the next distance, which the screens' thread measures.
  station.Aim(0, kRightAngle);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  const std::vector<QByteArray> measured = station.Requests();
  const std::size_t edited = Find(measured, "%R1Q,17032,17032:\"Rod\",-0.034400,1,", connected.size());
  EXPECT_LT(edited, Find(measured, "%R1Q,2108,", connected.size())) << "the edited prism goes before the distance";
  driver.Disconnect(1);
  station.Stop();
}

// A distance measured as the connect ends applies the EDM mode on the screens' thread; the full card refuses its
// note, and the message of that lets the screen run while the connect's worker waits to apply the mode. The
// program closes under the message: its disconnect ends the worker, which applies the mode with nothing held
// from it, and the close goes on.
TEST_F(EdmStateOnTwoThreads, TheProgramClosingUnderTheMessageOfARefusedModeNoteEndsTheConnectsWorker) {
  Clock::SetSpeed(10);
  simulator::TotalStation station(PrismDueNorthSite());
  ASSERT_TRUE(station.OpenTerminal());
  ASSERT_NO_FATAL_FAILURE(Prepare(0x10001, station.TerminalPath()));
  QTemporaryDir folder;
  RunningPrompt prompt;
  CTDSRaw raw(&prompt);
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  driver.SetRawFile(&raw);
  Event shown;
  screens.beforeApplying = [&shown] { ASSERT_TRUE(shown.Wait(std::chrono::seconds(100))); };
  prompt.whileShown = [&] {
    shown.Set();
    driver.Disconnect(1);
  };
  ASSERT_EQ(driver.Connect(), 1);
  station.Aim(0, kRightAngle);
  Shot shot;
  {
    const DiskFullAfter full(folder.filePath("Site.raw"), 0);
    (void)driver.Measure(shot, 1);
  }
  EXPECT_GE(prompt.told, 1);
  EXPECT_TRUE(screens.WaitApplied());
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  driver.SetRawFile(nullptr);
  station.Stop();
}

// This model's later commands carry the tracking state in their text ("*ST1" off, "*ST3" on).
TEST_F(EdmStateOnTwoThreads, ATargetSwitchTheWorkerSendsAsTrackingGoesOnGoesWholeInTheStateOfItsTurn) {
  Clock::SetSpeed(10);
  ScriptedPeer peer('\n', [](const QByteArray&) -> QByteArray { return "\x06"; });
  ASSERT_TRUE(peer.Open());
  ASSERT_NO_FATAL_FAILURE(Prepare(0x40001, peer.Path()));
  // The worker comes to its target switch while the stream's switch is on the link.
  screens.beforeApplying = [&peer] { ASSERT_TRUE(peer.WaitForRequest("Xd\r\n")); };
  // Picked from the EDM list before the connect: the worker owes its target switch.
  ASSERT_EQ(driver.SetEdmMode(0, 0), 1);
  ASSERT_EQ(driver.Connect(), 1);
  // The tracking key, tapped as the connect ends.
  driver.SetTracking(1, 1, nullptr);
  ASSERT_TRUE(screens.WaitApplied());
  driver.Disconnect(1);
  const std::vector<QByteArray> sent = peer.Requests();
  const std::size_t streaming = Find(sent, "Xd\r\n");
  const std::size_t target = Find(sent, "/C 0\r\n");
  ASSERT_LT(streaming, sent.size());
  ASSERT_LT(target + 1, sent.size());
  ASSERT_GE(target, 1u);
  // Each command goes whole: no line of the one in the middle of the other.
  EXPECT_EQ(sent[target - 1], "*ST0\r\n");
  EXPECT_EQ(sent[streaming - 1], "*ST0\r\n");
  EXPECT_EQ(sent[streaming + 1], "*ST3\r\n");
  // After the stream's switch the target switch leaves tracking on.
  EXPECT_GT(target, streaming);
  EXPECT_EQ(sent[target + 1], "*ST3\r\n");
  peer.Stop();
}

// The loop measurement of this model streams the live angles; out of it they are asked for.
TEST_F(EdmStateOnTwoThreads, TheLiveAnglesArePolledWhileTheScreensSwitchTheLoopMeasurementOnAndOff) {
  Clock::SetSpeed(1000);
  driver.SetEmulator(true);
  ASSERT_EQ(driver.SelectModel(0x4000008, 1), 1);
  ASSERT_EQ(driver.GetEdmModeName(3), "Prism - Loop Fine");
  driver.isConnected = 1;
  driver.SetTrackDataWanted(1);
  std::atomic<bool> switching{true};
  // The status thread's poll.
  std::thread status([&] {
    while (switching) {
      driver.PollLiveAngles();
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(driver.SetEdmMode(3, 1), 1);
    EXPECT_EQ(driver.Model().cmdLiveAngles.length, -1);
    EXPECT_EQ(driver.SetEdmMode(0, 1), 1);
    EXPECT_EQ(driver.Model().cmdLiveAngles.length, 1);
  }
  switching = false;
  status.join();
  driver.isConnected = 0;
}

}  // namespace
