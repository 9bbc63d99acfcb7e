#pragma once

/// Reading numbers from files, instruments and typed text, never by the user's locale. This is the one reader
/// of a number from outside: a user, a file or a device. Leading and trailing blanks are allowed, as is a
/// leading "+"; anything else left over ("12.5m", "1.2.3", "2,5") makes the text not a number, as do "-", ".",
/// "nan", "inf" and a number too large for a double. A range, where one is given, includes both ends.

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

/// A finite number, read whole.
[[nodiscard]] std::optional<double> ReadDouble(std::string_view text);
[[nodiscard]] std::optional<double> ReadDouble(const QString& text);
/// A finite number, read whole, from `min` to `max`.
[[nodiscard]] std::optional<double> ReadDouble(std::string_view text, double min, double max);
[[nodiscard]] std::optional<double> ReadDouble(const QString& text, double min, double max);

/// The finite number at the start of a device's reply or a word, after any blanks, as in "12.5 kHz"; what
/// follows it is not looked at. Nothing when the text starts with no number, or with "nan" or "inf".
[[nodiscard]] std::optional<double> ReadLeadingDouble(std::string_view text);
[[nodiscard]] std::optional<double> ReadLeadingDouble(const QString& text);

/// A whole number in decimal, read whole.
[[nodiscard]] std::optional<std::int64_t> ReadInteger(std::string_view text);
[[nodiscard]] std::optional<std::int64_t> ReadInteger(const QString& text);
/// An int from `min` to `max`, read whole: "1e1", "2.0" and a number beyond an int are not one.
[[nodiscard]] std::optional<int> ReadInt(std::string_view text, int min = std::numeric_limits<int>::min(),
                                         int max = std::numeric_limits<int>::max());
[[nodiscard]] std::optional<int> ReadInt(const QString& text, int min = std::numeric_limits<int>::min(),
                                         int max = std::numeric_limits<int>::max());

/// True when `value` lies from `min` to `max`; NaN never does. Test a number that came from outside with
/// this rather than with `value < min || value > max`, which NaN passes.
[[nodiscard]] constexpr bool IsInRange(double value, double min, double max) { return value >= min && value <= max; }

/// A 32-bit code written in decimal, possibly negative, or in hexadecimal with "0x"; codes with the top bit
/// set are read from either form.
[[nodiscard]] std::optional<std::uint32_t> ReadCode(std::string_view text);

/// The shortest text that reads back as the same double, with a decimal point.
[[nodiscard]] std::string WriteDouble(double value);
