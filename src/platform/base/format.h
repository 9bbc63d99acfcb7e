#pragma once

/// printf-style formatting that never follows the user's locale: files and instruments always get a decimal
/// point. Patterns are those of the program's texts ("%s", "%.3f", "%d").

#include "platform/base/text.h"

#include <QString>

#include <fmt/printf.h>

#include <string>
#include <string_view>

template <typename... Args>
[[nodiscard]] std::string Sprintf(const char* pattern, const Args&... args) {
  return fmt::sprintf(pattern, args...);
}

namespace format_detail {
/// The widest field and the longest precision that a pattern from outside the code may ask for: more than
/// any screen or line shows. A language file's "%999999999d" would otherwise build a string of gigabytes.
inline constexpr int kMaxFieldWidth = 500;

/// True when every conversion of `pattern` keeps the width and precision that it writes out within
/// `kMaxFieldWidth`. A width or precision taken from the values ("%.*f") is the program's own.
[[nodiscard]] bool FieldWidthsFit(std::string_view pattern);

template <typename T>
decltype(auto) Plain(const T& value) {
  if constexpr (std::is_same_v<T, QString>)
    return value.toStdString();
  else
    return (value);
}
}  // namespace format_detail

/// The same, for a pattern made at run time: QString arguments are passed as UTF-8 for "%s". A pattern whose
/// conversions do not fit the values comes back as it stands, since it may come from a language file.
template <typename... Args>
[[nodiscard]] QString QSprintf(const QString& pattern, const Args&... args) {
  const std::string plain = pattern.toStdString();
  if (!format_detail::FieldWidthsFit(plain)) return pattern;
  try {
    return QString::fromStdString(fmt::sprintf(plain, format_detail::Plain(args)...));
  } catch (const fmt::format_error&) {
    return pattern;
  }
}

/// A user text with values, in the chosen language. A translation whose conversions do not fit the values
/// (one more "%s", a "%d" for a name) gives way to the English wording.
template <typename... Args>
[[nodiscard]] QString QSprintf(const Text& text, const Args&... args) {
  const std::string loaded = CLoadStr(text).toStdString();
  try {
    if (format_detail::FieldWidthsFit(loaded))
      return QString::fromStdString(fmt::sprintf(loaded, format_detail::Plain(args)...));
  } catch (const fmt::format_error&) {
  }
  return QString::fromStdString(fmt::sprintf(text.english, format_detail::Plain(args)...));
}
