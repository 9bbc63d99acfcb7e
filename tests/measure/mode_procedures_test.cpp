#include "measure/survey_controller.h"

#include "measure/texts.h"
#include "platform/survey/survey_state.h"
#include "support/points_by_name.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class Frame : public IProcedureHost {
 public:
  void StartPointPick(const QString& prompt, PickPurpose purpose) override {
    picks << prompt;
    lastPurpose = purpose;
  }
  void EndPointPick() override { ++ended; }
  void ResetMouseOperator() override { ++resets; }
  void SetStatusText(const QString&) override {}
  void SetMeasureMode(int m) override { mode = m; }
  void RestoreMeasureMode() override { mode = kRestored; }
  void ReapplyFullScreen() override {}
  void RunCheckBacksightDialog(const Shot&) override {}
  int RunBenchmarkDialog(double&, const Pnt&, const Shot&) override { return 2; }
  int RunPlanarProjectionDialog(Pnt& a, Pnt& b) override {
    ++planeRuns;
    if (!typedA.isEmpty()) a.name = typedA;
    if (!typedB.isEmpty()) b.name = typedB;
    const int result = planeResults.empty() ? 2 : planeResults.front();
    if (!planeResults.empty()) planeResults.erase(planeResults.begin());
    return result;
  }
  double InstrumentHeightMetres() const override { return 1.5; }
  int InstrumentKind() const override { return 2; }

  static constexpr int kRestored = 2;
  QStringList picks;
  PickPurpose lastPurpose = PickPurpose::CheckPoint;
  int ended = 0, resets = 0, mode = 5, planeRuns = 0;
  QString typedA, typedB;
  std::vector<int> planeResults;
};

class Screens : public ISetupScreens {
 public:
  void SelectInstrument() override {}
  void ShowSetupDialog(const CSetupObs&, bool) override {}
  bool SetupDialogRecord(CSetupObs&) const override { return false; }
  void CloseSetupDialog() override {}
  void ReadSetupPointsAgain(int) override {}
  int RunBacksightSummary(CSetupObs&) override { return 2; }
  void DrawSetup(const COrientate&) override {}
  void ClearPositionArrow() override {}
  void ClearCurrentPoint() override {}
  void SuspendRedraw() override {}
  void ResumeRedraw() override {}
  void PostMeasure() override { ++posted; }
  int posted = 0;
};

/// A mode dialog that records what it was handed and answers with the next of its results.
class ModeDialog : public IModeDialog {
 public:
  void ForgetPoints() override {}
  void PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) override {
    shots.push_back(shot ? std::optional<Shot>(*shot) : std::nullopt);
    pickedName = picked ? picked->name : QString();
    kinds.push_back(kind);
    resets.push_back(reset);
  }
  int RunModal() override { return result; }
  std::vector<std::optional<Shot>> shots;
  std::vector<int> kinds, resets;
  QString pickedName;
  int result = 1;
};

struct Procedures : testing::Test {
  TscStat state;
  CSurveyUtility utility{&state};
  Frame frame;
  Screens screens;
  PointsByName points;
  CSurveyController controller;
  ModeDialog* made = nullptr;
  int madeCount = 0;

  void SetUp() override {
    controller.SetServices(nullptr, nullptr, &utility, nullptr);
    controller.SetSurveyState(&state);
    controller.SetProcedureHost(&frame);
    controller.SetSetupScreens(&screens);
    utility.SetPointLookup(&points);
    controller.SetDialogFactory([this](KeptDialog) -> std::unique_ptr<IKeptDialog> {
      auto dialog = std::make_unique<ModeDialog>();
      made = dialog.get();
      ++madeCount;
      return dialog;
    });
    // The instrument on S at the origin, its circle zeroed on a backsight due north.
    points.Add("S", 0, 0, 100);
    points.Add("BS", 100, 0, 100);
    points.Add("A", 10, -50, 0);
    points.Add("B", 10, 50, 0);
    COrientate& setup = controller.currentSetup;
    setup.SetServices(&points, &utility);
    setup.SetOccupiedPoint("S");
    setup.SetBacksightPoint("BS");
    setup.instrumentHeight = 1.5;
    setup.backsightShot = Shot{0, 90, 100, 0};
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
  }
};

TEST_F(Procedures, AStartResetsItsDialogAndACancelGivesTheBarItsModeBack) {
  made = nullptr;
  EXPECT_EQ(controller.StartAngleOffsetMode(), 1);
  ASSERT_TRUE(made);
  ModeDialog* angleOffset = made;
  EXPECT_EQ(angleOffset->resets.back(), 1);
  EXPECT_EQ(angleOffset->kinds.back(), 0);
  EXPECT_EQ(screens.posted, 0) << "no quick measure";

  const Shot shot{10, 90, 20, 1.5};
  controller.RunRemoteHeightMode(&shot);
  EXPECT_EQ(madeCount, 1) << "the angle offset and the remote height share one dialog";
  EXPECT_EQ(angleOffset->kinds.back(), 1);
  EXPECT_EQ(angleOffset->resets.back(), 0);
  ASSERT_TRUE(angleOffset->shots.back());
  EXPECT_EQ(*angleOffset->shots.back(), shot);

  angleOffset->result = kModeDialogCancel;
  EXPECT_EQ(controller.StartAngleOffsetMode(), 0);
  EXPECT_EQ(frame.mode, Frame::kRestored);
}

