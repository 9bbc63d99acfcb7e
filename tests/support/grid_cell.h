#pragma once

// A cell of a grid typed into as the user does: tapped open, its text selected and typed over.

#include "platform/widgets/grid.h"

#include <QLineEdit>

/// Opens the editor of `grid`'s cell at `row`, `column` as a tap does, with the focus and its text selected;
/// none where the cell opens no editor.
inline QLineEdit* OpenCell(CGridCtrl& grid, int row, int column) {
  const QModelIndex cell = grid.model()->index(row, column);
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* typing = grid.viewport()->findChild<QLineEdit*>();
  if (!typing) return nullptr;
  typing->setFocus(Qt::MouseFocusReason);
  typing->selectAll();
  return typing;
}

/// The editor of the cell open in `grid`; none while no cell is open.
inline QLineEdit* OpenCellEditor(const CGridCtrl& grid) { return grid.viewport()->findChild<QLineEdit*>(); }
