#include "gnss/sdk/requests.h"

#include <iterator>

using namespace ZAR60UZI;
using ZAR60UZI::MPI::MPIMessage;

namespace ZAR60UZI {

namespace {

constexpr RequestRow kRequests[] = {
    {Request::NotifyEnable, "NotifyEnable", 233},
    {Request::ProtocolVersionCheck, "ProtocolVersionCheck", 248},
    {Request::GlonassEnabledSet, "GlonassEnabledSet", 146},
    {Request::PortConfigurationSet, "PortConfigurationSet", 237},
    {Request::RadioChannelSet, "RadioChannelSet", 255},
    {Request::RadioChannelGet, "RadioChannelGet", 253},
    {Request::RadioFrequencyGet, "RadioFrequencyGet", 260},
    {Request::RadioBandwidthSet, "RadioBandwidthSet", 250},
    {Request::RadioBandwidthGet, "RadioBandwidthGet", 249},
    {Request::RadioTxPowerSet, "RadioTxPowerSet", 268},
    {Request::RadioTxPowerGet, "RadioTxPowerGet", 267},
    {Request::RadioCompatibilitySet, "RadioCompatibilitySet", 258},
    {Request::RadioCompatibilityGet, "RadioCompatibilityGet", 257},
    {Request::RadioPowerSet, "RadioPowerSet", 265},
    {Request::SoftwareVersion, "SoftwareVersion", 310},
    {Request::HardwareVersion, "HardwareVersion", 147},
    {Request::BaseDataPush, "BaseDataPush", 31},
    {Request::GNSSOperationModeSet, "GNSSOperationModeSet", 133},
    {Request::GNSSBaseCoordinateLLHSet, "GNSSBaseCoordinateLLHSet", 119},
    {Request::SatelliteView, "SatelliteView", 294},
    {Request::NTRIPMountpointList, "NTRIPMountpointList", 218},
    {Request::NTRIPActiveSet, "NTRIPActiveSet", 215},
    {Request::NTRIPClientConfigurationSet, "NTRIPClientConfigurationSet", 217},
    {Request::NTRIPStatus, "NTRIPStatus", 231},
    {Request::NTRIPNMEAEnableSet, "NTRIPNMEAEnableSet", 220},
    {Request::NTRIPNMEAPosEnableSet, "NTRIPNMEAPosEnableSet", 222},
    {Request::AntennaHeightSet, "AntennaHeightSet", 11},
    {Request::AntennaTypeSet, "AntennaTypeSet", 17},
    {Request::AntennaTypeGet, "AntennaTypeGet", 15},
    {Request::PositionRateSet, "PositionRateSet", 242},
    {Request::RadioType, "RadioType", 269},
    {Request::RoverReferenceFormatSet, "RoverReferenceFormatSet", 291},
    {Request::RoverReferenceFormatGet, "RoverReferenceFormatGet", 290},
    {Request::RoverBaseStationIDSet, "RoverBaseStationIDSet", 289},
    {Request::BaseReferenceFormatSet, "BaseReferenceFormatSet", 44},
    {Request::BaseObservationRateSet, "BaseObservationRateSet", 40},
    {Request::BaseInformationRateSet, "BaseInformationRateSet", 37},
    {Request::BaseStatusRateSet, "BaseStatusRateSet", 51},
    {Request::ModemConnectionStart, "ModemConnectionStart", 179},
    {Request::ModemConnectionStatus, "ModemConnectionStatus", 180},
    {Request::ModemSimPresent, "ModemSimPresent", 200},
    {Request::ModemPinSet, "ModemPinSet", 190},
    {Request::ModemPukSet, "ModemPukSet", 195},
    {Request::ModemAPNSet, "ModemAPNSet", 175},
    {Request::ModemAPNGet, "ModemAPNGet", 174},
    {Request::ModemReInit, "ModemReInit", 198},
    {Request::Ping, "Ping", 234},
    {Request::BatteryPresence, "BatteryPresence", 59},
    {Request::BatteryDetails, "BatteryDetails", 58},
    {Request::InterfaceSet, "InterfaceSet", 150},
    {Request::BaseTimeSliceSet, "BaseTimeSliceSet", 54},
    {Request::ModemUsernamePasswordSet, "ModemUsernamePasswordSet", 205},
    {Request::ModemUsernamePasswordGet, "ModemUsernamePasswordGet", 204},
    {Request::ElevationMaskSet, "ElevationMaskSet", 104},
    {Request::GPSExternalAntenna, "GPSExternalAntenna", 142},
    {Request::ModemConnectionTypeSet, "ModemConnectionTypeSet", 183},
    {Request::ModemConnectionTypeGet, "ModemConnectionTypeGet", 182},
    {Request::GNSSDOP, "GNSSDOP", 122},
    {Request::DetectedReferenceFormat, "DetectedReferenceFormat", 89},
    {Request::SatellitesUsedCount, "SatellitesUsedCount", 300},
    {Request::GNSSReferenceCoordinateLLH, "GNSSReferenceCoordinateLLH", 136},
    {Request::GNSSReferenceID, "GNSSReferenceID", 137},
    {Request::RadioPowerGet, "RadioPowerGet", 264},
    {Request::ModemPowerSet, "ModemPowerSet", 193},
    {Request::ModemPowerGet, "ModemPowerGet", 192},
    {Request::GNSSNetworkServiceSet, "GNSSNetworkServiceSet", 131},
    {Request::BaseStationIDSet, "BaseStationIDSet", 48},
    {Request::BaseGNSSReInit, "BaseGNSSReInit", 32},
};

/// A request's log line: the fixed text, then at once the code's text.
void LogLine(std::string_view before, std::string_view name, std::int32_t code) {
  WriteDiagnostic(std::string(before) + std::string(name) + " message." + std::string(ResultCodeName(code)));
}

}  // namespace

std::span<const RequestRow> RequestTable() { return kRequests; }

const RequestRow& RequestRowOf(Request request) { return kRequests[std::size_t(request)]; }

}  // namespace ZAR60UZI

