#include "coordsys/geocs_collection.h"

#include "coordsys/catalogue.h"
#include "coordsys/texts.h"
#include "platform/base/atomic_file.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr char kLayoutMarker = static_cast<char>(0xFF);

}  // namespace

CGeocsCollection::CGeocsCollection() = default;
CGeocsCollection::~CGeocsCollection() { RemoveAll(); }

CGeoCoordSys* CGeocsCollection::GetAt(int index) const {
  return static_cast<unsigned>(index) < m_list.size() ? m_list[static_cast<std::size_t>(index)].get() : nullptr;
}

int CGeocsCollection::IndexOf(const QString& name) const {
  for (std::size_t i = 0; i < m_list.size(); ++i)
    if (m_list[i]->GetName().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

bool CGeocsCollection::Add(const QString& name) {
  for (qsizetype i = 0; i < m_removed.size(); ++i) {
    if (m_removed[i].compare(name, Qt::CaseInsensitive) != 0) continue;
    m_removed.removeAt(i);
    break;
  }
  if (IndexOf(name) >= 0) return true;
  auto system = std::make_unique<CGeoCoordSys>();
  system->SetDictionaryFolder(m_folder);
  system->SetName(name);
  if (!system->IsValid()) return false;
  m_list.push_back(std::move(system));
  return true;
}

bool CGeocsCollection::AddNames(const QStringList& names, QStringList* failed) {
  bool all = true;
  for (const QString& name : names) {
    if (Add(name)) continue;
    all = false;
    if (failed) failed->push_back(name);
  }
  return all;
}

int CGeocsCollection::ReplaceAt(int index, std::unique_ptr<CGeoCoordSys> replacement) {
  if (!GetAt(index)) return 0;
  m_list[static_cast<std::size_t>(index)] = std::move(replacement);
  return 1;
}

bool CGeocsCollection::RemoveAt(int index, bool remember) {
  CGeoCoordSys* system = GetAt(index);
  if (!system) return false;
  if (remember && system->IsValid()) {
    const QString name = system->GetName();
    if (!m_removed.contains(name, Qt::CaseInsensitive)) m_removed.push_back(name);
  }
  m_list.erase(m_list.begin() + index);
  return true;
}

void CGeocsCollection::RemoveAll() { m_list.clear(); }

int CGeocsCollection::MergeRemovedNames(QStringList& names) const {
  for (const QString& name : m_removed)
    if (!names.contains(name, Qt::CaseInsensitive)) names.push_back(name);
  return 1;
}

bool CGeocsCollection::EnumUserDefined(QStringList& names) {
  names.clear();
  CGeoCoordSys probe;
  probe.SetDictionaryFolder({});
  for (const auto& member : coordsys::CCoordSysLibrary::Instance().GroupMembers(coordsys::kUserGroup)) {
    probe.SetName(QString::fromLatin1(member.key.c_str()));
    if (probe.IsValid()) names.push_back(probe.GetName());
  }
  return !names.isEmpty();
}

int CGeocsCollection::ExportUserDefined(const QString& path, QString* error) {
  // The backup is built whole in memory and replaces the old file only when it was written.
  QByteArray contents;
  QBuffer buffer(&contents);
  buffer.open(QIODevice::WriteOnly);
  const char header[] = {1, 0, 0, 0, kLayoutMarker};
  buffer.write(header, sizeof header);
  int count = 0;
  for (const auto& system : m_list)
    if (system->IsUserDefined()) count += system->WriteDefinitionRecord(buffer);
  buffer.close();
  const WriteResult written = ReplaceFileAtomically(path, contents);
  if (!written && error) *error = written.error;
  return written ? count : -1;
}

int CGeocsCollection::ImportFile(const QString& path, bool overwriteWithoutAsking, IReplacePrompt* prompt) {
  const QString title = CLoadStr(text::ImportCoordSysTitle);
  bool sameAnswer = overwriteWithoutAsking;
  bool lastAnswer = true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  char version[4];
  if (file.read(version, 4) <= 0) return -1;
  int layout = 1;
  char marker = 0;
  if (file.read(&marker, 1) == 1 && marker == kLayoutMarker)
    layout = 0;
  else
    file.seek(4);
  int stored = 0;
  while (true) {
    CGeoCoordSys record;
    record.SetDictionaryFolder(m_folder);
    if (!record.ReadDefinitionRecord(file, layout)) break;
    const QString name = record.GetName();
    // A file must not replace what the program defines.
    auto& library = coordsys::CCoordSysLibrary::Instance();
    if (library.IsPredefined(record.SystemRecord()->KeyName()) ||
        library.IsPredefinedDatum(record.DatumRecord()->KeyName()) ||
        library.IsPredefinedEllipsoid(record.EllipsoidRecord()->KeyName()))
      continue;
    CGeoCoordSys existing;
    existing.SetName(name);
    if (existing.IsValid()) {
      if (!sameAnswer) {
        bool checked = false;
        lastAnswer = prompt && prompt->AskYesNo(name + CLoadStr(text::ReplaceExistingSystem),
                                                CLoadStr(text::SameAnswerForAll), checked, title);
        sameAnswer = checked;
      }
      if (!lastAnswer) continue;
    }
    if (!record.SaveUserDefinition()) continue;
    Add(name);
    ++stored;
  }
  return stored;
}
