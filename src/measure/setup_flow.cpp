#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "units/survey_utility.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

/// How far, in degrees, the circle may have moved off the backsight or off the wanted reading.
constexpr double kCircleSlack = 0.02;

bool IsGnssKind(int kind) { return kind == 4 || kind == 16 || kind == 32; }

}  // namespace

double BacksightLineLength(double easting, double northing, double azimuth, const DrawingExtent& extent,
                           double shortest) {
  const bool inside = extent.valid && easting >= extent.minEasting && easting <= extent.maxEasting &&
                      northing >= extent.minNorthing && northing <= extent.maxNorthing;
  if (!inside) return shortest;
  const double radians = azimuth * std::numbers::pi / 180.0;
  const double de = std::sin(radians), dn = std::cos(radians);
  // Along each axis the line leaves through the side it is heading for; the nearer of the two ends it.
  double reach = std::numeric_limits<double>::infinity();
  if (std::fabs(de) > 1e-12) reach = std::min(reach, ((de > 0 ? extent.maxEasting : extent.minEasting) - easting) / de);
  if (std::fabs(dn) > 1e-12)
    reach = std::min(reach, ((dn > 0 ? extent.maxNorthing : extent.minNorthing) - northing) / dn);
  return std::isfinite(reach) ? std::max(reach, shortest) : shortest;
}

int CSurveyController::Kind() const {
  if (m_driver) return m_driver->InstrumentKind();
  return m_procedures ? m_procedures->InstrumentKind() : kKindTotalStation;
}

void CSurveyController::RunSetup(int step, CSetupObs* observation, Shot* shot, const QString& occupied,
                                 const QString& backsight) {
  if (!m_setupScreens) return;
  ISetupScreens& screens = *m_setupScreens;
  switch (step) {
    case 0:
    case 1: {
      const auto connected = [this] { return m_driver && (m_driver->isConnected || Kind() == kKindManual); };
      if (!connected()) {
        screens.SelectInstrument();
        if (!connected()) return;
      }
      COrientate& proposal = workSetup.setup;
      proposal.Clear();
      proposal.SetOccupiedPoint(occupied);
      proposal.SetBacksightPoint(backsight);
      proposal.instrumentHeight = 0;
      proposal.backsightAzimuth = 0;
      proposal.orientationSet = proposal.heightSet = 1;
      workSetup.azimuthOnly = 0;
      workSetup.reciprocalAvailable = 0;
      workSetup.applyReciprocal = 0;
      if (occupied.isEmpty() && currentSetup.HasOccupiedPoint()) {
        proposal.SetOccupiedPoint(currentSetup.OccupiedName());
        const double metres = m_driver ? m_driver->GetHeight(4) : 0.0;
        proposal.instrumentHeight = m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres;
        proposal.backsightAzimuth = currentSetup.backsightAzimuth;
        workSetup.azimuthOnly = 1;
      }
      if (!backsight.isEmpty()) {
        workSetup.azimuthOnly = 0;
      } else if (currentSetup.HasBacksightPoint()) {
        proposal.SetBacksightPoint(currentSetup.BacksightName());
        workSetup.azimuthOnly = 0;
      }
      // Moving up a traverse: standing where the last traverse shot was taken from, the foresight becomes
      // the station and that station the backsight.
      const TraverseState& leg = surveyState->traverse;
      const bool stored = m_points && !leg.lastStation.name.isEmpty() && !leg.lastForesight.name.isEmpty() &&
                          m_points->PointExists(leg.lastStation.name) && m_points->PointExists(leg.lastForesight.name);
      if (stored && proposal.OccupiedName() == leg.lastStation.name) {
        proposal.SetOccupiedPoint(leg.lastForesight.name);
        proposal.SetBacksightPoint(leg.lastStation.name);
        workSetup.azimuthOnly = 0;
      }
      screens.ClearPositionArrow();
      screens.ShowSetupDialog(workSetup, step == 1);
      return;
    }
    case 2: {
      screens.SuspendRedraw();
      CSetupObs accepted;
      if (screens.SetupDialogRecord(accepted)) {
        workSetup = accepted;
        screens.CloseSetupDialog();
      }
      DrawSetup(&workSetup.setup);
      if (m_procedures) m_procedures->SetStatusText(CLoadStr(text::MeasureBacksightStatus));
      screens.ClearPositionArrow();
      if (m_procedures) m_procedures->SetMeasureMode(kModeBacksightShot);
      screens.ResumeRedraw();
      return;
    }
    case 3:
      screens.CloseSetupDialog();
      DrawSetup(nullptr);
      if (m_procedures) m_procedures->SetStatusText({});
      screens.ClearPositionArrow();
      return;
    case 4: {
      screens.SuspendRedraw();
      if (m_procedures) {
        m_procedures->SetStatusText({});
        m_procedures->RestoreMeasureMode();
      }
      screens.ClearPositionArrow();
      if (!shot) {
        DrawSetup(nullptr);
        screens.ResumeRedraw();
        return;
      }
      if (observation) workSetup = *observation;
      workSetup.setup.backsightShot = *shot;
      workSetup.setup.backsightMeasured = 1;
      ComputeBacksightResiduals(&workSetup);
      CSetupObs copy = workSetup;
      const int result = screens.RunBacksightSummary(copy);
      if (result == kSummaryAccept) {
        workSetup = copy;
        CompleteSetup();
      } else if (result == kSummaryCancel) {
        RunSetup(3);
      } else {
        workSetup = copy;
        RunSetup(2);
      }
      DrawSetup(nullptr);
      screens.ResumeRedraw();
      return;
    }
    default:
      return;
  }
}

