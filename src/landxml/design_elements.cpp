#include "landxml/design_elements.h"

#include "landxml/document.h"
#include "landxml/enumerations.h"
#include "landxml/texts.h"
#include "map/model.h"
#include "platform/base/numbers.h"
#include "units/feet.h"

#include <cmath>

namespace lx {

namespace {

constexpr AttributeSpec kFacesAttributes[] = {{"name", AttributeType::Text}};
constexpr AttributeSpec kDefinitionAttributes[] = {
    {"surfType", AttributeType::Enumeration, &EnumSurfTypeEnum},
    {"area2DSurf", AttributeType::Double},
    {"area3DSurf", AttributeType::Double},
    {"elevMax", AttributeType::Double},
    {"elevMin", AttributeType::Double},
};
constexpr AttributeSpec kSurfaceAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"oID", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kNameDescAttributes[] = {{"name", AttributeType::Text}, {"desc", AttributeType::Text}};
constexpr AttributeSpec kDescNameStateAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kNameDescStateAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kParcelAttributes[] = {
    {"name", AttributeType::Text},
    {"oID", AttributeType::Text},
    {"area", AttributeType::Double},
    {"desc", AttributeType::Text},
    {"dirClosure", AttributeType::Double},
    {"distClosure", AttributeType::Double},
    {"owner", AttributeType::Text},
    {"parcelType", AttributeType::Text},
    {"setbackFront", AttributeType::Double},
    {"setbackRear", AttributeType::Double},
    // A parcel's states are many more than the general four: each is kept as the file names it.
    {"setbackSide", AttributeType::Double},
    {"state", AttributeType::Text},
    {"taxId", AttributeType::Text},
    {"class", AttributeType::Text},
};
constexpr AttributeSpec kMetricAttributes[] = {
    {"areaUnit", AttributeType::Enumeration, &EnumMetArea},
    {"linearUnit", AttributeType::Enumeration, &EnumMetLinear},
    {"volumeUnit", AttributeType::Enumeration, &EnumMetVolume},
    {"temperatureUnit", AttributeType::Enumeration, &EnumMetTemperature},
    {"pressureUnit", AttributeType::Enumeration, &EnumMetPressure},
    {"angularUnit", AttributeType::Enumeration, &EnumAngularType},
    {"directionUnit", AttributeType::Enumeration, &EnumAngularDirection},
};
constexpr AttributeSpec kImperialAttributes[] = {
    {"areaUnit", AttributeType::Enumeration, &EnumImpArea},
    {"linearUnit", AttributeType::Enumeration, &EnumImpLinear},
    {"volumeUnit", AttributeType::Enumeration, &EnumImpVolume},
    {"temperatureUnit", AttributeType::Enumeration, &EnumImpTemperature},
    {"pressureUnit", AttributeType::Enumeration, &EnumImpPressure},
    {"angularUnit", AttributeType::Enumeration, &EnumAngularType},
    {"directionUnit", AttributeType::Enumeration, &EnumAngularDirection},
};
constexpr AttributeSpec kApplicationAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"manufacturer", AttributeType::Text},
    {"version", AttributeType::Text},
    {"manufacturerURL", AttributeType::Text},
    {"timeStamp", AttributeType::Text},
};
constexpr AttributeSpec kRoadwayAttributes[] = {
    {"name", AttributeType::Text},       {"desc", AttributeType::Text},     {"alignmentRefs", AttributeType::Text},
    {"staStart", AttributeType::Double}, {"staEnd", AttributeType::Double},
};

}  // namespace

const AttributeTable Faces::kTable{nullptr, kFacesAttributes};
const AttributeTable Definition::kTable{nullptr, kDefinitionAttributes};
const AttributeTable Surface::kTable{nullptr, kSurfaceAttributes};
const AttributeTable Surfaces::kTable{nullptr, kDescNameStateAttributes};
const AttributeTable Parcel::kTable{nullptr, kParcelAttributes};
const AttributeTable ParcelsQV::kTable{nullptr, kDescNameStateAttributes};
const AttributeTable PlanFeatureQV::kTable{nullptr, kNameDescStateAttributes};
const AttributeTable PlanFeaturesQV::kTable{nullptr, kNameDescStateAttributes};
const AttributeTable Metric::kTable{nullptr, kMetricAttributes};
const AttributeTable Imperial::kTable{nullptr, kImperialAttributes};
const AttributeTable Application::kTable{nullptr, kApplicationAttributes};
const AttributeTable Project::kTable{nullptr, kNameDescStateAttributes};
const AttributeTable Roadway::kTable{nullptr, kRoadwayAttributes};
const AttributeTable Roadways::kTable{nullptr, kNameDescAttributes};

