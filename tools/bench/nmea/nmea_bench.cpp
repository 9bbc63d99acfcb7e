// Reading a receiver log of an hour at 5 Hz (ZDA, GGA, GST, GSA and GSV for each epoch) through the frame
// assembler and the NMEA receiver driver, beside gpsdecode reading the same file.

#include "nmea_stream.h"
#include "simulator/nmea_receiver.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct Log {
  QTemporaryDir folder;
  QString path = folder.filePath("receiver.nmea");
  Log() {
    simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.06, -117.19, 360, 0}}, 1.0,
                                     QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
    receiver.SetCorrectionsAssumed(true);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    for (int epoch = 0; epoch < 3600 * 5; ++epoch) file.write(receiver.NextEpoch(0.2));
  }
};

const Log& TheLog() {
  static const Log log;
  return log;
}

void measured(benchmark::State& state) {
  const Log& log = TheLog();
  for (auto _ : state) {
    QFile file(log.path);
    if (!file.open(QIODevice::ReadOnly)) {
      state.SkipWithError("the log cannot be read");
      break;
    }
    G2NMEA driver;
    long positions = 0;
    QObject::connect(&driver, &G2Base::PositionUpdated, [&] { ++positions; });
    ReadNmeaStream(file, driver);
    benchmark::DoNotOptimize(positions);
  }
}

void yardstick(benchmark::State& state) {
  const std::string command = "gpsdecode < '" + TheLog().path.toStdString() + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("gpsdecode is not installed");
      break;
    }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
