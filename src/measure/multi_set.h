#pragma once

/// Multi-set rounds: the backsight and the foresight targets observed several times in both faces, each
/// target's readings reduced to one mean reading with its spreads. Readings are kept in face-left form and
/// made continuous across zero as they are added, so that the mean of both faces is a plain mean. Angles in
/// decimal degrees, distances in the project's unit; kUndefined marks a value not known.

#include "instruments/profile.h"
#include "platform/survey/shot.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CSurveyUtility;
class CTDSRaw;
struct Pnt;

/// One pointing at one target.
struct structMultiSetObsRec {
  int face = 0;  ///< 0 face left, 1 face right.
  int use = 1;   ///< Takes part in the mean.
  Shot shot;     ///< In face-left form.
};

/// One target of the rounds and its readings.
struct structMultiSetListRec {
  QString name;
  QString type;           ///< "BS" the backsight, "FS" a foresight.
  int faceLeftCount = 0;  ///< Readings in use, by face.
  int faceRightCount = 0;
  int canMeasure = 1;  ///< 0 once a foresight set was stored.
  int stored = 0;      ///< The backsight set is stored from the start.
  Shot mean;           ///< Undefined until reduced; the target height is the last reading's in use.
  Shot spread;         ///< Standard deviations of direction, zenith and slope distance.
  int recorded = 0;    ///< Backsight set: its result was accepted.
  std::vector<structMultiSetObsRec> observations;

  [[nodiscard]] bool IsBacksight() const { return type == QLatin1String("BS"); }
};

inline constexpr const char* kBacksightSetType = "BS";
inline constexpr const char* kForesightSetType = "FS";

/// The sets of one multi-set measurement, the backsight set first.
class CMultiSetRounds {
 public:
  /// Starts again with only the backsight set; an empty name takes the text of a backsight by azimuth.
  void ResetWithBacksight(QString name);
  /// A new foresight set; null when a set of that name exists.
  structMultiSetListRec* AddSet(const QString& name);
  /// Adds a reading to the set of that name (an empty name is the unnamed backsight's): false when there is
  /// no such set.
  bool AddObservation(QString name, Shot shot);
  [[nodiscard]] structMultiSetListRec* FindSet(const QString& name) const;
  /// Switches a reading in or out of the mean and keeps the counts.
  void SetUse(structMultiSetListRec& set, std::size_t reading, bool use);
  /// True when a foresight set has not been stored.
  [[nodiscard]] bool HasUnstoredSets() const;

  /// The set to measure next: the chosen set's name, else the name typed for a new one.
  [[nodiscard]] QString TargetName() const { return selectedSet ? selectedSet->name : newName; }

  std::vector<std::unique_ptr<structMultiSetListRec>> sets;
  structMultiSetListRec* backsightSet = nullptr;
  structMultiSetListRec* selectedSet = nullptr;
  QString newName;
  int turnToTarget = 0;       ///< Turn a motorised instrument to the target before it is measured.
  int searchModeChanged = 0;  ///< The prism search is narrowed for the rounds.
  structSearchSettings savedSearchSettings;
};

/// The list of sets, which the measurement controller runs: 1 when the user chose to measure.
class IMultiSetScreens {
 public:
  virtual ~IMultiSetScreens() = default;
  virtual int RunMultiSetList() = 0;
};

/// The observations of a set while its mean is stored: it writes the records of the rounds.
class IMultiSetRecords {
 public:
  virtual ~IMultiSetRecords() = default;
  virtual void WriteSetRecords(const Pnt& stored) = 0;
};

/// The mean and spreads of the readings in use (spreads divide by the number of values); a spread whose
/// count is 0 stays as it was.
void ReduceSet(structMultiSetListRec& set);
/// The reading as it was measured: a face-right reading back in face right, the direction within one turn.
[[nodiscard]] Shot ToMeasuredFace(const structMultiSetObsRec& reading);
/// Where a motorised instrument turns to measure the set again: its first reading in use, in the face that
/// has fewer readings. Nothing when no reading is in use.
[[nodiscard]] std::optional<Shot> TurnTarget(const structMultiSetListRec& set);

/// The note of a stored mean: its three spreads, each marked when over its limit (degrees and the project's
/// unit; a limit of 0 marks nothing).
[[nodiscard]] QString SpreadNote(const Shot& spread, double horizontalLimit, double verticalLimit, double distanceLimit,
                                 const CSurveyUtility& utility);

/// What the records of a stored foresight mean are written with.
struct SetRecords {
  QString note;                 ///< The spreads with their marks.
  double instrumentHeight = 0;  ///< Of the setup the rounds started from.
  const Pnt* occupied = nullptr;
  const Pnt* backsight = nullptr;  ///< Null for a backsight by azimuth.
  double backsightAzimuth = 0;
  Shot backsightShot;  ///< The current setup's backsight reading.
};
/// The note, LS, OC, BK, BR, then one RB for each backsight reading in use and one RF for each foresight
/// reading in use, in the faces they were measured in. 0 when a record could not be written.
int WriteSetRecords(CTDSRaw& raw, const SetRecords& records, const structMultiSetListRec& backsightSet,
                    const structMultiSetListRec& foresightSet, const Pnt& stored);
