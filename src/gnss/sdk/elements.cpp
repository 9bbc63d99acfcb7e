#include "gnss/sdk/elements.h"

#include "gnss/sdk/element_coding.h"

#include <cstdio>

namespace {

void Tabs(int count) {
  for (int k = 0; k < count; ++k) std::fputc('\t', stdout);
}

}  // namespace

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
    copy->entries[key].reset(child);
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

const BElementC* BDictionaryC::Get(const std::string& key) const {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : found->second.get();
}

void BDictionaryC::Set(const std::string& key, BElementC* element) {
  std::unique_ptr<BElementC>& slot = entries[key];
  Release(slot);
  slot.reset(element);
}

void BDictionaryC::SetString(const std::string& key, const std::string& text) { Set(key, new BAtomC(this, text)); }

std::vector<std::string> BDictionaryC::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& [key, value] : entries) keys.push_back(key);
  return keys;
}
