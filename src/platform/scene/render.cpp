#include "platform/scene/render.h"

#include "platform/base/worker_thread.h"
#include "platform/scene/plan_grid.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace scene {
namespace {

constexpr int K(Kind k) { return static_cast<int>(k); }

/// How far beyond the window geometry can still show: texts and images reach out from their points.
constexpr double kCullMarginPixels = 128;

QColor Resolve(const Scene& scene, const Colour& colour) {
  if (colour.index < 0) return colour.value;
  const auto& map = scene.ColourMap();
  if (colour.index < static_cast<int>(map.size())) return map[colour.index];
  // Without a colour map the first indices are black and white, as on a plain drawing.
  return colour.index == 0 ? QColor(Qt::black) : QColor(Qt::white);
}

void ApplyAttributes(const Scene& scene, DrawState& state, const Attributes& a) {
  for (int k = 0; k < kKindCount; ++k) {
    if (a.visible[k]) state.visible[k] = *a.visible[k];
    if (a.selectable[k]) state.selectable[k] = *a.selectable[k];
    if (a.colour[k] && !state.colourLocked) state.colour[k] = Resolve(scene, *a.colour[k]);
  }
  if (a.colourLocked && *a.colourLocked) state.colourLocked = true;
  if (a.linePattern) state.linePattern = *a.linePattern;
  if (a.facePattern) state.facePattern = *a.facePattern;
  if (a.lineWeight) state.lineWeight = *a.lineWeight;
  if (a.markerSymbol) state.markerSymbol = *a.markerSymbol;
  if (a.markerSize) state.markerSize = *a.markerSize;
  if (a.fontName) state.fontName = *a.fontName;
  if (a.fontPixels) state.fontPixels = *a.fontPixels;
  if (a.textAlignment) state.textAlignment = *a.textAlignment;
  if (a.texture) state.texture = *a.texture;
  for (const auto& [geometry, name] : a.callbacks) state.callbacks[geometry] = name;
  if (a.modelling) {
    state.modelling = state.modelling * *a.modelling;
    state.hasModelling = true;
  }
}

void ApplySegment(const Scene& scene, DrawState& state, Key segment, int depth = 0) {
  if (depth > 8) return;  // A style that styles itself must not loop.
  for (Key style : scene.StylesOf(segment)) {
    DrawState styled = state;
    ApplySegment(scene, styled, style, depth + 1);
    // A style's modelling would move the geometry twice; only its look is taken.
    styled.modelling = state.modelling;
    styled.hasModelling = state.hasModelling;
    state = styled;
  }
  ApplyAttributes(scene, state, scene.AttributesOf(segment));
}

DrawState InitialState() {
  DrawState state;
  state.visible.fill(true);
  state.selectable.fill(true);
  state.colour.fill(QColor(Qt::black));
  state.colour[K(Kind::Windows)] = Qt::white;
  return state;
}

/// The geometry kinds an item is seen and picked as.
std::span<const Kind> KindsOf(ItemType type) {
  static constexpr Kind markers[] = {Kind::Markers}, lines[] = {Kind::Lines}, areas[] = {Kind::Edges, Kind::Faces},
                        texts[] = {Kind::Text}, images[] = {Kind::Images};
  switch (type) {
    case ItemType::Marker:
      return markers;
    case ItemType::Polyline:
    case ItemType::Arc:
    case ItemType::Grid:
      return lines;
    case ItemType::Circle:
    case ItemType::Polygon:
    case ItemType::Shell:
      return areas;
    case ItemType::Text:
      return texts;
    case ItemType::Image:
      return images;
    default:
      return {};
  }
}

bool AnyVisible(const DrawState& s, ItemType type) {
  for (Kind k : KindsOf(type))
    if (s.visible[K(k)]) return true;
  return false;
}

bool AnySelectable(const DrawState& s, ItemType type) {
  for (Kind k : KindsOf(type))
    if (s.visible[K(k)] && s.selectable[K(k)]) return true;
  return false;
}

/// Walks the tree, calling `visit` for every item that may meet `region` (pixels).
class Walker {
 public:
  using Visit = std::function<void(const Item&, const DrawState&, const Projector&, const std::vector<Key>&)>;
  /// `margin`: how far (pixels) beyond the region an item's point may lie and still show in it.
  Walker(const Scene& scene, QSize window, QRectF region, const std::vector<Key>& skip, Visit visit,
         double margin = kCullMarginPixels)
      : m_scene(scene), m_window(window), m_region(region), m_skip(skip), m_visit(std::move(visit)), m_margin(margin) {}

  /// Picks: the items of segments with a plan index are visited after the walk, those of all such segments
  /// together, nearest to the pixel first; the search ends at the first item whose box lies further away
  /// (pixels) than `bound` says that any further hit could be.
  void VisitNearest(QPointF pixel, std::function<double()> bound) {
    m_nearPixel = pixel;
    m_bound = std::move(bound);
  }

  /// Visits only these segments, and in each only the items listed for it (includes among them).
  void VisitOnly(const std::unordered_map<Key, std::vector<const Item*>>* only) { m_only = only; }
  /// The pixel region, by segment, in which its items are visited; the region with the margin when unset.
  /// Items come in the order of their segment, as a drawing of the whole segment gives them.
  void VisitItemsIn(std::function<QRectF(const Scene::SegmentNode&, const DrawState&)> region) {
    m_itemRegion = std::move(region);
  }

  void Run(Key segment) {
    DrawState state = InitialState();
    // Attributes above the starting segment still apply to it.
    std::vector<Key> above;
    for (Key at = m_scene.ParentOf(segment); at != kNoKey; at = m_scene.ParentOf(at)) above.push_back(at);
    std::reverse(above.begin(), above.end());
    std::optional<Projector> projector;
    for (Key at : above) {
      ApplySegment(m_scene, state, at);
      if (m_scene.AttributesOf(at).camera) projector.emplace(*m_scene.AttributesOf(at).camera, m_window);
    }
    if (!projector) projector.emplace(Camera{}, m_window);
    Segment(segment, state, *projector, 0);
    if (!m_nearby.empty()) VisitNearby();
  }

  [[nodiscard]] static DrawState StateOf(const Scene& scene, Key segment) {
    DrawState state = InitialState();
    std::vector<Key> path;
    for (Key at = segment; at != kNoKey; at = scene.ParentOf(at)) path.push_back(at);
    std::reverse(path.begin(), path.end());
    for (Key at : path) ApplySegment(scene, state, at);
    state.segment = segment;
    return state;
  }

 private:
  bool AllHidden(const DrawState& s) const {
    for (int k = 0; k < kKindCount; ++k)
      if (k != K(Kind::Windows) && s.visible[k]) return false;
    return true;
  }

  /// The pixel box of a box under the modelling transform, or nothing when it lies behind the eye.
  std::optional<QRectF> PixelBox(const Box3& box, const DrawState& s, const Projector& p) const {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Vec3& corner : box.Corners()) {
      const QPointF q = p.ToPixels(s.modelling.Apply(corner));
      minX = std::min(minX, q.x());
      minY = std::min(minY, q.y());
      maxX = std::max(maxX, q.x());
      maxY = std::max(maxY, q.y());
    }
    // A flat box (a level line) still meets the window: rectangles of no height meet nothing.
    return QRectF(QPointF(minX - 1, minY - 1), QPointF(maxX + 1, maxY + 1));
  }

