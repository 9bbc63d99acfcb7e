#include "platform/scene/scene.h"

#include "platform/scene/plan_grid.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace scene {

using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
/// An item's box and the item; items stay in place in the item table. An item deleted leaves the segment's
/// index; an item edited, and a change to many at once, drop it.
using IndexValue = std::pair<IndexBox, const Item*>;

/// Below this many items a segment is searched item by item.
constexpr std::size_t kIndexThreshold = 32;
/// How many changes the change log keeps: a cache older than that starts again.
constexpr std::size_t kChangeLogLength = 4096;

using IndexTree = bgi::rtree<IndexValue, bgi::rstar<16>>;

struct Scene::SegmentNode::Index {
  IndexTree tree;  ///< Packed from the segment's items when it was built.
  /// The items inserted since. A packed tree has full nodes, so one insert into it splits and reinserts all
  /// the way up; these go into a small tree of their own, searched beside it, until they outgrow an eighth of
  /// it, when the index goes and the next search packs them all.
  IndexTree added;
  std::vector<const Item*> unbounded;  ///< Grids, includes and items without a box: visited by every query.
  bool images = false;  ///< A picture reaches beyond its item's box, so distances to boxes don't bound it.
};

struct Scene::SegmentNode::PickIndex {
  PlanGrid grid;
  std::vector<const Item*> unbounded;  ///< Grids, includes and items without a finite box, in their order.
  bool images = false;
};

namespace {

/// The plan box that a search about a point tests an item by, and what it holds; none for grids, includes and
/// items without a finite box, which every search visits.
std::optional<PlanGrid::Box> PickBox(const Scene& scene, const Item& item) {
  if (item.type == ItemType::Grid || item.type == ItemType::Include) return {};
  const Box3 box = scene.ItemBox(item);
  if (box.IsEmpty() || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
      !std::isfinite(box.max.y))
    return {};
  PlanGrid::Shape shape = PlanGrid::Shape::Any;
  // A point, and a line of two points, are measured from their box alone.
  if (item.type == ItemType::Marker || item.type == ItemType::Text ||
      (item.type == ItemType::Polyline && item.points.size() == 1))
    shape = PlanGrid::Shape::Rising;
  else if (item.type == ItemType::Polyline && item.points.size() == 2)
    shape = (item.points[0].x <= item.points[1].x) == (item.points[0].y <= item.points[1].y) ? PlanGrid::Shape::Rising
                                                                                             : PlanGrid::Shape::Falling;
  return PlanGrid::Box{box, &item, shape};
}

IndexBox ToIndexBox(const Box3& box) { return {IndexPoint(box.min.x, box.min.y), IndexPoint(box.max.x, box.max.y)}; }

/// True when `box`, which bounds `removed` among other things, stays the same once `removed` is taken away:
/// along each axis `removed` reaches neither end of the box, or everything in the box lies at the one value
/// it spans there; and along one axis at least `removed` reaches neither end, so something else holds the box.
bool BoxOutlives(const Box3& box, const Box3& removed) {
  if (removed.IsEmpty()) return true;
  bool within = false;
  const std::array<std::array<double, 4>, 3> axes{{{box.min.x, box.max.x, removed.min.x, removed.max.x},
                                                   {box.min.y, box.max.y, removed.min.y, removed.max.y},
                                                   {box.min.z, box.max.z, removed.min.z, removed.max.z}}};
  for (const auto& [low, high, from, to] : axes) {
    if (from > low && to < high)
      within = true;
    else if (low != high)
      return false;
  }
  return within;
}

/// The box of the circle through three points, or, for an arc, of the part of it that runs from the first
/// point through the second to the third: its end points and the quarter points of the circle that it passes.
/// Collinear points give the box of the points.
Box3 ArcBox(const Item& item, bool fullCircle) {
  Box3 box;
  for (const Vec3& p : item.points) box.Add(p);
  if (item.points.size() != 3) return box;
  const Vec3 a = item.points[0], b = item.points[1], c = item.points[2];
  // The centre from differences to the first point, which keeps it exact far from the origin.
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double d = 2 * (bx * cy - by * cx);
  if (std::abs(d) < 1e-12 * std::max(1.0, std::sqrt(b2 * c2))) return box;
  const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  const double r = std::hypot(ux, uy);
  constexpr double kTurn = 2 * std::numbers::pi;
  // Counter-clockwise sweep from the first point's direction to `angle`, in [0, 2 pi).
  const double start = std::atan2(-uy, -ux);
  const auto sweep = [&](double angle) {
    const double s = std::fmod(angle - start, kTurn);
    return s < 0 ? s + kTurn : s;
  };
  const double toEnd = sweep(std::atan2(cy - uy, cx - ux));
  const bool counterClockwise = sweep(std::atan2(by - uy, bx - ux)) < toEnd;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * kTurn / 4;
    const double at = sweep(angle);
    if (fullCircle || (counterClockwise ? at <= toEnd : at >= toEnd))
      box.Add(Vec3{a.x + ux + r * std::cos(angle), a.y + uy + r * std::sin(angle), a.z});
  }
  return box;
}

/// '*' matches any run of characters, '?' any one; letter case does not count. Names hold '/' freely.
bool WildcardMatch(QStringView pattern, QStringView name) {
  qsizetype p = 0, n = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p].toLower() == name[n].toLower())) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

