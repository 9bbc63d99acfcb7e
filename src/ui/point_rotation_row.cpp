#include "ui/point_rotation_row.h"

#include "ui/edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

PointRotationRow AddPointRotationRow(QWidget* bar, const QString& pointLabel, int pointMode,
                                     const QString& rotationLabel, int rotationMode) {
  PointRotationRow parts;
  auto* outer = new QHBoxLayout(bar);
  outer->setContentsMargins(1, 1, 1, 1);
  parts.row = new QWidget(bar);
  outer->addWidget(parts.row, 1);
  parts.grid = new QGridLayout(parts.row);
  parts.grid->setContentsMargins(0, 0, 0, 0);
  parts.grid->setSpacing(1);
  const auto field = [&](const QString& caption, int mode, QLabel*& label, CEditEx*& edit) {
    label = new QLabel(caption, parts.row);
    edit = new CEditEx(parts.row);
    edit->Init(mode, bar);
    edit->setAccessibleName(caption);
  };
  field(pointLabel, pointMode, parts.pointLabel, parts.pointField);
  field(rotationLabel, rotationMode, parts.rotationLabel, parts.rotationField);
  int column = 0;
  for (QWidget* widget : {static_cast<QWidget*>(parts.pointLabel), static_cast<QWidget*>(parts.pointField),
                          static_cast<QWidget*>(parts.rotationLabel), static_cast<QWidget*>(parts.rotationField)}) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setWordWrap(true);
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
    parts.grid->addWidget(widget, 0, column);
    parts.grid->setColumnStretch(column++, 1);
  }
  return parts;
}
