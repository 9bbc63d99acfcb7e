#pragma once

/// The instrument setup: where the instrument stands, what it sighted as backsight and how high it is; and
/// the proposal that the setup flow builds around it while a backsight is measured. Distances are in the
/// project's unit, angles in decimal degrees.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

class CSurveyUtility;
class IPointLookup;

/// Instrument kinds that measure with a total station.
inline constexpr int kTotalStationKinds[] = {2, 3, 256};

class COrientate {
 public:
  /// `points` finds the project's stored points; `utility` turns grid azimuths into displayed ones. Either
  /// may be null: then no point is found, and azimuths stay as computed.
  explicit COrientate(const IPointLookup* points = nullptr, const CSurveyUtility* utility = nullptr);
  COrientate(const COrientate&) = default;
  COrientate& operator=(const COrientate&) = default;
  virtual ~COrientate() = default;

  /// The project whose points the setup names; a new project gives a setup without points.
  void SetServices(const IPointLookup* points, const CSurveyUtility* utility);

  /// Forgets both points and the three flags; azimuth, height and shot stay.
  void Clear();
  /// With an occupied and a backsight point, the azimuth between their present coordinates as displayed.
  void ComputeBacksightAzimuth();
  /// Names the stored point; a name that is not stored leaves no point.
  void SetOccupiedPoint(QString name);
  void SetBacksightPoint(QString name);
  /// The stored point, read afresh; null when none is named or it has since been deleted.
  Pnt* GetOccupiedPnt();
  Pnt* GetBacksightPnt();
  [[nodiscard]] bool HasOccupiedPoint() const;
  [[nodiscard]] bool HasBacksightPoint() const;
  [[nodiscard]] QString OccupiedName() const { return m_occupied; }
  [[nodiscard]] QString BacksightName() const { return m_backsight; }
  /// For total-station instrument kinds only: the point is set and has exactly this name (names keep their case).
  [[nodiscard]] bool IsOccupiedPoint(QString name, int instrumentKind) const;
  [[nodiscard]] bool IsBacksightPoint(QString name, int instrumentKind) const;
  /// 1 with an occupied point, the orientation and the height (and, with `requireBacksight` 1, the backsight
  /// observed); the backsight azimuth is then brought up to date.
  int IsComplete(int requireBacksight);

  Pnt occupiedPnt;
  Pnt backsightPnt;
  double backsightAzimuth = 0;  ///< As displayed: plus 180 degrees when azimuths count from south.
  Shot backsightShot;
  double instrumentHeight = 0;
  int orientationSet = 0;
  int backsightMeasured = 0;
  int heightSet = 0;

 private:
  [[nodiscard]] bool Find(const QString& name, Pnt* into) const;

  QString m_occupied;   ///< Name of the occupied point; empty for none.
  QString m_backsight;  ///< Name of the backsight point; empty for a backsight by azimuth.
  const IPointLookup* m_points = nullptr;
  const CSurveyUtility* m_utility = nullptr;
};

/// How the horizontal circle is oriented when a setup is adopted.
enum CircleMode : int {
  kCircleToAzimuth = 0,
  kCircleToZero = 1,
  kCircleUnchanged = 2,
};

/// A setup while it is entered and its backsight measured, with the backsight's residuals and the
/// reciprocal traverse shot.
struct CSetupObs {
  int azimuthOnly = 0;
  COrientate setup;
  int circleMode = kCircleUnchanged;
  double knownHD = kUndefined;  ///< Grid distance between occupied and backsight point.
  double hdResidual = 0;        ///< Measured minus known horizontal distance.
  double measuredElev = kUndefined;
  double elevResidual = kUndefined;
  double measuredDZ = kUndefined;  ///< Ground-to-ground height difference from the observation.
  int reciprocalAvailable = 0;
  int applyReciprocal = 0;
  Shot reciprocalShot;
};
