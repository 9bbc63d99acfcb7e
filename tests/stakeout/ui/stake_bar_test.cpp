#include "stakeout/ui/stake_bar.h"

#include "../design_points.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "data/ui/texts.h"
#include "landxml/alignment.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/reader.h"
#include "landxml/road_elements.h"
#include "map/model.h"
#include "map/ui/view_bars.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "stakeout/layout_line.h"
#include "stakeout/stake_list.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ui/combo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using SilentPrompt = YesPrompt;

/// The program around the bar: it records what the bar asked of it.
class Host : public IStakeBarHost {
 public:
  int InstrumentKind() const override { return kind; }
  bool CanTrack() const override { return canTrack; }
  bool IsTracking() const override { return tracking; }
  bool IsAutoLocationOn() const override { return false; }
  void StartTracking() override { tracking = true; }
  void SetResumeTracking(bool resume) override { resumeTracking = resume; }
  bool ReduceShot(const Shot& reading, Pnt& position) override {
    reduced = reading;
    position = NE(1000 + reading.slopeDistance, 1000, 100);
    return true;
  }
  double AngleToleranceSeconds() const override { return 5; }
  void SetStakeMeasureMode(bool on) override { stakeMode = on; }
  std::optional<TurnPlan> ComputeTurnPlan(const Pnt&) override {
    TurnPlan plan;
    plan.turnShot = turnShot;
    return plan;
  }
  TurnDialogEnd RunTurnDialog(const QString&, Shot&) override {
    ++turnDialogs;
    return turnEnd;
  }
  std::optional<double> ReadZenith() override { return std::nullopt; }
  bool TurnInstrument(double, double) override {
    ++turns;
    return true;
  }
  void ShowBar(bool show) override { shown = show; }
  void SetMapStatusText(const QString&) override {}
  void SetMapRedraws(bool on) override { redraws = on; }
  void SetFullColour(bool) override {}
  void RotateMap(double, const QString&) override {}
  void ForceNextPosition() override { ++forced; }
  void RedrawMap() override {}
  void FitToLine(const Pnt& first, const Pnt& second) override { fitted = {first, second}; }
  void UpdatePositionArrow() override {}
  void DrawSketch(const StakeSketch& drawn) override { sketch = drawn; }
  void ClearSketch() override { sketch = {}; }
  void DrawStakeLine(const StakeObject&) override { ++linesDrawn; }
  CQLMControl* ShowSectionView(bool show) override {
    sectionShown = show;
    return show && sectionBar ? &sectionBar->Prepare() : nullptr;
  }
  std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const override { return std::nullopt; }
  int MapOrientation() const override { return 0; }
  const CAutoLocPipeData* LayoutLine() const override { return layoutLine; }
  bool LayoutWithinTolerance(const Pnt&) override { return withinLayout; }
  bool AutoLocatorStakes() const override { return autoLocatorStakes; }
  QString LayoutLineDescription() const override { return layoutDescription; }
  GuidanceContext Guidance() override {
    GuidanceContext context;
    context.occupied = NE(1000, 1000, 100, "1");
    context.surface = surface;
    context.surfaceName = surface ? "Finished grade" : QString();
    return context;
  }
  StakeStoreContext StoreContext() override { return store; }
  QString SurfaceName() const override { return "Finished grade"; }
  bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) override {
    return writeRecords(position);
  }
  bool CanOpenSettings() const override { return true; }
  bool CanOpenStakeList() const override { return true; }
  void OpenSettings() override {}
  void OpenStakeList() override {}
  void StakeNextPoint(const Pnt& last) override { nextAfter.push_back(last.name); }
  void ReopenStakeLine() override { ++lineDialogs; }
  void ReopenAlignment(const StakeObject&) override { ++alignments; }
  std::optional<double> AskElevation() override { return std::nullopt; }
  bool ReopenMenu() override {
    ++menus;
    return true;
  }

  Shot turnShot{0, 90, 10, 1.5};
  const ISurfaceElevation* surface = nullptr;
  const CAutoLocPipeData* layoutLine = nullptr;
  bool withinLayout = false;
  bool autoLocatorStakes = false;
  QString layoutDescription;
  int kind = 2;
  bool canTrack = false;
  bool tracking = false;
  bool resumeTracking = false;
  bool stakeMode = false;
  bool shown = false;
  bool redraws = true;
  int forced = 0;
  int turnDialogs = 0;
  int turns = 0;
  TurnDialogEnd turnEnd = TurnDialogEnd::NoTurn;
  Shot reduced{};
  std::pair<Pnt, Pnt> fitted;
  StakeStoreContext store;
  StakeSketch sketch;
  int linesDrawn = 0;
  CQLMSectionViewbar* sectionBar = nullptr;
  bool sectionShown = false;
  std::vector<QString> nextAfter;
  int lineDialogs = 0;
  int alignments = 0;
  int menus = 0;
};

struct Bar : testing::Test {
  TscStat state;
  CSurveyUtility units{&state};
  StkManager manager{units};
  Host host;
  std::unique_ptr<CStakeBar> bar;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    manager.SetInstrumentKind(2);
    manager.RefModeTS = 0;
    bar = std::make_unique<CStakeBar>(host, manager, units);
  }
  void Guide(double northing, double easting, double elevation) {
    bar->SetCurrentPosition(northing, easting, elevation);
  }
  /// Stakes point 101 (N 1010, E 1000) without a turn, shows the turn angle, the first of the offered modes, and
  /// lets the start timer run; asserts.
  void StakeByTurnAngle() {
    host.turnEnd = TurnDialogEnd::NoTurn;
    bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
    auto* modes = bar->findChild<CComboEx*>();
    ASSERT_NE(modes, nullptr);
    modes->setCurrentIndex(0);
    emit modes->activated(0);
    ASSERT_EQ(bar->DisplayMode(), 0);
    bar->OnTimer();
  }
};

}  // namespace

TEST_F(Bar, PositionsOfTheFirstMomentAreIgnoredThenTheNextIsTakenAndJudged) {
  ASSERT_EQ(bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true), 1);
  EXPECT_TRUE(host.shown);
  EXPECT_TRUE(host.stakeMode);
  EXPECT_FALSE(host.redraws) << "map redraws wait for the start timer";
  Guide(1009.99, 1000, 100);
  EXPECT_FALSE(bar->IsActive());
  EXPECT_FALSE(IsDefined(bar->Guidance().m_along)) << "a position before the timer is not taken";
  EXPECT_FALSE(bar->Rows().canStore);

  bar->OnTimer();
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(host.forced, 1) << "the next position is taken even without movement";
  EXPECT_TRUE(host.redraws);
  Guide(1009.99, 1000, 100);
  const GuidanceRows& rows = bar->Rows();
  EXPECT_TRUE(rows.values[0].startsWith("0.010")) << rows.values[0].toStdString();
  EXPECT_EQ(rows.colours[0], RowColour::Green);
  EXPECT_TRUE(rows.canStore);
  EXPECT_TRUE(bar->Title().contains("101"));
}

