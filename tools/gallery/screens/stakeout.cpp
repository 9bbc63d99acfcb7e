// The stake dialogs, on a job staked from a setup on point 1.

#include "gallery.h"

#include "landxml/alignment.h"
#include "landxml/reader.h"
#include "landxml/road_elements.h"
#include "linework/figures.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/ui/view_bars.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "setup/setup_record.h"
#include "stakeout/guidance.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/cross_section_view.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/stake_dialogs.h"
#include "stakeout/ui/stake_line_dialog.h"
#include "support/point_record.h"
#include "support/quiet_stake_host.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"

namespace {

class GalleryRobot : public IStakeTurnInstrument {
 public:
  std::optional<double> ReadHorizontalAngle() override { return 12.5; }
  bool SetHorizontalCircle(double) override { return true; }
  bool IsMotorised() const override { return true; }
  bool CanTrack() const override { return false; }
  bool CanCancel() const override { return true; }
  void StopTracking() override {}
};

/// A total station on point 1 that guides to point 101, 1.2 m short of it.
class GalleryStakeHost : public QuietStakeHost {
 public:
  int InstrumentKind() const override { return 2; }
  GuidanceContext Guidance() override {
    GuidanceContext context;
    context.occupied.northing = 1000;
    context.occupied.easting = 1000;
    context.occupied.elevation = 100;
    return context;
  }
  bool CanOpenSettings() const override { return true; }
  bool CanOpenStakeList() const override { return true; }
  [[nodiscard]] bool CanOpenMainMenu() const override { return true; }
};

/// The stake point dialog's program: a total station with no last point.
class GalleryPointHost : public IStakePointHost {
 public:
  NextPointContext NextPoints() override { return {}; }
  std::optional<Pnt> CurrentPosition() override { return std::nullopt; }
  bool HasPosition() const override { return false; }
  bool CanOpenStakeList() const override { return true; }
  void OpenStakeList(const Pnt&) override {}
  void StakePoint(const Pnt&) override {}
  void MainMenu() override {}
};

/// The stake line dialog's program, without a select-line toolbar.
class GalleryLineHost : public IStakeLineHost {
 public:
  void SaveSettings() override {}
  void StakePoint(const Pnt&, const StakeObject&, double, double) override {}
  void StakeLine(const StakeObject&) override {}
  void AlignmentReplaced(const lx::AlignmentQV*) override {}
  bool CanSelectLine() const override { return false; }
  void SelectLine() override {}
  void ClearLineReturn() override {}
  void MainMenu() override {}
};

}  // namespace

GALLERY_SCREEN(CStkLineDlg) {
  static GalleryLineHost host;
  static StkManager settings(gallery::MetricUnits());
  static FeatureList features;
  static SilentPrompt prompt;
  static CFigures figures(features, prompt);
  static linear_info* figure = [] {
    Pnt a, b;
    a.name = "201";
    a.northing = 1000;
    a.easting = 1000;
    b.name = "202";
    b.northing = 1050;
    b.easting = 1000;
    linear_info* made = figures.AddPoint(a, LineworkCommand::Straight, nullptr, nullptr, 0, 0);
    return figures.AddPoint(b, LineworkCommand::Straight, nullptr, made, 0, 0);
  }();
  auto* dialog = new CStkLineDlg(figures, settings, gallery::MetricUnits(), host, &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->SetLine(figure ? figure->id : 0, false);
  return dialog;
}

GALLERY_SCREEN(CStkPntDlg) {
  static GalleryPointHost host;
  static StkManager settings(gallery::MetricUnits());
  auto* dialog = new CStkPntDlg(settings, gallery::MetricUnits(), host, &gallery::Frame());
  dialog->ShowModeless(true);
  Pnt design = Record("101", 1010, 1000, 100, "PEG");
  design.source = PntSource::None;
  dialog->SetPoint(&design);
  return dialog;
}

GALLERY_SCREEN(CStakeBar) {
  static GalleryStakeHost host;
  static StkManager settings(gallery::MetricUnits());
  settings.RefModeTS = 0;
  auto* bar = new CStakeBar(host, settings, gallery::MetricUnits(), &gallery::Frame());
  Pnt design = Record("101", 1010, 1000, 100, "PEG");
  bar->StakePoint(design, false, kUndefined, kUndefined, true);
  bar->OnTimer();
  bar->SetCurrentPosition(1008.8, 1000.35, 100.12);
  // Docked across the frame, as tall as its rows ask.
  bar->resize(gallery::Frame().width(), bar->heightForWidth(gallery::Frame().width()) > 0
                                            ? bar->heightForWidth(gallery::Frame().width())
                                            : bar->sizeHint().height());
  return bar;
}

GALLERY_SCREEN(CStakeHgtDlg) {
  CStakeHgtDlg dialog(
      gallery::MetricUnits(), [] { return std::optional<Pnt>(); }, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CStakeInfoDlg) {
  GalleryRobot robot;
  COrientate setup;
  CStakeInfoDlg dialog(gallery::MetricUnits(), robot, setup, nullptr, &gallery::Frame());
  dialog.SetPointName("101");
  dialog.SetShot({45.2531, 88.4512, 24.318, 1.5});
  dialog.DoModal();
  return nullptr;
}

// The stake bar's cross-section view of a road at station 1050: the surface line, the slopes from its left
// edge and a position 3 m beyond it, 2 m above.
GALLERY_SCREEN(CQLMSectionViewbar) {
  static scene::Scene scene;
  static QLMModel model{scene};
  static QLMBasicHost mapHost;
  static QLMView view{model, mapHost};
  static lx::LXDocQV document;
  static const bool loaded = [] {
    lx::LandXML reader;
    return reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="1000">
        <CoordGeom><Line><Start>0 0</Start><End>200 0</End></Line></CoordGeom>
        <CrossSects><CrossSect sta="1050"><CrossSectSurf name="FG"><PntList2D>-5 99 -3.5 99.15 0 100 3.5 99.15 5 99
        </PntList2D></CrossSectSurf></CrossSect></CrossSects></Alignment></Alignments></LandXML>)"),
                            document);
  }();
  auto* bar = new CQLMSectionViewbar(view, &gallery::Frame());
  bar->resize(gallery::Frame().width(), gallery::Frame().height() * 2 / 5);
  if (!loaded) return bar;
  StakeGuidance guidance;
  StakeObject object(document.FindAlignment("A"));
  if (!object.KeepCrossSectionAt(1050)) return bar;
  guidance.StakePoint(Pnt{});
  guidance.m_stakeObject = object;
  guidance.m_designStation = 1050;
  SectionViewInput input;
  input.position.northing = 50;
  input.position.easting = -8;
  input.position.elevation = 101;
  object.crossSection->GetPointAtOffset(input.hinge, object.HingeVertexFor(-5), 0, 0);
  input.cutSlope = 2;
  input.fillSlope = 3;
  DrawCrossSectionView(bar->Prepare(), *object.crossSection, guidance, input);
  return bar;
}
