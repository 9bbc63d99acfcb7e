// The automatic layout's runs, its instrument steps and what it hands back to the stake bar.
#include "stakeout/auto_locator.h"

#include "instruments/t2.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {
/// The 3D laser instrument turns its zenith no further than this.
constexpr double kLaserZenithLimit = 127.0;
constexpr std::uint32_t kLaserModel = 0x20000001;
}  // namespace

double structAutoLocShot::GetAzimuth(const COrientate& setup, const CSurveyUtility& units) const {
  // The setup holds its backsight azimuth as displayed, so the sum is a direction as shown.
  return normang(units.FromDisplayDirection(FaceLeft(shot).horizontalAngle + setup.backsightAzimuth -
                                            FaceLeft(setup.backsightShot).horizontalAngle));
}

CAutoLocator::CAutoLocator(T2& driver, const StkManager& stake, const CSurveyUtility& units, const TscStat& state,
                           IAutoLocatorHost& host)
    : m_driver(driver),
      m_stake(stake),
      m_units(units),
      m_state(state),
      m_host(host),
      m_pipeDescription(CLoadStr(text::PipeResultDescription)),
      m_wallDescription(CLoadStr(text::WallResultDescription)) {}

CAutoLocator::~CAutoLocator() {
  Reset();
  if (m_log) m_log->close();
}

void CAutoLocator::Init(CTH_Data* targetHeights, COrientate* setup, double instrumentHeight) {
  ClearShots();
  m_referenceShot.reset();
  m_targetHeights = targetHeights;
  m_setup = setup;
  m_instrumentHeight = instrumentHeight;
}

void CAutoLocator::Reset() {
  m_pipeData = CAutoLocPipeData();
  m_firstWallShot.reset();
  m_secondWallShot.reset();
  m_targetHeights = nullptr;
  m_setup = nullptr;
  ClearShots();
  m_referenceShot.reset();
}

// ---- Helpers ----

bool CAutoLocator::IsLaserModel() const { return m_driver.GetModelCode() == kLaserModel; }

QString CAutoLocator::DriverErrorText(int reason) const {
  int detail = 0;
  const int status = m_driver.GetLastError(&detail);
  QString text;
  // A reason of 0 would give no text at all.
  if (!m_driver.GetErrorText(status, reason != 0 ? reason : 1, detail, &text, nullptr)) text.clear();
  return text;
}

void CAutoLocator::LaserPointerOn() {
  if (m_driver.CanAutoLocate(1) == 0) m_driver.SetLaserPointer(1);
}

double CAutoLocator::MetresToDisplay(double metres) const {
  return m_units.ConvertDistance(metres, units::kMetre, units::kCurrentUnit);
}

double CAutoLocator::Tolerance() const { return m_stake.GetStakeTolerance(0); }

const Pnt& CAutoLocator::Occupied() const {
  const Pnt* occupied = m_setup ? m_setup->GetOccupiedPnt() : nullptr;
  return occupied ? *occupied : m_noPoint;
}

double CAutoLocator::GetTargetHeight() const {
  if (!m_targetHeights) return 0;
  return MetresToDisplay(m_targetHeights->GetHeight(m_targetHeights->GetMode()));
}

std::optional<Shot> CAutoLocator::AimShot(const Pnt& target) const {
  if (!m_setup) return std::nullopt;
  Shot shot;
  if (!shotcalc_shotToPnt(shot, FaceLeft(m_setup->backsightShot).horizontalAngle, m_setup->backsightAzimuth, Occupied(),
                          m_instrumentHeight, GetTargetHeight(), target, m_state))
    return std::nullopt;
  return shot;
}

bool CAutoLocator::IsMeasured(const Shot& shot) {
  return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith) && IsDefined(shot.slopeDistance);
}

void CAutoLocator::ShowStepProgress(int stakeMode) {
  const bool iterates = m_targetHeights && m_targetHeights->UseAutoLocator(1, stakeMode) == 1;
  m_host.SetProgressStep(CLoadStr(iterates ? text::AutoLayoutTitle : text::AutoLayoutMeasureTitle),
                         CLoadStr(iterates ? text::AutoLayoutSearching : text::AutoLayoutMeasuring));
  m_host.PeekAndPump();
}

// ---- Primitives ----

