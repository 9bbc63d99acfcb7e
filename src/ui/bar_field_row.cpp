#include "ui/bar_field_row.h"

#include "platform/base/text.h"
#include "ui/edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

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
    label = new QLabel(CLoadStr(caption), made.row);
    field = new CEditEx(made.row);
    field->Init(mode, bar);
    field->setAccessibleName(label->text());
  };
  labelled(firstLabel, firstMode, made.firstLabel, made.firstField);
  labelled(secondLabel, secondMode, made.secondLabel, made.secondField);
  int column = 0;
  for (QWidget* widget : {static_cast<QWidget*>(made.firstLabel), static_cast<QWidget*>(made.firstField),
                          static_cast<QWidget*>(made.secondLabel), static_cast<QWidget*>(made.secondField)}) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setWordWrap(true);
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
    made.grid->addWidget(widget, 0, column);
    made.grid->setColumnStretch(column++, 1);
  }
  return made;
}