  void Segment(Key segment, DrawState state, const Projector& outer, int depth) {
    if (depth > 64) return;  // An include of a segment above it must not loop.
    if (std::find(m_skip.begin(), m_skip.end(), segment) != m_skip.end()) return;
    if (m_only && !m_only->contains(segment)) return;
    const Scene::SegmentNode* node = m_scene.Node(segment);
    if (!node) return;
    std::optional<Projector> own;
    if (node->attributes.camera) {
      own.emplace(*node->attributes.camera, m_window);
      state.modelling = Matrix4{};
      state.hasModelling = false;
    }
    const Projector& p = own ? *own : outer;
    const Matrix4 parentModelling = state.modelling;
    ApplySegment(m_scene, state, segment);
    state.segment = segment;
    state.visit = m_visits++;
    if (AllHidden(state)) return;
    const Box3 box = m_scene.CoverOf(segment);
    if (box.IsEmpty() && node->subsegments.empty()) {
      // Nothing with a size: only unbounded grids and includes can show.
      bool any = false;
      for (Key key : node->items) {
        const Item* item = m_scene.ItemOf(key);
        if (item && (item->type == ItemType::Grid || item->type == ItemType::Include)) any = true;
      }
      if (!any) return;
    } else if (!box.IsEmpty()) {
      DrawState parentState = state;
      parentState.modelling = parentModelling;
      const auto pixels = PixelBox(box, parentState, p);
      const QRectF reach = m_region.adjusted(-m_margin, -m_margin, m_margin, m_margin);
      if (pixels && !pixels->intersects(reach) && !HasUnbounded(*node)) {
        // Out of sight under this camera; a subsegment with a camera of its own may still show.
        for (Key child : node->subsegments)
          if (m_scene.AttributesOf(child).camera) Segment(child, state, p, depth + 1);
        return;
      }
    }
    VisitItems(*node, state, p, depth);
    for (Key child : node->subsegments) Segment(child, state, p, depth + 1);
  }

  bool HasUnbounded(const Scene::SegmentNode& node) const { return m_scene.HasUnboundedGrid(node.key); }

  void VisitItems(const Scene::SegmentNode& node, const DrawState& state, const Projector& p, int depth) {
    auto visitOne = [&](const Item& item) {
      if (item.type == ItemType::Include) {
        m_includes.push_back(item.key);
        Segment(item.includes, state, p, depth + 1);
        m_includes.pop_back();
        return;
      }
      if (AnyVisible(state, item.type)) m_visit(item, state, p, m_includes);
    };
    if (m_only) {
      for (const Item* item : m_only->at(node.key)) visitOne(*item);
      return;
    }
    if (m_bound && p.LooksDown() && !state.hasModelling && Defer(node, state, p, visitOne)) return;
    if (p.LooksDown() && !state.hasModelling) {
      const QRectF reach =
          m_itemRegion ? m_itemRegion(node, state) : m_region.adjusted(-m_margin, -m_margin, m_margin, m_margin);
      const Vec3 a = p.ToWorld(reach.topLeft()), b = p.ToWorld(reach.bottomRight());
      Box3 query;
      query.Add(Vec3{a.x, a.y, 0});
      query.Add(Vec3{b.x, b.y, 0});
      // Rolled cameras: take the box of all four corners.
      query.Add(p.ToWorld(reach.topRight()));
      query.Add(p.ToWorld(reach.bottomLeft()));
      if (!m_itemRegion) {
        m_scene.QueryItems(node.key, query, visitOne);
        return;
      }
      // The index gives its items in an order of its own; the segment's order is the one a drawing of all
      // of it follows. Keys fall as items are inserted.
      // The items lie far apart in memory: each is asked for before any is read, and so are their points.
      std::vector<const Item*> found;
      m_scene.QueryItems(node.key, query, [&](const Item& item) { found.push_back(&item); });
      for (const Item* item : found) __builtin_prefetch(item);
      std::vector<std::pair<Key, const Item*>> ordered;
      ordered.reserve(found.size());
      for (const Item* item : found) {
        ordered.emplace_back(item->key, item);
        __builtin_prefetch(item->points.data());
      }
      std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      for (const auto& [key, item] : ordered) visitOne(*item);
    } else {
      for (Key key : node.items)
        if (const Item* item = m_scene.ItemOf(key)) visitOne(*item);
    }
  }

  /// A segment whose items a pick searches through its plan index, after the walk.
  struct Nearby {
    const PlanGrid* grid;
    DrawState state;
    Projector projector;
    std::vector<Key> includes;
    double x, y;           ///< The pick's point in the segment's coordinates.
    double unitsPerPixel;  ///< The most plan distance that one pixel spans in either direction of the window.
  };

  template <class VisitOne>
  bool Defer(const Scene::SegmentNode& node, const DrawState& state, const Projector& p, VisitOne& visitOne) {
    const Vec3 at = p.ToWorld(m_nearPixel);
    const Vec3 right = p.ToWorld(m_nearPixel + QPointF(1, 0)) - at, down = p.ToWorld(m_nearPixel + QPointF(0, 1)) - at;
    const double unitsPerPixel = std::max(std::hypot(right.x, right.y), std::hypot(down.x, down.y));
    if (!(unitsPerPixel > 0)) return false;
    std::span<const Item* const> unbounded;
    const PlanGrid* grid = m_scene.PlanIndex(node.key, &unbounded);
    if (!grid) return false;
    // Includes are walked in their place, so that the segments below them are entered in the walk's order.
    for (const Item* item : unbounded) visitOne(*item);
    m_nearby.push_back({grid, state, p, m_includes, at.x, at.y, unitsPerPixel});
    return true;
  }

  /// The deferred segments' items, nearest first by rings: the square of half a pixel's size about the pick,
  /// then squares twice as large until one reaches the bound, which may shrink meanwhile. A unit of plan
  /// distance spans at least 1 / unitsPerPixel pixels, so an item's distance from the pick in plan over
  /// unitsPerPixel is never more than its distance in pixels.
  void VisitNearby() {
    struct Found {
      double pixels;  ///< The least distance in pixels that the item can lie from the pick.
      const Item* item;
      const Nearby* in;
    };
    std::vector<Found> ring;
    double done = -1;
    for (double r = std::min(1.0, m_bound()); r > done; r = std::min(2 * r, m_bound())) {
      ring.clear();
      for (const Nearby& n : m_nearby) {
        const double scale = n.unitsPerPixel;
        n.grid->Ring(n.x, n.y, done * scale, r * scale, [&](const PlanGrid::Entry& e, double) {
          ring.push_back({n.grid->Distance(e, n.x, n.y) / scale, e.GetItem(), &n});
        });
      }
      std::sort(ring.begin(), ring.end(), [](const Found& a, const Found& b) { return a.pixels < b.pixels; });
      // In a large item table each item and its vertices lie far apart: the memory of the nearest few is
      // asked for at once, before any is measured.
      const std::size_t ahead = std::min<std::size_t>(ring.size(), 8);
      for (std::size_t i = 0; i < ahead; ++i) __builtin_prefetch(ring[i].item);
      for (std::size_t i = 0; i < ahead; ++i) __builtin_prefetch(ring[i].item->points.data());
      for (const Found& f : ring) {
        if (f.pixels > m_bound()) break;
        if (AnyVisible(f.in->state, f.item->type)) m_visit(*f.item, f.in->state, f.in->projector, f.in->includes);
      }
      done = r;
    }
  }

  const Scene& m_scene;
  QSize m_window;
  QRectF m_region;
  const std::vector<Key>& m_skip;
  Visit m_visit;
  double m_margin;
  std::vector<Key> m_includes;
  QPointF m_nearPixel;
  std::function<double()> m_bound;
  std::vector<Nearby> m_nearby;
  std::uint64_t m_visits = 0;
  const std::unordered_map<Key, std::vector<const Item*>>* m_only = nullptr;
  std::function<QRectF(const Scene::SegmentNode&, const DrawState&)> m_itemRegion;
};

/// Picks measure items against the aperture itself, which already holds the pick distance.
constexpr double kPickMarginPixels = 0;

Qt::PenStyle PenStyleOf(const QString& pattern) {
  if (pattern == "- -" || pattern == "--") return Qt::DashLine;
  if (pattern == "...." || pattern == "..") return Qt::DotLine;
  if (pattern == "-.-." || pattern == "-.") return Qt::DashDotLine;
  if (pattern == "-..") return Qt::DashDotDotLine;
  return Qt::SolidLine;
}

