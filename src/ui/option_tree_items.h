#pragma once

/// The value rows of the option tree: a static text, a check box, a drop-down list and an edit field. Each
/// row with a control keeps the control hidden over its value column and shows it only while the row is
/// activated; the rest of the time the row draws its value itself. A row commits when its edit ends, which
/// tells the tree's target that the value changed (`kItemChanged`). The screens read the values straight
/// from the rows when the user confirms.

#include "ui/option_tree.h"

#include <cstdint>
#include <optional>

class CComboEx;
class CEditEx;
class QPlainTextEdit;

class COptionTreeItemStatic : public COptionTreeItem {
 public:
  COptionTreeItemStatic();
  bool CreateStaticItem(int options);
  void SetStaticText(const QString& text) { m_text = text; }
  [[nodiscard]] const QString& GetStaticText() const { return m_text; }
  void DrawValue(QPainter& painter, const QRect& valueRect) override;
  [[nodiscard]] int ValueWidth(const QFontMetrics& metrics) const override;

 private:
  QString m_text;
  int m_options = 0;
};

/// Check box options.
enum CheckBoxOption : int { kShowCheck = 0x400, kShowCheckText = 0x40000 };

class COptionTreeItemCheckBox : public COptionTreeItem {
 public:
  COptionTreeItemCheckBox();
  /// False outside a tree, or when the button exists already.
  bool CreateCheckBoxItem(bool checked, int options);
  void SetCheck(bool checked);
  [[nodiscard]] bool GetCheck() const { return m_checked; }
  /// The button, while the row is being edited.
  [[nodiscard]] QWidget* Button() const { return m_button; }
  /// A tap on the button at `point` (button coordinates), as the user gives it.
  void TapButton(const QPoint& point);

  void DrawValue(QPainter& painter, const QRect& valueRect) override;
  [[nodiscard]] int ValueWidth(const QFontMetrics& metrics) const override;
  void ShowEditor() override;
  void PlaceEditor() override;
  void RefreshEditor() override;
  void CommitEditor() override;
  void DestroyEditor() override;
  void OnDeselect() override { CommitChanges(); }
  void OnSelect() override { CommitChanges(); }

 private:
  friend class CheckButton;
  void Place();
  [[nodiscard]] QRect HitRect() const;
  QWidget* m_button = nullptr;
  bool m_checked = false;
  int m_options = 0;
};

class COptionTreeItemComboBox : public COptionTreeItem {
 public:
  COptionTreeItemComboBox();
  /// Makes the drop-down list (again: an earlier one is replaced). False outside a tree.
  bool CreateComboItem(int addStyle = 0);
  /// The list itself: entries with their values are added and read as in `CComboEx`.
  [[nodiscard]] CComboEx* Combo() const { return m_combo; }
  void AddItem(const QString& text, std::intptr_t value);
  void SelectByData(std::intptr_t value, bool exact);
  [[nodiscard]] std::intptr_t GetSelectedData() const;

  void DrawValue(QPainter& painter, const QRect& valueRect) override;
  [[nodiscard]] int ValueWidth(const QFontMetrics& metrics) const override;
  void ShowEditor() override;
  void PlaceEditor() override;
  void RefreshEditor() override;
  void CommitEditor() override;
  void DestroyEditor() override;
  void OnDeselect() override;

 private:
  void Place(bool withList);
  CComboEx* m_combo = nullptr;
  int m_dropHeight;
};

/// Edit options.
enum EditOption : int { kDigitsOnly = 0x200, kPassword = 0x400, kMultiLine = 0x40000 };

class COptionTreeItemEdit : public COptionTreeItem {
 public:
  COptionTreeItemEdit();
  /// Makes the edit (again: an earlier one is replaced). False outside a tree.
  bool CreateEditItem(int options, int addStyle = 0);
  void SetEditDouble(double value, int decimals);
  void SetEditInt(int value);
  void SetEditLong(long value);
  /// The number in the edit, read whole and finite; nothing for "nan", "inf", "2,5" or "12m".
  [[nodiscard]] std::optional<double> GetEditDouble() const;
  /// The whole number in the edit; nothing for "1.5", "1e1" or a number beyond an int.
  [[nodiscard]] std::optional<int> GetEditInt() const;
  [[nodiscard]] QString GetEditText() const;
  void SetEditText(const QString& text);
  /// The edit's window: a `CEditEx`, or a plain text edit for the multi-line option; null before it exists.
  [[nodiscard]] QWidget* Editor() const;
  [[nodiscard]] int EditOptions() const { return m_options; }

  void DrawValue(QPainter& painter, const QRect& valueRect) override;
  [[nodiscard]] int ValueWidth(const QFontMetrics& metrics) const override;
  void ShowEditor() override;
  void PlaceEditor() override;
  void RefreshEditor() override;
  void CommitEditor() override;
  void DestroyEditor() override;
  void OnDeselect() override;

 private:
  friend class EditWatcher;
  void Place();
  CEditEx* m_edit = nullptr;
  QPlainTextEdit* m_multi = nullptr;
  int m_options = 0;
};
