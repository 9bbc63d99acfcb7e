#include "platform/widgets/grid.h"

#include "platform/base/numbers.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

/// Edits a text cell in a line edit and a choice cell in a list of its entries.
class CellEditor : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList choices = index.data(Qt::UserRole + 1).toStringList();
    if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    theme::UseRowHeight(*box);
    box->addItems(choices);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setCurrentText(index.data().toString());
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor))
      model->setData(index, box->currentText(), Qt::EditRole);
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }
  // A grid that takes no selection marks no cell as current either, and no grid frames a current cell that
  // is not chosen: the cell the view takes as current when it opens is one the user never picked.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (view != nullptr && view->selectionMode() != QAbstractItemView::NoSelection &&
        (option.state & QStyle::State_Selected)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
  }
};

/// The text typed into a cell's editor.
QString EditorText(const QWidget* editor) {
  if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
  if (const auto* box = qobject_cast<const QComboBox*>(editor)) return box->currentText();
  return {};
}

void SetEditorText(QWidget* editor, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->selectAll();
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setCurrentText(text);
  }
}

/// The picture of a cell's decoration, or a null pixmap.
QPixmap DecorationPixmap(const QVariant& decoration) {
  return decoration.canConvert<QPixmap>() ? decoration.value<QPixmap>() : QPixmap();
}

/// The space before a fixed cell's icon and before its text, in unscaled pixels.
constexpr int kIconMargin = 3;

}  // namespace

/// The fixed columns: the view's row header, which scrolls up and down with the rows and keeps their
/// heights, drawn as one header cell for each fixed column of the row.
class CGridFixedColumns : public QHeaderView {
 public:
  explicit CGridFixedColumns(CGridCtrl& grid) : QHeaderView(Qt::Vertical, &grid), m_grid(grid) {}

  [[nodiscard]] QSize sizeHint() const override {
    int width = 0;
    for (int pixels : m_grid.m_fixedWidths) width += pixels;
    return {width, defaultSectionSize()};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QHeaderView::paintEvent(event);
    // Below the last row the fixed columns show what the cells' area shows there.
    const int rows = count();
    const int end = rows > 0 ? sectionViewportPosition(rows - 1) + sectionSize(rows - 1) : 0;
    if (end >= viewport()->height()) return;
    QPainter painter(viewport());
    QWidget* cells = m_grid.viewport();
    painter.fillRect(QRect(0, end, viewport()->width(), viewport()->height() - end),
                     cells->palette().brush(cells->backgroundRole()));
  }
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    const CGridModel& model = m_grid.m_model;
    const bool selected = m_grid.selectionModel() && m_grid.selectionModel()->isRowSelected(logicalIndex, {});
    int left = rect.left();
    for (int column = 0; column < m_grid.m_fixedColumns; ++column) {
      const QModelIndex index = model.index(logicalIndex, column);
      QStyleOptionHeader option;
      initStyleOption(&option);
      option.rect = QRect(left, rect.top(), m_grid.m_fixedWidths[column], rect.height());
      option.section = logicalIndex;
      option.position = QStyleOptionHeader::Middle;
      if (selected) option.state |= QStyle::State_On;  // the chosen row shows in its fixed cells too
      style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
      // The icon at the size the scrolling cells draw theirs, the caption after it.
      const int margin = CHiDpi::Program().ScaleX(kIconMargin);
      const QPixmap icon = DecorationPixmap(model.data(index, Qt::DecorationRole));
      if (!icon.isNull()) {
        const QSize size = icon.deviceIndependentSize().toSize();
        painter->drawPixmap(option.rect.left() + margin, option.rect.center().y() - size.height() / 2, icon);
        option.rect.setLeft(option.rect.left() + margin + size.width());
      }
      option.rect.setLeft(option.rect.left() + margin);
      // The caption is centred in the row less its grid line, as the scrolling cells centre theirs, whatever box
      // the style would give a header's label.
      const QRect caption = option.rect.adjusted(0, 0, 0, -1);
      // In the grid's own font, as the cells beside it: a header's font follows the style sheets and can lag
      // behind the grid's.
      QFont bold = m_grid.font();
      bold.setBold(true);
      // Laid out as a cell lays out its text, so that both stand on one baseline.
      QTextLayout layout(
          QFontMetrics(bold).elidedText(model.data(index, Qt::DisplayRole).toString(), Qt::ElideRight, caption.width()),
          bold, painter->device());
      layout.beginLayout();
      QTextLine line = layout.createLine();
      if (line.isValid()) line.setLineWidth(caption.width());
      layout.endLayout();
      if (line.isValid()) {
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                                 QSize(caption.width(), int(line.height())), caption);
        painter->save();
        painter->setPen(option.palette.color(QPalette::ButtonText));
        layout.draw(painter, placed.topLeft());
        painter->restore();
      }
      left += m_grid.m_fixedWidths[column];
    }
  }

 private:
  CGridCtrl& m_grid;
};

