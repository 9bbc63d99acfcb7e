#include "stakeout/stake_manager.h"

#include "units/survey_utility.h"
#include "units/unit_codes.h"

bool IsTotalStationKind(int instrumentKind) {
  return instrumentKind == 2 || instrumentKind == 3 || instrumentKind == 256;
}
bool IsGnssKind(int instrumentKind) { return instrumentKind == 4 || instrumentKind == 16 || instrumentKind == 32; }

StkManager::StkManager(const CSurveyUtility& units) : m_units(units) { SetStakeDefaults(); }

void StkManager::SetStakeDefaults() {
  ForceTangential = 1;
  DynamicHorizontal = 1;
  StationInterval = 10.0;
  OffsetInterval = 1.0;
  m_tolerance = 0.0254;
  AutoDisto = 1;
  m_addToId.clear();
  CutSlope = 1.0;
  FillSlope = 1.0;
  RefModeTS = 1;
  RefModeGS = 0;
  m_refPnt.clear();
  m_refLine1.clear();
  m_refLine2.clear();
  Turn3D = 1;
  RoboticMode = 1;
  LineMode = 0;
  StakeToSurface = 0;
  FadeStakedOut = 1;
  ShowPointResultsDlg = 1;
  ShowPointLayoutDlg = 1;
  StoreStakePoint = 0;
  ShowStakedStoredPoints = 0;
  UseStakeList = 1;
  FindNextNearest = 1;
  SortStakeListById = 1;
  SortStakeListByPath = 0;
  m_stakeMode = 0;
}

double StkManager::GetStakeTolerance(int raw) const {
  if (raw) return m_tolerance;
  return m_units.ConvertDistance(m_tolerance, units::kMetre, units::kCurrentUnit);
}

double StkManager::SetStakeTolerance(double value, int raw) {
  m_tolerance = raw ? value : m_units.ConvertDistance(value, units::kCurrentUnit, units::kMetre);
  return m_tolerance;
}

int StkManager::GetRefMode() const {
  if (IsTotalStationKind(m_instrumentKind)) return RefModeTS;
  if (IsGnssKind(m_instrumentKind)) return RefModeGS;
  return 0;
}

void StkManager::SetRefMode(int mode) {
  if (IsTotalStationKind(m_instrumentKind))
    RefModeTS = mode;
  else if (IsGnssKind(m_instrumentKind))
    RefModeGS = mode;
}

bool StkManager::SetCutSlope(double ratio) {
  const bool replaced = ratio == 0.0;
  CutSlope = replaced ? 1.0 : ratio;
  return replaced;
}

bool StkManager::SetFillSlope(double ratio) {
  const bool replaced = ratio == 0.0;
  FillSlope = replaced ? 1.0 : ratio;
  return replaced;
}

void StkManager::SetSortStakeListById(int flag) {
  if (flag == 1) SortStakeListByPath = 0;
  SortStakeListById = flag;
}

void StkManager::SetSortStakeListByPath(int flag) {
  if (flag == 1) SortStakeListById = 0;
  SortStakeListByPath = flag;
}

bool StkManager::IsStakeMode(int mode) const {
  if (mode == static_cast<int>(StakeMode::AnyAutoLayout)) return m_stakeMode >= 2 && m_stakeMode <= 5;
  return m_stakeMode == mode;
}

void StkManager::OfferDocumentAlignment(const lx::AlignmentQV* alignment) {
  if (!m_documentAlignment) m_documentAlignment = alignment;
}

void StkManager::OnAlignmentDeleted(const lx::AlignmentQV* alignment) {
  if (alignment && alignment == m_documentAlignment) m_documentAlignment = nullptr;
  for (const auto& observer : m_alignmentObservers) observer(alignment);
}
