// Feeds arbitrary bytes to the .csmap import, which reads definition records in both layouts and stores what
// the library accepts. It must end in a count or -1, never a crash, and a predefined system must stay as it was.

#include "coordsys/coordsys_library.h"
#include "coordsys/geocs_collection.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir home;
  static const bool prepared = [] {
    qputenv("QUENTERLODE_HOME", home.path().toUtf8());
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(home.filePath("mapping"));
    return true;
  }();
  (void)prepared;
  const QString path = home.filePath("fuzz.csmap");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  CGeocsCollection list;
  const int stored = list.ImportFile(path, true);
  if (stored < -1 || stored > static_cast<int>(size / 1288)) std::abort();
  auto& library = coordsys::CCoordSysLibrary::Instance();
  const auto utm = library.Locate("UTM83-11");
  if (!utm || !utm->predefined || utm->records.cs.Group() != "UTM") std::abort();
  for (int i = 0; i < list.GetCount(); ++i) list.GetAt(i)->DeleteUserDefinition();
  return 0;
}
