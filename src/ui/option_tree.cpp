#include "ui/option_tree.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {
int S(int design) { return App().GetHiDpi().ScaleX(design); }
int SY(int design) { return App().GetHiDpi().ScaleY(design); }
QFont NormalFont() { return theme::BodyFont(); }
QFont BoldFont() { return theme::TitleFont(); }
}  // namespace

QString ShortenLabel(const QString& label, const QFontMetrics& metrics, int width) {
  if (label.isEmpty() || metrics.horizontalAdvance(label) + 1 <= width) return label;
  const QString dots = QStringLiteral("...");
  const int dotsWidth = metrics.horizontalAdvance(dots);
  int n = static_cast<int>(label.size()) - 1;
  for (; n > 1; --n)
    if (metrics.horizontalAdvance(label.left(n)) + dotsWidth + 1 <= width) break;
  return label.left(std::max(1, n)) + dots;
}

// Items.

COptionTreeItem::COptionTreeItem()
    : m_height(SY(21)),
      m_valueBack(theme::kBackground),
      m_valueText(theme::kText),
      m_categoryBack(theme::kSurface),
      m_labelText(theme::kText),
      m_labelBack(theme::kBackground) {}

COptionTreeItem::~COptionTreeItem() = default;

int COptionTreeItem::GetTotalHeight() const {
  int total = m_height;
  if (m_expanded)
    for (const COptionTreeItem* child = m_child; child; child = child->m_sibling)
      if (!child->m_hidden) total += child->GetTotalHeight();
  return total;
}

void COptionTreeItem::Select(bool selected) {
  m_selected = selected;
  if (selected)
    OnSelect();
  else
    OnDeselect();
}

void COptionTreeItem::Expand(bool expanded) {
  if (!m_tree) return;
  m_expanded = expanded;
  std::function<void(COptionTreeItem*)> tell = [&](COptionTreeItem* item) {
    item->OnExpand(expanded);
    for (COptionTreeItem* child = item->m_child; child; child = child->m_sibling) tell(child);
  };
  tell(this);
}

bool COptionTreeItem::IsRootLevel() const { return m_tree && m_parent == m_tree->GetRootItem(); }

bool COptionTreeItem::HitExpand(const QPoint& content) const {
  return !m_expandBox.isEmpty() && content.x() >= m_expandBox.left() && content.x() <= m_expandBox.right() + 1 &&
         content.y() >= m_expandBox.top() && content.y() <= m_expandBox.bottom() + 1;
}

void COptionTreeItem::Activate() {
  m_activated = true;
  m_committed = false;
  ShowEditor();
}

void COptionTreeItem::CommitChanges() {
  m_activated = false;
  if (m_committed) return;
  m_committed = true;
  if (!m_tree) return;
  CommitEditor();
  m_tree->SendNotify(kItemChanged, this);
  m_tree->RefreshItems(this);
}

QColor COptionTreeItem::ValueTextColor() const {
  return m_readOnly || (m_tree && !m_tree->isEnabled()) ? theme::kTextDisabled : m_valueText;
}

QWidget* COptionTreeItem::ListWindow() const { return m_tree ? m_tree->List() : nullptr; }

