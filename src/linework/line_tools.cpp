#include "linework/line_tools.h"

#include "platform/base/undefined.h"
#include "platform/survey/computations.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

/// The elevation at `along` of a segment of plan length `length` from `start` to `end`.
double ElevationAlong(const Pnt& start, const Pnt& end, double along, double length) {
  if (!start.HasElevation() || !end.HasElevation() || !(length > 0)) return kUndefined;
  return start.elevation + (end.elevation - start.elevation) * along / length;
}

/// Points this close to a segment's end are the end itself.
constexpr double kEndTolerance = 1e-6;

}  // namespace

bool CanPartitionSegment(const segment_pnt* vertex) {
  const int kind = CFigures::GetNextSegmentKind(vertex);
  return kind == static_cast<int>(SegmentKind::Straight) || kind == static_cast<int>(SegmentKind::ArcShort) ||
         kind == static_cast<int>(SegmentKind::ArcLong);
}

std::vector<Pnt> PartitionSegment(CFigures& figures, const segment_pnt* vertex, PartitionKind kind, double value) {
  std::vector<Pnt> points;
  if (!CanPartitionSegment(vertex)) return points;
  const segment_pnt* end = CFigures::GetSegmentEndVertex(vertex);
  const double length = figures.GetSegmentLength(vertex, true);
  if (!end || !(length > 0) || !std::isfinite(value)) return points;
  double step = 0;
  if (kind == PartitionKind::Count) {
    const double count = std::floor(value + 1e-9);
    if (count < 2 || count - 1 > kMaxPartitionPoints) return points;
    step = length / count;
  } else {
    if (!(value > 0) || value >= length - kEndTolerance || length / value > kMaxPartitionPoints + 1) return points;
    step = value;
  }
  for (int i = 1;; ++i) {
    const double along = i * step;
    if (along >= length - kEndTolerance) break;
    Pnt point;
    if (!figures.GetSegmentPointAt(vertex, along, 0, point)) return {};
    point.elevation = ElevationAlong(vertex->pnt, end->pnt, along, length);
    points.push_back(point);
  }
  return points;
}

std::unique_ptr<linear_info> CopyLine(const linear_info& line) {
  std::unique_ptr<linear_info> copy = CFigures::NewFigure();
  copy->id = line.id;
  copy->codeNumber = line.codeNumber;
  copy->figureType = line.figureType;
  copy->feature = line.feature;
  copy->startStation = line.startStation;
  copy->codeText = line.codeText;
  copy->valid = line.valid;
  copy->finished = line.finished;
  copy->closed = line.closed;
  for (const segment_pnt& vertex : line.vertices) {
    segment_pnt& made = copy->vertices.emplace_back();
    made.self = std::prev(copy->vertices.end());
    made.figure = copy.get();
    made.pnt = vertex.pnt;
    made.kind = vertex.kind;
    made.curveType = vertex.curveType;
    made.index = vertex.index;
  }
  return copy;
}

std::optional<Pnt> FigurePointAt(CFigures& figures, const linear_info* figure, double station, double offset) {
  if (!figure || figure->vertices.empty() || !IsDefined(station) || !IsDefined(offset)) return std::nullopt;
  const double distance = station - figure->startStation;
  double before = 0;
  for (const segment_pnt* s = &figure->vertices.front(); s;) {
    const double length = figures.GetSegmentLength(s, true);
    const segment_pnt* following = CFigures::GetNextSegmentStart(s);
    if (distance <= before + length || !following) {
      Pnt point;
      if (!figures.GetSegmentPointAt(s, distance - before, offset, point)) return std::nullopt;
      const segment_pnt* end = CFigures::GetSegmentEndVertex(s);
      point.elevation = end ? ElevationAlong(s->pnt, end->pnt, distance - before, length) : kUndefined;
      return point;
    }
    before += length;
    s = following;
  }
  return std::nullopt;
}

std::optional<FigureStation> FigureStationOffset(CFigures& figures, const linear_info* figure, const Pnt& point) {
  if (!figure || figure->vertices.empty()) return std::nullopt;
  std::optional<FigureStation> best;
  // The segment nearest the point wins; of two as near, the one whose foot lies on it.
  std::pair<double, bool> bestMiss{std::numeric_limits<double>::infinity(), true};
  double before = 0;
  for (const segment_pnt* s = &figure->vertices.front(); s && s->next();) {
    const double length = figures.GetSegmentLength(s, true);
    double station = 0, offset = 0;
    if (figures.GetSegmentStationOffset(s, point, station, offset)) {
      const bool beyond = station < -kEndTolerance || station > length + kEndTolerance;
      double way = std::abs(offset);
      Pnt nearest;
      if (beyond && figures.GetSegmentPointAt(s, station < 0 ? 0 : length, 0, nearest)) way = dist(nearest, point);
      const std::pair<double, bool> miss{way, beyond};
      if (miss < bestMiss) {
        bestMiss = miss;
        best = FigureStation{figure->startStation + before + station, offset};
      }
    }
    before += length;
    s = CFigures::GetNextSegmentStart(s);
  }
  return best;
}
