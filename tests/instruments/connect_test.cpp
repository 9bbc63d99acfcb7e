#include "data/raw_file.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "simulator/total_station.h"
#include "simulator_site.h"
#include "support/project_form.h"
#include "support/quiet_screens.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

class ScriptedPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& title) override { told << title + "|" + message; }
  bool Ask(const QString& question, const QString& title) override {
    asked << title + "|" + question;
    return answer;
  }
  QStringList told, asked;
  bool answer = true;
};

class Progress : public IProgress {
 public:
  void SetText(const QString& text) override { texts << text; }
  void SetFraction(double) override {}
  [[nodiscard]] bool IsCancelled() const override { return cancelAfterSteps >= 0 && steps >= cancelAfterSteps; }
  QStringList texts;
  int steps = 0;
  int cancelAfterSteps = -1;
};

class Windows : public IProgressWindows {
 public:
  IProgress* Show(bool, int, const QString&, const QString&) override { return &progress; }
  void Step(IProgress*) override {
    ++progress.steps;
    if (onStep) onStep();
  }
  void HideAll() override {}
  Progress progress;
  /// What the screen does while the window lets it run.
  std::function<void()> onStep;
};

class Screens : public QuietScreens {
 public:
  void SetTargetFamily(int family) override { this->family = family; }
  void ShowObservationReadout(bool) override { ++readoutHidden; }
  void ResetControlBar() override { ++barReset; }
  void ShowLevelDialog() override { ++levelShown; }
  void TiltUpdated() override { ++tilts; }
  void ApplyModeTarget(bool apply) override {
    if (!apply) return;
    measureModeThread = std::this_thread::get_id();
    ++measureMode;
  }
  void TellWithHelp(const QString& message, const QString&, const QString& help) override {
    helpMessages << help + "|" + message;
  }
  bool EnterManualShot(int, const Shot* offered, Shot& shot) override {
    offeredShot = offered != nullptr;
    if (offered) offers.push_back(*offered);
    shot = manualShot;
    return manualAccepted;
  }
  bool GetStakeTargetShot(Shot& shot, double& tolerance) override {
    if (!stakeTarget) return false;
    shot = *stakeTarget;
    tolerance = stakeTolerance;
    return true;
  }
  Shot manualShot;
  bool manualAccepted = true;
  bool offeredShot = false;
  std::vector<Shot> offers;
  std::optional<Shot> stakeTarget;
  double stakeTolerance = 0;
  int family = -1, readoutHidden = 0, barReset = 0, levelShown = 0;
  std::atomic<int> measureMode{0};
  std::thread::id measureModeThread;
  std::atomic<int> tilts{0};
  QStringList helpMessages;
};

