#pragma once

/// The program's combo box: each entry carries a value that stands for a setting (a unit code, a mode, a
/// baud rate, an index). Values are pointer-sized, so that an entry may also carry an index into the
/// caller's list, never a pointer cut short. Selecting by value is exact or nearest; the program's own
/// selections report nothing, except that a list of one entry announces its entry once, as if the user had
/// chosen it, so that the dialog fills what depends on it. An editable box types through `CEditEx`.

#include <QComboBox>

#include <cstdint>

class CEditEx;

class CComboEx : public QComboBox {
  Q_OBJECT
 public:
  explicit CComboEx(QWidget* parent = nullptr);

  void AddItem(const QString& text, std::intptr_t value);
  /// Exact: the first entry with `value`, else the selection stays. Nearest: the entry closest to `value`,
  /// the earlier one on a tie; an empty list clears the selection.
  void SelectByData(std::intptr_t value, bool exact);
  void SelectDataOrFirst(std::intptr_t value);
  [[nodiscard]] bool HasData(std::intptr_t value) const;
  /// The value of the selected entry, -1 when none is selected.
  [[nodiscard]] std::intptr_t GetSelectedData() const;
  /// The entry scrolled to the top of the list when it opens; -1 for none.
  void SetTopIndex(int index) { m_nTopIndex = index; }
  /// Places the box; its height is always the box's own, whatever the layout gives, so that the list opens
  /// below it.
  void SetPosition(int x, int y, int width, int height);
  /// The same for a rectangle; a null rectangle does nothing.
  void MoveTo(const QRect& rect);
  [[nodiscard]] int DropHeight() const;
  /// Makes the box editable, typing through the program's entry field.
  void SetEditable(bool editable);
  [[nodiscard]] CEditEx* InnerEdit() const { return m_editInner; }

  void showPopup() override;

 signals:
  /// The user chose an entry, or a list of one entry announced it.
  void SelectionChanged(int index);

 private:
  CEditEx* m_editInner = nullptr;
  bool m_bAnnounced = false;
  int m_nTopIndex = -1;
};
