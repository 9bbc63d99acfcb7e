#pragma once

/// The point table of a project: one .dbf record for each point, a unique index on the padded name kept
/// in memory, navigation in name order and a view sorted by any field. The program's subclass decides how
/// a point is written into the current record and read back; this class knows the fields and the file.
///
/// Results are 1 for success and 0 for failure, as the callers compare them; `Reindex` answers
/// `kReindexDuplicate` when two records carry the same name.

#include "platform/xbase/dbf_table.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

/// The fields of a point record, in record order.
enum class PointField : int {
  Name = 0,
  Description,
  Code,
  State,
  PointRef,
  PointGeometry,
  DtmAttribute,
  TimeStamp,
  Role,
  ObjectId,
  SurveyOrder,
  SurveyedKind,
  ZoneNumber,
  HorizontalOrder,
  VerticalOrder,
  North,
  East,
  Elevation,
  Latitude,
  Longitude,
  Height,
  LatitudeStdDev,
  LongitudeStdDev,
  HeightStdDev,
  Note,
};
inline constexpr int kPointFieldCount = 25;

/// Longest texts, in characters (not bytes) of the name, description and note.
inline constexpr int kMaxNameLength = 32;
inline constexpr int kMaxDescriptionLength = 65;
inline constexpr int kMaxNoteLength = 32;

/// `Reindex` result when two records have the same name.
inline constexpr int kReindexDuplicate = 20;

/// The field definitions of a new table; the geodetic fields only from `formatLevel` 2.
[[nodiscard]] std::vector<xbase::FieldDef> PointTableFields(int formatLevel = 2);

/// The name as the table stores and sorts it: a name of digits only is right-aligned in the name's width,
/// so that 9 sorts before 10; any other name is kept as it is. A stored or plain name gives the same form.
[[nodiscard]] QString CreatePaddedName(const QString& name);

class CCgPointDB {
 public:
  CCgPointDB();
  virtual ~CCgPointDB();
  CCgPointDB(const CCgPointDB&) = delete;
  CCgPointDB& operator=(const CCgPointDB&) = delete;

  /// Rebuilds the name index; 1, or `kReindexDuplicate` when two records share a name (the index then
  /// holds the first of them), or 0 when no table is open.
  virtual int Reindex();

  /// Makes a new table with all fields (format level 2) and opens it. 1 on success.
  int DBCreate(const QString& path);
  /// Opens an existing table; 1 on success. `Result` tells a missing file from a damaged or locked one.
  int DBOpen(const QString& path, bool readOnly = false);
  [[nodiscard]] xbase::OpenResult LastOpenResult() const { return m_openResult; }
  void DBClose();
  int DBFlush();
  /// Records held in memory and written as a block (`DbfTable::HoldWrites`); dropping them re-indexes the
  /// table from its file.
  bool HoldWrites(bool on) { return m_table.HoldWrites(on); }
  bool WriteHeld() { return m_table.WriteHeld(); }
  void DropHeld();
  [[nodiscard]] bool HoldsWrites() const { return m_table.HoldsWrites(); }
  [[nodiscard]] bool IsOpen() const { return m_table.IsOpen(); }
  [[nodiscard]] int FormatLevel() const { return m_formatLevel; }
  /// True when the index built by the last open or re-index found two records of one name.
  [[nodiscard]] bool HasDuplicateNames() const { return m_duplicates; }
  [[nodiscard]] QString LastError() const { return m_table.LastError(); }

  /// Makes the record of that name current; either form of the name finds it.
  int RecFind(const QString& name);
  /// Makes the record of that number (from 0) current, unless it is deleted.
  int RecGoto(int record);
  int RecFirst();
  int RecNext();
  int RecPrev();
  int RecLast();
  /// Live (not deleted) records.
  [[nodiscard]] int RecCount() const { return static_cast<int>(m_byName.size()); }
  /// The current record's number, -1 when there is none.
  [[nodiscard]] int CurrentRecord() const { return m_current; }
  /// Marks the current record deleted and drops it from the index and the view.
  int RecDel();

  /// The sorted view: every live record, first in name order.
  int RelateCreate();
  /// Sorts the view by view field `fieldId` (1 to `RelateFieldCount`), descending when negative. Ties keep
  /// the name order.
  int RelateSort(int fieldId);
  int RelateFirst();
  /// Makes the record at view row `row` (from 1) current.
  int RelateGoto(int row);
  [[nodiscard]] int RelateRowCount() const { return static_cast<int>(m_view.size()); }
  [[nodiscard]] int RelateFieldCount() const;
  /// The table field name of view field `fieldId`.
  [[nodiscard]] QString RelateFieldName(int fieldId) const;
  /// The current record's text in view field `fieldId`.
  [[nodiscard]] QString RelateFieldData(int fieldId) const;

 protected:
  /// Makes a new blank record current; 1 on success. It is built in memory by the field writes that
  /// follow and reaches the file, whole, with `CommitCurrent`; moving to another record forgets it.
  int AppendBlankRecord();
  /// Blanks the current record, in memory until `CommitCurrent` writes it whole.
  int BlankCurrent();
  /// Writes the current record if it was built in memory, puts it under its (new) name in the index and
  /// flushes when asked. 0, with nothing written and nothing changed in the index, when the name is empty or
  /// belongs to another record; 0 as well when the system refuses the write, which leaves the file as it was.
  int CommitCurrent(bool flush);
  /// True when a record other than the current one has that name.
  [[nodiscard]] bool NameTaken(const QString& name) const;

  /// Field access on the current record.
  [[nodiscard]] QString ReadText(PointField field) const;
  [[nodiscard]] bool IsBlank(PointField field) const;
  [[nodiscard]] double ReadDouble(PointField field) const;  ///< 0 when blank.
  [[nodiscard]] int ReadInt(PointField field) const;        ///< 0 when blank.
  bool WriteText(PointField field, const QString& text);
  bool WriteDouble(PointField field, double value);
  bool WriteInt(PointField field, int value);
  [[nodiscard]] bool HasField(PointField field) const { return FieldColumn(field) >= 0; }

 private:
  [[nodiscard]] int FieldColumn(PointField field) const;
  void MapFields();
  void Forget(int record);

  xbase::DbfTable m_table;
  xbase::OpenResult m_openResult = xbase::OpenResult::Missing;
  int m_formatLevel = 1;
  int m_columns[kPointFieldCount];
  using Index = std::map<QString, int>;
  /// The entry of that padded name, or where it would go.
  [[nodiscard]] Index::const_iterator Place(const QString& key) const;

  Index m_byName;                ///< Padded name to record number.
  std::vector<QString> m_keyOf;  ///< Record number to its key in `m_byName`; empty when none.
  std::vector<int> m_view;       ///< Record numbers in view order.
  int m_current = -1;
  bool m_duplicates = false;
  /// Where the current record stands in the name order, so that stepping through the table is no search.
  std::map<QString, int>::const_iterator m_cursor;
  bool m_cursorValid = false;
};
