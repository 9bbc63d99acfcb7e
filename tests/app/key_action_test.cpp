// The key map's actions as the program registers them: every action of the table reaches its tool.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"

#include "gnss/ui/gnss_bar.h"
#include "instruments/ui/instrument_bar.h"
#include "platform/widgets/button.h"

#include "support/started_program.h"

#include <gtest/gtest.h>

TEST(KeyActions, EveryActionOfTheTableRunsItsToolButTheDialogKeys) {
  StartedProgram program;
  ASSERT_TRUE(program.app.InitInstance());
  for (const KeyMapEntry& entry : DefaultKeyTable()) {
    const int n = static_cast<int>(entry.action);
    // SIP, Positive and Negative are asked for by the frame and the dialogs.
    const bool unbuilt = n == 29 || n == 47 || n == 48;
    EXPECT_EQ(program.app.Commands().HasAction(entry.action), !unbuilt) << entry.iniName;
  }
}

TEST(KeyActions, EnterMeasuresWithTheFaceOfTheCurrentInstrumentWhileShortcutsAreOff) {
  StartedProgram program;
  ASSERT_TRUE(program.app.InitInstance());
  ASSERT_TRUE(program.app.GetKeyMap().disabled);
  CKWToolbar* bar = program.app.GetFrame()->Bar(FrameBar::Instrument);
  ASSERT_NE(bar, nullptr);
  auto* receiver = bar->findChild<CGnssBar*>();
  ASSERT_NE(receiver, nullptr);
  program.app.SetInstrumentKind(4);
  // The key presses the measure button only while it is there to press, as with a receiver working.
  receiver->Button(CGnssBar::kMeasureButton)->setEnabled(true);
  EXPECT_TRUE(program.app.HandleFrameKey(13, kModeTopo));
  EXPECT_EQ(receiver->MeasurePressCount(), 1) << "the receiver's measure button";
  EXPECT_FALSE(program.app.HandleFrameKey('I', kModeTopo)) << "shortcuts are off";
  EXPECT_FALSE(program.app.HandleFrameKey(13, kModeLineCmd)) << "not in the line command bar";
  EXPECT_EQ(receiver->MeasurePressCount(), 1);

  // A total station in its measuring mode: the automatic sideshot key sets the bar's mode.
  program.app.GetKeyMap().disabled = false;
  program.app.SetInstrumentKind(2);
  auto* station = bar->findChild<CT2DialogBar*>();
  ASSERT_NE(station, nullptr);
  station->SetMeasureMode(kMeasureSideShot);
  EXPECT_TRUE(program.app.HandleFrameKey('I', kModeTopo));
  EXPECT_EQ(station->GetMeasureMode(), kMeasureSideShotAuto);
}

TEST(KeyActions, ClearingTheSetupLeavesTheInstrumentBarWithoutASetupToMeasureFrom) {
  StartedProgram program;
  ASSERT_TRUE(program.app.InitInstance());
  program.app.SetInstrumentKind(2);
  CT2DialogBar* station = program.StationBar();
  ASSERT_NE(station, nullptr);
  station->SetMeasureMode(kMeasureSideShot);
  program.app.Hosts().ClearSetup();
  EXPECT_EQ(station->GetMeasureMode(), kMeasureNoSetup);
}
