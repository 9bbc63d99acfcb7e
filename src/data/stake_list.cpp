#include "data/stake_list.h"

#include "data/point_store.h"

#include "landxml/cgpoints_qv.h"

#include "platform/base/numbers.h"
#include "platform/base/undefined.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using lx::CgPointQV;
using lx::CgPointsQV;

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

int RoleOf(const CgPointQV& point) { return point.hasValue_Role() ? point.getRole() : lx::kRoleNone; }

/// Holds the group's automatic flush off for a batch and gives it back at the end: turned on again, it
/// flushes the table once. Inside a caller's own batch it stays off.
class FlushBatch {
 public:
  explicit FlushBatch(CgPointsQV* group) : m_group(group), m_was(group ? group->GetAutoFlush() : 0) {
    if (m_group) m_group->SetAutoFlush(0);
  }
  ~FlushBatch() {
    if (m_group) m_group->SetAutoFlush(m_was);
  }
  FlushBatch(const FlushBatch&) = delete;
  FlushBatch& operator=(const FlushBatch&) = delete;

 private:
  CgPointsQV* m_group;
  int m_was;
};

/// The points of a path still to be ordered, by plan position. The nearest one is found through an
/// R-tree and then compared exactly among all points at that distance, so that the path is the one that a
/// walk over all rows would give, the upper row winning a tie.
class NearestRemaining {
 public:
  using Point = bg::model::point<double, 2, bg::cs::cartesian>;
  using Value = std::pair<Point, int>;  ///< position (easting, northing) and index of the row

  NearestRemaining(const std::vector<CgPointQV*>& points, int start) : m_points(points) {
    std::vector<Value> values;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      if (i == start) continue;
      if (points[i]->HasPlanPosition())
        values.emplace_back(Point(points[i]->getEasting(), points[i]->getNorthing()), i);
      else
        m_unplaced.push_back(i);
    }
    m_tree = bgi::rtree<Value, bgi::rstar<16>>(values.begin(), values.end());
  }

  /// The index of the nearest remaining point to `from`, taken out; -1 when none is left.
  int TakeNearest(const CgPointQV& from) {
    int chosen = -1;
    if (!m_tree.empty() && from.HasPlanPosition()) {
      const Point origin(from.getEasting(), from.getNorthing());
      std::vector<Value> nearest;
      m_tree.query(bgi::nearest(origin, 1), std::back_inserter(nearest));
      const double reach = from.Distance(*m_points[nearest.front().second]);
      // Everything as near, give or take the rounding of the tree's own distances.
      const double slack = reach * 1e-9 + 1e-9;
      const bg::model::box<Point> box(Point(origin.get<0>() - reach - slack, origin.get<1>() - reach - slack),
                                      Point(origin.get<0>() + reach + slack, origin.get<1>() + reach + slack));
      std::vector<Value> near;
      m_tree.query(bgi::intersects(box), std::back_inserter(near));
      double best = 0;
      const Value* kept = nullptr;
      for (const Value& value : near) {
        const double distance = from.Distance(*m_points[value.second]);
        if (!kept || distance < best || (distance == best && value.second < kept->second)) {
          kept = &value;
          best = distance;
        }
      }
      chosen = kept->second;
      m_tree.remove(*kept);
    } else if (!m_tree.empty()) {
      // Without a position of its own the current point is as far from all: the upper row goes first.
      auto first = std::min_element(m_tree.begin(), m_tree.end(),
                                    [](const Value& a, const Value& b) { return a.second < b.second; });
      const Value value = *first;
      chosen = value.second;
      m_tree.remove(value);
    } else if (!m_unplaced.empty()) {
      chosen = m_unplaced.front();
      m_unplaced.erase(m_unplaced.begin());
    }
    return chosen;
  }

 private:
  const std::vector<CgPointQV*>& m_points;
  bgi::rtree<Value, bgi::rstar<16>> m_tree;
  std::vector<int> m_unplaced;
};

}  // namespace

bool StakeNameLess(const QString& a, const QString& b) {
  const std::optional<double> na = ReadDouble(a), nb = ReadDouble(b);
  if (na && nb) return *na < *nb;
  if (na || nb) return na.has_value();
  return a < b;
}

StakingListQV::StakingListQV(CSvPnts& store, IStakeListHost* host) : m_store(store), m_host(host ? host : &m_noHost) {}

CgPointsQV* StakingListQV::Group() const {
  CgPointsQV* group = m_store.Group();
  return group && group->IsMainGroup() ? group : nullptr;
}

CgPointQV* StakingListQV::Find(const QString& name) const {
  CgPointsQV* group = Group();
  return group && !name.isEmpty() ? group->Find(name) : nullptr;
}

