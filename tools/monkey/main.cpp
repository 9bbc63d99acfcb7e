// monkey [--seed N] [--minutes M] [--pace MS] [--hang SECONDS] [--log FILE] [--home DIR] [--site]
//
// Runs the whole program on an empty program folder (a new one under the temporary folder, or DIR) with the
// simulated total station on port 1, and acts on it at random: taps the enabled controls of the top screen,
// types odd values into its fields (numbers out of range, empty, huge, non-Latin text), taps rows of its
// lists, turns its lists and tabs, taps, drags and turns the wheel anywhere, presses keys and resizes the
// window. Where the map shows, a bar or the map is chosen first and then one of its controls, so that the
// small bars get their share, and now and then it takes a way to staking or to the receiver's screens (the
// staking menu, the key that stakes the next point, a tap on a point to stake, the receiver's bar). Once a
// project is open, and again every few hundred steps, it draws the instrument to work with: the simulated
// total station on port 1, or a scripted receiver on port 3 as a rover or as a base, whose modem and internet
// link reach an NTRIP caster on the loopback address; the connect's progress window is not tapped. With
// --site the folder starts with a project that holds work: control and measured points, a stake list, and a
// design of points, a centre line and a surface (site.h). At the end it prints how often each screen and
// each bar of the main window was shown, and writes the same to the log, where each showing is noted.
//
// The seed is printed first: the same seed makes the same choices, so a run can be played again. A step
// waits until the program has finished its work, and a progress window is cancelled or left to run by a
// draw of its own, so that a slower machine makes the same choices; the instrument still answers in its
// own time, so a replay can part from the first run where a reply came a step earlier or later. When the
// program closes (Exit, or the project menu cancelled) it is started again on the same folder until the
// time is up.
//
// A hang, the event loop not answering for the hang time (30 s), prints the seed, the last actions and the
// stack of the screens' thread and ends with exit code 3. Under the sanitizers a report ends the run with
// the seed and the last action after it. At the end every project of the folder is opened again and its
// point count printed; a project that can't be opened ends with exit code 1. The folder is kept.
//
// The monkey taps Delete as readily as anything else, and the file browser reaches the whole machine: run it
// as a user who may write nothing but its own folder, e.g.
//   QT_QPA_PLATFORM=offscreen runuser -u nobody -- build-sanitize/bin/monkey --minutes 10

#include "app/application.h"
#include "app/document.h"
#include "instruments/port_map.h"
#include "monkey/monkey.h"
#include "monkey/site.h"
#include "platform/base/worker_thread.h"
#include "simulator/total_station.h"
#include "support/hemisphere_receiver.h"
#include "support/loopback_caster.h"
#include "ui/dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define QZ_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QZ_MONKEY_SANITIZED 1
#endif
#endif
#ifdef QZ_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

std::uint64_t g_seed = 0;

struct Arguments {
  Monkey::Options options;
  std::chrono::seconds hang{30};
  QString home;
  bool site = false;  ///< start from the project of site.h
};

std::optional<Arguments> ReadArguments(const QStringList& arguments) {
  Arguments read;
  read.options.seed = std::random_device()() * 0x100000000ull + std::random_device()();
  for (qsizetype at = 1; at < arguments.size(); ++at) {
    const QString& name = arguments[at];
    if (name == "--site") {
      read.site = true;
      continue;
    }
    if (at + 1 >= arguments.size()) return std::nullopt;
    const QString value = arguments[++at];
    bool ok = true;
    if (name == "--seed")
      read.options.seed = value.toULongLong(&ok);
    else if (name == "--minutes")
      read.options.length = std::chrono::seconds(static_cast<long long>(value.toDouble(&ok) * 60));
    else if (name == "--pace")
      read.options.pace = std::chrono::milliseconds(value.toInt(&ok));
    else if (name == "--hang")
      read.hang = std::chrono::seconds(value.toInt(&ok));
    else if (name == "--log")
      read.options.logFile = value;
    else if (name == "--home")
      read.home = value;
    else
      return std::nullopt;
    if (!ok) return std::nullopt;
  }
  return read;
}

