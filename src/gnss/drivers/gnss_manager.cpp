#include "gnss/drivers/gnss_manager.h"

#include "coordsys/texts.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/driver_factory.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "settings/app_settings.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

constexpr int kObservationModeGnss = 3;
constexpr int kInstrumentKindRover = 4;
constexpr std::uint32_t kModelKeepLineSettings = 0x200002;
constexpr std::uint32_t kModelLBandAllowed = 0x20000001;
constexpr std::uint32_t kModelNmea = 0x400001;
constexpr std::uint32_t kModelNoLinkPrompt = 0x800008;
constexpr std::uint32_t kModelStationIdA = 0x20000001;
constexpr std::uint32_t kModelStationIdB = 0x20000002;
constexpr int kLinkQueryEvery = 15;
constexpr int kPressesBeforeModeCheck = 20;
constexpr std::uint32_t kDoublePressMs = 749;
/// How long the projection check waits for the conversion lock, as a conversion does.
constexpr Clock::Duration kConversionLockWait = std::chrono::milliseconds(200);

QString DopText(const char* name, double value) {
  return QString::fromStdString(Sprintf(value < 10.0 ? "%s\n%.1f" : "%s\n%.0f", name, value));
}

}  // namespace

G2::G2(IGnssHost* host, CGPSPosition* position)
    : m_host(host),
      m_ownPosition(position ? nullptr : std::make_unique<CGPSPosition>()),
      m_Position(position ? *position : *m_ownPosition),
      m_Occupation(m_Position, [this] { return OccupationInputs(); }) {
  // A shared service already has the program's collaborators.
  if (host && !position) m_Position.SetCollaborators(&host->Prompt(), host->CoordSysSetup());
  InitDefaults();
  connect(this, &G2::ReferenceCheckNotice, this, &G2::OnReferenceCheckNotice, Qt::QueuedConnection);
  connect(
      this, &G2::UserToldNotice, this,
      [this](const QString& title, const QString& text) {
        m_host->Prompt().Tell(PromptKind::Information, text, title);
      },
      Qt::QueuedConnection);
}

G2::~G2() {
  // The driver's threads call back into this manager: it goes first.
  DeleteDriver();
}

void G2::InitDefaults() {
  m_bConnected = false;
  m_bNotifyMeasureDlg = 0;
  m_bNotifyRefAutoDlg = 0;
  m_nDopIndex = 0;
  m_bAutoPan = 0;
  m_dwLastPanTick = 0;
  m_bMeasuring = 0;
  m_bAutoRecord = 0;
  m_bFirstAutoPoint = 0;
  m_bProjectionChecked = false;
  m_dwLastTrackTick = 0;
  m_bAutoStats = 0;
  m_bAutoStore = 0;
  m_dRealTimeMaxAge = 5.0;
  m_bSkipModemSetting = 1;
  m_bOnPozTagging = 0;
  m_bPromptRawLogging = 1;
  m_bStaticInit = 1;
  m_nLinkQueryCounter = 0;
  m_bShowRefSetup = 1;
  m_Config.ResetProfiles();
}

void G2::LoadSettings(const AppSettings& settings) {
  m_dRealTimeMaxAge = settings.gpsRealTimeMaxAge;
  m_bAutoStats = settings.gpsAutoStats;
  m_bAutoStore = settings.gpsAutoStore;
  m_bSkipModemSetting = settings.gpsSkipModemSetting;
  m_bOnPozTagging = settings.gpsOnPozTagging;
  m_bPromptRawLogging = settings.gpsPromptRawLogging;
  m_bShowRefSetup = settings.showGpsRefSetup;
}

void G2::StoreSettings(AppSettings& settings) const {
  settings.gpsRealTimeMaxAge = m_dRealTimeMaxAge;
  settings.gpsAutoStats = m_bAutoStats != 0;
  settings.gpsAutoStore = m_bAutoStore != 0;
  settings.gpsSkipModemSetting = m_bSkipModemSetting != 0;
  settings.gpsOnPozTagging = m_bOnPozTagging != 0;
  settings.gpsPromptRawLogging = m_bPromptRawLogging != 0;
  settings.showGpsRefSetup = m_bShowRefSetup != 0;
}

// --- Connecting --------------------------------------------------------------------------------------------

