#include "landxml/road_elements.h"

#include "landxml/alignment.h"
#include "platform/survey/computations.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lx {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr AttributeSpec kCoordGeomTypeAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
    {"oID", AttributeType::Text},
    {"staStart", AttributeType::Double},
    {"length", AttributeType::Double},
};
constexpr AttributeSpec kLineAttributes[] = {{"dir", AttributeType::Double}};
constexpr AttributeSpec kCurveAttributes[] = {
    {"rot", AttributeType::Enumeration, &EnumClockwise},
    {"radius", AttributeType::Double},
    {"chord", AttributeType::Double},
    {"delta", AttributeType::Double},
    {"tangent", AttributeType::Double},
    {"dirStart", AttributeType::Double},
    {"dirEnd", AttributeType::Double},
    {"crvType", AttributeType::Text},
    {"external", AttributeType::Double},
    {"midOrd", AttributeType::Double},
};
constexpr AttributeSpec kSpiralAttributes[] = {
    {"radiusStart", AttributeType::Radius},
    {"radiusEnd", AttributeType::Radius},
    {"rot", AttributeType::Enumeration, &EnumClockwise},
    {"spiType", AttributeType::Text},
    {"theta", AttributeType::Double},
    {"totalX", AttributeType::Double},
    {"totalY", AttributeType::Double},
    {"tanLong", AttributeType::Double},
    {"tanShort", AttributeType::Double},
    {"chord", AttributeType::Double},
    {"constant", AttributeType::Double},
    {"dirStart", AttributeType::Double},
    {"dirEnd", AttributeType::Double},
};
constexpr AttributeSpec kChainAttributes[] = {
    {"code", AttributeType::Text},
    {"pointGeometry", AttributeType::Enumeration, &EnumPointGeometryType},
    {"DTMAttribute", AttributeType::Enumeration, &EnumDTMAttributeType},
    {"timeStamp", AttributeType::Text},
    {"role", AttributeType::Enumeration, &EnumSurveyRoleType},
};
constexpr AttributeSpec kCoordGeomAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
    {"oID", AttributeType::Text},
};

/// Elevation at a distance along an element from its two end elevations, linear in the distance; the start
/// elevation on an element of no length, undefined when either end has none.
double InterpolatedElevation(double startElevation, double endElevation, double along, double length) {
  if (IsUndefined(startElevation) || IsUndefined(endElevation)) return kUndefined;
  if (!(length > 0)) return startElevation;
  return startElevation + (along / length) * (endElevation - startElevation);
}

Pnt PlanOf(double northing, double easting, double elevation = kUndefined) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  point.elevation = elevation;
  return point;
}

/// A line's station and offset of a point, as `Line::getDistanceOffsetAtPnt` gives them.
int LineDistanceOffset(const Pnt& start, const Pnt& end, double* along, double* offset, double easting,
                       double northing) {
  if (!start.IsDefined() || !end.IsDefined()) return 0;
  double a = 0, o = 0;
  if (!stacalc_lineDistOff(start, end, PlanOf(northing, easting), a, o)) return 0;
  if (along) *along = a;
  if (offset) *offset = o;
  return 1;
}

/// A point with no position of its own that takes one from a document point by name: it moves with that
/// point, so a shape read once would not follow it.
bool RefersByName(const PointType* point) { return point && !point->HasPlanPosition() && point->hasValue_PntRef(); }

template <typename T>
void SetPosition(std::unique_ptr<T>& element, Object* parent, const Pnt& point) {
  if (!element) element = std::make_unique<T>(parent);
  element->setNorthing(point.northing);
  element->setEasting(point.easting);
  if (IsDefined(point.elevation)) element->setElevation(point.elevation);
}

template <typename T>
std::unique_ptr<T> CopyPoint(const T* source, Object* parent) {
  if (!source) return nullptr;
  auto copy = std::make_unique<T>(parent);
  copy->Copy(*source);
  return copy;
}

}  // namespace

const AttributeTable CoordGeomType::kTable{nullptr, kCoordGeomTypeAttributes};
const AttributeTable Line::kTable{&CoordGeomType::kTable, kLineAttributes};
const AttributeTable Curve::kTable{&CoordGeomType::kTable, kCurveAttributes};
const AttributeTable Spiral::kTable{&CoordGeomType::kTable, kSpiralAttributes};
const AttributeTable Chain::kTable{&CoordGeomType::kTable, kChainAttributes};
const AttributeTable CoordGeom::kTable{nullptr, kCoordGeomAttributes};

// ---------------------------------------------------------------------------------------------------------
// CoordGeomType

CoordGeomType::CoordGeomType(Object* parent, ElementKind kind) : Object(parent, kind) {}

CoordGeomType::~CoordGeomType() = default;

void CoordGeomType::setStart(std::unique_ptr<Start> start) {
  NoteModelChange();
  start_ = std::move(start);
  if (start_) start_->setParent(this);
}

void CoordGeomType::setEnd(std::unique_ptr<End> end) {
  NoteModelChange();
  end_ = std::move(end);
  if (end_) end_->setParent(this);
}

double CoordGeomType::getLength() const { return hasValue_Length() ? LengthAttribute() : 0.0; }

int CoordGeomType::getIntersect(const Pnt&, double, Pnt&, Pnt&) const { return 0; }

const PointType* CoordGeomType::FindPoint(const QString& name) const { return FindPointByName(name); }

int CoordGeomType::DistanceOffsetAtPnt(const ElementShape& shape, double* along, double* offset, double easting,
                                       double northing) const {
  double a = 0, o = 0;
  switch (shape.form) {
    case ElementShape::Form::Asked:
      return getDistanceOffsetAtPnt(along, offset, easting, northing);
    case ElementShape::Form::None:
      return 0;
    case ElementShape::Form::Line:
      return LineDistanceOffset(shape.start, shape.end, along, offset, easting, northing);
    case ElementShape::Form::Arc:
      if (!shape.arc.DistanceOffset(easting, northing, a, o)) return 0;
      break;
    case ElementShape::Form::Clothoid:
      if (!shape.clothoid.DistanceOffset(easting, northing, a, o)) return 0;
      break;
  }
  if (along) *along = a;
  if (offset) *offset = o;
  return 1;
}

