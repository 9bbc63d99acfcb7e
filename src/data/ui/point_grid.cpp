#include "data/ui/point_grid.h"

#include "data/point_report.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "data/ui/texts.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/numbers.h"
#include "platform/base/undefined.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/progress_window.h"
#include "ui/dialog.h"
#include "ui/smart_menu.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct ColumnSpec {
  int fieldId;
  const Text* title;  ///< null for a coordinate column
  int axis;
};

constexpr ColumnSpec kColumns[] = {
    {1, &text::GridName, -1},
    {3, nullptr, 0},
    {4, nullptr, 1},
    {5, nullptr, 2},
    {6, &text::GridCode, -1},
    {2, &text::GridDescription, -1},
    {12, &text::GridRole, -1},
    {10, &text::GridDtmAttribute, -1},
    {19, &text::GridNote, -1},
    {11, &text::GridTimeStamp, -1},
    {7, &text::GridState, -1},
    {8, &text::GridPointRef, -1},
    {9, &text::GridGeometry, -1},
    {13, &text::GridObjectId, -1},
    {14, &text::GridSurveyOrder, -1},
    {15, &text::GridSurveyedKind, -1},
    {16, &text::GridZone, -1},
    {17, &text::GridHorizontalOrder, -1},
    {18, &text::GridVerticalOrder, -1},
};
constexpr int kVisibleColumns = 10;
constexpr int kMaxTitleLength = 100;

}  // namespace

int PointIconId(lx::PointIcon kind) {
  switch (kind) {
    case lx::PointIcon::Occupied:
      return icon::PointOccupied.id;
    case lx::PointIcon::Backsight:
      return icon::PointBacksight.id;
    case lx::PointIcon::ToStake:
      return icon::PointToStake.id;
    case lx::PointIcon::StakeStored:
      return icon::PointStakeStored.id;
    case lx::PointIcon::Staked:
      return icon::PointStaked.id;
    case lx::PointIcon::Control:
      return icon::PointControl.id;
    case lx::PointIcon::Calculated:
      return icon::PointCalculated.id;
    case lx::PointIcon::Measured:
      return icon::PointMeasured.id;
    case lx::PointIcon::Entered:
      return icon::PointEntered.id;
    case lx::PointIcon::None:
      break;
  }
  return 0;
}

CPointGrid::CPointGrid(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
                       IPointGridHost* gridHost)
    : m_store(store),
      m_units(units),
      m_storeHost(storeHost),
      m_raw(raw),
      m_gridHost(gridHost ? gridHost : &m_noGridHost) {}

lx::CCgPointDBQV* CPointGrid::Table() const {
  lx::CgPointsQV* group = m_store.Group();
  return group && group->IsTableOpen() ? &group->Table() : nullptr;
}

std::vector<PointGridColumn> CPointGrid::Columns() const {
  std::vector<PointGridColumn> columns;
  int index = 0;
  for (const ColumnSpec& spec : kColumns) {
    QString title = spec.title ? CLoadStr(*spec.title) : m_units.GetCoordinateLabel(spec.axis, 1, false, -1);
    columns.push_back({spec.fieldId, index++ < kVisibleColumns, title.left(kMaxTitleLength), spec.axis});
  }
  return columns;
}

int CPointGrid::ColumnFieldId(int column) const {
  if (column < 0 || column >= kVisibleColumns) return 0;
  const ColumnSpec& spec = kColumns[column];
  if (spec.axis < 0) return spec.fieldId;
  // The formatter shows the axes in the display order; giving it the field ids as coordinates reads that
  // order back.
  m_units.SetCoordinateValues(3, 4, 5);
  return static_cast<int>(ReadLeadingDouble(m_units.FormatCoordinate(spec.axis, 0, 0, 0)).value_or(0.0));
}

void CPointGrid::BindPointGrid(CGridCtrl& grid, SelectionMode mode) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_sortKey = 1;
  m_ready = false;
  m_recordCount = 0;
  if (lx::CCgPointDBQV* table = Table()) {
    table->RelateCreate();
    table->RelateSort(m_sortKey);
    m_recordCount = table->RelateRowCount();
    m_ready = true;
  }
  QStringList titles;
  for (const PointGridColumn& column : Columns())
    if (column.visible) titles << column.title;
  grid.SetColumns(titles);
  grid.SetFixedColumnCount(1);  // the name stays in view while the other fields scroll
  grid.SetVirtualRows(m_recordCount, [this](int row, int column) { return GetGridCellInfo(row, column); });
  grid.SetVirtualIcons([this](int row, int column) { return column == 0 ? IconOfRow(row) : 0; });
  grid.SetListMode(true);
  grid.setSelectionMode(mode == kPick ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  grid.setShowGrid(true);
  QPalette palette = grid.palette();
  // Rows are counted with the header as row 0: the first point's row is odd, and light grey.
  palette.setColor(QPalette::Base, QColor(240, 240, 240));
  palette.setColor(QPalette::AlternateBase, Qt::white);
  grid.setPalette(palette);
  grid.setAlternatingRowColors(true);
  grid.horizontalHeader()->setSortIndicatorShown(true);
  grid.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  grid.clearSelection();
  // The name and the three coordinates read without scrolling sideways, on a narrow screen in smaller type.
  grid.SetColumnsKeptInView(4);
  grid.AutoSizeColumns();
  QApplication::restoreOverrideCursor();
}

