// The instrument's continuous distances and tracked positions come from its status thread; the frame keeps
// them and shows them on the program's own thread.

#include "app/application.h"
#include "app/main_frame.h"

#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"

#include "support/started_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

TEST(LiveReadings, AContinuousDistanceAndATrackedPositionReachTheBarAndTheMapThroughTheFrame) {
  StartedProgram program;
  ASSERT_TRUE(program.StartWithManualInstrument());
  T2* driver = program.app.GetT2();
  CT2DialogBar* bar = program.StationBar();
  ASSERT_NE(bar, nullptr);
  CMainFrame* frame = program.app.GetFrame();
  frame->MapView().ClearPositionArrow();
  std::thread statusThread([driver] {
    emit driver->ContinuousReading({12, 90, 7.5, 0});
    emit driver->TrackUpdated(1000, 2000, 50, 1.5, 45, false);
  });
  statusThread.join();
  EXPECT_NE(bar->LastShot().slopeDistance, 7.5) << "nothing is shown on the status thread";
  QCoreApplication::sendPostedEvents(frame);
  EXPECT_EQ(bar->LastShot().slopeDistance, 7.5);
  EXPECT_TRUE(frame->MapView().PositionKnown());
}
