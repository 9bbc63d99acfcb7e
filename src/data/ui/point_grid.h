#pragma once

/// The project's point table shown in a grid without copying it: the grid asks for each visible cell and
/// is answered from the table's sorted view, so that row r of the grid is row r of that view. The columns
/// follow the display coordinate order. The actions on the selected rows (edit, delete, pick) and the
/// pick list of a group's points live here too.

#include "data/point_store.h"

#include <QString>

#include <vector>

class CDlgEditPnts;
class CGridCtrl;
class CSurveyUtility;
class CTDSRaw;
class IStorePointHost;
class QWidget;

/// The grid icon of a point list's icon kind; 0 for none.
[[nodiscard]] int PointIconId(lx::PointIcon kind);

/// One column of the point grid: the view field it shows (1 to 19), whether it is shown, its title and,
/// for a coordinate column, the displayed axis (0, 1, 2; -1 for the others).
struct PointGridColumn {
  int fieldId;
  bool visible;
  QString title;
  int axis;
};

/// What the grid needs to know of the current setup, for the icons of its points.
class IPointGridHost {
 public:
  virtual ~IPointGridHost() = default;
  [[nodiscard]] virtual bool SetupComplete() const { return false; }
  [[nodiscard]] virtual QString OccupiedName() const { return {}; }
  [[nodiscard]] virtual QString BacksightName() const { return {}; }
};

class CPointGrid {
 public:
  /// How the grid selects: managing points (several rows), or picking one.
  enum SelectionMode : int { kManage = 0, kPick = 1 };

  CPointGrid(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
             IPointGridHost* gridHost = nullptr);

  /// The 19 columns; the first ten are shown. Coordinate titles are the long labels of the display order.
  [[nodiscard]] std::vector<PointGridColumn> Columns() const;
  [[nodiscard]] static int CountVisibleColumns() { return 10; }

  /// Binds `grid` to the store's table: builds and sorts the view (by name, ascending) and shows it.
  void BindPointGrid(CGridCtrl& grid, SelectionMode mode);
  /// The text of a cell (row from 1, column from 0), or empty before the grid is ready.
  [[nodiscard]] QString GetGridCellInfo(int row, int column);
  /// The view field that a visible column shows, after the display coordinate order.
  [[nodiscard]] int ColumnFieldId(int column) const;
  /// A tap on the header row (row 0) sorts by that column; a second tap on the same column reverses the
  /// order. Taps on data rows and negative columns do nothing.
  void SortByColumn(CGridCtrl& grid, int row, int column);
  /// The sort key: the view field id, positive ascending, negative descending.
  [[nodiscard]] int SortKey() const { return m_sortKey; }

  /// The selected rows (from 1), ascending.
  [[nodiscard]] static std::vector<int> SelectedRows(const CGridCtrl& grid);
  /// Deletes the points of the selected rows, last row first, asking for setup points, and records each
  /// deletion in the raw file. Progress shows over `parent` and may be cancelled. The number deleted.
  int DeleteSelectedRows(CGridCtrl& grid, QWidget* parent = nullptr);
  /// The stored point of a row, or of the first selected row; null when there is none.
  [[nodiscard]] lx::CgPointQV* PointOfRow(int row);
  [[nodiscard]] lx::CgPointQV* GetSelectedPoint(const CGridCtrl& grid);
  /// The store dialog on the first selected row's point; when accepted a store-point record is written and
  /// the map redrawn. 1 when accepted.
  int EditSelectedPoint(CGridCtrl& grid, QWidget* parent = nullptr);
  /// Re-reads the record count and repaints after points were added or removed elsewhere.
  void Refresh(CGridCtrl& grid);

  /// The summary of the point table.
  [[nodiscard]] QString BuildPointReport();

  /// A list of `group`'s points (only those with geodetic values when `geodetic`) sorted by name, the
  /// current point's row selected; on OK with a row chosen, `current` becomes that point and 1 is
  /// returned. An empty caption gets the usual one.
  static int PickPoint(lx::CgPointsQV& group, CSurveyUtility& units, lx::CgPointQV*& current, bool geodetic,
                       QString& caption, QWidget* parent = nullptr);

 private:
  [[nodiscard]] lx::CCgPointDBQV* Table() const;
  [[nodiscard]] int IconOfRow(int row);

  CSvPnts& m_store;
  CSurveyUtility& m_units;
  IStorePointHost& m_storeHost;
  CTDSRaw* m_raw;
  IPointGridHost* m_gridHost;
  IPointGridHost m_noGridHost;
  int m_sortKey = 1;
  bool m_ready = false;
  int m_recordCount = 0;
};
