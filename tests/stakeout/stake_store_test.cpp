#include "stakeout/stake_store.h"

#include "data/cut_sheet.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "design_points.h"
#include "landxml/alignment.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/road_elements.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "stakeout/stake_list.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "support/full_disk.h"
#include "support/metric_job.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using SilentPrompt = YesPrompt;

class Screens : public IStakeStoreScreens {
 public:
  ResultsDialogEnd ShowResults(const StakeResults& shown, bool& footerBox) override {
    ++resultsShown;
    results = shown;
    footerBox = tick;
    return end;
  }
  bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) override {
    stored = position;
    return store && writeRecords(position);
  }
  bool AskOffsetStake() override { return offsetStake; }
  ResultsDialogEnd end = ResultsDialogEnd::Ok;
  bool tick = false;
  bool store = true;
  bool offsetStake = false;
  int resultsShown = 0;
  StakeResults results;
  Pnt stored;
};

struct Project : testing::Test, MetricJob<SilentPrompt> {
  StkManager manager{utility};
  Screens screens;
  StakingListQV stakeList{store, nullptr};
  PointStoreStakeList list{store, stakeList};
  StakeGuidance guidance;
  StakeSession session;
  StakeStoreContext context;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetDistancePrecision(3, false);
    manager.SetInstrumentKind(2);
    context.settings = &manager;
    context.units = &utility;
    context.raw = &raw;
    context.state = &state;
    context.occupied = NE(1000, 1000, 100, "1");
    context.instrumentHeightMetres = 1.5;
    context.screens = &screens;
    context.stakeList = &list;
    context.nextPointName = "2001";
    state.lastShot = {0, 90, 9.990, 1.5};
  }
  bool HasLine(const QString& start) {
    for (const QString& line : RawLines())
      if (line.trimmed().startsWith(start)) return true;
    return false;
  }
};

}  // namespace

