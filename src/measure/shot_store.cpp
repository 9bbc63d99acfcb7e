#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "units/survey_utility.h"

#include <cmath>
#include <optional>

namespace {

bool IsTotalStationKind(int kind) { return kind == 2 || kind == 3 || kind == 256; }

constexpr int kSurfaceLine = 2;
constexpr int kSurfaceSpot = 12;

}  // namespace

void CSurveyController::FillTraverseLeg(const Pnt& stored, const Shot& shot) {
  TraverseState& leg = surveyState->traverse;
  const double heightMetres = m_storeHost ? m_storeHost->InstrumentHeightMetres() : 0.0;
  leg.instrumentHeight = m_utility->ConvertDistance(heightMetres, units::kMetre, units::kCurrentUnit);
  leg.backsightAzimuth = currentSetup.backsightAzimuth;
  leg.backsightShot = currentSetup.backsightShot;
  if (const Pnt* backsight = currentSetup.GetBacksightPnt())
    leg.backsightPoint = *backsight;
  else
    crds_initPnt(leg.backsightPoint);
  if (const Pnt* occupied = currentSetup.GetOccupiedPnt()) leg.lastStation = *occupied;
  leg.lastForesight = stored;
  leg.foresightShot = shot;
  crds_initPnt(leg.closingPoint);
  crds_initPnt(leg.closingReference);
}

void CSurveyController::FollowTheShot(const Pnt& stored) {
  if (m_storeHost && IsTotalStationKind(m_storeHost->InstrumentKind()) && m_storeHost->FollowShot())
    m_storeHost->CentreMapOn(stored);
}

void CSurveyController::TellSetupNeeded() {
  // A shot taken without a whole setup (none made yet, or its point deleted) has no position to store.
  if (m_prompt && currentSetup.IsComplete(1) != 1)
    m_prompt->Tell(PromptKind::Information, CLoadStr(text::SetupNeeded), CLoadStr(text::SetupNeededTitle));
}

int CSurveyController::StoreMeasuredShot(Shot* shot, int kind, QString name, Pnt* pointOut, QString* storedName) {
  if (!shot || !m_storeHost) return 0;
  Pnt point;
  crds_initPnt(point);
  if (!ReduceShot(*shot, point, false)) {
    TellSetupNeeded();
    m_storeHost->TopoCommand(kTopoRefreshCommand);
    return 0;
  }
  const double notedHeight = shot->targetHeight;
  point.description = m_storeHost->TopoDescription();
  point.name = name.isEmpty() ? nextPointName : name;
  const int options = kind == kStoreRemoteHeight || kind == kStorePlanarProjection
                          ? kStoreDialogKeepName | kStoreDialogFieldDisabled
                          : kStoreDialogKeepName;
  const auto writeRecord = [&](const Pnt& stored, StoreChoice how) {
    // The offset records read the mode and the shot from the survey state.
    surveyState->measureMode = static_cast<MeasureModeCode>(kind);
    surveyState->lastShot = *shot;
    // The rounds of a multi-set mean come before the point's own record.
    if (kind == kStoreMultiSetMean) m_storeHost->HandToMultiSet(stored);
    if (!m_raw) return true;
    if (kind >= kStoreAngleOffset && kind <= kStorePlanarProjection && m_raw->WriteOffsetRecords(*surveyState) != 1)
      return false;
    if (kind == kStoreManualDistance) m_raw->WriteNote(CLoadStr(text::ManualDistanceNote));
    const Pnt occupied = currentSetup.GetOccupiedPnt() ? *currentSetup.GetOccupiedPnt() : Pnt{};
    const double heightMetres = m_storeHost->InstrumentHeightMetres();
    return (how == StoreChoice::Traverse ? m_raw->WriteTraverseShot(occupied, stored, *shot, heightMetres, true)
                                         : m_raw->WriteSideShot(occupied, stored, *shot, heightMetres)) == 1;
  };
  const StoreChoice choice = m_storeHost->RunStoreDialog(point, options, *shot, {}, writeRecord);
  if (choice == StoreChoice::Cancelled) {
    m_storeHost->TopoCommand(kTopoRefreshCommand);
    return 0;
  }
  if (pointOut) *pointOut = point;
  if (storedName) *storedName = point.name;
  surveyState->measureMode = static_cast<MeasureModeCode>(kind);
  surveyState->lastShot = *shot;
  if (choice == StoreChoice::Traverse) FillTraverseLeg(point, *shot);

  if (std::fabs(shot->targetHeight - notedHeight) > 0)
    m_storeHost->SetCurrentTargetHeightMetres(
        m_utility->ConvertDistance(shot->targetHeight, units::kCurrentUnit, units::kMetre));
  FollowTheShot(point);
  m_storeHost->TopoCommand(kTopoRefreshCommand);
  return 1;
}

int CSurveyController::StoreShotDirect(Shot* shot) {
  if (!shot || !m_storeHost || !m_points) return 0;
  Pnt point;
  crds_initPnt(point);
  if (!ReduceShot(*shot, point, false)) {
    TellSetupNeeded();
    return 0;
  }
  point.name = nextPointName;

  if (!m_nameOptions.alphaNumericIds) {
    const std::optional<double> number = CSurveyUtility::ParseNumber(point.name);
    if (!number || !IsInRange(std::trunc(*number), m_nameOptions.pointIdRangeMin, m_nameOptions.pointIdRangeMax)) {
      if (m_prompt)
        m_prompt->Tell(PromptKind::Information,
                       QSprintf(text::PointNumberOutOfRange, point.name, m_nameOptions.pointIdRangeMin,
                                m_nameOptions.pointIdRangeMax),
                       CLoadStr(text::PointNumberTitle));
      return 0;
    }
  }
  point.description = m_storeHost->TopoDescription();
  if (const int figure = m_storeHost->ActiveFigure()) surveyState->currentFigureId = figure;

  const int command = m_storeHost->LineworkCommand();
  const int surface = m_storeHost->TopoCodeIsLine() ? kSurfaceLine : kSurfaceSpot;
  const Pnt occupied = currentSetup.GetOccupiedPnt() ? *currentSetup.GetOccupiedPnt() : Pnt{};
  const auto writeRecord = [&](const Pnt& stored) {
    return !m_raw || m_raw->WriteSideShot(occupied, stored, *shot, m_storeHost->InstrumentHeightMetres()) == 1;
  };
  if (!m_points->StorePointWithRecord(&point, 1, 1, crds_roleMeas(), surface, 0, 1, 0, command, 1, writeRecord))
    return 0;
  SetNextPointName(point.name, 0, 1);

  if (command != 0) {
    if (const int figure = m_storeHost->AddToFigure(point, command)) surveyState->currentFigureId = figure;
    // A three-point arc needs its points in one go; a single point goes back to straight lines.
    if (command == kLineworkThreePointArc) m_storeHost->SetLineworkCommand(kLineworkStraight);
  }
  FollowTheShot(point);
  return 1;
}
