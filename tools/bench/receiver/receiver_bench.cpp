// Reading an hour of a receiver's output at 20 Hz through the frame assembler and the driver of its own
// protocol, for each receiver family with a driver of its own, beside gpsdecode reading the same hour as NMEA
// (GGA, GST, GSA and GSV with ZDA for each epoch) once for each of them.
// The Altus receiver's hour is its position stream: four binary blocks for each epoch. The older Hemisphere
// receiver's hour is its NMEA output with the GST sentence that hands each position over; the newer one's is
// binary message 1 with the GGA, GST, two GSA and RTK status sentences of each epoch. The CHC receiver's
// hours are the engine output it forwards in its frames: the packet engine's position records in two pages,
// and the text engine's best position and DOP logs with the GSA and GSV sentences. The GeoMax receivers' hours
// are a binary best-position log with the covariance line, and GGA, GST and ZDA for the model that reports
// NMEA positions, each with the pair of GSA sentences and VTG that every epoch brings.
// The Javad receiver's hour is its periodic text messages: navigation position, baseline, covariance and
// data link for each epoch.

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "gnss/drivers/chc_driver.h"
#include "gnss/drivers/geomax_driver.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "gnss/drivers/javad_driver.h"
#include "instruments/frame_assembler.h"
#include "simulator/nmea_receiver.h"
#include "support/altus_blocks.h"
#include "support/chc_frames.h"
#include "support/geomax_logs.h"
#include "support/hemisphere_receiver.h"
#include "support/javad_receiver.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kEpochs = 3600 * 20;

/// One receiver family: its hour of output, how its port cuts it, and its driver.
struct Family {
  QByteArray stream;
  FrameMode framing;
  QByteArray terminators;
  std::function<std::unique_ptr<G2Base>()> driver;
};

/// The frames of one CHC epoch, built again a millisecond and a hair further along while a "$$" stands
/// inside a frame's data, where the port would cut it (the receiver's own output then loses that frame).
template <typename Build>
QByteArray ChcEpoch(Build build) {
  for (int step = 0;; ++step) {
    QByteArray frames;
    for (const QByteArray& packet : build(step)) frames += chc_peer::EngineFrames(packet);
    if (frames.count("$$") == frames.count("$$RG")) return frames;
  }
}

QByteArray ChcPacketEngineHour() {
  QByteArray hour;
  hour.reserve(qsizetype(kEpochs) * 300);
  chc_peer::RecordEpoch e;
  for (int epoch = 0; epoch < kEpochs; ++epoch)
    hour += ChcEpoch([&](int step) {
      e.towMs = 345600000u + std::uint32_t(epoch) * 50u + std::uint32_t(step);
      e.latitude = 34.05 + epoch * 1e-8 + step * 1e-9;
      return chc_peer::RecordPackets(chc_peer::EpochRecords(e), 200);
    });
  return hour;
}

QByteArray ChcTextEngineHour() {
  QByteArray hour;
  hour.reserve(qsizetype(kEpochs) * 330);
  chc_peer::LogEpoch e;
  const QByteArray dop = chc_peer::Dop(1.8, 0.9, {5, 12, 40});
  const QByteArray nmea = chc_peer::EngineFrames(chc_peer::Nmea("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5")) +
                          chc_peer::EngineFrames(chc_peer::Nmea("GPGSV,1,1,02,05,40,083,46,12,20,120,41")) +
                          chc_peer::EngineFrames(chc_peer::Nmea("GLGSV,1,1,01,67,55,200,44"));
  for (int epoch = 0; epoch < kEpochs; ++epoch) {
    hour += ChcEpoch([&](int step) {
      e.ms = 345600000u + std::uint32_t(epoch) * 50u + std::uint32_t(step);
      e.latitude = 34.05 + epoch * 1e-8 + step * 1e-9;
      return std::vector<QByteArray>{chc_peer::BestPosition(e), dop};
    });
    hour += nmea;
  }
  return hour;
}

