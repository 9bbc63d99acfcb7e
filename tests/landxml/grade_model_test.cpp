#include "landxml/reader.h"
#include "map/model.h"

#include <gtest/gtest.h>

#include <cmath>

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

  // Built for a caller, the section leaves the document's section at that station as it was.
  CrossSectQV* kept = document.FindAlignment("Road")->FindCrossSect(50);
  const int keptSurfaces = kept->GetSurfaces()->GetCount();
  const int sectionCount = document.FindAlignment("Road")->GetCrossSects()->GetSections().GetCount();
  std::unique_ptr<CrossSectQV> made;
  CrossSectSurfQV* built = top->BuildCrossSection(50, 0, &made);
  ASSERT_NE(built, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(built->parent(), made.get());
  EXPECT_EQ(built->lists.GetHead()->points, points);
  EXPECT_EQ(kept->GetSurfaces()->GetCount(), keptSurfaces);
  EXPECT_EQ(document.FindAlignment("Road")->GetCrossSects()->GetSections().GetCount(), sectionCount);
  EXPECT_EQ(top->BuildCrossSection(50, 0, nullptr), nullptr) << "nowhere to put it";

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

namespace {

// A 12 long zone on a line, and on a chain whose second leg is a half circle of radius 10 (arc length
// 31.4): the ribbon follows the arc by its length.
constexpr char kRibbons[] = R"(<LandXML>
 <CgPoints name="G"><CgPoint name="A">0 0</CgPoint><CgPoint name="B">100 0</CgPoint>
  <CgPoint name="C" pointGeometry="curve">110 10</CgPoint><CgPoint name="D">100 20</CgPoint><CgPoint name="E">50 20</CgPoint>
 </CgPoints>
 <Alignments name="A">
  <Alignment name="Line" staStart="0"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
   <Profile name="P"><ProfAlign name="FG"><PVI>0 100</PVI><PVI>100 110</PVI></ProfAlign></Profile></Alignment>
  <Alignment name="Chain" staStart="0"><CoordGeom><Chain>A B C D E</Chain></CoordGeom></Alignment>
 </Alignments>
 <GradeModel name="M">
  <GradeSurface name="Short" alignmentRef="Line">
   <Zones side="right"><Zone name="l1" priority="1" staStart="0" staEnd="12" startWidth="3" endWidth="3"/>
    <Zone name="l2" priority="2" staStart="0" staEnd="12" startWidth="1" endWidth="1"/>
    <Zone name="l3" priority="3" staStart="0" staEnd="12" startWidth="1" endWidth="1"/></Zones>
   <Zones side="left"><Zone name="r1" priority="1" staStart="0" staEnd="12" startWidth="2" endWidth="2"
     startVertValue="-0.5" startVertType="elevation" endVertValue="-0.5" endVertType="elevation"/></Zones>
  </GradeSurface>
  <GradeSurface name="Round" alignmentRef="Chain">
   <Zones side="right"><Zone name="c" priority="1" staStart="0" staEnd="181" startWidth="1" endWidth="1"/></Zones>
  </GradeSurface>
 </GradeModel>
</LandXML>)";

struct Ribbons {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  LXDocQV document;
  GradeModelQV* grade = nullptr;
  Ribbons() {
    document.SetGraphicsModel(&model);
    document.InitDocument(0);
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kRibbons), document));
    grade = document.GetGradeModels()->GetHead();
  }
  [[nodiscard]] std::vector<const scene::Item*> Faces(const Zone& zone) const {
    std::vector<const scene::Item*> faces;
    for (scene::Key key : scene.Contents(zone.segmentKey(), scene::Filter::Parse("polygons")))
      faces.push_back(scene.ItemOf(key));
    return faces;
  }
};

}  // namespace

