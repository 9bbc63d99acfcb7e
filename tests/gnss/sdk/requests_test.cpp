#include "gnss/sdk/requests.h"
#include "support/sdk_peer.h"

#include "sdk_link.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZAR60UZI;
using sdk_peer::List;

namespace {

/// The atom types of a request's arguments: i int, d double, s string.
std::string Signature(const BListC* arguments) {
  std::string kinds;
  if (!arguments) return "none";
  for (int k = 0; k < arguments->Count(); ++k) {
    const BAtomC* atom = AsAtom(arguments->At(k));
    kinds += !atom ? '?' : atom->type == kAtomInt ? 'i' : atom->type == kAtomDouble ? 'd' : 's';
  }
  return kinds;
}

/// Calls `call` against a receiver that answers `result`, and returns its code and what it logged.
std::pair<int, std::string> Ask(const std::shared_ptr<BListC>& result, const std::function<int(MPIApi&)>& call,
                                const char* function) {
  Link link;
  link.peer.Answer(function, result);
  testing::internal::CaptureStdout();
  const int code = call(link.api);
  return {code, testing::internal::GetCapturedStdout()};
}

}  // namespace

TEST(MpiRequests, EveryRequestGoesOutWithItsFunctionAndItsArgumentsInOrder) {
  std::string text;
  int n = 0;
  bool flag = false;
  double x = 0;
  BatteryDetailsRecord battery;
  std::vector<SatelliteViewEntry> view;
  std::vector<std::string> names;
  NTRIPStatusValues ntrip;
  ModemConnectionStatusValues modem;
  const struct {
    const char* name;
    int id;
    const char* signature;
    std::function<int(MPIApi&)> call;
  } requests[] = {
      {"NotifyEnable", 233, "i", [&](MPIApi& a) { return a.NotifyEnable(1); }},
      {"ProtocolVersionCheck", 248, "s", [&](MPIApi& a) { return a.ProtocolVersionCheck("1.0.29", text, flag); }},
      {"GlonassEnabledSet", 146, "i", [&](MPIApi& a) { return a.GlonassEnabledSet(1); }},
      {"PortConfigurationSet", 237, "iiiiii", [&](MPIApi& a) { return a.PortConfigurationSet(1, 2, 3, 4, 5, 6); }},
      {"RadioChannelSet", 255, "i", [&](MPIApi& a) { return a.RadioChannelSet(1, n); }},
      {"RadioChannelGet", 253, "", [&](MPIApi& a) { return a.RadioChannelGet(n); }},
      {"RadioFrequencyGet", 260, "", [&](MPIApi& a) { return a.RadioFrequencyGet(n); }},
      {"RadioBandwidthSet", 250, "i", [&](MPIApi& a) { return a.RadioBandwidthSet(12500, n); }},
      {"RadioBandwidthGet", 249, "", [&](MPIApi& a) { return a.RadioBandwidthGet(n); }},
      {"RadioTxPowerSet", 268, "i", [&](MPIApi& a) { return a.RadioTxPowerSet(500, n); }},
      {"RadioTxPowerGet", 267, "", [&](MPIApi& a) { return a.RadioTxPowerGet(n); }},
      {"RadioCompatibilitySet", 258, "i", [&](MPIApi& a) { return a.RadioCompatibilitySet(1, n); }},
      {"RadioCompatibilityGet", 257, "", [&](MPIApi& a) { return a.RadioCompatibilityGet(n); }},
      {"RadioPowerSet", 265, "i", [&](MPIApi& a) { return a.RadioPowerSet(1); }},
      {"SoftwareVersion", 310, "i", [&](MPIApi& a) { return a.SoftwareVersion(0, text); }},
      {"HardwareVersion", 147, "i", [&](MPIApi& a) { return a.HardwareVersion(4, text); }},
      {"BaseDataPush", 31, "s", [&](MPIApi& a) { return a.BaseDataPush("\xD3\x00"); }},
      {"GNSSOperationModeSet", 133, "i", [&](MPIApi& a) { return a.GNSSOperationModeSet(1); }},
      {"GNSSBaseCoordinateLLHSet", 119, "ddds",
       [&](MPIApi& a) { return a.GNSSBaseCoordinateLLHSet(0.5, -2.0, 100, "7"); }},
      {"SatelliteView", 294, "", [&](MPIApi& a) { return a.SatelliteView(view); }},
      {"NTRIPMountpointList", 218, "", [&](MPIApi& a) { return a.NTRIPMountpointList(names); }},
      {"NTRIPActiveSet", 215, "i", [&](MPIApi& a) { return a.NTRIPActiveSet(1); }},
      {"NTRIPClientConfigurationSet", 217, "sisss",
       [&](MPIApi& a) { return a.NTRIPClientConfigurationSet("caster", 2101, "user", "secret", ""); }},
      {"NTRIPStatus", 231, "", [&](MPIApi& a) { return a.NTRIPStatus(ntrip); }},
      {"NTRIPNMEAEnableSet", 220, "i", [&](MPIApi& a) { return a.NTRIPNMEAEnableSet(1); }},
      {"NTRIPNMEAPosEnableSet", 222, "i", [&](MPIApi& a) { return a.NTRIPNMEAPosEnableSet(0); }},
      {"AntennaHeightSet", 11, "di", [&](MPIApi& a) { return a.AntennaHeightSet(1.8, 2); }},
      {"AntennaTypeSet", 17, "s", [&](MPIApi& a) { return a.AntennaTypeSet("rUZ60"); }},
      {"AntennaTypeGet", 15, "", [&](MPIApi& a) { return a.AntennaTypeGet(text, x); }},
      {"PositionRateSet", 242, "i", [&](MPIApi& a) { return a.PositionRateSet(1000); }},
      {"RadioType", 269, "", [&](MPIApi& a) { return a.RadioType(n); }},
      {"RoverReferenceFormatSet", 291, "s", [&](MPIApi& a) { return a.RoverReferenceFormatSet("RTCM3"); }},
      {"RoverReferenceFormatGet", 290, "", [&](MPIApi& a) { return a.RoverReferenceFormatGet(text); }},
      {"RoverBaseStationIDSet", 289, "ii", [&](MPIApi& a) { return a.RoverBaseStationIDSet(0, 0); }},
      {"BaseReferenceFormatSet", 44, "is", [&](MPIApi& a) { return a.BaseReferenceFormatSet(4, "CMR"); }},
      {"BaseObservationRateSet", 40, "ii", [&](MPIApi& a) { return a.BaseObservationRateSet(4, 1000); }},
      {"BaseInformationRateSet", 37, "ii", [&](MPIApi& a) { return a.BaseInformationRateSet(4, 15000); }},
      {"BaseStatusRateSet", 51, "ii", [&](MPIApi& a) { return a.BaseStatusRateSet(4, 30000); }},
      {"ModemConnectionStart", 179, "", [&](MPIApi& a) { return a.ModemConnectionStart(); }},
      {"ModemConnectionStatus", 180, "", [&](MPIApi& a) { return a.ModemConnectionStatus(modem); }},
      {"ModemSimPresent", 200, "", [&](MPIApi& a) { return a.ModemSimPresent(flag); }},
      {"ModemPinSet", 190, "s", [&](MPIApi& a) { return a.ModemPinSet("1234"); }},
      {"ModemPukSet", 195, "s", [&](MPIApi& a) { return a.ModemPukSet("12345678"); }},
      {"ModemAPNSet", 175, "s", [&](MPIApi& a) { return a.ModemAPNSet("internet"); }},
      {"ModemAPNGet", 174, "", [&](MPIApi& a) { return a.ModemAPNGet(text); }},
      {"ModemReInit", 198, "", [&](MPIApi& a) { return a.ModemReInit(); }},
      {"Ping", 234, "", [&](MPIApi& a) { return a.Ping(); }},
      {"BatteryPresence", 59, "", [&](MPIApi& a) { return a.BatteryPresence(flag, flag); }},
      {"BatteryDetails", 58, "i", [&](MPIApi& a) { return a.BatteryDetails(2, battery); }},
      {"InterfaceSet", 150, "ii", [&](MPIApi& a) { return a.InterfaceSet(6, 3); }},
      {"BaseTimeSliceSet", 54, "iiii", [&](MPIApi& a) { return a.BaseTimeSliceSet(4, 0, 1, 1); }},
      {"ModemUsernamePasswordSet", 205, "ss", [&](MPIApi& a) { return a.ModemUsernamePasswordSet("u", "p"); }},
      {"ModemUsernamePasswordGet", 204, "", [&](MPIApi& a) { return a.ModemUsernamePasswordGet(text, text); }},
      {"ElevationMaskSet", 104, "d", [&](MPIApi& a) { return a.ElevationMaskSet(0.17); }},
      {"GPSExternalAntenna", 142, "", [&](MPIApi& a) { return a.GPSExternalAntenna(flag); }},
      {"ModemConnectionTypeSet", 183, "i", [&](MPIApi& a) { return a.ModemConnectionTypeSet(0); }},
      {"ModemConnectionTypeGet", 182, "", [&](MPIApi& a) { return a.ModemConnectionTypeGet(n); }},
      {"GNSSDOP", 122, "", [&](MPIApi& a) { return a.GNSSDOP(x, x, x); }},
      {"DetectedReferenceFormat", 89, "", [&](MPIApi& a) { return a.DetectedReferenceFormat(text); }},
      {"SatellitesUsedCount", 300, "", [&](MPIApi& a) { return a.SatellitesUsedCount(n, n, n); }},
      {"GNSSReferenceCoordinateLLH", 136, "", [&](MPIApi& a) { return a.GNSSReferenceCoordinateLLH(x, x, x); }},
      {"GNSSReferenceID", 137, "", [&](MPIApi& a) { return a.GNSSReferenceID(n); }},
      {"RadioPowerGet", 264, "", [&](MPIApi& a) { return a.RadioPowerGet(flag); }},
      {"ModemPowerSet", 193, "i", [&](MPIApi& a) { return a.ModemPowerSet(1); }},
      {"ModemPowerGet", 192, "", [&](MPIApi& a) { return a.ModemPowerGet(flag); }},
      {"GNSSNetworkServiceSet", 131, "i", [&](MPIApi& a) { return a.GNSSNetworkServiceSet(5); }},
      {"BaseStationIDSet", 48, "i", [&](MPIApi& a) { return a.BaseStationIDSet(7); }},
      {"BaseGNSSReInit", 32, "", [&](MPIApi& a) { return a.BaseGNSSReInit(); }},
  };
  ASSERT_EQ(std::size(requests), RequestTable().size());
  for (std::size_t k = 0; k < std::size(requests); ++k) {
    const auto& r = requests[k];
    const RequestRow& row = RequestTable()[k];
    EXPECT_EQ(row.name, r.name);
    EXPECT_EQ(row.functionId, r.id) << r.name;
    EXPECT_EQ(MPI::RpcFunctionName(row.functionId), std::string("rusa_") + r.name);
    Link link;
    link.peer.Answer(std::string("rusa_") + r.name, nullptr);  // no answer: only the request counts here
    Clock::SetSpeed(100000);
    testing::internal::CaptureStdout();
    r.call(link.api);
    testing::internal::GetCapturedStdout();
    Clock::SetSpeed(1);
    const auto sent = link.peer.Requests();
    ASSERT_EQ(sent.size(), 1U) << r.name;
    EXPECT_EQ(sent[0].type, "rpc-request");
    EXPECT_EQ(sent[0].function, std::string("rusa_") + r.name);
    EXPECT_EQ(Signature(sent[0].arguments.get()), r.signature) << r.name;
  }
}