QString TypeName(ItemType type) {
  switch (type) {
    case ItemType::Segment:
      return "segment";
    case ItemType::Include:
      return "include";
    case ItemType::Marker:
      return "marker";
    case ItemType::Polyline:
      return "polyline";
    case ItemType::Arc:
      return "circular arc";
    case ItemType::Circle:
      return "circle";
    case ItemType::Polygon:
      return "polygon";
    case ItemType::Text:
      return "text";
    case ItemType::Image:
      return "image";
    case ItemType::Shell:
      return "shell";
    case ItemType::Grid:
      return "grid";
  }
  return {};
}

Filter Filter::Parse(const QString& text) {
  Filter f;
  auto setType = [&](ItemType t) { f.types[static_cast<int>(t)] = true; };
  for (QString word : text.split(',', Qt::SkipEmptyParts)) {
    word = word.trimmed().toLower();
    if (word == "everything") {
      f.subsegments = f.includes = f.attributes = true;
      f.types.fill(true);
    } else if (word == "geometry") {
      // Geometry counts the subsegments, which hold the rest of the geometry.
      f.subsegments = true;
      for (int t = 0; t < static_cast<int>(f.types.size()); ++t)
        if (t != static_cast<int>(ItemType::Segment) && t != static_cast<int>(ItemType::Include)) f.types[t] = true;
    } else if (word == "segments" || word == "subsegments" || word == "segment") {
      f.subsegments = true;
    } else if (word == "includes" || word == "include") {
      f.includes = true;
    } else if (word == "attributes") {
      f.attributes = true;
    } else if (word == "markers" || word == "marker") {
      setType(ItemType::Marker);
    } else if (word == "polylines" || word == "polyline" || word == "lines") {
      setType(ItemType::Polyline);
      if (word == "lines") setType(ItemType::Arc);
    } else if (word == "circular arcs" || word == "arcs") {
      setType(ItemType::Arc);
    } else if (word == "circles") {
      setType(ItemType::Circle);
    } else if (word == "polygons") {
      setType(ItemType::Polygon);
    } else if (word == "text") {
      setType(ItemType::Text);
    } else if (word == "images" || word == "image") {
      setType(ItemType::Image);
    } else if (word == "shells" || word == "shell" || word == "faces") {
      setType(ItemType::Shell);
    } else if (word == "grids" || word == "grid") {
      setType(ItemType::Grid);
    }
  }
  return f;
}

bool Filter::Matches(ItemType type) const {
  if (type == ItemType::Include) return includes;
  return types[static_cast<int>(type)];
}

Scene::Scene() {
  auto root = std::make_unique<SegmentNode>();
  m_root = root->key = NewKey();
  m_segments.emplace(m_root, std::move(root));
  m_aliases["?style library"] = "/style library";
  m_aliases["?include library"] = "/include library";
  CreateSegment("/style library");
  CreateSegment("/include library");
}

Scene::~Scene() = default;

void Scene::DefineAlias(const QString& alias, const QString& path) { m_aliases[alias.toLower()] = path; }

Key Scene::ChildNamed(Key parent, const QString& name, bool create) {
  SegmentNode& p = *m_segments.at(parent);
  if (!name.isEmpty()) {
    for (Key child : p.subsegments)
      if (m_segments.at(child)->name.compare(name, Qt::CaseInsensitive) == 0) return child;
  }
  if (!create) return kNoKey;
  auto node = std::make_unique<SegmentNode>();
  node->key = NewKey();
  node->name = name;
  node->parent = parent;
  const Key key = node->key;
  p.subsegments.push_back(key);
  m_segments.emplace(key, std::move(node));
  Changed(parent, ChangeKind::Created);
  return key;
}

Key Scene::ResolvePath(const QString& path, bool create) {
  QString rest = path;
  Key at = Current();
  if (rest.startsWith('?')) {
    const qsizetype slash = rest.indexOf('/');
    const QString alias = (slash < 0 ? rest : rest.left(slash)).toLower();
    const auto found = m_aliases.find(alias);
    if (found == m_aliases.end()) return kFailed;
    rest = found->second + (slash < 0 ? QString() : rest.mid(slash));
  }
  if (rest.startsWith('/')) at = m_root;
  if (path.isEmpty()) return ChildNamed(at, {}, create);
  for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
    if (part == ".") continue;
    if (part == "..") {
      const Key parent = m_segments.at(at)->parent;
      if (parent == kNoKey) return kFailed;
      at = parent;
      continue;
    }
    at = ChildNamed(at, part, create);
    if (at == kNoKey) return kNoKey;
  }
  return at;
}

Key Scene::OpenSegment(const QString& path) {
  const Key key = ResolvePath(path, true);
  if (key == kFailed || key == kNoKey) return kFailed;
  m_open.push_back(key);
  return key;
}

Key Scene::OpenSubsegment(const QString& name) {
  const Key key = ChildNamed(Current(), name, true);
  m_open.push_back(key);
  return key;
}

Key Scene::OpenByKey(Key segment) {
  const Key key = OriginalKey(segment);
  if (!m_segments.contains(key)) return kFailed;
  m_open.push_back(key);
  return key;
}

void Scene::Close() {
  if (!m_open.empty()) m_open.pop_back();
}

Key Scene::CreateSegment(const QString& path) {
  const Key key = ResolvePath(path, true);
  return key == kNoKey ? kFailed : key;
}

Key Scene::FindSegment(const QString& path) const {
  const Key key = const_cast<Scene*>(this)->ResolvePath(path, false);
  return key == kFailed ? kNoKey : key;
}

Key Scene::FindSubsegment(Key parent, const QString& name) const {
  if (!m_segments.contains(parent)) return kNoKey;
  return const_cast<Scene*>(this)->ChildNamed(parent, name, false);
}

