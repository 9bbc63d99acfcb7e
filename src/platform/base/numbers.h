#pragma once

/// Reading numbers from files, instruments and typed text, never by the user's locale. Leading and trailing
/// blanks are allowed, as is a leading "+"; anything else left over makes the text not a number.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

[[nodiscard]] std::optional<double> ReadDouble(std::string_view text);
[[nodiscard]] std::optional<double> ReadDouble(const QString& text);
[[nodiscard]] std::optional<std::int64_t> ReadInteger(std::string_view text);
[[nodiscard]] std::optional<std::int64_t> ReadInteger(const QString& text);

/// A 32-bit code written in decimal, possibly negative, or in hexadecimal with "0x"; codes with the top bit
/// set are read from either form.
[[nodiscard]] std::optional<std::uint32_t> ReadCode(std::string_view text);

/// The shortest text that reads back as the same double, with a decimal point.
[[nodiscard]] std::string WriteDouble(double value);
