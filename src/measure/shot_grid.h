#pragma once

/// The small table of shots that the line and offset measurement modes keep across several measurements:
/// which slot the next shot fills, when a slot counts as complete, what a reset clears, where the current
/// row moves, the elevation along a measured line and the raw notes of the slots. Angles are in degrees,
/// distances and heights in the display unit.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <functional>
#include <vector>

/// The dialogs that keep such a table.
enum class ShotGridKind {
  LineAngleOffset,         ///< two line points and a direction
  LineDistanceOffset,      ///< two line points and three offsets
  LinePerpendicularPoint,  ///< three shots, each complete on its own
  LineIntersect,           ///< two lines of two points each
  AngleOffset,             ///< a direction and a distance
};

/// One slot: the shot, the point it reduced to and the instrument height when it arrived.
struct ShotSlot {
  Shot shot;
  Pnt point;
  double instrumentHeight = kUndefined;
  bool picked = false;  ///< the slot holds a stored point, typed or picked on the map, not a shot
};

class CShotGrid {
 public:
  /// Reduces a shot with the current setup into `out`; false when it can't.
  using Reducer = std::function<bool(const Shot& shot, Pnt& out)>;

  explicit CShotGrid(ShotGridKind kind);

  [[nodiscard]] ShotGridKind Kind() const { return m_kind; }
  [[nodiscard]] int SlotCount() const { return static_cast<int>(m_slots.size()); }
  [[nodiscard]] const ShotSlot& Slot(int slot) const { return m_slots[std::size_t(slot)]; }

  /// The slot the next shot fills, from 0; -1 before the first fill after a reset.
  [[nodiscard]] int CurrentRow() const { return m_row; }
  /// A tap on a row of the grid: rows outside the slots leave the current row as it is.
  void SetCurrentRow(int slot);

  /// Clears what this kind's reset clears and puts the current row where it starts.
  void Reset();
  /// The shot measured for the current row (null: none came, and the next fill selects the same row again).
  /// A shot without its angles (or its distance, where the kind needs one) or one that can't be reduced
  /// doesn't count: its slot is left incomplete. `instrumentHeight` is the driver's at that moment.
  void SetShot(const Shot* shot, const Reducer& reduce, double instrumentHeight);
  /// The perpendicular-point table's third slot from a stored point (typed by name or picked on the map), in
  /// place of a shot; null leaves the slot without a point. The current row stays.
  void SetStoredPoint(const Pnt* point);

  [[nodiscard]] bool IsComplete(int slot) const;
  [[nodiscard]] bool AllComplete() const;
  /// After the grid was filled: the current row moves on where the kind moves it.
  void AfterFill();

  /// The offsets of the line distance offset (display unit) and their signs (+1 or -1).
  double offsets[3] = {0, 0, 0};
  double signs[3] = {1, 1, 1};

  /// The raw note of a slot; `label` names a perpendicular-point slot. Angles come through `angle`.
  [[nodiscard]] QString SlotNote(int slot, const std::function<QString(double)>& angle,
                                 const QString& label = {}) const;

 private:
  ShotGridKind m_kind;
  std::vector<ShotSlot> m_slots;
  int m_row = -1;
};

/// The elevation of `q` on the straight grade through the line points p1 and p2, taken at the foot of the
/// perpendicular from q, carried beyond either end; their mean elevation when p1 and p2 coincide in plan.
/// Undefined when either line point lacks an elevation or q lacks a plan position.
[[nodiscard]] double ElevationAlongLine(const Pnt& p1, const Pnt& p2, const Pnt& q);
