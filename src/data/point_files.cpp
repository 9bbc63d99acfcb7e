#include "data/point_files.h"

#include "data/texts.h"

#include "platform/base/format.h"

#include <QDir>

QString PointFileBaseName(const QString& pointName) {
  QString safe;
  for (QChar c : pointName) {
    // Only what could leave the folder or break the name; every other name is the one always used.
    // "%" too, so that no two names make one file ("x/y" and "x%2Fy").
    if (c == '/' || c == '\\' || c == '%' || c.unicode() < 0x20 || c.unicode() == 0x7f)
      safe += QString::fromStdString(Sprintf("%%%02X", static_cast<unsigned>(c.unicode())));
    else
      safe += c;
  }
  return safe;
}

QString PointPhotoPath(const QString& projectFolder, const QString& pointName) {
  return QDir(projectFolder).filePath(PointFileBaseName(pointName) + ".jpg");
}

QString PointVoiceNotePath(const QString& projectFolder, const QString& pointName) {
  return QDir(projectFolder).filePath(QSprintf(text::VoiceNoteFile, PointFileBaseName(pointName)) + ".wav");
}
