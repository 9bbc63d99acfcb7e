// Text replies, checksums and binary fields of `G2Base`.
#include "gnss/core/receiver_driver.h"
#include "platform/base/numbers.h"
#include "platform/survey/codes_and_files.h"

#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

bool IsSeparator(QChar c) { return c == u',' || c == u';' || c == u'*'; }

/// The field scan: calls `visit(i, counter)` after each character; stops when it returns false.
template <typename Visit>
int ScanFields(const QString& text, Visit visit) {
  int counter = 1, depth = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (depth == 0 && !quoted && IsSeparator(c)) ++counter;
    if (!quoted) {
      if (c == u'{') ++depth;
      if (c == u'}') --depth;
    }
    if (depth == 0 && c == u'"') quoted = !quoted;
    if (!visit(i, counter)) break;
  }
  return counter;
}

/// Two hexadecimal digits as "%x" reads them; nothing when the first is no hex digit.
std::optional<unsigned> ReadHex(const char* digits, int count) {
  unsigned value = 0;
  int read = 0;
  for (int k = 0; k < count; ++k) {
    const char c = digits[k];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    value = value * 16 + unsigned(digit);
    ++read;
  }
  if (read == 0) return std::nullopt;
  return value;
}

const std::array<std::uint32_t, 256>& CrcTable() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

/// The field read whole as a finite number, without allocating: nothing for a field that holds anything else,
/// a character beyond ASCII among it.
std::optional<double> WholeNumber(QStringView field) {
  char buffer[64];
  if (field.size() > qsizetype(sizeof buffer)) {
    // A longer field is a number only as ReadDouble reads it; the copy is rare.
    return ReadDouble(field.toString());
  }
  std::size_t used = 0;
  for (const QChar c : field) {
    if (c.unicode() >= 0x80) return std::nullopt;
    buffer[used++] = static_cast<char>(c.unicode());
  }
  return ReadDouble(std::string_view(buffer, used));
}

std::int64_t LeadingInteger(QStringView text) {
  qsizetype k = 0;
  while (k < text.size() && text[k].isSpace()) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == u'+' || text[k] == u'-')) negative = text[k++] == u'-';
  std::int64_t value = 0;
  for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9'; ++k) {
    value = value * 10 + (text[k].unicode() - u'0');
    if (value > (std::int64_t(1) << 40)) break;
  }
  return negative ? -value : value;
}

}  // namespace

G2Base::FieldList::FieldList(const QString& text) : m_text(text) {
  if (text.isEmpty()) return;
  m_separators[0] = -1;
  int previous = 1;
  m_count = ScanFields(text, [&](qsizetype i, int counter) {
    // The separator that opens field `counter` ends the field before it.
    if (counter != previous) {
      if (previous <= kMaxFields) m_separators[previous] = i;
      previous = counter;
    }
    return true;
  });
  if (m_count > kMaxFields)
    m_count = kMaxFields;
  else
    m_separators[m_count] = text.size();
}

bool G2Base::FieldList::Get(int n, QStringView& out) const {
  if (n < 1 || n > m_count) return false;
  const qsizetype start = m_separators[n - 1] + 1, end = m_separators[n];
  if (end <= start) return false;
  out = QStringView(m_text).mid(start, end - start);
  if (out.size() >= 2 && out.front() == u'{' && out.back() == u'}') out = out.mid(1, out.size() - 2);
  return true;
}

bool G2Base::FieldList::GetText(int n, QString& out) const {
  QStringView field;
  if (!Get(n, field)) return false;
  out = field.toString();
  return true;
}

bool G2Base::FieldList::GetInt(int n, std::int32_t& out) const {
  QStringView field;
  if (!Get(n, field)) return false;
  out = static_cast<std::int32_t>(LeadingInteger(field));
  return true;
}

bool G2Base::FieldList::GetDouble(int n, double& out) const {
  QStringView field;
  if (!Get(n, field)) return false;
  const std::optional<double> value = WholeNumber(field);
  if (!value) return false;
  out = *value;
  return true;
}

bool G2Base::FieldList::NumbersRead(std::initializer_list<int> numbers) const {
  for (const int n : numbers) {
    QStringView field;
    if (Get(n, field) && !WholeNumber(field)) return false;
  }
  return true;
}

int G2Base::CountFields(const QString& text) {
  if (text.isEmpty()) return 0;
  return ScanFields(text, [](qsizetype, int) { return true; });
}

