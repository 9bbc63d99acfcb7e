// A crew stakes a listed point against the simulated total station through the real screens: the turn
// dialog, the instrument bar's measurement, the guidance rows, the results and store dialogs, the stake
// records and the next point of the list.

#include "app/shot_store_host.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/progress_windows.h"
#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "stakeout/stake_list.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/stake_dialogs.h"
#include "stakeout/ui/stake_turn_driver.h"
#include "stakeout/ui/texts.h"
#include "support/controller_on_simulator.h"
#include "support/point_record.h"
#include "support/quiet_stake_host.h"
#include "support/screen_driver.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "ui/combo.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

/// The frame: the instrument bar's readings and positions go to the stake bar, as the map hands them on.
class Frame : public ControllerFrame {
 public:
  void SetStakeInstrumentShot(const Shot& shot) override {
    if (stakeBar) stakeBar->SetInstrumentShot(shot);
  }
  void SetCurrentPosition(const Pnt& p) override {
    if (stakeBar) stakeBar->SetCurrentPosition(p.northing, p.easting, p.elevation);
  }

  CStakeBar* stakeBar = nullptr;
};

/// Turns with the instrument's own circle commands, as the program's adapter does.
class Instrument : public IStakeTurnInstrument {
 public:
  explicit Instrument(T2& driver) : m_driver(driver) {}
  std::optional<double> ReadHorizontalAngle() override { return std::nullopt; }
  bool SetHorizontalCircle(double degrees) override { return m_driver.SetAngle(degrees) == 1; }
  bool IsMotorised() const override { return m_driver.IsMotorised() != 0; }
  bool CanTrack() const override { return false; }
  bool CanCancel() const override { return true; }
  void StopTracking() override {}

 private:
  T2& m_driver;
};

/// The program around the stake bar, over the simulated instrument's driver and the real dialogs.
class StakeHost : public QuietStakeHost {
 public:
  int InstrumentKind() const override { return 2; }
  bool ReduceShot(const Shot& reading, Pnt& position) override {
    return driver->ReduceShot(reading, &position, 0) == 1;
  }
  void SetStakeMeasureMode(bool on) override {
    if (on) {
      bar->SetMeasureMode(kMeasureStake);
    } else {
      bar->RestoreMeasureMode();
    }
  }
  std::optional<TurnPlan> ComputeTurnPlan(const Pnt& design) override {
    COrientate& setup = controller->currentSetup;
    return ComputeTurnShot(*setup.GetOccupiedPnt(), FaceLeft(setup.backsightShot).horizontalAngle,
                           setup.backsightAzimuth, setup.instrumentHeight, 1.5, design, controller->SurveyState());
  }
  TurnDialogEnd RunTurnDialog(const QString& name, Shot& shot) override {
    Instrument instrument(*driver);
    CStakeInfoDlg dialog(*units, instrument, controller->currentSetup, raw);
    dialog.SetPointName(name);
    dialog.SetShot(shot);
    if (dialog.DoModal() != IdOk) return TurnDialogEnd::Cancelled;
    shot = dialog.GetShot();
    return dialog.Turn() == 1 ? TurnDialogEnd::Turn : TurnDialogEnd::NoTurn;
  }
  std::optional<double> ReadZenith() override {
    Shot shot;
    if (driver->ReadAngles(shot, nullptr) != 1 || !IsDefined(shot.zenith)) return std::nullopt;
    return shot.zenith;
  }
  bool TurnInstrument(double horizontal, double zenith) override {
    return TurnToDesignAngles(*driver, bar, horizontal, zenith);
  }
  GuidanceContext Guidance() override {
    GuidanceContext context;
    context.occupied = *controller->currentSetup.GetOccupiedPnt();
    return context;
  }
  StakeStoreContext StoreContext() override {
    StakeStoreContext context;
    context.raw = raw;
    context.state = &controller->SurveyState();
    context.occupied = *controller->currentSetup.GetOccupiedPnt();
    context.instrumentHeightMetres = driver->GetHeight(4);
    context.stakeList = list;
    context.nextPointName = controller->nextPointName;
    return context;
  }
  bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) override {
    CDlgEditPnts dialog(*store, *units, *dialogHost);
    dialog.SetRecordWriter(writeRecords);
    Shot shot = controller->SurveyState().lastShot;
    return dialog.DoModalStore(&position, store_flag::RoleStaked | store_flag::KeepName, &shot) == 1;
  }
  void StakeNextPoint(const Pnt& last) override { nextAfter << last.name; }

  T2* driver = nullptr;
  CT2DialogBar* bar = nullptr;
  CSurveyController* controller = nullptr;
  CSurveyUtility* units = nullptr;
  CTDSRaw* raw = nullptr;
  CSvPnts* store = nullptr;
  IStakeList* list = nullptr;
  ControllerDialogHost* dialogHost = nullptr;
  QStringList nextAfter;
};

