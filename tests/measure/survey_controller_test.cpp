#include "measure/survey_controller.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/project_form.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using SilentPrompt = YesPrompt;

class Toolbar : public IMeasureScreens {
 public:
  void ShowNextPointName(const QString& name, bool) override { shown = name; }
  QString shown;
};

struct Project : testing::Test, MetricJob<SilentPrompt> {
  Toolbar toolbar;
  CSurveyController controller;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    controller.SetServices(&store, &raw, &utility, &toolbar);
  }
  void Put(const Pnt& point) {
    Pnt copy = point;
    ASSERT_EQ(store.StorePoint(&copy, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1) << point.name.toStdString();
  }
  /// Station B occupied after a traverse leg from A, backsighting A.
  CSetupObs ReciprocalSetup(double backsightZenith, double backsightDistance) {
    Put(Record("A", 1000, 1000, 100));
    Put(Record("B", 1000, 1100, 101));
    Put(Record("Z", 900, 1000, 100));
    TraverseState& leg = controller.SurveyState().traverse;
    leg.instrumentHeight = 1.5;
    leg.backsightAzimuth = 180;
    leg.backsightShot = {0, 90, 100, 1.5};
    leg.backsightPoint = Record("Z", 900, 1000, 100);
    leg.lastStation = Record("A", 1000, 1000, 100);
    leg.lastForesight = Record("B", 1000, 1100, 101);
    leg.foresightShot = {270, 89.4270422, 100.005, 1.5};  // rises 1.000 over 100 m
    CSetupObs obs;
    obs.setup = controller.currentSetup;
    obs.setup.SetOccupiedPoint("B");
    obs.setup.SetBacksightPoint("A");
    obs.setup.instrumentHeight = 1.6;
    obs.setup.backsightShot = {0, backsightZenith, backsightDistance, 1.7};
    obs.setup.orientationSet = obs.setup.heightSet = obs.setup.backsightMeasured = 1;
    return obs;
  }
};

}  // namespace

TEST_F(Project, NextPointNameMovesPastStoredNamesAndKeepsItOnBadCandidates) {
  controller.ResetNextPointName();
  EXPECT_EQ(controller.nextPointName, "1");
  EXPECT_EQ(toolbar.shown, "1");
  for (const char* name : {"1", "2", "3", "4", "5"}) Put(Record(name, 1, 1, 1));
  controller.ResetNextPointName();
  EXPECT_EQ(controller.nextPointName, "6");
  controller.SetNextPointName("");
  EXPECT_EQ(controller.nextPointName, "6");
  controller.SetNextPointName("5");
  EXPECT_EQ(controller.nextPointName, "6") << "a stored name moves on to the next free one";
  controller.SetNextPointName(QString(40, 'X'));
  EXPECT_EQ(controller.nextPointName, QString(32, 'X'));

  store.SetNameRules({false, 1, 999999});
  controller.SetNextPointName("A12");
  EXPECT_EQ(controller.nextPointName, QString(32, 'X')) << "refused, the previous name stays";

  CSurveyController noProject;
  noProject.SetPointNameOptions({false, 100});
  noProject.SetNextPointName("A12");
  EXPECT_EQ(noProject.nextPointName, "100");
  noProject.SetNextPointName("1");
  EXPECT_EQ(noProject.nextPointName, "1") << "taken without a look for stored names";
}

TEST(SurveyController, ANewControllerTurnsTheNextCircleToZeroAndIsTheOneInstance) {
  CSurveyController controller;
  EXPECT_EQ(controller.workSetup.circleMode, kCircleToZero);
  EXPECT_EQ(controller.defaultMeasureMode, 2);
  EXPECT_EQ(CSurveyController::Instance(), &controller);
}

/// A kept dialog that counts what the controller asks of it.
struct CountingDialog : IKeptDialog {
  explicit CountingDialog(int& forgotten, int& destroyed) : forgotten(forgotten), destroyed(destroyed) {}
  ~CountingDialog() override { ++destroyed; }
  void ForgetPoints() override { ++forgotten; }
  int& forgotten;
  int& destroyed;
};

