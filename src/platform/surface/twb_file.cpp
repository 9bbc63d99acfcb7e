// The ".twb" surface file: one or more surfaces, each under its stored name, with the points and
// breaklines it was built from (its triangulation is made again on reading, the same as before).
//
// Layout, little-endian:
//   8 bytes   "QZTWB\r\n\x1a"
//   u32       format version (1)
//   u32       surface count
//   per surface:
//     u32 name length, UTF-8 name (1-4096 bytes)
//     u64 point count, then x, y, z as 64-bit floating point values per point
//     u64 breakline count, then per breakline: u32 vertex count (at least 2), then x, y, z per vertex
//     version 2 only: u64 count of kept faces, then x, y, z of the three corners of each
//   u64       FNV-1a hash of every byte before it
//
// A surface that keeps only some faces (`twKeepFaces`) is written as version 2; every other as version 1, which
// earlier versions of the program read.

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/surface/surface_internal.h"
#include "platform/surface/texts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Q', 'Z', 'T', 'W', 'B', '\r', '\n', '\x1a'};
constexpr quint32 kVersion = 2;  ///< The newest version read.
constexpr quint32 kMaxName = 4096;

quint64 Fnv1a(const char* data, std::size_t size) {
  quint64 h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

class Writer {
 public:
  void Raw(const void* p, std::size_t n) { m_bytes.append(static_cast<const char*>(p), static_cast<qsizetype>(n)); }
  template <typename T>
  void Put(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    Raw(b, sizeof(T));
  }
  void Point(const SurfacePoint& p) {
    Put(p.x);
    Put(p.y);
    Put(p.z);
  }
  QByteArray& Bytes() { return m_bytes; }

 private:
  QByteArray m_bytes;
};

class Reader {
 public:
  Reader(const char* data, std::size_t size) : m_data(data), m_size(size) {}
  template <typename T>
  bool Get(T& v) {
    if (m_size - m_at < sizeof(T)) return false;
    unsigned char b[sizeof(T)];
    std::memcpy(b, m_data + m_at, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    std::memcpy(&v, b, sizeof(T));
    m_at += sizeof(T);
    return true;
  }
  bool Point(SurfacePoint& p) {
    return Get(p.x) && Get(p.y) && Get(p.z) && IsDefined(p.x) && IsDefined(p.y) && IsDefined(p.z);
  }
  bool Bytes(std::string& s, std::size_t n) {
    if (m_size - m_at < n) return false;
    s.assign(m_data + m_at, n);
    m_at += n;
    return true;
  }
  /// Whether `count` records of `each` bytes can still follow.
  [[nodiscard]] bool Fits(quint64 count, std::size_t each) const { return count <= (m_size - m_at) / each; }

 private:
  const char* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

struct Loaded {
  std::string name;
  std::vector<SurfacePoint> points;
  std::vector<std::vector<SurfacePoint>> breaklines;
  std::vector<std::array<SurfacePoint, 3>> keptFaces;
};

void Fail(QString* error, const Text& text, const QString& path) {
  if (error != nullptr) *error = QSprintf(text, path);
}

}  // namespace

bool SurfaceLibrary::twWriteTWBfile(const std::string& name, const QString& path, const std::string& storedName,
                                    QString* error) {
  const Surface* s = Find(name);
  if (s == nullptr) {
    Fail(error, text::TwbNoSurface, QString::fromStdString(name));
    return false;
  }
  const std::string stored = storedName.empty() ? name : storedName;
  if (stored.empty()) {
    Fail(error, text::TwbNoSurface, QString::fromStdString(name));
    return false;
  }
  if (stored.size() > kMaxName) {
    Fail(error, text::TwbNameTooLong, QString::number(kMaxName));
    return false;
  }
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  const bool kept = !s->keptFaces.empty();
  w.Put<quint32>(kept ? 2 : 1);
  w.Put<quint32>(1);
  w.Put<quint32>(static_cast<quint32>(stored.size()));
  w.Raw(stored.data(), stored.size());
  w.Put<quint64>(s->points.size());
  for (const SurfacePoint& p : s->points) w.Point(p);
  w.Put<quint64>(s->breaklines.size());
  for (const auto& line : s->breaklines) {
    w.Put<quint32>(static_cast<quint32>(line.size()));
    for (const SurfacePoint& p : line) w.Point(p);
  }
  if (kept) {
    w.Put<quint64>(s->keptFaces.size());
    for (const auto& face : s->keptFaces)
      for (const SurfacePoint& p : face) w.Point(p);
  }
  w.Put<quint64>(Fnv1a(w.Bytes().constData(), static_cast<std::size_t>(w.Bytes().size())));
  const WriteResult written = ReplaceFileAtomically(path, w.Bytes());
  if (!written) {
    if (error != nullptr) *error = written.error;
    return false;
  }
  return true;
}

bool SurfaceLibrary::twReadTwb(const QString& path, std::vector<std::string>& names, QString* error) {
  names.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  const QString shown = QFileInfo(path).fileName();
  if (bytes.size() < static_cast<qsizetype>(sizeof kMagic) ||
      std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
    Fail(error, text::TwbNotSurfaceFile, shown);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(bytes.size());
  Reader head(bytes.constData() + sizeof kMagic, size - sizeof kMagic);
  quint32 version = 0;
  if (!head.Get(version)) {
    Fail(error, text::TwbDamaged, shown);
    return false;
  }
  if (version > kVersion) {
    Fail(error, text::TwbNewerVersion, shown);
    return false;
  }
  if (version == 0 || size < sizeof kMagic + 12 + 8) {
    Fail(error, text::TwbDamaged, shown);
    return false;
  }
  quint64 stored = 0;
  Reader tail(bytes.constData() + size - 8, 8);
  tail.Get(stored);
  if (stored != Fnv1a(bytes.constData(), size - 8)) {
    Fail(error, text::TwbDamaged, shown);
    return false;
  }
  Reader r(bytes.constData() + sizeof kMagic + 4, size - sizeof kMagic - 4 - 8);
  quint32 count = 0;
  std::vector<Loaded> loaded;
  bool ok = r.Get(count) && r.Fits(count, 4 + 1 + 16);
  for (quint32 i = 0; ok && i < count; ++i) {
    Loaded s;
    quint32 nameLength = 0;
    quint64 points = 0, lines = 0;
    ok = r.Get(nameLength) && nameLength > 0 && nameLength <= kMaxName && r.Bytes(s.name, nameLength) &&
         r.Get(points) && r.Fits(points, 24);
    if (ok) s.points.resize(points);
    for (quint64 k = 0; ok && k < points; ++k) ok = r.Point(s.points[k]);
    ok = ok && r.Get(lines) && r.Fits(lines, 4 + 48);
    if (ok) s.breaklines.resize(lines);
    for (quint64 k = 0; ok && k < lines; ++k) {
      quint32 n = 0;
      ok = r.Get(n) && n >= 2 && r.Fits(n, 24);
      if (ok) s.breaklines[k].resize(n);
      for (quint32 j = 0; ok && j < n; ++j) ok = r.Point(s.breaklines[k][j]);
    }
    quint64 faces = 0;
    if (version >= 2) {
      ok = ok && r.Get(faces) && r.Fits(faces, 72);
      if (ok) s.keptFaces.resize(faces);
      for (quint64 k = 0; ok && k < faces; ++k)
        for (SurfacePoint& p : s.keptFaces[k]) ok = ok && r.Point(p);
    }
    loaded.push_back(std::move(s));
  }
  if (!ok || r.Fits(1, 1)) {
    Fail(error, text::TwbDamaged, shown);
    return false;
  }
  for (Loaded& s : loaded) {
    twClearSurface(s.name);
    Surface& made = Make(s.name);
    made.points = std::move(s.points);
    made.breaklines = std::move(s.breaklines);
    made.keptFaces = std::move(s.keptFaces);
    names.push_back(s.name);
  }
  return true;
}
