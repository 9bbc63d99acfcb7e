// The end of a connect: the instrument bar's measurement mode gives the driver its target settings on the
// screen thread, while the connection's worker only talks to the instrument.

#include "app/application.h"
#include "app/main_frame.h"

#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "platform/base/posted_calls.h"

#include "support/started_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

TEST(ModeTargetAfterConnect, TheBarsModeReachesTheDriverOnlyThroughTheScreenThread) {
  StartedProgram program;
  ASSERT_TRUE(program.StartWithManualInstrument());
  T2* driver = program.app.GetT2();
  CT2DialogBar* bar = program.StationBar();
  ASSERT_NE(bar, nullptr);

  // The bar measures the backsight; the driver still holds the foresight's settings.
  bar->SetMeasureMode(kMeasureSetupBacksight);
  driver->SetTargetSide(1);
  driver->SetCurrentHeightKind(1);
  ASSERT_EQ(driver->Connect(), 1);
  // The disconnect joins the connection's worker: whatever it did is done.
  driver->Disconnect(1);
  EXPECT_EQ(driver->GetTargetSide(), 1) << "the worker read the bar";
  EXPECT_EQ(driver->GetCurrentHeightKind(), 1);

  // Only the instrument screens' posted calls: the program's own start-up waits in the queue too.
  auto* screens = dynamic_cast<QObject*>(driver->Screens());
  ASSERT_NE(screens, nullptr);
  for (QObject* calls : screens->findChildren<PostedCalls*>())
    QCoreApplication::sendPostedEvents(calls, QEvent::MetaCall);
  EXPECT_EQ(driver->GetTargetSide(), 2);
  EXPECT_EQ(driver->GetCurrentHeightKind(), 2);
}
