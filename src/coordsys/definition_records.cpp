#include "coordsys/definition_records.h"

#include <algorithm>
#include <cstring>

namespace coordsys {

template <std::size_t N>
std::string DefinitionRecord<N>::Text(std::size_t offset, std::size_t size) const {
  const auto* begin = reinterpret_cast<const char*>(bytes.data() + offset);
  const auto* end = static_cast<const char*>(std::memchr(begin, 0, size));
  return std::string(begin, end ? end : begin + size);
}

template <std::size_t N>
void DefinitionRecord<N>::SetText(std::size_t offset, std::size_t size, const std::string& text) {
  std::fill_n(bytes.data() + offset, size, 0);
  std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), size - 1));
}

template <std::size_t N>
double DefinitionRecord<N>::Double(std::size_t offset) const {
  std::uint64_t raw = 0;
  for (int i = 7; i >= 0; --i) raw = raw << 8 | bytes[offset + i];
  double value;
  std::memcpy(&value, &raw, 8);
  return value;
}

template <std::size_t N>
void DefinitionRecord<N>::SetDouble(std::size_t offset, double value) {
  std::uint64_t raw;
  std::memcpy(&raw, &value, 8);
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

template <std::size_t N>
std::int16_t DefinitionRecord<N>::Int16(std::size_t offset) const {
  return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

template <std::size_t N>
void DefinitionRecord<N>::SetInt16(std::size_t offset, std::int16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

template class DefinitionRecord<728>;
template class DefinitionRecord<364>;
template class DefinitionRecord<208>;

namespace {

bool Put(QIODevice& file, const std::uint8_t* data, std::size_t size) {
  return file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

bool Take(QIODevice& file, std::uint8_t* data, std::size_t size) {
  return file.read(reinterpret_cast<char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

}  // namespace

bool WriteDefinitionSet(QIODevice& file, const DefinitionSet& set) {
  return Put(file, set.cs.bytes.data(), CsDef::kSize) && Put(file, set.dt.bytes.data(), DtDef::kSize) &&
         Put(file, set.el.bytes.data(), ElDef::kSize);
}

bool ReadDefinitionSet(QIODevice& file, RecordLayout layout, DefinitionSet& set) {
  set = {};
  if (!Take(file, set.cs.bytes.data(), CsDef::kSize)) return false;
  if (layout == RecordLayout::Current) {
    if (!Take(file, set.dt.bytes.data(), DtDef::kSize)) return false;
  } else {
    std::uint8_t dropped[12];
    if (!Take(file, set.dt.bytes.data(), DtDef::kOldLayoutPart) || !Take(file, dropped, sizeof dropped)) return false;
  }
  return Take(file, set.el.bytes.data(), ElDef::kSize);
}

}  // namespace coordsys
