#pragma once

/// A modal choice among the rows of a grid that its caller prepared: the dialog places the grid, can size
/// its columns to their texts, preselects a row and hands taps on its cells to a model object. After OK the
/// caller reads the grid's selected row.

#include "ui/dialog.h"

#include <QPointer>

class CGridCtrl;

namespace lx {
class Object;
}

class CSmartMenu : public CKWDialog {
  Q_OBJECT
 public:
  explicit CSmartMenu(QWidget* parent = nullptr);
  /// The grid goes back to its caller, unparented.
  ~CSmartMenu() override;

  /// The grid (the caller keeps it) and the object that hears of taps on its cells (may be null).
  void SetGrid(lx::Object* clickTarget, CGridCtrl* grid, const QString& title);
  /// The columns are stretched to fill the grid's width after each layout (on at first).
  void SetFitColumns(bool on) { m_fitColumns = on; }
  /// Each column is made as wide as its widest text, header included, plus a margin (off at first).
  void SetSizeColumnsToContents(bool on) { m_sizeToContents = on; }
  /// The row selected when the dialog opens (from 1); -1 for none.
  void SetInitialRow(int row) { m_initialRow = row; }
  /// 1 for OK, 2 for Cancel.
  int DoModalChoice() { return DoModal(); }

 protected:
  void OnInitDialog() override;
  bool PreTranslateKey(QKeyEvent& key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SizeColumnsToContents();
  void FitColumns();
  void OnCellTapped(int row, int column);

  QPointer<CGridCtrl> m_grid;
  bool m_stretchedLast = false;
  lx::Object* m_clickTarget = nullptr;
  bool m_gridMode = false;
  bool m_fitColumns = true;
  bool m_sizeToContents = false;
  int m_initialRow = -1;
};
