#include "landxml/grade_model.h"

#include "landxml/document.h"
#include "landxml/enumerations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx {

namespace {

constexpr const char* kVertTypes[] = {"slope", "elevation"};

}  // namespace

const Enumeration EnumZoneVertType{"zoneVertType", kVertTypes};

namespace {

constexpr AttributeSpec kZoneWidthAttributes[] = {
    {"staStart", AttributeType::Double},
    {"staEnd", AttributeType::Double},
    {"startWidth", AttributeType::Double},
    {"endWidth", AttributeType::Double},
};
constexpr AttributeSpec kZoneSlopeAttributes[] = {
    {"staStart", AttributeType::Double},       {"staEnd", AttributeType::Double},
    {"startVertValue", AttributeType::Double}, {"startVertType", AttributeType::Enumeration, &EnumZoneVertType},
    {"endVertValue", AttributeType::Double},   {"endVertType", AttributeType::Enumeration, &EnumZoneVertType},
};
constexpr AttributeSpec kZoneCutFillAttributes[] = {
    {"staStart", AttributeType::Double},
    {"staEnd", AttributeType::Double},
    {"cutSlope", AttributeType::Double},
    {"fillSlope", AttributeType::Double},
};
constexpr AttributeSpec kZoneAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"priority", AttributeType::Integer},
    {"category", AttributeType::Text},
    {"staStart", AttributeType::Double},
    {"staEnd", AttributeType::Double},
    {"startWidth", AttributeType::Double},
    {"startVertValue", AttributeType::Double},
    {"startVertType", AttributeType::Enumeration, &EnumZoneVertType},
    {"endWidth", AttributeType::Double},
    {"endVertValue", AttributeType::Double},
    {"endVertType", AttributeType::Enumeration, &EnumZoneVertType},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kZonesAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"side", AttributeType::Enumeration, &EnumSideofRoadType},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kGradeSurfaceAttributes[] = {
    {"alignmentRef", AttributeType::Text},
    {"stationAlignmentRef", AttributeType::Text},
    {"surfaceType", AttributeType::Text},
    {"surfaceRef", AttributeType::Text},
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kGradeModelAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};

/// Linear between two values over a station range; the start value before it, the end value beyond it.
double Between(double station, double from, double to, double startValue, double endValue) {
  if (!(to > from)) return station < to ? startValue : endValue;
  const double t = std::clamp((station - from) / (to - from), 0.0, 1.0);
  return startValue + t * (endValue - startValue);
}

template <typename T>
T* Holding(const OwnedList<T>& changes, double station) {
  for (const auto& change : changes)
    if (change->hasValue_StaStart() && change->hasValue_StaEnd() && change->getStaStart() <= station &&
        station <= change->getStaEnd())
      return change.get();
  return nullptr;
}

template <typename T>
void CopyList(OwnedList<T>& to, const OwnedList<T>& from, Object* parent) {
  to.RemoveAll();
  for (const auto& item : from) {
    auto copy = std::make_unique<T>(parent);
    copy->CopyAttributes(*item);
    to.AddTail(std::move(copy));
  }
}

}  // namespace

const AttributeTable ZoneWidth::kTable{nullptr, kZoneWidthAttributes};
const AttributeTable ZoneSlope::kTable{nullptr, kZoneSlopeAttributes};
const AttributeTable ZoneCutFill::kTable{nullptr, kZoneCutFillAttributes};
const AttributeTable Zone::kTable{nullptr, kZoneAttributes};
const AttributeTable ZonesQV::kTable{nullptr, kZonesAttributes};
const AttributeTable GradeSurfaceQV::kTable{nullptr, kGradeSurfaceAttributes};
const AttributeTable GradeModelQV::kTable{nullptr, kGradeModelAttributes};

void ZoneWidth::toXml(FStream& out) const {
  WriteStartTag(out, "ZoneWidth");
  WriteEndTag(out, "ZoneWidth");
}
void ZoneSlope::toXml(FStream& out) const {
  WriteStartTag(out, "ZoneSlope");
  WriteEndTag(out, "ZoneSlope");
}
void ZoneCutFill::toXml(FStream& out) const {
  WriteStartTag(out, "ZoneCutFill");
  WriteEndTag(out, "ZoneCutFill");
}