void StakingListQV::SyncNextOrder() const {
  if (m_loadedGeneration == m_store.GroupGeneration()) return;
  m_loadedGeneration = m_store.GroupGeneration();
  int highest = 0;
  if (const CgPointsQV* group = Group())
    for (const auto& entry : group->GetPointCollection()) highest = std::max(highest, entry.value->GetStakeOrder());
  m_nextOrder = highest + 1;
}

int StakingListQV::NextOrder() const {
  SyncNextOrder();
  return m_nextOrder;
}

StakeListRow StakingListQV::RowOf(const CgPointQV& point) const {
  StakeListRow row;
  row.name = point.getName();
  row.code = point.getCode();
  row.icon = point.GetIconIndex(m_host->SetupComplete(), m_host->OccupiedName(), m_host->BacksightName());
  row.order = point.GetStakeOrder();
  return row;
}

void StakingListQV::Write(CgPointQV& point) const {
  // A failed write is told to the user by the group; the list carries on with the order held in memory.
  if (CgPointsQV* group = Group()) group->UpdatePointRecord(&point);
}

void StakingListQV::FillGrid(IStakeListGrid& grid) {
  SyncNextOrder();
  grid.DeleteAllRows();
  std::vector<StakeListRow> rows;
  if (const CgPointsQV* group = Group())
    for (const auto& entry : group->GetPointCollection())
      if (entry.value->GetStakeOrder() > 0) rows.push_back(RowOf(*entry.value));
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StakeListRow& a, const StakeListRow& b) { return a.order < b.order; });
  for (const StakeListRow& row : rows) grid.SetRow(-1, row);
  m_nextOrder = rows.empty() ? 1 : rows.back().order + 1;
  grid.FitColumns();
}

int StakingListQV::AddPoint(CgPointQV* point, IStakeListGrid* grid) {
  if (!point || point->GetStakeOrder() != 0) return 0;
  SyncNextOrder();
  point->SetStakeOrder(m_nextOrder++);
  point->setRole(lx::kRoleDesign);
  Write(*point);
  if (grid) FillGrid(*grid);
  return 1;
}

int StakingListQV::AddPnt(const Pnt& point, IStakeListGrid* grid) {
  CgPointQV* found = Find(point.name);
  return found ? AddPoint(found, grid) : 0;
}

void StakingListQV::RemovePoint(CgPointQV* point) {
  if (!point || point->GetStakeOrder() <= 0) return;
  point->SetStakeOrder(0);
  if (RoleOf(*point) == lx::kRoleDesign) point->setRole(lx::kRoleNone);
  Write(*point);
}

void StakingListQV::Clear() {
  SyncNextOrder();
  m_nextOrder = 1;
  CgPointsQV* group = Group();
  if (!group) return;
  FlushBatch batch(group);
  for (const auto& entry : group->GetPointCollection()) RemovePoint(entry.value.get());
}

void StakingListQV::MoveRow(IStakeListGrid& grid, int row, bool up) {
  const int other = up ? row - 1 : row + 1;
  if (row < 1 || row > grid.GetRowCount() || other < 1 || other > grid.GetRowCount()) return;
  CgPointQV* moved = Find(grid.GetRowPoint(row));
  CgPointQV* displaced = Find(grid.GetRowPoint(other));
  if (!moved || !displaced) return;
  const int order = moved->GetStakeOrder();
  moved->SetStakeOrder(displaced->GetStakeOrder());
  displaced->SetStakeOrder(order);
  grid.SetRow(other, RowOf(*moved));
  grid.SetRow(row, RowOf(*displaced));
  Write(*moved);
  Write(*displaced);
  grid.SelectRow(other);
}

void StakingListQV::RenumberByName(IStakeListGrid& grid) {
  std::vector<QString> names;
  for (int row = 1; row <= grid.GetRowCount(); ++row) names.push_back(grid.GetRowPoint(row));
  std::stable_sort(names.begin(), names.end(), StakeNameLess);
  {
    FlushBatch batch(Group());
    int order = 0;
    // Only the records whose order changes are written again.
    for (const QString& name : names) {
      if (CgPointQV* point = Find(name); point && point->GetStakeOrder() != ++order) {
        point->SetStakeOrder(order);
        Write(*point);
      }
    }
  }
  FillGrid(grid);
}

