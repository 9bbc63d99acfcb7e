#include "gnss/ui/measure_dialog.h"

#include "gnss/ui/offset_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QColor kRed{255, 0, 0};
const QColor kGreen{0, 128, 0};
const QColor kBlack{0, 0, 0};

/// The store dialog's option bits that the measurement passes.
enum StoreOption : int {
  kRoleMeasured = 0x1,
  kKeepName = 0x10,
  kNameOnlyDisplay = 0x4060,  ///< name and description only, nothing stored
  kNamedAtStart = 0x8010,     ///< keep the name and description given at the start, read-only
};

/// Sound event of a completed occupation.
constexpr int kSoundComplete = 2;

/// Code kinds of the automatic store.
constexpr int kCodeKindPoint = 12;
constexpr int kCodeKindLine = 2;

/// A name taken as the next point name is tried at most this often before the store gives up.
constexpr int kMaxNameTries = 1000;

CStaticEx* AddValue(QGridLayout* grid, int row, const Text& label) {
  grid->addWidget(new QLabel(CLoadStr(label)), row, 0);
  auto* value = new CStaticEx;
  value->SetBold(true);
  grid->addWidget(value, row, 1);
  return value;
}

}  // namespace

GnssOffsetResult ApplyGnssOffset(const Pnt& occupied, double azimuth, double horizontal, double vertical) {
  GnssOffsetResult result;
  result.point = occupied;
  if (horizontal != 0 || vertical != 0) {
    const Pnt reached = dcalc_trav(occupied, azimuth, horizontal);
    result.point.northing = reached.northing;
    result.point.easting = reached.easting;
    if (IsDefined(occupied.elevation)) result.point.elevation = occupied.elevation + vertical;
  }
  double shotAzimuth = azimuth;
  if (horizontal < 0) shotAzimuth = CSurveyUtility::NormalizeAngle(azimuth + 180.0, units::kDegrees);
  const double reach = std::fabs(horizontal);
  result.shot.azimuth = shotAzimuth;
  result.shot.zenith = 90.0 - std::atan2(vertical, reach) * 180.0 / std::numbers::pi;
  result.shot.slopeDistance = std::sqrt(horizontal * horizontal + vertical * vertical);
  return result;
}

QString FormatElapsedTime(unsigned milliseconds) {
  const double seconds = milliseconds * 0.001;
  if (seconds < 60) return QSprintf(text::ElapsedSeconds, seconds);
  return QSprintf(text::ElapsedMinutes, seconds / 60.0);
}

int TimeOfDayNumber(const QDateTime& time) {
  const bool valid = time.isValid();
  const int hour = valid ? time.time().hour() : -1;
  const int minute = valid ? time.time().minute() : -1;
  const int second = valid ? time.time().second() : -1;
  return (hour * 100 + minute) * 100 + second;
}

CGPSMeasureDlg::CGPSMeasureDlg(IGnssMeasureHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  crds_initPnt(m_point);
  BuildControls();
}

CGPSMeasureDlg::~CGPSMeasureDlg() = default;

void CGPSMeasureDlg::BuildControls() {
  // On a low screen the groups scroll rather than squeeze their rows.
  auto* column = new QVBoxLayout(AddScrolledRows());
  auto* live = new QGridLayout;
  m_solution = AddValue(live, 0, text::SolutionLabel);
  m_pdop = AddValue(live, 1, text::PdopLabel);
  m_satellites = AddValue(live, 2, text::SatellitesLabel);
  column->addLayout(live);

  m_realTimeGroup = new QGroupBox(CLoadStr(text::RealTimeGroup));
  auto* realTime = new QGridLayout(m_realTimeGroup);
  m_realTimeStatus = AddValue(realTime, 0, text::StatusLabel);
  m_horizontal = AddValue(realTime, 1, text::HorizontalPrecisionLabel);
  m_vertical = AddValue(realTime, 2, text::VerticalPrecisionLabel);
  column->addWidget(m_realTimeGroup);

  m_postProcessGroup = new QGroupBox(CLoadStr(text::PostProcessGroup));
  auto* postProcess = new QGridLayout(m_postProcessGroup);
  m_postProcessStatus = AddValue(postProcess, 0, text::StatusLabel);
  m_postProcessTime = AddValue(postProcess, 1, text::TimeLabel);
  m_btnStart = new CBtn;
  m_btnStart->Initialize(kStartButton, -1, CLoadStr(text::StartTimer));
  postProcess->addWidget(m_btnStart, 2, 0, 1, 2);
  connect(m_btnStart, &QAbstractButton::clicked, this, &CGPSMeasureDlg::OnStartPostProcessing);
  column->addWidget(m_postProcessGroup);
  column->addStretch(1);
}

