#include "stakeout/align_stake.h"

#include "landxml/alignment.h"
#include "landxml/design_elements.h"
#include "landxml/grade_model.h"
#include "landxml/reader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx;

namespace {

// A 200 straight due north from N 0, E 0, stations 1000 to 1200, rising 1 % from 100. Sections "FG" at 1050
// and at 1100.12345 (a station that the list shows rounded), and at 1075 only another line.
constexpr char kRoad[] = R"(<LandXML><Alignments name="R"><Alignment name="A" staStart="1000">
  <CoordGeom><Line><Start>0 0</Start><End>200 0</End></Line></CoordGeom>
  <Profile name="P"><ProfAlign name="V"><PVI>1000 100</PVI><PVI>1200 102</PVI></ProfAlign></Profile>
  <CrossSects>
   <CrossSect sta="1050"><CrossSectSurf name="FG"><PntList2D>-5 99 0 100.5 5 99.2</PntList2D></CrossSectSurf>
   </CrossSect>
   <CrossSect sta="1075"><CrossSectSurf name="EG"><PntList2D>-9 90 9 90</PntList2D></CrossSectSurf></CrossSect>
   <CrossSect sta="1100.12345"><CrossSectSurf name="FG"><PntList2D>-6 98 0 101 6 97</PntList2D></CrossSectSurf>
   </CrossSect>
  </CrossSects></Alignment></Alignments>
 <GradeModel name="M"><GradeSurface name="Top" alignmentRef="A">
  <Zones side="right"><Zone name="lane" priority="10" staStart="1000" staEnd="1200" startWidth="4" endWidth="4"
     startVertValue="-2" startVertType="slope" endVertValue="-2" endVertType="slope"/></Zones>
  <Zones side="left"><Zone name="lane" priority="10" staStart="1000" staEnd="1200" startWidth="4" endWidth="4"
     startVertValue="-2" startVertType="slope" endVertValue="-2" endVertType="slope"/></Zones>
 </GradeSurface></GradeModel>
</LandXML>)";

struct Road {
  LXDocQV document;
  AlignmentQV* alignment = nullptr;
  ProfAlignQV* profile = nullptr;
  AlignStake stake;
  SurfaceQV surface;
  Road() {
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kRoad), document));
    alignment = document.FindAlignment("A");
    profile = alignment->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("V");
    alignment->roadProfile = profile;
    // A new dialog's window starts on the left.
    stake.side = -1;
  }
  void CrossSections() {
    alignment->roadUseXsect = 1;
    alignment->roadXsectName = "FG";
  }
  void Open(int reset) { stake.SetAlignment(alignment, reset, 10.0); }
  /// What the dialog reads back after it showed the values.
  AlignStakeFields Shown() const {
    AlignStakeFields f;
    f.stakeElevation = stake.stakeElevation;
    f.stepInterval = stake.stepInterval;
    f.offset = stake.offset;
    f.totalOffset = stake.totalOffset;
    f.extraOffset = stake.extraOffset;
    f.verticalOffset = stake.verticalOffset;
    f.station = stake.station;
    return f;
  }
};

}  // namespace

TEST(AlignStake, AResetOpeningOnTheProfileStartsAtTheStartStationWithNothingOffset) {
  Road road;
  road.stake.extraOffset = 3;
  road.Open(1);
  EXPECT_EQ(road.stake.Mode(), AlignDesignMode::Profile);
  EXPECT_EQ(road.stake.station, 1000);
  EXPECT_EQ(road.stake.offset, 0);
  EXPECT_EQ(road.stake.extraOffset, 0);
  EXPECT_EQ(road.stake.totalOffset, 0);
  EXPECT_EQ(road.stake.side, -1);
  EXPECT_EQ(road.stake.vertexIndex, 0);
  EXPECT_NEAR(road.stake.designElevation, 100, 1e-9);
  EXPECT_NEAR(road.stake.stakePoint.northing, 0, 1e-9);
  EXPECT_FALSE(road.stake.IsSectionShown()) << "no section and no surface";

  // A vertical offset raises the stake elevation and the stake point.
  road.stake.ReadFields(road.Shown());
  road.stake.verticalOffset = 0.25;
  road.stake.LeaveVerticalOffset();
  EXPECT_NEAR(road.stake.stakeElevation, 100.25, 1e-9);
  EXPECT_NEAR(road.stake.stakePoint.elevation, 100.25, 1e-9);
  EXPECT_EQ(road.alignment->stakeVerticalOffset, 0) << "the fields as read reach the alignment";
}

