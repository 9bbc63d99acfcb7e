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
#include <list>
#include <memory>
#include <unordered_map>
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
    // One search finds the name or makes its place.
    const auto [found, added] = index_.try_emplace(name, entries_.end());
    if (!added) {
      std::unique_ptr<T> displaced = std::move(found->second->value);
      found->second->value = std::move(element);
      return displaced;
    }
    try {
      entries_.push_back(Entry{name, std::move(element)});
    } catch (...) {
      index_.erase(found);
      throw;
    }
    found->second = std::prev(entries_.end());
    return nullptr;
  }

  /// The element held under the name, or null.
  [[nodiscard]] T* Lookup(const QString& name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : found->second->value.get();
  }
  /// False when the name is not held.
  bool Lookup(const QString& name, T*& element) const {
    const auto found = index_.find(name);
    if (found == index_.end()) return false;
    element = found->second->value.get();
    return true;
  }
  [[nodiscard]] bool Contains(const QString& name) const { return index_.find(name) != index_.end(); }

  /// Takes the name out of the map and hands its element back, not deleted; null when the name is not held.
  std::unique_ptr<T> RemoveKey(const QString& name) {
    const auto found = index_.find(name);
    if (found == index_.end()) return nullptr;
    NoteModelChange();
    std::unique_ptr<T> element = std::move(found->second->value);
    entries_.erase(found->second);
    index_.erase(found);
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
    index_.clear();
    entries_.clear();
  }

  /// Makes room for that many names, so that adding them rehashes nothing.
  void Reserve(int count) { index_.reserve(static_cast<std::size_t>(std::max(count, 0))); }

  [[nodiscard]] int GetCount() const { return static_cast<int>(entries_.size()); }
  [[nodiscard]] bool IsEmpty() const { return entries_.empty(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  /// The names' hash, kept beside each name (the standard map keeps a hash that is not `noexcept`), so that a
  /// search compares hashes before names and growing the index hashes nothing again: a job's points reach
  /// 100,000 and more.
  struct NameHash {
    std::size_t operator()(const QString& name) const { return qHash(name); }
  };

  Entries entries_;
  std::unordered_map<QString, iterator, NameHash> index_;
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