Pnt CoordGeomType::PositionOf(const PointType* point) const {
  Pnt position;
  if (!point) return position;
  if (point->HasPlanPosition()) {
    position = PlanOf(point->getNorthing(), point->getEasting(), point->getElevation());
  } else if (point->hasValue_PntRef()) {
    const PointType* target = FindPoint(point->getPntRef());
    if (target && target != point && target->HasPlanPosition())
      position = PlanOf(target->getNorthing(), target->getEasting(), target->getElevation());
  }
  return position;
}

void CoordGeomType::MoveStartTo(const PointType* point) {
  if (!point) return;
  if (!start_) setStart(std::make_unique<Start>(this));
  if (point->hasValue_PntRef()) {
    start_->setPntRef(point->getPntRef());
    const Pnt position = PositionOf(point);
    if (position.IsDefined()) start_->setCoordinates(position.northing, position.easting, position.elevation);
    return;
  }
  if (IsDefined(point->getNorthing())) start_->setNorthing(point->getNorthing());
  if (IsDefined(point->getEasting())) start_->setEasting(point->getEasting());
  if (IsDefined(point->getElevation())) start_->setElevation(point->getElevation());
}

void CoordGeomType::CopyBase(const CoordGeomType& source) {
  CopyAttributes(source);
  setStart(CopyPoint(source.start_.get(), this));
  setEnd(CopyPoint(source.end_.get(), this));
}

void CoordGeomType::OnEndElement(std::string_view) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  Validate();
}

void CoordGeomType::WriteChildren(FStream& out) const {
  if (start_) start_->toXml(out);
  if (end_) end_->toXml(out);
}

void CoordGeomType::toXml(FStream& out) const {
  const char* name = ElementName(kind());
  WriteStartTag(out, name);
  out.write("\n");
  WriteChildren(out);
  WriteEndTag(out, name);
}

// ---------------------------------------------------------------------------------------------------------
// Line

Line::Line(Object* parent) : CoordGeomType(parent, ElementKind::Line) {}

void Line::Init() {
  attributes_.Clear();
  setStart(nullptr);
  setEnd(nullptr);
  setStaStart(0.0);
}

void Line::Copy(const Line& source) { CopyBase(source); }

double Line::getDirection() const {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (start.IsDefined() && end.IsDefined() && !cogoCalc_samePnts(start, end)) return azm(start, end);
  return hasValue_Dir() ? getDir() : kUndefined;
}

void Line::UpdateLengthAndDir() {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (!start.IsDefined() || !end.IsDefined()) return;
  setLength(dist(start, end));
  if (!cogoCalc_samePnts(start, end)) setDir(azm(start, end));
}

void Line::UpdateEndPoint() {
  if (!hasValue_Length() || LengthAttribute() == kUndefined || !getStart()) return;
  const Pnt start = PositionOf(getStart());
  if (!start.IsDefined() || !hasValue_Dir()) return;
  const double d = getDir() * 0.01745329251994;
  if (!getEnd()) setEnd(std::make_unique<End>(this));
  getEnd()->setNorthing(start.northing + std::cos(d) * LengthAttribute());
  getEnd()->setEasting(start.easting + std::sin(d) * LengthAttribute());
}

double Line::getLength() const {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (start.IsDefined() && end.IsDefined()) return dist(start, end);
  return CoordGeomType::getLength();
}

int Line::getPntAtDistanceOffset(Pnt& out, double distance, double offset) const {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (!start.IsDefined() || !end.IsDefined() || !std::isfinite(distance) || !std::isfinite(offset)) return 0;
  const double length = dist(start, end);
  Pnt result;
  if (!stacalc_lineXYZ(distance, offset, start, end, result)) {
    // A line of no length still has the direction the file gave it.
    const double dir = hasValue_Dir() ? getDir() : 0.0;
    result = dcalc_trav(dcalc_trav(start, dir, distance), dir + 90.0, offset);
  }
  out.easting = result.easting;
  out.northing = result.northing;
  out.elevation = InterpolatedElevation(start.elevation, end.elevation, distance, length);
  return 1;
}

int Line::getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const {
  return LineDistanceOffset(PositionOf(getStart()), PositionOf(getEnd()), along, offset, easting, northing);
}

ElementShape Line::Shape() const {
  ElementShape shape;
  if (RefersByName(getStart()) || RefersByName(getEnd())) return shape;
  shape.start = PositionOf(getStart());
  shape.end = PositionOf(getEnd());
  const bool known = shape.start.IsDefined() && shape.end.IsDefined();
  shape.form = known ? ElementShape::Form::Line : ElementShape::Form::None;
  if (!known) return shape;
  shape.reach = dist(shape.start, shape.end);
  if (shape.reach > 0) {
    shape.alongNorth = (shape.end.northing - shape.start.northing) / shape.reach;
    shape.alongEast = (shape.end.easting - shape.start.easting) / shape.reach;
  }
  return shape;
}

bool ElementShape::FootClearlyOff(double easting, double northing, double margin) const {
  const double dn = northing - (form == Form::Arc ? arc.centre.northing : start.northing);
  const double de = easting - (form == Form::Arc ? arc.centre.easting : start.easting);
  if (form == Form::Line) {
    if (!(reach > 0)) return false;
    const double along = dn * alongNorth + de * alongEast;
    return along < -margin || along > reach + margin;
  }
  // An arc of less than a half circle holds the feet of the points that lie on the inner side of both its
  // end radials; the margin, turned into an angle, widens it at both ends.
  if (form != Form::Arc || !(arc.radius > 0) || !(arc.delta <= 170)) return false;
  const double sign = TurnSign(arc.rotation);
  const double slack = std::sin(std::min(margin / arc.radius, 0.1)) * std::sqrt(dn * dn + de * de);
  const double fromStart = sign * (alongNorth * de - alongEast * dn);
  const double toEnd = sign * (dn * endEast - de * endNorth);
  return fromStart < -slack || toEnd < -slack;
}