QPen PenFor(const DrawState& s, Kind kind, const RenderOptions& o) {
  QPen pen(s.colour[K(kind)]);
  pen.setWidthF(std::max(1.0, s.lineWeight * o.displayScale));
  pen.setStyle(PenStyleOf(s.linePattern));
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

/// Where a text's box lies for an alignment such as "<^": '<' left edge, '>' right edge, '^' top, 'v' bottom
/// at the point; otherwise centred.
QRectF TextBox(const QFontMetricsF& metrics, const QString& text, const QString& alignment, QPointF at) {
  const double width = metrics.horizontalAdvance(text), height = metrics.height();
  double x = at.x() - width / 2, y = at.y() - height / 2;
  if (alignment.contains('<')) x = at.x();
  if (alignment.contains('>')) x = at.x() - width;
  if (alignment.contains('^')) y = at.y();
  if (alignment.contains('v')) y = at.y() - height;
  return {x, y, width, height};
}

int ArcSteps(double radiusPixels) { return std::clamp(static_cast<int>(radiusPixels / 2), 8, 180); }

struct CircleFit {
  Vec3 centre;
  double radius = 0;
  bool ok = false;
};

CircleFit FitCircle(Vec3 a, Vec3 b, Vec3 c) {
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double scale =
      std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(c.x - b.x), std::abs(c.y - b.y), 1e-300});
  if (std::abs(d) <= 1e-12 * scale * scale) return {};
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  const double ux = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
  const double uy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
  return {{ux, uy, b.z}, std::hypot(a.x - ux, a.y - uy), true};
}

}  // namespace

void DrawMarkerSymbol(QPainter& painter, const QString& symbol, QPointF at, double size, QColor colour, bool penSet) {
  const double r = std::max(1.0, size / 2);
  if (!penSet) {
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
  }
  if (symbol == ".") {
    painter.fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), colour);
  } else if (symbol == "x" || symbol == "X") {
    painter.drawLine(QPointF(at.x() - r, at.y() - r), QPointF(at.x() + r, at.y() + r));
    painter.drawLine(QPointF(at.x() - r, at.y() + r), QPointF(at.x() + r, at.y() - r));
  } else if (symbol == "+") {
    painter.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
    painter.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
  } else if (symbol == "*") {
    painter.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
    painter.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
    painter.drawLine(QPointF(at.x() - r * 0.7, at.y() - r * 0.7), QPointF(at.x() + r * 0.7, at.y() + r * 0.7));
    painter.drawLine(QPointF(at.x() - r * 0.7, at.y() + r * 0.7), QPointF(at.x() + r * 0.7, at.y() - r * 0.7));
  } else if (symbol == "(*)") {
    painter.drawEllipse(at, r, r);
    painter.fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), colour);
  } else if (symbol == "@" || symbol == "(())") {
    painter.setBrush(colour);
    painter.drawEllipse(at, r, r);
  } else if (symbol == "[]") {
    painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
  } else if (symbol == "[*]" || symbol == "#") {
    painter.fillRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), colour);
  } else if (symbol == "<>") {
    const QPointF diamond[] = {{at.x(), at.y() - r}, {at.x() + r, at.y()}, {at.x(), at.y() + r}, {at.x() - r, at.y()}};
    painter.drawPolygon(diamond, 4);
  } else if (symbol == "^") {
    const QPointF triangle[] = {{at.x(), at.y() - r}, {at.x() + r, at.y() + r}, {at.x() - r, at.y() + r}};
    painter.drawPolygon(triangle, 3);
  } else {
    painter.drawEllipse(at, r, r);  // "()" and anything unknown.
  }
}

std::vector<Vec3> ArcPoints(Vec3 a, Vec3 b, Vec3 c, bool full, int steps) {
  steps = std::max(steps, 4);
  const bool endsMeet = std::hypot(a.x - c.x, a.y - c.y) <= 1e-12 * std::max(1.0, std::abs(a.x) + std::abs(a.y));
  if (endsMeet) {
    // From a through b and back: the circle with a and b as its diameter.
    const Vec3 centre = (a + b) * 0.5;
    const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
    if (r == 0) return {a};
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    std::vector<Vec3> points;
    for (int i = 0; i <= steps; ++i) {
      const double t = start + 2 * std::numbers::pi * i / steps;
      points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t), a.z});
    }
    return points;
  }
  const CircleFit fit = FitCircle(a, b, c);
  if (!fit.ok) return {a, b, c};
  const auto angle = [&](Vec3 p) { return std::atan2(p.y - fit.centre.y, p.x - fit.centre.x); };
  const double ta = angle(a), tb = angle(b), tc = angle(c);
  const auto ccwFrom = [](double from, double to) {
    double d = to - from;
    while (d < 0) d += 2 * std::numbers::pi;
    while (d >= 2 * std::numbers::pi) d -= 2 * std::numbers::pi;
    return d;
  };
  // Counter-clockwise when b lies on the counter-clockwise way from a to c.
  const bool ccw = ccwFrom(ta, tb) <= ccwFrom(ta, tc);
  double sweep = ccw ? ccwFrom(ta, tc) : -ccwFrom(tc, ta);
  if (full) sweep = ccw ? 2 * std::numbers::pi : -2 * std::numbers::pi;
  std::vector<Vec3> points;
  for (int i = 0; i <= steps; ++i) {
    const double f = static_cast<double>(i) / steps;
    const double t = ta + sweep * f;
    const double z = full ? a.z : (f <= 0.5 ? a.z + (b.z - a.z) * f * 2 : b.z + (c.z - b.z) * (f - 0.5) * 2);
    points.push_back({fit.centre.x + fit.radius * std::cos(t), fit.centre.y + fit.radius * std::sin(t), z});
  }
  return points;
}

Camera CameraAt(const Scene& scene, Key segment) {
  for (Key at = segment; at != kNoKey; at = scene.ParentOf(at))
    if (const auto& camera = scene.AttributesOf(at).camera) return *camera;
  return {};
}

namespace {

/// The item's points in pixels, curves sampled; empty for items without an outline.
std::vector<QPointF> Outline(const Item& item, const DrawState& s, const Projector& p, std::vector<double>* depths,
                             std::vector<Vec3>* world = nullptr) {
  std::vector<Vec3> points = item.points;
  if (item.type == ItemType::Arc || item.type == ItemType::Circle) {
    if (item.points.size() != 3) return {};
    double radius = 0;
    const CircleFit fit = FitCircle(item.points[0], item.points[1], item.points[2]);
    if (fit.ok) radius = fit.radius * p.PixelsPerUnit();
    points = ArcPoints(item.points[0], item.points[1], item.points[2], item.type == ItemType::Circle, ArcSteps(radius));
  }
  std::vector<QPointF> pixels;
  pixels.reserve(points.size());
  for (const Vec3& v : points) {
    const Vec3 w = s.hasModelling ? s.modelling.Apply(v) : v;
    double depth = 0;
    pixels.push_back(p.ToPixels(w, &depth));
    if (depths) depths->push_back(depth);
    if (world) world->push_back(v);
  }
  return pixels;
}

class Painter {
 public:
  Painter(const Scene& scene, QPainter& painter, QSize window, const RenderOptions& options)
      : m_scene(scene), m_painter(painter), m_window(window), m_options(options) {}

  void Draw(const Item& item, const DrawState& s, const Projector& p) {
    switch (item.type) {
      case ItemType::Marker:
        Marker(item, s, p);
        break;
      case ItemType::Polyline:
      case ItemType::Arc:
        Polyline(item, s, p);
        break;
      case ItemType::Circle:
      case ItemType::Polygon:
        Area(item, s, p);
        break;
      case ItemType::Text:
        Text(item, s, p);
        break;
      case ItemType::Image:
        Image(item, s, p);
        break;
      case ItemType::Shell:
        m_shells.push_back({item, s, p});
        break;
      case ItemType::Grid:
        Grid(item, s, p);
        break;
      default:
        break;
    }
  }

  [[nodiscard]] bool HasShells() const { return !m_shells.empty(); }

