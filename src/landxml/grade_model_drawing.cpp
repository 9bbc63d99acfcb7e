// Grade surfaces on the map: each zone a ribbon of faces along the alignment, and the zones' profile at a
// station for the cross-section view.

#include "landxml/document.h"
#include "landxml/grade_model.h"
#include "map/model.h"
#include "platform/base/undefined.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lx {

namespace {

/// Colour index of a zone's outline.
constexpr int kZoneLineColour = 5;

/// The segment of the nearest holder that has one; 0 when none has.
SegmentKey HolderSegment(const Object* element) {
  for (const Object* up = element ? element->parent() : nullptr; up; up = up->parent())
    if (up->segmentKey()) return up->segmentKey();
  return 0;
}

/// Makes an element's segment as a subsegment of `parent` when it has none (or lost it); false when that fails.
bool EnsureSegment(scene::Scene& s, Object& element, SegmentKey parent, const QString& name) {
  if (element.segmentKey() && s.Exists(element.segmentKey())) return true;
  if (!parent || s.OpenByKey(parent) == scene::kFailed) return false;
  element.setSegmentKey(s.OpenSubsegment(name));
  s.Close();
  s.Close();
  element.setFlag(kFlagSegment);
  return element.segmentKey() != 0;
}

QString NameOr(const QString& name, const QString& fallback) { return name.isEmpty() ? fallback : name; }

/// One edge of a ribbon: its inner and outer corners, in the scene's local coordinates.
struct Edge {
  scene::Vec3 inner;
  scene::Vec3 outer;
};

}  // namespace

void ZonesQV::SetZoneColours(QLMModel& model, int foregroundColourIndex) {
  SetZoneColours();
  scene::Scene& s = model.GetScene();
  int number = 0;
  for (Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) {
    ++number;
    if (!EnsureSegment(s, *z, segmentKey(), NameOr(z->getName(), QStringLiteral("Zone %1").arg(number)))) continue;
    if (s.OpenByKey(z->segmentKey()) == scene::kFailed) continue;
    s.SetColourByIndex(QStringLiteral("faces"), z->colourIndex);
    s.SetColourByIndex(QStringLiteral("edges"), foregroundColourIndex);
    s.SetColourByIndex(QStringLiteral("lines"), kZoneLineColour);
    s.Close();
  }
}

void ZonesQV::DrawZones(QLMModel& model, const AlignmentQV& alignment, int withElevation, int faces, double step,
                        int foregroundColourIndex) {
  scene::Scene& s = model.GetScene();
  if (!EnsureSegment(s, *this, HolderSegment(this), NameOr(getName(), QStringLiteral("Zones")))) return;
  if (!(step > 0) || !std::isfinite(step)) return;
  const auto origin = model.Origin();
  if (s.OpenByKey(segmentKey()) == scene::kFailed) return;
  // The group's own drawing goes; the zones' segments below it stay and are emptied one by one.
  s.Flush(segmentKey(), scene::Filter::Parse(QStringLiteral("polylines,polygons,markers,text,images,shells")));
  s.SetVisibility(QStringLiteral("lines=on,edges=on"));
  s.SetVisibility(faces ? QStringLiteral("faces=on") : QStringLiteral("faces=off"));
  s.SetColour(QStringLiteral("edges=black"));
  s.Close();
  SetZoneColours(model, foregroundColourIndex);
  const double sign = getSide() == 2 ? -1.0 : 1.0;

  for (Zone* zone = getZoneByPriority(nullptr); zone; zone = getZoneByPriority(zone)) {
    if (!zone->segmentKey() || !zone->hasValue_StaStart() || !zone->hasValue_StaEnd()) continue;
    if (s.OpenByKey(zone->segmentKey()) == scene::kFailed) continue;
    s.Flush(zone->segmentKey(), scene::Filter::Parse(QStringLiteral("geometry")));
    const double zoneEnd = zone->getStaEnd();
    // The zone's edge across the road at a station; none off the alignment.
    const auto edgeAt = [&](double station) -> std::optional<Edge> {
      const double outerOffset = getZoneOffset(zone, station, 1);
      const double innerOffset = outerOffset - (zone->AppliesAt(station) ? zone->Width(station, 1) : 0.0);
      double innerVert = 0;
      const double outerVert = getZoneVertOffset(zone, station, &innerVert, 1);
      Pnt inner, outer;
      if (!PointAt(alignment, station, innerOffset * sign, inner) ||
          !PointAt(alignment, station, outerOffset * sign, outer))
        return std::nullopt;
      const auto local = [&](const Pnt& p, double vertical) {
        const double height = withElevation ? p.elevation + vertical - origin[2] : 0.0;
        return scene::Vec3{static_cast<float>(p.easting - origin[0]), static_cast<float>(p.northing - origin[1]),
                           static_cast<float>(height)};
      };
      return Edge{local(inner, innerVert), local(outer, outerVert)};
    };
    std::optional<Edge> previous = edgeAt(zone->getStaStart());
    const auto stepTo = [&](double station) {
      const std::optional<Edge> next = edgeAt(station);
      if (previous && next) {
        const scene::Vec3 corners[] = {previous->outer, previous->inner, next->inner, next->outer};
        s.InsertPolygon(corners);
      }
      if (next) previous = next;
    };
    // Stations from `from` to `to` in steps, the last landing on `to`.
    const auto stepAlong = [&](double from, double to) {
      for (double t = from + step; t < to - 1e-9; t += step) stepTo(t);
      if (to > from) stepTo(to);
    };

    const int first = alignment.ElementIndexAtStation(zone->getStaStart());
    const int last = alignment.ElementIndexAtStation(zoneEnd);
    if (first >= 0 && previous) {
      double running = zone->getStaStart();
      for (int index = first; index <= (last >= 0 ? last : first); ++index) {
        const CoordGeomType* element = alignment.GetElement(index);
        if (!element) break;
        // Stations of elements count them from 1.
        const double elementStart = alignment.StationOfElement(index + 1);
        if (IsUndefined(elementStart)) break;
        switch (element->kind()) {
          case ElementKind::Line:
          case ElementKind::Curve:
          case ElementKind::Spiral: {
            const double end = std::min(elementStart + element->getLength(), zoneEnd);
            stepAlong(running, end);
            running = elementStart + element->getLength();
            break;
          }
          case ElementKind::Chain: {
            double legStart = elementStart;
            for (const Chain::Leg& leg : static_cast<const ChainQV*>(element)->Legs()) {
              const double legEnd = legStart + leg.length;
              if (legEnd > running && legStart < zoneEnd) {
                if (leg.arc)
                  stepAlong(std::max(running, legStart), std::min(legEnd, zoneEnd));
                else
                  stepTo(std::min(legEnd, zoneEnd));
              }
              // The running station grows by the whole leg, an arc's length included.
              legStart = legEnd;
            }
            running = std::max(running, legStart);
            break;
          }
          default:
            break;
        }
        if (running >= zoneEnd) break;
      }
    }
    s.Close();
  }
}

