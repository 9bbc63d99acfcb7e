#include "landxml/cross_sections.h"

#include "landxml/alignment.h"
#include "landxml/enumerations.h"
#include "landxml/texts.h"
#include "platform/base/format.h"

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

void CrossSectSurfQV::toXml(FStream& out) const {
  WriteStartTag(out, "CrossSectSurf");
  for (const auto& list : lists) list->toXml(out);
  WriteEndTag(out, "CrossSectSurf");
}

CrossSectSurfQV* CrossSectQV::FindSurfaceByLabel(const QString& label) const {
  for (const auto& surface : surfaces_)
    if (surface->Label() == label) return surface.get();
  return nullptr;
}

QString CrossSectQV::GetStationText() const { return QString::fromStdString(Sprintf("%.3f", getSta())); }

void CrossSectQV::EndRead() {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (hasFlag(kFlagDrawn)) {
    setFlag(kFlagSegment);
    setVisible();
  }
}

void CrossSectQV::getHUDInfo(QString& text) const {
  if (parent()) parent()->getHUDInfo(text);
  text += CLoadStr(text::HudCrossSect) + GetStationText();
}

void CrossSectQV::toXml(FStream& out) const {
  WriteStartTag(out, "CrossSect");
  out.write("\n");
  surfaces_.toXml(out);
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

void CrossSectsQV::toXml(FStream& out) const {
  if (sections_.IsEmpty() && attributes().Empty()) return;
  WriteStartTag(out, "CrossSects");
  out.write("\n");
  for (const auto& section : sections_) section->toXml(out);
  WriteEndTag(out, "CrossSects");
}

}  // namespace lx
