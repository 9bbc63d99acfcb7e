#include "stakeout/ui/align_stake_dialog.h"

#include "landxml/alignment.h"
#include "landxml/cross_sections.h"
#include "landxml/reader.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "sketch_host.h"
#include "stakeout/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

namespace {

// 200 of line due north from N 0, E 0, stations 1000 to 1200, rising 1 % from 100; sections "FG" at 1050 and
// at 1100.12345.
constexpr char kRoad[] = R"(<LandXML><Alignments name="R"><Alignment name="Main St" staStart="1000">
  <CoordGeom><Line><Start>0 0</Start><End>200 0</End></Line></CoordGeom>
  <Profile name="P"><ProfAlign name="V"><PVI>1000 100</PVI><PVI>1200 102</PVI></ProfAlign></Profile>
  <CrossSects>
   <CrossSect sta="1050"><CrossSectSurf name="FG"><PntList2D>-5 99 0 100.5 5 99.2</PntList2D></CrossSectSurf>
   </CrossSect>
   <CrossSect sta="1100.12345"><CrossSectSurf name="FG"><PntList2D>-6 98 0 101 6 97</PntList2D></CrossSectSurf>
   </CrossSect>
  </CrossSects></Alignment></Alignments></LandXML>)";

class Host : public IAlignStakeHost {
 public:
  bool EnsureInstrument() override { return instrument; }
  bool EnsureSetup() override { return setup; }
  void LeaveForStaking() override { ++left; }
  void StakeStation(const Pnt& point, lx::AlignmentQV& alignment, double station, double offset,
                    const Pnt& hinge) override {
    staked.push_back({point, &alignment, station, offset, hinge, alignment.slopeStake});
  }
  [[nodiscard]] bool CanShowRoadSettings() const override { return true; }
  void ShowRoadSettings(lx::AlignmentQV&) override { ++roadSettings; }
  [[nodiscard]] double StationInterval() const override { return interval; }
  void SetStationInterval(double value) override {
    interval = value;
    ++saves;
  }
  void SetCurrentSurface(lx::SurfaceQV*) override {}
  [[nodiscard]] std::optional<double> SurfaceHeight(double, double) const override { return std::nullopt; }
  [[nodiscard]] bool LegacyBitmaps() const override { return false; }

  struct Staked {
    Pnt point;
    lx::AlignmentQV* alignment;
    double station, offset;
    Pnt hinge;
    int slope;
  };
  std::vector<Staked> staked;
  bool instrument = true;
  bool setup = true;
  int left = 0;
  int roadSettings = 0;
  int saves = 0;
  double interval = 10;
};

/// The map the marks go on, with the map view the section view draws through.
class MapHost : public SketchHost {
 public:
  MapHost() { view.Init(); }
  [[nodiscard]] QLMView* MapView() const override { return &const_cast<MapHost*>(this)->view; }
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  QLMView view{model, mapHost};
};

struct AlignDialog : testing::Test {
  TscStat state;
  CSurveyUtility units{&state};
  lx::LXDocQV document;
  lx::AlignmentQV* road = nullptr;
  MapHost map;
  Host host;
  std::unique_ptr<CAlignStakeDlg> dialog;

  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    lx::LandXML reader;
    ASSERT_TRUE(reader.LoadBytes(QByteArray(kRoad), document));
    road = document.FindAlignment("Main St");
    ASSERT_NE(road, nullptr);
    road->roadProfile = road->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("V");
    dialog = std::make_unique<CAlignStakeDlg>(units, map, host);
  }
  void Open(int reset) {
    dialog->ShowModeless();
    dialog->SetAlignment(road, reset);
    QCoreApplication::processEvents();
  }
  void Leave(CEditEx* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    emit field->textEdited(text);
    field->Commit();
  }
  /// The items of a subsegment of the section view's segment.
  int Items(const char* name) {
    scene::Scene& s = map.view.GetScene();
    const scene::Key segment = s.FindSubsegment(dialog->SectionView()->GetKey(), name);
    return segment == scene::kNoKey ? -1
                                    : static_cast<int>(s.Contents(segment, scene::Filter::Parse("geometry")).size());
  }
  /// The lines of a construction-line group of the map.
  int MapLines(const QString& group) {
    scene::Scene& s = map.scene;
    const scene::Key key = s.FindSegment(s.PathOf(map.view.WorkareaSegment()) + "/constructionlines/" + group);
    return key == scene::kNoKey ? 0 : static_cast<int>(s.Contents(key, scene::Filter::Parse("polylines")).size());
  }
};

