#pragma once

/// The project's figure table: one .dbf record per figure vertex, keyed by figure id and vertex index.
/// The layout is this program's own (fields FIGID, VINDEX, KIND, POINT, CODETEXT, CODE, CODENUM, FIGTYPE,
/// FINISHED), so figure tables written by other programs are not read. Deleted vertices are marked deleted
/// in the file; records are visited in the order of figure id, then vertex index.

#include "platform/xbase/dbf_table.h"

#include <QString>

#include <map>
#include <utility>

/// One table record.
struct SegmentRec {
  int figureId = 0;
  int index = 0;  ///< 1-based position of the vertex in its figure.
  int kind = 0;
  QString pointName;
  QString codeText;
  QString code;  ///< The figure's feature code.
  int codeNumber = 0;
  int figureType = 0;
  int finished = 0;
};

class FigureDB {
 public:
  /// Makes a new empty table at the path (replacing one there) and keeps it open; false on failure.
  bool DBCreate(const QString& path);
  /// Opens an existing table; false when it is missing, unreadable or not a figure table.
  bool DBOpen(const QString& path);
  void DBClose();
  [[nodiscard]] bool IsOpen() const { return m_table.IsOpen(); }
  /// False when the system reports a failure, or when a write since the last flush failed.
  bool DBFlush();

  /// Appends the record; false when it could not be written.
  bool AddSegment(const SegmentRec& rec);
  /// Rewrites the record of (figure id, index), adding it when missing.
  bool UpdateSegment(const SegmentRec& rec);
  /// Deletes the record of (figure id, index); true when there was none.
  bool DeleteSegment(int figureId, int index);

  /// Makes the record of (figure id, index) current; false when there is none.
  bool RecFind(int figureId, int index);
  /// Rewrites the current record with the values, which may carry another id and index.
  bool RecUpdate(const SegmentRec& rec);
  [[nodiscard]] int RecCount() const { return static_cast<int>(m_index.size()); }
  bool RecFirst();
  bool RecNext();
  [[nodiscard]] bool RecGet(SegmentRec& rec) const;

  [[nodiscard]] QString LastError() const { return m_error.isEmpty() ? m_table.LastError() : m_error; }

 private:
  bool Write(int record, const SegmentRec& rec);
  bool BuildIndex();

  xbase::DbfTable m_table;
  std::map<std::pair<int, int>, int> m_index;  ///< (id, index) -> record number
  std::map<std::pair<int, int>, int>::iterator m_current = m_index.end();
  bool m_writeFailed = false;
  QString m_error;
};