/// The header captions of the fixed columns, in the corner above them; a tap on one is a header tap.
class CGridFixedCorner : public QWidget {
 public:
  explicit CGridFixedCorner(CGridCtrl& grid) : QWidget(&grid), m_grid(grid) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    QHeaderView* header = m_grid.horizontalHeader();
    int left = 0;
    for (int column = 0; column < m_grid.m_fixedColumns; ++column) {
      QStyleOptionHeader option;
      option.initFrom(header);
      option.state |= QStyle::State_Horizontal;  // as the header draws its own captions
      option.rect = QRect(left, 0, m_grid.m_fixedWidths[column], height());
      option.orientation = Qt::Horizontal;
      option.section = column;
      option.position = QStyleOptionHeader::Middle;
      option.text = m_grid.m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      option.textAlignment = header->defaultAlignment();
      if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                  : QStyleOptionHeader::SortUp;
      header->style()->drawControl(QStyle::CE_Header, &option, &painter, header);
      left += m_grid.m_fixedWidths[column];
    }
  }
  void mousePressEvent(QMouseEvent* event) override { m_pressed = ColumnAt(event->position().toPoint().x()); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const int column = ColumnAt(event->position().toPoint().x());
    if (column >= 0 && column == m_pressed) emit m_grid.HeaderTapped(column);
    m_pressed = -1;
  }

 private:
  [[nodiscard]] int ColumnAt(int x) const {
    int left = 0;
    for (int column = 0; column < m_grid.m_fixedColumns; ++column) {
      left += m_grid.m_fixedWidths[column];
      if (x < left) return column;
    }
    return -1;
  }
  CGridCtrl& m_grid;
  int m_pressed = -1;
};

int CGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return m_virtualRows >= 0 ? m_virtualRows : static_cast<int>(m_rows.size());
}

int CGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_header.size());
}