int CAutoLocator::TakeSingleShot(Shot* shotOut, Pnt* hitOut, QString* errorText, CAutoLocPipeData* line, int firstShot,
                                 int log) {
  m_host.PlaySoundEvent(kSoundPulse);
  if (m_driver.DistoPulse_TakeShot(*shotOut) != 1) {
    // The caller shows the instrument's own error, so that the user learns why the run ended.
    if (errorText) *errorText = DriverErrorText(1);
    WriteLog(QStringLiteral("; TakeSingleShot DistoPulse_TakeShot failed"));
    return 0;
  }
  shotOut->targetHeight = GetTargetHeight();
  crds_initPnt(*hitOut);
  if (!m_setup || m_driver.ReduceShot(*shotOut, hitOut, 1, m_setup) != 1) {
    WriteLog(QStringLiteral("; TakeSingleShot CalcPoint failed"));
    return 0;
  }
  structAutoLocShot record;
  record.shot = *shotOut;
  record.point = *hitOut;
  if (line) ClassifyShot(record, *line);
  if (line && firstShot == 1 && m_stake.GetStakeMode() == static_cast<int>(StakeMode::Pipe) &&
      line->IsAimAtMidpoint() == 0) {
    m_referenceShot = record;
    if (log == 1) LogShot(m_nextReferenceNumber++, record);
  } else {
    m_shots.push_back(record);
    if (log == 1) LogShot(m_nextShotNumber++, record);
  }
  m_host.ShowShot(*shotOut);
  return 1;
}

int CAutoLocator::RotateToPoint(int stakeMode, const Pnt& aim, const double* zenithLimit) {
  (void)stakeMode;
  m_host.SetProgressText(CLoadStr(text::AutoLayoutTurning));
  const std::optional<Shot> sight = AimShot(aim);
  if (!sight) {
    m_host.OnMeasurementResult(nullptr, {});
    WriteLog(QStringLiteral("; RotateToPoint Error"));
    return 0;
  }
  // The aim shot's circle reading is already the reading that sights the point, in every direction type.
  const double horizontal = sight->horizontalAngle;
  double zenith = sight->zenith;
  if (zenithLimit && zenith - *zenithLimit > 0.001) zenith = *zenithLimit;
  int reason = 1;
  const int turned = m_driver.TurnToAngles(horizontal, zenith, 1, nullptr, &reason);
  if (turned != 0) return turned;
  m_host.OnMeasurementResult(nullptr, DriverErrorText(reason));
  WriteLog(QStringLiteral("; RotateToPoint Error"));
  return 0;
}

int CAutoLocator::TurnToShot(const Shot& aim) {
  m_host.SetProgressText(CLoadStr(text::AutoLayoutTurning));
  // The same circle reading as `RotateToPoint` turns to, so that south azimuths aim alike.
  int reason = 1;
  const int turned = m_driver.TurnToAngles(aim.horizontalAngle, aim.zenith, 1, nullptr, &reason);
  if (turned == 0) m_host.OnMeasurementResult(nullptr, DriverErrorText(reason));
  return turned;
}

int CAutoLocator::TurnAndShoot(const Shot& aim, Pnt* hitOut, Shot* shotOut, int log) {
  if (TurnToShot(aim) == 0) return kAutoLocFailed;
  if (!m_host.PeekAndPump()) return kAutoLocCancelled;
  m_host.SetProgressText(QSprintf(text::AutoLayoutTry, int(m_shots.size()) + 1));
  QString error;
  if (TakeSingleShot(shotOut, hitOut, &error, nullptr, 0, log) != 1) {
    m_host.OnMeasurementResult(shotOut, error);
    return kAutoLocFailed;
  }
  return kAutoLocDone;
}

// ---- Results ----

int CAutoLocator::GetLastShot(Pnt* hitOut, Shot* shotOut) const {
  const structAutoLocShot* last = !m_shots.empty() ? &m_shots.back() : m_referenceShot ? &*m_referenceShot : nullptr;
  if (!last) return 0;
  if (hitOut) {
    hitOut->easting = last->point.easting;
    hitOut->northing = last->point.northing;
    hitOut->elevation = last->point.elevation;
  }
  if (shotOut) *shotOut = last->shot;
  return 1;
}

int CAutoLocator::GetWallShots(Pnt* first, Pnt* second) const {
  if (!m_firstWallShot || !m_secondWallShot) return 0;
  const auto copy = [](const Pnt& from, Pnt* to) {
    if (!to) return;
    to->easting = from.easting;
    to->northing = from.northing;
    to->elevation = from.elevation;
  };
  copy(m_firstWallShot->point, first);
  copy(m_secondWallShot->point, second);
  return 1;
}

// ---- Starting wall and pipe runs ----