// ---------------------------------------------------------------------------------------------------------
// Zone

bool Zone::AppliesAt(double station) const {
  const double from = hasValue_StaStart() ? getStaStart() : -1e300;
  const double to = hasValue_StaEnd() ? getStaEnd() : 1e300;
  return from <= station && station <= to;
}

double Zone::getWidthAtSta(double station) const {
  if (const ZoneWidth* change = Holding(zonewidth, station))
    return Between(station, change->getStaStart(), change->getStaEnd(), change->getStartWidth(), change->getEndWidth());
  return Between(station, getStaStart(), getStaEnd(), getStartWidth(), getEndWidth());
}

double Zone::getVertValueAtSta(double station, int* type) const {
  double from = getStaStart(), to = getStaEnd(), startValue = getStartVertValue(), endValue = getEndVertValue();
  int startType = hasValue_StartVertType() ? getStartVertType() : kVertGrade;
  int endType = hasValue_EndVertType() ? getEndVertType() : startType;
  if (const ZoneSlope* change = Holding(zoneslope, station)) {
    from = change->getStaStart();
    to = change->getStaEnd();
    startValue = change->getStartVertValue();
    endValue = change->getEndVertValue();
    startType = change->hasValue_StartVertType() ? change->getStartVertType() : kVertGrade;
    endType = change->hasValue_EndVertType() ? change->getEndVertType() : startType;
  }
  if (startType == endType) {
    if (type) *type = startType;
    return Between(station, from, to, startValue, endValue);
  }
  // Values of two kinds don't mix: the start's holds for the first half of the range, the end's after it.
  const bool first = station < (from + to) / 2;
  if (type) *type = first ? startType : endType;
  return first ? startValue : endValue;
}

bool Zone::getCutFillAtSta(double station, double* cut, double* fill) const {
  const ZoneCutFill* change = Holding(zonecutfill, station);
  if (!change) return false;
  if (cut) *cut = change->getCutSlope();
  if (fill) *fill = change->getFillSlope();
  return true;
}

double Zone::Width(double station, int atStation) const { return atStation ? getWidthAtSta(station) : getStartWidth(); }

double Zone::VerticalChange(double station, int atStation) const {
  int type = hasValue_StartVertType() ? getStartVertType() : kVertGrade;
  double value = getStartVertValue();
  if (atStation) value = getVertValueAtSta(station, &type);
  if (type == kVertGrade) return Width(station, atStation) * value * 0.01;
  if (type == kVertOffset) return value;
  return 0.0;
}

void Zone::Copy(const Zone& source) {
  CopyAttributes(source);
  setSegmentKey(source.segmentKey());
  colourIndex = source.colourIndex;
  CopyList(zonewidth, source.zonewidth, this);
  CopyList(zoneslope, source.zoneslope, this);
  CopyList(zonecutfill, source.zonecutfill, this);
  kept = source.kept;
}

void Zone::toXml(FStream& out) const {
  WriteStartTag(out, "Zone");
  out.write("\n");
  for (const auto& change : zonewidth) change->toXml(out);
  for (const auto& change : zoneslope) change->toXml(out);
  for (const auto& change : zonecutfill) change->toXml(out);
  WriteFeatures(out, kept);
  WriteEndTag(out, "Zone");
}

// ---------------------------------------------------------------------------------------------------------
// ZonesQV

Zone* ZonesQV::getZoneByPriority(const Zone* after) const {
  std::vector<Zone*> ordered;
  ordered.reserve(static_cast<std::size_t>(zones_.GetCount()));
  for (const auto& zone : zones_) ordered.push_back(zone.get());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Zone* a, const Zone* b) { return a->getPriority() < b->getPriority(); });
  if (!after) return ordered.empty() ? nullptr : ordered.front();
  const auto found = std::find(ordered.begin(), ordered.end(), after);
  if (found == ordered.end() || std::next(found) == ordered.end()) return nullptr;
  return *std::next(found);
}

