#include "gnss/sdk/element_coding.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

enum Identifier : std::uint8_t {
  kIdInt = 'i',
  kIdDouble = 'f',
  kIdFloat = 't',
  kIdString = 's',
  kIdList = 'l',
  kIdDictionary = 'd',
};
constexpr std::uint8_t kHighBit = 0x80;

}  // namespace

void CEBMLEncoder::Put32(std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) m_bytes += char((value >> shift) & 0xFF);
}

void CEBMLEncoder::WriteInt(std::int32_t value) {
  m_bytes += char(kIdInt | kHighBit);
  Put32(std::uint32_t(value));
}

void CEBMLEncoder::WriteDouble(double value) {
  m_bytes += char(kIdDouble | kHighBit);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  Put32(std::uint32_t(bits >> 32));
  Put32(std::uint32_t(bits));
}

void CEBMLEncoder::WriteFloat(float value) {
  m_bytes += char(kIdFloat | kHighBit);
  Put32(std::bit_cast<std::uint32_t>(value));
}

void CEBMLEncoder::WriteString(const std::string& text) {
  m_bytes += char(kIdString | kHighBit);
  Put32(std::uint32_t(text.size()));
  m_bytes += text;
}

void CEBMLEncoder::WriteElement(const BElementC* element) {
  if (const BListC* list = AsList(element)) {
    WriteList(*list);
  } else if (const BDictionaryC* dictionary = AsDictionary(element)) {
    WriteDictionary(*dictionary);
  } else if (const BAtomC* atom = AsAtom(element)) {
    switch (atom->type) {
      case kAtomInt:
        WriteInt(atom->intValue);
        break;
      case kAtomDouble:
        WriteDouble(atom->GetDouble());
        break;
      case kAtomString:
        WriteString(atom->stringValue);
        break;
      case kAtomFloat:
        WriteFloat(atom->floatValue);
        break;
      default:
        break;
    }
  }
}

void CEBMLEncoder::WriteDictionary(const BDictionaryC& dictionary) {
  m_bytes += char(kIdDictionary | kHighBit);
  Put32(std::uint32_t(dictionary.Size()));
  for (const std::string& key : dictionary.Keys()) {
    WriteString(key);
    WriteElement(dictionary.Get(key));
  }
}

void CEBMLEncoder::WriteList(const BListC& list) {
  m_bytes += char(kIdList | kHighBit);
  Put32(std::uint32_t(list.Count()));
  for (const auto& element : list.elements) WriteElement(element.get());
}

BElementC* CEBMLDecoder::Decode(const std::string& bytes, std::size_t start) {
  m_bytes = reinterpret_cast<const std::uint8_t*>(bytes.data());
  m_end = bytes.size();
  m_position = std::min(start, m_end);
  m_container = nullptr;
  BElementC* element = DecodeNextElement();
  if (!element) m_position = start;
  return element;
}

BElementC* CEBMLDecoder::Decode(const std::uint8_t* bytes, std::size_t count) {
  m_bytes = bytes;
  m_end = bytes ? count : 0;
  m_position = 0;
  m_container = nullptr;
  BElementC* element = DecodeNextElement();
  if (!element) m_position = 0;
  return element;
}

std::string CEBMLDecoder::Remaining() const {
  if (!m_bytes || m_position >= m_end) return {};
  return {reinterpret_cast<const char*>(m_bytes) + m_position, m_end - m_position};
}

bool CEBMLDecoder::ReadKey(std::string& key) {
  // A string key, the usual one, is read in place; any other atom is a key by its (empty) text.
  if (m_position < m_end && (m_bytes[m_position] & ~kHighBit) == kIdString) {
    if (!Has(5)) return false;
    ++m_position;
    const std::uint32_t length = Read32();
    if (!Has(length)) return false;
    key.assign(reinterpret_cast<const char*>(m_bytes) + m_position, length);
    m_position += length;
    return true;
  }
  const std::unique_ptr<BElementC> element(DecodeNextElement());
  const BAtomC* atom = AsAtom(element.get());
  if (!atom) return false;
  key = atom->stringValue;
  return true;
}

BElementC* CEBMLDecoder::DecodeNextElement() {
  if (m_position >= m_end) return nullptr;
  const auto letter = std::uint8_t(m_bytes[m_position++] & ~kHighBit);
  switch (letter) {
    case kIdInt:
    case kIdFloat: {
      if (!Has(4)) return nullptr;
      const std::uint32_t value = Read32();
      return letter == kIdInt ? BAtomC::Int(std::int32_t(value)) : BAtomC::Float(std::bit_cast<float>(value));
    }
    case kIdDouble: {
      if (!Has(8)) return nullptr;
      const std::uint64_t high = Read32();
      return BAtomC::Double(std::bit_cast<double>((high << 32) | Read32()));
    }
    case kIdString: {
      if (!Has(4)) return nullptr;
      const std::uint32_t length = Read32();
      if (!Has(length)) return nullptr;
      auto* atom = new BAtomC(nullptr, std::string(reinterpret_cast<const char*>(m_bytes) + m_position, length));
      m_position += length;
      return atom;
    }
    case kIdList: {
      if (!Has(4)) return nullptr;
      const std::uint32_t count = Read32();
      // Each element takes at least five bytes: a count beyond that is not in the input.
      if (count > (m_end - m_position) / kSmallestElement) return nullptr;
      auto list = std::make_unique<BListC>();
      list->parent = m_container;
      list->Reserve(count);
      BElementC* const outer = m_container;
      m_container = list.get();
      for (std::uint32_t k = 0; k < count; ++k) {
        BElementC* element = DecodeNextElement();
        if (!element) {
          m_container = outer;
          return nullptr;
        }
        list->Append(element);
      }
      m_container = outer;
      return list.release();
    }
    case kIdDictionary: {
      if (!Has(4)) return nullptr;
      const std::uint32_t count = Read32();
      // Each entry is a key and a value of at least five bytes each.
      if (count > (m_end - m_position) / (2 * kSmallestElement)) return nullptr;
      auto dictionary = std::make_unique<BDictionaryC>();
      dictionary->parent = m_container;
      dictionary->entries.reserve(count);
      BElementC* const outer = m_container;
      m_container = dictionary.get();
      std::string key;
      for (std::uint32_t k = 0; k < count; ++k) {
        std::unique_ptr<BElementC> value(ReadKey(key) ? DecodeNextElement() : nullptr);
        if (!value) {
          m_container = outer;
          return nullptr;
        }
        value->parent = dictionary.get();
        dictionary->Set(key, value.release());
      }
      m_container = outer;
      return dictionary.release();
    }
    default: {
      const auto* chars = reinterpret_cast<const char*>(m_bytes);
      const void* zero = std::memchr(chars, 0, m_end);
      const std::size_t text = zero ? std::size_t(static_cast<const char*>(zero) - chars) : m_end;
      std::fprintf(stderr, "%.*s", int(text), chars);
      std::fprintf(stderr, "CEBMLDecoder::DecodeNextElement: unknown identifier: %c at %d\n", letter, int(m_position));
      return nullptr;
    }
  }
}
