// What the traverse screens do with a traverse of 50 legs: opening the definition reads the raw file again and
// proposes the closing points, the closure summarises, and the position adjustment writes its adjusted
// points, reads the file again so that the stations move, and summarises once more. In a job of 100,000
// stored points beside the same traverse in a job of 1,000.

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "landxml/cgpoints_qv.h"
#include "measure/survey_controller.h"
#include "measure/traverse.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/point_record.h"
#include "support/traverse_host.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr int kLegs = 50;

/// The measurement controller's traverse follows the traverse shots, as in the program; the instrument stands
/// 1.5 m over every station.
class BenchTraverseHost : public TraverseHost {
 public:
  using TraverseHost::TraverseHost;
  [[nodiscard]] double GetInstrumentHeight() const override { return 1.5; }
};

Shot Sight(const Pnt& from, const Pnt& to) {
  const double hd = dist(from, to);
  const double dz = to.elevation - from.elevation;
  return Shot{azm(from, to), 90.0 - std::atan2(dz, hd) * 180.0 / M_PI, std::hypot(hd, dz), 1.5};
}

/// A job of `count` stored points in a grid away from the traverse, whose raw file holds a traverse of 50 legs
/// that ends 3 cm from a known point.
struct Job {
  /// Each run starts from the raw file as the crew left it: before the report and the adjusted points.
  void RestoreRaw() {
    raw.CloseRaw();
    QFile::remove(folder.filePath("Job.raw"));
    QFile::copy(folder.filePath("Traverse.raw"), folder.filePath("Job.raw"));
    raw.OpenRaw(1);
  }

  QTemporaryDir folder;
  CTDSRaw raw;
  CSvPnts store{nullptr, nullptr, &raw};
  TscStat state;
  CSurveyUtility utility{&state};
  CSurveyController controller;
  BenchTraverseHost host{controller};

  explicit Job(int count) {
    utility.SetDistanceUnit(units::kMetre, false);
    controller.SetSurveyState(&state);
    controller.SetServices(&store, &raw, &utility, nullptr);
    raw.OpenProjectRaw(folder.filePath("Job.raw"));
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath("Job.dbf"));
    group->SetAutoFlush(0);
    store.SetGroup(std::move(group));
    for (int n = 1; n <= count; ++n) {
      Pnt point = Record(QString::number(100000 + n), 10000 + n % 1000, 10000 + n / 1000, 100);
      store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    }
    host.ServeRawProcessing(raw, store, utility, state);

    Pnt back = Record("BS", 1100, 1000, 50);
    Pnt at = Record("S", 1000, 1000, 50);
    for (Pnt* p : {&back, &at}) {
      Pnt copy = *p;
      store.StorePoint(&copy, 1, 0, 1, 0, 0, 1, 0, 0, 0);
      // A bench's own job: the disk does not fill.
      (void)raw.WriteStorePoint(*p);
    }
    for (int leg = 1; leg <= kLegs; ++leg) {
      // A zigzag eastwards, each station a little off where it should be.
      const Pnt next = Record(QStringLiteral("T%1").arg(leg), 1000 + (leg % 2) * 40.0 + leg * 0.0006,
                              1000 + leg * 60.0 + leg * 0.0004, 50 + leg * 0.1);
      // A bench's own job: the disk does not fill.
      (void)raw.WriteSetupRecords(at, &back, azm(at, back), Sight(at, back), 1.5);
      Pnt stored = next;
      store.StorePoint(&stored, 1, 0, 1, 0, 0, 1, 0, 0, 0);
      (void)raw.WriteTraverseShot(at, next, Sight(at, next), 1.5, true);
      back = at;
      at = next;
    }
    store.Group()->SetAutoFlush(1);
    raw.CloseRaw();
    QFile::copy(folder.filePath("Job.raw"), folder.filePath("Traverse.raw"));
    Pnt known = Record("K", 1000 + (kLegs - 1) % 2 * 40.0, 1000 + (kLegs - 1) * 60.0, 50 + (kLegs - 1) * 0.1);
    store.StorePoint(&known, 1, 0, 1, 0, 0, 1, 0, 0, 0);
  }
};

void OpenAndAdjust(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Job>> jobs;
  auto& job = jobs[count];
  if (!job) job = std::make_unique<Job>(count);
  const double limit = kClosingProposalMetres;
  for (auto _ : state) {
    state.PauseTiming();
    job->RestoreRaw();
    state.ResumeTiming();
    CSurveyController& controller = job->controller;
    TraverseState& traverse = job->state.traverse;
    job->raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore));
    if (controller.traverse.legs.size() < kLegs) {
      state.SkipWithError("the traverse was not rebuilt");
      break;
    }
    traverse.closingPoint = FindNearestPoint(*job->store.Group(), traverse.lastStation, limit);
    traverse.closingReference = FindNearestPoint(*job->store.Group(), traverse.lastForesight, limit);
    traverse.closureType = kClosureOnPoint;
    TraverseClosure closure = SummarizeTraverse(controller.traverse.legs, traverse);
    const QStringList report = ClosureReport(FormatClosure(closure, job->utility), traverse, job->utility);
    for (const QString& note : report) job->raw.WriteNote(note);
    for (const Pnt& point : AdjustHorizontal(controller.traverse.legs, closure, traverse))
      // A bench's own job: the disk does not fill.
      (void)job->raw.WriteAdjustedPoint(point);
    const Pnt closingPoint = traverse.closingPoint;
    job->raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute));
    traverse.closingPoint = closingPoint;
    closure = SummarizeTraverse(controller.traverse.legs, traverse);
    benchmark::DoNotOptimize(closure);
  }
}

void measured(benchmark::State& state) { OpenAndAdjust(state, 100000); }
void yardstick(benchmark::State& state) { OpenAndAdjust(state, 1000); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
