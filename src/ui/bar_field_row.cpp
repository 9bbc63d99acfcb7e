#include "ui/bar_field_row.h"

#include "platform/base/text.h"
#include "ui/edit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

QLabel* MakeBarLabel(const Text& caption, QWidget* parent) {
  auto* label = new QLabel(CLoadStr(caption), parent);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
  return label;
}

void FitBarLabel(QLabel& label) {
  const QFontMetrics metrics(label.font());
  int widest = 0;
  for (const QString& word : label.text().split(u' ', Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  const QMargins margins = label.contentsMargins();
  label.setMinimumWidth(widest > 0 ? widest + margins.left() + margins.right() + 2 * label.margin() + 1 : 0);
}

CEditEx* MakeBarField(int mode, QWidget* owner, QLabel* label, QWidget* parent) {
  auto* field = new CEditEx(parent);
  field->Init(mode, owner);
  field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
  if (label) {
    label->setBuddy(field);
    field->setAccessibleName(label->text());
  }
  return field;
}

CBarFieldRow MakeBarFieldRow(QWidget* bar, const Text& firstLabel, int firstMode, const Text& secondLabel,
                             int secondMode) {
  CBarFieldRow made;
  auto* outer = new QHBoxLayout(bar);
  outer->setContentsMargins(1, 1, 1, 1);
  made.row = new QWidget(bar);
  outer->addWidget(made.row, 1);
  made.grid = new QGridLayout(made.row);
  made.grid->setContentsMargins(0, 0, 0, 0);
  made.grid->setSpacing(1);
  const auto labelled = [&](const Text& caption, int mode, QLabel*& label, CEditEx*& field) {
    label = MakeBarLabel(caption, made.row);
    field = MakeBarField(mode, bar, nullptr, made.row);
    field->setAccessibleName(label->text());
  };
  labelled(firstLabel, firstMode, made.firstLabel, made.firstField);
  labelled(secondLabel, secondMode, made.secondLabel, made.secondField);
  int column = 0;
  for (QWidget* widget : {static_cast<QWidget*>(made.firstLabel), static_cast<QWidget*>(made.firstField),
                          static_cast<QWidget*>(made.secondLabel), static_cast<QWidget*>(made.secondField)}) {
    made.grid->addWidget(widget, 0, column);
    made.grid->setColumnStretch(column++, 1);
  }
  return made;
}
