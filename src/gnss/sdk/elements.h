#pragma once
/// The element tree that every message of the receiver's remote procedure protocol carries: scalar atoms
/// (int, double, float, byte string), ordered lists and string-keyed dictionaries. A message's root is a
/// dictionary; the argument and result lists hang below it. Texts are byte strings throughout.
///
/// Ownership: a list owns all its elements; a dictionary owns each value whose `parent` is set (every value
/// that this client places in one gets it). `Clone` copies a whole tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BEncoderC;

/// What an element is, for the readers that take it apart.
enum class ElementKind { Base, Atom, List, Dictionary };

class BElementC {
 public:
  virtual ~BElementC() = default;
  [[nodiscard]] virtual ElementKind Kind() const { return ElementKind::Base; }
  [[nodiscard]] virtual int IsDictionary() const { return 0; }
  virtual void Encode(BEncoderC& /*encoder*/) const {}
  /// A deep copy that keeps this element's `parent` link; null in the base.
  [[nodiscard]] virtual BElementC* Clone() const { return nullptr; }
  /// Diagnostic lines on the standard output stream.
  virtual void Dump(int /*indent*/) const {}

  BElementC* parent = nullptr;  ///< the container that holds this element; not owning
};

/// Atom types.
enum AtomType : std::int32_t { kAtomInt = 0, kAtomDouble = 1, kAtomString = 2, kAtomFloat = 3 };

/// One scalar value. Only the field of the atom's type carries a value; the others stay 0 or empty.
class BAtomC : public BElementC {
 public:
  BAtomC() = default;
  /// A string atom.
  BAtomC(BElementC* parentLink, std::string text) : stringValue(std::move(text)), type(kAtomString) {
    parent = parentLink;
  }
  [[nodiscard]] static BAtomC* Int(std::int32_t value);
  [[nodiscard]] static BAtomC* Double(double value);
  [[nodiscard]] static BAtomC* Float(float value);
  [[nodiscard]] ElementKind Kind() const override { return ElementKind::Atom; }
  /// Atoms come and go by the dozen with every message: their blocks are kept for the next ones.
  [[nodiscard]] static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  void Encode(BEncoderC& encoder) const override;
  [[nodiscard]] BElementC* Clone() const override;
  void Dump(int indent) const override;
  /// `doubleValue`, or the converted `intValue` of an int atom.
  [[nodiscard]] double GetDouble() const { return type == kAtomInt ? double(intValue) : doubleValue; }

  std::int32_t intValue = 0;
  double doubleValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::int32_t type = kAtomInt;
};

class BListC : public BElementC {
 public:
  BListC() = default;
  BListC(const BListC&) = delete;
  BListC& operator=(const BListC&) = delete;
  [[nodiscard]] ElementKind Kind() const override { return ElementKind::List; }

  void Encode(BEncoderC& encoder) const override;
  [[nodiscard]] BElementC* Clone() const override;
  void Dump(int indent) const override;

  /// Takes `element` over and makes this list its parent.
  void Append(BElementC* element);
  void AddInt(std::int32_t value) { Append(BAtomC::Int(value)); }
  void AddDouble(double value) { Append(BAtomC::Double(value)); }
  void AddString(const std::string& text) { Append(new BAtomC(nullptr, text)); }
  void Reserve(std::size_t count) { elements.reserve(count); }
  [[nodiscard]] int Count() const { return int(elements.size()); }
  /// Null for an index outside the list.
  [[nodiscard]] const BElementC* At(int index) const {
    return index >= 0 && index < Count() ? elements[std::size_t(index)].get() : nullptr;
  }

  std::vector<std::unique_ptr<BElementC>> elements;
};

class BDictionaryC : public BElementC {
 public:
  BDictionaryC() = default;
  BDictionaryC(const BDictionaryC&) = delete;
  BDictionaryC& operator=(const BDictionaryC&) = delete;
  /// Releases the values that have no parent link: they are not the dictionary's.
  ~BDictionaryC() override;
  [[nodiscard]] ElementKind Kind() const override { return ElementKind::Dictionary; }

  [[nodiscard]] int IsDictionary() const override { return 1; }
  void Encode(BEncoderC& encoder) const override;
  [[nodiscard]] BElementC* Clone() const override;
  void Dump(int indent) const override;
  [[nodiscard]] virtual int Size() const { return int(entries.size()); }

  /// The value under `key`, or null; creates no entry.
  [[nodiscard]] const BElementC* Get(const std::string& key) const;
  /// Stores `element` under `key`, replacing (and, when owned, destroying) an earlier value.
  void Set(const std::string& key, BElementC* element);
  void SetString(const std::string& key, const std::string& text);
  /// Removes the entry under `key`, destroying its value when owned.
  void Erase(const std::string& key);
  [[nodiscard]] std::vector<std::string> Keys() const;

  using Entry = std::pair<std::string, std::unique_ptr<BElementC>>;
  /// In ascending bytewise key order, one entry to a key. A message's dictionaries hold a handful of
  /// entries: a sorted vector finds them sooner than a tree and takes no allocation for each.
  std::vector<Entry> entries;

 private:
  void Release(std::unique_ptr<BElementC>& value);
  [[nodiscard]] std::vector<Entry>::const_iterator Find(const std::string& key) const;
};

/// The atom `element` is, or null.
[[nodiscard]] inline const BAtomC* AsAtom(const BElementC* element) {
  return element && element->Kind() == ElementKind::Atom ? static_cast<const BAtomC*>(element) : nullptr;
}
[[nodiscard]] inline const BListC* AsList(const BElementC* element) {
  return element && element->Kind() == ElementKind::List ? static_cast<const BListC*>(element) : nullptr;
}
[[nodiscard]] inline const BDictionaryC* AsDictionary(const BElementC* element) {
  return element && element->Kind() == ElementKind::Dictionary ? static_cast<const BDictionaryC*>(element) : nullptr;
}