TEST(SurveyController, KeptDialogsAreMadeOnFirstUseAndLiveAsLongAsTheController) {
  int made = 0, forgotten = 0, destroyed = 0;
  {
    CSurveyController controller;
    EXPECT_EQ(controller.GetTapeDlg(), nullptr) << "nothing to make them with yet";
    controller.SetDialogFactory([&](KeptDialog which) -> std::unique_ptr<IKeptDialog> {
      if (which == KeptDialog::Trilateration) return nullptr;
      ++made;
      return std::make_unique<CountingDialog>(forgotten, destroyed);
    });
    IKeptDialog* tape = controller.GetTapeDlg();
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(controller.GetTapeDlg(), tape);
    EXPECT_NE(controller.GetTravDefineDlg(), tape);
    EXPECT_EQ(controller.Dialog(KeptDialog::Trilateration), nullptr);
    EXPECT_EQ(controller.MadeDialog(KeptDialog::LineIntersect), nullptr);
    EXPECT_EQ(made, 2);
    controller.Init();
    EXPECT_EQ(forgotten, 2) << "a new project: each made dialog forgets the old points";
    EXPECT_EQ(controller.GetTapeDlg(), tape) << "and stays";
  }
  EXPECT_EQ(destroyed, 2);
}

TEST_F(Project, OpeningAProjectDropsEveryReferenceToTheOldPoints) {
  Put(Record("1", 1000, 1000, 100));
  for (COrientate* setup : {&controller.currentSetup, &controller.workSetup.setup, &controller.multiSetSetup})
    setup->SetOccupiedPoint("1");
  controller.referencePoint = Record("1", 1000, 1000, 100);
  controller.checkPointPicked = 1;
  controller.quickMeasure = 1;
  controller.workSetup.circleMode = kCircleToAzimuth;
  controller.Init();
  EXPECT_FALSE(controller.currentSetup.HasOccupiedPoint());
  EXPECT_FALSE(controller.workSetup.setup.HasOccupiedPoint());
  EXPECT_FALSE(controller.multiSetSetup.HasOccupiedPoint());
  EXPECT_EQ(controller.GetCheckPoint(), nullptr);
  EXPECT_FALSE(controller.referencePoint.IsDefined());
  EXPECT_EQ(controller.quickMeasure, 1);
  EXPECT_EQ(controller.workSetup.circleMode, kCircleToAzimuth);
}

TEST_F(Project, BacksightResidualsWithAndWithoutADistance) {
  Put(Record("1", 1000, 1000, 100));
  Put(Record("2", 1100, 1000, 99));
  CSetupObs obs;
  obs.setup = controller.currentSetup;
  obs.setup.SetOccupiedPoint("1");
  obs.setup.SetBacksightPoint("2");
  obs.setup.instrumentHeight = 1.5;
  obs.setup.backsightShot = {0, 90, 100.02, 1.5};
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_NEAR(obs.knownHD, 100, 1e-9);
  EXPECT_NEAR(obs.hdResidual, 0.02, 1e-9);
  EXPECT_NEAR(obs.measuredElev, 100, 1e-9);
  EXPECT_NEAR(obs.elevResidual, 1, 1e-9);
  EXPECT_EQ(obs.reciprocalAvailable, 0);

  obs.setup.backsightShot = {0, 89, kUndefined, 1.5};
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_FALSE(IsDefined(obs.knownHD));
  EXPECT_FALSE(IsDefined(obs.hdResidual));
  const double rise = 100 / std::tan(89 * M_PI / 180);
  EXPECT_NEAR(obs.measuredElev, 100 + rise, 1e-9);

  obs.setup.backsightShot = {180, 271, kUndefined, 1.5};
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_NEAR(obs.measuredElev, 100 + rise, 1e-9) << "face right is judged as face left";
  EXPECT_DOUBLE_EQ(obs.setup.backsightShot.zenith, 271) << "the setup keeps the shot as measured";

  Put(Record("2", 1100, 1000, kUndefined));
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_TRUE(IsDefined(obs.measuredElev));
  EXPECT_FALSE(IsDefined(obs.elevResidual)) << "no backsight elevation";
}