TEST_F(Bar, OnAWallTheRowsShowTheOffsetsFromTheEnginesLineAndStoreFollowsTheEngine) {
  CAutoLocPipeData wall;
  wall.SetStart(990, 1010, 100);
  wall.SetEnd(1010, 1010, 100);
  host.layoutLine = &wall;
  manager.SetStakeMode(static_cast<int>(StakeMode::Wall));
  ASSERT_EQ(bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true), 1);
  bar->OnTimer();
  Guide(1010.5, 1000, 100.2);
  const GuidanceRows& rows = bar->Rows();
  EXPECT_EQ(rows.labels[0], CLoadStr(text::HorizontalOffset));
  EXPECT_EQ(rows.labels[2], CLoadStr(text::DistanceToLayout));
  EXPECT_TRUE(rows.values[0].contains("0.500")) << rows.values[0].toStdString();
  EXPECT_TRUE(rows.values[1].contains("0.200")) << rows.values[1].toStdString();
  EXPECT_TRUE(rows.values[2].startsWith("0.5")) << rows.values[2].toStdString();
  EXPECT_EQ(rows.colours[0], RowColour::Red);
  EXPECT_FALSE(rows.canStore) << "the engine does not find the position within its tolerance";
  EXPECT_FALSE(bar->StoreButton()->isEnabled());

  host.withinLayout = true;
  Guide(1010.51, 1000, 100.2);
  EXPECT_TRUE(bar->Rows().canStore);
  EXPECT_TRUE(bar->StoreButton()->isEnabled());
}

TEST_F(Bar, ThroughAPipeTheTitleNamesTheSegmentTheLineWasPickedFrom) {
  CAutoLocPipeData pipe;
  pipe.SetStart(990, 1010, 100);
  pipe.SetEnd(1010, 1010, 100);
  host.layoutLine = &pipe;
  host.layoutDescription = "WL:3 from 7 to 8";
  manager.SetStakeMode(static_cast<int>(StakeMode::Pipe));
  ASSERT_EQ(bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true), 1);
  EXPECT_EQ(bar->Title(), CLoadStr(text::PipeTitle) + "WL:3 from 7 to 8");
  bar->OnTimer();
  Guide(1010.5, 1000, 100.2);
  EXPECT_EQ(bar->Title(), CLoadStr(text::PipeTitle) + "WL:3 from 7 to 8");
}

TEST_F(Bar, OnTheFloorTheEngineStoresOnlyWithinTheTolerance) {
  manager.SetStakeMode(static_cast<int>(StakeMode::Floor));
  manager.SetStakeTolerance(0.0254, 0);
  ASSERT_EQ(bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true), 1);
  bar->OnTimer();
  Guide(1009.9, 1000, 100);
  ASSERT_EQ(bar->Rows().colours[0], RowColour::Red);
  EXPECT_TRUE(bar->Rows().canStore) << "without the engine a point is stored where it stands";

  host.autoLocatorStakes = true;
  Guide(1009.8, 1000, 100);
  EXPECT_FALSE(bar->Rows().canStore);
  Guide(1009.99, 1000, 100);
  EXPECT_TRUE(bar->Rows().canStore);
}

TEST_F(Bar, ButtonsFollowTheInstrumentAndTheTarget) {
  host.kind = 4;  // a GNSS receiver: no Store, and no turn.
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  EXPECT_EQ(bar->VisibleButtons(), (QStringList{CLoadStr(text::InfoTitle), CLoadStr(text::ZoomToTarget),
                                                CLoadStr(text::StakeSettings), CLoadStr(text::EndStaking)}));
  EXPECT_EQ(host.turnDialogs, 0);
  EXPECT_EQ(host.linesDrawn, 0);

  host.kind = 2;
  StakeObject line(nullptr);
  bar->StakeLine(line, -1, false, false);
  EXPECT_EQ(host.linesDrawn, 1) << "the staked line is drawn";
  EXPECT_EQ(bar->VisibleButtons(), (QStringList{CLoadStr(text::StakeStore), CLoadStr(text::ZoomToTarget),
                                                CLoadStr(text::StakeSettings), CLoadStr(text::EndStaking)}))
      << "a plain line has no information button";
  EXPECT_EQ(bar->OfferedDisplayModes(), (std::vector<int>{1, 3, 4}));
}

TEST_F(Bar, AnUnofferedDisplayModeGivesWayToTheNearestOffered) {
  host.turnEnd = TurnDialogEnd::NoTurn;
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  EXPECT_EQ(bar->OfferedDisplayModes(), (std::vector<int>{0, 1, 2}));
  bar->StakeElevation(101);
  EXPECT_EQ(bar->DisplayMode(), 5);
  EXPECT_TRUE(bar->OfferedDisplayModes().empty());

  manager.RoboticMode = 1;
  host.canTrack = true;
  host.turnDialogs = 0;
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  EXPECT_EQ(bar->OfferedDisplayModes(), (std::vector<int>{1, 2})) << "a tracking robot offers no turn angle";
  EXPECT_EQ(bar->DisplayMode(), 2) << "5 was not offered: the nearest, 2, is shown";
  EXPECT_TRUE(host.tracking) << "tracking starts with the target";
  EXPECT_FALSE(host.resumeTracking);
  EXPECT_EQ(host.turnDialogs, 0) << "a tracking robot follows the prism: no turn";
}

TEST_F(Bar, EndingChainsByWhereTheTargetCameFrom) {
  // A listed point ended by End: the menu again; never the next point.
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true);
  bar->EndStaking(1);
  EXPECT_EQ(host.menus, 1);
  EXPECT_TRUE(host.nextAfter.empty());
  EXPECT_FALSE(host.shown);
  EXPECT_FALSE(host.stakeMode) << "the instrument bar's mode is restored";

  // A listed point ended by a store: the next point.
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true);
  bar->EndStaking(0);
  EXPECT_EQ(host.nextAfter, (std::vector<QString>{"101"}));

  // A line: the stake line dialog again.
  StakeObject line(nullptr);
  bar->StakeLine(line, -1, false, false);
  bar->EndStaking(1);
  EXPECT_EQ(host.lineDialogs, 1);
}

TEST_F(Bar, ACancelledTurnEndsWithoutChainingAndDoesNotStopTheNextTarget) {
  host.turnEnd = TurnDialogEnd::Cancelled;
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true);
  EXPECT_TRUE(bar->Cancelled());
  QCoreApplication::processEvents();
  EXPECT_FALSE(host.shown) << "cancelling the turn ends staking";
  EXPECT_EQ(host.menus, 0);
  EXPECT_TRUE(host.nextAfter.empty());

  // A line opens no turn dialog; its end still chains.
  StakeObject line(nullptr);
  bar->StakeLine(line, -1, false, false);
  EXPECT_FALSE(bar->Cancelled());
  bar->EndStaking(1);
  EXPECT_EQ(host.lineDialogs, 1);
}