  /// Shells last and far faces first, so that nearer faces hide farther ones. A surface may hold a million
  /// faces: each shell's vertices are projected once, a face is kept as a small record into its shell's face
  /// list, the records are sorted by a radix sort and the painter's pen and brush change only where the
  /// colour does. Large surfaces are drawn in bands at once (`DrawInBands`).
  void Finish() {
    if (m_shells.empty()) return;
    Surfaces surfaces = Collect();
    SortFarFirst(surfaces.order);
    if (!DrawInBands(surfaces)) {
      std::vector<FaceRecord> all;
      all.reserve(surfaces.order.size());
      for (const Order& o : surfaces.order) all.push_back(surfaces.faces[o.face]);
      DrawFaces(m_painter, surfaces, all);
    }
    m_shells.clear();
  }

 private:
  /// A shell in pixels, with the look that its segment gives it.
  struct ProjectedShell {
    const Item* item = nullptr;
    QColor faceColour, edgeColour;
    bool faces = false, edges = false;
    const QImage* texture = nullptr;
    std::vector<QPointF> pixels;
  };
  /// One face to draw: its shell, where its count stands in the shell's face list, its number among the
  /// shell's faces (for its colour), and where its corners' pixels stand among the surfaces' corners.
  struct FaceRecord {
    std::uint32_t shell, at, number, corner, count;
  };
  /// A face's place in the drawing order: a key that falls as the face's mean depth rises, and the first and
  /// last window rows that the face can touch.
  struct Order {
    std::uint64_t key;
    std::uint32_t face;
    std::uint16_t top, bottom;
  };
  struct Surfaces {
    std::vector<ProjectedShell> shells;
    std::vector<FaceRecord> faces;
    std::vector<Order> order;
    /// The corners of every face to draw, face after face: drawing reads them in depth order, one place.
    std::vector<QPointF> corners;
  };

  /// Rises with the depth, for any finite depth; the far-first key is its complement.
  static std::uint64_t DepthKey(double depth) {
    if (depth == 0) depth = 0;  // -0 and 0 are one depth.
    const auto bits = std::bit_cast<std::uint64_t>(depth);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
  }

  /// The faces of every pending shell that can show in the window, in the order of the shells and their face
  /// lists. A face of no width or no height covers no pixel; one wholly off the window shows nothing; one
  /// with a corner at no finite pixel (behind a perspective eye) or with a bad index cannot be drawn.
  Surfaces Collect() {
    Surfaces out;
    out.shells.reserve(m_shells.size());
    // Room for every face at once: a face list holds a count and at least three corners a face.
    std::size_t listed = 0;
    for (const PendingShell& shell : m_shells) listed += shell.item.faces.size();
    out.corners.reserve(listed);
    out.faces.reserve(listed / 4);
    out.order.reserve(listed / 4);
    const double width = m_window.width(), height = m_window.height();
    std::vector<double> depths;
    for (const auto& [item, s, p] : m_shells) {
      ProjectedShell& shell = out.shells.emplace_back();
      shell.item = &item;
      shell.faceColour = s.colour[K(Kind::Faces)];
      shell.edgeColour = s.colour[K(Kind::Edges)];
      shell.faces = s.visible[K(Kind::Faces)];
      shell.edges = s.visible[K(Kind::Edges)];
      shell.texture =
          (!s.texture.isEmpty() && !item.parameters.empty()) ? m_scene.FindTexture(s.segment, s.texture) : nullptr;
      shell.pixels.reserve(item.points.size());
      depths.clear();
      depths.reserve(item.points.size());
      for (const Vec3& v : item.points) {
        double d = 0;
        shell.pixels.push_back(p.ToPixels(s.hasModelling ? s.modelling.Apply(v) : v, &d));
        depths.push_back(d);
      }
      if (!shell.faces && !shell.edges) continue;
      const auto shellNumber = static_cast<std::uint32_t>(out.shells.size() - 1);
      const std::vector<int>& list = item.faces;
      const int vertexCount = static_cast<int>(shell.pixels.size());
      std::uint32_t faceNumber = 0;
      for (std::size_t i = 0; i < list.size();) {
        const int count = list[i];
        const std::size_t n = static_cast<std::size_t>(std::abs(count));
        if (i + 1 + n > list.size()) break;
        if (count > 0) {
          double depth = 0, minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
          bool valid = true;
          for (std::size_t j = 0; j < n; ++j) {
            const int index = list[i + 1 + j];
            if (index < 0 || index >= vertexCount) {
              valid = false;
              break;
            }
            const QPointF& q = shell.pixels[index];
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) {
              valid = false;
              break;
            }
            minX = std::min(minX, q.x());
            maxX = std::max(maxX, q.x());
            minY = std::min(minY, q.y());
            maxY = std::max(maxY, q.y());
            depth += depths[index] / n;
          }
          // The right and lower edges as a rectangle from the corner reaches them.
          const double right = minX + (maxX - minX), bottom = minY + (maxY - minY);
          if (valid && minX < right && minY < bottom && minX < width && right > 0 && minY < height && bottom > 0 &&
              std::isfinite(depth)) {
            // Rows as far as a pen of one pixel or antialiasing can reach.
            const auto row = [height](double y) { return static_cast<std::uint16_t>(std::clamp(y, 0.0, height)); };
            out.order.push_back({~DepthKey(depth), static_cast<std::uint32_t>(out.faces.size()),
                                 row(std::floor(minY) - 2), row(std::ceil(maxY) + 2)});
            out.faces.push_back({shellNumber, static_cast<std::uint32_t>(i), faceNumber,
                                 static_cast<std::uint32_t>(out.corners.size()), static_cast<std::uint32_t>(n)});
            for (std::size_t j = 0; j < n; ++j) out.corners.push_back(shell.pixels[list[i + 1 + j]]);
          }
          ++faceNumber;
        }
        i += 1 + n;
      }
    }
    return out;
  }

