#include "map/double_store.h"

#include "platform/base/format.h"
#include "platform/scene/errors.h"

#include <algorithm>
#include <new>

using scene::Key;
using scene::Vec3;

namespace {

/// What the scene keeps: each coordinate rounded to single precision.
Vec3 Single(const double* p) { return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}; }

}  // namespace

void dblprec_reportAllocFailure(std::size_t bytes) {
  scene::ErrorReport report;
  report.category = 2;
  report.code = 6;
  report.severity = 3;
  report.messages << "Memory allocation failed in double precision module. "
                  << QSprintf("Requested memory size: %d bytes.", static_cast<int>(bytes));
  report.routines << "double precision module.";
  scene::ReportError(report);
}

QLMDoubleStore::QLMDoubleStore(scene::Scene& scene) : m_scene(scene), m_buckets(kBuckets) {}

template <class F>
bool QLMDoubleStore::Allocating(std::size_t bytes, F&& f) {
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
    dblprec_reportAllocFailure(bytes);
    return false;
  }
}

void QLMDoubleStore::Add(Entry entry) {
  const int bucket = BucketOf(entry.key);
  m_buckets[bucket].push_back(std::move(entry));
}

void QLMDoubleStore::Remove(Key key) {
  std::erase_if(m_buckets[BucketOf(key)], [key](const Entry& e) { return e.key == key; });
}

const QLMDoubleStore::Entry* QLMDoubleStore::Find(Key key) const {
  for (const Entry& e : m_buckets[BucketOf(key)])
    if (e.key == key) return &e;
  return nullptr;
}

std::size_t QLMDoubleStore::EntryCount() const {
  std::size_t count = 0;
  for (const auto& bucket : m_buckets) count += bucket.size();
  return count;
}

Key QLMDoubleStore::OriginalKey(Key key) const { return m_scene.OriginalKey(key); }

Key QLMDoubleStore::InsertPolyline(const QString& path, int count, const double* points) {
  if (m_scene.OpenSegment(path) == scene::kFailed) return scene::kFailed;
  Key key = scene::kFailed;
  const std::size_t n = points && count > 0 ? static_cast<std::size_t>(count) : 0;
  Allocating(n * 3 * sizeof(double), [&] {
    std::vector<Vec3> single;
    single.reserve(n);
    for (std::size_t i = 0; i < n; ++i) single.push_back(Single(points + 3 * i));
    key = m_scene.InsertPolyline(single);
    Entry entry{key, {}};
    if (n > 0) entry.arrays[0].assign(points, points + 3 * n);
    Add(std::move(entry));
  });
  m_scene.Close();
  return key;
}

Key QLMDoubleStore::InsertMarker(const QString& path, double e, double n, double z) {
  if (m_scene.OpenSegment(path) == scene::kFailed) return scene::kFailed;
  Key key = scene::kFailed;
  Allocating(3 * sizeof(double), [&] {
    const double p[3] = {e, n, z};
    key = m_scene.InsertMarker(Single(p));
    Add({key, {std::vector<double>{e, n, z}, {}, {}, {}}});
  });
  m_scene.Close();
  return key;
}

Key QLMDoubleStore::InsertArc(const QString& path, const double* p1, const double* p2, const double* p3) {
  if (m_scene.OpenSegment(path) == scene::kFailed) return scene::kFailed;
  Key key = scene::kFailed;
  Allocating(9 * sizeof(double), [&] {
    const double zero[3] = {0, 0, 0};
    key = m_scene.InsertArc(Single(p1 ? p1 : zero), Single(p2 ? p2 : zero), Single(p3 ? p3 : zero));
    Entry entry{key, {}};
    if (p1) entry.arrays[0].assign(p1, p1 + 3);
    if (p2) entry.arrays[1].assign(p2, p2 + 3);
    if (p3) entry.arrays[2].assign(p3, p3 + 3);
    Add(std::move(entry));
  });
  m_scene.Close();
  return key;
}

Key QLMDoubleStore::InsertInk(const QString& path, double e, double n, double z) {
  if (m_scene.OpenSegment(path) == scene::kFailed) return scene::kFailed;
  Key key = scene::kFailed;
  Allocating(3 * sizeof(double), [&] {
    const double p[3] = {e, n, z};
    key = OriginalKey(m_scene.InsertInk(Single(p)));
    for (Entry& entry : m_buckets[BucketOf(key)]) {
      if (entry.key == key) {
        entry.arrays[0].insert(entry.arrays[0].end(), {e, n, z});
        return;
      }
    }
    Add({key, {std::vector<double>{e, n, z}, {}, {}, {}}});
  });
  m_scene.Close();
  return key;
}