int Line::getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (!start.IsDefined() || !end.IsDefined()) return 0;
  if (!intersect(start, from, 1, first, second, azm(start, end), azimuth)) return 0;
  return dist(start, end) + 0.0001 >= dist(start, first) + dist(first, end) ? 1 : 0;
}

void Line::UpdateStart(const PointType* start, double direction, int setDirection) {
  MoveStartTo(start);
  if (setDirection == 1) setDir(direction);
  const Pnt from = PositionOf(getStart());
  if (!from.IsDefined()) return;
  if (!hasValue_Dir()) UpdateLengthAndDir();
  if (!hasValue_Length()) setLength(getLength());
  const Pnt to = dcalc_trav(from, getDir(), LengthAttribute());
  if (!getEnd()) setEnd(std::make_unique<End>(this));
  getEnd()->setNorthing(to.northing);
  getEnd()->setEasting(to.easting);
  UpdateEndPoint();
}

void Line::Validate() {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (start.IsDefined() && end.IsDefined()) {
    UpdateLengthAndDir();
  } else if (start.IsDefined() && hasValue_Dir() && hasValue_Length()) {
    UpdateEndPoint();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Curve

Curve::Curve(Object* parent) : CoordGeomType(parent, ElementKind::Curve) {}

Curve::~Curve() = default;

void Curve::setCenter(std::unique_ptr<Center> center) {
  NoteModelChange();
  center_ = std::move(center);
  if (center_) center_->setParent(this);
}

void Curve::setPI(std::unique_ptr<POI> pi) {
  NoteModelChange();
  pi_ = std::move(pi);
  if (pi_) pi_->setParent(this);
}

void Curve::Init() {
  attributes_.Clear();
  setStart(nullptr);
  setEnd(nullptr);
  setCenter(nullptr);
  setPI(nullptr);
  setStaStart(0.0);
  setRot(kClockwise);
  givenMask = 0;
  chordDir = degreeD1 = degreeD2 = kUndefined;
}

void Curve::Init(const Pnt& start, const Pnt& centre, const Pnt& end, int clockwise) {
  Init();
  setRot(clockwise == 1 ? kClockwise : kCounterClockwise);
  setStart(std::make_unique<Start>(this));
  getStart()->setCoordinates(start.northing, start.easting, start.elevation);
  setCenter(std::make_unique<Center>(this));
  getCenter()->setCoordinates(centre.northing, centre.easting, centre.elevation);
  setEnd(std::make_unique<End>(this));
  getEnd()->setCoordinates(end.northing, end.easting, end.elevation);
  givenMask = kCurveStart | kCurveCenter | kCurveEnd | kCurveRotation;
  CalcCurv();
}

void Curve::Copy(const Curve& source) {
  CopyBase(source);
  setCenter(CopyPoint(source.center_.get(), this));
  setPI(CopyPoint(source.pi_.get(), this));
  givenMask = source.givenMask;
  chordDir = source.chordDir;
  degreeD1 = source.degreeD1;
  degreeD2 = source.degreeD2;
}

bool Curve::GetArc(Arc& arc) const {
  const Pnt start = PositionOf(getStart());
  const Pnt centre = PositionOf(getCenter());
  if (!start.IsDefined() || !centre.IsDefined()) return false;
  const int rotation = hasValue_Rot() ? getRot() : kClockwise;
  const Pnt end = PositionOf(getEnd());
  if (end.IsDefined()) {
    if (!Arc::FromCentre(start, centre, end, rotation, arc)) return false;
    // A whole circle is told from a point curve by its length.
    if (arc.delta == 0 && hasValue_Length() && LengthAttribute() > 0) arc.delta = 360.0;
    return arc.IsValid();
  }
  arc.centre = centre;
  arc.radius = dist(centre, start);
  arc.startRadial = azm(centre, start);
  arc.rotation = rotation;
  if (!(arc.radius > 0) || !hasValue_Length()) return false;
  arc.delta = std::min(360.0, LengthAttribute() / arc.radius / kDegree);
  return arc.IsValid();
}

namespace {

/// The length that a curve's file gives, where the geometry's differs from it only by rounding.
bool SameLength(double given, double solved) {
  return !IsUndefined(given) && std::abs(given - solved) <= 1e-9 * std::max(1.0, std::abs(solved));
}

}  // namespace

double Curve::getLength() const {
  Arc arc;
  if (GetArc(arc)) {
    const double solved = arc.Length();
    return hasValue_Length() && SameLength(LengthAttribute(), solved) ? LengthAttribute() : solved;
  }
  return CoordGeomType::getLength();
}

int Curve::getPntAtDistanceOffset(Pnt& out, double distance, double offset) const {
  Arc arc;
  if (!GetArc(arc) || !std::isfinite(distance) || !std::isfinite(offset)) return 0;
  Pnt result;
  if (!arc.PointAt(distance, offset, result)) return 0;
  out.northing = result.northing;
  out.easting = result.easting;
  out.elevation =
      InterpolatedElevation(PositionOf(getStart()).elevation, PositionOf(getEnd()).elevation, distance, arc.Length());
  return 1;
}

int Curve::getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const {
  Arc arc;
  double a = 0, o = 0;
  if (!GetArc(arc) || !arc.DistanceOffset(easting, northing, a, o)) return 0;
  if (along) *along = a;
  if (offset) *offset = o;
  return 1;
}

ElementShape Curve::Shape() const {
  ElementShape shape;
  if (RefersByName(getStart()) || RefersByName(getCenter()) || RefersByName(getEnd())) return shape;
  if (!GetArc(shape.arc)) {
    shape.form = ElementShape::Form::None;
    return shape;
  }
  shape.form = ElementShape::Form::Arc;
  shape.start = PositionOf(getStart());
  shape.reach = shape.arc.Length();
  shape.alongNorth = std::cos(shape.arc.startRadial * kDegree);
  shape.alongEast = std::sin(shape.arc.startRadial * kDegree);
  const double endRadial = shape.arc.startRadial + TurnSign(shape.arc.rotation) * shape.arc.delta;
  shape.endNorth = std::cos(endRadial * kDegree);
  shape.endEast = std::sin(endRadial * kDegree);
  return shape;
}

int Curve::getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  Arc arc;
  if (!GetArc(arc)) return 0;
  return arc.Intersect(from, azimuth, first, second);
}

double Curve::getDirStart() const {
  Arc arc;
  if (GetArc(arc)) return arc.DirectionAt(0);
  return hasValue_DirStart() ? attributes_.Number(kDirStart) : kUndefined;
}

double Curve::getDirEnd() const {
  Arc arc;
  if (GetArc(arc)) return arc.DirectionAt(arc.Length());
  return hasValue_DirEnd() ? attributes_.Number(kDirEnd) : kUndefined;
}

void Curve::Solve(const Pnt& start, double dirStart, int rotation, double radius, double delta) {
  const double sign = TurnSign(rotation);
  setRot(rotation);
  const Pnt centre = dcalc_trav(start, dirStart + sign * 90.0, radius);
  const double startRadial = normang(dirStart - sign * 90.0);
  Pnt end = dcalc_trav(centre, startRadial + sign * delta, radius);
  end.elevation = getEnd() ? getEnd()->getElevation() : kUndefined;
  const double half = delta * kDegree / 2.0;

  setRadius(radius);
  setDelta(delta);
  // A length given to the curve stays as it was typed where the solved one differs from it only by
  // rounding; the file and the stations then carry the figure the user entered.
  const double length = radius * delta * kDegree;
  if (!hasValue_Length() || !SameLength(LengthAttribute(), length)) setLength(length);
  setChord(2.0 * radius * std::sin(half));
  setDirStart(normang(dirStart));
  setDirEnd(normang(dirStart + sign * delta));
  chordDir = normang(dirStart + sign * delta / 2.0);
  degreeD1 = 100.0 / radius / kDegree;
  degreeD2 = radius >= 50.0 ? 2.0 * std::asin(50.0 / radius) / kDegree : kUndefined;
  setMidOrd(radius * (1.0 - std::cos(half)));

  std::unique_ptr<Start> startPoint = getStart() ? nullptr : std::make_unique<Start>(this);
  if (startPoint) setStart(std::move(startPoint));
  getStart()->setNorthing(start.northing);
  getStart()->setEasting(start.easting);
  if (IsDefined(start.elevation)) getStart()->setElevation(start.elevation);
  SetPosition(center_, this, centre);
  std::unique_ptr<End> endPoint = getEnd() ? nullptr : std::make_unique<End>(this);
  if (endPoint) setEnd(std::move(endPoint));
  getEnd()->setNorthing(end.northing);
  getEnd()->setEasting(end.easting);

  if (delta < 180.0 - 1e-9) {
    const double tangent = radius * std::tan(half);
    setTangent(tangent);
    setExternal(radius * (1.0 / std::cos(half) - 1.0));
    SetPosition(pi_, this, dcalc_trav(start, dirStart, tangent));
  } else {
    resetValue_Tangent();
    resetValue_External();
    setPI(nullptr);
  }
}

int Curve::CalcCurv() {
  const unsigned mask = givenMask;
  const Pnt start = PositionOf(getStart());
  if (!start.IsDefined()) return 0;
  const int rotation = hasValue_Rot() && getRot() == kCounterClockwise ? kCounterClockwise : kClockwise;
  const double sign = TurnSign(rotation);
  auto positive = [](double value) { return std::isfinite(value) && value > 0 && value != kUndefined; };

  double radius = kUndefined, delta = kUndefined, dirStart = kUndefined;
  if (mask & kCurveCenter) {
    const Pnt centre = PositionOf(getCenter());
    if (!centre.IsDefined()) return 0;
    radius = dist(centre, start);
    if (!positive(radius)) return 0;
    dirStart = normang(azm(centre, start) + sign * 90.0);
    if (mask & kCurveEnd) {
      const Pnt end = PositionOf(getEnd());
      if (!end.IsDefined()) return 0;
      const double endRadius = dist(centre, end);
      if (std::abs(endRadius - radius) > std::max(0.001, radius * 1e-6)) return 0;
      Arc arc;
      if (!Arc::FromCentre(start, centre, end, rotation, arc)) return 0;
      delta = arc.delta;
      if (delta == 0) return 0;
    }
  } else {
    if (!(mask & kCurveDirStart) || !hasValue_DirStart()) return 0;
    dirStart = attributes_.Number(kDirStart);
    if (mask & kCurveRadius) {
      radius = hasValue_Radius() ? getRadius() : kUndefined;
    } else if (mask & kCurveDegreeArc) {
      if (!positive(degreeD1)) return 0;
      radius = 100.0 / (degreeD1 * kDegree);
    } else if (mask & kCurveDegreeChord) {
      if (!positive(degreeD2) || degreeD2 >= 180.0) return 0;
      radius = 50.0 / std::sin(degreeD2 * kDegree / 2.0);
    }
  }

  if (!IsDefined(delta)) {
    if (mask & kCurveDelta) {
      delta = hasValue_Delta() ? getDelta() : kUndefined;
      if (!IsDefined(radius) && (mask & kCurveChord) && hasValue_Chord() && positive(delta) && delta < 360.0)
        radius = getChord() / (2.0 * std::sin(delta * kDegree / 2.0));
      if (!IsDefined(radius) && (mask & kCurveLength) && hasValue_Length() && positive(delta))
        radius = LengthAttribute() / (delta * kDegree);
    } else if (mask & kCurveChord) {
      if (!hasValue_Chord() || !positive(radius)) return 0;
      const double chord = getChord();
      if (!positive(chord) || chord > 2.0 * radius + 1e-9) return 0;
      delta = 2.0 * std::asin(std::min(1.0, chord / (2.0 * radius))) / kDegree;
    } else if (mask & kCurveLength) {
      if (!hasValue_Length() || !positive(radius)) return 0;
      delta = LengthAttribute() / radius / kDegree;
    }
  }
  if (!positive(radius) || !positive(delta) || delta > 360.0 || !IsDefined(dirStart)) return 0;
  Solve(start, dirStart, rotation, radius, delta);
  return 1;
}

std::vector<Curve::Vertex> Curve::getSegment() const {
  Arc arc;
  if (!GetArc(arc)) return {};
  Pnt start = PositionOf(getStart());
  Pnt end;
  arc.PointAt(arc.Length(), 0, end);
  const Pnt given = PositionOf(getEnd());
  if (given.IsDefined()) end = given;
  Pnt centre = arc.centre;
  centre.elevation = InterpolatedElevation(start.elevation, end.elevation, 1, 2);
  return {{start, 0}, {centre, 1}, {end, 0}};
}

void Curve::UpdateStart(const PointType* start, double direction, int setDirection) {
  Arc arc;
  const bool solved = GetArc(arc);
  const double dirStart = setDirection == 1 ? direction : getDirStart();
  const double radius = solved ? arc.radius : (hasValue_Radius() ? getRadius() : kUndefined);
  const double delta = solved ? arc.delta : (hasValue_Delta() ? getDelta() : kUndefined);
  MoveStartTo(start);
  const Pnt from = PositionOf(getStart());
  if (!from.IsDefined() || !IsDefined(dirStart) || !(radius > 0) || !(delta > 0)) return;
  Solve(from, dirStart, hasValue_Rot() ? getRot() : kClockwise, radius, delta);
}

void Curve::Validate() {
  const Pnt start = PositionOf(getStart());
  const Pnt centre = PositionOf(getCenter());
  const Pnt end = PositionOf(getEnd());
  const Pnt pi = PositionOf(getPI());
  if (!hasValue_Rot() && start.IsDefined() && end.IsDefined()) {
    int rotation = kClockwise;
    if (pi.IsDefined()) {
      rotation = difazm(azm(start, pi), azm(pi, end)) >= 0 ? kClockwise : kCounterClockwise;
    } else if (centre.IsDefined()) {
      const double sweep = normang(azm(centre, end) - azm(centre, start));
      const double radius = dist(centre, start);
      const bool shortIsClockwise = sweep <= 180.0;
      rotation = shortIsClockwise ? kClockwise : kCounterClockwise;
      // A length that fits the long way round decides for it.
      if (hasValue_Length() && radius > 0) {
        const double shortLength = radius * std::min(sweep, 360.0 - sweep) * kDegree;
        const double longLength = 2 * std::numbers::pi * radius - shortLength;
        if (std::abs(LengthAttribute() - longLength) < std::abs(LengthAttribute() - shortLength))
          rotation = rotation == kClockwise ? kCounterClockwise : kClockwise;
      }
    }
    setRot(rotation);
  }
  if (!centre.IsDefined() && start.IsDefined() && end.IsDefined() && pi.IsDefined()) {
    // The centre lies on the normal to the start tangent, as far from the start as from the end.
    const double dirStart = azm(start, pi);
    const double sign = TurnSign(getRot());
    Pnt first, second;
    const double normal = dirStart + sign * 90.0;
    const Pnt middle = PlanOf((start.northing + end.northing) / 2, (start.easting + end.easting) / 2);
    if (intersect(start, middle, 1, first, second, normal, azm(start, end) + 90.0)) {
      setCenter(std::make_unique<Center>(this));
      getCenter()->setCoordinates(first.northing, first.easting, kUndefined);
    }
  }
  Arc arc;
  if (!GetArc(arc)) return;
  // Directions and the derived values follow the coordinates, whatever angular unit the file used.
  const Pnt endBefore = end;
  const double endElevation = end.elevation;
  const Pnt centreBefore = PositionOf(getCenter());
  Solve(start, arc.DirectionAt(0), arc.rotation, arc.radius, arc.delta);
  // The points the file gave stay as they were; only what it left out is derived.
  if (endBefore.IsDefined()) getEnd()->setCoordinates(endBefore.northing, endBefore.easting, endElevation);
  if (centreBefore.IsDefined())
    getCenter()->setCoordinates(centreBefore.northing, centreBefore.easting, centreBefore.elevation);
  if (pi.IsDefined() && getPI()) getPI()->setCoordinates(pi.northing, pi.easting, pi.elevation);
}

void Curve::WriteChildren(FStream& out) const {
  if (getStart()) getStart()->toXml(out);
  if (center_) center_->toXml(out);
  if (getEnd()) getEnd()->toXml(out);
  if (pi_) pi_->toXml(out);
}

// ---------------------------------------------------------------------------------------------------------
// Spiral

Spiral::Spiral(Object* parent) : CoordGeomType(parent, ElementKind::Spiral) {}

Spiral::~Spiral() = default;

void Spiral::setPI(std::unique_ptr<POI> pi) {
  NoteModelChange();
  pi_ = std::move(pi);
  if (pi_) pi_->setParent(this);
}

bool Spiral::isRadiusStartInfinite() const { return radiusStartInfinite_ || std::isinf(getRadiusStart()); }
bool Spiral::isRadiusEndInfinite() const { return radiusEndInfinite_ || std::isinf(getRadiusEnd()); }
void Spiral::setRadiusStartInfinite(bool infinite) {
  NoteModelChange();
  radiusStartInfinite_ = infinite;
  if (!infinite && std::isinf(getRadiusStart())) setRadiusStart(0.0);
}
void Spiral::setRadiusEndInfinite(bool infinite) {
  NoteModelChange();
  radiusEndInfinite_ = infinite;
  if (!infinite && std::isinf(getRadiusEnd())) setRadiusEnd(0.0);
}

void Spiral::OnStartElement(Attributes attributes) {
  CoordGeomType::OnStartElement(attributes);
  radiusStartInfinite_ = std::isinf(getRadiusStart());
  radiusEndInfinite_ = std::isinf(getRadiusEnd());
}

void Spiral::WriteAttributes(FStream& out) const {
  AttributeValues values = attributes_;
  if (radiusStartInfinite_) values.SetNumber(kRadiusStart, kInfinity);
  if (radiusEndInfinite_) values.SetNumber(kRadiusEnd, kInfinity);
  values.Write(kTable, out);
}

void Spiral::Init() {
  attributes_.Clear();
  setStart(nullptr);
  setEnd(nullptr);
  setPI(nullptr);
  setStaStart(0.0);
  setRot(kClockwise);
  setSpiType("clothoid");
  radiusStartInfinite_ = radiusEndInfinite_ = false;
  spiralGivenMask = 0;
}

void Spiral::Copy(const Spiral& source) {
  CopyBase(source);
  setPI(CopyPoint(source.pi_.get(), this));
  radiusStartInfinite_ = source.radiusStartInfinite_;
  radiusEndInfinite_ = source.radiusEndInfinite_;
  spiralGivenMask = source.spiralGivenMask;
}

double Spiral::Curvature(double radius, bool infinite) {
  if (infinite || std::isinf(radius)) return 0.0;
  if (!(radius > 0) || radius == kUndefined) return kUndefined;
  return 1.0 / radius;
}

bool Spiral::GetClothoid(Clothoid& clothoid) const {
  clothoid.start = PositionOf(getStart());
  clothoid.direction = getDirStart();
  clothoid.rotation = hasValue_Rot() && getRot() == kCounterClockwise ? kCounterClockwise : kClockwise;
  clothoid.length = hasValue_Length() ? LengthAttribute() : 0.0;
  clothoid.curvatureStart = Curvature(getRadiusStart(), radiusStartInfinite_);
  clothoid.curvatureEnd = Curvature(getRadiusEnd(), radiusEndInfinite_);
  if (clothoid.curvatureStart == kUndefined || clothoid.curvatureEnd == kUndefined) return false;
  if (clothoid.curvatureStart == 0 && clothoid.curvatureEnd == 0) return false;
  return clothoid.IsValid();
}

double Spiral::getLength() const { return CoordGeomType::getLength(); }

int Spiral::getPntAtDistanceOffset(Pnt& out, double distance, double offset) const {
  Clothoid clothoid;
  if (!GetClothoid(clothoid) || !std::isfinite(distance) || !std::isfinite(offset)) return 0;
  Pnt result;
  if (!clothoid.PointAt(distance, offset, result)) return 0;
  out.northing = result.northing;
  out.easting = result.easting;
  out.elevation =
      InterpolatedElevation(clothoid.start.elevation, PositionOf(getEnd()).elevation, distance, clothoid.length);
  return 1;
}

int Spiral::getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const {
  Clothoid clothoid;
  double a = 0, o = 0;
  if (!GetClothoid(clothoid) || !clothoid.DistanceOffset(easting, northing, a, o)) return 0;
  if (along) *along = a;
  if (offset) *offset = o;
  return 1;
}

ElementShape Spiral::Shape() const {
  ElementShape shape;
  if (RefersByName(getStart()) || RefersByName(getPI()) || RefersByName(getEnd())) return shape;
  if (!GetClothoid(shape.clothoid)) {
    shape.form = ElementShape::Form::None;
    return shape;
  }
  shape.form = ElementShape::Form::Clothoid;
  shape.start = shape.clothoid.start;
  shape.reach = std::max(shape.clothoid.length, getLength());
  return shape;
}

int Spiral::getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  Clothoid clothoid;
  if (!GetClothoid(clothoid)) return 0;
  return clothoid.Intersect(from, azimuth, first, second);
}