int G2::CreateDriver() {
  if (m_host) m_host->SetObservationMode(kObservationModeGnss);
  if (m_pDriver) {
    DeleteDriver();
    return 0;
  }
  // The working profile's model chooses the driver: a code without a row of its own leaves the previous
  // receiver's row loaded.
  const std::uint32_t code = m_Config.m_Profile.GNSSModel;
  if (m_driverFactory) m_pDriver = m_driverFactory(&m_Config, this);
  if (!m_pDriver && !DriverClassOfModel(code)) return 0;
  if (!m_pDriver) m_pDriver = MakeReceiverDriver(code, &m_Config, this);
  if (!m_pDriver) {
    if (m_host)
      m_host->Prompt().Tell(PromptKind::Error, CLoadStr(text::ProtocolNotSupported), CLoadStr(text::GnssTitle));
    return 0;
  }
  m_pDriver->SetConfig(&m_Config);
  m_pDriver->SetPortEnvironment(m_portEnvironment);
  m_pDriver->SetKeepLineSettings(code == kModelKeepLineSettings ? 1 : 0);

  structPortSettings& port = m_Config.m_Profile.port;
  if (port.Port == -1 && port.BluetoothAddress.isEmpty()) {
    const std::uint64_t disconnects = m_disconnects;
    // A disconnect while the pick showed ends the connect: no port is opened for a program that is closing.
    if (!m_host || !m_host->PickBluetoothDevice(port) || m_disconnects != disconnects) {
      DeleteDriver();
      return 0;
    }
    m_Config.StoreWorkingProfile();
    m_host->SaveSettings();
  }
  const int result = m_pDriver->RunConfigurationTask(kTaskOpenPort) ? 1 : 0;
  if (m_host) m_host->ResetControlBar();
  if (result == 0) DeleteDriver();
  return result;
}

void G2::DeleteDriver() {
  // The receive thread reads `m_pDriver` with each position until the driver has joined it: the driver goes
  // while the pointer still names it, and only then is the pointer cleared.
  if (!m_pDriver) return;
  delete m_pDriver.get();
  static_cast<void>(m_pDriver.release());
}

int G2::Connect() {
  // The projection prompts let the screen run before the driver exists: a close or a disconnect there ends
  // the connect before it opens a port, and shows nothing more.
  const std::uint64_t disconnects = m_disconnects;
  const auto ended = [this, disconnects] { return m_disconnects != disconnects; };
  const bool dictionaries = m_Position.OpenDictionaries(CLoadStr(text::GnssTitle));
  int result = 1;
  if (dictionaries && m_Position.SetupProjection(true, false, ended) != 1) result = 0;
  if (ended()) result = 0;
  if (result == 1) {
    m_bConnected = false;
    m_nDopIndex = 0;
    m_bProjectionChecked = false;
    m_nLastStationId = -1;
    m_nLastExpectedId = -1;
    m_measureEpoch = m_autoRecordEpoch = 0;  // the new driver counts its positions from 0
    m_Config.ReloadReceiverModel();
    if (m_host) m_host->ApplyModeTarget();
    m_bConnected = CreateDriver() == 1;
    result = m_bConnected ? 1 : 0;
  }
  if (result == 1) {
    m_Config.m_strLastToleranceRT.clear();
    m_Config.m_strLastTolerancePP.clear();
    if (m_host && m_bPromptRawLogging && m_Config.m_Model.postProcessing == 1 &&
        m_host->Prompt().Ask(CLoadStr(text::OfferRawLogging), CLoadStr(text::ReceiverTitle)))
      m_host->RunRawLoggingDialog();
    if (!StillConnected()) result = 0;
  }
  if (result == 1) {
    const int role = m_Config.m_Profile.GNSSMode;
    if (role == kRoleRover) {
      G2Data data;
      const std::uint32_t code = m_Config.m_Profile.GNSSModel;
      if (GetLatestData(data) &&
          (data.position.solutionType == kSolutionRtkFloat || data.position.solutionType == kSolutionRtkFixed) &&
          m_bSkipModemSetting == 1) {
        m_pDriver->SetLinkState(kLinkAlreadyWorking);
      } else if (code != kModelNmea && code != kModelNoLinkPrompt && m_pDriver->CanConfigureLink() == 1 && m_host) {
        if (IGnssConfigScreens* screens = m_host->ConfigScreens()) m_Config.PromptLinkSettings(*screens);
      }
    } else if (role == kRoleReference && m_bShowRefSetup == 1 && m_host) {
      if (m_host->ShowInfoWithCheck(CLoadStr(text::ReferenceSetUpInfo), CLoadStr(text::SameAnswerForAll),
                                    CLoadStr(text::ReceiverTitle)))
        m_bShowRefSetup = 0;
    }
    if (!StillConnected()) result = 0;
  }
  RefreshControlBar();
  if (result == 0) Disconnect(0);
  return result;
}

