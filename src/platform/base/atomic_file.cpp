#include "platform/base/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

WriteResult ReplaceUnflushed(const QString& path, const QByteArray& contents, FileAccess access) {
  const QString temporary = path + QStringLiteral(".new%1").arg(QCoreApplication::applicationPid());
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {false, file.errorString()};
  if (access == FileAccess::OwnerOnly) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const bool written = file.write(contents) == contents.size() && file.flush();
  QString error = file.errorString();
  file.close();
  if (written && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0)
    return {true, {}};
  if (written) error = QString::fromLocal8Bit(std::strerror(errno));
  QFile::remove(temporary);
  return {false, error};
}

}  // namespace

WriteResult ReplaceFileAtomically(const QString& path, const QByteArray& contents, FileAccess access, FileFlush flush) {
  if (flush == FileFlush::Unflushed) return ReplaceUnflushed(path, contents, access);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
  if (access == FileAccess::OwnerOnly) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The write only fills the file's buffer; a disk that is full shows when the buffer goes out, and the commit
  // that follows would put the cut-short file in the old one's place.
  if (file.write(contents) != contents.size() || !file.flush()) {
    const QString error = file.errorString();
    file.cancelWriting();
    return {false, error};
  }
  if (!file.commit()) return {false, file.errorString()};
  return {true, {}};
}
