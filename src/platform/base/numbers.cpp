#include "platform/base/numbers.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  text = text.substr(first, last - first + 1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <typename T, typename... Base>
std::optional<T> ReadWhole(std::string_view text, Base... base) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
  // std::from_chars reads "nan", "inf" and "infinity": no instrument, file or user means a number by them.
  const auto value = ReadWhole<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> ReadDouble(const QString& text) { return ReadDouble(text.toStdString()); }

std::optional<double> ReadDouble(std::string_view text, double min, double max) {
  const auto value = ReadDouble(text);
  if (!value || !IsInRange(*value, min, max)) return std::nullopt;
  return value;
}

std::optional<double> ReadDouble(const QString& text, double min, double max) {
  return ReadDouble(text.toStdString(), min, max);
}

std::optional<double> ReadLeadingDouble(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ReadLeadingDouble(const QString& text) { return ReadLeadingDouble(text.toStdString()); }

std::optional<std::int64_t> ReadInteger(std::string_view text) { return ReadWhole<std::int64_t>(text, 10); }
std::optional<std::int64_t> ReadInteger(const QString& text) { return ReadInteger(text.toStdString()); }

std::optional<int> ReadInt(std::string_view text, int min, int max) {
  const auto value = ReadInteger(text);
  if (!value || *value < min || *value > max) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<int> ReadInt(const QString& text, int min, int max) { return ReadInt(text.toStdString(), min, max); }

std::optional<std::uint32_t> ReadCode(std::string_view text) {
  text = Trimmed(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ReadWhole<std::uint32_t>(text.substr(2), 16);
  const auto value = ReadWhole<std::int64_t>(text, 10);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::string WriteDouble(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}
