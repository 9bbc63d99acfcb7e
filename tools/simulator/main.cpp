// simulator SITE-FILE [--tcp PORT]
// Plays a motorised total station on the site that SITE-FILE describes (see site.h). It prints the
// pseudo-terminal to open, or the loopback port with --tcp, and answers until it is interrupted.
// simulator --demo-nmea FILE
// Writes the demonstration receiver's recorded stream.
#include "simulator/nmea_receiver.h"
#include "simulator/total_station.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout), err(stderr);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.size() == 2 && arguments[0] == "--demo-nmea") {
    QFile demo(arguments[1]);
    const QByteArray stream = simulator::DemonstrationStream();
    if (!demo.open(QIODevice::WriteOnly | QIODevice::Truncate) || demo.write(stream) != stream.size()) {
      err << "The stream could not be written to " << arguments[1] << ".\n";
      return 1;
    }
    return 0;
  }
  int tcp = -1;
  if (const qsizetype at = arguments.indexOf("--tcp"); at >= 0 && at + 1 < arguments.size()) {
    tcp = arguments[at + 1].toInt();
    arguments.remove(at, 2);
  }
  if (arguments.size() != 1) {
    err << "usage: simulator SITE-FILE [--tcp PORT]\n";
    return 2;
  }
  QFile file(arguments[0]);
  if (!file.open(QIODevice::ReadOnly)) {
    err << "The site file " << arguments[0] << " could not be read.\n";
    return 1;
  }
  QString error;
  const auto site = simulator::ReadSite(QString::fromUtf8(file.readAll()), error);
  if (!site) {
    err << arguments[0] << ": " << error << '\n';
    return 1;
  }
  simulator::TotalStation station(*site);
  if (tcp >= 0 ? !station.ListenLoopback(tcp) : !station.OpenTerminal()) {
    err << "The simulator could not open its link.\n";
    return 1;
  }
  if (tcp >= 0)
    out << "127.0.0.1:" << station.LoopbackPort() << Qt::endl;
  else
    out << station.TerminalPath() << Qt::endl;
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) Clock::SleepFor(std::chrono::milliseconds(200));
  station.Stop();
  return 0;
}
