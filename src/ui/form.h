#pragma once

/// A screen's rows, as a short list: each row is a label, its field and, for a value, its unit. On a narrow
/// window a row puts its label above its field, save a read-out number, which stays beside it. The labels are the
/// fields' names for the test driver and the keypad.
///
///   auto* form = AddForm();
///   m_northing = form->AddDistance(text::Northing);
///   m_description = form->AddText(text::Description, kMaxDescriptionLength);

#include "platform/base/text.h"

#include <QWidget>

#include <vector>

class CEditEx;
class CStaticEx;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QResizeEvent;

class CForm : public QWidget {
  Q_OBJECT
 public:
  explicit CForm(QWidget* parent = nullptr);

  /// A text field; `maxLength` 0 takes any length.
  CEditEx* AddText(const Text& label, int maxLength = 0);
  CEditEx* AddText(const QString& label, int maxLength = 0);
  /// A point name field, with the point recalls.
  CEditEx* AddPointName(const Text& label);
  /// A distance in the project's unit, with its unit beside it. The screen reads it with the unit model.
  CEditEx* AddDistance(const Text& label);
  /// An angle or direction in the angle unit, with its unit beside it.
  CEditEx* AddAngle(const Text& label);
  /// A whole number; digits only.
  CEditEx* AddInteger(const Text& label, int maxLength = 0);
  QCheckBox* AddCheck(const Text& label);
  QComboBox* AddChoice(const Text& label, const QStringList& entries = {});
  /// A read-only value in the large digits of live readings, with its unit.
  CStaticEx* AddValue(const Text& label, const QString& unit = {});
  /// A line of explanation across the form.
  QLabel* AddNote(const QString& note);
  /// Any other control with a label; the form takes it.
  QWidget* AddRow(const QString& label, QWidget* field, const QString& unit = {});

  [[nodiscard]] QFormLayout* Layout() const { return m_layout; }
  /// The label of the row that holds `field`, or null.
  [[nodiscard]] QLabel* LabelFor(QWidget* field) const;
  /// Shows or hides the row that holds `field`, its label and its unit with it.
  void SetRowVisible(QWidget* field, bool visible);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CEditEx* AddEdit(const QString& label, int mode, const QString& unit);
  /// The form's row that holds `field`, or -1.
  [[nodiscard]] int RowOf(QWidget* field) const;
  /// Gives every unit, and the room beside each entry field without one, the width of the widest unit.
  void KeepUnitRoom();
  /// Puts each read-out number's label in its row's label column, or beside the number on a narrow form.
  void PlaceNumberLabels(bool narrow);

  /// A read-out number's row: its label, the number, and what the form placed in the field column.
  struct NumberRow {
    QLabel* label;
    QLabel* value;
    QWidget* placed;
  };
  QFormLayout* m_layout;
  std::vector<NumberRow> m_numberRows;
  std::vector<QLabel*> m_unitLabels;
  std::vector<QLabel*> m_unitRooms;  ///< beside the entry fields that have no unit
  int m_unitWidth = 0;               ///< the widest unit of the form
};
