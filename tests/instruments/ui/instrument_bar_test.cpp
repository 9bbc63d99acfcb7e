#include "instruments/ui/instrument_bar.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "instruments/ui/instrument_dialogs.h"
#include "instruments/ui/texts.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/points_by_name.h"
#include "support/screen_driver.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

class Host : public IInstrumentBarHost {
 public:
  void ShowTotalStationReading(const Shot& shot) override { readings.push_back(shot); }
  void SetStakeInstrumentShot(const Shot& shot) override { stakeShots.push_back(shot); }
  void SetCurrentPosition(const Pnt& point) override { positions.push_back(point); }
  void ClearPositionArrow() override { ++arrowCleared; }
  bool EnterManualShot(const Shot& last, Shot& shot) override {
    offered.push_back(last);
    shot = manualShot;
    return manualAccepted;
  }
  bool EnterManualDistance(const Shot&, double& distance, int& kind) override {
    distance = manualDistance;
    kind = manualKind;
    return manualAccepted;
  }
  int RunCheckShot(const Shot&, const Pnt&) override {
    ++checkShots;
    return 0;
  }
  bool RunSetup(int step, Shot*) override {
    setupSteps.push_back(step);
    return true;
  }
  bool TurnToBacksight() override { return true; }
  bool MoveInstrument(int step, const Pnt*) override {
    moveSteps.push_back(step);
    return true;
  }
  bool HasProcedure(int mode) const override { return mode != kMeasureMoveInstrument; }
  bool GetStakeTargetShot(Shot&, double&) override { return false; }
  int EditTargets(int backsightSide, int& edmMode) override {
    targetSides.push_back(backsightSide);
    edmMode = targetEdmMode;
    return targetResult;
  }

  std::vector<Shot> readings, stakeShots, offered;
  std::vector<int> targetSides;
  int targetResult = -1;
  int targetEdmMode = 0;
  std::vector<Pnt> positions;
  std::vector<int> setupSteps, moveSteps;
  int arrowCleared = 0;
  int checkShots = 0;
  Shot manualShot;
  double manualDistance = 0;
  int manualKind = 1;
  bool manualAccepted = true;
};

class Told : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

class SetupSource : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return setup; }
  COrientate* setup = nullptr;
};

/// The bar over a driver connected to the simulated instrument, standing on point 1 with point 2 due north.
class BarOnSimulator : public ::testing::Test {
 protected:
  BarOnSimulator() : station(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site;
    site.station = {1000, 1000, 100};
    site.prisms.push_back({"P", {1000, 1050, 100}, {}});
    site.planes.push_back({0, 1, 0, 1080});  // a wall 30 m behind the prism, for reflectorless shots
    return site;
  }
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_TRUE(station.OpenTerminal());
    PortMap::Shared().Set(1, station.TerminalPath());
    ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
    driver.CurrentProfile().instrumentPort.Port = 1;
    utility.SetDistanceUnit(units::kMetre, false);
    driver.SetSurveyState(&state);
    driver.SetSurveyUtility(&utility);
    driver.SetSetupSource(&source);
    points.Add("1", 1000, 1000, 100);
    points.Add("2", 1100, 1000, 100);
    setup.SetServices(&points, &utility);
    setup.SetOccupiedPoint("1");
    setup.SetBacksightPoint("2");
    setup.ComputeBacksightAzimuth();
    setup.backsightShot.horizontalAngle = 0;
    setup.backsightShot.zenith = 90;
    setup.orientationSet = setup.backsightMeasured = setup.heightSet = 1;
    driver.SetHeight(1.5, 4);
  }
  void TearDown() override {
    driver.Disconnect(1);
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  void Connect() {
    ASSERT_EQ(driver.Connect(), 1);
    bar.ResetForInstrument();
  }
  /// Types the angles into the set-angle page, which reads them through `units` where given, taps Turn, and
  /// measures where the instrument then points; asserts.
  void TurnOnSetAnglePage(const QString& horizontal, const QString& zenith, CSurveyUtility* units, Shot& shot) {
    ScreenDriver screens;
    screens.Expect("CT2SetAngleDlg", [&](Screen& screen) {
      screen.Type("Horizontal angle", horizontal);
      screen.Type("Zenith angle", zenith);
      screen.Tap("Turn");
    });
    CT2SetAngleDlg turn(driver, units);
    EXPECT_EQ(turn.DoModal(), 1);
    screens.Finish();
    ASSERT_EQ(driver.Measure(shot, 2, nullptr), 1);
  }

  simulator::TotalStation station;
  TscStat state;
  CSurveyUtility utility{&state};
  PointsByName points;
  COrientate setup;
  SetupSource source;
  T2 driver;
  CSurveyController controller;
  Host host;
  CT2DialogBar bar{driver, controller, host};
};

