#include "platform/survey/slope_stake.h"

#include "platform/survey/computations.h"

#include <cmath>
#include <numbers>

bool SlopeStake::Activate(int side, const Pnt& hinge, double outwardAzimuth, double cutRatio, double fillRatio) {
  m_active = false;
  m_havePosition = false;
  if (!hinge.IsDefined() || !hinge.HasElevation() || IsUndefined(outwardAzimuth) || !(cutRatio > 0) ||
      !(fillRatio > 0) || !std::isfinite(cutRatio) || !std::isfinite(fillRatio))
    return false;
  m_side = side < 0 ? -1 : 1;
  m_hinge = hinge;
  m_azimuth = normang(outwardAzimuth);
  m_cutRatio = cutRatio;
  m_fillRatio = fillRatio;
  m_active = true;
  return true;
}

double SlopeStake::Outward(const Pnt& position) const {
  const double a = m_azimuth * std::numbers::pi / 180.0;
  return (position.easting - m_hinge.easting) * std::sin(a) + (position.northing - m_hinge.northing) * std::cos(a);
}

bool SlopeStake::SetPosition(const Pnt& position) {
  if (!m_active || !position.IsDefined() || !position.HasElevation()) return false;
  m_position = position;
  m_havePosition = true;
  m_usingCut = position.elevation > m_hinge.elevation;
  return true;
}

bool SlopeStake::CatchPoint(Pnt& catchPoint) const {
  if (!m_active || !m_havePosition) return false;
  const double rise = m_position.elevation - m_hinge.elevation;
  const double out = m_usingCut ? rise / m_cutRatio : -rise / m_fillRatio;
  const Pnt at = dcalc_trav(m_hinge, m_azimuth, out);
  catchPoint.easting = at.easting;
  catchPoint.northing = at.northing;
  catchPoint.elevation = m_position.elevation;
  return true;
}

double SlopeStake::CutFillToSlope(const Pnt& position) const {
  if (!m_active || !position.IsDefined() || !position.HasElevation()) return kUndefined;
  const double out = Outward(position);
  const bool cut = position.elevation > m_hinge.elevation;
  const double slope = cut ? m_hinge.elevation + out * m_cutRatio : m_hinge.elevation - out * m_fillRatio;
  return slope - position.elevation;
}

int slopestk_activate(SlopeStake& stake, int side, const Pnt& hinge, double outwardAzimuth, double cutRatio,
                      double fillRatio) {
  return stake.Activate(side, hinge, outwardAzimuth, cutRatio, fillRatio) ? 1 : 0;
}
int slopestk_pnt(SlopeStake& stake, const Pnt& position) { return stake.SetPosition(position) ? 1 : 0; }
int slopestk_getCalcdCatchPnt(const SlopeStake& stake, Pnt& catchPoint) { return stake.CatchPoint(catchPoint) ? 1 : 0; }
double slopestk_getCutFillToSlope(const SlopeStake& stake, const Pnt& position) {
  return stake.CutFillToSlope(position);
}
int slopestk_getUsingCutSlope(const SlopeStake& stake) { return stake.UsingCutSlope() ? 1 : 0; }
void slopestk_done(SlopeStake& stake) { stake.Done(); }
