#include "gnss/sdk/elements.h"

#include "gnss/sdk/element_coding.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

/// The blocks of atoms given back on this thread, ready for the next atoms: a list through the blocks
/// themselves, of at most `kKeptBlocks`. They go back to the heap when the thread ends; an atom given back
/// after that (by a static object's destructor) goes straight to the heap.
struct FreeBlock {
  FreeBlock* next;
};
constexpr std::size_t kKeptBlocks = 4096;
thread_local FreeBlock* t_freeBlocks = nullptr;
thread_local std::size_t t_freeCount = 0;
thread_local bool t_threadEnded = false;

struct FreeBlocksRelease {
  ~FreeBlocksRelease() {
    t_threadEnded = true;
    while (t_freeBlocks) {
      FreeBlock* next = t_freeBlocks->next;
      ::operator delete(t_freeBlocks);
      t_freeBlocks = next;
    }
    t_freeCount = 0;
  }
};

void* TakeAtomBlock() {
  FreeBlock* block = t_freeBlocks;
  if (!block) return ::operator new(sizeof(BAtomC));
  t_freeBlocks = block->next;
  --t_freeCount;
  return block;
}

void GiveAtomBlock(void* block) {
  if (t_threadEnded || t_freeCount >= kKeptBlocks) {
    ::operator delete(block);
    return;
  }
  if (!t_freeBlocks) {
    [[maybe_unused]] thread_local FreeBlocksRelease release;  // the list is emptied at the thread's end
  }
  t_freeBlocks = new (block) FreeBlock{t_freeBlocks};
  ++t_freeCount;
}

void Tabs(int count) {
  for (int k = 0; k < count; ++k) std::fputc('\t', stdout);
}

}  // namespace

void* BAtomC::operator new(std::size_t size) {
  // A class derived from an atom, of another size, takes its block from the heap.
  return size == sizeof(BAtomC) ? TakeAtomBlock() : ::operator new(size);
}

void BAtomC::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == sizeof(BAtomC))
    GiveAtomBlock(block);
  else
    ::operator delete(block);
}

BAtomC* BAtomC::Int(std::int32_t value) {
  auto* atom = new BAtomC;
  atom->intValue = value;
  atom->type = kAtomInt;
  return atom;
}

BAtomC* BAtomC::Double(double value) {
  auto* atom = new BAtomC;
  atom->doubleValue = value;
  atom->type = kAtomDouble;
  return atom;
}

BAtomC* BAtomC::Float(float value) {
  auto* atom = new BAtomC;
  atom->floatValue = value;
  atom->type = kAtomFloat;
  return atom;
}

void BAtomC::Encode(BEncoderC& encoder) const {
  switch (type) {
    case kAtomInt:
      encoder.WriteInt(intValue);
      break;
    case kAtomDouble:
      encoder.WriteDouble(doubleValue);
      break;
    case kAtomString:
      encoder.WriteString(stringValue);
      break;
    case kAtomFloat:
      encoder.WriteFloat(floatValue);
      break;
    default:
      break;
  }
}

BElementC* BAtomC::Clone() const {
  auto* copy = new BAtomC;
  copy->parent = parent;
  copy->intValue = intValue;
  copy->doubleValue = doubleValue;
  copy->floatValue = floatValue;
  copy->stringValue = stringValue;
  copy->type = type;
  return copy;
}

void BAtomC::Dump(int) const {
  switch (type) {
    case kAtomInt:
      std::printf("INT: %d\n", intValue);
      break;
    case kAtomDouble:
      std::printf("DOUBLE: %lf\n", doubleValue);
      break;
    case kAtomString:
      std::printf("STRING: %s\n", stringValue.c_str());
      break;
    case kAtomFloat:
      std::printf("FLOAT: %f\n", double(floatValue));
      break;
    default:
      break;
  }
}

void BListC::Encode(BEncoderC& encoder) const {
  encoder.BeginList();
  for (const auto& element : elements) element->Encode(encoder);
  encoder.EndList();
}

BElementC* BListC::Clone() const {
  auto* copy = new BListC;
  copy->parent = parent;
  copy->elements.reserve(elements.size());
  for (const auto& element : elements) {
    BElementC* child = element->Clone();
    if (!child) continue;
    child->parent = copy;
    copy->elements.emplace_back(child);
  }
  return copy;
}

void BListC::Dump(int indent) const {
  Tabs(indent);
  std::printf("List: \n");
  for (const auto& element : elements) {
    Tabs(indent + 1);
    element->Dump(indent + 1);
  }
}

void BListC::Append(BElementC* element) {
  if (!element) return;
  element->parent = this;
  elements.emplace_back(element);
}

BDictionaryC::~BDictionaryC() {
  for (auto& [key, value] : entries) Release(value);
}

void BDictionaryC::Release(std::unique_ptr<BElementC>& value) {
  if (value && !value->parent) (void)value.release();
}

void BDictionaryC::Encode(BEncoderC& encoder) const {
  encoder.BeginDictionary();
  for (const auto& [key, value] : entries) {
    encoder.WriteString(key);
    encoder.WriteElement(value.get());
  }
  encoder.EndDictionary();
}

BElementC* BDictionaryC::Clone() const {
  auto* copy = new BDictionaryC;
  copy->parent = parent;
  for (const auto& [key, value] : entries) {
    BElementC* child = value ? value->Clone() : nullptr;
    if (!child) continue;
    child->parent = copy;
    copy->entries.emplace_back(key, child);
  }
  return copy;
}

void BDictionaryC::Dump(int indent) const {
  Tabs(indent);
  std::printf("Dictionary:\n");
  for (const auto& [key, value] : entries) {
    Tabs(indent + 1);
    std::printf("'%s':\t", key.c_str());
    if (value) value->Dump(indent + 1);
  }
}

std::vector<BDictionaryC::Entry>::const_iterator BDictionaryC::Find(const std::string& key) const {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const Entry& entry, const std::string& k) { return entry.first < k; });
}

const BElementC* BDictionaryC::Get(const std::string& key) const {
  const auto found = Find(key);
  return found == entries.end() || found->first != key ? nullptr : found->second.get();
}

void BDictionaryC::Set(const std::string& key, BElementC* element) {
  // Keys decoded from the wire come in ascending order: each goes behind the last.
  if (entries.empty() || entries.back().first < key) {
    entries.emplace_back(key, element);
    return;
  }
  const auto at = entries.begin() + (Find(key) - entries.cbegin());
  if (at != entries.end() && at->first == key) {
    Release(at->second);
    at->second.reset(element);
  } else {
    entries.emplace(at, key, element);
  }
}

void BDictionaryC::Erase(const std::string& key) {
  const auto at = entries.begin() + (Find(key) - entries.cbegin());
  if (at == entries.end() || at->first != key) return;
  Release(at->second);
  entries.erase(at);
}

void BDictionaryC::SetString(const std::string& key, const std::string& text) { Set(key, new BAtomC(this, text)); }

std::vector<std::string> BDictionaryC::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& [key, value] : entries) keys.push_back(key);
  return keys;
}
