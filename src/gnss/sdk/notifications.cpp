#include "gnss/sdk/notifications.h"

#include "gnss/sdk/requests.h"

#include <algorithm>

using ZAR60UZI::MPI::MPIMessage;

namespace ZAR60UZI {

// --- The callbacks interface ------------------------------------------------------------------------------------

void MPIApiCallbacks::OnRadioCommandCompletion(std::int32_t operation, MPI::Radio::RadioOperationResult result) {
  const CompletionTarget& target = RadioCommandCompletionCallback;
  if (target.object && target.operation)
    (target.object->*target.operation)(operation, result);
  else
    WriteDiagnostic("RadioCommandCompletionCallback is empty!\n");
}

void MPIApiCallbacks::EnableOne(std::int32_t observerId, bool on) {
  // The flag goes first: the notification that the request causes must find it on.
  m_enabled[std::size_t(observerId)] = on;
  if (!m_api || !m_api->EnableNotification(std::string(ObserverName(observerId)), on))
    WriteDiagnostic("Error trying to enable callback.\n");
}

void MPIApiCallbacks::EnableCallback(std::int32_t observerId, bool on) {
  if (observerId == -1) {
    for (const ObserverRow& row : ObserverTable()) EnableOne(row.observerId, on);
  } else if (!ObserverName(observerId).empty()) {
    EnableOne(observerId, on);
  }
}

bool MPIApiCallbacks::IsCallbackEnabled(std::uint32_t observerId) const {
  if (observerId >= std::uint32_t(kObserverIdCount) || ObserverName(std::int32_t(observerId)).empty()) return false;
  return m_enabled[observerId];
}

// --- Argument unpackers ---------------------------------------------------------------------------------------

ReadOutcome UnpackArguments(const MPIMessage& message, std::initializer_list<OutValue> values) {
  const BListC* list = message.GetArguments();
  if (!list || list->Count() != int(values.size())) return ReadOutcome::kMissing;
  return ReadValues(*list, 0, values);
}

ReadOutcome UnpackExtendedPosition(const MPIMessage& message, ExtendedPositionRecord& r) {
  static constexpr int kArguments = 9;
  const BListC* list = message.GetArguments();
  if (!list || list->Count() < kArguments) return ReadOutcome::kMissing;
  return ReadValues(*list, 0,
                    {r.week, r.timeOfWeek, r.solutionKind, r.latitude, r.longitude, r.height, r.sigmaLatitude,
                     r.sigmaLongitude, r.sigmaHeight});
}

namespace {

/// The fields of a Helmert record at positions 0 to 26.
ReadOutcome ReadHelmMolo(const BListC& list, TrafoHelmMoloRecord& r) {
  return ReadValues(list, 0,
                    {r.item0,   r.item1,   r.name2,   r.item3,   r.name4,   r.item5,   r.item6,   r.item7,   r.item8,
                     r.item9,   r.param10, r.param11, r.param12, r.param13, r.param14, r.param15, r.param16, r.param17,
                     r.param18, r.param19, r.param20, r.param21, r.param22, r.param23, r.param24, r.item25,  r.item26});
}

/// The residual entries at positions 11 to 58, three components to an entry.
ReadOutcome ReadResiduals(const BListC& list, TrafoResiduals& r) {
  for (int k = 0; k < 16; ++k) {
    const std::size_t e = std::size_t(k);
    const ReadOutcome outcome = ReadValues(list, 11 + 3 * k, {r.residual1[e], r.residual2[e], r.residual3[e]});
    if (outcome != ReadOutcome::kRead) return outcome;
  }
  return ReadOutcome::kRead;
}

const BListC* ArgumentsOf(const MPIMessage& message, int count) {
  const BListC* list = message.GetArguments();
  return list && list->Count() == count ? list : nullptr;
}

/// Reads the steps in order and stops at the first that does not read.
template <typename... Steps>
ReadOutcome ReadInTurn(Steps... steps) {
  ReadOutcome outcome = ReadOutcome::kRead;
  ((outcome == ReadOutcome::kRead ? (outcome = steps(), 0) : 0), ...);
  return outcome;
}

}  // namespace

ReadOutcome UnpackTrafoHelmMolo(const MPIMessage& message, TrafoHelmMoloRecord& r) {
  const BListC* list = ArgumentsOf(message, 27);
  return list ? ReadHelmMolo(*list, r) : ReadOutcome::kMissing;
}

ReadOutcome UnpackTrafoMoloBade(const MPIMessage& message, TrafoMoloBadeRecord& r) {
  const BListC* list = ArgumentsOf(message, 30);
  if (!list) return ReadOutcome::kMissing;
  return ReadInTurn([&] { return ReadHelmMolo(*list, r); },
                    [&] {
                      return ReadValues(*list, 27, {r.param27, r.param28, r.param29});
                    });
}

ReadOutcome UnpackTrafoResidualEllips(const MPIMessage& message, TrafoResidualEllipsRecord& r) {
  const BListC* list = ArgumentsOf(message, 64);
  if (!list) return ReadOutcome::kMissing;
  return ReadInTurn(
      [&] {
        return ReadValues(*list, 0,
                          {r.item0, r.item1, r.item2, r.item3, r.param4, r.param5, r.param6, r.param7, r.param8,
                           r.param9, r.param10});
      },
      [&] { return ReadResiduals(*list, r.residuals); },
      [&] {
        return ReadValues(*list, 59, {r.item59, r.item60, r.item61, r.item62, r.item63});
      });
}

ReadOutcome UnpackTrafoResidualPlane(const MPIMessage& message, TrafoResidualPlaneRecord& r) {
  const BListC* list = ArgumentsOf(message, 64);
  if (!list) return ReadOutcome::kMissing;
  return ReadInTurn(
      [&] {
        return ReadValues(
            *list, 0,
            {r.item0, r.item1, r.item2, r.item3, r.item4, r.item5, r.item6, r.item7, r.param8, r.param9, r.param10});
      },
      [&] { return ReadResiduals(*list, r.residuals); },
      [&] {
        return ReadValues(*list, 59, {r.item59, r.item60, r.item61, r.item62, r.item63});
      });
}

ReadOutcome UnpackTrafoProjectionStd(const MPIMessage& message, TrafoProjectionStdRecord& r) {
  return UnpackArguments(message, {r.item0, r.item1, r.item2, r.param3, r.param4, r.param5, r.param6, r.param7});
}

ReadOutcome UnpackTrafoProjectionLcc(const MPIMessage& message, TrafoProjectionLccRecord& r) {
  return UnpackArguments(message,
                         {r.item0, r.item1, r.item2, r.param3, r.param4, r.param5, r.param6, r.param7, r.param8});
}

ReadOutcome UnpackTrafoProjectionOm(const MPIMessage& message, TrafoProjectionOmRecord& r) {
  return UnpackArguments(message, {r.item0, r.item1, r.item2, r.item3, r.param4, r.param5, r.param6, r.param7, r.param8,
                                   r.param9, r.param10});
}

// --- The dispatch ------------------------------------------------------------------------------------------------

namespace {

constexpr bool Read(ReadOutcome outcome) { return outcome == ReadOutcome::kRead; }

using Callbacks = MPIApiCallbacks;

// The value tuples shared by several notifications, each delivered to the operation its row names.
template <void (Callbacks::*Operation)(std::int32_t, double, std::int32_t, double, double, double)>
void UnpackPositionTuple(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, c3 = 0;
  double b = 0, d = 0, e = 0, f = 0;
  if (Read(UnpackArguments(m, {a, b, c3, d, e, f}))) (c.*Operation)(a, b, c3, d, e, f);
}

template <void (Callbacks::*Operation)(std::int32_t, std::int32_t, std::int32_t)>
void UnpackIntTriple(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, b = 0, d = 0;
  if (Read(UnpackArguments(m, {a, b, d}))) (c.*Operation)(a, b, d);
}

template <void (Callbacks::*Operation)(std::int32_t)>
void UnpackIntArgument(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0;
  if (Read(UnpackArguments(m, {a}))) (c.*Operation)(a);
}

template <void (Callbacks::*Operation)(std::int32_t, std::int32_t)>
void UnpackIntPair(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, b = 0;
  if (Read(UnpackArguments(m, {a, b}))) (c.*Operation)(a, b);
}

template <void (Callbacks::*Operation)(bool, bool)>
void UnpackBoolPair(Callbacks& c, const MPIMessage& m) {
  bool a = false, b = false;
  if (Read(UnpackArguments(m, {a, b}))) (c.*Operation)(a, b);
}

template <void (Callbacks::*Operation)(bool)>
void UnpackBoolArgument(Callbacks& c, const MPIMessage& m) {
  bool a = false;
  if (Read(UnpackArguments(m, {a}))) (c.*Operation)(a);
}

/// One enumeration, stored as its range says.
template <const EnumRange& Range, void (Callbacks::*Operation)(std::int32_t)>
void UnpackEnumArgument(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0;
  if (Read(UnpackArguments(m, {{Range, a}}))) (c.*Operation)(a);
}

template <typename Record, ReadOutcome (*Unpack)(const MPIMessage&, Record&),
          void (Callbacks::*Operation)(const Record&)>
void UnpackRecord(Callbacks& c, const MPIMessage& m) {
  Record record{};
  if (Read(Unpack(m, record))) (c.*Operation)(record);
}

void UnpackSatellitesTracked(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, b = 0, d = 0, e = 0;
  if (Read(UnpackArguments(m, {{kRangeCorrectionReceived, a}, {kRangeCorrectionReceived, b}, d, e})))
    c.OnSatellitesTracked(a, b, d, e);
}

void UnpackDoubleTriple(Callbacks& c, const MPIMessage& m) {
  double a = 0, b = 0, d = 0;
  if (Read(UnpackArguments(m, {a, b, d}))) c.OnDop(a, b, d);
}

void UnpackNoArguments(Callbacks& c, const MPIMessage&) { c.OnDiagnostics({}); }

void UnpackDoubleArgument(Callbacks& c, const MPIMessage& m) {
  double a = 0;
  if (Read(UnpackArguments(m, {a}))) c.OnBaseline(a);
}

void UnpackRadioCommandCompletion(Callbacks& c, const MPIMessage& m) {
  std::int32_t operation = 0, result = 0;
  if (Read(UnpackArguments(m, {operation, {kRangeRadioCompatibility, result}})))
    c.OnRadioCommandCompletion(operation, result);
}

void UnpackBatteryConnection(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0;
  bool b = false;
  if (Read(UnpackArguments(m, {a, b}))) c.OnBatteryConnection(a, b);
}

void UnpackPowerButton(Callbacks& c, const MPIMessage& m) {
  bool a = false;
  double b = 0;
  if (Read(UnpackArguments(m, {a, b}))) c.OnPowerButton(a, b);
}

void UnpackInclinometer(Callbacks& c, const MPIMessage& m) {
  bool a = false;
  double b = 0, d = 0;
  if (Read(UnpackArguments(m, {a, b, d}))) c.OnInclinometer(a, b, d);
}

void UnpackNTripStatusArguments(Callbacks& c, const MPIMessage& m) {
  NTRIPStatusValues v;
  if (Read(UnpackArguments(m, {v.flag0, v.sourceTableReady, v.flag2, v.value3, v.flag4}))) c.OnNTripStatus(v);
}

void UnpackInternalTemperatures(Callbacks& c, const MPIMessage& m) {
  std::int8_t a = 0, b = 0;
  bool d = false;
  if (Read(UnpackArguments(m, {a, b, d}))) c.OnInternalTemperatures(a, b, d);
}

void UnpackStorageStatus(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, b = 0, e = 0;
  std::string d;
  if (Read(UnpackArguments(m, {a, {kRangeStorageStatus, b}, d, e}))) c.OnStorageStatus(a, b, d, e);
}

void UnpackUpgradeStatus(Callbacks& c, const MPIMessage& m) {
  std::int32_t a = 0, d = 0;
  std::string b;
  if (Read(UnpackArguments(m, {{kRangeUpgradeStatus, a}, b, d}))) c.OnUpgradeStatus(a, b, d);
}

void UnpackBluetoothConnection(Callbacks& c, const MPIMessage& m) {
  bool a = false;
  std::string b, d;
  if (Read(UnpackArguments(m, {a, b, d}))) c.OnBluetoothConnection(a, b, d);
}

void CallPong(Callbacks& c, const MPIMessage&) { c.OnPong(); }
void CallSettingChanged(Callbacks& c, const MPIMessage&) { c.OnSettingChanged(); }

// In callback id order; observer ids as in the observer table.
constexpr DispatchRow kDispatch[] = {
    {2, 27, CallPong},
    {3, 0, UnpackPositionTuple<&Callbacks::OnPosition>},
    {4, 1, UnpackPositionTuple<&Callbacks::OnVelocity>},
    {5, 3, UnpackIntTriple<&Callbacks::OnSatellitesAvailable>},
    {6, 4, UnpackIntTriple<&Callbacks::OnSatellitesUsed>},
    {7, 40, UnpackSatellitesTracked},
    {8, 5, UnpackDoubleTriple},
    {9, 2, UnpackPositionTuple<&Callbacks::OnPositionQuality>},
    {10, 6, UnpackNoArguments},
    {11, 7, UnpackIntArgument<&Callbacks::OnRadioSignalQuality>},
    {12, 8, UnpackEnumArgument<kRangeCorrectionReceived, &Callbacks::OnCorrectionReceived>},
    {13, 9, UnpackIntArgument<&Callbacks::OnCorrectionRate>},
    {14, 18, UnpackRadioCommandCompletion},
    {15, 19, UnpackIntArgument<&Callbacks::OnModemRssi>},
    {16, 22, UnpackEnumArgument<kRangeRadioType, &Callbacks::OnModemService>},
    {17, 21, UnpackBoolPair<&Callbacks::OnModemConnection>},
    {18, 20, UnpackBoolPair<&Callbacks::OnModemDataflow>},
    {19, 45, UnpackBoolArgument<&Callbacks::OnModemTemperatureShutdown>},
    {20, 23, UnpackBatteryConnection},
    {21, 24, nullptr},
    {22, 25, UnpackIntPair<&Callbacks::OnInternalBattery>},
    {23, 16, UnpackBoolPair<&Callbacks::OnRadioDataflow>},
    {24, 17, UnpackBoolPair<&Callbacks::OnExt1Dataflow>},
    {25, 28, UnpackBoolArgument<&Callbacks::OnGpsExternalAntenna>},
    {26, 26, UnpackPowerButton},
    {27, 10, UnpackEnumArgument<kRangeBaseStatus, &Callbacks::OnBaseStatus>},
    {28, 12, UnpackStorageStatus},
    {29, 13, UnpackUpgradeStatus},
    {30, 14, UnpackIntPair<&Callbacks::OnFlashMemStatus>},
    {31, 15, UnpackIntPair<&Callbacks::OnUsbMemStatus>},
    {32, 29, UnpackRecord<TrafoHelmMoloRecord, UnpackTrafoHelmMolo, &Callbacks::OnTrafoHelmmolo>},
    {33, 30, UnpackRecord<TrafoMoloBadeRecord, UnpackTrafoMoloBade, &Callbacks::OnTrafoMolobade>},
    {34, 31, UnpackRecord<TrafoResidualEllipsRecord, UnpackTrafoResidualEllips, &Callbacks::OnTrafoResidualEllips>},
    {35, 32, UnpackRecord<TrafoResidualPlaneRecord, UnpackTrafoResidualPlane, &Callbacks::OnTrafoResidualPlane>},
    {36, 33, UnpackRecord<TrafoProjectionStdRecord, UnpackTrafoProjectionStd, &Callbacks::OnTrafoProjectionStd>},
    {37, 34, UnpackRecord<TrafoProjectionLccRecord, UnpackTrafoProjectionLcc, &Callbacks::OnTrafoProjectionLcc>},
    {38, 35, UnpackRecord<TrafoProjectionOmRecord, UnpackTrafoProjectionOm, &Callbacks::OnTrafoProjectionOm>},
    {39, 36, UnpackBluetoothConnection},
    {40, 37, CallSettingChanged},
    {41, 11, UnpackDoubleArgument},
    {42, 39, UnpackInclinometer},
    {43, 41, UnpackRecord<ExtendedPositionRecord, UnpackExtendedPosition, &Callbacks::OnExtendedPosition>},
    {44, 43, UnpackNTripStatusArguments},
    {46, 42, UnpackIntArgument<&Callbacks::OnVoltageChanged>},
    {47, 46, nullptr},
    {48, 47, nullptr},
    {49, 44, UnpackInternalTemperatures},
    {50, 48, UnpackEnumArgument<kRangeRadioType, &Callbacks::OnExternalRadioType>},
};

}  // namespace

std::span<const DispatchRow> DispatchTable() { return kDispatch; }

void DispatchNotification(MPIApiCallbacks& callbacks, const MPIMessage& message) {
  const auto* row = std::find_if(std::begin(kDispatch), std::end(kDispatch),
                                 [&](const DispatchRow& r) { return r.callbackId == message.functionId; });
  if (row == std::end(kDispatch) || !row->deliver) return;
  if (!callbacks.IsCallbackEnabled(std::uint32_t(row->observerId))) return;
  row->deliver(callbacks, message);
}

void MPIMessager::DispatchNotification(MPIApi* owner, const MPIMessage& message) {
  if (MPIApiCallbacks* callbacks = owner->Callbacks()) ZAR60UZI::DispatchNotification(*callbacks, message);
}

}  // namespace ZAR60UZI
