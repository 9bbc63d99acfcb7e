#pragma once

/// The retained segment tree that the map draws into. Segments are named nodes with inherited attributes,
/// geometry items and includes of other segments; every node and item has an integer key. Calls act on the
/// open segment (a stack of opens; whoever opens closes) unless they take a key. Coordinates are kept in
/// doubles exactly as given.
///
/// Paths: "a/b/c" is relative to the open segment, "/a/b" to the root, "." is the open segment itself, and a
/// first part starting with '?' is an alias ("?style library", "?include library", or one defined with
/// DefineAlias). A single name opened with OpenSubsegment is never read as a path, so a drawing layer named
/// "WALLS/OLD*?" is one segment.

#include "platform/scene/attributes.h"
#include "platform/scene/geometry.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace scene {

class PlanGrid;

/// A key of a segment or item. Keys the scene gives are negative and never reused; a user may renumber an
/// item to a positive number of its own. 0 is no key, -1 a failed call.
using Key = std::int64_t;
inline constexpr Key kNoKey = 0;
inline constexpr Key kFailed = -1;

enum class ItemType { Segment, Include, Marker, Polyline, Arc, Circle, Polygon, Text, Image, Shell, Grid };
inline constexpr int kItemTypeCount = 11;
/// The name of a type as queries report it: "segment", "include", "marker", "polyline", "circular arc",
/// "circle", "polygon", "text", "image", "shell", "grid".
[[nodiscard]] QString TypeName(ItemType);

struct Item {
  Key key = kNoKey;
  ItemType type = ItemType::Marker;
  Key owner = kNoKey;
  /// Marker, text and image: one point. Polyline and polygon: the vertices. Arc and circle: three points on
  /// the curve (start, middle, end). Shell: the vertices. Grid: origin, first and second reference point.
  std::vector<Vec3> points;
  std::vector<Vec3> parameters;     ///< Shell texture coordinates, one per vertex (u, v in 0..1).
  std::vector<int> faces;           ///< Shell face list: a count, then that many vertex indices, repeated.
  std::vector<QColor> faceColours;  ///< Shell: one per face, or empty to use the segment's face colour.
  QString text;
  QImage image;           ///< Image items: shown pixel for pixel, centred on the point.
  int count1 = 0;         ///< Grid: cells along the first reference (0 = unbounded in the view).
  int count2 = 0;         ///< Grid: cells along the second reference.
  Key includes = kNoKey;  ///< Include items: the segment shown here.
};

/// What a search of contents matches.
struct Filter {
  bool subsegments = false;
  bool includes = false;
  bool attributes = false;
  std::array<bool, 11> types{};                            ///< By ItemType.
  [[nodiscard]] static Filter Parse(const QString& text);  ///< "everything", "geometry", "text,markers" ...
  [[nodiscard]] bool Matches(ItemType type) const;
};

/// What one change of the scene was, as its change log keeps it.
enum class ChangeKind {
  Inserted,       ///< A geometry item was added to the segment.
  Extended,       ///< An ink polyline of the segment grew by a point.
  Created,        ///< A subsegment was made, empty.
  Selectability,  ///< What can be picked changed; nothing looks different.
  Camera,         ///< The segment's camera was set.
  Other,          ///< Anything else: removals, attributes, includes, moves, edits of items, redraw marks.
};

