#include "measure/ui/check_backsight_dialog.h"

#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <gtest/gtest.h>

#include <map>

namespace {

/// The instrument 1.5 over point 1 (N 1000, E 1000, Z 100), backsight point 2 (N 1100, E 1000, Z 100) sighted
/// at 0, 90, 100 with the circle set to zero.
struct CheckBacksight : ::testing::Test, MetricJob<Prompt> {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    points.points["1"] = Record("1", 1000, 1000, 100);
    points.points["2"] = Record("2", 1100, 1000, 100);
    controller.SetServices(nullptr, &raw, &utility, nullptr);
    COrientate& setup = controller.currentSetup;
    setup.SetServices(&points, &utility);
    setup.SetOccupiedPoint("1");
    setup.SetBacksightPoint("2");
    setup.backsightAzimuth = 0;
    setup.backsightShot = MakeShot(0, 90, 100);
    setup.instrumentHeight = 1.5;
    setup.orientationSet = setup.backsightMeasured = setup.heightSet = 1;
  }
  /// Runs the dialog on `shot` and ends it with OK, or by closing its window.
  void Run(CDlgCheckBs& dialog, const Shot& shot, bool ok, const std::function<void(Screen&)>& before = {}) {
    dialog.SetShot(shot);
    screens.Expect("Check backsight", [&](Screen& screen) {
      if (before) before(screen);
      if (ok) {
        screen.Tap("OK");
      } else {
        dialog.close();
      }
    });
    dialog.DoModal();
    screens.Finish();
  }

  PointsByName points;
  CSurveyController controller;
  ScreenDriver screens;
};

TEST_F(CheckBacksight, ComparesTheShotAndWritesTheNotesOnceOnOk) {
  CDlgCheckBs dialog(controller, utility, &raw);
  Run(dialog, MakeShot(0.01, 90, 99.98), true);
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kHorizontalDifference), "Hz " + utility.FormatAngle(0.01, 0, 0, 0, -1));
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kCoordinateDistance), utility.FormatDistance(100));
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kDistanceDifference), utility.FormatDistance(0.02));
  const QString notes = RawText();
  EXPECT_EQ(notes.count("--Check backsight"), 1) << notes.toStdString();
  for (const char* note : {"--Check shot: HA ", "--Backsight: kept", "--HD difference: "})
    EXPECT_TRUE(notes.contains(note)) << note;
  EXPECT_LT(notes.indexOf("--Setup HA"), notes.indexOf("--HD from coordinates"));
  EXPECT_FALSE(notes.contains("ZA difference"));
}

TEST_F(CheckBacksight, TheHeightDifferenceIsTheCheckElevationMinusTheSetupOne) {
  // Lower by 0.0005 degrees is still a drop; the sign follows the elevations, not a zenith threshold.
  const struct {
    double zenith;
    double distance;
    double expected;
  } cases[] = {{90.0005, 100, 100 * std::cos(90.0005 * M_PI / 180)},
               {89.998, 100, 100 * std::cos(89.998 * M_PI / 180)},
               {90, 100.5, 0}};
  for (const auto& [zenith, distance, expected] : cases) {
    CDlgCheckBs dialog(controller, utility, &raw);
    Run(dialog, MakeShot(0, zenith, distance), false);
    EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kHeightDifference), utility.FormatDistance(expected)) << zenith;
  }
  EXPECT_FALSE(RawText().contains("--Check backsight")) << "closing without OK writes nothing";
}

