#pragma once

/// Point names in sequence: what the next point is called after this one.

#include <QString>

class CPntNames {
 public:
  /// Longest name the sequence may produce; 32 for the point store.
  void SetMaxNameLen(int length) { m_maxLength = length > 0 ? length : 1; }
  [[nodiscard]] int MaxNameLen() const { return m_maxLength; }

  /// Turns a name into the next name in sequence: the number at its end grows by one and keeps its leading
  /// zeros ("101" to "102", "A9" to "A10", "P-007" to "P-008"); a name without a number at its end gets a 1
  /// ("CP" to "CP1"). Returns false, leaving the name as it was, when the next name would be longer than
  /// the longest allowed, so that a search for a free name ends.
  bool IncrementName(QString& name) const;

 private:
  int m_maxLength = 32;
};