bool G2::StillConnected() const { return m_bConnected && m_pDriver; }

int G2::Disconnect(int how) {
  ++m_disconnects;
  if (m_host) m_host->ShowObservationToolbar(false);
  if (!m_bConnected) return 1;
  if (m_host) m_host->SetWaitCursor(true);
  if (m_pDriver && m_pDriver->IsPortActive()) m_pDriver->Shutdown(how);
  m_bMeasuring = 0;
  m_bAutoRecord = 0;
  m_bConnected = false;
  DeleteDriver();
  RefreshControlBar();
  if (m_host) m_host->SetWaitCursor(false);
  return 1;
}

// --- Data and the bar's displays ---------------------------------------------------------------------------

int G2::GetLatestData(G2Data& data) { return m_pDriver && m_pDriver->GetData(data) ? 1 : 0; }

int G2::IsReceiverActive() const { return m_pDriver && m_pDriver->IsPortActive() ? 1 : 0; }

QString G2::GetSolutionText(int type, int shortForm) const {
  return GnssSolutionText(type, shortForm, m_Config.m_Model);
}

int G2::GetSolutionCode(int type) const {
  const structG2Model& model = m_Config.m_Model;
  switch (type) {
    case kSolutionAutonomous:
    case kSolutionOverAge:
      return 2;
    case kSolutionDgps:
    case kSolutionWideArea:
      return 6;
    case kSolutionSbas:
      return 7;
    case kSolutionRtkFloat:
      return 3;
    case kSolutionRtkFixed:
      return 4;
    // The service names are listed third, second, first for the rising bits.
    case kSolutionLBand1:
      return int(model.solutionValues1[2]);
    case kSolutionLBand2:
      return int(model.solutionValues1[1]);
    case kSolutionLBand3:
      return int(model.solutionValues1[0]);
    case kSolutionPpp1:
      return int(model.solutionValues2[2]);
    case kSolutionPpp2:
      return int(model.solutionValues2[1]);
    case kSolutionPpp3:
      return int(model.solutionValues2[0]);
    default:
      return 0;
  }
}

const structToleranceG2& G2::SelectedTolerance() const {
  const int mode = m_Config.m_Profile.Tolerance;
  return m_Config.m_Profile.tolerances[std::size_t(mode >= 0 && mode < 3 ? mode : 0)];
}

QString G2::GetBarSolutionText() {
  G2Data data;
  if (!m_bConnected || !GetLatestData(data)) return {};
  int type = data.position.solutionType;
  if (!m_pDriver->IsPortActive()) {
    type = kSolutionPortInactive;
  } else {
    const int lband = m_Config.m_Profile.GNSSModel == kModelLBandAllowed ? 1 : 0;
    data.ApplyCorrectionAgeLimit(SelectedTolerance().Solution, m_dRealTimeMaxAge, lband, lband);
    type = data.position.solutionType;
    if (m_Config.m_Profile.GNSSMode == kRoleReference && type > kSolutionManual)
      return CLoadStr(text::ReferenceBarText);
  }
  return GetSolutionText(type, 0);
}

int G2::IsMeasureAllowed() {
  G2Data data;
  if (!m_bConnected || !GetLatestData(data)) return 1;
  return data.position.solutionType > 7 ? 1 : 0;
}

QString G2::GetSatelliteCountText() {
  G2Data data;
  if (!GetLatestData(data)) return QStringLiteral("0");
  return QString::number(data.satellites.satellitesUsed);
}

