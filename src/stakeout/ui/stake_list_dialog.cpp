#include "stakeout/ui/stake_list_dialog.h"

#include "data/stake_list.h"
#include "data/ui/stake_list_grid.h"
#include "data/ui/texts.h"
#include "landxml/cgpoint_qv.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "stakeout/next_point.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Command : int {
  kAddBySearch = 1873,
  kAddFromMap = 1990,
  kRemove = 1721,
  kClear = 1602,
  kMoveUp = 1993,
  kMoveDown = 1994,
  kStake = 1995,
  kSortByName = 1151,
  kSortByPath = 1152,
};

enum Column : int { kNameColumn = 0, kCodeColumn = 1, kIconColumn = 2, kOrderColumn = 3 };

}  // namespace

CStakeListDlg::CStakeListDlg(StakingListQV& list, StkManager& settings, IStakeListDlgHost& host, QWidget* parent)
    : CKWDialog(parent), m_list(list), m_settings(settings), m_host(host) {
  SetTitle(CLoadStr(text::StakeListTitle));
  SetHelpTopic(QStringLiteral("staking_list.htm"));
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetAltRightCaption());
}

CStakeListDlg::~CStakeListDlg() = default;

void CStakeListDlg::OnInitDialog() {
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  m_grid = new CGridCtrl(Body());
  m_grid->setAccessibleName(CLoadStr(text::StakeListTitle));
  layout->addWidget(m_grid, 1);
  m_rows = std::make_unique<CStakeListGrid>(*m_grid);
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int, int) { UpdateButtons(); });
  connect(m_grid, &CGridCtrl::RowChosen, this, [this](int) { UpdateButtons(); });

  const auto make = [this](int id, const Text& caption) {
    auto* button = new CBtn(Body());
    button->Initialize(id, 0, CLoadStr(caption));
    return button;
  };
  auto* sorts = new QHBoxLayout();
  m_sortByName = make(kSortByName, text::SortListByName);
  m_sortByPath = make(kSortByPath, text::SortListByPath);
  m_sortByName->setCheckable(true);
  m_sortByPath->setCheckable(true);
  sorts->addWidget(m_sortByName, 1);
  sorts->addWidget(m_sortByPath, 1);
  layout->addLayout(sorts);

  // Two rows of four; the screen's own Cancel button closes the lower row.
  auto* buttons = new QGridLayout();
  buttons->setSpacing(1);
  m_addBySearch = make(kAddBySearch, text::AddListPointsByFind);
  m_remove = make(kRemove, text::RemoveListPoints);
  m_moveUp = make(kMoveUp, text::MoveListPointUp);
  m_stake = make(kStake, text::StakeListPoint);
  m_addFromMap = make(kAddFromMap, text::AddListPointFromMap);
  m_clear = make(kClear, text::ClearList);
  m_moveDown = make(kMoveDown, text::MoveListPointDown);
  const CBtn* upper[] = {m_addBySearch, m_remove, m_moveUp, m_stake};
  const CBtn* lower[] = {m_addFromMap, m_clear, m_moveDown};
  for (int i = 0; i < 4; ++i) buttons->addWidget(const_cast<CBtn*>(upper[i]), 0, i);
  for (int i = 0; i < 3; ++i) buttons->addWidget(const_cast<CBtn*>(lower[i]), 1, i);
  for (int i = 0; i < 4; ++i) buttons->setColumnStretch(i, 1);
  layout->addLayout(buttons);

  connect(m_addBySearch, &CBtn::Command, this, [this](int) { OnAddBySearch(); });
  connect(m_addFromMap, &CBtn::Command, this, [this](int) { OnAddFromMap(); });
  connect(m_remove, &CBtn::Command, this, [this](int) { OnRemove(); });
  connect(m_clear, &CBtn::Command, this, [this](int) { OnClear(); });
  connect(m_moveUp, &CBtn::Command, this, [this](int) { OnMove(true); });
  connect(m_moveDown, &CBtn::Command, this, [this](int) { OnMove(false); });
  connect(m_stake, &CBtn::Command, this, [this](int) { OnStake(); });
  connect(m_sortByName, &CBtn::Command, this, [this](int) { OnSortByName(); });
  connect(m_sortByPath, &CBtn::Command, this, [this](int) { OnSortByPath(); });
  Load(nullptr);
}

