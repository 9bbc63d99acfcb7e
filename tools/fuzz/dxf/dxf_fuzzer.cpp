// Feeds arbitrary bytes to the drawing reader as a file. Reading must end in success or failure, and a failed
// read must leave nothing it made behind: no layer and no drawn item.

#include "map/dxf_drawing.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath("input.dxf");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CDxfDrawing drawing;
  QString message;
  const int result = drawing.Read(path, &message);
  const scene::Scene& s = drawing.Scene();
  if (s.OpenCount() != 0) std::abort();
  if (result == 0 && (!s.Subsegments(drawing.LayersSegment()).empty() || message.isEmpty())) std::abort();
  return 0;
}
