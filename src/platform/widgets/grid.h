#pragma once

/// The program's grid: a fixed header row and rows of cells, over an item model. Row 0 is the header and
/// the rows of data count from 1, as the screens have always counted them. The leading columns may be
/// fixed (`SetFixedColumnCount`): they stay in place while the others scroll sideways, are drawn as header
/// cells, scroll up and down with their rows and are neither selected nor edited as data. A grid keeps its own cells
/// (text, item data, icon, colours, a check mark, a choice of entries, read-only) for the lists that a
/// screen fills; a long list (points, raw records) is shown through `SetVirtualRows`, which asks for each
/// visible cell when it is painted, so that opening a grid of 100 000 rows costs no more than one of 100.
///
/// Taps, checks, edits and choices are reported for the user's actions only; the program's own changes
/// report nothing. A handler of an edit may refuse the text typed (`RefuseEdit`): the cell then stays open
/// with that text until it is mended or given up, and nothing else is edited meanwhile.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CGridCtrl;

/// The kinds of cell.
enum class CellKind { Text, Check, Choice };

/// One cell of a grid that keeps its own cells.
struct GridCell {
  QString text;
  std::intptr_t data = 0;  ///< item data: an index or a pointer, never cut to 32 bits
  int icon = 0;            ///< icon id, 0 for none
  QPixmap picture;         ///< drawn instead of an icon when set
  bool iconOnly = false;   ///< the icon drawn alone; the text is the cell's accessible name and tip
  QColor foreground, background;
  CellKind kind = CellKind::Text;
  bool checked = false;
  bool readOnly = true;
  QStringList choices;  ///< the entries of a Choice cell
};

/// The item model under a grid: the grid's own cells, or a provider of virtual rows.
class CGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Provider = std::function<QString(int row, int column)>;
  /// The icon id of a virtual cell, 0 for none.
  using IconProvider = std::function<int(int row, int column)>;
  /// The background of a virtual cell; an invalid colour for the grid's own.
  using BackgroundProvider = std::function<QColor(int row, int column)>;

  explicit CGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  friend class CGridCtrl;
  [[nodiscard]] GridCell* Cell(int row, int column);
  [[nodiscard]] const GridCell* Cell(int row, int column) const;

  std::vector<QString> m_header;
  std::vector<std::intptr_t> m_rowData;
  std::vector<std::vector<GridCell>> m_rows;
  int m_virtualRows = -1;  ///< -1: the grid's own cells
  Provider m_provider;
  IconProvider m_iconProvider;
  BackgroundProvider m_backgroundProvider;
  CGridCtrl* m_grid = nullptr;
  bool m_userEdit = false;
};

class CGridCtrl : public QTableView {
  Q_OBJECT
 public:
  explicit CGridCtrl(QWidget* parent = nullptr);

  /// Columns, with their header captions (row 0).
  void SetColumns(const QStringList& captions);
  [[nodiscard]] int GetColumnCount() const;
  /// The leading `count` columns (0 for none, the default) stay in view while the others scroll sideways.
  /// A tap on a fixed cell selects nothing and reports nothing; a tap on its header caption is reported as
  /// `HeaderTapped`. Fixed columns keep their widths through `SetColumns`.
  void SetFixedColumnCount(int count);
  [[nodiscard]] int GetFixedColumnCount() const { return m_fixedColumns; }
  /// The width of a column in pixels, a fixed column included (the view's own `setColumnWidth` reaches
  /// only the scrolling columns).
  void SetColumnWidth(int column, int pixels);
  [[nodiscard]] int GetColumnWidth(int column) const;
  /// The rows of data, header excluded.
  [[nodiscard]] int GetRowCount() const;
  /// Inserts a row of data before `row` (1 for the first); -1 appends. Returns the new row's number.
  int InsertRow(const QStringList& texts, int row = -1);
  void DeleteRow(int row);
  void DeleteAllRows();

  void SetItemText(int row, int column, const QString& text);
  [[nodiscard]] QString GetItemText(int row, int column) const;
  /// Item data of a row (column -1) or of one cell.
  void SetItemData(int row, int column, std::intptr_t data);
  [[nodiscard]] std::intptr_t GetItemData(int row, int column) const;
  void SetItemIcon(int row, int column, int iconId);
  /// Icon `iconId` drawn alone in the cell: its text is not shown but stays the cell's accessible name and tip.
  void SetItemIconOnly(int row, int column, int iconId);
  /// A picture of the screen's own in place of an icon (a null pixmap clears it).
  void SetItemPicture(int row, int column, const QPixmap& picture);
  void SetItemColors(int row, int column, const QColor& foreground, const QColor& background);
  /// A check cell; its caption is the cell's text.
  void SetCheckCell(int row, int column, bool checked);
  [[nodiscard]] bool GetCheck(int row, int column) const;
  /// A cell whose value the user chooses from `choices`; its text is the chosen entry.
  void SetChoiceCell(int row, int column, const QStringList& choices);
  /// A text cell that the user may edit (cells are read-only unless made editable).
  void SetEditable(int row, int column, bool editable);