MPIApi::MPIApi(ITransmit* transmitter) : m_messager(std::make_unique<MPIMessager>(this)) {
  m_messager->SetTransmitter(transmitter);
}

MPIApi::~MPIApi() = default;

void MPIApi::SetCallbacks(MPIApiCallbacks* callbacks) {
  if (callbacks) m_callbacks = callbacks;
}

bool MPIApi::EnableNotification(const std::string& observerName, bool add) {
  MPIMessage request;
  request.SetCallbackRequest(observerName, add);
  if (m_messager->SendAndWait(request, kRequestTimeoutMs)) return true;
  WriteDiagnostic("Error activating the " + observerName + "notification.");
  return false;
}

std::shared_ptr<MPIMessage> MPIApi::Exchange(Request request, std::initializer_list<Argument> arguments) {
  auto* list = new BListC;
  for (const Argument& argument : arguments) {
    if (const auto* number = std::get_if<std::int32_t>(&argument))
      list->AddInt(*number);
    else if (const auto* real = std::get_if<double>(&argument))
      list->AddDouble(*real);
    else
      list->AddString(std::get<Text>(argument));
  }
  MPIMessage message;
  message.functionId = RequestRowOf(request).functionId;
  message.type = MPI::kRpcRequest;
  message.SetRequest(list);
  return m_messager->SendAndWait(message, kRequestTimeoutMs);
}

template <typename Unpack>
int MPIApi::Call(Request request, std::initializer_list<Argument> arguments, Unpack unpack) {
  std::int32_t code = kMpiTimeout;
  const std::shared_ptr<MPIMessage> answer = Exchange(request, arguments);
  const std::string_view name = RequestRowOf(request).name;
  if (!answer)
    LogLine("TIMEOUT when waiting for ", name, code);
  else if (!unpack(*answer, code))
    LogLine("Error unpacking ", name, code);
  return code;
}

