// Opening a job: its point table loaded into the point group and its raw file read through, for a job of
// 100,000 points beside one of 10,000.

#include "data/raw_file.h"

#include "landxml/cgpoints_qv.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>

namespace {

/// Writes a job of `count` points once: a side shot and a stored point for each, as a total-station day
/// leaves them.
struct JobFiles {
  QTemporaryDir folder;
  explicit JobFiles(int count) {
    CTDSRaw raw;
    raw.SetPath(folder.filePath("Job.raw"));
    raw.SetFlush(0);
    raw.OpenRaw(1);
    // Written straight into the table, so that making the job holds no points in memory.
    lx::CCgPointDBQV table;
    table.DBCreate(folder.filePath("Job.dbf"));
    Pnt station;
    station.name = QStringLiteral("STN");
    for (int n = 1; n <= count; ++n) {
      lx::CgPointQV point;
      Pnt record;
      record.name = QString::number(n);
      record.northing = 5000 + n % 1000;
      record.easting = 1000 + n / 1000;
      record.elevation = 100 + (n % 7);
      record.description = QStringLiteral("CODE%1").arg(n % 20);
      point.Init(record);
      table.RecAdd(point, false);
      Shot shot;
      shot.horizontalAngle = n % 360;
      shot.zenith = 90;
      shot.slopeDistance = 25;
      shot.targetHeight = 1.5;
      raw.WriteSideShot(station, record, shot, 1.6);
    }
    table.DBFlush();
    raw.CloseRaw();
  }
};

void Open(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<JobFiles>> files;
  auto& job = files[count];
  if (!job) job = std::make_unique<JobFiles>(count);
  for (auto _ : state) {
    lx::CgPointsQV group;
    group.OpenTable(job->folder.filePath("Job.dbf"));
    group.LoadFromTable();
    CTDSRaw raw;
    raw.SetPath(job->folder.filePath("Job.raw"));
    raw.OpenRawForReading();
    QString record;
    int records = 0;
    while (raw.ReadLine(record) == RawRead::Record) ++records;
    if (group.getCount() != count || records < count) state.SkipWithError("the job did not open whole");
    benchmark::DoNotOptimize(records);
  }
}

void measured(benchmark::State& state) { Open(state, 100000); }
void yardstick(benchmark::State& state) { Open(state, 10000); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