TEST_F(Project, ReciprocalTraverseCarriesTheMeanHeightDifference) {
  // The backsight from B to A falls 0.990 ground to ground; the leg rose 1.000.
  const double vd = -0.990 - 1.6 + 1.7;
  CSetupObs obs = ReciprocalSetup(std::atan2(100, vd) * 180 / M_PI, std::hypot(100, vd));
  cogoCalc_setScaleFactor(controller.SurveyState(), 0.999);
  controller.ComputeBacksightResiduals(&obs);
  ASSERT_EQ(obs.reciprocalAvailable, 1);
  EXPECT_NEAR(obs.elevResidual, 0.010, 1e-6);
  EXPECT_GT(obs.reciprocalShot.zenith, 0);
  EXPECT_DOUBLE_EQ(obs.reciprocalShot.horizontalAngle, 270);

  ASSERT_TRUE(controller.WriteReciprocalTraverse(&obs));
  EXPECT_NEAR(obs.elevResidual, 0.005, 1e-6);
  Pnt b;
  ASSERT_EQ(store.GetPntByName(b, "B"), 1);
  EXPECT_NEAR(b.elevation, 100.995, 1e-6);
  EXPECT_NEAR(b.easting, 1100, 1e-6) << "the leg keeps its length in plan";
  EXPECT_NEAR(b.northing, 1000, 1e-6);
  const QStringList lines = RawLines();
  ASSERT_GE(lines.size(), 4);
  const int ls = lines.size() - 5;
  EXPECT_TRUE(lines[ls - 1].startsWith("--")) << lines[ls - 1].toStdString();
  EXPECT_TRUE(lines[ls].startsWith("LS,HI1.500,HR1.500")) << lines[ls].toStdString();
  EXPECT_TRUE(lines[ls + 1].startsWith("OC,OPA,")) << lines[ls + 1].toStdString();
  EXPECT_TRUE(lines.last().startsWith("TR,OPA,FPB,")) << lines.last().toStdString();
}

/// The reciprocal of a leg under the friendly and the unfriendly project; under the unfriendly one the leg's
/// backsight and foresight were read in face right.
class ReciprocalUnderProject : public Project, public testing::WithParamInterface<ProjectKind> {};

