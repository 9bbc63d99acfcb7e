#pragma once

/// The collections that hold the elements of the document. Four shapes, each a template over the element
/// type: a name map and an ordered list, each either an element of its own (`ElementMap`, `ElementList`:
/// they have a parent, flags and a map segment, and write their elements) or bare (`NameMap`, `OwnedList`).
/// A collection owns its elements and deletes them when it is destroyed.
///
/// A name map is keyed by the element's name at the time it was added; it does not follow a later rename.
/// Look-ups are hashed; iteration follows the order in which the names were first added, so that the
/// writer's output keeps the order of the file that was read.

#include "landxml/element.h"
#include "landxml/fstream.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace lx {

template <typename T>
class NameMap {
 public:
  struct Entry {
    QString key;
    std::unique_ptr<T> value;
  };
  using Entries = std::list<Entry>;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;

  NameMap() = default;
  virtual ~NameMap() = default;
  NameMap(const NameMap&) = delete;
  NameMap& operator=(const NameMap&) = delete;

  /// Adds the element under the name, or puts it in place of the element held under that name. The
  /// displaced element is handed back; dropping it deletes it.
  std::unique_ptr<T> SetAt(const QString& name, std::unique_ptr<T> element) {
    NoteModelChange();
    const std::size_t hash = HashOf(name);
    // Room first, so that a failed allocation leaves the map as it was.
    Grow(entries_.size() + 1);
    Slot& slot = slots_[Probe(name, hash)];
    if (slot.hash != 0) {
      std::unique_ptr<T> displaced = std::move(slot.entry->value);
      slot.entry->value = std::move(element);
      return displaced;
    }
    entries_.push_back(Entry{name, std::move(element)});
    slot = Slot{hash, std::prev(entries_.end())};
    return nullptr;
  }

  /// The element held under the name, or null.
  [[nodiscard]] T* Lookup(const QString& name) const {
    const Slot* slot = Held(name);
    return slot ? slot->entry->value.get() : nullptr;
  }
  /// False when the name is not held.
  bool Lookup(const QString& name, T*& element) const {
    const Slot* slot = Held(name);
    if (!slot) return false;
    element = slot->entry->value.get();
    return true;
  }
  [[nodiscard]] bool Contains(const QString& name) const { return Held(name) != nullptr; }
  /// Starts reading the part of the index where the name is or would go, for a caller that adds many
  /// names and has other work to do before it adds this one: in a large map that read would otherwise
  /// wait on the memory.
  void Prefetch(const QString& name) const {
    if (slots_.empty()) return;
    const Slot* slot = &slots_[Home(HashOf(name))];
    __builtin_prefetch(slot);
    // The compiler drops a hint whose address is all that uses the name's hash; this use keeps it.
    asm volatile("" : : "r"(slot));
  }

