// Feeds arbitrary bytes to the surface file reader, then builds, describes and contours every surface it
// read. Reading must end in surfaces or a refusal with a message, and a refused file adds nothing.
//
// Most inputs are first given the file's head and a valid check sum, so that the fuzzer reaches the
// records behind them; the others go in as they are.

#include "platform/surface/surface_library.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Sink final : public IContourSink {
 public:
  void AddContour(double, const std::vector<SurfacePoint>&) override {}
};

std::uint64_t Fnv1a(const QByteArray& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath("input.twb");
  QByteArray bytes;
  if (size > 0 && (data[0] & 1)) {
    static const char head[] = {'Q', 'Z', 'T', 'W', 'B', '\r', '\n', '\x1a', 1, 0, 0, 0};
    bytes.append(head, sizeof head);
    bytes.append(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const std::uint64_t sum = Fnv1a(bytes);
    for (int i = 0; i < 8; ++i) bytes.append(static_cast<char>((sum >> (8 * i)) & 0xff));
  } else {
    bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(bytes);
  }
  SurfaceLibrary library;
  std::vector<std::string> names;
  QString error;
  const bool read = library.twReadTwb(path, names, &error);
  if (!read) {
    // A refused file says why and leaves the library as it was.
    if (error.isEmpty() || !library.twSurfaceNames().empty()) std::abort();
    return 0;
  }
  for (const std::string& name : names) {
    if (!library.twHasSurface(name)) std::abort();
    SurfaceStats stats;
    library.twGetStats(name, stats);
    if (library.twTinNew(name)) {
      std::vector<SurfacePoint> points;
      std::vector<int> faces;
      library.twGetPoints(points, faces);
      for (std::size_t i = 0; i + 3 < faces.size(); i += 4)
        for (int k = 1; k <= 3; ++k)
          if (faces[i + k] < 0 || static_cast<std::size_t>(faces[i + k]) >= points.size()) std::abort();
    }
    Sink sink;
    library.twContour(name, 0, 0, 0, sink);
    double z = 0;
    (void)library.twGetZ(name, stats.minX, stats.minY, z);
  }
  return 0;
}
