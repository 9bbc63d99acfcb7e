#pragma once

/// How the alignment editor moves a run of elements without touching each: the rigid motion in plan that
/// re-joining gives every element after an edited one, a tree that keeps such motions pending over runs of
/// a list until an element is read, and the running sums of the element lengths that give the stations.

#include "platform/survey/pnt.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace roads {

/// A rigid motion in plan with a shift of stations: a turn by `turn` degrees (clockwise, as directions
/// count) about `pivot`, then the shift that brings the pivot onto `target`. A point p goes to
/// target + R(turn) (p - pivot); a direction d to d + turn; a station s to s + `stationShift`.
struct PlanMotion {
  double pivotNorth = 0, pivotEast = 0;
  double targetNorth = 0, targetEast = 0;
  double turn = 0;
  double cosTurn = 1, sinTurn = 0;
  double stationShift = 0;

  /// The motion that turns by `turn` about `from` and puts `from` on `to`.
  [[nodiscard]] static PlanMotion Move(const Pnt& from, const Pnt& to, double turn);
  /// The motion that only shifts stations.
  [[nodiscard]] static PlanMotion Shift(double stations);

  /// True when the motion moves points or directions.
  [[nodiscard]] bool MovesPlan() const { return turn != 0 || pivotNorth != targetNorth || pivotEast != targetEast; }
  [[nodiscard]] bool IsIdentity() const { return !MovesPlan() && stationShift == 0; }
  /// The point moved; its elevation and the rest of the record stay.
  [[nodiscard]] Pnt Apply(Pnt point) const;
  /// This motion done after `first`.
  [[nodiscard]] PlanMotion After(const PlanMotion& first) const;
  /// The motion that undoes this one.
  [[nodiscard]] PlanMotion Inverse() const;
  /// The motion that, done before `frame`, has the effect of this one done after it: frame⁻¹ ∘ this ∘ frame.
  [[nodiscard]] PlanMotion Within(const PlanMotion& frame) const;
};

/// Motions of runs of a list, pending until an element is read. A segment tree over the list's indexes:
/// each node holds a motion for all the elements below it, done after the motions of the nodes below and
/// before those of the nodes above, so that an element's pending motion is the composition along its path
/// from the leaf to the root. Giving a run a motion changes O(log n) nodes, reading an element looks at
/// O(log n) nodes and changes only its leaf. A drawing may mirror the nodes: `changed` is told of each node
/// whose motion changes.
class MotionTree {
 public:
  explicit MotionTree(int count = 0) { Reset(count); }
  /// A tree over `count` elements with nothing pending.
  void Reset(int count);
  [[nodiscard]] int Count() const { return m_count; }

  /// Does the motion to the elements from `first` up to `end`, after what is pending for them.
  void Apply(int first, int end, const PlanMotion& motion);
  /// Whether the element has a motion pending.
  [[nodiscard]] bool Pending(int index) const;
  /// Whether any element has.
  [[nodiscard]] bool AnyPending() const { return m_stamp != 0; }
  /// The motion pending for the element, which from now on has none: the caller does it to the element.
  PlanMotion Take(int index);

  // The shape, for a drawing that mirrors the nodes. Node 1 is the root; node k has the children 2k and 2k + 1.
  static constexpr int kRoot = 1;
  /// One more than the highest node in use.
  [[nodiscard]] int NodeEnd() const { return static_cast<int>(m_nodes.size()); }
  /// Whether the node is in use, and the elements below it: from `first` up to `end`.
  [[nodiscard]] bool InUse(int node) const { return m_nodes[static_cast<std::size_t>(node)].end > 0; }
  [[nodiscard]] int First(int node) const { return m_nodes[static_cast<std::size_t>(node)].first; }
  [[nodiscard]] int End(int node) const { return m_nodes[static_cast<std::size_t>(node)].end; }
  [[nodiscard]] bool IsLeaf(int node) const { return End(node) - First(node) == 1; }
  [[nodiscard]] int LeafOf(int index) const { return m_leaves[static_cast<std::size_t>(index)]; }
  [[nodiscard]] const PlanMotion& MotionOf(int node) const { return m_nodes[static_cast<std::size_t>(node)].motion; }

  std::function<void(int node)> changed;

 private:
  struct Node {
    PlanMotion motion;
    std::uint64_t stamp = 0;  ///< When the motion last changed; 0 for never.
    int first = 0, end = 0;
  };
  void Build(int node, int first, int end);
  void Apply(int node, const PlanMotion& above, int first, int end, const PlanMotion& motion);
  void Set(int node, const PlanMotion& motion);

  std::vector<Node> m_nodes;
  std::vector<int> m_leaves;
  std::vector<std::uint64_t> m_taken;  ///< Per element: the stamp when it was last read.
  std::uint64_t m_stamp = 0;
  int m_count = 0;
};

/// Running sums of the element lengths (a Fenwick tree): a length set and a sum of the first ones read in
/// O(log n).
class LengthSums {
 public:
  void Reset(const std::vector<double>& lengths);
  void Set(int index, double length);
  [[nodiscard]] double Length(int index) const { return m_lengths[static_cast<std::size_t>(index)]; }
  /// The sum of the lengths of the first `count` elements.
  [[nodiscard]] double SumOfFirst(int count) const;
  [[nodiscard]] double Total() const { return SumOfFirst(static_cast<int>(m_lengths.size())); }

 private:
  std::vector<double> m_lengths;
  std::vector<double> m_tree;  ///< 1-based: entry i sums the lengths from i - (i & -i) up to i.
};

}  // namespace roads
