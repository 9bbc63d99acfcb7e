#include "roads/template_edit.h"

#include "landxml/cross_sections.h"
#include "platform/base/undefined.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace roads {

namespace {

/// Ends of the extents that no zone set: `ComputeExtents` starts minima at +99999999 and maxima at -99999999.
constexpr double kNoMinimum = 99999998.0;
constexpr double kNoMaximum = -99999989.0;

int StartType(const lx::Zone& zone) { return zone.hasValue_StartVertType() ? zone.getStartVertType() : lx::kVertGrade; }

int SlopeStartType(const lx::ZoneSlope& slope) {
  return slope.hasValue_StartVertType() ? slope.getStartVertType() : lx::kVertGrade;
}

int SlopeEndType(const lx::ZoneSlope& slope) {
  return slope.hasValue_EndVertType() ? slope.getEndVertType() : SlopeStartType(slope);
}

/// The value of one end in the other kind, by the zone's width there.
double Converted(double width, double value, int fromType, int toType) {
  if (fromType == toType) return value;
  if (fromType == lx::kVertGrade && toType == lx::kVertOffset) return OffsetFromGrade(width, value);
  if (fromType == lx::kVertOffset && toType == lx::kVertGrade) return GradeFromOffset(width, value);
  return value;
}

}  // namespace

double GradeFromOffset(double width, double offset) { return width == 0 ? 0.0 : offset / width * 100.0; }

double OffsetFromGrade(double width, double grade) { return width * grade * 0.01; }

TemplateSides FindTemplateSides(lx::GradeSurfaceQV& surface) {
  TemplateSides sides;
  for (const auto& group : *surface.GetZoneGroups()) {
    if (!group) continue;
    if (group->getSide() == 2)
      sides.side2 = group.get();
    else if (group->getSide() == 1)
      sides.side1 = group.get();
  }
  return sides;
}

int NextZonePriority(const lx::ZonesQV& group) {
  if (group.zone().IsEmpty()) return 1000;
  int highest = group.zone().GetHead()->getPriority();
  for (const auto& zone : group.zone()) highest = std::max(highest, zone->getPriority());
  return highest + 1000;
}

lx::Zone* AddZone(lx::ZonesQV& group, const QString& name, double staStart, double staEnd) {
  auto zone = std::make_unique<lx::Zone>(&group);
  zone->setName(name);
  zone->setStaStart(staStart);
  zone->setStaEnd(staEnd);
  zone->setStartWidth(0);
  zone->setEndWidth(0);
  zone->setStartVertType(lx::kVertGrade);
  zone->setEndVertType(lx::kVertGrade);
  zone->setStartVertValue(0);
  zone->setEndVertValue(0);
  zone->setPriority(NextZonePriority(group));
  return group.zone().AddTail(std::move(zone));
}

void CopyZones(const lx::ZonesQV& source, lx::ZonesQV& target) {
  if (&source == &target) return;
  target.zone().RemoveAll();
  for (const auto& zone : source.zone()) {
    auto copy = std::make_unique<lx::Zone>(&target);
    copy->Copy(*zone);
    // The copy gets segments of its own when it is drawn.
    copy->setSegmentKey(0);
    target.zone().AddTail(std::move(copy));
  }
}

std::vector<lx::Zone*> ZonesByPriority(const lx::ZonesQV& group) {
  std::vector<lx::Zone*> zones;
  for (lx::Zone* z = group.getZoneByPriority(nullptr); z; z = group.getZoneByPriority(z)) zones.push_back(z);
  return zones;
}

ZoneRow ZoneRowAt(const lx::Zone& zone, double station, bool atStation) {
  ZoneRow row;
  double value = 0;
  if (atStation) {
    row.width = zone.getWidthAtSta(station);
    value = zone.getVertValueAtSta(station, &row.type);
  } else {
    row.width = zone.getStartWidth();
    value = zone.getStartVertValue();
    row.type = StartType(zone);
  }
  if (row.type == lx::kVertGrade) {
    row.grade = value;
    row.offset = OffsetFromGrade(row.width, value);
  } else if (row.type == lx::kVertOffset) {
    row.offset = value;
    row.grade = GradeFromOffset(row.width, value);
  }
  return row;
}

bool SetZoneWidth(lx::Zone& zone, double width) {
  if (!(width > 0) || !std::isfinite(width)) return false;
  zone.setStartWidth(width);
  zone.setEndWidth(width);
  return true;
}

void SetZoneVertValue(lx::Zone& zone, double value) {
  zone.setStartVertValue(value);
  zone.setEndVertValue(value);
}

