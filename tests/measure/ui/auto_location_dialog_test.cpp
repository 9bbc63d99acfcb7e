#include "measure/ui/auto_location_dialog.h"

#include "instruments/profile.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "measure/ui/texts.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "support/quiet_bar_host.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

namespace {

struct LaserDotOffset : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kFootUs, false);
    utility.SetDistancePrecision(3, false);
  }
  /// Metres in the display unit, as the dialog shows them.
  QString Shown(double metres) const { return utility.FormatDistance(metres, {0, units::kMetre, 0, -1}); }

  TscStat state;
  CSurveyUtility utility{&state};
  ScreenDriver screens;
};

TEST_F(LaserDotOffset, ShowsTheRecordInTheDisplayUnitAndTheSwitchOnlyOnThePoint) {
  CAutoLocTHDlg dialog(utility);
  dialog.SetTargetHeightData(CTH_Data(), CAutoLocTHDlg::kLaserDotOffset);
  screens.Expect("CAutoLocTHDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Laser dot offset");
    EXPECT_EQ(dialog.Note()->text(), CLoadStr(text::LaserDotOffsetNote));
    EXPECT_EQ(screen.Read("Height A"), Shown(0.1));
    EXPECT_EQ(screen.Read("Height B"), Shown(0.25));
    EXPECT_EQ(screen.Read("Height C"), Shown(0.5));
    EXPECT_NE(Shown(0.1), "0.100") << "the heights are converted from metres";
    EXPECT_TRUE(dialog.ModeButton(0)->isChecked());
    EXPECT_TRUE(dialog.AutoLocatorBox()->isChecked());
    EXPECT_TRUE(dialog.AutoLocatorBox()->isEnabled());

    for (const char* caption : {"At A", "At B", "At C"}) {
      screen.Tap(caption);
      EXPECT_FALSE(dialog.AutoLocatorBox()->isEnabled()) << caption;
    }
    EXPECT_EQ(dialog.GetModeIndex(), 3);
    screen.Tap("On the point");
    EXPECT_TRUE(dialog.AutoLocatorBox()->isEnabled());

    // The box keeps the user's choice when a height is left and the switch is refreshed.
    screen.Check("Refine the layout shot automatically", false);
    screen.Type("Height A", "1+0.5");
    EXPECT_EQ(screen.Read("Height A"), utility.FormatDistance(1.5))
        << "an expression is replaced by its value, in the same unit";
    EXPECT_FALSE(dialog.AutoLocatorBox()->isChecked());
    screen.Type("Height C", "2xyz");
    EXPECT_EQ(screen.Read("Height C"), "2xyz") << "a text that doesn't evaluate stays as typed";
    screen.Type("Height B", "3");
    screen.Tap("At B");

    screens.Expect("CPrompt", [](Screen& message) {
      EXPECT_EQ(message.Title(), "Laser dot offset");
      EXPECT_FALSE(message.Message().isEmpty());
      message.Tap("OK");
    });
    screen.Tap("OK");
    EXPECT_TRUE(dialog.isVisible()) << "a bad height keeps the dialog open";
    EXPECT_EQ(dialog.focusWidget(), dialog.HeightEdit(3));
    const CTH_Data& kept = dialog.GetTargetHeightData();
    EXPECT_NEAR(kept.GetHeight(1), utility.ConvertDistance(1.5, units::kFootUs, units::kMetre), 1e-9)
        << "the heights before the bad one are stored";
    EXPECT_NEAR(kept.GetHeight(2), utility.ConvertDistance(3, units::kFootUs, units::kMetre), 1e-9);
    EXPECT_EQ(kept.GetHeight(3), 0.5);
    EXPECT_EQ(kept.GetMode(), 0) << "the mode is stored only once every height was read";

    screen.Type("Height C", "4");
    screen.Tap("OK");
  });
  ASSERT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  const CTH_Data& chosen = dialog.GetTargetHeightData();
  EXPECT_EQ(chosen.GetMode(), 2);
  EXPECT_EQ(chosen.UseAutoLocator(0), 0);
  EXPECT_NEAR(chosen.GetHeight(3), utility.ConvertDistance(4, units::kFootUs, units::kMetre), 1e-9);
}

