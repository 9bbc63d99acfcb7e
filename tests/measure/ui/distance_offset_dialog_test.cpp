#include "measure/ui/distance_offset_dialog.h"

#include "instruments/t2.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

namespace {

struct DistanceOffset : testing::Test {
  void SetUp() override { utility.SetDistanceUnit(units::kMetre, false); }
  /// One opening: types the three sizes, taps the direction buttons named in `flips` and the viewpoint.
  void Run(const QStringList& typed, const QStringList& flips, const char* viewpoint) {
    ScreenDriver screens;
    screens.Expect("Distance offset", [&](Screen& screen) {
      shownOnOpening = {screen.Read("Along the line of sight"), screen.Read("Across the line of sight"),
                        screen.Read("Up or down from the prism")};
      screen.Type("Along the line of sight", typed[0]);
      screen.Type("Across the line of sight", typed[1]);
      screen.Type("Up or down from the prism", typed[2]);
      for (const QString& caption : flips) screen.Tap(caption);
      screen.Button(viewpoint)->click();
      shownBeforeOk = screen.Read("Along the line of sight");
      screen.Tap("Apply");
    });
    EXPECT_EQ(dialog.DoModal(), IdOk);
    screens.Finish();
  }
  TscStat state;
  CSurveyUtility utility{&state};
  T2 driver;
  CDistOffsetDlg dialog{driver, utility};
  QStringList shownOnOpening;
  QString shownBeforeOk;
};

TEST_F(DistanceOffset, SignsFollowTheDirectionButtonsAndTheViewpoint) {
  const char* fromInstrument = "Seen from the instrument";
  const char* fromPrism = "Seen from the prism";
  int saved = 0;
  dialog.saveSettings = [&] { ++saved; };

  Run({"2", "1", "0.5"}, {}, fromInstrument);
  EXPECT_DOUBLE_EQ(dialog.AlongOffset(), 2);
  EXPECT_DOUBLE_EQ(dialog.LeftRightOffset(), 1);
  EXPECT_DOUBLE_EQ(dialog.VerticalOffset(), 0.5);

  // Seen from the prism, farther and right turn round; a lower point stays lower.
  Run({"-3", "1", "0.5"}, {"Up"}, fromPrism);
  EXPECT_EQ(shownBeforeOk, utility.FormatDistance(3)) << "only the button gives the sign";
  EXPECT_DOUBLE_EQ(dialog.AlongOffset(), -3);
  EXPECT_DOUBLE_EQ(dialog.LeftRightOffset(), -1);
  EXPECT_DOUBLE_EQ(dialog.VerticalOffset(), -0.5);
  EXPECT_EQ(driver.GetDistanceOffsetMode(), 0) << "the viewpoint goes into the profile";
  EXPECT_EQ(saved, 2);

  // The next opening starts from nothing but keeps the directions and the viewpoint of the last.
  Run({"1", "0", "0.2"}, {"Farther"}, fromPrism);
  for (const QString& shown : shownOnOpening) EXPECT_EQ(shown, utility.FormatDistance(0));
  EXPECT_DOUBLE_EQ(dialog.AlongOffset(), 1);
  EXPECT_DOUBLE_EQ(dialog.VerticalOffset(), -0.2);
  EXPECT_EQ(dialog.VerticalDirection()->text(), "Down");
}

/// The dialog under the friendly and the unfriendly project: offsets typed in the project's unit.
struct DistanceOffsetUnderProject : DistanceOffset, testing::WithParamInterface<ProjectKind> {
  void SetUp() override { UseProject(form, utility); }
  const ProjectForm form = FormOf(GetParam());
};

INSTANTIATE_UNDER_BOTH_PROJECTS(DistanceOffsetUnderProject);

}  // namespace

TEST_P(DistanceOffsetUnderProject, AMistypedOffsetKeepsTheDialogOpenAndTakesNoShot) {
  const QString mistyped = form.TypedLength(2.5) + ".";
  ScreenDriver screens;
  screens.Expect("Distance offset", [&](Screen& screen) {
    screen.Type("Along the line of sight", mistyped);
    screen.Tap("Apply");
    EXPECT_TRUE(screen.Dialog().isVisible()) << "the shot was taken with along 0";
    EXPECT_EQ(screen.Read("Along the line of sight"), mistyped);
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  screens.Finish();
  // Mended, the offset is the one typed.
  screens.Expect("Distance offset", [&](Screen& screen) {
    screen.Type("Along the line of sight", mistyped);
    screen.Tap("Apply");
    EXPECT_TRUE(screen.Dialog().isVisible());
    screen.Type("Along the line of sight", form.TypedLength(2.5));
    screen.Tap("Apply");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_NEAR(form.Metres(dialog.AlongOffset()), 2.5, 1e-4);
}