TEST_F(Bar, SurfaceAndElevationForgetTheListAndTheLineOfTheTargetBefore) {
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true);
  bar->StakeSurface();
  EXPECT_FALSE(bar->FromList());
  EXPECT_FALSE(bar->Guidance().m_stakeObject);
  EXPECT_EQ(bar->Title(), "Finished grade");
  bar->EndStaking(0);
  EXPECT_TRUE(host.nextAfter.empty()) << "a surface is not a listed point";

  StakeObject line(nullptr);
  bar->StakeLine(line, -1, false, true);
  bar->StakeElevation(101.5);
  EXPECT_FALSE(bar->Guidance().m_stakeObject);
  EXPECT_FALSE(bar->Guidance().m_slopeStake);
  bar->EndStaking(1);
  EXPECT_EQ(host.lineDialogs, 0) << "the line dialog of the line before does not reopen";
}

TEST_F(Bar, ReadingsAreKeptAsGivenAndThoseOfAnotherThreadAreQueued) {
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  Pnt position;
  EXPECT_FALSE(bar->GetInstrumentPosition(position)) << "no reading yet";

  std::thread driver([this] { bar->SetInstrumentShot({0, 90, 9.99, 1.5}); });
  driver.join();
  EXPECT_FALSE(bar->GetInstrumentPosition(position)) << "not taken on the driver's thread";
  QCoreApplication::processEvents();
  ASSERT_TRUE(bar->GetInstrumentPosition(position));
  ASSERT_TRUE(bar->GetInstrumentPosition(position));
  EXPECT_DOUBLE_EQ(host.reduced.slopeDistance, 9.99) << "the prism offset is never added again";
}

TEST_F(Bar, TheTurnAngleRowsFollowEachReading) {
  ASSERT_NO_FATAL_FAILURE(StakeByTurnAngle());
  bar->SetInstrumentShot({12, 90, kUndefined, 1.5});
  EXPECT_EQ(bar->Rows().values[1], units.FormatAngle(12, 0, 0, 0, -1)) << "an angle alone refreshes the rows";
  EXPECT_EQ(bar->Rows().colours[1], RowColour::Red);
  bar->SetInstrumentShot({0, 90, kUndefined, 1.5});
  EXPECT_EQ(bar->Rows().colours[1], RowColour::Green) << "turned onto the design point";
}

/// The bar under the friendly and the unfriendly project, its readings in the project's face.
class BarUnderProject : public Bar, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Bar::SetUp());
    form = FormOf(GetParam());
    UseProject(form, units);
  }
  [[nodiscard]] Shot InFace(const Shot& shot) const { return form.face == 2 ? OtherFace(shot) : shot; }
  ProjectForm form;
};

TEST_P(BarUnderProject, TheTurnAngleRowsCompareTheFaceLeftReading) {
  ASSERT_NO_FATAL_FAILURE(StakeByTurnAngle());
  bar->SetInstrumentShot(InFace({12, 90, kUndefined, 1.5}));
  EXPECT_EQ(bar->Rows().values[1], units.FormatAngle(12, 0, 0, 0, -1));
  EXPECT_EQ(bar->Rows().colours[1], RowColour::Red);
  bar->SetInstrumentShot(InFace({0, 90, kUndefined, 1.5}));
  EXPECT_EQ(bar->Rows().values[1], units.FormatAngle(0, 0, 0, 0, -1));
  EXPECT_EQ(bar->Rows().colours[1], RowColour::Green) << "turned onto the design point";
}

INSTANTIATE_UNDER_BOTH_PROJECTS(BarUnderProject);

TEST_F(Bar, TheTurnShotIsGivenOnlyWhenComplete) {
  Shot shot{1, 2, 3, 4};
  EXPECT_FALSE(bar->GetTurnShot(shot)) << "nothing staked yet";
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  ASSERT_TRUE(bar->GetTurnShot(shot));
  EXPECT_EQ(shot.horizontalAngle, 0);
  EXPECT_EQ(shot.zenith, 90);
  EXPECT_EQ(shot.slopeDistance, 10);
  EXPECT_EQ(shot.targetHeight, 1.5);
  for (double Shot::*value : {&Shot::horizontalAngle, &Shot::zenith, &Shot::slopeDistance}) {
    host.turnShot = {0, 90, 10, 1.5};
    host.turnShot.*value = kUndefined;
    bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
    Shot kept{1, 2, 3, 4};
    EXPECT_FALSE(bar->GetTurnShot(kept));
    EXPECT_EQ(kept.horizontalAngle, 1) << "left as it was";
  }
}

TEST_F(Bar, ZoomFitsPositionAndTargetOrABoxOfTheTolerance) {
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  bar->OnTimer();
  Guide(1000, 1000, 100);
  const int forced = host.forced;
  bar->OnZoomToTarget();
  EXPECT_DOUBLE_EQ(host.fitted.first.northing, 1000);
  EXPECT_DOUBLE_EQ(host.fitted.second.northing, 1010);
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(host.forced, forced + 1) << "the guidance that the zoom cleared comes back without movement";

  const double tolerance = manager.GetStakeTolerance(0);
  Guide(1010, 1000, 100);
  bar->OnZoomToTarget();
  EXPECT_DOUBLE_EQ(host.fitted.first.northing, 1010 + tolerance);
  EXPECT_DOUBLE_EQ(host.fitted.second.northing, 1010 - tolerance);
}

