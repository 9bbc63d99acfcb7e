#include "ui/smart_menu.h"

#include "landxml/element.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/application.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

/// The sound of a tap that the menu takes.
constexpr int kTapSound = 6;
/// Room beside the widest text of a column, in design pixels.
constexpr int kColumnMargin = 24;

/// The grid as an element's grid click sees it: elements kept as the cells' item data.
class GridOfElements : public lx::GridView {
 public:
  explicit GridOfElements(const CGridCtrl& grid) : m_grid(grid) {}
  [[nodiscard]] lx::Object* ItemData(int row, int column) const override {
    return reinterpret_cast<lx::Object*>(m_grid.GetItemData(row, column));
  }

 private:
  const CGridCtrl& m_grid;
};

}  // namespace

CSmartMenu::CSmartMenu(QWidget* parent) : CKWDialog(parent) {
  setObjectName(QStringLiteral("CSmartMenu"));
  SetCancelButton(GetAltRightCaption());
}

CSmartMenu::~CSmartMenu() {
  if (!m_grid) return;
  m_grid->viewport()->removeEventFilter(this);
  m_grid->horizontalHeader()->setStretchLastSection(m_stretchedLast);
  m_grid->hide();
  m_grid->setParent(nullptr);
}

void CSmartMenu::SetGrid(lx::Object* clickTarget, CGridCtrl* grid, const QString& title) {
  m_gridMode = grid != nullptr;
  m_grid = grid;
  m_clickTarget = clickTarget;
  SetTitle(title);
}

void CSmartMenu::OnInitDialog() {
  SetButtonMode(ButtonMode::OkCancel);
  if (!m_grid) return;
  SetMainGrid(m_grid, 2);
  // The widths are the menu's own: measured to the texts, or shared out over the whole width.
  m_stretchedLast = m_grid->horizontalHeader()->stretchLastSection();
  m_grid->horizontalHeader()->setStretchLastSection(false);
  m_grid->viewport()->installEventFilter(this);
  connect(m_grid, &CGridCtrl::CellTapped, this, &CSmartMenu::OnCellTapped, Qt::UniqueConnection);
  if (m_sizeToContents) SizeColumnsToContents();
  if (m_initialRow >= 0) {
    m_grid->SetSelectedRow(m_initialRow);
    if (m_initialRow > 0) m_grid->scrollTo(m_grid->Model().index(m_initialRow - 1, 0));
  }
  raise();
  activateWindow();
}

void CSmartMenu::SizeColumnsToContents() {
  const QFontMetrics metrics(m_grid->font());
  const int margin = App().GetHiDpi().ScaleX(kColumnMargin);
  for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
    int widest =
        metrics.horizontalAdvance(m_grid->Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int row = 1; row <= m_grid->GetRowCount(); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(m_grid->GetItemText(row, column)));
    m_grid->setColumnWidth(column, widest + margin);
  }
  m_grid->viewport()->update();
}

void CSmartMenu::FitColumns() {
  if (!m_grid || !m_fitColumns || m_grid->GetColumnCount() == 0) return;
  // The columns keep their proportions and share the whole width between them.
  const int available = m_grid->viewport()->width();
  int total = 0;
  for (int column = 0; column < m_grid->GetColumnCount(); ++column) total += m_grid->columnWidth(column);
  if (total <= 0 || available <= 0) return;
  int used = 0;
  const int last = m_grid->GetColumnCount() - 1;
  for (int column = 0; column < last; ++column) {
    const int width = m_grid->columnWidth(column) * available / total;
    m_grid->setColumnWidth(column, width);
    used += width;
  }
  m_grid->setColumnWidth(last, std::max(1, available - used));
}

bool CSmartMenu::eventFilter(QObject* watched, QEvent* event) {
  // The columns follow the grid's width whenever the layout gives it a new one.
  if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize) FitColumns();
  return CKWDialog::eventFilter(watched, event);
}

void CSmartMenu::OnCellTapped(int row, int column) {
  if (!m_clickTarget) return;
  App().PlaySoundEvent(kTapSound);
  if (!m_grid) return;
  GridOfElements view(*m_grid);
  m_clickTarget->OnGridClick(&view, row, column);
}

bool CSmartMenu::PreTranslateKey(QKeyEvent& key) {
  // Digits would otherwise jump the selection about; they are swallowed with a click.
  if (key.type() == QEvent::KeyPress && key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) {
    App().PlaySoundEvent(kTapSound);
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}
