#include "platform/survey/codes_and_files.h"

#include "platform/base/numbers.h"

#include <QFile>

CodeAndRest fcode_brkDesc(const QString& description, char16_t separator, char16_t second) {
  const QChar first = separator ? QChar(separator) : QChar(u':');
  qsizetype at = description.indexOf(first);
  if (second) {
    const qsizetype other = description.indexOf(QChar(second));
    if (other >= 0 && (at < 0 || other < at)) at = other;
  }
  if (at < 0) return {QString(), description.trimmed()};
  return {description.left(at).trimmed(), description.mid(at + 1).trimmed()};
}

FilePtr tfopen(const QString& path, const QString& mode) {
  QString plain = mode;
  plain.remove(u'c');
  plain.remove(u'b');
  plain.remove(u't');
  static const QStringList allowed = {"r", "w", "a", "r+", "w+", "a+"};
  if (!allowed.contains(plain) || path.isEmpty()) return nullptr;
  const QByteArray fileMode = (plain + u'b').toLatin1();
  return FilePtr(std::fopen(QFile::encodeName(path).constData(), fileMode.constData()));
}

bool fldrpt_cogoResults(std::FILE* report, const QString& text) {
  if (!report) return false;
  QString block = text;
  block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  block.replace(u'\r', u'\n');
  while (block.endsWith(u'\n')) block.chop(1);
  block.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  block += QStringLiteral("\r\n\r\n");
  const QByteArray bytes = block.toUtf8();
  return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), report) ==
             static_cast<size_t>(bytes.size()) &&
         std::fflush(report) == 0;
}

double tatof(const QString& text) {
  const QString field = text.trimmed();
  // The longest leading part that reads as a number: sign, digits, one point, an exponent.
  qsizetype end = 0;
  if (end < field.size() && (field[end] == u'+' || field[end] == u'-')) ++end;
  bool point = false;
  while (end < field.size() && ((field[end] >= u'0' && field[end] <= u'9') || (field[end] == u'.' && !point))) {
    if (field[end] == u'.') point = true;
    ++end;
  }
  if (end < field.size() && (field[end] == u'e' || field[end] == u'E')) {
    qsizetype exponent = end + 1;
    if (exponent < field.size() && (field[exponent] == u'+' || field[exponent] == u'-')) ++exponent;
    const qsizetype digits = exponent;
    while (exponent < field.size() && field[exponent] >= u'0' && field[exponent] <= u'9') ++exponent;
    if (exponent > digits) end = exponent;
  }
  return ReadDouble(field.left(end)).value_or(0.0);
}

bool str_isIntStr(const QString& text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}
