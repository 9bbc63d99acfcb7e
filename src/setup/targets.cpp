#include "setup/targets.h"

#include "units/survey_utility.h"

#include "platform/base/format.h"
#include "setup/texts.h"

#include <optional>

namespace {

constexpr QStringView kForbiddenNameCharacters = u",.*?\\/:\"'<>|";

struct PrismRow {
  const Text* name;
  int geoComType;
  int picture;
  int disabledPicture;
};

// Indexed by prism definition; the last row serves every other value.
const PrismRow kPrismRows[] = {
    {&text::Prism360, 3, 3342, 3358},
    {&text::PrismCircular, 0, 3346, 3362},
    {&text::PrismReflectorless, 0, 3345, 3361},
    {&text::PrismMini, 1, 3344, 3360},
    {&text::PrismUserDefined, 9, 3348, 3364},
    {&text::Prism360Mini, 7, 3343, 3359},
    {&text::PrismReflectiveTape, 2, 3347, 3363},
    {&text::PrismHdsTape, 10, 3347, 3363},
    {&text::PrismMpr122, 12, 3342, 3358},
    {&text::PrismUndefined, 0, 3346, 3362},
};

const PrismRow& RowOf(int prismDefine) {
  return kPrismRows[unsigned(prismDefine) <= kPrismMpr122 ? prismDefine : kPrismMpr122 + 1];
}

bool SuitsType(bool reflectorless, int type) { return reflectorless == (type != kTargetPrism); }

}  // namespace

CTarget::CTarget(const QString& name, int type, int prismDefine, double constant, int manufacturer)
    : m_manufacturer(manufacturer), m_name(name), m_type(type), m_prismDefine(prismDefine), m_constant(constant) {}

int CTarget::SetName(const QString& text, QString* message, int check, int confirm, const CTargetCollection* existing) {
  const QString name = text.trimmed();
  if (name.isEmpty()) {
    if (message) *message = CLoadStr(text::TargetNameEmpty);
    return 0;
  }
  for (const QChar c : name) {
    if (kForbiddenNameCharacters.contains(c)) {
      if (message) *message = CLoadStr(text::TargetNameForbidden);
      return 0;
    }
  }
  if (check == 1 && confirm == 1 && existing) {
    for (const CTarget& other : existing->Targets()) {
      if (other.m_name == name) {
        if (message) *message = QSprintf(text::TargetNameExists, name);
        return 0;
      }
    }
  }
  m_name = name;
  return 1;
}

int CTarget::SetManufacturer(int value) {
  if (value > kFamilyZoom) return 0;
  m_manufacturer = value;
  return 1;
}

int CTarget::SetType(int value) {
  if (unsigned(value) > kTargetTape) return 0;
  m_type = value;
  return 1;
}

int CTarget::SetPrismDefine(int value) {
  if (unsigned(value) > kPrismMpr122) return 0;
  m_prismDefine = value;
  return 1;
}

int CTarget::SetEdmMode(int index, IEdmModes* driver) {
  m_edmMode = index;
  if (driver) driver->SetEdmMode(index, 0);
  return 1;
}

int CTarget::FindEdmMode(const IEdmModes* driver) const {
  if (!driver) return 0;
  for (int i = 0;; ++i) {
    if (driver->GetEdmModeName(i).isEmpty()) return i;
    if (SuitsType(driver->IsReflectorlessEdmMode(i), m_type)) return i;
  }
}

int CTarget::SyncEdmMode(IEdmModes* driver) {
  if (!driver) return 1;
  // A mode the model does not list counts as missing, whatever its flag reads.
  const bool valid = unsigned(m_edmMode) < 15 && !driver->GetEdmModeName(m_edmMode).isEmpty() &&
                     SuitsType(driver->IsReflectorlessEdmMode(m_edmMode), m_type);
  if (!valid) SetEdmMode(FindEdmMode(driver), driver);
  return 1;
}