TEST_F(BarOnSimulator, MeasureShowsTheShotEverywhereAndKeepsItAsTheLastObservation) {
  Connect();
  source.setup = &setup;
  bar.SetMeasureMode(kMeasureTemporary);
  station.Aim(0, M_PI / 2);
  ASSERT_TRUE(bar.Button(kCommandMeasure)->isEnabled());
  QTest::mouseClick(bar.Button(kCommandMeasure), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(host.readings.size(), 1u);
  EXPECT_NEAR(host.readings[0].horizontalAngle, 0, 1e-4);
  EXPECT_NEAR(host.readings[0].slopeDistance, 50, 1e-3);
  EXPECT_EQ(host.stakeShots.size(), 1u);
  ASSERT_EQ(host.positions.size(), 1u);
  EXPECT_NEAR(host.positions[0].northing, 1050, 1e-3);
  EXPECT_NEAR(host.positions[0].easting, 1000, 1e-3);
  EXPECT_NEAR(host.positions[0].elevation, 101.5, 1e-3);
  EXPECT_NEAR(state.lastShot.slopeDistance, 50, 1e-3);
  Pnt last;
  ASSERT_EQ(bar.GetLastPosition(last), 1);
  EXPECT_NEAR(last.northing, 1050, 1e-3);
}

TEST_F(BarOnSimulator, WithoutASetupTheShotIsShownButPutsNothingOnTheMap) {
  Connect();
  bar.SetMeasureMode(kMeasureTemporary);
  station.Aim(0, M_PI / 2);
  bar.OnMeasure();
  EXPECT_EQ(host.readings.size(), 1u);
  EXPECT_TRUE(host.positions.empty());
}

TEST_F(BarOnSimulator, ACheckShotWithoutItsPointAsksForThePointAndMeasuresNothing) {
  Connect();
  bar.SetMeasureMode(kMeasureCheckPointShot);
  station.Aim(0, M_PI / 2);
  bar.OnMeasure();
  EXPECT_TRUE(host.readings.empty()) << "no measurement is taken";
  EXPECT_EQ(controller.checkPointPicked, 0);

  // With the point picked the shot is measured and handed to the check shot.
  controller.referencePoint = points.points["2"];
  controller.checkPointPicked = 1;
  bar.OnMeasure();
  EXPECT_EQ(host.readings.size(), 1u);
  EXPECT_EQ(host.checkShots, 1);
}

TEST_F(BarOnSimulator, WithoutAWholeSetupAStoringMeasureSaysSoBeforeMeasuringOrAskingForReadings) {
  Connect();
  station.Aim(0, M_PI / 2);
  // After the setup was cleared, and in every mode whose shot is stored as a point, before any setup.
  for (int mode : {kMeasureNoSetup, kMeasureSideShot, kMeasureSideShotAuto, kMeasureManualShot, kMeasureManualDistance,
                   kMeasureDistanceOffset}) {
    SCOPED_TRACE(mode);
    Told prompt;
    controller.SetStoreHost(nullptr, &prompt);
    host.offered.clear();
    bar.SetMeasureMode(mode);
    bar.OnMeasure();
    EXPECT_TRUE(host.readings.empty());
    EXPECT_TRUE(host.offered.empty()) << "no readings are asked for";
    EXPECT_EQ(prompt.told, QStringList{CLoadStr(text::SetupNeeded)});
  }
}

TEST_F(BarOnSimulator, AFailedMeasurementTellsWhyAndAWithoutLinkMeasureIsRefused) {
  Connect();
  bar.SetMeasureMode(kMeasureTemporary);
  // Out of level: the level screen is offered, and declined.
  station.SetReturnCode(2108, 1284);
  ScreenDriver screens;
  screens.Expect("CPrompt", [&](Screen& screen) { screen.Tap("No"); });
  bar.OnMeasure();
  screens.Finish();
  EXPECT_TRUE(host.readings.empty());
  station.SetReturnCode(2108, 0);
  station.SetSilent(true);
  QString told;
  screens.Expect("CPrompt", [&](Screen& screen) {
    told = screen.Message();
    screen.Tap("OK");
  });
  bar.OnMeasure();
  screens.Finish();
  EXPECT_FALSE(told.isEmpty());
  EXPECT_TRUE(host.readings.empty());
  EXPECT_GE(host.arrowCleared, 1);

  driver.Disconnect(1);
  bar.RefreshButtons();
  EXPECT_FALSE(bar.Button(kCommandMeasure)->isEnabled());
  screens.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
  bar.OnMeasure();
  screens.Finish();
  EXPECT_TRUE(host.readings.empty());
}

TEST_F(BarOnSimulator, TheSetAngleAndTurningPadPagesTurnAndStopTheInstrument) {
  Connect();
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(TurnOnSetAnglePage("45", "80", nullptr, shot));
  EXPECT_NEAR(shot.horizontalAngle, 45, 1e-3);
  EXPECT_NEAR(shot.zenith, 80, 1e-3);

  ScreenDriver screens;
  std::size_t before = 0;
  screens.Expect("CT2JoystickDlg", [&](Screen& screen) {
    before = station.Requests().size();
    auto* right = screen.Button("Right");
    ASSERT_NE(right, nullptr);
    QTest::mousePress(right, Qt::LeftButton);
    QTest::mouseRelease(right, Qt::LeftButton);
    screen.Tap("Back");
  });
  CT2JoystickDlg pad(driver);
  pad.DoModal();
  screens.Finish();
  const std::vector<QByteArray> sent = station.Requests();
  ASSERT_GT(sent.size(), before);
  bool moved = false, stopped = false;
  for (std::size_t k = before; k < sent.size(); ++k) {
    moved = moved || sent[k].startsWith("%R1Q,6004");
    stopped = stopped || (moved && sent[k].startsWith("%R1Q,6002"));
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(stopped);
}

TEST_F(BarOnSimulator, InGonWithSouthAzimuthsTheSetAnglePageTurnsToFaceRightAndSetsTheCircle) {
  // Circle readings are angles, not directions: south azimuths do not turn them by half a circle.
  utility.SetAngleUnit(units::kGon, false);
  utility.SetDirectionType(units::kSouthAzimuth, false);
  Connect();
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(TurnOnSetAnglePage("250", "300", &utility, shot));
  EXPECT_NEAR(shot.horizontalAngle, 225, 1e-3);
  EXPECT_NEAR(shot.zenith, 270, 1e-3);

  ScreenDriver screens;
  screens.Expect("CT2SetAngleDlg", [](Screen& screen) {
    screen.Type("Horizontal angle", "399.5");
    screen.Tap("Set circle");
  });
  CT2SetAngleDlg set(driver, &utility);
  set.DoModal();
  screens.Finish();
  ASSERT_EQ(driver.Measure(shot, 2, nullptr), 1);
  EXPECT_NEAR(shot.horizontalAngle, 359.55, 1e-3);
  EXPECT_NEAR(shot.zenith, 270, 1e-3);
}

TEST_F(BarOnSimulator, ManualDistanceTurnsAHorizontalDistanceIntoASlopeDistance) {
  Connect();
  bar.SetMeasureMode(kMeasureManualDistance);
  const struct {
    double zenith;  // radians the telescope points at
    int kind;
    double typed;
    int ok;
    double slope;
  } cases[] = {{M_PI / 2, 0, 20, 1, 20},
               {M_PI / 3, 0, 20, 1, 20 / std::sin(M_PI / 3)},
               {M_PI / 3, 1, 20, 1, 20},
               {0, 0, 20, 0, 0}};
  for (const auto& c : cases) {
    station.Aim(0.2, c.zenith);
    host.manualKind = c.kind;
    host.manualDistance = c.typed;
    Shot shot;
    int status = 1;
    EXPECT_EQ(bar.MeasureManualDistance(&shot, nullptr, &status), c.ok) << c.zenith;
    if (c.ok) {
      EXPECT_NEAR(shot.slopeDistance, c.slope, 1e-6) << c.zenith;
    }
  }
}

TEST(InstrumentBarManualShot, AnAnglesOnlyEntryKeepsTheRememberedDistance) {
  T2 driver;
  driver.SetInstrumentKind(kKindManual);
  CSurveyController controller;
  Host host;
  CT2DialogBar bar(driver, controller, host);
  driver.CurrentProfile().TargetHeightTemp = 1.25;
  driver.SetCurrentHeightKind(3);
  host.manualShot.horizontalAngle = 10;
  host.manualShot.zenith = 90;
  host.manualShot.slopeDistance = 30;
  Shot shot;
  EXPECT_EQ(bar.MeasureManualShot(&shot, nullptr), 1);
  EXPECT_EQ(shot.targetHeight, 1.25);
  host.manualShot.slopeDistance = kUndefined;
  EXPECT_EQ(bar.MeasureManualShot(&shot, nullptr), 0);
  EXPECT_EQ(bar.MeasureManualShot(&shot, nullptr), 0);
  ASSERT_EQ(host.offered.size(), 3u);
  EXPECT_EQ(host.offered[2].slopeDistance, 30);
  host.manualShot.slopeDistance = 0;
  EXPECT_EQ(bar.MeasureManualShot(&shot, nullptr), 0);
}

TEST(InstrumentBarModes, PlainModesAreRememberedAndProceduresStartTheirSteps) {
  T2 driver;
  CSurveyController controller;
  Host host;
  CT2DialogBar bar(driver, controller, host);
  bar.ResetForInstrument();
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureSideShot);
  bar.SelectMeasureMode(kMeasureTemporary);
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureTemporary);
  EXPECT_EQ(driver.GetTargetSide(), 1);
  bar.SetMeasureMode(kMeasureCheckBacksightShot);
  EXPECT_EQ(driver.GetTargetSide(), 2);
  EXPECT_EQ(driver.GetCurrentHeightKind(), 2);
  bar.RestoreMeasureMode();
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureTemporary);
  EXPECT_EQ(driver.GetTargetSide(), 1);

  bar.SelectMeasureMode(kMeasureSetupBacksight);
  EXPECT_EQ(host.setupSteps, std::vector<int>{0});
  // A mode whose procedure is not there is not started.
  bar.SelectMeasureMode(kMeasureMoveInstrument);
  EXPECT_TRUE(host.moveSteps.empty());
  bar.SetMeasureMode(99);
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureTemporary);

  driver.SetInstrumentKind(kKindReceiver);
  bar.RestoreMeasureMode();
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureGnss);
}