namespace {

/// The unpacker of an answer without values.
bool NoValues(const MPIMessage& answer, std::int32_t& code) { return UnpackResultOnly(answer, code); }

}  // namespace

// --- Connection and receiver information ---------------------------------------------------------------------

int MPIApi::NotifyEnable(int on) { return Call(Request::NotifyEnable, {on}, NoValues); }

int MPIApi::ProtocolVersionCheck(const Text& clientVersion, Text& serverVersion, bool& compatible) {
  std::int32_t code = kMpiTimeout;
  const std::shared_ptr<MPIMessage> answer = Exchange(Request::ProtocolVersionCheck, {clientVersion});
  const std::string_view name = RequestRowOf(Request::ProtocolVersionCheck).name;
  if (!answer) {
    LogLine("TIMEOUT when waiting for ", name, code);
    return kMpiRpcError;
  }
  if (!UnpackProtocolVersionCheck(*answer, serverVersion, compatible, code)) LogLine("Error unpacking ", name, code);
  return kRemoteSuccess;
}

int MPIApi::Ping() { return Call(Request::Ping, {}, NoValues); }

int MPIApi::SoftwareVersion(int component, Text& version) {
  return Call(Request::SoftwareVersion, {component},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringResult(a, version, code); });
}

int MPIApi::HardwareVersion(int component, Text& version) {
  return Call(Request::HardwareVersion, {component},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringResult(a, version, code); });
}

int MPIApi::BatteryPresence(bool& first, bool& second) {
  return Call(Request::BatteryPresence, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBatteryPresence(a, first, second, code); });
}

int MPIApi::BatteryDetails(int battery, BatteryDetailsRecord& record) {
  return Call(Request::BatteryDetails, {battery},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBatteryDetails(a, record, code); });
}

int MPIApi::PortConfigurationSet(int port, int baud, int parity, int dataBits, int stopBits, int flow) {
  return Call(Request::PortConfigurationSet, {port, baud, parity, dataBits, stopBits, flow}, NoValues);
}

int MPIApi::InterfaceSet(int stream, int link) { return Call(Request::InterfaceSet, {stream, link}, NoValues); }

// --- GNSS engine, antenna and satellites ------------------------------------------------------------------------

int MPIApi::GlonassEnabledSet(int on) { return Call(Request::GlonassEnabledSet, {on}, NoValues); }

int MPIApi::GNSSOperationModeSet(int mode) { return Call(Request::GNSSOperationModeSet, {mode}, NoValues); }

int MPIApi::PositionRateSet(int rate) { return Call(Request::PositionRateSet, {rate}, NoValues); }

int MPIApi::ElevationMaskSet(double angle) { return Call(Request::ElevationMaskSet, {angle}, NoValues); }

int MPIApi::GNSSDOP(double& first, double& second, double& third) {
  return Call(Request::GNSSDOP, {}, [&](const MPIMessage& a, std::int32_t& code) {
    return UnpackDoubleTripleResult(a, first, second, third, code);
  });
}

int MPIApi::SatellitesUsedCount(int& first, int& second, int& third) {
  return Call(Request::SatellitesUsedCount, {}, [&](const MPIMessage& a, std::int32_t& code) {
    return UnpackSatellitesUsedCount(a, first, second, third, code);
  });
}

int MPIApi::SatelliteView(std::vector<SatelliteViewEntry>& view) {
  return Call(Request::SatelliteView, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackSatelliteView(a, view, code); });
}

int MPIApi::AntennaHeightSet(double height, int reference) {
  return Call(Request::AntennaHeightSet, {height, reference}, NoValues);
}

int MPIApi::AntennaTypeSet(const Text& type) { return Call(Request::AntennaTypeSet, {type}, NoValues); }

int MPIApi::AntennaTypeGet(Text& type, double& offset) {
  return Call(Request::AntennaTypeGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackAntennaType(a, type, offset, code); });
}

