#include "settings/project_names.h"

#include <QDir>
#include <QFileInfo>

ProjectNameCheck CheckNewProjectName(const QString& dataFolder, QString& name) {
  while (name.endsWith(u' ')) name.chop(1);
  if (name.trimmed().isEmpty()) return ProjectNameCheck::Empty;
  for (const char* c = kForbiddenProjectCharacters; *c; ++c)
    if (name.contains(QLatin1Char(*c))) return ProjectNameCheck::ForbiddenCharacter;
  if (QFileInfo::exists(dataFolder + name)) return ProjectNameCheck::Exists;
  // A name that differs from a folder or file of the data folder only in case is taken too: copied to a card or
  // a computer that ignores case, the two projects would fall into one folder and their files overwrite each other.
  const QStringList entries = QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  if (entries.contains(name, Qt::CaseInsensitive)) return ProjectNameCheck::Exists;
  return ProjectNameCheck::Valid;
}