TEST(InstrumentBarModes, ALongModeNameWrapsInsteadOfWideningTheBar) {
  T2 driver;
  CSurveyController controller;
  Host host;
  CT2DialogBar bar(driver, controller, host);
  bar.SetMeasureMode(kMeasureSideShot);
  const int width = bar.sizeHint().width();
  bar.SetMeasureMode(kMeasureSetupBacksight);
  EXPECT_EQ(bar.sizeHint().width(), width);
}

TEST(InstrumentBarModes, TheModeMenuTicksTheCurrentModeOnly) {
  T2 driver;
  CSurveyController controller;
  Host host;
  CT2DialogBar bar(driver, controller, host);
  bar.ResetForInstrument();
  bar.SelectMeasureMode(kMeasureTemporary);
  QStringList ticked;
  int items = 0;
  ScreenDriver screens;
  screens.Expect("CMenu1Dlg", [&](Screen& screen) {
    auto* menu = dynamic_cast<CMenu1Dlg*>(&screen.Dialog());
    ASSERT_NE(menu, nullptr);
    for (CBtn* item : menu->ItemButtons()) {
      ++items;
      if (item->IconId() == icon::Ok.id) ticked << item->text();
    }
    screen.Tap("Cancel");
  });
  bar.ShowMeasureModeMenu();
  screens.Finish();
  EXPECT_GT(items, 1);
  EXPECT_EQ(ticked, QStringList{CLoadStr(text::ModeTemporary)});
}