int COptionTreeItem::DrawItem(QPainter& painter, const QRect& client, int x, int y) {
  if (!m_tree) return 0;
  const int s5 = S(5), s9 = S(9), s16 = S(16);
  m_tree->AppendVisible(this);
  m_location = QPoint(x, y);
  const int yy = y - m_tree->m_origin;
  const int h = m_height;
  const int column = m_tree->m_column;
  const bool category = IsRootLevel();
  const bool value = IsValueItem();
  const bool enabled = m_tree->isEnabled();
  m_valueRect = QRect(QPoint(column + s5, yy), QPoint(client.right(), yy + h - 2));
  if (m_child) {
    m_expandBox = m_childrenSuppressed ? QRect() : QRect(s16 / 2 - s9 / 2, y + s5, s9, s9);
  } else {
    m_expandBox = QRect();
  }

  const bool onScreen = yy + h > 0 && yy < client.height();
  if (onScreen) {
    const QRect labelRect = category && !m_categoryWithValue
                                ? QRect(QPoint(x + s16, yy), QPoint(client.right(), yy + h - 1))
                                : QRect(QPoint(x + s16, yy), QPoint(column - 1, yy + h - 1));
    if (category) {
      const bool shaded = m_tree->HasOption(kShadedCategories) || !enabled;
      painter.fillRect(QRect(client.left() + s16, yy, client.width() + 1, h),
                       shaded ? m_categoryBack : theme::kBackground);
    } else {
      painter.fillRect(QRect(QPoint(column, yy), QPoint(client.right() - 2, yy + h - 2)), m_valueBack);
    }
    if (!m_expandBox.isEmpty()) {
      const QRect box(m_expandBox.left(), yy + s5, s9, s9);
      painter.setPen(theme::kTextSecondary);
      if (!category) painter.fillRect(box, theme::kBackground);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
      painter.setPen(theme::kText);
      painter.drawLine(box.left() + 2, box.top() + s9 / 2, box.left() + s9 - 2, box.top() + s9 / 2);
      if (!m_expanded) painter.drawLine(box.left() + s9 / 2, box.top() + 2, box.left() + s9 / 2, box.top() + s9 - 2);
    }
    painter.save();
    painter.setClipRect(labelRect);
    if (!category) painter.fillRect(labelRect, m_labelBack);
    if (!m_label.trimmed().isEmpty()) {
      const QFont font = category || m_boldLabel ? BoldFont() : NormalFont();
      painter.setFont(font);
      const QFontMetrics metrics(font);
      QColor ink = m_labelText;
      if (m_tree->HasOption(kHighlightSelected) && m_selected) {
        painter.fillRect(QRect(QPoint(s16, labelRect.top()), QPoint(labelRect.right() + s5, labelRect.bottom())),
                         theme::kAccent);
        ink = theme::kOnAccent;
      }
      if (!enabled || m_readOnly) ink = theme::kTextDisabled;
      painter.setPen(ink);
      m_labelSize = metrics.size(Qt::TextSingleLine, m_label);
      QRect text = labelRect.adjusted(s5, m_labelOnTop ? s5 : 0, 0, 0);
      // A label wider than its column takes smaller type, down to the program's small text, before it is
      // shortened.
      QFont fitted = font;
      const int smallest = theme::SmallFont().pixelSize();
      while (QFontMetrics(fitted).horizontalAdvance(m_label) + 1 > text.width() && fitted.pixelSize() > smallest)
        fitted.setPixelSize(fitted.pixelSize() - 1);
      painter.setFont(fitted);
      const QString shown = ShortenLabel(m_label, QFontMetrics(fitted), text.width());
      const int flags = Qt::AlignLeft | (m_labelOnTop ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextSingleLine;
      painter.drawText(text, flags, shown, &m_labelTextRect);
    }
    painter.restore();
    painter.setPen(theme::kBorder);
    if (category) {
      painter.drawLine(s16, yy + h - 1, client.right(), yy + h - 1);
      painter.drawLine(s16, yy - 1, client.right(), yy - 1);
    } else {
      painter.drawLine(s16, yy + h - 1, client.right(), yy + h - 1);
    }
    if (!category && !m_boldLabel) painter.drawLine(column, yy, column, yy + h - 1);
    if (value) {
      painter.save();
      painter.setClipRect(m_valueRect);
      painter.setFont(NormalFont());
      DrawValue(painter, m_valueRect);
      painter.restore();
    }
  }

  int drawn = h;
  if (m_child && m_expanded && !m_childrenSuppressed)
    for (COptionTreeItem* child = m_child; child; child = child->m_sibling)
      if (!child->m_hidden) drawn += child->DrawItem(painter, client, x + (category ? 0 : s16), y + drawn);
  return drawn;
}

// The tree.

int COptionTree::RowHeight() { return SY(21); }

COptionTree::COptionTree(QWidget* parent) : QWidget(parent), m_column(S(160)) { m_root.m_tree = this; }

COptionTree::~COptionTree() {
  m_target = nullptr;  // no notification goes out once the tree is going
  for (COptionTreeItem* child = m_root.m_child; child;) {
    COptionTreeItem* next = child->m_sibling;
    DeleteRecursive(child);
    child = next;
  }
  m_root.m_child = m_root.m_lastChild = nullptr;
}

bool COptionTree::Create(int options, int controlId) {
  m_options = options;
  m_controlId = controlId;
  m_info = new COptionTreeInfo(*this);
  m_list = new COptionTreeList(*this);
  m_info->setVisible(HasOption(kShowDescription));
  m_created = true;
  LayoutChildren();
  show();
  return true;
}

void COptionTree::SetNotify(bool notify, IOptionTreeTarget* target) {
  m_options = notify ? (m_options | kNotify) : (m_options & ~kNotify);
  m_target = target;
  LayoutChildren();
}

void COptionTree::LayoutChildren() {
  if (!m_created || width() < 1 || height() < 1) return;
  const int pane = SY(50);
  if (HasOption(kShowDescription)) {
    m_info->setGeometry(0, height() - pane, width(), pane);
    m_list->setGeometry(0, 0, width(), height() - pane);
  } else {
    m_list->setGeometry(0, 0, width(), height());
  }
  update();
}

void COptionTree::resizeEvent(QResizeEvent* event) {
  LayoutChildren();
  // A new width shares itself out again between the labels and the values.
  if (m_created && (m_autoSizePending || event->oldSize().width() != width())) {
    LayoutRows();
    if (AutoSizeColumn()) m_autoSizePending = false;
  }
}

bool COptionTree::event(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && m_list) m_list->update();
  return QWidget::event(event);
}