/// The dialog under the friendly and the unfriendly project: stations, offsets and elevations are typed and
/// shown in the project's unit, in which the road is held.
class AlignDialogUnderProject : public AlignDialog, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    AlignDialog::SetUp();
    UseProject(FormOf(GetParam()), units);
  }
};

}  // namespace

// The project turns to US survey feet while the dialog is open: the stake elevation and the offset left are the
// same numbers in the new unit, and an offset typed and not yet taken stays as typed.
TEST_F(AlignDialog, ItsValuesAreShownInTheNewUnitWhenItChangesAndWhatIsTypedStays) {
  Open(1);
  ASSERT_EQ(dialog->StakeElevationField()->text().toStdString(), "100.000m");
  dialog->ExtraOffsetField()->setText("2.5");
  units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(dialog->StakeElevationField()->text().toStdString(), "100.000'");
  EXPECT_EQ(dialog->OffsetField()->text().toStdString(), "0.000'");
  EXPECT_EQ(dialog->ExtraOffsetField()->text().toStdString(), "2.5");
}

// A fresh opening on the profile alone: the start station, nothing offset, the left side named for offset
// 0 as the centre line, the station typed rather than chosen from a list.
TEST_P(AlignDialogUnderProject, AFreshOpeningOnTheProfileShowsTheStartStation) {
  Open(1);
  EXPECT_EQ(dialog->GetTitle(), "Stake Main St");
  EXPECT_EQ(dialog->StationField()->text(), units.FormatDistance(1000, DistanceFormat{1}));
  EXPECT_TRUE(dialog->StationField()->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->StationList()->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->OffsetField()->text(), units.FormatDistance(0));
  EXPECT_EQ(dialog->SideField()->text(), CLoadStr(text::AlignSideCentre));
  EXPECT_EQ(dialog->StakeElevationField()->text(), units.FormatDistance(100));
  EXPECT_TRUE(dialog->SourceLabel()->text().isEmpty());
  EXPECT_FALSE(dialog->SectionView()->isVisibleTo(dialog.get())) << "no section to show";

  // A typed offset to the left names the side; a vertical offset raises the stake elevation.
  Leave(dialog->OffsetField(), "-3.5");
  EXPECT_EQ(dialog->OffsetField()->text(), units.FormatDistance(3.5));
  EXPECT_EQ(dialog->SideField()->text(), CLoadStr(text::AlignSideLeft));
  // Leaving the field as it shows keeps the side.
  dialog->OffsetField()->Commit();
  dialog->OffsetField()->setText("3.5");
  dialog->OffsetField()->Commit();
  EXPECT_EQ(dialog->SideField()->text(), CLoadStr(text::AlignSideLeft));
  Leave(dialog->VerticalOffsetField(), "0.25");
  EXPECT_EQ(dialog->StakeElevationField()->text(), units.FormatDistance(100.25));
  EXPECT_EQ(road->stakeVerticalOffset, 0.25) << "reached the alignment as the fields were read";

  // The step interval, changed, is stored once; unchanged, not again.
  Leave(dialog->StepField(), "20");
  EXPECT_EQ(host.saves, 1);
  EXPECT_EQ(host.interval, 20);
  Leave(dialog->StepField(), "20");
  EXPECT_EQ(host.saves, 1);
  dialog->OnNextStation();
  EXPECT_EQ(dialog->StationField()->text(), units.FormatDistance(1020, DistanceFormat{1}));
}