QString G2::GetDopText() {
  G2Data data;
  if (!m_bConnected || !GetLatestData(data)) return CLoadStr(text::NoDop);
  const G2DataSatelliteList& s = data.satellites;
  for (int step = 0; step < 4; ++step) {
    switch (m_nDopIndex) {
      case 0:
        if (s.pdop > 0) return DopText("PDOP", s.pdop);
        break;
      case 1:
        if (s.hdop > 0) return DopText("HDOP", s.hdop);
        break;
      case 2:
        if (s.vdop > 0) return DopText("VDOP", s.vdop);
        break;
      default:
        if (s.figureOfMerit != 0) return QStringLiteral("FOM\n%1").arg(s.figureOfMerit);
        break;
    }
    NextDopIndex();
  }
  return CLoadStr(text::NoDop);
}

void G2::SetMeasuring(int on) {
  m_bMeasuring = on;
  m_bAutoRecord = on;
  if (on == 1) {
    m_bFirstAutoPoint = 1;
    m_autoRecordEpoch = 0;
  }
}

int G2::RequireFix(int mode) {
  if (mode != 1) return 1;
  G2Data data;
  if (!GetLatestData(data) || data.position.solutionType == kSolutionPortInactive ||
      data.position.solutionType == kSolutionNone) {
    if (m_host)
      m_host->Prompt().Tell(PromptKind::Warning, CLoadStr(text::FixRequired), CLoadStr(text::NtripConnectionTitle));
    return 0;
  }
  return 1;
}

void G2::OnMeasureButton(int mode) {
  if (!m_host) return;
  if (m_host->MeasurePressCount() > kPressesBeforeModeCheck && m_host->MeasureModeUnconfirmed()) {
    m_host->Prompt().Tell(PromptKind::Warning, CLoadStr(text::MeasureModeUnconfirmed),
                          CLoadStr(text::MeasureModeTitle));
    return;
  }
  if (m_host->InstrumentKind() == kInstrumentKindRover) {
    if (m_nLinkQueryCounter == 0 && m_pDriver) m_pDriver->QueryLinkStatus();
    m_nLinkQueryCounter = (m_nLinkQueryCounter + 1) % kLinkQueryEvery;
  }
  if (!m_bConnected) return;
  if (m_bAutoRecord) {
    m_bAutoRecord = 0;
    m_bMeasuring = 0;
  } else {
    switch (mode) {
      case kGnssMeasureCheck:
        if (!m_host->HasCheckPoint()) {
          m_host->StartCheckPointPick();
          return;
        }
        [[fallthrough]];
      case kGnssMeasureStake:
      case kGnssMeasurePoint:
      case kGnssMeasureOffset:
      case kGnssMeasurePair:
        m_bMeasuring = 1;
        m_measureEpoch = 0;
        m_measureDialogOpen = true;
        m_host->RunMeasureDialog(mode);
        m_measureDialogOpen = false;
        m_bMeasuring = 0;
        break;
      case kGnssMeasureAutoRecord: {
        const structToleranceG2& tolerance = SelectedTolerance();
        const structProfileG2& profile = m_Config.m_Profile;
        m_Occupation.SetAutoRecord(tolerance.Solution, tolerance.SVs, tolerance.PDOP, profile.AutoRecordMode,
                                   double(profile.AutoRecordTime), profile.AutoRecordDistance);
        m_bAutoRecord = 1;
        m_bMeasuring = 1;
        m_bFirstAutoPoint = 1;
        m_autoRecordEpoch = 0;
        break;
      }
      case kGnssMeasureReferenceKnown:
        m_host->RunReferenceFromKnownPoint();
        break;
      case kGnssMeasureReferenceHere:
      case kGnssMeasureReferenceAveraged:
        m_refAutoDialogKept = true;
        m_host->RunReferenceFromOwnPosition(mode == kGnssMeasureReferenceHere ? 0 : 1);
        break;
      default:
        break;
    }
  }
  if (!m_bAutoPan) m_host->RedrawMap();
}

int G2::GpsWeekOfDate(const QDateTime& time) {
  const QDateTime start(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC);
  return int(std::floor(double(start.daysTo(time.toUTC())) / 7.0));
}

int G2::GpsSecondsOfWeek(const QDateTime& time) {
  const QDateTime start(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC);
  const QDateTime weekStart = start.addDays(qint64(GpsWeekOfDate(time)) * 7);
  return int(std::llround(double(weekStart.msecsTo(time.toUTC())) / 1000.0));
}

// --- Position update ---------------------------------------------------------------------------------------

