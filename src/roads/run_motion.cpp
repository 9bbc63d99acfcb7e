#include "roads/run_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roads {

// ---------------------------------------------------------------------------------------------------------
// PlanMotion

PlanMotion PlanMotion::Move(const Pnt& from, const Pnt& to, double turn) {
  PlanMotion motion;
  motion.pivotNorth = from.northing;
  motion.pivotEast = from.easting;
  motion.targetNorth = to.northing;
  motion.targetEast = to.easting;
  motion.turn = turn;
  const double radians = turn * std::numbers::pi / 180.0;
  motion.cosTurn = turn == 0 ? 1.0 : std::cos(radians);
  motion.sinTurn = turn == 0 ? 0.0 : std::sin(radians);
  return motion;
}

PlanMotion PlanMotion::Shift(double stations) {
  PlanMotion motion;
  motion.stationShift = stations;
  return motion;
}

Pnt PlanMotion::Apply(Pnt point) const {
  if (!MovesPlan()) return point;
  const double dn = point.northing - pivotNorth, de = point.easting - pivotEast;
  point.northing = targetNorth + cosTurn * dn - sinTurn * de;
  point.easting = targetEast + cosTurn * de + sinTurn * dn;
  return point;
}

PlanMotion PlanMotion::After(const PlanMotion& first) const {
  if (!MovesPlan()) {
    PlanMotion motion = first;
    motion.stationShift += stationShift;
    return motion;
  }
  if (!first.MovesPlan()) {
    PlanMotion motion = *this;
    motion.stationShift += first.stationShift;
    return motion;
  }
  PlanMotion motion;
  motion.pivotNorth = first.pivotNorth;
  motion.pivotEast = first.pivotEast;
  const double dn = first.targetNorth - pivotNorth, de = first.targetEast - pivotEast;
  motion.targetNorth = targetNorth + cosTurn * dn - sinTurn * de;
  motion.targetEast = targetEast + cosTurn * de + sinTurn * dn;
  motion.turn = turn + first.turn;
  motion.cosTurn = cosTurn * first.cosTurn - sinTurn * first.sinTurn;
  motion.sinTurn = sinTurn * first.cosTurn + cosTurn * first.sinTurn;
  motion.stationShift = stationShift + first.stationShift;
  return motion;
}

PlanMotion PlanMotion::Inverse() const {
  PlanMotion motion;
  motion.pivotNorth = targetNorth;
  motion.pivotEast = targetEast;
  motion.targetNorth = pivotNorth;
  motion.targetEast = pivotEast;
  motion.turn = -turn;
  motion.cosTurn = cosTurn;
  motion.sinTurn = -sinTurn;
  motion.stationShift = -stationShift;
  return motion;
}

PlanMotion PlanMotion::Within(const PlanMotion& frame) const {
  if (!frame.MovesPlan() || !MovesPlan()) {
    PlanMotion motion = *this;
    return motion;
  }
  // In the plane turns commute, so frame⁻¹ ∘ this ∘ frame turns as this does, about the point that the frame
  // brings onto this motion's pivot, and brings it where the frame brings this motion's target.
  const PlanMotion back = frame.Inverse();
  Pnt pivot, target;
  pivot.northing = pivotNorth;
  pivot.easting = pivotEast;
  target.northing = targetNorth;
  target.easting = targetEast;
  pivot = back.Apply(pivot);
  target = back.Apply(target);
  PlanMotion motion = *this;
  motion.pivotNorth = pivot.northing;
  motion.pivotEast = pivot.easting;
  motion.targetNorth = target.northing;
  motion.targetEast = target.easting;
  return motion;
}

// ---------------------------------------------------------------------------------------------------------
// MotionTree

