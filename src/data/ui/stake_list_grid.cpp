#include "data/ui/stake_list_grid.h"

#include "data/ui/point_grid.h"

#include "platform/widgets/grid.h"

#include "platform/base/format.h"

#include <QHeaderView>

namespace {
enum Column : int { kName = 0, kCode = 1, kIcon = 2, kOrder = 3 };
}

int CStakeListGrid::GetRowCount() const { return m_grid.GetRowCount(); }

QString CStakeListGrid::GetRowPoint(int row) const {
  return row >= 1 && row <= m_grid.GetRowCount() ? m_grid.GetItemText(row, kName) : QString();
}

void CStakeListGrid::DeleteAllRows() { m_grid.DeleteAllRows(); }

void CStakeListGrid::SetRow(int row, const StakeListRow& content) {
  const QStringList texts{content.name, content.code, QString(), QSprintf("%d", content.order)};
  if (row < 1 || row > m_grid.GetRowCount()) {
    row = m_grid.InsertRow(texts);
  } else {
    for (int column = 0; column < texts.size(); ++column) m_grid.SetItemText(row, column, texts[column]);
  }
  m_grid.SetItemIcon(row, kIcon, PointIconId(content.icon));
}

void CStakeListGrid::SelectRow(int row) { m_grid.SetSelectedRow(row); }

void CStakeListGrid::FitColumns() {
  // Columns that the screen hid (the order, on the stake-list screen) stay hidden; the name takes the room
  // left over.
  m_grid.AutoSizeColumns();
  int used = 0;
  for (int column = 0; column < m_grid.GetColumnCount(); ++column)
    if (!m_grid.isColumnHidden(column)) used += m_grid.columnWidth(column);
  const int spare = m_grid.viewport()->width() - used;
  if (spare > 0 && !m_grid.isColumnHidden(kName)) m_grid.setColumnWidth(kName, m_grid.columnWidth(kName) + spare);
  m_grid.viewport()->update();
}
