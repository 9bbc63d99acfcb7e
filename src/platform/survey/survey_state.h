#pragma once

/// The survey-state record: what the running survey remembers between measurements. One lives for the
/// whole run, held by the measurement controller; the raw-file reader rebuilds most of it when a project's
/// raw file is read again, and the raw-file writers read their offset, stake and localization records from
/// it. Distances are in the project's display unit unless a field says otherwise; angles in decimal degrees.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <array>

/// The coordinate unit as the computations know it (the number written in files of points).
enum class CoordinateUnit : int {
  InternationalFeet = 0,
  UsSurveyFeet = 1,
  Metres = 2,
};

/// How directions are shown.
enum class DirectionDisplay : int {
  QuadrantBearing = 0,
  NorthAzimuth = 1,
  SouthAzimuth = 2,
};

/// How typed directions are read.
enum class DirectionInput : int {
  QuadrantBearing = 1,
  NorthAzimuth = 2,
  SouthAzimuth = 3,
};

/// The eight free texts of the job information page, in the order of the project file's JOB keys.
enum class JobText : int {
  CrewMembers = 0,
  InstrumentName,
  InstrumentSN,
  Temperature,
  Pressure,
  PPM,
  Note1,
  Note2,
};
inline constexpr int kJobTextCount = 8;
inline constexpr int kJobTextLength = 64;  ///< Most characters in one job text.

/// The local transformation's nine parameters, in the order the fit and the dialogs index them. The record
/// stores easting before northing; every display and raw record shows northing first.
struct LocalizationParams {
  double sourceEasting = 0;  ///< Origin of the source (measured) positions.
  double sourceNorthing = 0;
  double targetEasting = 0;  ///< Where the source origin lands in the project.
  double targetNorthing = 0;
  double rotation = 0;       ///< Degrees.
  double scale = 1;          ///< Ratio.
  double verticalShift = 0;  ///< Project coordinate unit.
  double eastSlope = 0;      ///< Height change per unit of easting difference.
  double northSlope = 0;     ///< Height change per unit of northing difference.

  void SetIdentity() { *this = LocalizationParams{}; }
  friend bool operator==(const LocalizationParams&, const LocalizationParams&) = default;
};

/// One localization control pair, as the control-pair and local-point raw records are written from it.
struct ControlPair {
  Pnt controlPoint;  ///< The known (project) point; its name names the pair.
  double measuredNorthing = kUndefined;
  double measuredEasting = kUndefined;
  double measuredElevation = kUndefined;
  int useMode = 0;  ///< How the pair takes part in the fit.
  double horizontalResidual = 0;
  double verticalResidual = 0;
};

/// The measurement-mode code of the last stored shot, which decides the extra raw records written with it.
enum class MeasureModeCode : int {
  None = 0,
  MultiSet = 2005,
  AngleOffset = 2006,
  RemoteHeight = 2007,
  DistanceOffset = 2008,
  PlanarProjection = 2009,
  PointStake = 2011,  ///< Point or elevation stake.
  LineStake = 2012,   ///< Line stake without slope staking.
  StationOffsetStake = 2013,
  SlopeStake = 2014,
  Remark = 2015,
};

/// The kind of a staked point in the cut-sheet report, as bits that a report type selects.
enum class StakeRecordKind : int {
  Point = 1,
  StationOffset = 2,
  SlopeStake = 4,
  SlopeStakeOffset = 8,
};

/// Side of the alignment a staked position lies on.
enum class OffsetSide : int {
  OnLine = 0,  ///< Offset below 0.001 in absolute value.
  Positive = 1,
  Negative = 2,
};