GridCell* CGridModel::Cell(int row, int column) {
  if (m_virtualRows >= 0 || row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  auto& cells = m_rows[row];
  if (column < 0 || column >= static_cast<int>(cells.size())) return nullptr;
  return &cells[column];
}

const GridCell* CGridModel::Cell(int row, int column) const { return const_cast<CGridModel*>(this)->Cell(row, column); }

QVariant CGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (m_virtualRows >= 0) {
    if (role == Qt::DisplayRole && m_provider) return m_provider(index.row() + 1, index.column());
    if (role == Qt::DecorationRole && m_iconProvider) {
      const int icon = m_iconProvider(index.row() + 1, index.column());
      if (icon > 0) return IconPixmap(icon, CHiDpi::Program().ScaleX(theme::kIconSize), theme::kText);
    }
    if (role == Qt::BackgroundRole && m_backgroundProvider) {
      const QColor background = m_backgroundProvider(index.row() + 1, index.column());
      if (background.isValid()) return background;
    }
    return {};
  }
  const GridCell* cell = Cell(index.row(), index.column());
  if (!cell) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return cell->iconOnly ? QString() : cell->text;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
      return cell->iconOnly ? QVariant(cell->text) : QVariant();
    case Qt::CheckStateRole:
      if (cell->kind == CellKind::Check) return cell->checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::ForegroundRole:
      return cell->foreground.isValid() ? QVariant(cell->foreground) : QVariant();
    case Qt::BackgroundRole:
      return cell->background.isValid() ? QVariant(cell->background) : QVariant();
    case Qt::DecorationRole:
      if (!cell->picture.isNull()) return cell->picture;
      if (cell->icon > 0) {
        const int pixels = CHiDpi::Program().ScaleX(theme::kIconSize);
        return IconPixmap(cell->icon, pixels, cell->foreground.isValid() ? cell->foreground : theme::kText);
      }
      return {};
    case Qt::UserRole:
      return QVariant::fromValue<qlonglong>(cell->data);
    case Qt::UserRole + 1:
      return cell->choices;
    default:
      return {};
  }
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= static_cast<int>(m_header.size())) return {};
  return m_header[section];
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  const GridCell* cell = Cell(index.row(), index.column());
  if (!cell || (m_grid && index.column() < m_grid->m_fixedColumns)) return result;  // a fixed cell is a caption
  if (cell->kind == CellKind::Check) result |= Qt::ItemIsUserCheckable;
  if (!cell->readOnly || cell->kind == CellKind::Choice) result |= Qt::ItemIsEditable;
  return result;
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  GridCell* cell = Cell(index.row(), index.column());
  if (!cell) return false;
  const int row = index.row() + 1;
  if (role == Qt::CheckStateRole && cell->kind == CellKind::Check) {
    cell->checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    if (m_grid) emit m_grid->CheckChanged(row, index.column(), cell->checked);
    return true;
  }
  if (role == Qt::EditRole) {
    const QString typed = value.toString();
    if (cell->text == typed) {
      // Typed back to the value in force: nothing is refused any more.
      if (m_grid) m_grid->m_refusal.reset();
      return true;
    }
    const QString before = cell->text;
    cell->text = typed;
    emit dataChanged(index, index, {Qt::DisplayRole});
    if (!m_grid) return true;
    // The handler may close the screen, and the grid with its model.
    const QPointer<CGridCtrl> grid(m_grid);
    const QPersistentModelIndex edited(index);
    grid->m_refusing = false;
    grid->m_inEdit = true;
    emit grid->CellEdited(row, index.column(), typed);
    if (!grid) return true;
    grid->m_inEdit = false;
    if (!std::exchange(grid->m_refusing, false)) {
      grid->m_refusal.reset();
      return true;
    }
    // Refused: the cell keeps the value it had, unless the handler showed another.
    if (!edited.isValid()) return true;
    if (GridCell* now = Cell(edited.row(), edited.column()); now && now->text == typed) {
      now->text = before;
      emit dataChanged(edited, edited, {Qt::DisplayRole});
    }
    grid->m_refusal = CGridCtrl::Refusal{edited, typed, grid->m_committing, grid->m_committingTap};
    return true;
  }
  return false;
}

