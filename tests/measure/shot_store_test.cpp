#include "measure/survey_controller.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/texts.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Prompt = YesPrompt;

/// Stands for the screens: the store dialog stores as the real one does.
class Host : public IShotStoreHost {
 public:
  QString TopoDescription() const override { return "FENCE"; }
  bool TopoCodeIsLine() const override { return lineCode; }
  void TopoCommand(int command) override { commands << command; }
  StoreChoice RunStoreDialog(Pnt& point, int options, Shot& shot, const QString&,
                             const RecordWriter& writeRecord) override {
    dialogOptions = options;
    if (choice == StoreChoice::Cancelled) return choice;
    if (IsDefined(editedHeight)) shot.targetHeight = editedHeight;
    const StoreChoice how = choice;
    return store->StorePointWithRecord(&point, 1, 1, 1, 0, 0, 1, 0, 0, 1,
                                       [&](const Pnt& stored) { return writeRecord(stored, how); }) == 1
               ? choice
               : StoreChoice::Cancelled;
  }
  void HandToMultiSet(const Pnt& stored) override { multiSet = stored.name; }
  int LineworkCommand() const override { return linework; }
  void SetLineworkCommand(int command) override { linework = command; }
  int ActiveFigure() const override { return 0; }
  int AddToFigure(const Pnt&, int) override { return 7; }
  double InstrumentHeightMetres() const override { return 1.5; }
  void SetCurrentTargetHeightMetres(double metres) override { targetHeight = metres; }
  int InstrumentKind() const override { return 2; }
  bool FollowShot() const override { return true; }
  void CentreMapOn(const Pnt& point) override { centred = point.name; }

  CSvPnts* store = nullptr;
  StoreChoice choice = StoreChoice::SideShot;
  double editedHeight = kUndefined;
  bool lineCode = false;
  int linework = 0;
  int dialogOptions = 0;
  QList<int> commands;
  QString multiSet, centred;
  double targetHeight = kUndefined;
};

struct Store : testing::Test, MetricJob<Prompt> {
  Host host;
  CSurveyController controller;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    host.store = &store;
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetStoreHost(&host, &prompt);
    for (const Pnt& p : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100)}) {
      Pnt copy = p;
      ASSERT_EQ(store.StorePoint(&copy, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    }
    COrientate& setup = controller.currentSetup;
    setup.SetOccupiedPoint("1");
    setup.SetBacksightPoint("2");
    setup.backsightShot = {0, 90, 100, 1.5};
    setup.instrumentHeight = 1.5;
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
    controller.SetNextPointName("3");
  }
  int LineCount() { return RawLines().size(); }
};

}  // namespace

TEST_F(Store, ASideShotIsStoredWithItsKindsRecordsAndANewTargetHeightReachesTheDriver) {
  Shot shot{90, 90, 50, 1.5};
  host.editedHeight = 1.8;
  Pnt stored;
  ASSERT_EQ(controller.StoreMeasuredShot(&shot, kStoreManualDistance, {}, &stored), 1);
  EXPECT_EQ(stored.name, "3");
  EXPECT_EQ(stored.description, "FENCE");
  EXPECT_NEAR(stored.easting, 1050, 1e-4);
  EXPECT_EQ(host.dialogOptions, 0x11);
  EXPECT_DOUBLE_EQ(host.targetHeight, 1.8);
  EXPECT_EQ(host.centred, "3");
  EXPECT_EQ(host.commands, QList<int>{kTopoRefreshCommand});
  const QStringList lines = RawLines();
  const int ss = int(lines.size()) - 1;
  EXPECT_TRUE(lines[ss].startsWith("SS,OP1,FP3,AR90.00000,ZE90.00000,SD50.0000,--FENCE")) << lines[ss].toStdString();
  EXPECT_TRUE(lines.join('\n').contains(CLoadStr(text::ManualDistanceNote)));
  EXPECT_EQ(controller.SurveyState().lastShot, shot);

  Shot remote{90, 90, 50, 1.5};
  controller.StoreMeasuredShot(&remote, kStoreRemoteHeight, "4");
  EXPECT_EQ(host.dialogOptions, 0x111);
}