/// A hidden-point mode's dialog: it records how it was prepared and closes with OK.
class RecordingModeDialog : public IModeDialog {
 public:
  void ForgetPoints() override {}
  void PrepareShot(const Shot* shot, const Pnt*, int kind, int reset) override {
    withShot.push_back(shot != nullptr);
    kinds.push_back(kind);
    resets.push_back(reset);
  }
  int RunModal() override { return 1; }
  std::vector<bool> withShot;
  std::vector<int> kinds, resets;
};

TEST(InstrumentBarModes, AHiddenPointModeStartsFromTheMenuShowsItsDialogAgainAndGivesBackTheSideShot) {
  const struct {
    int mode;
    const Text& name;
    KeptDialog dialog;
    int kind;
  } modes[] = {
      {kMeasureAngleOffset, text::ModeAngleOffset, KeptDialog::AngleOffset, 0},
      {kMeasureRemoteHeight, text::ModeRemoteHeight, KeptDialog::AngleOffset, 1},
      {kMeasureLineIntersect, text::ModeLineIntersect, KeptDialog::LineIntersect, 0},
      {kMeasureLineAngleOffset, text::ModeLineAngleOffset, KeptDialog::LineAngleOffset, 0},
      {kMeasureLineDistanceOffset, text::ModeLineDistanceOffset, KeptDialog::LineDistanceOffset, 0},
      {kMeasureLinePerpendicular, text::ModeLinePerpendicular, KeptDialog::LinePerpendicularPoint, 0},
  };
  for (const auto& m : modes) {
    T2 driver;
    CSurveyController controller;
    Host host;
    CT2DialogBar bar(driver, controller, host);
    bar.ResetForInstrument();
    RecordingModeDialog* dialog = nullptr;
    controller.SetDialogMaker(m.dialog, [&dialog] {
      auto made = std::make_unique<RecordingModeDialog>();
      dialog = made.get();
      return made;
    });
    const auto choose = [&](const QString& item, void (CT2DialogBar::*open)()) {
      ScreenDriver screens;
      screens.Expect("CMenu1Dlg", [&](Screen& screen) { screen.Tap(item); });
      (bar.*open)();
      screens.Finish();
    };
    const std::string label = CLoadStr(m.name).toStdString();
    choose(CLoadStr(m.name), &CT2DialogBar::ShowMeasureModeMenu);
    ASSERT_NE(dialog, nullptr) << label;
    EXPECT_EQ(bar.GetMeasureMode(), m.mode) << label;
    choose(CLoadStr(text::OptionShowAgain), &CT2DialogBar::ShowModeOptionMenu);
    EXPECT_EQ(bar.GetMeasureMode(), m.mode) << label;
    // Started with its rows forgotten, then shown again with them kept and no new shot.
    EXPECT_EQ(dialog->resets, (std::vector<int>{1, 0})) << label;
    EXPECT_EQ(dialog->withShot, (std::vector<bool>{false, false})) << label;
    EXPECT_EQ(dialog->kinds, (std::vector<int>{m.kind, m.kind})) << label;
    choose(CLoadStr(text::OptionEndMode), &CT2DialogBar::ShowModeOptionMenu);
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureSideShot) << label;
  }
}

