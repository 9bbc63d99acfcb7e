#include "ui/form.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/static_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

CForm::CForm(QWidget* parent) : QWidget(parent), m_layout(new QFormLayout(this)) {
  const CHiDpi& dpi = App().GetHiDpi();
  const int margin = dpi.ScaleX(theme::kMargin);
  m_layout->setContentsMargins(margin, margin, margin, margin);
  m_layout->setHorizontalSpacing(dpi.ScaleX(theme::kSpacing * 2));
  m_layout->setVerticalSpacing(dpi.ScaleY(theme::kSpacing));
  m_layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
  m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  m_layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A narrow window (480 wide, upright) puts every label above its field, so that no value is cut short.
  const bool narrow = width() < App().GetHiDpi().ScaleX(theme::kNarrowForm);
  const auto policy = narrow ? QFormLayout::WrapAllRows : QFormLayout::WrapLongRows;
  PlaceNumberLabels(narrow);
  if (m_layout->rowWrapPolicy() != policy) m_layout->setRowWrapPolicy(policy);
}

void CForm::PlaceNumberLabels(bool narrow) {
  const QMargins margins = m_layout->contentsMargins();
  const int room = width() - margins.left() - margins.right();
  for (const NumberRow& number : m_numberRows) {
    const int row = RowOf(number.placed);
    if (row < 0) continue;
    auto* line = static_cast<QHBoxLayout*>(number.placed->layout());
    const bool beside = number.label->parentWidget() == number.placed;
    // Beside its label only while it is one line of right-aligned digits and the two fit across the form.
    const int need =
        beside ? number.placed->minimumSizeHint().width()
               : number.label->sizeHint().width() + line->spacing() + number.placed->minimumSizeHint().width();
    const bool keepBeside =
        narrow && !number.value->wordWrap() && (number.value->alignment() & Qt::AlignRight) && need <= room;
    if (keepBeside && !beside) {
      m_layout->removeWidget(number.label);
      number.label->setParent(number.placed);
      line->insertWidget(0, number.label);
      number.label->show();
    } else if (!keepBeside && beside) {
      line->removeWidget(number.label);
      number.label->setParent(this);
      m_layout->setWidget(row, QFormLayout::LabelRole, number.label);
      number.label->setVisible(m_layout->isRowVisible(row));
    }
  }
}

bool CForm::event(QEvent* event) {
  // A number that grew longer, or a label that changed, may no longer fit on one line with the other.
  if (event->type() == QEvent::LayoutRequest && m_layout->rowWrapPolicy() == QFormLayout::WrapAllRows)
    PlaceNumberLabels(true);
  return QWidget::event(event);
}

int CForm::RowOf(QWidget* field) const {
  for (QWidget* widget = field; widget && widget != this; widget = widget->parentWidget()) {
    int row = -1;
    QFormLayout::ItemRole role{};
    m_layout->getWidgetPosition(widget, &row, &role);
    if (row >= 0) return row;
  }
  return -1;
}

void CForm::KeepUnitRoom() {
  for (QLabel* each : m_unitLabels) each->setMinimumWidth(m_unitWidth);
  for (QLabel* room : m_unitRooms) {
    room->setFixedWidth(m_unitWidth);
    room->setVisible(m_unitWidth > 0);  // a form without units keeps no room, nor the spacing before it
  }
}

void CForm::SetRowVisible(QWidget* field, bool visible) {
  if (const int row = RowOf(field); row >= 0) m_layout->setRowVisible(row, visible);
}