int CTarget::IsBuiltIn() const {
  if (m_manufacturer == kFamilyGeoCom || m_manufacturer == kFamilyZoom) return 1;
  return m_manufacturer == kFamilyGeneric && (m_name == u"Default Prism" || m_name == u"Default Reflectorless");
}

bool CTarget::BelongsTo(int family) const {
  switch (family) {
    case kFamilyGeoCom:
    case kFamilyZoom:
      return m_manufacturer == family || m_prismDefine == kPrismUserDefined;
    default:
      return m_manufacturer == kFamilyGeneric;
  }
}

QString CTarget::PrismDefineName(int prismDefine) { return CLoadStr(*RowOf(prismDefine).name); }

QString CTarget::GetTypeName(int type) {
  switch (type) {
    case kTargetReflectorless:
      return CLoadStr(text::TargetTypeReflectorless);
    case kTargetTape:
      return CLoadStr(text::TargetTypeTape);
    default:
      return CLoadStr(text::TargetTypePrism);
  }
}

CTarget* CTargetCollection::GetAt(int index) {
  if (m_targets.empty()) return nullptr;
  return &m_targets[unsigned(index) < m_targets.size() ? std::size_t(index) : 0];
}

const CTarget* CTargetCollection::GetAt(int index) const { return const_cast<CTargetCollection*>(this)->GetAt(index); }

int CTargetCollection::Add(const CTarget* target) {
  if (!target) return 0;
  m_targets.push_back(*target);
  return 1;
}

int CTargetCollection::RemoveAt(int index) {
  if (unsigned(index) >= m_targets.size()) return 0;
  m_targets.erase(m_targets.begin() + index);
  return 1;
}

int CTargetCollection::ReplaceAt(const CTarget* target, int index) {
  if (!target || unsigned(index) >= m_targets.size()) return 0;
  m_targets[std::size_t(index)] = *target;
  return 1;
}

CTarget* CTargetCollection::FindByName(const QString& name) {
  for (CTarget& target : m_targets)
    if (target.GetName().compare(name, Qt::CaseInsensitive) == 0) return &target;
  return nullptr;
}

CTarget* CTargetCollection::GetCurrentTarget(int kind, int sync) {
  CTarget* target = GetAt(kind == 1 ? m_foresight : m_backsight);
  if (target && sync == 1) target->SyncEdmMode(m_driver);
  return target;
}

int CTargetCollection::GetCurrentPrismDefine(int kind) const {
  const CTarget* target = GetAt(kind == 1 ? m_foresight : m_backsight);
  return target ? target->GetPrismDefine() : kPrismCircular;
}

int CTargetCollection::FirstValidIndex(int family) const {
  for (std::size_t i = 0; i < m_targets.size(); ++i)
    if (m_targets[i].BelongsTo(family)) return int(i);
  return 0;
}

int CTargetCollection::ValidateCurrent(int family) {
  if (const CTarget* target = GetAt(m_foresight); target && !target->BelongsTo(family))
    m_foresight = FirstValidIndex(family);
  if (const CTarget* target = GetAt(m_backsight); target && !target->BelongsTo(family))
    m_backsight = FirstValidIndex(family);
  if (CTarget* target = GetAt(m_foresight)) target->SyncEdmMode(m_driver);
  if (CTarget* target = GetAt(m_backsight)) target->SyncEdmMode(m_driver);
  return 1;
}

int CTargetCollection::SelectByType(int kind, int type, double height) {
  for (std::size_t i = 0; i < m_targets.size(); ++i) {
    CTarget& target = m_targets[i];
    if (target.GetType() != type) continue;
    (kind == 1 ? m_foresight : m_backsight) = int(i);
    target.SetHeight(height);
    target.SetEdmMode(target.FindEdmMode(m_driver), m_driver);
    return 1;
  }
  return 0;
}

void CTargetCollection::LoadCurrentIndexes(const TargetIndexes& profile, int useDefaults,
                                           const TargetIndexes& defaults) {
  const TargetIndexes& from = useDefaults == 1 ? defaults : profile;
  m_foresight = from.foresight;
  m_backsight = from.backsight;
}

