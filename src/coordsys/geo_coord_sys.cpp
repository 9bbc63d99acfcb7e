#include "coordsys/geo_coord_sys.h"

#include "coordsys/catalogue.h"
#include "coordsys/projection_tables.h"
#include "coordsys/texts.h"
#include "platform/base/program_folder.h"
#include "units/survey_utility.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

using coordsys::CsDef;
using coordsys::DtDef;
using coordsys::ElDef;

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

coordsys::CCoordSysLibrary& Library() { return coordsys::CCoordSysLibrary::Instance(); }

/// Narrow text of the records: one byte a character, at most `limit` - 1 of them.
std::string Narrow(const QString& text, int limit) {
  std::vector<char> buffer(static_cast<std::size_t>(limit) + 1);
  CSurveyUtility::CopyToAnsi(text, buffer.data(), limit);
  return buffer.data();
}

/// The library's key of a system name. A key fills at most 23 characters of its record field: a longer name
/// is the key of no system, and cutting it would address the system whose key is its beginning.
std::string KeyOf(const QString& name) {
  return name.size() < static_cast<qsizetype>(CsDef::kKeySize) ? Narrow(name, static_cast<int>(CsDef::kKeySize))
                                                               : std::string();
}

QString Widen(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

/// Where a projection field goes in the system definition.
enum class Target { P1, P2, P3, OriginLongitude, OriginLatitude, Scale };
struct FieldTarget {
  int id;
  Target target;
  bool angle;
};

/// The rows of the fields each supported projection takes beyond the common ones.
const std::map<int, std::vector<FieldTarget>>& ProjectionTargets() {
  using T = Target;
  static const std::map<int, std::vector<FieldTarget>> rows = {
      {3, {{20, T::P1, true}, {21, T::OriginLatitude, true}, {22, T::Scale, false}}},
      {4, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {23, T::P1, true}, {24, T::P2, true}}},
      {6, {{20, T::P1, true}, {21, T::OriginLatitude, true}, {23, T::P2, true}}},
      {7, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {25, T::P1, true}}},
      {11, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {25, T::P1, true}}},
      {13, {{20, T::P1, true}, {21, T::OriginLatitude, true}}},
      {17, {{20, T::OriginLongitude, true}}},
      {20, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {23, T::P1, true}}},
      {22, {{20, T::P1, true}, {21, T::OriginLatitude, true}}},
      {23, {{20, T::OriginLongitude, true}}},
      {24, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}}},
      {33, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {22, T::Scale, false}}},
      {34, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {22, T::Scale, false}}},
      {36, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {22, T::Scale, false}}},
      {37, {{20, T::OriginLongitude, true}, {21, T::OriginLatitude, true}, {23, T::P1, true}, {24, T::P2, true}}},
      {44, {{22, T::Scale, false}, {39, T::P1, false}, {54, T::P2, false}}},
      {47,
       {{20, T::OriginLongitude, true},
        {21, T::OriginLatitude, true},
        {22, T::Scale, false},
        {26, T::P1, true},
        {27, T::P2, true},
        {28, T::P3, true}}},
      {49, {{20, T::P1, true}, {22, T::Scale, false}, {23, T::P2, true}}},
      {1285, {{20, T::P1, true}, {21, T::P2, true}, {22, T::Scale, false}, {25, T::P3, true}}},
  };
  return rows;
}

/// Datum fields each method takes, by field id.
const std::map<int, std::vector<int>>& DatumTargets() {
  static const std::map<int, std::vector<int>> rows = {
      {0, {}},
      {1, {106, 107, 108}},
      {11, {106, 107, 108}},
      {3, {106, 107, 108, 109, 110, 111, 112}},
      {9, {106, 107, 108, 109, 110, 111, 112}},
      {12, {106, 107, 108, 109, 110, 111}},
      {13, {106, 107, 108, 112}},
      {29, {106, 107, 108, 109, 110, 111, 112, 115, 116, 117}},
  };
  return rows;
}

std::size_t DatumOffset(int id) {
  if (id >= 106 && id <= 108) return DtDef::kTranslation + 8 * static_cast<std::size_t>(id - 106);
  if (id >= 109 && id <= 111) return DtDef::kRotation + 8 * static_cast<std::size_t>(id - 109);
  if (id == 112) return DtDef::kScale;
  return DtDef::kRotationOrigin + 8 * static_cast<std::size_t>(id - 115);
}

}  // namespace

