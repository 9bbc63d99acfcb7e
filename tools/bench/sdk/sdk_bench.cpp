// Decoding an hour of 20 Hz extended position notifications as the receive thread gets them (chunks of at
// most 2000 bytes) through the receiver SDK's messager to the callbacks, beside one bare CRC-16/X-25 pass
// over the same bytes.

#include "gnss/sdk/requests.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kEpochs = 3600 * 20;
constexpr std::size_t kChunk = 2000;

/// The stream: one notification frame for each epoch, walking north.
const std::string& Stream() {
  static const std::string stream = [] {
    std::string bytes;
    for (int k = 0; k < kEpochs; ++k) {
      auto* arguments = new BListC;
      arguments->AddInt(2400);
      arguments->AddDouble(345600.0 + k * 0.05);
      arguments->AddInt(3);
      arguments->AddDouble((34.05 + k * 1e-8) * M_PI / 180);
      arguments->AddDouble(-117.2 * M_PI / 180);
      arguments->AddDouble(350.25);
      arguments->AddDouble(0.008);
      arguments->AddDouble(0.009);
      arguments->AddDouble(0.015);
      ZAR60UZI::MPI::MPIMessage message;
      message.content = std::make_shared<BDictionaryC>();
      message.content->SetString("type", "rpc-callback");
      message.content->SetString("function", "obsExtendedPosition");
      arguments->parent = message.content.get();
      message.content->Set("arguments", arguments);
      message.kind = ZAR60UZI::MPI::kFrameNotice;
      message.BuildFrame();
      bytes += message.GetFrameBytes();
    }
    return bytes;
  }();
  return stream;
}

struct Positions : ZAR60UZI::MPIApiCallbacks {
  explicit Positions(MPIApi* api) : MPIApiCallbacks(api) {}
  void OnExtendedPosition(const ZAR60UZI::ExtendedPositionRecord& record) override {
    ++count;
    latitude = record.latitude;
  }
  long count = 0;
  double latitude = 0;
};

/// The receiver's side of the port: it accepts every subscription at once.
struct Port : ZAR60UZI::ITransmit {
  MPIApi* api = nullptr;
  void Transmit(const std::string& request) override {
    ZAR60UZI::MPI::MPIMessage answer;
    answer.content = std::make_shared<BDictionaryC>();
    answer.content->SetString("type", "rpc-callback-add-result");
    answer.kind = ZAR60UZI::MPI::kFrameResponse;
    answer.sequence = std::uint8_t(request[5]);
    answer.BuildFrame();
    const std::string& bytes = answer.GetFrameBytes();
    api->OnBytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), int(bytes.size()));
  }
};

void measured(benchmark::State& state) {
  const std::string& stream = Stream();
  for (auto _ : state) {
    Port port;
    MPIApi api(&port);
    port.api = &api;
    Positions positions(&api);
    positions.EnableCallback(41, true);
    api.SetCallbacks(&positions);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    for (std::size_t at = 0; at < stream.size(); at += kChunk)
      api.OnBytesReceived(bytes + at, int(std::min(kChunk, stream.size() - at)));
    if (positions.count != kEpochs) {
      state.SkipWithError("a notification was lost");
      break;
    }
    benchmark::DoNotOptimize(positions.latitude);
  }
}

void yardstick(benchmark::State& state) {
  const std::string& stream = Stream();
  for (auto _ : state) {
    const std::uint16_t crc =
        ZAR60UZI::MPI::CrcX25::Of(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    benchmark::DoNotOptimize(crc);
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
