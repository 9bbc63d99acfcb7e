#pragma once

/// Paths as the program's files store them: with "\" or "/" between the parts and in any letter case,
/// because projects travel between machines. These rules turn such a stored path into a file that exists
/// here, and keep a stored file name from reaching outside the folder it belongs in.

#include <QString>

/// The last part of a stored path, cut at the last "\" or "/". "." and ".." give an empty name.
[[nodiscard]] QString StoredFileName(const QString& stored);

/// The stored path with "/" between its parts and no repeated separators.
[[nodiscard]] QString NormalizeSeparators(const QString& stored);

/// The existing file or folder that `stored` names, each part matched without regard to letter case; a
/// relative path is taken below `base`. The found spelling is returned; an empty text when nothing matches.
[[nodiscard]] QString FindStoredPath(const QString& stored, const QString& base = {});

/// The extension of the file name alone (not of a folder on its path), without the dot.
[[nodiscard]] QString FileExtension(const QString& path);
