#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_dialogs.h"
#include "stakeout/ui/texts.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/edit.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using SilentPrompt = YesPrompt;

class Host : public IStakePointHost {
 public:
  explicit Host(const IStakePoints& points) : m_points(points) {}
  NextPointContext NextPoints() override {
    NextPointContext context;
    context.points = &m_points;
    context.occupiedName = "1";
    context.occupied.northing = 1000;
    context.occupied.easting = 1000;
    return context;
  }
  std::optional<Pnt> CurrentPosition() override { return position; }
  bool HasPosition() const override { return position.has_value(); }
  bool CanOpenStakeList() const override { return true; }
  void OpenStakeList(const Pnt&) override {}
  void StakePoint(const Pnt& point) override { staked.push_back(point); }
  void MainMenu() override { ++menus; }
  std::optional<Pnt> position;
  std::vector<Pnt> staked;
  int menus = 0;

 private:
  const IStakePoints& m_points;
};

struct Dialog : testing::Test, MetricJob<SilentPrompt> {
  StkManager manager{utility};
  StakingListQV list{store};
  PointStoreStakePoints points{store, list};
  Host host{points};
  std::unique_ptr<CStkPntDlg> dialog;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetDistancePrecision(3, false);
    utility.SetPointLookup(&store.Lookup());
    Add("1", 1000, 1000, PointRole::Measured);
    Add("101", 1010, 1000, PointRole::ToStake);
    Add("102", 1020, 1000, PointRole::ToStake);
    Add("103", 1030, 1000, PointRole::ToStake);
    manager.UseStakeList = 0;
    dialog = std::make_unique<CStkPntDlg>(manager, utility, host);
    dialog->ShowModeless(true);
  }
  void Add(const QString& name, double northing, double easting, PointRole role) {
    Pnt point = Record(name, northing, easting, 100);
    ASSERT_EQ(store.StorePoint(&point, 1, 0, static_cast<int>(role), 0, 0, 0, 0, 0, 0), 1);
  }
  Pnt Stored(const QString& name) {
    Pnt point;
    EXPECT_TRUE(utility.LoadPointByName(name, &point, false));
    return point;
  }
  ::Screen Ui() { return ::Screen(*dialog); }
};

}  // namespace

/// The stake point dialog under the friendly and the unfriendly project: the offset direction is typed as the
/// project shows directions and the distance in its unit.
class DialogUnderProject : public Dialog, public testing::WithParamInterface<ProjectKind> {};

TEST_P(DialogUnderProject, APlanOffsetMovesThePointAndStaysForTheNextOnes) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, utility);
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  Ui().Type(CLoadStr(text::OffsetDirection), form.TypedDirection(90));
  Ui().Type(CLoadStr(text::OffsetDistance), form.TypedLength(2));
  EXPECT_TRUE(dialog->HasOffset());
  auto* hide = qobject_cast<QCheckBox*>(Ui().Field(CLoadStr(text::HidePointDialogBox)));
  ASSERT_TRUE(hide);
  EXPECT_FALSE(hide->isEnabled()) << "the dialog can't be skipped while an offset is set";
  Ui().Tap(CLoadStr(text::StakeThisPoint));
  ASSERT_EQ(host.staked.size(), 1u);
  const Pnt& staked = host.staked[0];
  EXPECT_NEAR(staked.northing, 1010, 1e-6);
  EXPECT_NEAR(staked.easting, 1000 + form.Length(2), 1e-6) << "due east";
  EXPECT_DOUBLE_EQ(staked.elevation, 100) << "the offset is in plan only";
  EXPECT_EQ(staked.element, 0u) << "the offset point is not the stored point";
  EXPECT_FALSE(dialog->isVisible());

  const Pnt next = Stored("102");
  dialog->ShowModeless(true);
  dialog->SetPoint(&next);
  EXPECT_NEAR(dialog->OffsetPoint().easting, 1000 + form.Length(2), 1e-6) << "the offset survives OK";
  EXPECT_EQ(Ui().Field(CLoadStr(text::OffsetDirection))->property("text").toString(), utility.FormatDirection(90))
      << "shown as the project shows directions";

  ASSERT_TRUE(dialog->CancelButton());
  Ui().Tap(dialog->CancelButton()->text());
  EXPECT_EQ(host.menus, 1);
  EXPECT_FALSE(dialog->HasOffset()) << "Cancel clears the offset";
}

INSTANTIATE_UNDER_BOTH_PROJECTS(DialogUnderProject);

