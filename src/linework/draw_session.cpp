#include "linework/draw_session.h"

#include "landxml/point_elements.h"
#include "landxml/road_elements.h"
#include "linework/texts.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"

#include <cmath>
#include <memory>

namespace {

/// The curve's given values for each arc value kind: start, rotation, radius and start direction, with the
/// delta, the arc length or the chord. The curve solves from these alone.
unsigned ArcMask(ArcValueKind kind) {
  const unsigned common = lx::kCurveStart | lx::kCurveRotation | lx::kCurveRadius | lx::kCurveDirStart;
  switch (kind) {
    case ArcValueKind::Length:
      return common | lx::kCurveLength;
    case ArcValueKind::Chord:
      return common | lx::kCurveChord;
    default:
      return common | lx::kCurveDelta;
  }
}

std::optional<DrawnSegment> ComputeArc(const DrawValues& values, const Pnt& start) {
  if (!(values.radius > 0) || !(values.arcValue > 0)) return std::nullopt;
  lx::Curve curve;
  curve.Init();
  switch (values.arcKind) {
    case ArcValueKind::Length:
      curve.setLength(values.arcValue);
      break;
    case ArcValueKind::Chord:
      curve.setChord(values.arcValue);
      break;
    default:
      curve.setDelta(values.arcValue);
      break;
  }
  auto first = std::make_unique<lx::Start>(&curve);
  first->setNorthing(start.northing);
  first->setEasting(start.easting);
  if (IsDefined(start.elevation)) first->setElevation(start.elevation);
  curve.setStart(std::move(first));
  curve.setDirStart(values.direction);
  curve.setRadius(values.radius);
  curve.setRot(values.rotation == 0 ? 1 : 2);
  curve.givenMask = ArcMask(values.arcKind);
  if (curve.CalcCurv() != 1) return std::nullopt;
  if (!curve.getEnd() || !curve.getCenter()) return std::nullopt;
  const Pnt end = curve.PositionOf(curve.getEnd());
  const Pnt centre = curve.PositionOf(curve.getCenter());
  DrawnSegment segment;
  segment.end = start;
  segment.end.northing = end.northing;
  segment.end.easting = end.easting;
  Pnt middle = start;
  middle.northing = centre.northing;
  middle.easting = centre.easting;
  segment.centre = middle;
  segment.endDirection = normang(curve.getDirEnd());
  return segment;
}

DrawUndo NewStep(int kind, double direction, const QString& startName) {
  DrawUndo step;
  step.kind = kind;
  step.direction = direction;
  step.startName = startName;
  return step;
}

}  // namespace

std::optional<DrawnSegment> ComputeDrawSegment(const DrawValues& values, const Pnt& start, double scaleFactor) {
  // Continuing a figure of one vertex leaves the direction unknown: nothing is drawn from it.
  if (!IsDefined(values.direction) || !IsDefined(start.northing) || !IsDefined(start.easting)) return std::nullopt;
  switch (values.mode) {
    case DrawMode::Line:
    case DrawMode::PointsOnLine: {
      if (!(values.distance > 0)) return std::nullopt;
      const double d = values.distance * scaleFactor;
      const double a = values.direction * M_PI / 180.0;
      DrawnSegment segment;
      segment.end = start;
      segment.end.northing = start.northing + d * std::cos(a);
      segment.end.easting = start.easting + d * std::sin(a);
      segment.endDirection = values.direction;
      return segment;
    }
    case DrawMode::Arc:
    case DrawMode::PointsOnArc:
      return ComputeArc(values, start);
    default:
      return std::nullopt;
  }
}

CDrawSession::CDrawSession(CFigures& figures, IDrawPoints& points) : m_figures(figures), m_points(points) {}

void CDrawSession::Restart(linear_info* continued) {
  m_undo.clear();
  m_figureId = continued ? continued->id : 0;
}

linear_info* CDrawSession::CurrentFigure() const { return m_figureId ? m_figures.FindFigure(m_figureId) : nullptr; }

std::optional<Pnt> CDrawSession::StartPoint() const {
  if (startName.isEmpty()) return std::nullopt;
  return m_points.FindPoint(startName);
}

std::optional<DrawnSegment> CDrawSession::Compute() const {
  const std::optional<Pnt> start = StartPoint();
  if (!start) return std::nullopt;
  return ComputeDrawSegment(values, *start, m_points.ScaleFactor());
}

bool CDrawSession::FindExistingPoint(Pnt& point, const QString& question) {
  const std::optional<Pnt> found = m_points.FindPointNear(point, m_points.Millimetre());
  if (!found) return false;
  if (!question.isEmpty() && !m_points.AskYesNo(CLoadStr(text::DrawExistingTitle), question)) return false;
  point = *found;
  return true;
}