TEST_F(Bar, StoringAListedPointWritesTheStakeAndOffersTheNextPoint) {
  QTemporaryDir folder;
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
  ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  ASSERT_EQ(group->LoadFromTable(), 1);
  store.SetGroup(std::move(group));
  StakingListQV stakeList{store};
  PointStoreStakeList list{store, stakeList};
  Pnt design = NE(1010, 1000, 100, "101");
  ASSERT_EQ(store.StorePoint(&design, 1, 0, static_cast<int>(PointRole::ToStake), 0, 0, 0, 0, 0, 0), 1);
  state.lastShot = {0, 90, 9.990, 1.5};
  host.store.raw = &raw;
  host.store.state = &state;
  host.store.occupied = NE(1000, 1000, 100, "1");
  host.store.stakeList = &list;
  host.store.nextPointName = "2001";
  manager.StoreStakePoint = 0;

  bar->StakePoint(design, false, kUndefined, kUndefined, true);
  bar->OnTimer();
  Guide(1009.99, 1000, 100);
  ScreenDriver screens;
  screens.Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); });
  bar->OnStore();
  screens.Finish();
  EXPECT_EQ(host.nextAfter, (std::vector<QString>{"101"}));
  EXPECT_EQ(store.FindPoint("101")->getRole(), static_cast<int>(PointRole::Staked));
  QFile file(folder.filePath("Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("SD,ND0.010,ED0.000,LD0.000"));
}

TEST_F(Bar, AReceiversStakedPositionIsJudgedRecordedAndChainsOnAsAStore) {
  QTemporaryDir folder;
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  host.store.raw = &raw;
  host.store.state = &state;
  host.store.nextPointName = "2001";
  manager.StoreStakePoint = 1;
  EXPECT_EQ(bar->ShowStakeResults(NE(1010, 1000, 100)), 2) << "no target: nothing is stored";

  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, true);
  bar->OnTimer();
  const Pnt measured = NE(1009.99, 1000, 100);
  ScreenDriver screens;
  screens.Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); });
  EXPECT_EQ(bar->ShowStakeResults(measured), 0) << "the settings store the point through the store dialog";
  screens.Finish();
  Pnt named = measured;
  bar->GetStakedPointName(named);
  EXPECT_EQ(named.name, "2001");
  bar->FillStakeRecord(named, 1);
  bar->AfterStore();
  EXPECT_EQ(host.nextAfter, (std::vector<QString>{"101"})) << "a listed point chains to the next";
  EXPECT_FALSE(bar->IsActive());
  QFile file(folder.filePath("Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("SD,ND0.010,ED0.000,LD0.000"));
}

TEST_F(Bar, TheSketchMarksTheTargetAndTheToleranceSoundsOnlyOnChange) {
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  bar->OnTimer();
  const double tolerance = manager.GetStakeTolerance(0);
  Guide(1000, 1000, 100);
  ASSERT_TRUE(host.sketch.circle);
  EXPECT_DOUBLE_EQ(host.sketch.circle->radius, tolerance);
  EXPECT_EQ(host.sketch.circle->faceColour, 0);
  EXPECT_EQ(host.sketch.lines.size(), 1u) << "far from the point a guide line leads to it";
  Guide(1010, 1000, 100);
  EXPECT_EQ(host.sketch.circle->faceColour, 3) << "within tolerance the circle fills";
  EXPECT_TRUE(host.sketch.lines.empty());
  bar->EndStaking(1);
  EXPECT_FALSE(host.sketch.circle) << "ending removes the sketch";

  int state = -1;
  const struct {
    double distance;
    int sound;
  } steps[] = {{1, 6}, {2, 0}, {0, 5}, {0, 0}, {kUndefined, 6}, {0.5 * tolerance, 5}};
  for (const auto& [distance, sound] : steps) EXPECT_EQ(ToleranceSound(distance, tolerance, state), sound) << distance;
}

namespace {

/// The Store button of the bar, found by its caption.
const CBtn* StoreButton(const CStakeBar& bar) { return bar.StoreButton(); }

struct LossCase {
  const char* event;
  int kind;   ///< The instrument kind that stakes.
  bool gnss;  ///< Which family reported the loss.
  int displayMode;
  bool undefines;  ///< Whether the loss concerns the staking instrument.
};

}  // namespace

TEST_F(Bar, ALostPositionShowsNoGuidanceAndNoStoreUntilANewPositionArrives) {
  const LossCase cases[] = {
      {"the total station lost the prism or its link", 2, false, 1, true},
      {"the total station lost the prism, direction and distance shown", 2, false, 2, true},
      {"the robot lost its link", 3, false, 1, true},
      {"the receiver lost its fix or its link", 4, true, 1, true},
      {"the receiver lost its fix, elevation shown", 16, true, 2, true},
      {"a receiver not in use lost its link while a total station stakes", 2, true, 1, false},
      {"a total station not in use lost its link while a receiver stakes", 4, false, 1, false},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.event);
    host.kind = c.kind;
    manager.SetInstrumentKind(c.kind);
    manager.RefModeTS = manager.RefModeGS = 0;
    bar = std::make_unique<CStakeBar>(host, manager, units);
    bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
    auto* modes = bar->findChild<CComboEx*>();
    ASSERT_NE(modes, nullptr);
    const std::vector<int> offered = bar->OfferedDisplayModes();
    const auto at = std::find(offered.begin(), offered.end(), c.displayMode);
    ASSERT_NE(at, offered.end());
    modes->setCurrentIndex(int(at - offered.begin()));
    emit modes->activated(modes->currentIndex());
    ASSERT_EQ(bar->DisplayMode(), c.displayMode);
    bar->OnTimer();
    Guide(1009.99, 1000, 100.005);
    const std::array<RowColour, 3>& judged = bar->Rows().colours;
    ASSERT_EQ(std::count(judged.begin(), judged.end(), RowColour::Red), 0) << "in tolerance before the loss";
    ASSERT_EQ(judged[2], RowColour::Green) << "on grade before the loss";
    ASSERT_TRUE(bar->Rows().canStore);
    const GuidanceRows before = bar->Rows();

    bar->PositionLost(c.gnss);
    const GuidanceRows& rows = bar->Rows();
    if (!c.undefines) {
      EXPECT_FALSE(bar->IsPositionLost());
      EXPECT_EQ(rows.values, before.values);
      EXPECT_TRUE(rows.canStore);
      continue;
    }
    EXPECT_TRUE(bar->IsPositionLost());
    EXPECT_FALSE(IsDefined(bar->Guidance().m_along));
    EXPECT_FALSE(IsDefined(bar->Guidance().m_across));
    EXPECT_FALSE(IsDefined(bar->Guidance().m_cutFill));
    EXPECT_FALSE(IsDefined(bar->Guidance().m_distance));
    EXPECT_EQ(rows.colours, (std::array<RowColour, 3>{RowColour::None, RowColour::None, RowColour::None}));
    for (int i = 0; i < 3; ++i) EXPECT_NE(rows.values[i], before.values[i]) << "row " << i << " keeps its value";
    EXPECT_FALSE(rows.canStore);
    const CBtn* store = StoreButton(*bar);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isEnabled());

    Guide(kUndefined, kUndefined, kUndefined);
    EXPECT_FALSE(bar->Rows().canStore) << "an undefined position brings nothing back";
    Guide(1009.99, 1000, 100.005);
    EXPECT_FALSE(bar->IsPositionLost());
    EXPECT_EQ(bar->Rows().values, before.values) << "a new position brings the guidance back";
    EXPECT_EQ(bar->Rows().colours, before.colours);
    EXPECT_TRUE(bar->Rows().canStore);
    EXPECT_TRUE(store->isEnabled());
  }
}

TEST_F(Bar, ALostLinkClearsTheTurnAngleReadingUntilTheNextReading) {
  ASSERT_NO_FATAL_FAILURE(StakeByTurnAngle());
  bar->SetInstrumentShot({0, 90, kUndefined, 1.5});
  ASSERT_EQ(bar->Rows().colours[1], RowColour::Green);

  bar->PositionLost(false);
  EXPECT_TRUE(bar->Rows().values[1].isEmpty()) << "the last circle reading is gone";
  EXPECT_EQ(bar->Rows().colours[1], RowColour::None);
  EXPECT_FALSE(bar->Rows().canStore);
  Pnt position;
  EXPECT_FALSE(bar->GetInstrumentPosition(position));

  bar->SetInstrumentShot({0, 90, kUndefined, 1.5});
  EXPECT_EQ(bar->Rows().colours[1], RowColour::Green);
  EXPECT_TRUE(bar->Rows().canStore);
}

