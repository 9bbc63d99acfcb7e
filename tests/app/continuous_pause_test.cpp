// The total station's continuous distance mode pauses while any dialog is open.

#include "app/application.h"
#include "instruments/t2.h"
#include "ui/dialog.h"

#include <gtest/gtest.h>

TEST(ContinuousPause, DialogsPauseAndEndTheContinuousMode) {
  CQuenterlodeApp app;
  T2& driver = *app.GetT2();
  driver.SetEmulator(true);
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.Model().cmdTrackStop.length = 0;  // nothing to answer the stop here
  driver.SetContinuousMode(1);
  CKWDialog outer, inner;
  outer.ShowModeless();
  EXPECT_EQ(driver.IsContinuousMode(), 0);
  EXPECT_EQ(driver.ContinuousPause(), 1);
  inner.ShowModeless();
  EXPECT_EQ(driver.ContinuousPause(), 2);
  inner.HideModeless();
  outer.HideModeless();
  EXPECT_EQ(driver.ContinuousPause(), 0);
  EXPECT_EQ(driver.IsContinuousMode(), 0);
}