/// The driver connecting to a simulated GeoCOM instrument over a pseudo-terminal, mapped to port 1.
class ConnectOnSimulator : public ::testing::Test {
 protected:
  ConnectOnSimulator() : station(PrismDueNorthSite()) {}
  void SetUp() override {
    Clock::SetSpeed(10);
    ASSERT_TRUE(station.OpenTerminal());
    PortMap::Shared().Set(1, station.TerminalPath());
    ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
    driver.CurrentProfile().instrumentPort.Port = 1;
    driver.SetProgressWindows(&windows);
    driver.SetScreens(&screens);
    driver.SetUserPrompt(&prompt);
    driver.SetBluetooth(&noAdapter, nullptr);
  }
  void TearDown() override {
    driver.Disconnect(1);
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  /// Counts the driver's refresh requests, made on its own threads. The listener is the fixture's, so that
  /// it outlives the threads, which stop in `TearDown` whatever way the test ends.
  void CountRefreshes() {
    QObject::connect(
        &driver, &T2::RefreshRequested, &listener, [this] { ++refreshes; }, Qt::DirectConnection);
  }
  std::atomic<int> refreshes{0};
  QObject listener;
  simulator::TotalStation station;
  Windows windows;
  Screens screens;
  ScriptedPrompt prompt;
  NoAdapter noAdapter;
  T2 driver;
};

TEST_F(ConnectOnSimulator, ConnectsInitialisesAndDisconnectsCleanly) {
  ASSERT_EQ(driver.Connect(), 1);
  EXPECT_EQ(driver.isConnected, 1);
  EXPECT_TRUE(driver.ReceiveThreadRunning());
  const std::vector<QByteArray> init = station.Requests();
  ASSERT_GE(init.size(), 3u);
  EXPECT_EQ(init[0], "%R1Q,111,111:1");
  EXPECT_EQ(init[1], "%R1Q,0,0:");
  EXPECT_EQ(init[2], "%R1Q,2024,2024:0");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
  EXPECT_EQ(screens.barReset, 1);
  EXPECT_GE(windows.progress.steps, 2);

  // Measuring through the open connection: a distance is started, then read.
  station.Aim(0, 1.5707963267948966);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureStart), 1);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureAll), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-4);

  driver.Disconnect(0);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  EXPECT_FALSE(driver.StatusThreadRunning());
  EXPECT_EQ(screens.readoutHidden, 1);
  // The measurement mode was applied once, away from the connecting thread.
  EXPECT_EQ(screens.measureMode, 1);
  EXPECT_NE(screens.measureModeThread, std::this_thread::get_id());
  // A second disconnect, and one of a driver that never connected, close nothing.
  driver.Disconnect(1);
  T2 idle;
  idle.Disconnect(1);
  EXPECT_EQ(idle.isConnected, 0);
}

TEST_F(ConnectOnSimulator, FailuresEndDisconnectedWithTheirMessage) {
  // A silent instrument: the initialisation fails with the help page.
  station.SetSilent(true);
  EXPECT_EQ(driver.Connect(), 0);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  ASSERT_EQ(screens.helpMessages.size(), 1);
  EXPECT_EQ(screens.helpMessages[0], "no_communication.htm|" + CLoadStr(text::InstrumentSilent));

  // A port without a device.
  station.SetSilent(false);
  driver.CurrentProfile().instrumentPort.Port = 7;
  EXPECT_EQ(driver.Connect(), 0);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(prompt.told[0], CLoadStr(text::ConnectFailedTitle) + "|" + CLoadStr(text::PortNotOpened));

  // Bluetooth without an adapter: said once, with no device search.
  driver.CurrentProfile().instrumentPort.Port = -1;
  EXPECT_EQ(driver.Connect(), 0);
  ASSERT_EQ(prompt.told.size(), 2);
  EXPECT_EQ(prompt.told[1], CLoadStr(text::ConnectFailedTitle) + "|" + CLoadStr(text::BluetoothNoAdapter));

  // A cancel after the port opened: no message, disconnected.
  driver.CurrentProfile().instrumentPort.Port = 1;
  windows.progress.cancelAfterSteps = 1;
  const auto told = prompt.told.size();
  EXPECT_EQ(driver.Connect(), 0);
  EXPECT_EQ(prompt.told.size(), told);
  EXPECT_EQ(screens.helpMessages.size(), 1);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());

  // The 3D laser code has no record.
  windows.progress.cancelAfterSteps = -1;
  driver.CurrentProfile().modelCode = 0x20000001;
  EXPECT_EQ(driver.Connect(), 0);
}

TEST_F(ConnectOnSimulator, StatusThreadPollsTheInstrumentAndTheTilt) {
  CountRefreshes();
  ASSERT_EQ(driver.Connect(), 1);
  ASSERT_TRUE(driver.StatusThreadRunning());
  for (int wait = 0; wait < 200 && refreshes == 0; ++wait) Clock::SleepFor(100ms);
  EXPECT_GT(refreshes, 0);
  driver.isLevelDisplayOn = 1;
  for (int wait = 0; wait < 200 && screens.tilts == 0; ++wait) Clock::SleepFor(100ms);
  EXPECT_GT(screens.tilts, 0);
  // A busy driver leaves the link to the long operation.
  driver.isBusy = 1;
  Clock::SleepFor(600ms);
  const std::size_t idle = station.Requests().size();
  Clock::SleepFor(2s);
  EXPECT_EQ(station.Requests().size(), idle);
}