void StakingListQV::OrderByNearest(IStakeListGrid& grid, int startRow) {
  std::vector<CgPointQV*> points;
  for (int row = 1; row <= grid.GetRowCount(); ++row)
    if (CgPointQV* point = Find(grid.GetRowPoint(row))) points.push_back(point);
  if (points.empty()) {
    FillGrid(grid);
    return;
  }
  // The start row counts among the rows found; a row whose point has gone shifts those below it.
  int start = startRow >= 1 && startRow <= static_cast<int>(points.size()) ? startRow - 1 : 0;
  // Only the records whose order changes are written again.
  std::vector<int> before;
  before.reserve(points.size());
  for (CgPointQV* point : points) {
    before.push_back(point->GetStakeOrder());
    point->SetStakeOrder(0);
  }
  {
    FlushBatch batch(Group());
    NearestRemaining remaining(points, start);
    int current = start;
    points[static_cast<size_t>(current)]->SetStakeOrder(1);
    for (int order = 2; order <= static_cast<int>(points.size()); ++order) {
      const int next = remaining.TakeNearest(*points[static_cast<size_t>(current)]);
      if (next < 0) break;
      current = next;
      points[static_cast<size_t>(current)]->SetStakeOrder(order);
    }
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i]->GetStakeOrder() != before[i]) Write(*points[i]);
  }
  FillGrid(grid);
}

int StakingListQV::GetStakeOrderOf(const Pnt* point) const {
  if (!point) return 0;
  const CgPointQV* found = Find(point->name);
  return found ? std::max(0, found->GetStakeOrder()) : 0;
}

bool StakingListQV::Neighbour(const Pnt* current, Pnt* out, bool backwards) const {
  const CgPointsQV* group = Group();
  if (!group) return false;
  const int after = GetStakeOrderOf(current);
  const QString occupied = m_host->TotalStationInUse() ? m_host->OccupiedName() : QString();
  const auto candidate = [&](const CgPointQV& point) {
    return point.GetStakeOrder() > 0 && RoleOf(point) == lx::kRoleDesign &&
           (occupied.isEmpty() || point.getName() != occupied);
  };
  const auto better = [&](int order, const CgPointQV* kept) {
    return !kept || (backwards ? order > kept->GetStakeOrder() : order < kept->GetStakeOrder());
  };
  for (const bool wrapped : {false, true}) {
    const CgPointQV* kept = nullptr;
    for (const auto& entry : group->GetPointCollection()) {
      const CgPointQV& point = *entry.value;
      if (!candidate(point)) continue;
      const int order = point.GetStakeOrder();
      if (!wrapped && (backwards ? order >= after : order <= after)) continue;
      if (better(order, kept)) kept = &point;
    }
    if (kept) {
      if (out) kept->GetPnt(out);
      return true;
    }
  }
  return false;
}

bool StakingListQV::NextPointToStake(const Pnt* current, Pnt* out) const { return Neighbour(current, out, false); }

bool StakingListQV::PreviousPointToStake(const Pnt* current, Pnt* out) const { return Neighbour(current, out, true); }

void StakingListQV::MarkStaked(const Pnt& point) {
  CgPointQV* found = Find(point.name);
  if (!found) return;
  found->setRole(lx::kRoleStaked);
  Write(*found);
  if (CgPointsQV* group = Group()) group->DrawMarker(*found);
}

CgPointQV* StakingListQV::FindNearestListed(double northing, double easting) const {
  const CgPointsQV* group = Group();
  if (!group || IsUndefined(northing) || IsUndefined(easting)) return nullptr;
  lx::CgPoint target;
  target.setCoordinates(northing, easting, 0);
  // A total station's setup left from earlier names no occupied point for a receiver.
  const QString occupied = m_host->TotalStationInUse() ? m_host->OccupiedName() : QString();
  const CgPointQV* kept = nullptr;
  double best = 0;
  for (const auto& entry : group->GetPointCollection()) {
    const CgPointQV& point = *entry.value;
    const int role = RoleOf(point);
    if (point.GetStakeOrder() <= 0 || role == lx::kRoleStaked || role == lx::kRoleStakeStored) continue;
    if (!occupied.isEmpty() && point.getName() == occupied) continue;
    // A design point without northing and easting is staked by elevation and is near nothing.
    const double distance = point.Distance(target);
    if (IsUndefined(distance)) continue;
    if (!kept || distance < best) {
      kept = &point;
      best = distance;
    }
  }
  return kept ? m_store.FindPoint(kept->getName()) : nullptr;
}

void StakingListQV::AddByFind(IStakeListGrid& grid) {
  if (m_host->RunFindPoints(NextOrder())) FillGrid(grid);
}

int StakingListQV::AddMatching(const std::function<bool(const CgPointQV&)>& matches, int firstOrder) {
  CgPointsQV* group = Group();
  if (!group) return 0;
  SyncNextOrder();
  if (firstOrder >= 1) m_nextOrder = firstOrder;
  int added = 0;
  FlushBatch batch(group);
  for (const auto& entry : group->GetPointCollection()) {
    CgPointQV& point = *entry.value;
    if (point.GetStakeOrder() != 0 || !matches(point)) continue;
    point.SetStakeOrder(m_nextOrder++);
    point.setRole(lx::kRoleDesign);
    Write(point);
    ++added;
  }
  return added;
}
