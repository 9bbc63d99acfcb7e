#include "stakeout/stake_sketch.h"

#include "platform/survey/computations.h"
#include "stakeout/stake_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kDotted = QStringLiteral("...");
const QString kDashed = QStringLiteral("----");
const QString kBroken = QStringLiteral("- -");
constexpr int kWallColour = 3;
constexpr double kViewShare = 0.95;
constexpr int kGuideColour = 5;
constexpr int kInToleranceFill = 3;
/// Beyond this many tolerances the design point gets a guide line from the position.
constexpr double kFarFactor = 10;

bool Within(double distance, double tolerance) { return IsDefined(distance) && std::abs(distance) <= tolerance; }

/// A dotted guide line, in two end pieces when it is longer than the view; the piece at the far end keeps
/// its direction, so that an arrow still points at the target.
void AddGuide(StakeSketch& sketch, const SketchLine& line, double viewExtent) {
  const double length = dist(line.from, line.to);
  if (viewExtent <= 0 || !IsDefined(length) || length <= viewExtent) {
    sketch.lines.push_back(line);
    return;
  }
  const double piece = viewExtent / 2;
  const double azimuth = azm(line.from, line.to);
  SketchLine near = line, far = line;
  near.to = dcalc_trav(line.from, azimuth, piece);
  far.from = dcalc_trav(line.to, azimuth + 180, piece);
  sketch.lines.push_back(near);
  sketch.lines.push_back(far);
}

}  // namespace

StakeSketch BuildStakeSketch(const StakeGuidance& g, const SketchContext& context) {
  StakeSketch sketch;
  const Pnt& position = g.m_currentPnt;
  const bool havePosition = position.IsDefined();
  if (context.refMode == static_cast<int>(RefMode::ToRefPoint) && g.m_referencePnt.IsDefined())
    sketch.markers.push_back({g.m_referencePnt, 1, 4, 0});
  if (context.refMode == static_cast<int>(RefMode::RefLine) && g.m_kind == StakeKind::Point && context.refLine)
    sketch.lines.push_back({context.refLine->first, context.refLine->second, 1, kDashed, 2, false});
  if (context.tolerance <= 0) return sketch;

  if (g.m_kind == StakeKind::Line) {
    if (g.m_linePnt.IsDefined()) {
      if (havePosition) AddGuide(sketch, {position, g.m_linePnt, kGuideColour, kDotted, 1, false}, context.viewExtent);
      sketch.markers.push_back({g.m_linePnt, 1, 4, 1});
    }
    if (havePosition && context.displayMode == static_cast<int>(DisplayMode::AlongAcross)) {
      if (g.m_crossCount >= 1) AddGuide(sketch, {position, g.m_crossPnt1, 1, kDotted, 1, true}, context.viewExtent);
      if (g.m_crossCount >= 2) AddGuide(sketch, {position, g.m_crossPnt2, 1, kDotted, 1, true}, context.viewExtent);
    }
    return sketch;
  }
  if (g.m_kind == StakeKind::Point && g.m_designPnt.IsDefined()) {
    sketch.markers.push_back({g.m_designPnt, 1, 4, 1});
    if (havePosition && IsDefined(g.m_distance) && std::abs(g.m_distance) > kFarFactor * context.tolerance)
      AddGuide(sketch, {position, g.m_designPnt, kGuideColour, kDotted, 1, false}, context.viewExtent);
    SketchCircle circle;
    circle.centre = g.m_designPnt;
    circle.radius = context.tolerance;
    circle.pattern = kDashed;
    circle.faceColour = Within(g.m_distance, context.tolerance) ? kInToleranceFill : 0;
    sketch.circle = circle;
  }
  return sketch;
}

SketchView SketchView::AroundTarget(const MapCamera& camera) {
  const double halfWidth = kViewShare * camera.fieldWidth / 2, halfHeight = kViewShare * camera.fieldHeight / 2;
  return {camera.targetEasting - halfWidth, camera.targetEasting + halfWidth, camera.targetNorthing - halfHeight,
          camera.targetNorthing + halfHeight};
}

std::optional<std::pair<Pnt, Pnt>> LineAcrossView(const Pnt& a, const Pnt& b, const SketchView& view) {
  if (!a.IsDefined() || !b.IsDefined()) return std::nullopt;
  const double de = b.easting - a.easting, dn = b.northing - a.northing;
  if (de == 0 && dn == 0) return std::nullopt;
  // The endless line a + t (b - a), cut by the four edges of the view.
  double low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
  const auto clip = [&](double start, double step, double min, double max) {
    if (step == 0) return start >= min && start <= max;
    double t1 = (min - start) / step, t2 = (max - start) / step;
    if (t1 > t2) std::swap(t1, t2);
    low = std::max(low, t1);
    high = std::min(high, t2);
    return low <= high;
  };
  if (!clip(a.easting, de, view.minEasting, view.maxEasting) ||
      !clip(a.northing, dn, view.minNorthing, view.maxNorthing))
    return std::nullopt;
  const auto at = [&](double t) {
    Pnt p;
    p.easting = a.easting + t * de;
    p.northing = a.northing + t * dn;
    return p;
  };
  return std::make_pair(at(low), at(high));
}

StakeSketch BuildLayoutSketch(const StakeGuidance& g, const LayoutSketchContext& context) {
  StakeSketch sketch;
  if (!context.layoutLine) return sketch;
  const CAutoLocPipeData& line = *context.layoutLine;
  const auto across = [&](const Pnt& a, const Pnt& b, int colour) {
    if (const auto part = LineAcrossView(a, b, context.view))
      sketch.lines.push_back({part->first, part->second, colour, kBroken, 1, false});
  };
  if (context.pipe) {
    Pnt start, end;
    line.GetStart(start);
    line.GetEnd(end);
    if (!start.IsDefined() || !end.IsDefined()) return sketch;
    sketch.markers.push_back({start, 1, 4, 0});
    sketch.markers.push_back({end, 1, 4, 0});
    sketch.lines.push_back({start, end, 1, kDotted, 1, false});
    across(start, end, 1);
    return sketch;
  }
  const Pnt& design = g.m_designPnt;
  if (design.IsDefined()) sketch.markers.push_back({design, 1, 4, 0});
  const auto wall = [&](const Pnt& first, const Pnt& second) {
    across(first, second, kWallColour);
    sketch.markers.push_back({first, kWallColour, 4, 0});
    sketch.markers.push_back({second, kWallColour, 4, 0});
  };
  double azimuth = kUndefined;
  const bool haveAzimuth = line.GetAzimuth(azimuth) == 1;
  Pnt first, second;
  if (line.GetWallPoints(first, second) == 1) {
    wall(first, second);
    Pnt crossing, unused;
    if (haveAzimuth && design.IsDefined() &&
        intersect(design, first, static_cast<int>(IntersectKind::Directions), crossing, unused, azimuth,
                  azm(first, second)) == 1) {
      sketch.lines.push_back({design, crossing, 1, kDotted, 1, true});
      across(design, crossing, 1);
    }
  } else if (context.wallShots && haveAzimuth) {
    wall(context.wallShots->first, context.wallShots->second);
    if (design.IsDefined() && g.m_currentPnt.IsDefined())
      sketch.lines.push_back({design, g.m_currentPnt, 1, kDotted, 1, true});
  }
  return sketch;
}

int ToleranceSound(double distance, double tolerance, int& state) {
  if (Within(distance, tolerance)) {
    if (state == 0) return 0;
    state = 0;
    return 5;
  }
  if (state == 1) return 0;
  state = 1;
  return 6;
}
