#pragma once

/// Drawing a segment tree into a QPainter, and picking from it. Both walk the tree from a view segment down,
/// resolving the inherited attributes on the way, with the camera that the nearest segment above sets.

#include "platform/scene/camera.h"
#include "platform/scene/scene.h"

#include <QPainter>

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace scene {

/// Draws a marker symbol ("()", "(*)", "+" and the rest) of `size` pixels centred on `at`; `penSet`: the
/// painter's pen is already the marker's.
void DrawMarkerSymbol(QPainter& painter, const QString& symbol, QPointF at, double size, QColor colour,
                      bool penSet = false);

/// Resolved attributes at one point of the walk.
struct DrawState {
  std::array<bool, kKindCount> visible{};
  std::array<bool, kKindCount> selectable{};
  std::array<QColor, kKindCount> colour{};
  bool colourLocked = false;
  QString linePattern = "----";
  QString facePattern;  ///< Empty for solid faces.
  double lineWeight = 1;
  QString markerSymbol = "()";
  double markerSize = 1;
  QString fontName = "sans";
  double fontPixels = 12;
  QString textAlignment = "*";
  QString texture;
  std::map<QString, QString> callbacks;
  Matrix4 modelling;
  bool hasModelling = false;
  Key segment = kNoKey;
  std::uint64_t visit = 0;  ///< How many segments one walk entered before this one: picks rank equal hits by it.
};

/// What a device-level polyline callback gets: the points in pixels, their depths, and the standard routine.
struct DevicePolyline {
  QPainter& painter;
  std::vector<QPointF> points;
  std::vector<double> depths;
  QSize window;
  const DrawState& state;
  std::function<void()> drawStandard;  ///< Draws the polyline as it would have been drawn.
};

/// What a device-level marker callback gets; it may change the size and depth before the standard routine.
struct DeviceMarker {
  QPainter& painter;
  QPointF point;
  double depth = 0;
  double sizePixels = 0;  ///< The pixel size the standard routine draws with.
  const DrawState& state;
  std::function<void(const DeviceMarker&)> drawStandard;
};

using PolylineCallback = std::function<void(DevicePolyline&)>;
using MarkerCallback = std::function<void(DeviceMarker&)>;

struct RenderOptions {
  double markerUnitPixels = 8;  ///< Pixels of a marker of size 1.
  double displayScale = 1;      ///< Design scale of the screen; texts and line weights grow with it.
  bool antialias = true;
  std::map<QString, PolylineCallback> polylineCallbacks;  ///< By the name a segment's option gives.
  std::map<QString, MarkerCallback> markerCallbacks;
  /// Segments not to draw (drawn separately, such as overlays on a cached image). Their keys.
  std::vector<Key> skip;
};

/// The camera in force at a segment: the nearest one set on it or above it.
[[nodiscard]] Camera CameraAt(const Scene& scene, Key segment);

/// Draws the tree below `segment` (the segment included) into the painter's whole window. The window colour
/// of the segment fills the background when `fillBackground` is true.
void Render(const Scene& scene, Key segment, QPainter& painter, QSize window, const RenderOptions& options,
            bool fillBackground = true);

/// Draws again, over a picture of the tree below `segment` that Render drew into the same window with the
/// same options, the pixels that the given items (inserted or grown since) may touch: everything that shows
/// there, in the order of the whole drawing, so that the picture becomes what Render would draw now. Anything
/// else that changed since must have been shown already. False, with nothing or only part drawn, when it
/// cannot: an item without a bound here (a shell, a grid, an include), a camera that does not look straight
/// down, hidden surfaces in the way, or more than a quarter of the window to draw; the picture must then be
/// drawn whole.
bool RenderAdditions(const Scene& scene, Key segment, QPainter& painter, QSize window, const RenderOptions& options,
                     std::span<const Key> items);

/// One item found by a selection: the item, the segment it lies in, the includes taken to reach it, its
/// distance from the pick in pixels and the point of it nearest the pick (coordinates of its segment).
struct Hit {
  Key item = kNoKey;
  Key segment = kNoKey;
  std::vector<Key> includePath;
  ItemType type = ItemType::Marker;
  double distancePixels = 0;
  Vec3 point;
  int vertex = -1;  ///< The nearest vertex of a polyline, or -1.
  double depth = 0;
};

/// Items within `proximityPixels` of a pixel, nearest first (ties by depth, nearer first, then in the order
/// of the tree: segments as the walk enters them, items of one segment as they were inserted); at most
/// `1 + related` of them. Only visible and selectable geometry counts.
[[nodiscard]] std::vector<Hit> SelectAtPoint(const Scene& scene, Key segment, QSize window, QPointF pixel,
                                             double proximityPixels, int related);
/// Items lying wholly inside a pixel rectangle.
[[nodiscard]] std::vector<Hit> SelectInArea(const Scene& scene, Key segment, QSize window, const QRectF& area);

/// Points along the circle through three points from the first through the second to the third; the
/// straight polyline when they are collinear; a full circle when the ends meet. `full` closes the circle.
[[nodiscard]] std::vector<Vec3> ArcPoints(Vec3 a, Vec3 b, Vec3 c, bool full, int steps);

}  // namespace scene
