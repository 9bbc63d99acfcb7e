#pragma once

/// printf-style formatting that never follows the user's locale: files and instruments always get a decimal
/// point. Patterns are those of the program's texts ("%s", "%.3f", "%d").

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

/// The same, for a pattern that is a user text: QString arguments are passed as UTF-8 for "%s".
template <typename... Args>
[[nodiscard]] QString QSprintf(const QString& pattern, const Args&... args) {
  return QString::fromStdString(fmt::sprintf(pattern.toStdString(), format_detail::Plain(args)...));
}
