#include "measure/survey_controller.h"

#include "measure/texts.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "support/yes_prompt.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

namespace {

using Prompt = YesPrompt;

class Frame : public IProcedureHost {
 public:
  void StartPointPick(const QString& prompt, PickPurpose purpose) override {
    picks << prompt;
    lastPurpose = purpose;
  }
  void EndPointPick() override { ++ended; }
  void ResetMouseOperator() override { ++resets; }
  void SetStatusText(const QString& text) override { status = text; }
  void SetMeasureMode(int m) override { mode = m; }
  void RestoreMeasureMode() override { mode = restored; }
  void ReapplyFullScreen() override { ++fullScreen; }
  void RunCheckBacksightDialog(const Shot& shot) override { checked = shot; }
  int RunBenchmarkDialog(double& height, const Pnt& benchmark, const Shot& shot) override {
    dialogHeight = height;
    dialogPoint = benchmark.name;
    dialogShot = shot;
    ++benchmarkRuns;
    return benchmarkResult;
  }
  double InstrumentHeightMetres() const override { return 1.5; }
  int InstrumentKind() const override { return 2; }

  QStringList picks;
  PickPurpose lastPurpose = PickPurpose::CheckPoint;
  int ended = 0, resets = 0, fullScreen = 0, benchmarkRuns = 0, benchmarkResult = 1;
  QString status;
  int mode = 2, restored = 2;
  Shot checked, dialogShot;
  double dialogHeight = 0;
  QString dialogPoint;
};

class OnePoint : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    if (name != "1") return std::nullopt;
    Pnt p;
    p.name = "1";
    p.northing = p.easting = 1000;
    return p;
  }
};

Pnt Named(const char* name) {
  Pnt p;
  p.name = name;
  p.northing = p.easting = p.elevation = 1;
  return p;
}

struct Checks : testing::Test {
  TscStat state;
  CSurveyUtility utility{&state};
  Frame frame;
  Prompt prompt;
  OnePoint points;
  CSurveyController controller;
  void SetUp() override {
    utility.SetDistanceUnit(units::kFootUs, false);
    controller.SetServices(nullptr, nullptr, &utility, nullptr);
    controller.SetStoreHost(nullptr, &prompt);
    controller.SetProcedureHost(&frame);
    controller.currentSetup.SetServices(&points, &utility);
    controller.currentSetup.SetOccupiedPoint("1");
  }
};

}  // namespace

TEST_F(Checks, CheckPointPickRefusesTheStationAndACancelKeepsNoPoint) {
  controller.StartCheckPointPick();
  ASSERT_EQ(frame.picks.size(), 1);
  frame.mode = kModeCheckShot;
  CSurveyController::OnPointPicked(PickPurpose::CheckPoint, 0, nullptr);
  EXPECT_EQ(frame.mode, 2) << "cancelled: the previous mode is back";
  EXPECT_EQ(controller.GetCheckPoint(), nullptr);

  const Pnt station = Named("1");
  CSurveyController::OnPointPicked(PickPurpose::CheckPoint, kPickPoint, &station);
  EXPECT_EQ(prompt.told, QStringList{CLoadStr(text::OccupiedPointNotCheckPoint)});
  EXPECT_EQ(frame.picks.size(), 2) << "the pick starts again";
  EXPECT_EQ(controller.GetCheckPoint(), nullptr);

  const Pnt other = Named("7");
  CSurveyController::OnPointPicked(PickPurpose::CheckPoint, kPickPoint, &other);
  ASSERT_NE(controller.GetCheckPoint(), nullptr);
  EXPECT_EQ(controller.GetCheckPoint()->name, "7");
  EXPECT_EQ(frame.mode, kModeCheckShot);
  EXPECT_TRUE(frame.status.contains("7"));

  CSurveyController::OnPointPicked(PickPurpose::CheckPoint, kPickNoPoint, &other);
  EXPECT_EQ(frame.resets, 2) << "every pick that is not a plain pick resets the mouse operator";
  EXPECT_EQ(frame.mode, 2) << "2383 goes on as a pick without a point";
  controller.EndCheckShot();
  EXPECT_EQ(controller.GetCheckPoint(), nullptr);
}

TEST_F(Checks, BenchmarkShotIsKeptAcrossThePickAndTheHeightIsInTheDisplayUnit) {
  controller.StartBenchmarkMode();
  EXPECT_EQ(frame.mode, kModeBenchmark);
  EXPECT_NEAR(controller.referenceHeight, 1.5 / 0.3048006096, 1e-9);
  EXPECT_FALSE(controller.referencePoint.IsDefined());

  frame.benchmarkResult = kBenchmarkPick;
  const Shot shot{10, 95, 30, 1.8};
  controller.MeasureBenchmark(&shot);
  EXPECT_EQ(frame.lastPurpose, PickPurpose::Benchmark);
  frame.benchmarkResult = 1;
  const Pnt bench = Named("BM");
  CSurveyController::OnPointPicked(PickPurpose::Benchmark, kPickPoint, &bench);
  EXPECT_EQ(frame.dialogPoint, "BM");
  EXPECT_EQ(frame.dialogShot, shot);
  EXPECT_EQ(frame.benchmarkRuns, 2);

  CSurveyController::OnPointPicked(PickPurpose::Benchmark, 0, nullptr);
  EXPECT_EQ(frame.dialogPoint, "BM") << "a cancelled pick keeps the benchmark point";
  EXPECT_EQ(frame.benchmarkRuns, 3);
}

TEST_F(Checks, CheckBacksightShowsTheShotAndRestoresTheFrame) {
  frame.mode = kModeCheckBacksight;
  controller.CheckBacksight(nullptr);
  EXPECT_EQ(frame.mode, 2);
  EXPECT_EQ(frame.fullScreen, 1);
  const Shot shot{0, 90, 100, 1.5};
  controller.CheckBacksight(&shot);
  EXPECT_EQ(frame.checked, shot);
}