CGridCtrl::CGridCtrl(QWidget* parent) : QTableView(parent) {
  m_model.m_grid = this;
  setModel(&m_model);
  setVerticalHeader(new CGridFixedColumns(*this));
  setItemDelegate(new CellEditor(this));
  const CHiDpi& dpi = CHiDpi::Program();
  // One row height for all rows: the view never measures rows, so a long list opens as fast as a short one.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(dpi.ScaleY(theme::kRowHeight));
  verticalHeader()->setSectionsClickable(false);  // a tap on a fixed cell selects nothing
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumHeight(dpi.ScaleY(theme::kRowHeight));
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(true);
  setShowGrid(true);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFont(theme::BodyFont());
  setStyleSheet(
      QStringLiteral("QTableView { gridline-color: %1; selection-background-color: %2; selection-color: %3; }"
                     "QHeaderView::section { background: %4; color: %3; border: none; "
                     "border-right: 1px solid %1; border-bottom: 1px solid %1; padding: 0 %5px; font-weight: bold; }"
                     "QHeaderView::section:vertical:checked { background: %2; }")
          .arg(theme::kBorder.name(), theme::kSelection.name(), theme::kText.name(), theme::kSurface.name())
          .arg(dpi.ScaleX(3)));
  SetListMode(true);
  m_fixedCorner = new CGridFixedCorner(*this);
  m_fixedCorner->hide();
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit CellTapped(index.row() + 1, index.column()); });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CGridCtrl::HeaderTapped);
  connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_fixedCorner, qOverload<>(&QWidget::update));
  connect(&m_model, &QAbstractItemModel::headerDataChanged, m_fixedCorner, qOverload<>(&QWidget::update));
  connect(&m_model, &QAbstractItemModel::modelReset, this, &CGridCtrl::ApplyFixedColumns);
  connect(&m_model, &QAbstractItemModel::layoutChanged, this, &CGridCtrl::ApplyFixedColumns);
  // The view repaints a changed cell where it shows; a fixed cell shows in the row header.
  connect(&m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
    if (topLeft.column() < m_fixedColumns) verticalHeader()->viewport()->update();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!m_programSelection && current.isValid()) emit RowChosen(current.row() + 1);
  });
  // Rows or columns that change under the view close its editors, a refused one with them.
  const auto forget = [this] { m_refusal.reset(); };
  connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
  connect(&m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
  connect(&m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
  connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
}

void CGridCtrl::RefuseEdit() {
  if (m_inEdit) m_refusing = true;
}

void CGridCtrl::FocusRefusedCell() {
  if (!IsEditRefused()) return;
  QWidget* editor = m_refusal->editor;
  if (!editor->isVisible()) return;
  if (currentIndex() != QModelIndex(m_refusal->cell)) {
    m_programSelection = true;
    setCurrentIndex(m_refusal->cell);
    m_programSelection = false;
  }
  editor->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
}

QWidget* CGridCtrl::TakeRefusingTap() {
  if (!m_refusal) return nullptr;
  return std::exchange(m_refusal->tap, nullptr).data();
}

void CGridCtrl::DropRefusal() {
  if (!m_refusal) return;
  const QPointer<QWidget> editor = m_refusal->editor;
  m_refusal.reset();
  if (editor) QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void CGridCtrl::commitData(QWidget* editor) {
  // A text refused and told is not read again as the user leaves the cell while it shows that text; a tap or
  // key that the cell holds reads it again, to tell why.
  const bool readAgain = std::exchange(m_readAgain, false);
  if (!readAgain && m_refusal && editor == m_refusal->editor && EditorText(editor) == m_refusal->text) return;
  // Left for a tap's press, the focus now on the control tapped: that tap has its word from the handler.
  QWidget* focus = QApplication::focusWidget();
  QWidget* const tap = QGuiApplication::mouseButtons() != Qt::NoButton && focus && focus != editor &&
                               !editor->isAncestorOf(focus) && !isAncestorOf(focus) && focus != this
                           ? focus
                           : nullptr;
  QWidget* const outer = std::exchange(m_committing, editor);
  QWidget* const outerTap = std::exchange(m_committingTap, tap);
  const QPointer<CGridCtrl> self(this);
  QTableView::commitData(editor);
  if (!self) return;
  m_committing = outer;
  m_committingTap = outerTap;
  // The handler has shown the value in force again: the cell shows what was typed, to be mended.
  if (m_refusal && editor == m_refusal->editor) SetEditorText(editor, m_refusal->text);
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (m_refusal && editor == m_refusal->editor) {
    if (hint == QAbstractItemDelegate::RevertModelCache) {
      // Escape: the typing is given up and the value in force stays.
      m_refusal.reset();
    } else {
      // Left for another cell or control: the cell stays open, and takes the focus back once that move
      // has ended.
      FocusRefusedCell();
      QTimer::singleShot(0, this, &CGridCtrl::FocusRefusedCell);
      return;
    }
  }
  QTableView::closeEditor(editor, hint);
}

void CGridCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QTableView::dataChanged(topLeft, bottomRight, roles);
  // The view shows a changed value in the cell's open editor; a refused cell keeps the text typed.
  if (!IsEditRefused()) return;
  const QModelIndex cell(m_refusal->cell);
  if (cell.row() < topLeft.row() || cell.row() > bottomRight.row() || cell.column() < topLeft.column() ||
      cell.column() > bottomRight.column())
    return;
  if (EditorText(m_refusal->editor) != m_refusal->text) SetEditorText(m_refusal->editor, m_refusal->text);
}

void CGridCtrl::hideEvent(QHideEvent* event) {
  // A screen that goes away gives up the text its cell refused; it opens again on the values in force.
  if (!event->spontaneous()) DropRefusal();
  QTableView::hideEvent(event);
}

void CGridCtrl::SetColumns(const QStringList& captions) {
  m_model.beginResetModel();
  m_model.m_header.assign(captions.begin(), captions.end());
  for (auto& cells : m_model.m_rows) cells.resize(captions.size());
  m_model.endResetModel();
}

int CGridCtrl::GetColumnCount() const { return m_model.columnCount(); }

void CGridCtrl::SetFixedColumnCount(int count) {
  count = std::max(0, count);
  const int columns = GetColumnCount();
  // A column that becomes fixed keeps the width it had; one that stops being fixed takes its fixed width.
  for (int column = m_fixedColumns; column < count; ++column) {
    const int width = column < columns && !isColumnHidden(column) ? columnWidth(column) : 0;
    m_fixedWidths.push_back(width > 0 ? width : horizontalHeader()->defaultSectionSize());
  }
  for (int column = count; column < m_fixedColumns; ++column) {
    if (column >= columns) continue;
    setColumnHidden(column, false);
    setColumnWidth(column, m_fixedWidths[column]);
  }
  m_fixedWidths.resize(count);
  m_fixedColumns = count;
  ApplyFixedColumns();
}

void CGridCtrl::ApplyFixedColumns() {
  for (int column = 0; column < std::min(m_fixedColumns, GetColumnCount()); ++column) setColumnHidden(column, true);
  verticalHeader()->setVisible(m_fixedColumns > 0);
  updateGeometries();
  verticalHeader()->viewport()->update();
  m_fixedCorner->update();
}

void CGridCtrl::SetColumnWidth(int column, int pixels) {
  if (column < 0 || pixels < 0) return;
  if (column >= m_fixedColumns) {
    setColumnWidth(column, pixels);
    return;
  }
  m_fixedWidths[column] = pixels;
  updateGeometries();
  verticalHeader()->viewport()->update();
  m_fixedCorner->update();
}

int CGridCtrl::GetColumnWidth(int column) const {
  if (column >= 0 && column < m_fixedColumns) return m_fixedWidths[column];
  return columnWidth(column);
}

void CGridCtrl::updateGeometries() {
  QTableView::updateGeometries();
  if (!m_fixedCorner) return;
  const bool shown = m_fixedColumns > 0 && !horizontalHeader()->isHidden();
  if (shown) {
    m_fixedCorner->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                               horizontalHeader()->height());
    m_fixedCorner->raise();
  }
  m_fixedCorner->setVisible(shown);
}