QString CPointGrid::GetGridCellInfo(int row, int column) {
  lx::CCgPointDBQV* table = Table();
  if (!m_ready || !table || row < 1 || column < 0 || column >= kVisibleColumns) return {};
  if (table->RelateGoto(row) != 1) return {};
  const int field = ColumnFieldId(column);
  lx::FieldTextFormat format;
  format.distance = [this](double value) { return m_units.FormatDistance(value); };
  return lx::CCgPointDBQV::FormatFieldText(table->RelateFieldName(field), table->RelateFieldData(field), format);
}

int CPointGrid::IconOfRow(int row) {
  lx::CgPointQV* point = PointOfRow(row);
  if (!point) return 0;
  return PointIconId(
      point->GetIconIndex(m_gridHost->SetupComplete(), m_gridHost->OccupiedName(), m_gridHost->BacksightName()));
}

void CPointGrid::SortByColumn(CGridCtrl& grid, int row, int column) {
  if (row != 0 || column < 0 || column >= kVisibleColumns) return;
  lx::CCgPointDBQV* table = Table();
  if (!table) return;
  const int field = ColumnFieldId(column);
  m_sortKey = std::abs(m_sortKey) == field ? -m_sortKey : field;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  table->RelateSort(m_sortKey);
  QApplication::restoreOverrideCursor();
  grid.horizontalHeader()->setSortIndicator(column, m_sortKey > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  grid.clearSelection();
  grid.viewport()->update();
}

std::vector<int> CPointGrid::SelectedRows(const CGridCtrl& grid) {
  std::vector<int> rows;
  if (!grid.selectionModel()) return rows;
  for (const QModelIndex& index : grid.selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

lx::CgPointQV* CPointGrid::PointOfRow(int row) {
  lx::CCgPointDBQV* table = Table();
  if (!table || table->RelateGoto(row) != 1) return nullptr;
  return m_store.FindPoint(table->GetName().trimmed());
}

lx::CgPointQV* CPointGrid::GetSelectedPoint(const CGridCtrl& grid) {
  const std::vector<int> rows = SelectedRows(grid);
  return rows.empty() ? nullptr : PointOfRow(rows.front());
}

int CPointGrid::DeleteSelectedRows(CGridCtrl& grid, QWidget* parent) {
  const std::vector<int> rows = SelectedRows(grid);
  lx::CCgPointDBQV* table = Table();
  if (rows.empty() || rows.front() < 1 || !table) return 0;
  // Names first: each deletion re-sorts the view, so row numbers would move under the loop.
  std::vector<QString> names;
  for (const int row : rows)
    if (table->RelateGoto(row) == 1) names.push_back(table->GetName().trimmed());
  CProgressWnd progress(CLoadStr(text::DeletingPointsTitle), parent);
  progress.SetText(CLoadStr(text::DeletingPoints));
  progress.show();
  m_ready = false;
  int deleted = 0;
  CSvPnts::SurfaceBatch batch(&m_store);
  for (size_t done = 0; done < names.size(); ++done) {
    if (progress.IsCancelled()) break;
    const QString& name = names[names.size() - 1 - done];
    if (m_store.DeletePointAndRecord(name, true) == 1) ++deleted;
    progress.SetFraction(static_cast<double>(done + 1) / static_cast<double>(names.size()));
    QCoreApplication::processEvents();
  }
  progress.hide();
  table->RelateSort(m_sortKey);
  grid.clearSelection();
  Refresh(grid);
  return deleted;
}

void CPointGrid::Refresh(CGridCtrl& grid) {
  lx::CCgPointDBQV* table = Table();
  m_ready = table != nullptr;
  if (table) {
    table->RelateSort(m_sortKey);
    m_recordCount = table->RelateRowCount();
  } else {
    m_recordCount = 0;
  }
  grid.SetVirtualRows(m_recordCount, [this](int row, int column) { return GetGridCellInfo(row, column); });
  grid.SetVirtualIcons([this](int row, int column) { return column == 0 ? IconOfRow(row) : 0; });
}

int CPointGrid::EditSelectedPoint(CGridCtrl& grid, QWidget* parent) {
  lx::CgPointQV* point = GetSelectedPoint(grid);
  if (!point) return 0;
  Pnt record;
  point->GetPnt(&record);
  CDlgEditPnts dialog(m_store, m_units, m_storeHost, parent);
  if (m_raw) dialog.SetRecordWriter(StoreRecordWriter(*m_raw));
  if (dialog.DoModalStore(&record, 0) != IdOk) return 0;
  m_storeHost.RedrawMap();
  grid.viewport()->update();
  return 1;
}

QString CPointGrid::BuildPointReport() {
  lx::CgPointsQV* group = m_store.Group();
  if (!group) return CLoadStr(text::ReportNoPoints);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString report = ::BuildPointReport(*group, m_units);
  QApplication::restoreOverrideCursor();
  return report;
}

int CPointGrid::PickPoint(lx::CgPointsQV& group, CSurveyUtility& units, lx::CgPointQV*& current, bool geodetic,
                          QString& caption, QWidget* parent) {
  std::vector<lx::CgPointQV*> points;
  for (auto& entry : group.GetPointCollection()) {
    lx::CgPointQV* point = entry.value.get();
    if (!point) continue;
    if (geodetic && (IsUndefined(point->getLatitude()) || IsUndefined(point->getLongitude()) ||
                     IsUndefined(point->getEllipsoidHeight())))
      continue;
    points.push_back(point);
  }
  QCollator collator;
  collator.setNumericMode(true);
  std::stable_sort(points.begin(), points.end(), [&](const lx::CgPointQV* a, const lx::CgPointQV* b) {
    return collator.compare(a->getName(), b->getName()) < 0;
  });

  if (caption.isEmpty()) caption = CLoadStr(text::PickTitle);
  // The menu hands the grid back when it closes; the grid outlives it here.
  CGridCtrl grid;
  QStringList titles{CLoadStr(text::PickName), CLoadStr(text::PickCode), CLoadStr(text::PickNorthing),
                     CLoadStr(text::PickEasting), CLoadStr(text::PickElevation)};
  std::vector<int> widths{60, 60, 80, 80, 80};
  if (geodetic) {
    for (const Text* title : {&text::PickLatitude, &text::PickLongitude, &text::PickHeight,
                              &text::PickLatitudeDeviation, &text::PickLongitudeDeviation, &text::PickHeightDeviation})
      titles << CLoadStr(*title);
    widths.insert(widths.end(), 6, 80);
  }
  grid.SetColumns(titles);
  for (size_t column = 0; column < widths.size(); ++column)
    grid.setColumnWidth(static_cast<int>(column), CHiDpi::Program().ScaleX(widths[column]));
  const auto distance = [&](double value) { return units.FormatDistance(value); };
  // The geodetic height and deviations are kept in metres and shown in the project's unit.
  const auto metres = [&](double value) {
    DistanceFormat format;
    format.fromUnit = units::kMetre;
    return units.FormatDistance(value, format);
  };
  int preselect = -1;
  for (const lx::CgPointQV* point : points) {
    QStringList cells{point->getName(), point->getCode(), distance(point->getNorthing()), distance(point->getEasting()),
                      distance(point->getElevation())};
    if (geodetic)
      cells << units.FormatAngle(point->getLatitude(), 0, 0, 9, -1)
            << units.FormatAngle(point->getLongitude(), 0, 0, 10, -1) << metres(point->getEllipsoidHeight())
            << metres(point->getSigmaNorth()) << metres(point->getSigmaEast()) << metres(point->getSigmaHeight());
    const int row = grid.InsertRow(cells);
    if (current && point->getName() == current->getName()) preselect = row;
  }
  grid.SetListMode(true);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);

  CSmartMenu menu(parent);
  menu.SetHelpTopic(QStringLiteral("point_pick_list.htm"));
  menu.SetGrid(nullptr, &grid, caption);
  menu.SetFitColumns(false);
  menu.SetInitialRow(preselect);
  menu.SetOkButton(CLoadStr(text::PickOk));
  menu.SetCancelButton(CLoadStr(text::PickCancel));
  QObject::connect(&grid, &QAbstractItemView::doubleClicked, &menu, [&menu] { menu.EndDialog(IdOk); });
  if (menu.DoModalChoice() != IdOk) return 0;
  const int row = grid.GetSelectedRow();
  if (row < 1) return 0;
  lx::CgPointQV* chosen = group.Find(grid.GetItemText(row, 0));
  if (!chosen) return 0;
  current = chosen;
  return 1;
}
