// One measured shot in the running program, from the instrument's reply to the painted map: the reply parsed
// by the program's driver, the point stored with its raw records and its marker, and the map window painted
// with its labels. The window shows 100 m by 62.5 m of the work round the instrument. The job of 100,000
// points spreads them over 2 km by 1.25 km, as a site's points lie, so that the window shows about 250 of them:
// more than the labels' level of detail lets through at the map's scale, so that the map labels none of them
// (the counter "labelled" tells); the yardstick is the same shot in a job that holds only the setup's two
// points, the one in the window labelled.

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "bench_job.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "landxml/cgpoints_qv.h"
#include "map/point_labels.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "measure/survey_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr double kNorth = 10000000, kEast = 500000;

QApplication& Widgets() {
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_shot_map";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the program's windows go first.
  static QApplication* application = new QApplication(argc, argv);
  (void)offscreen;
  return *application;
}

/// Settings that start the program without its tips, which would wait for a tap.
bool WithoutStartTips(const QTemporaryDir& home) {
  QFile settings(home.filePath("kelvorn.ini"));
  return settings.open(QIODevice::WriteOnly) && settings.write("[SETTINGS]\nStartTips=-1\n") > 0;
}

/// Writes the files under `folder` through to the disk. A job of 100,000 points was on the disk long before its
/// next shot; the one the bench has just written would otherwise still be on its way there while the shots
/// are timed, and each shot's own flush would wait for it.
void WriteThrough(const QString& folder) {
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const int file = ::open(QFile::encodeName(files.next()).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) continue;
    (void)::fsync(file);
    ::close(file);
  }
}

/// The program on a project of `count` points besides the setup's points "1" and "2", set up on "1" with the
/// program's map at 1024 x 640 over the work round it.
struct Program {
  QApplication& application = Widgets();  // Before the program.
  QTemporaryDir home;
  bool set = qputenv("QUENTERLODE_HOME", home.path().toUtf8()) && WithoutStartTips(home);
  CQuenterlodeApp app;
  QLMMapWidget* map = nullptr;
  bool ready = false;
  int inView = 0;    ///< The job's points in the window.
  int labelled = 0;  ///< Those of them that the map labels.

  explicit Program(int count) {
    if (!app.InitInstance()) return;
    // The bench opens its project itself: the start-up's screens, which wait for taps, are taken off the queue.
    QCoreApplication::removePostedEvents(&app);
    if (!app.GetDocument().CreateProject(home.filePath("Site"))) return;
    app.SetInstrumentKind(kKindTotalStation);
    CSvPnts& store = app.GetPointStore();
    CTDSRaw& raw = app.RawFile();
    store.Group()->SetAutoFlush(0);
    raw.SetFlush(0);
    const auto add = [&](const QString& name, double n, double e) { bench::StoreJobPoint(store, raw, name, n, e); };
    const double n1 = kNorth + 625, e1 = kEast + 1000;
    add(QStringLiteral("1"), n1, e1);
    add(QStringLiteral("2"), n1 + 100, e1);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> north(kNorth, kNorth + 1250), east(kEast, kEast + 2000);
    for (int n = 3; n <= count + 2; ++n) add(QString::number(n), north(random), east(random));
    raw.SetFlush(1);
    store.Group()->SetAutoFlush(1);
    WriteThrough(home.path());

    CSurveyController& controller = *app.GetSurveyController();
    bench::SetUpOnPointOne(controller.currentSetup);
    app.GetT2()->SelectModel(0x10001, 1);

    CMainFrame& frame = *app.GetFrame();
    frame.resize(1024, 640);
    frame.Host().SetMapEnabled(true);
    map = frame.findChild<QLMMapWidget*>("map");
    QLMView& view = frame.MapView();
    const auto origin = view.Model().Origin();
    // The shot lands 50 m east of the instrument, in the middle of the window.
    view.FitCameraToBox(e1 - 25 - origin[0], e1 + 75 - origin[0], n1 - 31.25 - origin[1], n1 + 31.25 - origin[1], 0, 0,
                        0);
    const QLMLabelWindow window(view);
    store.Group()->VisitInPlan(window.minNorthing, window.minEasting, window.maxNorthing, window.maxEasting,
                               [this](const lx::CgPointQV&) { return ++inView > 0; });
    QLMLabelSettings labels;
    labels.levelOfDetail = app.Settings().labelLod;
    const QLMPointLabels drawer({}, {}, view.Model().Settings().scaleY);
    labelled = drawer.Crowds(view, labels, 1, 1, inView) ? 0 : inView;
    ready = map != nullptr;
    if (ready) (void)map->Grab();
  }
  ~Program() {
    app.CloseApplication();
    app.ExitInstance();
    qunsetenv("QUENTERLODE_HOME");
  }
};

