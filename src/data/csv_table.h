#pragma once

/// A delimited text file read for viewing: its lines split into fields. An empty field between two
/// delimiters, or before a leading one, keeps its place; a delimiter at the end of a line adds no field. With
/// a blank as the delimiter, runs of blanks part fields like one. A line that is empty has no fields.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct CsvTable {
  std::vector<QStringList> rows;  ///< one entry per line of the file, blank lines included
  int columns = 0;                ///< the largest number of fields in a line
};

/// The fields of one line (line ends removed first).
[[nodiscard]] QStringList SplitCsvLine(const QString& line, QChar delimiter);
/// Reads the whole file; nothing when it can't be opened.
[[nodiscard]] std::optional<CsvTable> ReadCsvTable(const QString& path, QChar delimiter);