/// What the stakeout bar and the cut-sheet reader keep about the latest stake, and the stake raw records
/// write. The two-letter names are the fields of those records.
struct StakeRecord {
  StakeRecordKind kind = StakeRecordKind::Point;
  Pnt designPoint;
  Pnt stakedPoint;
  double northDifference = kUndefined;   ///< ND: design minus staked.
  double eastDifference = kUndefined;    ///< ED: design minus staked.
  double elevationDifference = 0;        ///< LD: design minus staked; 0 when the design has no elevation.
  double station = 0;                    ///< ST: the design station.
  OffsetSide side = OffsetSide::OnLine;  ///< OD.
  double offset = 0;                     ///< OL: absolute offset of the position, or the offset-stake distance.
  double stakedElevation = kUndefined;   ///< EL: the measured elevation.
  double designElevation = kUndefined;   ///< GD.
  double offsetDifference = 0;           ///< OE: absolute position offset minus absolute design offset.
  double stationDifference = 0;          ///< AS: station of the position minus the design station.
  double hingeDistance = 0;              ///< HH: horizontal distance to the slope's start (hinge).
  double hingeHeight = 0;                ///< VH: position elevation minus hinge elevation.
  double absoluteOffset = 0;             ///< HC.
  double centreLineHeight = 0;           ///< VC: position elevation minus the centre line's elevation.
  int fillSlope = 0;                     ///< CF: 0 the cut slope was used, 1 the fill slope.
  double designSlope = 0;                ///< DS: the cut slope, or the absolute fill slope.
  double stakedSlope = 0;                ///< OB: |HH / VH|.

  /// Empties every field and makes the kind a point stake, as after each cut-sheet line.
  void Clear() { *this = StakeRecord{}; }
};

/// The chain of traverse shots as the raw file and the store-point flow leave it.
struct TraverseState {
  // The last traverse leg.
  double instrumentHeight = 0;
  double backsightAzimuth = kUndefined;
  Shot backsightShot;  ///< The setup's backsight observation.
  Pnt backsightPoint;  ///< Undefined when the setup had only an azimuth.
  Pnt lastStation;     ///< The occupied point of the latest traverse shot.
  Pnt lastForesight;   ///< The foresight point of the latest traverse shot.
  Shot foresightShot;  ///< The latest traverse shot.

  // The traverse as a whole.
  Pnt startStation;
  Pnt startBacksight;  ///< Undefined when the start setup had none.
  double length = 0;   ///< Sum of the horizontal leg lengths.
  int legCount = 0;
  int counter = 0;  ///< 0 after a reset, one more at each traverse start.

  // How it closes.
  Pnt closingPoint;
  Pnt closingReference;
  double closingAzimuth = kUndefined;  ///< From the closing point to the closing reference.
  int closureType = 0;                 ///< 4 or 5 once a closing mode is chosen.
};

struct TscStat {
  // What the computations read; set through survey_settings.h.
  CoordinateUnit units = CoordinateUnit::Metres;
  DirectionDisplay directionDisplayFormat = DirectionDisplay::NorthAzimuth;
  DirectionInput directionInputFormat = DirectionInput::NorthAzimuth;
  double scaleFactor = 1;        ///< Grid per measured distance: multiplies every measured horizontal and
                                 ///< vertical distance component. Always above 0.
  bool applyScaleFactor = true;  ///< Off: computations from shots use 1.
  std::array<QString, kJobTextCount> jobTexts;

  LocalizationParams localization;
  ControlPair controlPair;  ///< Scratch pair handed to the raw-file writers.

  TraverseState traverse;
  StakeRecord stake;

  Shot lastShot;                                        ///< The last total-station observation, reduced or stored.
  MeasureModeCode measureMode = MeasureModeCode::None;  ///< Mode code of the last stored shot.
  int currentFigureId = 0;                              ///< The figure that took the last point; 0 none.

  // Offset measurement modes.
  Shot offsetShot;
  double pointHorizontalAngle = kUndefined;  ///< Angle offset: the direction to the point.
  double pointZenith = kUndefined;           ///< Remote height: the zenith to the point.
  double horizontalDistanceOffset = 0;       ///< Distance offset, along the line of sight.
  double leftRightOffset = 0;                ///< Distance offset, positive to the right.
  double elevationOffset = 0;                ///< Distance offset, up.
  Pnt planePointA;                           ///< The plane line of the planar projection mode.
  Pnt planePointB;

  [[nodiscard]] QString& JobTextAt(JobText which) { return jobTexts[static_cast<int>(which)]; }
  [[nodiscard]] const QString& JobTextAt(JobText which) const { return jobTexts[static_cast<int>(which)]; }
};
