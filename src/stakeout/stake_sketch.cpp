#include "stakeout/stake_sketch.h"

#include "platform/survey/computations.h"
#include "stakeout/stake_manager.h"

#include <cmath>

namespace {

const QString kDotted = QStringLiteral("...");
const QString kDashed = QStringLiteral("----");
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
