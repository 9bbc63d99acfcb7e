#include "roads/template_edit.h"

#include "landxml/document.h"
#include "landxml/reader.h"

#include "editor_road.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

struct Template {
  LXDocQV document;
  GradeSurfaceQV* surface = nullptr;
  roads::TemplateSides sides;
  Template() {
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kEditorRoad), document));
    surface = document.GetGradeModels()->GetHead()->GetGradeSurfaces()->Lookup("Grade surface 1");
    if (surface) sides = roads::FindTemplateSides(*surface);
  }
};

}  // namespace

TEST(TemplateEdit, AZoneCopiedToTheOtherSideGivesTheEdgesDesignElevation) {
  Template t;
  ASSERT_NE(t.surface, nullptr);
  ASSERT_NE(t.sides.side1, nullptr);
  ASSERT_NE(t.sides.side2, nullptr);
  Zone* zone = roads::AddZone(*t.sides.side1, "Lane 1", 0, 300);
  EXPECT_EQ(zone->getPriority(), 1000);
  EXPECT_TRUE(roads::SetZoneWidth(*zone, 4));
  roads::SetZoneVertValue(*zone, -2);
  roads::SetZoneVertType(*zone, kVertOffset);
  EXPECT_NEAR(zone->getStartVertValue(), -0.08, 1e-12);
  EXPECT_NEAR(zone->getEndVertValue(), -0.08, 1e-12);
  EXPECT_NEAR(roads::ZoneRowAt(*zone, 0, false).grade, -2, 1e-12) << "the grade still shows -2 percent";

  roads::CopyZones(*t.sides.side1, *t.sides.side2);
  ASSERT_EQ(t.sides.side2->zone().GetCount(), 1);
  EXPECT_EQ(t.sides.side2->zone().GetHead()->getName(), "Lane 1");

  const std::size_t sections = t.document.FindAlignment("Road")->GetCrossSects()->GetSections().GetCount();
  for (double offset : {4.0, -4.0}) {
    const auto edge = roads::TemplateElevationAt(*t.surface, 150, offset);
    ASSERT_TRUE(edge) << offset;
    EXPECT_NEAR(*edge, 102.545, 1e-9) << offset;
  }
  const auto centre = roads::TemplateElevationAt(*t.surface, 150, 0);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(*centre, 102.625, 1e-9);
  EXPECT_NEAR(*roads::TemplateElevationAt(*t.surface, 150, 2), 102.585, 1e-9) << "halfway across the lane";
  EXPECT_FALSE(roads::TemplateElevationAt(*t.surface, 150, 5)) << "beyond the edge";
  EXPECT_EQ(t.document.FindAlignment("Road")->GetCrossSects()->GetSections().GetCount(), sections)
      << "the display build leaves the document as it was";

  roads::SetZoneVertType(*zone, kVertGrade);
  EXPECT_NEAR(zone->getStartVertValue(), -2, 1e-12) << "and back to a grade";
}

TEST(TemplateEdit, APreviewBuildKeepsTheSectionAlreadyAtThatStation) {
  Template t;
  ASSERT_NE(t.surface, nullptr);
  Zone* zone = roads::AddZone(*t.sides.side1, "Lane 1", 0, 300);
  roads::SetZoneWidth(*zone, 3);
  CrossSectSurfQV* kept = t.surface->BuildCrossSection(100, 1, nullptr);
  ASSERT_NE(kept, nullptr);
  CrossSectQV* section = t.document.FindAlignment("Road")->FindCrossSect(100);
  ASSERT_NE(section, nullptr);
  const int lines = section->GetSurfaces()->GetCount();
  for (int drawing = 0; drawing < 3; ++drawing) EXPECT_TRUE(roads::TemplateElevationAt(*t.surface, 100, 3));
  EXPECT_EQ(section->GetSurfaces()->GetCount(), lines) << "each drawing used to append a line to the section";
}