long COptionTree::SendNotify(int code, COptionTreeItem* item) {
  const bool passed = (code >= kItemClicked && code <= kItemChanged) || (code >= -1103 && code <= kItemInserted);
  if (!passed || !HasOption(kNotify) || !m_target || !m_created) return 0;
  return m_target->OnOptionTreeNotify(code, item);
}

COptionTreeItem* COptionTree::InsertItem(COptionTreeItem* item, COptionTreeItem* parent, const QString& label) {
  if (!item) return nullptr;
  if (!parent) parent = &m_root;
  if (!parent->m_child)
    parent->m_child = item;
  else
    parent->m_lastChild->m_sibling = item;
  parent->m_lastChild = item;
  item->m_id = ++m_nextId;
  item->m_parent = parent;
  item->m_tree = this;
  item->m_label = label;
  SendNotify(kItemInserted, item);
  UpdatedItems();
  return item;
}

void COptionTree::DeleteRecursive(COptionTreeItem* item) {
  ClearVisible();
  SendNotify(kItemDeleted, item == &m_root ? nullptr : item);
  for (COptionTreeItem* child = item->m_child; child;) {
    COptionTreeItem* next = child->m_sibling;
    DeleteRecursive(child);
    child = next;
  }
  item->m_child = item->m_lastChild = nullptr;
  if (COptionTreeItem* parent = item->m_parent) {
    COptionTreeItem* previous = nullptr;
    if (parent->m_child == item) {
      parent->m_child = item->m_sibling;
    } else {
      for (previous = parent->m_child; previous; previous = previous->m_sibling)
        if (previous->m_sibling == item) {
          previous->m_sibling = item->m_sibling;
          break;
        }
    }
    if (parent->m_lastChild == item) parent->m_lastChild = previous;
  }
  if (item == &m_root) return;
  if (m_focused == item) m_focused = nullptr;
  item->DestroyEditor();
  delete item;
}

void COptionTree::DeleteItem(COptionTreeItem* item) {
  DeleteRecursive(item ? item : &m_root);
  UpdatedItems();
}

void COptionTree::DeleteAllItems() {
  DeleteRecursive(&m_root);
  UpdatedItems();
  m_nextId = 1;
}

void COptionTree::SetFocusedItem(COptionTreeItem* item) {
  m_focused = item;
  if (item) EnsureVisible(item);
  update();
  if (m_list) m_list->update();
  if (m_info) m_info->update();
}

void COptionTree::Walk(COptionTreeItem* item, const std::function<void(COptionTreeItem&)>& action) {
  if (item != &m_root) action(*item);
  for (COptionTreeItem* child = item->m_child; child; child = child->m_sibling) Walk(child, action);
}

void COptionTree::SelectItems(COptionTreeItem* item, bool select) {
  Walk(item ? item : &m_root, [select](COptionTreeItem& each) { each.Select(select); });
}

