#pragma once

/// Slope staking: where a cut or fill slope that leaves a hinge point meets the ground. The stakeout bar
/// starts it with the hinge, the direction away from the alignment and the two slope ratios, hands it each
/// measured position, and reads back the catch point and how far the position lies above or below the
/// slope. The ground at a position is taken as level at the position's elevation, so the catch point that
/// the staker walks toward converges as the positions near it.

#include "platform/survey/pnt.h"

class SlopeStake {
 public:
  /// side: +1 right of the alignment, -1 left. Ratios are rise per horizontal distance: 1 / slope, where a
  /// slope of 2 means 2 horizontal to 1 vertical. False when the hinge has no position and elevation, the
  /// azimuth is undefined or a ratio is not above 0.
  bool Activate(int side, const Pnt& hinge, double outwardAzimuth, double cutRatio, double fillRatio);
  void Done() { m_active = false; }
  [[nodiscard]] bool IsActive() const { return m_active; }

  /// Takes a measured position; false when not active or the position lacks a position or elevation.
  bool SetPosition(const Pnt& position);
  /// The catch point for the last position: on the line from the hinge along the outward azimuth, at the
  /// position's elevation. False when there is no usable position.
  bool CatchPoint(Pnt& catchPoint) const;
  /// Slope elevation minus ground elevation at a position: above 0 the position lies below the slope (fill
  /// to reach it), below 0 above it. Uses the slope (cut or fill) that the position's height above the hinge
  /// calls for; undefined when that cannot be said.
  [[nodiscard]] double CutFillToSlope(const Pnt& position) const;
  /// True when the last position called for the cut slope (ground above the hinge).
  [[nodiscard]] bool UsingCutSlope() const { return m_usingCut; }
  [[nodiscard]] int Side() const { return m_side; }

 private:
  [[nodiscard]] double Outward(const Pnt& position) const;
  bool m_active = false;
  int m_side = 1;
  Pnt m_hinge;
  double m_azimuth = 0;
  double m_cutRatio = 0;
  double m_fillRatio = 0;
  bool m_havePosition = false;
  Pnt m_position;
  bool m_usingCut = false;
};

int slopestk_activate(SlopeStake& stake, int side, const Pnt& hinge, double outwardAzimuth, double cutRatio,
                      double fillRatio);
int slopestk_pnt(SlopeStake& stake, const Pnt& position);
int slopestk_getCalcdCatchPnt(const SlopeStake& stake, Pnt& catchPoint);
[[nodiscard]] double slopestk_getCutFillToSlope(const SlopeStake& stake, const Pnt& position);
/// 1 when the cut slope is in use, 0 for the fill slope.
[[nodiscard]] int slopestk_getUsingCutSlope(const SlopeStake& stake);
void slopestk_done(SlopeStake& stake);