/// The driver reduces readings with the controller's setup, as the application hands it over.
class SetupSource : public ISetupSource {
 public:
  COrientate* CurrentSetup() override { return controller ? &controller->currentSetup : nullptr; }
  CSurveyController* controller = nullptr;
};

/// The instrument 1.5 over point 1 (N 1000, E 1000, Z 100), backsight point 2 due north; design points 101
/// (N 1010) and 102 in the stake list; prisms 1.5 over the ground 9.990 north of point 1 and 1 cm south of
/// the line from N 1010 E 1000 to N 1010 E 1020.
class StakeOnSimulator : public ControllerOnSimulator<Prompt, Frame> {
 protected:
  StakeOnSimulator() : ControllerOnSimulator(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site = SiteOverPointOne();
    site.prisms.push_back({"staked", {1000, 1009.99, 101.5}, {}});
    site.prisms.push_back({"on line", {1010, 1009.99, 101.5}, {}});
    return site;
  }
  /// The project the test runs under.
  [[nodiscard]] virtual ProjectKind ProjectOfTest() const { return ProjectKind::Friendly; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenJob(ProjectOfTest()));
    utility.SetDistancePrecision(3, false);
    for (Pnt p : {Record("101", form.Length(1010), form.Length(1000), form.Length(100)),
                  Record("102", form.Length(1020), form.Length(1000), form.Length(100))})
      ASSERT_EQ(store.StorePoint(&p, 1, 0, static_cast<int>(PointRole::ToStake), 0, 0, 0, 0, 0, 0), 1);

    ASSERT_NO_FATAL_FAILURE(ReadyInstrument());
    driver.SetProgressWindows(&windows);
    bar.SetProgressWindows(&windows);
    setupSource.controller = &controller;
    driver.SetSetupSource(&setupSource);

    dialogHost.controller = &controller;
    storeHost.SetDriver(&driver);
    ASSERT_NO_FATAL_FAILURE(ConnectController(storeHost));
    OccupyPointOne(controller, station, bar, form.TypedLength(1.5));

    host.driver = &driver;
    host.bar = &bar;
    host.controller = &controller;
    host.units = &utility;
    host.raw = &raw;
    host.store = &store;
    host.list = &list;
    host.dialogHost = &dialogHost;
    manager.SetInstrumentKind(2);
    manager.RoboticMode = 0;
    stakeBar = std::make_unique<CStakeBar>(host, manager, utility);
    frame.stakeBar = stakeBar.get();
  }
  void TearDown() override {
    frame.stakeBar = nullptr;
    ControllerOnSimulator::TearDown();
  }
  QString Raw() { return ReadRawFile(folder); }
  /// Stores the point staked: Store on the bar, its stake report and the store screen.
  void StoreStakedPoint(ScreenDriver& screens) {
    screens.Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); });
    screens.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
    manager.StoreStakePoint = 1;
    stakeBar->OnStore();
    screens.Finish();
  }

  SetupSource setupSource;
  CInstrumentProgressWindows windows;
  ControllerDialogHost dialogHost;
  CShotStoreHost storeHost{store, utility, dialogHost};
  StkManager manager{utility};
  StakingListQV stakeList{store};
  PointStoreStakeList list{store, stakeList};
  StakeHost host;
  std::unique_ptr<CStakeBar> stakeBar;
};

/// The stake information screen answered with its turn button, the instrument to turn to the point or not.
void ExpectStakeInfo(ScreenDriver& screens, bool turn) {
  screens.Expect("CStakeInfoDlg", [turn](Screen& screen) {
    screen.Check(CLoadStr(text::TurnInstrument), turn);
    screen.Tap(CLoadStr(text::TurnButton));
  });
}

}  // namespace

