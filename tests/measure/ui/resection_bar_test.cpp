#include "measure/ui/resection_bar.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Three known points 100 m from the station N 1000, E 1000, all at elevation 100, sighted level.
struct Resection : testing::Test, MetricJob<Prompt> {
  CSurveyController controller;
  bool storeAccepted = true;
  int modeEnded = 0;
  std::unique_ptr<CResectionToolbar> bar;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetPointLookup(&store.Lookup());
    controller.SetSurveyState(&state);
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetNextPointName(QStringLiteral("50"), 0, 0);
    for (const Pnt& p : {Record("11", 1100, 1000, 100), Record("12", 1000, 1100, 100), Record("13", 920, 940, 100)}) {
      Pnt copy = p;
      ASSERT_EQ(store.StorePoint(&copy, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    }
    ResectionFrame frame;
    frame.storeStation = [this](Pnt& station, const std::function<bool(const Pnt&)>& writeRecords) {
      if (!storeAccepted) return false;
      return store.StorePointWithRecord(&station, 1, 1, 1, 0, 0, 1, 0, 0, 0, writeRecords) == 1;
    };
    frame.endMode = [this] { ++modeEnded; };
    bar = std::make_unique<CResectionToolbar>(controller, store, raw, nullptr, utility, frame);
    bar->Activate();
    bar->HeightField()->setText(QStringLiteral("1.5"));
    bar->HeightField()->Commit();
  }
  void Sight(const QString& name, double circle) {
    bar->PointField()->setText(name);
    bar->PointField()->Commit();
    ASSERT_EQ(bar->HasChosenPoint(), 1) << name.toStdString();
    bar->AddObservation(MakeShot(circle, 90, 100, 1.5));
  }
};

}  // namespace

TEST_F(Resection, ThreeLevelSightsFixTheStationAndStoreWritesTheResectionRecords) {
  EXPECT_FALSE(bar->ResidualsButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Sight("11", 0));
  EXPECT_FALSE(bar->StoreButton()->isEnabled()) << "one sight is not enough";
  EXPECT_TRUE(bar->ResidualsButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Sight("12", 90));
  ASSERT_NO_FATAL_FAILURE(Sight("13", 216.869897645844));
  ASSERT_TRUE(bar->StoreButton()->isEnabled());
  EXPECT_NEAR(bar->Solver().northing, 1000, 1e-6);
  EXPECT_NEAR(bar->Solver().easting, 1000, 1e-6);
  EXPECT_NEAR(bar->Solver().elevation, 100, 1e-9);

  // A cancelled store writes nothing and the mode goes on.
  const int before = RawLines().size();
  storeAccepted = false;
  bar->OnStore();
  EXPECT_EQ(RawLines().size(), before);
  EXPECT_EQ(modeEnded, 0);

  storeAccepted = true;
  bar->OnStore();
  EXPECT_EQ(modeEnded, 1);
  QStringList lines = RawLines().mid(before);
  // Job records stamp the time of a stored point; the order of the records is what counts.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("JB"); }),
              lines.end());
  QStringList kinds;
  for (const QString& line : lines) kinds << (line.startsWith("--") ? QStringLiteral("note") : line.left(2));
  EXPECT_EQ(kinds,
            (QStringList{"note", "SP", "SP", "SP", "note", "LS", "RS", "note", "RS", "note", "RS", "note", "SP"}))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.last().startsWith("SP,PN50,N 1000.0000,E 1000.0000,EL100.0000")) << lines.last().toStdString();
  Pnt station;
  EXPECT_EQ(store.GetPntByName(station, "50"), 1);
}