QString Scene::NameOf(Key segment) const {
  const auto found = m_segments.find(OriginalKey(segment));
  return found == m_segments.end() ? QString() : found->second->name;
}

QString Scene::PathOf(Key segment) const {
  QStringList parts;
  for (Key at = OriginalKey(segment); at != m_root && m_segments.contains(at); at = m_segments.at(at)->parent)
    parts.prepend(m_segments.at(at)->name);
  return "/" + parts.join('/');
}

Key Scene::ParentOf(Key key) const {
  key = OriginalKey(key);
  if (const auto s = m_segments.find(key); s != m_segments.end()) return s->second->parent;
  if (const auto i = m_items.find(key); i != m_items.end()) return i->second.owner;
  return kNoKey;
}

std::vector<Key> Scene::IncludersOf(Key segment) const {
  std::vector<Key> keys;
  const auto [first, last] = m_includers.equal_range(OriginalKey(segment));
  for (auto it = first; it != last; ++it) keys.push_back(it->second);
  return keys;
}

void Scene::Changed(Key segment, ChangeKind kind, Key item, BoxChange boxes) {
  ++m_revision;
  m_changes.push_back({kind, segment, item});
  if (m_changes.size() > kChangeLogLength) m_changes.pop_front();
  // What is added only grows the boxes above it: they are grown rather than found again from every item.
  std::optional<Box3> grown;
  if (kind == ChangeKind::Inserted || kind == ChangeKind::Extended)
    if (const auto added = m_items.find(item); added != m_items.end()) grown = ItemBox(added->second);
  struct Step {
    Key at;
    std::optional<Box3> grown;  ///< The box added, in the coordinates of the segment; none: boxes are reset.
  };
  std::vector<Step> pending{{segment, grown}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const auto found = m_segments.find(step.at);
    if (found == m_segments.end()) continue;
    SegmentNode& node = *found->second;
    std::optional<Box3> up;
    if (node.revision == m_revision) {
      // Met again by another way, perhaps under another transform: its box, and those above, are found anew
      // when next asked. A box already reset has those above it reset too. What only keeps or shrinks the
      // boxes was done here, and above, the first time.
      if (boxes != BoxChange::Anew || (!node.box && !node.cover)) continue;
      node.box.reset();
      node.cover.reset();
    } else {
      node.revision = m_revision;
      if (boxes == BoxChange::Same) {
        // Nothing to grow or reset, here or above.
      } else if (boxes == BoxChange::Within) {
        if (node.box) node.cover = node.box;
        node.box.reset();
      } else if (step.grown && (node.box || node.cover)) {
        up = step.grown;
        if (node.attributes.modelling && !up->IsEmpty()) {
          Box3 moved;
          for (const Vec3& corner : up->Corners()) moved.Add(node.attributes.modelling->Apply(corner));
          up = moved;
        }
        if (node.box) node.box->Add(*up);
        if (node.cover) node.cover->Add(*up);
      } else {
        node.box.reset();
        node.cover.reset();
      }
    }
    pending.push_back({node.parent, up});
    // Segments that include this one show its contents too.
    const auto [first, last] = m_includers.equal_range(step.at);
    for (auto it = first; it != last; ++it)
      if (const auto include = m_items.find(it->second); include != m_items.end())
        pending.push_back({include->second.owner, up});
  }
}

void Scene::RemoveItemRecord(Key item) {
  if (const auto user = m_keyToUser.find(item); user != m_keyToUser.end()) {
    m_userToKey.erase(user->second);
    m_keyToUser.erase(user);
  }
  m_items.erase(item);
}

void Scene::DeleteSubtree(Key segment) {
  SegmentNode& node = *m_segments.at(segment);
  for (Key child : node.subsegments) DeleteSubtree(child);
  for (Key item : node.items) RemoveItemRecord(item);
  if (const auto user = m_keyToUser.find(segment); user != m_keyToUser.end()) {
    m_userToKey.erase(user->second);
    m_keyToUser.erase(user);
  }
  std::erase(m_open, segment);
  m_segments.erase(segment);
}

bool Scene::Delete(Key key) {
  key = OriginalKey(key);
  if (key == m_root) return false;
  if (const auto s = m_segments.find(key); s != m_segments.end()) {
    const Key parent = s->second->parent;
    std::erase(m_segments.at(parent)->subsegments, key);
    // Includes of a deleted segment go with it.
    std::vector<Key> includes;
    const auto [first, last] = m_includers.equal_range(key);
    for (auto it = first; it != last; ++it) includes.push_back(it->second);
    m_includers.erase(key);
    DeleteSubtree(key);
    for (Key include : includes) Delete(include);
    Changed(parent);
    return true;
  }
  const auto i = m_items.find(key);
  if (i == m_items.end()) return false;
  const Key owner = i->second.owner;
  SegmentNode& node = *m_segments.at(owner);
  std::erase(node.items, key);
  if (node.ink == key) node.ink = kNoKey;
  --node.typeCounts[static_cast<int>(i->second.type)];
  // One item of many leaves the segment's indexes as they were but for itself, and its box as it was where
  // the item reached no end of it, or else as a cover until it is asked for: the next search or paint need
  // not go through every item that stays.
  RemoveFromIndexes(node, i->second);
  const bool boxStays = node.box && !node.attributes.modelling && i->second.type != ItemType::Include &&
                        BoxOutlives(*node.box, ItemBox(i->second));
  RemoveItemRecord(key);
  Changed(owner, ChangeKind::Other, kNoKey, boxStays ? BoxChange::Same : BoxChange::Within);
  return true;
}