  /// Far faces first; faces of one depth keep the order of their face lists, so that coplanar faces draw the
  /// same way every time. A stable radix sort, a byte at a time, skipping the bytes that all keys share.
  static void SortFarFirst(std::vector<Order>& order) {
    if (order.size() < 256) {
      std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) { return a.key < b.key; });
      return;
    }
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const Order& o : order)
      for (int b = 0; b < 8; ++b) ++counts[b][(o.key >> (8 * b)) & 0xff];
    std::vector<Order> spare(order.size());
    for (int b = 0; b < 8; ++b) {
      auto& count = counts[b];
      if (count[(order.front().key >> (8 * b)) & 0xff] == order.size()) continue;
      std::uint32_t sum = 0;
      for (std::uint32_t& c : count) sum += std::exchange(c, sum);
      for (const Order& o : order) spare[count[(o.key >> (8 * b)) & 0xff]++] = o;
      order.swap(spare);
    }
  }

  /// Draws `faces` (records of `surfaces`, in drawing order) with `painter`.
  static void DrawFaces(QPainter& painter, const Surfaces& surfaces, const std::vector<FaceRecord>& faces) {
    // The pen and brush in force: set again only when a face needs others.
    enum class Look { None, Filled, Outlined };
    Look look = Look::None;
    QRgb fill = 0, outline = 0;
    const auto use = [&](Look wanted, const QColor& brush, const QColor& pen) {
      if (look == wanted && outline == pen.rgba() && (wanted == Look::Outlined || fill == brush.rgba())) return;
      painter.setPen(QPen(pen, 1));
      if (wanted == Look::Filled)
        painter.setBrush(brush);
      else
        painter.setBrush(Qt::NoBrush);
      look = wanted;
      outline = pen.rgba();
      fill = brush.rgba();
    };
    for (const FaceRecord& face : faces) {
      const ProjectedShell& shell = surfaces.shells[face.shell];
      const Item& item = *shell.item;
      const QPointF* polygon = surfaces.corners.data() + face.corner;
      const int n = static_cast<int>(face.count);
      const QColor& colour = face.number < item.faceColours.size() ? item.faceColours[face.number] : shell.faceColour;
      if (!shell.faces) {
        use(Look::Outlined, colour, shell.edgeColour);
      } else if (const int* corners = item.faces.data() + face.at + 1;
                 shell.texture && n == 4 &&
                 static_cast<std::size_t>(*std::max_element(corners, corners + 4)) < item.parameters.size()) {
        DrawTextured(painter, *shell.texture, item, corners, polygon);
        look = Look::None;
        continue;
      } else {
        // Without edges the outline takes the face's own colour, so that neighbouring faces leave no gap.
        use(Look::Filled, colour, shell.edges ? shell.edgeColour : colour);
      }
      painter.drawPolygon(polygon, n);
    }
  }

  /// A large surface is drawn in horizontal bands at once, each on a thread of its own. A band draws into a
  /// picture of the window's size that holds the window's pixels in the band's rows, which then replace the
  /// window's: the faces meet the same edges as in the window (a smaller picture would clip lines that cross
  /// its edge elsewhere) and blend with what lies beneath them there. Every band draws each face that reaches
  /// its rows, in the same far-first order, so that the picture is the one that drawing face by face into the
  /// window gives. False (nothing drawn) where the surface is small or the painter is not a plain one on an
  /// image of 32-bit pixels.
  bool DrawInBands(const Surfaces& surfaces) {
    constexpr std::size_t kBandedFaces = 20000;  // Fewer draw faster than threads start.
    constexpr int kBandRows = 32;
    constexpr unsigned kMostBands = 8;
    const int windowHeight = m_window.height();
    const int bands = std::min(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands)),
                               windowHeight / kBandRows);
    // Rows are kept in 16 bits.
    if (surfaces.order.size() < kBandedFaces || bands < 2 || windowHeight > 0xffff) return false;
    QPaintDevice* device = m_painter.device();
    if (!device || device->devType() != QInternal::Image || !m_painter.deviceTransform().isIdentity() ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver || m_painter.opacity() != 1)
      return false;
    const QImage& window = *static_cast<QImage*>(device);
    if (window.width() < m_window.width() || window.height() < windowHeight || window.depth() != 32 ||
        window.format() == QImage::Format_Indexed8)
      return false;
    const int rows = (windowHeight + bands - 1) / bands;
    // A face's rows already reach as far as its pen and antialiasing can.
    const auto firstBand = [&](const Order& o) { return std::min(o.top / rows, bands - 1); };
    const auto lastBand = [&](const Order& o) { return std::min(o.bottom / rows, bands - 1); };
    std::vector<std::size_t> sizes(static_cast<std::size_t>(bands));
    for (const Order& o : surfaces.order)
      for (int b = firstBand(o); b <= lastBand(o); ++b) ++sizes[b];
    std::vector<std::vector<FaceRecord>> lists(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) lists[b].reserve(sizes[b]);
    for (const Order& o : surfaces.order)
      for (int b = firstBand(o); b <= lastBand(o); ++b) lists[b].push_back(surfaces.faces[o.face]);
    struct Band {
      int top = 0, height = 0;  ///< The window rows that the band gives to the picture.
      QImage image;
    };
    std::vector<Band> drawn(static_cast<std::size_t>(bands));
    const std::size_t rowBytes = static_cast<std::size_t>(m_window.width()) * 4;
    for (int b = 0; b < bands; ++b) {
      Band& band = drawn[b];
      band.top = b * rows;
      band.height = std::min(rows, windowHeight - band.top);
      if (band.height <= 0 || lists[b].empty()) continue;
      // Only the band's rows need the window's pixels; the rest are drawn on and left out.
      band.image = QImage(m_window, window.format());
      if (band.image.isNull()) return false;  // Out of memory: drawn face by face instead.
      for (int y = band.top; y < band.top + band.height; ++y)
        std::memcpy(band.image.scanLine(y), window.constScanLine(y), rowBytes);
    }
    const QPainter::RenderHints hints = m_painter.renderHints();
    const auto draw = [&](int b) {
      Band& band = drawn[b];
      if (band.image.isNull()) return;
      QPainter painter(&band.image);
      painter.setRenderHints(hints);
      DrawFaces(painter, surfaces, lists[b]);
    };
    std::vector<WorkerThread> workers(static_cast<std::size_t>(bands - 1));
    for (int b = 1; b < bands; ++b) workers[b - 1].Start([&draw, b](const WorkerThread::Control&) { draw(b); });
    draw(0);
    for (WorkerThread& worker : workers) worker.Stop();  // Each band runs to its end; this waits for it.
    // The band's rows replace the window's, within the painter's clip.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Band& band : drawn)
      if (!band.image.isNull())
        m_painter.drawImage(QPoint(0, band.top), band.image, QRect(0, band.top, m_window.width(), band.height));
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
  }

  /// A textured quad: the texture mapped onto the face's four corners by their texture coordinates.
  static void DrawTextured(QPainter& painter, const QImage& texture, const Item& item, const int* corners,
                           const QPointF* polygon) {
    const QSizeF size = texture.size();
    QPolygonF source, target;
    for (int j = 0; j < 4; ++j) {
      const Vec3& uv = item.parameters[corners[j]];
      source << QPointF(uv.x * size.width(), (1 - uv.y) * size.height());
      target << polygon[j];
    }
    QTransform transform;
    if (!QTransform::quadToQuad(source, target, transform)) return;
    painter.save();
    painter.setTransform(transform, true);
    painter.drawImage(QPointF(0, 0), texture);
    painter.restore();
  }

  /// What stays the same for every item of one segment: worked out once per segment, not per item.
  void Prepare(const DrawState& s) {
    // The state lives on the walk's stack: the same address may serve the next segment, so the key counts too.
    if (m_prepared == &s && m_preparedSegment == s.segment) return;
    m_prepared = &s;
    m_preparedSegment = s.segment;
    m_linePen = PenFor(s, Kind::Lines, m_options);
    m_markerPen = QPen(s.colour[K(Kind::Markers)], 1);
    m_polylineCallback = nullptr;
    m_markerCallback = nullptr;
    static const QString kPolyline = "polyline", kMarker = "marker";
    if (const auto name = s.callbacks.find(kPolyline); name != s.callbacks.end())
      if (const auto callback = m_options.polylineCallbacks.find(name->second);
          callback != m_options.polylineCallbacks.end())
        m_polylineCallback = &callback->second;
    if (const auto name = s.callbacks.find(kMarker); name != s.callbacks.end())
      if (const auto callback = m_options.markerCallbacks.find(name->second);
          callback != m_options.markerCallbacks.end())
        m_markerCallback = &callback->second;
    m_penKind = -1;
  }

  void UsePen(int kind) {
    if (m_penKind == kind) return;
    m_painter.setPen(kind == K(Kind::Markers) ? m_markerPen : m_linePen);
    m_painter.setBrush(Qt::NoBrush);
    m_penKind = kind;
  }

  void Marker(const Item& item, const DrawState& s, const Projector& p) {
    if (item.points.empty()) return;
    Prepare(s);
    double depth = 0;
    const QPointF at = p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0], &depth);
    const double size = s.markerSize * m_options.markerUnitPixels;
    if (!m_markerCallback) {
      UsePen(K(Kind::Markers));
      DrawMarkerSymbol(m_painter, s.markerSymbol, at, size, s.colour[K(Kind::Markers)], true);
      return;
    }
    m_penKind = -1;
    DeviceMarker device{m_painter, at, depth, size, s, {}};
    device.drawStandard = [this](const DeviceMarker& d) {
      DrawMarkerSymbol(m_painter, d.state.markerSymbol, d.point, d.sizePixels, d.state.colour[K(Kind::Markers)]);
    };
    (*m_markerCallback)(device);
  }

  void Polyline(const Item& item, const DrawState& s, const Projector& p) {
    Prepare(s);
    if (item.type == ItemType::Polyline && !m_polylineCallback && !s.hasModelling) {
      // The common case, straight to the painter with no copies.
      m_pixels.clear();
      for (const Vec3& v : item.points) m_pixels.push_back(p.ToPixels(v));
      if (m_pixels.empty()) return;
      UsePen(K(Kind::Lines));
      if (m_pixels.size() == 1)
        m_painter.drawPoint(m_pixels[0]);
      else if (m_pixels.size() == 2)
        m_painter.drawLine(m_pixels[0], m_pixels[1]);
      else
        m_painter.drawPolyline(m_pixels.data(), static_cast<int>(m_pixels.size()));
      return;
    }
    std::vector<double> depths;
    std::vector<QPointF> pixels = Outline(item, s, p, &depths);
    if (pixels.empty()) return;
    const QPen pen = m_linePen;
    m_penKind = -1;
    auto standard = [this, &pen, &pixels] {
      m_painter.setPen(pen);
      m_painter.setBrush(Qt::NoBrush);
      if (pixels.size() == 1)
        m_painter.drawPoint(pixels[0]);
      else
        m_painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
    };
    if (m_polylineCallback) {
      DevicePolyline device{m_painter, pixels, depths, m_window, s, standard};
      device.drawStandard = [&] {
        pixels = device.points;
        standard();
      };
      (*m_polylineCallback)(device);
      return;
    }
    standard();
  }

  void Area(const Item& item, const DrawState& s, const Projector& p) {
    m_penKind = -1;
    const std::vector<QPointF> pixels = Outline(item, s, p, nullptr);
    if (pixels.size() < 2) return;
    const QPolygonF polygon(QList<QPointF>(pixels.begin(), pixels.end()));
    m_painter.setPen(s.visible[K(Kind::Edges)] ? PenFor(s, Kind::Edges, m_options) : QPen(Qt::NoPen));
    const Qt::BrushStyle style = s.facePattern == "//" ? Qt::BDiagPattern : Qt::SolidPattern;
    m_painter.setBrush(s.visible[K(Kind::Faces)] ? QBrush(s.colour[K(Kind::Faces)], style) : QBrush(Qt::NoBrush));
    m_painter.drawPolygon(polygon);
  }

  void Text(const Item& item, const DrawState& s, const Projector& p) {
    if (item.points.empty() || item.text.isEmpty()) return;
    m_penKind = -1;
    const QPointF at = p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0]);
    QFont font(s.fontName);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(s.fontPixels))));
    m_painter.setFont(font);
    m_painter.setPen(s.colour[K(Kind::Text)]);
    const QFontMetricsF metrics(font);
    const QRectF box = TextBox(metrics, item.text, s.textAlignment, at);
    m_painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), item.text);
  }

  void Image(const Item& item, const DrawState& s, const Projector& p) {
    if (item.points.empty() || item.image.isNull()) return;
    const QPointF at = p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0]);
    m_painter.drawImage(QPointF(at.x() - item.image.width() / 2.0, at.y() - item.image.height() / 2.0), item.image);
  }

  void Grid(const Item& item, const DrawState& s, const Projector& p) {
    if (item.points.size() != 3) return;
    const Vec3 o = item.points[0], u = item.points[1] - o, v = item.points[2] - o;
    const auto at = [&](double i, double j) {
      const Vec3 w = o + u * i + v * j;
      return p.ToPixels(s.hasModelling ? s.modelling.Apply(w) : w);
    };
    // Lines closer than this many pixels would only grey the map and cost time: they are left out.
    constexpr double kMinSpacing = 3;
    const double du = std::hypot(at(1, 0).x() - at(0, 0).x(), at(1, 0).y() - at(0, 0).y());
    const double dv = std::hypot(at(0, 1).x() - at(0, 0).x(), at(0, 1).y() - at(0, 0).y());
    int i0 = 0, i1 = item.count1, j0 = 0, j1 = item.count2;
    if (item.count1 <= 0 || item.count2 <= 0) {
      // Unbounded: cover the window. Solve the window corners for grid steps in the plane of u and v.
      const double det = u.x * v.y - u.y * v.x;
      if (std::abs(det) < 1e-300) return;
      double minI = 1e300, maxI = -1e300, minJ = 1e300, maxJ = -1e300;
      for (QPointF corner : {QPointF(0, 0), QPointF(m_window.width(), 0), QPointF(0, m_window.height()),
                             QPointF(m_window.width(), m_window.height())}) {
        const Vec3 w = p.ToWorld(corner) - o;
        const double i = (w.x * v.y - w.y * v.x) / det, j = (u.x * w.y - u.y * w.x) / det;
        minI = std::min(minI, i);
        maxI = std::max(maxI, i);
        minJ = std::min(minJ, j);
        maxJ = std::max(maxJ, j);
      }
      constexpr double kMaxLines = 4000;
      if (maxI - minI > kMaxLines || maxJ - minJ > kMaxLines) return;
      i0 = static_cast<int>(std::floor(minI));
      i1 = static_cast<int>(std::ceil(maxI));
      j0 = static_cast<int>(std::floor(minJ));
      j1 = static_cast<int>(std::ceil(maxJ));
    }
    m_penKind = -1;
    m_painter.setPen(PenFor(s, Kind::Lines, m_options));
    m_painter.setBrush(Qt::NoBrush);
    const bool denseI = du < kMinSpacing, denseJ = dv < kMinSpacing;
    for (int i = i0; i <= i1; ++i) {
      if (denseI && i != i0 && i != i1) continue;
      m_painter.drawLine(at(i, j0), at(i, j1));
    }
    for (int j = j0; j <= j1; ++j) {
      if (denseJ && j != j0 && j != j1) continue;
      m_painter.drawLine(at(i0, j), at(i1, j));
    }
  }

  struct PendingShell {
    const Item& item;
    DrawState state;
    Projector projector;
  };
  const Scene& m_scene;
  QPainter& m_painter;
  QSize m_window;
  const RenderOptions& m_options;
  std::vector<PendingShell> m_shells;
  const DrawState* m_prepared = nullptr;
  Key m_preparedSegment = kNoKey;
  QPen m_linePen, m_markerPen;
  const PolylineCallback* m_polylineCallback = nullptr;
  const MarkerCallback* m_markerCallback = nullptr;
  int m_penKind = -1;
  std::vector<QPointF> m_pixels;
};

