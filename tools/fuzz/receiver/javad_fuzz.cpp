// The Javad driver's parser. The first byte picks the pending command, whether the internal radio modem's
// settings are being read, and the multi-system GSA state; the rest is the receiver's byte stream, cut into
// lines as the port cuts it and handed to the parser.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/javad_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

namespace {

constexpr const char* kPending[] = {"%ack%set,/par/pos/elm,10\n\r", "%req%print,/par/rcv:on\n\r",
                                    "%req-connect%print,/par/modem/c/state:on\n\r", ""};

class Javad : public FuzzedDriver<G2Javad> {
 public:
  using FuzzedDriver::FuzzedDriver;
  void Forget() {
    m_WorkData.Clear();
    m_SourceTable.Clear();
  }
  int Parse(const QByteArray& frame) {
    int verdict = 2;
    return ParseData(frame.constData(), int(frame.size()), &verdict);
  }
};

}  // namespace

void FuzzJavad(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static CGPSConfig config;
  static Javad driver(&config);
  const std::uint8_t choice = data[0];
  driver.Forget();
  driver.Pending(kPending[choice % std::size(kPending)]);
  if (choice & 0x10) driver.BeginRadioQuery(G2Javad::UhfSettings());
  if (choice & 0x20) driver.Parse("$GNGSA,A,3,1,2*00");
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
  assembler.SetTerminators("\r\n");
  for (std::size_t k = 1; k < size; ++k) {
    if (!assembler.Add(data[k])) continue;
    const QByteArray frame = assembler.Frame();
    assembler.Discard();
    driver.Parse(frame);
  }
  // A line that ends no piece closes a reply still in pieces, so that the next input starts afresh.
  driver.Parse("END");
  driver.EndRadioQuery();
}
