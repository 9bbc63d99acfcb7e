#include "data/ui/coordinate_database_dialog.h"

#include "data/raw_file.h"
#include "data/ui/coord_average_dialog.h"
#include "data/ui/store_point_dialog.h"
#include "data/ui/texts.h"
#include "landxml/cgpoints_qv.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/prompt.h"
#include "ui/text_viewer.h"
#include "ui/texts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace {

struct ButtonSpec {
  int id;
  const Text* caption;  ///< null for a button that shows only its icon
  int iconId;
  int page;  ///< 0 or 1; -1 for a button that is never shown
};

const ButtonSpec kButtons[] = {
    {CCgPointDBFDlg::kMore, &text::AdvancedCaption, icon::MoreCommands.id, 0},
    {CCgPointDBFDlg::kEdit, &text::DatabaseEdit, 0, 0},
    {CCgPointDBFDlg::kDelete, &text::DatabaseDelete, 0, 0},
    {CCgPointDBFDlg::kAdd, &text::DatabaseAdd, 0, 0},
    {CCgPointDBFDlg::kFind, &text::DatabaseFind, 0, 0},
    {CCgPointDBFDlg::kBack, &text::Back, icon::FirstCommands.id, 1},
    {CCgPointDBFDlg::kStake, &text::DatabaseStake, 0, 1},
    {CCgPointDBFDlg::kAverage, &text::DatabaseAverage, 0, 1},
    {CCgPointDBFDlg::kSummary, &text::DatabaseSummaryLong, 0, 1},
    {CCgPointDBFDlg::kMap, &text::DatabaseMap, 0, 1},
    {CCgPointDBFDlg::kTransform, &text::DatabaseTransform, 0, -1},
    // The one way to the rotate, translate and scale page; shown where the program has the page.
    {CCgPointDBFDlg::kRotate, &text::DatabaseRotate, 0, 1},
    {CCgPointDBFDlg::kOffset, nullptr, 0, -1},
};

}  // namespace

CCgPointDBFDlg::CCgPointDBFDlg(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
                               ICoordinateDatabaseHost& host, IPointGridHost* gridHost, QWidget* parent)
    : CKWDialog(parent),
      m_store(store),
      m_units(units),
      m_storeHost(storeHost),
      m_raw(raw),
      m_host(host),
      m_points(store, units, storeHost, raw, gridHost) {
  SetTitle(CLoadStr(text::DatabaseTitle));
  SetHelpTopic("coordinate_database.htm");
  SetButtonMode(ButtonMode::OkCancel);

  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName("points");
  layout->addWidget(m_grid, 1);
  m_commandRow = new QGridLayout;
  m_commandRow->setSpacing(1);
  for (const ButtonSpec& spec : kButtons) {
    auto* button = new CBtn(Body());
    const QString caption = spec.caption ? CLoadStr(*spec.caption) : QString();
    button->Initialize(spec.id, spec.iconId, caption);
    // The page buttons say in a word where they lead; the tip says it whole.
    if (spec.id == kMore || spec.id == kBack)
      button->setToolTip(CLoadStr(spec.id == kMore ? text::DatabaseMore : text::DatabaseBack));
    button->setMinimumHeight(CHiDpi::Program().ScaleY(32));
    button->hide();
    connect(button, &CBtn::Command, this, &CCgPointDBFDlg::OnCommand);
    m_buttons[spec.id] = button;
  }
  layout->addLayout(m_commandRow);

  connect(m_grid, &CGridCtrl::HeaderTapped, this, [this](int column) {
    m_points.SortByColumn(*m_grid, 0, column);
    UpdateButtonStates();
  });
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int column) {
    m_points.SortByColumn(*m_grid, row, column);
    UpdateButtonStates();
  });
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (m_mode == kPick)
      OnOK();
    else
      OnEdit();
  });
}

CCgPointDBFDlg::~CCgPointDBFDlg() = default;

CBtn* CCgPointDBFDlg::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CCgPointDBFDlg::OnInitDialog() { SetMode(m_mode); }

