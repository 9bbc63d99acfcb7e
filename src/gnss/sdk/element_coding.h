#pragma once
/// The byte coding of an element tree on the wire: each element is a one-byte identifier (an ASCII letter
/// with its high bit set: "i" int, "f" double, "t" float, "s" string, "l" list, "d" dictionary) followed by
/// fixed-width big-endian values, lengths and counts. A dictionary's entries go out in ascending key order.
///
/// | element    | identifier | then                                                    |
/// |------------|------------|---------------------------------------------------------|
/// | int        | E9         | int32                                                   |
/// | double     | E6         | the IEEE 64-bit pattern                                 |
/// | float      | F4         | the IEEE 32-bit pattern                                 |
/// | string     | F3         | byte count L, then L bytes, no terminator               |
/// | list       | EC         | element count, then the elements                        |
/// | dictionary | E4         | entry count, then per entry a string key and its value  |
#include "gnss/sdk/elements.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// Writes elements into an in-memory byte stream. A keyed form writes the key as a string element, then
/// the value.
class BEncoderC {
 public:
  virtual ~BEncoderC() = default;
  virtual void BeginList(const std::string& key) {
    WriteString(key);
    BeginList();
  }
  virtual void BeginList() {}
  virtual void EndList() {}
  virtual void BeginDictionary(const std::string& key) {
    WriteString(key);
    BeginDictionary();
  }
  virtual void BeginDictionary() {}
  virtual void EndDictionary() {}
  virtual void WriteInt(const std::string& key, std::int32_t value) {
    WriteString(key);
    WriteInt(value);
  }
  virtual void WriteInt(std::int32_t) {}
  virtual void WriteDouble(const std::string& key, double value) {
    WriteString(key);
    WriteDouble(value);
  }
  virtual void WriteDouble(double) {}
  virtual void WriteFloat(const std::string& key, float value) {
    WriteString(key);
    WriteFloat(value);
  }
  virtual void WriteFloat(float) {}
  virtual void WriteString(const std::string& key, const std::string& text) {
    WriteString(key);
    WriteString(text);
  }
  virtual void WriteString(const std::string&) {}
  virtual void WriteString(const std::string& key, const char* chars, std::size_t count) {
    WriteString(key);
    WriteString(chars, count);
  }
  virtual void WriteString(const char* chars, std::size_t count) { WriteString(std::string(chars, count)); }
  virtual void WriteElement(const std::string& key, const BElementC* element) {
    WriteString(key);
    WriteElement(element);
  }
  virtual void WriteElement(const BElementC*) {}

  /// Everything written so far.
  [[nodiscard]] const std::string& GetBytes() const { return m_bytes; }

 protected:
  std::string m_bytes;
};

class CEBMLEncoder : public BEncoderC {
 public:
  using BEncoderC::WriteDouble;
  using BEncoderC::WriteElement;
  using BEncoderC::WriteFloat;
  using BEncoderC::WriteInt;
  using BEncoderC::WriteString;

  void WriteInt(std::int32_t value) override;
  void WriteDouble(double value) override;
  void WriteFloat(float value) override;
  void WriteString(const std::string& text) override;
  /// A list, a dictionary or an atom by its type; anything else writes nothing.
  void WriteElement(const BElementC* element) override;
  virtual void WriteDictionary(const BDictionaryC& dictionary);
  virtual void WriteList(const BListC& list);

 private:
  void Put32(std::uint32_t value);
};

/// Reads one element from a byte string.
class BDecoderC {
 public:
  virtual ~BDecoderC() = default;
  /// The element that starts at `start`, which the caller owns; null on failure, with the position back at
  /// `start`. On success the position stands behind the element.
  [[nodiscard]] virtual BElementC* Decode(const std::string& bytes, std::size_t start) = 0;
  [[nodiscard]] virtual std::string Remaining() const = 0;
  [[nodiscard]] virtual std::size_t Position() const = 0;
};

/// Refers to the caller's bytes without copying them. Every count and length is checked against what the
/// remaining bytes can hold before anything is reserved or read, so that no input makes the decoder take
/// more memory than the input is long.
class CEBMLDecoder : public BDecoderC {
 public:
  [[nodiscard]] BElementC* Decode(const std::string& bytes, std::size_t start) override;
  /// The same over `count` bytes that stay where they are while the element is decoded.
  [[nodiscard]] BElementC* Decode(const std::uint8_t* bytes, std::size_t count);
  [[nodiscard]] std::string Remaining() const override;
  [[nodiscard]] std::size_t Position() const override { return m_position; }

  /// Bytes of the smallest element: an identifier and one 32-bit value.
  static constexpr std::size_t kSmallestElement = 5;

 private:
  [[nodiscard]] BElementC* DecodeNextElement();
  /// The key of a dictionary entry, which must be an atom.
  bool ReadKey(std::string& key);
  [[nodiscard]] bool Has(std::size_t count) const { return m_end - m_position >= count; }
  /// The big-endian 32-bit value at the position, which moves past it.
  std::uint32_t Read32() {
    const auto* at = m_bytes + m_position;
    m_position += 4;
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
  }

  const std::uint8_t* m_bytes = nullptr;
  std::size_t m_position = 0;
  std::size_t m_end = 0;
  BElementC* m_container = nullptr;
};