double SegmentDistance(QPointF p, QPointF a, QPointF b, double* t) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  double f = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
  f = std::clamp(f, 0.0, 1.0);
  if (t) *t = f;
  const QPointF q = a + ab * f;
  return std::hypot(p.x() - q.x(), p.y() - q.y());
}

}  // namespace

void Render(const Scene& scene, Key segment, QPainter& painter, QSize window, const RenderOptions& options,
            bool fillBackground) {
  if (fillBackground) {
    const DrawState state = Walker::StateOf(scene, segment);
    painter.fillRect(QRect(QPoint(0, 0), window), state.colour[K(Kind::Windows)]);
  }
  painter.setRenderHint(QPainter::Antialiasing, options.antialias);
  Painter draw(scene, painter, window, options);
  Walker walker(scene, window, QRectF(0, 0, window.width(), window.height()), options.skip,
                [&](const Item& item, const DrawState& s, const Projector& p, const std::vector<Key>&) {
                  draw.Draw(item, s, p);
                });
  walker.Run(segment);
  draw.Finish();
}

namespace {

/// Pixels that the drawing of a polyline or marker callback may reach beyond the geometry: the arrow heads.
double CallbackReach(const RenderOptions& o) { return 16 * std::max(1.0, o.displayScale); }

/// How far (pixels) the drawing of a marker or of a line reaches beyond its points: the symbol's half size,
/// half the pen (whose square caps stand out of a marker's diagonals by up to 0.71 of it), half a pixel more
/// for rounding, and the arrow heads of callbacks. Antialiasing covers only pixels that the outline meets.
double MarkerReach(const DrawState& s, const RenderOptions& o) {
  return std::max(1.0, s.markerSize * o.markerUnitPixels / 2) + 1.5 + (s.callbacks.empty() ? 0 : CallbackReach(o));
}
double LineReach(const DrawState& s, const RenderOptions& o) {
  return std::max(1.0, s.lineWeight * o.displayScale) / 2 + 1 + (s.callbacks.empty() ? 0 : CallbackReach(o));
}

/// How far the drawing of any item of the segment reaches beyond its box; texts and images aside.
double Reach(const Scene::SegmentNode& node, const DrawState& s, const RenderOptions& o) {
  double reach = 0;
  if (node.CountOf(ItemType::Marker) > 0) reach = MarkerReach(s, o);
  for (ItemType type : {ItemType::Polyline, ItemType::Arc, ItemType::Circle, ItemType::Polygon, ItemType::Grid})
    if (node.CountOf(type) > 0) return std::max(reach, LineReach(s, o));
  return reach;
}

/// True when a polyline without modelling passes through a pixel rectangle.
bool PolylineMeets(const Item& item, const Projector& p, const QRectF& rect) {
  if (item.points.empty()) return false;
  // Liang and Barsky: the part of each piece that lies on the inner side of all four edges.
  const auto meets = [&](QPointF a, QPointF b) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double along[4] = {-dx, dx, -dy, dy};
    const double inside[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
      if (along[i] == 0) {
        if (inside[i] < 0) return false;
        continue;
      }
      const double t = inside[i] / along[i];
      if (along[i] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return true;
  };
  QPointF previous = p.ToPixels(item.points[0]);
  if (item.points.size() == 1) return rect.contains(previous);
  for (std::size_t i = 1; i < item.points.size(); ++i) {
    const QPointF next = p.ToPixels(item.points[i]);
    if (meets(previous, next)) return true;
    previous = next;
  }
  return false;
}

/// The pixels that drawing an item may touch; nothing for what has no such bound here (shells, grids).
std::optional<QRectF> Extent(const Item& item, const DrawState& s, const Projector& p, const RenderOptions& o) {
  const auto at = [&] { return p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0]); };
  switch (item.type) {
    case ItemType::Marker: {
      const double reach = MarkerReach(s, o);
      if (item.points.empty()) return QRectF();
      const QPointF q = at();
      return QRectF(q, q).adjusted(-reach, -reach, reach, reach);
    }
    case ItemType::Polyline:
    case ItemType::Arc:
    case ItemType::Circle:
    case ItemType::Polygon: {
      const std::vector<QPointF> pixels = Outline(item, s, p, nullptr);
      if (pixels.empty()) return QRectF();
      const double reach = LineReach(s, o);
      double minX = pixels[0].x(), maxX = minX, minY = pixels[0].y(), maxY = minY;
      for (const QPointF& q : pixels) {
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
      }
      return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).adjusted(-reach, -reach, reach, reach);
    }
    case ItemType::Text: {
      if (item.points.empty() || item.text.isEmpty()) return QRectF();
      QFont font(s.fontName);
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(s.fontPixels))));
      const QFontMetricsF metrics(font);
      // Glyphs may stand out of their advance box: a slanted or swashed letter by up to half its size.
      const double side = metrics.height() / 2 + 2, top = metrics.height() / 4 + 2;
      return TextBox(metrics, item.text, s.textAlignment, at()).adjusted(-side, -top, side, top);
    }
    case ItemType::Image: {
      if (item.points.empty() || item.image.isNull()) return QRectF();
      const QPointF q = at();
      return QRectF(q.x() - item.image.width() / 2.0, q.y() - item.image.height() / 2.0, item.image.width(),
                    item.image.height())
          .adjusted(-2, -2, 2, 2);
    }
    default:
      return {};
  }
}

}  // namespace

