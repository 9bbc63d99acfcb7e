#include "roads/alignment_edit.h"

#include "roads/road_texts.h"

#include "platform/base/undefined.h"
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

/// A point that names a document point and has no coordinates of its own: moving the element can't move it.
bool OnlyNamed(const lx::PointType* point) { return point && !point->HasPlanPosition() && point->hasValue_PntRef(); }

/// Joints closer than this are joined: what rounding leaves after one is re-joined and moved.
double JoinTolerance(const Pnt& at) { return 1e-9 + 1e-15 * (std::abs(at.northing) + std::abs(at.easting)); }

double LengthOf(const CoordGeomType& element) {
  const double length = element.getLength();
  return length == kUndefined || !std::isfinite(length) ? 0.0 : length;
}

bool HasLength(const CoordGeomType& element) {
  const double length = element.getLength();
  return length != kUndefined && length != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// AlignmentEdit: opening, reading and closing

void AlignmentEdit::Open(lx::AlignmentQV& alignment) {
  m_alignment = &alignment;
  m_current = -1;
  m_work = std::make_unique<lx::CoordGeomQV>(alignment.GetCoordGeoms());
  if (const lx::CoordGeomQV* head = alignment.GetCoordGeoms()->GetHead()) m_work->Copy(*head);
  CloseGaps(true);
  m_closed = m_settings.gaps.forceTangential;
  Reread();
}

void AlignmentEdit::SetSettings(EditSettings settings) {
  m_settings = std::move(settings);
  if (!m_settings.gaps.forceTangential) m_closed = false;
}

CoordGeomType* AlignmentEdit::Element(int index) {
  if (!m_work || index < 0 || index >= Count()) return nullptr;
  Position(index);
  return m_work->GeomList().GetAt(index);
}

lx::CoordGeomQV* AlignmentEdit::Geometry() {
  if (!m_work) return nullptr;
  PositionAll();
  const double start = StationOf(0);
  auto& list = m_work->GeomList();
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i)->kind() == ElementKind::Chain) list.GetAt(i)->setStaStart(start + m_lengths.SumOfFirst(i));
  return m_work.get();
}

void AlignmentEdit::SetCurrent(int index) { m_current = index >= 0 && index < Count() ? index : -1; }

void AlignmentEdit::Position(int index) {
  if (!m_motions.Pending(index)) return;
  const PlanMotion motion = m_motions.Take(index);
  CoordGeomType& element = *m_work->GeomList().GetAt(index);
  if (motion.MovesPlan()) {
    // As re-joining puts it: its start on the moved start, its start direction turned.
    const Pnt moved = motion.Apply(element.PositionOf(element.getStart()));
    lx::End join;
    join.setCoordinates(moved.northing, moved.easting, moved.elevation);
    const double direction = element.getDirStart();
    if (IsDefined(direction))
      element.UpdateStart(&join, direction + motion.turn, 1);
    else
      element.UpdateStart(&join, 0.0, 0);
    m_lengths.Set(index, LengthOf(element));
  }
  if (motion.stationShift != 0 && element.hasValue_StaStart())
    element.setStaStart(element.getStaStart() + motion.stationShift);
}

void AlignmentEdit::PositionAll() {
  if (!m_motions.AnyPending()) return;
  for (int i = 0; i < Count(); ++i) Position(i);
  m_motions.Reset(Count());
}

double AlignmentEdit::StationOf(int index) const {
  const double start = m_alignment && m_alignment->hasValue_StaStart() ? m_alignment->getStaStart() : 0.0;
  return start + m_lengths.SumOfFirst(index);
}

ElementRow AlignmentEdit::Row(int index) {
  if (!m_work || index < 0 || index >= Count()) return {};
  CoordGeomType& element = *m_work->GeomList().GetAt(index);
  if (element.kind() == ElementKind::Chain) element.setStaStart(StationOf(index));
  return {element.kind(), m_lengths.Length(index), StationOf(index + 1)};
}

void AlignmentEdit::Reread() {
  const int count = Count();
  m_motions.Reset(count);
  std::vector<double> lengths;
  lengths.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) lengths.push_back(LengthOf(*m_work->GeomList().GetAt(i)));
  m_lengths.Reset(lengths);
  m_breaks.clear();
  for (int i = 0; i < count; ++i)
    if (IsBreak(i)) m_breaks.insert(i);
  m_changes = {};
}

bool AlignmentEdit::Immovable(int index) const {
  const CoordGeomType* element = m_work->GeomList().GetAt(index);
  if (!element || !IsHorizontalElement(element->kind()) || !element->hasValue_StaStart()) return true;
  if (OnlyNamed(element->getStart()) || OnlyNamed(element->getEnd())) return true;
  if (element->kind() == ElementKind::Curve) {
    const auto& curve = static_cast<const lx::Curve&>(*element);
    return OnlyNamed(curve.getCenter()) || OnlyNamed(curve.getPI());
  }
  return element->kind() == ElementKind::Spiral && OnlyNamed(static_cast<const lx::Spiral&>(*element).getPI());
}

