#pragma once

/// The station of the instrument from sights to known points: a weighted least-squares fit of its easting
/// and northing to the directions (as angles from one reference direction, which removes the unknown circle
/// orientation) and to the horizontal distances where they were measured, with the station elevation the
/// mean of the trigonometric heights. Coordinates, distances and heights are in the project's unit, angles
/// in decimal degrees; kUndefined marks a value not known.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <memory>
#include <vector>

class CSurveyUtility;
struct TscStat;

/// A priori standard deviations of the fit.
inline constexpr double kResectionDistanceSigmaMetres = 0.03;
inline constexpr double kResectionAngleSigmaRadians = 0.000290888208665722;  ///< one arc-minute
/// Factor from a standard deviation to the precision shown: about 95 % for two coordinates.
inline constexpr double kResectionPrecisionFactor = 2.45;
inline constexpr double kResectionConvergence = 0.0001;
inline constexpr int kResectionIterations = 20;

/// One sight to a known point.
struct ResectionObs {
  int gridRow = -1;  ///< Row of the residuals list showing it; -1 none yet.
  Pnt point;         ///< The known point as it was when sighted; its element tells one stored point from another.
  QString name;
  double easting = kUndefined;
  double northing = kUndefined;
  double elevation = kUndefined;
  Shot shot;                             ///< As measured, in either face; no slope distance for a sight of angles only.
  int backsight = 0;                     ///< Its point becomes the backsight of the new setup.
  int useHorizontal = 1;                 ///< Takes part in the position.
  int useVertical = 1;                   ///< Takes part in the station elevation.
  double angleResidual = kUndefined;     ///< Observed minus computed angle, -180 to 180 degrees.
  double distanceResidual = kUndefined;  ///< Computed minus measured horizontal distance.
  double elevationResidual = kUndefined;  ///< Known minus measured height difference.
};

class CResection {
 public:
  /// `state` gives the scale factor, `utility` the project's unit and the text of the precisions. Both are
  /// kept for the solver's life.
  CResection(const TscStat& state, const CSurveyUtility& utility);
  virtual ~CResection();
  CResection(const CResection&) = delete;
  CResection& operator=(const CResection&) = delete;

  /// Adds a sight; the first one of an empty list is the backsight. Returns its position in the list.
  int AddObservation(const Pnt& point, Shot shot);
  [[nodiscard]] int GetCount() const { return static_cast<int>(observations.size()); }
  /// Every sight in the order added; null at the end.
  ResectionObs* GetFirstObservation();
  ResectionObs* GetNextObservation();
  /// The sights in use for the position or the elevation, each known point once (its first such sight).
  ResectionObs* GetFirstPoint();
  ResectionObs* GetNextPoint();
  /// The first sight that carries the backsight flag; null when none does.
  ResectionObs* GetBacksightObservation();
  void ClearBacksightFlags();
  void ResetGridRows();
  void RemoveAll();

  /// Fits the station to the sights in use. 1 when solved (residuals of every sight then written), else 0
  /// with the reason in the message; a failure leaves the elevation and the residuals as they were.
  int solveResection();
  /// The station found: easting, northing and elevation, everything else empty.
  void GetStation(Pnt& station) const;
  [[nodiscard]] QString GetMessage() const { return message; }

  std::vector<std::unique_ptr<ResectionObs>> observations;
  int solved = 0;
  QString message;
  double easting = 0;
  double northing = 0;
  double elevation = 0;
  double errorEasting = 0;  ///< 2.45 standard deviations.
  double errorNorthing = 0;
  double instrumentHeight = 0;  ///< Written by the owner before solving.

 private:
  bool StartFromDistances(double& e0, double& n0) const;
  bool StartFromDirections(double& e0, double& n0) const;
  [[nodiscard]] double HorizontalDistance(const Shot& shot) const;
  [[nodiscard]] double VerticalDistance(const Shot& shot) const;
  void WriteResiduals(const ResectionObs* reference);
  ResectionObs* NextPointFrom(std::size_t index);

  const TscStat& m_state;
  const CSurveyUtility& m_utility;
  std::size_t m_cursor = 0;
};

/// A direction of a sight in face-left form: a face-right reading (zenith above 180) turned by 180 degrees.
[[nodiscard]] double FaceLeftDirection(const Shot& shot);
