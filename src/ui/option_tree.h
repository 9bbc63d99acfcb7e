#pragma once

/// The property list of every settings screen: rows with a label on the left and a value on the right,
/// grouped under category rows that open and close. A screen inserts categories and value items (the kinds
/// in option_tree_items.h), listens to the tree's notifications and reads the values back from the items
/// when the user confirms. Rows are drawn by one walk that also builds the list of visible rows; only the
/// rows on screen are painted and measured, so a tree of 5 000 rows opens as fast as one of 100.
///
///   m_tree = new COptionTree(Body());
///   m_tree->Create(kShadedMargin | kShadedCategories, 2578);
///   m_tree->SetNotify(true, this);
///   auto* units = m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(text::Units));
///   auto* distance = new COptionTreeItemComboBox;
///   m_tree->InsertItem(distance, units, CLoadStr(text::DistanceUnit));
///   distance->CreateComboItem();

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class COptionTree;
class COptionTreeList;
class COptionTreeInfo;
class QFontMetrics;
class QPainter;
class QScrollBar;

/// Tree options.
enum OptionTreeOption : int {
  kShowDescription = 0x01,
  kNotify = 0x02,
  kNoSelectionText = 0x04,
  kShadedMargin = 0x08,
  kShadedCategories = 0x10,
  kHighlightSelected = 0x20,
};

/// Notification codes; the three marked veto are cancelled by a non-zero answer.
enum OptionTreeNotice : int {
  kItemInserted = -1101,
  kItemDeleted = -1102,
  kItemChanged = -1105,
  kFocusChanged = -1107,
  kItemExpanding = -1108,   ///< veto
  kDividerDrag = -1109,     ///< veto
  kItemActivating = -1110,  ///< veto
  kItemClicked = -1111,
};

/// What a point of the list holds.
enum OptionTreeHit : int { kHitLabel = 2024, kHitDivider = 2025, kHitExpand = 2026, kHitValue = 2027, kHitNone = 2028 };

/// The kinds of row.
enum class OptionItemKind : int { Plain = 0, Static = 1, CheckBox = 2, ComboBox = 4, Edit = 6 };

class COptionTreeItem;

/// The window that receives a tree's notifications.
class IOptionTreeTarget {
 public:
  virtual ~IOptionTreeTarget() = default;
  /// The answer goes back to the tree: for the veto codes, non-zero cancels the action.
  virtual long OnOptionTreeNotify(int code, COptionTreeItem* item) = 0;
};

/// One row. Categories are the rows at the top level; they have no value column unless asked for one.
class COptionTreeItem {
 public:
  COptionTreeItem();
  virtual ~COptionTreeItem();
  COptionTreeItem(const COptionTreeItem&) = delete;
  COptionTreeItem& operator=(const COptionTreeItem&) = delete;

  /// Draws the value while the item's control is not shown.
  virtual void DrawValue(QPainter& painter, const QRect& valueRect) { (void)painter, (void)valueRect; }
  /// How wide the value that DrawValue draws is, in `metrics`; the column leaves the values this room.
  [[nodiscard]] virtual int ValueWidth(const QFontMetrics& metrics) const {
    (void)metrics;
    return 0;
  }
  virtual void ShowEditor() {}
  virtual void PlaceEditor() {}
  virtual void RefreshEditor() {}
  virtual void CommitEditor() {}
  virtual void DestroyEditor() {}
  virtual void OnDeselect() {}
  virtual void OnSelect() {}
  virtual void OnExpand(bool expanded) { (void)expanded; }

