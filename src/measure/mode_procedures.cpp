#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/shot_reduction.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

namespace {

constexpr int kAngleOffsetKind = 0;
constexpr int kRemoteHeightKind = 1;

}  // namespace

int CSurveyController::RunModeDialog(KeptDialog which, const Shot* shot, const Pnt* picked, int kind, int reset) {
  auto* dialog = dynamic_cast<IModeDialog*>(Dialog(which));
  if (!dialog) return 0;
  dialog->PrepareShot(shot, picked, kind, reset);
  const int result = dialog->RunModal();
  if (result == kModeDialogCancel) {
    if (m_procedures) m_procedures->RestoreMeasureMode();
    return 0;
  }
  if (result == kModeDialogPick) {
    if (m_procedures)
      m_procedures->StartPointPick(CLoadStr(text::PickPerpendicularPoint), PickPurpose::LinePerpendicularPoint);
    return 1;
  }
  // In quick-measure mode the next shot is taken as soon as the dialog has closed.
  if (quickMeasure == 1 && m_setupScreens) m_setupScreens->PostMeasure();
  return 1;
}

int CSurveyController::StartLineIntersectMode() {
  return RunModeDialog(KeptDialog::LineIntersect, nullptr, nullptr, 0, 1);
}

void CSurveyController::RunLineIntersectMode(const Shot* shot) {
  RunModeDialog(KeptDialog::LineIntersect, shot, nullptr, 0, 0);
}

int CSurveyController::StartLineDistOffsetMode() {
  return RunModeDialog(KeptDialog::LineDistanceOffset, nullptr, nullptr, 0, 1);
}

void CSurveyController::RunLineDistOffsetMode(const Shot* shot) {
  RunModeDialog(KeptDialog::LineDistanceOffset, shot, nullptr, 0, 0);
}

int CSurveyController::StartLineAngOffsetMode() {
  return RunModeDialog(KeptDialog::LineAngleOffset, nullptr, nullptr, 0, 1);
}

void CSurveyController::RunLineAngOffsetMode(const Shot* shot) {
  RunModeDialog(KeptDialog::LineAngleOffset, shot, nullptr, 0, 0);
}

int CSurveyController::StartLinePerpPointMode() {
  return RunModeDialog(KeptDialog::LinePerpendicularPoint, nullptr, nullptr, 0, 1);
}

void CSurveyController::RunLinePerpPointMode(const Shot* shot, const Pnt* picked) {
  RunModeDialog(KeptDialog::LinePerpendicularPoint, shot, picked, 0, 0);
}

int CSurveyController::StartAngleOffsetMode() {
  return RunModeDialog(KeptDialog::AngleOffset, nullptr, nullptr, kAngleOffsetKind, 1);
}

void CSurveyController::RunAngleOffsetMode(const Shot* shot) {
  RunModeDialog(KeptDialog::AngleOffset, shot, nullptr, kAngleOffsetKind, 0);
}

int CSurveyController::StartRemoteHeightMode() {
  return RunModeDialog(KeptDialog::AngleOffset, nullptr, nullptr, kRemoteHeightKind, 1);
}

void CSurveyController::RunRemoteHeightMode(const Shot* shot) {
  RunModeDialog(KeptDialog::AngleOffset, shot, nullptr, kRemoteHeightKind, 0);
}

int CSurveyController::StartTrilaterationMode() {
  if (auto* tool = dynamic_cast<IModelessTool*>(Dialog(KeptDialog::Trilateration))) tool->ShowAndStart();
  return 1;
}

void CSurveyController::OnLinePerpPointPicked(int command, const Pnt* picked) {
  if (m_procedures) {
    m_procedures->EndPointPick();
    if (command != kPickPoint) m_procedures->ResetMouseOperator();
  }
  // A cancelled pick just shows the dialog again.
  RunLinePerpPointMode(nullptr, command == kPickPoint ? picked : nullptr);
}

std::optional<Pnt> CSurveyController::FindStoredPoint(const QString& name) const {
  const IPointLookup* points = m_utility ? m_utility->GetPointLookup() : nullptr;
  if (!points || name.isEmpty()) return std::nullopt;
  return points->FindPoint(name);
}

bool CSurveyController::RefreshPlanePoints() {
  bool whole = true;
  for (Pnt* plane : {&surveyState->planePointA, &surveyState->planePointB}) {
    const std::optional<Pnt> stored = FindStoredPoint(plane->name);
    if (stored) {
      *plane = *stored;
    } else {
      crds_initPnt(*plane);
      whole = false;
    }
  }
  return whole;
}

void CSurveyController::StartPlanarProjectionMode() {
  if (!m_procedures) return;
  const int result = m_procedures->RunPlanarProjectionDialog(surveyState->planePointA, surveyState->planePointB);
  switch (result) {
    case kModeDialogOk:
      // Point names keep their case: "a" and "A" are two points.
      if (RefreshPlanePoints() && surveyState->planePointA.name != surveyState->planePointB.name) {
        m_procedures->SetMeasureMode(kModePlanarProjection);
        return;
      }
      m_procedures->RestoreMeasureMode();
      return;
    case kModeDialogPick:
    case kModeDialogPickSecond:
      m_planePickTarget = result;
      m_procedures->StartPointPick(CLoadStr(result == kModeDialogPick ? text::PickPlanePointA : text::PickPlanePointB),
                                   PickPurpose::PlanePoint);
      return;
    default:
      m_procedures->RestoreMeasureMode();
      return;
  }
}

void CSurveyController::OnPlanePointPicked(int command, const Pnt* picked) {
  if (!m_procedures) return;
  if (command != kPickPoint) m_procedures->ResetMouseOperator();
  if (command == kPickPoint && picked)
    (m_planePickTarget == kModeDialogPick ? surveyState->planePointA : surveyState->planePointB) = *picked;
  m_procedures->EndPointPick();
  StartPlanarProjectionMode();
}

std::optional<Sight> CSurveyController::SightOf(const Shot& shot) {
  if (!m_utility || !IsDefined(shot.horizontalAngle) || currentSetup.IsComplete(1) != 1) return std::nullopt;
  const Pnt* station = currentSetup.GetOccupiedPnt();
  if (!station || !station->IsDefined() || !IsDefined(currentSetup.backsightShot.horizontalAngle)) return std::nullopt;
  // As the reduction does: the circle reading of the face-left shot, oriented by the backsight, is a
  // direction as shown.
  const Shot faceLeft = FaceLeft(shot);
  const double azimuth = m_utility->FromDisplayDirection(normang(
      currentSetup.backsightAzimuth - FaceLeft(currentSetup.backsightShot).horizontalAngle + faceLeft.horizontalAngle));
  return Sight{*station, azimuth};
}

int CSurveyController::ReducePlanarShot(Shot* shot) {
  if (!shot || !RefreshPlanePoints()) return 0;
  const std::optional<Sight> sight = SightOf(*shot);
  if (!sight) return 0;
  return ProjectOntoPlane(*shot, *sight, surveyState->planePointA, surveyState->planePointB,
                          cogoCalc_getScaleFactor(*surveyState)) == HiddenPointStatus::Ok
             ? 1
             : 0;
}