CGeoCoordSys::CGeoCoordSys() = default;
CGeoCoordSys::~CGeoCoordSys() = default;

std::unique_ptr<CGeoCoordSys> CGeoCoordSys::CreateNew() const { return std::make_unique<CGeoCoordSys>(); }

QString CGeoCoordSys::GetName() const { return m_cs ? Widen(m_cs->KeyName()) : m_name; }

int CGeoCoordSys::SetName(const QString& name) {
  m_name = name;
  return 1;
}

QString CGeoCoordSys::SetDictionaryFolder(const QString& folder) {
  const QString previous = m_folder;
  m_folder = folder.isEmpty() ? ProgramFile(QStringLiteral("mapping")) : folder;
  // Only the dictionaries that are missing are created: an existing one holds the user's definitions.
  if (Library().SetDictionaryFolder(m_folder) < 0) {
    Library().CreateMissingDictionaries(m_folder);
    Library().SetDictionaryFolder(m_folder);
  } else {
    Library().CreateMissingDictionaries(m_folder);
  }
  return previous;
}

void CGeoCoordSys::EnsureFolder() {
  if (m_folder.isEmpty()) SetDictionaryFolder({});
}

std::shared_ptr<const coordsys::LocatedSystem> CGeoCoordSys::LocateParameters(const QString& name) {
  EnsureFolder();
  return Library().Locate(KeyOf(name));
}

std::shared_ptr<const coordsys::LocatedSystem> CGeoCoordSys::Locate() { return LocateParameters(GetName()); }

bool CGeoCoordSys::IsValid() { return Locate() != nullptr; }

bool CGeoCoordSys::GetReferenceNames(QString& description, QString& datum, QString& ellipsoid) {
  const auto located = Locate();
  if (!located) return false;
  description = Widen(located->records.cs.Description());
  datum = Widen(located->datumName);
  ellipsoid = Widen(located->ellipsoidName);
  return true;
}

QString CGeoCoordSys::GetSummary() {
  QString description, datum, ellipsoid;
  if (!GetReferenceNames(description, datum, ellipsoid)) return {};
  return description + "\r\n" + datum + "\r\n" + ellipsoid;
}

QString CGeoCoordSys::GetDescription() {
  const auto located = Locate();
  return located ? Widen(located->records.cs.Description()) : QString();
}

int CGeoCoordSys::GetProjectionCode() {
  const auto located = Locate();
  return located ? located->projectionCode : -1;
}

int CGeoCoordSys::GetDatumMethodCode() {
  const auto located = Locate();
  return located ? located->records.dt.Method() : -1;
}

bool CGeoCoordSys::IsSotmProjection() {
  const auto located = Locate();
  return located && located->records.cs.ProjectionKeyName() == "SOTM";
}

bool CGeoCoordSys::RecordHoldsProjection() {
  const auto located = Locate();
  return located && located->recordHoldsProjection;
}

bool CGeoCoordSys::IsUserDefined() {
  const auto located = Locate();
  return !located || located->records.cs.Group() == coordsys::kUserGroup;
}

int CGeoCoordSys::FlushCache() {
  Library().FlushCache();
  return 1;
}

bool CGeoCoordSys::GetProjectionName(int code, QString& name) {
  const auto* entry = coordsys::FindProjection(code);
  if (!entry) return false;
  name = QString::fromLatin1(entry->name);
  return true;
}

bool CGeoCoordSys::GetProjectionKeyName(int code, QString& keyName) {
  const auto* entry = coordsys::FindProjection(code);
  if (!entry) return false;
  keyName = QString::fromLatin1(entry->keyName);
  return true;
}

int CGeoCoordSys::GetDatumMethodName(int code, QString& name) {
  name = QStringLiteral("NONE");
  for (const auto* entry = coordsys::cs_DtTypeT; entry->code != 0; ++entry)
    if (entry->code == code) name = QString::fromLatin1(entry->name);
  return 1;
}