double Spiral::getDirStart() const {
  const Pnt start = PositionOf(getStart());
  const Pnt pi = PositionOf(getPI());
  if (start.IsDefined() && pi.IsDefined() && !cogoCalc_samePnts(start, pi)) return azm(start, pi);
  return hasValue_DirStart() ? attributes_.Number(kDirStart) : kUndefined;
}

double Spiral::getDirEnd() const {
  Clothoid clothoid;
  if (GetClothoid(clothoid)) return clothoid.DirectionAt(clothoid.length);
  return hasValue_DirEnd() ? attributes_.Number(kDirEnd) : kUndefined;
}

int Spiral::CalcSpiral(int* status) {
  const double k0 = Curvature(getRadiusStart(), radiusStartInfinite_);
  const double k1 = Curvature(getRadiusEnd(), radiusEndInfinite_);
  const Pnt start = PositionOf(getStart());
  const double dirStart = hasValue_DirStart() ? attributes_.Number(kDirStart) : getDirStart();
  const bool complete = start.IsDefined() && IsDefined(dirStart) && hasValue_Length() && LengthAttribute() > 0 &&
                        std::isfinite(LengthAttribute()) && k0 != kUndefined && k1 != kUndefined && (k0 > 0 || k1 > 0);
  if (!complete) {
    if (status) *status = 0;
    return 0;
  }
  Clothoid clothoid;
  clothoid.start = start;
  clothoid.direction = normang(dirStart);
  clothoid.rotation = hasValue_Rot() && getRot() == kCounterClockwise ? kCounterClockwise : kClockwise;
  clothoid.length = LengthAttribute();
  clothoid.curvatureStart = k0;
  clothoid.curvatureEnd = k1;
  if (!clothoid.IsValid()) return 0;

  Pnt end;
  clothoid.PointAt(clothoid.length, 0, end);
  const double turn = clothoid.TurnAt(clothoid.length);  // radians
  double x = 0, y = 0;
  clothoid.LocalAt(clothoid.length, x, y);
  setRot(clothoid.rotation);
  setDirStart(clothoid.direction);
  setDirEnd(clothoid.DirectionAt(clothoid.length));
  setTheta(turn / kDegree);
  setTotalX(x);
  setTotalY(y);
  setChord(std::hypot(x, y));
  if (k0 == 0 || k1 == 0) setConstant(std::sqrt(clothoid.length / std::max(k0, k1)));
  if (!getEnd()) setEnd(std::make_unique<End>(this));
  getEnd()->setNorthing(end.northing);
  getEnd()->setEasting(end.easting);
  if (std::abs(std::sin(turn)) > 1e-12) {
    const double tanLong = x - y / std::tan(turn);
    const double tanShort = y / std::sin(turn);
    setTanLong(tanLong);
    setTanShort(tanShort);
    const Pnt pi = dcalc_trav(start, clothoid.direction, tanLong);
    if (!pi_) setPI(std::make_unique<POI>(this));
    pi_->setNorthing(pi.northing);
    pi_->setEasting(pi.easting);
  }
  return 1;
}

