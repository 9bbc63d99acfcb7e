#pragma once
/// `MPIApi`: one blocking operation for each request that the client makes of the receiver. Each packs its
/// arguments in order into a request, sends it through the messager, waits up to 10 s for the answer and
/// unpacks it into the caller's out-values, which are written only as the answer gives them. The result
/// is the receiver's status (0 success) or the client's own code (-3 no answer); see `ResultCode`.
/// Angles are in radians.
#include "gnss/sdk/messager.h"
#include "gnss/sdk/notifications.h"
#include "gnss/sdk/responses.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ZAR60UZI {

/// The requests, numbered by their place in `MPIApi`.
enum class Request : int {
  NotifyEnable = 0,
  ProtocolVersionCheck,
  GlonassEnabledSet,
  PortConfigurationSet,
  RadioChannelSet,
  RadioChannelGet,
  RadioFrequencyGet,
  RadioBandwidthSet,
  RadioBandwidthGet,
  RadioTxPowerSet,
  RadioTxPowerGet,
  RadioCompatibilitySet,
  RadioCompatibilityGet,
  RadioPowerSet,
  SoftwareVersion,
  HardwareVersion,
  BaseDataPush,
  GNSSOperationModeSet,
  GNSSBaseCoordinateLLHSet,
  SatelliteView,
  NTRIPMountpointList,
  NTRIPActiveSet,
  NTRIPClientConfigurationSet,
  NTRIPStatus,
  NTRIPNMEAEnableSet,
  NTRIPNMEAPosEnableSet,
  AntennaHeightSet,
  AntennaTypeSet,
  AntennaTypeGet,
  PositionRateSet,
  RadioType,
  RoverReferenceFormatSet,
  RoverReferenceFormatGet,
  RoverBaseStationIDSet,
  BaseReferenceFormatSet,
  BaseObservationRateSet,
  BaseInformationRateSet,
  BaseStatusRateSet,
  ModemConnectionStart,
  ModemConnectionStatus,
  ModemSimPresent,
  ModemPinSet,
  ModemPukSet,
  ModemAPNSet,
  ModemAPNGet,
  ModemReInit,
  Ping,
  BatteryPresence,
  BatteryDetails,
  InterfaceSet,
  BaseTimeSliceSet,
  ModemUsernamePasswordSet,
  ModemUsernamePasswordGet,
  ElevationMaskSet,
  GPSExternalAntenna,
  ModemConnectionTypeSet,
  ModemConnectionTypeGet,
  GNSSDOP,
  DetectedReferenceFormat,
  SatellitesUsedCount,
  GNSSReferenceCoordinateLLH,
  GNSSReferenceID,
  RadioPowerGet,
  ModemPowerSet,
  ModemPowerGet,
  GNSSNetworkServiceSet,
  BaseStationIDSet,
  BaseGNSSReInit,
};

/// A request's message name (its log texts and, after "rusa_", its function name) and function id.
struct RequestRow {
  Request request;
  std::string_view name;
  std::int32_t functionId;
};
/// Every request, in the order of `Request`.
[[nodiscard]] std::span<const RequestRow> RequestTable();
[[nodiscard]] const RequestRow& RequestRowOf(Request request);

}  // namespace ZAR60UZI

class MPIApi {
 public:
  using Text = std::string;

  /// Frames go to `transmitter`, which the caller keeps alive.
  explicit MPIApi(ZAR60UZI::ITransmit* transmitter);
  ~MPIApi();
  MPIApi(const MPIApi&) = delete;
  MPIApi& operator=(const MPIApi&) = delete;

  /// Where notifications go from now on; null keeps the old receiver.
  void SetCallbacks(ZAR60UZI::MPIApiCallbacks* callbacks);
  [[nodiscard]] ZAR60UZI::MPIApiCallbacks* Callbacks() const { return m_callbacks.load(); }
  [[nodiscard]] ZAR60UZI::MPIMessager& Messager() { return *m_messager; }
  /// Received bytes, from the receive thread.
  void OnBytesReceived(const std::uint8_t* bytes, int count) { m_messager->OnBytesReceived(bytes, count); }
  /// One notification start (or stop) request; true when the receiver answered.
  bool EnableNotification(const std::string& observerName, bool add);

  // Connection and receiver information.
  int NotifyEnable(int on);
  /// 0 when an answer came (`compatible` says what it held), -1 when none.
  int ProtocolVersionCheck(const Text& clientVersion, Text& serverVersion, bool& compatible);
  int Ping();
  int SoftwareVersion(int component, Text& version);
  int HardwareVersion(int component, Text& version);
  int BatteryPresence(bool& first, bool& second);
  int BatteryDetails(int battery, ZAR60UZI::BatteryDetailsRecord& record);
  int PortConfigurationSet(int port, int baud, int parity, int dataBits, int stopBits, int flow);
  int InterfaceSet(int stream, int link);

