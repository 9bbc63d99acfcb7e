// One measured shot on its road: the instrument's reply parsed by the driver, the reading reduced with the
// setup and stored at once as a point with its raw records, in a job of 100,000 points beside the same
// road in a job that holds only the setup's two points.

#include "bench_job.h"
#include "instruments/t2.h"
#include "landxml/cgpoints_qv.h"
#include "measure/survey_controller.h"
#include "platform/survey/survey_state.h"
#include "support/quiet_shot_store_host.h"
#include "units/survey_utility.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>

namespace {

/// A job of `count` points besides the setup's points "1" and "2", with its table and raw file.
struct Job {
  QTemporaryDir folder;
  CTDSRaw raw;
  CSvPnts store{nullptr, nullptr, &raw};
  TscStat state;
  CSurveyUtility utility{&state};
  QuietShotStoreHost host;  // no description, no figure
  CSurveyController controller;
  T2 driver;

  explicit Job(int count) {
    utility.SetDistanceUnit(units::kMetre, false);
    bench::OpenJobToFill(folder, raw, store);
    bench::StoreJobPoint(store, raw, QStringLiteral("1"), 1000, 1000);
    bench::StoreJobPoint(store, raw, QStringLiteral("2"), 1100, 1000);
    for (int n = 3; n <= count + 2; ++n) bench::StoreJobPoint(store, raw, QString::number(n), n % 1000, n / 1000);
    bench::EndJobFill(raw, store);
    utility.SetPointLookup(&store.Lookup());

    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetStoreHost(&host, nullptr);
    bench::SetUpOnPointOne(controller.currentSetup);
    driver.SelectModel(0x10001, 1);
    driver.SetSurveyState(&controller.SurveyState());
    driver.SetSurveyUtility(&utility);
  }
};

void Road(benchmark::State& state, int count) {
  static std::map<int, std::unique_ptr<Job>> jobs;
  auto& job = jobs[count];
  if (!job) job = std::make_unique<Job>(count);
  const QByteArray reply("%R1P,0,2108:0,1.5707963268,1.5707963268,50.0000");
  for (auto _ : state) {
    job->controller.nextPointName = QStringLiteral("SHOT");
    job->driver.SetAwaited("%R1Q,2108,2108:30000,1\r\n");
    if (job->driver.DispatchReply(reply, int(reply.size()), 0) != 1) {
      state.SkipWithError("the reply was not taken");
      break;
    }
    const structT2Reading& reading = job->driver.reading;
    Shot shot{reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, 1.5};
    if (job->controller.StoreShotDirect(&shot) != 1) {
      state.SkipWithError("the shot was not stored");
      break;
    }
    state.PauseTiming();
    if (job->store.DeletePoint(job->store.FindPoint(QStringLiteral("SHOT")), false) != 1) {
      state.SkipWithError("the shot's point was not deleted");
      break;
    }
    state.ResumeTiming();
  }
}

void measured(benchmark::State& state) { Road(state, 100000); }
void yardstick(benchmark::State& state) { Road(state, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
