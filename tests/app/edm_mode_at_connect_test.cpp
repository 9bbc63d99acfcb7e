// The EDM mode of the current targets in the running program: the program's target collection takes the
// connected model's mode table, so the mode stored at a connect is one the model has, and the first shot
// measures in the mode of its target, whether or not the target manager was ever opened.

#include "app/application.h"
#include "app/main_frame.h"

#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "platform/base/clock.h"
#include "platform/base/posted_calls.h"
#include "setup/targets.h"
#include "simulator/total_station.h"

#include "support/screen_driver.h"
#include "support/started_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <cmath>

namespace {

/// A prism 50 m north of the instrument with a wall 30 m behind it.
simulator::Site PrismBeforeAWall() {
  simulator::Site site;
  site.station = {1000, 1000, 100};
  site.prisms.push_back({"P", {1000, 1050, 100}, {}});
  site.planes.push_back({0, 1, 0, 1080});
  return site;
}

class EdmModeAtConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_TRUE(station.OpenTerminal());
    PortMap::Shared().Set(1, station.TerminalPath());
    ASSERT_TRUE(program.app.InitInstance());
    // The start-up's screens (tips, main menu) wait in the queue; they have no part here.
    QCoreApplication::removePostedEvents(nullptr);
    program.app.SetInstrumentKind(kKindTotalStation);
    driver = program.app.GetT2();
    ASSERT_NE(driver, nullptr);
    bar = program.StationBar();
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    if (driver) driver->Disconnect(1);
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  /// Chooses the model, connects it and lets the screen thread take what the connect posted to it.
  void Connect(std::uint32_t model) {
    ASSERT_EQ(driver->SelectModel(model, 1), 1);
    driver->CurrentProfile().instrumentPort.Port = 1;
    // The level has a test of its own: the shots here are taken straight away.
    driver->CurrentProfile().SetCheckLevel(0);
    screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); });
    ASSERT_EQ(driver->Connect(), 1);
    screens.Finish();
    for (QObject* calls : dynamic_cast<QObject*>(driver->Screens())->findChildren<PostedCalls*>())
      QCoreApplication::sendPostedEvents(calls, QEvent::MetaCall);
  }
  /// The slope distance, metres, of a shot from the instrument bar aimed at the prism and the wall behind it.
  double ShotFromTheBar() {
    station.Aim(0, M_PI / 2);
    bar->SetMeasureMode(kMeasureTemporary);
    bar->OnMeasure();
    return bar->LastShot().slopeDistance * 0.3048;
  }
  /// The foresight target of the program's collection.
  CTarget& Foresight() { return *program.app.Targets().GetCurrentTarget(1); }

  simulator::TotalStation station{PrismBeforeAWall()};
  // No screen but the level at each connect opens: the target manager is never shown.
  ScreenDriver screens;
  StartedProgram program;
  T2* driver = nullptr;
  CT2DialogBar* bar = nullptr;
};

TEST_F(EdmModeAtConnect, TheConnectStoresAModeOfTheModelThatSuitsTheForesightTarget) {
  // The collection as the program starts with it: no target has a mode yet.
  ASSERT_EQ(Foresight().GetName(), "Default Prism");
  ASSERT_EQ(Foresight().GetEdmMode(), -1);
  ASSERT_NO_FATAL_FAILURE(Connect(0x10001));
  EXPECT_EQ(Foresight().GetEdmMode(), 0);
  EXPECT_EQ(driver->GetEdmModeIndex(), 0) << "the mode the connect stored";
  EXPECT_FALSE(driver->GetEdmModeName(driver->GetEdmModeIndex()).isEmpty());
  EXPECT_EQ(program.app.Targets().GetCurrentTarget(2)->GetEdmMode(), 0);

  // A reflectorless foresight chosen for the next connect, without the target manager.
  CTargetCollection& targets = program.app.Targets();
  CTarget* wall = targets.FindByName("Reflectorless");
  ASSERT_NE(wall, nullptr);
  targets.SetForesightIndex(int(wall - targets.GetAt(0)));
  driver->Disconnect(1);
  ASSERT_NO_FATAL_FAILURE(Connect(0x10001));
  EXPECT_TRUE(driver->IsReflectorlessEdmMode(Foresight().GetEdmMode()));
  EXPECT_EQ(driver->GetEdmModeIndex(), Foresight().GetEdmMode());
  EXPECT_NEAR(ShotFromTheBar(), 80, 1e-3) << "the wall behind the prism, reflectorless";

  // Another model, whose table has its reflectorless mode elsewhere and none where the last model had it.
  const int robotMode = Foresight().GetEdmMode();
  driver->Disconnect(1);
  ASSERT_NO_FATAL_FAILURE(Connect(0x10008));
  ASSERT_TRUE(driver->GetEdmModeName(robotMode).isEmpty());
  EXPECT_TRUE(driver->IsReflectorlessEdmMode(Foresight().GetEdmMode()));
  EXPECT_EQ(driver->GetEdmModeIndex(), Foresight().GetEdmMode());
  EXPECT_NEAR(ShotFromTheBar(), 80, 1e-3);
}

}  // namespace