TEST_F(ConnectOnSimulator, SilenceClearsTheLinkAndTheNextFrameRestoresIt) {
  CountRefreshes();
  ASSERT_EQ(driver.Connect(), 1);
  ASSERT_TRUE(driver.StatusThreadRunning());
  EXPECT_EQ(driver.GetInstrumentPort()->InactivityInterval.load(), 9);
  station.SetSilent(true);
  for (int wait = 0; wait < 400 && driver.isConnected == 1; ++wait) Clock::SleepFor(100ms);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_EQ(driver.lockState, 0);
  const int silentRefreshes = refreshes;
  // The status thread's next poll is answered.
  station.SetSilent(false);
  for (int wait = 0; wait < 400 && driver.isConnected == 0; ++wait) Clock::SleepFor(100ms);
  EXPECT_EQ(driver.isConnected, 1);
  EXPECT_GT(refreshes, silentRefreshes);
}

TEST_F(ConnectOnSimulator, ASecondConnectFailsAndClosesTheFirst) {
  ASSERT_EQ(driver.Connect(), 1);
  EXPECT_EQ(driver.Connect(), 0);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  EXPECT_FALSE(driver.StatusThreadRunning());
}

TEST_F(ConnectOnSimulator, RepeatedConnectsAndDisconnectsAreClean) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(driver.Connect(), 1) << round;
    driver.Disconnect(1);
    ASSERT_EQ(driver.isConnected, 0);
  }
}

TEST_F(ConnectOnSimulator, ManualInstrumentOpensNoPort) {
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&screens);
  manual.SelectModel(0, 0);
  EXPECT_EQ(manual.Connect(), 1);
  EXPECT_EQ(manual.isConnected, 1);
  EXPECT_FALSE(manual.ReceiveThreadRunning());
  manual.Disconnect(1);
  EXPECT_EQ(screens.measureMode, 1);
}

TEST_F(ConnectOnSimulator, ASecondMeasurementModeWorkerReturnsWhileTheFirstRuns) {
  // Screens whose measurement mode is held until the test lets it go.
  struct HeldScreens : QuietScreens {
    std::mutex lock;
    std::condition_variable changed;
    bool held = true;
    int applied = 0;
    void ApplyModeTarget(bool apply) override {
      if (!apply) return;
      std::unique_lock guard(lock);
      ++applied;
      // Bounded, so that a worker that waits for this one fails the test instead of hanging it.
      changed.wait_for(guard, 10s, [this] { return !held; });
    }
    void Release() {
      {
        std::lock_guard guard(lock);
        held = false;
      }
      changed.notify_all();
    }
  } held;
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&held);
  manual.SelectModel(0, 0);
  ASSERT_EQ(manual.Connect(), 1);
  // The second connect's worker finds the first still running: it returns at once, touching nothing.
  ASSERT_EQ(manual.Connect(), 1);
  held.Release();
  manual.Disconnect(1);
  EXPECT_EQ(held.applied, 1);
  // Once the first has ended, the next connect applies the mode again.
  ASSERT_EQ(manual.Connect(), 1);
  manual.Disconnect(1);
  EXPECT_EQ(held.applied, 2);
}