  /// A long list: `rows` rows whose texts `provider` gives (row from 1, column from 0) when they show.
  void SetVirtualRows(int rows, CGridModel::Provider provider);
  /// The icons of the virtual rows' cells; set after `SetVirtualRows`, which forgets them.
  void SetVirtualIcons(CGridModel::IconProvider provider);
  /// The backgrounds of the virtual rows' cells; set after `SetVirtualRows`, which forgets them.
  void SetVirtualBackgrounds(CGridModel::BackgroundProvider provider);

  /// Whole-row selection (list mode), the usual form; false selects single cells.
  void SetListMode(bool on);
  /// Selects `row` (0 or below clears the selection) without reporting it.
  void SetSelectedRow(int row);
  [[nodiscard]] int GetSelectedRow() const;
  /// Sorts the grid's own rows by a column; numbers are compared as numbers.
  void SortByColumn(int column, bool ascending);
  /// Gives the columns widths to fit the header and the first rows (at most 200 are measured). With columns
  /// kept in view, a grid whose first of them are together wider than it takes the small type and narrower
  /// margins, and its usual type again once they fit.
  void AutoSizeColumns();
  /// The first `count` columns are to be read without scrolling sideways where they can; the columns are
  /// sized again when the grid's width changes. 0, the start, keeps none.
  void SetColumnsKeptInView(int count) { m_keptInView = count; }

  [[nodiscard]] CGridModel& Model() { return m_model; }

  /// Called by a `CellEdited` handler that cannot take the text (after telling the user why): the cell keeps
  /// the value it had and stays open with the text as typed, selected, and the focus comes back to it when the
  /// user leaves it. Leaving it again does not read it again while it shows that text; a text mended there is
  /// read as any edit, and Escape gives the typing up. Outside a `CellEdited` handler it does nothing.
  void RefuseEdit();
  /// Whether a cell of the grid is open on a text that its handler refused.
  [[nodiscard]] bool IsEditRefused() const { return m_refusal && m_refusal->editor; }
  /// The focus in the cell that refuses its text, the text selected for typing over.
  void FocusRefusedCell();
  /// The next hand-over of the refused cell's text reads it again, though it is the text refused: a tap or
  /// key that the cell holds is told why (`CommitTypedFields`).
  void ReadRefusedTextAgain(bool again = true) { m_readAgain = again; }
  /// The control whose press took the focus from the cell as the cell refused its text, and had it told
  /// why; the record is cleared, so that each tap is told once.
  [[nodiscard]] QWidget* TakeRefusingTap();

 signals:
  /// The user tapped a cell (row from 1, column from 0).
  void CellTapped(int row, int column);
  /// The user moved the selection to `row`.
  void RowChosen(int row);
  /// The user ticked or cleared a check cell.
  void CheckChanged(int row, int column, bool checked);
  /// The user edited a text cell or chose an entry of a choice cell.
  void CellEdited(int row, int column, const QString& text);
  /// The user tapped the header caption of a column, fixed or not (column from 0).
  void HeaderTapped(int column);

 protected:
  void updateGeometries() override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

 private:
  friend class CGridModel;
  /// A cell open on the text its handler refused.
  struct Refusal {
    QPersistentModelIndex cell;
    QString text;
    QPointer<QWidget> editor;
    QPointer<QWidget> tap;  ///< the control tapped as the cell refused, until that tap ends
  };
  /// Closes the cell that refuses its text, the value in force kept.
  void DropRefusal();
  friend class CGridFixedColumns;
  friend class CGridFixedCorner;
  [[nodiscard]] QModelIndex IndexOf(int row, int column) const { return m_model.index(row - 1, column); }
  void Changed(int row, int column);
  /// Hides the fixed columns from the scrolling part (the view shows them in its row header) after the
  /// model was reset or its columns changed.
  void ApplyFixedColumns();
  /// The width that shows a header cell of `text` and `icon`, as the fixed cells are drawn.
  [[nodiscard]] int HeaderCellWidth(const QString& text, const QVariant& icon) const;
  /// The widths of the columns in the view's present font, `padding` beside each cell's text.
  void MeasureColumns(int padding);
  CGridModel m_model;
  int m_keptInView = 0;
  bool m_smallType = false;  ///< Taken for the columns kept in view; `m_usualFont` is the font before.
  QFont m_usualFont;
  bool m_programSelection = false;
  int m_fixedColumns = 0;
  std::vector<int> m_fixedWidths;  ///< pixels, one per fixed column
  QWidget* m_fixedCorner = nullptr;
  std::optional<Refusal> m_refusal;
  QWidget* m_committing = nullptr;     ///< the editor whose text is being handed to its cell
  bool m_inEdit = false;               ///< a `CellEdited` handler is running
  bool m_refusing = false;             ///< that handler refused the text
  bool m_readAgain = false;            ///< the next hand-over reads a refused text again
  QWidget* m_committingTap = nullptr;  ///< the control whose press took the focus from the editor committing
};
