#pragma once

/// Labels of points on the map: names, codes and elevations painted on the map window after each redraw,
/// at a constant pixel size and offset whatever the zoom, and dropped all together when they would crowd
/// the map. A point group gathers its points and calls DrawPointLabels inside the map window's paint.

#include "map/view.h"

#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// The "DISPLAY" and "STAKING" settings that decide the labels.
struct QLMLabelSettings {
  bool labelId = true;           ///< "LabelID": names.
  bool labelDesc = false;        ///< "LabelDesc": codes.
  bool labelElev = false;        ///< "LabelElev": elevations.
  bool levelOfDetail = true;     ///< "LabelLOD": no labels at all when more than one per 1000 square pixels.
  int mapColour = 2;             ///< "MapColour": 2 black text, anything else white.
  double fontPoints = 8;         ///< "HUDFontSize", in points before the screen's scaling.
  bool fadeStakedOut = false;    ///< "FadeStakedOut": staked points (role 3) get no label.
  bool showStakedStored = true;  ///< "ShowStakedStoredPoints": off drops points stored while staking (role 8).
};

/// One point as the labels see it.
struct QLMLabelPoint {
  QString name;
  QString code;
  double easting = kUndefined, northing = kUndefined, elevation = kUndefined;  ///< World coordinates.
  bool shown = true;                                                           ///< The point's marker is shown.
  int role = 0;
  bool special = false;  ///< The occupied or backsight point, or a current stakeout target.
  bool exempt = false;   ///< A stakeout target in stake modes 4 and 5: labelled whatever its role.
};

class QLMPointLabels {
 public:
  /// `format` gives an elevation in the display unit; `placeholders` are the codes that mean "no code".
  QLMPointLabels(std::function<QString(double)> format, QStringList placeholders, double displayScale = 1);

  /// Draws the labels of one group. `reset` 1 for the first group of a paint; `allPoints` 0 labels only the
  /// special points. Returns the number of points labelled.
  int DrawPointLabels(QPainter& painter, const QLMView& view, const std::vector<QLMLabelPoint>& points,
                      const QLMLabelSettings& settings, int reset, int allPoints);
  /// The labelled points counted in this paint so far.
  [[nodiscard]] int Counter() const { return m_counter; }

 private:
  std::function<QString(double)> m_format;
  QStringList m_placeholders;
  double m_scale;
  int m_counter = 0;
};
