#pragma once

/// The first row of the bars that place something turned on a point (the point pattern and template bars):
/// the point's name and the rotation, each with its label, a quarter of the row each, in a grid whose second
/// row holds the bar's buttons.

#include <QString>

class CEditEx;
class QGridLayout;
class QLabel;
class QWidget;

struct PointRotationRow {
  QWidget* row = nullptr;  ///< Holds the grid; the bar caps its width.
  QGridLayout* grid = nullptr;
  QLabel* pointLabel = nullptr;
  CEditEx* pointField = nullptr;
  QLabel* rotationLabel = nullptr;
  CEditEx* rotationField = nullptr;
};

/// Lays the row out on `bar`; the fields take the entry modes given, and `bar` owns them.
PointRotationRow AddPointRotationRow(QWidget* bar, const QString& pointLabel, int pointMode,
                                     const QString& rotationLabel, int rotationMode);