double ZonesQV::getZoneOffset(const Zone* zone, double station, int atStation) const {
  double offset = 0;
  for (const Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) {
    if (z->AppliesAt(station)) offset += z->Width(station, atStation);
    if (z == zone) break;
  }
  return offset;
}

double ZonesQV::getZoneVertOffset(const Zone* zone, double station, double* inner, int atStation) const {
  double offset = 0;
  for (const Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) {
    if (z == zone && inner) *inner = offset;
    if (z->AppliesAt(station)) offset += z->VerticalChange(station, atStation);
    if (z == zone) break;
  }
  return offset;
}

void ZonesQV::SetZoneColours() {
  int index = getSide() == 2 ? 23 : 33;
  for (Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) z->colourIndex = index++;
}

int ZonesQV::PointAt(const AlignmentQV& alignment, double station, double offset, Pnt& out) const {
  crds_initPnt(out);
  const CoordGeomQV* geometry = alignment.FirstCoordGeom();
  const double distance = alignment.StationToDistance(station);
  if (!geometry || IsUndefined(distance) || distance < 0 || distance > geometry->getLength() + 0.001) return 0;
  double elevation = 0;
  if (const ProfAlignQV* vertical = alignment.roadProfile) {
    if (!vertical->GetElevationAt(&elevation, distance)) {
      // Off the vertical alignment: its first element's elevation before it, its last one's beyond it.
      const auto& list = vertical->PVIElements();
      elevation = 0;
      if (!list.IsEmpty()) {
        const PVI* end =
            distance < vertical->StationToDistance(list.GetHead()->getStation()) ? list.GetHead() : list.GetTail();
        if (IsDefined(end->getElevation())) elevation = end->getElevation();
      }
    }
  }
  if (!alignment.PointAtStation(out, station, offset, 0)) return 0;
  out.elevation = elevation;
  return 1;
}

void ZonesQV::ApplyToCrossSection(const AlignmentQV& alignment, double station, CrossSectSurfQV& surface) const {
  const double sign = getSide() == 2 ? -1.0 : 1.0;
  if (surface.lists.IsEmpty()) surface.lists.AddTail(std::make_unique<PntList2D>(&surface));
  PntList2D& list = *surface.lists.GetHead();
  bool atCentre = false;
  const Zone* last = nullptr;
  for (const Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) {
    last = z;
    const double offset = getZoneOffset(z, station, 1);
    const double vertical = getZoneVertOffset(z, station, nullptr, 1);
    if (std::abs(offset) < 0.001) atCentre = true;
    Pnt point;
    if (PointAt(alignment, station, offset * sign, point))
      list.points.emplace_back(offset * sign, point.elevation + vertical);
  }
  if (getSide() == 2 && !atCentre) {
    Pnt point;
    if (PointAt(alignment, station, 0.0, point)) list.points.emplace_back(0.0, point.elevation);
  }
  double cut = 0, fill = 0;
  if (last && last->getCutFillAtSta(station, &cut, &fill)) {
    surface.cutSlope = cut;
    surface.fillSlope = fill;
  }
}

void ZonesQV::Copy(const ZonesQV& source) {
  CopyAttributes(source);
  zones_.RemoveAll();
  for (const auto& zone : source.zones_) {
    auto copy = std::make_unique<Zone>(this);
    copy->Copy(*zone);
    zones_.AddTail(std::move(copy));
  }
  kept = source.kept;
}

void ZonesQV::toXml(FStream& out) const {
  WriteStartTag(out, "Zones");
  out.write("\n");
  for (const auto& zone : zones_) zone->toXml(out);
  WriteFeatures(out, kept);
  WriteEndTag(out, "Zones");
}

// ---------------------------------------------------------------------------------------------------------
// GradeSurfaceQV

GradeSurfaceQV::GradeSurfaceQV(Object* parent) : Object(parent, ElementKind::GradeSurface), groups_(this) {}