TEST(MpiRequests, ArgumentsGoOutWithTheirValues) {
  Link link;
  EXPECT_EQ(link.api.GNSSBaseCoordinateLLHSet(0.5, -2.0, 100.25, "17"), 0);
  EXPECT_EQ(link.api.NTRIPClientConfigurationSet("caster.example", 2101, "user", "pw", ""), 0);
  const auto sent = link.peer.Requests();
  ASSERT_EQ(sent.size(), 2U);
  const BListC& llh = *sent[0].arguments;
  EXPECT_EQ(AsAtom(llh.At(0))->doubleValue, 0.5);
  EXPECT_EQ(AsAtom(llh.At(1))->doubleValue, -2.0);
  EXPECT_EQ(AsAtom(llh.At(2))->doubleValue, 100.25);
  EXPECT_EQ(AsAtom(llh.At(3))->stringValue, "17");
  const BListC& ntrip = *sent[1].arguments;
  EXPECT_EQ(AsAtom(ntrip.At(1))->intValue, 2101);
  EXPECT_EQ(AsAtom(ntrip.At(4))->stringValue, "");
}

TEST(MpiRequests, AnswersAreUnpackedByTheCommonRuleAndLoggedWithTheirCode) {
  int value = -1;
  const struct {
    const char* what;
    std::shared_ptr<BListC> result;
    const char* function;
    std::function<int(MPIApi&)> call;
    int code;
    const char* log;
    int value;
  } cases[] = {
      {"code alone", List(0), "rusa_NotifyEnable", [](MPIApi& a) { return a.NotifyEnable(1); }, 0, "", -1},
      {"receiver's status", List(3), "rusa_GlonassEnabledSet", [](MPIApi& a) { return a.GlonassEnabledSet(1); }, 3,
       "Error unpacking GlonassEnabledSet message.REMOTE_HW_FAILURE", -1},
      {"empty result", List(), "rusa_Ping", [](MPIApi& a) { return a.Ping(); }, -3,
       "Error unpacking Ping message.MPI_TIMEOUT", -1},
      {"value alone", List(7), "rusa_RadioChannelGet", [&](MPIApi& a) { return a.RadioChannelGet(value); }, -3,
       "Error unpacking RadioChannelGet message.MPI_TIMEOUT", 7},
      {"code and value", List(0, 17), "rusa_RadioChannelSet", [&](MPIApi& a) { return a.RadioChannelSet(5, value); }, 0,
       "", 17},
      {"status 12", List(12, 1), "rusa_RadioChannelGet", [&](MPIApi& a) { return a.RadioChannelGet(value); }, 12,
       "Error unpacking RadioChannelGet message.", 1},
      {"enumeration out of range", List(0, 9), "rusa_RadioType", [&](MPIApi& a) { return a.RadioType(value); }, 0,
       "Error unpacking RadioType message.REMOTE_SUCCESS", -1},
      {"enumeration at its limit", List(0, 8), "rusa_RadioType", [&](MPIApi& a) { return a.RadioType(value); }, 0, "",
       8},
      {"double where an int belongs", List(0, 7.0), "rusa_RadioChannelGet",
       [&](MPIApi& a) { return a.RadioChannelGet(value); }, -5,
       "Error unpacking RadioChannelGet message.MPI_BAD_PACKET", -1},
      {"list where an int belongs", List(0, new BListC), "rusa_GNSSReferenceID",
       [&](MPIApi& a) { return a.GNSSReferenceID(value); }, -5,
       "Error unpacking GNSSReferenceID message.MPI_BAD_PACKET", -1},
      {"text for the code", List("0", 7), "rusa_GNSSReferenceID", [&](MPIApi& a) { return a.GNSSReferenceID(value); },
       -5, "Error unpacking GNSSReferenceID message.MPI_BAD_PACKET", -1},
  };
  for (const auto& c : cases) {
    value = -1;
    const auto [code, log] = Ask(c.result, c.call, c.function);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
}

TEST(MpiRequests, AnErrorAnswerCarriesNoResult) {
  Link link;
  link.peer.AnswerError("rusa_Ping");
  testing::internal::CaptureStdout();
  EXPECT_EQ(link.api.Ping(), kMpiTimeout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error unpacking Ping message.MPI_TIMEOUT");
}

TEST(MpiRequests, FloatingValuesMayComeAsInts) {
  double a = 0, b = 0, c = 0;
  const auto [code, log] = Ask(
      List(0, 1, 2.5, -3), [&](MPIApi& api) { return api.GNSSDOP(a, b, c); }, "rusa_GNSSDOP");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, -3.0);
}

TEST(MpiRequests, TheVersionCheckReportsCompatibilityInItsFlag) {
  const struct {
    const char* what;
    std::shared_ptr<BListC> result;
    int code;
    bool compatible;
    const char* version;
  } cases[] = {
      {"text and flag", List("1.0.29", 1), 0, true, "1.0.29"},
      {"code, text and a false flag", List(0, "1.0.30", 0), 0, false, "1.0.30"},
      {"unreadable flag", List(0, "1.0.29", 1.0), 0, false, "1.0.29"},
      {"nothing", List(), 0, false, ""},
  };
  for (const auto& c : cases) {
    std::string version;
    bool compatible = true;
    const auto [code, log] = Ask(
        c.result, [&](MPIApi& api) { return api.ProtocolVersionCheck("1.0.29", version, compatible); },
        "rusa_ProtocolVersionCheck");
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(compatible, c.compatible) << c.what;
    EXPECT_EQ(version, c.version) << c.what;
  }
  const auto [code, log] = Ask(
      nullptr,
      [](MPIApi& api) {
        std::string version;
        bool compatible = true;
        Clock::SetSpeed(100000);
        const int result = api.ProtocolVersionCheck("1.0.29", version, compatible);
        Clock::SetSpeed(1);
        return result;
      },
      "rusa_ProtocolVersionCheck");
  EXPECT_EQ(code, -1);
}

TEST(MpiResponses, BatteryDetailsFillTheRecordInItsOwnOrder) {
  std::shared_ptr<BListC> full = List(0, 11, "Li-Ion", 1, 1, 1, 0, 1, 0, 1, 8150, 111, 1, 113, 114, 115, 2300, 117, 118,
                                      119, 20.5F, 121, 122, 123, 124, 125, 126, 2600, 128, 129, 130);
  ASSERT_EQ(full->Count(), 31);
  BatteryDetailsRecord r;
  const auto [code, log] = Ask(
      full, [&](MPIApi& api) { return api.BatteryDetails(1, r); }, "rusa_BatteryDetails");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(r.text, "Li-Ion");
  EXPECT_EQ(r.item1, 11);
  EXPECT_TRUE(r.flag3 && r.flag4 && r.flag5 && !r.flag6 && r.flag7 && !r.flag8 && r.flag9 && r.flag12);
  EXPECT_EQ(r.voltage, 8150);
  EXPECT_EQ(r.item13, 113);
  EXPECT_EQ(r.item14, 114);
  EXPECT_EQ(r.item15, 115);
  EXPECT_EQ(r.remainingCapacity, 2300);
  EXPECT_EQ(r.item20, 20.5F);
  EXPECT_EQ(r.fullCapacity, 2600);
  EXPECT_EQ(r.item30, 130);

  const struct {
    std::shared_ptr<BListC> result;
    int code;
  } others[] = {{List(3, 0), 3}, {List(0, 1, 2), -1}, {List(), -1}};
  for (const auto& o : others) {
    BatteryDetailsRecord unused;
    EXPECT_EQ(Ask(
                  o.result, [&](MPIApi& api) { return api.BatteryDetails(1, unused); }, "rusa_BatteryDetails")
                  .first,
              o.code);
  }
}

TEST(MpiResponses, SatelliteViewEntriesAreReadByKey) {
  const auto satellite = [](int sat, std::variant<int, double, std::string> msec) {
    return sdk_peer::Dictionary({{"sat", sat},
                                 {"elevation", 45},
                                 {"azimuth", 270},
                                 {"healthy", 1},
                                 {"tracked_rov", 1},
                                 {"tracked_rev", 0},
                                 {"snr_rov", 44},
                                 {"snr_rev", 0},
                                 {"sat_system", 1},
                                 {"signal_name", std::string("L1CA")},
                                 {"almanac_week", 2300},
                                 {"almanac_msec", msec}});
  };
  std::vector<SatelliteViewEntry> view;
  auto [code, log] = Ask(
      List(0, satellite(5, 12.9), 7, satellite(6, -3.7), satellite(7, 40)),
      [&](MPIApi& api) { return api.SatelliteView(view); }, "rusa_SatelliteView");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(view.size(), 4U);
  EXPECT_EQ(view[0].sat, 5);
  EXPECT_EQ(view[0].almanac_msec, 12);
  EXPECT_TRUE(view[0].healthy);
  EXPECT_EQ(view[0].signal_name, "L1CA");
  EXPECT_EQ(view[0].sat_system, 1);
  EXPECT_EQ(view[1].sat, 0) << "a default entry";
  EXPECT_EQ(view[2].almanac_msec, -3);
  EXPECT_EQ(view[3].almanac_msec, 40);

  view.assign(2, {});
  std::tie(code, log) = Ask(
      List(0), [&](MPIApi& api) { return api.SatelliteView(view); }, "rusa_SatelliteView");
  EXPECT_EQ(code, -3);
  EXPECT_EQ(view.size(), 2U);

  BDictionaryC* incomplete = satellite(8, 1.0);
  incomplete->Erase("snr_rov");
  std::tie(code, log) = Ask(
      List(0, incomplete), [&](MPIApi& api) { return api.SatelliteView(view); }, "rusa_SatelliteView");
  EXPECT_EQ(code, -5);
}

TEST(MpiResponses, MountpointsComeWithOrWithoutACode) {
  std::vector<std::string> names{"old"};
  const auto ask = [&](const std::shared_ptr<BListC>& result) {
    return Ask(
               result, [&](MPIApi& api) { return api.NTRIPMountpointList(names); }, "rusa_NTRIPMountpointList")
        .first;
  };
  EXPECT_EQ(ask(List(4)), 4);
  EXPECT_EQ(names, std::vector<std::string>{"old"});
  EXPECT_EQ(ask(List(0, "RTCM3_NEAR", "CMR_FAR")), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"RTCM3_NEAR", "CMR_FAR"}));
  EXPECT_EQ(ask(List("A", "B")), -3);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ask(List(0)), 0);
  EXPECT_TRUE(names.empty());
  names = {"kept"};
  EXPECT_EQ(ask(List(0, "A", new BListC)), -5);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST(MpiResponses, ResultCodeTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{0, "REMOTE_SUCCESS"},
               {1, "REMOTE_BAD_PARAM"},
               {2, "REMOTE_NOT_READY"},
               {3, "REMOTE_HW_FAILURE"},
               {4, "REMOTE_NOT_SUPPORTED"},
               {5, "REMOTE_COMMS_ERROR"},
               {6, "REMOTE_NONFATAL_HW_FAILURE"},
               {7, "REMOTE_NO_LICENCE"},
               {-1, "MPI_RPC_ERROR"},
               {-2, "MPI_COMMS_CLOSED"},
               {-3, "MPI_TIMEOUT"},
               {-4, "MPI_VERSION_MISMATCH"},
               {-5, "MPI_BAD_PACKET"},
               {-6, "MPI_WOULD_BLOCK"},
               {8, ""},
               {-7, ""}};
  for (const auto& c : cases) EXPECT_EQ(ResultCodeName(c.code), c.text) << c.code;
}