void COptionTree::RefreshItems(COptionTreeItem* item) {
  Walk(item ? item : &m_root, [](COptionTreeItem& each) { each.RefreshEditor(); });
  UpdatedItems();
}

void COptionTree::MoveItems() {
  Walk(&m_root, [](COptionTreeItem& each) { each.PlaceEditor(); });
}

void COptionTree::UpdatedItems() {
  // The range is recomputed at the next paint, so that filling a tree row by row costs one pass.
  if (!m_list || !isVisible()) return;
  m_list->update();
  update();
}

void COptionTree::NotifyUpdate() {
  QTimer::singleShot(0, this, [this] {
    if (!m_list) return;
    m_list->update();
    LayoutRows();
    AutoSizeColumn();
    m_list->update();
    show();
  });
}

int COptionTree::TotalHeight() const {
  int total = 0;
  for (const COptionTreeItem* item = m_root.m_child; item; item = item->m_sibling) total += item->GetTotalHeight();
  return total;
}

int COptionTree::PageHeight() const { return (m_list ? m_list->ClientRect().height() : 0) + 1; }

void COptionTree::SetColumn(int x) {
  const int s16 = S(16);
  const int width = m_list ? m_list->ClientRect().width() : this->width();
  x = std::max(x, s16);
  if (x >= width - s16) x = width - s16;
  m_column = std::max(x, s16);
  if (m_list) m_list->update();
}

bool COptionTree::AutoSizeColumn() {
  int widest = 0, widestValue = 0;
  const QFontMetrics values(NormalFont());
  for (COptionTreeItem* item = m_visibleHead; item; item = item->m_nextVisible) {
    if (item->m_kind != OptionItemKind::Plain) widest = std::max(widest, item->m_labelSize.width());
    if (item->IsValueItem()) widestValue = std::max(widestValue, item->ValueWidth(values));
  }
  if (widest <= 0) return false;
  int column = S(16) + 2 * S(5) + widest;
  // Where labels and values can't both have their width, the labels give way (they take smaller type, then
  // are shortened), down to half the width: a value cut short would be read wrong.
  if (m_list) {
    // The room of the rows once the scroll bar shows, if they need it, whether it shows yet or not.
    const bool bar = m_list->ScrollBar()->isVisible() || TotalHeight() > PageHeight();
    const int client = m_list->width() - (bar ? COptionTreeList::ScrollBarWidth() : 0);
    const int valuesFrom = client - widestValue - 2 * S(5);
    if (column > valuesFrom) column = std::max(valuesFrom, client / 2);
  }
  SetColumn(column);
  return true;
}

void COptionTree::ClearVisible() { m_visibleHead = m_visibleTail = nullptr; }

void COptionTree::AppendVisible(COptionTreeItem* item) {
  item->m_nextVisible = nullptr;
  if (m_visibleTail)
    m_visibleTail->m_nextVisible = item;
  else
    m_visibleHead = item;
  m_visibleTail = item;
}

void COptionTree::LayoutRows() {
  if (!m_list) return;
  QPixmap scratch(1, 1);
  QPainter painter(&scratch);
  const QRect client = m_list->ClientRect();
  ClearVisible();
  int y = 0;
  for (COptionTreeItem* item = m_root.m_child; item; item = item->m_sibling) y += item->DrawItem(painter, client, 0, y);
}

bool COptionTree::IsItemVisible(const COptionTreeItem* item) const {
  for (const COptionTreeItem* each = m_visibleHead; each; each = each->m_nextVisible)
    if (each == item) return true;
  return false;
}

COptionTreeItem* COptionTree::FindItem(const QPoint& point) const {
  const int y = point.y() + m_origin;
  for (COptionTreeItem* item = m_visibleHead; item; item = item->m_nextVisible)
    if (y >= item->m_location.y() && y <= item->m_location.y() + item->m_height - 1) return item;
  return nullptr;
}

int COptionTree::HitTest(const QPoint& point) const {
  COptionTreeItem* item = FindItem(point);
  if (!item) return kHitNone;
  const int s5 = S(5);
  if (item->IsValueItem()) {
    if (point.x() >= m_column - s5 && point.x() <= m_column + s5) return kHitDivider;
    if (point.x() > m_column + s5) return kHitValue;
  }
  if (item->HitExpand(QPoint(point.x(), point.y() + m_origin))) return kHitExpand;
  return kHitLabel;
}