// The offset direction is typed as the project shows directions: under the unfriendly project's south
// azimuths in gon, 100 is west.
TEST_F(Dialog, UnfriendlyProjectTheOffsetDirectionIsTypedAsShown) {
  UseProject(FormOf(ProjectKind::Unfriendly), utility);
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  Ui().Type(CLoadStr(text::OffsetDirection), "100");
  Ui().Type(CLoadStr(text::OffsetDistance), "2");
  EXPECT_EQ(Ui().Field(CLoadStr(text::OffsetDirection))->property("text").toString(),
            utility.FormatAngle(100, 1, units::kGon, units::kGon, -1));
  Ui().Tap(CLoadStr(text::StakeThisPoint));
  ASSERT_EQ(host.staked.size(), 1u);
  EXPECT_NEAR(host.staked[0].northing, 1010, 1e-9);
  EXPECT_NEAR(host.staked[0].easting, 998, 1e-9);
}

// The units change while the dialog is open: typed under south azimuths in gon, 100 is west (270 north) and
// 300 is east (90 north); under north azimuths in degrees the field shows them so, and the offset goes there.
TEST_F(Dialog, AnOffsetDirectionTypedBeforeTheUnitsChangeKeepsItsDirection) {
  const struct {
    const char* typed;
    bool taken;
    const char* shownAfter;
    double easting;
  } cases[] = {{"100", true, "270°00'00\"", 998}, {"300", false, "90°00'00.00\"", 1002}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    UseProject(FormOf(ProjectKind::Unfriendly), utility);
    utility.SetAnglePrecision(0, false);
    const Pnt design = Stored("101");
    dialog->ShowModeless(true);
    dialog->SetPoint(&design);
    Ui().Type(CLoadStr(text::OffsetDistance), "2");
    if (c.taken) {
      Ui().Type(CLoadStr(text::OffsetDirection), c.typed);
    } else {
      Ui().Focus(CLoadStr(text::OffsetDirection));
      Ui().TypeHere(c.typed);
    }
    utility.SetDirectionType(units::kNorthAzimuth, false);
    utility.SetAngleUnit(units::kDegreesMinutesSeconds, false);
    EXPECT_EQ(Ui().Read(CLoadStr(text::OffsetDirection)), c.shownAfter);
    host.staked.clear();
    Ui().Tap(CLoadStr(text::StakeThisPoint));
    ASSERT_EQ(host.staked.size(), 1u);
    EXPECT_NEAR(host.staked[0].northing, 1010, 1e-9);
    EXPECT_NEAR(host.staked[0].easting, c.easting, 1e-9);
  }
}

// The project turns to US survey feet while the dialog is open: the offset taken and the offset point's
// coordinates are the same numbers in the new unit, and the point staked is where it was.
TEST_F(Dialog, TheOffsetAndTheCoordinatesAreShownAgainInTheNewUnitWhenItChanges) {
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  Ui().Type(CLoadStr(text::OffsetDirection), "90");
  Ui().Type(CLoadStr(text::OffsetDistance), "2");
  const QString easting = utility.GetCoordinateLabel(1, 0, true, -1);
  ASSERT_EQ(Ui().Read(CLoadStr(text::OffsetDistance)).toStdString(), "2.000m");
  ASSERT_EQ(Ui().Read(easting).toStdString(), "1002.000m");
  utility.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(Ui().Read(CLoadStr(text::OffsetDistance)).toStdString(), "2.000'");
  EXPECT_EQ(Ui().Read(easting).toStdString(), "1002.000'");
  Ui().Tap(CLoadStr(text::StakeThisPoint));
  ASSERT_EQ(host.staked.size(), 1u);
  EXPECT_NEAR(host.staked[0].easting, 1002, 1e-9);
}

TEST_F(Dialog, WithoutOffsetTheStoredPointIsStakedAndTheBoxSkipsTheDialog) {
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  auto* hide = qobject_cast<QCheckBox*>(Ui().Field(CLoadStr(text::HidePointDialogBox)));
  ASSERT_TRUE(hide);
  ASSERT_TRUE(hide->isEnabled());
  hide->setChecked(true);
  Ui().Tap(CLoadStr(text::StakeThisPoint));
  ASSERT_EQ(host.staked.size(), 1u);
  EXPECT_EQ(host.staked[0].element, design.element) << "an offset of 0 keeps the stored point";
  EXPECT_EQ(manager.ShowPointLayoutDlg, 0);
}

