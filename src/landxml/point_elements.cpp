#include "landxml/point_elements.h"

#include "platform/base/numbers.h"
#include "platform/base/undefined.h"

#include <cmath>
#include <cstring>

namespace lx {

namespace {

constexpr AttributeSpec kPointTypeAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"code", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
    {"pntRef", AttributeType::Text},
    {"featureRef", AttributeType::Text},
    {"pointGeometry", AttributeType::Enumeration, &EnumPointGeometryType},
    {"DTMAttribute", AttributeType::Enumeration, &EnumDTMAttributeType},
    {"timeStamp", AttributeType::Text},
    {"role", AttributeType::Enumeration, &EnumSurveyRoleType},
};

constexpr AttributeSpec kCgPointAttributes[] = {
    {"oID", AttributeType::Text},
    {"pntSurv", AttributeType::Integer},
    {"zoneNumber", AttributeType::Integer},
    {"surveyHorizontalOrder", AttributeType::Text},
    {"surveyVerticalOrder", AttributeType::Text},
    {"surveyOrder", AttributeType::Text},
};

constexpr AttributeSpec kCgPointsAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
    {"code", AttributeType::Text},
    {"zoneNumber", AttributeType::Integer},
    {"DTMAttribute", AttributeType::Enumeration, &EnumDTMAttributeType},
};

}  // namespace

const AttributeTable PointType::kTable{nullptr, kPointTypeAttributes};
const AttributeTable CgPoint::kTable{&PointType::kTable, kCgPointAttributes};
const AttributeTable CgPoints::kTable{nullptr, kCgPointsAttributes};

PointType::PointType(Object* parent, ElementKind kind)
    : Object(parent, kind), northing_(kUndefined), easting_(kUndefined), elevation_(kUndefined) {}

void PointType::setCoordinates(double northing, double easting, double elevation) {
  NoteModelChange();
  const double oldNorthing = northing_, oldEasting = easting_;
  northing_ = northing;
  easting_ = easting;
  elevation_ = elevation;
  // Bitwise, so that a NaN held or set is a change only when it is new.
  if (std::memcmp(&oldNorthing, &northing_, sizeof(double)) != 0 ||
      std::memcmp(&oldEasting, &easting_, sizeof(double)) != 0)
    PlanPositionChanged(oldNorthing, oldEasting);
}

bool PointType::HasPlanPosition() const { return IsDefined(northing_) && IsDefined(easting_); }

bool PointType::ParseCoordinates(std::string_view text) {
  double values[3] = {kUndefined, kUndefined, kUndefined};
  const int count = ReadNumbers(text, values, 3);
  if (count < 2) return false;
  setCoordinates(values[0], values[1], count >= 3 ? values[2] : kUndefined);
  return true;
}

void PointType::toStream(FStream& out) const {
  if (!HasPlanPosition()) return;
  out.write(WriteDouble(northing_));
  out.write(" ");
  out.write(WriteDouble(easting_));
  if (IsDefined(elevation_)) {
    out.write(" ");
    out.write(WriteDouble(elevation_));
  }
}

void PointType::OnEndElement(std::string_view text) {
  ParseCoordinates(text);
  setFlag(kFlagLoaded);
}

void PointType::toXml(FStream& out) const {
  const char* name = ElementName(kind());
  if (!*name) return;
  WriteStartTag(out, name);
  toStream(out);
  WriteEndTag(out, name);
}

void PointType::Copy(const PointType& source) {
  CopyAttributes(source);
  setCoordinates(source.northing_, source.easting_, source.elevation_);
}

CgPoint::CgPoint(Object* parent)
    : PointType(parent, ElementKind::CgPoint),
      latitude_(kUndefined),
      longitude_(kUndefined),
      height_(kUndefined),
      sigmaNorth_(kUndefined),
      sigmaEast_(kUndefined),
      sigmaHeight_(kUndefined) {}

double CgPoint::Distance(const PointType& other, int mode) const {
  if (!HasPlanPosition() || !other.HasPlanPosition()) return kUndefined;
  const double plan = std::hypot(other.getNorthing() - getNorthing(), other.getEasting() - getEasting());
  if (mode != kSpatialDistance || IsUndefined(getElevation()) || IsUndefined(other.getElevation())) return plan;
  return std::hypot(plan, other.getElevation() - getElevation());
}

void CgPoint::SetGeodetic(double latitude, double longitude, double height, double sigmaNorth, double sigmaEast,
                          double sigmaHeight) {
  latitude_ = latitude;
  longitude_ = longitude;
  height_ = height;
  sigmaNorth_ = sigmaNorth;
  sigmaEast_ = sigmaEast;
  sigmaHeight_ = sigmaHeight;
}

void CgPoint::Copy(const CgPoint& source) {
  PointType::Copy(source);
  note_ = source.note_;
  stakeOrder_ = source.stakeOrder_;
  SetGeodetic(source.latitude_, source.longitude_, source.height_, source.sigmaNorth_, source.sigmaEast_,
              source.sigmaHeight_);
}

}  // namespace lx
