// A shot measured through the instrument bar against the simulated instrument goes through the program's
// store-point dialog into the point store and the raw file; the driver's progress windows and the setup's
// drawing on the map.

#include "app/shot_store_host.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/progress_windows.h"
#include "landxml/cgpoints_qv.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/progress_window.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/controller_on_simulator.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

/// Points 1 (N 1000, E 1000, Z 100) and 2 (N 1100, E 1000, Z 100); the simulated instrument 1.5 over point 1,
/// prisms 1.5 over point 2 and over the ground 50 east of point 1.
class StoreOnSimulator : public ControllerOnSimulator<Prompt, ControllerFrame> {
 protected:
  StoreOnSimulator() : ControllerOnSimulator(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site = SiteOverPointOne();
    site.prisms.push_back({"3", {1050, 1000, 101.5}, {}});
    return site;
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenJob());
    ASSERT_NO_FATAL_FAILURE(ReadyInstrument());
    driver.SetProgressWindows(&windows);
    bar.SetProgressWindows(&windows);

    dialogHost.controller = &controller;
    storeHost.SetDriver(&driver);
    ASSERT_NO_FATAL_FAILURE(ConnectController(storeHost));
    OccupyPointOne(controller, station, bar);
  }
  QString Raw() { return ReadRawFile(folder); }
  /// Occupies point 1 at 1.5 and measures the backsight point 2, through the setup screens.
  /// Measures the prism 50 east of point 1 in the side-shot mode; `script` works the store-point dialog.
  void ShootEast(const std::function<void(Screen&)>& script) {
    station.Aim(M_PI / 2, M_PI / 2);
    bar.SetMeasureMode(kMeasureSideShot);
    ScreenDriver screensOfTest;
    screensOfTest.Expect("Store Point", script);
    bar.OnMeasure();
    screensOfTest.Finish();
  }

  CInstrumentProgressWindows windows;
  ControllerDialogHost dialogHost;
  CShotStoreHost storeHost{store, utility, dialogHost};
};

TEST_F(StoreOnSimulator, ASideShotIsConfirmedStoredAndWrittenToTheRawFile) {
  ShootEast([](Screen& screen) {
    EXPECT_EQ(screen.Read("Name"), "3");
    EXPECT_EQ(screen.Read("Target height"), "1.500m");
    screen.Tap("Store");
  });
  const auto stored = store.Lookup().FindPoint("3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->northing, 1000, 1e-4);
  EXPECT_NEAR(stored->easting, 1050, 1e-4);
  EXPECT_NEAR(stored->elevation, 100, 1e-4);
  EXPECT_TRUE(Raw().contains("SS,OP1,FP3,AR90.00000,ZE90.00000,SD50.0000,")) << Raw().toStdString();
  EXPECT_EQ(controller.nextPointName, "4");
  // The measurement showed the window with a Cancel button and hid it at the end.
  ASSERT_NE(windows.Window(true), nullptr);
  EXPECT_FALSE(windows.Window(true)->isVisible());
}

TEST_F(StoreOnSimulator, ATargetHeightTypedInTheDialogMovesThePointAndBecomesTheDriversHeight) {
  ShootEast([](Screen& screen) {
    screen.Type("Target height", "2");
    EXPECT_EQ(screen.Read("Elevation"), "99.500m");
    screen.Tap("Traverse");
  });
  const auto stored = store.Lookup().FindPoint("3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->elevation, 99.5, 1e-4);
  EXPECT_NEAR(driver.GetHeight(driver.GetCurrentHeightKind()), 2.0, 1e-9);
  EXPECT_TRUE(Raw().contains("TR,OP1,FP3,")) << Raw().toStdString();
  EXPECT_EQ(controller.SurveyState().traverse.lastForesight.name, "3");
}

TEST_F(StoreOnSimulator, CancelStoresAndWritesNothing) {
  const QString before = Raw();
  ShootEast([](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_FALSE(store.Lookup().FindPoint("3").has_value());
  EXPECT_EQ(Raw(), before);
  EXPECT_EQ(controller.nextPointName, "3");
}

TEST_F(StoreOnSimulator, TheTopoToolbarHearsOfEveryStoreDialogStoredOrCancelled) {
  QList<int> commands;
  storeHost.topoCommand = [&commands](int command) { commands << command; };
  ShootEast([](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_EQ(commands, QList<int>{1761});
  ShootEast([](Screen& screen) { screen.Tap("Store"); });
  EXPECT_EQ(commands, (QList<int>{1761, 1761}));
}

TEST(ProgressWindows, EachShowingStartsAFreshWindowAndOnlyOneKindHasCancel) {
  CInstrumentProgressWindows windows;
  IProgress* first = windows.Show(true, 4, "Connect", "Connecting");
  auto* window = windows.Window(true);
  ASSERT_EQ(static_cast<IProgress*>(window), first);
  window->Cancel();
  EXPECT_TRUE(first->IsCancelled());
  for (int k = 0; k < 2; ++k) windows.Step(first);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Percent(), 50);
  EXPECT_EQ(window->Text(), "Connecting");

  IProgress* again = windows.Show(true, 0, "Measure", "Measuring");
  EXPECT_FALSE(again->IsCancelled()) << "a new showing has no cancel pending";
  IProgress* plain = windows.Show(false, 2, "Set", "Setting");
  QAbstractButton* cancel = windows.Window(false)->findChild<QAbstractButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->isVisibleTo(windows.Window(false)));
  windows.SetCancelCaption(again, "Stop");
  EXPECT_EQ(windows.Window(true)->findChild<QAbstractButton*>()->text(), "Stop");
  windows.HideAll();
  EXPECT_FALSE(windows.Window(true)->isVisible());
  EXPECT_FALSE(windows.Window(false)->isVisible());
  windows.Reshow(plain);
  EXPECT_TRUE(windows.Window(false)->isVisible());
}

}  // namespace
