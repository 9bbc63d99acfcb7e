#pragma once

// The fixture of the tests that measure through the survey controller and the instrument bar against the
// simulated total station: the metric job of simulated_job.h, a `T2` on the simulated instrument, the
// controller with its setup screens, and the bar. `Prompt` answers the job's questions; `Frame` is the frame
// that the bar and the controller's procedures reach, with the `driver`, `bar` and `controller` it hands on.

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <utility>

template <class Prompt, class Frame>
class ControllerOnSimulator : public ::testing::Test {
 protected:
  /// The controller keeps its survey state in the one the units set, as the program has it.
  explicit ControllerOnSimulator(simulator::Site site) : station(std::move(site)) { controller.SetSurveyState(&state); }

  /// Speeds the clock up for the simulated instrument and opens the job.
  void OpenJob() {
    Clock::SetSpeed(50);
    ASSERT_NO_FATAL_FAILURE(OpenMetricJob(folder, raw, store, utility, prompt));
  }
  /// The same under `project`, whose form the test then reads from `form`.
  void OpenJob(ProjectKind project) {
    form = FormOf(project);
    Clock::SetSpeed(50);
    ASSERT_NO_FATAL_FAILURE(::OpenJob(folder, raw, store, utility, prompt, form));
  }
  /// The simulated instrument answers in the project's face from now on: face right under the unfriendly one.
  void AnswerInProjectFace() { station.SetFace(form.face); }
  /// Readies the driver on the simulated instrument with the controller's state.
  void ReadyInstrument() {
    ASSERT_NO_FATAL_FAILURE(
        ReadyT2OnSimulator(station, driver, controller.SurveyState(), utility, raw, prompt, targets));
  }
  /// Hands the job, `storeHost`, the frame, the setup screens and the driver to the controller, with "3" as
  /// the next point's name, and the driver, the bar and the controller to the frame; then connects and readies
  /// the bar for the instrument.
  void ConnectController(IShotStoreHost& storeHost) {
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetStoreHost(&storeHost, &prompt);
    controller.SetProcedureHost(&frame);
    controller.SetSetupScreens(&screens);
    controller.SetDriver(&driver);
    controller.SetNextPointName("3");
    frame.driver = &driver;
    frame.bar = &bar;
    frame.controller = &controller;
    ASSERT_EQ(driver.Connect(), 1);
    bar.ResetForInstrument();
  }
  void TearDown() override { StopT2OnSimulator(driver, station); }

  QTemporaryDir folder;
  ProjectForm form = FormOf(ProjectKind::Friendly);
  Prompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  TscStat state;
  CSurveyUtility utility{&state};
  simulator::TotalStation station;
  CTargetCollection targets;
  T2 driver;
  CSurveyController controller;
  Frame frame;
  CSetupScreens screens{controller, driver, utility};
  CT2DialogBar bar{driver, controller, frame};
};