TEST_F(Store, ATraversePointWritesTrAndKeepsTheLeg) {
  Shot shot{90, 90, 50, 1.5};
  host.choice = StoreChoice::Traverse;
  ASSERT_EQ(controller.StoreMeasuredShot(&shot, kStorePlain, "T1"), 1);
  EXPECT_TRUE(RawLines().last().startsWith("TR,OP1,FPT1,")) << RawLines().last().toStdString();
  const TraverseState& leg = controller.SurveyState().traverse;
  EXPECT_EQ(leg.lastStation.name, "1");
  EXPECT_EQ(leg.backsightPoint.name, "2");
  EXPECT_EQ(leg.lastForesight.name, "T1");
  EXPECT_DOUBLE_EQ(leg.instrumentHeight, 1.5);
  EXPECT_EQ(leg.foresightShot, shot);
}

TEST_F(Store, CancelOrNoSetupWritesNothingAndNoSetupIsTold) {
  const int before = LineCount();
  Shot shot{90, 90, 50, 1.5};
  host.choice = StoreChoice::Cancelled;
  EXPECT_EQ(controller.StoreMeasuredShot(&shot, kStorePlain, {}), 0);
  host.choice = StoreChoice::SideShot;
  EXPECT_TRUE(prompt.told.isEmpty()) << "a cancelled store says nothing";
  controller.currentSetup.Clear();
  EXPECT_EQ(controller.StoreMeasuredShot(&shot, kStorePlain, {}), 0);
  EXPECT_EQ(controller.StoreShotDirect(&shot), 0);
  EXPECT_EQ(prompt.told, QStringList(2, CLoadStr(text::SetupNeeded))) << "both roads tell why nothing was stored";
  EXPECT_EQ(LineCount(), before);
  EXPECT_FALSE(store.PointExists("3"));
  EXPECT_EQ(host.commands.size(), 2) << "the topo toolbar hears of every attempt of the dialog road";
}

TEST_F(Store, AShotWhoseRecordsTheRawFileRefusesIsNotStoredAndEachRefusalIsTold) {
  // A folder where the raw file should be: every record is refused.
  const QString path = folder.filePath("Site.raw");
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkdir(path));
  Shot shot{90, 90, 50, 1.5};
  for (const StoreChoice choice : {StoreChoice::SideShot, StoreChoice::Traverse}) {
    host.choice = choice;
    EXPECT_EQ(controller.StoreMeasuredShot(&shot, kStorePlain, {}), 0);
  }
  EXPECT_EQ(controller.StoreShotDirect(&shot), 0);
  EXPECT_FALSE(store.PointExists("3"));
  EXPECT_EQ(controller.nextPointName, "3");
  EXPECT_EQ(controller.SurveyState().traverse.lastForesight.name, "") << "no leg to a point not stored";
  ASSERT_EQ(prompt.told.size(), 3) << "each refusal is told";
  for (const QString& told : prompt.told) EXPECT_TRUE(told.contains(path)) << told.toStdString();
}

TEST_F(Store, DirectStoreChecksTheNumberRangeAndEndsAThreePointArc) {
  Shot shot{90, 90, 50, 1.5};
  controller.SetPointNameOptions({false, 1, 999999});
  controller.nextPointName = "1234567";
  EXPECT_EQ(controller.StoreShotDirect(&shot), 0);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].contains("1234567") && prompt.told[0].contains("999999")) << prompt.told[0].toStdString();
  EXPECT_FALSE(store.PointExists("1234567"));

  controller.SetPointNameOptions({true, 1, 999999});
  controller.nextPointName = "7";
  host.linework = kLineworkThreePointArc;
  ASSERT_EQ(controller.StoreShotDirect(&shot), 1);
  EXPECT_TRUE(store.PointExists("7"));
  EXPECT_EQ(controller.nextPointName, "8");
  EXPECT_EQ(host.linework, kLineworkStraight);
  EXPECT_EQ(controller.SurveyState().currentFigureId, 7);
  EXPECT_TRUE(RawLines().last().startsWith("SS,OP1,FP7,")) << RawLines().last().toStdString();
}