void G2::OnNewPosition(const G2Data& data) {
  if (data.valid != 1) return;
  // A conversion lock held elsewhere says nothing of the coordinate system, and a busy conversion leaves no
  // reason to show: the check waits for a later position instead.
  std::unique_lock conversion(m_Position.ConvertMutex(), std::defer_lock);
  if (m_bConnected && !m_bProjectionChecked && data.position.solutionType != kSolutionNone &&
      conversion.try_lock_for(kConversionLockWait)) {
    double north = 0, east = 0, elevation = 0;
    const G2DataPosGeod& g = data.position.geodetic;
    const int result = m_Position.GeodeticToGrid(g.latitude, g.longitude, g.height, &north, &east, &elevation);
    const QString reason = m_Position.GetLastMessage();
    conversion.unlock();
    if (m_host && result == CGPSPosition::kOutsideUsefulRange)
      m_host->PostBarNotice(CLoadStr(text::CoordinateSystemTitle), CLoadStr(text::OutsideCoordinateSystem), true,
                            false);
    else if (m_host && result == CGPSPosition::kFailed)
      m_host->PostBarNotice(CLoadStr(text::CoordinateSystemTitle), reason, true, false);
    m_bProjectionChecked = true;
  }
  // The station is checked against the profile, which the screens change: on the screen's thread.
  if (m_pDriver && m_pDriver->LinkState() != kLinkNone && !data.correction.stationId.isEmpty() &&
      !m_referenceCheckPending.exchange(true))
    emit ReferenceCheckNotice();
  if (m_measureDialogOpen && m_bNotifyMeasureDlg == 1 && !m_measureNoticePending.exchange(true))
    emit MeasureDialogNotice();
  if (m_refAutoDialogKept && m_bNotifyRefAutoDlg == 1 && !m_refAutoNoticePending.exchange(true))
    emit RefAutoDialogNotice();
  if (m_bAutoRecord == 1 && !m_autoRecordPending.exchange(true)) emit AutoRecordNotice();
  // The bar's measure button follows the solution: a receiver whose positions come without a reply frame
  // (the maker's library) would leave it as it stood at connecting.
  RefreshControlBar();
  if (m_bConnected) {
    if (m_bAutoPan == 1 && !m_panPending.exchange(true)) emit PanNotice();
    if (!m_trackPending.exchange(true)) emit SetTrackNotice();
  }
}

void G2::OnReferenceCheckNotice() {
  m_referenceCheckPending = false;
  G2Data data;
  if (!m_pDriver || m_pDriver->LinkState() == kLinkNone || !GetLatestData(data)) return;
  const std::uint32_t code = m_Config.m_Profile.GNSSModel;
  // The station ids of these two models are not checked.
  if ((code == kModelStationIdA || code == kModelStationIdB) && !data.correction.stationId.isEmpty()) return;
  if (CheckReferenceStation(1, data) == 0 && m_host)
    m_host->PostBarNotice(
        CLoadStr(text::ReferenceStationTitle),
        QSprintf(text::ReferenceStationMismatch, int(m_nLastStationId), m_Config.m_Profile.ReferenceID), false, true);
}

int G2::CheckReferenceStation(int report, const G2Data& data) {
  if (!m_bConnected || InstrumentKind() != kInstrumentKindRover || m_Config.m_Profile.CorrectionMode == 1) return 1;
  if (data.correction.stationId.isEmpty()) return 1;
  const std::optional<double> number = ReadDouble(data.correction.stationId.trimmed());
  // A receiver's text may hold any number: one beyond an int is taken at the nearer end of its range, which
  // no profile's station has.
  constexpr double kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  const int received = number ? int(std::clamp(std::trunc(*number), kLowest, kHighest)) : 0;
  const int expected = m_Config.m_Profile.ReferenceID;
  int verdict = expected == -1 || expected == received ? 1 : 0;
  if (report == 1 && verdict == 0 && expected == m_nLastExpectedId && received == m_nLastStationId) verdict = 1;
  m_nLastExpectedId = expected;
  m_nLastStationId = received;
  return verdict;
}

// --- Track and pan -----------------------------------------------------------------------------------------

bool G2::ProjectPosition(const G2Data& data, double& north, double& east, double& elevation) {
  const G2DataPosGeod& g = data.position.geodetic;
  const int result = m_Position.GeodeticToGrid(g.latitude, g.longitude, g.height, &north, &east, &elevation);
  return result != CGPSPosition::kFailed;
}