bool CGeoCoordSys::IsSupportedProjection(int code) {
  const auto codes = coordsys::SupportedProjections();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool CGeoCoordSys::IsSupportedDatumMethod(int code) {
  const auto codes = coordsys::SupportedDatumMethods();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool CGeoCoordSys::InitUserDefinition(const QString& keyName, const QString& description, QString* error,
                                      int* errorField) {
  m_cs = std::make_unique<CsDef>();
  m_dt = std::make_unique<DtDef>();
  m_el = std::make_unique<ElDef>();
  m_cs->SetText(CsDef::kGroup, CsDef::kKeySize, coordsys::kUserGroup);
  m_cs->SetText(CsDef::kDescription, CsDef::kDescriptionSize, Narrow(description, 64));
  m_cs->SetText(CsDef::kSource, CsDef::kDescriptionSize, "User-Defined");
  m_cs->SetText(CsDef::kUnitName, CsDef::kUnitSize, "METER");
  m_cs->SetInt16(CsDef::kQuadrant, 1);
  m_cs->Set(CsDef::kScaleReduction, 1.0);
  m_cs->Set(CsDef::kMapScale, 1.0);
  m_cs->Set(CsDef::kMinLongitude, -359.0);
  m_cs->Set(CsDef::kMinLatitude, -90.0);
  m_cs->Set(CsDef::kMaxLongitude, 359.0);
  m_cs->Set(CsDef::kMaxLatitude, 90.0);
  m_dt->SetText(DtDef::kSource, 64, "User-Defined");
  m_el->SetText(ElDef::kSource, 64, "User-Defined");
  const std::string narrowKey = Narrow(keyName, 24);
  const struct {
    bool failed;
    const Text& message;
    int field;
  } checks[] = {
      {keyName.size() >= 24, text::KeyNameTooLong, kKeyNameField},
      {keyName.isEmpty(), text::KeyNameEmpty, kKeyNameField},
      {description.size() >= 64, text::DescriptionTooLong, kDescriptionField},
      {narrowKey.find(':') == std::string::npos, text::KeyNameNeedsColon, kKeyNameField},
  };
  for (const auto& check : checks) {
    if (!check.failed) continue;
    if (error) *error = CLoadStr(check.message);
    if (errorField) *errorField = check.field;
    return false;
  }
  for (std::size_t offset : {CsDef::kKeyName, CsDef::kDatumKeyName, CsDef::kEllipsoidKeyName})
    m_cs->SetText(offset, CsDef::kKeySize, narrowKey);
  m_dt->SetText(DtDef::kKeyName, 24, narrowKey);
  m_dt->SetText(DtDef::kEllipsoidKeyName, 24, narrowKey);
  m_el->SetText(ElDef::kKeyName, 24, narrowKey);
  return true;
}

bool CGeoCoordSys::SetProjectionParameters(int code, const std::vector<int>& ids, const std::vector<double>& values) {
  if (!m_cs) return false;
  const auto row = ProjectionTargets().find(code);
  if (row == ProjectionTargets().end()) return false;
  const std::size_t count = std::min(ids.size(), values.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int id = ids[i];
    const double value = values[i];
    const double degrees = value * kRadiansToDegrees;
    switch (id) {
      case 29:
        if (code != 20) m_cs->Set(CsDef::kFalseEasting, value);
        continue;
      case 30:
        if (code != 20) m_cs->Set(CsDef::kFalseNorthing, value);
        continue;
      case 31:
        m_cs->Set(CsDef::kMaxLatitude, degrees);
        continue;
      case 32:
        m_cs->Set(CsDef::kMaxLongitude, degrees);
        continue;
      case 33:
        m_cs->Set(CsDef::kMinLatitude, degrees);
        continue;
      case 34:
        m_cs->Set(CsDef::kMinLongitude, degrees);
        continue;
      case 35:
        m_cs->Set(CsDef::kMaxX, value);
        continue;
      case 36:
        m_cs->Set(CsDef::kMaxY, value);
        continue;
      case 37:
        m_cs->Set(CsDef::kMinX, value);
        continue;
      case 38:
        m_cs->Set(CsDef::kMinY, value);
        continue;
      default:
        break;
    }
    for (const FieldTarget& field : row->second) {
      if (field.id != id) continue;
      const double stored = field.angle ? degrees : value;
      switch (field.target) {
        case Target::P1:
          m_cs->SetParameter(1, stored);
          break;
        case Target::P2:
          m_cs->SetParameter(2, stored);
          break;
        case Target::P3:
          m_cs->SetParameter(3, stored);
          break;
        case Target::OriginLongitude:
          m_cs->Set(CsDef::kOriginLongitude, stored);
          break;
        case Target::OriginLatitude:
          m_cs->Set(CsDef::kOriginLatitude, stored);
          break;
        case Target::Scale:
          m_cs->Set(CsDef::kScaleReduction, stored);
          break;
      }
    }
  }
  QString keyName;
  if (GetProjectionKeyName(code, keyName))
    m_cs->SetText(CsDef::kProjectionKeyName, CsDef::kKeySize, Narrow(keyName, 24));
  return true;
}

bool CGeoCoordSys::SetDatumParameters(int method, const std::vector<int>& ids, const std::vector<double>& values) {
  if (!m_dt) return false;
  const auto row = DatumTargets().find(method);
  const std::size_t count = std::min(ids.size(), values.size());
  if (row == DatumTargets().end() && !values.empty()) return false;
  DtDef updated = *m_dt;
  for (std::size_t i = 0; i < count; ++i)
    if (std::find(row->second.begin(), row->second.end(), ids[i]) != row->second.end())
      updated.SetDouble(DatumOffset(ids[i]), values[i]);
  if (method == coordsys::kDatumNone) {
    for (int id : {106, 107, 108, 109, 110, 111, 112, 115, 116, 117}) updated.SetDouble(DatumOffset(id), 0);
    if (m_cs) m_cs->SetText(CsDef::kDatumKeyName, CsDef::kKeySize, "");
  }
  updated.SetInt16(DtDef::kMethod, static_cast<std::int16_t>(method));
  *m_dt = updated;
  return true;
}

bool CGeoCoordSys::SetEllipsoidParameters(const std::vector<int>& ids, const std::vector<double>& values) {
  if (!m_el) return false;
  const std::size_t count = std::min(ids.size(), values.size());
  for (std::size_t i = 0; i < count; ++i) {
    switch (ids[i]) {
      case 204:
        m_el->SetDouble(ElDef::kSemiMajor, values[i]);
        break;
      case 205:
        m_el->SetDouble(ElDef::kSemiMinor, values[i]);
        break;
      case 206:
        m_el->SetDouble(ElDef::kFlattening, values[i]);
        break;
      default:
        break;
    }
  }
  return true;
}

bool CGeoCoordSys::GetCheckCodeField(int checkCode, int& fieldId) {
  if (checkCode < 201 || checkCode > 255) return false;
  static const std::map<int, int> fields = {
      {201, 25}, {202, 25}, {203, 21}, {215, 21}, {244, 21}, {205, 20},  {216, 20},  {249, 20},
      {213, 23}, {217, 23}, {218, 23}, {219, 23}, {220, 23}, {221, 23},  {228, 23},  {229, 23},
      {231, 23}, {232, 23}, {243, 23}, {227, 22}, {235, 11}, {236, 101}, {237, 201}, {238, 32},
      {239, 31}, {241, 35}, {242, 35}, {246, 39}, {247, 54}, {252, 113}, {254, 207},
  };
  const auto found = fields.find(checkCode);
  fieldId = found == fields.end() ? 53 : found->second;
  return true;
}

int CGeoCoordSys::CheckDatumParameters(int method, std::vector<int>& fieldIds) {
  if (!m_dt) return 0;
  const struct {
    std::vector<int> ids;
    double limit;
    std::vector<int> methods;
  } ranges[] = {
      {{106, 107, 108}, 50000, {1, 3, 9, 11, 12, 13, 29}},
      {{109, 110, 111}, 50000, {3, 9, 12, 29}},
      {{112}, 2000, {3, 9, 13, 29}},
      {{115, 116, 117}, 1e10, {29}},
  };
  int count = 0;
  for (const auto& range : ranges) {
    if (std::find(range.methods.begin(), range.methods.end(), method) == range.methods.end()) continue;
    for (int id : range.ids) {
      const double value = m_dt->Double(DatumOffset(id));
      if (!(std::fabs(value) <= range.limit)) {
        fieldIds.push_back(id);
        ++count;
      }
    }
  }
  return count;
}

int CGeoCoordSys::CheckEllipsoidParameters(std::vector<int>& fieldIds) {
  if (!m_el) return 0;
  const double a = m_el->SemiMajor(), b = m_el->SemiMinor();
  int field = 0;
  if (!(a >= 1.0 && a <= 1e8))
    field = 204;
  else if (!(b >= 0.75 && b <= 1e8))
    field = 205;
  else if (1 - b / a < 0)
    field = 207;
  if (!field) return 0;
  fieldIds.push_back(field);
  return 1;
}

bool CGeoCoordSys::CheckDefinition(std::vector<int>& fieldIds, QStringList& messages) {
  if (!m_cs || !m_dt || !m_el) return false;
  const std::size_t before = messages.size();
  auto add = [&](int id, const QString& message) {
    fieldIds.push_back(id);
    messages.push_back(message);
  };
  EnsureFolder();
  if (!Library().CheckKeyName(m_cs->KeyName())) add(kKeyNameField, Widen(Library().ErrorText()));
  const double hemisphere = m_cs->Parameter(2);
  if (m_cs->ProjectionKeyName() == "UTM" && hemisphere != 1.0 && hemisphere != -1.0)
    add(54, CLoadStr(text::UtmHemisphereInvalid));
  for (int code : Library().CheckSystem(*m_cs, m_dt.get(), m_el.get())) {
    int field = 0;
    if (GetCheckCodeField(code, field)) {
      Library().ReportCheck(code);
      add(field, Widen(Library().ErrorText()));
    } else {
      add(53, CLoadStr(text::DefinitionProblem));
    }
  }
  std::vector<int> ids;
  CheckDatumParameters(m_dt->Method(), ids);
  for (int id : ids) add(id, CLoadStr(text::DatumValueOutOfRange));
  ids.clear();
  CheckEllipsoidParameters(ids);
  for (int id : ids) add(id, CLoadStr(text::EllipsoidValueOutOfRange));
  return static_cast<std::size_t>(messages.size()) == before;
}

bool CGeoCoordSys::SaveUserDefinition(QString* error) {
  if (!m_cs || !m_dt || !m_el) return false;
  EnsureFolder();
  if (error) error->clear();
  std::string reason;
  const bool saved = Library().SaveUserSystem({*m_cs, *m_dt, *m_el}, reason);
  if (!saved && error) *error = Widen(reason);
  return saved;
}

bool CGeoCoordSys::DeleteUserDefinition(QString* error) {
  if (!IsUserDefined()) return false;
  if (error) error->clear();
  const std::string key = KeyOf(GetName());
  bool ok = true;
  auto append = [&](int result) {
    if (result != -1) return;
    ok = false;
    if (error) *error += (error->isEmpty() ? QString() : QStringLiteral("\r\n")) + Widen(Library().ErrorText());
  };
  if (Library().SystemDefinition(key)) append(Library().DeleteSystem(key));
  if (Library().DatumDefinition(key)) append(Library().DeleteDatum(key));
  if (Library().EllipsoidDefinition(key)) append(Library().DeleteEllipsoid(key));
  return ok;
}

int CGeoCoordSys::WriteDefinitionRecord(QIODevice& file) {
  EnsureFolder();
  const std::string key = KeyOf(GetName());
  auto cs = Library().SystemDefinition(key);
  auto dt = Library().DatumDefinition(key);
  auto el = Library().EllipsoidDefinition(key);
  if (!cs || !dt || !el) return 0;
  const std::int16_t protection = cs->Int16(CsDef::kProtection);
  if (dt->Int16(DtDef::kProtection) != protection || el->Int16(ElDef::kProtection) != protection) {
    dt->SetInt16(DtDef::kProtection, protection);
    el->SetInt16(ElDef::kProtection, protection);
  }
  return coordsys::WriteDefinitionSet(file, {*cs, *dt, *el}) ? 1 : 0;
}

int CGeoCoordSys::ReadDefinitionRecord(QIODevice& file, int layout) {
  if (layout != 0 && layout != 1) return 0;
  coordsys::DefinitionSet set;
  const bool read = coordsys::ReadDefinitionSet(
      file, layout == 1 ? coordsys::RecordLayout::Old : coordsys::RecordLayout::Current, set);
  m_cs = std::make_unique<CsDef>(set.cs);
  m_dt = std::make_unique<DtDef>(set.dt);
  m_el = std::make_unique<ElDef>(set.el);
  return read ? 1 : 0;
}