void CSurveyController::ReleasePrismLock() {
  prismLockWasOn = 0;
  if (!m_driver) return;
  CProfileT2& profile = m_driver->CurrentProfile();
  if (m_driver->GetModelCode() == 0x20001 && profile.radio.StoredConnection() == kRadioCommandSet) return;
  if (m_driver->isLocked) prismLockWasOn = 1;
  m_driver->SetPrismLock(0, nullptr);
}

bool CSurveyController::OrientCircle(QString& failure) {
  COrientate& setup = workSetup.setup;
  IProgress* progress = m_driver->ShowProgress(0, 0, CLoadStr(text::MenuSwitchTitle), CLoadStr(text::ExchangeWaiting));
  Shot now;
  bool ok = true;
  if (m_driver->Measure(now, 2, progress) != 1) {
    failure = CLoadStr(text::AnglesNotRead);
    ok = false;
  } else if (std::fabs(difazm(setup.backsightShot.horizontalAngle, now.horizontalAngle)) >= kCircleSlack) {
    // Raw readings on purpose: the circle is set in the face the telescope is in, so a telescope plunged since
    // the backsight was read is refused like a turned one.
    failure = CLoadStr(text::TurnedOffBacksight);
    ok = false;
  } else {
    const double wanted = workSetup.circleMode == kCircleToAzimuth ? setup.backsightAzimuth : 0.0;
    if (m_driver->SetAngle(wanted, progress) == 1) {
      setup.backsightShot.horizontalAngle = wanted;
    } else {
      Shot again;
      if (m_driver->Measure(again, 2, progress) == 1 &&
          std::fabs(difazm(wanted, again.horizontalAngle)) < kCircleSlack) {
        setup.backsightShot.horizontalAngle = again.horizontalAngle;
      } else {
        failure = CLoadStr(text::CircleNotSet);
        ok = false;
      }
    }
  }
  m_driver->HideProgress();
  return ok;
}

bool CSurveyController::CompleteSetup() {
  COrientate& setup = workSetup.setup;
  const int kind = Kind();
  const bool orient = m_driver && m_driver->CanSetAngle() && workSetup.circleMode != kCircleUnchanged &&
                      (kind == kKindTotalStation || kind == kKindLaserMeter);
  const bool laser = m_driver && kind == kKindLaserMeter && m_driver->GetModelCode() == 0x20000001;
  const QString title = CLoadStr(laser ? text::LaserMeterSetupTitle : text::SetupTitle);
  bool adopted = true;
  if (orient) {
    QString failure;
    if (!OrientCircle(failure)) {
      if (m_prompt) m_prompt->Tell(PromptKind::Warning, failure, title);
      adopted = false;
    }
  }
  if (adopted) {
    // The reciprocal records go only into a setup that is adopted, still ahead of its own records.
    if (workSetup.applyReciprocal) WriteReciprocalTraverse(&workSetup);
    Shot& shot = setup.backsightShot;
    if (IsDefined(shot.zenith) && shot.zenith > 180) {
      shot = FaceLeft(shot);
      setup.backsightMeasured = 1;
    }
    const double heightMetres =
        m_utility ? m_utility->ConvertDistance(setup.instrumentHeight, 0, 1) : setup.instrumentHeight;
    if (m_driver) m_driver->SetHeight(heightMetres, 4);
    surveyState->lastShot = shot;
    currentSetup.SetOccupiedPoint(setup.OccupiedName());
    currentSetup.SetBacksightPoint(setup.BacksightName());
    currentSetup.backsightAzimuth = setup.backsightAzimuth;
    currentSetup.backsightShot = shot;
    currentSetup.instrumentHeight = setup.instrumentHeight;
    currentSetup.orientationSet = currentSetup.backsightMeasured = currentSetup.heightSet = 1;
    const auto writeRecords = [&] {
      if (!m_raw) return;
      const Pnt* occupied = currentSetup.GetOccupiedPnt();
      if (!occupied) return;
      const Pnt* backsight = currentSetup.GetBacksightPnt();
      // A refused record is told by the raw file; the setup stands in the program.
      (void)m_raw->WriteSetupRecords(*occupied, backsight, currentSetup.backsightAzimuth, currentSetup.backsightShot,
                                     heightMetres);
    };
    if (m_raw) m_raw->WriteNote(CLoadStr(text::SetupNote));
    writeRecords();
    bool stored = false;
    if (!setup.HasBacksightPoint() && IsDefined(shot.slopeDistance) && m_prompt &&
        m_prompt->Ask(CLoadStr(text::StoreBacksightQuestion), title)) {
      stored = StoreBacksightAsPoint();
      if (stored) writeRecords();
    }
    WriteBacksightNotes(stored);
    if (prismLockWasOn == 1 && m_driver) m_driver->SearchPrism(1, nullptr);
  }
  if (m_procedures) m_procedures->SetMeasureMode(defaultMeasureMode);
  if (m_setupScreens) m_setupScreens->ClearCurrentPoint();
  return adopted;
}

