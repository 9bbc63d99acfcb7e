// The map toolbar's turn against the simulated instrument: offered only to a connected robotic instrument
// with a complete set-up, and turning it towards the picked point.

#include "app/map_turn.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "map/model.h"
#include "map/ui/map_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/project_form.h"
#include "support/quiet_screens.h"
#include "support/silent_prompt.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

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
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(FormOf(ProjectKind::Friendly))); }
  /// Opens the job under `project`, points 1 and 2 in its unit.
  void Open(const ProjectForm& project) {
    form = project;
    Clock::SetSpeed(50);
    ASSERT_NO_FATAL_FAILURE(OpenJob(folder, raw, store, utility, prompt, form));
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
  ProjectForm form;
  SilentPrompt prompt;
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
  turn.TurnToAngles(shot.horizontalAngle, shot.zenith);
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

namespace {

/// The map toolbar's frame as the program has it for the turn: the set-up and the instrument through
/// `CMapToolbarTurn`, the rest unused.
class TurnFrame : public IMapToolbarFrame {
 public:
  explicit TurnFrame(CMapToolbarTurn& turn, CSurveyUtility& units) : m_turn(turn), m_units(units) {}
  [[nodiscard]] QString CoordinateLabel(int) const override { return {}; }
  [[nodiscard]] QString FormatCoordinate(const Pnt&, int) const override { return {}; }
  [[nodiscard]] QString FormatDistance(double value) const override { return m_units.FormatDistance(value); }
  [[nodiscard]] QString FormatDirection(double azimuth) const override { return m_units.FormatDirection(azimuth); }
  [[nodiscard]] int InstrumentKind() const override { return 2; }
  [[nodiscard]] bool CanTurn() const override { return m_turn.CanTurn(); }
  [[nodiscard]] std::optional<Setup> CurrentSetup() const override { return m_turn.CurrentSetup(); }
  void TurnToAngles(double horizontal, double zenith) override { m_turn.TurnToAngles(horizontal, zenith); }
  bool StoreNewPoint(Pnt&) override { return false; }
  void HideMapToolbar() override {}

 private:
  CMapToolbarTurn& m_turn;
  CSurveyUtility& m_units;
};

class TurnUnderProject : public TurnOnSimulator, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(FormOf(GetParam()))); }
};

}  // namespace

// The map toolbar's Turn under south azimuths, gon and US survey feet, with the backsight read in face right:
// the instrument turns to the picked point, not half a turn away.
TEST_P(TurnUnderProject, TheMapToolbarTurnsToThePickedPoint) {
  ASSERT_EQ(driver.Connect(), 1);
  bar.ResetForInstrument();
  station.SetFace(form.face);
  ASSERT_NO_FATAL_FAILURE(OccupyPointOne(controller, station, bar, form.TypedLength(1.5)));
  ASSERT_EQ(station.Face(), form.face) << "the backsight read in the project's face";
  // The setup may have set the circle in that face; the instrument's own reading on the backsight is the start.
  Shot onBacksight{kUndefined, kUndefined, kUndefined, 0};
  ASSERT_EQ(driver.ReadAngles(onBacksight, nullptr), 1);
  CMapToolbarTurn turn(&driver, &controller, utility);
  TurnFrame turnFrame(turn, utility);
  scene::Scene scene;
  QLMModel model(scene);
  QLMBasicHost host;
  QLMView view(model, host);
  CMapToolbar toolbar(view, turnFrame);
  // 50 m east of point 1, level with the instrument: a quarter turn clockwise from the backsight due north.
  Pnt east;
  crds_initPnt(east);
  east.northing = form.Length(1000);
  east.easting = form.Length(1050);
  east.elevation = form.Length(100);
  toolbar.SetPoint(&east);
  toolbar.OnTurn();
  Shot aimed{kUndefined, kUndefined, kUndefined, 0};
  ASSERT_EQ(driver.ReadAngles(aimed, nullptr), 1);
  const Shot faceLeft = FaceLeft(aimed);
  EXPECT_NEAR(difazm(FaceLeft(onBacksight).horizontalAngle, faceLeft.horizontalAngle), 90, 1e-3);
  EXPECT_NEAR(faceLeft.zenith, 90, 1e-3);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(TurnUnderProject);
