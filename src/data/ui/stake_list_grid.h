#pragma once

/// The stake list shown in one of the program's grids: the four columns of the list (name, code, icon,
/// order) over a `CGridCtrl` that its screen made and titled. The name of each row's point is its item.

#include "data/stake_list.h"

class CGridCtrl;

class CStakeListGrid : public IStakeListGrid {
 public:
  explicit CStakeListGrid(CGridCtrl& grid) : m_grid(grid) {}

  [[nodiscard]] int GetRowCount() const override;
  [[nodiscard]] QString GetRowPoint(int row) const override;
  void DeleteAllRows() override;
  void SetRow(int row, const StakeListRow& content) override;
  void SelectRow(int row) override;
  void FitColumns() override;

  [[nodiscard]] CGridCtrl& Grid() { return m_grid; }

 private:
  CGridCtrl& m_grid;
};
