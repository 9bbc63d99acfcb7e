#pragma once
/// The receiver's notifications: the records and value tuples they carry, the unpackers that read them
/// from a notification's "arguments" list, the callbacks interface that receives them, and the dispatch
/// that calls it. An operation is called only with values that were all read: a notification with a
/// missing list, a list of another length, an element of the wrong kind or an enumerated value outside its
/// range is dropped.
#include "gnss/sdk/observers.h"
#include "gnss/sdk/responses.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <span>
#include <string>

class MPIApi;

namespace ZAR60UZI::MPI::Radio {
/// The outcome of a radio setting, 0 to 3; 1 is success.
using RadioOperationResult = std::int32_t;
}  // namespace ZAR60UZI::MPI::Radio

namespace ZAR60UZI {

/// obsExtendedPosition.
struct ExtendedPositionRecord {
  std::int32_t week = 0;          ///< GPS week
  double timeOfWeek = 0;          ///< s
  std::int32_t solutionKind = 0;  ///< 1 autonomous, 2 differential, 3 fixed RTK, else none
  double latitude = 0;            ///< radians
  double longitude = 0;           ///< radians
  double height = 0;
  double sigmaLatitude = 0;
  double sigmaLongitude = 0;
  double sigmaHeight = 0;
};

/// obsTrafoHelmmolo; each field name carries its list position.
struct TrafoHelmMoloRecord {
  std::int32_t item0 = 0, item1 = 0;
  char name2[32] = {};  ///< not terminated when full
  std::int32_t item3 = 0;
  char name4[32] = {};
  std::int32_t item5 = 0, item6 = 0, item7 = 0, item8 = 0, item9 = 0;
  double param10 = 0, param11 = 0, param12 = 0, param13 = 0, param14 = 0, param15 = 0, param16 = 0, param17 = 0;
  double param18 = 0, param19 = 0, param20 = 0, param21 = 0, param22 = 0, param23 = 0, param24 = 0;
  std::int32_t item25 = 0, item26 = 0;
};

/// obsTrafoMolobade: the fields of `TrafoHelmMoloRecord`, then positions 27 to 29.
struct TrafoMoloBadeRecord : TrafoHelmMoloRecord {
  double param27 = 0, param28 = 0, param29 = 0;
};

/// The 16 residuals of a residual record. The list carries the three components of each entry together:
/// element k of the three arrays comes from positions 11 + 3k, 12 + 3k and 13 + 3k.
struct TrafoResiduals {
  std::array<double, 16> residual1{}, residual2{}, residual3{};
};

/// obsTrafoResidualellips.
struct TrafoResidualEllipsRecord {
  std::int32_t item0 = 0, item1 = 0, item2 = 0, item3 = 0;
  double param4 = 0, param5 = 0, param6 = 0, param7 = 0, param8 = 0, param9 = 0, param10 = 0;
  TrafoResiduals residuals;
  std::int32_t item59 = 0, item60 = 0, item61 = 0, item62 = 0, item63 = 0;
};

/// obsTrafoResidualplane.
struct TrafoResidualPlaneRecord {
  std::int32_t item0 = 0, item1 = 0, item2 = 0, item3 = 0, item4 = 0, item5 = 0, item6 = 0, item7 = 0;
  double param8 = 0, param9 = 0, param10 = 0;
  TrafoResiduals residuals;
  std::int32_t item59 = 0, item60 = 0, item61 = 0, item62 = 0, item63 = 0;
};

/// obsTrafoProjectionstd.
struct TrafoProjectionStdRecord {
  std::int32_t item0 = 0, item1 = 0, item2 = 0;
  double param3 = 0, param4 = 0, param5 = 0, param6 = 0, param7 = 0;
};

/// obsTrafoProjectionlcc.
struct TrafoProjectionLccRecord {
  std::int32_t item0 = 0, item1 = 0, item2 = 0;
  double param3 = 0, param4 = 0, param5 = 0, param6 = 0, param7 = 0, param8 = 0;
};

/// obsTrafoProjectionom.
struct TrafoProjectionOmRecord {
  std::int32_t item0 = 0, item1 = 0, item2 = 0, item3 = 0;
  double param4 = 0, param5 = 0, param6 = 0, param7 = 0, param8 = 0, param9 = 0, param10 = 0;
};

/// A diagnostic entry; the diagnostics notification's arguments are not decoded, so the list is empty.
struct DiagnosticEntry {};

/// The receiver of notifications. Each operation's default does nothing, but for the radio completion,
/// which goes on to the bound completion target. Operations run on the receive thread, one at a time.
class MPIApiCallbacks {
 public:
  /// Sends nothing; every observer is off.
  explicit MPIApiCallbacks(MPIApi* api) : m_api(api) {}
  virtual ~MPIApiCallbacks() = default;
  MPIApiCallbacks(const MPIApiCallbacks&) = delete;
  MPIApiCallbacks& operator=(const MPIApiCallbacks&) = delete;