void Spiral::UpdateStart(const PointType* start, double direction, int setDirection) {
  const double dirStart = setDirection == 1 ? direction : getDirStart();
  MoveStartTo(start);
  if (IsDefined(dirStart)) setDirStart(dirStart);
  setPI(nullptr);
  int status = 1;
  CalcSpiral(&status);
}

void Spiral::Validate() {
  const Pnt start = PositionOf(getStart());
  const Pnt pi = PositionOf(getPI());
  const Pnt end = PositionOf(getEnd());
  if (start.IsDefined() && pi.IsDefined() && end.IsDefined()) {
    const double turn = difazm(azm(start, pi), azm(pi, end));
    if (!hasValue_Rot() && IsDefined(turn)) setRot(turn >= 0 ? kClockwise : kCounterClockwise);
    setDirStart(azm(start, pi));
    setDirEnd(azm(pi, end));
    if (!hasValue_Length()) {
      // The tangent turns by the mean curvature times the length.
      const double k0 = Curvature(getRadiusStart(), radiusStartInfinite_);
      const double k1 = Curvature(getRadiusEnd(), radiusEndInfinite_);
      if (k0 != kUndefined && k1 != kUndefined && k0 + k1 > 0) setLength(2.0 * std::abs(turn) * kDegree / (k0 + k1));
    }
  }
  Clothoid clothoid;
  if (!GetClothoid(clothoid)) return;
  setTheta(clothoid.TurnAt(clothoid.length) / kDegree);
  if (!end.IsDefined()) {
    int status = 1;
    CalcSpiral(&status);
  }
}

