// The GeoMax driver's parser. The first byte picks the pending command, the model (binary logs or NMEA) and
// whether a radio read is under way; the rest is the receiver's byte stream, cut into lines and binary logs as
// the port cuts it and handed to the parser.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/geomax_driver.h"
#include "instruments/frame_assembler.h"
#include "receiver_fuzz.h"

#include <mutex>

namespace {

/// The commands that the replies are matched against.
constexpr const char* kPending[] = {"GETALL\r\n",
                                    "GET,NETWORK.MOUNTPOINTLIST\r\n",
                                    "GET,NETWORK.STATUS\r\n",
                                    "GET,GPS.BASE.POSITION\r\n",
                                    "GET,RADIO.FREQUENCY\r\n",
                                    "GET,DEVICE.RECORD.STATUS\r\n",
                                    "SET,DEVICE.RECORD.STARTRECORD\r\n",
                                    "SET,GPS.ELE_MASK,10\r\n",
                                    "SET,NETWORK.RESET\r\n",
                                    "UNLOGALL\r\n",
                                    "LOG,GSV,ONCE\r\n",
                                    "LOG,GSA,ONCE\r\n",
                                    "LOG,GGA,ONTIME,1HZ\r\n",
                                    "\r\nSET,DEVICE.CUR_LANGUAGE,ENGLISH\r\n",
                                    ""};

class Geomax : public FuzzedDriver<G2Geomax> {
 public:
  using FuzzedDriver::FuzzedDriver;
  /// Starts a read of the receiver's radio from an empty record, or ends it.
  void SetRadioRead(bool runs) {
    const std::lock_guard lock(m_radioLock);
    m_radioReply = structRadioSettings();
    m_radioQueryRuns = runs;
  }
  /// Empties what the replies fill, so that the lists of one input do not pile up behind the next.
  void Forget() {
    m_WorkData.Clear();
    m_SourceTable.RemoveAll();
  }
};

/// `config` as a rover of `model` with a correction link.
CGPSConfig* Rover(CGPSConfig& config, std::uint32_t model) {
  config.m_Profile.GNSSModel = model;
  config.m_Profile.GNSSMode = kRoleRover;
  config.m_Profile.CorrectionMode = 8;
  config.m_Profile.AntennaHeight = 1.5;
  return &config;
}

}  // namespace

void FuzzGeomax(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  static CGPSConfig binaryConfig, nmeaConfig;
  static Geomax binary(Rover(binaryConfig, 0x80010001)), nmea(Rover(nmeaConfig, G2Geomax::kNmeaModel));
  const std::uint8_t choice = data[0];
  Geomax& driver = (choice & 0x40) ? nmea : binary;
  driver.Forget();
  driver.Pending(kPending[(choice & 0x3F) % std::size(kPending)]);
  driver.SetRadioRead((choice & 0x80) != 0);
  const ReceiverFraming framing = driver.Framing();
  FrameAssembler assembler;
  assembler.SetMode(framing.mode);
  assembler.SetTerminators(framing.terminators);
  FeedFrames(driver, assembler, data + 1, size - 1, true);
  driver.SetRadioRead(false);
}
