#include "stakeout/ui/stake_dialogs.h"

#include "instruments/radio.h"
#include "instruments/t2.h"
#include "setup/setup_record.h"
#include "stakeout/ui/stake_turn_driver.h"
#include "stakeout/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class Robot : public IStakeTurnInstrument {
 public:
  std::optional<double> ReadHorizontalAngle() override { return 30; }
  bool SetHorizontalCircle(double degrees) override {
    circle = degrees;
    return true;
  }
  bool IsMotorised() const override { return motorised; }
  bool CanTrack() const override { return tracks; }
  bool CanCancel() const override { return true; }
  bool TurnsWhileTracking() const override { return turnsWhileTracking; }
  void StopTracking() override { ++stopped; }
  bool motorised = true;
  bool tracks = true;
  bool turnsWhileTracking = false;
  double circle = -1;
  int stopped = 0;
};

struct Metres {
  Metres() {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
  }
  CSurveyUtility units;
};

}  // namespace

TEST(StakeElevationDialog, StartsAtZeroTakesTypedOrPickedElevations) {
  Metres m;
  std::optional<Pnt> picked;
  ScreenDriver screens;
  screens.Expect("CStakeHgtDlg", [](Screen& screen) {
    screen.Type(CLoadStr(text::DesignElevationField), "101.25");
    screen.Tap(CLoadStr(text::Accept));
  });
  CStakeHgtDlg typed(m.units, [&] { return picked; });
  EXPECT_EQ(typed.DoModal(), 1);
  screens.Finish();
  EXPECT_DOUBLE_EQ(typed.Elevation(), 101.25);

  Pnt flat;
  flat.name = "7";
  picked = flat;
  screens.Expect("CStakeHgtDlg", [](Screen& screen) {
    screen.Tap(CLoadStr(text::PickElevationPoint));
    screen.Tap(CLoadStr(text::Accept));
  });
  CStakeHgtDlg pick(m.units, [&] { return picked; });
  EXPECT_DOUBLE_EQ(pick.Elevation(), 0.0);
  EXPECT_EQ(pick.DoModal(), 1);
  screens.Finish();
  EXPECT_FALSE(IsDefined(pick.Elevation())) << "a point without elevation gives none";
}

namespace {

/// The elevation dialog under the friendly and the unfriendly project: elevations typed in the project's unit.
struct StakeElevationUnderProject : testing::TestWithParam<ProjectKind> {
  void SetUp() override { UseProject(form, m.units); }
  const ProjectForm form = FormOf(GetParam());
  Metres m;
};

INSTANTIATE_UNDER_BOTH_PROJECTS(StakeElevationUnderProject);

}  // namespace

TEST_P(StakeElevationUnderProject, AMistypedElevationStopsAcceptAndAnEmptiedOneIsNone) {
  const QString mistyped = form.TypedLength(101.25) + ".5";
  ScreenDriver screens;
  screens.Expect("CStakeHgtDlg", [&](Screen& screen) {
    screen.Type(CLoadStr(text::DesignElevationField), mistyped);
    screen.Tap(CLoadStr(text::Accept));
    EXPECT_TRUE(screen.Dialog().isVisible()) << "Accept returned elevation 0";
    EXPECT_EQ(screen.Read(CLoadStr(text::DesignElevationField)), mistyped);
    auto* field = static_cast<CEditEx*>(screen.Field(CLoadStr(text::DesignElevationField)));
    field->clear();
    screen.Tap(CLoadStr(text::Accept));
  });
  CStakeHgtDlg dialog(m.units, [] { return std::optional<Pnt>(); });
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_FALSE(IsDefined(dialog.Elevation())) << "an emptied field gave " << dialog.Elevation();
  // Mended, the elevation is the one typed.
  screens.Expect("CStakeHgtDlg", [&](Screen& screen) {
    screen.Type(CLoadStr(text::DesignElevationField), mistyped);
    screen.Tap(CLoadStr(text::Accept));
    EXPECT_TRUE(screen.Dialog().isVisible());
    screen.Type(CLoadStr(text::DesignElevationField), form.TypedLength(101.25));
    screen.Tap(CLoadStr(text::Accept));
  });
  CStakeHgtDlg mended(m.units, [] { return std::optional<Pnt>(); });
  EXPECT_EQ(mended.DoModal(), 1);
  screens.Finish();
  EXPECT_NEAR(form.Metres(mended.Elevation()), 101.25, 1e-6);
}