  void SetLabelText(const QString& label) { m_label = label; }
  [[nodiscard]] const QString& GetLabelText() const { return m_label; }
  void SetInfoText(const QString& info) { m_info = info; }
  [[nodiscard]] const QString& GetInfoText() const { return m_info; }
  void SetCtrlID(int id) { m_id = id; }
  [[nodiscard]] int GetCtrlID() const { return m_id; }
  [[nodiscard]] COptionTreeItem* GetParentItem() const { return m_parent; }
  [[nodiscard]] COptionTreeItem* GetSibling() const { return m_sibling; }
  [[nodiscard]] COptionTreeItem* GetChild() const { return m_child; }
  [[nodiscard]] COptionTreeItem* GetNextVisible() const { return m_nextVisible; }
  [[nodiscard]] COptionTree* GetTree() const { return m_tree; }
  [[nodiscard]] QPoint GetLocation() const { return m_location; }
  [[nodiscard]] QRect GetValueRect() const { return m_valueRect; }
  void SetItemHeight(int height) { m_height = height; }
  [[nodiscard]] int GetItemHeight() const { return m_height; }
  /// The row and, when it is expanded, every child that is not hidden.
  [[nodiscard]] int GetTotalHeight() const;
  void Select(bool selected = true);
  [[nodiscard]] bool IsSelected() const { return m_selected; }
  void Expand(bool expanded = true);
  [[nodiscard]] bool IsExpanded() const { return m_expanded; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  [[nodiscard]] bool IsReadOnly() const { return m_readOnly; }
  [[nodiscard]] bool IsActivated() const { return m_activated; }
  [[nodiscard]] OptionItemKind GetItemType() const { return m_kind; }
  [[nodiscard]] bool IsRootLevel() const;
  /// True when the item's value column is used: not a category, or a category with a value.
  [[nodiscard]] bool IsValueItem() const { return !IsRootLevel() || m_categoryWithValue; }
  [[nodiscard]] bool HitExpand(const QPoint& content) const;
  void Activate();
  void CommitChanges();
  [[nodiscard]] bool IsCommitted() const { return m_committed; }

  void SetHidden(bool hidden) { m_hidden = hidden; }
  [[nodiscard]] bool IsHidden() const { return m_hidden; }
  void SetChildrenSuppressed(bool suppressed) { m_childrenSuppressed = suppressed; }
  void SetLabelOnTop(bool onTop) { m_labelOnTop = onTop; }
  void SetBoldLabel(bool bold) { m_boldLabel = bold; }
  void SetCategoryWithValue(bool withValue) { m_categoryWithValue = withValue; }
  [[nodiscard]] QColor ValueTextColor() const;
  [[nodiscard]] QSize LabelSize() const { return m_labelSize; }
  [[nodiscard]] QRect LabelTextRect() const { return m_labelTextRect; }

  /// Draws the row at content y and its open children; returns the height drawn. Rows outside the list's
  /// client area are only placed, not painted.
  int DrawItem(QPainter& painter, const QRect& client, int x, int y);

 protected:
  void SetItemType(OptionItemKind kind) { m_kind = kind; }
  /// The list window that is the parent of the item's control, or null outside a tree.
  [[nodiscard]] QWidget* ListWindow() const;
  /// Lets the next `CommitChanges` report again: every end of an edit counts as a change.
  void ResetCommitted() { m_committed = false; }
  bool m_hasFocus = false;

 private:
  friend class COptionTree;
  friend class COptionTreeList;
  QString m_label, m_info;
  int m_id = 0;
  COptionTreeItem* m_parent = nullptr;
  COptionTreeItem* m_sibling = nullptr;
  COptionTreeItem* m_child = nullptr;
  COptionTreeItem* m_lastChild = nullptr;  ///< where the next child is appended
  COptionTreeItem* m_nextVisible = nullptr;
  QRect m_expandBox;
  COptionTree* m_tree = nullptr;
  QPoint m_location;
  QRect m_valueRect;
  bool m_committed = false;
  int m_height;
  QRect m_labelTextRect;
  bool m_selected = false, m_expanded = false, m_activated = false, m_readOnly = false;
  OptionItemKind m_kind = OptionItemKind::Plain;
  bool m_labelOnTop = false;
  QColor m_valueBack, m_valueText, m_categoryBack, m_labelText, m_labelBack;
  bool m_boldLabel = false;
  bool m_categoryWithValue = false;
  bool m_hidden = false;
  bool m_childrenSuppressed = false;
  QSize m_labelSize;
};

class COptionTree : public QWidget {
  Q_OBJECT
 public:
  explicit COptionTree(QWidget* parent = nullptr);
  ~COptionTree() override;

  /// Makes the tree's list and description pane with the tree options and the control id (2578 on every
  /// screen). False when they could not be made.
  bool Create(int options, int controlId);
  void SetNotify(bool notify, IOptionTreeTarget* target);
  [[nodiscard]] int Options() const { return m_options; }
  [[nodiscard]] bool HasOption(int option) const { return (m_options & option) != 0; }

  /// Appends `item` as the last child of `parent` (a new category for null) with `label`; the tree owns
  /// it from then on. Null inserts nothing and returns null.
  COptionTreeItem* InsertItem(COptionTreeItem* item, COptionTreeItem* parent, const QString& label);
  template <typename Kind>
  Kind* Insert(Kind* item, COptionTreeItem* parent, const QString& label) {
    InsertItem(item, parent, label);
    return item;
  }
  /// Deletes `item` with its rows below; null deletes all.
  void DeleteItem(COptionTreeItem* item);
  void DeleteAllItems();
  [[nodiscard]] COptionTreeItem* GetRootItem() { return &m_root; }
  [[nodiscard]] COptionTreeItem* GetFocusedItem() const { return m_focused; }
  void SetFocusedItem(COptionTreeItem* item);
  void EnsureVisible(COptionTreeItem* item);
  void ExpandAllItems();
  void ExpandAllChildren(COptionTreeItem* item);
  void SelectItems(COptionTreeItem* item, bool select);
  void RefreshItems(COptionTreeItem* item);
  void MoveItems();
  void UpdatedItems();
  /// Asks for the column to be fitted again after the rows changed; the fit runs later on this thread.
  void NotifyUpdate();
  long SendNotify(int code, COptionTreeItem* item);