CStaticEx* CGPSMeasureDlg::Value(int id) const {
  switch (id) {
    case kSolution:
      return m_solution;
    case kPdop:
      return m_pdop;
    case kSatellites:
      return m_satellites;
    case kRealTimeStatus:
      return m_realTimeStatus;
    case kHorizontalPrecision:
      return m_horizontal;
    case kVerticalPrecision:
      return m_vertical;
    case kPostProcessStatus:
      return m_postProcessStatus;
    case kPostProcessTime:
      return m_postProcessTime;
    default:
      return nullptr;
  }
}

const structToleranceG2& CGPSMeasureDlg::Tolerance() const {
  return m_profile.tolerances[std::clamp(m_profile.Tolerance, 0, 2)];
}

int CGPSMeasureDlg::DoModalMode(int mode) {
  m_mode = mode;
  m_profile = m_host.WorkingProfile();
  m_settings = m_host.Settings();
  const int result = DoModal();
  // Closing the window ends the dialog without Cancel; the receiver and the map must not stay held.
  if (!m_bLeft) LeaveOccupation();
  return result;
}

void CGPSMeasureDlg::OnInitDialog() {
  SetTitle(CLoadStr(text::GnssMeasureTitle));
  SetHelpTopic(QStringLiteral("gps_measurement.htm"));
  if (m_mode == kGnssModeStake || m_mode == kGnssModeMeasure)
    SetOkButton(CLoadStr(text::GnssStore));
  else if (m_mode == kGnssModeCheck || m_mode == kGnssModeOffset || m_mode == kGnssModePair)
    SetOkButton(GetAltOkText());
  UpdateButtons();
  if (OkButton()) OkButton()->setEnabled(false);

  if (m_mode == kGnssModeStake && !Tolerance().RealTime) {
    Tell(CLoadStr(text::StakeNeedsRealTime), GetTitle());
    m_host.RunConfigurationSheet();
    m_profile = m_host.WorkingProfile();
  }
  ShowReminders();

  const structToleranceG2& tolerance = Tolerance();
  m_realTimeGroup->setEnabled(tolerance.RealTime != 0);
  m_postProcessGroup->setEnabled(tolerance.PostProcess != 0);
  m_btnStart->setVisible(tolerance.PostProcess != 0 && tolerance.PPUsage == 2);

  crds_initPnt(m_point);
  m_host.SuspendMapRedraws(true);
  m_host.SetStatic(true);
  m_host.ResetOccupation(tolerance);
  m_bLeft = false;
  SetNotices(true);
  if (m_host.GetLatestData(m_latest)) m_startTime = m_latest.position.time;
  m_bComplete = false;
}

void CGPSMeasureDlg::ShowReminders() {
  const bool logging = m_host.IsRawLoggingActive();
  if (Tolerance().PostProcess && !logging) {
    Tell(CLoadStr(text::PostProcessNeedsLogging), GetTitle());
    m_host.RunRawLoggingDialog();
  } else if (m_settings.onPozTagging && !logging) {
    Tell(CLoadStr(text::TaggingNeedsLogging), GetTitle());
    m_host.RunRawLoggingDialog();
  }
}

void CGPSMeasureDlg::OnStartPostProcessing() {
  m_btnStart->setEnabled(false);
  m_bStartRequested = true;
}

