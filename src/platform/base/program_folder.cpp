#include "platform/base/program_folder.h"

#include "platform/base/paths.h"

#include <QDir>
#include <QStandardPaths>

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("QUENTERLODE_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir::cleanPath(data + QStringLiteral("/Quenterlode"));
}

QString ProgramFile(const QString& relative) {
  return QDir::cleanPath(ProgramFolder() + u'/' + NormalizeSeparators(relative));
}