  [[nodiscard]] int GetColumn() const { return m_column; }
  void SetColumn(int x);
  bool AutoSizeColumn();
  [[nodiscard]] int GetOrigin() const { return m_origin; }
  void SetOrigin(int y) { m_origin = y; }
  /// The total height of the rows, and the list's visible height plus one (the scroll page).
  [[nodiscard]] int TotalHeight() const;
  [[nodiscard]] int PageHeight() const;

  /// Points in the list's coordinates.
  [[nodiscard]] int HitTest(const QPoint& point) const;
  [[nodiscard]] COptionTreeItem* FindItem(const QPoint& point) const;
  bool EnumItems(COptionTreeItem* start, const std::function<bool(COptionTree&, COptionTreeItem&, long)>& callback,
                 long value);
  [[nodiscard]] bool IsItemVisible(const COptionTreeItem* item) const;
  COptionTreeItem* FocusFirst();
  COptionTreeItem* FocusLast();
  COptionTreeItem* FocusPrev();
  COptionTreeItem* FocusNext();

  [[nodiscard]] COptionTreeList* List() const { return m_list; }
  [[nodiscard]] COptionTreeInfo* Info() const { return m_info; }
  [[nodiscard]] int ControlId() const { return m_controlId; }
  [[nodiscard]] COptionTreeItem* VisibleHead() const { return m_visibleHead; }
  /// Lays the rows out and builds the list of visible rows without painting, as a paint would.
  void LayoutRows();

  // Row geometry in screen pixels.
  [[nodiscard]] static int RowHeight();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class COptionTreeItem;
  friend class COptionTreeList;
  void LayoutChildren();
  void DeleteRecursive(COptionTreeItem* item);
  void FocusCheck();
  void ScrollTo(int origin);
  void Walk(COptionTreeItem* item, const std::function<void(COptionTreeItem&)>& action);
  void AfterFocusMove(COptionTreeItem* before, COptionTreeItem* found);
  void AppendVisible(COptionTreeItem* item);
  void ClearVisible();

  int m_options = 0;
  COptionTreeInfo* m_info = nullptr;
  COptionTreeItem m_root;
  COptionTreeItem* m_visibleHead = nullptr;
  COptionTreeItem* m_visibleTail = nullptr;
  COptionTreeItem* m_focused = nullptr;
  int m_column;
  int m_origin = 0;
  COptionTreeList* m_list = nullptr;
  int m_nextId = 0;
  IOptionTreeTarget* m_target = nullptr;
  int m_controlId = 0;
  bool m_autoSizePending = true;
  bool m_created = false;
};

/// The list window of a tree: paints the rows, takes taps, keys and the scroll bar, and holds the items'
/// controls.
class COptionTreeList : public QWidget {
  Q_OBJECT
 public:
  explicit COptionTreeList(COptionTree& tree);
  [[nodiscard]] QScrollBar* ScrollBar() const { return m_scroll; }
  /// The width of the scroll bar at the right edge, shown while the rows are higher than the list.
  [[nodiscard]] static int ScrollBarWidth();
  /// The rows' area, without the scroll bar.
  [[nodiscard]] QRect ClientRect() const;
  /// Recomputes the scroll range from the rows' heights.
  void UpdateResize();
  void Scroll(int origin);
  [[nodiscard]] bool IsDragging() const { return m_dragging; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Toggle(COptionTreeItem* item, bool expand);
  COptionTree& m_tree;
  QScrollBar* m_scroll;
  bool m_dragging = false;
  int m_dragX = -1;
};

/// The description pane under the list: the focused row's label and its description.
class COptionTreeInfo : public QWidget {
  Q_OBJECT
 public:
  explicit COptionTreeInfo(COptionTree& tree);
  [[nodiscard]] QString Title() const;
  [[nodiscard]] QString Description() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  COptionTree& m_tree;
};

/// A label shortened to `width` pixels: whole when it fits, else cut and ended with "...", keeping at least
/// its first character.
[[nodiscard]] QString ShortenLabel(const QString& label, const QFontMetrics& metrics, int width);
