#include "instruments/t2.h"

#include "instruments/angle_text.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxText = 1999;

bool IsNumberText(const QByteArray& text) {
  if (text.isEmpty()) return false;
  for (const char c : text)
    if (!std::strchr("0123456789.-+", c) || c == 0) return false;
  return true;
}

/// The number of a text made of digits, signs and points, whatever the user's locale.
bool ReadNumber(const QByteArray& text, double& value) {
  if (!IsNumberText(text)) return false;
  const auto number = ReadDouble(std::string_view(text.constData(), std::size_t(text.size())));
  if (!number) return false;
  value = *number;
  return true;
}

}  // namespace

int T2::CountFields(const QByteArray& text, char separator) {
  if (text.isEmpty() || text.size() > kMaxText) return 0;
  return int(text.count(separator)) + 1;
}

int T2::GetField(const QByteArray& text, char separator, int index, QByteArray& field) {
  if (text.isEmpty() || text.size() > 2000 || index < 0) return 0;
  qsizetype start = 0;
  for (int k = 0; k < index; ++k) {
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) return 0;
    start = at + 1;
  }
  const qsizetype end = text.indexOf(separator, start);
  field = text.mid(start, end < 0 ? -1 : end - start);
  return 1;
}

int T2::GetNumberField(const QByteArray& text, char separator, int index, double& value) {
  QByteArray field;
  return GetField(text, separator, index, field) && ReadNumber(field, value) ? 1 : 0;
}

int T2::GetIntField(const QByteArray& text, char separator, int index, int& value) {
  double number = 0;
  if (!GetNumberField(text, separator, index, number) || !std::isfinite(number) || std::fabs(number) > 2147483647.0)
    return 0;
  value = int(std::trunc(number));
  return 1;
}

int T2::GetSubstring(const QByteArray& text, int first, int last, QByteArray& part) {
  if (first < 0 || last < first || last >= text.size()) return 0;
  part = text.mid(first, last - first + 1);
  return 1;
}

int T2::GetNumberSubstring(const QByteArray& text, int first, int last, double& value) {
  QByteArray part;
  return GetSubstring(text, first, last, part) && ReadNumber(part, value) ? 1 : 0;
}

void T2::AppendXorBcc(QByteArray& text) {
  unsigned char check = 0;
  for (const char c : text) check ^= static_cast<unsigned char>(c);
  text += QByteArray::fromStdString(Sprintf("%03d", int(check)));
  text += '\x03';
}

void T2::AppendSumBcc(QByteArray& text) {
  unsigned char sum = 0;
  for (const char c : text) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
  int check = sum;
  while (check > 99) check -= 100;
  text += QByteArray::fromStdString(Sprintf("%02d", check));
  text += '\x03';
}

int T2::ReplaceInText(QByteArray& text, const QByteArray& old, const QByteArray& replacement) {
  if (old.isEmpty() || old.size() != replacement.size()) return 0;
  const qsizetype at = text.indexOf(old);
  if (at < 0) return 0;
  text.replace(at, old.size(), replacement);
  return int(old.size());
}

void T2::SplitAngle(double angle, double& degrees, double& minutes, double& seconds, int withSeconds) {
  const instrument_text::Dms split = instrument_text::ToDms(angle, withSeconds != 0);
  degrees = split.d;
  minutes = split.m;
  seconds = split.s;
}