struct Hour {
  QTemporaryDir folder;
  QString nmea = folder.filePath("receiver.nmea");
  std::vector<Family> families;
  Hour() {
    simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.06, -117.19, 360, 0}}, 1.0,
                                     QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
    receiver.SetCorrectionsAssumed(true);
    QFile file(nmea);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    for (int epoch = 0; epoch < kEpochs; ++epoch) file.write(receiver.NextEpoch(0.05));
    altus_peer::Epoch e;
    QByteArray altus;
    altus.reserve(qsizetype(kEpochs) * 272);
    for (int epoch = 0; epoch < kEpochs; ++epoch) {
      e.towMs = 345600000u + std::uint32_t(epoch) * 50u;
      e.latitude = 34.05 + epoch * 1e-8;
      altus += altus_peer::EpochBlocks(e);
    }
    families.push_back({altus, FrameMode::PromptLines, "\r", [] { return std::make_unique<G2Altus>(); }});
    const QByteArray hemisphereEpoch = hemisphere_peer::FirstGenerationEpoch(4);
    families.push_back({hemisphereEpoch.repeated(kEpochs), FrameMode::PrintableLines, "\r",
                        [] { return std::make_unique<G2Hemisphere>(); }});
    QByteArray secondGeneration;
    secondGeneration.reserve(qsizetype(kEpochs) * 420);
    for (int epoch = 0; epoch < kEpochs; ++epoch)
      secondGeneration += hemisphere_peer::SecondGenerationEpoch(4, 345600.0 + epoch * 0.05);
    families.push_back(
        {secondGeneration, FrameMode::BinLines, "\r\n", [] { return std::make_unique<G2Hemisphere2>(); }});
    families.push_back({ChcPacketEngineHour(), FrameMode::DollarBlocks, "", [] { return std::make_unique<G2CHC>(); }});
    families.push_back({ChcTextEngineHour(), FrameMode::DollarBlocks, "", [] { return std::make_unique<G2CHC>(); }});
    const QByteArray geomaxTail = geomax_peer::Checked("$GNGSA,A,3,05,12,15,20,24,,,,,,,,1.6,0.8,1.4") +
                                  geomax_peer::Checked("$GNGSA,A,3,70,71,,,,,,,,,,,1.6,0.8,1.4") +
                                  geomax_peer::Checked("$GPVTG,0.0,T,,M,0.0,N,0.0,K,A");
    const QByteArray geomaxEpoch =
        geomax_peer::BestPositionLog({}) + "@GEVCV,0.0001,0,0,0,0.0001,0,0,0,0.0004\r\n" + geomaxTail;
    families.push_back(
        {geomaxEpoch.repeated(kEpochs), FrameMode::StrictBinary, "\r\n", [] { return std::make_unique<G2Geomax>(); }});
    const QByteArray nmeaEpoch =
        geomax_peer::Checked("$GPGGA,170000.00,3403.000000,N,11712.000000,W,4,12,0.8,350.000,M,0.0,M,1,0042") +
        geomax_peer::Checked("$GPGST,170000.00,0.010,0.020,0.015,30.0,0.010,0.012,0.020") +
        geomax_peer::Checked("$GPZDA,170000.00,15,06,2026,00,00") + geomaxTail;
    families.push_back({nmeaEpoch.repeated(kEpochs), FrameMode::StrictBinary, "\r\n", [] {
                          static CGPSConfig config;
                          config.m_Profile.GNSSModel = G2Geomax::kNmeaModel;
                          return std::make_unique<G2Geomax>(&config);
                        }});
    QByteArray javad;
    javad.reserve(qsizetype(kEpochs) * 330);
    for (int epoch = 0; epoch < kEpochs; ++epoch) javad += javad_peer::Receiver::Epoch(epoch, true);
    families.push_back({javad, FrameMode::PrintableLines, "\r\n", [] { return std::make_unique<G2Javad>(); }});
  }
};

const Hour& TheHour() {
  static const Hour hour;
  return hour;
}

void measured(benchmark::State& state) {
  for (auto _ : state) {
    for (const Family& family : TheHour().families) {
      const std::unique_ptr<G2Base> driver = family.driver();
      long positions = 0;
      QObject::connect(driver.get(), &G2Base::PositionUpdated, [&] { ++positions; });
      FrameAssembler assembler;
      assembler.SetMode(static_cast<int>(family.framing));
      assembler.SetTerminators(family.terminators);
      for (const char c : family.stream) {
        if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
        const QByteArray frame = assembler.Frame();
        assembler.Discard();
        int verdict = 2;
        driver->ParseData(frame.constData(), int(frame.size()), &verdict);
      }
      if (positions != kEpochs) state.SkipWithError("not every epoch was published");
      benchmark::DoNotOptimize(positions);
    }
  }
}

void yardstick(benchmark::State& state) {
  const std::string command = "gpsdecode < '" + TheHour().nmea.toStdString() + "' > /dev/null";
  for (auto _ : state)
    for (std::size_t k = 0; k < TheHour().families.size(); ++k)
      if (std::system(command.c_str()) != 0) {
        state.SkipWithError("gpsdecode is not installed");
        return;
      }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
