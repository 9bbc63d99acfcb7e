// Feeds arbitrary bytes to the readers of the linework files: the first byte chooses an older figure file
// (".fig" or ".fg2"), read into a new figure table, or a code library (an automap library or ".FCF"). Bad
// input must end in a message or in fewer figures and codes, never in a crash; a code library is only read.

#include "linework/feature_library.h"
#include "linework/figures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

class Silent : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

/// Every name is a stored point, so that every record of a figure file makes vertices.
class AnyPoint : public IFigurePoints {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    if (name.isEmpty()) return std::nullopt;
    Pnt point;
    point.name = name;
    point.easting = static_cast<double>(qHash(name) % 1000);
    point.northing = static_cast<double>(qHash(name) / 1000 % 1000);
    point.elevation = 0;
    return point;
  }
};

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static QTemporaryDir folder;
  static Silent prompt;
  const int reader = data[0] % 4;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  QDir(folder.path()).removeRecursively();
  QDir().mkpath(folder.path());

  if (reader < 2) {
    const QString file = folder.filePath(reader == 0 ? "Site.fig" : "Site.fg2");
    if (!Write(file, bytes)) return 0;
    CEdFcfDoc library(prompt);
    library.OnNewDocument();
    AnyPoint points;
    CFigures figures(library.Features(), prompt);
    figures.Open(&points, folder.filePath("Site.dbf"));
    int vertices = 0;
    for (linear_info* f = figures.GetFirstFigure(); f; f = figures.GetNextFigure(f)) {
      vertices += CFigures::GetVertexCount(f);
      double area = 0, perimeter = 0;
      figures.ComputeArea(f, area, perimeter);
      (void)figures.GetFigureLength(f, false);
    }
    // What went into the table reads back the same.
    CFigures again(library.Features(), prompt);
    again.Open(&points, folder.filePath("Site.dbf"));
    int reread = 0;
    for (linear_info* f = again.GetFirstFigure(); f; f = again.GetNextFigure(f)) reread += CFigures::GetVertexCount(f);
    if (reread != vertices) std::abort();
    return 0;
  }

  const QString file = folder.filePath(reader == 2 ? "Site_automap.csv" : "Site.FCF");
  if (!Write(file, bytes)) return 0;
  {
    CEdFcfDoc library(prompt);
    library.OnOpenDocument(file);
    for (FEATURE_CONTROL* f = library.Features().First(); f; f = f->next) (void)library.Features().FindFeature(f->code);
  }
  QFile read(file);
  if (!read.open(QIODevice::ReadOnly) || read.readAll() != bytes) std::abort();
  return 0;
}