void G2::OnSetTrackNotice() {
  m_trackPending = false;
  G2Data data;
  if (m_host) m_host->SetWaitCursor(true);
  if (GetLatestData(data)) UpdateTrack(data);
  if (m_host) m_host->SetWaitCursor(false);
}

void G2::OnPanNotice() {
  m_panPending = false;
  if (m_host) m_host->SetWaitCursor(true);
  PanToPosition();
  if (m_host) m_host->SetWaitCursor(false);
}

void G2::OnAutoRecordNotice() {
  m_autoRecordPending = false;
  // The notice may come after the press that ended the recording: the crew has stopped, nothing is recorded.
  if (m_bAutoRecord != 1) return;
  if (m_host) m_host->SetWaitCursor(true);
  AutoRecordPoint();
  if (m_host) m_host->SetWaitCursor(false);
}

OccupationContext G2::OccupationInputs() {
  OccupationContext context;
  context.maxCorrectionAge = m_dRealTimeMaxAge;
  context.role = m_Config.m_Profile.GNSSMode;
  context.referenceId = m_Config.m_Profile.ReferenceID;
  context.correctionModes = m_Config.m_Model.correctionModes;
  context.omnistar = m_Config.m_Profile.Omnistar;
  context.logFileName = [this] { return m_pDriver ? m_pDriver->GetRawLogFileName() : QString(); };
  return context;
}

int G2::TakeMeasureEpoch(G2Data& data) {
  TakeMeasureNotice();
  std::uint64_t epoch = 0;
  if (!m_pDriver || !m_pDriver->GetData(data, &epoch) || epoch == m_measureEpoch) return 0;
  m_measureEpoch = epoch;
  return 1;
}

void G2::AutoRecordPoint() {
  G2Data data;
  std::uint64_t epoch = 0;
  // An epoch is recorded once, also when a second notice came for it.
  if (!m_host || !m_pDriver || !m_pDriver->GetData(data, &epoch) || epoch == m_autoRecordEpoch) return;
  m_autoRecordEpoch = epoch;
  double north = 0, east = 0, elevation = 0;
  if (m_Occupation.CheckAutoRecord(data, north, east, elevation, nullptr) != kOccupationComplete) return;
  Pnt point;
  point.name = m_host->NextPointName();
  point.description = m_host->TopoDescription();
  const int type = m_host->TopoFeatureIsLine() ? 2 : 12;
  m_bFirstAutoPoint = 0;
  m_host->ToProjectCoordinates(north, east, elevation);
  point.northing = north;
  point.easting = east;
  point.elevation = elevation;
  const QTime time = data.position.time.toUTC().time();
  const int fixTime = time.isValid() ? time.hour() * 10000 + time.minute() * 100 + time.second() : -10101;
  const auto writeRecords = [&](const Pnt& stored) {
    return m_host->WriteGnssStatistics(stored, m_host->ToProjectDistance(m_Config.ReduceAntennaHeight(1)),
                                       m_host->ToProjectDistance(m_Config.ReduceAntennaHeight(0)), fixTime,
                                       G2DataStatistics::FromSnapshot(data));
  };
  if (!m_host->StoreMeasuredPoint(point, type, writeRecords)) return;
  m_host->AddToLinework(point);
  if (!m_bAutoPan) m_host->RedrawMap();
  m_host->PlaySound(2);
}

