// The import of a coordinate file of 100,000 points into a new job, with its table and raw records, beside
// ogr2ogr turning the same file into a shapefile; and the export of those points in the short format and as
// the GNSS report. The sizes beside show that import and export grow linearly.

#include "data/coordinate_export.h"
#include "data/coordinate_import.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString WriteInput(const QTemporaryDir& folder, int count) {
  const QString path = folder.filePath(QStringLiteral("in%1.csv").arg(count));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
      bytes += QByteArray::number(n) + ',' + QByteArray::number(5000 + n % 1000) + ".125," +
               QByteArray::number(1000 + n / 1000) + ".250,100.5,CL:edge\n";
    file.write(bytes);
  }
  return path;
}

/// A new job of its own for each run.
struct Job {
  QTemporaryDir folder;
  CTDSRaw raw;
  CSvPnts store{nullptr, nullptr, &raw};
  CSurveyUtility units;
  Job() {
    raw.SetPath(folder.filePath(QStringLiteral("Job.raw")));
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath(QStringLiteral("Job.dbf")));
    store.SetGroup(std::move(group));
    units.SetDistanceUnit(units::kMetre, false);
  }
  int Import(const QString& path) {
    CCoordinateImport importer(store, units, &raw, nullptr, nullptr);
    CoordinateImportOptions options;
    options.path = path;
    return importer.Import(options, nullptr).stored;
  }
};

void BM_Import(benchmark::State& state) {
  QTemporaryDir inputs;
  const QString path = WriteInput(inputs, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto job = std::make_unique<Job>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(job->Import(path));
    state.PauseTiming();
    job.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Import)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kYardstickPoints = 100000;

void measured(benchmark::State& state) {
  QTemporaryDir inputs;
  const QString path = WriteInput(inputs, kYardstickPoints);
  for (auto _ : state) {
    state.PauseTiming();
    auto job = std::make_unique<Job>();
    state.ResumeTiming();
    if (job->Import(path) != kYardstickPoints) state.SkipWithError("not every point was imported");
    state.PauseTiming();
    job.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(measured)->Unit(benchmark::kMillisecond)->Iterations(1);

void yardstick(benchmark::State& state) {
  QTemporaryDir inputs;
  const QString path = WriteInput(inputs, kYardstickPoints);
  for (auto _ : state) {
    QProcess process;
    process.start(QStringLiteral("ogr2ogr"),
                  {QStringLiteral("-overwrite"), QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"),
                   inputs.filePath(QStringLiteral("out.shp")), path, QStringLiteral("-oo"),
                   QStringLiteral("HEADERS=NO"), QStringLiteral("-oo"), QStringLiteral("Y_POSSIBLE_NAMES=field_2"),
                   QStringLiteral("-oo"), QStringLiteral("X_POSSIBLE_NAMES=field_3"), QStringLiteral("-oo"),
                   QStringLiteral("Z_POSSIBLE_NAMES=field_4")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) state.SkipWithError("ogr2ogr did not run");
  }
}
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Export(benchmark::State& state) {
  QTemporaryDir inputs;
  Job job;
  job.Import(WriteInput(inputs, static_cast<int>(state.range(0))));
  const int format = static_cast<int>(state.range(1));
  for (auto _ : state) {
    CExportXYZ writer(job.store, job.units, &job.raw, nullptr);
    int count = 0;
    if (writer.Export(inputs.filePath(QStringLiteral("out.txt")), QStringLiteral("All"), format, QStringLiteral(","), 3,
                      nullptr, &count) != ExportOutcome::Written)
      state.SkipWithError("the export failed");
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Export)
    ->Args({10000, 3})
    ->Args({100000, 3})
    ->Args({10000, 7})
    ->Args({100000, 7})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
