#pragma once

/// The arithmetic behind the road editors, without windows: the alignment editor's element list with its
/// insertions, re-joining and stations, the line panel's four ways of giving the end, the curve
/// calculator's fifteen methods and which of its values each method lets the user type, and the
/// spiral-curve-spiral group. Distances are in the project's unit, directions decimal degrees clockwise
/// from north, stations run on from the alignment's start station with no station equation.

#include "landxml/alignment.h"
#include "platform/base/text.h"
#include "roads/run_motion.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace roads {

// ---------------------------------------------------------------------------------------------------------
// Curve calculator

/// A way of defining a circular curve: its name and the values (`lx::CurveGiven` bits) it takes as given.
struct CurveMethod {
  Text name;
  unsigned mask;
};
/// The fifteen methods in the order the calculator lists them.
[[nodiscard]] const std::array<CurveMethod, 15>& CurveMethods();

/// The rows of the curve panel's grid.
enum CurveRow : int {
  kCurveRowRotation,
  kCurveRowLength,
  kCurveRowRadius,
  kCurveRowChord,
  kCurveRowChordDir,
  kCurveRowDelta,
  kCurveRowDegreeArc,
  kCurveRowDegreeChord,
  kCurveRowTangent,
  kCurveRowCenterName,
  kCurveRowCenterNorthing,
  kCurveRowCenterEasting,
  kCurveRowStartName,
  kCurveRowStartStation,
  kCurveRowStartNorthing,
  kCurveRowStartEasting,
  kCurveRowStartDir,
  kCurveRowEndName,
  kCurveRowEndStation,
  kCurveRowEndNorthing,
  kCurveRowEndEasting,
  kCurveRowEndDir,
  kCurveRowPIStation,
  kCurveRowPINorthing,
  kCurveRowPIEasting,
  kCurveRowCount
};

/// Whether the user may type into a row's value under a method's mask; the start point rows only in the
/// calculator, the start direction always, the derived rows never.
[[nodiscard]] bool CurveRowEditable(int row, unsigned mask, bool calculator);

enum class SolveResult {
  Solved,
  Failed,   ///< The given values are complete but give no curve or spiral: the user is told.
  Waiting,  ///< A value is still missing: nothing is computed and nobody is told.
};

/// Solves the curve from its method's values. The three radius methods wait while the radius is 0; the
/// others, whose radius follows from what they are given, solve as soon as it is set.
SolveResult RecomputeCurve(lx::Curve& curve);

/// A spiral turning by this much or more has no use in a road and no usable tangent lengths.
inline constexpr double kMostSpiralTurn = 90.0;
/// Solves a spiral as `Spiral::CalcSpiral` does, and refuses one that turns by `kMostSpiralTurn` or more.
SolveResult RecomputeSpiral(lx::Spiral& spiral);

// ---------------------------------------------------------------------------------------------------------
// Spiral-curve-spiral

/// Sets up the working copies of a new group: every element clockwise, no radius, no curve length, the
/// outer radii infinite and the inner ones to be given.
void PrepareSpiralCurveSpiral(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out);
/// Chains the group: the curve starts where the entry spiral ends, the exit spiral where the curve ends,
/// each with its predecessor's end direction and the running station. The spiral lengths may differ.
/// `Failed` when a step could be computed but gave nothing; the later steps are not run after a failure.
SolveResult ComputeSpiralCurveSpiral(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out);
/// The group's rotation (1 clockwise, 2 counter-clockwise) on all three.
void SetGroupRotation(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out, int rotation);
/// The curve's radius, which is also the inner radius of both spirals.
void SetGroupRadius(lx::Spiral& in, lx::Curve& curve, lx::Spiral& out, double radius);

// ---------------------------------------------------------------------------------------------------------
// Line ends

/// The four ways of giving a line's end. Each gives false and changes nothing when the value can't be
/// taken. Moving the end off a named point drops the point's name from the end.
bool SetLineDirection(lx::Line& line, double direction);
bool SetLineLength(lx::Line& line, double length);
/// One coordinate of the end (`northing` true for the northing); the line must have an end already.
bool SetLineEndCoordinate(lx::Line& line, bool northing, double value);
/// The end at a station: the length is the station less the start station (less 0 without one). A station
/// that is undefined or not beyond the start gives no line and changes nothing.
bool SetLineEndStation(lx::Line& line, double station);
/// The end on a point of the document, found by name; an empty name only drops the end's name. False when
/// no point has the name.
bool SetLineEndPoint(lx::Line& line, const QString& name);

// ---------------------------------------------------------------------------------------------------------
// The alignment editor's list

/// What the editor takes from the program's settings.
struct EditSettings {
  lx::GapClosingSettings gaps;     ///< "ForceTangential" and how to report the gaps closed.
  bool dynamicHorizontal = false;  ///< "DynamicHorizontal": turned elements take their new direction.
};

/// One row of the editor's grid: the element's kind, its length (0 for none) and the station at its end.
struct ElementRow {
  lx::ElementKind kind = lx::ElementKind::Unknown;
  double length = 0;
  double endStation = 0;
};

/// A run of elements, from `first` up to `end`, moved as one piece.
struct RunMove {
  int first;
  int end;
  PlanMotion motion;
};

/// What changed in the edited list since a drawing last asked: the runs moved as one piece and the elements
/// changed otherwise, in the order they happened, or the whole list.
struct EditChanges {
  bool whole = true;
  std::vector<RunMove> moves;
  std::vector<int> changed;
};

