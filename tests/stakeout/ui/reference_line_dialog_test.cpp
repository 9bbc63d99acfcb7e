#include "stakeout/ui/reference_line_dialog.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "sketch_host.h"
#include "stakeout/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class LineHost : public IReferenceLineHost {
 public:
  void ShowTopoToolbars(bool show) override { topoShown = show; }
  void RestoreMeasureMode() override { ++restored; }
  std::vector<QString> Accept(const ReferenceLineSolution& solution, const Shot& point1, double height) override {
    accepted.push_back(solution);
    acceptedShot = point1;
    acceptedHeight = height;
    return {"1", "2", "3", "4", "5"};
  }
  [[nodiscard]] double ScaleFactor() const override { return 1; }
  bool topoShown = true;
  int restored = 0;
  std::vector<ReferenceLineSolution> accepted;
  Shot acceptedShot;
  double acceptedHeight = 0;
};

/// A level shot with the circle reading azimuths, from a station at (6, 8) to a point at (n, e).
Shot Sight(double n, double e) {
  const double dn = n - 6, de = e - 8;
  double azimuth = std::atan2(de, dn) * 180 / std::numbers::pi;
  if (azimuth < 0) azimuth += 360;
  return {azimuth, 90, std::hypot(dn, de), 1.5};
}

struct Line : testing::Test {
  TscStat state;
  CSurveyUtility units{&state};
  SketchHost map;
  LineHost host;
  std::unique_ptr<CReferenceLineDlg> dialog;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    dialog = std::make_unique<CReferenceLineDlg>(units, map, host);
    dialog->ShowModeless();
    dialog->Reset();
  }
  ::Screen Ui() { return ::Screen(*dialog); }
  void EnterLine(const QString& azimuth = QStringLiteral("0")) {
    Ui().Type(CLoadStr(text::ReferenceLineAzimuth), azimuth);
    Ui().Type(CLoadStr(text::ReferenceLineStart), "2");
    Ui().Type(CLoadStr(text::ReferenceLineLength), "10");
    Ui().Type(CLoadStr(text::ReferenceLineEnd), "3");
  }
  void Measure(CReferenceLineDlg::Target target, const Shot& shot) {
    dialog->MeasurePoint(target);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(host.topoShown);
    dialog->SetObservation(shot);
    EXPECT_TRUE(dialog->isVisible()) << "the observation brings the dialog back";
  }
};

/// The dialog under the friendly and the unfriendly project: the azimuth typed as the project shows
/// directions, the readings in the project's face.
class LineUnderProject : public Line, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    Line::SetUp();
    form = FormOf(GetParam());
    UseProject(form, units);
  }
  [[nodiscard]] Shot InFace(const Shot& shot) const { return form.face == 2 ? OtherFace(shot) : shot; }
  ProjectForm form;
};

}  // namespace

TEST_F(Line, TheLineAloneOpensTheMapButNotAccept) {
  EnterLine();
  ASSERT_TRUE(dialog->Solution().lineDefined);
  EXPECT_NEAR(dialog->Solution().point2.northing, 5015, 1e-9);
  EXPECT_TRUE(dialog->ExtraButton()->isEnabled());
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_TRUE(dialog->ClosureText().isEmpty());
  Ui().Tap(CLoadStr(text::ShowMapButton));
  EXPECT_EQ(map.mapViews, 1);
  const StakeSketch& sketch = map.sketches[CReferenceLineDlg::kSketchSegment];
  EXPECT_EQ(sketch.markers.size(), 2u);
  ASSERT_EQ(sketch.lines.size(), 1u);
  EXPECT_TRUE(sketch.lines[0].arrow);
  EXPECT_FALSE(map.image) << "no station without both points measured";
}

TEST_P(LineUnderProject, BothPointsMeasuredSolveTheStationAndAcceptEndsTheMode) {
  EnterLine(form.TypedDirection(0));
  Ui().Type(CLoadStr(text::ReferenceLineHeight), "1.5");
  Measure(CReferenceLineDlg::kPoint2, InFace(Sight(12, 0)));
  EXPECT_FALSE(dialog->Solution().solved) << "only point 2 so far";
  Measure(CReferenceLineDlg::kPoint1, InFace(Sight(0, 0)));
  ASSERT_TRUE(dialog->Solution().solved);
  EXPECT_EQ(dialog->ClosureText(), QSprintf(CLoadStr(text::ReferenceLineError), units.FormatDistance(3)));
  EXPECT_NEAR(dialog->Solution().station.easting, 5008, 1e-6);
  ASSERT_TRUE(dialog->OkButton()->isEnabled());
  Ui().Tap(CLoadStr(text::ReferenceLineAccept));
  ASSERT_EQ(host.accepted.size(), 1u);
  EXPECT_EQ(host.acceptedHeight, 1.5);
  EXPECT_NEAR(host.acceptedShot.slopeDistance, 10, 1e-9);
  EXPECT_EQ(host.restored, 1);
  EXPECT_TRUE(host.topoShown);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(map.sketches.empty());
}