bool RenderAdditions(const Scene& scene, Key segment, QPainter& painter, QSize window, const RenderOptions& options,
                     std::span<const Key> items) {
  if (items.empty()) return true;
  // The items, and the way down to them from the drawn segment: parents, and the includes that show them.
  std::unordered_map<Key, std::vector<const Item*>> only;
  std::unordered_set<const Item*> listed;
  std::vector<Key> pending;
  for (Key key : items) {
    const Item* item = scene.ItemOf(key);
    if (!item || !listed.insert(item).second) continue;
    only[item->owner].push_back(item);
    pending.push_back(item->owner);
  }
  std::unordered_set<Key> seen;
  while (!pending.empty()) {
    const Key at = pending.back();
    pending.pop_back();
    if (!seen.insert(at).second) continue;
    only[at];
    if (at == segment) continue;
    if (const Key parent = scene.ParentOf(at); parent != kNoKey) pending.push_back(parent);
    for (Key key : scene.IncludersOf(at)) {
      const Item* include = scene.ItemOf(key);
      if (!include || !listed.insert(include).second) continue;
      only[include->owner].push_back(include);
      pending.push_back(include->owner);
    }
  }
  for (auto& [owner, list] : only)
    std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) { return a->key > b->key; });

  // Where the items show.
  bool bounded = true;
  QRectF touched;
  Walker find(scene, window, QRectF(0, 0, window.width(), window.height()), options.skip,
              [&](const Item& item, const DrawState& s, const Projector& p, const std::vector<Key>&) {
                if (item.type == ItemType::Include || !listed.contains(&item)) return;
                const auto extent = p.LooksDown() ? Extent(item, s, p, options) : std::nullopt;
                if (!extent)
                  bounded = false;
                else if (!extent->isEmpty())
                  touched |= *extent;
              });
  find.VisitOnly(&only);
  find.Run(segment);
  if (!bounded) return false;
  const QRect dirty = touched.toAlignedRect() & QRect(QPoint(0, 0), window);
  if (dirty.isEmpty()) return true;
  // Beyond a quarter of the window the whole drawing costs little more.
  if (static_cast<double>(dirty.width()) * dirty.height() > window.width() * window.height() / 4.0) return false;

  // Everything that shows there, again, in the order of the whole drawing. It is drawn into a picture of
  // the window's size, of which only that part is taken: a clip, or a smaller picture, would cut the lines
  // that cross its edge at other points than the window's edge does, and blend their antialiased edges a
  // shade differently from the whole drawing. Only the pages drawn on are touched.
  QImage part(window, QImage::Format_RGB32);
  QPainter partPainter(&part);
  partPainter.fillRect(dirty, Walker::StateOf(scene, segment).colour[K(Kind::Windows)]);
  partPainter.setRenderHint(QPainter::Antialiasing, options.antialias);
  Painter draw(scene, partPainter, window, options);
  const QRectF near = QRectF(dirty);
  Walker walker(scene, window, QRectF(0, 0, window.width(), window.height()), options.skip,
                [&](const Item& item, const DrawState& s, const Projector& p, const std::vector<Key>&) {
                  // A line whose box only comes near is drawn when the line itself does.
                  if (item.type == ItemType::Polyline && !s.hasModelling &&
                      !PolylineMeets(item, p,
                                     near.adjusted(-LineReach(s, options), -LineReach(s, options),
                                                   LineReach(s, options), LineReach(s, options))))
                    return;
                  draw.Draw(item, s, p);
                });
  walker.VisitItemsIn([&](const Scene::SegmentNode& node, const DrawState& s) {
    if (node.CountOf(ItemType::Text) > 0 || node.CountOf(ItemType::Image) > 0)
      return QRectF(-kCullMarginPixels, -kCullMarginPixels, window.width() + 2 * kCullMarginPixels,
                    window.height() + 2 * kCullMarginPixels);
    const double reach = Reach(node, s, options);
    return near.adjusted(-reach, -reach, reach, reach);
  });
  walker.Run(segment);
  // Hidden surfaces are sorted over the whole window.
  if (draw.HasShells()) return false;
  draw.Finish();
  partPainter.end();
  painter.drawImage(dirty.topLeft(), part, dirty);
  return true;
}

