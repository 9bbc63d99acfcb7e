#include "landxml/element.h"

#include "landxml/fstream.h"

#include <array>
#include <cstring>

namespace lx {

namespace {

constexpr std::array<const char*, kElementNameCount> kElementNames = {"Alignments",
                                                                      "Alignment",
                                                                      "Definition",
                                                                      "F",
                                                                      "P",
                                                                      "Faces",
                                                                      "CgPoint",
                                                                      "CgPoints",
                                                                      "Surfaces",
                                                                      "Surface",
                                                                      "Pnts",
                                                                      "SourceData",
                                                                      "Chain",
                                                                      "Start",
                                                                      "End",
                                                                      "Center",
                                                                      "PI",
                                                                      "Spiral",
                                                                      "Curve",
                                                                      "Line",
                                                                      "IrregularLine",
                                                                      "CoordGeom",
                                                                      "GradeModel",
                                                                      "GradeSurface",
                                                                      "Zones",
                                                                      "Zone",
                                                                      "ZoneWidth",
                                                                      "ZoneHinge",
                                                                      "ZoneSlope",
                                                                      "ZoneMaterial",
                                                                      "ZoneCutFill",
                                                                      "ZoneCrossSectStructure",
                                                                      "PntList2D",
                                                                      "PlanFeatures",
                                                                      "PlanFeature",
                                                                      "Roadways",
                                                                      "Roadway",
                                                                      "Profile",
                                                                      "ProfAlign",
                                                                      "ProfSurf",
                                                                      "PVI",
                                                                      "ParaCurve",
                                                                      "UnsymParaCurve",
                                                                      "CircCurve",
                                                                      "CrossSects",
                                                                      "CrossSect",
                                                                      "CrossSectSurf",
                                                                      "Parcels",
                                                                      "Parcel",
                                                                      "LandXML",
                                                                      "Project",
                                                                      "Units",
                                                                      "Imperial",
                                                                      "Metric",
                                                                      "Application",
                                                                      "Author",
                                                                      "Contours",
                                                                      "Boundaries",
                                                                      "Breaklines",
                                                                      "DataPoints",
                                                                      "PointFiles",
                                                                      "DXFObject",
                                                                      "Figures",
                                                                      "Figure",
                                                                      "Automap",
                                                                      "MapView",
                                                                      "CoordgeomCollection",
                                                                      "HexagonLandXML",
                                                                      "Point",
                                                                      "Grid",
                                                                      "PointCode"};

bool EqualNoCase(std::string_view a, const char* b) {
  const std::size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const char* ElementName(ElementKind kind) {
  const int index = static_cast<int>(kind);
  if (index < 0 || index >= kElementNameCount) return "";
  return kElementNames[static_cast<std::size_t>(index)];
}

ElementKind FindElementKind(std::string_view name) {
  for (int index = 0; index < kElementNameCount; ++index)
    if (EqualNoCase(name, kElementNames[static_cast<std::size_t>(index)])) return static_cast<ElementKind>(index);
  return ElementKind::Unknown;
}

Object::Object(Object* parent, ElementKind kind) : parent_(parent), kind_(kind) {}

Object::~Object() = default;

void Object::toXml(FStream&) const {}

bool Object::IsValid() const { return true; }

int Object::OnGridClick(GridView*, int, int) { return 0; }

int Object::InputCallback(int, int) { return 0; }

void Object::getHUDInfo(QString& text) const {
  text.clear();
  const AttributeTable* table = GetAttributeTable();
  if (!table) return;
  const int name = table->find("name");
  if (name >= 0) text = attributes_.Text(name);
}

void Object::CreateQLMSegment(const QString&) {}

void Object::CacheLoad() {}

void Object::CacheUnload() {}

void Object::OnStartElement(Attributes attributes) {
  if (const AttributeTable* table = GetAttributeTable()) attributes_.Read(*table, attributes);
}

void Object::OnEndElement(std::string_view) { setFlag(kFlagLoaded); }

const AttributeTable* Object::GetAttributeTable() const { return nullptr; }

const PointType* Object::FindPointByName(const QString& name) const {
  return parent_ ? parent_->FindPointByName(name) : nullptr;
}

const CSurveyUtility* Object::Formatter() const { return parent_ ? parent_->Formatter() : nullptr; }

void Object::WriteAttributes(FStream& out) const {
  if (const AttributeTable* table = GetAttributeTable()) attributes_.Write(*table, out);
}

bool Object::xmlGetAttr(QString& value, const char* name, Attributes attributes) {
  if (!attributes || !name) return false;
  for (Attributes pair = attributes; pair[0]; pair += 2)
    if (EqualNoCase(pair[0], name)) {
      value = QString::fromUtf8(pair[1] ? pair[1] : "");
      return true;
    }
  return false;
}

void Object::WriteStartTag(FStream& out, const char* name) const {
  out.write("<");
  out.write(name);
  WriteAttributes(out);
  out.write(">");
}

void Object::WriteEndTag(FStream& out, const char* name) const {
  out.write("</");
  out.write(name);
  out.write(">\n");
}

}  // namespace lx
