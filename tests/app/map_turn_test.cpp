// The map toolbar's turn against the simulated instrument: offered only to a connected robotic instrument
// with a complete set-up, and turning it towards the picked point.

#include "app/map_turn.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/quiet_screens.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

/// The driver's screens as far as the turn asks them: whether the controller's set-up is complete.
class SetupScreens : public QuietScreens {
 public:
  explicit SetupScreens(CSurveyController& controller) : m_controller(controller) {}
  [[nodiscard]] bool IsSetupComplete() const override { return m_controller.currentSetup.IsComplete(1) == 1; }

 private:
  CSurveyController& m_controller;
};

/// Points 1 (N 1000, E 1000) and 2 (N 1100, E 1000); the simulated instrument 1.5 over point 1.
class TurnOnSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_NO_FATAL_FAILURE(OpenMetricJob(folder, raw, store, utility, prompt));
    ASSERT_NO_FATAL_FAILURE(
        ReadyT2OnSimulator(station, driver, controller.SurveyState(), utility, raw, prompt, targets));
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetProcedureHost(&frame);
    controller.SetSetupScreens(&setupScreens);
    controller.SetDriver(&driver);
    frame.driver = &driver;
    frame.bar = &bar;
    frame.controller = &controller;
    driver.SetScreens(&screens);
  }
  void TearDown() override { StopT2OnSimulator(driver, station); }

  QTemporaryDir folder;
  Prompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  // Made before the utility, which keeps the controller's survey state.
  CSurveyController controller;
  CSurveyUtility utility{&controller.SurveyState()};
  simulator::TotalStation station{SiteOverPointOne()};
  CTargetCollection targets;
  T2 driver;
  ControllerFrame frame;
  CSetupScreens setupScreens{controller, driver, utility};
  SetupScreens screens{controller};
  CT2DialogBar bar{driver, controller, frame};
};

TEST_F(TurnOnSimulator, OnlyAConnectedSetUpRoboticInstrumentTurnsAndItTurnsToThePickedPoint) {
  EXPECT_FALSE(CMapToolbarTurn(nullptr, &controller, utility).CanTurn()) << "no instrument";
  CMapToolbarTurn turn(&driver, &controller, utility);
  ASSERT_NE(driver.IsMotorised(), 0);
  EXPECT_FALSE(turn.CanTurn()) << "not connected";
  EXPECT_FALSE(turn.CurrentSetup()) << "no occupied point";
  ASSERT_EQ(driver.Connect(), 1);
  bar.ResetForInstrument();
  EXPECT_FALSE(turn.CanTurn()) << "not set up";
  ASSERT_NO_FATAL_FAILURE(OccupyPointOne(controller, station, bar));
  EXPECT_TRUE(turn.CanTurn());

  const std::optional<IMapToolbarFrame::Setup> setup = turn.CurrentSetup();
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->occupied.name, "1");
  EXPECT_DOUBLE_EQ(setup->instrumentHeight, 1.5);
  EXPECT_DOUBLE_EQ(setup->targetHeight, 1.5);
  // A place 50 m east of point 1, level with the instrument: a quarter turn from the backsight due north.
  Pnt east;
  crds_initPnt(east);
  east.northing = 1000;
  east.easting = 1050;
  east.elevation = 100;
  Shot shot;
  ASSERT_TRUE(shotcalc_shotToPnt(shot, setup->circleOnBacksight, setup->backsightAzimuth, setup->occupied,
                                 setup->instrumentHeight, setup->targetHeight, east, setup->state));
  turn.TurnToAngles(utility.ToDisplayDirection(shot.horizontalAngle), shot.zenith);
  Shot aimed{kUndefined, kUndefined, kUndefined, 0};
  ASSERT_EQ(driver.ReadAngles(aimed, nullptr), 1);
  EXPECT_NEAR(aimed.horizontalAngle, 90, 1e-3);
  EXPECT_NEAR(aimed.zenith, 90, 1e-3);
}

TEST_F(TurnOnSimulator, AConnectionMadeOrEndedTellsTheShownBarsToRefresh) {
  // The map toolbar greys or offers its turn on this signal while it is shown.
  T2 manual;
  manual.SetInstrumentKind(kKindManual);
  manual.SetScreens(&screens);
  manual.SelectModel(0, 0);
  QSignalSpy refreshed(&manual, &T2::RefreshRequested);
  ASSERT_EQ(manual.Connect(), 1);
  EXPECT_EQ(refreshed.count(), 1) << "connected";
  manual.Disconnect(1);
  EXPECT_EQ(refreshed.count(), 2) << "disconnected";
}

}  // namespace