int G2Base::GetField(const QString& text, int n, QString& out) {
  if (text.isEmpty()) return 0;
  qsizetype start = -1, end = -1;
  const qsizetype last = text.size() - 1;
  ScanFields(text, [&](qsizetype i, int counter) {
    if (counter == n && start < 0 && n >= 1) start = n == 1 ? i : i + 1;
    if (counter > n) {
      end = i;
      return false;
    }
    if (i == last) {
      end = text.size();
      return false;
    }
    return true;
  });
  if (start < 0 || end <= start) return 0;
  const QString field = text.mid(start, end - start);
  if (field.size() >= 2 && field.front() == u'{' && field.back() == u'}')
    out = field.mid(1, field.size() - 2);
  else
    out = field;
  return 1;
}

int G2Base::GetFieldInt(const QString& text, int n, std::int32_t& out) {
  QString field;
  if (!GetField(text, n, field)) return 0;
  out = static_cast<std::int32_t>(LeadingInteger(field));
  return 1;
}

int G2Base::GetFieldUInt(const QString& text, int n, std::uint32_t& out) {
  QString field;
  if (!GetField(text, n, field)) return 0;
  out = static_cast<std::uint32_t>(LeadingInteger(field));
  return 1;
}

int G2Base::GetFieldDouble(const QString& text, int n, double& out) {
  QString field;
  if (!GetField(text, n, field)) return 0;
  const std::optional<double> value = WholeNumber(field);
  if (!value) return 0;
  out = *value;
  return 1;
}

int G2Base::GetFieldChars(const QString& text, int n, char* out, std::size_t size) {
  QString field;
  if (!GetField(text, n, field)) return 0;
  if (static_cast<std::size_t>(field.size()) + 1 > size) return 0;
  for (qsizetype k = 0; k < field.size(); ++k) out[k] = static_cast<char>(field[k].unicode() & 0xFF);
  out[field.size()] = '\0';
  return 1;
}

void G2Base::AppendNmeaChecksum(char* sentence) {
  const std::size_t length = std::strlen(sentence);
  unsigned sum = 0;
  for (std::size_t k = 1; k < length; ++k) sum ^= static_cast<std::uint8_t>(sentence[k]);
  static const char hex[] = "0123456789ABCDEF";
  char* tail = sentence + length;
  tail[0] = '*';
  tail[1] = hex[(sum >> 4) & 0xF];
  tail[2] = hex[sum & 0xF];
  tail[3] = '\r';
  tail[4] = '\n';
  tail[5] = '\0';
}

int G2Base::VerifyChecksum(const char* frame, int length) {
  if (!frame || length <= 0) return 1;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  if (bytes[0] == 0x02 && bytes[length - 1] == 0x03) {
    unsigned sum = 0;
    for (int k = 1; k <= length - 3; ++k) sum += bytes[k];
    if (length < 2 || (sum & 0xFF) != bytes[length - 2]) return 0;
  }
  const int L = static_cast<int>(strnlen(frame, static_cast<std::size_t>(length)));
  if (L > 9 && frame[0] == '$' && frame[L - 3] == '*') {
    const auto expected = ReadHex(frame + L - 2, 2);
    if (!expected) return 0;
    unsigned sum = 0;
    for (int k = 1; k <= L - 4; ++k) sum ^= bytes[k];
    return sum == *expected ? 1 : 0;
  }
  if (L > 9 && frame[5] == ',' && frame[L - 3] == '@') {
    const auto expected = ReadHex(frame + L - 2, 2);
    if (!expected) return 0;
    const auto rotate = [](unsigned h) { return ((h << 2) | (h >> 6)) & 0xFF; };
    unsigned h = 0;
    for (int k = 0; k <= L - 3; ++k) h = rotate(h) ^ bytes[k];
    h = rotate(h);
    return h == *expected ? 1 : 0;
  }
  if (L >= 31 && frame[0] == '#' && frame[L - 9] == '*') {
    const auto expected = ReadHex(frame + L - 8, 8);
    if (!expected) return 0;
    const auto& table = CrcTable();
    std::uint32_t crc = 0;
    for (int k = 1; k <= L - 10; ++k) crc = table[(crc ^ bytes[k]) & 0xFF] ^ (crc >> 8);
    return crc == *expected ? 1 : 0;
  }
  return 1;
}

bool G2Base::SentenceChecksumHolds(QStringView line) {
  line = line.trimmed();
  const qsizetype L = line.size();
  if (L < 4 || line.front() != u'$' || line[L - 3] != u'*') return true;
  char digits[2];
  for (int k = 0; k < 2; ++k) {
    const char16_t c = line[L - 2 + k].unicode();
    if (c >= 0x80 || !std::isxdigit(c)) return false;
    digits[k] = char(c);
  }
  const auto expected = ReadHex(digits, 2);
  if (!expected) return false;
  unsigned sum = 0;
  for (qsizetype k = 1; k < L - 3; ++k) sum ^= line[k].unicode() & 0xFF;
  return sum == *expected;
}

std::uint8_t G2Base::ByteSum(const std::uint8_t* bytes, int start, int count) {
  unsigned sum = bytes[start];
  for (int k = 1; k < count; ++k) sum += bytes[start + k];
  return static_cast<std::uint8_t>(sum);
}

