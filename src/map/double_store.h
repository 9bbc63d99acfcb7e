#pragma once

/// The map's store of full-precision coordinates. Geometry that must be read back exactly (picked drawing points,
/// polylines and arcs of drawing objects) goes in through these wrappers, which keep the doubles under the item's key.
/// Geometry inserted here is removed only through DeleteByKey, DeleteSegment and FlushContents, so that a key the scene
/// gives again never finds old coordinates.
///
/// Coordinates are local (world minus the model's origin), easting, northing, elevation.

#include "platform/scene/scene.h"

#include <QString>

#include <array>
#include <vector>

class QLMDoubleStore {
 public:
  /// The kept doubles of one item: polylines, ink and markers use array 0; arcs arrays 0 to 2 for start,
  /// middle and end; array 3 is not used.
  struct Entry {
    scene::Key key = scene::kNoKey;
    std::array<std::vector<double>, 4> arrays;
  };
  static constexpr int kBuckets = 1000;

  explicit QLMDoubleStore(scene::Scene& scene);

  // Each wrapper opens the segment of the path ("." is the open one), inserts and closes; it returns the new
  // item's key.
  scene::Key InsertPolyline(const QString& path, int count, const double* points);
  scene::Key InsertMarker(const QString& path, double e, double n, double z);
  scene::Key InsertArc(const QString& path, const double* p1, const double* p2, const double* p3);
  /// One more point of the segment's ink polyline; the entry grows with the polyline.
  scene::Key InsertInk(const QString& path, double e, double n, double z);

  /// Copies the kept doubles of a polyline into `points` (3 doubles a point) and its point count into
  /// `count`; false when the key is not a polyline.
  bool ShowPolyline(scene::Key key, int* count, double* points) const;
  /// The kept position of a marker into the outputs that are given; false, and nothing written, without
  /// an entry.
  bool ShowMarker(scene::Key key, double* e, double* n, double* z) const;
  /// The kept start, middle and end of an arc into the outputs that are given; false when not an arc.
  bool ShowArc(scene::Key key, double* p1, double* p2, double* p3) const;

  /// Drops the entries of what the filter matches in the segment, subsegments all through, then flushes.
  void FlushContents(const QString& path, const QString& filter);
  bool DeleteByKey(scene::Key key);
  /// A segment that does not exist is not created and nothing changes.
  void DeleteSegment(const QString& path);
  /// Drops the entries of everything in the open segment and below it.
  void PurgeSegment();

  /// The scene's own key behind a renumbered one; negative keys come back unchanged.
  [[nodiscard]] scene::Key OriginalKey(scene::Key key) const;
  [[nodiscard]] const Entry* Find(scene::Key key) const;
  [[nodiscard]] std::size_t EntryCount() const;
  [[nodiscard]] static int BucketOf(scene::Key key) { return static_cast<int>((key < 0 ? -key : key) % kBuckets); }

 private:
  void Add(Entry entry);
  void Remove(scene::Key key);
  void PurgeContents(scene::Key segment);
  /// Runs an allocation; on failure reports it and returns false.
  template <class F>
  bool Allocating(std::size_t bytes, F&& f);

  scene::Scene& m_scene;
  std::vector<std::vector<Entry>> m_buckets;
};

/// Reports a failed allocation of the store through the scene's error report.
void dblprec_reportAllocFailure(std::size_t bytes);

// The program's one store, under the names the rest of the program calls it by. They act on the store of
// the map model (QLMModel); without a model they insert nothing and return scene::kFailed or false.
QLMDoubleStore* dblprec_store();
void dblprec_setStore(QLMDoubleStore* store);
scene::Key dblprec_insertPolyline(const QString& path, int count, const double* points);
scene::Key dblprec_insertMarker(const QString& path, double e, double n, double z);
scene::Key dblprec_insertArc(const QString& path, const double* p1, const double* p2, const double* p3);
scene::Key dblprec_insertInk(const QString& path, double e, double n, double z);
bool dblprec_showPolyline(scene::Key key, int* count, double* points);
bool dblprec_showMarker(scene::Key key, double* e, double* n, double* z);
bool dblprec_showArc(scene::Key key, double* p1, double* p2, double* p3);
void dblprec_flushContents(const QString& path, const QString& filter);
bool dblprec_deleteByKey(scene::Key key);
void dblprec_deleteSegment(const QString& path);
void dblprec_purgeSegment();
scene::Key dblprec_originalKey(scene::Key key);