int Scene::DeleteItems(std::span<const Key> keys) {
  std::unordered_map<Key, std::unordered_set<Key>> byOwner;
  std::vector<Key> segments;
  for (Key key : keys) {
    key = OriginalKey(key);
    if (const auto i = m_items.find(key); i != m_items.end())
      byOwner[i->second.owner].insert(key);
    else if (m_segments.contains(key) && key != m_root)
      segments.push_back(key);
  }
  int deleted = 0;
  for (const auto& [owner, going] : byOwner) {
    SegmentNode& node = *m_segments.at(owner);
    std::erase_if(node.items, [&](Key item) {
      if (!going.contains(item)) return false;
      --node.typeCounts[static_cast<int>(m_items.at(item).type)];
      if (node.ink == item) node.ink = kNoKey;
      RemoveItemRecord(item);
      return true;
    });
    deleted += static_cast<int>(going.size());
    DropIndexes(node);
    Changed(owner, ChangeKind::Other, kNoKey, BoxChange::Within);
  }
  // Segments last: one may hold items named above, which are gone by then.
  for (Key segment : segments)
    if (Delete(segment)) ++deleted;
  return deleted;
}

bool Scene::DeleteSegment(const QString& path) {
  const Key key = FindSegment(path);
  return key != kNoKey && Delete(key);
}

void Scene::Flush(Key segment, const Filter& filter) {
  segment = OriginalKey(segment);
  const auto found = m_segments.find(segment);
  if (found == m_segments.end()) return;
  SegmentNode& node = *found->second;
  // A segment that holds nothing shows nothing, whatever it sets: emptying it again changes no picture, so
  // a picture drawn before need not be drawn anew.
  const bool heldNothing = node.items.empty() && node.subsegments.empty();
  if (filter.subsegments) {
    const std::vector<Key> children = node.subsegments;
    for (Key child : children) Delete(child);
  }
  std::vector<Key> kept;
  for (Key item : node.items) {
    if (const ItemType type = m_items.at(item).type; filter.Matches(type)) {
      --node.typeCounts[static_cast<int>(type)];
      RemoveItemRecord(item);
      if (node.ink == item) node.ink = kNoKey;
    } else {
      kept.push_back(item);
    }
  }
  node.items = std::move(kept);
  DropIndexes(node);
  if (filter.attributes) {
    node.attributes = {};
    node.styles.clear();
    node.textures.clear();
  }
  if (!heldNothing) Changed(segment);
}

bool Scene::Move(Key segment, Key newParent) {
  segment = OriginalKey(segment);
  newParent = OriginalKey(newParent);
  if (!m_segments.contains(segment) || !m_segments.contains(newParent) || segment == m_root) return false;
  for (Key at = newParent; at != kNoKey; at = m_segments.at(at)->parent)
    if (at == segment) return false;
  SegmentNode& node = *m_segments.at(segment);
  Changed(node.parent);
  std::erase(m_segments.at(node.parent)->subsegments, segment);
  node.parent = newParent;
  m_segments.at(newParent)->subsegments.push_back(segment);
  Changed(newParent);
  return true;
}

bool Scene::Exists(Key key) const {
  key = OriginalKey(key);
  return m_segments.contains(key) || m_items.contains(key);
}

QString Scene::TypeOf(Key key) const {
  key = OriginalKey(key);
  if (m_segments.contains(key)) return "segment";
  const auto i = m_items.find(key);
  return i == m_items.end() ? QString() : TypeName(i->second.type);
}

std::vector<Key> Scene::Contents(Key segment, const Filter& filter) const {
  std::vector<Key> keys;
  const SegmentNode* node = Node(segment);
  if (!node) return keys;
  if (filter.subsegments) keys = node->subsegments;
  for (Key item : node->items)
    if (filter.Matches(m_items.at(item).type)) keys.push_back(item);
  return keys;
}

std::vector<Key> Scene::Subsegments(Key segment, const QString& pattern) const {
  std::vector<Key> keys;
  if (const SegmentNode* node = Node(segment))
    for (Key child : node->subsegments)
      if (WildcardMatch(pattern, m_segments.at(child)->name)) keys.push_back(child);
  return keys;
}

const Item* Scene::ItemOf(Key key) const {
  const auto i = m_items.find(OriginalKey(key));
  return i == m_items.end() ? nullptr : &i->second;
}

Item* Scene::EditItem(Key key) {
  const auto i = m_items.find(OriginalKey(key));
  if (i == m_items.end()) return nullptr;
  DropIndexes(*m_segments.at(i->second.owner));
  Changed(i->second.owner);
  return &i->second;
}

Box3 Scene::ItemBox(const Item& item) const {
  switch (item.type) {
    case ItemType::Arc:
    case ItemType::Circle:
      return ArcBox(item, item.type == ItemType::Circle);
    case ItemType::Include:
      return BoundingBox(item.includes);
    case ItemType::Grid: {
      Box3 box;
      if (item.points.size() == 3 && item.count1 > 0 && item.count2 > 0) {
        const Vec3 o = item.points[0], u = item.points[1] - o, v = item.points[2] - o;
        box.Add(o);
        box.Add(o + u * item.count1);
        box.Add(o + v * item.count2);
        box.Add(o + u * item.count1 + v * item.count2);
      }
      return box;  // An unbounded grid fills any view and sizes none.
    }
    default: {
      Box3 box;
      for (const Vec3& p : item.points) box.Add(p);
      return box;
    }
  }
}

Box3 Scene::CoverOf(Key segment) const {
  const SegmentNode* node = Node(segment);
  bool exact = true;
  return node ? Bounds(*node, true, exact) : Box3{};
}