void Spiral::WriteChildren(FStream& out) const {
  if (getStart()) getStart()->toXml(out);
  if (pi_) pi_->toXml(out);
  if (getEnd()) getEnd()->toXml(out);
}

// ---------------------------------------------------------------------------------------------------------
// Chain

Chain::Chain(Object* parent) : CoordGeomType(parent, ElementKind::Chain) {}

void Chain::Copy(const Chain& source) {
  CopyBase(source);
  names = source.names;
}

std::vector<Chain::Named> Chain::Resolved() const {
  std::vector<Named> resolved;
  resolved.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) {
    const PointType* point = FindPoint(name);
    if (!point || !point->HasPlanPosition()) continue;
    resolved.push_back(
        {PlanOf(point->getNorthing(), point->getEasting(), point->getElevation()), point->getPointGeometry() == 2});
  }
  return resolved;
}

namespace {

Chain::Leg StraightLeg(const Pnt& from, const Pnt& to) {
  Chain::Leg leg;
  leg.from = from;
  leg.to = to;
  leg.length = dist(from, to);
  return leg;
}

bool ArcLeg(const Pnt& from, const Pnt& through, const Pnt& to, Chain::Leg& leg) {
  leg.from = from;
  leg.through = through;
  leg.to = to;
  leg.arc = true;
  if (!Arc::ThroughThreePoints(from, through, to, leg.geometry)) return false;
  leg.length = leg.geometry.Length();
  return true;
}

}  // namespace