bool CGridCtrl::viewportEvent(QEvent* event) {
  // Cells drawn again (a virtual list's source changed, a redraw was asked) are drawn again in the fixed
  // columns of the same rows.
  if (event->type() == QEvent::Paint && m_fixedColumns > 0) {
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    QWidget* fixed = verticalHeader()->viewport();
    fixed->update(0, area.top(), fixed->width(), area.height());
  }
  return QTableView::viewportEvent(event);
}

int CGridCtrl::HeaderCellWidth(const QString& text, const QVariant& icon) const {
  QHeaderView* header = verticalHeader();
  QStyleOptionHeader option;
  option.initFrom(header);
  option.orientation = Qt::Horizontal;
  option.text = text;
  int width = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
  const QPixmap pixmap = DecorationPixmap(icon);
  if (!pixmap.isNull())
    width += CHiDpi::Program().ScaleX(kIconMargin) + pixmap.deviceIndependentSize().toSize().width();
  return width;
}
int CGridCtrl::GetRowCount() const { return m_model.rowCount(); }

int CGridCtrl::InsertRow(const QStringList& texts, int row) {
  if (m_model.m_virtualRows >= 0) return -1;
  const int count = static_cast<int>(m_model.m_rows.size());
  const int at = (row < 1 || row > count + 1) ? count : row - 1;
  m_model.beginInsertRows({}, at, at);
  std::vector<GridCell> cells(m_model.m_header.size());
  for (int i = 0; i < std::min<int>(texts.size(), static_cast<int>(cells.size())); ++i) cells[i].text = texts[i];
  m_model.m_rows.insert(m_model.m_rows.begin() + at, std::move(cells));
  m_model.m_rowData.insert(m_model.m_rowData.begin() + at, 0);
  m_model.endInsertRows();
  return at + 1;
}

void CGridCtrl::DeleteRow(int row) {
  if (m_model.m_virtualRows >= 0 || row < 1 || row > static_cast<int>(m_model.m_rows.size())) return;
  m_model.beginRemoveRows({}, row - 1, row - 1);
  m_model.m_rows.erase(m_model.m_rows.begin() + row - 1);
  m_model.m_rowData.erase(m_model.m_rowData.begin() + row - 1);
  m_model.endRemoveRows();
}

