// Feeds arbitrary bytes to the coordinate-file import in each format and with both delimiters, into a job with
// a raw file. Bad lines must be reported and skipped, never crash.

#include "data/coordinate_import.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class GoOn : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static QTemporaryDir folder;
  const QString input = folder.filePath("in.txt");
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  }
  QFile::remove(folder.filePath("job.dbf"));
  QFile::remove(folder.filePath("job.raw"));
  GoOn prompt;
  CTDSRaw raw(&prompt);
  raw.SetPath(folder.filePath("job.raw"));
  IPointStoreHost host;
  CSvPnts store(&prompt, &host, &raw);
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
  if (!group->OpenTable(folder.filePath("job.dbf"))) return 0;
  store.SetGroup(std::move(group));
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);
  // The first byte chooses the format, the delimiter, the order and whether names are replaced.
  CoordinateImportOptions options;
  options.path = input;
  options.format = static_cast<CoordinateImportFormat>(data[0] & 3);
  options.delimiter = (data[0] & 4) ? QLatin1Char(' ') : QLatin1Char(',');
  options.overwrite = (data[0] & 8) != 0;
  units.CoordinateOrder = (data[0] & 16) ? units::kEastNorth : units::kNorthEast;
  CCoordinateImport importer(store, units, &raw, nullptr, &prompt);
  importer.Import(options, nullptr);
  return 0;
}