namespace {
/// A level surface at 99 that ends at easting 2000.
struct HalfPlane : ISurfaceElevation {
  std::optional<double> ElevationAt(const QString&, double easting, double) const override {
    if (easting > 2000) return std::nullopt;
    return 99.0;
  }
};
}  // namespace

// A surface or an elevation is staked by its cut or fill: off the surface, or from a position without an
// elevation, there is none, so the rows say so and nothing can be stored, by the bar or by a receiver.
TEST_F(Bar, ASurfaceOrElevationWithoutACutOrFillShowsNoCutOrFillAndCannotBeStored) {
  HalfPlane plane;
  host.surface = &plane;
  const struct {
    const char* target;
    bool surface;
    Pnt position;
    bool canStore;
  } cases[] = {
      {"on the surface", true, NE(1000, 1000, 99.5), true},
      {"off the surface", true, NE(1000, 2500, 99.5), false},
      {"on the surface without an elevation", true, NE(1000, 1000, kUndefined), false},
      {"an elevation", false, NE(1000, 1000, 99.5), true},
      {"an elevation from a position without one", false, NE(1000, 1000, kUndefined), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    if (c.surface)
      bar->StakeSurface();
    else
      bar->StakeElevation(99);
    bar->OnTimer();
    Guide(c.position.northing, c.position.easting, c.position.elevation);
    const GuidanceRows& rows = bar->Rows();
    EXPECT_EQ(rows.canStore, c.canStore);
    EXPECT_EQ(StoreButton(*bar)->isEnabled(), c.canStore);
    if (c.canStore) {
      EXPECT_EQ(rows.values[2], "0.500m");
      EXPECT_EQ(rows.colours[2], RowColour::Red);
    } else {
      EXPECT_NE(rows.labels[2], CLoadStr(text::OnGrade));
      EXPECT_EQ(rows.colours[2], RowColour::None) << "no cut or fill is judged";
    }
    if (c.surface && !c.canStore && c.position.HasElevation()) {
      EXPECT_EQ(rows.values[0], CLoadStr(text::NoDesignElevation));
      EXPECT_EQ(rows.colours[0], RowColour::Red);
      EXPECT_TRUE(rows.values[2].isEmpty());
    }
    bar->EndStaking(1);
  }

  // A receiver stakes through its own store: refused with a word of why, nothing written.
  host.kind = 4;
  manager.SetInstrumentKind(4);
  bar = std::make_unique<CStakeBar>(host, manager, units);
  host.store.state = &state;
  bar->StakeSurface();
  bar->OnTimer();
  Guide(1000, 2500, 99.5);
  state.measureMode = MeasureModeCode::None;
  ScreenDriver screens;
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::NoElevationToStake));
    screen.Tap("OK");
  });
  EXPECT_EQ(bar->ShowStakeResults(NE(1000, 2500, 99.5)), 2);
  screens.Finish();
  EXPECT_EQ(state.measureMode, MeasureModeCode::None) << "no stake record filled";
  Guide(1000, 1000, 99.5);
  manager.ShowPointResultsDlg = 1;
  screens.Expect("CTextDlg", [](Screen& screen) { screen.Tap(CLoadStr(text::StoreButton)); });
  EXPECT_NE(bar->ShowStakeResults(NE(1000, 1000, 99.5)), 2) << "on the surface it is judged";
  screens.Finish();
}

// A staked line that is deleted while it is staked guides no more: the rows lose their values and Store is
// disabled, and later positions bring nothing back.
TEST_F(Bar, AForgottenLineGuidesNoMore) {
  lx::AlignmentQV alignment;
  auto* geometries = alignment.GetCoordGeoms();
  geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  auto line = std::make_unique<lx::LineQV>(geometries->GetHead());
  line->SetEndPoints(NE(1010, 1000, 100), NE(1010, 1020, 100));
  geometries->GetHead()->GeomList().AddTail(std::move(line));
  bar->StakeLine(StakeObject(&alignment), -1, false, false);
  bar->OnTimer();
  Guide(1009.99, 1010, 100);
  ASSERT_TRUE(bar->Rows().canStore);
  ASSERT_TRUE(IsDefined(bar->Guidance().m_distance));
  bar->ForgetAlignment(&alignment);
  Guide(1009.98, 1010, 100);
  EXPECT_FALSE(bar->Rows().canStore);
  EXPECT_FALSE(IsDefined(bar->Guidance().m_along));
  EXPECT_FALSE(IsDefined(bar->Guidance().m_across));
  EXPECT_FALSE(IsDefined(bar->Guidance().m_cutFill));
  EXPECT_EQ(bar->Rows().colours, (std::array<RowColour, 3>{RowColour::None, RowColour::None, RowColour::None}));
}

namespace {

// 200 of line due north from station 1000; a cross section at 1050 whose right vertex (offset 5) is the hinge.
constexpr char kSectionRoad[] = R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="1000">
    <CoordGeom><Line><Start>0 0</Start><End>200 0</End></Line></CoordGeom>
    <CrossSects><CrossSect sta="1050"><CrossSectSurf name="FG"><PntList2D>-5 99 0 100 5 99</PntList2D>
    </CrossSectSurf></CrossSect></CrossSects></Alignment></Alignments></LandXML>)";

/// The frame's section view bar over a map view of its own.
struct SectionView {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  QLMView view{model, mapHost};
  CQLMSectionViewbar bar{view};
  SectionView() { bar.resize(300, 200); }
};

/// The polylines of a segment, as (x, y) pairs.
std::vector<std::vector<std::pair<double, double>>> Lines(const scene::Scene& s, scene::Key segment) {
  std::vector<std::vector<std::pair<double, double>>> lines;
  for (const scene::Key key : s.Contents(segment, scene::Filter::Parse("polylines"))) {
    auto& line = lines.emplace_back();
    for (const scene::Vec3& p : s.ItemOf(key)->points) line.emplace_back(p.x, p.y);
  }
  return lines;
}

/// Reads the road of `kSectionRoad` into `document`.
void ReadSectionRoad(lx::LXDocQV& document) {
  lx::LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(kSectionRoad), document));
}

/// A press of a button: its command goes out once the click has finished.
void Press(QAbstractButton* button) {
  button->click();
  QCoreApplication::processEvents();
}

}  // namespace

