#include "measure/survey_controller.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/shot_reduction.h"
#include "units/survey_utility.h"

#include <cmath>
#include <numbers>

namespace {

CSurveyController* g_instance = nullptr;

bool AllDigits(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name)
    if (!c.isDigit()) return false;
  return true;
}

}  // namespace

CSurveyController::CSurveyController()
    : ownSurveyState(std::make_unique<TscStat>()),
      surveyState(ownSurveyState.get()),
      traverse(ownSurveyState->traverse) {
  g_instance = this;
  ResetState();
}

CSurveyController::~CSurveyController() {
  for (auto& dialog : m_dialogs) dialog.reset();
  if (g_instance == this) g_instance = nullptr;
}

CSurveyController* CSurveyController::Instance() { return g_instance; }

void CSurveyController::SetSurveyState(TscStat* state) {
  surveyState = state ? state : ownSurveyState.get();
  traverse.SetState(surveyState->traverse);
}

void CSurveyController::SetServices(CSvPnts* points, CTDSRaw* raw, const CSurveyUtility* utility,
                                    IMeasureScreens* screens) {
  m_points = points;
  m_raw = raw;
  m_utility = utility;
  m_screens = screens;
  AttachSetups();
}

void CSurveyController::AttachSetups() {
  const IPointLookup* lookup = m_points ? &m_points->Lookup() : nullptr;
  for (COrientate* setup : {&currentSetup, &workSetup.setup, &multiSetSetup}) setup->SetServices(lookup, m_utility);
}

void CSurveyController::ResetState() {
  nextPointName.clear();
  defaultMeasureMode = kDefaultMeasureModeSecond;
  workSetup.circleMode = kCircleToZero;
  showUseLastSetup = 1;
  quickMeasure = 0;
  traverseReciprocate = 0;
  checkPointPicked = 0;
}

void CSurveyController::Init() {
  // The project's units are still the closed one's: an open setup screen holds its height in them.
  m_closedDistanceUnit = m_utility ? m_utility->GetDistanceUnit(false) : 0;
  svstate_init(*surveyState);
  currentSetup.Clear();
  // Every setup copy and the picked point named the closed project's points.
  AttachSetups();
  workSetup.setup.Clear();
  multiSetSetup.Clear();
  crds_initPnt(referencePoint);
  checkPointPicked = 0;
  for (const auto& dialog : m_dialogs)
    if (dialog) dialog->ForgetPoints();
  g_instance = this;
}

IKeptDialog* CSurveyController::Dialog(KeptDialog which) {
  auto& slot = m_dialogs[std::size_t(which)];
  if (!slot && m_dialogMakers[std::size_t(which)]) slot = m_dialogMakers[std::size_t(which)]();
  if (!slot && m_dialogFactory) slot = m_dialogFactory(which);
  return slot.get();
}

void CSurveyController::SetNextPointName(const QString& candidate, int viaCommand, int updateToolbar) {
  QString name = candidate.left(kPntNameLength);
  const bool valid = m_points ? m_points->ValidateName(name) != 0
                              : !name.isEmpty() && (m_nameOptions.alphaNumericIds || AllDigits(name));
  if (!valid) name.clear();
  if (name.isEmpty()) name = nextPointName;
  if (name.isEmpty()) name = QString::fromStdString(Sprintf("%d", m_nameOptions.pointIdRangeMin));
  // Where no free name follows, the taken name stays proposed, and storing under it asks first.
  if (m_points && m_points->PointExists(name)) (void)m_points->MakeUniqueName(name);
  nextPointName = name;
  if (updateToolbar == 1 && m_screens) m_screens->ShowNextPointName(nextPointName, viaCommand != 0);
}

void CSurveyController::ResetNextPointName() {
  nextPointName.clear();
  SetNextPointName(QString(), 0, 1);
}

bool CSurveyController::ReduceShot(const Shot& shot, Pnt& out, bool keep, COrientate* setup) {
  if (!m_utility) return false;
  if (!ReduceShotWithSetup(shot, setup ? *setup : currentSetup, *surveyState, *m_utility, m_curvature, out))
    return false;
  if (keep) surveyState->lastShot = shot;
  return true;
}