  /// Takes the name out of the map and hands its element back, not deleted; null when the name is not held.
  std::unique_ptr<T> RemoveKey(const QString& name) {
    const Slot* slot = Held(name);
    if (!slot) return nullptr;
    NoteModelChange();
    const iterator entry = slot->entry;
    std::unique_ptr<T> element = std::move(entry->value);
    Vacate(static_cast<std::size_t>(slot - slots_.data()));
    entries_.erase(entry);
    return element;
  }
  /// Takes out every name that holds this element, handing it back once.
  std::unique_ptr<T> RemoveElement(const T* element) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->value.get() == element) return RemoveKey(QString(it->key));
    return nullptr;
  }

  /// Deletes every element.
  void RemoveAll() {
    NoteModelChange();
    std::vector<Slot>().swap(slots_);
    bits_ = 0;
    entries_.clear();
  }

  /// Makes room for that many names, so that adding them moves nothing in the index.
  void Reserve(int count) { Grow(static_cast<std::size_t>(std::max(count, 0))); }

  [[nodiscard]] int GetCount() const { return static_cast<int>(entries_.size()); }
  [[nodiscard]] bool IsEmpty() const { return entries_.empty(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  /// The index is one array of slots, each a name's hash beside its entry: open addressing, a name in the
  /// first free slot from the one its hash points to, the array at most half full. A search reads a short
  /// run of neighbouring slots and compares a name only where the hash agrees, and emptying or dropping the
  /// map frees one array: a job's points reach 100,000 and more, and a hash table of a node per name cost a
  /// far read for every node it passed.
  struct Slot {
    std::size_t hash = 0;  ///< 0 marks a free slot; no name hashes to 0 here
    iterator entry{};
  };

  static std::size_t HashOf(const QString& name) {
    const std::size_t hash = qHash(name);
    return hash != 0 ? hash : 1;
  }
  /// The slot a hash points to: its high bits after a multiplication, which spreads hashes that differ
  /// only in a few bits.
  [[nodiscard]] std::size_t Home(std::size_t hash) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
  }
  [[nodiscard]] std::size_t Mask() const { return slots_.size() - 1; }
  /// The slot that holds the name, or the free slot where it would go; the array must not be empty.
  [[nodiscard]] std::size_t Probe(const QString& name, std::size_t hash) const {
    for (std::size_t at = Home(hash);; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (slot.hash == 0 || (slot.hash == hash && slot.entry->key == name)) return at;
    }
  }
  [[nodiscard]] const Slot* Held(const QString& name) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(name, HashOf(name))];
    return slot.hash != 0 ? &slot : nullptr;
  }
  /// Frees a slot; the names after it in its run move back into the gap where their probe passes it, so
  /// that every name stays reachable from its home slot without a mark of what was there.
  void Vacate(std::size_t gap) {
    slots_[gap] = Slot{};
    for (std::size_t at = (gap + 1) & Mask(); slots_[at].hash != 0; at = (at + 1) & Mask()) {
      const std::size_t home = Home(slots_[at].hash);
      if (((at - home) & Mask()) >= ((at - gap) & Mask())) {
        slots_[gap] = slots_[at];
        slots_[at] = Slot{};
        gap = at;
      }
    }
  }
  /// Makes the array at least twice as large as `count` names.
  void Grow(std::size_t count) {
    if (2 * count <= slots_.size()) return;
    int bits = std::max(bits_, 4);
    while ((std::size_t{1} << bits) < 2 * count) ++bits;
    std::vector<Slot> held(std::size_t{1} << bits);
    slots_.swap(held);
    bits_ = bits;
    for (const Slot& slot : held) {
      if (slot.hash == 0) continue;
      std::size_t at = Home(slot.hash);
      while (slots_[at].hash != 0) at = (at + 1) & Mask();
      slots_[at] = slot;
    }
  }

  Entries entries_;
  std::vector<Slot> slots_;
  int bits_ = 0;  ///< the array holds 2 to the power of this many slots
};

template <typename T>
class OwnedList {
 public:
  using Items = std::vector<std::unique_ptr<T>>;

  OwnedList() = default;
  virtual ~OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;

  T* AddTail(std::unique_ptr<T> element) {
    NoteModelChange();
    return items_.emplace_back(std::move(element)).get();
  }
  T* AddHead(std::unique_ptr<T> element) {
    NoteModelChange();
    return items_.insert(items_.begin(), std::move(element))->get();
  }
  /// Inserts before the element at `index` (at the end for an index at or beyond the count).
  T* InsertAt(int index, std::unique_ptr<T> element) {
    if (index < 0) index = 0;
    if (index >= GetCount()) return AddTail(std::move(element));
    NoteModelChange();
    return items_.insert(items_.begin() + index, std::move(element))->get();
  }
  /// Takes the element at `index` out of the list and hands it back.
  std::unique_ptr<T> RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    NoteModelChange();
    std::unique_ptr<T> element = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return element;
  }
  void RemoveAll() {
    NoteModelChange();
    items_.clear();
  }

  [[nodiscard]] int GetCount() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] bool IsEmpty() const { return items_.empty(); }
  [[nodiscard]] T* GetHead() const { return items_.empty() ? nullptr : items_.front().get(); }
  [[nodiscard]] T* GetTail() const { return items_.empty() ? nullptr : items_.back().get(); }
  [[nodiscard]] T* GetAt(int index) const {
    return index < 0 || index >= GetCount() ? nullptr : items_[static_cast<std::size_t>(index)].get();
  }
  /// The position of an element, or -1.
  [[nodiscard]] int IndexOf(const T* element) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == element) return static_cast<int>(i);
    return -1;
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  Items items_;
};

/// A name map that is an element: it writes each of its elements in map order.
template <typename T>
class ElementMap : public Object, public NameMap<T> {
 public:
  explicit ElementMap(Object* parent = nullptr, ElementKind kind = ElementKind::Unknown) : Object(parent, kind) {}
  void toXml(FStream& out) const override {
    for (const auto& entry : *this)
      if (entry.value) entry.value->toXml(out);
  }
};

/// An ordered list that is an element: it writes each of its elements in list order.
template <typename T>
class ElementList : public Object, public OwnedList<T> {
 public:
  explicit ElementList(Object* parent = nullptr, ElementKind kind = ElementKind::Unknown) : Object(parent, kind) {}
  void toXml(FStream& out) const override {
    for (const auto& element : *this)
      if (element) element->toXml(out);
  }
};

}  // namespace lx
