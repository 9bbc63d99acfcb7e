// The frame assembler in every frame mode: the first byte picks the mode, the second the terminators, the
// rest is the byte stream.
#include "instruments/frame_assembler.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr int kModes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 3};
  if (size < 2) return 0;
  FrameAssembler assembler;
  assembler.SetMode(kModes[data[0] % 16]);
  assembler.SetTerminators(data[1] % 2 ? QByteArray("\r\n") : QByteArray("\r\x06\x15"));
  for (std::size_t i = 2; i < size; ++i) {
    // As the reader does: a nearly full buffer is dropped before more bytes are added.
    if (assembler.Held() >= 1998) assembler.Discard();
    if (!assembler.Add(data[i])) continue;
    // A frame may end before bytes already held, which may end another.
    do {
      volatile auto length = assembler.Frame().size();
      (void)length;
    } while (assembler.NextFrame());
  }
  return 0;
}
