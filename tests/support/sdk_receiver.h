#pragma once
// The dURU rur 60 receiver as the tests script it: a peer that answers every request the driver makes
// the way a receiver standing on one spot with its own antenna, an internal radio, a modem with a SIM
// and a caster behind it would, and that sends positions, DOPs and satellite counts when told.
#include "support/sdk_peer.h"

#include <atomic>
#include <cmath>
#include <string>

namespace sdk_peer {

struct ReceiverState {
  std::string version = "1.0.29";
  bool externalAntenna = false;
  double antennaOffset = 0.0612;  ///< m, phase centre above the reference point
  int radioType = 1;
  int radioChannel = 5;
  std::atomic<int> nextOperation{40};
  // Changed by the test between exchanges, read by the peer's thread.
  std::atomic<bool> completeBeforeAnswer{false};  ///< the radio completion overtakes the setter's answer
  std::atomic<int> radioResult{1};
  std::string apn = "internet", user = "user", password = "secret";
  int modemConnection = 0;
};

/// One signal of a satellite in view, as the satellite view lists it: healthy, not tracked by the reference.
inline BDictionaryC* SatelliteSignal(int sat, int elevation, int azimuth, int tracked, int snr, int system,
                                     const char* signal) {
  return Dictionary({{"sat", sat},
                     {"elevation", elevation},
                     {"azimuth", azimuth},
                     {"healthy", 1},
                     {"tracked_rov", tracked},
                     {"tracked_rev", 0},
                     {"snr_rov", snr},
                     {"snr_rev", 0},
                     {"sat_system", system},
                     {"signal_name", std::string(signal)},
                     {"almanac_week", 2300},
                     {"almanac_msec", 1000.0}});
}

/// Scripts `peer` as the receiver of `state`, which must outlive it.
inline void ScriptReceiver(Receiver& peer, ReceiverState& state) {
  peer.Script("rusa_ProtocolVersionCheck",
              [&state](const BListC&) { return List(0, state.version, state.version == "1.0.29" ? 1 : 0); });
  peer.Script("rusa_RadioType", [&state](const BListC&) { return List(0, state.radioType); });
  peer.Script("rusa_GPSExternalAntenna", [&state](const BListC&) { return List(0, state.externalAntenna ? 1 : 0); });
  peer.Script("rusa_AntennaTypeGet", [&state](const BListC&) { return List(0, "rUZ60", state.antennaOffset); });
  peer.Answer("rusa_GNSSDOP", List(0, 0.8, 1.2, 0.3));
  peer.Answer("rusa_SatellitesUsedCount", List(0, 8, 6, 0));
  peer.Answer("rusa_HardwareVersion", List(0, "rur 60"));
  peer.Answer("rusa_SoftwareVersion", List(0, "4.2.1"));
  peer.Answer("rusa_BatteryPresence", List(0, 1, 0));
  peer.Answer("rusa_BatteryDetails", List(0, 1, "Li-Ion", 1, 1, 1, 0, 0, 0, 0, 8150, 0, 0, 0, 0, 0, 2600, 0, 0, 0, 0.0F,
                                          0, 0, 0, 0, 0, 0, 2600, 0, 0, 0));
  peer.Answer("rusa_GNSSReferenceCoordinateLLH", List(0, 34.0 * M_PI / 180, -117.0 * M_PI / 180, 410.5));
  peer.Answer("rusa_GNSSReferenceID", List(0, 17));
  peer.Answer("rusa_RoverReferenceFormatGet", List(0, "AUTO"));
  peer.Answer("rusa_DetectedReferenceFormat", List(0, "RTCM3"));
  peer.Answer("rusa_RadioPowerGet", List(0, 1));
  peer.Script("rusa_RadioChannelGet", [&state](const BListC&) { return List(0, state.radioChannel); });
  peer.Answer("rusa_RadioFrequencyGet", List(0, 445500000));
  peer.Answer("rusa_RadioBandwidthGet", List(0, 12500));
  peer.Answer("rusa_RadioTxPowerGet", List(0, 500));
  peer.Answer("rusa_RadioCompatibilityGet", List(0, 2));
  // Each setter answers with an operation number; its completion comes after the answer, or before it.
  for (const char* setter :
       {"rusa_RadioChannelSet", "rusa_RadioCompatibilitySet", "rusa_RadioBandwidthSet", "rusa_RadioTxPowerSet"}) {
    auto operation = std::make_shared<int>(0);
    peer.Script(setter, [&peer, &state, setter, operation](const BListC& arguments) {
      *operation = state.nextOperation++;
      if (std::string(setter) == "rusa_RadioChannelSet") state.radioChannel = AsAtom(arguments.At(0))->intValue;
      if (state.completeBeforeAnswer)
        peer.Notify("obsRadioCommandcompletion", List(*operation, state.radioResult.load()));
      return List(0, *operation);
    });
    peer.After(setter, [&peer, &state, operation] {
      if (!state.completeBeforeAnswer)
        peer.Notify("obsRadioCommandcompletion", List(*operation, state.radioResult.load()));
    });
  }
  peer.Answer("rusa_ModemPowerGet", List(0, 1));
  peer.Answer("rusa_ModemSimPresent", List(0, 1));
  peer.Script("rusa_ModemAPNGet", [&state](const BListC&) { return List(0, state.apn); });
  peer.Script("rusa_ModemUsernamePasswordGet", [&state](const BListC&) { return List(0, state.user, state.password); });
  peer.Script("rusa_ModemConnectionTypeGet", [&state](const BListC&) { return List(0, state.modemConnection); });
  peer.Answer("rusa_ModemConnectionStatus", List(0, 0, 1, 1, 1, 1, 1));
  peer.Answer("rusa_NTRIPStatus", List(0, 1, 1, 0, 0, 0));
  peer.Answer("rusa_NTRIPMountpointList", List(0, "NEAR_RTCM3", "FAR_CMR"));
  peer.Answer("rusa_SatelliteView",
              List(0, SatelliteSignal(5, 45, 270, 1, 44, 0, "L1CA"), SatelliteSignal(5, 45, 270, 1, 44, 0, "L2C"),
                   SatelliteSignal(12, 20, 90, 0, 38, 1, "G1")));
}

/// An extended position notification: degrees in, radians on the wire.
inline void SendPosition(Receiver& peer, double latitude, double longitude, double height, int kind,
                         double timeOfWeek = 345600.0) {
  peer.Notify("obsExtendedPosition",
              List(2400, timeOfWeek, kind, latitude * M_PI / 180, longitude * M_PI / 180, height, 0.008, 0.009, 0.015));
}

}  // namespace sdk_peer
