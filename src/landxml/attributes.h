#pragma once

/// The attributes of LandXML elements. Each element class describes its attributes once, in a table of names
/// and types; the same table reads them from a start tag, writes them back and copies them. Values are kept
/// sparsely, so an element pays only for the attributes it has.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace lx {

class FStream;

/// A count that moves whenever a value or a list of the document model changes. What is derived from the
/// model and kept for speed, such as an alignment's element index, remembers the count it was built at and
/// is built again once the count has moved. The model lives on the program's main thread.
[[nodiscard]] std::uint64_t ModelRevision();
/// Moves the count; every setter of the model calls it.
void NoteModelChange();

/// The attribute list of a start tag: name and value pairs, ended by a null name.
using Attributes = const char* const*;

/// A LandXML enumeration: its values are counted from 1 in the order of `values`; 0 is no value.
struct Enumeration {
  const char* typeName;
  std::span<const char* const> values;

  /// The text of a value, empty when it names none.
  [[nodiscard]] const char* String(int value) const;
  /// The value of a text, compared without regard to case; negative for a text that names no value.
  [[nodiscard]] int parseString(std::string_view text) const;
};

enum class AttributeType : std::uint8_t {
  Text,
  Double,
  Integer,
  Boolean,
  Enumeration,
  Radius,  ///< A double that may be "INF", kept as positive infinity.
};

struct AttributeSpec {
  const char* name;
  AttributeType type;
  const Enumeration* enumeration = nullptr;
};

/// The attributes of one class: those of its base class first, then its own. An attribute's index is its
/// position counting the base's attributes.
struct AttributeTable {
  const AttributeTable* base;
  std::span<const AttributeSpec> own;

  [[nodiscard]] int offset() const { return base ? base->size() : 0; }
  [[nodiscard]] int size() const { return offset() + static_cast<int>(own.size()); }
  [[nodiscard]] const AttributeSpec& at(int index) const;
  /// The index of a name, compared without regard to case; -1 when the table has none.
  [[nodiscard]] int find(std::string_view name) const;
};

class AttributeValues {
 public:
  AttributeValues() = default;
  AttributeValues(const AttributeValues&) = default;
  AttributeValues& operator=(const AttributeValues& source) {
    NoteModelChange();
    entries_ = source.entries_;
    return *this;
  }

  [[nodiscard]] bool Has(int index) const { return Find(index) != nullptr; }
  /// The number of a numeric, boolean or enumeration attribute; 0 when unset.
  [[nodiscard]] double Number(int index) const;
  [[nodiscard]] int Integer(int index) const { return static_cast<int>(Number(index)); }
  /// The text of a text attribute; empty when unset.
  [[nodiscard]] QString Text(int index) const;
  void SetNumber(int index, double value);
  void SetText(int index, const QString& value);
  /// Clears the has-value flag only.
  void Reset(int index);
  void Clear() {
    NoteModelChange();
    entries_.clear();
  }
  /// Makes room for that many attributes at once, for an element that is about to get them.
  void Reserve(int count) { entries_.reserve(static_cast<std::size_t>(std::max(count, 0))); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }

  /// Reads every attribute of the list that the table names; values that don't parse are left unset.
  void Read(const AttributeTable& table, Attributes attributes);
  /// Writes every attribute that has a value, in table order, as ` name="value"`.
  void Write(const AttributeTable& table, FStream& out) const;

 private:
  /// One attribute: its index and its value, a number or a text as its type is, in 32 bytes (a job's
  /// points carry a dozen attributes each, and 100,000 points and more).
  class Entry {
   public:
    explicit Entry(std::uint16_t index) : index_(index) {}
    Entry(const Entry& source) : index_(source.index_) { Assign(source); }
    Entry(Entry&& source) noexcept : index_(source.index_) { Assign(std::move(source)); }
    Entry& operator=(const Entry& source) {
      if (this != &source) {
        index_ = source.index_;
        Assign(source);
      }
      return *this;
    }
    Entry& operator=(Entry&& source) noexcept {
      if (this != &source) {
        index_ = source.index_;
        Assign(std::move(source));
      }
      return *this;
    }
    ~Entry() { Hold(false); }

    [[nodiscard]] int index() const { return index_; }
    /// 0 for a text.
    [[nodiscard]] double number() const { return isText_ ? 0.0 : value_.number; }
    /// Empty for a number.
    [[nodiscard]] QString text() const { return isText_ ? value_.text : QString(); }
    void setNumber(double number) {
      Hold(false);
      value_.number = number;
    }
    void setText(const QString& text) {
      Hold(true);
      value_.text = text;
    }

   private:
    /// Makes the value a text (an empty one when it was a number) or a number (0 when it was a text).
    void Hold(bool text) {
      if (text == isText_) return;
      if (isText_) {
        value_.text.~QString();
        value_.number = 0.0;
      } else {
        new (&value_.text) QString();
      }
      isText_ = text;
    }
    template <typename Source>
    void Assign(Source&& source) {
      if (source.isText_) {
        Hold(true);
        value_.text = std::forward<Source>(source).value_.text;
      } else {
        Hold(false);
        value_.number = source.value_.number;
      }
    }

    union Value {
      Value() : number(0.0) {}
      ~Value() {}
      double number;
      QString text;
    };
    std::uint16_t index_;
    bool isText_ = false;
    Value value_;
  };
  [[nodiscard]] const Entry* Find(int index) const;
  Entry& Slot(int index);

  std::vector<Entry> entries_;
};

/// The numbers of an element's text, separated by XML white space: at most `limit`, stopping at the first
/// word that is not a finite number. Gives how many were read.
int ReadNumbers(std::string_view text, double* values, int limit);

/// Parses one attribute text by its type; false when it doesn't parse.
bool ParseAttribute(const AttributeSpec& spec, std::string_view text, double& number);
/// The text of a numeric attribute as the files write it.
[[nodiscard]] std::string FormatAttribute(const AttributeSpec& spec, double number);

}  // namespace lx

/// Accessors of one attribute of an element class: get, set, hasValue_ and resetValue_. `index` is the
/// attribute's index in the class's table.
#define LX_TEXT_ATTRIBUTE(Name, index)                                          \
  [[nodiscard]] QString get##Name() const { return attributes_.Text(index); }   \
  void set##Name(const QString& value) { attributes_.SetText(index, value); }   \
  [[nodiscard]] bool hasValue_##Name() const { return attributes_.Has(index); } \
  void resetValue_##Name() { attributes_.Reset(index); }

#define LX_NUMBER_ATTRIBUTE(Type, Name, index)                                                  \
  [[nodiscard]] Type get##Name() const { return static_cast<Type>(attributes_.Number(index)); } \
  void set##Name(Type value) { attributes_.SetNumber(index, static_cast<double>(value)); }      \
  [[nodiscard]] bool hasValue_##Name() const { return attributes_.Has(index); }                 \
  void resetValue_##Name() { attributes_.Reset(index); }

#define LX_DOUBLE_ATTRIBUTE(Name, index) LX_NUMBER_ATTRIBUTE(double, Name, index)
#define LX_INTEGER_ATTRIBUTE(Name, index) LX_NUMBER_ATTRIBUTE(int, Name, index)
#define LX_BOOLEAN_ATTRIBUTE(Name, index) LX_NUMBER_ATTRIBUTE(bool, Name, index)