namespace {

/// How far an item is from a pixel, and the point and vertex of it that is nearest.
std::optional<Hit> Measure(const Item& item, const DrawState& s, const Projector& p, QPointF pixel) {
  Hit hit;
  hit.item = item.key;
  hit.segment = item.owner;
  hit.type = item.type;
  switch (item.type) {
    case ItemType::Marker:
    case ItemType::Text:
    case ItemType::Image: {
      if (item.points.empty()) return {};
      double depth = 0;
      const QPointF at = p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0], &depth);
      hit.distancePixels = std::hypot(at.x() - pixel.x(), at.y() - pixel.y());
      if (item.type == ItemType::Image) {
        const QRectF box(at.x() - item.image.width() / 2.0, at.y() - item.image.height() / 2.0, item.image.width(),
                         item.image.height());
        if (box.contains(pixel)) hit.distancePixels = 0;
      }
      hit.point = item.points[0];
      hit.vertex = 0;
      hit.depth = depth;
      return hit;
    }
    case ItemType::Polyline: {
      // Projected vertex by vertex: picks on a dense map measure many lines.
      if (item.points.empty()) return {};
      const auto project = [&](std::size_t i, double* depth) {
        const Vec3& v = item.points[i];
        return p.ToPixels(s.hasModelling ? s.modelling.Apply(v) : v, depth);
      };
      double depth = 0, nextDepth = 0;
      QPointF at = project(0, &depth);
      double best = 1e300;
      for (std::size_t i = 0; i < item.points.size(); ++i) {
        if (i + 1 < item.points.size()) {
          const QPointF next = project(i + 1, &nextDepth);
          double t = 0;
          const double along = SegmentDistance(pixel, at, next, &t);
          if (along < best) {
            best = along;
            hit.point = item.points[i] + (item.points[i + 1] - item.points[i]) * t;
            hit.depth = depth + (nextDepth - depth) * t;
            hit.vertex = static_cast<int>(t < 0.5 ? i : i + 1);
          }
          at = next;
          depth = nextDepth;
        } else if (const double d = std::hypot(at.x() - pixel.x(), at.y() - pixel.y()); d < best) {
          best = d;
          hit.point = item.points[i];
          hit.depth = depth;
          hit.vertex = static_cast<int>(i);
        }
      }
      hit.distancePixels = best;
      return hit;
    }
    case ItemType::Arc:
    case ItemType::Circle:
    case ItemType::Polygon:
    case ItemType::Shell: {
      std::vector<double> depths;
      std::vector<Vec3> world;
      std::vector<QPointF> pixels = Outline(item, s, p, &depths, &world);
      if (pixels.empty()) return {};
      const bool closed = item.type == ItemType::Polygon || item.type == ItemType::Circle;
      if (item.type == ItemType::Shell || closed) {
        QPolygonF polygon(QList<QPointF>(pixels.begin(), pixels.end()));
        if ((item.type != ItemType::Shell || s.visible[K(Kind::Faces)]) &&
            polygon.containsPoint(pixel, Qt::OddEvenFill)) {
          hit.distancePixels = 0;
          hit.point = p.ToWorld(pixel);
          hit.depth = depths.front();
          return hit;
        }
        if (item.type == ItemType::Shell) {
          // A shell's outline is its vertex list; its edges are measured face by face.
          double best = 1e300;
          for (std::size_t i = 0; i < item.faces.size();) {
            const int count = std::abs(item.faces[i]);
            QPolygonF face;
            for (int j = 0; j < count && i + 1 + j < item.faces.size(); ++j) {
              const int index = item.faces[i + 1 + j];
              if (index >= 0 && index < static_cast<int>(pixels.size())) face << pixels[index];
            }
            if (face.containsPoint(pixel, Qt::OddEvenFill)) best = 0;
            i += 1 + count;
          }
          if (best > 0) return {};
          hit.distancePixels = 0;
          hit.point = p.ToWorld(pixel);
          return hit;
        }
        pixels.push_back(pixels.front());
        depths.push_back(depths.front());
        world.push_back(world.front());
      }
      double best = 1e300;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const double d = std::hypot(pixels[i].x() - pixel.x(), pixels[i].y() - pixel.y());
        if (i + 1 < pixels.size()) {
          double t = 0;
          const double along = SegmentDistance(pixel, pixels[i], pixels[i + 1], &t);
          if (along < best) {
            best = along;
            hit.point = world[i] + (world[i + 1] - world[i]) * t;
            hit.depth = depths[i] + (depths[i + 1] - depths[i]) * t;
            if (item.type == ItemType::Polyline) hit.vertex = static_cast<int>(t < 0.5 ? i : i + 1);
          }
        } else if (d < best) {
          best = d;
          hit.point = world[i];
          hit.depth = depths[i];
          if (item.type == ItemType::Polyline) hit.vertex = static_cast<int>(i);
        }
      }
      hit.distancePixels = best;
      return hit;
    }
    default:
      return {};
  }
}

}  // namespace

std::vector<Hit> SelectAtPoint(const Scene& scene, Key segment, QSize window, QPointF pixel, double proximityPixels,
                               int related) {
  // The best hits so far, in their order, at most `keep`. Items are visited in no fixed order (the spatial
  // index gives them nearest first), so equal hits are ranked by where they lie in the tree: the segment's
  // visit in the walk, then the item's key, which falls as items are inserted into a segment.
  struct Ranked {
    Hit hit;
    std::uint64_t visit;
  };
  const std::size_t keep = static_cast<std::size_t>(std::max(0, related)) + 1;
  std::vector<Ranked> hits;
  const auto before = [](const Ranked& a, const Ranked& b) {
    if (a.hit.distancePixels != b.hit.distancePixels) return a.hit.distancePixels < b.hit.distancePixels;
    if (a.hit.depth != b.hit.depth) return a.hit.depth < b.hit.depth;
    if (a.visit != b.visit) return a.visit < b.visit;
    return a.hit.item > b.hit.item;
  };
  const std::vector<Key> skip;
  const QRectF region(pixel.x() - proximityPixels, pixel.y() - proximityPixels, 2 * proximityPixels,
                      2 * proximityPixels);
  Walker walker(
      scene, window, region, skip,
      [&](const Item& item, const DrawState& s, const Projector& p, const std::vector<Key>& includes) {
        if (!AnySelectable(s, item.type)) return;
        auto hit = Measure(item, s, p, pixel);
        if (!hit || hit->distancePixels > proximityPixels) return;
        Ranked ranked{std::move(*hit), s.visit};
        const auto at = std::upper_bound(hits.begin(), hits.end(), ranked, before);
        if (static_cast<std::size_t>(at - hits.begin()) >= keep) return;
        ranked.hit.includePath = includes;
        hits.insert(at, std::move(ranked));
        if (hits.size() > keep) hits.pop_back();
      },
      kPickMarginPixels);
  walker.VisitNearest(pixel, [&] { return hits.size() < keep ? proximityPixels : hits.back().hit.distancePixels; });
  walker.Run(segment);
  std::vector<Hit> found;
  found.reserve(hits.size());
  for (Ranked& ranked : hits) found.push_back(std::move(ranked.hit));
  return found;
}

std::vector<Hit> SelectInArea(const Scene& scene, Key segment, QSize window, const QRectF& area) {
  std::vector<Hit> hits;
  const std::vector<Key> skip;
  const QRectF normal = area.normalized();
  Walker walker(
      scene, window, normal, skip,
      [&](const Item& item, const DrawState& s, const Projector& p, const std::vector<Key>& includes) {
        if (!AnySelectable(s, item.type) || item.type == ItemType::Grid) return;
        std::vector<QPointF> pixels;
        if (item.type == ItemType::Marker || item.type == ItemType::Text || item.type == ItemType::Image) {
          if (item.points.empty()) return;
          pixels.push_back(p.ToPixels(s.hasModelling ? s.modelling.Apply(item.points[0]) : item.points[0]));
        } else {
          pixels = Outline(item, s, p, nullptr);
        }
        if (pixels.empty()) return;
        for (const QPointF& q : pixels)
          if (!normal.contains(q)) return;
        Hit hit;
        hit.item = item.key;
        hit.segment = item.owner;
        hit.type = item.type;
        hit.includePath = includes;
        hit.point = item.points.empty() ? Vec3{} : item.points[0];
        hits.push_back(std::move(hit));
      },
      kPickMarginPixels);
  walker.Run(segment);
  return hits;
}

}  // namespace scene
