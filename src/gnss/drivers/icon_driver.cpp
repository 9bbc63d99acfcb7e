#include "gnss/drivers/icon_driver.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "instruments/frame_assembler.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <cmath>

using namespace ZAR60UZI;

namespace {

constexpr double kDegreesToRadians = 0.017453292519943334;
constexpr double kRadiansToDegrees = 57.295779513082195;
constexpr int kInstrumentKindReference = 16;
constexpr int kPositionRateMs = 1000;
constexpr int kNotificationsOn = 1, kNotificationsOff = 0;

/// The observers the driver listens to, in the order it subscribes them.
constexpr std::int32_t kDriverObservers[] = {26, 8, 5, 4, 1, 18, 41};

/// Heights to the receiver: measured to the bottom of the mount, or to the height hook.
enum HeightReference : int { kHeightToMount = 0, kHeightToHook = 2 };
/// The hook lies this far below the antenna reference point, in mm.
constexpr double kHookVerticalMm = 360.0;

int SolutionOfKind(int kind) {
  switch (kind) {
    case 1:
      return kSolutionAutonomous;
    case 2:
      return kSolutionDgps;
    case 3:
      return kSolutionRtkFixed;
    default:
      return kSolutionNone;
  }
}

int SystemOfSatellite(int system) {
  switch (system) {
    case 0:
      return kSystemGps;
    case 1:
      return kSystemGlonass;
    case 2:
      return kSystemGalileo;
    default:
      return kSystemUnknown;
  }
}

}  // namespace

// --- The notification handler -------------------------------------------------------------------------------------

IconCallbackHandler::IconCallbackHandler(MPIApi* sdk) : MPIApiCallbacks(sdk) {
  EnableCallback(-1, false);
  for (const std::int32_t observer : kDriverObservers) EnableCallback(observer, true);
}

void IconCallbackHandler::OnExtendedPosition(const ExtendedPositionRecord& r) {
  if (!m_pDriver || !m_pData) return;
  G2DataPosition& position = m_pData->position;
  // A position out of its range or not a number is no solution, and the last one stays.
  if (!G2Base::IsPublishablePosition(r.latitude * kRadiansToDegrees, r.longitude * kRadiansToDegrees, r.height)) {
    position.solutionType = kSolutionNone;
    m_pDriver->Publish(0);
    return;
  }
  position.time = G2Base::GpsTimeToDate(r.week, unsigned(std::max(0.0, r.timeOfWeek)));
  position.geodetic.latitude = r.latitude * kRadiansToDegrees;
  position.geodetic.longitude = r.longitude * kRadiansToDegrees;
  position.geodetic.height = r.height;
  position.geodetic.sigmaLatitude = r.sigmaLatitude;
  position.geodetic.sigmaLongitude = r.sigmaLongitude;
  position.geodetic.sigmaHeight = r.sigmaHeight;
  position.solutionType = SolutionOfKind(r.solutionKind);
  // The age is the longer of the time since the last correction and the gap before it.
  if (m_dwLastCorrection != 0 && m_dwPrevCorrection != 0) {
    const std::uint32_t now = Clock::TickCount();
    m_pData->correction.age =
        std::max(double(now - m_dwLastCorrection) * 0.001, double(m_dwLastCorrection - m_dwPrevCorrection) * 0.001);
  } else {
    m_pData->correction.age = -1.0;
  }
  m_pDriver->Publish(1);
}

void IconCallbackHandler::OnVelocity(std::int32_t, double, std::int32_t, double east, double north, double) {
  if (!m_pDriver || !m_pData) return;
  m_pData->position.speed = std::sqrt(east * east + north * north);
  m_pData->position.course = 90.0 - std::atan2(east, north) * kRadiansToDegrees;
  m_pDriver->Publish(0);
}

void IconCallbackHandler::OnSatellitesUsed(std::int32_t first, std::int32_t second, std::int32_t third) {
  if (!m_pDriver || !m_pData) return;
  m_pData->satellites.satellitesUsed = first + second + third;
  m_pDriver->Publish(0);
}

