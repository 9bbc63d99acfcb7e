#include "platform/base/format.h"

#include <cstring>

namespace format_detail {

bool FieldWidthsFit(std::string_view pattern) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Reads a run of digits at `k`; false when it is longer than any width that fits.
  const auto number = [&](std::size_t& k) {
    long long value = 0;
    for (; k < pattern.size() && digit(pattern[k]); ++k) {
      value = value * 10 + (pattern[k] - '0');
      if (value > kMaxFieldWidth) return false;
    }
    return true;
  };
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] != '%') continue;
    if (++k < pattern.size() && pattern[k] == '%') continue;
    // An argument position ("%2$s") comes first; then flags, the width and the precision.
    std::size_t position = k;
    if (!number(position)) return false;
    if (position < pattern.size() && pattern[position] == '$' && position > k) k = position + 1;
    while (k < pattern.size() && std::strchr("-+ #0", pattern[k])) ++k;
    if (!number(k)) return false;
    if (k < pattern.size() && pattern[k] == '.') {
      ++k;
      if (!number(k)) return false;
    }
  }
  return true;
}

}  // namespace format_detail
