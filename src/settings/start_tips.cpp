#include "settings/start_tips.h"

#include <QFile>

QStringList ParseStartTips(const QByteArray& bytes) {
  QString all(bytes.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    all[i / 2] = QChar(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  QStringList tips;
  QString tip;
  bool inSeparator = false;
  auto finish = [&] {
    qsizetype start = 0;
    while (start < tip.size() && (tip[start] == u'\r' || tip[start] == u'\n')) ++start;
    tips.append(tip.mid(start));
    tip.clear();
  };
  for (const QChar c : all) {
    if (c == u'~') {
      if (!inSeparator) finish();
      inSeparator = true;
      continue;
    }
    inSeparator = false;
    tip += c;
  }
  if (!all.isEmpty() && !all.endsWith(u'~')) finish();
  return tips;
}

QStringList LoadStartTips(const QString& helpFolder) {
  QString folder = helpFolder;
  if (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
  QFile file(folder + QStringLiteral("/StartTips.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ParseStartTips(file.readAll());
}

QString StartTipsCursor::Current() {
  if (m_tips.isEmpty()) return {};
  if (m_setting > m_tips.size() || m_setting < 1) m_setting = 1;
  return m_tips[m_setting - 1];
}
