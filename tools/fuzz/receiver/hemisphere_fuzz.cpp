// The Hemisphere drivers' parsers. The first byte picks the pending command; the rest is the receiver's byte
// stream, cut into lines as the port cuts it and handed to the parser.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

#include <cstring>

namespace {

/// The commands that the parser's replies look at.
constexpr const char* kPending[] = {
    "$JOFF\r\n", "$JNP,7\r\n", "$JMASK,10\r\n", "$JASC,GPGGA,1\r\n", "$JAPP,1\r\n",
    "$JAPP\r\n", "$JI\r\n",    "$JT\r\n",       "$JFREQ\r\n",        "$JFREQ,1551489,1200\r\n",
    ""};

class Hemisphere : public G2Hemisphere {
 public:
  using G2Hemisphere::G2Hemisphere;
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  void Forget() { m_WorkData.Clear(); }
};

}  // namespace

void FuzzHemisphere(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static CGPSConfig config;
  static Hemisphere driver(&config);
  driver.Forget();
  driver.Pending(kPending[data[0] % std::size(kPending)]);
  config.m_Profile.CorrectionMode = (data[0] & 0x80) ? 32 : 16;
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
  assembler.SetTerminators("\r");
  for (std::size_t k = 1; k < size; ++k) {
    if (!assembler.Add(data[k])) continue;
    const QByteArray frame = assembler.Frame();
    assembler.Discard();
    int verdict = 2;
    driver.ParseData(frame.constData(), int(frame.size()), &verdict);
  }
}
