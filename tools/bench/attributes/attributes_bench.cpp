// Storing a new point with its attributes (a pole's height and material) in a job of 100,000 points whose
// every point has a record in the pole table, beside the same in an empty job.

#include "data/point_store.h"
#include "linework/feature_attributes.h"
#include "platform/base/user_prompt.h"
#include "platform/xbase/dbf_table.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

class Silent : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

/// The entry grid as the user leaves it: a pole of steel, 7.5 high.
class PoleEntry : public IFeatureEntry {
 public:
  void RunEntryGrid(CFeatureDB& library, const QString&) override {
    structFEAT* pole = library.GetFeature(0);
    pole->attributes[0].numeric.value = 7.5;
    for (structMENU& entry : pole->attributes[1].menu) entry.selected = entry.text == "Steel" ? 1 : 0;
    library.SetChosenFeature(0);
  }
};

struct Job {
  QTemporaryDir folder;
  CSvPnts store{nullptr, nullptr, nullptr};
  Silent prompt;
  PoleEntry entry;
  CFeatureDB library{prompt, entry, folder.path(), "Job"};
  int next = 0;

  explicit Job(int count) {
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath("Job.dbf"));
    group->SetAutoFlush(0);
    store.SetGroup(std::move(group));
    QFile file(folder.filePath("poles.txt"));
    file.open(QIODevice::WriteOnly);
    file.write("$F1,\nPOLE,,1,,,,,\n2,Height,2,99.5,0,1.5,\n3,Material,2,2,Wood,0,,Steel,0,,\n");
    file.close();
    library.Load(file.fileName());
    // The pole table with a record of every point, written as the library writes one.
    xbase::DbfTable table;
    table.Create(folder.filePath("POLE.dbf"),
                 {{"NAME", xbase::FieldType::Character, 32, 0},
                  {"HEIGHT", xbase::FieldType::Numeric, 6, 2},
                  {"MATERIAL", xbase::FieldType::Character, 5, 0}},
                 "LDID/87");
    for (int n = 1; n <= count; ++n) {
      Pnt point;
      point.name = QString::number(n);
      point.northing = n % 1000;
      point.easting = n / 1000;
      point.elevation = 100;
      store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 0);
      const int record = table.RecordCount();
      table.StageRecord(record, true);
      table.WriteBytes(record, 0, point.name.toLatin1());
      table.WriteNumber(record, 1, 2.5);
      table.WriteBytes(record, 2, "Wood");
      table.CommitRecord();
    }
    table.Flush();
    table.Close();
    store.Group()->SetAutoFlush(1);
    // The library learns the table's names once, as at the first point of a day.
    library.ResetPointState();
    library.FindPointRecord("1");
  }

  bool StoreOne() {
    Pnt point;
    point.name = QStringLiteral("N%1").arg(++next);
    point.description = QStringLiteral("POLE");
    point.northing = 5000.5;
    point.easting = 1000.25;
    point.elevation = 101;
    library.ResetPointState();
    library.EditPointAttributes(false, point.name, point.description);
    if (store.StorePoint(&point, 0, 1, 1, 0, 0, 1, 0, 0, 1) != 1) return false;
    return library.StorePointAttributes(point.name);
  }
};

void Store(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Job>> jobs;
  auto& job = jobs[count];
  if (!job) job = std::make_unique<Job>(count);
  for (auto _ : state) {
    if (!job->StoreOne()) {
      state.SkipWithError("the point or its attributes were not stored");
      break;
    }
    state.PauseTiming();
    if (job->store.DeletePoint(job->store.FindPoint(QStringLiteral("N%1").arg(job->next)), false) != 1) {
      state.SkipWithError("the point was not deleted");
      break;
    }
    state.ResumeTiming();
  }
}

void measured(benchmark::State& state) { Store(state, 100000); }
void yardstick(benchmark::State& state) { Store(state, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