bool AlignmentEdit::IsBreak(int index) const {
  if (Immovable(index)) return true;
  if (index == 0) return false;
  // Joined to the element before it as re-joining leaves it: on its end, and tangential where gap closing
  // would turn it.
  const auto& list = m_work->GeomList();
  const CoordGeomType& element = *list.GetAt(index);
  const CoordGeomType& previous = *list.GetAt(index - 1);
  if (!IsHorizontalElement(previous.kind())) return true;
  const Pnt end = previous.PositionOf(previous.getEnd());
  const Pnt start = element.PositionOf(element.getStart());
  if (!end.IsDefined() || !start.IsDefined()) return true;
  const double tolerance = JoinTolerance(end);
  if (std::abs(end.northing - start.northing) > tolerance || std::abs(end.easting - start.easting) > tolerance)
    return true;
  if (end.HasElevation() && !(std::abs(end.elevation - start.elevation) <= tolerance)) return true;
  if (previous.kind() == ElementKind::Line && element.kind() == ElementKind::Line) return false;
  const double difference = difazm(element.getDirStart(), previous.getDirEnd());
  return !IsDefined(difference) || std::abs(difference) > 1e-6;
}

void AlignmentEdit::UpdateBreak(int index) {
  if (IsBreak(index))
    m_breaks.insert(index);
  else
    m_breaks.erase(index);
}

EditChanges AlignmentEdit::TakeChanges() {
  EditChanges changes = std::move(m_changes);
  m_changes = EditChanges{};
  m_changes.whole = false;
  return changes;
}

void AlignmentEdit::Accept() {
  if (!m_alignment || !m_work) return;
  Geometry();
  CloseGaps(true);
  Reread();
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
  m_motions.Reset(0);
  m_lengths.Reset({});
  m_breaks.clear();
  m_closed = false;
  m_changes = {};
}

// ---------------------------------------------------------------------------------------------------------
// AlignmentEdit: changes of the list