// ---------------------------------------------------------------------------------------------------------

void LXP::ReadText(std::string_view text) {
  double values[3] = {kUndefined, kUndefined, kUndefined};
  const int count = ReadNumbers(text, values, 3);
  if (count >= 2) {
    northing = values[0];
    easting = values[1];
    elevation = count >= 3 ? values[2] : kUndefined;
  }
  loaded = true;
}

void Face::ReadText(std::string_view text) {
  double values[4] = {0, 0, 0, 0};
  const int read = ReadNumbers(text, values, 4);
  if (read < 3) return;
  for (int i = 0; i < read; ++i) {
    // Vertex ids are whole numbers that fit 32 bits; anything else makes no face.
    if (values[i] < 0 || values[i] > 4294967295.0 || values[i] != std::floor(values[i])) return;
  }
  for (int i = 0; i < read; ++i) vertices[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(values[i]);
  count = static_cast<std::uint8_t>(read);
}

int Faces::FaceCount() const {
  int faces = 0;
  for (const Face& face : Flist)
    if (face.count >= 3) ++faces;
  return faces;
}

Definition::Definition(Object* parent) : Object(parent, ElementKind::Definition) {}
Definition::~Definition() = default;

void Definition::setPnts(std::unique_ptr<LXPnts> pnts) {
  pnts_ = std::move(pnts);
  if (pnts_) pnts_->setParent(this);
}

int Definition::FaceCount() const {
  int count = 0;
  for (const auto& entry : faces_)
    if (entry.value) count += entry.value->FaceCount();
  return count;
}

void Definition::CacheUnload() {
  pnts_.reset();
  faces_.RemoveAll();
  clearFlag(kFlagLoaded);
}

Surface::Surface(Object* parent) : Object(parent, ElementKind::Surface) {}
Surface::~Surface() = default;

void Surface::setDefinition(std::unique_ptr<Definition> definition) {
  definition_ = std::move(definition);
  if (definition_) definition_->setParent(this);
}

SurfacesCollectionQV::~SurfacesCollectionQV() { remembered_ = nullptr; }

void FiguresCollectionQV::toXml(FStream& out) const {
  const auto* document = dynamic_cast<const LXDocQV*>(parent());
  const CgPointsQV* group = document ? document->GetMainPointGroup() : nullptr;
  out.write("<Surfaces><Surface name=\"");
  out.writeEscaped(group ? group->getName() : QString());
  out.write("\" desc=\"");
  out.writeEscaped(CLoadStr(text::LineworkSurface));
  out.write("\"><SourceData>");
  if (writeChains) writeChains(out);
  out.write("</SourceData></Surface></Surfaces>");
}

int SurfacesCollectionQV::OnGridClick(GridView* grid, int row, int column) {
  if (remembered_) return remembered_->OnGridClick(grid, row, column);
  Object* element = grid ? grid->ItemData(row, 0) : nullptr;
  if (!element) return 0;
  remembered_ = element;
  return 1;
}

void SurfacesCollectionQV::Forget(const Object* element) {
  if (remembered_ == element) remembered_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------

Parcel::Parcel(Object* parent) : Object(parent, ElementKind::Parcel) {}
Parcel::~Parcel() = default;

void Parcel::setCenter(std::unique_ptr<Center> center) {
  center_ = std::move(center);
  if (center_) center_->setParent(this);
}

void Parcel::setCoordGeom(std::unique_ptr<CoordGeomQV> coordGeom) {
  coordGeom_ = std::move(coordGeom);
  if (coordGeom_) coordGeom_->setParent(this);
}

void Parcel::SetSubElement(std::unique_ptr<Object> element) {
  subElement_ = std::move(element);
  if (subElement_) subElement_->setParent(this);
}

void Parcel::toXml(FStream& out) const {
  WriteStartTag(out, "Parcel");
  out.write("\n");
  if (center_ && center_->HasPlanPosition()) center_->toXml(out);
  if (coordGeom_) coordGeom_->toXml(out);
  if (subElement_) subElement_->toXml(out);
  WriteEndTag(out, "Parcel");
}

void ParcelQV::OnEndElement(std::string_view) { EndRead(nullptr); }

void ParcelQV::EndRead(QLMModel* model) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (model) DrawName(*model);
  setFlag(kFlagSegment);
}

void ParcelQV::DrawName(QLMModel& model) const {
  const Center* center = getCenter();
  if (!segmentKey() || !center || !IsDefined(center->getEasting()) || !IsDefined(center->getNorthing())) return;
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(segmentKey()) == scene::kFailed) return;
  const QString name = getName();
  const double elevation = IsDefined(center->getElevation()) ? center->getElevation() : 0.0;
  model.InsertTextXYZ(center->getEasting(), center->getNorthing(), elevation, &name);
  s.Close();
}