int MPIApi::GPSExternalAntenna(bool& external) {
  return Call(Request::GPSExternalAntenna, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBoolResult(a, external, code); });
}

// --- Internal UHF radio -------------------------------------------------------------------------------------------

int MPIApi::RadioPowerSet(int on) { return Call(Request::RadioPowerSet, {on}, NoValues); }

int MPIApi::RadioPowerGet(bool& on) {
  return Call(Request::RadioPowerGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBoolResult(a, on, code); });
}

int MPIApi::RadioType(int& type) {
  return Call(Request::RadioType, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackRadioType(a, type, code); });
}

int MPIApi::RadioChannelSet(int channel, int& operation) {
  return Call(Request::RadioChannelSet, {channel},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, operation, code); });
}

int MPIApi::RadioChannelGet(int& channel) {
  return Call(Request::RadioChannelGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, channel, code); });
}

int MPIApi::RadioFrequencyGet(int& frequency) {
  return Call(Request::RadioFrequencyGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, frequency, code); });
}

int MPIApi::RadioBandwidthSet(int spacing, int& operation) {
  return Call(Request::RadioBandwidthSet, {spacing},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, operation, code); });
}

int MPIApi::RadioBandwidthGet(int& spacing) {
  return Call(Request::RadioBandwidthGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, spacing, code); });
}

int MPIApi::RadioTxPowerSet(int power, int& operation) {
  return Call(Request::RadioTxPowerSet, {power},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, operation, code); });
}

int MPIApi::RadioTxPowerGet(int& power) {
  return Call(Request::RadioTxPowerGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, power, code); });
}

int MPIApi::RadioCompatibilitySet(int protocol, int& operation) {
  return Call(Request::RadioCompatibilitySet, {protocol},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, operation, code); });
}

int MPIApi::RadioCompatibilityGet(int& protocol) {
  return Call(Request::RadioCompatibilityGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackRadioCompatibility(a, protocol, code); });
}

// --- Corrections: rover, base and reference station -----------------------------------------------------------------

int MPIApi::RoverReferenceFormatSet(const Text& format) {
  return Call(Request::RoverReferenceFormatSet, {format}, NoValues);
}

int MPIApi::RoverReferenceFormatGet(Text& format) {
  return Call(Request::RoverReferenceFormatGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringResult(a, format, code); });
}

int MPIApi::DetectedReferenceFormat(Text& format) {
  return Call(Request::DetectedReferenceFormat, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringResult(a, format, code); });
}

int MPIApi::RoverBaseStationIDSet(int first, int second) {
  return Call(Request::RoverBaseStationIDSet, {first, second}, NoValues);
}

int MPIApi::GNSSReferenceCoordinateLLH(double& latitude, double& longitude, double& height) {
  return Call(Request::GNSSReferenceCoordinateLLH, {}, [&](const MPIMessage& a, std::int32_t& code) {
    return UnpackDoubleTripleResult(a, latitude, longitude, height, code);
  });
}

int MPIApi::GNSSReferenceID(int& id) {
  return Call(Request::GNSSReferenceID, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackIntResult(a, id, code); });
}

int MPIApi::GNSSNetworkServiceSet(int service) { return Call(Request::GNSSNetworkServiceSet, {service}, NoValues); }

int MPIApi::BaseDataPush(const Text& bytes) { return Call(Request::BaseDataPush, {bytes}, NoValues); }

int MPIApi::GNSSBaseCoordinateLLHSet(double latitude, double longitude, double height, const Text& stationId) {
  return Call(Request::GNSSBaseCoordinateLLHSet, {latitude, longitude, height, stationId}, NoValues);
}

int MPIApi::BaseReferenceFormatSet(int interface, const Text& format) {
  return Call(Request::BaseReferenceFormatSet, {interface, format}, NoValues);
}

int MPIApi::BaseObservationRateSet(int interface, int rate) {
  return Call(Request::BaseObservationRateSet, {interface, rate}, NoValues);
}