void AlignmentEdit::StartFromPredecessor(CoordGeomType& element, int index) {
  if (element.kind() == ElementKind::Chain) return;
  double station = 0, direction = 0;
  Pnt point;
  if (index > 0) {
    CoordGeomType& previous = *m_work->GeomList().GetAt(index - 1);
    if (previous.kind() == ElementKind::Chain) previous.setStaStart(StationOf(index - 1));
    if (!EndOfElement(previous, station, point, direction)) return;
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
  PositionAll();
  const int count = Count();
  const int index = m_current >= 0 && m_current < count - 1 ? m_current + 1 : count;
  CoordGeomType* inserted = m_work->GeomList().InsertAt(index, std::move(element));
  StartFromPredecessor(*inserted, index);
  m_current = index;
  // Nothing is pending; the indexes from the new element on move up by one.
  m_motions.Reset(Count());
  std::vector<double> lengths;
  lengths.reserve(static_cast<std::size_t>(Count()));
  for (int i = 0; i < Count(); ++i)
    lengths.push_back(i == index ? LengthOf(*inserted) : m_lengths.Length(i - (i > index)));
  m_lengths.Reset(lengths);
  std::set<int> breaks;
  for (const int at : m_breaks) breaks.insert(at >= index ? at + 1 : at);
  m_breaks = std::move(breaks);
  for (int i = index; i <= std::min(index + 1, Count() - 1); ++i) UpdateBreak(i);
  m_changes = {};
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
  if (index >= 0 && index < Count())
    lx::AlignmentQV::RejoinFrom(*m_work, index, angle, 1, mode, std::numeric_limits<int>::max());
}

void AlignmentEdit::ElementEdited(const CoordGeomType* element, double directionChange, bool rotateFollowing,
                                  int groupSize) {
  if (!m_work) return;
  const auto& list = m_work->GeomList();
  const int index = m_current >= 0 && list.GetAt(m_current) == element ? m_current : list.IndexOf(element);
  const int last = index + std::max(groupSize, 1) - 1;
  if (index >= 0 && RunMovesAsOne(index, last))
    EditedWithRun(index, last, directionChange, rotateFollowing);
  else
    EditedInFull(index, last, directionChange, rotateFollowing);
}

bool AlignmentEdit::RunMovesAsOne(int index, int last) const {
  if (!m_settings.gaps.forceTangential || !m_closed || !m_alignment || last >= Count()) return false;
  // Elements that leave the list change the indexes: that is done over the whole list.
  const auto& list = m_work->GeomList();
  for (int i = index; i <= last; ++i)
    if (!IsHorizontalElement(list.GetAt(i)->kind()) || !HasLength(*list.GetAt(i))) return false;
  const int next = last + 1;
  if (next == Count()) return true;
  // The first of the run may start anywhere; from it on, the run must hang together.
  return !Immovable(next) && m_breaks.lower_bound(next + 1) == m_breaks.end();
}

void AlignmentEdit::EditedInFull(int index, int last, double directionChange, bool rotateFollowing) {
  PositionAll();
  auto& list = m_work->GeomList();
  if (index >= 0) {
    if (rotateFollowing)
      Rejoin(last + 1, directionChange, m_settings.dynamicHorizontal ? 1 : 0);
    else if (m_settings.gaps.forceTangential)
      Rejoin(last + 1, 0.0, 1);
  }
  CloseGaps(true);
  m_current = index;
  if (index >= 0) {
    // Elements that came back without a length leave the list, the last first so that the indexes hold.
    bool removed = false;
    for (int i = std::min(last, list.GetCount() - 1); i >= index; --i) {
      if (HasLength(*list.GetAt(i))) continue;
      list.RemoveAt(i);
      removed = true;
      if (i == index) m_current = -1;
    }
    if (removed) {
      if (m_current >= list.GetCount()) m_current = -1;
      if (m_settings.gaps.forceTangential) Rejoin(index, 0.0, 1);
      CloseGaps(false);
    }
  } else {
    m_current = -1;
  }
  m_closed = m_settings.gaps.forceTangential;
  Reread();
}

void AlignmentEdit::FollowEnd(int first, double turn) {
  auto& list = m_work->GeomList();
  CoordGeomType& element = *list.GetAt(first);
  const CoordGeomType& previous = *list.GetAt(first - 1);
  const Pnt from = element.PositionOf(element.getStart());
  const Pnt end = previous.PositionOf(previous.getEnd());
  const PlanMotion motion = PlanMotion::Move(from, end.IsDefined() ? end : from, turn);
  m_motions.Apply(first, Count(), motion);
  if (motion.MovesPlan()) m_changes.moves.push_back({first, Count(), motion});
  Position(first);
  // Joined on, the run's start also takes the end's elevation.
  if (end.IsDefined() && end.HasElevation() && element.getStart()) element.getStart()->setElevation(end.elevation);
}

void AlignmentEdit::EditedWithRun(int index, int last, double directionChange, bool rotateFollowing) {
  auto& list = m_work->GeomList();
  const int count = Count();
  const int next = last + 1;
  const bool run = next < count;
  for (int i = std::max(index - 1, 0); i <= std::min(next, count - 1); ++i) Position(i);

  // The elements after the edited ones go onto their end, as re-joining each in turn would put them.
  if (run) FollowEnd(next, rotateFollowing && m_settings.dynamicHorizontal ? directionChange : 0.0);

  // Gap closing, at the joints the edit can have changed: the run's own joints are as closed as before.
  lx::GapClosing gaps(*m_alignment, m_settings.gaps);
  gaps.ResumeAfter(list.GetAt(index - 1), StationOf(index));
  for (int i = index; i <= last; ++i) {
    gaps.Visit(*list.GetAt(i), [&](double difference) {
      lx::AlignmentQV::RejoinFrom(*m_work, i, difference, 1, 1, next);
      if (run) FollowEnd(next, difference);
      return true;
    });
  }
  if (run) {
    CoordGeomType& first = *list.GetAt(next);
    const double before = first.getStaStart();
    gaps.Visit(first, [&](double difference) {
      FollowEnd(next, difference);
      return true;
    });
    m_motions.Apply(next + 1, count, PlanMotion::Shift(first.getStaStart() - before));
  }
  gaps.Finish(true);

  for (int i = index; i <= std::min(next, count - 1); ++i) {
    m_lengths.Set(i, LengthOf(*list.GetAt(i)));
    UpdateBreak(i);
    m_changes.changed.push_back(i);
  }
  // A drawing that has not kept up for long is drawn anew sooner than moved run by run.
  constexpr std::size_t kMostChanges = 1000;
  if (m_changes.moves.size() + m_changes.changed.size() > kMostChanges) m_changes = {};
  m_current = index;
}

bool AlignmentEdit::DeleteCurrent() {
  if (!m_work || m_current < 0 || m_current >= Count()) return false;
  PositionAll();
  const int index = m_current;
  m_work->GeomList().RemoveAt(index);
  m_current = -1;
  if (m_settings.gaps.forceTangential) Rejoin(index, 0.0, 1);
  CloseGaps(true);
  m_closed = m_settings.gaps.forceTangential;
  Reread();
  return true;
}

}  // namespace roads
