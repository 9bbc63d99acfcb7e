#include "ui/form.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/static_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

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
  if (m_layout->rowWrapPolicy() != policy) m_layout->setRowWrapPolicy(policy);
}

QWidget* CForm::AddRow(const QString& label, QWidget* field, const QString& unit) {
  QWidget* placed = field;
  if (!unit.isEmpty()) {
    placed = new QWidget(this);
    auto* row = new QHBoxLayout(placed);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(App().GetHiDpi().ScaleX(theme::kSpacing));
    row->addWidget(field, 1);
    auto* unitLabel = new QLabel(unit, placed);
    unitLabel->setObjectName(QStringLiteral("unit"));
    QPalette palette = unitLabel->palette();
    palette.setColor(QPalette::WindowText, theme::kTextSecondary);
    unitLabel->setPalette(palette);
    row->addWidget(unitLabel);
    // A value that the program wrote with its unit ("1.500m") shows the unit once: the label then stands
    // blank, keeping its room so that the field does not jump while the user types.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      unitLabel->setMinimumWidth(unitLabel->sizeHint().width());
      const auto showUnit = [unitLabel, unit](const QString& text) {
        unitLabel->setText(text.trimmed().endsWith(unit) ? QString() : unit);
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