int CCgPointDBFDlg::DoModalPick(int mode) {
  m_modal = 1;
  m_mode = mode;
  m_chosen = nullptr;
  return DoModal();
}

void CCgPointDBFDlg::ShowManage() {
  m_modal = 0;
  m_mode = kManage;
  if (IsInitialized()) SetMode(kManage);
  ShowModeless(true);
}

void CCgPointDBFDlg::SetMode(int mode) {
  m_mode = mode == kPick ? kPick : kManage;
  SetOkButton(CLoadStr(text::DatabaseOk));
  if (m_mode == kPick) {
    SetCancelButton(GetDefaultRightCaption());
  } else {
    SetCancelButton(CLoadStr(text::DatabaseClose));
  }
  UpdateButtons();
  if (OkButton()) OkButton()->setVisible(m_mode == kPick);
  m_points.BindPointGrid(*m_grid, m_mode == kPick ? CPointGrid::kPick : CPointGrid::kManage);
  connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CCgPointDBFDlg::UpdateButtonStates,
          Qt::UniqueConnection);
  SetTitle(CLoadStr(text::DatabaseTitle));
  ShowPage(0);
  UpdateButtonStates();
}

void CCgPointDBFDlg::ShowPage(int page) {
  m_page = page;
  std::vector<CBtn*> shown;
  for (const ButtonSpec& spec : kButtons) {
    const bool visible =
        m_mode == kManage && spec.page == page && (spec.id != kRotate || m_host.HasRotateTranslateScale());
    m_buttons[spec.id]->setVisible(visible);
    m_commandRow->removeWidget(m_buttons[spec.id]);
    if (visible) shown.push_back(m_buttons[spec.id]);
  }
  // One row of commands; a row of more than five goes into two on a narrow screen, so that each caption fits.
  const int count = static_cast<int>(shown.size());
  const bool twoRows = count > 5 && width() < CHiDpi::Program().ScaleX(100) * count;
  const int columns = twoRows ? (count + 1) / 2 : std::max(count, 1);
  for (int i = 0; i < count; ++i) m_commandRow->addWidget(shown[static_cast<std::size_t>(i)], i / columns, i % columns);
  for (int c = 0; c < m_commandRow->columnCount(); ++c) m_commandRow->setColumnStretch(c, c < columns ? 1 : 0);
}

void CCgPointDBFDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  if (m_commandRow && IsInitialized()) ShowPage(m_page);
}

int CCgPointDBFDlg::SelectedCount() const { return static_cast<int>(CPointGrid::SelectedRows(*m_grid).size()); }

void CCgPointDBFDlg::UpdateButtonStates() {
  const int selected = SelectedCount();
  m_buttons[kEdit]->setEnabled(selected == 1);
  m_buttons[kStake]->setEnabled(selected == 1 && m_host.HasStakeout());
  if (OkButton()) OkButton()->setEnabled(selected == 1);
  m_buttons[kDelete]->setEnabled(selected >= 1);
  m_buttons[kTransform]->setEnabled(selected >= 1);
  m_buttons[kRotate]->setEnabled(selected >= 1 && m_host.HasRotateTranslateScale());
  m_buttons[kAverage]->setEnabled(selected >= 1);
  m_buttons[kFind]->setEnabled(m_host.HasFindPoints());
  m_buttons[kMap]->setEnabled(m_host.HasMap());
}

void CCgPointDBFDlg::OnCommand(int id) {
  switch (id) {
    case kMore:
      if (m_mode == kManage) ShowPage(1);
      break;
    case kBack:
      if (m_mode == kManage) ShowPage(0);
      break;
    case kEdit:
      OnEdit();
      break;
    case kDelete:
      OnDelete();
      break;
    case kAdd:
      OnAdd();
      break;
    case kFind:
      OnFind();
      break;
    case kStake:
      OnStake(false);
      break;
    case kOffset:
      OnStake(true);
      break;
    case kAverage:
      OnAverage();
      break;
    case kSummary:
      OnSummary();
      break;
    case kMap:
      OnMap();
      break;
    case kTransform:
      OnTransform();
      break;
    case kRotate:
      OnRotate();
      break;
    default:
      break;
  }
}