void CSurveyController::ComputeBacksightResiduals(CSetupObs* observation) const {
  if (!observation) return;
  CSetupObs& obs = *observation;
  obs.knownHD = obs.hdResidual = obs.measuredElev = obs.elevResidual = obs.measuredDZ = kUndefined;
  obs.reciprocalAvailable = 0;
  COrientate& setup = obs.setup;
  const Pnt* occupiedPnt = setup.GetOccupiedPnt();
  if (!occupiedPnt) return;
  const Pnt occupied = *occupiedPnt;
  const Pnt* backsightPnt = setup.GetBacksightPnt();
  // A face-right backsight is judged as its face-left form, so that the distance / tan(zenith) term keeps its
  // sign; the setup's own shot stays as measured.
  const Shot shot = FaceLeft(setup.backsightShot);
  const bool hasDistance = IsDefined(shot.slopeDistance);
  if (!backsightPnt) return;
  const Pnt backsight = *backsightPnt;
  const double known = dist(occupied, backsight);
  if (hasDistance && IsDefined(known)) {
    obs.knownHD = known;
    obs.hdResidual = hdist(shot) - known;
  }

  if (hasDistance && IsDefined(shot.zenith)) {
    obs.measuredDZ = setup.instrumentHeight + vdist(shot) - shot.targetHeight;
  } else if (IsDefined(shot.zenith) && IsDefined(known)) {
    const double tangent = std::tan(shot.zenith * std::numbers::pi / 180.0);
    if (std::isfinite(tangent) && std::fabs(tangent) > 1e-12)
      obs.measuredDZ = setup.instrumentHeight + known / tangent - shot.targetHeight;
  }
  if (IsDefined(obs.measuredDZ) && occupied.HasElevation()) {
    obs.measuredElev = occupied.elevation + obs.measuredDZ;
    if (backsight.HasElevation()) obs.elevResidual = obs.measuredElev - backsight.elevation;
  }

  // The reciprocal of the last traverse leg: this station was its foresight and the backsight its station. Point
  // names keep their case, so "b" is not the leg's foresight "B", and its reciprocal would rewrite "B".
  const TraverseState& leg = surveyState->traverse;
  const bool reciprocal = !leg.lastForesight.name.isEmpty() && setup.OccupiedName() == leg.lastForesight.name &&
                          setup.BacksightName() == leg.lastStation.name;
  if (!reciprocal || !IsDefined(obs.elevResidual) || !IsDefined(known)) return;
  // The reduction scales the horizontal distance again, so the shot carries the measured length.
  const double scale = cogoCalc_getScaleFactor(*surveyState);
  const double hd = known / scale;
  const double vd = (leg.foresightShot.targetHeight - leg.instrumentHeight) - (obs.measuredDZ - obs.elevResidual * 0.5);
  obs.reciprocalAvailable = 1;
  obs.reciprocalShot.horizontalAngle = FaceLeft(leg.foresightShot).horizontalAngle;
  obs.reciprocalShot.slopeDistance = std::sqrt(hd * hd + vd * vd);
  double zenith = vd == 0 ? 90.0 : std::atan(hd / vd) * 180.0 / std::numbers::pi;
  if (zenith < 0) zenith += 180;
  obs.reciprocalShot.zenith = zenith;
  obs.reciprocalShot.targetHeight = leg.foresightShot.targetHeight;
}

bool CSurveyController::WriteReciprocalTraverse(CSetupObs* observation) {
  if (!observation || !m_points || !m_utility) return false;
  TraverseState& leg = surveyState->traverse;
  COrientate station(&m_points->Lookup(), m_utility);
  station.SetOccupiedPoint(leg.lastStation.name);
  station.SetBacksightPoint(leg.backsightPoint.name);
  station.backsightAzimuth = leg.backsightAzimuth;
  station.backsightShot = leg.backsightShot;
  station.instrumentHeight = leg.instrumentHeight;
  station.orientationSet = station.backsightMeasured = station.heightSet = 1;
  if (!station.IsComplete(1)) return false;

  Pnt foresight = leg.lastForesight;
  if (!ReduceShot(observation->reciprocalShot, foresight, false, &station)) return false;
  const auto writeRecord = [&](const Pnt& stored) {
    if (!m_raw) return true;
    const Pnt stationPnt = *station.GetOccupiedPnt();
    const Pnt* backsight = station.GetBacksightPnt();
    m_raw->WriteNote(CLoadStr(text::ReciprocalTraverseNote));
    const double heightMetres = m_utility->ConvertDistance(leg.instrumentHeight, units::kCurrentUnit, units::kMetre);
    return m_raw->WriteHeights(leg.instrumentHeight, observation->reciprocalShot.targetHeight, true) == 1 &&
           m_raw->WriteOccupyBacksight(stationPnt, backsight, station.backsightAzimuth,
                                       leg.backsightShot.horizontalAngle, leg.backsightShot.zenith,
                                       leg.backsightShot.slopeDistance) == 1 &&
           m_raw->WriteTraverseShot(stationPnt, stored, observation->reciprocalShot, heightMetres, false) == 1;
  };
  if (!m_points->StorePointWithRecord(&foresight, 1, 1, 1, 0, 0, 1, 0, 0, 1, writeRecord)) return false;
  leg.lastForesight = foresight;
  if (IsDefined(observation->elevResidual)) observation->elevResidual *= 0.5;
  return true;
}