QWidget* CForm::AddRow(const QString& label, QWidget* field, const QString& unit) {
  // A number read out to the user is short: on a narrow form it keeps to its label's line where it fits.
  auto* shown = qobject_cast<QLabel*>(field);
  const bool number = shown && !label.isEmpty() && (shown->alignment() & Qt::AlignRight);
  // An entry field without a unit keeps the room of the form's units, so that the fields end in one line.
  const bool entry = unit.isEmpty() && (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field));
  QWidget* placed = field;
  if (!unit.isEmpty() || number || entry) {
    placed = new QWidget(this);
    auto* row = new QHBoxLayout(placed);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(App().GetHiDpi().ScaleX(theme::kSpacing));
    row->addWidget(field, 1);
  }
  if (entry) {
    auto* room = new QLabel(placed);
    room->setObjectName(QStringLiteral("unitRoom"));
    placed->layout()->addWidget(room);
    m_unitRooms.push_back(room);
    KeepUnitRoom();
  }
  if (!unit.isEmpty()) {
    auto* row = static_cast<QHBoxLayout*>(placed->layout());
    auto* unitLabel = new QLabel(unit, placed);
    unitLabel->setObjectName(QStringLiteral("unit"));
    QPalette palette = unitLabel->palette();
    palette.setColor(QPalette::WindowText, theme::kTextSecondary);
    unitLabel->setPalette(palette);
    row->addWidget(unitLabel);
    // The units of a form share one width, so that the fields beside them end in one line.
    m_unitWidth = std::max(m_unitWidth, unitLabel->sizeHint().width());
    m_unitLabels.push_back(unitLabel);
    KeepUnitRoom();
    // A value that the program wrote with its unit ("1.500m", "12°30'00"") shows the unit once: the label then
    // stands blank, keeping its room so that the field does not jump while the user types.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      // An angle in degrees, minutes and seconds ("12°30'00\"") carries its degree sign inside.
      const auto showUnit = [unitLabel, unit](const QString& text) {
        const QString value = text.trimmed();
        const bool carried = value.endsWith(unit) || (unit == QStringLiteral("°") && value.contains(unit));
        unitLabel->setText(carried ? QString() : unit);
      };
      connect(edit, &QLineEdit::textChanged, unitLabel, showUnit);
      showUnit(edit->text());
    }
  }
  if (label.isEmpty()) {
    m_layout->addRow(placed);
  } else {
    auto* name = new QLabel(label, this);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, theme::kTextSecondary);
    name->setPalette(palette);
    name->setBuddy(field);
    m_layout->addRow(name, placed);
    if (number) {
      m_numberRows.push_back({name, shown, placed});
      if (m_layout->rowWrapPolicy() == QFormLayout::WrapAllRows) PlaceNumberLabels(true);
    }
  }
  return field;
}

QLabel* CForm::LabelFor(QWidget* field) const {
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == field) return label;
  return nullptr;
}

CEditEx* CForm::AddEdit(const QString& label, int mode, const QString& unit) {
  auto* edit = new CEditEx(this);
  edit->Init(mode, window());
  // Never narrower than a long distance and its button; a row that has no room for it wraps.
  edit->setMinimumWidth(App().GetHiDpi().ScaleX(theme::kFieldWidth));
  edit->setAccessibleName(label);
  AddRow(label, edit, unit);
  return edit;
}

CEditEx* CForm::AddText(const QString& label, int maxLength) {
  CEditEx* edit = AddEdit(label, edit_mode::Text, {});
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

CEditEx* CForm::AddText(const Text& label, int maxLength) { return AddText(CLoadStr(label), maxLength); }

CEditEx* CForm::AddPointName(const Text& label) { return AddEdit(CLoadStr(label), edit_mode::PointName, {}); }

CEditEx* CForm::AddDistance(const Text& label) {
  return AddEdit(CLoadStr(label), edit_mode::Text, App().GetDistanceUnitLabel());
}

CEditEx* CForm::AddAngle(const Text& label) {
  return AddEdit(CLoadStr(label), edit_mode::Text, App().GetAngleUnitLabel());
}

CEditEx* CForm::AddInteger(const Text& label, int maxLength) {
  CEditEx* edit = AddEdit(CLoadStr(label), 0, {});
  edit->SetDigitsOnly(true);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QCheckBox* CForm::AddCheck(const Text& label) {
  auto* check = new QCheckBox(CLoadStr(label), this);
  check->setAccessibleName(CLoadStr(label));
  m_layout->addRow(check);
  return check;
}

QComboBox* CForm::AddChoice(const Text& label, const QStringList& entries) {
  auto* combo = new QComboBox(this);
  theme::UseRowHeight(*combo);
  combo->addItems(entries);
  combo->setAccessibleName(CLoadStr(label));
  AddRow(CLoadStr(label), combo);
  return combo;
}

CStaticEx* CForm::AddValue(const Text& label, const QString& unit) {
  auto* value = new CStaticEx(this);
  value->setFont(theme::ValueFont());
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setAccessibleName(CLoadStr(label));
  AddRow(CLoadStr(label), value, unit);
  return value;
}

QLabel* CForm::AddNote(const QString& note) {
  auto* label = new QLabel(note, this);
  label->setWordWrap(true);
  m_layout->addRow(label);
  return label;
}
