#pragma once

/// User-visible texts. Every text has a number that translations are keyed by, and its English wording.
/// Each folder gives its texts names in its own texts.h:
///
///   namespace text {
///   inline constexpr Text HelpPageMissing{26298, "This screen's help page is not installed."};
///   }
///
/// An id is defined once, in the lowest folder that uses it; scripts/check_texts.py fails the tests when two
/// definitions share one. Texts that carry values are printf patterns for `Sprintf` (platform/base/format.h).

#include <QString>

struct Text {
  int id;
  const char* english;
};

/// The text in the chosen language, else its English wording.
[[nodiscard]] QString CLoadStr(const Text& text);
/// True when `value` is that text as `CLoadStr` gives it; asked for every stored point, so it makes no copy
/// of an English wording.
[[nodiscard]] bool IsText(const QString& value, const Text& text);

/// Makes the language file at `path` (a Qt .qm file keyed by text id) the chosen language. An empty path
/// returns to English. False, and English, when the file can't be read.
bool LoadLanguageFile(const QString& path);
