#include "stakeout/stake_manager.h"

#include "platform/base/ini_file.h"
#include "platform/base/undefined.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {
const QString kStaking = QStringLiteral("STAKING");
const QString kSettings = QStringLiteral("SETTINGS");

/// A flag that is missing (-1) keeps the value it had.
void ReadFlag(const IniFile& ini, const QString& section, const char* key, int& flag) {
  const int value = ini.GetItemBoolValue(section, QString::fromLatin1(key));
  if (value != -1) flag = value;
}
/// A flag that is missing reads as the given value.
int ReadFlagOr(const IniFile& ini, const char* key, int missing) {
  const int value = ini.GetItemBoolValue(kStaking, QString::fromLatin1(key));
  return value == -1 ? missing : value;
}
}  // namespace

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

void StkManager::LoadSettings(const IniFile& ini) {
  // Missing mode keys read as 0, which a missing file never meets: it is first written from the defaults.
  RefModeTS = ini.GetItemIntValue(kStaking, QStringLiteral("RefModeTS"));
  RefModeGS = ini.GetItemIntValue(kStaking, QStringLiteral("RefModeGS"));
  SetAddToId(ini.GetItemValue(kStaking, QStringLiteral("AddToId")));
  const double tolerance = ini.GetItemDblValue(kStaking, QStringLiteral("Tolerance"));
  if (IsDefined(tolerance)) SetStakeTolerance(tolerance, 1);
  AutoDisto = ReadFlagOr(ini, "AutoDisto", 0);
  const double cut = ini.GetItemDblValue(kStaking, QStringLiteral("CutSlope"));
  if (IsDefined(cut)) SetCutSlope(cut);
  const double fill = ini.GetItemDblValue(kStaking, QStringLiteral("FillSlope"));
  if (IsDefined(fill)) SetFillSlope(fill);
  SetRefPoint(ini.GetItemValue(kStaking, QStringLiteral("RefPnt")));
  SetRefLine1(ini.GetItemValue(kStaking, QStringLiteral("RefLine1")));
  SetRefLine2(ini.GetItemValue(kStaking, QStringLiteral("RefLine2")));
  Turn3D = ReadFlagOr(ini, "Turn3D", 1);
  RoboticMode = ReadFlagOr(ini, "RoboticMode", 1);
  LineMode = ini.GetItemIntValue(kStaking, QStringLiteral("LineMode"));
  ReadFlag(ini, kStaking, "FadeStakedOut", FadeStakedOut);
  ReadFlag(ini, kStaking, "ShowPointResultsDlg", ShowPointResultsDlg);
  ReadFlag(ini, kStaking, "ShowPointLayoutDlg", ShowPointLayoutDlg);
  ReadFlag(ini, kStaking, "StoreStakePoint", StoreStakePoint);
  ReadFlag(ini, kStaking, "ShowStakedStoredPoints", ShowStakedStoredPoints);
  ReadFlag(ini, kStaking, "UseStakeList", UseStakeList);
  int byId = SortStakeListById;
  ReadFlag(ini, kStaking, "SortStakeListById", byId);
  SetSortStakeListById(byId);
  int byPath = SortStakeListByPath;
  ReadFlag(ini, kStaking, "SortStakeListByPath", byPath);
  SetSortStakeListByPath(byPath);
  int nearest = FindNextNearest;
  ReadFlag(ini, kStaking, "FindNextNearest", nearest);
  SetFindNextNearest(nearest);

  const double stationInterval = ini.GetItemDblValue(kSettings, QStringLiteral("StationInterval"));
  if (IsDefined(stationInterval)) StationInterval = stationInterval;
  const double offsetInterval = ini.GetItemDblValue(kSettings, QStringLiteral("OffsetInterval"));
  if (IsDefined(offsetInterval)) OffsetInterval = offsetInterval;
  ReadFlag(ini, kSettings, "ForceTangential", ForceTangential);
  ReadFlag(ini, kSettings, "DynamicHorizontal", DynamicHorizontal);
}

void StkManager::SaveSettings(IniFile& ini) const {
  ini.SetItemIntValue(kStaking, QStringLiteral("RefModeTS"), RefModeTS);
  ini.SetItemIntValue(kStaking, QStringLiteral("RefModeGS"), RefModeGS);
  ini.SetItemValue(kStaking, QStringLiteral("AddToId"), m_addToId);
  ini.SetItemDblValue(kStaking, QStringLiteral("Tolerance"), m_tolerance);
  ini.SetItemBoolValue(kStaking, QStringLiteral("AutoDisto"), AutoDisto != 0);
  ini.SetItemDblValue(kStaking, QStringLiteral("CutSlope"), CutSlope);
  ini.SetItemDblValue(kStaking, QStringLiteral("FillSlope"), FillSlope);
  ini.SetItemValue(kStaking, QStringLiteral("RefPnt"), m_refPnt);
  ini.SetItemValue(kStaking, QStringLiteral("RefLine1"), m_refLine1);
  ini.SetItemValue(kStaking, QStringLiteral("RefLine2"), m_refLine2);
  ini.SetItemBoolValue(kStaking, QStringLiteral("Turn3D"), Turn3D != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("RoboticMode"), RoboticMode != 0);
  ini.SetItemIntValue(kStaking, QStringLiteral("LineMode"), LineMode);
  ini.SetItemBoolValue(kStaking, QStringLiteral("FadeStakedOut"), FadeStakedOut != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("ShowPointResultsDlg"), ShowPointResultsDlg != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("ShowPointLayoutDlg"), ShowPointLayoutDlg != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("StoreStakePoint"), StoreStakePoint != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("ShowStakedStoredPoints"), ShowStakedStoredPoints != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("UseStakeList"), UseStakeList != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("SortStakeListById"), SortStakeListById != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("SortStakeListByPath"), SortStakeListByPath != 0);
  ini.SetItemBoolValue(kStaking, QStringLiteral("FindNextNearest"), FindNextNearest != 0);

  ini.SetItemDblValue(kSettings, QStringLiteral("StationInterval"), StationInterval);
  ini.SetItemDblValue(kSettings, QStringLiteral("OffsetInterval"), OffsetInterval);
  ini.SetItemBoolValue(kSettings, QStringLiteral("ForceTangential"), ForceTangential != 0);
  ini.SetItemBoolValue(kSettings, QStringLiteral("DynamicHorizontal"), DynamicHorizontal != 0);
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
}