/// The program of the job size being timed, made on first use; it closes before the benchmark's end.
std::map<int, std::unique_ptr<Program>>& Programs() {
  static std::map<int, std::unique_ptr<Program>> programs;
  return programs;
}

/// One shot of the point `name`, from the instrument's reply to the painted map; the reason where it failed.
const char* Shoot(Program& program, const QString& name) {
  CSurveyController& controller = *program.app.GetSurveyController();
  T2& driver = *program.app.GetT2();
  static const QByteArray reply("%R1P,0,2108:0,1.5707963268,1.5707963268,50.0000");
  controller.nextPointName = name;
  driver.SetAwaited("%R1Q,2108,2108:30000,1\r\n");
  if (driver.DispatchReply(reply, int(reply.size()), 0) != 1) return "the reply was not taken";
  const structT2Reading& reading = driver.reading;
  Shot shot{reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, 1.5};
  if (controller.StoreShotDirect(&shot) != 1) return "the shot was not stored";
  const QImage painted = program.map->Grab();
  benchmark::DoNotOptimize(painted.constBits());
  return nullptr;
}

/// Takes the shot's point away again, so that every shot meets a job of the same size.
const char* TakeBack(Program& program, const QString& name) {
  CSvPnts& store = program.app.GetPointStore();
  if (store.DeletePoint(store.FindPoint(name), false) != 1) return "the shot's point was not deleted";
  // A deletion draws the still part of the map anew, which a shot that only adds a point does not.
  (void)program.map->Grab();
  return nullptr;
}

/// Untimed shots before the first timed one, in each job alike. A crew's program has been running for hours
/// when a shot is taken: its pictures, fonts and the heap have long been in use. The time a shot takes was
/// found to be the same over a hundred shots as over ten thousand, so these few only make sure that neither
/// job's first shots count.
constexpr int kWarmUpShots = 20;

void Road(benchmark::State& state, int count) {
  // One program at a time: the program is the application of its process, and a second one beside it
  // would share what there is only one of.
  std::erase_if(Programs(), [count](const auto& entry) { return entry.first != count; });
  auto& program = Programs()[count];
  const QString name = QString::number(count + 1000);
  if (!program) {
    program = std::make_unique<Program>(count);
    for (int shot = 0; program->ready && shot < kWarmUpShots; ++shot) {
      const char* failed = Shoot(*program, name);
      if (!failed) failed = TakeBack(*program, name);
      if (failed) {
        state.SkipWithError(failed);
        return;
      }
    }
  }
  if (!program->ready) {
    state.SkipWithError("the program did not open its project");
    return;
  }
  for (auto _ : state) {
    if (const char* failed = Shoot(*program, name)) {
      state.SkipWithError(failed);
      break;
    }
    state.PauseTiming();
    if (const char* failed = TakeBack(*program, name)) {
      state.SkipWithError(failed);
      break;
    }
    state.ResumeTiming();
  }
  state.counters["points_in_view"] = program->inView;
  state.counters["labelled"] = program->labelled;
}

void measured(benchmark::State& state) { Road(state, 100000); }
void yardstick(benchmark::State& state) { Road(state, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);

// The programs close while the windowing system is still there, before the statics of its plugin go.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Programs().clear();
  benchmark::Shutdown();
  return 0;
}