TEST_F(LaserDotOffset, EachKindHasItsTitleHelpAndTexts) {
  struct Case {
    int kind;
    QString title, help, box;
    bool note;
  };
  const Case cases[] = {
      {CAutoLocTHDlg::kLaserDotOffset, "Laser dot offset", "screen_laser_dot_offset.htm",
       "Refine the layout shot automatically", true},
      {CAutoLocTHDlg::kInaccessiblePoint, "Inaccessible point", "screen_inaccessible_point.htm",
       "Search for the point automatically", false},
  };
  for (const Case& c : cases) {
    CAutoLocTHDlg dialog(utility);
    CTH_Data record;
    record.SetMode(1);
    record.SetAutoLocator(0);
    dialog.SetTargetHeightData(record, c.kind);
    screens.Expect("CAutoLocTHDlg", [&](Screen& screen) {
      EXPECT_EQ(screen.Title(), c.title);
      EXPECT_EQ(dialog.HelpPageName(), c.help);
      EXPECT_EQ(dialog.AutoLocatorBox()->text(), c.box);
      EXPECT_EQ(dialog.Note()->isVisible(), c.note);
      EXPECT_TRUE(dialog.ModeButton(1)->isChecked());
      EXPECT_FALSE(dialog.AutoLocatorBox()->isChecked());
      EXPECT_FALSE(dialog.AutoLocatorBox()->isEnabled());
      screen.Tap("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), IdCancel);
  }
  screens.Finish();
}

/// The instrument bar's view of the frame, whose laser dot offset is the program's.
class BarHost : public QuietBarHost {
 public:
  explicit BarHost(const CSurveyUtility& utility) : m_utility(utility) {}
  int EditTargets(int, int&) override {
    ++targetManagers;
    return 0;
  }
  int EditLaserDotOffset(CTH_Data& record) override { return RunLaserDotOffset(record, m_utility); }
  int targetManagers = 0;

 private:
  const CSurveyUtility& m_utility;
};

TEST_F(LaserDotOffset, TheBarAndTheSetupOpenItOnTheProfilesRecordWithAutoLocationOn) {
  utility.SetDistanceUnit(units::kMetre, false);
  T2 driver;
  CSurveyController controller;
  BarHost host(utility);
  CT2DialogBar bar(driver, controller, host);
  bar.SetSurveyUtility(&utility);
  CTH_Data& profile = driver.CurrentProfile().GetTargetHeightData();

  // Without auto-location the bar's target button is the target manager's.
  bar.EditTargetHeight();
  EXPECT_EQ(host.targetManagers, 1);

  driver.SetAutoLocation(true);
  bar.OnSize();
  EXPECT_EQ(bar.Button(kCommandTargetHeight)->text(), "Auto-locator on");
  screens.Expect("CAutoLocTHDlg", [](Screen& screen) {
    screen.Tap("At C");
    screen.Type("Height C", "0.75");
    screen.Tap("Cancel");
  });
  bar.EditTargetHeight();
  EXPECT_TRUE(profile.IsEqual(CTH_Data())) << "Cancel leaves the profile's record";
  screens.Expect("CAutoLocTHDlg", [](Screen& screen) {
    screen.Tap("At C");
    screen.Type("Height C", "0.75");
    screen.Tap("OK");
  });
  bar.EditTargetHeight();
  EXPECT_EQ(profile.GetMode(), 3);
  EXPECT_EQ(driver.GetHeight(1), 0.75) << "the driver's target height is the chosen height";
  EXPECT_EQ(bar.Button(kCommandTargetHeight)->text(), "C: " + utility.FormatDistance(0.75, {0, units::kMetre, 0, -1}));
  EXPECT_EQ(host.targetManagers, 1);

  // The setup dialog's target button, on the same record.
  COrientateSetupDlg setup(controller, driver, utility);
  int targetEdits = 0;
  setup.editTargets = [&targetEdits] { ++targetEdits; };
  screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screens.Expect("CAutoLocTHDlg", [&](Screen& offset) {
      EXPECT_EQ(offset.Read("Height C"), utility.FormatDistance(0.75));
      offset.Tap("On the point");
      offset.Tap("OK");
    });
    screen.Tap("Target");
  });
  setup.ShowModeless(true);
  QCoreApplication::processEvents();
  screens.Finish();
  setup.HideModeless();
  EXPECT_EQ(profile.GetMode(), 0);
  EXPECT_EQ(driver.GetHeight(1), 0.0) << "the dot on the point has no target height";
  EXPECT_EQ(targetEdits, 0) << "no target manager with auto-location on";
}

}  // namespace