TEST(StakeInfoDialog, ZeroOnPointThenTurnStopsTracking) {
  Metres m;
  Robot robot;
  COrientate setup;
  setup.backsightShot = {10, 90, 50, 1.5};
  ScreenDriver screens;
  screens
      .Expect("CStakeInfoDlg",
              [](Screen& screen) {
                for (const Text* label : {&text::TurnHorizontalAngle, &text::TurnVerticalAngle,
                                          &text::TurnSlopeDistance, &text::TurnHorizontalDistance}) {
                  const auto* shown = screen.Dialog().findChild<QLabel*>();
                  for (auto* each : screen.Dialog().findChildren<QLabel*>())
                    if (each->text() == CLoadStr(*label)) shown = each;
                  ASSERT_EQ(shown->text(), CLoadStr(*label));
                  EXPECT_TRUE(shown->font().bold()) << shown->text().toStdString();
                }
                screen.Tap(CLoadStr(text::ZeroButton));
                EXPECT_EQ(screen.Read(CLoadStr(text::TurnHorizontalAngle)).left(1), "0");
                screen.Tap(CLoadStr(text::TurnButton));
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  CStakeInfoDlg dialog(m.units, robot, setup, nullptr);
  dialog.SetPointName("101");
  dialog.SetShot({90, 90, 20, 1.5});
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_DOUBLE_EQ(robot.circle, 300);
  EXPECT_DOUBLE_EQ(dialog.GetShot().horizontalAngle, 0);
  EXPECT_DOUBLE_EQ(setup.backsightShot.horizontalAngle, 280);
  EXPECT_EQ(dialog.Turn(), 1);
  EXPECT_EQ(robot.stopped, 1);
}

TEST(StakeInfoDialog, AnInstrumentThatCannotTurnLeavesTheTurnOff) {
  Metres m;
  Robot fixed;
  fixed.motorised = false;
  COrientate setup;
  ScreenDriver screens;
  screens.Expect("CStakeInfoDlg", [](Screen& screen) {
    EXPECT_FALSE(screen.Dialog().findChild<QCheckBox*>()->isEnabled());
    screen.Tap(CLoadStr(text::TurnButton));
  });
  CStakeInfoDlg dialog(m.units, fixed, setup, nullptr);
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_EQ(dialog.Turn(), 0);
}

TEST(StakeInfoDialog, OkStopsTrackingUnlessTheInstrumentCannotTrackOrTurnsWhileTracking) {
  struct Case {
    bool tracks;
    bool turnsWhileTracking;
    int stopped;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
    Metres m;
    Robot robot;
    robot.tracks = c.tracks;
    robot.turnsWhileTracking = c.turnsWhileTracking;
    COrientate setup;
    ScreenDriver screens;
    screens.Expect("CStakeInfoDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TurnButton)); });
    CStakeInfoDlg dialog(m.units, robot, setup, nullptr);
    EXPECT_EQ(dialog.DoModal(), 1);
    screens.Finish();
    EXPECT_EQ(robot.stopped, c.stopped) << c.tracks << c.turnsWhileTracking;
    EXPECT_EQ(dialog.Turn(), 1);
  }
}

TEST(StakeTurnDriver, OnlyModel20001OnItsRadioCommandSetTurnsWhileTracking) {
  struct Case {
    std::uint32_t model;
    unsigned connection;
    bool turnsWhileTracking;
  };
  for (const Case c :
       {Case{0x20001, kRadioCommandSet, true}, Case{0x20001, kRadioPlain, false}, Case{0x20001, kRadioChannel, false},
        Case{0x20001, kRadioAutomatic, false}, Case{0x10001, kRadioCommandSet, false}}) {
    T2 driver;
    ASSERT_EQ(driver.SelectModel(c.model, 1), 1);
    driver.GetRadio().SetConnection(c.connection);
    const CStakeTurnDriver turn(driver);
    EXPECT_TRUE(turn.CanTrack()) << std::hex << c.model;
    EXPECT_EQ(turn.TurnsWhileTracking(), c.turnsWhileTracking) << std::hex << c.model << " on " << c.connection;
  }
}