TEST_F(StakeOnSimulator, AListedPointIsStakedStoredAndTheNextPointOffered) {
  ScreenDriver screens;
  ExpectStakeInfo(screens, false);
  Pnt design;
  ASSERT_TRUE(utility.LoadPointByName("101", &design, false));
  stakeBar->StakePoint(design, false, kUndefined, kUndefined, true);
  screens.Finish();
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureStake);

  // The first moment after the start takes no reading; the crew then measures the prism.
  stakeBar->OnTimer();
  station.Aim(0, M_PI / 2);
  bar.OnMeasure();
  const GuidanceRows& rows = stakeBar->Rows();
  EXPECT_TRUE(rows.values[0].startsWith("0.010")) << rows.values[0].toStdString();
  EXPECT_EQ(rows.colours[0], RowColour::Green);
  EXPECT_EQ(rows.labels[0], CLoadStr(text::MoveAway));
  ASSERT_TRUE(rows.canStore);

  StoreStakedPoint(screens);

  const QString written = Raw();
  EXPECT_TRUE(written.contains("CF,EL100.0000,GD100.0000")) << written.toStdString();
  EXPECT_TRUE(written.contains("DE,PN101,N 1010.000,E 1000.000,EL100.000,--")) << written.toStdString();
  // The simulated zenith reads a hair under 90 degrees, so the height difference is a negative zero.
  EXPECT_TRUE(written.contains("SD,ND0.010,ED0.000,LD")) << written.toStdString();
  EXPECT_TRUE(written.contains("SK,OP1,FP3,AR0.00000,ZE90.00000,SD9.9900")) << written.toStdString();
  EXPECT_EQ(store.FindPoint("101")->getRole(), static_cast<int>(PointRole::Staked));
  EXPECT_EQ(host.nextAfter, QStringList{"101"}) << "the next point of the list is offered";
  EXPECT_NE(bar.GetMeasureMode(), kMeasureStake) << "the instrument bar's mode is restored";
}

// The crew turns to the point and measures at once, before the bar's start delay is over: the measurement
// holds the screen until the delay's timer fires, which then shows it, and Store stores it.
TEST_F(StakeOnSimulator, AMeasurementRightAfterTheTurnIsShownWhenTheStartDelayEndsAndCanBeStored) {
  ScreenDriver screens;
  ExpectStakeInfo(screens, true);
  Pnt design;
  ASSERT_TRUE(utility.LoadPointByName("101", &design, false));
  ASSERT_EQ(stakeBar->StakePoint(design, false, kUndefined, kUndefined, true), 1);
  screens.Finish();
  ASSERT_FALSE(stakeBar->Guidance().IsActive()) << "the start delay runs";

  station.Aim(0, M_PI / 2);
  bar.OnMeasure();
  stakeBar->OnTimer();
  const GuidanceRows& rows = stakeBar->Rows();
  EXPECT_TRUE(rows.values[0].startsWith("0.010")) << rows.values[0].toStdString();
  EXPECT_EQ(rows.labels[0], CLoadStr(text::MoveAway));
  ASSERT_TRUE(rows.canStore);

  StoreStakedPoint(screens);
  EXPECT_TRUE(Raw().contains("SK,OP1,FP3,AR0.00000,ZE90.00000,SD9.9900")) << Raw().toStdString();
  EXPECT_EQ(store.FindPoint("101")->getRole(), static_cast<int>(PointRole::Staked));
}

// Staking by the turn angle, the crew reads the circle with angles only, which gives no position, before the bar's
// start delay is over: the rows show that reading when the delay's timer fires, as the same reading shows it once
// the guidance runs, and not the empty rows of before.
TEST_F(StakeOnSimulator, AnAngleReadRightAfterTheStartIsShownInTheTurnAngleRowsWhenTheStartDelayEnds) {
  ScreenDriver screens;
  ExpectStakeInfo(screens, false);
  Pnt design;
  ASSERT_TRUE(utility.LoadPointByName("101", &design, false));
  ASSERT_EQ(stakeBar->StakePoint(design, false, kUndefined, kUndefined, true), 1);
  screens.Finish();
  auto* modes = stakeBar->findChild<CComboEx*>();
  ASSERT_NE(modes, nullptr);
  modes->setCurrentIndex(0);
  emit modes->activated(0);
  ASSERT_EQ(stakeBar->DisplayMode(), static_cast<int>(DisplayMode::TurnAngle));
  ASSERT_FALSE(stakeBar->Guidance().IsActive()) << "the start delay runs";
  ASSERT_TRUE(stakeBar->Rows().values[1].isEmpty());

  station.Aim(0, M_PI / 2);
  bar.measureKind = 2;
  bar.OnMeasure();
  ASSERT_FALSE(IsDefined(stakeBar->Guidance().m_currentPnt.northing)) << "angles only give no position";
  stakeBar->OnTimer();
  const GuidanceRows shown = stakeBar->Rows();
  EXPECT_FALSE(shown.values[1].isEmpty());
  EXPECT_EQ(shown.colours[1], RowColour::Green) << "the circle is on the design point";
  bar.OnMeasure();
  EXPECT_EQ(shown.values, stakeBar->Rows().values);
  EXPECT_EQ(shown.colours, stakeBar->Rows().colours);
}

