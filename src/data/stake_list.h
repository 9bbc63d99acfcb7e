#pragma once

/// The stake list: the design points that the crew means to stake, in order. The list has no storage of its
/// own: a point of the project's point group is listed while its stake order is above 0, and that order is
/// its place in the list. Every change of an order or a role is written to the point table at once; the
/// operations that change many points flush the table once for the batch.
///
/// Roles read and written here: 0 none (what a point to stake gets back when it leaves the list), 2 to
/// stake (the only role the next and previous searches accept), 3 staked, 8 stored from a stake shot
/// (skipped by the nearest search).

#include "landxml/cgpoint_qv.h"

#include "platform/survey/pnt.h"

#include <QString>

#include <cstdint>
#include <functional>

class CSvPnts;

/// One row of the stake list's grid.
struct StakeListRow {
  QString name;                              ///< column 0; the row's item: the point it shows, by name
  QString code;                              ///< column 1
  lx::PointIcon icon = lx::PointIcon::None;  ///< column 2
  int order = 0;                             ///< column 3, shown as "%d"
};

/// The grid that shows the list: one header row and four columns, made and titled by its owner. Data rows
/// count from 1.
class IStakeListGrid {
 public:
  virtual ~IStakeListGrid() = default;
  [[nodiscard]] virtual int GetRowCount() const = 0;
  /// The name of the point that a data row holds; empty for a row out of range.
  [[nodiscard]] virtual QString GetRowPoint(int row) const = 0;
  /// Deletes every data row; the header row stays.
  virtual void DeleteAllRows() = 0;
  /// Sets the four cells of a data row (and its item); -1 appends a row.
  virtual void SetRow(int row, const StakeListRow& content) = 0;
  /// Selects the row's cells and scrolls it into view when it is not visible.
  virtual void SelectRow(int row) = 0;
  /// Widens the columns to fill the grid and repaints it.
  virtual void FitColumns() = 0;
};

/// What the list needs to know of the current setup.
class IStakeListHost {
 public:
  virtual ~IStakeListHost() = default;
  /// The occupied point of the current setup; empty when there is none.
  [[nodiscard]] virtual QString OccupiedName() const { return {}; }
  [[nodiscard]] virtual QString BacksightName() const { return {}; }
  /// The setup is complete, so that its points get their own icons.
  [[nodiscard]] virtual bool SetupComplete() const { return false; }
  /// The instrument in use is a total station: only then do the next and previous searches pass over the
  /// occupied point.
  [[nodiscard]] virtual bool TotalStationInUse() const { return false; }
  /// Runs the find-points screen in stake-list mode, which gives matching points the role 2 and orders
  /// from `firstOrder` on (through `AddMatching`); true when it closed with OK.
  virtual bool RunFindPoints(int firstOrder) {
    (void)firstOrder;
    return false;
  }
};

class StakingListQV {
 public:
  /// `store` holds the main point group; `host` may be null (no setup, no find screen).
  explicit StakingListQV(CSvPnts& store, IStakeListHost* host = nullptr);

  /// Shows every listed point of the main group, sorted by order, and takes the next order from the last
  /// row (1 for an empty list).
  void FillGrid(IStakeListGrid& grid);
  /// Lists the point with the next order and the role 2, whatever its role was (a staked point becomes a
  /// point to stake again). 1 added, 0 when it was already listed; the grid, when given, is filled again.
  int AddPoint(lx::CgPointQV* point, IStakeListGrid* grid);
  /// The same by the record's name: 0 also when no point has that name.
  int AddPnt(const Pnt& point, IStakeListGrid* grid);
  /// Takes a listed point out of the list: order 0, and a point to stake gets the role 0. Nothing for null.
  void RemovePoint(lx::CgPointQV* point);
  /// Takes every point out of the list and starts the orders at 1 again; the caller fills the grid again.
  void Clear();
  /// Swaps a data row with the row above (`up`) or below, orders included, writes the two records and
  /// selects the row that now holds the moved point. Nothing when there is no row on that side.
  void MoveRow(IStakeListGrid& grid, int row, bool up);
  /// Sorts the rows by name (numbers as numbers) and numbers them 1 to n.
  void RenumberByName(IStakeListGrid& grid);
  /// Orders the rows as a path from the point of `startRow` (1 when out of range), each next point the
  /// nearest of those left; on equal distances the upper row goes first. Points without a plan position
  /// come last, in row order.
  void OrderByNearest(IStakeListGrid& grid, int startRow);

  /// The order of the point of that name; 0 for null, a name not found or a point not listed.
  [[nodiscard]] int GetStakeOrderOf(const Pnt* point) const;
  /// The point to stake with the lowest order after `current`'s, else (wrapping) the lowest of all; never
  /// the occupied point of a total-station setup. False, and `out` untouched, when there is none.
  bool NextPointToStake(const Pnt* current, Pnt* out) const;
  /// The mirror: the highest order before `current`'s, else the highest of all.
  bool PreviousPointToStake(const Pnt* current, Pnt* out) const;
  /// Gives the point of that name the role 3, keeping its order, and redraws its marker.
  void MarkStaked(const Pnt& point);
  /// The listed point, neither staked nor stored from a stake shot nor the setup's occupied point, nearest
  /// in plan to the position; ties keep the first in the group's order. Null when there is none.
  [[nodiscard]] lx::CgPointQV* FindNearestListed(double northing, double easting) const;
  /// Runs the find-points screen in stake-list mode and, on OK, fills the grid again.
  void AddByFind(IStakeListGrid& grid);
  /// Lists, in the group's order, every unlisted point of the main group that `matches` accepts, with the
  /// role 2 and the orders from `firstOrder` on (0: the next order); the table is flushed once. The number
  /// listed.
  int AddMatching(const std::function<bool(const lx::CgPointQV&)>& matches, int firstOrder = 0);

  /// The order that the next listed point receives.
  [[nodiscard]] int NextOrder() const;

 private:
  [[nodiscard]] lx::CgPointsQV* Group() const;
  [[nodiscard]] lx::CgPointQV* Find(const QString& name) const;
  [[nodiscard]] StakeListRow RowOf(const lx::CgPointQV& point) const;
  void Write(lx::CgPointQV& point) const;
  /// The highest stored order plus 1, taken again whenever the store holds a newly loaded group.
  void SyncNextOrder() const;
  bool Neighbour(const Pnt* current, Pnt* out, bool backwards) const;

  CSvPnts& m_store;
  IStakeListHost* m_host;
  IStakeListHost m_noHost;
  mutable int m_nextOrder = 1;
  mutable std::uint64_t m_loadedGeneration = 0;
};

/// The grid's numeric comparison of names: numbers first, by value; other names after them, by text.
[[nodiscard]] bool StakeNameLess(const QString& a, const QString& b);