void G2::UpdateTrack(G2Data data) {
  double north = 0, east = 0, elevation = 0;
  const bool converted = ProjectPosition(data, north, east, elevation);
  if (converted && m_host) m_host->ToProjectCoordinates(north, east, elevation);
  // The track point lies in the project's frame, after its local transformation, back in metres: the course
  // is then the direction the arrow moves on the map.
  const double perMetre = m_host ? m_host->ToProjectDistance(1.0) : 1.0;
  const double toMetres = perMetre != 0 ? 1.0 / perMetre : 1.0;
  G2DataPosition& position = data.position;
  if (position.solutionType == kSolutionNone) {
    position.speed = 0;
    position.course = 0;
  } else if (position.speed == kGnssUnknown && position.course == kGnssUnknown) {
    double speed = 0, course = 0;
    const std::uint32_t now = Clock::TickCount();
    // A position that could not be converted, or no time passed, keeps the previous track point.
    if (converted && (m_dwLastTrackTick == 0 || now != m_dwLastTrackTick)) {
      Pnt here;
      here.northing = north * toMetres;
      here.easting = east * toMetres;
      here.elevation = elevation * toMetres;
      if (m_dwLastTrackTick != 0) {
        course = azm(m_LastTrackPnt, here);
        speed = dist(m_LastTrackPnt, here) / (double(now - m_dwLastTrackTick) * 0.001);
      }
      m_LastTrackPnt = here;
      m_dwLastTrackTick = now;
    }
    position.speed = speed;
    position.course = course;
  }
  if (!m_host) return;
  if (position.solutionType > kSolutionNone && converted)
    m_host->SetCurrentPosition(north, east, elevation, position.speed, position.course);
  m_host->ShowGnssReading(data);
}

void G2::PanToPosition() {
  G2Data data;
  if (!m_host || m_host->IsSatelliteButtonChecked() || !m_pDriver || !GetLatestData(data) || data.valid != 1 ||
      data.position.solutionType <= kSolutionNone)
    return;
  double north = 0, east = 0, elevation = 0;
  if (!ProjectPosition(data, north, east, elevation)) return;
  m_host->ToProjectCoordinates(north, east, elevation);
  m_host->CenterOnPoint(north, east, elevation);
}

void G2::OnPanButton() {
  const std::uint32_t now = Clock::TickCount();
  if (now - m_dwLastPanTick > kDoublePressMs) {
    m_bAutoPan = 0;
    PanToPosition();
    if (m_host) {
      m_host->RefreshMap();
      m_host->SetPanButtonChecked(false);
    }
  } else {
    m_bAutoPan = 1;
    if (m_host) m_host->SetPanButtonChecked(true);
  }
  m_dwLastPanTick = now;
}

// --- What the driver needs -----------------------------------------------------------------------------------

bool G2::RunWaitDlg(const QString& title, const QString& message, const std::function<void(int)>& start,
                    bool cancellable) {
  if (m_host) return m_host->RunWaitDlg(title, message, start, cancellable);
  {
    const std::lock_guard lock(m_taskErrorLock);
    m_taskError.clear();
  }
  m_taskEnded.Reset();
  start(0);
  m_taskEnded.Wait();
  const std::lock_guard lock(m_taskErrorLock);
  return m_taskError.isEmpty();
}
void G2::SetWaitMessage(int run, const QString& text) {
  if (m_host) m_host->SetWaitMessage(run, text);
}
void G2::SetWaitError(int run, const QString& text) {
  if (m_host) {
    m_host->SetWaitError(run, text);
    return;
  }
  const std::lock_guard lock(m_taskErrorLock);
  if (m_taskError.isEmpty()) m_taskError = text;
}
void G2::SetWaitResult(int run, const QString& text) {
  if (m_host) m_host->SetWaitResult(run, text);
}
void G2::FailWaitDlg(int run, const QString& error) {
  if (m_host) {
    m_host->FailWaitDlg(run, error);
    return;
  }
  if (!error.isEmpty()) SetWaitError(run, error);
  m_taskEnded.Set();
}
void G2::SaveSettings() {
  if (!m_host) return;
  // A driver's worker (the rate search of the port opening, the set-up of a link) keeps the profile it settled
  // on: the settings are written, and a failure to write them told, on the screens' thread.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this] { SaveSettings(); }, Qt::QueuedConnection);
    return;
  }
  m_host->SaveSettings();
}
void G2::WriteRawNote(const QString& text) {
  if (m_host) m_host->WriteRawNote(text);
}
void G2::RefreshControlBar() {
  if (m_host) m_host->RefreshControlBar();
}
void G2::PostNotice(const QString& title, const QString& text) {
  if (m_host) m_host->PostBarNotice(title, text, false, false);
}
void G2::TellUser(const QString& title, const QString& text) {
  if (!m_host) return;
  if (QThread::currentThread() == thread()) {
    m_host->Prompt().Tell(PromptKind::Information, text, title);
    return;
  }
  emit UserToldNotice(title, text);
}
int G2::InstrumentKind() const { return m_host ? m_host->InstrumentKind() : 0; }
