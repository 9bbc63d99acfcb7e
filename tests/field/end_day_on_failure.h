#pragma once

#include "app/application.h"

#include <gtest/gtest.h>

/// While it lives, the first failure closes the running program, so that a day that goes wrong ends there
/// instead of running on through screens that no script expects.
class EndDayOnFailure : public ::testing::EmptyTestEventListener {
 public:
  EndDayOnFailure() { ::testing::UnitTest::GetInstance()->listeners().Append(this); }
  ~EndDayOnFailure() override { ::testing::UnitTest::GetInstance()->listeners().Release(this); }
  EndDayOnFailure(const EndDayOnFailure&) = delete;
  EndDayOnFailure& operator=(const EndDayOnFailure&) = delete;
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (CQuenterlodeApp* app = CQuenterlodeApp::Instance(); app && result.failed()) app->CloseApplication();
  }
};
