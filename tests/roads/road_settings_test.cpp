#include "roads/road_settings.h"

#include "landxml/reader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx;

namespace {

constexpr char kRoad[] = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
  <Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees"/></Units>
  <CgPoints>
    <CgPoint name="A">0 0 10</CgPoint>
    <CgPoint name="B">30 40</CgPoint>
    <CgPoint name="C">30 100 12</CgPoint>
  </CgPoints>
  <Alignments name="Roads">
    <Alignment name="Main" length="0" staStart="0"><Start>0 0</Start><CoordGeom/></Alignment>
  </Alignments>
</LandXML>)";

struct RoadProject {
  LXDocQV document;
  AlignmentQV* road = nullptr;
  RoadProject() {
    document.InitDocument(0);
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kRoad), document));
    road = document.FindAlignment("Main");
  }
};

}  // namespace

TEST(RoadSettings, ANewProfileJoinsItsNamesakeButRefusesAVerticalAlignmentOfTheSameName) {
  RoadProject project;
  ProfAlignQV* first = roads::NewProfile(*project.road, "Design");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(project.road->roadProfile, first);
  EXPECT_EQ(roads::NewProfile(*project.road, "Design"), nullptr) << "it would replace the first";
  EXPECT_EQ(project.road->GetProfiles()->Lookup("Design")->GetProfAligns()->Lookup("Design"), first);
  EXPECT_EQ(roads::FreeProfileName(*project.road, "Profile %d", 1), "Profile 1");
  roads::NewProfile(*project.road, "Profile 1");
  EXPECT_EQ(roads::FreeProfileName(*project.road, "Profile %d", 1), "Profile 2");
  project.road->roadProfile = nullptr;
  const auto entries = roads::ProfileEntries(*project.road, "Profile");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, "Design");
  EXPECT_NE(project.road->roadProfile, nullptr);
}

TEST(RoadSettings, ANewTemplateHasBothSidesAndADuplicateNameCreatesNothing) {
  RoadProject project;
  GradeSurfaceQV* made = roads::NewTemplate(project.document, *project.road, "Template 1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getAlignmentRef(), "Main");
  ASSERT_EQ(made->GetZoneGroups()->GetCount(), 2);
  EXPECT_EQ(made->GetZoneGroups()->GetAt(0)->getSide(), 2);
  EXPECT_EQ(made->GetZoneGroups()->GetAt(1)->getSide(), 1);
  EXPECT_EQ(roads::NewTemplate(project.document, *project.road, "Template 1"), nullptr);
  EXPECT_EQ(project.document.GetGradeModels()->GetHead()->GetGradeSurfaces()->GetCount(), 1);
  EXPECT_EQ(roads::FreeTemplateName(project.document, "Template %d"), "Template 2");
  EXPECT_EQ(roads::TemplateEntries(project.document, *project.road, "Template").size(), 1u);
}

TEST(RoadSettings, TheSourceFollowsTheTemplateToolAndWhatTheRoadHas) {
  using roads::RoadSource;
  const struct {
    bool accepted, fromTemplate;
    const char *templ, *xsect;
    RoadSource expected;
  } cases[] = {
      {true, true, "T", "X", RoadSource::Template},       {true, false, "T", "", RoadSource::Surface},
      {false, false, "", "X", RoadSource::CrossSections}, {false, true, "T", "", RoadSource::Template},
      {false, false, "T", "X", RoadSource::Surface},      {false, false, "", "", RoadSource::Surface},
  };
  for (const auto& c : cases)
    EXPECT_EQ(roads::SourceAfterRefresh(RoadSource::Surface, c.accepted, c.fromTemplate, c.templ, c.xsect), c.expected)
        << c.accepted << c.fromTemplate << c.templ << c.xsect;
}

TEST(AlignmentList, AProjectWithoutGroupsGetsOneAfterItAndNamesAreNotTakenTwice) {
  LXDocQV document;
  document.InitDocument(0);
  Alignments& group = roads::EnsureAlignmentGroup(document, "Job 7");
  EXPECT_EQ(group.getName(), "Job 7");
  EXPECT_EQ(&roads::EnsureAlignmentGroup(document, "Other"), &group);
  AlignmentQV* made = roads::NewAlignment(group, "A1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetCoordGeoms()->GetCount(), 1);
  EXPECT_EQ(roads::NewAlignment(group, "A1"), nullptr);
  document.SetCurrentAlignment(made);
  roads::DeleteAlignment(document, *made);
  EXPECT_EQ(document.GetCurrentAlignment(), nullptr);
  EXPECT_TRUE(group.GetAlignments()->IsEmpty());
}

TEST(ChainProfile, PointsWithoutElevationGiveNoPviButTheirDistanceCounts) {
  RoadProject project;
  ChainQV chain(project.road->GetCoordGeoms()->GetHead());
  chain.setStaStart(100);
  chain.names = {"A", "missing", "B", "C"};
  ProfAlignQV* vertical = roads::ProfileFromChain(*project.road, chain, "Chain profile 1");
  ASSERT_NE(vertical, nullptr);
  const auto& list = vertical->PVIElements();
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_NEAR(list.GetAt(0)->getStation(), 100, 1e-9);
  EXPECT_NEAR(list.GetAt(0)->getElevation(), 10, 1e-9);
  EXPECT_NEAR(list.GetAt(1)->getStation(), 100 + 50 + 60, 1e-9) << "B's 50 counts though it has no elevation";
  EXPECT_NEAR(list.GetAt(1)->getElevation(), 12, 1e-9);
  EXPECT_EQ(project.road->roadProfile, vertical);
  EXPECT_EQ(roads::ProfileFromChain(*project.road, chain, "Chain profile 1"), nullptr) << "the name is taken";
  EXPECT_EQ(project.road->GetProfiles()->Lookup("Chain profile 1")->GetProfAligns()->Lookup("Chain profile 1"),
            vertical);
}
