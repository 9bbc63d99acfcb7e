// inspect import FILE FOLDER: makes a metric job in FOLDER (its point table and raw file named after the folder)
// and imports FILE into it as the import screen does by default: the short format without a header line,
// commas, points to stake, raw records written. Each line that can't be imported is named on the error
// output and the import goes on; an import that the raw file or the table refuses ends with exit status 1.

#include "inspect.h"

#include "data/coordinate_import.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ErrorPrompt : public IUserPrompt {
 public:
  explicit ErrorPrompt(QTextStream& err) : m_err(err) {}
  void Tell(PromptKind, const QString& message, const QString&) override { m_err << message << '\n'; }
  bool Ask(const QString& question, const QString&) override {
    m_err << question << '\n';
    return true;
  }

 private:
  QTextStream& m_err;
};

int Import(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 2) {
    err << "usage: inspect import FILE FOLDER\n";
    return 2;
  }
  const QString folder = QFileInfo(arguments[1]).absoluteFilePath();
  if (!QDir().mkpath(folder)) {
    err << folder << ": the folder can't be made\n";
    return 1;
  }
  const QString job = QDir(folder).filePath(QFileInfo(folder).fileName());
  ErrorPrompt prompt(err);
  CTDSRaw raw(&prompt);
  raw.SetUnits(RawAngleUnit::DegreesMinutesSeconds, RawDistanceUnit::Metres);
  raw.SetPath(job + ".raw");
  IPointStoreHost host;
  CSvPnts store(&prompt, &host, &raw);
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
  if (!group->OpenTable(job + ".dbf") || !group->LoadFromTable()) {
    err << job << ".dbf: the point table can't be opened\n";
    return 1;
  }
  store.SetGroup(std::move(group));
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);

  CCoordinateImport importer(store, units, &raw, nullptr, &prompt);
  CoordinateImportOptions options;
  options.path = arguments[0];
  const CoordinateImportResult result = importer.Import(options, nullptr);
  if (!result.opened) return 1;
  out << result.stored << " points imported into " << job << ".dbf\n";
  // The failure itself is on the error output.
  return result.failed ? 1 : 0;
}

}  // namespace

INSPECT_KIND(Import, "import", "FILE FOLDER", Import);