void CAutoLocator::BeginLineRun() {
  LaserPointerOn();
  if (m_targetHeights) {
    m_targetHeights->SetMode(0);
    m_targetHeights->SetAutoLocator(1);
  }
  m_driver.SetContinuousMode(0);
  m_pipeData.Clear();
  ClearShots();
  m_referenceShot.reset();
}

int CAutoLocator::StartWall(const Pnt* design) {
  BeginLineRun();
  m_host.ShowWallDialog(m_pipeData, design, std::nullopt);
  return 1;
}

int CAutoLocator::StartWallFromLine(const std::optional<PickedLine>& picked) {
  BeginLineRun();
  m_host.ShowWallDialog(m_pipeData, nullptr, picked);
  return 1;
}

int CAutoLocator::StartPipe(const Pnt* design) {
  BeginLineRun();
  m_host.ShowPipeDialog(m_pipeData, design, std::nullopt);
  return 1;
}

int CAutoLocator::StartPipeFromLine(const std::optional<PickedLine>& picked) {
  BeginLineRun();
  m_host.ShowPipeDialog(m_pipeData, nullptr, picked);
  return 1;
}

// ---- Floor, ceiling and point runs ----

int CAutoLocator::RunPoint(int stakeMode, Pnt* design, Shot* lastShot) {
  if (stakeMode == static_cast<int>(StakeMode::Wall) || stakeMode == static_cast<int>(StakeMode::Pipe)) return 0;
  m_host.ShowProgress();
  Shot ownShot;
  Shot& last = lastShot ? *lastShot : ownShot;
  LaserPointerOn();
  if (m_host.IsLogAutoLocator() && OpenLog()) LogHeader(stakeMode);
  const bool floor = stakeMode == static_cast<int>(StakeMode::Floor);
  const bool ceiling = stakeMode == static_cast<int>(StakeMode::Ceiling);
  if ((floor || ceiling) && m_targetHeights) {
    m_targetHeights->SetMode(0);
    m_targetHeights->SetAutoLocator(1);
  }
  if (floor || ceiling) m_driver.SetContinuousMode(0);
  m_driver.SetAutoLocating(1);

  int result = 1;
  const double limit = kLaserZenithLimit;
  const bool laser = IsLaserModel();
  bool ended = false;
  std::optional<Shot> aim = design ? AimShot(*design) : std::nullopt;
  if (!design || !aim) {
    result = 0;
    ended = true;
  }
  // A design point on the wrong side of the horizon, or one without an elevation, is first sighted 1 m below
  // the instrument's point (floor) or 2 m above it (ceiling), so that the laser meets the surface.
  if (!ended && (floor || ceiling)) {
    const bool noElevation = !design->HasElevation();
    const bool wrongSide = floor ? aim->zenith < 90.0 : aim->zenith > 90.0;
    if (noElevation || wrongSide) {
      design->elevation = Occupied().elevation + MetresToDisplay(floor ? -1.0 : 2.0);
      aim = AimShot(*design);
      if (aim && floor && laser && aim->zenith - limit > 0.001) aim->zenith = limit;
      if (!aim || TurnToShot(*aim) == 0) {
        result = 0;
        ended = true;
      }
    }
  }
  if (!ended && RotateToPoint(stakeMode, *design, laser ? &limit : nullptr) == 0) {
    result = 1;
    ended = true;
  }
  while (!ended) {
    ClearShots();
    const int code = RunFloorShots(stakeMode, *design, &last);
    if (code == kAutoLocDone) {
      if (m_targetHeights && m_targetHeights->UseAutoLocator(0) == 1) m_host.PlaySoundEvent(kSoundLaidOut);
      result = 1;
      break;
    }
    if (code == kAutoLocCancelled || code == kAutoLocFailed) {
      result = 1;
      break;
    }
    if (code == kAutoLocNoNextPoint) {
      m_host.HideProgress();
      m_host.PlaySoundEvent(kSoundNoNextPoint);
      CTH_Data copy = m_targetHeights ? *m_targetHeights : CTH_Data();
      if (!m_host.EditTargetHeights(copy)) {
        result = 0;
        break;
      }
      if (m_targetHeights) *m_targetHeights = copy;
      m_host.ShowProgress();
      if (RotateToPoint(stakeMode, *design, nullptr) == 0) {
        result = 1;
        break;
      }
    }
  }
  CloseLog();
  m_host.HideProgress();
  m_driver.SetAutoLocating(0);
  LaserPointerOn();
  return result;
}

// ---- Wall and pipe runs ----

