#pragma once

/// The traverse: the chain of stations that traverse shots (TR records) carry forward from a start setup,
/// as a list of legs that every reading of the raw file rebuilds, and its closure on known points with the
/// three adjustments (positions and elevations in proportion to distance, angles spread evenly). The
/// traverse fields of the survey state hold where it started, its latest leg and how it closes. Distances
/// are in the project's unit, angles in decimal degrees.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>
#include <QStringList>

#include <vector>

class COrientate;
class CSurveyUtility;
struct TraverseState;

namespace lx {
class CgPointsQV;
}

/// The role of a leg in the list.
enum TraverseLegType : int {
  kLegStartBacksight = 0,  ///< The start station's backsight point.
  kLegStart = 1,
  kLegStation = 2,
  kLegLastStation = 3,       ///< The station of the closing shot; or the closing foresight without angular closure.
  kLegClosingBacksight = 4,  ///< The closing foresight under closure type 4 (known end point).
  kLegClosingForesight = 5,  ///< The closing foresight under closure type 5 (known reference point).
};

/// How the traverse closes, as the survey state's closure type.
enum TraverseClosureType : int { kClosureOnPoint = 4, kClosureOnReference = 5 };

/// How the user closes the traverse: on a known end point with its reference, by a foresight to a known
/// reference, or on a known end point with a typed azimuth.
enum TraverseClosingMode : int { kCloseOnPointAndReference = 0, kCloseOnReference = 1, kCloseOnPointAndAzimuth = 2 };

/// The proposals of the closing points reach at most this far from the traverse end, in metres.
inline constexpr double kClosingProposalMetres = 3.0;
/// An angular misclosure below 0.75 arc-seconds counts as none.
inline constexpr double kAngularZeroBand = 0.000208333;

/// One leg of the traverse.
struct structTravRec {
  Pnt point;  ///< Copy of the leg's point: a station, the start backsight or a closing point.
  /// Undefined until the angle adjustment keeps the leg's azimuth in its circle slot and its horizontal
  /// distance from the previous leg in its distance slot.
  Shot legShot;
  int type = kLegStation;
};

/// The leg list and the traverse bookkeeping of the survey state.
class CTraverse {
 public:
  /// `state` is the survey state's traverse record, kept until another one is set.
  explicit CTraverse(TraverseState& state) : m_state(&state) {}
  void SetState(TraverseState& state) { m_state = &state; }

  /// At the start of a reading of the raw file: no traverse. The closing points are forgotten at the first
  /// reset only; a closing point the user chose stays for the rest of the run.
  void ResetTraverse();
  /// A traverse shot from a new station: the list starts afresh from `setup` when it is complete with a
  /// measured backsight, else it is only emptied.
  void StartTraverse(COrientate& setup);
  void AddLeg(const Pnt& point, int type);
  void RemoveAllLegs() { legs.clear(); }
  [[nodiscard]] TraverseState& State() { return *m_state; }

  std::vector<structTravRec> legs;
  /// How the traverse definition closes it (`TraverseClosingMode`); kept for the run.
  int closingMode = 0;

 private:
  TraverseState* m_state;
  int m_closingPointsReset = 0;
};

/// The nearest point of `group` to `reference` in plan whose name differs from the reference's, when it is
/// within `limit`; else an undefined record.
[[nodiscard]] Pnt FindNearestPoint(const lx::CgPointsQV& group, const Pnt& reference, double limit);

/// What a summary of the traverse finds, with the figures of the closure dialog and its report.
struct TraverseClosure {
  bool linear = false;   ///< The end is compared with a known point.
  bool angular = false;  ///< The closure has a known end point (closing legs and the point compared follow it).
  Pnt known;             ///< The known point the traverse end is compared with.
  Pnt computed;          ///< The traverse point compared with it.
  double length = 0;
  int count = 0;
  double misclosure = kUndefined;  ///< Plan distance from the known to the computed point.
  double direction = kUndefined;   ///< Azimuth from the known to the computed point.
  double north = kUndefined;       ///< Computed minus known.
  double east = kUndefined;
  double angle = kUndefined;     ///< Measured minus known closing azimuth, -180 to 180; undefined without one.
  double vertical = kUndefined;  ///< Known minus computed elevation; undefined when either has none.

  [[nodiscard]] bool CanAdjustPositions() const { return linear && length > 0; }
  [[nodiscard]] bool CanAdjustAngles() const { return linear && IsDefined(angle); }
  [[nodiscard]] bool CanAdjustElevations() const { return linear && length > 0 && IsDefined(vertical); }
};

/// The closure of the traverse: replaces the closing legs of an earlier summary by those of the present
/// closing points and computes the figures, which go into the state's length and leg count.
TraverseClosure SummarizeTraverse(std::vector<structTravRec>& legs, TraverseState& state);

/// The figures as the closure dialog shows them.
struct TraverseClosureTexts {
  QString length, count, linear, northEast, angular, horizontalPrecision, vertical, verticalPrecision;
};
[[nodiscard]] TraverseClosureTexts FormatClosure(const TraverseClosure& closure, const CSurveyUtility& utility);
/// The notes of the closure report, in the order they are written.
[[nodiscard]] QStringList ClosureReport(const TraverseClosureTexts& texts, const TraverseState& state,
                                        const CSurveyUtility& utility);

/// The adjusted point of each adjusted leg, in list order, as its AP record gives it. The position and the
/// elevation adjustment leave the legs as they are; the angle adjustment moves them.
[[nodiscard]] std::vector<Pnt> AdjustHorizontal(const std::vector<structTravRec>& legs, const TraverseClosure& closure,
                                                const TraverseState& state);
[[nodiscard]] std::vector<Pnt> AdjustAngles(std::vector<structTravRec>& legs, const TraverseClosure& closure,
                                            const TraverseState& state);
[[nodiscard]] std::vector<Pnt> AdjustElevations(std::vector<structTravRec>& legs, const TraverseClosure& closure,
                                                const TraverseState& state);