bool CSurveyController::StoreBacksightAsPoint() {
  if (!m_storeHost || !m_driver) return false;
  Shot shot = currentSetup.backsightShot;
  Pnt point;
  crds_initPnt(point);
  point.name = nextPointName;
  if (m_driver->ReduceShot(shot, &point, 0, &currentSetup) != 1) return false;
  const auto writeRecord = [&](const Pnt& stored, StoreChoice) {
    const Pnt* occupied = currentSetup.GetOccupiedPnt();
    return !m_raw || !occupied || m_raw->WriteSideShot(*occupied, stored, shot, m_driver->GetHeight(4)) == 1;
  };
  if (m_storeHost->RunStoreDialog(point, kStoreBacksightOptions, shot, CLoadStr(text::StoreBacksightTitle),
                                  writeRecord) == StoreChoice::Cancelled)
    return false;
  workSetup.setup.SetBacksightPoint(point.name);
  currentSetup.SetBacksightPoint(point.name);
  currentSetup.backsightShot = shot;
  currentSetup.backsightMeasured = 1;
  return true;
}

void CSurveyController::WriteBacksightNotes(bool storedAsPoint) {
  if (!m_raw) return;
  const Shot& shot = currentSetup.backsightShot;
  const auto angle = [this](double degrees) {
    return m_utility ? m_utility->FormatAngle(degrees, 0, 0, 0, -1) : QString::number(degrees, 'f', 5);
  };
  const auto distance = [this](double value) {
    return m_utility ? m_utility->FormatDistance(value) : QString::number(value, 'f', 3);
  };
  m_raw->WriteNote(CLoadStr(text::NoteBacksight));
  QString observed = CLoadStr(text::NoteObservation) + CLoadStr(text::NoteHorizontalAngle) +
                     angle(shot.horizontalAngle) + CLoadStr(text::NoteZenith) + angle(shot.zenith);
  if (IsDefined(shot.slopeDistance))
    observed += CLoadStr(text::NoteSlopeDistance) + distance(shot.slopeDistance) +
                CLoadStr(text::NoteHorizontalDistance) + distance(hdist(shot));
  observed += CLoadStr(text::NoteTargetHeight) + distance(shot.targetHeight);
  m_raw->WriteNote(observed);
  m_raw->WriteNote(CLoadStr(text::NoteBacksightKind) + CLoadStr(storedAsPoint ? text::NoteBacksightStored
                                                                : workSetup.setup.HasBacksightPoint()
                                                                    ? text::NoteBacksightPoint
                                                                    : text::NoteBacksightAzimuth));
  if (IsDefined(workSetup.knownHD)) {
    m_raw->WriteNote(CLoadStr(text::NoteKnownDistance) + distance(workSetup.knownHD));
    m_raw->WriteNote(CLoadStr(text::NoteDistanceResidual) + distance(workSetup.hdResidual));
  }
  if (IsDefined(workSetup.measuredElev)) {
    m_raw->WriteNote(CLoadStr(text::NoteMeasuredElevation) + distance(workSetup.measuredElev));
    m_raw->WriteNote(CLoadStr(text::NoteElevationResidual) + distance(workSetup.elevResidual));
  }
}

void CSurveyController::ProjectOpened() {
  if (m_setupScreens) m_setupScreens->ReadSetupPointsAgain(m_closedDistanceUnit);
}

void CSurveyController::DrawSetup(const COrientate* setup) {
  if (m_setupScreens) m_setupScreens->DrawSetup(setup ? *setup : currentSetup);
}

