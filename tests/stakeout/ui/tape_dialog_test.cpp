#include "stakeout/ui/tape_dialog.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "sketch_host.h"
#include "stakeout/ui/texts.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

namespace {

using SilentPrompt = YesPrompt;

struct Tape : testing::Test, MetricJob<SilentPrompt> {
  SketchHost host;
  std::unique_ptr<CTapeDlg> dialog;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetDistancePrecision(3, false);
    utility.SetPointLookup(&store.Lookup());
    Add("A", 100, 100, 10);
    Add("B", 100, 110, 20);
    Add("C", 104, 103, 30);
    dialog = std::make_unique<CTapeDlg>(utility, host);
    dialog->ShowAndRefresh();
  }
  void Add(const QString& name, double northing, double easting, double elevation) {
    Pnt point = Record(name, northing, easting, elevation);
    ASSERT_EQ(store.StorePoint(&point, 1, 0, 1, 0, 0, 0, 0, 0, 0), 1);
  }
  ::Screen Ui() { return ::Screen(*dialog); }
  const StakeSketch& Sketch() { return host.sketches[CTapeDlg::kSketchSegment]; }
};

}  // namespace

TEST_F(Tape, ShowsTheBaseLineAndBothTapeDistancesInPlan) {
  Ui().Type(CLoadStr(text::TapePointA), "A");
  Ui().Type(CLoadStr(text::TapePointB), "B");
  EXPECT_EQ(dialog->BaseLineText(), QSprintf(CLoadStr(text::TapeBaseLine), utility.FormatDistance(10)));
  EXPECT_TRUE(dialog->FirstDistanceText().isEmpty());
  EXPECT_EQ(Sketch().markers.size(), 2u);
  EXPECT_EQ(Sketch().lines.size(), 1u);

  Ui().Type(CLoadStr(text::TapePointC), "C");
  EXPECT_EQ(dialog->FirstDistanceText(), utility.FormatDistance(5));
  EXPECT_EQ(dialog->SecondDistanceText(), utility.FormatDistance(8.062));
  EXPECT_TRUE(dialog->SecondDistanceText().startsWith("8.062"));
  ASSERT_EQ(Sketch().markers.size(), 3u);
  EXPECT_EQ(Sketch().markers[2].outlineColour, 3);
  EXPECT_EQ(Sketch().lines.size(), 3u);

  Ui().Tap(CLoadStr(text::ShowMapButton));
  EXPECT_EQ(host.mapViews, 1);
  EXPECT_FALSE(dialog->isVisible());
}

// The project turns to US survey feet while the dialog shows: A to C (3 east, 4 north) is 5 in the new unit.
TEST_F(Tape, TheDistancesAreShownAgainInTheNewUnitWhenItChanges) {
  Ui().Type(CLoadStr(text::TapePointA), "A");
  Ui().Type(CLoadStr(text::TapePointB), "B");
  Ui().Type(CLoadStr(text::TapePointC), "C");
  ASSERT_EQ(dialog->FirstDistanceText().toStdString(), "5.000m");
  utility.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(dialog->FirstDistanceText().toStdString(), "5.000'");
  EXPECT_EQ(dialog->BaseLineText(), QSprintf(CLoadStr(text::TapeBaseLine), QStringLiteral("10.000'")));
}

TEST_F(Tape, WithoutBTheTextsAreEmptyAndOnlyAIsSketched) {
  Ui().Type(CLoadStr(text::TapePointA), "A");
  Ui().Type(CLoadStr(text::TapePointC), "C");
  EXPECT_TRUE(dialog->BaseLineText().isEmpty());
  EXPECT_TRUE(dialog->FirstDistanceText().isEmpty());
  EXPECT_TRUE(dialog->SecondDistanceText().isEmpty());
  EXPECT_EQ(Sketch().markers.size(), 1u);
  EXPECT_TRUE(Sketch().lines.empty());
  Ui().Type(CLoadStr(text::TapePointB), "nowhere");
  EXPECT_TRUE(dialog->BaseLineText().isEmpty());
}

TEST_F(Tape, APointDeletedUnderTheDialogIsLookedUpAgainAtTheNextShowing) {
  Ui().Type(CLoadStr(text::TapePointA), "A");
  Ui().Type(CLoadStr(text::TapePointB), "B");
  Ui().Type(CLoadStr(text::TapePointC), "C");
  Ui().Tap(dialog->CancelButton()->text());
  EXPECT_EQ(host.menus, 1);
  EXPECT_TRUE(host.sketches.empty()) << "Cancel takes the sketch away";

  ASSERT_EQ(store.DeletePoint(store.FindPoint("C"), false), 1);
  dialog->ShowAndRefresh();
  EXPECT_FALSE(dialog->BaseLineText().isEmpty());
  EXPECT_TRUE(dialog->FirstDistanceText().isEmpty()) << "C is gone";
  EXPECT_EQ(dialog->PointField(2)->text(), "C") << "the names stay";
}
