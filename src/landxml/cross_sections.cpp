#include "landxml/cross_sections.h"

#include "landxml/alignment.h"
#include "landxml/enumerations.h"
#include "landxml/texts.h"
#include "map/model.h"
#include "platform/base/format.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

constexpr AttributeSpec kSurfAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kSectAttributes[] = {
    {"sta", AttributeType::Double},         {"angleSkew", AttributeType::Double},
    {"areaCut", AttributeType::Double},     {"areaFill", AttributeType::Double},
    {"centroidCut", AttributeType::Double}, {"centroidFill", AttributeType::Double},
    {"desc", AttributeType::Text},          {"name", AttributeType::Text},
    {"sectType", AttributeType::Text},      {"volumeCut", AttributeType::Double},
    {"volumeFill", AttributeType::Double},
};
constexpr const char* kCalcMethods[] = {"averageEndArea", "prismoidal"};
const Enumeration EnumXsVolCalcMethodType{"XsVolCalcMethodType", kCalcMethods};
constexpr AttributeSpec kSectsAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
    {"calcMethod", AttributeType::Enumeration, &EnumXsVolCalcMethodType},
    {"curveCorrection", AttributeType::Boolean},
    {"swellFactor", AttributeType::Double},
    {"shrinkFactor", AttributeType::Double},
};

const AlignmentQV* OwningAlignment(const Object* element) {
  for (const Object* up = element; up; up = up->parent())
    if (const auto* alignment = dynamic_cast<const AlignmentQV*>(up)) return alignment;
  return nullptr;
}

}  // namespace

const AttributeTable CrossSectSurfQV::kTable{nullptr, kSurfAttributes};
const AttributeTable CrossSectQV::kTable{nullptr, kSectAttributes};
const AttributeTable CrossSectsQV::kTable{nullptr, kSectsAttributes};

QString CrossSectSurfQV::Label() const {
  if (hasValue_Desc() && !getDesc().isEmpty()) return QSprintf(QStringLiteral("%s (%s)"), getName(), getDesc());
  return getName();
}

int CrossSectSurfQV::getCount() const {
  int count = 0;
  for (const auto& list : lists) count += static_cast<int>(list->points.size());
  return count;
}

bool CrossSectSurfQV::getOffsetElevAt(int index, double& offset, double& elevation) const {
  if (index < 0) return false;
  for (const auto& list : lists) {
    if (index < static_cast<int>(list->points.size())) {
      offset = list->points[static_cast<std::size_t>(index)].first;
      elevation = list->points[static_cast<std::size_t>(index)].second;
      return true;
    }
    index -= static_cast<int>(list->points.size());
  }
  return false;
}

bool CrossSectSurfQV::ElevationAtOffset(double offset, double& elevation) const {
  if (!std::isfinite(offset)) return false;
  for (const auto& list : lists) {
    const auto& points = list->points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto [o1, z1] = points[i];
      if (o1 == offset) {
        elevation = z1;
        return true;
      }
      if (i + 1 == points.size()) break;
      const auto [o2, z2] = points[i + 1];
      if ((o1 < offset && offset < o2) || (o2 < offset && offset < o1)) {
        elevation = z1 + (z2 - z1) * (offset - o1) / (o2 - o1);
        return true;
      }
    }
  }
  return false;
}

int CrossSectSurfQV::VertexIndexAt(double offset) const {
  constexpr double kSameOffset = 0.0005;
  if (!std::isfinite(offset)) return -1;
  double vertexOffset = 0, elevation = 0;
  for (int i = 0, count = getCount(); i < count; ++i)
    if (getOffsetElevAt(i, vertexOffset, elevation) && std::abs(vertexOffset - offset) <= kSameOffset) return i;
  return -1;
}

int CrossSectSurfQV::GetPointAtOffset(Pnt& out, int index, double extraOffset, int side) const {
  const auto* section = dynamic_cast<const CrossSectQV*>(parent());
  const AlignmentQV* alignment = OwningAlignment(this);
  if (!section || !alignment || !section->hasValue_Sta()) return 0;
  const CoordGeomQV* geometry = alignment->FirstCoordGeom();
  const double distance = alignment->StationToDistance(section->getSta());
  if (!geometry || distance < 0 || distance > geometry->getLength() + 0.001) return 0;
  double offset = 0, elevation = 0;
  if (!getOffsetElevAt(index, offset, elevation)) return 0;
  if (side != 0 && offset < 0) extraOffset = -extraOffset;
  if (!alignment->PointAtStation(out, section->getSta(), extraOffset + offset, 0)) return 0;
  out.elevation = elevation;
  return 1;
}

void CrossSectSurfQV::getHUDInfo(QString& text) const {
  text = CLoadStr(text::HudCrossSectSurf) + getName() + "  " + getDesc();
  if (hasValue_State()) text += QStringLiteral(" (%1)").arg(EnumStateType.String(getState()));
  text += "\n";
  if (parent()) {
    QString section;
    parent()->getHUDInfo(section);
    text += section;
  }
}

