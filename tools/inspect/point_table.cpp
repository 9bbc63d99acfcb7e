// inspect points FILE: every point of a point table as the program reads it, in name order: the record's
// fields by their table names, "name=value" separated by tabs, blank fields left out.

#include "inspect.h"

#include "landxml/point_table.h"

#include <QFileInfo>

namespace {

class Reader : public lx::CCgPointDBQV {
 public:
  using CCgPointDBQV::ReadText;
};

int PrintPoints(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect points FILE\n";
    return 2;
  }
  Reader table;
  if (!table.DBOpen(arguments.front(), true)) {
    err << arguments.front() << ": " << (QFileInfo::exists(arguments.front()) ? "not a point table" : "no such file")
        << '\n';
    return 1;
  }
  if (table.Reindex() != 1) err << arguments.front() << ": two records share a name; the first is shown\n";
  out << "format level " << table.FormatLevel() << ", " << table.RecCount() << " points\n";
  for (int ok = table.RelateCreate() && table.RelateFirst(), row = 1; ok; ok = table.RelateGoto(++row)) {
    QStringList fields;
    for (int id = 1; id <= table.RelateFieldCount(); ++id) {
      const QString value = table.RelateFieldData(id).trimmed();
      if (!value.isEmpty()) fields << table.RelateFieldName(id) + '=' + value;
    }
    out << fields.join('\t') << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Points, "points", "FILE", PrintPoints);