TEST(AlignStake, CrossSectionModeOpensOnTheFirstSectionAndItsFirstVertexSetsOffsetAndSide) {
  Road road;
  road.CrossSections();
  road.Open(1);
  ASSERT_EQ(road.stake.StationList().size(), 2u) << "only the sections holding the label";
  EXPECT_EQ(road.stake.station, 1050) << "the first section's station, not the start station";
  ASSERT_NE(road.stake.SectionSurface(), nullptr);
  EXPECT_EQ(road.alignment->currentSectionSurface, road.stake.SectionSurface());
  EXPECT_EQ(road.stake.offset, 5);
  EXPECT_EQ(road.stake.side, -1);
  EXPECT_EQ(road.stake.designElevation, 99);
  EXPECT_NEAR(road.stake.stakePoint.northing, 50, 1e-9);
  EXPECT_NEAR(road.stake.stakePoint.easting, -5, 1e-9);
  EXPECT_TRUE(road.stake.IsSectionShown());
  EXPECT_TRUE(road.stake.CanStepStation());
}

TEST(AlignStake, TheChosenSectionGivesItsOwnStationAndAResumeKeepsIt) {
  Road road;
  road.CrossSections();
  road.Open(1);
  // The entry of a section at a station that its text shows rounded finds that section, not the profile.
  road.stake.ChooseListEntry(1);
  EXPECT_EQ(road.stake.station, 1100.12345);
  ASSERT_NE(road.stake.SectionSurface(), nullptr);
  EXPECT_EQ(road.stake.designElevation, 98);
  road.stake.ReadFields(road.Shown());
  road.stake.PrepareStakePoint();
  EXPECT_EQ(road.alignment->stakeStation, 1100.12345);

  // Resumed after the stake, the dialog opens on that section again.
  AlignStake resumed;
  resumed.SetAlignment(road.alignment, 0, 10.0);
  EXPECT_EQ(resumed.ListEntry(), 1);
  EXPECT_EQ(resumed.station, 1100.12345);
  EXPECT_NE(resumed.SectionSurface(), nullptr);
}

TEST(AlignStake, LeavingTheOffsetChangesTheSideOnlyWhenTyped) {
  Road road;
  road.Open(1);
  road.stake.vertexIndex = -1;
  const struct {
    bool typed;
    double read;
    double side;
    double offset;
  } cases[] = {{false, 3.5, -1, 3.5}, {true, -2.0, -1, 2.0}, {true, 2.0, 1, 2.0}, {false, 4.0, 1, 4.0}};
  for (const auto& c : cases) {
    road.stake.ReadFields(road.Shown());
    road.stake.LeaveOffset(c.typed, c.read);
    EXPECT_EQ(road.stake.side, c.side) << c.read;
    EXPECT_EQ(road.stake.offset, c.offset);
    EXPECT_EQ(road.stake.totalOffset, c.offset);
    EXPECT_NEAR(road.stake.stakePoint.easting, c.side * c.offset, 1e-9);
  }
}

TEST(AlignStake, ADesignWithoutElevationLeavesTheElevationsUndefined) {
  Road road;
  road.alignment->roadUseSurface = 1;
  road.alignment->roadSurface = &road.surface;
  // The surface covers the east half only.
  road.stake.SetSurfaceHeight([](double easting, double) -> std::optional<double> {
    if (easting < 0) return std::nullopt;
    return 50 + easting;
  });
  road.Open(1);
  road.stake.ReadFields(road.Shown());
  road.stake.LeaveOffset(true, 2.0);
  EXPECT_NEAR(road.stake.designElevation, 52, 1e-9);
  EXPECT_NEAR(road.stake.hingePoint.elevation, 52, 1e-9);
  road.stake.verticalOffset = 0.5;
  road.stake.LeaveVerticalOffset();
  EXPECT_NEAR(road.stake.stakeElevation, 52.5, 1e-9);

  road.stake.ReadFields(road.Shown());
  road.stake.LeaveOffset(true, -2.0);
  EXPECT_FALSE(IsDefined(road.stake.designElevation)) << "never the last point's elevation";
  EXPECT_FALSE(IsDefined(road.stake.stakeElevation));
  EXPECT_FALSE(IsDefined(road.stake.stakePoint.elevation));
  // Leaving the (empty) stake elevation field keeps the vertical offset.
  AlignStakeFields shown = road.Shown();
  road.stake.ReadFields(shown);
  road.stake.LeaveStakeElevation();
  EXPECT_EQ(road.stake.verticalOffset, 0.5);

  // A profile that gives nothing leaves them undefined too.
  Road profile;
  profile.Open(1);
  profile.stake.station = 1150;
  profile.stake.LeaveStation();
  EXPECT_NEAR(profile.stake.designElevation, 101.5, 1e-9);
  profile.profile->PVIElements().RemoveAll();
  profile.stake.LeaveStation();
  EXPECT_FALSE(IsDefined(profile.stake.designElevation));
}

