#include "data/csv_table.h"

#include <QFile>

#include <algorithm>

QStringList SplitCsvLine(const QString& line, QChar delimiter) {
  QString text = line;
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  if (text.isEmpty()) return {};
  if (delimiter == QLatin1Char(' ')) return text.split(delimiter, Qt::SkipEmptyParts);
  QStringList fields = text.split(delimiter, Qt::KeepEmptyParts);
  if (fields.size() > 1 && fields.last().isEmpty()) fields.removeLast();
  return fields;
}

std::optional<CsvTable> ReadCsvTable(const QString& path, QChar delimiter) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  CsvTable table;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    table.rows.push_back(SplitCsvLine(QString::fromUtf8(line), delimiter));
    table.columns = std::max(table.columns, static_cast<int>(table.rows.back().size()));
  }
  return table;
}