TEST_F(ConnectOnSimulator, MeasuresFullAndAnglesOnlyWithLimitsAndFailures) {
  ASSERT_EQ(driver.Connect(), 1);
  station.Aim(0, 1.5707963267948966);
  const std::size_t before = station.Requests().size();
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, &windows.progress), 1);
  EXPECT_NEAR(shot.horizontalAngle, 0, 1e-4);
  EXPECT_NEAR(shot.zenith, 90, 1e-4);
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-4);
  std::vector<QByteArray> sent = station.Requests();
  sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(before));
  EXPECT_NE(std::find(sent.begin(), sent.end(), "%R1Q,2108,2108:30000,1"), sent.end());

  // Angles only: no distance is measured, the target height is still filled.
  driver.CurrentProfile().TargetHeightTemp = 1.25;
  driver.SetCurrentHeightKind(3);
  const std::size_t anglesBefore = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 2, nullptr), 1);
  EXPECT_FALSE(IsDefined(shot.slopeDistance));
  EXPECT_EQ(shot.targetHeight, 1.25);
  for (std::size_t k = anglesBefore; k < station.Requests().size(); ++k)
    EXPECT_FALSE(station.Requests()[k].startsWith("%R1Q,2108")) << station.Requests()[k].toStdString();

  // Kind 0 takes the default kind.
  driver.SetDefaultMeasureKind(2);
  ASSERT_EQ(driver.Measure(shot, 0, nullptr), 1);
  EXPECT_FALSE(IsDefined(shot.slopeDistance));

  // Beyond the distance limit; the limit itself passes.
  driver.CurrentProfile().EDMDistMax = 12.3;
  EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
  EXPECT_EQ(driver.GetLastError(), 128);
  driver.CurrentProfile().EDMDistMax = 12.345;
  EXPECT_EQ(driver.Measure(shot, 1, nullptr), 1);

  // The instrument's own refusal reaches the last error; nothing stale is passed on.
  station.SetReturnCode(2108, 1284);
  EXPECT_EQ(driver.Measure(shot, 1, &windows.progress), 0);
  EXPECT_FALSE(IsDefined(shot.slopeDistance));
  EXPECT_NE(driver.GetLastError(), 0);
  station.SetReturnCode(2108, 0);
  station.SetSilent(true);
  EXPECT_EQ(driver.Measure(shot, 1, &windows.progress), 0);
  EXPECT_FALSE(IsDefined(shot.slopeDistance));
  EXPECT_FALSE(IsDefined(shot.horizontalAngle));
}

// The progress window of a measurement lets the screen run while the driver waits for the reply: the program
// closing there disconnects the instrument and takes its port. The measurement ends with nothing measured and
// nothing left running, and the wait touches no port that went with the connection.
TEST_F(ConnectOnSimulator, AMeasurementWhoseConnectionEndsWhileItWaitsEndsWithNoShot) {
  ASSERT_EQ(driver.Connect(), 1);
  station.Aim(0, 1.5707963267948966);
  // The distance is heard and never answered.
  station.SetUnanswered(2108);
  int disconnects = 0;
  windows.onStep = [&] {
    if (disconnects++ == 0) driver.Disconnect(1);
  };
  Shot shot;
  EXPECT_EQ(driver.Measure(shot, 1, &windows.progress), 0);
  windows.onStep = nullptr;
  EXPECT_GT(disconnects, 0) << "the window let the screen run while the driver waited";
  EXPECT_FALSE(IsDefined(shot.slopeDistance));
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_FALSE(driver.ReceiveThreadRunning());
  EXPECT_FALSE(driver.StatusThreadRunning());
}

TEST_F(ConnectOnSimulator, ACommandThatCantBeWrittenEndsAtOnceUnanswered) {
  ASSERT_EQ(driver.Connect(), 1);
  // The status polls stop; one already sent may still hold the link while it waits for its answer.
  driver.isBusy = 1;
  station.Vanish();
  ASSERT_EQ(driver.GetInstrumentPort()->Write("\r", 1), 0) << "the pulled cable takes no bytes";
  const int stepsBefore = windows.progress.steps;
  int timedOut = 0;
  for (int attempt = 0; attempt < 10 && timedOut == 0; ++attempt)
    EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureAll.Bytes(), 0, 0, 30, &windows.progress, {}, nullptr, 1,
                                 &timedOut),
              0);
  EXPECT_EQ(timedOut, 1);
  EXPECT_EQ(windows.progress.steps, stepsBefore) << "the exchange waited for the reply to a command never sent";
  driver.isBusy = 0;
}