std::uint16_t G2Base::GetUInt16(const std::uint8_t* bytes, int offset, int bigEndian) {
  const unsigned b0 = bytes[offset], b1 = bytes[offset + 1];
  return static_cast<std::uint16_t>(bigEndian == 1 ? (b0 << 8) | b1 : (b1 << 8) | b0);
}

void G2Base::PutUInt16(std::uint8_t* bytes, int offset, std::uint16_t value, int bigEndian) {
  const auto high = static_cast<std::uint8_t>(value >> 8), low = static_cast<std::uint8_t>(value);
  bytes[offset] = bigEndian == 1 ? high : low;
  bytes[offset + 1] = bigEndian == 1 ? low : high;
}

std::uint32_t G2Base::GetUInt32(const std::uint8_t* bytes, int offset, int bigEndian) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value = (value << 8) | bytes[offset + (bigEndian == 1 ? k : 3 - k)];
  return value;
}

std::uint64_t G2Base::GetUInt64(const std::uint8_t* bytes, int offset, int bigEndian) {
  std::uint64_t value = 0;
  for (int k = 0; k < 8; ++k) value = (value << 8) | bytes[offset + (bigEndian == 1 ? k : 7 - k)];
  return value;
}

void G2Base::PutUInt64(std::uint8_t* bytes, int offset, std::uint32_t low, std::uint32_t high, int bigEndian) {
  const std::uint64_t value = (std::uint64_t(high) << 32) | low;
  for (int k = 0; k < 8; ++k) {
    const auto byte = static_cast<std::uint8_t>(value >> (8 * k));
    bytes[offset + (bigEndian == 1 ? 7 - k : k)] = byte;
  }
}

double G2Base::GetDouble(const std::uint8_t* bytes, int offset, int reverse) {
  std::uint8_t copy[8];
  for (int k = 0; k < 8; ++k) copy[k] = bytes[offset + (reverse == 1 ? 7 - k : k)];
  double value;
  std::memcpy(&value, copy, sizeof value);
  return value;
}

void G2Base::ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* source, int offset, int reverse,
                       int terminate) {
  for (int i = 0; i < count; ++i) destination[i] = source[offset + (reverse == 1 ? count - 1 - i : i)];
  if (terminate == 1) destination[count > 0 ? count : 0] = 0;
}

void G2Base::WriteBytes(const std::uint8_t* source, int count, std::uint8_t* destination, int offset, int reverse) {
  for (int i = 0; i < count; ++i) destination[offset + (reverse == 1 ? count - 1 - i : i)] = source[i];
}

int G2Base::CopyField(const std::uint8_t* source, std::uint8_t* destination, int destinationSize, int offset,
                      int count) {
  if (count < 0 || count >= destinationSize) return 0;
  std::memset(destination, 0, static_cast<std::size_t>(destinationSize));
  std::memcpy(destination, source + offset, static_cast<std::size_t>(count));
  return 1;
}

void G2Base::ReadString(QString& out, const std::uint8_t* source, int offset, int count) {
  out.clear();
  for (int k = 0; k < count && source[offset + k] != 0; ++k) out.append(QChar(source[offset + k]));
}

bool G2Base::GetUInt16(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint16_t& out) {
  if (!FitsFrame(frameLength, offset, 2)) return false;
  out = GetUInt16(frame, offset, bigEndian);
  return true;
}

bool G2Base::GetUInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint32_t& out) {
  if (!FitsFrame(frameLength, offset, 4)) return false;
  out = GetUInt32(frame, offset, bigEndian);
  return true;
}

bool G2Base::GetInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::int32_t& out) {
  if (!FitsFrame(frameLength, offset, 4)) return false;
  out = GetInt32(frame, offset, bigEndian);
  return true;
}

bool G2Base::GetUInt64(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint64_t& out) {
  if (!FitsFrame(frameLength, offset, 8)) return false;
  out = GetUInt64(frame, offset, bigEndian);
  return true;
}

bool G2Base::GetDouble(const std::uint8_t* frame, int frameLength, int offset, int reverse, double& out) {
  if (!FitsFrame(frameLength, offset, 8)) return false;
  out = GetDouble(frame, offset, reverse);
  return true;
}

bool G2Base::ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* frame, int frameLength, int offset,
                       int reverse, int terminate) {
  if (!FitsFrame(frameLength, offset, count)) return false;
  ReadBytes(destination, count, frame, offset, reverse, terminate);
  return true;
}

bool G2Base::ReadString(QString& out, const std::uint8_t* frame, int frameLength, int offset, int count) {
  if (!FitsFrame(frameLength, offset, count)) return false;
  ReadString(out, frame, offset, count);
  return true;
}