TEST_P(ReciprocalUnderProject, TheReciprocalTakesTheLegsFaceLeftDirectionAndKeepsStationB) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, utility);
  const auto at = [&](const char* name, double n, double e, double z) {
    return Record(name, form.Length(n), form.Length(e), form.Length(z));
  };
  Put(at("A", 1000, 1000, 100));
  Put(at("B", 1000, 1100, 101));
  Put(at("Z", 900, 1000, 100));
  TraverseState& leg = controller.SurveyState().traverse;
  leg.instrumentHeight = form.Length(1.5);
  leg.backsightAzimuth = form.Direction(180);
  leg.backsightShot = {0, 90, form.Length(100), form.Length(1.5)};
  leg.backsightPoint = at("Z", 900, 1000, 100);
  leg.lastStation = at("A", 1000, 1000, 100);
  leg.lastForesight = at("B", 1000, 1100, 101);
  leg.foresightShot = {270, 89.4270422, form.Length(100.005), form.Length(1.5)};  // rises 1.000 over 100 m
  if (form.face == 2) {
    leg.backsightShot = OtherFace(leg.backsightShot);
    leg.foresightShot = OtherFace(leg.foresightShot);
  }
  // The backsight from B to A falls 0.990 ground to ground.
  const double vd = -0.990 - 1.6 + 1.7;
  CSetupObs obs;
  obs.setup = controller.currentSetup;
  obs.setup.SetOccupiedPoint("B");
  obs.setup.SetBacksightPoint("A");
  obs.setup.instrumentHeight = form.Length(1.6);
  obs.setup.backsightShot = {0, std::atan2(100, vd) * 180 / M_PI, form.Length(std::hypot(100, vd)), form.Length(1.7)};
  obs.setup.orientationSet = obs.setup.heightSet = obs.setup.backsightMeasured = 1;
  controller.ComputeBacksightResiduals(&obs);
  ASSERT_EQ(obs.reciprocalAvailable, 1);
  EXPECT_NEAR(obs.reciprocalShot.horizontalAngle, 270, 1e-9) << "the leg's foresight in face left";
  EXPECT_LT(obs.reciprocalShot.zenith, 180);

  ASSERT_TRUE(controller.WriteReciprocalTraverse(&obs));
  Pnt b;
  ASSERT_EQ(store.GetPntByName(b, "B"), 1);
  EXPECT_NEAR(b.easting, form.Length(1100), 1e-6) << "station B stays where it is";
  EXPECT_NEAR(b.northing, form.Length(1000), 1e-6);
  EXPECT_NEAR(b.elevation, form.Length(100.995), 1e-6);
  // The occupy and backsight record of the reciprocal carries the leg's backsight in face left.
  const QStringList lines = RawLines();
  const auto bk = std::find_if(lines.rbegin(), lines.rend(), [](const QString& l) { return l.startsWith("BK,OPA,"); });
  ASSERT_NE(bk, lines.rend());
  EXPECT_TRUE(bk->trimmed().endsWith(",BC0.00000")) << bk->toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(ReciprocalUnderProject);

TEST_F(Project, ReciprocalOnlyFromThatLegsStationAndWithElevations) {
  CSetupObs obs = ReciprocalSetup(90.5, 100);
  obs.setup.SetBacksightPoint("Z");
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_EQ(obs.reciprocalAvailable, 0) << "another backsight than the leg's station";

  // Names keep their case: "b" and "a" are other points than the leg's B and A.
  Put(Record("a", 1000, 1000, 100));
  Put(Record("b", 1000, 1100, 101));
  for (const auto& [occupied, backsight] : {std::pair{"b", "A"}, {"B", "a"}}) {
    obs.setup.SetOccupiedPoint(occupied);
    obs.setup.SetBacksightPoint(backsight);
    controller.ComputeBacksightResiduals(&obs);
    EXPECT_TRUE(IsDefined(obs.elevResidual)) << occupied << backsight;
    EXPECT_EQ(obs.reciprocalAvailable, 0) << occupied << " from " << backsight;
  }
  obs.setup.SetOccupiedPoint("B");

  obs.setup.SetBacksightPoint("A");
  Put(Record("A", 1000, 1000, kUndefined));
  controller.ComputeBacksightResiduals(&obs);
  EXPECT_EQ(obs.reciprocalAvailable, 0) << "the backsight has no elevation";
  EXPECT_FALSE(IsDefined(obs.elevResidual));
}

TEST(BacksightLine, ReachesTheEdgeOfTheMapButIsShortenedOnlyToTheShortestLength) {
  const DrawingExtent map{900, 900, 1010, 1100, true};
  const struct {
    double easting, northing, azimuth;
    DrawingExtent extent;
    double length;
  } cases[] = {
      {1000, 1000, 0, map, 100},
      {1000, 1000, 270, map, 100},
      {1000, 1000, 90, map, 20},  // the edge is 10 away
      {1000, 1000, 225, map, 100 * std::sqrt(2.0)},
      {1000, 1200, 180, map, 20},                                       // outside the map
      {1000, 1000, 0, DrawingExtent{900, 900, 1010, 1100, false}, 20},  // no map content
  };
  for (const auto& [easting, northing, azimuth, extent, length] : cases)
    EXPECT_NEAR(BacksightLineLength(easting, northing, azimuth, extent, 20), length, 1e-9)
        << easting << ' ' << northing << ' ' << azimuth;
}
