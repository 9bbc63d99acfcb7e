#pragma once

/// Small helpers that the point files share: splitting a description into its feature code and the rest,
/// opening a file by a stored mode text, and reading numbers from file fields.

#include <QString>

#include <cstdio>
#include <memory>

/// A description split at its code separator.
struct CodeAndRest {
  QString code;  ///< Empty when the description holds no separator or nothing before it.
  QString rest;
};

/// Splits a description at the first separator: the code is what comes before it, the rest what follows,
/// both without surrounding blanks. A separator of 0 stands for ':', the code separator of descriptions;
/// the second separator, when not 0, also ends the code. A description without a separator is all rest.
[[nodiscard]] CodeAndRest fcode_brkDesc(const QString& description, char16_t separator = 0, char16_t second = 0);

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// Opens a file by a C mode text ("r", "w+c", "a+c", "wc"); the "c" of a commit-on-flush mode is dropped,
/// the file is always binary so that line ends are written as given. Null when it cannot be opened or the
/// mode is not one of r, w, a with an optional "+".
[[nodiscard]] FilePtr tfopen(const QString& path, const QString& mode);

/// Appends one block of coordinate-geometry results to an open report: the text in UTF-8, every line ending
/// in CR LF, and an empty line after the block. False when the write failed.
bool fldrpt_cogoResults(std::FILE* report, const QString& text);

/// The number at the start of a field, ignoring leading blanks, never by the locale ("12.5m" gives 12.5);
/// 0 when the field starts with no number, as for an empty or blank field.
[[nodiscard]] double tatof(const QString& text);

/// True for an optional sign followed by one or more digits and nothing else.
[[nodiscard]] bool str_isIntStr(const QString& text);
