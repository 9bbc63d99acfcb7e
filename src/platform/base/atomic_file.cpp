#include "platform/base/atomic_file.h"

#include <QSaveFile>

WriteResult ReplaceFileAtomically(const QString& path, const QByteArray& contents, FileAccess access) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
  if (access == FileAccess::OwnerOnly) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (file.write(contents) != contents.size()) {
    const QString error = file.errorString();
    file.cancelWriting();
    return {false, error};
  }
  if (!file.commit()) return {false, file.errorString()};
  return {true, {}};
}