TEST_F(ConnectOnSimulator, TheEdmModeIsNotedInTheRawFileOnce) {
  QTemporaryDir folder;
  CTDSRaw raw;
  raw.SetPath(folder.filePath("Job.raw"));
  ASSERT_EQ(raw.OpenRaw(0), 1);
  driver.SetRawFile(&raw);
  ASSERT_EQ(driver.Connect(), 1);
  station.Aim(0, 1.5707963267948966);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1);
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1);
  driver.Disconnect(1);
  driver.SetRawFile(nullptr);
  raw.CloseRaw();
  QFile file(folder.filePath("Job.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_EQ(written.count("--EDM Mode: IR Standard"), 1) << written.toStdString();
}

TEST_F(ConnectOnSimulator, FineAimWithoutATargetFailsTheMeasurement) {
  ASSERT_EQ(driver.Connect(), 1);
  driver.SetAtr(1, nullptr);             // the instrument's target recognition on, as the fine aim needs it
  station.Aim(3.0, 1.5707963267948966);  // far from the prism: "no target"
  int outCode = -1;
  Shot shot;
  EXPECT_EQ(driver.Measure(shot, 1, &windows.progress, &outCode), 0);
  EXPECT_EQ(outCode, 512);
  EXPECT_FALSE(IsDefined(shot.slopeDistance));
  station.Aim(0.01, 1.5707963267948966);  // near enough for the fine aim to find it
  outCode = -1;
  ASSERT_EQ(driver.Measure(shot, 1, &windows.progress, &outCode), 1);
  EXPECT_EQ(outCode, -1);
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-3);
}

TEST_F(ConnectOnSimulator, ManualInstrumentMeasures) {
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&screens);
  manual.SelectModel(0, 0);
  manual.CurrentProfile().PrismOffsetFS = 0.5;
  screens.manualShot = {10, 90, 0, 0};
  int outCode = -1;
  Shot shot;
  EXPECT_EQ(manual.Measure(shot, 1, nullptr, &outCode), 0);
  EXPECT_EQ(outCode, 64);
  EXPECT_EQ(manual.Measure(shot, 2, nullptr, &outCode), 1);
  screens.manualShot = {10, 90, 20, 0};
  ASSERT_EQ(manual.Measure(shot, 1, nullptr, &outCode), 1);
  EXPECT_EQ(shot.slopeDistance, 20.5);
  EXPECT_FALSE(screens.offeredShot);
  screens.manualAccepted = false;
  outCode = -1;
  EXPECT_EQ(manual.Measure(shot, 1, nullptr, &outCode), 0);
  EXPECT_EQ(outCode, 0);
}

TEST_F(ConnectOnSimulator, ManualInstrumentMeasuresInUsSurveyFeet) {
  // The typed distance is in the project's unit; the prism offset and the distance limits, held in metres,
  // are turned into it before they are added and compared.
  CSurveyUtility units;
  UseProject(FormOf(ProjectKind::Unfriendly), units);
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&screens);
  manual.SetSurveyUtility(&units);
  manual.SelectModel(0, 0);
  manual.CurrentProfile().PrismOffsetFS = 0.5;
  manual.CurrentProfile().EDMDistMax = 10;
  manual.CurrentProfile().TargetHeightTemp = 1.5;
  manual.SetCurrentHeightKind(3);
  const double feetPerMetre = 3937.0 / 1200.0;
  screens.manualShot = {10, 90, 20, 0};
  Shot shot;
  ASSERT_EQ(manual.Measure(shot, 1, nullptr), 1);
  EXPECT_NEAR(shot.slopeDistance, 20 + 0.5 * feetPerMetre, 1e-9);
  EXPECT_NEAR(shot.targetHeight, 1.5 * feetPerMetre, 1e-9);
  screens.manualShot = {10, 90, 31.5, 0};  // 33.14 ft with the offset: beyond 10 m (32.81 ft)
  EXPECT_EQ(manual.Measure(shot, 1, nullptr), 0);
  int detail = -1;
  EXPECT_EQ(manual.GetLastError(&detail), 128);
}

