#include "linework/feature_attributes.h"

#include "linework/texts.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/text.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/codes_and_files.h"
#include "platform/xbase/dbf_table.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

/// The characters that a made field name loses.
constexpr char16_t kFieldNameRemoved[] = u"`~., ;:!@#$%^&*()-+={}[]<>\\";

/// The integer at the start of a field, as C's atoi reads it: 0 when none.
int LeadingInteger(const QByteArray& field) {
  qsizetype i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > 0x7fffffff) return negative ? -0x7fffffff : 0x7fffffff;
  }
  return static_cast<int>(negative ? -value : value);
}

/// A real of a library line: an empty field is 0; one that holds anything but a number, read whole, is none.
std::optional<double> Real(const QByteArray& field) {
  if (field.trimmed().isEmpty()) return 0.0;
  return ReadDouble(std::string_view(field.constData(), std::size_t(field.size())));
}

/// The fields of a library line: the text before each comma. What follows the last comma is not a field.
std::vector<QByteArray> SplitFields(const QByteArray& line) {
  std::vector<QByteArray> fields;
  qsizetype start = 0;
  for (qsizetype comma = line.indexOf(','); comma >= 0; comma = line.indexOf(',', start)) {
    fields.push_back(line.mid(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

QByteArray FieldAt(const std::vector<QByteArray>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : QByteArray();
}

QString TextAt(const std::vector<QByteArray>& fields, std::size_t index) {
  return QString::fromLatin1(FieldAt(fields, index));
}

EntryMode ModeAt(const std::vector<QByteArray>& fields, std::size_t index) {
  return static_cast<EntryMode>(LeadingInteger(FieldAt(fields, index)));
}

/// Size and modification time of a file, to see whether it changed since it was last read.
struct FileStamp {
  long long size = -1;
  long long seconds = 0;
  long long nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
          static_cast<long long>(info.st_mtim.tv_nsec)};
}

/// The width of a numeric field: one more than the longer of its limits written at its decimals.
int NumericWidth(const structNUMERIC& numeric) {
  const int decimals = std::max(numeric.decimals, 0);
  const auto length = [decimals](double v) { return static_cast<int>(Sprintf("%.*f", decimals, v).size()); };
  return std::max(length(numeric.minimum), length(numeric.maximum)) + 1;
}

xbase::FieldType FieldTypeOf(AttributeType type) {
  switch (type) {
    case AttributeType::Numeric:
      return xbase::FieldType::Numeric;
    case AttributeType::Boolean:
      return xbase::FieldType::Logical;
    case AttributeType::Text:
    case AttributeType::Menu:
      break;
  }
  return xbase::FieldType::Character;
}

const QString kNameField = QStringLiteral("NAME");

QByteArray TrimmedField(QByteArray bytes) {
  while (bytes.endsWith(' ')) bytes.chop(1);
  return bytes;
}

/// What field "NAME" holds for a point name: cut to its width.
QByteArray StoredNameKey(const QString& pointName) {
  return TrimmedField(CFeatureDB::ToFieldText(pointName).left(kAttributeNameWidth));
}

}  // namespace

struct CFeatureDB::TableIndex {
  FileStamp stamp;
  bool hasName = false;
  QHash<QByteArray, std::vector<int>> records;  ///< field "NAME" without its trailing blanks
};

CFeatureDB::CFeatureDB(IUserPrompt& prompt, IFeatureEntry& entry, QString projectFolder, QString projectName)
    : m_prompt(prompt),
      m_entry(entry),
      m_projectFolder(std::move(projectFolder)),
      m_projectName(std::move(projectName)) {}

CFeatureDB::~CFeatureDB() { Clear(); }

void CFeatureDB::Clear() {
  m_tables.clear();
  features.clear();
  m_indexes.clear();
  loaded = false;
}

QString CFeatureDB::MakeFieldName(const QString& name) {
  if (name.isEmpty()) return {};
  QString field = name.toUpper();
  field.replace(QLatin1Char(' '), QLatin1Char('_'));
  if (field.at(0).isDigit()) field.remove(0, 1);
  const QStringView removed(kFieldNameRemoved);
  field.removeIf([&](QChar c) { return removed.contains(c); });
  return field.left(10);
}

QByteArray CFeatureDB::ToFieldText(const QString& text) {
  QByteArray bytes(text.size(), '?');
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text.at(i).unicode() <= 0xff) bytes[i] = static_cast<char>(text.at(i).unicode());
  return bytes;
}

bool CFeatureDB::Load(const QString& path) {
  Clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bool definitionNext = false;
  bool readingAttributes = false;
  // Each line is read whole, however long.
  for (QByteArray line : file.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    ReadLibraryLine(line, definitionNext, readingAttributes);
  }
  for (structFEAT& feature : features) {
    MakeFieldNamesUnique(feature);
    CheckTableName(feature);
    if (!feature.tableRefused.isEmpty())
      m_prompt.Tell(PromptKind::Error, feature.tableRefused, CLoadStr(text::AttributesTitle));
  }
  loaded = true;
  return true;
}

void CFeatureDB::ReadLibraryLine(const QByteArray& line, bool& definitionNext, bool& readingAttributes) {
  if (line.startsWith("$F")) {
    // Feature types are numbered from 1 in file order; a number out of turn is ignored with what follows it.
    readingAttributes = false;
    definitionNext = LeadingInteger(line.mid(2)) == FeatureCount() + 1;
    return;
  }
  if (line.startsWith('$')) {
    readingAttributes = false;
    return;
  }
  const std::vector<QByteArray> fields = SplitFields(line);
  if (definitionNext) {
    definitionNext = false;
    readingAttributes = true;
    structFEAT feature;
    feature.name = TextAt(fields, 0);
    const int geometry = LeadingInteger(FieldAt(fields, 2));
    feature.shapeType = geometry == 2 ? ShapeType::PolyLineZ : geometry == 3 ? ShapeType::PolygonZ : ShapeType::PointZ;
    feature.tableName = TextAt(fields, 6);
    if (feature.tableName.isEmpty()) feature.tableName = feature.name;
    features.push_back(std::move(feature));
    return;
  }
  if (readingAttributes && !features.empty()) AddAttributeLine(features.back(), fields);
}

void CFeatureDB::AddAttributeLine(structFEAT& feature, const std::vector<QByteArray>& fields) {
  const int kind = LeadingInteger(FieldAt(fields, 0));
  structATTR attribute;
  attribute.name = TextAt(fields, 1);
  switch (kind) {
    case 1:
      attribute.type = AttributeType::Text;
      attribute.fieldName = MakeFieldName(attribute.name);
      attribute.text.maxLength = LeadingInteger(FieldAt(fields, 2));
      break;
    case 2: {
      attribute.type = AttributeType::Numeric;
      attribute.fieldName = MakeFieldName(attribute.name);
      structNUMERIC& numeric = attribute.numeric;
      numeric.decimals = LeadingInteger(FieldAt(fields, 2));
      // A range or default that does not read is no attribute: its values could not be checked.
      const std::optional<double> maximum = Real(FieldAt(fields, 3)), minimum = Real(FieldAt(fields, 4)),
                                  defaultValue = Real(FieldAt(fields, 5));
      if (!maximum || !minimum || !defaultValue) return;
      numeric.maximum = *maximum;
      numeric.minimum = *minimum;
      numeric.defaultValue = *defaultValue;
      numeric.value = numeric.defaultValue;
      break;
    }
    case 3: {
      attribute.type = AttributeType::Menu;
      attribute.fieldName = MakeFieldName(attribute.name);
      // The counts are limited to the fields the line has: an option takes three fields from field 4 on, and
      // every option with sub-values takes them from the one block that follows the options.
      const int available = static_cast<int>(fields.size());
      const int options = std::clamp(LeadingInteger(FieldAt(fields, 2)), 0, std::max(0, (available - 2) / 3));
      const int defaultOption = LeadingInteger(FieldAt(fields, 3));
      const int block = 4 + 3 * options;
      for (int i = 0; i < options; ++i) {
        const QString text = TextAt(fields, static_cast<std::size_t>(4 + 3 * i));
        const int subValues = std::min(LeadingInteger(FieldAt(fields, static_cast<std::size_t>(5 + 3 * i))),
                                       std::max(0, available - block));
        const int isDefault = i + 1 == defaultOption ? 1 : 0;
        if (subValues == 0) attribute.menu.push_back({text, isDefault, isDefault});
        for (int j = 0; j < subValues; ++j) {
          const int first = j == 0 ? isDefault : 0;
          attribute.menu.push_back(
              {text + QStringLiteral(" - ") + TextAt(fields, static_cast<std::size_t>(block + j)), first, first});
        }
      }
      break;
    }
    case 500:
      attribute.type = AttributeType::Boolean;
      attribute.fieldName = TextAt(fields, 2);
      attribute.entryMode = ModeAt(fields, 3);
      attribute.boolean.defaultValue = FieldAt(fields, 4) == "TRUE" ? 1 : 0;
      attribute.boolean.value = attribute.boolean.defaultValue;
      break;
    case 100:
    case 200:
    case 300: {
      // A modifying line before the type's first attribute has nothing to modify.
      if (feature.attributes.empty()) return;
      structATTR& last = feature.attributes.back();
      last.fieldName = TextAt(fields, 1);
      last.entryMode = ModeAt(fields, 2);
      if (kind == 100 && last.type == AttributeType::Text) {
        last.text.defaultText = TextAt(fields, 3);
        last.text.value = last.text.defaultText;
      }
      return;
    }
    default:
      return;
  }
  feature.attributes.push_back(std::move(attribute));
}

void CFeatureDB::MakeFieldNamesUnique(structFEAT& feature) {
  // A field name that repeats an earlier one, or "NAME", would write one value over another or over the
  // point's name: the later one gets a number within the 10 characters a field name has.
  QStringList taken{kNameField};
  for (structATTR& attribute : feature.attributes) {
    if (!attribute.fieldName.isEmpty() && taken.contains(attribute.fieldName, Qt::CaseInsensitive)) {
      for (int n = 1;; ++n) {
        const QString suffix = QString::number(n);
        const QString candidate = attribute.fieldName.left(10 - suffix.size()) + suffix;
        if (!taken.contains(candidate, Qt::CaseInsensitive)) {
          attribute.fieldName = candidate;
          break;
        }
      }
    }
    taken.append(attribute.fieldName);
  }
}

void CFeatureDB::CheckTableName(structFEAT& feature) const {
  const QString& name = feature.tableName;
  QString file = name;
  if (!file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) file += QStringLiteral(".dbf");
  const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                     !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
  const bool projectTable = file.compare(m_projectName + QStringLiteral(".dbf"), Qt::CaseInsensitive) == 0 ||
                            file.compare(m_projectName + QStringLiteral("_figures.dbf"), Qt::CaseInsensitive) == 0;
  feature.tableRefused = plain && !projectTable ? QString() : QSprintf(text::AttributeTableRefused, feature.name, name);
}

QString CFeatureDB::TablePath(int index) const {
  if (index < 0 || index >= FeatureCount()) return {};
  QString file = features[static_cast<std::size_t>(index)].tableName;
  if (!file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) file += QStringLiteral(".dbf");
  return QDir(m_projectFolder).filePath(file);
}

structFEAT* CFeatureDB::GetFeature(int index) {
  return index >= 0 && index < FeatureCount() ? &features[static_cast<std::size_t>(index)] : nullptr;
}

void CFeatureDB::ResetPointState() {
  prevFeature = kNoFeature;
  chosenFeature = kNoFeature;
  recordNo = -1;
  lastPointName.clear();
  currentCode.clear();
}

void CFeatureDB::EditPointAttributes(bool existing, const QString& pointName, const QString& code) {
  if (!loaded || pointName.isEmpty()) return;
  if (existing && FindPointRecord(pointName)) {
    // The grid preselects the point's own feature type and shows its stored values.
    chosenFeature = kNoFeature;
    lastPointName.clear();
    currentCode.clear();
  } else if (pointName != lastPointName) {
    prevFeature = kNoFeature;
    chosenFeature = kNoFeature;
    lastPointName = pointName;
    currentCode = code;
  } else {
    // The same new point again: the type and the values chosen the last time.
    currentCode.clear();
  }
  m_entry.RunEntryGrid(*this, CLoadStr(text::AttributesTitlePrefix) + pointName);
}

CFeatureDB::FeatureChoice CFeatureDB::FillFeatureCombo() const {
  FeatureChoice choice;
  choice.entries.emplace_back(CLoadStr(text::NoFeatureType), kNoFeature);
  if (!loaded) return choice;
  int codeRow = -1;
  for (int i = 0; i < FeatureCount(); ++i) {
    choice.entries.emplace_back(features[static_cast<std::size_t>(i)].name, i);
    // Codes are typed in any letter case.
    if (features[static_cast<std::size_t>(i)].name.compare(currentCode, Qt::CaseInsensitive) == 0) codeRow = i + 1;
  }
  if (codeRow >= 0 && !currentCode.isEmpty()) {
    choice.selectedRow = codeRow;
    return choice;
  }
  const int selected = chosenFeature >= 0 ? chosenFeature : prevFeature;
  choice.selectedRow = selected >= 0 && selected < FeatureCount() ? selected + 1 : 0;
  choice.showDefaults = false;
  return choice;
}

// ---- Tables ----

CFeatureDB::TableIndex& CFeatureDB::IndexOf(int index) {
  const QString path = TablePath(index);
  std::unique_ptr<TableIndex>& slot = m_indexes[path];
  if (!slot) slot = std::make_unique<TableIndex>();
  return *slot;
}

bool CFeatureDB::OpenTable(int index) {
  if (index < 0 || index >= FeatureCount() || m_tables.count(index)) return false;
  const structFEAT& feature = features[static_cast<std::size_t>(index)];
  if (!feature.tableRefused.isEmpty()) {
    m_lastError = CLoadStr(text::AttributeNameRefused);
    return false;
  }
  const QString path = TablePath(index);
  auto table = std::make_unique<xbase::DbfTable>();
  if (table->Open(path) != xbase::OpenResult::Opened) {
    m_lastError = table->LastError();
    return false;
  }
  TableIndex& names = IndexOf(index);
  if (!(names.stamp == StampOf(path))) {
    // Changed since this program last saw it, or not seen yet: every open leaves no deleted record behind.
    bool deleted = false;
    for (int record = 0; record < table->RecordCount() && !deleted; ++record) deleted = table->IsDeleted(record);
    if (deleted && !table->Pack()) {
      m_lastError = table->LastError();
      return false;
    }
    const int nameField = table->FieldIndex(kNameField);
    names.hasName = nameField >= 0 && table->Field(nameField).type == xbase::FieldType::Character;
    names.records.clear();
    if (names.hasName) {
      for (int record = 0; record < table->RecordCount(); ++record) {
        names.records[TrimmedField(table->ReadRaw(record, nameField))].push_back(record);
      }
    }
    names.stamp = StampOf(path);
  }
  m_tables[index] = std::move(table);
  return true;
}

bool CFeatureDB::CreateTable(int index) {
  if (index < 0 || index >= FeatureCount() || m_tables.count(index)) return false;
  const structFEAT& feature = features[static_cast<std::size_t>(index)];
  if (!feature.tableRefused.isEmpty()) {
    m_lastError = CLoadStr(text::AttributeNameRefused);
    return false;
  }
  std::vector<xbase::FieldDef> fields{{kNameField, xbase::FieldType::Character, kAttributeNameWidth, 0}};
  for (const structATTR& attribute : feature.attributes) {
    xbase::FieldDef field{attribute.fieldName, FieldTypeOf(attribute.type), 1, 0};
    switch (attribute.type) {
      case AttributeType::Numeric:
        field.width = NumericWidth(attribute.numeric);
        field.decimals = attribute.numeric.decimals;
        break;
      case AttributeType::Text:
        field.width = attribute.text.maxLength;
        break;
      case AttributeType::Menu:
        field.width = 0;
        for (const structMENU& entry : attribute.menu)
          field.width = std::max(field.width, static_cast<int>(entry.text.size()));
        break;
      case AttributeType::Boolean:
        break;
    }
    fields.push_back(field);
  }
  auto table = std::make_unique<xbase::DbfTable>();
  // The texts are 8-bit, as the tables have always held them; the header's language byte says so.
  if (!table->Create(TablePath(index), fields, "LDID/87")) {
    m_lastError = table->LastError();
    QFile::remove(TablePath(index));
    return false;
  }
  TableIndex& names = IndexOf(index);
  names.hasName = true;
  names.records.clear();
  m_tables[index] = std::move(table);
  return true;
}

bool CFeatureDB::CloseTable(int index) {
  const auto open = m_tables.find(index);
  if (open == m_tables.end()) return true;
  const bool flushed = open->second->Flush();
  if (!flushed) m_lastError = open->second->LastError();
  open->second->Close();
  m_tables.erase(open);
  IndexOf(index).stamp = StampOf(TablePath(index));
  return flushed;
}

bool CFeatureDB::FieldsMatch(int index) const {
  const auto open = m_tables.find(index);
  if (open == m_tables.end()) return false;
  const xbase::DbfTable& table = *open->second;
  const int name = table.FieldIndex(kNameField);
  if (name < 0 || table.Field(name).type != xbase::FieldType::Character) return false;
  for (const structATTR& attribute : features[static_cast<std::size_t>(index)].attributes) {
    const int field = table.FieldIndex(attribute.fieldName);
    if (field < 0 || table.Field(field).type != FieldTypeOf(attribute.type)) return false;
  }
  return true;
}

bool CFeatureDB::WriteFields(int index, const QString& pointName) {
  xbase::DbfTable& table = *m_tables.at(index);
  const int record = table.StagedRecord();
  if (!table.WriteBytes(record, table.FieldIndex(kNameField), ToFieldText(pointName))) return false;
  for (const structATTR& attribute : features[static_cast<std::size_t>(index)].attributes) {
    const int field = table.FieldIndex(attribute.fieldName);
    bool written = false;
    switch (attribute.type) {
      case AttributeType::Numeric:
        written = table.WriteNumber(record, field, attribute.numeric.value);
        break;
      case AttributeType::Text:
        written = table.WriteBytes(record, field, ToFieldText(attribute.text.value));
        break;
      case AttributeType::Menu: {
        QString chosen;  // the last selected entry wins
        for (const structMENU& entry : attribute.menu)
          if (entry.selected == 1) chosen = entry.text;
        written = table.WriteBytes(record, field, ToFieldText(chosen));
        break;
      }
      case AttributeType::Boolean:
        written = table.WriteBytes(record, field, attribute.boolean.value == 1 ? "T" : "F");
        break;
    }
    if (!written) {
      m_lastError = table.LastError();
      return false;
    }
  }
  return true;
}

bool CFeatureDB::ReadFields(int index, int record) {
  xbase::DbfTable& table = *m_tables.at(index);
  for (structATTR& attribute : features[static_cast<std::size_t>(index)].attributes) {
    const int field = table.FieldIndex(attribute.fieldName);
    const QByteArray raw = TrimmedField(table.ReadRaw(record, field));
    const QString text = QString::fromLatin1(raw);
    switch (attribute.type) {
      case AttributeType::Numeric:
        attribute.numeric.value = table.ReadNumber(record, field).value_or(0.0);
        break;
      case AttributeType::Text:
        attribute.text.value = text;
        break;
      case AttributeType::Menu:
        for (structMENU& entry : attribute.menu) entry.selected = entry.text == text ? 1 : 0;
        break;
      case AttributeType::Boolean: {
        const char mark = raw.isEmpty() ? ' ' : raw.at(0);
        attribute.boolean.value = mark == 'T' || mark == 't' || mark == 'Y' || mark == 'y' ? 1 : 0;
        break;
      }
    }
  }
  return true;
}

bool CFeatureDB::AppendRecord(int index, const QString& pointName) {
  xbase::DbfTable& table = *m_tables.at(index);
  if (!FieldsMatch(index)) {
    m_lastError = CLoadStr(text::AttributeFieldsDiffer);
    return false;
  }
  const int record = table.RecordCount();
  // The record is built whole in memory: a refused value or a failed write leaves no part of it.
  if (!table.StageRecord(record, true) || !WriteFields(index, pointName) || !table.CommitRecord() || !table.Flush()) {
    table.DropRecord();
    if (m_lastError.isEmpty()) m_lastError = table.LastError();
    return false;
  }
  IndexOf(index).records[StoredNameKey(pointName)].push_back(record);
  recordNo = record;
  return true;
}

bool CFeatureDB::UpdateRecord(int index, const QString& pointName) {
  xbase::DbfTable& table = *m_tables.at(index);
  if (!FieldsMatch(index)) {
    m_lastError = CLoadStr(text::AttributeFieldsDiffer);
    return false;
  }
  if (!table.StageRecord(recordNo, false) || !WriteFields(index, pointName) || !table.CommitRecord() ||
      !table.Flush()) {
    table.DropRecord();
    if (m_lastError.isEmpty()) m_lastError = table.LastError();
    return false;
  }
  return true;
}

bool CFeatureDB::DeleteRecord(int index, int record) {
  const auto open = m_tables.find(index);
  if (open == m_tables.end()) return false;
  xbase::DbfTable& table = *open->second;
  if (!table.MarkDeleted(record) || !table.Pack()) {
    m_lastError = table.LastError();
    return false;
  }
  // The records after it moved up by one.
  for (std::vector<int>& records : IndexOf(index).records) {
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
    for (int& r : records)
      if (r > record) --r;
  }
  return true;
}

bool CFeatureDB::FindPointRecord(const QString& pointName) {
  const QByteArray key = ToFieldText(pointName);
  for (int i = 0; i < FeatureCount(); ++i) {
    if (!OpenTable(i)) continue;
    const TableIndex& names = IndexOf(i);
    // A table without "NAME" can hold no point; the tables after it still may.
    const auto found = names.records.constFind(key);
    if (names.hasName && FieldsMatch(i) && found != names.records.cend() && !found->empty()) {
      prevFeature = i;
      recordNo = found->front();
      ReadFields(i, recordNo);
      (void)CloseTable(i);  // only read: nothing of it is lost
      return true;
    }
    (void)CloseTable(i);
  }
  return false;
}

bool CFeatureDB::DeleteOlderRecords(const QString& pointName, int keptFeature, int keptRecord) {
  const QByteArray key = StoredNameKey(pointName);
  const QString keptPath = TablePath(keptFeature);
  QStringList seen;
  bool ok = true;
  for (int i = 0; i < FeatureCount(); ++i) {
    const QString path = TablePath(i);
    if (seen.contains(path) || !features[static_cast<std::size_t>(i)].tableRefused.isEmpty()) continue;
    seen.append(path);
    const auto stale = [&] {
      const auto cached = m_indexes.find(path);
      if (cached == m_indexes.end() || !(cached->second->stamp == StampOf(path))) return true;
      const auto found = cached->second->records.constFind(key);
      if (found == cached->second->records.cend()) return false;
      return std::any_of(found->begin(), found->end(), [&](int r) { return path != keptPath || r != keptRecord; });
    };
    if (!QFile::exists(path) || !stale() || !OpenTable(i)) continue;
    std::vector<int> older = IndexOf(i).records.value(key);
    older.erase(std::remove_if(older.begin(), older.end(), [&](int r) { return path == keptPath && r == keptRecord; }),
                older.end());
    // From the last, so that the numbers of those still to go stay as they are.
    std::sort(older.rbegin(), older.rend());
    for (const int record : older) {
      if (!DeleteRecord(i, record)) {
        m_prompt.Tell(PromptKind::Error,
                      QSprintf(text::AttributesNotRemoved, pointName, features[static_cast<std::size_t>(i)].tableName,
                               m_lastError),
                      CLoadStr(text::AttributesTitle));
        ok = false;
        break;
      }
      if (path == keptPath && record < keptRecord) --keptRecord;
    }
    if (!CloseTable(i) && ok) {
      m_prompt.Tell(
          PromptKind::Error,
          QSprintf(text::AttributesNotRemoved, pointName, features[static_cast<std::size_t>(i)].tableName, m_lastError),
          CLoadStr(text::AttributesTitle));
      ok = false;
    }
  }
  return ok;
}

void CFeatureDB::TellNotStored(const QString& pointName, int index, TableFault fault) {
  QString reason = m_lastError;
  if (fault == TableFault::Damaged)
    reason = CLoadStr(text::AttributeTableDamaged) + QStringLiteral(" (") + m_lastError + QLatin1Char(')');
  if (fault == TableFault::Refused) reason = CLoadStr(text::AttributeNameRefused);
  m_prompt.Tell(
      PromptKind::Error,
      QSprintf(text::AttributesNotStored, pointName, features[static_cast<std::size_t>(index)].tableName, reason),
      CLoadStr(text::AttributesTitle));
}

bool CFeatureDB::StorePointAttributes(const QString& pointName) {
  if (chosenFeature == kLeaveUnchanged || !loaded || pointName.isEmpty()) return true;
  const int chosen = chosenFeature;
  const int previous = prevFeature;
  bool ok = true;
  m_lastError.clear();
  if (chosen >= 0 && chosen < FeatureCount()) {
    TableFault fault = TableFault::None;
    const QString path = TablePath(chosen);
    if (!features[static_cast<std::size_t>(chosen)].tableRefused.isEmpty()) {
      fault = TableFault::Refused;
    } else if (!OpenTable(chosen)) {
      // A table is made only where there is none: a damaged or locked one stays for the user to mend.
      if (QFile::exists(path))
        fault = TableFault::Damaged;
      else if (!CreateTable(chosen))
        fault = TableFault::WriteFailed;
    }
    if (fault == TableFault::None) {
      const bool update = previous == chosen && previous >= 0;
      const bool written = update ? UpdateRecord(chosen, pointName) : AppendRecord(chosen, pointName);
      const int appended = recordNo;
      // The table's header, with its count of records, reaches the file at the close.
      const bool closed = CloseTable(chosen);
      if (!written || !closed) {
        fault = TableFault::WriteFailed;
      } else if (!update) {
        // The point moved from another type, or a new point reuses a deleted point's name: its older
        // records go, now that the new one is safely in.
        ok = DeleteOlderRecords(pointName, chosen, appended);
      }
    }
    if (fault != TableFault::None) {
      TellNotStored(pointName, chosen, fault);
      ok = false;
    }
  } else if (chosen == kNoFeature && previous >= 0 && previous < FeatureCount()) {
    if (OpenTable(previous)) {
      if (!DeleteRecord(previous, recordNo)) ok = false;
      if (!CloseTable(previous)) ok = false;
    } else {
      ok = false;
    }
    if (!ok)
      m_prompt.Tell(PromptKind::Error,
                    QSprintf(text::AttributesNotRemoved, pointName,
                             features[static_cast<std::size_t>(previous)].tableName, m_lastError),
                    CLoadStr(text::AttributesTitle));
  }
  ResetPointState();
  return ok;
}
