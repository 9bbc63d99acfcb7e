#include "measure/ui/check_shot_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ControllerSetup : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return &setup; }
  COrientate setup;
};

/// The instrument on point 1 (N 1000, E 1000, Z 100) at 1.5, oriented to north; check point 5 at N 1000.03,
/// E 1050.04, Z 100.02.
struct CheckShot : ::testing::Test, MetricJob<Prompt> {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    points.points["1"] = Record("1", 1000, 1000, 100);
    source.setup.SetServices(&points, nullptr);
    source.setup.SetOccupiedPoint("1");
    source.setup.backsightAzimuth = 0;
    source.setup.backsightShot.horizontalAngle = 0;
    source.setup.orientationSet = source.setup.backsightMeasured = source.setup.heightSet = 1;
    driver.SetSetupSource(&source);
    driver.SetSurveyState(&state);
    driver.SetSurveyUtility(&utility);
    driver.SetHeight(1.5, 4);
    shot.horizontalAngle = 90;
    shot.zenith = 90;
    shot.slopeDistance = 50;
    shot.targetHeight = 1.5;
  }
  PointsByName points;
  ControllerSetup source;
  T2 driver;
  Shot shot;
  Pnt check = Record("5", 1000.03, 1050.04, 100.02);
  ScreenDriver screens;
};

TEST_F(CheckShot, AShotIsComparedAndTheNotesAreWrittenOnCancelToo) {
  CDlgCheckShot dialog(utility, &driver, &raw);
  screens.Expect("Check shot", [&](Screen& screen) { screen.Tap("Close"); });
  EXPECT_EQ(dialog.RunCheck(check, &shot, nullptr), IdCancel);
  screens.Finish();
  EXPECT_NEAR(dialog.MeasuredPoint().easting, 1050, 1e-9);
  utility.SetCoordinateValues(0.03, 0.04, 0.02);
  EXPECT_EQ(dialog.DifferenceText(0), utility.FormatCoordinate(0, 0, 0, -1));
  EXPECT_EQ(dialog.DistanceText(), utility.FormatDistance(0.05));
  const QString notes = RawText();
  EXPECT_TRUE(notes.contains("--Check point: 5")) << notes.toStdString();
  EXPECT_TRUE(notes.contains("--Horizontal distance: " + utility.FormatDistance(0.05))) << notes.toStdString();
  EXPECT_TRUE(notes.contains("--Shot: HA ")) << notes.toStdString();
  EXPECT_LT(notes.indexOf("--Check point"), notes.indexOf("--Shot:"));
}

TEST_F(CheckShot, WhatCannotBeComparedIsLeftEmpty) {
  // Without a setup the shot can't be reduced; a check point without elevation has no height difference.
  source.setup.Clear();
  CDlgCheckShot dialog(utility, &driver, &raw);
  screens.Expect("Check shot", [&](Screen& screen) { screen.Tap("Close"); });
  EXPECT_EQ(dialog.RunCheck(check, &shot, nullptr), IdCancel);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(dialog.DifferenceText(axis), QString()) << axis;
  EXPECT_EQ(dialog.DistanceText(), QString());

  Pnt flat = check;
  flat.elevation = kUndefined;
  const Pnt measured = Record("", 1000, 1050, 100);
  screens.Expect("Check shot", [&](Screen& screen) { screen.Tap("Close"); });
  EXPECT_EQ(dialog.RunCheck(flat, nullptr, &measured), IdCancel);
  screens.Finish();
  EXPECT_EQ(dialog.DifferenceText(2), QString());
  EXPECT_EQ(dialog.DistanceText(), utility.FormatDistance(0.05));
}

TEST_F(CheckShot, AGivenPositionHasNoShotLineAndOkAsksForTheStore) {
  CDlgCheckShot dialog(utility, &driver, &raw);
  const Pnt measured = Record("", 1000, 1050, 100);
  screens.Expect("Check shot", [&](Screen& screen) { screen.Tap("Store"); });
  EXPECT_EQ(dialog.RunCheck(check, nullptr, &measured), IdOk);
  screens.Finish();
  const QString notes = RawText();
  EXPECT_TRUE(notes.contains("--Check point: 5"));
  EXPECT_FALSE(notes.contains("--Shot:"));
}

}  // namespace