int MPIApi::BaseInformationRateSet(int interface, int rate) {
  return Call(Request::BaseInformationRateSet, {interface, rate}, NoValues);
}

int MPIApi::BaseStatusRateSet(int interface, int rate) {
  return Call(Request::BaseStatusRateSet, {interface, rate}, NoValues);
}

int MPIApi::BaseTimeSliceSet(int interface, int first, int second, int third) {
  return Call(Request::BaseTimeSliceSet, {interface, first, second, third}, NoValues);
}

int MPIApi::BaseStationIDSet(int id) { return Call(Request::BaseStationIDSet, {id}, NoValues); }

int MPIApi::BaseGNSSReInit() { return Call(Request::BaseGNSSReInit, {}, NoValues); }

// --- NTRIP client of the receiver -------------------------------------------------------------------------------

int MPIApi::NTRIPActiveSet(int on) { return Call(Request::NTRIPActiveSet, {on}, NoValues); }

int MPIApi::NTRIPClientConfigurationSet(const Text& caster, int port, const Text& user, const Text& password,
                                        const Text& mountpoint) {
  return Call(Request::NTRIPClientConfigurationSet, {caster, port, user, password, mountpoint}, NoValues);
}

int MPIApi::NTRIPStatus(NTRIPStatusValues& status) {
  return Call(Request::NTRIPStatus, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackNTRIPStatus(a, status, code); });
}

int MPIApi::NTRIPMountpointList(std::vector<Text>& names) {
  return Call(Request::NTRIPMountpointList, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackNTRIPMountpointList(a, names, code); });
}

int MPIApi::NTRIPNMEAEnableSet(int on) { return Call(Request::NTRIPNMEAEnableSet, {on}, NoValues); }

int MPIApi::NTRIPNMEAPosEnableSet(int on) { return Call(Request::NTRIPNMEAPosEnableSet, {on}, NoValues); }

// --- Internal GSM modem -------------------------------------------------------------------------------------------

int MPIApi::ModemPowerSet(int on) { return Call(Request::ModemPowerSet, {on}, NoValues); }

int MPIApi::ModemPowerGet(bool& on) {
  return Call(Request::ModemPowerGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBoolResult(a, on, code); });
}

int MPIApi::ModemSimPresent(bool& present) {
  return Call(Request::ModemSimPresent, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackBoolResult(a, present, code); });
}

int MPIApi::ModemPinSet(const Text& pin) { return Call(Request::ModemPinSet, {pin}, NoValues); }

int MPIApi::ModemPukSet(const Text& puk) { return Call(Request::ModemPukSet, {puk}, NoValues); }

int MPIApi::ModemAPNSet(const Text& apn) { return Call(Request::ModemAPNSet, {apn}, NoValues); }

int MPIApi::ModemAPNGet(Text& apn) {
  return Call(Request::ModemAPNGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringResult(a, apn, code); });
}

int MPIApi::ModemUsernamePasswordSet(const Text& user, const Text& password) {
  return Call(Request::ModemUsernamePasswordSet, {user, password}, NoValues);
}

int MPIApi::ModemUsernamePasswordGet(Text& user, Text& password) {
  return Call(Request::ModemUsernamePasswordGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackStringPairResult(a, user, password, code); });
}

int MPIApi::ModemConnectionTypeSet(int type) { return Call(Request::ModemConnectionTypeSet, {type}, NoValues); }

int MPIApi::ModemConnectionTypeGet(int& type) {
  return Call(Request::ModemConnectionTypeGet, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackModemConnectionType(a, type, code); });
}

int MPIApi::ModemReInit() { return Call(Request::ModemReInit, {}, NoValues); }

int MPIApi::ModemConnectionStart() { return Call(Request::ModemConnectionStart, {}, NoValues); }

int MPIApi::ModemConnectionStatus(ModemConnectionStatusValues& status) {
  return Call(Request::ModemConnectionStatus, {},
              [&](const MPIMessage& a, std::int32_t& code) { return UnpackModemConnectionStatus(a, status, code); });
}