void CTargetCollection::SaveCurrentIndexes(TargetIndexes& profile, int useDefaults, TargetIndexes& defaults) const {
  TargetIndexes& to = useDefaults == 1 ? defaults : profile;
  to.foresight = m_foresight;
  to.backsight = m_backsight;
}

int CTargetCollection::ToGeoComPrismType(int prismDefine) { return RowOf(prismDefine).geoComType; }

int CTargetCollection::GetPrismPictureId(int prismDefine, bool disabled) {
  const PrismRow& row = RowOf(prismDefine);
  return disabled ? row.disabledPicture : row.picture;
}

void CTargetCollection::AddDefaultTargets() {
  const CTarget defaults[] = {
      {"Default Prism", kTargetPrism, kPrismCircular, 0.0, kFamilyGeneric},
      {"Default Reflectorless", kTargetReflectorless, kPrismReflectorless, 0.0, kFamilyGeneric},
      {"Ridaz Round Prism", kTargetPrism, kPrismCircular, 0.0, kFamilyGeoCom},
      {"Ridaz 360 Prism", kTargetPrism, kPrism360, 23.1, kFamilyGeoCom},
      {"Ridaz Mini 0", kTargetPrism, kPrismMini, 0.0, kFamilyGeoCom},
      {"Ridaz Mini Prism", kTargetPrism, kPrismMini, 17.5, kFamilyGeoCom},
      {"Ridaz Mini 360", kTargetPrism, kPrism360Mini, 30.0, kFamilyGeoCom},
      {"MPR122", kTargetPrism, kPrismMpr122, 28.1, kFamilyGeoCom},
      {"Ridaz HDS Target", kTargetTape, kPrismHdsTape, 34.4, kFamilyGeoCom},
      {"Ridaz Reflective Tape", kTargetTape, kPrismReflectiveTape, 34.4, kFamilyGeoCom},
      {"Reflectorless", kTargetReflectorless, kPrismReflectorless, 34.4, kFamilyGeoCom},
  };
  m_targets.insert(m_targets.end(), std::begin(defaults), std::end(defaults));
  AddZoomTargets();
}

void CTargetCollection::AddZoomTargets() {
  const CTarget zoom[] = {
      {"Circular Prism", kTargetPrism, kPrismCircular, 0.0, kFamilyZoom},
      {"360 Prism", kTargetPrism, kPrism360, 23.1, kFamilyZoom},
      {"Mini 0", kTargetPrism, kPrismMini, 0.0, kFamilyZoom},
      {"Mini Prism", kTargetPrism, kPrismMini, 17.5, kFamilyZoom},
      {"Mini 360", kTargetPrism, kPrism360Mini, 30.0, kFamilyZoom},
      {"Reflective Tape", kTargetTape, kPrismReflectiveTape, 34.4, kFamilyZoom},
      {"Reflectorless", kTargetReflectorless, kPrismReflectorless, 34.4, kFamilyZoom},
  };
  m_targets.insert(m_targets.end(), std::begin(zoom), std::end(zoom));
}

bool ParsePrismConstant(const QString& text, double* millimetres) {
  const QString typed = text.trimmed();
  int points = 0;
  for (int i = 0; i < typed.size(); ++i) {
    const QChar c = typed[i];
    if (!QStringLiteral("0123456789.+-m").contains(c)) return false;
    if (c == '.' && ++points > 1) return false;
    if ((c == '+' || c == '-') && i != 0) return false;
  }
  const int firstM = typed.indexOf('m');
  if (firstM >= 0 && (firstM != typed.size() - 2 || typed.back() != 'm')) return false;
  // An empty text is a constant of 0; otherwise the digits must make one finite number ("-", "." and a
  // number beyond a double are refused).
  const std::optional<double> value = typed.isEmpty() ? 0.0 : CSurveyUtility::ParseNumber(typed, u"mm");
  if (!value) return false;
  if (millimetres) *millimetres = *value;
  return true;
}
