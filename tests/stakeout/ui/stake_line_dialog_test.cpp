#include "stakeout/ui/stake_line_dialog.h"

#include "landxml/alignment.h"
#include "linework/figures.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/stake_object.h"
#include "stakeout/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

namespace {

using Prompt = YesPrompt;

class Host : public IStakeLineHost {
 public:
  void SaveSettings() override { ++saves; }
  void StakePoint(const Pnt& point, const StakeObject& line, double station, double offset) override {
    staked = point;
    double s = 0, o = 0;
    lineStationOk = line.StationOffset(point, nullptr, s, o);
    lineStation = s;
    lineOffset = o;
    stakedStation = station;
    stakedOffset = offset;
  }
  void StakeLine(const StakeObject& line) override { lines += line.Alignment() ? 1 : 0; }
  void AlignmentReplaced(const lx::AlignmentQV*) override { ++replaced; }
  bool CanSelectLine() const override { return false; }
  void SelectLine() override {}
  void ClearLineReturn() override { ++cleared; }
  void MainMenu() override { ++menus; }
  int saves = 0, lines = 0, replaced = 0, cleared = 0, menus = 0;
  std::optional<Pnt> staked;
  bool lineStationOk = false;
  double lineStation = 0, lineOffset = 0, stakedStation = 0, stakedOffset = 0;
};

Pnt At(const QString& name, double northing, double easting) {
  Pnt point;
  point.name = name;
  point.northing = northing;
  point.easting = easting;
  point.elevation = 100;
  point.source = PntSource::MainGroup;
  return point;
}

struct LineDialog : testing::Test {
  FeatureList features;
  Prompt prompt;
  CFigures figures{features, prompt};
  TscStat state;
  CSurveyUtility units{&state};
  StkManager manager{units};
  Host host;
  std::unique_ptr<CStkLineDlg> dialog;
  linear_info* figure = nullptr;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    fcf_insertFeat(features, nullptr, nullptr);
    figure = figures.AddPoint(At("A", 0, 0), LineworkCommand::Straight, nullptr, nullptr, 0, 0);
    figure = figures.AddPoint(At("B", 100, 0), LineworkCommand::Straight, nullptr, figure, 0, 0);
    ASSERT_TRUE(figure);
    manager.StationInterval = 10;
    manager.OffsetInterval = 1;
    dialog = std::make_unique<CStkLineDlg>(figures, manager, units, host);
    dialog->ShowModeless(true);
    dialog->SetLine(figure->id, false);
  }
  ::Screen Ui() { return ::Screen(*dialog); }
};

}  // namespace

/// The line dialog under the friendly and the unfriendly project: stations, offsets and intervals are typed
/// and kept in the project's unit, as the line's coordinates are.
class LineDialogUnderProject : public LineDialog, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    LineDialog::SetUp();
    UseProject(FormOf(GetParam()), units);
  }
};

TEST_P(LineDialogUnderProject, StakesThePointAtTheSteppedStationAndOffsetOfATemporaryAlignment) {
  Ui().Type(CLoadStr(text::StartStationField), "100");
  EXPECT_DOUBLE_EQ(dialog->Station(), 100) << "the station follows a changed start station";
  Ui().Type(CLoadStr(text::StationField), "110");
  EXPECT_DOUBLE_EQ(dialog->StartStation(), 100) << "a changed station leaves the start station";
  Ui().Tap(CLoadStr(text::StepAhead));
  Ui().Tap(CLoadStr(text::StepRight));
  Ui().Tap(CLoadStr(text::StakeStationButton));
  ASSERT_TRUE(host.staked);
  EXPECT_NEAR(host.staked->northing, 20, 1e-9);
  EXPECT_NEAR(host.staked->easting, 1, 1e-9) << "a plus offset is right of the line, which runs north";
  EXPECT_DOUBLE_EQ(host.stakedStation, 120);
  EXPECT_DOUBLE_EQ(host.stakedOffset, 1);
  ASSERT_TRUE(host.lineStationOk);
  EXPECT_NEAR(host.lineStation, 120, 1e-6) << "the alignment starts at the start station";
  EXPECT_NEAR(host.lineOffset, 1, 1e-6) << "and the guidance reads it on the same side";
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LineDialog, ABackStepBeforeTheStartStaysOnTheFirstSegment) {
  Ui().Tap(CLoadStr(text::StepBack));
  EXPECT_DOUBLE_EQ(dialog->Station(), -10);
  Ui().Tap(CLoadStr(text::StakeStationButton));
  ASSERT_TRUE(host.staked);
  EXPECT_NEAR(host.staked->northing, -10, 1e-9);
}