bool COptionTree::EnumItems(COptionTreeItem* start,
                            const std::function<bool(COptionTree&, COptionTreeItem&, long)>& callback, long value) {
  if (!start) start = &m_root;
  if (start != &m_root && !callback(*this, *start, value)) return false;
  bool all = true;
  std::function<void(COptionTreeItem*)> walk = [&](COptionTreeItem* item) {
    for (COptionTreeItem* child = item->m_child; child; child = child->m_sibling) {
      if (!callback(*this, *child, value)) all = false;
      walk(child);
    }
  };
  walk(start);
  return all;
}

void COptionTree::AfterFocusMove(COptionTreeItem* before, COptionTreeItem* found) {
  if (found) SetFocusedItem(found);
  if (m_focused) {
    SelectItems(nullptr, false);
    m_focused->Select(true);
  }
  if (m_focused != before) SendNotify(kFocusChanged, m_focused);
}

COptionTreeItem* COptionTree::FocusFirst() {
  COptionTreeItem* before = m_focused;
  AfterFocusMove(before, m_visibleHead);
  return m_visibleHead;
}

COptionTreeItem* COptionTree::FocusLast() {
  COptionTreeItem* before = m_focused;
  AfterFocusMove(before, m_visibleTail);
  return m_visibleTail;
}

COptionTreeItem* COptionTree::FocusPrev() {
  COptionTreeItem* before = m_focused;
  COptionTreeItem* found = nullptr;
  if (!m_focused) {
    found = m_visibleTail;
  } else {
    for (COptionTreeItem* item = m_visibleHead; item && item != m_focused; item = item->m_nextVisible)
      if (item->m_nextVisible == m_focused) found = item;
  }
  AfterFocusMove(before, found);
  return found;
}

COptionTreeItem* COptionTree::FocusNext() {
  COptionTreeItem* before = m_focused;
  COptionTreeItem* found = nullptr;
  if (!m_focused) {
    found = m_visibleHead;
  } else {
    for (COptionTreeItem* item = m_focused->m_nextVisible; item; item = item->m_nextVisible)
      if (item->m_kind != OptionItemKind::Plain && !item->m_readOnly) {
        found = item;
        break;
      }
  }
  AfterFocusMove(before, found);
  return found;
}

void COptionTree::FocusCheck() {
  if (!m_focused || IsItemVisible(m_focused)) return;
  m_focused->Select(false);
  m_focused = nullptr;
  SendNotify(kFocusChanged, nullptr);
  if (m_list) m_list->update();
}

void COptionTree::ScrollTo(int origin) {
  if (m_list) m_list->Scroll(origin);
}

void COptionTree::EnsureVisible(COptionTreeItem* item) {
  if (!item || !m_list) return;
  LayoutRows();
  if (!IsItemVisible(item)) {
    for (COptionTreeItem* parent = item->m_parent; parent && parent != &m_root; parent = parent->m_parent)
      parent->Expand(true);
    UpdatedItems();
    LayoutRows();
  }
  if (!IsItemVisible(item)) return;
  const int h = item->m_height;
  const int clientHeight = m_list->ClientRect().height();
  const int y = item->m_location.y();
  if (y < m_origin)
    ScrollTo(y);
  else if (y + h > m_origin + clientHeight)
    ScrollTo(y + h - (clientHeight - h));
}

void COptionTree::ExpandAllItems() {
  Walk(&m_root, [](COptionTreeItem& each) { each.Expand(true); });
  UpdatedItems();
}

void COptionTree::ExpandAllChildren(COptionTreeItem* item) {
  if (!item) return;
  Walk(item, [](COptionTreeItem& each) { each.Expand(true); });
  UpdatedItems();
  LayoutRows();
  ScrollTo(item->m_location.y());
}

// The list.

COptionTreeList::COptionTreeList(COptionTree& tree)
    : QWidget(&tree), m_tree(tree), m_scroll(new QScrollBar(Qt::Vertical, this)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setProperty("qzWantsKeys", true);
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
    if (value != m_tree.m_origin) Scroll(value);
  });
}

QRect COptionTreeList::ClientRect() const {
  const int bar = m_scroll->isVisible() ? m_scroll->width() : 0;
  return {0, 0, std::max(0, width() - bar), height()};
}