Box3 Scene::BoundingBox(Key segment) const {
  const SegmentNode* node = Node(segment);
  bool exact = true;
  return node ? Bounds(*node, false, exact) : Box3{};
}

Box3 Scene::Bounds(const SegmentNode& node, bool covers, bool& exact) const {
  if (node.box) return *node.box;
  if (covers && node.cover) {
    exact = false;
    return *node.cover;
  }
  // A cover is found from the covers of what lies below, where they have one, rather than from every item.
  bool all = true;
  Box3 box;
  for (Key key : node.items) {
    const Item& item = m_items.at(key);
    if (item.type != ItemType::Include)
      box.Add(ItemBox(item));
    else if (const SegmentNode* included = Node(item.includes))
      box.Add(Bounds(*included, covers, all));
  }
  for (Key child : node.subsegments) box.Add(Bounds(*m_segments.at(child), covers, all));
  if (node.attributes.modelling && !box.IsEmpty()) {
    Box3 moved;
    for (const Vec3& corner : box.Corners()) moved.Add(node.attributes.modelling->Apply(corner));
    box = moved;
  }
  (all ? node.box : node.cover) = box;
  exact = exact && all;
  return box;
}

bool Scene::Renumber(Key key, Key userKey) {
  key = OriginalKey(key);
  if (!Exists(key)) return false;
  if (userKey < 0) {
    // Back to the scene's own key.
    if (const auto user = m_keyToUser.find(key); user != m_keyToUser.end()) {
      m_userToKey.erase(user->second);
      m_keyToUser.erase(user);
    }
    return true;
  }
  if (m_userToKey.contains(userKey)) return m_userToKey.at(userKey) == key;
  Renumber(key, -1);
  m_userToKey[userKey] = key;
  m_keyToUser[key] = userKey;
  return true;
}

Key Scene::OriginalKey(Key key) const {
  if (key <= 0) return key;
  const auto found = m_userToKey.find(key);
  return found == m_userToKey.end() ? key : found->second;
}

Key Scene::UserKey(Key key) const {
  const auto found = m_keyToUser.find(key);
  return found == m_keyToUser.end() ? key : found->second;
}

const Scene::SegmentNode* Scene::Node(Key segment) const {
  const auto found = m_segments.find(OriginalKey(segment));
  return found == m_segments.end() ? nullptr : found->second.get();
}

const Attributes& Scene::AttributesOf(Key segment) const {
  static const Attributes kNone;
  const SegmentNode* node = Node(segment);
  return node ? node->attributes : kNone;
}

Attributes& Scene::EditAttributes(Key segment) {
  SegmentNode& node = *m_segments.at(OriginalKey(segment));
  Changed(node.key);
  return node.attributes;
}

void Scene::SetColourByIndex(const QString& kinds, int index) {
  const auto which = KindsOfList(kinds);
  Attributes& a = Open();
  for (int k = 0; k < kKindCount; ++k)
    if (which[k]) a.colour[k] = Colour::Index(index);
}

void Scene::SetColourByValue(const QString& kinds, QColor colour) {
  const auto which = KindsOfList(kinds);
  Attributes& a = Open();
  for (int k = 0; k < kKindCount; ++k)
    if (which[k]) a.colour[k] = Colour::Value(colour);
}

void Scene::UnsetColour() { Open().colour = {}; }

