#pragma once

/// The guidance of a stakeout: from each position of the rover or prism, the reference direction that the
/// map turns to, the distance to the target, the two components that the crew walks (along and across),
/// the crossings with a staked line, the slope-staking catch point and the cut or fill (positive: the
/// position is higher than the design). Every length is in the current distance unit; kUndefined marks a
/// value that cannot be said, and an undefined value is never turned into a false guidance.

#include "platform/survey/pnt.h"
#include "platform/survey/slope_stake.h"
#include "stakeout/stake_object.h"

#include <QString>

#include <optional>

class StkManager;
class IPointLookup;

/// What is being staked.
enum class StakeKind : int {
  None = 0,
  Point = 1,
  Line = 2,       ///< A line or alignment, with or without slope staking.
  Surface = 3,    ///< Cut and fill to the staking surface.
  Elevation = 4,  ///< Cut and fill to one elevation.
};

/// Elevations of the staking surface (the surface library); declared here so that any surface model can
/// answer.
class ISurfaceElevation {
 public:
  virtual ~ISurfaceElevation() = default;
  /// The elevation of the named surface at a plan position; nothing outside it.
  [[nodiscard]] virtual std::optional<double> ElevationAt(const QString& surface, double easting,
                                                          double northing) const = 0;
};

/// What the guidance reads of its surroundings: the settings, the setup and the project.
struct GuidanceContext {
  StkManager* settings = nullptr;              ///< Required.
  Pnt occupied;                                ///< The setup's occupied point (total stations).
  const IPointLookup* points = nullptr;        ///< Reference points and lines; null finds none.
  const ISurfaceElevation* surface = nullptr;  ///< Null when no surface is loaded.
  QString surfaceName;                         ///< The surface chosen for staking; empty for none.
};

/// What `SetCurrentPosition` asks of the map.
struct GuidanceUpdate {
  bool accepted = false;   ///< The position was taken; rows, title and sketch are to be refreshed.
  bool rotateMap = false;  ///< Turn the map to `viewAzimuth` with `mapLabel`.
  double viewAzimuth = 0;
  QString mapLabel;
};

class StakeGuidance {
 public:
  /// A new target: every target field is reset. `object` may be null (points, surfaces, elevations).
  void StakePoint(const Pnt& design, StakeKind kind = StakeKind::Point);
  void StakeLine(const StakeObject& object, bool slopeStake);
  void StakeSurface();
  void StakeElevation(double elevation);
  /// Ends the target: no position is taken until the next start.
  void Stop();
  /// The staked alignment is being deleted; the line goes and every later answer is undefined.
  void ForgetAlignment(const lx::AlignmentQV* alignment);

  /// Guidance starts taking positions (the start timer of the bar fired).
  void SetActive(bool active) { m_active = active; }
  [[nodiscard]] bool IsActive() const { return m_active; }

  /// A new position (undefined values where the caller has none).
  GuidanceUpdate SetCurrentPosition(double northing, double easting, double elevation, const GuidanceContext& context);

  /// Cut (positive) or fill to the design at the position; may set the design elevation.
  double ComputeCutFill(const Pnt& position, const GuidanceContext& context);
  /// The catch point of slope staking for the position; 1 when one was produced. With `hingeOnly` only the
  /// hinge, the side and the outward azimuth are found.
  int ComputeSlopeStake(const Pnt& position, Pnt& catchPoint, int hingeOnly, StkManager& settings);
  /// The cross-section surface's vertex; 1 when the staked object has such a surface.
  int GetCrossSectionPoint(int vertex, Pnt& point) const;

  // The target.
  StakeKind m_kind = StakeKind::None;
  Pnt m_designPnt;
  std::optional<StakeObject> m_stakeObject;
  bool m_slopeStake = false;
  bool m_slopeChanged = false;
  bool m_byStation = false;  ///< The target is a station and offset of the staked object.
  double m_designStation = kUndefined;
  double m_designOffset = kUndefined;
  double m_targetElevation = kUndefined;
  int m_crossSectionIndex = -1;
  Pnt m_hingePnt;
  double m_outwardAzimuth = kUndefined;
  int m_side = 1;

  // The guidance of the latest position.
  Pnt m_currentPnt;
  Pnt m_referencePnt;
  double m_viewAzimuth = 0;
  double m_distance = kUndefined;
  double m_along = kUndefined;
  double m_across = kUndefined;
  double m_cutFill = kUndefined;
  Pnt m_linePnt;  ///< The line point at the position's station.
  int m_crossCount = -1;
  Pnt m_crossPnt1, m_crossPnt2;
  double m_crossDist1 = kUndefined;
  double m_crossDist2 = kUndefined;
  bool m_inTolerance = false;
  int m_refMode = 0;  ///< The reference mode the latest position was computed with.

  /// The slope staking state between activation and the end of the target.
  SlopeStake m_slope;

 private:
  void ResetTarget(StakeKind kind);
  /// The direction step; false when a reference point is missing and the mode fell back to 0.
  bool Direction(int mode, bool defined, const GuidanceContext& context, double& azimuth, QString& label);
  void LinePath(int mode, const GuidanceContext& context);
  void PointPath(int mode, const GuidanceContext& context);

  bool m_active = false;
};