TEST_F(Project, StakingAListedPointWritesTheRecordsAndMarksItStaked) {
  Pnt design = NE(1010, 1000, 100, "101");
  Pnt later = NE(1020, 1000, 100, "102");
  for (Pnt* listed : {&later, &design}) {
    ASSERT_EQ(store.StorePoint(listed, 1, 0, static_cast<int>(PointRole::Entered), 0, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(stakeList.AddPoint(store.FindPoint(listed->name), nullptr), 1);
  }
  ASSERT_EQ(store.FindPoint("101")->GetStakeOrder(), 2);
  manager.ShowPointResultsDlg = 0;
  guidance.StakePoint(design);
  session.fromList = true;
  guidance.m_currentPnt = NE(1009.990, 1000, 100);
  EXPECT_EQ(StoreStakedPoint(guidance, session, guidance.m_currentPnt, context), AfterStoreStep::EndAndChain);
  EXPECT_EQ(screens.resultsShown, 0) << "within tolerance with the results dialog off";
  EXPECT_TRUE(HasLine("CF,EL100.0000,GD100.0000"));
  EXPECT_TRUE(HasLine("DE,PN101,N 1010.000,E 1000.000,EL100.000,--"));
  EXPECT_TRUE(HasLine("SD,ND0.010,ED0.000,LD0.000"));
  EXPECT_TRUE(HasLine("SK,OP1,FP,AR")) << RawLines().join("\n").toStdString();
  const QString sheet = CCutSheet(utility, CutSheetType::Deltas).Line(state.stake);
  EXPECT_TRUE(sheet.contains("0.010")) << sheet.toStdString();
  ASSERT_NE(store.FindPoint("101"), nullptr);
  EXPECT_EQ(store.FindPoint("101")->getRole(), static_cast<int>(PointRole::Staked));
  EXPECT_EQ(store.FindPoint("101")->GetStakeOrder(), 2) << "a staked point keeps its place in the list";
}

TEST_F(Project, ARecordsOnlyStakeOnAFullDiskIsNotTakenForSuccess) {
  struct Told : IUserPrompt {
    void Tell(PromptKind, const QString& message, const QString&) override { messages << message; }
    bool Ask(const QString&, const QString&) override { return true; }
    QStringList messages;
  } told;
  CTDSRaw full{&told};
  ASSERT_EQ(full.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  context.raw = &full;
  struct Marked : IStakeList {
    void MarkStaked(const QString& name) override { names << name; }
    QStringList names;
  } marked;
  context.stakeList = &marked;
  manager.ShowPointResultsDlg = 0;
  guidance.StakePoint(NE(1010, 1000, 100, "101"));
  session.fromList = true;
  guidance.m_currentPnt = NE(1009.990, 1000, 100);
  const QStringList before = RawLines();
  {
    const DiskFullAfter disk(folder.filePath("Site.raw"), 10);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      EXPECT_EQ(StoreStakedPoint(guidance, session, guidance.m_currentPnt, context), AfterStoreStep::StayOnTarget);
      EXPECT_EQ(told.messages.size(), attempt) << "each failed stake is told";
    }
  }
  EXPECT_TRUE(marked.names.isEmpty()) << "a point whose records were not written is not staked";
  EXPECT_EQ(RawLines(), before) << "no part of a record is left";
  EXPECT_EQ(StoreStakedPoint(guidance, session, guidance.m_currentPnt, context), AfterStoreStep::EndAndChain);
  EXPECT_EQ(marked.names, QStringList{"101"});
}

TEST_F(Project, StoringThroughTheDialogNamesThePointAndWritesItsShot) {
  manager.StoreStakePoint = 1;
  manager.SetAddToId("1000");
  guidance.StakePoint(NE(1010, 1000, 100, "25"));
  guidance.m_currentPnt = NE(1010.5, 1000, 100.2);
  EXPECT_EQ(StoreStakedPoint(guidance, session, guidance.m_currentPnt, context), AfterStoreStep::StayOnTarget);
  EXPECT_EQ(screens.resultsShown, 1);
  EXPECT_FALSE(screens.results.withinTolerance);
  EXPECT_TRUE(screens.results.text.contains(CLoadStr(text::OutsideTolerance)));
  EXPECT_EQ(screens.stored.name, "1025");
  EXPECT_TRUE(HasLine("SK,OP1,FP1025,AR"));

  screens.end = ResultsDialogEnd::Cancel;
  const int before = RawLines().size();
  StoreStakedPoint(guidance, session, guidance.m_currentPnt, context);
  EXPECT_EQ(RawLines().size(), before) << "a cancelled results dialog writes nothing";
}

TEST(StakedPointName, AddsTheNumberToTheDesignName) {
  const struct {
    const char *design, *add, *expected;
  } cases[] = {{"25", "1000", "1025"}, {"A7", "1000", "1000"}, {"-5", "10", "5"}, {"25", "", "2001"}};
  for (const auto& [design, add, expected] : cases)
    EXPECT_EQ(StakedPointName(NE(1, 1, 0, design), add, "2001"), expected) << design << " " << add;
}

TEST_F(Project, FooterBoxTurnsTheResultsOffAsTheDialogEnds) {
  guidance.StakePoint(NE(1010, 1000, 100, "101"));
  guidance.m_currentPnt = NE(1010, 1000, 100);
  FillStakeRecord(guidance, session, guidance.m_currentPnt, manager, state);
  const StakeResults within = BuildStakeResults(guidance, state, manager, utility);
  ASSERT_TRUE(within.withinTolerance);
  screens.tick = true;
  manager.StoreStakePoint = 1;
  EXPECT_EQ(DecideStakeResults(within, manager, screens), StakeResultChoice::StoreWithDialog);
  EXPECT_EQ(manager.ShowPointResultsDlg, 0);
  EXPECT_EQ(manager.StoreStakePoint, 1) << "OK keeps the store choice";

  manager.ShowPointResultsDlg = 1;
  screens.end = ResultsDialogEnd::Other;
  EXPECT_EQ(DecideStakeResults(within, manager, screens), StakeResultChoice::RecordsOnly);
  EXPECT_EQ(manager.ShowPointResultsDlg, 0);
  EXPECT_EQ(manager.StoreStakePoint, 0);
}

TEST_F(Project, TheToleranceIsJudgedAtThePositionBeingRecorded) {
  // A receiver's averaged shot can lie away from the last live position the guidance followed.
  guidance.StakePoint(NE(1010, 1000, 100, "101"));
  const struct {
    Pnt live, recorded;
    bool within;
  } cases[] = {{NE(1010, 1000, 100), NE(1012, 1000, 100), false}, {NE(1050, 1000, 100), NE(1010, 1000, 100), true}};
  for (const auto& [live, recorded, within] : cases) {
    guidance.m_currentPnt = live;
    FillStakeRecord(guidance, session, recorded, manager, state);
    const StakeResults results = BuildStakeResults(guidance, state, manager, utility);
    EXPECT_EQ(results.withinTolerance, within) << live.northing << " " << recorded.northing;
    EXPECT_EQ(results.text.contains(CLoadStr(text::OutsideTolerance)), !within);
    if (!within) {
      EXPECT_TRUE(results.text.contains(QSprintf(text::DistanceAndTolerance, utility.FormatDistance(2),
                                                 utility.FormatDistance(manager.GetStakeTolerance(0)))))
          << results.text.toStdString();
    }
  }
}

TEST_F(Project, StationOffsetStakeKeepsTheSignOfTheDesignStation) {
  lx::AlignmentQV alignment;
  alignment.setStaStart(-10);
  AddLine(alignment, NE(0, 0, 0), NE(0, 100, 0));
  guidance.StakePoint(NE(-2, 5, 50));
  guidance.m_stakeObject = StakeObject(&alignment);
  guidance.m_byStation = true;
  guidance.m_designStation = -5;
  guidance.m_designOffset = 2;
  FillStakeRecord(guidance, session, NE(-2.5, 5.5, 50), manager, state);
  EXPECT_EQ(state.measureMode, MeasureModeCode::StationOffsetStake);
  EXPECT_DOUBLE_EQ(state.stake.station, -5);
  EXPECT_NEAR(state.stake.stationDifference, 0.5, 1e-9);
  EXPECT_NEAR(state.stake.offset, 2.5, 1e-9);
  EXPECT_NEAR(state.stake.offsetDifference, 0.5, 1e-9);
  EXPECT_EQ(state.stake.side, OffsetSide::Positive);
}

TEST_F(Project, ElevationStakeWithoutCutFillWarnsOfNoDistanceAndShowsNoNumbers) {
  guidance.StakeElevation(kUndefined);
  guidance.m_currentPnt = NE(1000, 1000, 100);
  session.titleText = "?";
  FillStakeRecord(guidance, session, guidance.m_currentPnt, manager, state);
  EXPECT_FALSE(IsDefined(state.stake.designElevation));
  const StakeResults results = BuildStakeResults(guidance, state, manager, utility);
  EXPECT_FALSE(results.text.contains(CLoadStr(text::OutsideTolerance))) << "an elevation has no plan position";
  EXPECT_FALSE(results.text.contains("99999")) << results.text.toStdString();
  EXPECT_TRUE(results.text.contains(QSprintf(text::DesignElevationLine, QString())));
  EXPECT_EQ(raw.WriteOffsetRecords(state), 1);
  EXPECT_TRUE(HasLine("CF,EL100.0000,GD0.0000"));
}

TEST_F(Project, SlopeStakeLevelWithTheHingeRecordsNoSlopeAndOffersTheOffsetPoint) {
  lx::AlignmentQV alignment;
  AddLine(alignment, NE(0, 0, 0), NE(0, 100, 0));
  StakeObject object(&alignment);
  object.station = 50;
  object.offsetStakeDistance = 2.0;
  guidance.StakeLine(object, true);
  guidance.m_hingePnt = NE(5, 50, 100);  // 5 left of the east-going line.
  guidance.m_designPnt = NE(7.5, 50, 100);
  FillStakeRecord(guidance, session, NE(7.5, 50, 100), manager, state);
  EXPECT_EQ(state.measureMode, MeasureModeCode::SlopeStake);
  EXPECT_EQ(state.stake.kind, StakeRecordKind::SlopeStakeOffset);
  EXPECT_EQ(state.stake.side, OffsetSide::Negative);
  EXPECT_DOUBLE_EQ(state.stake.stakedSlope, 0);
  EXPECT_NEAR(state.stake.absoluteOffset, 7.5, 1e-9);
  const std::optional<Pnt> offsetPoint = OffsetStakePoint(object, state.stake);
  ASSERT_TRUE(offsetPoint);
  EXPECT_NEAR(offsetPoint->northing, 9.5, 1e-9) << "offset -9.5 lies north of the east-going line";
  EXPECT_NEAR(offsetPoint->easting, 50, 1e-9);
  EXPECT_DOUBLE_EQ(offsetPoint->elevation, 100);
}

TEST(AutoLayoutStorePoint, TakesTheMeasuredCoordinatesAlsoWhenReplacing) {
  const Pnt point = AutoLayoutStorePoint(NE(10, 20, 3), "W1", "wall");
  EXPECT_DOUBLE_EQ(point.northing, 10);
  EXPECT_DOUBLE_EQ(point.easting, 20);
  EXPECT_DOUBLE_EQ(point.elevation, 3);
  EXPECT_EQ(point.name, "W1");
}
