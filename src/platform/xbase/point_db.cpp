#include "platform/xbase/point_db.h"

#include "platform/base/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

using xbase::FieldDef;
using xbase::FieldType;

// Character widths in bytes hold the stated number of characters of UTF-8 text (up to four bytes each,
// within the format's limit of 254).
constexpr int Utf8Width(int characters) { return std::min(254, characters * 4); }

struct FieldSpec {
  PointField field;
  FieldDef def;
  int characters;  ///< For character fields: the most characters kept.
};

const std::vector<FieldSpec>& Specs() {
  static const std::vector<FieldSpec> specs = {
      {PointField::Name, {"NAME", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::Description,
       {"DESC", FieldType::Character, Utf8Width(kMaxDescriptionLength), 0},
       kMaxDescriptionLength},
      {PointField::Code, {"CODE", FieldType::Character, Utf8Width(kMaxDescriptionLength), 0}, kMaxDescriptionLength},
      {PointField::State, {"STATE", FieldType::Numeric, 6, 0}, 0},
      {PointField::PointRef, {"PNTREF", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::PointGeometry, {"PNTGEO", FieldType::Numeric, 6, 0}, 0},
      {PointField::DtmAttribute, {"DTMATTRIB", FieldType::Numeric, 6, 0}, 0},
      {PointField::TimeStamp, {"TIMESTAMP", FieldType::Character, 32, 0}, 32},
      {PointField::Role, {"ROLE", FieldType::Numeric, 6, 0}, 0},
      {PointField::ObjectId, {"OID", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::SurveyOrder, {"SURVORDER", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::SurveyedKind, {"PNTSURV", FieldType::Numeric, 6, 0}, 0},
      {PointField::ZoneNumber, {"ZONE", FieldType::Numeric, 6, 0}, 0},
      {PointField::HorizontalOrder, {"HORIZORDER", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::VerticalOrder, {"VERTORDER", FieldType::Character, Utf8Width(kMaxNameLength), 0}, kMaxNameLength},
      {PointField::North, {"NORTH", FieldType::Numeric, 16, 6}, 0},
      {PointField::East, {"EAST", FieldType::Numeric, 16, 6}, 0},
      {PointField::Elevation, {"ELEVATION", FieldType::Numeric, 16, 6}, 0},
      {PointField::Latitude, {"LAT", FieldType::Numeric, 16, 10}, 0},
      {PointField::Longitude, {"LON", FieldType::Numeric, 16, 10}, 0},
      {PointField::Height, {"HGT", FieldType::Numeric, 16, 6}, 0},
      {PointField::LatitudeStdDev, {"LATSTDDEV", FieldType::Numeric, 16, 6}, 0},
      {PointField::LongitudeStdDev, {"LONSTDDEV", FieldType::Numeric, 16, 6}, 0},
      {PointField::HeightStdDev, {"HGTSTDDEV", FieldType::Numeric, 16, 6}, 0},
      {PointField::Note, {"NOTE", FieldType::Character, Utf8Width(kMaxNoteLength), 0}, kMaxNoteLength},
  };
  return specs;
}

bool IsGeodetic(PointField field) { return field >= PointField::Latitude && field <= PointField::HeightStdDev; }

// The view's field ids, from 1, as the point grid shows them.
constexpr PointField kViewFields[] = {
    PointField::Name,         PointField::Description,     PointField::North,
    PointField::East,         PointField::Elevation,       PointField::Code,
    PointField::State,        PointField::PointRef,        PointField::PointGeometry,
    PointField::DtmAttribute, PointField::TimeStamp,       PointField::Role,
    PointField::ObjectId,     PointField::SurveyOrder,     PointField::SurveyedKind,
    PointField::ZoneNumber,   PointField::HorizontalOrder, PointField::VerticalOrder,
    PointField::Note,
};
constexpr int kViewFieldCount = static_cast<int>(std::size(kViewFields));

bool AllDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<FieldDef> PointTableFields(int formatLevel) {
  std::vector<FieldDef> fields;
  for (const FieldSpec& spec : Specs())
    if (formatLevel >= 2 || !IsGeodetic(spec.field)) fields.push_back(spec.def);
  return fields;
}

QString CreatePaddedName(const QString& name) {
  // A name the table wrote is already in its form: blanks, then digits to the full width.
  if (name.size() == kMaxNameLength && name.back().isDigit()) {
    qsizetype digits = kMaxNameLength;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    qsizetype blanks = 0;
    while (blanks < digits && name[blanks] == ' ') ++blanks;
    if (blanks == digits) return name;
  }
  const QString trimmed = name.trimmed();
  if (AllDigits(trimmed) && trimmed.size() <= kMaxNameLength) return trimmed.rightJustified(kMaxNameLength, ' ');
  // Trailing blanks never survive the table's padding, so they are no part of a name.
  QString kept = name;
  while (kept.endsWith(' ')) kept.chop(1);
  return kept;
}

CCgPointDB::CCgPointDB() { std::fill(std::begin(m_columns), std::end(m_columns), -1); }
CCgPointDB::~CCgPointDB() = default;

void CCgPointDB::MapFields() {
  for (const FieldSpec& spec : Specs()) m_columns[static_cast<int>(spec.field)] = m_table.FieldIndex(spec.def.name);
  // The format level is told from the geodetic fields.
  m_formatLevel = m_columns[static_cast<int>(PointField::Latitude)] >= 0 ? 2 : 1;
}

int CCgPointDB::FieldColumn(PointField field) const { return m_columns[static_cast<int>(field)]; }

int CCgPointDB::DBCreate(const QString& path) {
  DBClose();
  if (!m_table.Create(path, PointTableFields(2))) return 0;
  MapFields();
  m_openResult = xbase::OpenResult::Opened;
  return 1;
}

int CCgPointDB::DBOpen(const QString& path, bool readOnly) {
  DBClose();
  m_openResult = m_table.Open(path, readOnly);
  if (m_openResult != xbase::OpenResult::Opened) return 0;
  MapFields();
  if (FieldColumn(PointField::Name) < 0) {
    m_table.Close();
    m_openResult = xbase::OpenResult::Damaged;
    return 0;
  }
  CCgPointDB::Reindex();  // duplicates keep the first record of a name; the caller re-indexes to hear of them
  return 1;
}

void CCgPointDB::DBClose() {
  m_table.Close();
  m_byName.clear();
  m_keyOf.clear();
  m_view.clear();
  m_current = -1;
  m_cursorValid = false;
  std::fill(std::begin(m_columns), std::end(m_columns), -1);
}

int CCgPointDB::DBFlush() { return m_table.Flush() ? 1 : 0; }

void CCgPointDB::DropHeld() {
  m_table.DropHeld();
  m_current = -1;
  m_cursorValid = false;
  CCgPointDB::Reindex();
}

int CCgPointDB::Reindex() {
  if (!m_table.IsOpen()) return 0;
  m_byName.clear();
  m_view.clear();
  m_keyOf.assign(static_cast<size_t>(m_table.RecordCount()), QString());
  const int column = FieldColumn(PointField::Name);
  bool duplicate = false;
  for (int record = 0; record < m_table.RecordCount(); ++record) {
    if (m_table.IsDeleted(record)) continue;
    const QString key = CreatePaddedName(m_table.ReadText(record, column));
    if (key.isEmpty()) continue;
    // Points are mostly stored in name order: a name past the last one goes in at the end, with no search.
    const size_t before = m_byName.size();
    if (!m_byName.empty() && m_byName.crbegin()->first < key)
      m_byName.emplace_hint(m_byName.end(), key, record);
    else
      m_byName.emplace(key, record);
    if (m_byName.size() == before) {
      duplicate = true;
      continue;
    }
    m_keyOf[static_cast<size_t>(record)] = key;
  }
  if (m_current >= 0 && (m_current >= static_cast<int>(m_keyOf.size()) || m_keyOf[m_current].isEmpty())) m_current = -1;
  m_duplicates = duplicate;
  m_cursorValid = false;
  return duplicate ? kReindexDuplicate : 1;
}

int CCgPointDB::RecFind(const QString& name) {
  m_table.DropRecord();
  const auto found = m_byName.find(CreatePaddedName(name));
  if (found == m_byName.end()) return 0;
  m_current = found->second;
  m_cursor = found;
  m_cursorValid = true;
  return 1;
}

int CCgPointDB::RecGoto(int record) {
  m_table.DropRecord();
  if (record < 0 || record >= static_cast<int>(m_keyOf.size()) || m_keyOf[record].isEmpty()) return 0;
  m_current = record;
  return 1;
}

int CCgPointDB::RecFirst() {
  m_table.DropRecord();
  if (m_byName.empty()) return 0;
  m_cursor = m_byName.begin();
  m_cursorValid = true;
  m_current = m_cursor->second;
  return 1;
}

int CCgPointDB::RecLast() {
  m_table.DropRecord();
  if (m_byName.empty()) return 0;
  m_current = m_byName.rbegin()->second;
  return 1;
}

int CCgPointDB::RecNext() {
  m_table.DropRecord();
  if (m_current < 0) return 0;
  auto at = m_cursorValid && m_cursor->second == m_current ? m_cursor : m_byName.find(m_keyOf[m_current]);
  if (at == m_byName.end() || ++at == m_byName.end()) return 0;
  m_current = at->second;
  m_cursor = at;
  m_cursorValid = true;
  return 1;
}

int CCgPointDB::RecPrev() {
  m_table.DropRecord();
  if (m_current < 0) return 0;
  auto at = m_cursorValid && m_cursor->second == m_current ? m_cursor : m_byName.find(m_keyOf[m_current]);
  if (at == m_byName.end() || at == m_byName.begin()) return 0;
  m_current = (--at)->second;
  m_cursor = at;
  m_cursorValid = true;
  return 1;
}

void CCgPointDB::Forget(int record) {
  if (record < 0 || record >= static_cast<int>(m_keyOf.size())) return;
  QString& key = m_keyOf[record];
  if (!key.isEmpty()) {
    const auto at = m_byName.find(key);
    if (at != m_byName.end() && at->second == record) {
      if (m_cursorValid && m_cursor == at) m_cursorValid = false;
      m_byName.erase(at);
    }
    key.clear();
  }
}

int CCgPointDB::RecDel() {
  if (m_current < 0) return 0;
  if (!m_table.MarkDeleted(m_current)) return 0;
  Forget(m_current);
  const auto row = std::find(m_view.begin(), m_view.end(), m_current);
  if (row != m_view.end()) m_view.erase(row);
  m_current = -1;
  return 1;
}

int CCgPointDB::AppendBlankRecord() {
  // The new record is built in memory and reaches the file whole when it is committed.
  const int record = m_table.RecordCount();
  if (!m_table.StageRecord(record, true)) return 0;
  m_keyOf.resize(static_cast<size_t>(record) + 1);
  m_current = record;
  return 1;
}

int CCgPointDB::BlankCurrent() { return m_current >= 0 && m_table.StageRecord(m_current, true) ? 1 : 0; }

CCgPointDB::Index::const_iterator CCgPointDB::Place(const QString& key) const {
  // Points are mostly stored in name order: a name past the last one needs no search.
  if (m_byName.empty() || m_byName.crbegin()->first < key) return m_byName.cend();
  return m_byName.lower_bound(key);
}

bool CCgPointDB::NameTaken(const QString& name) const {
  const QString key = CreatePaddedName(name);
  const auto found = Place(key);
  return found != m_byName.cend() && found->first == key && found->second != m_current;
}

int CCgPointDB::CommitCurrent(bool flush) {
  if (m_current < 0) return 0;
  const QString key = CreatePaddedName(ReadText(PointField::Name));
  const auto place = key.isEmpty() ? m_byName.cend() : Place(key);
  if (key.isEmpty() || (place != m_byName.cend() && place->first == key && place->second != m_current)) {
    m_table.DropRecord();
    return 0;
  }
  if (m_table.StagedRecord() == m_current && !m_table.CommitRecord()) return 0;
  if (m_keyOf[m_current] != key) {
    if (m_keyOf[m_current].isEmpty()) {
      // A record new to the index goes in where the search found its place.
      m_byName.emplace_hint(place, key, m_current);
    } else {
      Forget(m_current);
      m_byName.emplace(key, m_current);
    }
    m_keyOf[m_current] = key;
  }
  if (flush && !m_table.Flush()) return 0;
  return 1;
}

QString CCgPointDB::ReadText(PointField field) const {
  const int column = FieldColumn(field);
  return column < 0 || m_current < 0 ? QString() : m_table.ReadText(m_current, column);
}

bool CCgPointDB::IsBlank(PointField field) const {
  const int column = FieldColumn(field);
  return column < 0 || m_current < 0 || m_table.IsBlank(m_current, column);
}

double CCgPointDB::ReadDouble(PointField field) const {
  const int column = FieldColumn(field);
  if (column < 0 || m_current < 0) return 0;
  return m_table.ReadNumber(m_current, column).value_or(0.0);
}

int CCgPointDB::ReadInt(PointField field) const {
  const double value = ReadDouble(field);
  return std::isfinite(value) && std::abs(value) < 2e9 ? static_cast<int>(value) : 0;
}

bool CCgPointDB::WriteText(PointField field, const QString& text) {
  const int column = FieldColumn(field);
  if (column < 0 || m_current < 0) return false;
  const FieldSpec& spec = Specs()[static_cast<size_t>(field)];
  return m_table.WriteText(m_current, column, text.left(spec.characters));
}

bool CCgPointDB::WriteDouble(PointField field, double value) {
  const int column = FieldColumn(field);
  return column >= 0 && m_current >= 0 && m_table.WriteNumber(m_current, column, value);
}

bool CCgPointDB::WriteInt(PointField field, int value) { return WriteDouble(field, value); }

int CCgPointDB::RelateCreate() {
  if (!m_table.IsOpen()) return 0;
  m_view.clear();
  m_view.reserve(m_byName.size());
  for (const auto& [key, record] : m_byName) m_view.push_back(record);
  return 1;
}

int CCgPointDB::RelateSort(int fieldId) {
  const int id = std::abs(fieldId);
  if (id < 1 || id > kViewFieldCount || !m_table.IsOpen()) return 0;
  const PointField field = kViewFields[id - 1];
  const int column = FieldColumn(field);
  const bool descending = fieldId < 0;
  // Start from name order, so that a stable sort leaves ties in it.
  RelateCreate();
  if (column < 0) return 1;
  if (m_table.Field(column).type == FieldType::Numeric) {
    // Blank sorts below every number.
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(m_view.size());
    for (int record : m_view) keyed.emplace_back(m_table.ReadNumber(record, column).value_or(-HUGE_VAL), record);
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
      return descending ? a.first > b.first : a.first < b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) m_view[i] = keyed[i].second;
  } else if (field == PointField::Name) {
    if (descending) std::reverse(m_view.begin(), m_view.end());
  } else {
    std::vector<std::pair<QString, int>> keyed;
    keyed.reserve(m_view.size());
    for (int record : m_view) keyed.emplace_back(m_table.ReadText(record, column), record);
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
      return descending ? a.first > b.first : a.first < b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) m_view[i] = keyed[i].second;
  }
  return 1;
}

int CCgPointDB::RelateFirst() { return RelateGoto(1); }

int CCgPointDB::RelateGoto(int row) {
  m_table.DropRecord();
  if (row < 1 || row > static_cast<int>(m_view.size())) return 0;
  m_current = m_view[static_cast<size_t>(row) - 1];
  return 1;
}

int CCgPointDB::RelateFieldCount() const { return kViewFieldCount; }

QString CCgPointDB::RelateFieldName(int fieldId) const {
  if (fieldId < 1 || fieldId > kViewFieldCount) return {};
  return Specs()[static_cast<size_t>(kViewFields[fieldId - 1])].def.name;
}

QString CCgPointDB::RelateFieldData(int fieldId) const {
  if (fieldId < 1 || fieldId > kViewFieldCount) return {};
  const PointField field = kViewFields[fieldId - 1];
  QString text = ReadText(field);
  if (field == PointField::Name) return text.trimmed();
  return text;
}