bool QLMDoubleStore::ShowPolyline(Key key, int* count, double* points) const {
  key = OriginalKey(key);
  const scene::Item* item = m_scene.ItemOf(key);
  if (!item || item->type != scene::ItemType::Polyline) return false;
  if (count) *count = static_cast<int>(item->points.size());
  const Entry* entry = Find(key);
  if (entry && points) std::copy(entry->arrays[0].begin(), entry->arrays[0].end(), points);
  return true;
}

bool QLMDoubleStore::ShowMarker(Key key, double* e, double* n, double* z) const {
  const Entry* entry = Find(OriginalKey(key));
  if (!entry || entry->arrays[0].size() < 3) return false;
  if (e) *e = entry->arrays[0][0];
  if (n) *n = entry->arrays[0][1];
  if (z) *z = entry->arrays[0][2];
  return true;
}

bool QLMDoubleStore::ShowArc(Key key, double* p1, double* p2, double* p3) const {
  key = OriginalKey(key);
  const scene::Item* item = m_scene.ItemOf(key);
  if (!item || item->type != scene::ItemType::Arc) return false;
  const Entry* entry = Find(key);
  if (!entry) return true;
  double* outputs[3] = {p1, p2, p3};
  for (int i = 0; i < 3; ++i)
    if (outputs[i] && entry->arrays[i].size() >= 3) std::copy_n(entry->arrays[i].begin(), 3, outputs[i]);
  return true;
}

void QLMDoubleStore::PurgeContents(Key segment) {
  for (Key child : m_scene.Subsegments(segment, "*")) PurgeContents(child);
  for (Key item : m_scene.Contents(segment, scene::Filter::Parse("everything"))) Remove(item);
}

void QLMDoubleStore::PurgeSegment() { PurgeContents(m_scene.Current()); }

void QLMDoubleStore::FlushContents(const QString& path, const QString& filter) {
  const Key segment = path == "." ? m_scene.Current() : m_scene.FindSegment(path);
  if (segment == scene::kNoKey) return;
  const scene::Filter parsed = scene::Filter::Parse(filter);
  for (Key item : m_scene.Contents(segment, parsed)) {
    item = OriginalKey(item);
    if (m_scene.IsSegment(item))
      PurgeContents(item);
    else
      Remove(item);
  }
  m_scene.Flush(segment, parsed);
}

bool QLMDoubleStore::DeleteByKey(Key key) {
  key = OriginalKey(key);
  if (m_scene.IsSegment(key))
    PurgeContents(key);
  else
    Remove(key);
  return m_scene.Delete(key);
}

void QLMDoubleStore::DeleteSegment(const QString& path) {
  const Key segment = m_scene.FindSegment(path);
  if (segment == scene::kNoKey) return;
  PurgeContents(segment);
  m_scene.Delete(segment);
}

namespace {
QLMDoubleStore* g_store = nullptr;
}

QLMDoubleStore* dblprec_store() { return g_store; }
void dblprec_setStore(QLMDoubleStore* store) { g_store = store; }

Key dblprec_insertPolyline(const QString& path, int count, const double* points) {
  return g_store ? g_store->InsertPolyline(path, count, points) : scene::kFailed;
}
Key dblprec_insertMarker(const QString& path, double e, double n, double z) {
  return g_store ? g_store->InsertMarker(path, e, n, z) : scene::kFailed;
}
Key dblprec_insertArc(const QString& path, const double* p1, const double* p2, const double* p3) {
  return g_store ? g_store->InsertArc(path, p1, p2, p3) : scene::kFailed;
}
Key dblprec_insertInk(const QString& path, double e, double n, double z) {
  return g_store ? g_store->InsertInk(path, e, n, z) : scene::kFailed;
}
bool dblprec_showPolyline(Key key, int* count, double* points) {
  return g_store && g_store->ShowPolyline(key, count, points);
}
bool dblprec_showMarker(Key key, double* e, double* n, double* z) {
  return g_store && g_store->ShowMarker(key, e, n, z);
}
bool dblprec_showArc(Key key, double* p1, double* p2, double* p3) {
  return g_store && g_store->ShowArc(key, p1, p2, p3);
}
void dblprec_flushContents(const QString& path, const QString& filter) {
  if (g_store) g_store->FlushContents(path, filter);
}
bool dblprec_deleteByKey(Key key) { return g_store && g_store->DeleteByKey(key); }
void dblprec_deleteSegment(const QString& path) {
  if (g_store) g_store->DeleteSegment(path);
}
void dblprec_purgeSegment() {
  if (g_store) g_store->PurgeSegment();
}
Key dblprec_originalKey(Key key) { return g_store ? g_store->OriginalKey(key) : key; }