/// An edit of an alignment's first CoordGeom. The edit works on a copy; `Accept` writes it back into the
/// alignment, and an edit that is dropped leaves the alignment as it was.
///
/// Re-joining the elements after an edited one, with "ForceTangential" on, moves them onto its new end.
/// When they are joined and tangential already, as every full re-join and gap closing leaves them, and hold
/// no chain, that is one rigid motion of the whole run: the edit keeps it pending over the run
/// (`MotionTree`) and closes the gaps only at the joints the edit can have changed, so that an edit costs
/// O(log n) and not a re-join of every element after it. An element is put where it belongs when it is
/// read, so every read goes through `Element`, `Current`, `Row` or `Geometry`. Where the run can't move as
/// one, the edit re-joins and closes the gaps over the whole list as the alignment does.
class AlignmentEdit {
 public:
  explicit AlignmentEdit(EditSettings settings = {}) : m_settings(std::move(settings)) {}

  /// Starts an edit of the alignment: copies its first CoordGeom (making one when it has none) and closes
  /// the copy's gaps, with the report.
  void Open(lx::AlignmentQV& alignment);
  void SetSettings(EditSettings settings);
  [[nodiscard]] lx::AlignmentQV* Alignment() const { return m_alignment; }
  /// The copy with every element where it belongs, chains with their running stations: O(n), for whoever
  /// needs the whole list.
  lx::CoordGeomQV* Geometry();
  [[nodiscard]] int Count() const { return m_work ? m_work->GeomList().GetCount() : 0; }
  /// The element at an index, where it belongs; null out of range.
  [[nodiscard]] lx::CoordGeomType* Element(int index);

  /// The current element and its index (-1 and null for none).
  [[nodiscard]] int CurrentIndex() const { return m_current; }
  [[nodiscard]] lx::CoordGeomType* Current() { return Element(m_current); }
  void SetCurrent(int index);

  /// A new element of the kind (line, curve, spiral or chain) after the current one, or at the end when
  /// the current one is the last or there is none; it starts where its predecessor ends, or at the
  /// alignment's start going north. It becomes current.
  lx::CoordGeomType* Insert(lx::ElementKind kind);
  /// A spiral, a curve and a spiral inserted in a row; the exit spiral is current.
  std::array<lx::CoordGeomType*, 3> InsertSpiralCurveSpiral();

  /// An element panel closed on the element: with `rotateFollowing` the elements after it are turned by
  /// `directionChange` and joined on; with "ForceTangential" on they are always joined to its end. An
  /// element that came back without a length leaves the list, and so does each of the `groupSize` - 1
  /// elements after it that a group panel edited with it. The element becomes current.
  void ElementEdited(const lx::CoordGeomType* element, double directionChange, bool rotateFollowing, int groupSize = 1);
  /// Removes the current element; false without one.
  bool DeleteCurrent();

  /// The grid's row of an element, in O(log n); a chain takes the running station as its start station.
  [[nodiscard]] ElementRow Row(int index);
  /// The sum of the element lengths, as the alignment's length.
  [[nodiscard]] double Length() const { return m_lengths.Total(); }

  /// Closes the gaps and writes the copy into the alignment with its length; the edit ends.
  void Accept();
  /// Ends the edit; the alignment stays as it was at `Open`.
  void Drop();
  [[nodiscard]] bool IsOpen() const { return m_work != nullptr; }

  /// What changed since the last call, for the drawing.
  EditChanges TakeChanges();

 private:
  void CloseGaps(bool report);
  /// Puts the elements from `index` on onto their predecessors' ends, turned by `angle`.
  void Rejoin(int index, double angle, int mode);
  void StartFromPredecessor(lx::CoordGeomType& element, int index);
  /// `ElementEdited` over the whole list.
  void EditedInFull(int index, int last, double directionChange, bool rotateFollowing);
  /// Whether the edit of the elements from `index` to `last` may move the run after them as one piece.
  [[nodiscard]] bool RunMovesAsOne(int index, int last) const;
  /// `ElementEdited` with the run after the edited elements moved as one piece.
  void EditedWithRun(int index, int last, double directionChange, bool rotateFollowing);
  /// Moves the run from `first` on, turned by `turn` about its start, onto the end of the element before it.
  void FollowEnd(int first, double turn);
  /// Does what is pending to the element.
  void Position(int index);
  void PositionAll();
  /// The station at which the element at the index starts.
  [[nodiscard]] double StationOf(int index) const;
  /// After a change of the list's elements as a whole: nothing pending, the lengths and breaks read anew.
  void Reread();
  /// Whether the element at the index can't be moved as a piece of a run: a chain, or an element whose
  /// points only name document points.
  [[nodiscard]] bool Immovable(int index) const;
  /// Whether a run can't carry the element at the index along with the one before it.
  [[nodiscard]] bool IsBreak(int index) const;
  void UpdateBreak(int index);

  EditSettings m_settings;
  lx::AlignmentQV* m_alignment = nullptr;
  std::unique_ptr<lx::CoordGeomQV> m_work;
  int m_current = -1;
  MotionTree m_motions;
  LengthSums m_lengths;
  std::set<int> m_breaks;  ///< The elements a run can't carry (`IsBreak`).
  bool m_closed = false;   ///< The last gap closing went over the whole list: every station is the running one.
  EditChanges m_changes;
};

/// The start of an element that follows `previous`: the station, point and direction at its end; false
/// when it has no end point.
bool EndOfElement(const lx::CoordGeomType& previous, double& station, Pnt& point, double& direction);

}  // namespace roads
