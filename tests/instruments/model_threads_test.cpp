// The model record and the heights that the connection's threads share with the screens: the receive thread
// switches off what a reply says the instrument lacks while the screens read it, and the status thread
// reduces the tracked prism with the heights the screens edit. Each pair of threads below runs as the program
// runs them; the thread sanitizer run of these tests reports a race that is left.

#include "instruments/t2.h"
#include "north_setup.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "support/points_by_name.h"
#include "support/t2_reply.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

constexpr int kRounds = 200;

/// Runs `receive` on a thread of its own, as the receive thread parses replies, while `screens` runs on this
/// one; each `kRounds` times.
void OnTwoThreads(const std::function<void()>& receive, const std::function<void()>& screens) {
  std::thread other([&] {
    for (int round = 0; round < kRounds; ++round) receive();
  });
  for (int round = 0; round < kRounds; ++round) screens();
  other.join();
}

TEST(ModelOnTwoThreads, TheLockReplyTurnsAtrOffWhileTheScreensSwitchIt) {
  Clock::SetSpeed(1000);
  T2 driver;
  driver.SetEmulator(true);
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  ASSERT_EQ(driver.HasAtr(), 1);
  int shownOn = 0;
  OnTwoThreads([&] { (void)Reply(driver, "%R1Q,6021,6021:\r\n", "%R1P,0,6021:0,1"); },
               [&] {
                 driver.SetAtr(1, nullptr);
                 // The ATR key offers the switch the state reads.
                 if (driver.isAtrOn == 1) ++shownOn;
               });
  // A lock the instrument reports leaves ATR off.
  EXPECT_EQ(Reply(driver, "%R1Q,6021,6021:\r\n", "%R1P,0,6021:0,1"), 1);
  EXPECT_EQ(driver.isAtrOn, 0);
  EXPECT_EQ(driver.lockState, 1);
  Clock::SetSpeed(1);
}

// The texts family's acknowledgements switch the turn, the reflectorless modes and the guide light on as
// the connect's setup commands are taken.
TEST(ModelOnTwoThreads, TheTextsFamilysAcknowledgementsChangeItsSlotsWhileTheScreensReadThem) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x20002, 0), 1);
  int motorised = 0;
  OnTwoThreads(
      [&] {
        for (const char* awaited : {"TMP073\x03", "ZB1041\x03", "Z34093\x03", "Z32091\x03", "ZA1042\x03"})
          (void)Reply(driver, awaited, "006");
      },
      [&] {
        motorised += driver.IsMotorised();
        (void)driver.GetEdmModeName(2);
        (void)driver.HasGuideLight();
        // The EDM list's pick, which copies the mode's command; not connected, nothing is sent.
        (void)driver.SetEdmMode(motorised % 2, 1);
      });
  EXPECT_EQ(driver.IsMotorised(), 1);
  EXPECT_EQ(driver.Model().cmdTurn.length, -1);
  EXPECT_EQ(driver.Model().turnTimeout, 30);
  EXPECT_EQ(driver.GetEdmModeName(2), "RL Fine");
  EXPECT_EQ(driver.Model().edmModes[0].command.Bytes(), "ZB0040\x03Z34093\x03");
}

TEST(ModelOnTwoThreads, ARefusedGuideLightIsSwitchedOffWhileTheScreensReadIt) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x40001, 0), 1);
  ASSERT_EQ(driver.HasGuideLight(), 1);
  OnTwoThreads([&] { (void)Reply(driver, "*GLOFF\r\n", "\x15"); },
               [&] {
                 (void)driver.HasGuideLight();
                 (void)driver.SetGuideLightLevel(3);
               });
  EXPECT_EQ(driver.HasGuideLight(), 0);
  EXPECT_EQ(driver.SetGuideLightLevel(3), 0);
}

/// A tracking instrument on a setup at (1000, 2000, 10) oriented to north, its prism level with the axis.
class TrackOnTwoThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    OrientToNorthOnPointOne(points, source);
    driver.SetEmulator(true);
    ASSERT_EQ(driver.SelectModel(0x40001, 1), 1);
    targets.Add(CTarget("Rod", 0, 0, 0, 0));
    driver.SetTargetCollection(&targets);
    driver.SetSetupSource(&source);
    driver.SetTracking(1, 0, nullptr);
    driver.lockState = 1;
    std::lock_guard lock(driver.trackMutex);
    driver.reading.latestHorzAngle = 90;
    driver.reading.latestZenith = 90;
    driver.reading.latestSlopeDistance = 10;
  }
  /// The elevation of one track point that the status thread reduces.
  double TrackedElevation() {
    double elevation = -1;
    const auto connection = QObject::connect(&driver, &T2::TrackUpdated,
                                             [&](double, double, double z, double, double, bool) { elevation = z; });
    std::thread status([this] { (void)driver.UpdateTrack(); });
    status.join();
    QObject::disconnect(connection);
    return elevation;
  }
  PointsByName points;
  ControllerSetup source;
  // Declared before the driver, which reads them until it goes.
  CTargetCollection targets;
  T2 driver;
};

TEST_F(TrackOnTwoThreads, TheStatusThreadReducesWithTheHeightsTheScreensEditAndShowsAnEditFromTheNextPoint) {
  driver.SetHeight(1.5, 4);
  driver.SetHeight(2.0, 1);
  EXPECT_NEAR(TrackedElevation(), 9.5, 1e-9);
  double height = 1.0;
  OnTwoThreads([&] { (void)driver.UpdateTrack(); },
               [&] {
                 // The bar's height field, and the target manager, which edits the target itself.
                 driver.SetHeight(height, 1);
                 targets.GetCurrentTarget(1)->SetHeight(height + 0.5);
                 driver.SetHeight(1.5, 4);
                 QCoreApplication::processEvents();
                 height = height == 1.0 ? 1.2 : 1.0;
               });
  QCoreApplication::processEvents();
  // An edit of the target shows from the track point after the next one: the status thread reduces with the
  // heights the screens' thread published, which it publishes anew with each point.
  targets.GetCurrentTarget(1)->SetHeight(3.0);
  (void)TrackedElevation();
  QCoreApplication::processEvents();
  EXPECT_NEAR(TrackedElevation(), 8.5, 1e-9);
  driver.SetHeight(2.5, 4);
  EXPECT_NEAR(TrackedElevation(), 9.5, 1e-9) << "a height set through the driver shows at once";
}

}  // namespace