TEST_F(CheckBacksight, ValuesThatCannotBeComputedShowNotAvailable) {
  const QString none = "N/A";
  {
    CDlgCheckBs dialog(controller, utility, &raw);
    Run(dialog, MakeShot(0, 90, kUndefined), false);
    for (auto value : {CDlgCheckBs::kCheckDistance, CDlgCheckBs::kDistanceDifference, CDlgCheckBs::kHeightDifference})
      EXPECT_EQ(dialog.ValueText(value), none) << value;
    EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kCoordinateDistance), utility.FormatDistance(100));
    EXPECT_FALSE(dialog.ValueText(CDlgCheckBs::kCheckZenith).isEmpty());
    EXPECT_FALSE(dialog.Summary().contains(" SD "));
  }
  {
    // A backsight by azimuth, measured without a distance: no coordinate distance and no height.
    controller.currentSetup.SetBacksightPoint({});
    controller.currentSetup.backsightShot.slopeDistance = kUndefined;
    CDlgCheckBs dialog(controller, utility, &raw);
    Run(dialog, MakeShot(0, 90, 100), false);
    for (auto value :
         {CDlgCheckBs::kCoordinateDistance, CDlgCheckBs::kDistanceDifference, CDlgCheckBs::kHeightDifference})
      EXPECT_EQ(dialog.ValueText(value), none) << value;
    EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kCheckDistance), utility.FormatDistance(100));
  }
  {
    controller.currentSetup.SetBacksightPoint("2");
    controller.currentSetup.backsightShot.slopeDistance = 100;
    points.points["1"].elevation = kUndefined;
    CDlgCheckBs dialog(controller, utility, &raw);
    Run(dialog, MakeShot(0, 90, 100), false);
    EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kHeightDifference), none) << "a station without elevation";
  }
}

TEST_F(CheckBacksight, ResetAdoptsTheFaceLeftFormRewritesTheSetupAndWritesTheNotesOnce) {
  CDlgCheckBs dialog(controller, utility, &raw);
  Run(dialog, MakeShot(180.004, 270.002, 100.01), true, [](Screen& screen) { screen.Tap("Reset backsight"); });
  EXPECT_TRUE(dialog.WasReset());
  EXPECT_FALSE(dialog.ResetButton()->isEnabled());
  const Shot& adopted = controller.currentSetup.backsightShot;
  EXPECT_NEAR(adopted.horizontalAngle, 0.004, 1e-9);
  EXPECT_NEAR(adopted.zenith, 89.998, 1e-9);
  EXPECT_EQ(controller.currentSetup.backsightMeasured, 1);
  const QString notes = RawText();
  EXPECT_EQ(notes.count("--Check backsight"), 1);
  EXPECT_TRUE(notes.contains("--Backsight: reset to the check shot"));
  // The records come before the notes; the notes show the readings as measured.
  EXPECT_TRUE(notes.contains("OC,OP1,")) << notes.toStdString();
  EXPECT_LT(notes.indexOf("BK,OP1,BP2"), notes.indexOf("--Check backsight"));
  EXPECT_TRUE(notes.contains("--Check HA: Hz " + utility.FormatAngle(180.004, 0, 0, 0, -1)));
}

/// The check under the friendly and the unfriendly project, taken in the project's face.
class CheckBacksightUnderProject : public CheckBacksight, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CheckBacksight::SetUp());
    form = FormOf(GetParam());
    UseProject(form, utility);
    points.points["1"] = Record("1", form.Length(1000), form.Length(1000), form.Length(100));
    points.points["2"] = Record("2", form.Length(1100), form.Length(1000), form.Length(100));
    controller.currentSetup.backsightAzimuth = form.Direction(0);
    controller.currentSetup.backsightShot = MakeShot(0, 90, form.Length(100));
  }
  ProjectForm form;
};

TEST_P(CheckBacksightUnderProject, TheDifferencesAreThoseOfTheFaceLeftReadings) {
  CDlgCheckBs dialog(controller, utility, &raw);
  // 36 seconds right of the backsight and 0.02 short.
  Shot check = MakeShot(0.01, 90, form.Length(99.98));
  if (form.face == 2) check = OtherFace(check);
  Run(dialog, check, true);
  const QString difference = "Hz " + utility.FormatAngle(0.01, 0, 0, 0, -1);
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kHorizontalDifference), difference);
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kZenithDifference), "V " + utility.FormatAngle(0, 0, 0, 0, -1));
  EXPECT_EQ(dialog.ValueText(CDlgCheckBs::kDistanceDifference), utility.FormatDistance(form.Length(0.02)));
  EXPECT_TRUE(RawText().contains(difference)) << RawText().toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(CheckBacksightUnderProject);

}  // namespace