TEST_F(Procedures, QuickMeasureTakesTheNextShotAndThePerpendicularPointAsksForAPick) {
  controller.quickMeasure = 1;
  EXPECT_EQ(controller.StartLineIntersectMode(), 1);
  EXPECT_EQ(screens.posted, 1);

  EXPECT_EQ(controller.StartLinePerpPointMode(), 1);
  EXPECT_EQ(screens.posted, 2);
  made->result = kModeDialogPick;
  controller.RunLinePerpPointMode(nullptr);
  ASSERT_EQ(frame.picks.size(), 1);
  EXPECT_EQ(frame.picks.back(), CLoadStr(text::PickPerpendicularPoint));
  EXPECT_EQ(screens.posted, 2) << "a pick takes no shot";

  // The picked point goes to the dialog; a cancelled pick only shows it again.
  made->result = kModeDialogOk;
  Pnt picked = *points.FindPoint("A");
  CSurveyController::OnPointPicked(frame.lastPurpose, kPickPoint, &picked);
  EXPECT_EQ(made->pickedName, "A");
  CSurveyController::OnPointPicked(frame.lastPurpose, kPickNoPoint, nullptr);
  EXPECT_TRUE(made->pickedName.isEmpty());
  EXPECT_EQ(made->resets.back(), 0);
  EXPECT_EQ(frame.resets, 1);
}

TEST_F(Procedures, ThePlanarModeStartsOnlyOnTwoDifferentStoredPoints) {
  frame.typedA = "A";
  frame.typedB = "A";
  frame.planeResults = {kModeDialogOk};
  controller.StartPlanarProjectionMode();
  EXPECT_EQ(frame.mode, Frame::kRestored) << "one point twice";

  // Names keep their case: "a" is a point of its own.
  points.Add("a", 10, 50, 0);
  frame.typedB = "a";
  frame.planeResults = {kModeDialogOk};
  controller.StartPlanarProjectionMode();
  EXPECT_EQ(frame.mode, kModePlanarProjection) << "A and a are two points";
  frame.mode = Frame::kRestored;

  frame.typedB = "B";
  frame.planeResults = {kModeDialogPickSecond, kModeDialogOk};
  controller.StartPlanarProjectionMode();
  ASSERT_EQ(frame.picks.size(), 1);
  EXPECT_EQ(frame.picks.back(), CLoadStr(text::PickPlanePointB));
  // A cancelled pick runs the dialog again; a completed one fills point B.
  CSurveyController::OnPointPicked(frame.lastPurpose, kPickPoint, &points.points["B"]);
  EXPECT_EQ(frame.planeRuns, 4);
  EXPECT_EQ(frame.mode, kModePlanarProjection);
  EXPECT_EQ(state.planePointB.name, "B");

  // A shot at right angles to the wall, 10 away, at zenith 80; then one sighting away from the wall.
  Shot shot{0, 80, kUndefined, 1.5};
  ASSERT_EQ(controller.ReducePlanarShot(&shot), 1);
  EXPECT_NEAR(shot.slopeDistance, 10.0 / std::sin(80 * std::numbers::pi / 180), 1e-9);
  EXPECT_DOUBLE_EQ(shot.targetHeight, 0);
  Shot behind{180, 80, kUndefined, 1.5};
  EXPECT_EQ(controller.ReducePlanarShot(&behind), 0);
  Shot faceRight{180, 280, kUndefined, 1.5};
  ASSERT_EQ(controller.ReducePlanarShot(&faceRight), 1) << "face right sights the same wall";
  EXPECT_NEAR(faceRight.slopeDistance, shot.slopeDistance, 1e-9);

  // A plane point deleted since: nothing is projected.
  points.points.erase("B");
  Shot again{0, 80, kUndefined, 1.5};
  EXPECT_EQ(controller.ReducePlanarShot(&again), 0);
  EXPECT_FALSE(state.planePointB.IsDefined());
}

TEST_F(Procedures, WithSouthAzimuthsTheSightStillLooksWhereTheInstrumentLooks) {
  utility.SetDirectionType(units::kSouthAzimuth, false);
  controller.currentSetup.ComputeBacksightAzimuth();
  state.planePointA = *points.FindPoint("A");
  state.planePointB = *points.FindPoint("B");
  Shot shot{0, 80, kUndefined, 1.5};
  ASSERT_EQ(controller.ReducePlanarShot(&shot), 1);
  EXPECT_NEAR(shot.slopeDistance, 10.154, 0.0005);
}

}  // namespace