void CGPSMeasureDlg::OnPositionNotice() {
  // A notice queued before the notices were switched off belongs to no occupation.
  G2Data epoch;
  const bool taken = m_host.TakeMeasureEpoch(epoch);
  if (m_bLeft || !m_noticesOn || !taken) return;
  m_latest = epoch;
  if (m_host.ProcessOccupationEpoch(m_latest, m_statistics, m_bStartRequested ? 1 : 0) == 1) m_bComplete = true;
  m_latest.ApplyCorrectionAgeLimit(Tolerance().Solution, m_settings.maxAge, 0, 0);
  ShowLive();
  if (Tolerance().RealTime) {
    if (!m_bPostProcessBegun && m_host.IsRawLoggingActive() && !WriteBeginEvent()) return;
    ShowRealTime();
  }
  if (Tolerance().PostProcess) {
    if (m_statistics.timerRunning && !m_bPostProcessBegun && m_host.IsRawLoggingActive()) {
      if (!WriteBeginEvent()) return;
      m_startTime = m_latest.position.time;
      m_bPostProcessBegun = true;
    }
    ShowPostProcess();
  }
  if (m_bComplete && OkButton() && !OkButton()->isEnabled()) {
    m_host.PlaySound(kSoundComplete);
    OkButton()->setEnabled(true);
    OkButton()->setFocus();
    if (m_settings.autoStats) OnOK();
  }
}

void CGPSMeasureDlg::ShowLive() {
  const structToleranceG2& tolerance = Tolerance();
  const int solution = m_latest.position.solutionType;
  const double pdop = m_latest.satellites.pdop;
  const int used = m_latest.satellites.satellitesUsed;
  m_solution->setText(m_host.SolutionText(solution));
  m_pdop->setText(QSprintf("%.2f", pdop));
  m_satellites->setText(QSprintf("%d", used));
  const bool judged = tolerance.RealTime != 0;
  m_solution->SetTextColor(!judged ? kBlack : solution < tolerance.Solution ? kRed : kGreen);
  m_pdop->SetTextColor(!judged ? kBlack : pdop > tolerance.PDOP ? kRed : kGreen);
  m_satellites->SetTextColor(!judged ? kBlack : used < tolerance.SVs ? kRed : kGreen);
}

void CGPSMeasureDlg::ShowRealTime() {
  CSurveyUtility& units = m_host.Units();
  const DistanceFormat fromMetres{0, units::kMetre, 0, -1};
  const G2DataPosGeod& geodetic = m_statistics.geodetic;
  m_realTimeStatus->setText(m_statistics.toleranceStatus);
  m_horizontal->setText(units.FormatDistance(std::max(geodetic.sigmaLatitude, geodetic.sigmaLongitude), fromMetres));
  m_vertical->setText(units.FormatDistance(geodetic.sigmaHeight, fromMetres));
  m_realTimeStatus->SetTextColor(m_statistics.toleranceComplete ? kGreen : kBlack);
}

void CGPSMeasureDlg::ShowPostProcess() {
  m_postProcessStatus->setText(m_statistics.timerStatus);
  m_postProcessTime->setText(FormatElapsedTime(m_statistics.timerElapsed));
  m_postProcessStatus->SetTextColor(m_statistics.timerComplete ? kGreen : kBlack);
}

bool CGPSMeasureDlg::WriteBeginEvent() {
  if (m_bBeginWritten || m_settings.onPozTagging) return true;
  if (m_host.ReceiverNeedsPointName()) {
    SetNotices(false);
    m_point.element = 0;
    if (m_host.RunStorePoint(m_point, kNameOnlyDisplay, nullptr, {}) != 1) {
      // Refused: the measurement ends as a cancel does, without an abort event.
      LeaveOccupation();
      EndDialog(IdCancel);
      return false;
    }
    m_host.WriteEvent(kEventBegin, m_point.name, m_point.description);
    m_bBeginWritten = true;
    m_bNamedAtStart = true;
    SetNotices(true);
    return true;
  }
  m_host.WriteEvent(kEventBegin, QString(), QString());
  m_bBeginWritten = true;
  return true;
}

void CGPSMeasureDlg::SetNotices(bool on) {
  m_noticesOn = on;
  m_host.SetPositionNotices(on);
}

