// The receiver SDK's receive path: the first byte chooses between the element decoder on the bytes that
// follow, and the messager with every observer on, which cuts frames from the bytes in chunks whose
// lengths come from the input, decodes them and dispatches their notifications to the callbacks.
#include "gnss/sdk/element_coding.h"
#include "gnss/sdk/requests.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

/// Every notification operation, to make the dispatch read every record.
struct Everything : ZAR60UZI::MPIApiCallbacks {
  explicit Everything(MPIApi* api) : MPIApiCallbacks(api) {}
  void OnRadioCommandCompletion(std::int32_t, ZAR60UZI::MPI::Radio::RadioOperationResult) override {}
};

/// Answers each subscription at once, so that the flags go on without a wait.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if (data[0] % 2 == 0) {
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CEBMLDecoder decoder;
    const std::unique_ptr<BElementC> element(decoder.Decode(bytes, 0));
    if (element) {
      CEBMLEncoder encoder;
      encoder.WriteElement(element.get());
      volatile std::size_t length = encoder.GetBytes().size();
      (void)length;
    }
    return 0;
  }
  static Port port;
  static MPIApi api(&port);
  static Everything callbacks(&api);
  static const bool subscribed = [] {
    port.api = &api;
    callbacks.EnableCallback(-1, true);
    api.SetCallbacks(&callbacks);
    return true;
  }();
  (void)subscribed;
  const std::size_t chunk = 1 + data[1] % 64;
  for (std::size_t at = 2; at < size; at += chunk) api.OnBytesReceived(data + at, int(std::min(chunk, size - at)));
  return 0;
}