// Staking hands the design point, its station and signed offset to the bar and keeps where it was; a station
// off the alignment or a design without elevation is told and stakes nothing.
TEST_P(AlignDialogUnderProject, StakingHandsOnTheDesignPointOrTellsWhyNot) {
  Open(1);
  Leave(dialog->StationField(), "1100");
  Leave(dialog->OffsetField(), "2");
  Leave(dialog->ExtraOffsetField(), "1");
  dialog->OnStakePoint();
  ASSERT_EQ(host.staked.size(), 1u);
  EXPECT_EQ(host.staked[0].station, 1100);
  EXPECT_EQ(host.staked[0].offset, 3);
  EXPECT_NEAR(host.staked[0].point.easting, 3, 1e-9);
  EXPECT_NEAR(host.staked[0].point.northing, 100, 1e-9);
  EXPECT_NEAR(host.staked[0].point.elevation, 101, 1e-9);
  EXPECT_EQ(host.staked[0].slope, 0);
  EXPECT_EQ(road->stakeStation, 1100);
  EXPECT_EQ(road->stakeTotalOffset, 3);
  EXPECT_FALSE(dialog->isVisible());

  // Slope staking stakes from the base offset, with the hinge at the profile's elevation.
  Open(0);
  EXPECT_EQ(dialog->StationField()->text(), units.FormatDistance(1100, DistanceFormat{1})) << "resumed";
  dialog->OnSlopeStake();
  ASSERT_EQ(host.staked.size(), 2u);
  EXPECT_EQ(host.staked[1].slope, 1);
  EXPECT_EQ(host.staked[1].offset, 2);
  EXPECT_NEAR(host.staked[1].hinge.elevation, 101, 1e-9);

  Open(0);
  Leave(dialog->StationField(), "1300");
  ScreenDriver driver;
  driver.Expect(CLoadStr(text::StakingAlignment), [](::Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::AlignOffStation));
    prompt.Tap("OK");
  });
  dialog->OnStakePoint();
  driver.Finish();
  EXPECT_EQ(host.staked.size(), 2u);
  EXPECT_TRUE(dialog->isVisible()) << "the crew stays in the dialog";

  road->roadProfile->PVIElements().RemoveAll();
  Leave(dialog->StationField(), "1100");
  EXPECT_TRUE(dialog->StakeElevationField()->text().isEmpty());
  driver.Expect(CLoadStr(text::StakingAlignment), [](::Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::AlignNoDesignElevation));
    prompt.Tap("OK");
  });
  dialog->OnStakePoint();
  driver.Finish();
  EXPECT_EQ(host.staked.size(), 2u);

  // Without an instrument or a setup the dialog hides and stakes nothing.
  host.instrument = false;
  Leave(dialog->StationField(), "1050");
  dialog->OnStakePoint();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(host.staked.size(), 2u);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(AlignDialogUnderProject);

// In cross-section mode the station comes from the list; the section view draws the section, the current
// point and, while an offset is given, the red offset marker; the map gets the section line and both marks,
// and Close takes them away.
TEST_F(AlignDialog, TheSectionsListTheirStationsAndTheViewAndMapShowThePoint) {
  road->roadUseXsect = 1;
  road->roadXsectName = "FG";
  Open(1);
  EXPECT_EQ(dialog->SourceLabel()->text(), "Cross sections: FG");
  EXPECT_TRUE(dialog->StationList()->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->StationField()->isVisibleTo(dialog.get()));
  ASSERT_EQ(dialog->StationList()->count(), 2);
  EXPECT_FALSE(dialog->StepField()->isEnabled());
  EXPECT_EQ(dialog->OffsetField()->text(), units.FormatDistance(5)) << "the first vertex";
  EXPECT_EQ(dialog->SideField()->text(), CLoadStr(text::AlignSideLeft));
  ASSERT_NE(dialog->SectionView(), nullptr);
  EXPECT_TRUE(dialog->SectionView()->isVisibleTo(dialog.get()));
  EXPECT_GT(Items("section"), 0);
  EXPECT_EQ(Items("current"), 1);
  EXPECT_EQ(Items("offset"), 0);
  EXPECT_EQ(Items("cl"), 1);

  dialog->OnNextVertex();
  dialog->OnNextVertex();
  EXPECT_EQ(dialog->SideField()->text(), CLoadStr(text::AlignSideRight));
  Leave(dialog->VerticalOffsetField(), "0.1");
  EXPECT_EQ(Items("offset"), 1);
  Leave(dialog->VerticalOffsetField(), "0");
  EXPECT_EQ(Items("offset"), 0) << "emptied once both offsets are back to 0";

  // The list entry of the section at a rounded station finds that very section.
  emit dialog->StationList()->activated(1);
  EXPECT_EQ(dialog->Values().station, 1100.12345);
  EXPECT_EQ(dialog->StakeElevationField()->text(), units.FormatDistance(97));

  // The section line and the line to the staked point are on the map until Close.
  EXPECT_EQ(MapLines("83"), 1);
  EXPECT_EQ(MapLines("84"), 1);
  dialog->Button(IdCancel)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(MapLines("83"), 0);
  EXPECT_EQ(MapLines("84"), 0);
  EXPECT_FALSE(dialog->isVisible());
  Open(0);
  // Zoomed, the view stays zoomed; zoom extents fits it again.
  dialog->OnZoomIn();
  EXPECT_TRUE(dialog->IsZoomed());
  dialog->OnNextVertex();
  EXPECT_TRUE(dialog->IsZoomed());
  dialog->OnZoomExtents();
  EXPECT_FALSE(dialog->IsZoomed());
}
