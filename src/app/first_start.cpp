#include "app/first_start.h"

#include "platform/base/atomic_file.h"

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
    if (!file.open(QIODevice::ReadOnly)) return {false, file.errorString()};
    // Each file appears whole or not at all; the copies are not waited onto the disk one by one, which
    // would hold up the first start for every help page.
    const WriteResult written = ReplaceFileAtomically(target, file.readAll(), FileAccess::Shared, FileFlush::Unflushed);
    if (!written) return {false, written.error};
  }
  return {true, {}};
}
