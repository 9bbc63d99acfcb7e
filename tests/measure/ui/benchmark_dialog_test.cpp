#include "measure/ui/benchmark_dialog.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

#include <cmath>

namespace {

/// The instrument on point 1 (Z 95) at 1.5; benchmark 7 at Z 100 and point 8 without an elevation. The shot
/// to the benchmark falls 2.300 over a slope distance of 10.
struct Benchmark : ::testing::Test, MetricJob<Prompt> {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (Pnt p : {Record("1", 1000, 1000, 95), Record("7", 1010, 1000, 100), Record("8", 1020, 1000, kUndefined)})
      ASSERT_EQ(store.StorePoint(&p, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    setup.SetServices(&store.Lookup(), &utility);
    setup.SetOccupiedPoint("1");
    setup.instrumentHeight = 1.5;
    driver.SetSurveyUtility(&utility);
    driver.SetHeight(1.5, 4);
    crds_initPnt(benchmark);
    shot.horizontalAngle = 0;
    shot.zenith = std::acos(-0.23) * 180 / M_PI;
    shot.slopeDistance = 10;
    shot.targetHeight = 1.5;
  }

  COrientate setup;
  T2 driver;
  Pnt benchmark;
  Shot shot;
  double height = 1.5;
  ScreenDriver screens;
};

/// The benchmark dialog under the friendly and the unfriendly project: heights typed in the project's unit.
class BenchmarkUnderProject : public Benchmark, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    Benchmark::SetUp();
    UseProject(form, utility);
  }
  const ProjectForm form = FormOf(GetParam());
};

INSTANTIATE_UNDER_BOTH_PROJECTS(BenchmarkUnderProject);

TEST_F(Benchmark, ATypedElevationSetsTheStationAndItsRecords) {
  CDlgShootBm dialog(store, &raw, utility, setup, &driver, benchmark, shot, height);
  screens.Expect("Benchmark", [&](Screen& screen) {
    screen.Type("Benchmark elevation", "100");
    screen.Type("Target height", "1.8");
    screen.Type("Instrument height", "1.6");
    screen.Type("Instrument height", "1.5");
    EXPECT_NEAR(dialog.StationElevation(), 102.6, 1e-9);
    EXPECT_EQ(dialog.Result(1)->text(), utility.FormatDistance(95));
    EXPECT_EQ(dialog.Result(2)->text(), utility.FormatDistance(7.6));
    screen.Tap("Set elevation");
  });
  screens.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_NEAR(store.Lookup().FindPoint("1")->elevation, 102.6, 1e-9);
  const QString written = RawText();
  const auto heights = written.indexOf("LS,HI1.500,HR1.800"), remote = written.indexOf("RE,OP1,FE100.000,");
  const auto stored = written.indexOf("SP,PN1,N 1000.0000,E 1000.0000,EL102.6000");
  EXPECT_TRUE(heights >= 0 && remote > heights && stored > remote) << written.toStdString();
  EXPECT_NEAR(shot.targetHeight, 1.8, 1e-12) << "the controller's shot takes the corrected height";
}

TEST_F(Benchmark, ACorrectedInstrumentHeightReachesTheDriverAndTheSetup) {
  CDlgShootBm dialog(store, &raw, utility, setup, &driver, benchmark, shot, height);
  screens.Expect("Benchmark", [&](Screen& screen) {
    screen.Type("Benchmark elevation", "100");
    screen.Type("Instrument height", "1.7");
    screen.Tap("Set elevation");
  });
  screens.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_NEAR(driver.GetHeight(4), 1.7, 1e-12);
  EXPECT_NEAR(setup.instrumentHeight, 1.7, 1e-12);
  EXPECT_NEAR(store.Lookup().FindPoint("1")->elevation, 100 + 1.5 + 2.3 - 1.7, 1e-9);
}

TEST_F(Benchmark, AStoredBenchmarkWithoutElevationOrNoStationGivesNoResult) {
  struct Case {
    const char* what;
    QString benchmarkName;
    bool station;
    bool ok;
  };
  const Case cases[] = {
      {"a stored benchmark", "7", true, true},
      {"a benchmark without elevation", "8", true, false},
      {"a name not stored", "9", true, false},
      {"no occupied point", "7", false, false},
  };
  for (const Case& c : cases) {
    crds_initPnt(benchmark);
    if (!c.station) setup.SetOccupiedPoint("none");
    if (const auto found = store.Lookup().FindPoint("7"); found && c.benchmarkName == "7") benchmark = *found;
    CDlgShootBm dialog(store, &raw, utility, setup, &driver, benchmark, shot, height);
    screens.Expect("Benchmark", [&](Screen& screen) {
      if (c.benchmarkName != "7") {
        screen.Button("Stored point")->click();
        screen.Type("Benchmark point", c.benchmarkName);
      }
      EXPECT_EQ(dialog.Mode(), 0) << c.what;
      EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok) << c.what;
      EXPECT_EQ(dialog.Result(0)->text().isEmpty(), !c.ok) << c.what;
      screen.Tap("Cancel");
    });
    dialog.DoModal();
    screens.Finish();
    setup.SetOccupiedPoint("1");
  }
}

}  // namespace

TEST_P(BenchmarkUnderProject, AHeightTypedBeforeAPickOrAChoiceOfBenchmarkIsTakenOrHoldsIt) {
  struct Case {
    bool target;  ///< the target height, or the instrument height
    QString typed;
    double metres;        ///< what the typed text reads as; 0 for a text that does not read
    const char* control;  ///< the pick button, or the radio button that writes the fields again
  };
  const Case cases[] = {
      {true, form.TypedLength(1.8), 1.8, "Pick"},
      {false, form.TypedLength(1.65), 1.65, "Typed elevation"},
      {true, "1.2.3", 0, "Pick"},
      {false, "nan", 0, "Typed elevation"},
      {true, "2,5", 0, "Typed elevation"},
  };
  for (const Case& c : cases) {
    const std::string name = c.typed.toStdString() + " then " + c.control;
    const bool reads = c.metres > 0, pick = QString::fromLatin1(c.control) == "Pick";
    shot.targetHeight = height = form.Length(1.5);
    benchmark = Record("7", 1010, 1000, 100);
    CDlgShootBm dialog(store, &raw, utility, setup, &driver, benchmark, shot, height);
    screens.Expect("Benchmark", [&](Screen& screen) {
      auto* field = qobject_cast<CEditEx*>(screen.Focus(c.target ? "Target height" : "Instrument height"));
      ASSERT_TRUE(field);
      screen.TypeHere(c.typed);
      if (pick)
        screen.Tap(c.control);
      else
        screen.Check(c.control, true);
      QCoreApplication::processEvents();
      if (!dialog.isVisible()) return;
      EXPECT_EQ(field->text(), reads ? utility.FormatDistance(form.Length(c.metres)) : c.typed) << name;
      EXPECT_EQ(field->hasFocus(), !reads) << name;
      screen.Tap("Cancel");
    });
    const int ended = dialog.DoModal();
    screens.Finish();
    EXPECT_EQ(ended, reads && pick ? CDlgShootBm::kPickResult : int(IdCancel)) << name;
    EXPECT_NEAR(c.target ? shot.targetHeight : height, form.Length(reads ? c.metres : 1.5), 1e-3) << name;
    EXPECT_NEAR(c.target ? height : shot.targetHeight, form.Length(1.5), 1e-9) << name;
  }
}
