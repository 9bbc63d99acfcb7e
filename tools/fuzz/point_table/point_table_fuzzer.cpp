// Feeds arbitrary bytes to the point-table reader: open, index, read every record into a point and every
// field of the sorted view. Bad input must end in an error, never a crash, and must leave the file as it was.

#include "landxml/point_table.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath("fuzz.dbf");
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) return 0;
  }
  {
    lx::CCgPointDBQV table;
    if (table.DBOpen(path, true)) {
      int records = 0;
      for (int ok = table.RecFirst(); ok && ++records < 5000; ok = table.RecNext()) {
        lx::CgPoint point;
        table.RecordToPoint(point);
      }
      table.RelateSort(-5);
      for (int row = 1; row < 200 && table.RelateGoto(row); ++row)
        for (int id = 1; id <= table.RelateFieldCount(); ++id)
          (void)lx::CCgPointDBQV::FormatFieldText(table.RelateFieldName(id), table.RelateFieldData(id));
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) std::abort();
  return 0;
}
