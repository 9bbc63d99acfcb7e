#include "landxml/cgpoint_qv.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/enumerations.h"
#include "landxml/point_texts.h"
#include "landxml/texts.h"
#include "units/survey_utility.h"

#include "platform/base/format.h"

#include <cmath>
#include <numbers>

namespace lx {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

void WriteAttribute(FStream& out, const char* name, const QString& value) {
  out.write(" ");
  out.write(name);
  out.write("=\"");
  out.writeEscaped(value);
  out.write("\"");
}

void WriteAttribute(FStream& out, const char* name, int value) {
  out.write(" ");
  out.write(name);
  out.write("=\"");
  out.write(Sprintf("%d", value));
  out.write("\"");
}

void WriteEnumeration(FStream& out, const char* name, const Enumeration& enumeration, int value) {
  const char* text = enumeration.String(value);
  if (!*text) return;
  out.write(" ");
  out.write(name);
  out.write("=\"");
  out.write(text);
  out.write("\"");
}

}  // namespace

CgPointQV::CgPointQV(Object* parent) : CgPoint(parent) {}

QString CodePrefixedName(const QString& name, const QString& code) {
  return (code.isEmpty() ? QStringLiteral("NODESC") : code) + name;
}

CgPointsQV* CgPointQV::Group() const { return dynamic_cast<CgPointsQV*>(parent()); }

void CgPointQV::PlanPositionChanged(double oldNorthing, double oldEasting) {
  if (CgPointsQV* group = Group()) group->PointMoved(*this, oldNorthing, oldEasting);
}

void CgPointQV::Init(const Pnt& point) {
  // Room at once for the attributes a stored point mostly has (its name, texts and note, and the role, surface
  // attribute, kind, geometry and time stamp that storing gives it), which they would otherwise grow to.
  attributes().Reserve(8);
  setName(point.name);
  setCoordinates(point.northing, point.easting, point.elevation);
  setDesc(point.description);
  setCode(point.description);
  if (point.note.isEmpty())
    resetValue_Note();
  else
    setNote(point.note);
}

void CgPointQV::GetPnt(Pnt* point) const {
  if (!point) return;
  point->description = hasValue_Code() && !getCode().isEmpty() ? getCode() : hasValue_Desc() ? getDesc() : QString();
  point->note = getNote();
  point->name = hasValue_Name() ? getName() : QString();
  point->easting = getEasting();
  point->northing = getNorthing();
  point->elevation = getElevation();
  const Object* holder = parent();
  const CgPointsQV* group = Group();
  if (group && group->IsMainGroup()) {
    point->source = PntSource::MainGroup;
    point->element = Id();
  } else if (kind() == ElementKind::DXFObject) {
    point->source = PntSource::DxfObject;
    point->element = 0;
  } else if (holder && kind() == ElementKind::CgPoint) {
    point->source = PntSource::OtherGroup;
    point->element = 0;
  } else if (!holder) {
    point->source = PntSource::None;
    point->element = 0;
  }
}

std::unique_ptr<Pnt> CgPointQV::CreatePnt() const {
  auto point = std::make_unique<Pnt>();
  crds_initPnt(*point);
  GetPnt(point.get());
  return point;
}

void CgPointQV::CopyFrom(const CgPointQV& source) {
  setName(source.getName());
  setCoordinates(source.getNorthing(), source.getEasting(), source.getElevation());
  const auto copyInt = [](bool has, int value, auto set, auto reset) { has ? set(value) : reset(); };
  copyInt(
      source.hasValue_Role(), source.getRole(), [this](int v) { setRole(v); }, [this] { resetValue_Role(); });
  copyInt(
      source.hasValue_DTMAttribute(), source.getDTMAttribute(), [this](int v) { setDTMAttribute(v); },
      [this] { resetValue_DTMAttribute(); });
  copyInt(
      source.hasValue_PntSurv(), source.getPntSurv(), [this](int v) { setPntSurv(v); },
      [this] { resetValue_PntSurv(); });
  copyInt(
      source.hasValue_PointGeometry(), source.getPointGeometry(), [this](int v) { setPointGeometry(v); },
      [this] { resetValue_PointGeometry(); });
  copyInt(
      source.hasValue_State(), source.getState(), [this](int v) { setState(v); }, [this] { resetValue_State(); });
  if (source.hasValue_Desc())
    setDesc(source.getDesc());
  else
    resetValue_Desc();
  if (source.hasValue_Code())
    setCode(source.getCode());
  else
    resetValue_Code();
  setNote(source.getNote());
  SetGeodetic(source.getLatitude(), source.getLongitude(), source.getEllipsoidHeight(), source.getSigmaNorth(),
              source.getSigmaEast(), source.getSigmaHeight());
}

namespace {

/// The point, or the target made a copy of it, moved by a plan distance along an azimuth in degrees.
CgPointQV& MovedPoint(CgPointQV& point, double horizontal, double azimuth, CgPointQV* target) {
  CgPointQV* moved = &point;
  if (target) {
    target->CopyFrom(point);
    moved = target;
  }
  moved->setNorthing(moved->getNorthing() + horizontal * std::cos(azimuth * kRadiansPerDegree));
  moved->setEasting(moved->getEasting() + horizontal * std::sin(azimuth * kRadiansPerDegree));
  return *moved;
}

}  // namespace

void CgPointQV::MoveByAzimuthDistance(double distance, double azimuth, double scaleFactor, CgPointQV* target) {
  MovedPoint(*this, distance * scaleFactor, azimuth, target);
}