std::vector<Chain::Leg> Chain::Legs() const {
  // One walk for the length, the drawing and the stations, so that a station lies on the chain the map shows
  // and the chain ends where its length says: an arc where the leg's end is an arc point, running on to the
  // point after it; an arc point with no point after it ends the chain.
  const std::vector<Named> points = Resolved();
  std::vector<Leg> legs;
  std::size_t i = 0;
  while (i + 1 < points.size()) {
    const Named& p = points[i];
    const Named& q = points[i + 1];
    if (q.arcPoint) {
      if (i + 2 >= points.size()) break;
      Leg leg;
      if (ArcLeg(p.point, q.point, points[i + 2].point, leg)) {
        legs.push_back(leg);
      } else {
        // Three points in a line, or two of them the same, make no arc: the chain runs through the middle one.
        legs.push_back(StraightLeg(p.point, q.point));
        legs.push_back(StraightLeg(q.point, points[i + 2].point));
      }
      i += 2;
    } else {
      legs.push_back(StraightLeg(p.point, q.point));
      i += 1;
    }
  }
  return legs;
}

double Chain::getLength() const {
  double length = 0;
  for (const Leg& leg : Legs()) length += leg.length;
  return length;
}

int Chain::getPntAtDistanceOffset(Pnt& out, double distance, double offset) const {
  if (!std::isfinite(distance) || !std::isfinite(offset)) return 0;
  double s0 = 0;
  for (const Leg& leg : Legs()) {
    const double s1 = s0 + leg.length;
    if (distance < s1 + 0.001) {
      Pnt result;
      if (leg.arc) {
        if (!leg.geometry.PointAt(distance - s0, offset, result)) return 0;
      } else if (!stacalc_lineXYZ(distance - s0, offset, leg.from, leg.to, result)) {
        result = leg.from;
      }
      out.easting = result.easting;
      out.northing = result.northing;
      out.elevation = InterpolatedElevation(leg.from.elevation, leg.to.elevation, distance - s0, leg.length);
      return 1;
    }
    s0 = s1;
  }
  return 0;
}

int Chain::getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const {
  // A leg on which the point's foot really lies wins over one that is merely nearer to its extension.
  struct Best {
    bool found = false;
    double along = 0;
    double offset = 0;
  } onLeg, anyLeg;
  double s0 = 0;
  const Pnt point = PlanOf(northing, easting);
  for (const Leg& leg : Legs()) {
    double a = 0, o = 0;
    bool answered = false;
    if (leg.arc)
      answered = leg.geometry.DistanceOffset(easting, northing, a, o);
    else
      answered = stacalc_lineDistOff(leg.from, leg.to, point, a, o);
    if (answered) {
      if (!anyLeg.found || std::abs(o) < std::abs(anyLeg.offset)) anyLeg = {true, s0 + a, o};
      const bool footOnLeg = a >= -0.0001 && a <= leg.length + 0.0001;
      if (footOnLeg && (!onLeg.found || std::abs(o) < std::abs(onLeg.offset))) onLeg = {true, s0 + a, o};
    }
    s0 += leg.length;
  }
  const Best& best = onLeg.found ? onLeg : anyLeg;
  if (!best.found) return 0;
  if (along) *along = best.along;
  if (offset) *offset = best.offset;
  return 1;
}

