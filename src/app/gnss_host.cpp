#include "app/gnss_host.h"
#include "app/linework_host.h"

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/inst_prof_dialog.h"

#include "coordsys/local_transformation.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "ui/prompt.h"
#include "units/unit_codes.h"

#include "platform/base/undefined.h"

#include <QApplication>
#include <QCursor>

#include <optional>

namespace {

/// Runs `hook` when a tool filled it; `otherwise` is the answer while nobody did.
template <typename Result, typename Hook, typename... Args>
Result Ask(const Hook& hook, Result otherwise, Args&&... args) {
  return hook ? hook(std::forward<Args>(args)...) : otherwise;
}

template <typename Hook, typename... Args>
void Call(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

/// The raw file's statistics of a stored point from the occupation's result.
RawGnssStatistics RawStatistics(const G2DataStatistics& statistics, const G2& manager, const CGPSConfig& config) {
  RawGnssStatistics raw;
  raw.epochs = statistics.acceptedEpochs;
  raw.solutionType = statistics.solutionType;
  raw.solutionText = GnssSolutionText(statistics.solutionType, 0, config.m_Model);
  raw.solutionCode = manager.GetSolutionCode(statistics.solutionType);
  raw.receiverSolution = statistics.navigationMode;
  const G2DataPosGeod& geodetic = statistics.geodetic;
  raw.latitude = geodetic.latitude;
  raw.longitude = geodetic.longitude;
  raw.height = geodetic.height;
  raw.sigmaNorth = geodetic.sigmaLatitude;
  raw.sigmaEast = geodetic.sigmaLongitude;
  raw.sigmaVertical = geodetic.sigmaHeight;
  raw.dx = statistics.baselineDx;
  raw.dy = statistics.baselineDy;
  raw.dz = statistics.baselineDz;
  // The occupation keeps the full 3 x 3 matrix; the record holds its upper triangle.
  const auto& c = statistics.covariance;
  const double upper[6] = {c[0], c[1], c[2], c[4], c[5], c[8]};
  std::copy(std::begin(upper), std::end(upper), raw.covariance);
  raw.maxPdop = statistics.pdop;
  raw.hdop = statistics.hdop;
  raw.vdop = statistics.vdop;
  raw.minSatellites = statistics.satellitesUsed;
  const G2DataCorrection& correction = statistics.correction;
  raw.referenceId = correction.stationId;
  raw.referenceLatitude = correction.basePosition.latitude;
  raw.referenceLongitude = correction.basePosition.longitude;
  raw.referenceHeight = correction.basePosition.height;
  raw.referenceFormat = correction.format;
  // A part that did not complete is written as not active.
  raw.realTimeActive = statistics.toleranceComplete != 0;
  raw.postProcessingActive = statistics.timerComplete != 0;
  raw.ppFile = statistics.logFileName;
  raw.ppOccupationMs = static_cast<int>(statistics.timerElapsed);
  raw.ppMinSatellites = statistics.timerMinSatellites;
  raw.ppStartWeek = G2::GpsWeekOfDate(statistics.startTime);
  raw.ppStartSeconds = G2::GpsSecondsOfWeek(statistics.startTime);
  raw.ppStopWeek = G2::GpsWeekOfDate(statistics.endTime);
  raw.ppStopSeconds = G2::GpsSecondsOfWeek(statistics.endTime);
  return raw;
}

/// The raw file's antenna note of the working profile's antenna; nothing when it is not in the table.
std::optional<RawAntennaInfo> AntennaInfo(const CGPSConfig& config) {
  const structG2Antenna* antenna = config.FindAntenna();
  if (!antenna) return std::nullopt;
  const structProfileG2& profile = config.m_Profile;
  // The profile holds millimetres, the note metres.
  RawAntennaInfo info;
  info.name = profile.AntennaModel;
  info.arpVertical = profile.AntennaARPVert * 0.001;
  info.arpHorizontal = profile.AntennaARPHorz * 0.001;
  // The calibration header begins with the antenna's NGS name.
  info.ngsId = antenna->calibration.trimmed();
  info.l1Offset = profile.AntennaAPCL1 * 0.001;
  info.l2Offset = profile.AntennaAPCL2 * 0.001;
  return info;
}

}  // namespace

bool CGnssHost::RunWaitDlg(const QString& title, const QString& message, const std::function<void(int run)>& start,
                           bool cancellable) {
  return m_wait.RunWaitDlg(title, message, start, m_app.GetFrame(), cancellable);
}

void CGnssHost::SaveSettings() { m_app.SaveSettings(); }

void CGnssHost::WriteRawNote(const QString& text) {
  CTDSRaw& raw = m_app.RawFile();
  if (!raw.OpenRaw(1)) return;
  raw.WriteNote(text);
  raw.CloseRaw();
}

IUserPrompt& CGnssHost::Prompt() { return m_app.Prompt(); }

ICoordSysSetup* CGnssHost::CoordSysSetup() { return &m_app.CoordSys(); }

bool CGnssHost::ShowInfoWithCheck(const QString& text, const QString& checkText, const QString& title) {
  CPrompt prompt(title, 4, m_app.GetFrame());
  prompt.SetChecked(false);
  prompt.ShowMessage(text, checkText);
  return prompt.IsChecked();
}

void CGnssHost::SetWaitCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

CGnssHost::CGnssHost(CQuenterlodeApp& app) : m_app(app) {
  // Connected once here, on the screens' thread, so that a notice from a driver's thread carries nothing of
  // its own but its texts, which the signal copies.
  connect(this, &CGnssHost::RefreshPosted, this, &CGnssHost::TakeRefresh, Qt::QueuedConnection);
  connect(this, &CGnssHost::BarNoticePosted, this, &CGnssHost::ShowBarNotice, Qt::QueuedConnection);
}

int CGnssHost::InstrumentKind() const { return m_app.GetInstrumentKind(); }

void CGnssHost::SetObservationMode(int mode) { Call(m_app.Commands().gnss.setObservationMode, mode); }
void CGnssHost::ShowObservationToolbar(bool on) { Call(m_app.Commands().gnss.showObservationToolbar, on); }
void CGnssHost::ShowGnssReading(const G2Data& data) {
  Call(m_app.Commands().gnss.showReading, data);
  if (data.valid != 1 || data.position.solutionType == kSolutionNone) Call(m_app.Commands().stakePositionLost, true);
}
void CGnssHost::ResetControlBar() { Call(m_app.Commands().resetInstrumentBar); }

void CGnssHost::RefreshControlBar() {
  // From the driver's threads as well: one refresh waits at most.
  if (!m_refreshPending.exchange(true)) emit RefreshPosted();
}

void CGnssHost::TakeRefresh() {
  m_refreshPending = false;
  Call(m_app.Commands().gnss.refreshBar);
  const G2* receiver = m_app.GetGnss();
  if (!receiver || !receiver->Driver() || !receiver->Driver()->IsPortActive())
    Call(m_app.Commands().stakePositionLost, true);
}

void CGnssHost::PostBarNotice(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig) {
  emit BarNoticePosted(title, text, offerCoordSys, offerGnssConfig);
}

void CGnssHost::ShowBarNotice(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig) {
  const auto& hook = m_app.Commands().gnss.postBarNotice;
  if (hook)
    hook(title, text, offerCoordSys, offerGnssConfig);
  else
    m_app.Prompt().Tell(PromptKind::Information, text, title);
}

bool CGnssHost::IsSatelliteButtonChecked() const { return Ask(m_app.Commands().gnss.satelliteButtonChecked, false); }
void CGnssHost::SetPanButtonChecked(bool checked) { Call(m_app.Commands().gnss.setPanButtonChecked, checked); }
int CGnssHost::MeasurePressCount() const { return Ask(m_app.Commands().gnss.measurePressCount, 0); }
bool CGnssHost::MeasureModeUnconfirmed() const { return Ask(m_app.Commands().gnss.measureModeUnconfirmed, false); }
// A receiver's measurement modes carry no target settings: the bar has nothing to send to it.
void CGnssHost::ApplyModeTarget() {}
bool CGnssHost::PickBluetoothDevice(structPortSettings& port) {
  return Ask(m_app.Commands().gnss.pickBluetoothDevice, false, port);
}

void CGnssHost::RunRawLoggingDialog() { Call(m_app.Commands().gnss.rawLogging); }
IGnssConfigScreens* CGnssHost::ConfigScreens() {
  return Ask(m_app.Commands().gnss.configScreens, static_cast<IGnssConfigScreens*>(nullptr));
}
void CGnssHost::RunMeasureDialog(int mode) { Call(m_app.Commands().gnss.measureDialog, mode); }
bool CGnssHost::HasCheckPoint() const { return Ask(m_app.Commands().gnss.hasCheckPoint, false); }
void CGnssHost::StartCheckPointPick() { Call(m_app.Commands().gnss.startCheckPointPick); }
void CGnssHost::RunReferenceFromKnownPoint() { Call(m_app.Commands().gnss.referenceFromKnownPoint); }
void CGnssHost::RunReferenceFromOwnPosition(int mode) { Call(m_app.Commands().gnss.referenceFromOwnPosition, mode); }

void CGnssHost::RunInstrumentSelection() {
  CInstProfDlg instruments(m_app, m_app.GetFrame());
  instruments.DoModal();
}

void CGnssHost::RunReceiverInfo() { Call(m_app.Commands().gnss.receiverInfo); }
void CGnssHost::RunLinkInfo(int kind) { Call(m_app.Commands().gnss.linkInfo, kind); }
void CGnssHost::RunPositionInfo() { Call(m_app.Commands().gnss.positionInfo); }
void CGnssHost::RunGlonassBias() { Call(m_app.Commands().gnss.glonassBias); }
void CGnssHost::RunMountpointDialog() { Call(m_app.Commands().gnss.mountpointDialog); }
void CGnssHost::RunLBandDialog() { Call(m_app.Commands().gnss.lBandDialog); }
bool CGnssHost::RunSeedDialog(int withDeviations, G2DataPosGeod& seed) {
  return Ask(m_app.Commands().gnss.seedDialog, false, withDeviations, seed);
}
void CGnssHost::RunCommandConsole() { Call(m_app.Commands().gnss.commandConsole); }
bool CGnssHost::RunHandheldGnssUtility() { return Ask(m_app.Commands().gnss.handheldGnssUtility, false); }

QString CGnssHost::NextPointName() const {
  CSurveyController* controller = m_app.GetSurveyController();
  return controller ? controller->nextPointName : QString();
}

QString CGnssHost::TopoDescription() const { return Ask(m_app.Commands().gnss.topoDescription, QString()); }
bool CGnssHost::TopoFeatureIsLine() const { return Ask(m_app.Commands().gnss.topoFeatureIsLine, false); }

bool CGnssHost::StoreMeasuredPoint(const Pnt& point, int type,
                                   const std::function<bool(const Pnt& stored)>& writeRecords) {
  if (m_app.GetDocument().GetProjectName().isEmpty()) return false;
  Pnt stored = point;
  // `type` is the point's surface attribute: a line or a spot height, as the topo code says.
  // The linework mode is the line command, as for a total station's point: the arc modes store curve points.
  const int lineCommand = m_app.Linework().LineworkMode();
  if (!m_app.GetPointStore().StorePointWithRecord(&stored, 1, 1, crds_roleMeas(), type, 0, 1, 0, lineCommand, 1,
                                                  writeRecords))
    return false;
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(stored.name);
  return true;
}

bool CGnssHost::WriteGnssStatistics(const Pnt& point, double reducedAntennaHeight, double antennaHeight, int fixTime,
                                    const G2DataStatistics& statistics) {
  return WritePointRecords(point, reducedAntennaHeight, antennaHeight, fixTime, statistics,
                           RawGnssOffset{0, 90.0, 0, 0, 0}, false);
}

bool CGnssHost::WriteReferenceRecords(const Pnt* point, double trueHeight, double measuredHeight, double latitude,
                                      double longitude, double height) {
  G2* manager = m_app.GetGnss();
  if (!manager) return false;
  const std::optional<RawAntennaInfo> antenna = AntennaInfo(manager->Config());
  return m_app.RawFile().WriteGnssBase(point, trueHeight, measuredHeight, latitude, longitude, height,
                                       antenna ? &*antenna : nullptr) == 1;
}

bool CGnssHost::WritePointRecords(const Pnt& point, double trueHeight, double measuredHeight, int timeOfDay,
                                  const G2DataStatistics& statistics, const RawGnssOffset& offset, bool stake) {
  G2* manager = m_app.GetGnss();
  CTDSRaw& raw = m_app.RawFile();
  if (!manager) return false;
  // A file that can't be opened refuses the first record, and says so.
  (void)raw.OpenRaw(1);
  CGPSConfig& config = manager->Config();
  const std::optional<RawAntennaInfo> antenna = AntennaInfo(config);
  // The point's records go to the disk together: one open and one flush for the group.
  const int flush = raw.GetFlush();
  raw.SetFlush(0);
  const int written = raw.WriteGnssStatistics(
      point, trueHeight, measuredHeight, timeOfDay, RawStatistics(statistics, *manager, config), offset, stake,
      config.TakeToleranceNotes(&m_app.Units()), antenna ? &*antenna : nullptr, manager->m_bOnPozTagging != 0);
  raw.SetFlush(flush);
  raw.CloseRaw();
  // Notes that did not reach the file are still owed to it.
  if (written != 1) config.ForgetToleranceNotes();
  return written == 1;
}

void CGnssHost::AddToLinework(const Pnt& point) { Call(m_app.Commands().gnss.addToLinework, point); }

double CGnssHost::ToProjectDistance(double metres) const {
  if (IsUndefined(metres)) return metres;
  return m_app.Units().ConvertDistance(metres, units::kMetre, m_app.Units().GetDistanceUnit(false));
}

void CGnssHost::PlaySound(int sound) { m_app.PlaySoundEvent(sound); }

void CGnssHost::ToProjectCoordinates(double& north, double& east, double& elevation) {
  north = ToProjectDistance(north);
  east = ToProjectDistance(east);
  elevation = ToProjectDistance(elevation);
  m_app.CoordSys().Transformation().TransformPoint(east, north, elevation);
}

void CGnssHost::SetCurrentPosition(double north, double east, double elevation, double speed, double course) {
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().SetCurrentPosition(north, east, elevation, speed, course);
}

void CGnssHost::CenterOnPoint(double north, double east, double elevation) {
  CMainFrame* frame = m_app.GetFrame();
  if (!frame) return;
  Pnt centre;
  centre.northing = north;
  centre.easting = east;
  centre.elevation = elevation;
  frame->MapView().CenterOnPoint(centre, 0);
}

void CGnssHost::RefreshMap() { m_app.Hosts().RedrawMap(); }
void CGnssHost::RedrawMap() { m_app.Hosts().RedrawMap(); }

int CGnssHost::HandheldKind() const { return m_app.Units().DeviceKind; }