void CSurveyController::TurnToBacksight() {
  if (currentSetup.IsComplete(1) != 1) {
    if (m_prompt)
      m_prompt->Tell(PromptKind::Information, CLoadStr(text::NoSetupToCheck), CLoadStr(text::CheckBacksightTitle));
    return;
  }
  if (m_driver && m_driver->isConnected && m_driver->IsMotorised()) {
    // The backsight target's EDM mode decides whether a search can find it, and is what the turn measures with.
    CTargetCollection* targets = m_driver->TargetCollection();
    const CTarget* target = targets ? targets->GetCurrentTarget(2, 1) : nullptr;
    const int edmMode = target && T2::IsValidEdmIndex(target->GetEdmMode()) ? target->GetEdmMode()
                                                                            : m_driver->CurrentProfile().edmModeIndex;
    const bool search = m_driver->CanSearch() && !m_driver->IsReflectorlessEdmMode(edmMode);
    const bool autoLocate = m_driver->IsAutoLocationOn() != 0;
    bool turn = autoLocate && !search;
    if (!turn && m_prompt)
      turn = m_prompt->Ask(CLoadStr(search ? text::TurnAndSearchQuestion : text::TurnQuestion),
                           CLoadStr(text::CheckBacksightTitle));
    if (turn) {
      IProgress* progress =
          m_driver->ShowProgress(1, 0, CLoadStr(text::MenuSwitchTitle), CLoadStr(text::ExchangeWaiting));
      m_driver->SetTargetSide(2);
      if (T2::IsValidEdmIndex(edmMode)) m_driver->SetEdmMode(edmMode, 1, progress);
      // Not taken, the mode goes again before the check's distance, which reports the failure.
      (void)m_driver->ApplyEdmMode(progress);
      m_driver->isBusy = 1;
      const int turned = m_driver->TurnToAngles(currentSetup.backsightShot.horizontalAngle,
                                                currentSetup.backsightShot.zenith, 1, progress);
      if (turned == 1 && search) {
        // This one search looks for the prism in the mode the backsight check uses; the profile keeps its own.
        structSearchSettings& settings = m_driver->CurrentProfile().search;
        const structSearchSettings saved = settings;
        settings.mode = 32;
        m_driver->SearchPrism(0, progress);
        settings = saved;
      }
      m_driver->isBusy = 0;
      m_driver->HideProgress();
    }
  }
  if (m_procedures) {
    m_procedures->SetStatusText(CLoadStr(text::CheckBacksightStatus));
    m_procedures->SetMeasureMode(kModeCheckBacksight2);
    m_procedures->ReapplyFullScreen();
  }
  if (m_driver && m_driver->IsAutoLocationOn() && m_setupScreens) m_setupScreens->PostMeasure();
}

int CSurveyController::EnsureSetup(int informOnly) {
  if (IsGnssKind(Kind())) return 1;
  if (currentSetup.IsComplete(1) == 1) return 1;
  if (!m_prompt) return 0;
  if (informOnly == 1) {
    m_prompt->Tell(PromptKind::Information, CLoadStr(text::SetupNeeded), CLoadStr(text::SetupNeededTitle));
    return 0;
  }
  if (!m_prompt->Ask(CLoadStr(text::SetupNeededQuestion), CLoadStr(text::SetupNeededTitle))) return 0;
  RunSetup(0);
  return currentSetup.IsComplete(1) == 1 ? 1 : 0;
}

void CSurveyController::MoveInstrument(int step, const Pnt* newStation) {
  const QString title = CLoadStr(text::MoveTitle);
  const QString help = QStringLiteral("Move_Instrument.htm");
  const auto ask = [&](const Text& question) {
    return m_prompt && m_prompt->AskOkCancel(CLoadStr(question), title, help);
  };
  switch (step) {
    case 0:
      if (m_procedures) {
        m_procedures->RestoreMeasureMode();
        m_procedures->SetStatusText({});
      }
      return;
    case 1:
      if (m_procedures) m_procedures->SetStatusText({});
      if (!ask(text::MoveStart)) return;
      if (m_procedures) {
        m_procedures->SetMeasureMode(kModeMoveInstrument2);
        m_procedures->SetStatusText(CLoadStr(text::MoveStatus));
      }
      return;
    case 2: {
      if (m_procedures) m_procedures->SetStatusText({});
      if (!ask(text::MoveCarry) || !ask(text::MoveReconnect)) return;
      if (!m_driver) return;
      for (;;) {
        m_driver->Disconnect(0);
        if (m_driver->Connect() == 1) break;
        if (!m_prompt || !m_prompt->AskWithHelp(CLoadStr(text::MoveRetry), title, help)) return;
      }
      if (!ask(text::MoveSetup) || !newStation) return;
      const QString station = m_points && m_points->PointExists(newStation->name) ? newStation->name : QString();
      RunSetup(0, nullptr, nullptr, station, currentSetup.OccupiedName());
      return;
    }
    default:
      return;
  }
}