int Scene::ColourIndexByName(const QString& name) const {
  for (std::size_t i = 0; i < m_colourNames.size(); ++i)
    if (m_colourNames[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void Scene::SetColour(const QString& options) {
  for (const QString& part : options.split(',', Qt::SkipEmptyParts)) {
    const qsizetype equals = part.indexOf('=');
    if (equals < 0) continue;
    const QString kinds = part.left(equals).trimmed();
    const QString value = part.mid(equals + 1).trimmed();
    if (kinds.compare("ambient", Qt::CaseInsensitive) == 0) {
      Open().options["ambient"] = value;
      continue;
    }
    if (const int index = ColourIndexByName(value); index >= 0) {
      SetColourByIndex(kinds, index);
    } else if (QColor colour(value); colour.isValid()) {
      SetColourByValue(kinds, colour);
    }
  }
}

void Scene::SetColourMap(std::vector<QColor> colours, std::vector<QString> names) {
  m_colourMap = std::move(colours);
  m_colourNames = std::move(names);
  Changed(m_root);
}

void Scene::SetTextFont(const QString& options) {
  std::map<QString, QString> values;
  ApplyOptionList(values, options);
  Attributes& a = Open();
  if (values.contains("name")) a.fontName = values["name"];
  if (values.contains("size")) {
    QString size = values["size"];
    size.remove("px");
    bool ok = false;
    const double pixels = size.trimmed().toDouble(&ok);
    if (ok) a.fontPixels = pixels;
  }
}

void Scene::SetCameraByVolume(Projection projection, double x0, double x1, double y0, double y1) {
  Camera camera;
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  camera.target = {cx, cy, 0};
  const double width = std::abs(x1 - x0), height = std::abs(y1 - y0);
  camera.position = {cx, cy, std::max({width, height, 1e-9}) * 2.5};
  camera.fieldWidth = width;
  camera.fieldHeight = height;
  camera.projection = projection;
  SetCamera(Current(), camera);
}

void Scene::SetCamera(Key segment, const Camera& camera) {
  SegmentNode& node = *m_segments.at(OriginalKey(segment));
  node.attributes.camera = camera;
  Changed(node.key, ChangeKind::Camera);
}

void Scene::SetVisibility(const QString& options) {
  SegmentNode& node = *m_segments.at(Current());
  auto flags = node.attributes.visible;
  ApplyOnOffList(flags, options);
  if (flags == node.attributes.visible) return;
  node.attributes.visible = flags;
  Changed(node.key);
}

void Scene::SetSelectability(const QString& options) {
  SegmentNode& node = *m_segments.at(Current());
  auto flags = node.attributes.selectable;
  ApplyOnOffList(flags, options);
  if (flags == node.attributes.selectable) return;
  node.attributes.selectable = flags;
  Changed(node.key, ChangeKind::Selectability);
}

void Scene::Translate(double x, double y, double z) {
  Attributes& a = Open();
  a.modelling = Matrix4::Translation(x, y, z) * a.modelling.value_or(Matrix4{});
}

void Scene::Rotate(double xDegrees, double yDegrees, double zDegrees) {
  Attributes& a = Open();
  a.modelling = Matrix4::Rotation(xDegrees, yDegrees, zDegrees) * a.modelling.value_or(Matrix4{});
}

void Scene::Scale(double x, double y, double z) {
  Attributes& a = Open();
  a.modelling = Matrix4::Scale(x, y, z) * a.modelling.value_or(Matrix4{});
}

void Scene::SetCallback(const QString& option) {
  // "draw dc polyline = arrow_line": the geometry is the third word.
  const QString text = option.trimmed();
  const bool off = text.startsWith("no ");
  const QString body = off ? text.mid(3) : text;
  const qsizetype equals = body.indexOf('=');
  const QStringList words = body.left(equals).simplified().split(' ');
  if (words.isEmpty()) return;
  const QString geometry = words.last().toLower();
  Attributes& a = Open();
  if (off || equals < 0)
    a.callbacks.erase(geometry);
  else
    a.callbacks[geometry] = body.mid(equals + 1).trimmed();
}

void Scene::SetRenderingOptions(const QString& options) {
  std::map<QString, QString> values;
  ApplyOptionList(values, options);
  Attributes& a = Open();
  for (const auto& [name, value] : values) {
    if (name == "attribute lock") {
      a.colourLocked = value.contains("color", Qt::CaseInsensitive) || value == "on";
    } else {
      a.options[name] = value;
    }
  }
}

void Scene::DefineLocalTexture(const QString& name, const QImage& image) {
  SegmentNode& node = *m_segments.at(Current());
  node.textures[name] = image;
  node.attributes.texture = name;
  Changed(node.key);
}

const QImage* Scene::FindTexture(Key segment, const QString& name) const {
  for (const SegmentNode* node = Node(segment); node; node = Node(node->parent)) {
    if (const auto found = node->textures.find(name); found != node->textures.end()) return &found->second;
    if (node->parent == kNoKey) break;
  }
  return nullptr;
}

void Scene::Style(Key styleSegment) {
  styleSegment = OriginalKey(styleSegment);
  if (!m_segments.contains(styleSegment)) return;
  m_segments.at(Current())->styles.push_back(styleSegment);
  Changed(Current());
}

void Scene::Style(const QString& stylePath) {
  const Key key = CreateSegment(stylePath);
  if (key != kFailed) Style(key);
}

const std::vector<Key>& Scene::StylesOf(Key segment) const {
  static const std::vector<Key> kNone;
  const SegmentNode* node = Node(segment);
  return node ? node->styles : kNone;
}

void Scene::SetUserValue(Key segment, int index, std::uintptr_t value) {
  if (auto found = m_segments.find(OriginalKey(segment)); found != m_segments.end())
    found->second->userValues[index] = value;
}

std::uintptr_t Scene::UserValue(Key segment, int index) const {
  const SegmentNode* node = Node(segment);
  if (!node) return 0;
  const auto found = node->userValues.find(index);
  return found == node->userValues.end() ? 0 : found->second;
}

Key Scene::AddItem(Item item) {
  item.key = NewKey();
  item.owner = Current();
  const Key key = item.key;
  SegmentNode& node = *m_segments.at(item.owner);
  node.items.push_back(key);
  const auto [at, inserted] = m_items.emplace(key, std::move(item));
  (void)inserted;
  ++node.typeCounts[static_cast<int>(at->second.type)];
  if (node.index) {
    const Item& added = at->second;
    const Box3 box = added.type == ItemType::Grid || added.type == ItemType::Include ? Box3{} : ItemBox(added);
    if (box.IsEmpty())
      node.index->unbounded.push_back(&added);
    else
      node.index->added.insert({ToIndexBox(box), &added});
    if (added.type == ItemType::Image) node.index->images = true;
    if (node.index->added.size() > std::max(kIndexThreshold, node.index->tree.size() / 8)) node.index.reset();
  }
  if (node.pick) {
    // Boxes added after the grid was built are searched one by one; when they grow many the grid goes, and
    // the next search builds it anew.
    const Item& added = at->second;
    SegmentNode::PickIndex& pick = *node.pick;
    if (const auto box = PickBox(*this, added))
      pick.grid.Add(*box);
    else
      pick.unbounded.push_back(&added);
    if (added.type == ItemType::Image) pick.images = true;
    if (pick.grid.AddedCount() > std::max<std::size_t>(kIndexThreshold, pick.grid.Count() / 8)) node.pick.reset();
  }
  // An include brings a whole segment along, not one item.
  if (at->second.type == ItemType::Include)
    Changed(node.key);
  else
    Changed(node.key, ChangeKind::Inserted, key);
  return key;
}

namespace {

Item MakeItem(ItemType type, std::vector<Vec3> points) {
  Item item;
  item.type = type;
  item.points = std::move(points);
  return item;
}

}  // namespace

Key Scene::InsertMarker(Vec3 p) { return AddItem(MakeItem(ItemType::Marker, {p})); }

Key Scene::InsertPolyline(std::span<const Vec3> points) {
  return AddItem(MakeItem(ItemType::Polyline, {points.begin(), points.end()}));
}

Key Scene::InsertPolygon(std::span<const Vec3> points) {
  return AddItem(MakeItem(ItemType::Polygon, {points.begin(), points.end()}));
}

Key Scene::InsertInk(Vec3 p) {
  SegmentNode& node = *m_segments.at(Current());
  if (node.ink != kNoKey && node.inkGeneration == m_inkGeneration && m_items.contains(node.ink)) {
    Item& line = m_items.at(node.ink);
    // The spatial index takes the grown box in place of the old one; the plan grid is built anew when asked.
    const Box3 before = ItemBox(line);
    line.points.push_back(p);
    const IndexValue old{ToIndexBox(before), &line};
    if (node.index && !before.IsEmpty() && (node.index->added.remove(old) == 1 || node.index->tree.remove(old) == 1))
      node.index->added.insert({ToIndexBox(ItemBox(line)), &line});
    else
      node.index.reset();
    node.pick.reset();
    Changed(node.key, ChangeKind::Extended, node.ink);
    return node.ink;
  }
  const Key key = AddItem(MakeItem(ItemType::Polyline, {p}));
  node.ink = key;
  node.inkGeneration = m_inkGeneration;
  return key;
}

void Scene::RestartInk() { ++m_inkGeneration; }

Key Scene::InsertArc(Vec3 start, Vec3 middle, Vec3 end) {
  return AddItem(MakeItem(ItemType::Arc, {start, middle, end}));
}

Key Scene::InsertCircle(Vec3 a, Vec3 b, Vec3 c) { return AddItem(MakeItem(ItemType::Circle, {a, b, c})); }

Key Scene::InsertText(Vec3 p, const QString& text) {
  Item item = MakeItem(ItemType::Text, {p});
  item.text = text;
  return AddItem(std::move(item));
}

Key Scene::InsertImage(Vec3 p, const QImage& image) {
  Item item = MakeItem(ItemType::Image, {p});
  item.image = image;
  return AddItem(std::move(item));
}

Key Scene::InsertShell(std::span<const Vec3> points, std::span<const int> faces) {
  Item item = MakeItem(ItemType::Shell, {points.begin(), points.end()});
  item.faces.assign(faces.begin(), faces.end());
  return AddItem(std::move(item));
}

Key Scene::InsertGrid(Vec3 origin, Vec3 ref1, Vec3 ref2, int count1, int count2) {
  Item item = MakeItem(ItemType::Grid, {origin, ref1, ref2});
  item.count1 = count1;
  item.count2 = count2;
  return AddItem(std::move(item));
}

Key Scene::Include(Key segment) {
  segment = OriginalKey(segment);
  if (!m_segments.contains(segment)) return kFailed;
  Item item = MakeItem(ItemType::Include, {});
  item.includes = segment;
  const Key key = AddItem(std::move(item));
  m_includers.emplace(segment, key);
  return key;
}

Key Scene::Include(const QString& path) {
  const Key key = CreateSegment(path);
  return key == kFailed ? kFailed : Include(key);
}

void Scene::MarkRedraw(Key segment) { Changed(OriginalKey(segment)); }

std::uint64_t Scene::SubtreeRevision(Key segment) const {
  const SegmentNode* node = Node(segment);
  return node ? node->revision : 0;
}

bool Scene::ShowsUnder(Key segment, std::span<const Key> under, std::span<const Key> except,
                       std::unordered_map<Key, bool>& known) const {
  if (const auto found = known.find(segment); found != known.end()) return found->second;
  const auto in = [](std::span<const Key> keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  bool shows = false;
  // Up through parents and the segments that include it; a segment included where it loops is met again.
  std::vector<Key> pending{segment};
  std::unordered_set<Key> seen;
  while (!pending.empty() && !shows) {
    const Key at = pending.back();
    pending.pop_back();
    if (!seen.insert(at).second || in(except, at)) continue;
    if (const auto found = known.find(at); found != known.end() && at != segment) {
      shows = found->second;
      continue;
    }
    if (in(under, at)) {
      shows = true;
      break;
    }
    const auto node = m_segments.find(at);
    if (node == m_segments.end()) continue;
    if (node->second->parent != kNoKey) pending.push_back(node->second->parent);
    const auto [first, last] = m_includers.equal_range(at);
    for (auto it = first; it != last; ++it)
      if (const auto item = m_items.find(it->second); item != m_items.end()) pending.push_back(item->second.owner);
  }
  known[segment] = shows;
  return shows;
}

std::optional<std::vector<Key>> Scene::InsertedSince(std::uint64_t revision, std::span<const Key> under,
                                                     std::span<const Key> except, Key ownCamera) const {
  std::vector<Key> items;
  if (revision >= m_revision) return items;
  if (m_revision - revision > m_changes.size()) return {};
  // Attributes above the segments drawn reach everything below them.
  std::unordered_set<Key> above;
  for (Key root : under)
    for (Key at = ParentOf(root); at != kNoKey; at = ParentOf(at)) above.insert(at);
  std::unordered_map<Key, bool> known;
  std::unordered_set<Key> taken;
  for (auto change = m_changes.end() - static_cast<std::ptrdiff_t>(m_revision - revision); change != m_changes.end();
       ++change) {
    if (change->kind == ChangeKind::Created || change->kind == ChangeKind::Selectability) continue;
    if (change->kind == ChangeKind::Camera && change->segment == ownCamera) continue;
    if (above.contains(change->segment)) {
      if (change->kind == ChangeKind::Other || change->kind == ChangeKind::Camera) return {};
      continue;
    }
    if (!ShowsUnder(change->segment, under, except, known)) continue;
    if (change->kind != ChangeKind::Inserted && change->kind != ChangeKind::Extended) return {};
    if (m_items.contains(change->item) && taken.insert(change->item).second) items.push_back(change->item);
  }
  return items;
}

void Scene::QueryItems(Key segment, const Box3& box, const std::function<void(const Item&)>& visit) const {
  const SegmentNode* node = Node(segment);
  if (!node) return;
  const Box3 all = CoverOf(segment);
  const bool coversAll = !all.IsEmpty() && box.min.x <= all.min.x && box.min.y <= all.min.y && box.max.x >= all.max.x &&
                         box.max.y >= all.max.y && !node->attributes.modelling;
  if (node->items.size() < kIndexThreshold || coversAll) {
    for (Key key : node->items) visit(m_items.at(key));
    return;
  }
  EnsureIndex(*node);
  for (const Item* item : node->index->unbounded) visit(*item);
  const IndexBox query = ToIndexBox(box);
  // The query's own loop, not its iterator, which reaches each value through a virtual call.
  for (const IndexTree* tree : {&node->index->tree, &node->index->added})
    tree->query(bgi::intersects(query),
                boost::make_function_output_iterator([&](const IndexValue& value) { visit(*value.second); }));
}

void Scene::EnsureIndex(const SegmentNode& node) const {
  if (node.index) return;
  auto index = std::make_shared<SegmentNode::Index>();
  std::vector<IndexValue> values;
  values.reserve(node.items.size());
  for (Key key : node.items) {
    const Item& item = m_items.at(key);
    const Box3 itemBox = item.type == ItemType::Grid || item.type == ItemType::Include ? Box3{} : ItemBox(item);
    if (itemBox.IsEmpty())
      index->unbounded.push_back(&item);
    else
      values.emplace_back(ToIndexBox(itemBox), &item);
    if (item.type == ItemType::Image) index->images = true;
  }
  index->tree = IndexTree(values.begin(), values.end());
  node.index = std::move(index);
}

void Scene::EnsurePickIndex(const SegmentNode& node) const {
  if (node.pick) return;
  auto pick = std::make_shared<SegmentNode::PickIndex>();
  std::vector<PlanGrid::Box> boxes;
  boxes.reserve(node.items.size());
  for (Key key : node.items) {
    const Item& item = m_items.at(key);
    if (const auto box = PickBox(*this, item))
      boxes.push_back(*box);
    else
      pick->unbounded.push_back(&item);
    if (item.type == ItemType::Image) pick->images = true;
  }
  pick->grid.Build(boxes);
  node.pick = std::move(pick);
}

void Scene::RemoveFromIndexes(const SegmentNode& node, const Item& item) const {
  // A picture reaches beyond its box, and the index keeps only that some picture does: it is found anew.
  if (item.type == ItemType::Image) {
    DropIndexes(node);
    return;
  }
  if (node.index) {
    SegmentNode::Index& index = *node.index;
    const Box3 box = item.type == ItemType::Grid || item.type == ItemType::Include ? Box3{} : ItemBox(item);
    bool removed = false;
    if (box.IsEmpty()) {
      removed = std::erase(index.unbounded, &item) == 1;
    } else {
      const IndexValue value{ToIndexBox(box), &item};
      removed = index.added.remove(value) == 1 || index.tree.remove(value) == 1;
    }
    if (!removed) node.index.reset();
  }
  if (node.pick) {
    SegmentNode::PickIndex& pick = *node.pick;
    const auto box = PickBox(*this, item);
    const bool removed = box ? pick.grid.Remove(*box) : std::erase(pick.unbounded, &item) == 1;
    // Places left empty are read by every search that passes them: when they grow many the grid goes.
    if (!removed || pick.grid.RemovedCount() > std::max<std::size_t>(kIndexThreshold, pick.grid.Count() / 8))
      node.pick.reset();
  }
}

void Scene::DropIndexes(const SegmentNode& node) {
  node.index.reset();
  node.pick.reset();
}

const PlanGrid* Scene::PlanIndex(Key segment, std::span<const Item* const>* unbounded) const {
  const SegmentNode* node = Node(segment);
  if (!node || node->items.size() < kIndexThreshold || node->attributes.modelling) return nullptr;
  EnsurePickIndex(*node);
  const SegmentNode::PickIndex& pick = *node->pick;
  if (pick.images) return nullptr;
  if (unbounded) *unbounded = pick.unbounded;
  return &pick.grid;
}

bool Scene::HasUnboundedGrid(Key segment) const {
  const SegmentNode* node = Node(segment);
  if (!node) return false;
  const auto unbounded = [](const Item& item) {
    return item.type == ItemType::Grid && (item.count1 <= 0 || item.count2 <= 0);
  };
  if (node->pick)
    return std::any_of(node->pick->unbounded.begin(), node->pick->unbounded.end(),
                       [&](const Item* item) { return unbounded(*item); });
  if (node->index)
    return std::any_of(node->index->unbounded.begin(), node->index->unbounded.end(),
                       [&](const Item* item) { return unbounded(*item); });
  return std::any_of(node->items.begin(), node->items.end(), [&](Key key) {
    const auto item = m_items.find(key);
    return item != m_items.end() && unbounded(item->second);
  });
}

}  // namespace scene