/// The station over (1000, 1000), prisms on the four sides and a wall to the north-east for reflectorless shots.
simulator::Site MonkeySite() {
  simulator::Site site;
  site.station = {1000, 1000, 101.5};
  site.instrumentHeight = 1.5;
  site.prisms = {{"2", {1000, 1100, 101.5}, {}},
                 {"3", {1050, 1000, 100.2}, {}},
                 {"4", {990, 940, 99.8}, {}},
                 {"5", {900, 1010, 102.0}, {0.3, 0.1, 0}}};
  site.planes = {{1, 1, 0, 2150}};
  return site;
}

#ifdef QZ_MONKEY_SANITIZED
void SanitizerDeath() {
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "\nmonkey: seed %llu, last action:\n", static_cast<unsigned long long>(g_seed));
  (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
  const char* action = LastActionForReport();
  (void)!write(STDERR_FILENO, action, std::strlen(action));
  (void)!write(STDERR_FILENO, "\n", 1);
}
#endif

/// Prints the stack of the thread that receives it: the screens' thread, when the watch finds a hang.
void PrintStack(int) {
  void* frames[128];
  const int count = backtrace(frames, 128);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

/// Watches the event loop from its own thread and ends the run when it stops answering.
void WatchForHang(const WorkerThread::Control& control, const Monkey& monkey, std::chrono::seconds hang,
                  pthread_t screens) {
  while (control.SleepFor(std::chrono::milliseconds(500))) {
    const auto silent = Clock::Now() - monkey.LastAnswer();
    if (silent < hang) continue;
    std::fprintf(stderr,
                 "\nmonkey: HANG: the event loop has not answered for %lld s\nmonkey: seed %llu\n"
                 "monkey: the last actions:\n%s\nmonkey: the screens' thread:\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(silent).count()),
                 static_cast<unsigned long long>(g_seed), qPrintable(monkey.RecentActions()));
    std::fflush(stderr);
    pthread_kill(screens, SIGUSR2);
    control.SleepFor(std::chrono::seconds(2));
    _exit(3);
  }
}

/// The project folders under `home`: each folder that holds an ini file of its own name.
QStringList ProjectFolders(const QString& home) {
  QStringList folders;
  QDirIterator files(home, {"*.ini"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QFileInfo file(files.next());
    if (file.completeBaseName().compare(file.dir().dirName(), Qt::CaseInsensitive) == 0)
      folders.append(file.absolutePath());
  }
  folders.sort();
  return folders;
}

/// Opens each project of the folder again with no screen driven; a question it asks is noted and cancelled.
bool CheckProjects(const QString& home) {
  bool allOpen = true;
  CKWDialog::SetOpenObserver([](CKWDialog* dialog) {
    std::printf("monkey:   it asks: %s\n", qPrintable(dialog->GetTitle()));
    QTimer::singleShot(0, dialog, [dialog] { dialog->EndDialog(IdCancel); });
  });
  const QStringList folders = ProjectFolders(home);
  if (folders.isEmpty()) std::printf("monkey: no project was made\n");
  for (const QString& folder : folders) {
    CQuenterlodeApp checker;
    const bool open = checker.GetDocument().OnOpenDocument(folder);
    std::printf("monkey: project %s %s", qPrintable(folder), open ? "opens" : "DOES NOT OPEN");
    if (open) std::printf(" with %d points", checker.GetPointStore().GetCount());
    std::printf("\n");
    allOpen = allOpen && open;
    if (open) checker.GetDocument().OnCloseDocument();
  }
  CKWDialog::SetOpenObserver({});
  return allOpen;
}

}  // namespace

#ifdef QZ_MONKEY_SANITIZED
/// The font library keeps its caches to the end of the process; what it holds then is no leak of the program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
  // Line by line, so that what was printed survives a sanitizer's end of the process.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenterlode"));
  const std::optional<Arguments> arguments = ReadArguments(QApplication::arguments());
  if (!arguments) {
    std::fprintf(stderr,
                 "usage: monkey [--seed N] [--minutes M] [--pace MS] [--hang SECONDS] [--log FILE] "
                 "[--home DIR] [--site]\n");
    return 2;
  }
  g_seed = arguments->options.seed;
  std::printf("monkey: seed %llu\n", static_cast<unsigned long long>(g_seed));
  std::fflush(stdout);
#ifdef QZ_MONKEY_SANITIZED
  __sanitizer_set_death_callback(SanitizerDeath);
#endif
  std::signal(SIGUSR2, PrintStack);

  QTemporaryDir made(QDir::temp().filePath(QStringLiteral("monkey-XXXXXX")));
  made.setAutoRemove(false);
  const QString home = arguments->home.isEmpty() ? made.path() : arguments->home;
  if (!arguments->home.isEmpty()) made.remove();
  if (!QDir().mkpath(home)) {
    std::fprintf(stderr, "monkey: the folder %s could not be made\n", qPrintable(home));
    return 2;
  }
  std::printf("monkey: program folder %s\n", qPrintable(home));
  if (arguments->site) {
    if (!ProjectFolders(home).isEmpty()) {
      std::fprintf(stderr, "monkey: --site needs a program folder with no project in it\n");
      return 2;
    }
    if (!MakeSiteWithWork(home)) return 2;
    std::printf("monkey: it starts from the project Site\n");
  }
  qputenv("QUENTERLODE_HOME", home.toUtf8());

  simulator::TotalStation station(MonkeySite());
  if (!station.OpenTerminal()) {
    std::fprintf(stderr, "monkey: the simulated instrument could not open its terminal\n");
    return 2;
  }
  PortMap::Shared().Set(1, station.TerminalPath());
  // The receiver streams its epochs while its outputs are on; it logs to its card, and its radio and its
  // modem bring corrections, the modem from the caster.
  hemisphere_peer::Receiver receiver;
  receiver.state.app1 = "RTKSBAS";
  if (!receiver.Open()) {
    std::fprintf(stderr, "monkey: the scripted receiver could not open its terminal\n");
    return 2;
  }
  receiver.StartStreaming(true);
  PortMap::Shared().Set(3, receiver.Path());
  LoopbackCaster caster([](const QByteArray& request, int) {
    if (request.startsWith("GET / "))
      return LoopbackCaster::Answer{
          {LoopbackCaster::SourceTable({"STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;s;none;B;N;9600;"})},
          false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n\r\n", "\xD3\x01\x13RTCM3\n"}, true};
  });

  Monkey::Options options = arguments->options;
  options.casterPort = caster.Port();
  Monkey monkey(options);
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &monkey, "OpenUrl");
  WorkerThread watch;
  const pthread_t screens = pthread_self();
  watch.Start([&monkey, hang = arguments->hang, screens](const WorkerThread::Control& control) {
    WatchForHang(control, monkey, hang, screens);
  });

  int starts = 0;
  bool started = true;
  const auto begun = Clock::Now();
  while (!monkey.TimeIsUp()) {
    CQuenterlodeApp app;
    ++starts;
    if (!app.InitInstance()) {
      std::printf("monkey: the program did not start (start %d)\n", starts);
      app.ExitInstance();
      started = false;
      break;
    }
    monkey.Start();
    QApplication::exec();
    app.ExitInstance();
  }
  monkey.Stop();
  watch.Stop();
  station.Stop();
  PortMap::Shared().Set(1, {});
  PortMap::Shared().Set(3, {});
  const auto minutes = std::chrono::duration_cast<std::chrono::seconds>(Clock::Now() - begun).count() / 60.0;
  using Instrument = Monkey::Instrument;
  std::printf(
      "monkey: %lld actions in %.1f minutes, %d starts of the program, connects made: %d of %d of the simulated "
      "total station, %d of %d of the receiver as a rover, %d of %d as a base; no crash and no hang\n",
      monkey.Actions(), minutes, starts, monkey.Connections(Instrument::TotalStation),
      monkey.ConnectTries(Instrument::TotalStation), monkey.Connections(Instrument::Rover),
      monkey.ConnectTries(Instrument::Rover), monkey.Connections(Instrument::Base),
      monkey.ConnectTries(Instrument::Base));
  std::printf("monkey: the screens shown, and how often:\n");
  monkey.Log(QStringLiteral("the screens shown, and how often:"));
  for (const QString& line : monkey.ScreensReached()) {
    std::printf("monkey: %s\n", qPrintable(line));
    monkey.Log(line);
  }
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  const bool projectsOpen = CheckProjects(home);
  std::printf("monkey: seed %llu done\n", static_cast<unsigned long long>(g_seed));
  return started && projectsOpen ? 0 : 1;
}
