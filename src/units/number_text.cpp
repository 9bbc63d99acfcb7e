#include "units/number_text.h"

#include "platform/base/numbers.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

double units::LeadingNumber(QStringView text) {
  std::string bytes = text.toString().trimmed().toStdString();
  if (bytes.size() > 1 && bytes.front() == '+' && bytes[1] != '-') bytes.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (error == std::errc::result_out_of_range || (error == std::errc{} && !std::isfinite(value)))
    return std::numeric_limits<double>::quiet_NaN();
  return error == std::errc{} ? value : 0.0;
}

bool units::IsPlainNumber(QStringView text) { return ReadDouble(text.toString()).has_value(); }
