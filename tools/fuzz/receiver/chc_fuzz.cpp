// The CHC driver's parser. The first byte picks the pending command and the engine the information block
// named; then either the receiver's byte stream, cut into "$$" frames as the port cuts it, or engine bytes
// alone, each run of them (a length byte and that many bytes) carried in an "RG" frame.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/chc_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

#include <QByteArray>

#include <cstring>

namespace {

/// The identifiers whose replies the parser reads by what is pending.
constexpr const char* kPending[] = {"SI", "SD", "VS", "RG", "RZ", "SG", "FY", "RM", "XX"};

class Chc : public G2CHC {
 public:
  using G2CHC::G2CHC;
  void Pending(const char* id, int engine, int modemTarget) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::memcpy(m_szLastCommand, "$$", 2);
    std::memcpy(m_szLastCommand + 2, id, 2);
    m_nEngineType = engine;
    m_nModemTarget = modemTarget;
  }
  /// Empties what the frames fill, so that the lists of one input do not pile up behind the next.
  void Forget() {
    m_WorkData.Clear();
    m_RadioConfig.Clear();
  }
  void Parse(const QByteArray& frame) {
    int verdict = 2;
    ParseData(frame.constData(), int(frame.size()), &verdict);
  }
};

QByteArray EngineFrame(const std::uint8_t* data, int n) {
  QByteArray frame("$$RG\x18", 5);
  frame += char(n);
  frame += QByteArray(reinterpret_cast<const char*>(data), n);
  return frame + "\0\r\n";
}

}  // namespace

void FuzzChc(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static CGPSConfig config;
  static Chc driver(&config);
  driver.Forget();
  const std::uint8_t choice = data[0];
  driver.Pending(kPending[(choice & 0x0F) % std::size(kPending)], (choice >> 4) % 3, (choice & 0x40) ? 4 : 255);
  if (choice & 0x80) {
    for (std::size_t k = 1; k < size;) {
      const int n = std::min<int>(data[k], int(size - k - 1));
      driver.Parse(EngineFrame(data + k + 1, n));
      k += std::size_t(n) + 1;
    }
    return;
  }
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::DollarBlocks));
  for (std::size_t k = 1; k < size; ++k) {
    if (!assembler.Add(data[k])) continue;
    do driver.Parse(assembler.Frame());
    while (assembler.NextFrame());
  }
}