TEST(AlignStake, AStationOffTheAlignmentPlacesNoPoint) {
  Road road;
  road.Open(1);
  for (double station : {999.0, 1200.5, -5.0}) {
    road.stake.station = station;
    road.stake.LeaveStation();
    EXPECT_FALSE(road.stake.IsStationOnAlignment()) << station;
    EXPECT_FALSE(IsDefined(road.stake.stakePoint.northing)) << station;
    EXPECT_FALSE(IsDefined(road.stake.designElevation)) << station;
  }
  road.stake.station = 1200;
  road.stake.LeaveStation();
  EXPECT_NEAR(road.stake.stakePoint.northing, 200, 1e-9);
}

TEST(AlignStake, OnTheProfileAloneTheHingeHasTheDesignElevation) {
  Road road;
  road.Open(1);
  road.stake.station = 1100;
  road.stake.offset = 2;
  road.stake.extraOffset = 1;
  road.stake.vertexIndex = -1;
  road.stake.PrepareSlopeStake();
  EXPECT_EQ(road.stake.totalOffset, 2) << "slope staking stakes from the base offset";
  EXPECT_NEAR(road.stake.hingePoint.elevation, 101, 1e-9);
  EXPECT_NEAR(road.stake.hingePoint.easting, -2, 1e-9);
  EXPECT_EQ(road.alignment->slopeStake, 1);
  EXPECT_NEAR(road.alignment->centreLineElevation, 101, 1e-9);
  EXPECT_EQ(road.alignment->stakeTotalOffset, 2);

  road.stake.PrepareStakePoint();
  EXPECT_EQ(road.alignment->slopeStake, 0);
}

TEST(AlignStake, AChosenVertexGivesItsElevationAndWithoutOneTheSectionIsInterpolated) {
  Road road;
  road.CrossSections();
  road.Open(1);
  road.stake.verticalOffset = 0.1;
  road.stake.extraOffset = 1;
  road.stake.vertexIndex = 2;  // offset 5, elevation 99.2
  road.stake.ComputeDesignPoint();
  EXPECT_EQ(road.stake.side, 1);
  EXPECT_EQ(road.stake.offset, 5);
  EXPECT_EQ(road.stake.totalOffset, 6);
  EXPECT_NEAR(road.stake.stakeElevation, 99.3, 1e-9) << "the vertex's elevation beyond it";
  EXPECT_NEAR(road.stake.stakePoint.easting, 6, 1e-9);

  // The slope stake from that vertex stakes extra offset + the vertex's offset.
  road.stake.PrepareSlopeStake();
  EXPECT_EQ(road.stake.totalOffset, 6);
  EXPECT_NEAR(road.stake.hingePoint.easting, 5, 1e-9);

  road.stake.vertexIndex = -1;
  road.stake.offset = 2.5;
  road.stake.totalOffset = 3.5;
  road.stake.ComputeDesignPoint();
  EXPECT_NEAR(road.stake.designElevation, 100.5 + (99.2 - 100.5) * 3.5 / 5, 1e-9);
  EXPECT_NEAR(road.stake.stakeElevation, road.stake.designElevation + 0.1, 1e-9);
  EXPECT_NEAR(road.stake.hingePoint.elevation, 100.5 + (99.2 - 100.5) * 2.5 / 5, 1e-9);
}

