#pragma once

/// The arithmetic of the template tool and the zone editor: grades and vertical offsets of zones, new zones
/// and their priorities, copying one side of a template to the other, and the shape of the template's
/// cross-section preview. Widths and offsets are in the project's unit, grades in percent; side 2 lies at
/// negative offsets.

#include "landxml/grade_model.h"

#include <optional>

namespace roads {

/// offset / width x 100: the grade of a zone whose outer edge lies `offset` above its inner edge; 0 for a
/// width of 0.
[[nodiscard]] double GradeFromOffset(double width, double offset);
/// width x grade x 0.01.
[[nodiscard]] double OffsetFromGrade(double width, double grade);

/// The zone groups a template tool works on: the last group of each side.
struct TemplateSides {
  lx::ZonesQV* side2 = nullptr;
  lx::ZonesQV* side1 = nullptr;
};
[[nodiscard]] TemplateSides FindTemplateSides(lx::GradeSurfaceQV& surface);

/// The priority of a zone added to the group: the highest plus 1000, 1000 in an empty group.
[[nodiscard]] int NextZonePriority(const lx::ZonesQV& group);
/// Appends a new zone over the station range, named `name`, 0 wide at grade 0, with the next priority.
lx::Zone* AddZone(lx::ZonesQV& group, const QString& name, double staStart, double staEnd);
/// Makes the target's zones copies of the source's, in the source's list order.
void CopyZones(const lx::ZonesQV& source, lx::ZonesQV& target);
/// The zones of the group in ascending priority.
[[nodiscard]] std::vector<lx::Zone*> ZonesByPriority(const lx::ZonesQV& group);

/// A zone's start values as the template grid shows them: the width, the grade and the vertical offset
/// (one given, the other derived), and the vertical type (1 grade, 2 offset, other values show both 0).
struct ZoneRow {
  double width = 0;
  double grade = 0;
  double offset = 0;
  int type = lx::kVertGrade;
};
/// By the start values, or at the station with `atStation`.
[[nodiscard]] ZoneRow ZoneRowAt(const lx::Zone& zone, double station, bool atStation);

/// Sets the start and end width together; false, changing nothing, for a width that is not above 0.
bool SetZoneWidth(lx::Zone& zone, double width);
/// Sets the start and end vertical value together: a grade of a type-1 zone, an offset of a type-2 one.
void SetZoneVertValue(lx::Zone& zone, double value);
/// Turns the zone's vertical value into the other kind by its start width, start and end together.
void SetZoneVertType(lx::Zone& zone, int type);

/// A slope change of a zone as the zone editor shows it: the start values by the zone's width at the
/// entry's start station, the end values by its width at the end station, each converted from its own
/// type. `rowType` is the start type, which chooses the row's form.
struct SlopeRow {
  int rowType = lx::kVertGrade;
  double startGrade = 0;
  double startOffset = 0;
  double endGrade = 0;
  double endOffset = 0;
};
[[nodiscard]] SlopeRow SlopeRowOf(const lx::Zone& zone, const lx::ZoneSlope& slope);
/// Turns the entry's values into the other kind: each end from its own type by the zone's width there.
void SetSlopeType(const lx::Zone& zone, lx::ZoneSlope& slope, int type);
/// A grade or an offset typed at the start or the end of a slope change, stored in that end's own type.
void SetSlopeStartValue(const lx::Zone& zone, lx::ZoneSlope& slope, double value, bool isGrade);
void SetSlopeEndValue(const lx::Zone& zone, lx::ZoneSlope& slope, double value, bool isGrade);

/// What the template's cross-section preview spans: offsets across and vertical offsets, completed where no
/// zone gave them.
struct TemplateView {
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
};
/// The extents of `surface.ComputeExtents` made usable: a missing least offset is the negated greatest
/// (-50 without either), a missing greatest offset the least plus twice its size, a missing least vertical
/// offset -20, a missing greatest one makes the range -2 to 2, and equal ones are moved 1 apart.
[[nodiscard]] TemplateView CompleteTemplateExtents(const lx::GradeSurfaceQV& surface);
/// The camera box of the preview: the offsets, and the vertical range widened by a tenth of it each way.
[[nodiscard]] TemplateView PreviewCameraBox(const TemplateView& extents);

/// The design elevation at an offset across the template at a station: the alignment's profile elevation
/// plus the vertical offset there, between the zones' edges (`GradeSurfaceQV::BuildCrossSection` for
/// display, leaving the document as it was). Nothing without the alignment, its profile or a zone reaching
/// the offset.
[[nodiscard]] std::optional<double> TemplateElevationAt(lx::GradeSurfaceQV& surface, double station, double offset);

}  // namespace roads