class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  [[nodiscard]] Key Root() const { return m_root; }
  /// Names an alias, such as "?picture" for a segment path; "?style library" and "?include library" exist.
  void DefineAlias(const QString& alias, const QString& path);

  // Opening and closing. Every open returns the key and pushes it; kFailed when nothing could be opened.
  Key OpenSegment(const QString& path);     ///< Creates what is missing; "" opens a new unnamed one.
  Key OpenSubsegment(const QString& name);  ///< One name, never a path; created when missing.
  Key OpenByKey(Key segment);               ///< kFailed when the key is not a segment.
  void Close();                             ///< Closing with nothing open does nothing.
  [[nodiscard]] Key Current() const { return m_open.empty() ? m_root : m_open.back(); }
  [[nodiscard]] int OpenCount() const { return static_cast<int>(m_open.size()); }

  Key CreateSegment(const QString& path);  ///< Like OpenSegment, but leaves the open segment as it was.
  [[nodiscard]] Key FindSegment(const QString& path) const;  ///< kNoKey when missing.
  [[nodiscard]] Key FindSubsegment(Key parent, const QString& name) const;
  [[nodiscard]] QString PathOf(Key segment) const;
  [[nodiscard]] QString NameOf(Key segment) const;
  [[nodiscard]] Key ParentOf(Key key) const;
  [[nodiscard]] std::vector<Key> IncludersOf(Key segment) const;  ///< The include items that show a segment.

  // Deleting and flushing. Deleting a segment deletes its subtree; the open stack drops what went.
  bool Delete(Key key);
  /// Deletes many at once: each segment's list of items is walked once for all that go from it, so the
  /// cost grows with the items, not with their square. Returns how many of the keys were deleted.
  int DeleteItems(std::span<const Key> keys);
  bool DeleteSegment(const QString& path);
  void Flush(Key segment, const Filter& filter);
  bool Move(Key segment, Key newParent);  ///< False when that would put a segment under itself.

  // Queries.
  [[nodiscard]] bool Exists(Key key) const;
  [[nodiscard]] bool IsSegment(Key key) const { return m_segments.contains(key); }
  [[nodiscard]] QString TypeOf(Key key) const;  ///< "" when the key is unknown.
  [[nodiscard]] std::vector<Key> Contents(Key segment, const Filter& filter) const;
  /// Subsegments whose name matches a pattern with '*' and '?' wildcards ("*" for all).
  [[nodiscard]] std::vector<Key> Subsegments(Key segment, const QString& pattern = "*") const;
  [[nodiscard]] const Item* ItemOf(Key key) const;
  Item* EditItem(Key key);  ///< Marks the scene changed.
  /// The box of everything a segment shows, in the coordinates of its parent (its own modelling transform
  /// applied); includes count. Empty segments add nothing. Cached until something below changes.
  [[nodiscard]] Box3 BoundingBox(Key segment) const;
  /// A box that holds everything a segment shows, like BoundingBox, but after items went from it perhaps
  /// the box from before, larger than what is left: enough to tell whether it lies out of a view, without
  /// finding its box anew from every item that stayed.
  [[nodiscard]] Box3 CoverOf(Key segment) const;
  [[nodiscard]] Box3 ItemBox(const Item& item) const;

  // Keys.
  bool Renumber(Key key, Key userKey);           ///< False when the user key is taken or the key unknown.
  [[nodiscard]] Key OriginalKey(Key key) const;  ///< The scene's own key behind a user number.
  [[nodiscard]] Key UserKey(Key key) const;      ///< The user number, or the key itself.

  // Attributes of a segment; the open one unless a key is given.
  [[nodiscard]] const Attributes& AttributesOf(Key segment) const;
  Attributes& EditAttributes(Key segment);  ///< Marks the scene changed.
  Attributes& Open() { return EditAttributes(Current()); }
  /// Both change the scene only when a flag takes a new value.
  void SetVisibility(const QString& options);
  void SetSelectability(const QString& options);
  void SetColourByIndex(const QString& kinds, int index);
  void SetColourByValue(const QString& kinds, QColor colour);
  void UnsetColour();
  /// "geometry=red, text=(r=0.5 g=0 b=1)", "ambient=white": names from the colour map or standard names.
  void SetColour(const QString& options);
  void SetColourMap(std::vector<QColor> colours, std::vector<QString> names = {});
  [[nodiscard]] const std::vector<QColor>& ColourMap() const { return m_colourMap; }
  [[nodiscard]] int ColourIndexByName(const QString& name) const;
  void SetLinePattern(const QString& pattern) { Open().linePattern = pattern; }
  void SetLineWeight(double weight) { Open().lineWeight = weight; }
  /// "//" hatches the faces of polygons and circles below; unset, they are solid.
  void SetFacePattern(const QString& pattern) { Open().facePattern = pattern; }
  void UnsetFacePattern() { Open().facePattern.reset(); }
  void SetMarkerSymbol(const QString& symbol) { Open().markerSymbol = symbol; }
  void SetMarkerSize(double size) { Open().markerSize = size; }
  void SetTextFont(const QString& options);  ///< "name = tahoma, size=9px, transforms=off"
  void SetTextAlignment(const QString& alignment) { Open().textAlignment = alignment; }
  void SetCamera(const Camera& camera) { SetCamera(Current(), camera); }
  void SetCamera(Key segment, const Camera& camera);
  /// A camera that sees the box x0..x1, y0..y1 from above: "orthographic" or "stretched".
  void SetCameraByVolume(Projection projection, double x0, double x1, double y0, double y1);
  void Translate(double x, double y, double z);
  void Rotate(double xDegrees, double yDegrees, double zDegrees);
  void Scale(double x, double y, double z);
  void SetModelling(const Matrix4& matrix) { Open().modelling = matrix; }
  void UnsetModelling() { Open().modelling.reset(); }
  /// "draw dc polyline = arrow_line"; "no draw dc polyline" removes it.
  void SetCallback(const QString& option);
  void SetRenderingOptions(const QString& options);  ///< "attribute lock=color" and the rest.
  void UnsetColourLock() { Open().colourLocked.reset(); }
  void SetHeuristics(const QString& options) { ApplyOptionList(Open().options, options); }
  void SetDriverOptions(const QString& options) { ApplyOptionList(Open().options, options); }
  void DefineLocalTexture(const QString& name, const QImage& image);
  [[nodiscard]] const QImage* FindTexture(Key segment, const QString& name) const;
  void Style(Key styleSegment);
  void Style(const QString& stylePath);
  [[nodiscard]] const std::vector<Key>& StylesOf(Key segment) const;
  /// One value per index kept on a segment for its owner (user value 0: the element that drew it).
  void SetUserValue(Key segment, int index, std::uintptr_t value);
  [[nodiscard]] std::uintptr_t UserValue(Key segment, int index) const;  ///< 0 when unset.

  // Geometry into the open segment; each returns the new item's key.
  Key InsertMarker(Vec3 p);
  Key InsertPolyline(std::span<const Vec3> points);
  Key InsertPolygon(std::span<const Vec3> points);
  /// Extends the open segment's current ink polyline, or starts one; returns the polyline's key.
  Key InsertInk(Vec3 p);
  void RestartInk();  ///< The next ink point in any segment starts a new polyline.
  Key InsertArc(Vec3 start, Vec3 middle, Vec3 end);
  Key InsertCircle(Vec3 a, Vec3 b, Vec3 c);
  Key InsertText(Vec3 p, const QString& text);
  Key InsertImage(Vec3 p, const QImage& image);
  Key InsertShell(std::span<const Vec3> points, std::span<const int> faces);
  Key InsertGrid(Vec3 origin, Vec3 ref1, Vec3 ref2, int count1, int count2);
  Key Include(Key segment);
  Key Include(const QString& path);

  /// Grows every time anything changes: a drawing cache older than this is stale.
  [[nodiscard]] std::uint64_t Revision() const { return m_revision; }
  /// Marks a segment to be redrawn in full ("redraw everything").
  void MarkRedraw(Key segment);
  /// Grows whenever anything at or below the segment changes, includes counted.
  [[nodiscard]] std::uint64_t SubtreeRevision(Key segment) const;
  /// The geometry items inserted, or ink polylines grown, since `revision` at or below a segment of `under`
  /// (through includes too, but not through a segment of `except`), each once; nothing when anything else
  /// changed there since, or in the attributes of a segment above them, or when the change log no longer
  /// reaches back that far. New empty segments, selectability and the camera of `ownCamera` (which the
  /// caller follows itself) count as no change. A picture drawn at `revision` then only needs these drawn.
  [[nodiscard]] std::optional<std::vector<Key>> InsertedSince(std::uint64_t revision, std::span<const Key> under,
                                                              std::span<const Key> except,
                                                              Key ownCamera = kNoKey) const;

  /// The segment's items in an index by their boxes, for segments with many items; null for small ones.
  /// Calls `visit` for each item whose box meets `box` (coordinates of the segment itself).
  void QueryItems(Key segment, const Box3& box, const std::function<void(const Item&)>& visit) const;
  /// The plan grid of the segment's items for searches about a point (coordinates of the segment itself),
  /// built on first use, and in `unbounded` the items it leaves out (grids, includes, items without a finite
  /// box), which every search visits. Null, with nothing built, for a segment of few items, with a modelling
  /// transform, or holding images, whose pictures reach beyond their boxes: QueryItems serves those.
  [[nodiscard]] const PlanGrid* PlanIndex(Key segment, std::span<const Item* const>* unbounded) const;
  /// True when the segment holds a grid without bounds, which shows in any view.
  [[nodiscard]] bool HasUnboundedGrid(Key segment) const;

  struct SegmentNode;  // The node of one segment; visible for the drawing and picking code.
  [[nodiscard]] const SegmentNode* Node(Key segment) const;

 private:
  Key NewKey() { return m_nextKey--; }
  Key AddItem(Item item);
  /// What a change does to the boxes of the segment and of those above it.
  enum class BoxChange {
    Anew,    ///< They are found anew when next asked.
    Same,    ///< They stay as they were.
    Within,  ///< Found anew too, but what is left lies within them: they stay as covers till then.
  };
  void Changed(Key segment, ChangeKind kind = ChangeKind::Other, Key item = kNoKey, BoxChange boxes = BoxChange::Anew);
  /// True when the segment shows at or below one of `under` without passing through one of `except`.
  [[nodiscard]] bool ShowsUnder(Key segment, std::span<const Key> under, std::span<const Key> except,
                                std::unordered_map<Key, bool>& known) const;
  Key ResolvePath(const QString& path, bool create);
  Key ChildNamed(Key parent, const QString& name, bool create);
  void DeleteSubtree(Key segment);
  void RemoveItemRecord(Key item);
  /// The segment's box, or with `covers` its cover where it has one, and those of what lies below; `exact`
  /// turns false when a cover was taken.
  Box3 Bounds(const SegmentNode& node, bool covers, bool& exact) const;
  void EnsureIndex(const SegmentNode& node) const;
  void EnsurePickIndex(const SegmentNode& node) const;
  /// Takes an item that leaves the segment out of its indexes, or drops an index that can't spare it.
  void RemoveFromIndexes(const SegmentNode& node, const Item& item) const;
  static void DropIndexes(const SegmentNode& node);

  std::unordered_map<Key, std::unique_ptr<SegmentNode>> m_segments;
  std::unordered_map<Key, Item> m_items;
  std::unordered_map<Key, Key> m_userToKey;
  std::unordered_map<Key, Key> m_keyToUser;
  std::unordered_multimap<Key, Key> m_includers;  ///< Included segment to the include items that show it.
  std::map<QString, QString> m_aliases;
  std::vector<Key> m_open;
  std::vector<QColor> m_colourMap;
  std::vector<QString> m_colourNames;
  Key m_root = kNoKey;
  Key m_nextKey = -2;
  std::uint64_t m_revision = 1;
  std::uint64_t m_inkGeneration = 1;
  struct Change {
    ChangeKind kind;
    Key segment;
    Key item;
  };
  /// The last changes, one for each revision, the latest at the back.
  std::deque<Change> m_changes;
};

struct Scene::SegmentNode {
  Key key = kNoKey;
  QString name;
  Key parent = kNoKey;
  std::vector<Key> subsegments;
  std::vector<Key> items;  ///< Geometry and includes, in the order inserted.
  std::vector<Key> styles;
  Attributes attributes;
  std::map<int, std::uintptr_t> userValues;
  std::map<QString, QImage> textures;
  Key ink = kNoKey;
  std::uint64_t inkGeneration = 0;
  mutable std::optional<Box3> box;                       ///< Cached BoundingBox; reset on any change below.
  mutable std::optional<Box3> cover;                     ///< The box before items went, while `box` is reset.
  std::uint64_t revision = 0;                            ///< The scene revision of the last change at or below.
  std::array<std::size_t, kItemTypeCount> typeCounts{};  ///< How many items of each type it holds.
  [[nodiscard]] std::size_t CountOf(ItemType type) const { return typeCounts[static_cast<int>(type)]; }
  struct Index;
  mutable std::shared_ptr<Index> index;  ///< Spatial index of the items, built on first query.
  struct PickIndex;
  mutable std::shared_ptr<PickIndex> pick;  ///< Plan grid of the items for searches about a point, built on first.
};

}  // namespace scene