TEST_F(ConnectOnSimulator, ManualInstrumentOffersTheStakeTargetWithNoise) {
  // In stakeout the manual instrument offers the shot to the design point, each value moved by
  // u x 1.44 t - 1.2 t for the tolerance t: at most 1.2 t short and 0.24 t beyond.
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&screens);
  manual.SelectModel(0, 0);
  screens.manualShot = {10, 90, 20, 0};
  screens.stakeTarget = Shot{30, 80, 50, 1.5};
  screens.stakeTolerance = 0.1;
  const double degrees = 180 / M_PI;
  const double low = -0.12 - 1e-6, high = 0.024 + 1e-6;
  Shot shot;
  double smallest = 1, largest = -1;
  for (int i = 0; i < 200; ++i) ASSERT_EQ(manual.Measure(shot, 1, nullptr), 1);
  ASSERT_EQ(screens.offers.size(), 200u);
  for (const Shot& offer : screens.offers) {
    const double noise[3] = {std::tan((offer.horizontalAngle - 30) / degrees) * 50,
                             std::tan((offer.zenith - 80) / degrees) * 50, offer.slopeDistance - 50};
    for (const double n : noise) {
      EXPECT_GE(n, low);
      EXPECT_LE(n, high);
      smallest = std::min(smallest, n);
      largest = std::max(largest, n);
    }
    EXPECT_EQ(offer.targetHeight, 1.5);
  }
  EXPECT_LT(smallest, 0) << "the offer is noisy";
  EXPECT_LT(largest - smallest, 0.144 + 1e-6);
  EXPECT_EQ(shot.slopeDistance, 20) << "the typed shot is the measurement";

  screens.stakeTarget.reset();
  ASSERT_EQ(manual.Measure(shot, 1, nullptr), 1);
  EXPECT_FALSE(screens.offeredShot) << "outside stakeout nothing is offered";
}

TEST(Tolerances, ExceededOnesAreListedAndAsked) {
  T2 driver;
  ScriptedPrompt prompt;
  driver.SetUserPrompt(&prompt);
  CProfileT2& profile = driver.CurrentProfile();
  profile.ToleranceHorzAngle = 30;
  profile.ToleranceVertAngle = 20;
  profile.ToleranceDistance = 0.01;
  // Within, and exactly at, each tolerance: no question.
  EXPECT_EQ(driver.CheckTolerances("T", -30, 20, 0.01), 1);
  EXPECT_TRUE(prompt.asked.isEmpty());

  EXPECT_EQ(driver.CheckTolerances("T", -30.5, 5, -0.02), 1);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0],
            "T|" + QString::fromStdString(Sprintf(CLoadStr(text::ToleranceHorizontal).toStdString().c_str(), 30.0)) +
                "\").\n" +
                QString::fromStdString(Sprintf(CLoadStr(text::ToleranceDistance).toStdString().c_str(), "0.010")) +
                CLoadStr(text::ToleranceAsk));
  prompt.answer = false;
  EXPECT_EQ(driver.CheckTolerances("T", 0, -21, 0), 0);
  EXPECT_TRUE(prompt.asked[1].contains(QSprintf(text::ToleranceVertical, 20.0) + "\")."));
}

TEST(Tolerances, TheDistanceIsComparedAndShownInTheProjectsUnit) {
  // 0.01 m is 0.0328 US survey feet: a difference of 0.03 ft is within it, 0.04 ft is not.
  CSurveyUtility units;
  UseProject(FormOf(ProjectKind::Unfriendly), units);
  units.SetDistancePrecision(3, false);
  T2 driver;
  ScriptedPrompt prompt;
  driver.SetUserPrompt(&prompt);
  driver.SetSurveyUtility(&units);
  driver.CurrentProfile().ToleranceDistance = 0.01;
  EXPECT_EQ(driver.CheckTolerances("T", 0, 0, -0.03), 1);
  EXPECT_TRUE(prompt.asked.isEmpty());
  EXPECT_EQ(driver.CheckTolerances("T", 0, 0, 0.04), 1);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], "T|" + QSprintf(text::ToleranceDistance, "0.033'") + CLoadStr(text::ToleranceAsk));
}

}  // namespace