int CAutoLocator::LineRunLoop(const Pnt* aim, CAutoLocPipeData& line, Shot& lastShot, const QString& question) {
  for (;;) {
    ClearShots();
    const int code = RunLineShots(aim, line, &lastShot);
    if (code == kAutoLocDone) {
      if (m_targetHeights && m_targetHeights->UseAutoLocator(0) == 1) m_host.PlaySoundEvent(kSoundLaidOut);
      return 1;
    }
    if (code == kAutoLocCancelled || code == kAutoLocFailed) return 1;
    if (code == kAutoLocNoNextPoint) {
      m_host.HideProgress();
      m_host.PlaySoundEvent(kSoundNoNextPoint);
      const bool again = m_host.AskTryAgain(question);
      m_host.ShowProgress();
      if (!again) return 1;
    }
  }
}

int CAutoLocator::EndLineRun(int result, const Shot& lastShot) {
  m_host.HideProgress();
  m_host.RunEnded(result);
  // A run that ended before its first pulse has no shot to show.
  if (IsMeasured(lastShot)) m_host.ShowShot(lastShot);
  m_host.RedrawMap();
  CloseLog();
  m_driver.SetAutoLocating(0);
  LaserPointerOn();
  return result;
}

int CAutoLocator::RunWall(int abandon, CAutoLocPipeData* line, const Pnt* design) {
  m_host.ShowProgress();
  Shot lastShot;
  if (design) m_host.SetDesignPoint(*design);
  if (abandon == 1 || !design || !line) return EndLineRun(0, lastShot);
  if (m_host.IsLogAutoLocator() && OpenLog()) LogHeader(static_cast<int>(StakeMode::Wall));
  m_driver.SetAutoLocating(1);

  Pnt w1, w2;
  if (line->GetWallPoints(w1, w2) == 0) {
    if (MeasureWall(w1, w2, *design, &lastShot) == 0) return EndLineRun(0, lastShot);
    // A wall-measuring hit on the design point already marks it: nothing is left to search for.
    if (!w1.IsDefined()) {
      if (m_targetHeights && m_targetHeights->UseAutoLocator(0) == 1) m_host.PlaySoundEvent(kSoundLaidOut);
      GetLastShot(nullptr, &lastShot);
      return EndLineRun(1, lastShot);
    }
  }
  // Two wall points that coincide in plan give the wall no direction; the dialog refuses them already.
  if (dist(w1, w2) <= 0 || !design->HasElevation()) return EndLineRun(0, lastShot);
  LogWall(w1, w2, *design);

  // The horizontal line through the design point, square to the wall; where it pierces the wall is the
  // layout point.
  const double wallAzimuth = azm(w1, w2);
  const Pnt q = dcalc_trav(*design, normang(wallAzimuth + 90), 1.0);
  line->SetStart(design->easting, design->northing, design->elevation);
  line->SetEnd(q.easting, q.northing, design->elevation);
  line->OrientToInstrument(Occupied());

  CAutoLocPipeData wall;
  wall.SetStart(w1.easting, w1.northing, w1.elevation);
  wall.SetEnd(w2.easting, w2.northing, w2.elevation);
  wall.OrientToInstrument(Occupied());
  Pnt aim;
  if (wall.PerpendicularFoot(Occupied(), azm(Occupied(), *design), *design, aim) == 0) return EndLineRun(0, lastShot);
  aim.elevation = design->elevation;
  const int result = LineRunLoop(&aim, *line, lastShot, CLoadStr(text::AutoLayoutWallNoNextPoint));
  return EndLineRun(result, lastShot);
}

int CAutoLocator::RunPipe(int abandon, CAutoLocPipeData* line) {
  m_host.ShowProgress();
  Shot lastShot;
  if (abandon == 1 || !line) return EndLineRun(0, lastShot);
  // A pipe needs two ends apart in plan, each with its elevation; the dialog refuses others already.
  Pnt start, end;
  line->GetStart(start);
  line->GetEnd(end);
  if (!start.IsDefined() || !end.IsDefined() || !start.HasElevation() || !end.HasElevation() || dist(start, end) <= 0)
    return EndLineRun(0, lastShot);
  if (m_host.IsLogAutoLocator() && OpenLog()) LogHeader(static_cast<int>(StakeMode::Pipe));
  m_driver.SetAutoLocating(1);
  line->OrientToInstrument(Occupied());
  std::optional<Pnt> aim;
  if (line->IsAimAtMidpoint() == 1) {
    Pnt middle;
    line->GetMidpoint(middle);
    aim = middle;
  }
  LogPipe(*line);
  const int result = LineRunLoop(aim ? &*aim : nullptr, *line, lastShot, CLoadStr(text::AutoLayoutPipeNoNextPoint));
  return EndLineRun(result, lastShot);
}
