// One round of the field's point work, storing a measured point with its raw record, finding it and
// deleting it again, in a job of 100,000 points beside the same round in a job of 100.

#include "bench_job.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>

namespace {

/// A job of `count` points with its table and raw file, made once per size.
struct Job {
  QTemporaryDir folder;
  CTDSRaw raw;
  CSvPnts store{nullptr, nullptr, &raw};

  explicit Job(int count) {
    bench::OpenJobToFill(folder, raw, store);
    for (int n = 1; n <= count; ++n) bench::StoreJobPoint(store, raw, QString::number(n), n % 1000, n / 1000);
    bench::EndJobFill(raw, store);
  }
};

void Round(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Job>> jobs;
  auto& job = jobs[count];
  if (!job) job = std::make_unique<Job>(count);
  for (auto _ : state) {
    Pnt point;
    point.name = QStringLiteral("NEW");
    point.northing = 5000.5;
    point.easting = 1000.25;
    point.elevation = 101;
    if (job->store.StorePoint(&point, 0, 1, 1, 0, 0, 1, 0, 0, 1) != 1 || !job->raw.WriteStorePoint(point)) {
      state.SkipWithError("the point was not stored");
      break;
    }
    lx::CgPointQV* found = job->store.FindPoint(point.name);
    benchmark::DoNotOptimize(found);
    if (!job->raw.WriteDeletePoint(point.name) || job->store.DeletePoint(found, false) != 1) {
      state.SkipWithError("the point was not deleted");
      break;
    }
  }
}

void measured(benchmark::State& state) { Round(state, 100000); }
void yardstick(benchmark::State& state) { Round(state, 100); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
