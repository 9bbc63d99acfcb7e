// The Hemisphere drivers' parsers. The first byte picks the driver, the pending command and the states the
// parser looks at; the rest is the receiver's byte stream, cut as the port cuts it (lines for the older
// receiver; lines and "$BIN" messages for the newer one) and handed to the parser.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

#include <mutex>

namespace {

/// Cuts `bytes` into frames of `mode` as the port does and hands each, and what is left at the end, to the
/// driver's parser.
void Feed(G2Base& driver, FrameMode mode, const char* terminators, const std::uint8_t* bytes, std::size_t size) {
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(mode));
  assembler.SetTerminators(terminators);
  FeedFrames(driver, assembler, bytes, size, true);
}

/// The commands that the parser's replies look at.
constexpr const char* kPending[] = {
    "$JOFF\r\n", "$JNP,7\r\n", "$JMASK,10\r\n", "$JASC,GPGGA,1\r\n", "$JAPP,1\r\n",
    "$JAPP\r\n", "$JI\r\n",    "$JT\r\n",       "$JFREQ\r\n",        "$JFREQ,1551489,1200\r\n",
    ""};

class Hemisphere : public FuzzedDriver<G2Hemisphere> {
 public:
  using FuzzedDriver::FuzzedDriver;
  void Forget() { m_WorkData.Clear(); }
};

/// The commands that the newer receiver's replies look at, plain and relayed.
constexpr const char* kPending2[] = {"$JOFF\r\n",
                                     "$JAPP\r\n",
                                     "$JAPP,1\r\n",
                                     "$JSHOW,THISPORT\r\n",
                                     "$JBAUD,115200,SAVE\r\n",
                                     "$JI\r\n",
                                     "$JT\r\n",
                                     "$JRTK,17\r\n",
                                     "$JRTK,12,1\r\n",
                                     "$JLBEAM\r\n",
                                     "$JOMS\r\n",
                                     "$JASC,GPGSV,1\r\n",
                                     "$JASC,GLGSV,1\r\n",
                                     "$JFLASH,QUERYCONNECT\r\n",
                                     "$JFLASH,FREESPACE\r\n",
                                     "$JFLASH,DIR\r\n",
                                     "$JFLASH,FILE,NAME,LOG001.bin,APPEND\r\n",
                                     "$JFLASH,FILE,CLOSE\r\n",
                                     "$JRELAY,PORTC,$JSD,FILE,OPEN\r\n",
                                     "$JRELAY,PORTC,$JSD,DIR\r\n",
                                     "$JRELAY,PORTC,$POWERSTATE,GSM,ON\r\n",
                                     "$JRELAY,PORTC,$GSMCFG,NTRIP,caster,2101\r\n",
                                     "$JRELAY,PORTC,$GSMCFG,NTRIP,caster,2101,Near\r\n",
                                     "$JRELAY,PORTC,$GSMCFG,DIRECT,host,2102\r\n",
                                     "$JRELAY,PORTC,$APNCFG,internet\r\n",
                                     "$JRELAY,PORTC,$GSM,STATUS\r\n",
                                     "$JRELAY,PORTC,$JRADIO,VERSION\r\n",
                                     "$JRELAY,PORTC,$JRADIO,MODES\r\n",
                                     "$JRELAY,PORTC,$JRADIO,POWER\r\n",
                                     "$JRELAY,PORTC,$JRADIO,FREQUENCY\r\n",
                                     "$JRELAY,PORTC,$JRADIO,CHANNEL\r\n",
                                     ""};

class Hemisphere2 : public FuzzedDriver<G2Hemisphere2> {
 public:
  using FuzzedDriver::FuzzedDriver;
  /// Empties what the replies fill, so that the lists of one input do not pile up behind the next, and sets
  /// the states the rules look at from `choice`.
  void Forget(std::uint8_t choice) {
    m_WorkData.Clear();
    m_SourceTable.RemoveAll();
    m_nBeamCount = 0;
    m_nUsedSatCount = 0;
    m_bListingFiles = (choice & 0x20) ? 1 : 0;
    m_bSatRequest = (choice & 0x40) ? 1 : 0;
    const std::lock_guard lock(m_radioLock);
    m_radioReply = structRadioSettings();
    m_radioQueryRuns = (choice & 0x80) != 0;
  }
};

void FuzzSecondGeneration(const std::uint8_t* data, std::size_t size) {
  static CGPSConfig config;
  static Hemisphere2 driver(&config);
  driver.Forget(data[0]);
  driver.Pending(kPending2[(data[0] & 0x1F) % std::size(kPending2)]);
  config.m_Profile.CorrectionMode = (data[0] & 0x20) ? 1024 : 32;
  Feed(driver, FrameMode::BinLines, "\r\n", data + 1, size - 1);
}

}  // namespace

void FuzzHemisphere(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  // The first byte picks the generation.
  if (data[0] & 1) {
    FuzzSecondGeneration(data + 1, size - 1);
    return;
  }
  ++data;
  --size;
  static CGPSConfig config;
  static Hemisphere driver(&config);
  driver.Forget();
  driver.Pending(kPending[data[0] % std::size(kPending)]);
  config.m_Profile.CorrectionMode = (data[0] & 0x80) ? 32 : 16;
  Feed(driver, FrameMode::PrintableLines, "\r", data + 1, size - 1);
}
