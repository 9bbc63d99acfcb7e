#include "setup/setup_record.h"

#include "platform/survey/computations.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <algorithm>

COrientate::COrientate(const IPointLookup* points, const CSurveyUtility* utility)
    : m_points(points), m_utility(utility) {}

void COrientate::SetServices(const IPointLookup* points, const CSurveyUtility* utility) {
  m_points = points;
  m_utility = utility;
  m_occupied.clear();
  m_backsight.clear();
}

void COrientate::Clear() {
  m_occupied.clear();
  m_backsight.clear();
  orientationSet = backsightMeasured = heightSet = 0;
}

bool COrientate::Find(const QString& name, Pnt* into) const {
  if (name.isEmpty() || !m_points) return false;
  const auto found = m_points->FindPoint(name);
  if (!found) return false;
  if (into) *into = *found;
  return true;
}

void COrientate::ComputeBacksightAzimuth() {
  Pnt occupied, backsight;
  if (!Find(m_occupied, &occupied) || !Find(m_backsight, &backsight)) return;
  const double azimuth = azm(occupied, backsight);
  if (!IsDefined(azimuth)) return;
  backsightAzimuth = m_utility ? m_utility->ToDisplayDirection(azimuth) : azimuth;
}

void COrientate::SetOccupiedPoint(QString name) { m_occupied = Find(name, nullptr) ? name : QString(); }
void COrientate::SetBacksightPoint(QString name) { m_backsight = Find(name, nullptr) ? name : QString(); }

Pnt* COrientate::GetOccupiedPnt() { return Find(m_occupied, &occupiedPnt) ? &occupiedPnt : nullptr; }
Pnt* COrientate::GetBacksightPnt() { return Find(m_backsight, &backsightPnt) ? &backsightPnt : nullptr; }

bool COrientate::HasOccupiedPoint() const { return Find(m_occupied, nullptr); }
bool COrientate::HasBacksightPoint() const { return Find(m_backsight, nullptr); }

namespace {
bool IsTotalStationKind(int kind) {
  return std::find(std::begin(kTotalStationKinds), std::end(kTotalStationKinds), kind) != std::end(kTotalStationKinds);
}
}  // namespace

bool COrientate::IsOccupiedPoint(QString name, int instrumentKind) const {
  return IsTotalStationKind(instrumentKind) && HasOccupiedPoint() && m_occupied == name;
}

bool COrientate::IsBacksightPoint(QString name, int instrumentKind) const {
  return IsTotalStationKind(instrumentKind) && HasBacksightPoint() && m_backsight == name;
}

int COrientate::IsComplete(int requireBacksight) {
  if (!HasOccupiedPoint() || orientationSet != 1 || heightSet != 1) return 0;
  if (requireBacksight == 1 && backsightMeasured != 1) return 0;
  ComputeBacksightAzimuth();
  return 1;
}
