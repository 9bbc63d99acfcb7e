// inspect raw [--encrypted] FILE: the records of a raw data file as the program's reader gives them, one a
// line, each after its byte position; a damaged block ends the listing with an error.

#include "inspect.h"

#include "data/raw_file.h"

#include <QFileInfo>

namespace {

int PrintRaw(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  QStringList files = arguments;
  const bool encrypted = files.removeAll("--encrypted") > 0;
  if (files.size() != 1) {
    err << "usage: inspect raw [--encrypted] FILE\n";
    return 2;
  }
  if (!QFileInfo::exists(files.front())) {
    err << files.front() << ": no such file\n";
    return 1;
  }
  CTDSRaw raw;
  raw.SetEncrypted(encrypted ? 1 : 0);
  raw.SetPath(files.front());
  if (!raw.OpenRawForReading()) {
    err << files.front() << ": cannot be opened\n";
    return 1;
  }
  QString record;
  qint64 position = 0;
  RawRead result;
  while ((result = raw.ReadLine(record, &position)) == RawRead::Record) out << position << '\t' << record << '\n';
  raw.CloseRaw();
  if (result == RawRead::Error) {
    err << files.front() << ": damaged record at byte " << position << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Raw, "raw", "[--encrypted] FILE", PrintRaw);