TEST(AlignStake, StationsAndVerticesStepWithinTheirLimits) {
  Road road;
  road.Open(1);
  road.stake.station = 5;
  road.stake.PreviousStation();
  EXPECT_EQ(road.stake.station, 0);
  road.stake.NextStation();
  EXPECT_EQ(road.stake.station, 10);
  road.stake.stepInterval = 0;
  EXPECT_FALSE(road.stake.CanStepStation());
  // Without a section the vertex buttons choose the side.
  road.stake.NextVertex();
  EXPECT_EQ(road.stake.side, 1);
  road.stake.PreviousVertex();
  EXPECT_EQ(road.stake.side, -1);

  Road sections;
  sections.CrossSections();
  sections.Open(1);
  sections.stake.NextStation();
  EXPECT_EQ(sections.stake.station, 1050) << "the next section holds no line of the label";
  sections.stake.ChooseListEntry(1);
  sections.stake.PreviousStation();
  EXPECT_EQ(sections.stake.station, 1100.12345) << "the previous section holds no line of the label";
  sections.stake.vertexIndex = 2;
  sections.stake.NextVertex();
  EXPECT_EQ(sections.stake.vertexIndex, 2);
  sections.stake.vertexIndex = 0;
  sections.stake.PreviousVertex();
  EXPECT_EQ(sections.stake.vertexIndex, 0);
  sections.stake.NextVertex();
  EXPECT_EQ(sections.stake.vertexIndex, 1);
  EXPECT_EQ(sections.stake.offset, 0);
  EXPECT_EQ(sections.stake.designElevation, 101);
}

TEST(AlignStake, TheTemplateGivesASectionAtAnyStationAndLeavesTheDocumentAlone) {
  Road road;
  GradeSurfaceQV* top = road.document.GetGradeModels()->GetHead()->GetGradeSurfaces()->Lookup("Grade surface 1");
  ASSERT_NE(top, nullptr);
  road.alignment->roadUseTemplate = 1;
  road.alignment->roadTemplate = top;
  road.alignment->roadTemplateName = "Top";
  road.Open(1);
  const int surfaces = road.alignment->FindCrossSect(1050)->GetSurfaces()->GetCount();
  road.stake.station = 1050;
  road.stake.LeaveStation();
  ASSERT_NE(road.stake.SectionSurface(), nullptr);
  EXPECT_EQ(road.alignment->FindCrossSect(1050)->GetSurfaces()->GetCount(), surfaces);
  EXPECT_EQ(road.stake.offset, 4) << "the first vertex: the left edge";
  EXPECT_NEAR(road.stake.designElevation, 100.5 - 0.08, 1e-9);
  EXPECT_TRUE(road.stake.IsSectionShown());
  const auto line = road.stake.SectionLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_NEAR(line->first.easting, -4, 1e-9);
  EXPECT_NEAR(line->second.easting, 4, 1e-9);
  EXPECT_NEAR(line->first.northing, 50, 1e-9);
}

TEST(AlignStake, SectionViewRangesAreCompleted) {
  const struct {
    AlignSectionRanges raw;
    AlignSectionRanges done;
  } cases[] = {
      {{}, {-50, -49.9, -20, -18}},
      {{99999999.0, 6, 99999999.0, 4}, {-6, 6, -20, 4}},
      {{-3, -3, 5, 5}, {-3, -2.9, 5, 7}},
      {{-3, 4, 1, 2}, {-3, 4, 1, 2}},
  };
  for (const auto& c : cases) {
    const AlignSectionRanges r = CompleteAlignSectionRanges(c.raw);
    EXPECT_NEAR(r.offsetMin, c.done.offsetMin, 1e-9);
    EXPECT_NEAR(r.offsetMax, c.done.offsetMax, 1e-9);
    EXPECT_NEAR(r.elevationMin, c.done.elevationMin, 1e-9);
    EXPECT_NEAR(r.elevationMax, c.done.elevationMax, 1e-9);
  }

  // A surface is sampled every 1.0 across the half-widths; off it, the elevations span -2 to 2.
  Road road;
  road.alignment->roadUseSurface = 1;
  road.alignment->roadSurface = &road.surface;
  road.stake.halfWidth = 3;
  road.stake.SetSurfaceHeight([](double easting, double) -> std::optional<double> {
    if (easting > 1.5) return std::nullopt;
    return 10 - easting;
  });
  road.Open(1);
  auto sampled = road.stake.SampleSurface();
  ASSERT_TRUE(sampled.has_value());
  EXPECT_EQ(sampled->samples.size(), 5u) << "-3 to 1";
  EXPECT_EQ(sampled->ranges.elevationMin, 9);
  EXPECT_EQ(sampled->ranges.elevationMax, 13);
  EXPECT_EQ(sampled->ranges.offsetMin, -3);
  road.stake.SetSurfaceHeight([](double, double) -> std::optional<double> { return std::nullopt; });
  sampled = road.stake.SampleSurface();
  EXPECT_TRUE(sampled->samples.empty());
  EXPECT_EQ(sampled->ranges.elevationMin, -2);
  EXPECT_EQ(sampled->ranges.elevationMax, 2);
  const auto line = road.stake.SectionLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_NEAR(line->first.easting, -3, 1e-9);
}