TEST(InstrumentBarNotice, APostedNoticeShowsOnceOnTheScreensThread) {
  T2 driver;
  CSurveyController controller;
  Host host;
  CT2DialogBar bar(driver, controller, host);
  int opened = 0;
  QObject::connect(&bar, &CT2DialogBar::OpenCoordinateSystemRequested, [&] { ++opened; });
  std::thread worker([&] {
    bar.PostNotice("Receiver", "first", false, false);
    bar.PostNotice("Receiver", "No coordinate system", true, false);
  });
  worker.join();
  ScreenDriver screens;
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "No coordinate system");
    screen.Tap("OK");
  });
  QCoreApplication::processEvents();
  screens.Finish();
  EXPECT_EQ(opened, 1);
}

TEST_F(BarOnSimulator, TheTargetButtonOpensTheTargetsOfTheCurrentSideAndSendsTheChosenEdmMode) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  host.targetResult = 1;
  host.targetEdmMode = 2;
  driver.SetCurrentHeightKind(2);
  bar.EditTargetHeight();
  EXPECT_EQ(driver.CurrentProfile().edmModeIndex, 2);
  host.targetResult = 0;
  host.targetEdmMode = 1;
  driver.SetCurrentHeightKind(1);
  bar.EditTargetHeight();
  EXPECT_EQ(driver.CurrentProfile().edmModeIndex, 2) << "a cancelled target manager sends nothing";
  EXPECT_EQ(host.targetSides, (std::vector<int>{1, 0}));
}