// The button is offered for a station and offset of a staked object; checking it shows the view, unchecking
// or ending the target removes it.
TEST_F(Bar, TheCrossSectionButtonShowsAndRemovesTheViewOfAStakedObject) {
  SectionView section;
  host.sectionBar = &section.bar;
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  EXPECT_FALSE(bar->CrossSectionButton()->isEnabled()) << "no staked object";

  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  StakeObject object(document.FindAlignment("A"));
  bar->StakePoint(NE(50, 3, 100), false, 1050, 3, false, &object);
  EXPECT_TRUE(bar->CrossSectionButton()->isEnabled());
  EXPECT_TRUE(bar->VisibleButtons().contains(CLoadStr(text::CrossSectionView)));

  Press(bar->CrossSectionButton());
  EXPECT_TRUE(host.sectionShown);
  EXPECT_EQ(bar->CrossSectionSegment(), &section.bar.Prepare());
  Press(bar->CrossSectionButton());
  EXPECT_FALSE(host.sectionShown);
  EXPECT_EQ(bar->CrossSectionSegment(), nullptr);

  Press(bar->CrossSectionButton());
  bar->EndStaking(1);
  EXPECT_FALSE(host.sectionShown) << "the view goes with the target";
  EXPECT_EQ(bar->CrossSectionSegment(), nullptr);
  bar.reset();
}

// Beyond the hinge, each position draws the slopes from the hinge, the position and the centre line, and the
// camera looks from the hinge out to the position.
TEST_F(Bar, EachPositionDrawsTheSlopesThePositionAndTheCentreLineIntoTheView) {
  SectionView section;
  host.sectionBar = &section.bar;
  manager.SetCutSlope(2);
  manager.SetFillSlope(3);
  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  lx::AlignmentQV* alignment = document.FindAlignment("A");
  ASSERT_NE(alignment, nullptr);
  StakeObject object(alignment);
  object.station = object.crossSectionStation = 1050;
  object.crossSection = alignment->GetCrossSects()->GetSections().GetAt(0)->GetSurfaces()->GetHead();
  bar->StakeLine(object, 2, true, true);
  bar->OnCrossSection();  // a view checked before: shown with the target
  ASSERT_EQ(bar->CrossSectionSegment(), nullptr) << "unchecked: nothing shown";
  bar->CrossSectionButton()->setChecked(true);
  bar->OnCrossSection();
  CQLMControl* window = bar->CrossSectionSegment();
  ASSERT_NE(window, nullptr);
  bar->OnTimer();
  Guide(50, 8, 98);  // offset 8, 3 beyond the hinge and 1 below it: on the fill slope, the catch point

  const scene::Scene& s = section.scene;
  const scene::Key view = window->GetKey();
  EXPECT_EQ(Lines(s, view), (std::vector<std::vector<std::pair<double, double>>>{{{-5, 99}, {0, 100}, {5, 99}}}))
      << "the surface line";
  const scene::Key current = s.FindSubsegment(view, "current");
  ASSERT_NE(current, scene::kNoKey);
  EXPECT_EQ(s.AttributesOf(current).markerSymbol, "(*)");
  const scene::Key cutfill = s.FindSubsegment(current, "cutfill");
  ASSERT_NE(cutfill, scene::kNoKey);
  EXPECT_EQ(s.AttributesOf(cutfill).linePattern, "- -");
  EXPECT_EQ(Lines(s, cutfill), (std::vector<std::vector<std::pair<double, double>>>{
                                   {{5, 99}, {5 + 2 * 5000, 99 + 5000}}, {{5, 99}, {5 + 3 * 5000, 99 - 5000}}}));
  const scene::Key position = s.FindSubsegment(current, "position");
  ASSERT_NE(position, scene::kNoKey);
  EXPECT_EQ(s.AttributesOf(position).markerSymbol, "(*)") << "at the catch point, within tolerance";
  const auto markers = s.Contents(position, scene::Filter::Parse("markers"));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_NEAR(s.ItemOf(markers[0])->points[0].x, 8, 1e-9);
  EXPECT_NEAR(s.ItemOf(markers[0])->points[0].y, 98, 1e-9);
  const scene::Key centre = s.FindSubsegment(view, "cl");
  ASSERT_NE(centre, scene::kNoKey);
  // Elevations 98 to 100: the centre line from 98 - 40 to 100 + 40.
  EXPECT_EQ(Lines(s, centre), (std::vector<std::vector<std::pair<double, double>>>{{{0, 58}, {0, 140}}}));
  // Offsets from the hinge (5) to the position (8); elevations 98 to 100 and a tenth more each way.
  const scene::Camera camera = scene::CameraAt(s, view);
  EXPECT_NEAR(camera.target.x, 6.5, 1e-9);
  EXPECT_NEAR(camera.target.y, 99, 1e-9);

  Guide(50, 8.001, 98);
  const scene::Key redrawn = s.FindSubsegment(view, "current");
  ASSERT_NE(redrawn, scene::kNoKey);
  EXPECT_EQ(s.Subsegments(redrawn).size(), 2u) << "each position draws the view anew";
  EXPECT_EQ(s.Subsegments(view).size(), 2u);

  // A metre below the slope the position is out of tolerance, and the mark of the last one is gone.
  Guide(50, 8, 97);
  ASSERT_GT(std::abs(bar->Guidance().m_distance), manager.GetStakeTolerance(0));
  const scene::Key below = s.FindSubsegment(s.FindSubsegment(view, "current"), "position");
  ASSERT_NE(below, scene::kNoKey);
  EXPECT_EQ(s.AttributesOf(below).markerSymbol, "()") << "out of tolerance";
  bar.reset();
}

// A station and offset on an alignment with a cross section there takes that section, and its vertex at the
// design offset, or the section's edge on that side, as the hinge of the slopes.
TEST_F(Bar, AStationAndOffsetTakesTheHingeFromTheCrossSectionThere) {
  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  StakeObject object(document.FindAlignment("A"));
  struct Case {
    double station, offset;
    int vertex;
    double hingeEasting, hingeElevation;
  };
  for (const Case& c : {Case{1050, 5, 2, 5, 99}, Case{1050, 0, 1, 0, 100}, Case{1050, 3, 2, 5, 99},
                        Case{1050, -3, 0, -5, 99}, Case{1055, 5, -1, kUndefined, kUndefined}}) {
    SCOPED_TRACE(testing::Message() << "station " << c.station << " offset " << c.offset);
    bar->StakePoint(NE(c.station - 1000, c.offset, 100), false, c.station, c.offset, false, &object);
    const StakeGuidance& g = bar->Guidance();
    EXPECT_EQ(g.m_crossSectionIndex, c.vertex);
    ASSERT_TRUE(g.m_stakeObject);
    EXPECT_EQ(g.m_stakeObject->crossSection != nullptr, c.vertex >= 0) << "no section at a station between them";
    EXPECT_EQ(g.m_hingePnt.easting, c.hingeEasting);
    EXPECT_EQ(g.m_hingePnt.elevation, c.hingeElevation);
    if (c.vertex >= 0) {
      EXPECT_NEAR(g.m_hingePnt.northing, 50, 1e-9);
    }
  }
  EXPECT_EQ(object.crossSection, nullptr) << "the caller's object is not changed";

  // A slope-staking object stakes its line from that hinge and finds the catch point.
  manager.SetCutSlope(2);
  manager.SetFillSlope(2);
  bar->StakePoint(NE(50, 5, 100), false, 1050, 5, false, &object, true);
  bar->OnTimer();
  Guide(50, 9, 97);  // 4 beyond the hinge, 2 below it: the fill slope 1:2 reaches 97 at offset 9
  const StakeGuidance& g = bar->Guidance();
  EXPECT_EQ(g.m_kind, StakeKind::Line);
  EXPECT_TRUE(bar->VisibleButtons().contains(CLoadStr(text::CrossSectionView)))
      << "the slopes can be seen in the section view";
  EXPECT_EQ(g.m_crossSectionIndex, 2);
  EXPECT_EQ(g.m_hingePnt.easting, 5);
  ASSERT_TRUE(IsDefined(g.m_designPnt.easting)) << "a catch point";
  EXPECT_NEAR(g.m_designPnt.northing, 50, 1e-6);
}