  virtual void OnExtendedPosition(const ExtendedPositionRecord&) {}
  virtual void OnPosition(std::int32_t, double, std::int32_t, double, double, double) {}
  virtual void OnVelocity(std::int32_t, double, std::int32_t, double, double, double) {}
  virtual void OnPositionQuality(std::int32_t, double, std::int32_t, double, double, double) {}
  virtual void OnSatellitesAvailable(std::int32_t, std::int32_t, std::int32_t) {}
  virtual void OnSatellitesTracked(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
  virtual void OnSatellitesUsed(std::int32_t, std::int32_t, std::int32_t) {}
  virtual void OnDop(double, double, double) {}
  virtual void OnDiagnostics(std::list<DiagnosticEntry>) {}
  virtual void OnRadioSignalQuality(std::int32_t) {}
  virtual void OnCorrectionReceived(std::int32_t) {}
  virtual void OnCorrectionRate(std::int32_t) {}
  virtual void OnBaseStatus(std::int32_t) {}
  virtual void OnBaseline(double) {}
  virtual void OnStorageStatus(std::int32_t, std::int32_t, const std::string&, std::int32_t) {}
  virtual void OnUpgradeStatus(std::int32_t, const std::string&, std::int32_t) {}
  virtual void OnFlashMemStatus(std::int32_t, std::int32_t) {}
  virtual void OnUsbMemStatus(std::int32_t, std::int32_t) {}
  virtual void OnRadioDataflow(bool, bool) {}
  virtual void OnExt1Dataflow(bool, bool) {}
  /// Forwards to `RadioCommandCompletionCallback`; unbound, it says so on the standard output stream.
  virtual void OnRadioCommandCompletion(std::int32_t operation, MPI::Radio::RadioOperationResult result);
  virtual void OnModemRssi(std::int32_t) {}
  virtual void OnModemService(std::int32_t) {}
  virtual void OnModemDataflow(bool, bool) {}
  virtual void OnModemConnection(bool, bool) {}
  virtual void OnBatteryConnection(std::int32_t, bool) {}
  virtual void OnInternalBattery(std::int32_t, std::int32_t) {}
  virtual void OnReserved() {}
  virtual void OnPowerButton(bool, double) {}
  virtual void OnPong() {}
  virtual void OnGpsExternalAntenna(bool) {}
  virtual void OnTrafoHelmmolo(const TrafoHelmMoloRecord&) {}
  virtual void OnTrafoMolobade(const TrafoMoloBadeRecord&) {}
  virtual void OnTrafoResidualEllips(const TrafoResidualEllipsRecord&) {}
  virtual void OnTrafoResidualPlane(const TrafoResidualPlaneRecord&) {}
  virtual void OnTrafoProjectionStd(const TrafoProjectionStdRecord&) {}
  virtual void OnTrafoProjectionLcc(const TrafoProjectionLccRecord&) {}
  virtual void OnTrafoProjectionOm(const TrafoProjectionOmRecord&) {}
  virtual void OnBluetoothConnection(bool, std::string, std::string) {}
  virtual void OnSettingChanged() {}
  virtual void OnInclinometer(bool, double, double) {}
  virtual void OnVoltageChanged(std::int32_t) {}
  virtual void OnNTripStatus(const NTRIPStatusValues&) {}
  virtual void OnInternalTemperatures(std::int8_t, std::int8_t, bool) {}
  virtual void OnModemTemperatureShutdown(bool) {}
  virtual void OnExternalRadioType(std::int32_t) {}

  /// Switches observer `observerId` (-1: every one, in ascending id) on or off, flag first, with one
  /// subscription request each. Any other id does nothing.
  void EnableCallback(std::int32_t observerId, bool on);
  /// The flag of an observer id; false for any id that is none.
  [[nodiscard]] bool IsCallbackEnabled(std::uint32_t observerId) const;

  /// The target that the default radio completion calls; nothing in the program binds it.
  struct IAOHEmit {
    virtual ~IAOHEmit() = default;
  };
  struct CompletionTarget {
    IAOHEmit* object = nullptr;
    void (IAOHEmit::*operation)(std::int32_t, MPI::Radio::RadioOperationResult) = nullptr;
  } RadioCommandCompletionCallback;

 private:
  void EnableOne(std::int32_t observerId, bool on);

  MPIApi* m_api;
  std::array<std::atomic<bool>, kObserverIdCount> m_enabled{};
};

// Argument unpackers of the notifications; each reads exactly its number of arguments.
ReadOutcome UnpackArguments(const MPI::MPIMessage& message, std::initializer_list<OutValue> values);
/// At least nine arguments; the first nine are read.
ReadOutcome UnpackExtendedPosition(const MPI::MPIMessage& message, ExtendedPositionRecord& record);
ReadOutcome UnpackTrafoHelmMolo(const MPI::MPIMessage& message, TrafoHelmMoloRecord& record);
ReadOutcome UnpackTrafoMoloBade(const MPI::MPIMessage& message, TrafoMoloBadeRecord& record);
ReadOutcome UnpackTrafoResidualEllips(const MPI::MPIMessage& message, TrafoResidualEllipsRecord& record);
ReadOutcome UnpackTrafoResidualPlane(const MPI::MPIMessage& message, TrafoResidualPlaneRecord& record);
ReadOutcome UnpackTrafoProjectionStd(const MPI::MPIMessage& message, TrafoProjectionStdRecord& record);
ReadOutcome UnpackTrafoProjectionLcc(const MPI::MPIMessage& message, TrafoProjectionLccRecord& record);
ReadOutcome UnpackTrafoProjectionOm(const MPI::MPIMessage& message, TrafoProjectionOmRecord& record);

/// Delivers notification `message` to `callbacks` by its callback id, when its observer is enabled and its
/// values were all read. Unknown ids, the rows without an operation and a disabled observer are dropped.
void DispatchNotification(MPIApiCallbacks& callbacks, const MPI::MPIMessage& message);

/// One row of the dispatch: callback id, observer id, and what reads and delivers it (null: consumed).
struct DispatchRow {
  std::int32_t callbackId;
  std::int32_t observerId;
  void (*deliver)(MPIApiCallbacks&, const MPI::MPIMessage&);
};
[[nodiscard]] std::span<const DispatchRow> DispatchTable();

}  // namespace ZAR60UZI
