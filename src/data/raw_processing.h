#pragma once

/// Reading the raw data file again: restoring a project's working state (units, coordinate system,
/// localization, setup, heights, traverse), rebuilding its points from the observations, replaying its GNSS
/// positions through the current coordinate system, and feeding the raw file editor, the cut sheet, the
/// data-collector export and the GNSS statistics. `CTDSRaw::ProcessRawFile` runs one of the modes below over
/// the whole file; the services here are what it reaches beyond the raw file.

#include "data/cut_sheet.h"
#include "data/raw_file.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>

class COrientate;
class CSvPnts;
class CLTParamDlg;
class CGPSPosition;
class CSurveyUtility;
class IProgress;
struct PointNameRules;

/// What a run of the whole file does with its records.
enum class RawProcessMode : int {
  Restore = 1,       ///< Restore the working state; no point is stored.
  StoreMissing = 2,  ///< Store the points that are missing.
  Recompute = 3,     ///< Store and overwrite points from the observations.
  Replay = 4,        ///< Recompute GNSS positions with the current coordinate system and localization.
  Editor = 5,        ///< Hand every record to the raw file editor's list.
  CutSheet = 6,      ///< Write the cut sheet of the stake records.
  Export = 7,        ///< Write the data-collector export.
  Statistics = 8,    ///< Collect the GNSS statistics of one point.
};

/// What processing reaches above the raw file: the instrument driver, the measurement controller, the
/// project's settings and the screens. Every default does nothing.
class IRawProcessingHost {
 public:
  virtual ~IRawProcessingHost() = default;

  /// The project's direction type (0 north azimuth, 1 south azimuth, 2 bearings) and units (unit codes of the
  /// formatter), as an MO record leaves them; the raw file's own units are already set.
  virtual void SetDirectionType(int /*type*/) {}
  virtual void SetDistanceUnit(int /*unit*/) {}
  virtual void SetAngleUnit(int /*unit*/) {}
  /// The instrument driver's earth-curvature switch.
  virtual void SetEarthCurvature(int /*on*/) {}
  [[nodiscard]] virtual bool GetEarthCurvature() const { return false; }
  /// The instrument driver's instrument height, in metres.
  virtual void SetInstrumentHeight(double /*metres*/) {}
  [[nodiscard]] virtual double GetInstrumentHeight() const { return 0; }

  /// The project's coordinate-system name and vertical model.
  virtual void SetCoordSys(const QString& /*name*/) {}
  virtual void SetGeoidModelName(const QString& /*name*/) {}
  /// A GNSS receiver is connected and working.
  [[nodiscard]] virtual bool IsReceiverActive() const { return false; }

  /// The measurement controller's traverse definition: forget it, start one from a setup, add a leg.
  virtual void ClearTraverse() {}
  virtual void StartTraverse(const COrientate& /*setup*/) {}
  virtual void AddTraverseLeg(const Pnt& /*foresight*/, int /*kind*/) {}
  /// The next point name of the measurement controller, with the toolbar brought up to date.
  virtual void SetNextPointNameString(const QString& /*name*/) {}
  /// Redraws the markers of the current setup.
  virtual void DrawSetup() {}
  /// Warns when less memory than `thresholdKb` is free.
  virtual void CheckFreeMemory(double /*thresholdKb*/) {}

  /// A progress window with the title and text; null for none. `EndProgress` hides it.
  virtual IProgress* BeginProgress(const QString& /*title*/, const QString& /*text*/) { return nullptr; }
  virtual void EndProgress(IProgress* /*progress*/) {}

  /// One record for the raw file editor's list.
  virtual void AddEditorRecord(const QString& /*record*/) {}
};

/// The collaborators of processing; any may be null, which leaves out what needs it (no point is stored
/// without a point store, no GNSS position is replayed without a position converter).
struct RawProcessingServices {
  IRawProcessingHost* host = nullptr;
  CSvPnts* points = nullptr;
  COrientate* setup = nullptr;  ///< The current setup.
  CLTParamDlg* localTransformation = nullptr;
  CGPSPosition* position = nullptr;
  const CSurveyUtility* utility = nullptr;  ///< Reduces observations and writes the cut sheet.
  TscStat* surveyState = nullptr;           ///< The application's survey-state record.
  bool alphaNumericIds = true;              ///< "AlphaNumericIds"
  int pointIdRangeMin = 1;                  ///< "PointIDRangeMin"
};

/// The geodetic values of the last EP or BP record. Degrees; height and precisions in the current unit.
struct RawGeodetic {
  double latitude = kUndefined;
  double longitude = kUndefined;
  double height = kUndefined;
  double northPrecision = kUndefined;
  double eastPrecision = kUndefined;
  double verticalPrecision = kUndefined;
};

/// The stored points a record refers to, for the raw file editor. Undefined when not found.
struct RawRecordPoints {
  Pnt backsight;
  double backsightAzimuth = kUndefined;  ///< Degrees.
  Pnt occupied;
  Pnt point;
  Pnt traverseForesight;
};

/// Mode flags and the reading state of one run of `ProcessRawFile`.
struct CTDSRaw::Processing {
  RawProcessingServices services;

  int store = 0;
  int overwrite = 0;
  int replay = 0;
  int editor = 0;
  int cutSheet = 0;
  int exportMode = 0;
  int statistics = 0;
  int adjustedSeen = 0;
  int secondPass = 0;
  int missingPosition = 0;

  QString lastPointName;
  Pnt gnssPosition;
  RawGeodetic geodetic;

  std::unique_ptr<CCutSheet> cutSheetWriter;
  QString outputError;  ///< why the last run's output file was not written; empty when it was

  int lineNumber = 0;  ///< Of the record being read, from 1.
  bool parseFailureTold = false;
  /// For each name that a record stores, the last line that stores it; built in the store modes.
  std::unordered_map<QString, int> lastStoreLine;
  /// Notes of points whose DP record is followed by a record that stores the name again.
  std::unordered_map<QString, QString> keptNotes;
  /// Storing the missing points: the names this run has stored. Only they change; the points the table held
  /// when the run began stay as they are.
  std::unordered_set<QString> storedInRun;

  /// The stored point of that name may be changed by this run's records.
  [[nodiscard]] bool MayChange(const QString& name) const { return overwrite || storedInRun.count(name) > 0; }
};
