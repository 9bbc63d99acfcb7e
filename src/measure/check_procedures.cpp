#include "measure/check_procedures.h"

#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "units/survey_utility.h"

void CSurveyController::StartCheckPointPick() {
  checkPointPicked = 0;
  if (m_procedures) m_procedures->StartPointPick(CLoadStr(text::PickCheckPoint), PickPurpose::CheckPoint);
}

void CSurveyController::OnPointPicked(PickPurpose purpose, int command, const Pnt* picked) {
  CSurveyController* controller = Instance();
  if (!controller) return;
  switch (purpose) {
    case PickPurpose::CheckPoint:
      controller->OnCheckPointPicked(command, picked);
      break;
    case PickPurpose::Benchmark:
      controller->OnBenchmarkPicked(command, picked);
      break;
    case PickPurpose::LinePerpendicularPoint:
      controller->OnLinePerpPointPicked(command, picked);
      break;
    case PickPurpose::PlanePoint:
      controller->OnPlanePointPicked(command, picked);
      break;
  }
}

void CSurveyController::OnCheckPointPicked(int command, const Pnt* picked) {
  if (!m_procedures) return;
  m_procedures->EndPointPick();
  if (command != kPickPoint) {
    m_procedures->ResetMouseOperator();
    if (command != kPickNoPoint) {
      m_procedures->RestoreMeasureMode();
      return;
    }
    picked = nullptr;
  }
  if (!picked) {
    m_procedures->RestoreMeasureMode();
    return;
  }
  if (currentSetup.IsOccupiedPoint(picked->name, m_procedures->InstrumentKind())) {
    if (m_prompt)
      m_prompt->Tell(PromptKind::Information, CLoadStr(text::OccupiedPointNotCheckPoint),
                     CLoadStr(text::CheckShotTitle));
    m_procedures->StartPointPick(CLoadStr(text::PickCheckPoint), PickPurpose::CheckPoint);
    return;
  }
  checkPointPicked = 1;
  referencePoint = *picked;
  m_procedures->SetStatusText(QSprintf(text::CheckingPoint, picked->name));
  m_procedures->SetMeasureMode(kModeCheckShot);
}

void CSurveyController::EndCheckShot() {
  checkPointPicked = 0;
  if (!m_procedures) return;
  m_procedures->SetStatusText({});
  m_procedures->RestoreMeasureMode();
}

void CSurveyController::CheckBacksight(const Shot* shot) {
  if (!m_procedures) return;
  m_procedures->SetStatusText({});
  m_procedures->RestoreMeasureMode();
  if (shot) m_procedures->RunCheckBacksightDialog(*shot);
  m_procedures->ReapplyFullScreen();
}

void CSurveyController::StartBenchmarkMode() {
  crds_initPnt(referencePoint);
  if (!m_procedures) return;
  m_procedures->SetStatusText(CLoadStr(text::BenchmarkStatus));
  m_procedures->SetMeasureMode(kModeBenchmark);
  const double metres = m_procedures->InstrumentHeightMetres();
  referenceHeight = m_utility ? m_utility->ConvertDistance(metres, units::kMetre, units::kCurrentUnit) : metres;
}

void CSurveyController::MeasureBenchmark(const Shot* shot) {
  if (!m_procedures) return;
  m_procedures->SetStatusText({});
  m_procedures->RestoreMeasureMode();
  if (!shot) return;
  pendingShot = *shot;
  if (m_procedures->RunBenchmarkDialog(referenceHeight, referencePoint, pendingShot) == kBenchmarkPick)
    m_procedures->StartPointPick(CLoadStr(text::PickBenchmark), PickPurpose::Benchmark);
}

void CSurveyController::OnBenchmarkPicked(int command, const Pnt* picked) {
  if (!m_procedures) return;
  m_procedures->EndPointPick();
  if (command != kPickPoint) {
    m_procedures->ResetMouseOperator();
    if (command != kPickNoPoint) {
      if (m_procedures->RunBenchmarkDialog(referenceHeight, referencePoint, pendingShot) == kBenchmarkPick)
        m_procedures->StartPointPick(CLoadStr(text::PickBenchmark), PickPurpose::Benchmark);
      return;
    }
  } else if (picked) {
    referencePoint = *picked;
  }
  const Shot kept = pendingShot;
  MeasureBenchmark(&kept);
}