void CGPSMeasureDlg::LeaveOccupation() {
  if (m_bLeft) return;
  m_bLeft = true;
  SetNotices(false);
  m_host.SetStatic(false);
  m_host.SuspendMapRedraws(false);
}

void CGPSMeasureDlg::OnOK() {
  // Only a complete occupation is stored, by whatever route OK came.
  if (m_bLeft || !m_bComplete) return;
  SetNotices(false);
  if (m_host.GetLatestData(m_latest)) m_endTime = m_latest.position.time;
  if (!m_bPostProcessBegun) m_host.SetStatic(false);

  CSurveyUtility& units = m_host.Units();
  double easting = units.ConvertDistance(m_statistics.grid.x, units::kMetre, units::kCurrentUnit);
  double northing = units.ConvertDistance(m_statistics.grid.y, units::kMetre, units::kCurrentUnit);
  double elevation = units.ConvertDistance(m_statistics.grid.z, units::kMetre, units::kCurrentUnit);
  // The pair's measured side is the source of the transformation, so it stays untransformed.
  if (m_mode != kGnssModePair) m_host.TransformPoint(easting, northing, elevation);
  m_point.easting = easting;
  m_point.northing = northing;
  m_point.elevation = elevation;

  const int stored = m_mode == kGnssModeMeasure && m_settings.autoStore ? StoreAutomatically() : StoreByMode();
  if (stored == 1 && m_bBeginWritten) m_host.WriteEvent(kEventEnd, m_point.name, m_point.description);
  if (m_bPostProcessBegun) m_host.SetStatic(false);
  m_bLeft = true;
  m_host.SuspendMapRedraws(false);
  EndDialog(IdOk);
}

void CGPSMeasureDlg::OnCancel() {
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(text::AbandonMeasurement), false) != 1) return;
  if (m_bBeginWritten) m_host.WriteEvent(kEventAbort, m_point.name, m_point.description);
  LeaveOccupation();
  EndDialog(IdCancel);
}

int CGPSMeasureDlg::RunStoreDialog(int flags, bool stake) {
  m_point.element = 0;
  const auto writeRecords = [this, stake](const Pnt& stored) {
    return (!stake || m_host.FillStakeRecord(stored)) && WriteStoreRecords(stored, stake);
  };
  return m_host.RunStorePoint(m_point, flags, &m_statistics, writeRecords);
}

int CGPSMeasureDlg::StoreByMode() {
  switch (m_mode) {
    case kGnssModeMeasure:
      return RunStoreDialog(StoreFlags()) == 1 ? 1 : 0;
    case kGnssModeOffset:
      return StoreOffsetPoint();
    case kGnssModeCheck:
      return StoreCheckShot();
    case kGnssModePair:
      return StorePair();
    case kGnssModeStake:
      return StoreStakedPoint();
    default:
      return 0;
  }
}

int CGPSMeasureDlg::StoreFlags() const { return (m_bNamedAtStart ? kNamedAtStart : 0) | kRoleMeasured; }

int CGPSMeasureDlg::StoreOffsetPoint() {
  CGPSOffsetDlg offsets(m_host.Units(), this);
  if (offsets.DoModal() != IdOk) return 1;
  // The offset dialog holds metres; the work point is in the display unit.
  CSurveyUtility& units = m_host.Units();
  const double horizontal = units.ConvertDistance(offsets.Horizontal(), units::kMetre, units::kCurrentUnit);
  const double vertical = units.ConvertDistance(offsets.Vertical(), units::kMetre, units::kCurrentUnit);
  const GnssOffsetResult result = ApplyGnssOffset(m_point, offsets.Azimuth(), horizontal, vertical);
  m_point = result.point;
  m_offset = result.shot;
  return RunStoreDialog(StoreFlags()) == 1 ? 1 : 0;
}