void CgPointQV::MoveBySlope(double slopeDistance, double azimuth, double zenith, CgPointQV* target) {
  CgPointQV& moved = MovedPoint(*this, slopeDistance * std::sin(zenith * kRadiansPerDegree), azimuth, target);
  const double dz = slopeDistance * std::cos(zenith * kRadiansPerDegree);
  if (IsDefined(moved.getElevation())) moved.setElevation(moved.getElevation() + dz);
}

void CgPointQV::toXml(FStream& out) const {
  const CgPointsQV* group = Group();
  const PointWriteOptions options = group ? group->WriteOptions() : PointWriteOptions{};
  const QString placeholder = CLoadStr(text::NoDescription);
  out.write("<CgPoint");
  if (hasValue_ZoneNumber()) WriteAttribute(out, "zoneNumber", getZoneNumber());
  if (hasValue_Name()) {
    QString name = getName();
    if (options.prefixCode) name = CodePrefixedName(name, getCode());
    WriteAttribute(out, "name", name);
  }
  if (hasValue_Desc())
    WriteAttribute(out, "desc", getDesc() == placeholder ? QStringLiteral("NODESC") : getDesc());
  else if (hasValue_Note())
    WriteAttribute(out, "desc", getNote());
  if (hasValue_Code()) WriteAttribute(out, "code", getCode() == placeholder ? QStringLiteral("NODESC") : getCode());
  if (hasValue_PointGeometry()) WriteEnumeration(out, "pointGeometry", EnumPointGeometryType, getPointGeometry());
  int dtm = hasValue_DTMAttribute() ? getDTMAttribute() : kDtmNull;
  if (dtm == kDtmNull || dtm == kDtmDetermineByFeature) {
    const bool excluded = options.codeKeepsOutOfSurfaces && options.codeKeepsOutOfSurfaces(getCode());
    dtm = excluded ? kDtmDoNotInclude : kDtmGround;
  }
  WriteEnumeration(out, "DTMAttribute", EnumDTMAttributeType, dtm);
  if (hasValue_TimeStamp()) WriteAttribute(out, "timeStamp", getTimeStamp());
  if (hasValue_Role()) WriteEnumeration(out, "role", EnumSurveyRoleType, getRole());
  out.write(">");
  toStream(out);
  out.write("</CgPoint>");
}

void CgPointQV::OnEndElement(std::string_view text) {
  PointType::OnEndElement(text);
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (hasFlag(kFlagDrawn) && !hasFlag(kFlagSegment)) {
    if (CgPointsQV* group = Group()) group->DrawMarker(*this);
    setFlag(kFlagSegment);
  }
}

PointIcon CgPointQV::GetIconIndex(bool setupComplete, const QString& occupied, const QString& backsight) const {
  if (setupComplete) {
    if (getName() == backsight) return PointIcon::Backsight;
    if (getName() == occupied) return PointIcon::Occupied;
  }
  switch (getRole()) {
    case kRoleDesign:
      return PointIcon::ToStake;
    case kRoleStaked:
      return PointIcon::Staked;
    case kRoleStakeStored:
      return PointIcon::StakeStored;
    case kRoleControl:
      return PointIcon::Control;
    case kRoleMeasured:
      return PointIcon::Measured;
    case kRoleCalculated:
      return PointIcon::Calculated;
    case kRoleEntered:
      return PointIcon::Entered;
    default:
      return PointIcon::None;
  }
}

void CgPointQV::getHUDInfo(QString& text) const {
  text = CLoadStr(text::HudPoint) + getName();
  const char* const separators[] = {"  ", " ", " "};
  if (const CSurveyUtility* formatter = Formatter()) {
    Pnt record;
    GetPnt(&record);
    // The current coordinate is the formatter's scratch value for exactly this: which value each displayed axis
    // shows follows the user's coordinate order.
    CSurveyUtility& shown = const_cast<CSurveyUtility&>(*formatter);
    shown.SetCoordinate(record);
    for (int axis = 0; axis < 3; ++axis)
      text += separators[axis] + shown.GetCoordinateLabel(axis, 2, false, -1) + " " +
              shown.FormatCoordinate(axis, 0, 0, -1);
  } else {
    const char* const labels[] = {"N", "E", "EL"};
    const double values[] = {getNorthing(), getEasting(), getElevation()};
    for (int axis = 0; axis < 3; ++axis)
      text += separators[axis] + QString::fromLatin1(labels[axis]) + " " +
              (IsUndefined(values[axis]) ? QString() : QString::fromStdString(Sprintf("%.3f", values[axis])));
  }
  text += QStringLiteral("\r\n") + CLoadStr(text::HudCode) + getCode();
  if (hasValue_Role()) text += CLoadStr(text::HudRole) + QString::fromLatin1(EnumSurveyRoleType.String(getRole()));
  if (hasValue_DTMAttribute())
    text += CLoadStr(text::HudDtmAttribute) + QString::fromLatin1(EnumDTMAttributeType.String(getDTMAttribute()));
  text += QStringLiteral("\r\n");
  if (hasValue_Note()) text += CLoadStr(text::HudNote) + getNote();
}

bool CgPointQV::IsShown() const {
  const CgPointsQV* group = Group();
  if (group && group->IsMainGroup()) {
    const IPointDrawer* drawer = group->Drawer();
    return !drawer || drawer->IsFeatureShown(getCode());
  }
  const Object* holder = parent() ? parent()->parent() : nullptr;
  return holder && holder->isVisible();
}

}  // namespace lx