void CCgPointDBFDlg::OnEdit() {
  if (SelectedCount() == 0) return;
  m_points.EditSelectedPoint(*m_grid, this);
  m_grid->viewport()->update();
}

void CCgPointDBFDlg::OnDelete() {
  if (SelectedCount() == 0) return;
  if (CPrompt(GetTitle(), 4, this).AskYesNo(CLoadStr(text::DatabaseDeleteQuestion)) != 1) return;
  m_points.DeleteSelectedRows(*m_grid, this);
  UpdateButtonStates();
}

void CCgPointDBFDlg::OnAdd() {
  CDlgEditPnts dialog(m_store, m_units, m_storeHost, this);
  dialog.StoreKeyedPoints(m_raw);
  m_points.Refresh(*m_grid);
  UpdateButtonStates();
}

void CCgPointDBFDlg::OnFind() {
  if (!m_host.HasFindPoints()) return;
  m_host.FindPoints(*m_grid, m_points);
  m_grid->viewport()->update();
  UpdateButtonStates();
}

void CCgPointDBFDlg::CloseForTool() {
  m_host.ClearMapMarkers();
  if (IsModal())
    EndDialog(IdCancel);
  else
    HideModeless();
}

void CCgPointDBFDlg::OnStake(bool offset) {
  lx::CgPointQV* point = m_points.GetSelectedPoint(*m_grid);
  if (!point) return;
  Pnt record;
  point->GetPnt(&record);
  CloseForTool();
  if (offset)
    m_host.ShowOffsetToolbar(record);
  else
    m_host.StakePoint(record);
}

void CCgPointDBFDlg::OnAverage() {
  const std::vector<int> rows = CPointGrid::SelectedRows(*m_grid);
  if (rows.empty()) return;
  CCoordAveragerDlg averaging(m_store, m_units, m_storeHost, m_raw, this);
  for (const int row : rows)
    if (lx::CgPointQV* point = m_points.PointOfRow(row)) averaging.Averager().Add(point->getName());
  if (averaging.DoModal() == IdOk && averaging.StoredCount() > 0) m_points.Refresh(*m_grid);
  m_grid->viewport()->update();
  UpdateButtonStates();
}

void CCgPointDBFDlg::OnSummary() {
  CTextDlg viewer(this);
  viewer.ShowText(GetTitle(), m_points.BuildPointReport());
}

void CCgPointDBFDlg::OnMap() {
  const std::vector<int> rows = CPointGrid::SelectedRows(*m_grid);
  if (!m_host.HasMap()) return;
  std::vector<Pnt> points;
  for (const int row : rows) {
    if (lx::CgPointQV* point = m_points.PointOfRow(row)) {
      Pnt record;
      point->GetPnt(&record);
      points.push_back(record);
    }
  }
  HideModeless();
  m_host.ShowOnMap(points, points.size() == 1 && rows.size() == 1 ? &points.front() : nullptr, *this);
}

void CCgPointDBFDlg::OnTransform() {
  const std::vector<int> rows = CPointGrid::SelectedRows(*m_grid);
  if (rows.empty()) return;
  if (CPrompt(GetTitle(), 4, this).AskYesNo(CLoadStr(text::DatabaseTransformQuestion)) != 1) return;
  m_store.TransformSelectedPoints(rows);
  m_grid->viewport()->update();
}

void CCgPointDBFDlg::OnRotate() {
  const std::vector<int> rows = CPointGrid::SelectedRows(*m_grid);
  if (rows.empty() || !m_host.HasRotateTranslateScale()) return;
  m_host.RotateTranslateScale(rows);
  HideModeless();
}

void CCgPointDBFDlg::OnOK() {
  m_chosen = m_points.GetSelectedPoint(*m_grid);
  if (IsModal())
    CKWDialog::OnOK();
  else
    HideModeless();
}

void CCgPointDBFDlg::OnCancel() {
  m_host.ClearMapMarkers();
  if (IsModal()) {
    CKWDialog::OnCancel();
  } else {
    HideModeless();
    m_host.ShowMainMenu();
  }
}