bool CDrawSession::StoreNewPoint(Pnt& point, const IDrawPoints::RecordWriter& writeRecord) {
  point.name = m_points.NextPointName();
  QString reason;
  const bool stored = m_points.StorePoint(point, reason, writeRecord);
  m_points.AdvancePastName(point.name);
  // A refused record has been told by the raw file.
  if (!stored && !reason.isEmpty())
    m_points.Tell(CLoadStr(text::DrawNotStoredTitle), QSprintf(text::DrawNotStored, point.name, reason));
  return stored;
}

IDrawPoints::RecordWriter CDrawSession::ObservationFrom(const Pnt& start, bool& written) {
  return [this, start, &written](const Pnt& to) {
    written = m_points.WriteObservation(start, to, azm(start, to), 90.0, dist(start, to));
    return written;
  };
}

bool CDrawSession::StoreSegment() {
  const std::optional<Pnt> start = StartPoint();
  const std::optional<DrawnSegment> segment = Compute();
  if (!start || !segment) return false;
  const bool arc = values.mode == DrawMode::Arc || values.mode == DrawMode::PointsOnArc;
  DrawUndo step = NewStep(static_cast<int>(values.mode), values.direction, start->name);
  Pnt end = segment->end;
  std::optional<Pnt> centre = arc ? segment->centre : std::nullopt;
  if (centre) {
    if (FindExistingPoint(*centre, CLoadStr(text::DrawExistingCentre))) {
      step.kind = static_cast<int>(DrawMode::Connect);
    } else {
      // A centre stored before a refused end point stays stored: the user is told of the end point.
      if (!StoreNewPoint(*centre, {})) return false;
      step.centreStored = true;
    }
    step.centreName = centre->name;
  }
  // A new end point is stored with its observation, or not at all.
  bool observed = false;
  const IDrawPoints::RecordWriter observe = ObservationFrom(*start, observed);
  if (FindExistingPoint(end, CLoadStr(text::DrawExistingEnd))) {
    step.kind = static_cast<int>(DrawMode::Connect);
  } else {
    if (!StoreNewPoint(end, observe)) return false;
    step.endStored = true;
  }
  step.endName = end.name;
  const segment_pnt* vertex = AddLinework(*start, end, centre ? &*centre : nullptr, values.rotation, false);
  PushUndo(step, vertex);
  // The observation of a point stored already; a refused record is told by the raw file.
  if (!observed) (void)observe(end);
  MoveOn(end.name, segment->endDirection);
  return true;
}

bool CDrawSession::StoreSegmentWithDialog() {
  const std::optional<Pnt> start = StartPoint();
  const std::optional<DrawnSegment> segment = Compute();
  if (!start || !segment) return false;
  const bool arc = values.mode == DrawMode::Arc || values.mode == DrawMode::PointsOnArc;
  DrawUndo step = NewStep(static_cast<int>(values.mode), values.direction, start->name);
  Pnt end = segment->end;
  const bool endTaken = FindExistingPoint(end, {});
  if (endTaken) step.kind = static_cast<int>(DrawMode::Connect);
  // An arc that is drawn needs its centre stored even when it ends on a stored point, or the figure would
  // name a centre that no point holds.
  std::optional<Pnt> centre;
  if (arc && segment->centre && (!endTaken || values.mode == DrawMode::Arc)) {
    centre = segment->centre;
    centre->name = m_points.NextPointName();
    const DialogStore stored = m_points.StoreWithDialog(*centre, CLoadStr(text::DrawCentreCaption), {});
    if (stored == DialogStore::Cancelled) return false;
    step.centreStored = stored == DialogStore::StoredNew;
    if (!step.centreStored) step.kind = static_cast<int>(DrawMode::Connect);
    m_points.AdvancePastName(centre->name);
    step.centreName = centre->name;
  }
  if (!endTaken) end.name = m_points.NextPointName();
  bool observed = false;
  const IDrawPoints::RecordWriter observe = ObservationFrom(*start, observed);
  DialogStore stored = m_points.StoreWithDialog(end, CLoadStr(text::DrawEndCaption), observe);
  // After an accepted centre the end must be accepted too.
  while (stored == DialogStore::Cancelled && centre)
    stored = m_points.StoreWithDialog(end, CLoadStr(text::DrawEndCaption), observe);
  if (stored == DialogStore::Cancelled) return false;
  step.endStored = stored == DialogStore::StoredNew && !endTaken;
  if (!step.endStored) step.kind = static_cast<int>(DrawMode::Connect);
  m_points.AdvancePastName(end.name);
  step.endName = end.name;
  const segment_pnt* vertex = AddLinework(*start, end, centre ? &*centre : nullptr, values.rotation, false);
  PushUndo(step, vertex);
  // The observation of a point stored already; a refused record is told by the raw file.
  if (!observed) (void)observe(end);
  MoveOn(end.name, segment->endDirection);
  return true;
}

