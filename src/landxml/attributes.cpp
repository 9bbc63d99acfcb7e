#include "landxml/attributes.h"

#include "landxml/fstream.h"
#include "platform/base/numbers.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace lx {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The numbers of an element's text, separated by XML white space; stops at the first word that is not a
/// finite number, and after `limit` numbers.
int ReadNumbers(std::string_view text, double* values, int limit) {
  int count = 0;
  std::size_t at = 0;
  while (count < limit) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const auto value = ReadDouble(text.substr(at, end - at));
    if (!value || !std::isfinite(*value)) break;
    values[count++] = *value;
    at = end;
  }
  return count;
}

const char* Enumeration::String(int value) const {
  if (value < 1 || value > static_cast<int>(values.size())) return "";
  return values[static_cast<std::size_t>(value - 1)];
}

int Enumeration::parseString(std::string_view text) const {
  text = Trimmed(text);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i][0] != '\0' && EqualNoCase(values[i], text)) return static_cast<int>(i) + 1;
  return -1;
}

const AttributeSpec& AttributeTable::at(int index) const {
  const int first = offset();
  if (index < first) return base->at(index);
  return own[static_cast<std::size_t>(index - first)];
}

int AttributeTable::find(std::string_view name) const {
  const int first = offset();
  for (std::size_t i = 0; i < own.size(); ++i)
    if (EqualNoCase(own[i].name, name)) return first + static_cast<int>(i);
  return base ? base->find(name) : -1;
}

const AttributeValues::Entry* AttributeValues::Find(int index) const {
  for (const Entry& entry : entries_)
    if (entry.index() == index) return &entry;
  return nullptr;
}

AttributeValues::Entry& AttributeValues::Slot(int index) {
  for (Entry& entry : entries_)
    if (entry.index() == index) return entry;
  return entries_.emplace_back(static_cast<std::uint16_t>(index));
}

double AttributeValues::Number(int index) const {
  const Entry* entry = Find(index);
  return entry ? entry->number() : 0.0;
}

QString AttributeValues::Text(int index) const {
  const Entry* entry = Find(index);
  return entry ? entry->text() : QString();
}

namespace {
std::uint64_t modelRevision = 0;
}  // namespace

std::uint64_t ModelRevision() { return modelRevision; }

void NoteModelChange() { ++modelRevision; }

void AttributeValues::SetNumber(int index, double value) {
  NoteModelChange();
  Slot(index).setNumber(value);
}

void AttributeValues::SetText(int index, const QString& value) {
  NoteModelChange();
  Slot(index).setText(value);
}

void AttributeValues::Reset(int index) {
  NoteModelChange();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->index() == index) {
      entries_.erase(it);
      return;
    }
}

bool ParseAttribute(const AttributeSpec& spec, std::string_view text, double& number) {
  text = Trimmed(text);
  switch (spec.type) {
    case AttributeType::Text:
      return true;
    case AttributeType::Radius:
      if (EqualNoCase(text, "INF")) {
        number = std::numeric_limits<double>::infinity();
        return true;
      }
      [[fallthrough]];
    case AttributeType::Double: {
      const auto value = ReadDouble(text);
      if (!value || !std::isfinite(*value)) return false;
      number = *value;
      return true;
    }
    case AttributeType::Integer: {
      const auto value = ReadInteger(text);
      if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return false;
      number = static_cast<double>(*value);
      return true;
    }
    case AttributeType::Boolean:
      if (EqualNoCase(text, "true") || text == "1") {
        number = 1;
        return true;
      }
      if (EqualNoCase(text, "false") || text == "0") {
        number = 0;
        return true;
      }
      return false;
    case AttributeType::Enumeration: {
      const int value = spec.enumeration ? spec.enumeration->parseString(text) : -1;
      if (value < 0) return false;
      number = value;
      return true;
    }
  }
  return false;
}

std::string FormatAttribute(const AttributeSpec& spec, double number) {
  switch (spec.type) {
    case AttributeType::Text:
      return {};
    case AttributeType::Radius:
      if (std::isinf(number)) return "INF";
      return WriteDouble(number);
    case AttributeType::Double:
      return WriteDouble(number);
    case AttributeType::Integer:
      return std::to_string(static_cast<long long>(number));
    case AttributeType::Boolean:
      return number != 0 ? "true" : "false";
    case AttributeType::Enumeration:
      return spec.enumeration ? spec.enumeration->String(static_cast<int>(number)) : "";
  }
  return {};
}

void AttributeValues::Read(const AttributeTable& table, Attributes attributes) {
  if (!attributes) return;
  for (Attributes pair = attributes; pair[0]; pair += 2) {
    const int index = table.find(pair[0]);
    if (index < 0 || !pair[1]) continue;
    const AttributeSpec& spec = table.at(index);
    if (spec.type == AttributeType::Text) {
      SetText(index, QString::fromUtf8(pair[1]));
      continue;
    }
    double number = 0;
    if (ParseAttribute(spec, pair[1], number)) SetNumber(index, number);
  }
}

void AttributeValues::Write(const AttributeTable& table, FStream& out) const {
  const int count = table.size();
  for (int index = 0; index < count; ++index) {
    const Entry* entry = Find(index);
    if (!entry) continue;
    const AttributeSpec& spec = table.at(index);
    std::string value;
    if (spec.type == AttributeType::Text) {
      out.write(" ");
      out.write(spec.name);
      out.write("=\"");
      out.writeEscaped(entry->text());
      out.write("\"");
      continue;
    }
    value = FormatAttribute(spec, entry->number());
    if (value.empty()) continue;
    out.write(" ");
    out.write(spec.name);
    out.write("=\"");
    out.writeEscaped(std::string_view(value));
    out.write("\"");
  }
}

}  // namespace lx
