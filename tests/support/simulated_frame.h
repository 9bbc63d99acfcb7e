#pragma once

// The program around the instrument bar and the store-point dialog of the tests that measure on the
// simulated instrument: the controller answers them as the application has it.

#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/check_procedures.h"
#include "measure/survey_controller.h"
#include "simulator/total_station.h"
#include "support/quiet_bar_host.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <cmath>

/// What the store-point dialog asks of the program, answered by the controller as the application does.
class ControllerDialogHost : public IStorePointHost {
 public:
  [[nodiscard]] QString NextPointName() const override { return controller->nextPointName; }
  void SetNextPointName(const QString& stored) override { controller->SetNextPointName(stored); }
  void ReduceShot(const Shot& shot, Pnt& point) override { controller->ReduceShot(shot, point, false); }
  CSurveyController* controller = nullptr;
};

/// The frame's procedures as the application hands them on; a test overrides what it watches.
class ControllerFrame : public IProcedureHost, public QuietBarHost {
 public:
  void StartPointPick(const QString&, PickPurpose) override {}
  void EndPointPick() override {}
  void ResetMouseOperator() override {}
  void SetStatusText(const QString&) override {}
  void SetMeasureMode(int mode) override { bar->SetMeasureMode(mode); }
  void RestoreMeasureMode() override { bar->RestoreMeasureMode(); }
  void ReapplyFullScreen() override {}
  void RunCheckBacksightDialog(const Shot&) override {}
  int RunBenchmarkDialog(double&, const Pnt&, const Shot&) override { return 2; }
  double InstrumentHeightMetres() const override { return driver->GetHeight(4); }
  int InstrumentKind() const override { return driver->InstrumentKind(); }
  bool RunSetup(int step, Shot* shot) override {
    if (step == 4) controller->ReleasePrismLock();
    controller->RunSetup(step, nullptr, shot);
    return true;
  }
  bool TurnToBacksight() override { return true; }
  bool MoveInstrument(int, const Pnt*) override { return true; }

  T2* driver = nullptr;
  CT2DialogBar* bar = nullptr;
  CSurveyController* controller = nullptr;
};

/// The job's raw file as it stands.
inline QString ReadRawFile(const QTemporaryDir& folder) {
  QFile file(folder.filePath("Site.raw"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

/// Occupies point 1 at 1.5 and measures the backsight point 2, through the setup screens; `typed`, when given,
/// works the setup screen once the three are typed, before its OK.
inline void OccupyPointOne(CSurveyController& controller, simulator::TotalStation& station, CT2DialogBar& bar,
                           const QString& height = "1.5", const std::function<void(Screen&)>& typed = {}) {
  ScreenDriver screensOfTest;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screen.Type("Occupied point", "1");
    screen.Type("Instrument height", height);
    screen.Type("Backsight point", "2");
    if (typed) typed(screen);
    screen.Tap("OK");
  });
  controller.RunSetup(0);
  QCoreApplication::processEvents();
  screensOfTest.Finish();
  station.Aim(0, M_PI / 2);
  screensOfTest.Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
  bar.OnMeasure();
  screensOfTest.Finish();
  ASSERT_EQ(controller.currentSetup.IsComplete(1), 1);
}