// Through the button: a station and offset stake on an alignment with cross sections shows its hinge and the
// slopes from it in the view.
TEST_F(Bar, AStationAndOffsetStakeShowsItsHingeAndSlopesInTheView) {
  SectionView section;
  host.sectionBar = &section.bar;
  manager.SetCutSlope(2);
  manager.SetFillSlope(3);
  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  StakeObject object(document.FindAlignment("A"));
  bar->StakePoint(NE(50, -3, 100), false, 1050, -3, false, &object);
  EXPECT_TRUE(bar->VisibleButtons().contains(CLoadStr(text::CrossSectionView)));
  ASSERT_TRUE(bar->CrossSectionButton()->isEnabled());
  Press(bar->CrossSectionButton());
  CQLMControl* window = bar->CrossSectionSegment();
  ASSERT_NE(window, nullptr);
  bar->OnTimer();
  Guide(50, -8, 101);  // offset -8: 3 beyond the left edge and 2 above it

  const scene::Scene& s = section.scene;
  EXPECT_EQ(s.Contents(window->GetKey(), scene::Filter::Parse("markers")).size(), 3u)
      << "a marker at each vertex of the section, also without the program's pictures";
  const scene::Key current = s.FindSubsegment(window->GetKey(), "current");
  ASSERT_NE(current, scene::kNoKey);
  const scene::Key cutfill = s.FindSubsegment(current, "cutfill");
  ASSERT_NE(cutfill, scene::kNoKey) << "the slopes from the hinge";
  EXPECT_EQ(Lines(s, cutfill), (std::vector<std::vector<std::pair<double, double>>>{
                                   {{-5, 99}, {-5 - 2 * 5000, 99 + 5000}}, {{-5, 99}, {-5 - 3 * 5000, 99 - 5000}}}));
  const scene::Key position = s.FindSubsegment(current, "position");
  ASSERT_NE(position, scene::kNoKey);
  const auto markers = s.Contents(position, scene::Filter::Parse("markers"));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_NEAR(s.ItemOf(markers[0])->points[0].x, -8, 1e-9);
  bar.reset();
}