void COptionTreeList::UpdateResize() {
  const int total = m_tree.TotalHeight();
  const int page = m_tree.PageHeight();
  if (page > total) m_tree.m_origin = 0;
  const bool needed = total > page;
  if (m_scroll->isVisible() != needed) m_scroll->setVisible(needed);
  m_scroll->setRange(0, std::max(0, total - page));
  m_scroll->setPageStep(page);
  m_scroll->setSingleStep(COptionTree::RowHeight());
  m_scroll->setValue(m_tree.m_origin);
  m_tree.SetColumn(m_tree.m_column);
}

void COptionTreeList::Scroll(int origin) {
  const int total = m_tree.TotalHeight();
  const int page = m_tree.PageHeight();
  m_tree.m_origin = std::clamp(origin, 0, std::max(0, total - page));
  m_scroll->setValue(m_tree.m_origin);
  m_tree.MoveItems();
  update();
}

int COptionTreeList::ScrollBarWidth() { return App().GetHiDpi().ScaleX(10); }

void COptionTreeList::resizeEvent(QResizeEvent*) {
  const int bar = ScrollBarWidth();
  m_scroll->setGeometry(width() - bar, 0, bar, height());
  UpdateResize();
  m_tree.MoveItems();
  update();
}

void COptionTreeList::paintEvent(QPaintEvent*) {
  UpdateResize();
  QPainter painter(this);
  const QRect client = ClientRect();
  const bool enabled = m_tree.isEnabled();
  const int s16 = S(16);
  m_tree.ClearVisible();
  painter.fillRect(client, theme::kSurface);
  painter.fillRect(client.adjusted(2, 2, -2, -2), enabled ? theme::kBackground : theme::kSurface);
  painter.fillRect(QRect(0, 0, s16, client.height()),
                   m_tree.HasOption(kShadedMargin) || !enabled ? theme::kSurface : theme::kBackground);
  painter.save();
  painter.setClipRect(client);
  int y = 0;
  for (COptionTreeItem* item = m_tree.m_root.m_child; item; item = item->m_sibling)
    y += item->DrawItem(painter, client, 0, y);
  painter.restore();
  painter.setPen(theme::kBorder);
  painter.drawLine(s16, 0, s16, client.height());
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  if (m_dragging) {
    QBrush band(theme::kText, Qt::Dense4Pattern);
    painter.fillRect(QRect(m_dragX - S(5) / 2, 0, 4, client.height()), band);
  }
  if (m_tree.m_autoSizePending && m_tree.AutoSizeColumn()) {
    m_tree.m_autoSizePending = false;
    update();
  }
}

void COptionTreeList::Toggle(COptionTreeItem* item, bool expand) {
  if (m_tree.SendNotify(kItemExpanding, item) != 0) return;
  item->Expand(expand);
  m_tree.LayoutRows();
  UpdateResize();
  update();
  m_tree.FocusCheck();
}

void COptionTreeList::mousePressEvent(QMouseEvent* event) {
  if (!m_tree.isEnabled()) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint point = event->position().toPoint();
  m_tree.LayoutRows();
  const int hit = m_tree.HitTest(point);
  COptionTreeItem* item = m_tree.FindItem(point);
  switch (hit) {
    case kHitLabel:
    case kHitExpand:
      if (item && item->GetChild()) {
        Toggle(item, !item->IsExpanded());
        m_tree.AutoSizeColumn();
      }
      break;
    case kHitDivider:
      if (m_tree.SendNotify(kDividerDrag, nullptr) == 0) {
        m_dragging = true;
        m_dragX = m_tree.m_column;
        grabMouse();
      }
      break;
    case kHitValue:
    case kHitNone:
      if (item) {
        m_tree.SelectItems(nullptr, false);
        item->Select(true);
        m_tree.SendNotify(kItemClicked, item);
        if (item != m_tree.m_focused) m_tree.SendNotify(kFocusChanged, item);
        m_tree.m_focused = item;
        if (m_tree.m_info) m_tree.m_info->update();
        if (item->IsValueItem() && m_tree.SendNotify(kItemActivating, item) == 0 && !item->IsReadOnly())
          item->Activate();
      } else {
        m_tree.SelectItems(nullptr, false);
        m_tree.m_focused = nullptr;
        m_tree.SendNotify(kFocusChanged, nullptr);
        if (m_tree.m_info) m_tree.m_info->update();
      }
      break;
    default:
      break;
  }
  update();
}

