// The receiver drivers' parsers of their own protocols. The first byte picks the driver; the rest goes to that
// driver's part. The Altus part: its first byte picks the pending command, whether a caster's replies are
// read and the frame mode; the rest is the receiver's byte stream, cut into frames by the frame assembler as
// the port cuts it and handed to the Altus driver's parser.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

/// The commands whose replies the parser reads by what is pending.
constexpr const char* kPending[] = {"getDataInOut, COM2\r\n",
                                    "getPVTMode\r\n",
                                    "getStaticPosGeodetic, Geodetic1\r\n",
                                    "getSatelliteTracking\r\n",
                                    "lstAntennaInfo, Main\r\n",
                                    "lstLBandBeams\r\n",
                                    "getLBandBeams\r\n",
                                    "getLBandSelectMode\r\n",
                                    "getLBAS1PPPConfig\r\n",
                                    "getPPPDatumOffset\r\n",
                                    "getPPPAutoSeed\r\n",
                                    "getLBAS1AccessCtrl\r\n",
                                    "lstInternalFile, LBAS1Access\r\n",
                                    "lstInternalFile, Identification\r\n",
                                    "getFileNaming\r\n",
                                    "lstDiskInfo, DSK1\r\n",
                                    "at+csq\r",
                                    "ati7\r",
                                    "at*e2ipo=1,\"h\",1\r\n",
                                    "at+mipodm=1,0,\"h\",1,0\r",
                                    "at+mipcall=1,\"a\",\"\",\"\"\r",
                                    "+++",
                                    "exeNMEAOnce, COM3, GSV\r\n",
                                    "#BAFG\n",
                                    "",
                                    "GET / HTTP/1.0\r\n\r\n",
                                    "exeSBFOnce, COM3, ReceiverStatus\r\n",
                                    "ate0\r\n",
                                    "setPVTMode, Rover\r\n",
                                    "SSSSSSSSSS\r\n",
                                    "at*e2ipa=1,1\r\n",
                                    "#PSPO,1\n"};

class Fuzzed : public FuzzedDriver<G2Altus> {
 public:
  using FuzzedDriver::FuzzedDriver;
  /// Empties what the replies fill, so that the lists of one input do not pile up behind the next.
  void ForgetLists() {
    m_WorkData.Clear();
    m_SourceTable.RemoveAll();
    m_LBandConfig.Clear();
  }
};

}  // namespace

void FuzzAltus(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static CGPSConfig config;
  static Fuzzed driver(&config);
  driver.ForgetLists();
  const std::uint8_t choice = data[0];
  driver.Pending(kPending[(choice & 0x1F) % std::size(kPending)]);
  driver.SetSourceTableMode((choice & 0x20) != 0);
  FrameAssembler assembler;
  // The receiver's own port, or its power device's lines ended by a line feed.
  if (choice & 0x40) {
    assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
    assembler.SetTerminators("\n");
  } else {
    assembler.SetMode(static_cast<int>(FrameMode::PromptLines));
    assembler.SetTerminators("\r");
  }
  FeedFrames(driver, assembler, data + 1, size - 1, (choice & 0x80) != 0);
}

void FeedFrames(G2Base& driver, FrameAssembler& assembler, const std::uint8_t* bytes, std::size_t size, bool rest) {
  const auto parse = [&driver](const QByteArray& frame) {
    int verdict = 2;
    driver.ParseData(frame.constData(), int(frame.size()), &verdict);
  };
  for (std::size_t k = 0; k < size; ++k) {
    if (!assembler.Add(bytes[k])) continue;
    const QByteArray frame = assembler.Frame();
    assembler.Discard();
    parse(frame);
  }
  if (rest && assembler.Held() > 0) parse(assembler.Frame());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Part = void (*)(const std::uint8_t*, std::size_t);
  static constexpr Part kParts[] = {FuzzAltus, FuzzHemisphere, FuzzChc, FuzzGeomax, FuzzJavad};
  if (size < 1) return 0;
  kParts[data[0] % std::size(kParts)](data + 1, size - 1);
  return 0;
}