void CStakeListDlg::InitGrid() {
  m_grid->DeleteAllRows();
  m_grid->SetColumns({CLoadStr(text::ListPointColumn), CLoadStr(text::AverageDescription),
                      CLoadStr(text::ListStakedColumn), CLoadStr(text::ListOrderColumn)});
  // The order column only sorts.
  m_grid->setColumnHidden(kOrderColumn, true);
  m_grid->SetListMode(true);
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list.FillGrid(*m_rows);
  m_grid->SortByColumn(kOrderColumn, true);
  UpdateButtons();
}

void CStakeListDlg::Load(CKWDialog* owner, const QString& pointName) {
  if (!m_grid) return;
  m_owner = owner;
  InitGrid();
  m_addBySearch->setFocus();
  const int rows = m_grid->GetRowCount();
  if (m_settings.GetSortStakeListByPath() == 1) {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() == 1) {
      const QString start = m_rows->GetRowPoint(selected.front());
      m_list.OrderByNearest(*m_rows, selected.front());
      SelectPoint(start);
    } else if (rows > 0) {
      m_list.OrderByNearest(*m_rows, 1);
      SelectPoint(pointName);
    }
  } else if (m_settings.GetSortStakeListById() == 1) {
    m_list.RenumberByName(*m_rows);
    SelectPoint(pointName);
  } else {
    SelectPoint(pointName);
  }
  Refresh();
}

void CStakeListDlg::Refresh() {
  UpdateButtons();
  m_sortByName->SetCheck(m_settings.GetSortStakeListById() == 1);
  m_sortByPath->SetCheck(m_settings.GetSortStakeListByPath() == 1);
  m_rows->FitColumns();
}

void CStakeListDlg::SelectPoint(const QString& name) {
  int row = 1;
  for (int r = 1; r <= m_grid->GetRowCount(); ++r)
    if (!name.isEmpty() && m_rows->GetRowPoint(r) == name) {
      row = r;
      break;
    }
  if (m_grid->GetRowCount() > 0) m_rows->SelectRow(row);
}

std::vector<int> CStakeListDlg::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) rows.push_back(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString CStakeListDlg::SelectedPoint() const {
  const std::vector<int> rows = SelectedRows();
  return rows.size() == 1 ? m_rows->GetRowPoint(rows.front()) : QString();
}

void CStakeListDlg::UpdateButtons() {
  if (!m_grid) return;
  const int rows = m_grid->GetRowCount();
  const std::vector<int> selected = SelectedRows();
  const bool one = selected.size() == 1;
  m_addBySearch->setEnabled(m_host.CanFindPoints());
  m_clear->setEnabled(rows > 0);
  m_remove->setEnabled(!selected.empty());
  m_moveUp->setEnabled(one && selected.front() > 1);
  m_moveDown->setEnabled(one && selected.front() < rows);
  const QString occupied = m_host.OccupiedName();
  m_stake->setEnabled(one && (occupied.isEmpty() || SelectedPoint() != occupied));
}

void CStakeListDlg::OnAddBySearch() {
  m_list.AddByFind(*m_rows);
  m_rows->FitColumns();
  UpdateButtons();
}

void CStakeListDlg::ShowOwner(bool show) {
  if (!m_owner) return;
  if (show)
    m_owner->ShowModeless(true);
  else
    m_owner->HideModeless();
}

void CStakeListDlg::OnAddFromMap() {
  HideModeless();
  ShowOwner(false);
  m_host.PickPointOnMap(CLoadStr(text::PickListPoint), [this](std::optional<QString> name) {
    bool added = false;
    if (name) added = m_list.AddPoint(m_host.StoredPoint(*name), m_rows.get()) == 1;
    if (!added) CPrompt(CLoadStr(text::StakeListTitle), 4, this).ShowMessage(CLoadStr(text::ListPointNotAdded));
    ShowOwner(true);
    ShowModeless(true);
    m_rows->FitColumns();
    UpdateButtons();
  });
}

void CStakeListDlg::OnRemove() {
  std::vector<int> selected = SelectedRows();
  if (selected.empty()) return;
  if (CPrompt(CLoadStr(text::StakeListTitle), 4, this).AskYesNo(CLoadStr(text::RemoveListPointsQuestion)) != 1) return;
  std::vector<QString> names;
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) names.push_back(m_rows->GetRowPoint(*row));
  for (const QString& name : names) m_list.RemovePoint(m_host.StoredPoint(name));
  InitGrid();
  m_rows->FitColumns();
  UpdateButtons();
}