bool CrossSectSurfQV::CalcMinMax(double& offsetMin, double& offsetMax, double& elevationMin,
                                 double& elevationMax) const {
  bool any = false;
  for (const auto& list : lists)
    for (const auto& [offset, elevation] : list->points) {
      if (!any) {
        offsetMin = offsetMax = offset;
        elevationMin = elevationMax = elevation;
        any = true;
        continue;
      }
      offsetMin = std::min(offsetMin, offset);
      offsetMax = std::max(offsetMax, offset);
      elevationMin = std::min(elevationMin, elevation);
      elevationMax = std::max(elevationMax, elevation);
    }
  return any;
}

void CrossSectSurfQV::DrawSection(QLMModel& model, double exaggeration, bool legacyBitmaps) const {
  // The vertex picture of the high-resolution legacy bitmaps, or the plain one; the segment's own marker
  // where the program has no such picture.
  const int bitmap = legacyBitmaps ? 3185 : 2639;
  const bool picture = model.LoadMarkerImage(bitmap, nullptr) != nullptr;
  for (const auto& list : lists) {
    model.RestartInk();
    for (const auto& [offset, elevation] : list->points) {
      Pnt vertex;
      vertex.easting = offset;
      vertex.northing = elevation * exaggeration;
      vertex.elevation = 0;
      model.InkXYZ(vertex.easting, vertex.northing, 0, 0);
      if (picture)
        model.InsertImageMarker(&vertex, bitmap, 0);
      else
        model.InsertMarkerXYZ(vertex.easting, vertex.northing, 0, 0);
    }
  }
}

void CrossSectSurfQV::DrawPlanLine(QLMModel& model) const {
  Pnt point;
  if (!GetPointAtOffset(point, 0, 0, 1)) return;
  model.RestartInk();
  model.InkPoint(&point, 1);
  for (int index = 1; GetPointAtOffset(point, index, 0, 1); ++index) model.InkPoint(&point, 1);
}

void CrossSectSurfQV::toXml(FStream& out) const {
  WriteStartTag(out, "CrossSectSurf");
  for (const auto& list : lists) list->toXml(out);
  WriteFeatures(out, features);
  WriteEndTag(out, "CrossSectSurf");
}

CrossSectSurfQV* CrossSectQV::FindSurfaceByLabel(const QString& label) const {
  for (const auto& surface : surfaces_)
    if (surface->Label() == label) return surface.get();
  return nullptr;
}

QString CrossSectQV::GetStationText() const { return QString::fromStdString(Sprintf("%.3f", getSta())); }

void CrossSectQV::EndRead(QLMModel* model) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (hasFlag(kFlagDrawn)) {
    if (model) DrawGeometry(*model);
    setFlag(kFlagSegment);
    setVisible();
  }
}

void CrossSectQV::DrawGeometry(QLMModel& model) const {
  scene::Scene& s = model.GetScene();
  if (!segmentKey() || s.OpenByKey(segmentKey()) == scene::kFailed) return;
  s.Close();
}

void CrossSectQV::getHUDInfo(QString& text) const {
  if (parent()) parent()->getHUDInfo(text);
  text += CLoadStr(text::HudCrossSect) + GetStationText();
}

void CrossSectQV::toXml(FStream& out) const {
  WriteStartTag(out, "CrossSect");
  out.write("\n");
  surfaces_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "CrossSect");
}

CrossSectQV* CrossSectsQV::FindAtStation(double station) const {
  for (const auto& section : sections_)
    if (section->hasValue_Sta() && section->getSta() == station) return section.get();
  return nullptr;
}

CrossSectQV* CrossSectsQV::FindNext(double station) const {
  CrossSectQV* found = nullptr;
  double best = 99999999.0;
  for (const auto& section : sections_)
    if (section->hasValue_Sta() && section->getSta() > station && section->getSta() < best) {
      best = section->getSta();
      found = section.get();
    }
  return found;
}

CrossSectQV* CrossSectsQV::FindPrevious(double station) const {
  CrossSectQV* found = nullptr;
  double best = -99999999.0;
  for (const auto& section : sections_)
    if (section->hasValue_Sta() && section->getSta() < station && section->getSta() > best) {
      best = section->getSta();
      found = section.get();
    }
  return found;
}

void CrossSectsQV::CreateSectionsSegment(QLMModel& model, const QString& name, int foregroundColourIndex) {
  scene::Scene& s = model.GetScene();
  if (segmentKey() && s.Exists(segmentKey())) s.Delete(segmentKey());
  setSegmentKey(s.OpenSubsegment(name));
  s.SetColourByIndex(QStringLiteral("lines,edges"), 251);
  s.SetColourByIndex(QStringLiteral("markers"), foregroundColourIndex);
  s.Close();
  setFlag(kFlagSegment);
}

void CrossSectsQV::toXml(FStream& out) const {
  if (sections_.IsEmpty() && attributes().Empty() && features_.empty()) return;
  WriteStartTag(out, "CrossSects");
  out.write("\n");
  for (const auto& section : sections_) section->toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "CrossSects");
}

}  // namespace lx