// The offset stake that follows a slope stake records its distance to the slope stake's hinge.
TEST_F(Bar, TheOffsetStakeAfterASlopeStakeRecordsItsDistanceToTheHinge) {
  QTemporaryDir folder;
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  state.lastShot = {0, 90, 10, 1.5};
  host.store.raw = &raw;
  host.store.state = &state;
  host.store.occupied = NE(1000, 1000, 100, "1");
  host.store.nextPointName = "2001";
  manager.ShowPointResultsDlg = 0;
  manager.StoreStakePoint = 0;
  manager.SetCutSlope(2);
  manager.SetFillSlope(2);
  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  StakeObject object(document.FindAlignment("A"));
  object.offsetStakeDistance = 2;

  bar->StakePoint(NE(50, 5, 99), false, 1050, 5, false, &object, true);
  bar->OnTimer();
  Guide(50, 9, 97);  // on the fill slope from the hinge at offset 5
  ScreenDriver screens;
  screens.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  bar->OnStore();
  screens.Finish();
  EXPECT_EQ(bar->Guidance().m_kind, StakeKind::Point) << "the offset point is staked next";
  EXPECT_NEAR(bar->Guidance().m_designPnt.easting, 11, 1e-9);
  bar->OnTimer();
  Guide(50, 11, 97);
  bar->OnStore();

  QFile file(folder.filePath("Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList slopeRecords;
  for (const QString& line : QString::fromLatin1(file.readAll()).split('\n'))
    if (line.startsWith("SR,")) slopeRecords << line.trimmed();
  ASSERT_EQ(slopeRecords.size(), 2) << slopeRecords.join('\n').toStdString();
  EXPECT_TRUE(slopeRecords[0].contains(",HH4.000,VH-2.000,")) << slopeRecords[0].toStdString();
  EXPECT_TRUE(slopeRecords[1].contains(",HH6.000,")) << slopeRecords[1].toStdString();
}

// A new target judges nothing from the last target's position until its own first position; Zoom waits for a
// position of a target with a plan place, and Information is offered for points and lines only.
TEST_F(Bar, ANewTargetShowsNothingOfTheLastPositionAndTheButtonsFollowTheTarget) {
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  auto* modes = bar->findChild<CComboEx*>();
  ASSERT_NE(modes, nullptr);
  modes->setCurrentIndex(2);  // direction and distance
  emit modes->activated(modes->currentIndex());
  ASSERT_EQ(bar->DisplayMode(), 2);
  EXPECT_FALSE(bar->ZoomButton()->isEnabled()) << "no position yet";
  bar->OnTimer();
  Guide(1009.99, 1000, 100);
  EXPECT_TRUE(bar->ZoomButton()->isEnabled());
  EXPECT_TRUE(bar->InformationButton()->isEnabled());

  bar->StakePoint(NE(1009.99, 1000.5, 100, "102"), false, kUndefined, kUndefined, false);
  EXPECT_EQ(bar->DisplayMode(), 2);
  EXPECT_EQ(bar->Rows().values[0], CLoadStr(text::RowPlaceholder1)) << "no direction from the old position";
  EXPECT_EQ(bar->Rows().values[1], CLoadStr(text::RowPlaceholder2));
  EXPECT_EQ(bar->Rows().colours[1], RowColour::None);
  EXPECT_FALSE(bar->ZoomButton()->isEnabled());
  bar->OnZoomToTarget();
  EXPECT_FALSE(IsDefined(host.fitted.first.northing)) << "nothing to fit";

  bar->StakeElevation(100);
  bar->OnTimer();
  Guide(1009.99, 1000, 100);
  EXPECT_FALSE(bar->ZoomButton()->isEnabled()) << "an elevation has no plan place";
  EXPECT_FALSE(bar->InformationButton()->isEnabled());
  bar->StakeSurface();
  EXPECT_FALSE(bar->InformationButton()->isEnabled());
  manager.SetStakeMode(5);  // a pipe
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  EXPECT_FALSE(bar->InformationButton()->isEnabled());
}

// The button row holds the buttons of the instrument and the target, in their order, in equal shares of the
// usable width (the bar's width, at most 400 scaled pixels): Store takes two shares, End the rest of the row.
// Each caption stays whole, on one line or two, or gives way to the picture and becomes its tooltip; the row
// is placed anew at each new target and at each resize.
TEST_F(Bar, TheButtonsShareTheRowEquallyAndNoCaptionIsCut) {
  lx::LXDocQV document;
  ASSERT_NO_FATAL_FAILURE(ReadSectionRoad(document));
  const StakeObject object(document.FindAlignment("A"));
  QWidget frame;
  bar = std::make_unique<CStakeBar>(host, manager, units, &frame);
  frame.show();
  const QString store = CLoadStr(text::StakeStore), info = CLoadStr(text::InfoTitle),
                zoom = CLoadStr(text::ZoomToTarget), section = CLoadStr(text::CrossSectionView),
                settings = CLoadStr(text::StakeSettings), end = CLoadStr(text::EndStaking);
  enum class Target { Point, StationOffset, Line, LineByStation, SlopeByStation };
  const struct {
    const char* what;
    int kind;
    Target target;
    int shares;
    QStringList buttons;
  } cases[] = {
      {"total station, point", 2, Target::Point, 6, {store, info, zoom, settings, end}},
      {"total station, station and offset", 2, Target::StationOffset, 7, {store, info, zoom, section, settings, end}},
      {"total station, line", 2, Target::Line, 5, {store, zoom, settings, end}},
      // From the line dialog the section view is not offered: End takes its share.
      {"total station, line by station", 2, Target::LineByStation, 7, {store, info, zoom, settings, end}},
      {"total station, slope by station", 2, Target::SlopeByStation, 7, {store, info, zoom, section, settings, end}},
      {"GNSS, point", 4, Target::Point, 4, {info, zoom, settings, end}},
      {"GNSS, station and offset", 16, Target::StationOffset, 5, {info, zoom, section, settings, end}},
      {"GNSS, line", 32, Target::Line, 3, {zoom, settings, end}},
  };
  const auto resize = [&](int width) {
    frame.resize(width, 300);
    bar->setGeometry(0, 0, width, bar->sizeHint().height());
    QCoreApplication::processEvents();
  };
  resize(480);
  const CHiDpi& dpi = CHiDpi::Program();
  for (const auto& c : cases) {
    host.kind = c.kind;
    switch (c.target) {
      case Target::Point:
        bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
        break;
      case Target::StationOffset:
        bar->StakePoint(NE(50, 5, 100), false, 1050, 5, false, &object);
        break;
      case Target::Line:
        bar->StakeLine(StakeObject(nullptr), -1, false, false);
        break;
      case Target::LineByStation:
        bar->StakeLine(object, -1, true, false);
        break;
      case Target::SlopeByStation:
        bar->StakePoint(NE(50, 5, 100), false, 1050, 5, false, &object, true);
        break;
    }
    ASSERT_EQ(bar->VisibleButtons(), c.buttons) << c.what;
    for (const int width : {480, 1024, 240}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << width << " pixels");
      if (bar->width() != width) resize(width);
      std::vector<CBtn*> shown;
      for (CBtn* button : bar->findChildren<CBtn*>())
        if (!button->isHidden()) shown.push_back(button);
      std::sort(shown.begin(), shown.end(), [](CBtn* a, CBtn* b) { return a->x() < b->x(); });
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.buttons.size()));
      const int usable = std::min(width, dpi.ScaleX(400));
      const int share = (usable - c.shares) / c.shares;
      int x = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const CBtn& button = *shown[i];
        const QString& caption = c.buttons[static_cast<qsizetype>(i)];
        SCOPED_TRACE(caption.toStdString());
        const int expected = i + 1 == shown.size() ? usable - x : caption == store ? 2 * share : share;
        EXPECT_EQ(button.x(), x);
        EXPECT_EQ(button.width(), expected);
        x += expected + dpi.ScaleX(1);
        QString twoLines = caption;
        if (const qsizetype blank = caption.indexOf(u' '); blank > 0) twoLines[blank] = u'\n';
        EXPECT_TRUE(button.CaptionFits());
        if (button.text().isEmpty()) {
          EXPECT_EQ(button.toolTip(), caption);
          EXPECT_TRUE(button.IconShown());
        } else {
          EXPECT_TRUE(button.text() == caption || button.text() == twoLines) << button.text().toStdString();
        }
      }
    }
  }
  bar.reset();  // before the frame that holds it
}

// The direction to the point is shown as the project shows directions: a point due north of the crew is 200gon
// under the unfriendly project's south azimuths in gon.
TEST_P(BarUnderProject, TheDirectionRowIsInTheProjectsForm) {
  units.SetAnglePrecision(0, false);
  bar->StakePoint(NE(1010, 1000, 100, "101"), false, kUndefined, kUndefined, false);
  auto* modes = bar->findChild<CComboEx*>();
  ASSERT_NE(modes, nullptr);
  modes->SelectByData(2, true);
  emit modes->SelectionChanged(modes->currentIndex());
  ASSERT_EQ(bar->DisplayMode(), 2);
  bar->OnTimer();
  Guide(1000, 1000, 100);
  EXPECT_EQ(bar->Rows().labels[0], CLoadStr(text::DirectionToPoint));
  EXPECT_EQ(bar->Rows().values[0], form.Unfriendly() ? QStringLiteral("200gon") : QString::fromUtf8("0°00'00\""));
}

// Staking the elevation 101.25 from 100: the title and the cut or fill are shown again when the project turns to
// US survey feet, the same numbers in the new unit, since the project's elevations are held in its unit.
TEST_F(Bar, TheTitleAndTheGuidanceAreShownAgainInTheNewUnitsWhenTheyChange) {
  bar->StakeElevation(101.25);
  bar->OnTimer();
  Guide(1000, 1000, 100);
  ASSERT_TRUE(bar->Title().contains("101.250m")) << bar->Title().toStdString();
  ASSERT_TRUE(bar->Rows().values[0].contains("1.250m")) << bar->Rows().values[0].toStdString();
  units.SetDistanceUnit(units::kFootUs, false);
  units.SetDistancePrecision(2, false);
  EXPECT_TRUE(bar->Title().contains("101.25'")) << bar->Title().toStdString();
  EXPECT_TRUE(bar->Rows().values[0].contains("1.25'")) << bar->Rows().values[0].toStdString();
}