void ParcelQV::getHUDInfo(QString& text) const {
  text = CLoadStr(text::HudParcel) + getName() + QStringLiteral("  ") + getDesc() + QStringLiteral("\n");
}

void ParcelQV::DrawGeometry(QLMModel& model, int viewRes) const {
  if (const CoordGeomQV* boundary = getCoordGeom()) boundary->DrawGeometry(model, viewRes);
}

void ParcelsQV::OnEndElement(std::string_view) { EndRead(); }

void ParcelsQV::EndRead() {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  // A group is shown once it is first drawable; later readings keep what the user chose.
  if (hasFlag(kFlagDrawn) && !hasFlag(kFlagSegment)) {
    setFlag(kFlagSegment);
    setVisible();
  }
}

int ParcelsQV::OnGridClick(GridView* grid, int row, int column) {
  if (row < 1 || column != 0) return 0;
  const Object* element = grid ? grid->ItemData(row, 0) : nullptr;
  if (element && element->hasFlag(kFlagLoaded) && element->isVisible() && element->segmentKey())
    grid->FitMapToSegment(element->segmentKey());
  return 1;
}

void ParcelsQV::toXml(FStream& out) const {
  WriteStartTag(out, "Parcels");
  out.write("\n");
  parcels_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "Parcels");
}

PlanFeatureQV::PlanFeatureQV(Object* parent)
    : Object(parent, ElementKind::PlanFeature), coordGeoms_(this, ElementKind::CoordgeomCollection) {}

void PlanFeatureQV::toXml(FStream& out) const {
  WriteStartTag(out, "PlanFeature");
  out.write("\n");
  coordGeoms_.toXml(out);
  WriteEndTag(out, "PlanFeature");
}

void PlanFeaturesQV::toXml(FStream& out) const {
  WriteStartTag(out, "PlanFeatures");
  out.write("\n");
  for (const auto& entry : features)
    if (entry.value) entry.value->toXml(out);
  WriteEndTag(out, "PlanFeatures");
}

// ---------------------------------------------------------------------------------------------------------

UnitSystem::UnitSystem(Object* parent, ElementKind kind) : Object(parent, kind) {}

void UnitSystem::toXml(FStream& out) const {
  WriteStartTag(out, ElementName(kind()));
  WriteEndTag(out, ElementName(kind()));
}

double Metric::LinearScale() const {
  switch (getLinearUnit()) {
    case 1:
      return 0.001;
    case 2:
      return 0.01;
    case 4:
      return 1000.0;
    default:
      return 1.0;
  }
}

double Imperial::LinearScale() const {
  switch (getLinearUnit()) {
    case 1:
      return units::kMetresPerFootUs;
    case 2:
      return units::kMetresPerFootIntl;
    case 3:
      return 0.0254;
    case 4:
      return 1609.344;
    default:
      return 1.0;
  }
}

void Units::setSelectedUnits(std::unique_ptr<UnitSystem> units) {
  selected_ = std::move(units);
  if (selected_) selected_->setParent(this);
}

double Units::getLinearScale() const { return selected_ ? selected_->LinearScale() : 1.0; }

void Units::toXml(FStream& out) const {
  out.write("<Units>");
  if (selected_) selected_->toXml(out);
  out.write("</Units>\n");
}

void Application::toXml(FStream& out) const {
  WriteStartTag(out, "Application");
  WriteEndTag(out, "Application");
}

void Project::toXml(FStream& out) const {
  WriteStartTag(out, "Project");
  WriteEndTag(out, "Project");
}

int CHexPointCollection::Add(std::unique_ptr<CHexPoint> point) {
  if (!point) return 0;
  points_.push_back(std::move(point));
  return 1;
}

CHexPoint* CHexPointCollection::GetAt(int index) const {
  if (points_.empty() || index < 0 || index >= GetCount()) return nullptr;
  return points_[static_cast<std::size_t>(index)].get();
}

}  // namespace lx