void SetZoneVertType(lx::Zone& zone, int type) {
  const int from = StartType(zone);
  if (from != type) {
    const double value = Converted(zone.getStartWidth(), zone.getStartVertValue(), from, type);
    SetZoneVertValue(zone, value);
  }
  zone.setStartVertType(type);
  zone.setEndVertType(type);
}

SlopeRow SlopeRowOf(const lx::Zone& zone, const lx::ZoneSlope& slope) {
  SlopeRow row;
  row.rowType = SlopeStartType(slope);
  if (row.rowType != lx::kVertGrade && row.rowType != lx::kVertOffset) return row;
  const double startWidth = zone.getWidthAtSta(slope.getStaStart());
  const double endWidth = zone.getWidthAtSta(slope.getStaEnd());
  const double startValue = slope.getStartVertValue(), endValue = slope.getEndVertValue();
  row.startGrade = Converted(startWidth, startValue, row.rowType, lx::kVertGrade);
  row.startOffset = Converted(startWidth, startValue, row.rowType, lx::kVertOffset);
  const int endType = SlopeEndType(slope);
  if (endType == lx::kVertGrade || endType == lx::kVertOffset) {
    row.endGrade = Converted(endWidth, endValue, endType, lx::kVertGrade);
    row.endOffset = Converted(endWidth, endValue, endType, lx::kVertOffset);
  }
  return row;
}

void SetSlopeType(const lx::Zone& zone, lx::ZoneSlope& slope, int type) {
  const int startType = SlopeStartType(slope), endType = SlopeEndType(slope);
  slope.setStartVertValue(
      Converted(zone.getWidthAtSta(slope.getStaStart()), slope.getStartVertValue(), startType, type));
  slope.setEndVertValue(Converted(zone.getWidthAtSta(slope.getStaEnd()), slope.getEndVertValue(), endType, type));
  slope.setStartVertType(type);
  slope.setEndVertType(type);
}

void SetSlopeStartValue(const lx::Zone& zone, lx::ZoneSlope& slope, double value, bool isGrade) {
  const int from = isGrade ? lx::kVertGrade : lx::kVertOffset;
  slope.setStartVertValue(Converted(zone.getWidthAtSta(slope.getStaStart()), value, from, SlopeStartType(slope)));
}

void SetSlopeEndValue(const lx::Zone& zone, lx::ZoneSlope& slope, double value, bool isGrade) {
  const int from = isGrade ? lx::kVertGrade : lx::kVertOffset;
  slope.setEndVertValue(Converted(zone.getWidthAtSta(slope.getStaEnd()), value, from, SlopeEndType(slope)));
}

TemplateView CompleteTemplateExtents(const lx::GradeSurfaceQV& surface) {
  TemplateView v{surface.leastOffset, surface.greatestOffset, surface.leastVertOffset, surface.greatestVertOffset};
  if (v.minX > kNoMinimum) v.minX = v.maxX < kNoMaximum ? -50.0 : -v.maxX;
  if (v.maxX < kNoMaximum) v.maxX = v.minX + 2 * std::abs(v.minX);
  if (v.minY > kNoMinimum) v.minY = -20.0;
  if (v.maxY < kNoMaximum) {
    v.maxY = 2.0;
    v.minY = -2.0;
  }
  if (v.maxY == v.minY) {
    v.maxY += 1.0;
    v.minY -= 1.0;
  }
  return v;
}

TemplateView PreviewCameraBox(const TemplateView& extents) {
  TemplateView box = extents;
  const double margin = 0.1 * std::abs(extents.maxY - extents.minY);
  if (box.minX >= box.maxX) box.maxX = box.minX + 2 * std::abs(box.minX);
  if (box.minY >= box.maxY) box.maxY = box.minY + 2 * std::abs(box.minY);
  box.minY -= margin;
  box.maxY += margin;
  return box;
}

std::optional<double> TemplateElevationAt(lx::GradeSurfaceQV& surface, double station, double offset) {
  std::unique_ptr<lx::CrossSectQV> section;
  lx::CrossSectSurfQV* line = surface.BuildCrossSection(station, 0, &section);
  if (!line || line->lists.IsEmpty()) return std::nullopt;
  const auto& points = line->lists.GetHead()->points;
  constexpr double kTolerance = 1e-9;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (std::abs(points[i].first - offset) <= kTolerance) return points[i].second;
    if (i + 1 < points.size() && points[i].first < offset && offset < points[i + 1].first) {
      const double t = (offset - points[i].first) / (points[i + 1].first - points[i].first);
      return points[i].second + t * (points[i + 1].second - points[i].second);
    }
  }
  return std::nullopt;
}

}  // namespace roads
