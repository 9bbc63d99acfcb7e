#include "roads/alignment_edit.h"

#include "roads/road_texts.h"

#include "map/model.h"
#include "platform/base/undefined.h"
#include "platform/scene/scene.h"
#include "platform/survey/computations.h"

#include <cmath>

namespace roads {

using lx::CoordGeomType;
using lx::ElementKind;

namespace {

constexpr double kSamePosition = 1e-6;

bool IsPositive(double value) { return std::isfinite(value) && value != kUndefined && value > 0; }

bool IsHorizontalElement(ElementKind kind) {
  return kind == ElementKind::Line || kind == ElementKind::Curve || kind == ElementKind::Spiral;
}

/// The end has moved off the point it was named after: it keeps its coordinates and loses the name.
void DropNameWhenMoved(lx::Line& line) {
  lx::End* end = line.getEnd();
  if (!end || !end->hasValue_PntRef()) return;
  const lx::PointType* named = line.FindPoint(end->getPntRef());
  if (!named || !named->HasPlanPosition() || !end->HasPlanPosition() ||
      std::abs(named->getNorthing() - end->getNorthing()) > kSamePosition ||
      std::abs(named->getEasting() - end->getEasting()) > kSamePosition)
    end->resetValue_PntRef();
}

/// Whether the values a method of the curve takes as given, besides the radius, are all there.
bool CurveGivensSet(const lx::Curve& curve) {
  const unsigned mask = curve.givenMask;
  if (!curve.PositionOf(curve.getStart()).IsDefined()) return false;
  if ((mask & lx::kCurveCenter) && !curve.PositionOf(curve.getCenter()).IsDefined()) return false;
  if ((mask & lx::kCurveEnd) && !curve.PositionOf(curve.getEnd()).IsDefined()) return false;
  if ((mask & lx::kCurveDelta) && !(curve.hasValue_Delta() && IsPositive(curve.getDelta()))) return false;
  if ((mask & lx::kCurveChord) && !(curve.hasValue_Chord() && IsPositive(curve.getChord()))) return false;
  if ((mask & lx::kCurveLength) && !(curve.hasValue_Length() && IsPositive(curve.LengthAttribute()))) return false;
  if ((mask & lx::kCurveDegreeArc) && !IsPositive(curve.degreeD1)) return false;
  if ((mask & lx::kCurveDegreeChord) && !IsPositive(curve.degreeD2)) return false;
  if ((mask & lx::kCurveDirStart) && !(mask & lx::kCurveCenter) && !curve.hasValue_DirStart()) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Curve calculator

const std::array<CurveMethod, 15>& CurveMethods() {
  static const std::array<CurveMethod, 15> methods{{
      {text::CurveByRadiusDelta, 3097},
      {text::CurveByRadiusChord, 2137},
      {text::CurveByRadiusLength, 2105},
      {text::CurveByArcDegreeDelta, 3337},
      {text::CurveByArcDegreeChord, 2377},
      {text::CurveByArcDegreeLength, 2345},
      {text::CurveByChordDegreeDelta, 3593},
      {text::CurveByChordDegreeChord, 2633},
      {text::CurveByChordDegreeLength, 2601},
      {text::CurveByChordDelta, 3145},
      {text::CurveByLengthDelta, 3113},
      {text::CurveByCentreEnd, 15},
      {text::CurveByCentreDelta, 3083},
      {text::CurveByCentreChord, 2123},
      {text::CurveByCentreLength, 2091},
  }};
  return methods;
}

bool CurveRowEditable(int row, unsigned mask, bool calculator) {
  switch (row) {
    case kCurveRowRotation:
      return mask & lx::kCurveRotation;
    case kCurveRowLength:
      return mask & lx::kCurveLength;
    case kCurveRowRadius:
      return mask & lx::kCurveRadius;
    case kCurveRowChord:
      return mask & lx::kCurveChord;
    case kCurveRowChordDir:
      return mask & lx::kCurveChordDir;
    case kCurveRowDelta:
      return mask & lx::kCurveDelta;
    case kCurveRowDegreeArc:
      return mask & lx::kCurveDegreeArc;
    case kCurveRowDegreeChord:
      return mask & lx::kCurveDegreeChord;
    case kCurveRowCenterName:
    case kCurveRowCenterNorthing:
    case kCurveRowCenterEasting:
      return mask & lx::kCurveCenter;
    case kCurveRowStartName:
    case kCurveRowStartNorthing:
    case kCurveRowStartEasting:
      return calculator;
    case kCurveRowStartDir:
      return true;
    case kCurveRowEndName:
    case kCurveRowEndNorthing:
    case kCurveRowEndEasting:
      return mask & lx::kCurveEnd;
    default:
      return false;
  }
}

SolveResult RecomputeCurve(lx::Curve& curve) {
  if (curve.givenMask & lx::kCurveRadius) {
    const double radius = curve.hasValue_Radius() ? curve.getRadius() : 0.0;
    if (radius == 0 || radius == kUndefined) return SolveResult::Waiting;
  } else if (!CurveGivensSet(curve)) {
    return SolveResult::Waiting;
  }
  return curve.CalcCurv() == 1 ? SolveResult::Solved : SolveResult::Failed;
}

SolveResult RecomputeSpiral(lx::Spiral& spiral) {
  int status = 1;
  const int result = spiral.CalcSpiral(&status);
  if (result == 1) {
    if (spiral.hasValue_Theta() && std::abs(spiral.getTheta()) >= kMostSpiralTurn) return SolveResult::Failed;
    return SolveResult::Solved;
  }
  return result == 0 && status == 1 ? SolveResult::Failed : SolveResult::Waiting;
}

// ---------------------------------------------------------------------------------------------------------
// Spiral-curve-spiral

void PrepareSpiralCurveSpiral(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out) {
  constexpr unsigned kSpiralMask = 369;
  in.setRot(1);
  in.setRadiusStartInfinite(true);
  in.setRadiusStart(0.0);
  in.setRadiusEndInfinite(false);
  in.setRadiusEnd(0.0);
  in.spiralGivenMask = kSpiralMask;
  curve.setRot(1);
  curve.setRadius(0.0);
  curve.setLength(0.0);
  curve.givenMask = lx::kCurveStart | lx::kCurveRotation | lx::kCurveRadius | lx::kCurveLength | lx::kCurveDirStart;
  out.setRot(1);
  out.setRadiusStartInfinite(false);
  out.setRadiusStart(0.0);
  out.setRadiusEndInfinite(true);
  out.setRadiusEnd(0.0);
  out.spiralGivenMask = kSpiralMask;
}

SolveResult ComputeSpiralCurveSpiral(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out) {
  SolveResult result = RecomputeSpiral(in);
  if (result != SolveResult::Solved) return result;
  curve.setStaStart((in.hasValue_StaStart() ? in.getStaStart() : 0.0) + in.getLength());
  // Moving the start solves the curve again from what it held; the typed radius and length stay given.
  const double radius = curve.hasValue_Radius() ? curve.getRadius() : 0.0;
  const double length = curve.hasValue_Length() ? curve.LengthAttribute() : 0.0;
  curve.UpdateStart(in.getEnd(), in.getDirEnd(), 1);
  curve.setDirStart(in.getDirEnd());
  curve.setRadius(radius);
  curve.setLength(length);
  result = RecomputeCurve(curve);
  if (result != SolveResult::Solved) return result == SolveResult::Waiting ? SolveResult::Failed : result;
  out.setStaStart(curve.getStaStart() + curve.getLength());
  out.UpdateStart(curve.getEnd(), curve.getDirEnd(), 1);
  return RecomputeSpiral(out);
}

void SetGroupRotation(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out, int rotation) {
  const int rot = rotation == 2 ? 2 : 1;
  in.setRot(rot);
  curve.setRot(rot);
  out.setRot(rot);
}

void SetGroupRadius(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out, double radius) {
  in.setRadiusEnd(radius);
  curve.setRadius(radius);
  out.setRadiusStart(radius);
}

// ---------------------------------------------------------------------------------------------------------
// Line ends

bool SetLineDirection(lx::Line& line, double direction) {
  if (!std::isfinite(direction) || direction == kUndefined) return false;
  line.setDir(direction);
  line.UpdateEndPoint();
  DropNameWhenMoved(line);
  return true;
}

bool SetLineLength(lx::Line& line, double length) {
  if (!std::isfinite(length) || length == kUndefined || length < 0) return false;
  line.setLength(length);
  line.UpdateEndPoint();
  DropNameWhenMoved(line);
  return true;
}

bool SetLineEndCoordinate(lx::Line& line, bool northing, double value) {
  lx::End* end = line.getEnd();
  if (!end || !std::isfinite(value) || value == kUndefined) return false;
  if (northing)
    end->setNorthing(value);
  else
    end->setEasting(value);
  line.UpdateLengthAndDir();
  DropNameWhenMoved(line);
  return true;
}

bool SetLineEndStation(lx::Line& line, double station) {
  if (!std::isfinite(station) || station == kUndefined) return false;
  const double length = station - (line.hasValue_StaStart() ? line.getStaStart() : 0.0);
  if (!(length > 0)) return false;
  return SetLineLength(line, length);
}

bool SetLineEndPoint(lx::Line& line, const QString& name) {
  if (name.isEmpty()) {
    if (line.getEnd()) line.getEnd()->resetValue_PntRef();
    return true;
  }
  const lx::PointType* point = line.FindPoint(name);
  if (!point) return false;
  const Pnt position = line.PositionOf(point);
  if (!position.IsDefined()) return false;
  if (!line.getEnd()) line.setEnd(std::make_unique<lx::End>(&line));
  line.getEnd()->setPntRef(name);
  line.getEnd()->setCoordinates(position.northing, position.easting, position.elevation);
  line.UpdateLengthAndDir();
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// The alignment editor's list

bool EndOfElement(const CoordGeomType& previous, double& station, Pnt& point, double& direction) {
  const double start = previous.hasValue_StaStart() ? previous.getStaStart() : 0.0;
  station = start + previous.getLength();
  if (previous.kind() == ElementKind::Chain) {
    auto& chain = const_cast<lx::ChainQV&>(static_cast<const lx::ChainQV&>(previous));
    const lx::End* end = chain.UpdateEnd();
    point = end ? chain.PositionOf(end) : Pnt{};
    direction = chain.EndAzimuth();
  } else {
    point = previous.PositionOf(previous.getEnd());
    direction = previous.getDirEnd();
  }
  if (!point.IsDefined()) return false;
  if (!IsDefined(direction)) direction = 0.0;
  return true;
}

namespace {

void DrawElement(QLMModel& model, const CoordGeomType& element, int viewRes) {
  model.RestartInk();
  switch (element.kind()) {
    case ElementKind::Chain:
      static_cast<const lx::ChainQV&>(element).DrawGeometry(model);
      break;
    case ElementKind::Spiral:
      static_cast<const lx::SpiralQV&>(element).DrawGeometry(model, viewRes);
      break;
    case ElementKind::Curve:
      static_cast<const lx::CurveQV&>(element).DrawGeometry(model);
      break;
    case ElementKind::Line:
      static_cast<const lx::LineQV&>(element).DrawGeometry(model);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawEditedAlignment(QLMModel& model, const lx::CoordGeom& geometry, const CoordGeomType* current, int viewRes) {
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(model.SceneSegment()) == scene::kFailed) return;
  s.OpenSubsegment(QStringLiteral("workarea"));
  s.OpenSubsegment(QStringLiteral("alignment"));
  s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
  for (const auto& element : geometry.GeomList())
    if (element) DrawElement(model, *element, viewRes);
  s.OpenSubsegment(QStringLiteral("selected"));
  s.SetLineWeight(2.0);
  s.SetColourByIndex(QStringLiteral("geometry"), 1);
  if (current) DrawElement(model, *current, viewRes);
  s.Close();
  s.Close();
  s.Close();
  s.Close();
}

void AlignmentEdit::Open(lx::AlignmentQV& alignment) {
  m_alignment = &alignment;
  m_current = -1;
  m_work = std::make_unique<lx::CoordGeomQV>(alignment.GetCoordGeoms());
  if (const lx::CoordGeomQV* head = alignment.GetCoordGeoms()->GetHead()) m_work->Copy(*head);
  CloseGaps(true);
}

CoordGeomType* AlignmentEdit::Current() const { return m_work ? m_work->GeomList().GetAt(m_current) : nullptr; }

void AlignmentEdit::SetCurrent(int index) { m_current = index >= 0 && index < Count() ? index : -1; }

void AlignmentEdit::StartFromPredecessor(CoordGeomType& element, int index) {
  if (element.kind() == ElementKind::Chain) return;
  double station = 0, direction = 0;
  Pnt point;
  if (index > 0) {
    if (!EndOfElement(*m_work->GeomList().GetAt(index - 1), station, point, direction)) return;
    lx::End join;
    join.setCoordinates(point.northing, point.easting, point.elevation);
    element.setStaStart(station);
    element.UpdateStart(&join, direction, 1);
  } else {
    station = m_alignment->hasValue_StaStart() ? m_alignment->getStaStart() : 0.0;
    element.setStaStart(station);
    element.UpdateStart(m_alignment->getStart(), direction, 1);
  }
  if (element.kind() == ElementKind::Curve) static_cast<lx::Curve&>(element).setDirStart(direction);
  if (element.kind() == ElementKind::Spiral) static_cast<lx::Spiral&>(element).setDirStart(direction);
}

CoordGeomType* AlignmentEdit::Insert(ElementKind kind) {
  if (!m_work) return nullptr;
  std::unique_ptr<CoordGeomType> element;
  switch (kind) {
    case ElementKind::Line: {
      auto line = std::make_unique<lx::LineQV>(m_work.get());
      line->Init();
      element = std::move(line);
      break;
    }
    case ElementKind::Curve: {
      auto curve = std::make_unique<lx::CurveQV>(m_work.get());
      curve->Init();
      element = std::move(curve);
      break;
    }
    case ElementKind::Spiral: {
      auto spiral = std::make_unique<lx::SpiralQV>(m_work.get());
      spiral->Init();
      element = std::move(spiral);
      break;
    }
    case ElementKind::Chain:
      element = std::make_unique<lx::ChainQV>(m_work.get());
      break;
    default:
      return nullptr;
  }
  const int count = Count();
  const int index = m_current >= 0 && m_current < count - 1 ? m_current + 1 : count;
  CoordGeomType* inserted = m_work->GeomList().InsertAt(index, std::move(element));
  StartFromPredecessor(*inserted, index);
  m_current = index;
  return inserted;
}

std::array<CoordGeomType*, 3> AlignmentEdit::InsertSpiralCurveSpiral() {
  CoordGeomType* in = Insert(ElementKind::Spiral);
  CoordGeomType* curve = Insert(ElementKind::Curve);
  CoordGeomType* out = Insert(ElementKind::Spiral);
  return {in, curve, out};
}

void AlignmentEdit::CloseGaps(bool report) {
  if (m_alignment && m_work) m_alignment->CloseGeometryGaps(*m_work, report, m_settings.gaps);
}

void AlignmentEdit::Rejoin(int index, double angle, int mode) {
  if (const CoordGeomType* from = m_work->GeomList().GetAt(index))
    lx::AlignmentQV::RejoinFrom(*m_work, from, angle, 1, mode);
}

void AlignmentEdit::ElementEdited(const CoordGeomType* element, double directionChange, bool rotateFollowing,
                                  int groupSize) {
  if (!m_work) return;
  auto& list = m_work->GeomList();
  const int index = list.IndexOf(element);
  const int last = index + std::max(groupSize, 1) - 1;
  if (index >= 0) {
    if (rotateFollowing)
      Rejoin(last + 1, directionChange, m_settings.dynamicHorizontal ? 1 : 0);
    else if (m_settings.gaps.forceTangential)
      Rejoin(last + 1, 0.0, 1);
  }
  CloseGaps(true);
  m_current = index;
  if (index < 0) {
    m_current = -1;
    return;
  }
  // Elements that came back without a length leave the list, the last first so that the indexes hold.
  bool removed = false;
  for (int i = std::min(last, list.GetCount() - 1); i >= index; --i) {
    const double length = list.GetAt(i)->getLength();
    if (length != kUndefined && length != 0) continue;
    list.RemoveAt(i);
    removed = true;
    if (i == index) m_current = -1;
  }
  if (removed) {
    if (m_current >= list.GetCount()) m_current = -1;
    if (m_settings.gaps.forceTangential) Rejoin(index, 0.0, 1);
    CloseGaps(false);
  }
}

bool AlignmentEdit::DeleteCurrent() {
  if (!m_work || m_current < 0 || m_current >= Count()) return false;
  const int index = m_current;
  m_work->GeomList().RemoveAt(index);
  m_current = -1;
  if (m_settings.gaps.forceTangential) Rejoin(index, 0.0, 1);
  CloseGaps(true);
  return true;
}

std::vector<ElementRow> AlignmentEdit::Rows() {
  std::vector<ElementRow> rows;
  if (!m_work) return rows;
  const double start = m_alignment && m_alignment->hasValue_StaStart() ? m_alignment->getStaStart() : 0.0;
  double running = start;
  double cumulative = start;
  rows.reserve(static_cast<std::size_t>(Count()));
  for (const auto& element : m_work->GeomList()) {
    if (!element) continue;
    const ElementKind kind = element->kind();
    if (kind == ElementKind::Chain) element->setStaStart(running);
    double length = element->getLength();
    if (length == kUndefined || !std::isfinite(length)) length = 0;
    if (kind == ElementKind::Chain || IsHorizontalElement(kind)) running += length;
    cumulative += length;
    rows.push_back({element.get(), kind, length, cumulative});
  }
  return rows;
}

double AlignmentEdit::Length() const {
  double sum = 0;
  if (!m_work) return sum;
  for (const auto& element : m_work->GeomList()) {
    if (!element) continue;
    const double length = element->getLength();
    if (length != kUndefined && std::isfinite(length)) sum += length;
  }
  return sum;
}

void AlignmentEdit::Accept() {
  if (!m_alignment || !m_work) return;
  CloseGaps(true);
  lx::CoordGeomCollectionQV* geometries = m_alignment->GetCoordGeoms();
  lx::CoordGeomQV* head = geometries->GetHead();
  if (!head) head = geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  head->Copy(*m_work);
  m_alignment->setLength(Length());
  Drop();
}

void AlignmentEdit::Drop() {
  m_work.reset();
  m_current = -1;
}

}  // namespace roads