void IconCallbackHandler::OnDop(double hdop, double vdop, double) {
  if (!m_pDriver || !m_pData) return;
  m_pData->satellites.hdop = hdop;
  m_pData->satellites.vdop = vdop;
  m_pData->satellites.pdop = std::sqrt(hdop * hdop + vdop * vdop);
  m_pDriver->Publish(0);
}

void IconCallbackHandler::OnCorrectionReceived(std::int32_t value) {
  if (value != 0) return;
  const std::uint32_t now = Clock::TickCount();
  m_dwPrevCorrection = m_dwLastCorrection != 0 ? m_dwLastCorrection : now;
  m_dwLastCorrection = now;
}

void IconCallbackHandler::OnRadioCommandCompletion(std::int32_t operation, MPI::Radio::RadioOperationResult result) {
  {
    const std::lock_guard lock(m_radioLock);
    m_completions[operation] = result;
    if (operation == m_nRadioOperation) m_bRadioOk = result == 1 ? 1 : 0;
  }
  m_hRadioDone.notify_all();
}

bool IconCallbackHandler::AwaitRadioCompletion(int operation, int timeoutMs) {
  std::unique_lock lock(m_radioLock);
  m_nRadioOperation = operation;
  m_bRadioOk = 0;
  const Clock::TimePoint deadline = Clock::Now() + std::chrono::milliseconds(timeoutMs);
  // A completion that came before the operation number was known is in the map already.
  while (m_completions.find(operation) == m_completions.end()) {
    const Clock::TimePoint now = Clock::Now();
    if (now >= deadline) break;
    m_hRadioDone.wait_for(lock, std::max(Clock::ToReal(deadline - now), Clock::Duration(std::chrono::milliseconds(1))));
  }
  const auto found = m_completions.find(operation);
  m_nRadioOperation = -1;
  if (found == m_completions.end()) return false;
  m_bRadioOk = found->second == 1 ? 1 : 0;
  m_completions.erase(found);
  return m_bRadioOk == 1;
}

void IconCallbackHandler::OnPowerButton(bool off, double) {
  if (off && m_pDriver) m_pDriver->NoticePoweredOff();
}

// --- The driver ------------------------------------------------------------------------------------------------