TEST_F(BarOnSimulator, EachSideMeasuresInTheEdmModeOfItsTargetAndAPickedModeStaysForThatSidesShots) {
  // The foresight measures reflectorless to the wall, the backsight to the prism in front of it.
  constexpr int kInfrared = 0, kReflectorless = 5;
  CTargetCollection targets;
  CTarget wall("Wall", kTargetReflectorless, kPrismReflectorless, kCircularPrismConstant, 0);
  wall.SetEdmMode(kReflectorless, nullptr);
  CTarget rod("Rod", kTargetPrism, kPrismCircular, kCircularPrismConstant, 0);
  rod.SetEdmMode(kInfrared, nullptr);
  targets.Add(wall);
  targets.Add(rod);
  targets.SetForesightIndex(0);
  targets.SetBacksightIndex(1);
  driver.SetTargetCollection(&targets);
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_EQ(driver.GetEdmModeName(kReflectorless), "RL Standard");
  station.Aim(0, M_PI / 2);
  const auto measure = [&](int mode) {
    host.readings.clear();
    bar.SetMeasureMode(mode);
    bar.OnMeasure();
    return host.readings.size() == 1 ? host.readings[0].slopeDistance : -1.0;
  };
  EXPECT_NEAR(measure(kMeasureTemporary), 80, 1e-3);
  EXPECT_NEAR(measure(kMeasureSetupBacksight), 50, 1e-3) << "the backsight's prism, not the wall";
  EXPECT_EQ(driver.GetEdmModeIndex(), kInfrared);
  EXPECT_NEAR(measure(kMeasureTemporary), 80, 1e-3) << "the foresight's mode again";
  EXPECT_EQ(driver.GetEdmModeIndex(), kReflectorless);
  // A mode picked from the EDM list measures the shots of the same side and target.
  driver.SetEdmMode(kInfrared, 0);
  EXPECT_NEAR(measure(kMeasureTemporary), 50, 1e-3);
  EXPECT_EQ(driver.GetEdmModeIndex(), kInfrared);
  // A target whose mode does not suit it takes the model's first that does.
  targets.GetCurrentTarget(2)->SetEdmMode(kReflectorless, nullptr);
  EXPECT_NEAR(measure(kMeasureSetupBacksight), 50, 1e-3);
  EXPECT_EQ(targets.GetCurrentTarget(2)->GetEdmMode(), kInfrared);
}