bool CDrawSession::ConnectPoints() {
  const bool needsThird = values.connect == ConnectKind::ArcClockwise ||
                          values.connect == ConnectKind::ArcCounterClockwise ||
                          values.connect == ConnectKind::ArcThrough;
  if (startName.isEmpty() || secondName.isEmpty() || (needsThird && thirdName.isEmpty())) return false;
  const std::optional<Pnt> start = m_points.FindPoint(startName);
  const std::optional<Pnt> second = m_points.FindPoint(secondName);
  const std::optional<Pnt> third = needsThird ? m_points.FindPoint(thirdName) : std::nullopt;
  if (!start || !second || (needsThird && !third)) return false;
  int sense = 0;
  if (values.connect == ConnectKind::ArcCounterClockwise) sense = 1;
  if (values.connect == ConnectKind::ArcThrough) sense = -1;
  const segment_pnt* vertex =
      AddLinework(*start, *second, third ? &*third : nullptr, sense, values.connect == ConnectKind::Curve);
  PushUndo(NewStep(static_cast<int>(DrawMode::Connect), values.direction, start->name), vertex);
  startName = second->name;
  secondName.clear();
  thirdName.clear();
  return true;
}

segment_pnt* CDrawSession::AddLinework(const Pnt& start, const Pnt& end, const Pnt* middle, int sense, bool curve) {
  // The points-only modes store points and extend no figure.
  if (values.mode == DrawMode::PointsOnLine || values.mode == DrawMode::PointsOnArc) {
    m_figureId = 0;
    return nullptr;
  }
  FEATURE_CONTROL* feature = m_points.TopoFeature();
  linear_info* figure = CurrentFigure();
  if (!figure) {
    figure = m_figures.AddPoint(start, LineworkCommand::Straight, feature, nullptr);
    if (!figure) return nullptr;
    m_figureId = figure->id;
  }
  segment_pnt* begin = CFigures::GetLastVertex(figure);
  if (middle) {
    const LineworkCommand command = sense == -1 ? LineworkCommand::ArcThrough : LineworkCommand::ArcByCentre;
    const int large = sense == -1 ? 0 : CFigures::IsLargeArc(start, *middle, end, sense);
    m_figures.AddPoint(*middle, command, feature, figure, 0, large);
  }
  m_figures.AddPoint(end, curve ? LineworkCommand::Curve : LineworkCommand::Straight, feature, figure);
  // A figure drawn back onto its first point is closed, as it reads when the project opens again.
  if (!figure->closed && figure->vertexCount() >= 3 && CFigures::IsClosedFigure(figure)) {
    figure->closed = 1;
    m_figures.SaveFigure(figure);
  }
  // The figure may refuse a point (one that repeats the last vertex): then no segment begins there.
  return begin && begin->next() ? begin : nullptr;
}

void CDrawSession::PushUndo(DrawUndo step, const segment_pnt* vertex) {
  if (vertex && vertex->figure) {
    step.figureId = vertex->figure->id;
    step.vertexIndex = vertex->index;
  }
  m_undo.push_back(std::move(step));
}

void CDrawSession::MoveOn(const QString& endName, double endDirection) {
  if (m_points.FindPoint(endName)) startName = endName;
  values.direction = endDirection;
}

segment_pnt* CDrawSession::FindStepVertex(const DrawUndo& step) const {
  if (!step.figureId) return nullptr;
  linear_info* figure = m_figures.FindFigure(step.figureId);
  if (!figure) return nullptr;
  for (segment_pnt& vertex : figure->vertices)
    if (vertex.index == step.vertexIndex) return vertex.pnt.name == step.startName && vertex.next() ? &vertex : nullptr;
  return nullptr;
}

void CDrawSession::Undo() {
  if (m_undo.empty()) return;
  const DrawUndo step = m_undo.back();
  m_undo.pop_back();
  if (segment_pnt* vertex = FindStepVertex(step)) {
    // A figure that the undo leaves with fewer than three vertices is not continued: the next segment
    // begins a new one.
    const linear_info* figure = m_figures.FindFigure(step.figureId);
    if (!figure || CFigures::GetVertexCount(figure) < 4) m_figureId = 0;
    m_figures.DeleteSegment(vertex);
  }
  if (step.endStored && m_points.FindPoint(step.endName)) m_points.DeletePoint(step.endName);
  if (step.centreStored && m_points.FindPoint(step.centreName)) m_points.DeletePoint(step.centreName);
  startName = step.startName;
  values.direction = step.direction;
}