G2Icon::G2Icon(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {}

G2Icon::~G2Icon() {
  // A configuration task that still runs gets no more answers and ends; no frame may reach the SDK once it
  // goes, and the SDK must not call a handler that has gone.
  m_stopping = true;
  {
    const std::lock_guard work(m_workDataLock);
    if (m_pSdk) m_pSdk->Messager().Abort();
  }
  StopConfigurationTask();
  StopReceiveThread();
  m_pSdk.reset();
  m_pCallbacks.reset();
}

QString G2Icon::SdkTextToString(const std::string& text) {
  return CSurveyUtility::AnsiToString(text.c_str(), int(std::strlen(text.c_str())));
}

void G2Icon::NoticePoweredOff() {
  if (!m_pHost) return;
  const QString title = m_pConfig ? m_pConfig->m_Model.name : QStringLiteral("dURU rur 60");
  m_pHost->PostNotice(title, CLoadStr(text::ManuallyPoweredOff));
}

int G2Icon::Identify() {
  {
    // The receive thread hands bytes to the SDK under this lock.
    const std::lock_guard work(m_workDataLock);
    if (!m_pSdk) m_pSdk = std::make_unique<MPIApi>(&m_Port);
    if (m_stopping) m_pSdk->Messager().Abort();
  }
  ApplyFraming();
  m_Port.EnableInactivityReport(0);
  return m_pSdk->Ping() == kRemoteSuccess ? 1 : 0;
}

int G2Icon::ParseData(const char* frame, int length, int*) {
  if (m_pSdk && frame && length > 0) m_pSdk->OnBytesReceived(reinterpret_cast<const std::uint8_t*>(frame), length);
  return 0;
}

int G2Icon::InitializeReceiver() {
  m_Port.EnableInactivityReport(0);
  StopOutputs();
  int result = 0;
  [&] {
    std::string server;
    bool compatible = false;
    if (!m_pSdk || m_pSdk->ProtocolVersionCheck(MPIProtocolVersion, server, compatible) != kRemoteSuccess) return;
    if (!compatible) {
      RecordWaitError(
          QSprintf(text::SdkVersionMismatch, QString::fromLatin1(MPIProtocolVersion), SdkTextToString(server)));
      return;
    }
    if (!m_pCallbacks) {
      m_pCallbacks = std::make_unique<IconCallbackHandler>(m_pSdk.get());
      m_pCallbacks->m_pDriver = this;
      m_pCallbacks->m_pData = &m_WorkData;
      m_pSdk->SetCallbacks(m_pCallbacks.get());
    }
    const bool rateSet = m_pSdk->PositionRateSet(kPositionRateMs) == kRemoteSuccess;
    result = rateSet ? 1 : 0;
    double hdop = 0, vdop = 0, unused = 0;
    if (m_pSdk->GNSSDOP(hdop, vdop, unused) == kRemoteSuccess) {
      const std::lock_guard work(m_workDataLock);
      m_WorkData.satellites.hdop = hdop;
      m_WorkData.satellites.vdop = vdop;
      m_WorkData.satellites.pdop = std::sqrt(hdop * hdop + vdop * vdop);
      PublishData(0);
    }
    int a = 0, b = 0, c = 0;
    if (m_pSdk->SatellitesUsedCount(a, b, c) == kRemoteSuccess) {
      const std::lock_guard work(m_workDataLock);
      m_WorkData.satellites.satellitesUsed = a + b + c;
      PublishData(0);
    }
    if (!rateSet) return;
    result = m_pSdk->RadioType(m_nRadioType) == kRemoteSuccess ? 1 : 0;
    if (result != 1) return;
    if (m_pConfig) m_pConfig->m_Model.radioModels = m_nRadioType == 1 ? 8 : m_nRadioType == 2 ? 128 : 1;
    result = ApplyTolerances();
    if (result == 1) result = SetGlonass(1);
    if (result != 1) return;
    result = SetAntenna();
    if (result == 1) return;
    ShowWaitMessage(CLoadStr(text::SwitchingAntennaModels));
    RecordWaitResult(CLoadStr(text::OwnAntennaOnly));
    bool external = false;
    if (m_pSdk->GPSExternalAntenna(external) == kRemoteSuccess) {
      if (external) {
        m_pProfile->AntennaModel = QStringLiteral("User Defined");
      } else {
        m_pProfile->AntennaModel = QString::fromLatin1(kOwnAntenna);
        m_pProfile->AntennaDesc = QString::fromLatin1(kBottomOfMount);
      }
      result = SetAntenna();
    } else {
      result = 0;
    }
    if (result != 1) RecordWaitError(CLoadStr(text::AntennaNotConfigured));
  }();
  if (m_pHost && m_pHost->InstrumentKind() == kInstrumentKindReference && m_pConfig)
    m_pConfig->m_Model.formatMask = 2 | 4;  // RTCM 3 and CMR
  m_Port.InactivityInterval = 5;
  m_Port.EnableInactivityReport(1);
  return result;
}

int G2Icon::Shutdown(int) { return StopOutputs(); }

int G2Icon::StartOutputs() { return m_pSdk && m_pSdk->NotifyEnable(kNotificationsOn) == kRemoteSuccess ? 1 : 0; }

int G2Icon::StopOutputs() { return m_pSdk && m_pSdk->NotifyEnable(kNotificationsOff) == kRemoteSuccess ? 1 : 0; }

int G2Icon::ApplyTolerances() {
  const structProfileG2& p = *m_pProfile;
  const int mask = p.tolerances[std::size_t(std::clamp(p.Tolerance, 0, 2))].SVMask;
  if (!m_pSdk || m_pSdk->ElevationMaskSet(mask * kDegreesToRadians) != kRemoteSuccess) return 0;
  m_nElevationMask = mask;
  return 1;
}

int G2Icon::SetGlonass(int on) {
  if (!m_pSdk || m_pSdk->GlonassEnabledSet(on ? 1 : 0) != kRemoteSuccess) return 0;
  m_bGlonass = on ? 1 : 0;
  return 1;
}

int G2Icon::SetAntenna() {
  bool external = false;
  if (!m_pSdk || m_pSdk->GPSExternalAntenna(external) != kRemoteSuccess) return 0;
  structG2Antenna* row = m_pConfig ? m_pConfig->FindAntennaRow() : nullptr;
  if (row && row->kind == 0 && row->name == QLatin1String(kOwnAntenna)) {
    if (external) return 0;
    if (m_pSdk->AntennaTypeSet(kOwnAntenna) != kRemoteSuccess) return 0;
    const bool hook = row->measuringPoint == QLatin1String(kHeightHook);
    if (!hook && row->measuringPoint != QLatin1String(kBottomOfMount)) return 0;
    if (m_pSdk->AntennaHeightSet(m_pConfig->ReduceAntennaHeight(0), hook ? kHeightToHook : kHeightToMount) !=
        kRemoteSuccess)
      return 0;
    std::string name;
    double offset = 0;
    if (m_pSdk->AntennaTypeGet(name, offset) != kRemoteSuccess) return 0;
    row->offsetL1 = row->offsetL2 = offset * 1000;
    row->vertical = hook ? kHookVerticalMm : 0;
    row->radius = 0;
    return 1;
  }
  if (!external) return 0;
  const double toPhaseCentre = m_pConfig ? m_pConfig->ReduceAntennaHeight(1) : 0;
  return m_pSdk->AntennaTypeSet(kExternalAntenna) == kRemoteSuccess &&
                 m_pSdk->AntennaHeightSet(toPhaseCentre, kHeightToMount) == kRemoteSuccess
             ? 1
             : 0;
}

int G2Icon::QueryReceiverInfo() {
  bool ok = m_pSdk != nullptr;
  G2DataHardware hardware;
  // Identity texts, each only while the requests before it succeeded.
  const std::pair<bool, int> identity[] = {{false, 0}, {false, 1}, {true, 0}, {false, 4}, {false, 3}};
  for (std::size_t k = 0; ok && k < std::size(identity); ++k) {
    std::string version;
    const auto [software, component] = identity[k];
    ok = (software ? m_pSdk->SoftwareVersion(component, version) : m_pSdk->HardwareVersion(component, version)) ==
         kRemoteSuccess;
    if (ok) hardware.identityTexts[k] = SdkTextToString(version);
  }
  bool present[2] = {false, false};
  if (ok) ok = m_pSdk->BatteryPresence(present[0], present[1]) == kRemoteSuccess;
  for (int battery = 1; ok && battery <= 2; ++battery) {
    QString& text = hardware.powerTexts[std::size_t(battery - 1)];
    if (!present[battery - 1]) {
      text = CLoadStr(text::BatteryNotAvailable);
      continue;
    }
    BatteryDetailsRecord details;
    ok = m_pSdk->BatteryDetails(battery, details) == kRemoteSuccess;
    if (!ok) break;
    if (details.flag3 && details.flag4 && details.flag5 && details.fullCapacity != 0) {
      const double percent = std::min(100.0, details.remainingCapacity * 100.0 / details.fullCapacity) - 1;
      text = QString::fromStdString(Sprintf("%.0f%%", percent));
    } else {
      text = QString::fromStdString(Sprintf("%.1fV", details.voltage * 0.001));
    }
  }
  const std::lock_guard work(m_workDataLock);
  if (ok)
    m_WorkData.hardware = hardware;
  else
    m_WorkData.hardware.Clear();
  PublishData(0);
  return ok ? 1 : 0;
}

int G2Icon::QueryLinkStatus() {
  if (!m_pSdk) return 0;
  Internet().SetPaused(1);
  double latitude = 0, longitude = 0, height = 0;
  int station = 0;
  std::string format;
  bool ok = m_pSdk->GNSSReferenceCoordinateLLH(latitude, longitude, height) == kRemoteSuccess &&
            m_pSdk->GNSSReferenceID(station) == kRemoteSuccess &&
            m_pSdk->RoverReferenceFormatGet(format) == kRemoteSuccess;
  if (ok && format == "AUTO") ok = m_pSdk->DetectedReferenceFormat(format) == kRemoteSuccess;
  {
    const std::lock_guard work(m_workDataLock);
    G2DataCorrection& correction = m_WorkData.correction;
    if (!ok) {
      correction.Clear();
    } else {
      correction.format = SdkTextToString(format);
      correction.stationId = QString::number(station);
      correction.basePosition.latitude = latitude * kRadiansToDegrees;
      correction.basePosition.longitude = longitude * kRadiansToDegrees;
      correction.basePosition.height = height;
    }
    PublishData(0);
  }
  Internet().SetPaused(0);
  return ok ? 1 : 0;
}

int G2Icon::RequestSatellites(int) {
  std::vector<SatelliteViewEntry> view;
  const bool ok = m_pSdk && m_pSdk->SatelliteView(view) == kRemoteSuccess;
  const std::lock_guard work(m_workDataLock);
  G2DataSatelliteList& list = m_WorkData.satellites;
  list.RemoveAll();
  if (ok) {
    for (const SatelliteViewEntry& entry : view) {
      G2DataSatellite satellite;
      satellite.id = entry.sat;
      satellite.elevation = entry.elevation;
      satellite.azimuth = entry.azimuth;
      satellite.used = entry.tracked_rov != 0 ? 1 : 0;
      satellite.snr[0] = double(std::uint32_t(entry.snr_rov));
      satellite.system = SystemOfSatellite(entry.sat_system);
      const auto& items = list.Items();
      const bool known = std::any_of(items.begin(), items.end(), [&](const G2DataSatellite& s) {
        return s.id == satellite.id && s.system == satellite.system;
      });
      if (!known) list.AddCopy(satellite);
    }
  }
  PublishData(0);
  return 0;
}

std::string G2Icon::RoverFormatText(int format) {
  switch (format) {
    case 1:
      return "RTCM2.1819";
    case 2:
      return "RTCM3";
    case 4:
    case 8:
      return "CMR";
    case 16:
      return "RIDAZ";
    case 512:
      return "RIDAZ4G";
    default:
      return "AUTO";
  }
}

int G2Icon::SetRoverCorrections(int format) {
  if (!m_pSdk) return 0;
  const bool rover = m_pSdk->GNSSOperationModeSet(0) == kRemoteSuccess;
  if (format == -1) return rover ? 1 : 0;
  const bool station = m_pSdk->RoverBaseStationIDSet(0, 0) == kRemoteSuccess;
  const bool formatSet = m_pSdk->RoverReferenceFormatSet(RoverFormatText(format)) == kRemoteSuccess;
  return rover && station && formatSet ? 1 : 0;
}

int G2Icon::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  if (!m_pSdk) return 0;
  const std::string station = Sprintf("%d", referenceId);
  const std::string format = m_pProfile->CorrectionMsg == 2 ? "RTCM3" : "CMR";
  const int interface = BaseInterface();
  // Every message goes out, whatever the one before it answered.
  const int results[] = {
      m_pSdk->GNSSOperationModeSet(0),
      m_pSdk->GNSSBaseCoordinateLLHSet(latitude * kDegreesToRadians, longitude * kDegreesToRadians, height, station),
      m_pSdk->BaseReferenceFormatSet(interface, format),
      m_pSdk->BaseObservationRateSet(interface, 1000),
      m_pSdk->BaseInformationRateSet(interface, 15000),
      m_pSdk->BaseStatusRateSet(interface, 30000),
      m_pSdk->BaseTimeSliceSet(interface, 0, 1, 1),
      m_pSdk->BaseStationIDSet(referenceId),
  };
  const int antenna = SetAntenna();
  const int base = m_pSdk->GNSSOperationModeSet(1);
  const int reinit = m_pSdk->BaseGNSSReInit();
  const bool all = std::all_of(std::begin(results), std::end(results), [](int r) { return r == kRemoteSuccess; });
  return antenna == 1 && all && base == kRemoteSuccess && reinit == kRemoteSuccess ? 1 : 0;
}

int G2Icon::QueryBasePosition(double& latitude, double& longitude, double& height) {
  latitude = m_BasePosition.latitude;
  longitude = m_BasePosition.longitude;
  height = m_BasePosition.height;
  return 1;
}

int G2Icon::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kInstrumentKindReference) return 0;
  return kLinkFormat | kLinkAge | kLinkStationId | kLinkBasePosition;
}

int G2Icon::ForwardCorrections(const char* bytes, int length) {
  if (!m_pSdk || !bytes || length <= 0) return 0;
  return m_pSdk->BaseDataPush(std::string(bytes, std::size_t(length))) == kRemoteSuccess ? 1 : 0;
}
