// Feeds arbitrary bytes through the frame assembler to the NMEA receiver driver, and each line also to the
// shared field readers. Nothing may crash, and no line whose checksum is wrong may become a position.

#include "gnss/drivers/nmea_driver.h"
#include "instruments/frame_assembler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  G2NMEA driver;
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
  assembler.SetTerminators("\n");
  for (std::size_t k = 0; k < size; ++k) {
    if (!assembler.Add(data[k])) continue;
    const QByteArray frame = assembler.Frame();
    assembler.Discard();
    const long before = driver.ValidSentences();
    int verdict = 2;
    const int parsed = driver.ParseData(frame.constData(), int(frame.size()), &verdict);
    const bool checksumHolds = frame.size() >= 10 && frame[frame.size() - 3] == '*' &&
                               G2Base::VerifyChecksum(frame.constData(), int(frame.size())) == 1;
    if ((parsed == 1 || driver.ValidSentences() != before) && !checksumHolds) std::abort();
    const QString text = QString::fromLatin1(frame);
    QString field;
    char chars[16];
    for (int n = 0; n <= G2Base::CountFields(text) + 1 && n < 40; ++n) {
      G2Base::GetField(text, n, field);
      G2Base::GetFieldChars(text, n, chars, sizeof chars);
    }
    (void)G2Base::ParseNmeaCoordinate(text, "S");
    (void)G2Base::ParseDmsText(text);
  }
  driver.FlushEpoch();
  return 0;
}
