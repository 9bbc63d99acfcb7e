#pragma once

/// A list of point names typed by the user to choose points: names and ranges separated by blanks or
/// commas. A range is two names joined by "-" that end in numbers and agree in what comes before them:
/// "1-20", "A5-A9"; it holds every name with that beginning and a number in between, ends included, in
/// either order. A name that holds "-" without being such a range counts as one name. Names compare with
/// their letter case.

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

class NameList {
 public:
  /// Replaces the list with the one in the text; returns the number of entries (names and ranges) read.
  int Parse(const QString& text);
  [[nodiscard]] bool Contains(const QString& name) const;
  /// Whether the number, as a name without a prefix, is in the list.
  [[nodiscard]] bool ContainsId(std::int64_t id) const;
  [[nodiscard]] bool IsEmpty() const { return m_names.empty() && m_ranges.empty(); }
  void Clear();

 private:
  struct Range {
    QString prefix;
    std::int64_t low = 0;
    std::int64_t high = 0;
  };
  std::set<QString> m_names;
  std::vector<Range> m_ranges;
};

/// The list functions by their program names; the list object takes the place of a handle.
int parse_listStr(NameList& list, const QString& text);
[[nodiscard]] bool parse_nameIsInList(const NameList& list, const QString& name);
[[nodiscard]] bool parse_idIsInList(const NameList& list, std::int64_t id);
void parse_freeMem(NameList& list);
