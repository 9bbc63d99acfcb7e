#include "landxml/reader.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

// A 100 straight north from the origin, rising 2 %; a right side of a 3.5 lane at -2 % and a 2 verge that
// widens to 4 between stations 40 and 60 and drops 0.3; a left side of two zones of equal priority.
constexpr char kGradeModel[] = R"(<LandXML>
 <Alignments name="A"><Alignment name="Road" staStart="0">
  <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
  <Profile name="P"><ProfAlign name="FG"><PVI>0 100</PVI><PVI>100 102</PVI></ProfAlign></Profile>
 </Alignment></Alignments>
 <GradeModel name="M">
  <GradeSurface name="Top" alignmentRef="Road">
   <Start>7 7</Start>
   <Zones side="right">
    <Zone name="lane" priority="10" staStart="0" staEnd="100" startWidth="3.5" endWidth="3.5"
          startVertValue="-2" startVertType="slope" endVertValue="-2" endVertType="slope"/>
    <Zone name="verge" priority="20" staStart="0" staEnd="100" startWidth="2" endWidth="2"
          startVertValue="-0.3" startVertType="elevation" endVertValue="-0.3" endVertType="elevation">
     <ZoneWidth staStart="40" staEnd="60" startWidth="2" endWidth="4"/>
     <ZoneCutFill staStart="0" staEnd="100" cutSlope="2" fillSlope="3"/>
    </Zone>
   </Zones>
   <Zone name="stray" priority="5" startWidth="99"/>
   <Zones side="left">
    <Zone name="a" priority="0" staStart="0" staEnd="100" startWidth="1" endWidth="1" startVertValue="0" endVertValue="0"/>
    <Zone name="b" priority="0" staStart="0" staEnd="100" startWidth="2" endWidth="2" startVertValue="0" endVertValue="0"/>
   </Zones>
  </GradeSurface>
  <GradeSurface name="Other" alignmentRef="Nowhere"/>
 </GradeModel>
</LandXML>)";

}  // namespace

TEST(GradeModel, ZonesLayOutWidthsAndVerticalOffsetsAtAStation) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(kGradeModel), document));
  ASSERT_EQ(document.GetGradeModels()->GetCount(), 1);
  GradeModelQV* model = document.GetGradeModels()->GetHead();
  GradeSurfaceQV* top = model->GetGradeSurfaces()->Lookup("Grade surface 1");
  ASSERT_NE(top, nullptr) << "grade surfaces are keyed by numbered default names";
  EXPECT_EQ(top->getName(), "Top");
  ASSERT_NE(model->GetGradeSurfaces()->Lookup("Grade surface 2"), nullptr);
  ASSERT_NE(top->getStart(), nullptr);
  ASSERT_EQ(top->GetZoneGroups()->GetCount(), 2);
  ZonesQV& right = *top->GetZoneGroups()->GetAt(0);
  EXPECT_EQ(right.zone().GetCount(), 2) << "a zone after its group's end tag joins nothing";

  Zone* lane = right.getZoneByPriority(nullptr);
  Zone* verge = right.getZoneByPriority(lane);
  ASSERT_NE(verge, nullptr);
  EXPECT_EQ(right.getZoneByPriority(verge), nullptr);
  EXPECT_DOUBLE_EQ(right.getZoneOffset(verge, 20, 1), 5.5);
  EXPECT_DOUBLE_EQ(right.getZoneOffset(verge, 50, 1), 6.5) << "halfway through the widening";
  EXPECT_DOUBLE_EQ(right.getZoneOffset(verge, 50, 0), 5.5) << "by the start values";
  double inner = 0;
  EXPECT_NEAR(right.getZoneVertOffset(verge, 50, &inner, 1), -0.07 - 0.3, 1e-12);
  EXPECT_NEAR(inner, -0.07, 1e-12);
  double cut = 0, fill = 0;
  EXPECT_TRUE(verge->getCutFillAtSta(50, &cut, &fill));
  EXPECT_EQ(fill, 3);

  // Equal priorities still end: each zone is visited once.
  ZonesQV& left = *top->GetZoneGroups()->GetAt(1);
  int visited = 0;
  for (Zone* z = left.getZoneByPriority(nullptr); z && visited < 10; z = left.getZoneByPriority(z)) ++visited;
  EXPECT_EQ(visited, 2);

  top->ComputeExtents(50, 1);
  EXPECT_DOUBLE_EQ(top->leastOffset, -3);
  EXPECT_DOUBLE_EQ(top->greatestOffset, 6.5);
  EXPECT_NEAR(top->leastVertOffset, -0.37, 1e-12);

  CrossSectSurfQV* surface = top->BuildCrossSection(50, 1, nullptr);
  ASSERT_NE(surface, nullptr);
  const auto& points = surface->lists.GetHead()->points;
  ASSERT_EQ(points.size(), 5u) << "two left edges, the centre, two right edges";
  EXPECT_DOUBLE_EQ(points[0].first, -3);
  EXPECT_DOUBLE_EQ(points[2].first, 0);
  EXPECT_NEAR(points[2].second, 101, 1e-9);
  EXPECT_NEAR(points[4].second, 101 - 0.37, 1e-9);
  EXPECT_EQ(surface->cutSlope, 2);
  ASSERT_NE(document.FindAlignment("Road")->FindCrossSect(50), nullptr);

  GradeSurfaceQV* other = model->GetGradeSurfaces()->Lookup("Grade surface 2");
  EXPECT_EQ(other->BuildCrossSection(50, 1, nullptr), nullptr) << "no alignment of that name";
}

TEST(GradeModel, BeyondTheProfileTheNearestEndElevationHolds) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(R"(<LandXML><Alignments name="A"><Alignment name="R" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
      <Profile name="P"><ProfAlign name="V"><PVI>20 50</PVI><PVI>60 54</PVI></ProfAlign></Profile>
      </Alignment></Alignments></LandXML>)"),
                               document));
  AlignmentQV& alignment = *document.FindAlignment("R");
  ActiveProfAlign(alignment);
  ZonesQV zones;
  Pnt point;
  const struct { double station, elevation; } cases[] = {{10, 50}, {40, 52}, {80, 54}};
  for (const auto& [station, elevation] : cases) {
    ASSERT_EQ(zones.PointAt(alignment, station, 1, point), 1);
    EXPECT_NEAR(point.elevation, elevation, 1e-9) << station;
  }
  EXPECT_EQ(zones.PointAt(alignment, 101, 0, point), 0);
}

TEST(GradeModel, CopiesAreDeep) {
  LXDocQV document;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(QByteArray(kGradeModel), document));
  GradeSurfaceQV* top = document.GetGradeModels()->GetHead()->GetGradeSurfaces()->Lookup("Grade surface 1");
  GradeSurfaceQV copy;
  copy.Copy(*top);
  ASSERT_EQ(copy.GetZoneGroups()->GetCount(), 2);
  top->GetZoneGroups()->GetAt(0)->zone().RemoveAll();
  EXPECT_EQ(copy.GetZoneGroups()->GetAt(0)->zone().GetCount(), 2);
  EXPECT_EQ(copy.GetZoneGroups()->GetAt(0)->zone().GetAt(1)->zonewidth.GetCount(), 1);
  EXPECT_EQ(copy.getAlignmentRef(), "Road");
  ASSERT_NE(copy.getStart(), nullptr);
}