void CStakeListDlg::OnClear() {
  if (m_grid->GetRowCount() == 0) return;
  if (CPrompt(CLoadStr(text::StakeListTitle), 4, this).AskYesNo(CLoadStr(text::ClearListQuestion), false) != 1) return;
  m_list.Clear();
  InitGrid();
  Refresh();
}

void CStakeListDlg::OnMove(bool up) {
  const std::vector<int> selected = SelectedRows();
  if (selected.size() != 1) return;
  const int row = selected.front();
  if (up ? row <= 1 : row >= m_grid->GetRowCount()) return;
  m_list.MoveRow(*m_rows, row, up);
  // A manual order is kept at the next opening.
  m_settings.SetSortStakeListById(0);
  m_settings.SetSortStakeListByPath(0);
  Refresh();
}

void CStakeListDlg::OnSortByName() {
  const QString selected = SelectedPoint();
  m_list.RenumberByName(*m_rows);
  SelectPoint(selected);
  m_settings.SetSortStakeListById(1);
  Refresh();
}

void CStakeListDlg::OnSortByPath() {
  const std::vector<int> selected = SelectedRows();
  if (selected.size() == 1)
    m_list.OrderByNearest(*m_rows, selected.front());
  else if (m_grid->GetRowCount() > 0)
    m_list.OrderByNearest(*m_rows, 1);
  if (m_grid->GetRowCount() > 0) m_rows->SelectRow(1);
  m_settings.SetSortStakeListByPath(1);
  Refresh();
}

void CStakeListDlg::OnStake() {
  const bool totalStation = m_host.TotalStationConnected();
  if ((totalStation && !m_host.OccupiedName().isEmpty()) || m_host.ReceiverActive()) {
    const QString name = SelectedPoint();
    if (name.isEmpty()) return;
    m_settings.UseStakeList = 1;
    const lx::CgPointQV* stored = m_host.StoredPoint(name);
    if (!stored) return;
    if (IsStakedRole(stored->getRole()) &&
        CPrompt(CLoadStr(text::StakePointTitle), 4, this).AskYesNo(QSprintf(text::AlreadyStaked, name)) != 1)
      return;
    Pnt point;
    stored->FillPnt(&point);
    m_host.StakePoint(point);
    HideModeless();
    return;
  }
  if (totalStation) {
    if (CPrompt(CLoadStr(text::SetupNeededTitle), 4, this).AskYesNo(CLoadStr(text::SetupNeededQuestion)) != 1) return;
    m_host.RunSetup();
    HideModeless();
    return;
  }
  CPrompt(CLoadStr(text::NoInstrumentTitle), 4, this).ShowMessage(CLoadStr(text::NoInstrument));
  m_host.ChooseInstrument();
}

void CStakeListDlg::OnCancel() {
  ShowOwner(true);
  HideModeless();
}
