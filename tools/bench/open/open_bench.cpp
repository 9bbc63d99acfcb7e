// Opening a job: its point table loaded into the point group and its raw file read through, for a job of
// 100,000 points beside one of 10,000, and beside a bare read of every field of the same table with shapelib.

#include "data/raw_file.h"

#include "landxml/cgpoints_qv.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <vector>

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
      // A bench's own job: the disk does not fill.
      (void)raw.WriteSideShot(station, record, shot, 1.6);
    }
    table.DBFlush();
    raw.CloseRaw();
  }
};

const JobFiles& Job(int count) {
  static std::map<int, std::unique_ptr<JobFiles>> files;
  auto& job = files[count];
  if (!job) job = std::make_unique<JobFiles>(count);
  return *job;
}

void Open(benchmark::State& state, int count) {
  const JobFiles& job = Job(count);
  for (auto _ : state) {
    lx::CgPointsQV group;
    group.OpenTable(job.folder.filePath("Job.dbf"));
    group.LoadFromTable();
    CTDSRaw raw;
    raw.SetPath(job.folder.filePath("Job.raw"));
    raw.OpenRawForReading();
    QString record;
    int records = 0;
    while (raw.ReadLine(record) == RawRead::Record) ++records;
    if (group.getCount() != count || records < count) state.SkipWithError("the job did not open whole");
    benchmark::DoNotOptimize(records);
  }
}

/// Every field of every record of the table as its type reads: texts, and numbers as doubles.
void BareRead(benchmark::State& state, int count) {
  const JobFiles& job = Job(count);
  for (auto _ : state) {
    DBFHandle table = DBFOpen(job.folder.filePath("Job.dbf").toLocal8Bit().constData(), "rb");
    if (!table) {
      state.SkipWithError("the table did not open");
      break;
    }
    const int fields = DBFGetFieldCount(table), records = DBFGetRecordCount(table);
    std::vector<DBFFieldType> types;
    for (int f = 0; f < fields; ++f) types.push_back(DBFGetFieldInfo(table, f, nullptr, nullptr, nullptr));
    std::size_t characters = 0;
    double sum = 0;
    for (int r = 0; r < records; ++r)
      for (int f = 0; f < fields; ++f)
        if (types[std::size_t(f)] == FTString)
          characters += std::strlen(DBFReadStringAttribute(table, r, f));
        else
          sum += DBFReadDoubleAttribute(table, r, f);
    DBFClose(table);
    if (records != count) state.SkipWithError("the table is not whole");
    benchmark::DoNotOptimize(characters);
    benchmark::DoNotOptimize(sum);
  }
}

void measured(benchmark::State& state) { Open(state, 100000); }
void yardstick(benchmark::State& state) { Open(state, 10000); }
void bare_read(benchmark::State& state) { BareRead(state, 100000); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
BENCHMARK(bare_read)->Unit(benchmark::kMillisecond);