  // GNSS engine, antenna and satellites.
  int GlonassEnabledSet(int on);
  int GNSSOperationModeSet(int mode);
  int PositionRateSet(int rate);
  int ElevationMaskSet(double angle);
  int GNSSDOP(double& first, double& second, double& third);
  int SatellitesUsedCount(int& first, int& second, int& third);
  int SatelliteView(std::vector<ZAR60UZI::SatelliteViewEntry>& view);
  int AntennaHeightSet(double height, int reference);
  int AntennaTypeSet(const Text& type);
  int AntennaTypeGet(Text& type, double& offset);
  int GPSExternalAntenna(bool& external);

  // Internal UHF radio. The setters answer with an operation number; the outcome comes later as a radio
  // completion notification with that number.
  int RadioPowerSet(int on);
  int RadioPowerGet(bool& on);
  int RadioType(int& type);
  int RadioChannelSet(int channel, int& operation);
  int RadioChannelGet(int& channel);
  int RadioFrequencyGet(int& frequency);
  int RadioBandwidthSet(int spacing, int& operation);
  int RadioBandwidthGet(int& spacing);
  int RadioTxPowerSet(int power, int& operation);
  int RadioTxPowerGet(int& power);
  int RadioCompatibilitySet(int protocol, int& operation);
  int RadioCompatibilityGet(int& protocol);

  // Corrections: rover, base and reference station.
  int RoverReferenceFormatSet(const Text& format);
  int RoverReferenceFormatGet(Text& format);
  int DetectedReferenceFormat(Text& format);
  int RoverBaseStationIDSet(int first, int second);
  int GNSSReferenceCoordinateLLH(double& latitude, double& longitude, double& height);
  int GNSSReferenceID(int& id);
  int GNSSNetworkServiceSet(int service);
  int BaseDataPush(const Text& bytes);
  int GNSSBaseCoordinateLLHSet(double latitude, double longitude, double height, const Text& stationId);
  int BaseReferenceFormatSet(int interface, const Text& format);
  int BaseObservationRateSet(int interface, int rate);
  int BaseInformationRateSet(int interface, int rate);
  int BaseStatusRateSet(int interface, int rate);
  int BaseTimeSliceSet(int interface, int first, int second, int third);
  int BaseStationIDSet(int id);
  int BaseGNSSReInit();

  // NTRIP client of the receiver.
  int NTRIPActiveSet(int on);
  int NTRIPClientConfigurationSet(const Text& caster, int port, const Text& user, const Text& password,
                                  const Text& mountpoint);
  int NTRIPStatus(ZAR60UZI::NTRIPStatusValues& status);
  int NTRIPMountpointList(std::vector<Text>& names);
  int NTRIPNMEAEnableSet(int on);
  int NTRIPNMEAPosEnableSet(int on);

  // Internal GSM modem.
  int ModemPowerSet(int on);
  int ModemPowerGet(bool& on);
  int ModemSimPresent(bool& present);
  int ModemPinSet(const Text& pin);
  int ModemPukSet(const Text& puk);
  int ModemAPNSet(const Text& apn);
  int ModemAPNGet(Text& apn);
  int ModemUsernamePasswordSet(const Text& user, const Text& password);
  int ModemUsernamePasswordGet(Text& user, Text& password);
  int ModemConnectionTypeSet(int type);
  int ModemConnectionTypeGet(int& type);
  int ModemReInit();
  int ModemConnectionStart();
  int ModemConnectionStatus(ZAR60UZI::ModemConnectionStatusValues& status);

 private:
  using Argument = std::variant<std::int32_t, double, Text>;
  /// Packs `arguments` in order into a request, sends it and waits for the answer.
  std::shared_ptr<ZAR60UZI::MPI::MPIMessage> Exchange(ZAR60UZI::Request request,
                                                      std::initializer_list<Argument> arguments);
  /// One request; `unpack` (answer, code) reads the answer into the caller's out-values.
  template <typename Unpack>
  int Call(ZAR60UZI::Request request, std::initializer_list<Argument> arguments, Unpack unpack);

  std::unique_ptr<ZAR60UZI::MPIMessager> m_messager;
  std::atomic<ZAR60UZI::MPIApiCallbacks*> m_callbacks{nullptr};
};
