// Feeds arbitrary bytes to the raw-file reader in both forms and to the field parsers of every record it
// gives. Reading must end in records, the end or an error, never a crash, and must leave the file as it was.

#include "data/raw_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath("fuzz.raw");
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (int encrypted = 0; encrypted < 2; ++encrypted) {
    {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) return 0;
    }
    CTDSRaw raw;
    raw.SetPath(path);
    raw.SetEncrypted(encrypted);
    if (!raw.OpenRawForReading()) return 0;
    QString record;
    int records = 0;
    while (raw.ReadLine(record) == RawRead::Record && ++records < 10000) {
      QString value;
      double number = 0;
      for (int index = 0; index < 12; ++index) {
        CTDSRaw::GetField(record, index, "PN", value);
        CTDSRaw::GetFieldDouble(record, index, nullptr, number);
      }
      (void)raw.ParseRawAngle(number);
    }
    raw.CloseRaw();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) std::abort();
  }
  return 0;
}
