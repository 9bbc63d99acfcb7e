// inspect ini FILE: the sections and keys as the program's ini reader holds them, one "[section] key=value"
// a line, in file order.

#include "inspect.h"

#include "platform/base/ini_file.h"

namespace {

int PrintIni(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect ini FILE\n";
    return 2;
  }
  IniFile ini;
  switch (ini.Load(arguments.front())) {
    case IniFile::LoadResult::Missing:
      err << arguments.front() << ": no such file\n";
      return 1;
    case IniFile::LoadResult::Unreadable:
      err << arguments.front() << ": cannot be read\n";
      return 1;
    case IniFile::LoadResult::Loaded:
      break;
  }
  for (const QString& section : ini.Groups())
    for (const QString& key : ini.Keys(section))
      out << '[' << section << "] " << key << '=' << ini.GetItemValue(section, key) << '\n';
  return 0;
}

}  // namespace

INSPECT_KIND(Ini, "ini", "FILE", PrintIni);
