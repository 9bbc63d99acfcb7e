#include "app/first_start.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

static void InitFirstStartResources() { Q_INIT_RESOURCE(first_start); }

FirstStartResult FillProgramFolderFromResources(const QString& programFolder) {
  InitFirstStartResources();
  QDir folder(programFolder);
  for (const char* sub : {".", "Help", "mapping"})
    if (!folder.mkpath(QString::fromLatin1(sub)))
      return {false, QStringLiteral("cannot make folder %1").arg(QLatin1String(sub))};
  const QString root = QStringLiteral(":/first_start/");
  QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString source = files.next();
    const QString target = folder.filePath(source.mid(root.size()));
    if (QFileInfo::exists(target)) continue;
    QFile file(source);
    if (!file.copy(target)) return {false, file.errorString()};
    // Copies from the program's own resources come out read-only; the user may edit them.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return {true, {}};
}
