#include "platform/base/ini_file.h"

#include "platform/base/numbers.h"
#include "platform/base/undefined.h"

#include <QFile>

IniFile::LoadResult IniFile::Load(const QString& path) {
  QFile file(path);
  if (!file.exists()) return LoadResult::Missing;
  if (!file.open(QIODevice::ReadOnly)) return LoadResult::Unreadable;
  const QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) return LoadResult::Unreadable;
  Parse(text);
  return LoadResult::Loaded;
}

WriteResult IniFile::Save(const QString& path, FileAccess access) const {
  return ReplaceFileAtomically(path, Text(), access);
}

void IniFile::Parse(const QByteArray& bytes) {
  m_sections.clear();
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  Section* current = nullptr;
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
      m_sections.push_back({trimmed.mid(1, trimmed.size() - 2), {}});
      current = &m_sections.back();
      continue;
    }
    if (!current) {
      if (trimmed.isEmpty()) continue;
      m_sections.push_back({QString(), {}});
      current = &m_sections.back();
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0 && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#'))
      current->lines.push_back({line.left(equals).trimmed(), line.mid(equals + 1), QString()});
    else
      current->lines.push_back({QString(), QString(), line});
  }
  // The blank lines that end a section are written again by Text() itself.
  for (auto& section : m_sections)
    while (!section.lines.empty() && section.lines.back().key.isEmpty() && section.lines.back().raw.trimmed().isEmpty())
      section.lines.pop_back();
}

QByteArray IniFile::Text() const {
  QString text;
  for (const auto& section : m_sections) {
    if (!section.name.isEmpty() || &section != &m_sections.front()) text += u'[' + section.name + QStringLiteral("]\n");
    for (const auto& line : section.lines)
      text += (line.key.isEmpty() ? line.raw : line.key + u'=' + line.value) + u'\n';
    text += u'\n';
  }
  return text.toUtf8();
}

namespace {
/// Names are equal without regard to letter case; folding keeps the length, so most names differ on it alone.
bool SameName(const QString& a, const QString& b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

const IniFile::Section* IniFile::FindSection(const QString& name) const {
  for (const auto& section : m_sections)
    if (SameName(section.name, name)) return &section;
  return nullptr;
}

const IniFile::Line* IniFile::FindLine(const QString& section, const QString& key) const {
  const Section* found = FindSection(section);
  if (!found) return nullptr;
  for (const auto& line : found->lines)
    if (!line.key.isEmpty() && SameName(line.key, key)) return &line;
  return nullptr;
}

IniFile::Section& IniFile::SectionFor(const QString& name) {
  if (const Section* found = FindSection(name)) return const_cast<Section&>(*found);
  m_sections.push_back({name, {}});
  return m_sections.back();
}

bool IniFile::HasGroup(const QString& section) const { return FindSection(section) != nullptr; }
bool IniFile::HasItem(const QString& section, const QString& key) const { return FindLine(section, key) != nullptr; }

QStringList IniFile::Groups() const {
  QStringList names;
  for (const auto& section : m_sections)
    if (!section.name.isEmpty()) names << section.name;
  return names;
}

QStringList IniFile::Keys(const QString& section) const {
  QStringList keys;
  if (const Section* found = FindSection(section))
    for (const auto& line : found->lines)
      if (!line.key.isEmpty()) keys << line.key;
  return keys;
}

QString IniFile::GetItemValue(const QString& section, const QString& key) const {
  const Line* line = FindLine(section, key);
  return line ? line->value : QString();
}

std::uint32_t IniFile::GetItemCodeValue(const QString& section, const QString& key) const {
  return ReadCode(GetItemValue(section, key).toStdString()).value_or(0);
}

int IniFile::GetItemIntValue(const QString& section, const QString& key) const {
  return static_cast<int>(GetItemCodeValue(section, key));
}

int IniFile::GetItemBoolValue(const QString& section, const QString& key) const {
  const QString value = GetItemValue(section, key).trimmed().toLower();
  if (value == u"1" || value == u"yes" || value == u"true") return 1;
  if (value == u"0" || value == u"no" || value == u"false") return 0;
  return -1;
}

double IniFile::GetItemDblValue(const QString& section, const QString& key) const {
  return ReadDouble(GetItemValue(section, key)).value_or(kUndefined);
}

void IniFile::SetItemValue(const QString& section, const QString& key, const QString& stored) {
  // A value is one line: a line break in a typed or pasted text would start keys or sections of its own.
  QString value = stored;
  value.replace(u'\r', u' ').replace(u'\n', u' ');
  Section& found = SectionFor(section);
  for (auto& line : found.lines)
    if (!line.key.isEmpty() && SameName(line.key, key)) {
      line.value = value;
      return;
    }
  found.lines.push_back({key, value, QString()});
}

void IniFile::SetItemIntValue(const QString& section, const QString& key, int value) {
  SetItemValue(section, key, QString::number(value));
}

void IniFile::SetItemBoolValue(const QString& section, const QString& key, bool value) {
  SetItemValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::SetItemDblValue(const QString& section, const QString& key, double value) {
  SetItemValue(section, key, QString::fromStdString(WriteDouble(value)));
}

void IniFile::RemoveItem(const QString& section, const QString& key) {
  const Section* found = FindSection(section);
  if (!found) return;
  std::erase_if(const_cast<Section*>(found)->lines, [&](const Line& line) {
    return line.key.compare(key, Qt::CaseInsensitive) == 0 && !line.key.isEmpty();
  });
}

void IniFile::RemoveGroup(const QString& section) {
  std::erase_if(m_sections,
                [&](const Section& found) { return found.name.compare(section, Qt::CaseInsensitive) == 0; });
}