void CGridCtrl::DeleteAllRows() {
  m_model.beginResetModel();
  m_model.m_rows.clear();
  m_model.m_rowData.clear();
  if (m_model.m_virtualRows >= 0) m_model.m_virtualRows = 0;
  m_model.endResetModel();
}

void CGridCtrl::Changed(int row, int column) {
  const QModelIndex index = IndexOf(row, column);
  emit m_model.dataChanged(index, index);
}

void CGridCtrl::SetItemText(int row, int column, const QString& text) {
  if (row == 0) {
    if (column >= 0 && column < static_cast<int>(m_model.m_header.size())) {
      m_model.m_header[column] = text;
      emit m_model.headerDataChanged(Qt::Horizontal, column, column);
    }
    return;
  }
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->text = text;
    Changed(row, column);
  }
}

QString CGridCtrl::GetItemText(int row, int column) const {
  if (row == 0) return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  if (const GridCell* cell = m_model.Cell(row - 1, column)) return cell->text;  // an icon alone keeps its text
  return m_model.data(IndexOf(row, column), Qt::DisplayRole).toString();
}

void CGridCtrl::SetItemData(int row, int column, std::intptr_t data) {
  if (column < 0) {
    if (row >= 1 && row <= static_cast<int>(m_model.m_rowData.size())) m_model.m_rowData[row - 1] = data;
    return;
  }
  if (GridCell* cell = m_model.Cell(row - 1, column)) cell->data = data;
}

std::intptr_t CGridCtrl::GetItemData(int row, int column) const {
  if (column < 0) return row >= 1 && row <= static_cast<int>(m_model.m_rowData.size()) ? m_model.m_rowData[row - 1] : 0;
  const GridCell* cell = m_model.Cell(row - 1, column);
  return cell ? cell->data : 0;
}

void CGridCtrl::SetItemIcon(int row, int column, int iconId) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->icon = iconId;
    Changed(row, column);
  }
}

void CGridCtrl::SetItemIconOnly(int row, int column, int iconId) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->icon = iconId;
    cell->iconOnly = true;
    Changed(row, column);
  }
}

void CGridCtrl::SetItemPicture(int row, int column, const QPixmap& picture) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->picture = picture;
    Changed(row, column);
  }
}

void CGridCtrl::SetItemColors(int row, int column, const QColor& foreground, const QColor& background) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->foreground = foreground;
    cell->background = background;
    Changed(row, column);
  }
}

void CGridCtrl::SetCheckCell(int row, int column, bool checked) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->kind = CellKind::Check;
    cell->checked = checked;
    Changed(row, column);
  }
}

bool CGridCtrl::GetCheck(int row, int column) const {
  const GridCell* cell = m_model.Cell(row - 1, column);
  return cell && cell->checked;
}

void CGridCtrl::SetChoiceCell(int row, int column, const QStringList& choices) {
  if (GridCell* cell = m_model.Cell(row - 1, column)) {
    cell->kind = CellKind::Choice;
    cell->choices = choices;
    Changed(row, column);
  }
}

void CGridCtrl::SetEditable(int row, int column, bool editable) {
  GridCell* cell = m_model.Cell(row - 1, column);
  if (!cell) return;
  cell->readOnly = !editable;
  // A cell locked while it refuses its text is typed into no more.
  if (!editable && m_refusal && m_refusal->cell == IndexOf(row, column)) DropRefusal();
}

void CGridCtrl::SetVirtualRows(int rows, CGridModel::Provider provider) {
  m_model.beginResetModel();
  m_model.m_rows.clear();
  m_model.m_rowData.clear();
  m_model.m_virtualRows = std::max(0, rows);
  m_model.m_provider = std::move(provider);
  m_model.m_iconProvider = nullptr;
  m_model.m_backgroundProvider = nullptr;
  m_model.endResetModel();
}

void CGridCtrl::SetVirtualIcons(CGridModel::IconProvider provider) {
  m_model.m_iconProvider = std::move(provider);
  viewport()->update();
}

void CGridCtrl::SetVirtualBackgrounds(CGridModel::BackgroundProvider provider) {
  m_model.m_backgroundProvider = std::move(provider);
  viewport()->update();
}

