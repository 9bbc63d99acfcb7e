#include "settings/project_names.h"

#include <QFileInfo>

ProjectNameCheck CheckNewProjectName(const QString& dataFolder, QString& name) {
  while (name.endsWith(u' ')) name.chop(1);
  if (name.trimmed().isEmpty()) return ProjectNameCheck::Empty;
  for (const char* c = kForbiddenProjectCharacters; *c; ++c)
    if (name.contains(QLatin1Char(*c))) return ProjectNameCheck::ForbiddenCharacter;
  if (QFileInfo::exists(dataFolder + name)) return ProjectNameCheck::Exists;
  return ProjectNameCheck::Valid;
}