GradeSurfaceQV::~GradeSurfaceQV() = default;

void GradeSurfaceQV::setStart(std::unique_ptr<Start> start) {
  start_ = std::move(start);
  if (start_) start_->setParent(this);
}

AlignmentQV* GradeSurfaceQV::Alignment() const {
  if (!hasValue_AlignmentRef()) return nullptr;
  for (const Object* up = parent(); up; up = up->parent())
    if (const auto* document = dynamic_cast<const LXDocQV*>(up)) return document->FindAlignment(getAlignmentRef());
  return nullptr;
}

void GradeSurfaceQV::ComputeExtents(double station, int atStation) {
  leastOffset = leastVertOffset = 99999999.0;
  greatestOffset = greatestVertOffset = -99999999.0;
  for (const auto& group : groups_)
    for (const Zone* z = group->getZoneByPriority(nullptr); z; z = group->getZoneByPriority(z)) {
      const double vertical = group->getZoneVertOffset(z, station, nullptr, atStation);
      leastVertOffset = std::min(leastVertOffset, vertical);
      greatestVertOffset = std::max(greatestVertOffset, vertical);
      const double offset = group->getZoneOffset(z, station, atStation);
      if (group->getSide() == 2)
        leastOffset = std::min(leastOffset, -offset);
      else
        greatestOffset = std::max(greatestOffset, offset);
    }
}

CrossSectSurfQV* GradeSurfaceQV::BuildCrossSection(double station, int add, std::unique_ptr<CrossSectQV>* made) {
  AlignmentQV* alignment = Alignment();
  if (!alignment) return nullptr;
  ActiveProfAlign(*alignment);
  CrossSectsQV& sections = *alignment->GetCrossSects();
  // Built for the caller, the section is always a new one: a section of the document at that station is
  // left as it is.
  CrossSectQV* section = add ? sections.FindAtStation(station) : nullptr;
  if (!section) {
    if (!add && !made) return nullptr;
    auto created = std::make_unique<CrossSectQV>(&sections);
    created->setSta(station);
    if (add) {
      section = sections.GetSections().AddTail(std::move(created));
    } else {
      section = created.get();
      *made = std::move(created);
    }
  }
  CrossSectSurfQV* surface = section->GetSurfaces()->AddTail(std::make_unique<CrossSectSurfQV>(section));
  surface->lists.AddTail(std::make_unique<PntList2D>(surface));
  for (int side : {2, 1})
    for (const auto& group : groups_)
      if (group->getSide() == side) {
        group->ApplyToCrossSection(*alignment, station, *surface);
        break;
      }
  auto& points = surface->lists.GetHead()->points;
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  surface->fromZones = 1;
  return surface;
}

void GradeSurfaceQV::Copy(const GradeSurfaceQV& source) {
  setSegmentKey(source.segmentKey());
  CopyAttributes(source);
  if (source.start_) {
    if (!start_) setStart(std::make_unique<Start>(this));
    start_->Copy(*source.start_);
  } else {
    start_.reset();
  }
  groups_.RemoveAll();
  for (const auto& group : source.groups_) {
    auto copy = std::make_unique<ZonesQV>(this);
    copy->Copy(*group);
    groups_.AddTail(std::move(copy));
  }
}

void GradeSurfaceQV::toXml(FStream& out) const {
  WriteStartTag(out, "GradeSurface");
  out.write("\n");
  if (start_) start_->toXml(out);
  groups_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "GradeSurface");
}

void GradeModelQV::toXml(FStream& out) const {
  WriteStartTag(out, "GradeModel");
  out.write("\n");
  surfaces_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "GradeModel");
}

ProfAlignQV* ActiveProfAlign(AlignmentQV& alignment) {
  if (alignment.roadProfile) return alignment.roadProfile;
  for (const auto& profile : *alignment.GetProfiles())
    for (const auto& vertical : *profile.value->GetProfAligns()) {
      alignment.roadProfile = vertical.value.get();
      return alignment.roadProfile;
    }
  return nullptr;
}

}  // namespace lx
