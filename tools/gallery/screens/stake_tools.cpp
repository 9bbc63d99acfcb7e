// The stakeout tools beside the map: the tape layout dialog, on a small job of three points, and the alignment
// staking dialog on a short street.

#include "gallery.h"

#include "landxml/alignment.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "platform/survey/survey_state.h"
#include "stakeout/ui/align_stake_dialog.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/pattern_dialog.h"
#include "stakeout/ui/pattern_toolbar.h"
#include "stakeout/ui/reference_line_dialog.h"
#include "stakeout/ui/tape_dialog.h"
#include "support/points_by_name.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

namespace {

/// A base line A to B along the street and the corner C of a footing to tape from it.
const PointsByName& TapePoints() {
  static const PointsByName points = [] {
    PointsByName made;
    made.Add("A", 100, 100, 10);
    made.Add("B", 100, 110, 10.2);
    made.Add("C", 104, 103, 10.1);
    return made;
  }();
  return points;
}

/// The gallery has no map: the tools draw nothing.
class GalleryMapTools : public IMapToolHost {
 public:
  [[nodiscard]] QLMView* MapView() const override { return nullptr; }
  void DrawSketch(const QString&, const StakeSketch&, const std::optional<SketchImage>&, bool) override {}
  void RemoveSketch(const QString&) override {}
  void SetStatusText(const QString&) override {}
  void ShowMapViewBar(CKWDialog&) override {}
  void PostMainMenu() override {}
  void StartPointPick(const QString&, std::function<void(const Pnt&)>) override {}
  void EndPointPick() override {}
};

/// The gallery's metric units, finding the tools' points.
CSurveyUtility& ToolUnits() {
  static TscStat state;
  static CSurveyUtility units(&state);
  static const bool ready = [] {
    gallery::UseMetres(units);
    units.SetPointLookup(&TapePoints());
    return true;
  }();
  (void)ready;
  return units;
}

}  // namespace

GALLERY_SCREEN(CTapeDlg) {
  static GalleryMapTools host;
  auto* dialog = new CTapeDlg(ToolUnits(), host, &gallery::Frame());
  dialog->ShowAndRefresh();
  const char* names[] = {"A", "B", "C"};
  for (int which = 0; which < 3; ++which) {
    dialog->PointField(which)->setText(names[which]);
    dialog->PointField(which)->Commit();
  }
  return dialog;
}

namespace {

/// The pattern bar's frame: shown, storing nothing.
class GalleryPatternBar : public IPatternBarHost {
 public:
  [[nodiscard]] bool BarShown() const override { return true; }
  void HideBar() override {}
  [[nodiscard]] QString ProjectFolder() const override { return {}; }
  pattern::StoreResult StorePoints(const Pnt&, const PatternList&, double) override { return {}; }
};

/// Four anchor bolts of a base plate, 300 mm off its centre.
const PatternList& Bolts() {
  static const PatternList bolts{
      {-0.3, -0.3, true, true}, {0.3, -0.3, true, true}, {0.3, 0.3, true, true}, {-0.3, 0.3, true, true}};
  return bolts;
}

}  // namespace

GALLERY_SCREEN(CPatternToolbar) {
  static GalleryMapTools map;
  static GalleryPatternBar host;
  auto* bar = new CPatternToolbar(ToolUnits(), map, host, &gallery::Frame());
  // Docked along the bottom of the frame, as the frame docks it; a shown field commits what is typed.
  QWidget& frame = gallery::Frame();
  for (int pass = 0; pass < 2; ++pass) {
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, frame.height() - height, frame.width(), height);
    bar->show();
  }
  bar->Show({});
  // Point A tapped on the map, and the rotation being typed.
  if (const std::optional<Pnt> base = TapePoints().FindPoint(QStringLiteral("A"))) bar->PointPicked(*base);
  bar->RotationField()->setText(QStringLiteral("30"));
  emit bar->RotationField()->textEdited(QStringLiteral("30"));
  return bar;
}

GALLERY_SCREEN(CPatternDlg) {
  static GalleryMapTools map;
  auto* dialog = new CPatternDlg(
      ToolUnits(), map, [] { return QString(); }, &gallery::Frame());
  dialog->ShowModeless();
  for (std::size_t i = 0; i < Bolts().size(); ++i) {
    dialog->OnEndLabelEdit(static_cast<int>(i) + 1, 0, QString::number(Bolts()[i].x));
    dialog->OnEndLabelEdit(static_cast<int>(i) + 1, 1, QString::number(Bolts()[i].y));
  }
  return dialog;
}

