#include "instruments/t2.h"

#include "instruments/port_map.h"
#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "platform/base/program_folder.h"

namespace {

QString ProfileSection(int n) { return QString::fromStdString(Sprintf("%s%02d", "TOTALSTATION", n)); }

}  // namespace

void T2::ReadProfiles(const QString& path) {
  IniFile ini;
  if (ini.Load(path.isEmpty() ? ProgramFile("kelvorn.ini") : path) != IniFile::LoadResult::Loaded) return;
  ReadProfiles(ini);
}

void T2::ReadProfiles(const IniFile& ini) {
  // The profiles' port numbers stand for the devices that the same file maps them to.
  PortMap::Shared().Load(ini);
  if (const int kind = ini.GetItemIntValue("INSTRUMENT", "Type"); kind != 0) m_instrumentKind = kind;
  m_expansion->SetPin(ini.GetItemValue("INSTRUMENT", "ExpansionModulePIN").toLatin1());
  if (ini.HasGroup("INSTRUMENT") || ini.GetItemIntValue("INSTRUMENT", "Make&Model") == 0) {
    const bool oldCodes = ini.GetItemValue("VERSION", "VersionNumber").isEmpty();
    DeleteAllProfiles();
    for (int n = 1; ini.HasGroup(ProfileSection(n)); ++n) {
      auto profile = std::make_unique<CProfileT2>();
      m_totalStationIndex = m_laserMeterIndex = 0;
      profile->Read(ini, ProfileSection(n), oldCodes);
      m_profiles.push_back(std::move(profile));
    }
    m_totalStationIndex = ini.GetItemIntValue("INSTRUMENT", "TotalStationProfile") - 1;
    m_laserMeterIndex = ini.GetItemIntValue("INSTRUMENT", "DistoProfile") - 1;
    SelectProfile(m_instrumentKind == kKindLaserMeter ? m_laserMeterIndex : m_totalStationIndex);
    return;
  }
  CreateProfile("Sample", 0);
  if (m_profile.modelCode != 0) SelectModel(m_profile.modelCode, 0);
}

void T2::WriteProfiles(IniFile& ini) {
  StoreCurrentProfile();
  if (m_profiles.empty()) {
    m_totalStationIndex = m_laserMeterIndex = 0;
    CreateProfile("Sample", 0);
    CreateProfile("3D Disto", 1);
  }
  ini.SetItemIntValue("INSTRUMENT", "Type", m_instrumentKind);
  ini.SetItemIntValue("INSTRUMENT", "TotalStationProfile", m_totalStationIndex + 1);
  ini.SetItemIntValue("INSTRUMENT", "DistoProfile", m_laserMeterIndex + 1);
  // Sections of profiles deleted since the last save would otherwise be read back.
  for (int n = int(m_profiles.size()) + 1; ini.HasGroup(ProfileSection(n)); ++n) ini.RemoveGroup(ProfileSection(n));
  for (std::size_t i = 0; i < m_profiles.size(); ++i) m_profiles[i]->Write(ini, ProfileSection(int(i) + 1), m_slot);
}

int T2::SelectProfile(int index) {
  if (index < 0 || std::size_t(index) >= m_profiles.size()) return 0;
  m_profile = *m_profiles[std::size_t(index)];
  m_profileEntry = index;
  if (m_targets) m_targets->LoadCurrentIndexes(m_profile.CurrentForesightIndex, m_profile.CurrentBacksightIndex);
  (CProfileT2::IsLaserMeterCode(m_profile.modelCode) ? m_laserMeterIndex : m_totalStationIndex) = index;
  if (m_profile.modelCode != 0 && m_profile.modelCode != m_model.code) SelectModel(m_profile.modelCode, 0);
  return 1;
}

void T2::StoreCurrentProfile() {
  // The entry the profile was selected from, whatever its model has become since; that entry is then the
  // current one of the profile's present kind.
  const int index = m_profileEntry >= 0                                 ? m_profileEntry
                    : CProfileT2::IsLaserMeterCode(m_profile.modelCode) ? m_laserMeterIndex
                                                                        : m_totalStationIndex;
  if (index < 0 || std::size_t(index) >= m_profiles.size()) return;
  *m_profiles[std::size_t(index)] = m_profile;
  (CProfileT2::IsLaserMeterCode(m_profile.modelCode) ? m_laserMeterIndex : m_totalStationIndex) = index;
}

void T2::CreateProfile(const QString& name, int laserMeter) {
  auto profile = std::make_unique<CProfileT2>();
  profile->name = name.left(149);
  if (laserMeter) profile->SetLaserMeterDefaults();
  m_totalStationIndex = m_laserMeterIndex = 0;
  m_profiles.push_back(std::move(profile));
  SelectProfile(int(m_profiles.size()) - 1);
}

void T2::DeleteProfile(int index) {
  if (index >= 0 && std::size_t(index) < m_profiles.size()) {
    m_profiles.erase(m_profiles.begin() + index);
    if (m_profileEntry == index) m_profileEntry = -1;
    if (m_profileEntry > index) --m_profileEntry;
  }
  SelectProfile(0);
}

void T2::DeleteAllProfiles() {
  while (!m_profiles.empty()) m_profiles.pop_back();
  m_profileEntry = -1;
}

void T2::FillProfileList(IProfileList& list, int kind) {
  list.Clear();
  int& current = kind == kKindLaserMeter ? m_laserMeterIndex : m_totalStationIndex;
  int selected = -1, best = 0;
  for (std::size_t i = 0; i < m_profiles.size(); ++i) {
    const bool laser = CProfileT2::IsLaserMeterCode(m_profiles[i]->modelCode);
    if (!((kind == kKindLaserMeter && laser) || (kind == kKindTotalStation && !laser))) continue;
    const int index = int(i);
    list.AddItem(m_profiles[i]->name, index);
    if (selected < 0 || std::abs(index - current) < best) {
      selected = index;
      best = std::abs(index - current);
    }
  }
  if (selected < 0) return;
  list.SelectByData(selected);
  current = selected;
}
