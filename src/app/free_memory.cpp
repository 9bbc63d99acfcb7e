#include "app/free_memory.h"

#include <QFile>

double AvailableMemoryKb(const QString& meminfo) {
  QFile file(meminfo);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (!line.startsWith("MemAvailable:")) continue;
    bool ok = false;
    const double kb = line.mid(13).trimmed().split(' ').value(0).toDouble(&ok);
    return ok ? kb : -1;
  }
  return -1;
}