void ZonesQV::DrawSection(QLMModel& model, double station, double baseElevation, double exaggeration, int mode,
                          bool legacyBitmaps) const {
  if (zone().IsEmpty()) return;
  const int bitmap = legacyBitmaps ? 3185 : 2639;
  const double sign = getSide() == 2 ? -1.0 : 1.0;
  model.RestartInk();
  model.InkXYZ(0, baseElevation, 0, 0);
  for (const Zone* z = getZoneByPriority(nullptr); z; z = getZoneByPriority(z)) {
    Pnt vertex;
    vertex.easting = getZoneOffset(z, station, mode) * sign;
    vertex.northing = (getZoneVertOffset(z, station, nullptr, mode) + baseElevation) * exaggeration;
    vertex.elevation = 0;
    model.InkXYZ(vertex.easting, vertex.northing, 0, 0);
    model.InsertImageMarker(&vertex, bitmap, 0);
  }
}

void ZonesQV::FlushZoneGraphics(QLMModel& model) const {
  scene::Scene& s = model.GetScene();
  for (const auto& z : zone())
    if (z->segmentKey() && s.Exists(z->segmentKey()))
      s.Flush(z->segmentKey(), scene::Filter::Parse(QStringLiteral("geometry")));
}

void GradeSurfaceQV::DrawZones(QLMModel& model, int withElevation, int faces, double step, int foregroundColourIndex) {
  scene::Scene& s = model.GetScene();
  if (!EnsureSegment(s, *this, HolderSegment(this), NameOr(getName(), QStringLiteral("GradeSurface")))) return;
  AlignmentQV* alignment = Alignment();
  if (!alignment) return;
  ActiveProfAlign(*alignment);
  for (const auto& group : groups_)
    if (group) group->DrawZones(model, *alignment, withElevation, faces, step, foregroundColourIndex);
}

void GradeSurfaceQV::DrawSections(QLMModel& model, double station, double exaggeration, int mode, bool legacyBitmaps) {
  ComputeExtents(station, mode);
  for (const auto& group : groups_)
    if (group) group->DrawSection(model, station, 0.0, exaggeration, mode, legacyBitmaps);
}

void GradeSurfaceQV::FlushZoneGraphics(QLMModel& model) const {
  for (const auto& group : groups_)
    if (group) group->FlushZoneGraphics(model);
}

}  // namespace lx
