#include "instruments/t2.h"

#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/shot_reduction.h"
#include "setup/targets.h"
#include "units/survey_utility.h"

#include <QThread>

#include <cmath>
#include <optional>

int T2::ReduceShot(const Shot& shot, Pnt* out, int keepAsLast, COrientate* setup) {
  if (!out) return 0;
  COrientate temporary;
  if (!setup) {
    // A copy of the controller's setup, its backsight azimuth included: a setup by azimuth alone has no
    // backsight point to recompute it from.
    const COrientate* current = m_setupSource ? m_setupSource->CurrentSetup() : nullptr;
    if (!current) return 0;
    temporary = *current;
    const double instrumentHeight = GetHeight(4);
    temporary.instrumentHeight = m_utility ? m_utility->ConvertDistance(instrumentHeight, 1, 0) : instrumentHeight;
    temporary.orientationSet = 1;
    temporary.backsightMeasured = 1;
    temporary.heightSet = 1;
    setup = &temporary;
  }
  // One reduction for the whole program: the setup's. Without the display's units it works in metres.
  TscStat plainState;
  std::optional<CSurveyUtility> plainUnits;
  if (!m_utility) {
    plainUnits.emplace(&plainState);
    plainUnits->SetDistanceUnit(units::kMetre, false);
  }
  const CSurveyUtility& utility = m_utility ? *m_utility : *plainUnits;
  if (!ReduceShotWithSetup(shot, *setup, m_surveyState ? *m_surveyState : plainState, utility, m_curvature == 1, *out))
    return 0;
  m_lastPoint = *out;
  if (keepAsLast == 1 && m_surveyState) m_surveyState->lastShot = shot;
  return 1;
}

int T2::GetLastPoint(Pnt* point) const {
  if (!IsDefined(m_lastPoint.northing) || !IsDefined(m_lastPoint.easting) || !IsDefined(m_lastPoint.elevation))
    return 0;
  if (point) *point = m_lastPoint;
  return 1;
}

double T2::GetHeight(int kind) {
  const std::size_t slot = kind == 4 ? 3 : kind == 3 ? 2 : kind == 2 ? 1 : 0;
  // The status thread reduces its track with the heights as the screens' thread left them: the screens edit
  // the targets, and replace the whole collection, meanwhile.
  if (QThread::currentThread() != thread()) return m_heightsPublished[slot];
  PublishHeights();
  return m_heightsPublished[slot];
}

void T2::PublishHeights() {
  for (int kind = 1; kind <= 4; ++kind) m_heightsPublished[std::size_t(kind - 1)] = HeightOf(kind);
}

double T2::HeightOf(int kind) {
  if (kind == 4) return m_instrumentHeight;
  if (IsAutoLocationOn()) {
    const CTH_Data& heights = m_profile.GetTargetHeightData();
    return heights.GetHeight(heights.GetMode());
  }
  if (kind == 3) return m_profile.TargetHeightTemp;
  const CTarget* target = m_targetCollection ? m_targetCollection->GetCurrentTarget(kind == 2 ? 2 : 1) : nullptr;
  return target ? target->GetHeight() : 0.0;
}

void T2::SetHeight(double metres, int kind) {
  if (kind == 4) {
    m_instrumentHeight = metres;
  } else if (IsAutoLocationOn()) {
    CTH_Data& heights = m_profile.GetTargetHeightData();
    if (std::fabs(metres - kUndefined) > 0.001) heights.SetHeight(heights.GetMode(), metres);
  } else if (kind == 3) {
    m_profile.TargetHeightTemp = metres;
  } else if (CTarget* target = m_targetCollection ? m_targetCollection->GetCurrentTarget(kind == 2 ? 2 : 1) : nullptr) {
    target->SetHeight(metres);
  }
  PublishHeights();
}

double T2::GetPrismOffset(int kind) const {
  switch (kind) {
    case 1:
      return m_profile.PrismOffsetFS;
    case 2:
      return m_profile.PrismOffsetBS;
    case 3:
      if (m_instrumentKind == kKindManual) return 0.0;
      if (IsReflectorlessEdmMode()) return m_profile.PrismOffsetRL;
      if (m_targetSide == 1) return m_profile.PrismOffsetFS;
      if (m_targetSide == 2) return m_profile.PrismOffsetBS;
      return 0.0;
    default:
      return 0.0;
  }
}