int CGPSMeasureDlg::StoreCheckShot() {
  // The check shot ends in every case, also when its check point went while the antenna stood on the
  // point: the bar's measurement mode comes back and the status line is cleared, as after a shot.
  Pnt checkPoint;
  int result = 1;
  if (m_host.GetCheckPoint(checkPoint) && m_host.RunCheckShot(checkPoint, m_point)) {
    result = RunStoreDialog(StoreFlags()) == 1 ? 1 : 0;
  }
  m_host.EndCheckShot();
  return result;
}

int CGPSMeasureDlg::StorePair() {
  const Pnt measured = m_point;
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(text::StoreMeasuredPointToo), true) == 1) RunStoreDialog(StoreFlags());
  m_host.ShowPairs(measured.northing, measured.easting, measured.elevation);
  return 1;
}

int CGPSMeasureDlg::StoreStakedPoint() {
  switch (m_host.ShowStakeResults(m_point)) {
    case kStakeStore:
      if (RunStoreDialog(StoreFlags() | kRoleMeasured | kKeepName, true) != 1) return 0;
      m_host.AfterStore(m_point);
      return 1;
    case kStakeRecordOnly:
      // A told refusal of the records leaves the target to be staked again.
      if (!m_host.FillStakeRecord(m_point) || !WriteStoreRecords(m_point, true)) return 0;
      m_host.AfterStore(m_point);
      return 1;
    case kStakeRefused:
      return 0;
    default:
      return 1;
  }
}

int CGPSMeasureDlg::StoreAutomatically() {
  m_point.description = m_host.TopoDescription();
  m_host.NoteActiveFigure();

  // The next name may have been taken meanwhile; a stored point is never replaced.
  QString name = m_host.NextPointName();
  for (int tries = 0; m_host.PointExists(name) && tries < kMaxNameTries; ++tries) {
    m_host.AdvanceNextPointName(name);
    const QString next = m_host.NextPointName();
    if (next == name) break;
    name = next;
  }
  m_point.name = name;
  if (name.isEmpty() || m_host.PointExists(name)) {
    Tell(QSprintf(text::PointNotStored, name), GetTitle());
    return 0;
  }

  const GnssNameRules rules = m_host.NameRules();
  if (!rules.alphaNumeric) {
    const std::optional<double> number = ReadDouble(name);
    if (!number || *number < rules.minimum || *number > rules.maximum) {
      Tell(QSprintf(text::PointOutOfRange, name, static_cast<int>(rules.minimum), static_cast<int>(rules.maximum)),
           CLoadStr(text::PointOutOfRangeTitle));
      return 0;
    }
  }

  const int codeKind = m_host.TopoFeatureIsLine() ? kCodeKindLine : kCodeKindPoint;
  bool refused = false;
  const auto writeRecords = [this, &refused](const Pnt& stored) {
    refused = !WriteStoreRecords(stored, false);
    return !refused;
  };
  if (!m_host.StoreMeasuredPoint(m_point, codeKind, writeRecords)) {
    // A refused record has been told by the raw file.
    if (!refused) Tell(QSprintf(text::PointNotStored, name), GetTitle());
    return 0;
  }
  m_host.AddToLinework(m_point);
  m_host.AdvanceNextPointName(name);
  return 1;
}

bool CGPSMeasureDlg::WriteStoreRecords(const Pnt& stored, bool stake) {
  m_host.SetGeodetic(stored.name, m_statistics.geodetic);
  const int timeOfDay = TimeOfDayNumber(m_latest.position.time);
  m_statistics.startTime = m_startTime;
  m_statistics.endTime = m_endTime;
  if (m_bPostProcessBegun) m_statistics.timerComplete = 1;
  CSurveyUtility& units = m_host.Units();
  const double measured = units.ConvertDistance(m_host.ReduceAntennaHeight(0), units::kMetre, units::kCurrentUnit);
  const double reduced = units.ConvertDistance(m_host.ReduceAntennaHeight(1), units::kMetre, units::kCurrentUnit);
  return m_host.WriteGnssStatistics(stored, reduced, measured, timeOfDay, m_statistics, m_offset, stake);
}

void CGPSMeasureDlg::Tell(const QString& message, const QString& title) {
  CPrompt prompt(title, 4, this);
  prompt.ShowMessage(message);
}
