#include "platform/base/paths.h"

#include <QDir>
#include <QFileInfo>

QString StoredFileName(const QString& stored) {
  const qsizetype cut = std::max(stored.lastIndexOf(u'\\'), stored.lastIndexOf(u'/'));
  const QString name = stored.mid(cut + 1);
  return name == u"." || name == u".." ? QString() : name;
}

QString NormalizeSeparators(const QString& stored) {
  QString path = stored;
  path.replace(u'\\', u'/');
  while (path.contains(u"//")) path.replace(QStringLiteral("//"), QStringLiteral("/"));
  return path;
}

QString FindStoredPath(const QString& stored, const QString& base) {
  const QString path = NormalizeSeparators(stored);
  if (path.isEmpty()) return {};
  QString found = path.startsWith(u'/') ? QStringLiteral("/") : (base.isEmpty() ? QDir::currentPath() : base);
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    const QString exact = QDir(found).filePath(part);
    if (QFileInfo::exists(exact)) {
      found = exact;
      continue;
    }
    const QStringList entries = QDir(found).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
      return entry.compare(part, Qt::CaseInsensitive) == 0;
    });
    if (match == entries.end()) return {};
    found = QDir(found).filePath(*match);
  }
  return QDir::cleanPath(found);
}

QString FileExtension(const QString& path) {
  const QString name = StoredFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot <= 0 ? QString() : name.mid(dot + 1);
}
