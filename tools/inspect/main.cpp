#include "inspect.h"

#include <QCoreApplication>

#include <map>
#include <string>

namespace {

std::map<std::string, inspect::Kind>& Kinds() {
  static std::map<std::string, inspect::Kind> kinds;
  return kinds;
}

}  // namespace

bool inspect::Register(Kind kind) {
  Kinds().emplace(kind.name, std::move(kind));
  return true;
}

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  const auto kind = arguments.isEmpty() ? Kinds().end() : Kinds().find(arguments.takeFirst().toStdString());
  if (kind == Kinds().end()) {
    err << "usage: inspect KIND ARGUMENTS...\n";
    for (const auto& [key, known] : Kinds()) err << "  inspect " << known.name << ' ' << known.usage << '\n';
    return 2;
  }
  return kind->second.print(arguments, out, err);
}
