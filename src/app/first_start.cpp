#include "app/first_start.h"

#include "platform/base/atomic_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

static void InitFirstStartResources() { Q_INIT_RESOURCE(first_start); }

// Puts everything written to the folder's file system onto the disk in one wait.
static bool FlushFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
#ifdef __linux__
  const bool flushed = ::syncfs(fd) == 0;
#else
  ::sync();
  const bool flushed = true;
#endif
  ::close(fd);
  return flushed;
}

FirstStartResult FillProgramFolderFromResources(const QString& programFolder) {
  InitFirstStartResources();
  QDir folder(programFolder);
  for (const char* sub : {".", "Help", "mapping"})
    if (!folder.mkpath(QString::fromLatin1(sub)))
      return {false, QStringLiteral("cannot make folder %1").arg(QLatin1String(sub))};
  const QString root = QStringLiteral(":/first_start/");
  QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
  bool wrote = false;
  while (files.hasNext()) {
    const QString source = files.next();
    const QString target = folder.filePath(source.mid(root.size()));
    const QFileInfo existing(target);
    // A file that is there is kept, unless it is empty where ours is not: a fill cut off by a power
    // failure can leave a file's name on the disk before its contents. Asking for the kind first reads
    // the file's status once for all three questions.
    const bool isFile = existing.isFile();
    if ((isFile || existing.exists()) && !(isFile && existing.size() == 0 && QFileInfo(source).size() > 0)) continue;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return {false, file.errorString()};
    // Each file appears whole or not at all; the folder goes to the disk once, at the end, rather than
    // after every help page.
    const WriteResult written = ReplaceFileAtomically(target, file.readAll(), FileAccess::Shared, FileFlush::Unflushed);
    if (!written) return {false, written.error};
    wrote = true;
  }
  if (wrote && !FlushFolder(programFolder))
    return {false, QStringLiteral("cannot write the program folder to the disk")};
  return {true, {}};
}