TEST(GradeModel, ZonesDrawAsRibbonsInStepsWithTheirColoursAndHeights) {
  Ribbons r;
  ASSERT_NE(r.grade, nullptr);
  GradeSurfaceQV* surface = r.grade->GetGradeSurfaces()->Lookup("Grade surface 1");
  ASSERT_NE(surface, nullptr);
  surface->DrawZones(r.model, 0, 1, 5.0, 255);
  ZonesQV& right = *surface->GetZoneGroups()->GetAt(0);
  ZonesQV& left = *surface->GetZoneGroups()->GetAt(1);
  std::vector<int> colours;
  for (const Zone* z = right.getZoneByPriority(nullptr); z; z = right.getZoneByPriority(z))
    colours.push_back(z->colourIndex);
  EXPECT_EQ(colours, (std::vector<int>{33, 34, 35}));
  const Zone& outer = *left.getZoneByPriority(nullptr);
  EXPECT_EQ(outer.colourIndex, 23);

  const auto faces = r.Faces(*right.getZoneByPriority(nullptr));
  ASSERT_EQ(faces.size(), 3u) << "steps at 5 and 10 and a last one at 12";
  const auto origin = r.model.Origin();
  EXPECT_NEAR(faces[2]->points[2].y + origin[1], 12, 1e-3) << "the last step lands on the zone's end";
  for (const auto* face : faces)
    for (const auto& p : face->points) EXPECT_EQ(p.z, 0) << "no heights without the with-elevation flag";
  const auto leftFaces = r.Faces(outer);
  ASSERT_FALSE(leftFaces.empty());
  EXPECT_NEAR(leftFaces[0]->points[0].x + origin[0], -2, 1e-3) << "side 2 lies to the left";

  surface->DrawZones(r.model, 1, 1, 5.0, 255);
  const auto raised = r.Faces(outer);
  ASSERT_EQ(raised.size(), 3u) << "drawing again replaces the ribbons";
  EXPECT_NEAR(raised[0]->points[0].z + origin[2], 100 - 0.5, 1e-3) << "the outer edge drops 0.5 below the design";
  EXPECT_NEAR(raised[0]->points[1].z + origin[2], 100, 1e-3) << "the inner edge on the centre line";

  surface->FlushZoneGraphics(r.model);
  EXPECT_TRUE(r.Faces(outer).empty());

  r.scene.OpenByKey(r.model.GetModelKey());
  r.scene.OpenSubsegment("section");
  surface->DrawSections(r.model, 6, 2, 1, false);
  const auto items = r.scene.Contents(r.scene.Current(), scene::Filter::Parse("polylines"));
  r.scene.Close();
  r.scene.Close();
  ASSERT_EQ(items.size(), 2u) << "one profile for each zone group";
  const scene::Item* rightProfile = r.scene.ItemOf(items[0]);
  ASSERT_EQ(rightProfile->points.size(), 4u) << "the centre line and three zone edges";
  EXPECT_NEAR(rightProfile->points.back().x, 5, 1e-6);
  const scene::Item* leftProfile = r.scene.ItemOf(items[1]);
  ASSERT_EQ(leftProfile->points.size(), 2u);
  EXPECT_NEAR(leftProfile->points[1].x, -2, 1e-6);
  EXPECT_NEAR(leftProfile->points[1].y, -1, 1e-6) << "the drop of 0.5, twice exaggerated";
}

TEST(GradeModel, ARibbonAlongAChainFollowsItsArcByItsLength) {
  Ribbons r;
  ASSERT_NE(r.grade, nullptr);
  GradeSurfaceQV* surface = r.grade->GetGradeSurfaces()->Lookup("Grade surface 2");
  ASSERT_NE(surface, nullptr);
  surface->DrawZones(r.model, 0, 1, 5.0, 255);
  const Zone& zone = *surface->GetZoneGroups()->GetAt(0)->getZoneByPriority(nullptr);
  const auto faces = r.Faces(zone);
  // A, B: one face; the arc B-C-D of 31.4 in steps of 5: seven faces; D-E: one face.
  ASSERT_EQ(faces.size(), 9u);
  const auto origin = r.model.Origin();
  const auto& last = faces.back()->points;
  // Station 181 lies 181 - (100 + 10 pi) along D-E, southwards from D.
  EXPECT_NEAR(last[2].y + origin[1], 100 - (181 - (100 + 10 * M_PI)), 1e-3) << "the arc counted by its length";
  EXPECT_NEAR(last[2].x + origin[0], 20, 1e-3);
}