TEST(TemplateEdit, PrioritiesWidthsAndGradeOffsetConversion) {
  Template t;
  ASSERT_NE(t.surface, nullptr);
  ZonesQV& side = *t.sides.side1;
  Zone* first = roads::AddZone(side, "a", 0, 300);
  first->setPriority(2500);
  EXPECT_EQ(roads::AddZone(side, "b", 0, 300)->getPriority(), 3500);

  EXPECT_FALSE(roads::SetZoneWidth(*first, 0)) << "a width of zero or less is not stored";
  EXPECT_FALSE(roads::SetZoneWidth(*first, -1));
  EXPECT_EQ(first->getStartWidth(), 0);
  EXPECT_EQ(roads::GradeFromOffset(0, 0.5), 0) << "no grade over no width";
  EXPECT_NEAR(roads::GradeFromOffset(4, -0.08), -2, 1e-12);

  first->setStartVertType(7);
  const roads::ZoneRow odd = roads::ZoneRowAt(*first, 0, false);
  EXPECT_EQ(odd.grade, 0) << "a type neither 1 nor 2 shows both values 0";
  EXPECT_EQ(odd.offset, 0);

  // The zone editor's slope change with its end in the other kind: each end is shown and converted by its
  // own type.
  roads::SetZoneWidth(*first, 3.5);
  first->setStartVertType(kVertGrade);
  auto slope = std::make_unique<ZoneSlope>(first);
  slope->setStaStart(0);
  slope->setStaEnd(100);
  slope->setStartVertType(kVertGrade);
  slope->setStartVertValue(2);
  slope->setEndVertType(kVertOffset);
  slope->setEndVertValue(0.07);
  ZoneSlope& entry = *first->zoneslope.AddTail(std::move(slope));
  roads::SlopeRow row = roads::SlopeRowOf(*first, entry);
  EXPECT_EQ(row.rowType, kVertGrade);
  EXPECT_NEAR(row.startOffset, 0.07, 1e-12);
  EXPECT_NEAR(row.endGrade, 2, 1e-12) << "the end's offset is not taken for a grade";
  EXPECT_NEAR(row.endOffset, 0.07, 1e-12);

  roads::SetSlopeEndValue(*first, entry, 4, true);
  EXPECT_NEAR(entry.getEndVertValue(), 0.14, 1e-12) << "a typed grade is stored as the end's offset";
  roads::SetSlopeType(*first, entry, kVertOffset);
  EXPECT_NEAR(entry.getStartVertValue(), 0.07, 1e-12);
  EXPECT_NEAR(entry.getEndVertValue(), 0.14, 1e-12) << "an end already an offset stays as it is";
  roads::SetSlopeType(*first, entry, kVertGrade);
  EXPECT_NEAR(entry.getStartVertValue(), 2, 1e-12);
  EXPECT_NEAR(entry.getEndVertValue(), 4, 1e-12);
}

TEST(TemplateEdit, ThePreviewSpansWhatTheZonesLeaveOpen) {
  Template t;
  ASSERT_NE(t.surface, nullptr);
  t.surface->ComputeExtents(0, 0);
  roads::TemplateView empty = roads::CompleteTemplateExtents(*t.surface);
  EXPECT_EQ(empty.minX, -50);
  EXPECT_EQ(empty.maxX, 50);
  roads::TemplateView box = roads::PreviewCameraBox(empty);
  EXPECT_NEAR(box.minY, -2.4, 1e-12);
  EXPECT_NEAR(box.maxY, 2.4, 1e-12);

  Zone* flat = roads::AddZone(*t.sides.side1, "flat", 0, 300);
  roads::SetZoneWidth(*flat, 12);
  t.surface->ComputeExtents(0, 0);
  const roads::TemplateView one = roads::CompleteTemplateExtents(*t.surface);
  EXPECT_EQ(one.minX, -12);
  EXPECT_EQ(one.maxX, 12);
  EXPECT_EQ(one.minY, -1) << "a flat template is widened to -1 to 1";
  EXPECT_EQ(one.maxY, 1);
  box = roads::PreviewCameraBox(one);
  EXPECT_NEAR(box.maxY, 1.2, 1e-12);
}