INSTANTIATE_UNDER_BOTH_PROJECTS(LineUnderProject);

TEST_F(Line, AnInvalidLengthDisablesBothAgainAndResetStartsOver) {
  EnterLine();
  Ui().Type(CLoadStr(text::ReferenceLineLength), "0");
  EXPECT_FALSE(dialog->Solution().lineDefined);
  EXPECT_FALSE(dialog->ExtraButton()->isEnabled());
  Ui().Type(CLoadStr(text::ReferenceLineLength), "10");
  EXPECT_TRUE(dialog->Solution().lineDefined);
  dialog->Reset();
  EXPECT_FALSE(dialog->Solution().lineDefined);
  EXPECT_TRUE(dialog->Field(CReferenceLineDlg::kLength)->text().isEmpty());
  // An observation before either point is chosen belongs to neither.
  dialog->SetObservation(Sight(0, 0));
  EXPECT_FALSE(dialog->Solution().solved);
}

// The line's azimuth is typed as the project shows directions: under the unfriendly project's south azimuths 0
// runs south from point 1, and in its gon 100 runs west.
TEST_F(Line, UnfriendlyProjectTheAzimuthIsTypedAsShown) {
  const struct {
    int unit;
    const char* typed;
    double shown, northing, easting;
  } cases[] = {{units::kDegreesMinutesSeconds, "0", 0, 4998, 5000}, {units::kGon, "100", 100, 5000, 4998}};
  UseProject(FormOf(ProjectKind::Unfriendly), units);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    units.SetAngleUnit(c.unit, false);
    EnterLine();
    Ui().Type(CLoadStr(text::ReferenceLineAzimuth), c.typed);
    ASSERT_TRUE(dialog->Solution().lineDefined);
    EXPECT_NEAR(dialog->Solution().firstMark.northing, c.northing, 1e-9);
    EXPECT_NEAR(dialog->Solution().firstMark.easting, c.easting, 1e-9);
    EXPECT_EQ(dialog->Field(CReferenceLineDlg::kAzimuth)->text(), units.FormatAngle(c.shown, 1, c.unit, c.unit, -1));
  }
  dialog->Field(CReferenceLineDlg::kAzimuth)->setText(QString());
  dialog->Field(CReferenceLineDlg::kAzimuth)->Commit();
  EXPECT_FALSE(dialog->Solution().lineDefined) << "no azimuth, no line";
}

// A height typed and not yet left, then Measure: the dialog takes it before it hides for the shot, and stays
// while it does not read; the shot that brings the dialog back does not put the old height in its place.
TEST_P(LineUnderProject, AHeightTypedBeforeMeasureIsTakenOrHoldsTheMeasure) {
  EnterLine(form.TypedDirection(0));
  Ui().Type(CLoadStr(text::ReferenceLineHeight), form.TypedLength(1.5));
  for (const QString typed : {"1.2.3", "2,5", "nan", "1e999", "-"}) {
    auto* height = qobject_cast<CEditEx*>(Ui().Focus(CLoadStr(text::ReferenceLineHeight)));
    ASSERT_TRUE(height);
    Ui().TypeHere(typed);
    Ui().Tap(CLoadStr(text::ReferenceLineMeasure));
    EXPECT_TRUE(dialog->isVisible()) << typed.toStdString();
    EXPECT_EQ(height->text(), typed);
    EXPECT_TRUE(height->hasFocus()) << typed.toStdString();
  }
  Ui().Focus(CLoadStr(text::ReferenceLineHeight));
  Ui().TypeHere(form.TypedLength(1.65));
  Ui().Tap(CLoadStr(text::ReferenceLineMeasure));
  EXPECT_FALSE(dialog->isVisible()) << "the height read, the tap measures";
  dialog->SetObservation(InFace(Sight(0, 0)));
  EXPECT_EQ(Ui().Read(CLoadStr(text::ReferenceLineHeight)), units.FormatDistance(form.Length(1.65)));
  Measure(CReferenceLineDlg::kPoint2, InFace(Sight(12, 0)));
  ASSERT_TRUE(dialog->OkButton()->isEnabled());
  Ui().Tap(CLoadStr(text::ReferenceLineAccept));
  ASSERT_EQ(host.accepted.size(), 1u);
  EXPECT_NEAR(host.acceptedHeight, form.Length(1.65), 1e-3);
}