TEST_F(Dialog, StepsNearestAndTypedNames) {
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  Ui().Tap(CLoadStr(text::NextPoint));
  EXPECT_EQ(dialog->DesignPoint().name, "102");
  Ui().Tap(CLoadStr(text::PreviousPoint));
  EXPECT_EQ(dialog->DesignPoint().name, "101");

  Pnt rover;
  rover.northing = 1029;
  rover.easting = 1000;
  host.position = rover;
  dialog->SetPoint(&design);
  dialog->OnNearest();
  EXPECT_EQ(dialog->DesignPoint().name, "103");

  auto* name = qobject_cast<CEditEx*>(Ui().Field(CLoadStr(text::StakePointName)));
  ASSERT_TRUE(name);
  Ui().Type(CLoadStr(text::StakePointName), "999");
  EXPECT_FALSE(dialog->DesignPoint().IsDefined()) << "an unknown name leaves no point";
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  Ui().Type(CLoadStr(text::StakePointName), "102");
  EXPECT_TRUE(dialog->OkButton()->isEnabled());
  EXPECT_DOUBLE_EQ(dialog->DesignPoint().northing, 1020);
}

TEST_F(Dialog, ADrawingPointCannotStepAndIsCancelledWithoutAPoint) {
  Pnt vertex;
  vertex.name = "V1";
  vertex.northing = 5;
  vertex.easting = 5;
  vertex.source = PntSource::DxfObject;
  dialog->SetPoint(&vertex);
  EXPECT_FALSE(Ui().Button(CLoadStr(text::NextPoint))->isEnabled());
  EXPECT_TRUE(dialog->OkButton()->isEnabled()) << "a drawing point needs only a name";
  dialog->SetPoint(nullptr);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(host.menus, 1);
}

// An offset mistyped and then a step to another point: the step waits for the offset to be mended, and OK
// stakes nothing; a good offset typed and not yet left goes with the step.
TEST_F(Dialog, AnOffsetThatDoesNotReadOutlastsAStepAndStakesNothing) {
  const Pnt design = Stored("101");
  QString refused;
  for (const QString typed : {"1.2.3", "2,5", "nan", "1e999", "-"}) {
    dialog->SetPoint(&design);
    if (!refused.isEmpty()) {
      // The point put again over the offset refused before: its text goes, and the crew is told.
      ScreenDriver driver;
      driver.Expect("CPrompt", [refused](::Screen& prompt) {
        EXPECT_EQ(prompt.Message(), QSprintf(text::RefusedTextReplaced, refused));
        prompt.Tap("OK");
      });
      QCoreApplication::processEvents();
    }
    refused = typed;
    auto* distance = qobject_cast<CEditEx*>(Ui().Focus(CLoadStr(text::OffsetDistance)));
    ASSERT_TRUE(distance);
    Ui().TypeHere(typed);
    Ui().Tap(CLoadStr(text::NextPoint));
    EXPECT_EQ(dialog->DesignPoint().name, "101") << typed.toStdString();
    EXPECT_EQ(distance->text(), typed) << "the typed offset is not replaced by the old one";
    Ui().Tap(CLoadStr(text::StakeThisPoint));
    EXPECT_TRUE(host.staked.empty()) << typed.toStdString();
    EXPECT_TRUE(distance->hasFocus()) << typed.toStdString();
  }
  Ui().Type(CLoadStr(text::OffsetDistance), "");
  EXPECT_FALSE(dialog->HasOffset());

  Ui().Focus(CLoadStr(text::OffsetDistance));
  Ui().TypeHere("2.5");
  Ui().Tap(CLoadStr(text::NextPoint));
  EXPECT_EQ(dialog->DesignPoint().name, "102");
  Ui().Tap(CLoadStr(text::StakeThisPoint));
  ASSERT_EQ(host.staked.size(), 1u);
  EXPECT_NEAR(host.staked[0].northing, 1022.5, 1e-9) << "the offset typed before the step, due north";
}

// The project closed while the dialog held a point with an offset: the dialog goes, and the next project's first
// point starts without the offset or the closed project's point.
TEST_F(Dialog, AClosedProjectTakesThePointAndTheOffsetWithIt) {
  const Pnt design = Stored("101");
  dialog->SetPoint(&design);
  Ui().Type(CLoadStr(text::OffsetDistance), "2");
  ASSERT_TRUE(dialog->HasOffset());
  dialog->ForgetProject();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->HasOffset());
  EXPECT_FALSE(dialog->DesignPoint().IsDefined());
  EXPECT_EQ(host.menus, 0) << "the main menu is not opened over the next project";
  EXPECT_TRUE(host.staked.empty());
}
