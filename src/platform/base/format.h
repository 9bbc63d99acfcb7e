#pragma once

/// printf-style formatting that never follows the user's locale: files and instruments always get a decimal
/// point. Patterns are those of the program's texts ("%s", "%.3f", "%d").

#include "platform/base/text.h"

#include <QString>

#include <fmt/printf.h>

#include <string>

template <typename... Args>
[[nodiscard]] std::string Sprintf(const char* pattern, const Args&... args) {
  return fmt::sprintf(pattern, args...);
}

namespace format_detail {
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
  try {
    return QString::fromStdString(fmt::sprintf(pattern.toStdString(), format_detail::Plain(args)...));
  } catch (const fmt::format_error&) {
    return pattern;
  }
}

/// A user text with values, in the chosen language. A translation whose conversions do not fit the values
/// (one more "%s", a "%d" for a name) gives way to the English wording.
template <typename... Args>
[[nodiscard]] QString QSprintf(const Text& text, const Args&... args) {
  try {
    return QString::fromStdString(fmt::sprintf(CLoadStr(text).toStdString(), format_detail::Plain(args)...));
  } catch (const fmt::format_error&) {
    return QString::fromStdString(fmt::sprintf(text.english, format_detail::Plain(args)...));
  }
}