TEST_P(LineDialogUnderProject, AChangedIntervalIsSavedAtOnce) {
  Ui().Type(CLoadStr(text::StationIntervalField), "25");
  EXPECT_DOUBLE_EQ(manager.StationInterval, 25);
  EXPECT_EQ(host.saves, 1);
  Ui().Type(CLoadStr(text::OffsetIntervalField), "1");
  EXPECT_EQ(host.saves, 1) << "an unchanged interval is not written";
  Ui().Tap(dialog->CancelButton()->text());
  EXPECT_EQ(manager.StationInterval, 25) << "Cancel keeps the saved interval";
  EXPECT_EQ(host.cleared, 1);
  EXPECT_EQ(host.menus, 1);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(LineDialogUnderProject);

TEST_F(LineDialog, TheLinePageStakesTheLineAndDescribesIt) {
  Ui().Tap(CLoadStr(text::StakeLineTitle));
  EXPECT_EQ(dialog->GetPage(), CStkLineDlg::Page::Line);
  EXPECT_TRUE(dialog->LineDescription().contains("A")) << dialog->LineDescription().toStdString();
  EXPECT_TRUE(dialog->LineDescription().contains("B"));
  Ui().Tap(CLoadStr(text::StakeLineButton));
  EXPECT_EQ(host.lines, 1);
}

TEST_F(LineDialog, ALineThatIsGoneLeavesNothingToStake) {
  figures.FreeAll();
  dialog->ShowModeless(true);
  dialog->SetPage(CStkLineDlg::Page::Station);
  EXPECT_EQ(dialog->Line(), nullptr);
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_EQ(dialog->LineDescription(), CLoadStr(text::NoLineChosen));
}

TEST_F(LineDialog, ALineOfItsOwnIsKeptWhenTheDialogReopensAndGoesForAProjectFigureOrAPick) {
  // A drawing's polyline from (0, 0) to (0, 50): no figure of the project.
  auto drawing = std::make_unique<linear_info>();
  drawing->figureType = 6;
  drawing->codeText = "KERB";
  for (const double easting : {0.0, 50.0}) {
    segment_pnt& vertex = drawing->vertices.emplace_back();
    vertex.self = std::prev(drawing->vertices.end());
    vertex.figure = drawing.get();
    vertex.pnt = At(QString(), 0, easting);
    vertex.index = drawing->vertexCount();
  }
  const linear_info* own = drawing.get();
  dialog->SetLine(std::move(drawing));
  EXPECT_EQ(dialog->Line(), own);
  EXPECT_EQ(dialog->LineId(), 0);
  dialog->SetLine(dialog->LineId(), false);
  EXPECT_EQ(dialog->Line(), own) << "reopening keeps the drawing's line";
  Ui().Type(CLoadStr(text::StationField), "30");
  Ui().Tap(CLoadStr(text::StakeStationButton));
  ASSERT_TRUE(host.staked);
  EXPECT_NEAR(host.staked->easting, 30, 1e-9) << "stations run along the drawing's line";
  EXPECT_NEAR(host.staked->northing, 0, 1e-9);

  dialog->SetLine(figure->id, false);
  EXPECT_EQ(dialog->Line(), figure) << "a figure of the project takes its place";
  dialog->SetLine(0, false);
  EXPECT_EQ(dialog->Line(), nullptr) << "and the drawing's line is gone";
}

TEST_F(LineDialog, TheAlignmentOfADeletedLineGoesAndTheHostHearsOfIt) {
  EXPECT_FALSE(dialog->ForgetAlignmentOfGoneLine()) << "nothing staked yet";
  Ui().Tap(CLoadStr(text::StakeLineTitle));
  Ui().Tap(CLoadStr(text::StakeLineButton));
  ASSERT_EQ(host.lines, 1);
  const int replacedBefore = host.replaced;
  EXPECT_FALSE(dialog->ForgetAlignmentOfGoneLine()) << "the line is still there";
  EXPECT_EQ(host.replaced, replacedBefore);
  figures.DeleteFigure(figure, 0);
  EXPECT_TRUE(dialog->ForgetAlignmentOfGoneLine());
  EXPECT_EQ(host.replaced, replacedBefore + 1);
  EXPECT_FALSE(dialog->ForgetAlignmentOfGoneLine()) << "told once";
}

// A value typed and not yet left, then a step: the step takes the typed value first, or waits while it does
// not read, and OK then stakes nothing.
TEST_F(LineDialog, AStepTakesTheValueTypedBeforeItOrWaitsForItToBeMended) {
  struct Case {
    Text field;
    const char* typed;
    Text step;
    double station, offset;
    bool reads;
  };
  const Case cases[] = {
      {text::StationIntervalField, "25", text::StepAhead, 25, 0, true},
      {text::StationField, "40", text::StepBack, 30, 0, true},
      {text::OffsetIntervalField, "2", text::StepRight, 0, 2, true},
      {text::StationField, "1.2.3", text::StepAhead, 0, 0, false},
      {text::StationIntervalField, "nan", text::StepAhead, 0, 0, false},
      {text::OffsetField, "2,5", text::StepLeft, 0, 0, false},
      {text::OffsetIntervalField, "1e999", text::StepRight, 0, 0, false},
      {text::StartStationField, "-", text::StepAhead, 0, 0, false},
  };
  for (const Case& c : cases) {
    manager.StationInterval = 10;
    manager.OffsetInterval = 1;
    dialog = std::make_unique<CStkLineDlg>(figures, manager, units, host);
    dialog->ShowModeless(true);
    dialog->SetLine(figure->id, false);
    auto* field = qobject_cast<CEditEx*>(Ui().Focus(CLoadStr(c.field)));
    ASSERT_TRUE(field);
    Ui().TypeHere(c.typed);
    Ui().Tap(CLoadStr(c.step));
    EXPECT_DOUBLE_EQ(dialog->Station(), c.station) << c.typed;
    EXPECT_DOUBLE_EQ(dialog->Offset(), c.offset) << c.typed;
    if (c.reads) continue;
    EXPECT_EQ(field->text(), c.typed) << "the mistyped value is not replaced by the old one";
    Ui().Tap(CLoadStr(text::StakeStationButton));
    EXPECT_FALSE(host.staked) << c.typed;
    EXPECT_TRUE(field->hasFocus()) << c.typed;
  }
}

// The project closed: the dialog holds neither the figure, whose id the next project's files may give another
// line, nor the alignment staked from it.
TEST_F(LineDialog, AClosedProjectTakesTheLineAndItsAlignmentWithIt) {
  Ui().Tap(CLoadStr(text::StakeLineTitle));
  Ui().Tap(CLoadStr(text::StakeLineButton));
  ASSERT_EQ(host.lines, 1);
  const int replacedBefore = host.replaced;
  dialog->DropLine();
  EXPECT_EQ(dialog->LineId(), 0);
  EXPECT_EQ(dialog->Line(), nullptr);
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_EQ(host.replaced, replacedBefore + 1) << "the guidance hears that the alignment went";
}

// The project turns to US survey feet while the dialog is open: the station interval and the offset shown are
// the same numbers in the new unit, and a station typed and not yet taken stays as typed.
TEST_F(LineDialog, ItsValuesAreShownInTheNewUnitWhenTheUnitsChangeAndWhatIsTypedStays) {
  auto* interval = qobject_cast<CEditEx*>(Ui().Focus(CLoadStr(text::StationIntervalField)));
  ASSERT_TRUE(interval);
  ASSERT_EQ(interval->text().toStdString(), "10.000m");
  auto* station = qobject_cast<CEditEx*>(Ui().Focus(CLoadStr(text::StationField)));
  ASSERT_TRUE(station);
  Ui().TypeHere("40");
  units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(interval->text().toStdString(), "10.000'");
  EXPECT_EQ(station->text().toStdString(), "40");
  Ui().Tap(CLoadStr(text::StepAhead));
  EXPECT_DOUBLE_EQ(dialog->Station(), 50);
}
