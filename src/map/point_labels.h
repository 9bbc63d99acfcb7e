#pragma once

/// Labels of points on the map: names, codes and elevations painted on the map window after each redraw,
/// at a constant pixel size and offset whatever the zoom, and dropped all together when they would crowd
/// the map. A point group gathers its points and calls DrawPointLabels inside the map window's paint.

#include "map/view.h"

#include <QPainter>
#include <QString>
#include <QStringList>

#include <array>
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

/// The part of the world that a view's window shows in plan, as the labels test their points.
class QLMLabelWindow {
 public:
  explicit QLMLabelWindow(const QLMView& view);
  /// Whether a point at these world coordinates lies in the window; `local` gets its coordinates relative to
  /// the model's origin (an undefined elevation as 0).
  bool Holds(double easting, double northing, double elevation, scene::Vec3* local) const;
  /// A world box, easting and northing, that holds every point the window holds: a search for the points to
  /// label looks in it and tests what it finds with `Holds`.
  double minEasting = 0, minNorthing = 0, maxEasting = 0, maxNorthing = 0;

 private:
  double m_minX, m_maxX, m_minY, m_maxY;  ///< Relative to the origin.
  std::array<double, 3> m_origin;
};

class QLMPointLabels {
 public:
  /// `format` gives an elevation in the display unit; `placeholders` are the codes that mean "no code".
  QLMPointLabels(std::function<QString(double)> format, QStringList placeholders, double displayScale = 1);

  /// Draws the labels of one group. `reset` 1 for the first group of a paint; `allPoints` 0 labels only the
  /// special points. Returns the number of points labelled.
  int DrawPointLabels(QPainter& painter, const QLMView& view, const std::vector<QLMLabelPoint>& points,
                      const QLMLabelSettings& settings, int reset, int allPoints);
  /// Whether `more` shown points in the window, beside those counted in this paint so far (none when `reset`
  /// is 1), crowd the map so that the level of detail drops every label: a group's points need only be
  /// gathered until they do.
  [[nodiscard]] bool Crowds(const QLMView& view, const QLMLabelSettings& settings, int reset, int allPoints,
                            int more) const;
  /// The level of detail applies: it is on, the map labels all its points and the view looks from above.
  [[nodiscard]] static bool LevelOfDetail(const QLMView& view, const QLMLabelSettings& settings, int allPoints);
  /// The labelled points counted in this paint so far.
  [[nodiscard]] int Counter() const { return m_counter; }

 private:
  /// `counted` shown points in the window are more than the labels' level of detail lets through.
  [[nodiscard]] bool Crowded(const QLMView& view, int counted) const;

  std::function<QString(double)> m_format;
  QStringList m_placeholders;
  double m_scale;
  int m_counter = 0;
};