TEST_F(StakeOnSimulator, ALineIsStakedAndItsStakeRecordWritten) {
  lx::AlignmentQV alignment;
  auto* geometries = alignment.GetCoordGeoms();
  geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  geometries->GetHead()->AddLine(Record("a", 1010, 1000, 100), Record("b", 1010, 1020, 100));
  StakeObject line(&alignment);
  stakeBar->StakeLine(line, -1, false, false);
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureStake);
  stakeBar->OnTimer();

  simulator::Site site = MakeSite();
  const simulator::Polar toPrism = simulator::PolarTo(site, site.prisms[2].start);
  station.Aim(toPrism.horizontal, toPrism.zenith);
  bar.OnMeasure();
  const StakeGuidance& guidance = stakeBar->Guidance();
  EXPECT_NEAR(guidance.m_linePnt.northing, 1010, 1e-3);
  EXPECT_NEAR(guidance.m_linePnt.easting, 1010, 1e-3);
  EXPECT_NEAR(guidance.m_distance, 0.010, 1e-3) << "the offset from the line";
  ASSERT_TRUE(stakeBar->Rows().canStore);

  manager.ShowPointResultsDlg = 0;
  manager.StoreStakePoint = 0;
  ScreenDriver screens;
  stakeBar->OnStore();
  screens.Finish();
  const QString written = Raw();
  EXPECT_TRUE(written.contains("SK,OP1,FP,")) << written.toStdString();
  EXPECT_FALSE(written.contains("CF,")) << "a line stake writes no cut and fill record";
  EXPECT_EQ(stakeBar->Kind(), StakeKind::Line) << "the crew stays on the line";
}

TEST_F(StakeOnSimulator, TheTurnDialogsOkSwitchesPrismLockAndTrackingOffOnATrackingRobot) {
  CStakeTurnDriver turn(driver);
  ASSERT_TRUE(turn.CanTrack());
  ASSERT_FALSE(turn.TurnsWhileTracking());
  driver.SetTracking(1, 1, nullptr);
  ASSERT_TRUE(driver.IsTracking());
  ScreenDriver screens;
  screens.Expect("CStakeInfoDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TurnButton)); });
  CStakeInfoDlg dialog(utility, turn, controller.currentSetup, &raw);
  dialog.SetShot({90, 90, 20, 1.5});
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_FALSE(driver.IsTracking());
  const std::vector<QByteArray> requests = station.Requests();
  const auto sent = [&](const char* request) {
    return std::find(requests.begin(), requests.end(), QByteArray(request)) != requests.end();
  };
  EXPECT_TRUE(sent("%R1Q,18007,18007:0")) << "prism lock off";
  EXPECT_TRUE(sent("%R1Q,2008,2008:0,1")) << "tracking off";
}

// The instrument refuses the turn to the design point: the instrument bar tells why, and guidance starts all
// the same.
TEST_F(StakeOnSimulator, ARefusedTurnIsToldWithTheInstrumentsReason) {
  Pnt design;
  ASSERT_TRUE(utility.LoadPointByName("101", &design, false));
  station.SetReturnCode(9027, 8704);
  ScreenDriver screens;
  ExpectStakeInfo(screens, true);
  QString told;
  screens.Expect("CPrompt", [&](Screen& screen) {
    told = screen.Message();
    screen.Tap("OK");
  });
  EXPECT_EQ(stakeBar->StakePoint(design, false, kUndefined, kUndefined, true), 0) << "the turn failed";
  screens.Finish();
  EXPECT_FALSE(told.isEmpty()) << "the reason is told";
  EXPECT_EQ(stakeBar->Kind(), StakeKind::Point);
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureStake) << "guidance starts all the same";
  station.SetReturnCode(9027, 0);
}

/// Staking under the friendly and the unfriendly project; the instrument answers in the project's face.
class StakeUnderProject : public StakeOnSimulator, public testing::WithParamInterface<ProjectKind> {
 protected:
  [[nodiscard]] ProjectKind ProjectOfTest() const override { return GetParam(); }
};

TEST_P(StakeUnderProject, ATurnToAPointWithoutElevationKeepsTheTelescopesFace) {
  // Due east of point 1, 50 away, with no elevation: the turn is level, at the instrument's own zenith.
  Pnt design = Record("201", form.Length(1000), form.Length(1050), kUndefined);
  station.SetFace(form.face);
  station.Aim(M_PI, 1.5);
  ScreenDriver screens;
  ExpectStakeInfo(screens, true);
  stakeBar->StakePoint(design, false, kUndefined, kUndefined, true);
  screens.Finish();
  EXPECT_EQ(station.Face(), form.face) << "turned in the face it was in";
  Shot read;
  ASSERT_EQ(driver.Measure(read, 2, nullptr), 1);
  const Shot faceLeft = FaceLeft(read);
  EXPECT_NEAR(faceLeft.horizontalAngle, 90, 1e-4) << "the circle points at E 1050";
  EXPECT_NEAR(faceLeft.zenith, 1.5 * 180 / M_PI, 1e-4) << "at the zenith it was at";
}

INSTANTIATE_UNDER_BOTH_PROJECTS(StakeUnderProject);
