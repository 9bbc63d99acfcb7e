#include "platform/survey/name_list.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace {

struct NumberedName {
  QString prefix;
  std::int64_t number = 0;
};

/// Splits a name into what comes before the number at its end and that number.
std::optional<NumberedName> SplitNumber(const QString& name) {
  qsizetype start = name.size();
  while (start > 0 && name[start - 1].isDigit() && name[start - 1].unicode() < 128) --start;
  const qsizetype digits = name.size() - start;
  if (digits == 0 || digits > 18) return std::nullopt;
  return NumberedName{name.left(start), name.mid(start).toLongLong()};
}

}  // namespace

int NameList::Parse(const QString& text) {
  Clear();
  int entries = 0;
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
    ++entries;
    const qsizetype dash = word.indexOf(u'-', 1);
    if (dash > 0 && dash < word.size() - 1 && word.indexOf(u'-', dash + 1) < 0) {
      const auto low = SplitNumber(word.left(dash));
      const auto high = SplitNumber(word.mid(dash + 1));
      if (low && high && low->prefix == high->prefix) {
        m_ranges.push_back({low->prefix, std::min(low->number, high->number), std::max(low->number, high->number)});
        continue;
      }
    }
    m_names.insert(word);
  }
  return entries;
}

bool NameList::Contains(const QString& name) const {
  if (m_names.contains(name)) return true;
  const auto numbered = SplitNumber(name);
  if (!numbered) return false;
  for (const Range& range : m_ranges)
    if (range.prefix == numbered->prefix && numbered->number >= range.low && numbered->number <= range.high)
      return true;
  return false;
}

bool NameList::ContainsId(std::int64_t id) const { return Contains(QString::number(id)); }

void NameList::Clear() {
  m_names.clear();
  m_ranges.clear();
}

int parse_listStr(NameList& list, const QString& text) { return list.Parse(text); }
bool parse_nameIsInList(const NameList& list, const QString& name) { return list.Contains(name); }
bool parse_idIsInList(const NameList& list, std::int64_t id) { return list.ContainsId(id); }
void parse_freeMem(NameList& list) { list.Clear(); }