void CGridCtrl::SetListMode(bool on) {
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void CGridCtrl::SetSelectedRow(int row) {
  m_programSelection = true;
  if (row < 1 || row > GetRowCount()) {
    clearSelection();
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
  } else {
    // The first scrolling column: the view scrolls to a cell that shows.
    const QModelIndex index = IndexOf(row, std::max(0, std::min(m_fixedColumns, GetColumnCount() - 1)));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
  }
  m_programSelection = false;
}

int CGridCtrl::GetSelectedRow() const {
  const QModelIndex current = selectionModel()->currentIndex();
  return current.isValid() && selectionModel()->isRowSelected(current.row(), {}) ? current.row() + 1 : 0;
}

void CGridCtrl::SortByColumn(int column, bool ascending) {
  if (m_model.m_virtualRows >= 0 || column < 0 || column >= GetColumnCount()) return;
  std::vector<int> order(m_model.m_rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const auto key = [&](int row) -> const QString& { return m_model.m_rows[row][column].text; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto na = ReadDouble(key(a)), nb = ReadDouble(key(b));
    int compare;
    if (na && nb)
      compare = *na < *nb ? -1 : (*nb < *na ? 1 : 0);
    else
      compare = QString::localeAwareCompare(key(a), key(b));
    return ascending ? compare < 0 : compare > 0;
  });
  m_model.layoutAboutToBeChanged();
  std::vector<std::vector<GridCell>> rows;
  std::vector<std::intptr_t> data;
  rows.reserve(order.size());
  data.reserve(order.size());
  for (int i : order) {
    rows.push_back(std::move(m_model.m_rows[i]));
    data.push_back(m_model.m_rowData[i]);
  }
  m_model.m_rows = std::move(rows);
  m_model.m_rowData = std::move(data);
  m_model.layoutChanged();
}

void CGridCtrl::AutoSizeColumns() {
  ensurePolished();
  // The headers, the fixed columns' cells among them, take the type with the cells.
  const auto setType = [this](const QFont& type) {
    setFont(type);
    // The headers' style rule makes their type bold; their size follows the cells'.
    const QString rule = QStringLiteral("QHeaderView { font-size: %1px; }").arg(type.pixelSize());
    horizontalHeader()->setStyleSheet(rule);
    verticalHeader()->setStyleSheet(rule);
  };
  if (m_smallType) {
    setType(m_usualFont);
    m_smallType = false;
  }
  MeasureColumns(CHiDpi::Program().ScaleX(12));
  if (m_keptInView <= 0) return;
  int kept = 0;
  for (int column = 0; column < std::min(m_keptInView, GetColumnCount()); ++column) kept += GetColumnWidth(column);
  if (kept <= viewport()->width() + (m_fixedColumns > 0 ? verticalHeader()->width() : 0)) return;
  m_usualFont = font();
  QFont small = font();
  small.setPixelSize(theme::SmallFont().pixelSize());
  setType(small);
  m_smallType = true;
  MeasureColumns(CHiDpi::Program().ScaleX(6));
}

void CGridCtrl::MeasureColumns(int padding) {
  // Each cell is measured by the delegate that draws it, with the view's own options: its font, its
  // picture or icon, its check box and its margins, so that what is measured is what is painted.
  const int measured = std::min(GetRowCount(), 200);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  for (int column = 0; column < GetColumnCount(); ++column) {
    if (column < m_fixedColumns) {
      // A fixed column is drawn as header cells, and measured as they are drawn; its caption keeps room for
      // the sort mark.
      int width = HeaderCellWidth(m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), {});
      if (horizontalHeader()->isSortIndicatorShown())
        width +=
            horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, horizontalHeader()) + padding;
      for (int row = 1; row <= measured; ++row) {
        const QModelIndex index = m_model.index(row - 1, column);
        width = std::max(width, HeaderCellWidth(index.data().toString(), index.data(Qt::DecorationRole)));
      }
      SetColumnWidth(column, width);
      continue;
    }
    int width = horizontalHeader()->sectionSizeHint(column);
    for (int row = 1; row <= measured; ++row) {
      const QModelIndex index = m_model.index(row - 1, column);
      width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width() + padding);
    }
    setColumnWidth(column, width);
  }
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (m_keptInView > 0 && event->oldSize().width() != event->size().width()) AutoSizeColumns();
}