double Chain::getDirStart() const {
  const std::vector<Leg> legs = Legs();
  if (legs.empty()) return 0.0;
  const Leg& leg = legs.front();
  return leg.arc ? leg.geometry.DirectionAt(0) : azm(leg.from, leg.to);
}

double Chain::getDirEnd() const {
  const std::vector<Leg> legs = Legs();
  if (legs.empty()) return 0.0;
  const Leg& leg = legs.back();
  return leg.arc ? leg.geometry.DirectionAt(leg.length) : azm(leg.from, leg.to);
}

void Chain::UpdateStart(const PointType*, double, int) {
  // A chain runs through stored points; it moves only with them.
}

void Chain::OnEndElement(std::string_view text) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  for (const QString& name : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                 .split(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), Qt::SkipEmptyParts))
    names.append(name);
}

void Chain::WriteChildren(FStream& out) const {
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (i > 0) out.write(" ");
    out.writeEscaped(names[i]);
  }
}

// ---------------------------------------------------------------------------------------------------------
// CoordGeom

CoordGeom::CoordGeom(Object* parent) : Object(parent, ElementKind::CoordGeom) {}

double CoordGeom::getLength() const {
  double length = 0;
  for (const auto& element : elements_)
    if (element) length += element->getLength();
  return length;
}

void CoordGeom::toXml(FStream& out) const {
  WriteStartTag(out, "CoordGeom");
  out.write("\n");
  for (const auto& element : elements_)
    if (element) element->toXml(out);
  WriteEndTag(out, "CoordGeom");
}

}  // namespace lx

namespace lx {

double LineQV::SetEndPoints(const Pnt& start, const Pnt& end) {
  setStart(std::make_unique<Start>(this));
  getStart()->setCoordinates(start.northing, start.easting, start.elevation);
  setEnd(std::make_unique<End>(this));
  getEnd()->setCoordinates(end.northing, end.easting, end.elevation);
  setStaStart(0.0);
  UpdateLengthAndDir();
  return getLength();
}

void CoordGeomQV::Copy(const CoordGeom& source) {
  CopyAttributes(source);
  GeomList().RemoveAll();
  for (const auto& element : source.GeomList()) {
    if (!element) continue;
    switch (element->kind()) {
      case ElementKind::Chain: {
        auto copy = std::make_unique<ChainQV>(this);
        copy->Copy(static_cast<const Chain&>(*element));
        GeomList().AddTail(std::move(copy));
        break;
      }
      case ElementKind::Spiral: {
        auto copy = std::make_unique<SpiralQV>(this);
        copy->Copy(static_cast<const Spiral&>(*element));
        GeomList().AddTail(std::move(copy));
        break;
      }
      case ElementKind::Curve: {
        auto copy = std::make_unique<CurveQV>(this);
        copy->Copy(static_cast<const Curve&>(*element));
        GeomList().AddTail(std::move(copy));
        break;
      }
      case ElementKind::Line: {
        auto copy = std::make_unique<LineQV>(this);
        copy->Copy(static_cast<const Line&>(*element));
        GeomList().AddTail(std::move(copy));
        break;
      }
      default:
        break;
    }
  }
}

double CoordGeomQV::NextElementStation() const {
  // The station at the end of the last element, so that a new element follows on.
  const Object* collection = parent();
  const auto* owner = dynamic_cast<const Alignment*>(collection ? collection->parent() : nullptr);
  if (GeomList().IsEmpty() || !owner) return 0.0;
  return owner->DistanceToStation(getLength());
}

void CoordGeomQV::AddLine(const Pnt& start, const Pnt& end) {
  auto line = std::make_unique<LineQV>(this);
  line->SetEndPoints(start, end);
  line->setStaStart(NextElementStation());
  GeomList().AddTail(std::move(line));
}

void CoordGeomQV::AddArcByCentre(const Pnt& start, const Pnt& centre, const Pnt& end, bool secondSense) {
  auto curve = std::make_unique<CurveQV>(this);
  const double a = azm(centre, start);
  double e = azm(centre, end) + (180.0 - a);
  if (e >= 360.0) e -= 360.0;
  if (e < 0.0) e += 360.0;
  curve->Init(start, centre, end, secondSense == (e < 180.0) ? 1 : 0);
  curve->setStaStart(NextElementStation());
  GeomList().AddTail(std::move(curve));
}

int CoordGeomQV::AddArcThreePoint(const Pnt& start, const Pnt& middle, const Pnt& end) {
  Arc arc;
  if (!Arc::ThroughThreePoints(start, middle, end, arc)) return 0;
  auto curve = std::make_unique<CurveQV>(this);
  curve->Init(start, arc.centre, end, arc.rotation == kClockwise ? 1 : 0);
  curve->setStaStart(NextElementStation());
  GeomList().AddTail(std::move(curve));
  return 1;
}

}  // namespace lx

namespace lx {

int ChainQV::AllPointsExist() const {
  if (names.isEmpty()) return 0;
  for (const QString& name : names)
    if (!FindPoint(name)) return 0;
  return 1;
}

namespace {

double AzimuthBetween(const Chain& chain, const QString& from, const QString& to) {
  const PointType* a = chain.FindPoint(from);
  const PointType* b = chain.FindPoint(to);
  if (!a || !b || !a->HasPlanPosition() || !b->HasPlanPosition()) return 0.0;
  return azm(PlanOf(a->getNorthing(), a->getEasting()), PlanOf(b->getNorthing(), b->getEasting()));
}

}  // namespace

double ChainQV::StartAzimuth() const { return names.size() < 2 ? 0.0 : AzimuthBetween(*this, names[0], names[1]); }

double ChainQV::EndAzimuth() const {
  const qsizetype n = names.size();
  return n < 2 ? 0.0 : AzimuthBetween(*this, names[n - 2], names[n - 1]);
}

End* ChainQV::UpdateEnd() {
  if (names.isEmpty() || !FindPoint(names.back())) return nullptr;
  if (!getEnd()) setEnd(std::make_unique<End>(this));
  getEnd()->setPntRef(names.back());
  return getEnd();
}

}  // namespace lx