void MotionTree::Reset(int count) {
  m_count = std::max(count, 0);
  m_stamp = 0;
  m_nodes.assign(m_count > 0 ? static_cast<std::size_t>(4 * m_count) : 2, Node{});
  m_leaves.assign(static_cast<std::size_t>(m_count), 0);
  m_taken.assign(static_cast<std::size_t>(m_count), 0);
  if (m_count > 0) Build(kRoot, 0, m_count);
  // Only the nodes in use remain: a tree of n leaves has its nodes below 4n, most of them far below.
  int used = 2;
  for (int node = 0; node < static_cast<int>(m_nodes.size()); ++node)
    if (m_nodes[static_cast<std::size_t>(node)].end > 0) used = node + 1;
  m_nodes.resize(static_cast<std::size_t>(used));
}

void MotionTree::Build(int node, int first, int end) {
  Node& n = m_nodes[static_cast<std::size_t>(node)];
  n.first = first;
  n.end = end;
  if (end - first == 1) {
    m_leaves[static_cast<std::size_t>(first)] = node;
    return;
  }
  const int middle = first + (end - first) / 2;
  Build(2 * node, first, middle);
  Build(2 * node + 1, middle, end);
}

void MotionTree::Set(int node, const PlanMotion& motion) {
  Node& n = m_nodes[static_cast<std::size_t>(node)];
  n.motion = motion;
  n.stamp = ++m_stamp;
  if (changed) changed(node);
}

void MotionTree::Apply(int first, int end, const PlanMotion& motion) {
  first = std::max(first, 0);
  end = std::min(end, m_count);
  if (first >= end || motion.IsIdentity()) return;
  Apply(kRoot, PlanMotion{}, first, end, motion);
}

void MotionTree::Apply(int node, const PlanMotion& above, int first, int end, const PlanMotion& motion) {
  const Node& n = m_nodes[static_cast<std::size_t>(node)];
  if (n.end <= first || end <= n.first) return;
  if (first <= n.first && n.end <= end) {
    // What the nodes above do afterwards would move the motion too: it is taken into their frame.
    Set(node, motion.Within(above).After(n.motion));
    return;
  }
  const PlanMotion below = above.After(n.motion);
  Apply(2 * node, below, first, end, motion);
  Apply(2 * node + 1, below, first, end, motion);
}

bool MotionTree::Pending(int index) const {
  if (index < 0 || index >= m_count) return false;
  const std::uint64_t taken = m_taken[static_cast<std::size_t>(index)];
  for (int node = LeafOf(index); node >= kRoot; node /= 2)
    if (m_nodes[static_cast<std::size_t>(node)].stamp > taken) return true;
  return false;
}

PlanMotion MotionTree::Take(int index) {
  if (!Pending(index)) return {};
  const int leaf = LeafOf(index);
  // The path from the root down to the leaf's parent.
  int path[64];
  int depth = 0;
  for (int node = leaf / 2; node >= kRoot; node /= 2) path[depth++] = node;
  PlanMotion above;
  while (depth > 0) above = above.After(m_nodes[static_cast<std::size_t>(path[--depth])].motion);
  const PlanMotion pending = above.After(m_nodes[static_cast<std::size_t>(leaf)].motion);
  Set(leaf, above.Inverse());
  m_taken[static_cast<std::size_t>(index)] = m_stamp;
  return pending;
}

// ---------------------------------------------------------------------------------------------------------
// LengthSums

void LengthSums::Reset(const std::vector<double>& lengths) {
  m_lengths = lengths;
  const std::size_t count = lengths.size();
  m_tree.assign(count + 1, 0.0);
  for (std::size_t i = 1; i <= count; ++i) {
    m_tree[i] += lengths[i - 1];
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= count) m_tree[parent] += m_tree[i];
  }
}

void LengthSums::Set(int index, double length) {
  if (index < 0 || index >= static_cast<int>(m_lengths.size())) return;
  const double change = length - m_lengths[static_cast<std::size_t>(index)];
  if (change == 0) return;
  m_lengths[static_cast<std::size_t>(index)] = length;
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += change;
}

double LengthSums::SumOfFirst(int count) const {
  double sum = 0;
  for (std::size_t i = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(m_lengths.size()))); i > 0;
       i -= i & (~i + 1))
    sum += m_tree[i];
  return sum;
}

}  // namespace roads