TEST_F(Resection, TheSightsListSwitchesASightOutAndTheStationMovesAsTheFitSays) {
  ASSERT_NO_FATAL_FAILURE(Sight("11", 0));
  ASSERT_NO_FATAL_FAILURE(Sight("12", 90));
  ASSERT_NO_FATAL_FAILURE(Sight("13", 216.869897645844));
  // A fourth sight to 11 that is 5 cm long pulls the station north; without it the fit is exact.
  ASSERT_NO_FATAL_FAILURE(Sight("11", 0));
  bar->Solver().observations[3]->shot.slopeDistance = 99.95;
  bar->Solve();
  const double pulled = bar->Solver().northing;
  EXPECT_GT(pulled, 1000.001);

  ScreenDriver driver;
  driver.Expect("CResectionDlg", [](Screen& screen) {
    auto& dialog = static_cast<CResectionDlg&>(screen.Dialog());
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 4);
    dialog.OnGridClick(4, 2, false);
    dialog.OnGridClick(2, 1, true);
    screen.Tap("Close");
  });
  bar->OnResiduals();
  driver.Finish();
  EXPECT_NEAR(bar->Solver().northing, 1000, 1e-6);
  EXPECT_EQ(bar->Solver().observations[3]->useHorizontal, 0);
  EXPECT_NEAR(bar->Solver().observations[3]->distanceResidual, 0.05, 1e-6) << "a sight left out keeps its residual";
  EXPECT_EQ(bar->Solver().GetBacksightObservation(), bar->Solver().observations[1].get()) << "one backsight";
}

TEST_F(Resection, StoreTakesTheHeightTypedBeforeItOrWaitsForItToBeMended) {
  struct Case {
    QString typed;
    double elevation;  ///< the station stored, or NaN for none
  };
  // The one that reads comes last: it stores the station and ends the mode.
  const Case cases[] = {{"1.65.", NAN}, {"", NAN}, {"nan", NAN}, {"1.65", 99.85}};
  ASSERT_NO_FATAL_FAILURE(Sight("11", 0));
  ASSERT_NO_FATAL_FAILURE(Sight("12", 90));
  ASSERT_NO_FATAL_FAILURE(Sight("13", 216.869897645844));
  bar->show();
  bar->activateWindow();
  for (const Case& c : cases) {
    const std::string name = '"' + c.typed.toStdString() + '"';
    CEditEx* field = bar->HeightField();
    field->setText(QStringLiteral("1.5"));
    field->Commit();
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, c.typed);
    QTest::mouseClick(bar->StoreButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const bool stored = !std::isnan(c.elevation);
    EXPECT_EQ(modeEnded, stored ? 1 : 0) << name;
    Pnt station;
    ASSERT_EQ(store.GetPntByName(station, "50"), stored ? 1 : 0) << name;
    if (stored) {
      EXPECT_NEAR(station.elevation, c.elevation, 1e-6) << name;
      continue;
    }
    EXPECT_EQ(field->text(), c.typed) << name;
    EXPECT_TRUE(field->hasFocus()) << name;
    EXPECT_NEAR(bar->Solver().instrumentHeight, 1.5, 1e-12) << name;
  }
}

// A height typed and not yet taken, or refused, is left as it stands when the units change meanwhile, and
// Store reads it then; a height taken is shown again the new way.
TEST_F(Resection, AHeightTypedAndNotTakenStaysThroughAChangeOfUnits) {
  ASSERT_NO_FATAL_FAILURE(Sight("11", 0));
  ASSERT_NO_FATAL_FAILURE(Sight("12", 90));
  ASSERT_NO_FATAL_FAILURE(Sight("13", 216.869897645844));
  CEditEx* field = bar->HeightField();
  utility.SetDistancePrecision(3, false);
  EXPECT_EQ(field->text(), QStringLiteral("1.500m"));
  utility.SetDistancePrecision(1, false);
  EXPECT_EQ(field->text(), QStringLiteral("1.5m")) << "taken";

  field->setText(QStringLiteral("1.65."));
  field->Commit();
  ASSERT_TRUE(field->IsRefused());
  utility.SetDistancePrecision(2, false);
  EXPECT_EQ(field->text(), QStringLiteral("1.65.")) << "refused";
  EXPECT_TRUE(field->IsRefused());

  field->setText(QStringLiteral("1.65"));
  for (int precision : {3, 4}) {
    utility.SetDistancePrecision(precision, false);
    EXPECT_EQ(field->text(), QStringLiteral("1.65")) << "typed, precision " << precision;
  }
  EXPECT_NEAR(bar->Solver().instrumentHeight, 1.5, 1e-12);
  bar->show();
  QTest::mouseClick(bar->StoreButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  Pnt station;
  ASSERT_EQ(store.GetPntByName(station, "50"), 1);
  EXPECT_NEAR(station.elevation, 99.85, 1e-6);
}