void COptionTreeList::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  m_dragX = event->position().toPoint().x();
  update();
}

void COptionTreeList::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  m_dragging = false;
  releaseMouse();
  const int x = std::clamp(event->position().toPoint().x(), S(16) + S(25), ClientRect().right() - S(25));
  m_tree.SetColumn(x);
  m_tree.MoveItems();
  update();
}

void COptionTreeList::wheelEvent(QWheelEvent* event) {
  Scroll(m_tree.m_origin - event->angleDelta().y() / 120 * COptionTree::RowHeight());
}

bool COptionTreeList::event(QEvent* event) {
  // Tab and Shift+Tab move between rows, not out of the tree.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void COptionTreeList::keyPressEvent(QKeyEvent* event) {
  if (!m_tree.isEnabled()) return;
  m_tree.LayoutRows();
  COptionTreeItem* focused = m_tree.m_focused;
  const auto activatable = [](COptionTreeItem* item) { return item && !item->IsRootLevel() && !item->IsReadOnly(); };
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (focused && !focused->IsRootLevel()) {
        if (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier))
          m_tree.FocusPrev();
        else
          m_tree.FocusNext();
      }
      if (activatable(m_tree.m_focused)) m_tree.m_focused->Activate();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (activatable(focused)) focused->Activate();
      break;
    case Qt::Key_Home:
      m_tree.FocusFirst();
      break;
    case Qt::Key_End:
      m_tree.FocusLast();
      break;
    case Qt::Key_Left:
      if (focused && focused->GetChild() && focused->IsExpanded() && m_tree.SendNotify(kItemExpanding, focused) == 0) {
        focused->Expand(false);
        m_tree.LayoutRows();
        UpdateResize();
        m_tree.FocusCheck();
        break;
      }
      [[fallthrough]];
    case Qt::Key_Up: {
      const bool wasActive = focused && focused->IsActivated();
      if (m_tree.FocusPrev() && wasActive && activatable(m_tree.m_focused)) m_tree.m_focused->Activate();
      break;
    }
    case Qt::Key_Right:
      if (focused && focused->GetChild() && !focused->IsExpanded() && m_tree.SendNotify(kItemExpanding, focused) == 0) {
        focused->Expand(true);
        m_tree.LayoutRows();
        UpdateResize();
        break;
      }
      [[fallthrough]];
    case Qt::Key_Down: {
      const bool wasActive = focused && focused->IsActivated();
      if (m_tree.FocusNext() && wasActive && activatable(m_tree.m_focused)) m_tree.m_focused->Activate();
      break;
    }
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  update();
}

// The description pane.

COptionTreeInfo::COptionTreeInfo(COptionTree& tree) : QWidget(&tree), m_tree(tree) {}

QString COptionTreeInfo::Title() const {
  if (COptionTreeItem* item = m_tree.GetFocusedItem()) return item->GetLabelText();
  return m_tree.HasOption(kNoSelectionText) ? CLoadStr(text::NoItemSelected) : QString();
}

QString COptionTreeInfo::Description() const {
  if (COptionTreeItem* item = m_tree.GetFocusedItem()) return item->GetInfoText();
  return m_tree.HasOption(kNoSelectionText) ? CLoadStr(text::SelectAnItem) : QString();
}

void COptionTreeInfo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), theme::kSurface);
  painter.setPen(theme::kBorder);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect inner = rect().adjusted(4, 4, -4, -4);
  painter.setPen(m_tree.isEnabled() ? theme::kText : theme::kTextDisabled);
  painter.setFont(BoldFont());
  const int titleHeight = QFontMetrics(BoldFont()).height();
  painter.drawText(QRect(inner.left(), inner.top(), inner.width(), titleHeight), Qt::AlignLeft | Qt::TextSingleLine,
                   Title());
  painter.setFont(NormalFont());
  painter.drawText(inner.adjusted(0, titleHeight, 0, 0), Qt::AlignLeft | Qt::TextWordWrap, Description());
}