namespace {

/// The reference line's program: nothing is stored.
class GalleryReferenceLine : public IReferenceLineHost {
 public:
  void ShowTopoToolbars(bool) override {}
  void RestoreMeasureMode() override {}
  std::vector<QString> Accept(const ReferenceLineSolution&, const Shot&, double) override { return {}; }
  [[nodiscard]] double ScaleFactor() const override { return 1; }
};

}  // namespace

GALLERY_SCREEN(CReferenceLineDlg) {
  static GalleryMapTools map;
  static GalleryReferenceLine host;
  auto* dialog = new CReferenceLineDlg(ToolUnits(), map, host, &gallery::Frame());
  dialog->ShowModeless();
  dialog->Reset();
  // A line 10 m from mark to mark, and both points measured from a station 10 m from each.
  const char* typed[] = {"1.5", "10", "0", "2", "3"};
  for (int field = 0; field < CReferenceLineDlg::kFieldCount; ++field) {
    dialog->Field(field)->setText(QString::fromLatin1(typed[field]));
    dialog->Field(field)->Commit();
  }
  dialog->MeasurePoint(CReferenceLineDlg::kPoint1);
  dialog->SetObservation({233.1301024, 90, 10, 1.5});
  dialog->MeasurePoint(CReferenceLineDlg::kPoint2);
  dialog->SetObservation({306.8698976, 90, 10, 1.5});
  return dialog;
}

namespace {

/// A street of the gallery: 100 due north with its profile and two cross sections.
lx::AlignmentQV& GalleryRoad() {
  static lx::LXDocQV document;
  static lx::AlignmentQV* road = [] {
    lx::LandXML reader;
    reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="R"><Alignment name="Main St" staStart="0">
      <CoordGeom><Line><Start>1000 1050</Start><End>1100 1050</End></Line></CoordGeom>
      <Profile name="P"><ProfAlign name="FG"><PVI>0 100</PVI><PVI>100 101</PVI></ProfAlign></Profile>
      <CrossSects><CrossSect sta="20"><CrossSectSurf name="FG">
      <PntList2D>-6 99.9 -3.5 100.13 0 100.2 3.5 100.13 6 99.9</PntList2D></CrossSectSurf></CrossSect>
      <CrossSect sta="40"><CrossSectSurf name="FG"><PntList2D>-6 100.1 0 100.4 6 100.1</PntList2D>
      </CrossSectSurf></CrossSect></CrossSects></Alignment></Alignments></LandXML>)"),
                     document);
    lx::AlignmentQV* found = document.FindAlignment("Main St");
    found->roadUseXsect = 1;
    found->roadXsectName = "FG";
    found->roadProfile = found->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG");
    return found;
  }();
  return *road;
}

/// The staking dialog's program: no instrument, nothing staked.
class GalleryAlignStake : public IAlignStakeHost {
 public:
  bool EnsureInstrument() override { return false; }
  bool EnsureSetup() override { return false; }
  void LeaveForStaking() override {}
  void StakeStation(const Pnt&, lx::AlignmentQV&, double, double, const Pnt&) override {}
  [[nodiscard]] bool CanShowRoadSettings() const override { return true; }
  void ShowRoadSettings(lx::AlignmentQV&) override {}
  [[nodiscard]] double StationInterval() const override { return 10; }
  void SetStationInterval(double) override {}
  void SetCurrentSurface(lx::SurfaceQV*) override {}
  [[nodiscard]] std::optional<double> SurfaceHeight(double, double) const override { return std::nullopt; }
  [[nodiscard]] bool LegacyBitmaps() const override { return false; }
};

}  // namespace

GALLERY_SCREEN(CAlignStakeDlg) {
  static GalleryMapTools map;
  static GalleryAlignStake host;
  auto* dialog = new CAlignStakeDlg(ToolUnits(), map, host, &gallery::Frame());
  dialog->ShowModeless();
  dialog->SetAlignment(&GalleryRoad(), 1);
  // The left edge, staked 0.5 beyond it and 0.1 high.
  dialog->ExtraOffsetField()->setText("0.5");
  dialog->ExtraOffsetField()->Commit();
  dialog->VerticalOffsetField()->setText("0.1");
  dialog->VerticalOffsetField()->Commit();
  return dialog;
}