TEST_F(BarOnSimulator, ATargetThatNoModeOfTheModelSuitsIsNotMeasuredInTheModeOfTheOtherKind) {
  constexpr int kReflectorless = 5;
  CTargetCollection targets;
  CTarget wall("Wall", kTargetReflectorless, kPrismReflectorless, kCircularPrismConstant, 0);
  wall.SetEdmMode(kReflectorless, nullptr);
  targets.Add(wall);
  targets.Add(CTarget("Rod", kTargetPrism, kPrismCircular, kCircularPrismConstant, 0));
  targets.SetForesightIndex(0);
  targets.SetBacksightIndex(1);
  driver.SetTargetCollection(&targets);
  ASSERT_NO_FATAL_FAILURE(Connect());
  // A model that measures reflectorless only.
  for (structEdmMode& mode : driver.Model().edmModes) mode.isReflectorless = 1;
  station.Aim(0, M_PI / 2);
  const auto measure = [&](int mode, QString* told) {
    host.readings.clear();
    bar.SetMeasureMode(mode);
    ScreenDriver screens;
    if (told)
      screens.Expect("CPrompt", [&](Screen& screen) {
        *told = screen.Message();
        screen.Tap("OK");
      });
    bar.OnMeasure();
    screens.Finish();
    return host.readings.size() == 1 ? host.readings[0].slopeDistance : -1.0;
  };
  EXPECT_NEAR(measure(kMeasureTemporary, nullptr), 80, 1e-3);
  // The prism has no mode: its shot would read the wall in the foresight's mode, with the prism's constant.
  QString told;
  EXPECT_EQ(measure(kMeasureSetupBacksight, &told), -1.0);
  EXPECT_EQ(told, CLoadStr(text::NoEdmModeForTarget));
  EXPECT_NEAR(measure(kMeasureTemporary, nullptr), 80, 1e-3);
}

TEST_F(BarOnSimulator, SearchLooksForThePrismInTheProfilesWindowAndLocksOntoIt) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  structSearchSettings& search = driver.CurrentProfile().search;
  search.mode = 32;
  search.horizontalRange = 40;
  search.verticalRange = 20;
  station.Aim(0.2, M_PI / 2);  // about 11 degrees off the prism
  CBtn* searchButton = nullptr;
  for (CBtn* button : bar.findChildren<CBtn*>())
    if (button->text() == CLoadStr(text::BarSearch)) searchButton = button;
  ASSERT_NE(searchButton, nullptr);
  const std::size_t before = station.Requests().size();
  QTest::mouseClick(searchButton, Qt::LeftButton);
  QCoreApplication::processEvents();
  const std::vector<QByteArray> all = station.Requests();
  const std::vector<QByteArray> sent(all.begin() + std::ptrdiff_t(before), all.end());
  const auto first = [&](const QByteArray& start) {
    return std::find_if(sent.begin(), sent.end(), [&](const QByteArray& r) { return r.startsWith(start); });
  };
  // A window search straight away, with no lock-in attempt or fine aim before it: the lock that follows a
  // found prism brings both.
  ASSERT_NE(first("%R1Q,9029,"), sent.end());
  EXPECT_LT(first("%R1Q,9029,"), first("%R1Q,9013,"));
  EXPECT_LT(first("%R1Q,9029,"), first("%R1Q,9037,"));
  EXPECT_EQ(driver.isLocked, 1) << "the instrument is left locked onto the prism";

  bar.SetMeasureMode(kMeasureTemporary);
  bar.OnMeasure();
  ASSERT_EQ(host.readings.size(), 1u);
  EXPECT_NEAR(host.readings[0].horizontalAngle, 0, 0.01);
  EXPECT_NEAR(host.readings[0].slopeDistance, 50, 1e-3);
}

}  // namespace

// The instrument's measure key is held while a screen runs modally, as the handheld's keys are: its shot
// would go to the mode's screen, started again inside the open one. With no screen open it measures.
TEST_F(BarOnSimulator, TheInstrumentsMeasureKeyMeasuresOnlyWhileNoScreenIsOpen) {
  Connect();
  source.setup = &setup;
  bar.SetMeasureMode(kMeasureTemporary);
  station.Aim(0, M_PI / 2);
  ScreenDriver screens;
  screens.Expect("CPrompt", [&](Screen& screen) {
    emit driver.MeasureRequested();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.readings.empty()) << "nothing is measured under the screen";
    screen.Tap(screen.Buttons().back());
  });
  CPrompt(QStringLiteral("Open"), 4).ShowMessage(QStringLiteral("A screen over the frame"));
  screens.Finish();
  QCoreApplication::processEvents();
  EXPECT_TRUE(host.readings.empty()) << "nor after it, for a key pressed while it was open";
  emit driver.MeasureRequested();
  QCoreApplication::processEvents();
  EXPECT_EQ(host.readings.size(), 1u);
}
