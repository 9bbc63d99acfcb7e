#pragma once

/// One .dbf table on disk, behind one owning class over the shapelib reader and writer. Character fields
/// hold UTF-8 text (the code page file says so to other readers); numeric fields hold right-aligned
/// numbers, and an all-blank field is blank, which is not the same as 0. Records are numbered from 0.
///
/// Every write goes straight to the file; `Flush` writes the header's record count and forces the bytes to
/// the disk. A record can also be built whole in memory (`StageRecord`, the field writes, `CommitRecord`) and
/// written in one piece: a write that the disk refuses then leaves the file as it was, with no part of the
/// record in it. A table whose last record or header count was cut short by a power loss opens with every
/// whole record, and the next append overwrites the cut piece.

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace xbase {

enum class FieldType : char { Character = 'C', Numeric = 'N', Logical = 'L' };

struct FieldDef {
  QString name;  ///< At most 10 ASCII characters.
  FieldType type = FieldType::Character;
  int width = 1;  ///< Bytes, 1 to 254.
  int decimals = 0;
};

enum class OpenResult { Opened, Missing, Unreadable, Damaged };

class DbfTable {
 public:
  DbfTable();
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  /// Makes a new empty table, replacing any file of that name. False when it can't be written or a field
  /// definition is refused (empty or long name, width 0 or above 254). `codePage` is what the table tells
  /// other readers of its character fields: "UTF-8" in a code page file beside it, or "LDID/87" (Windows
  /// Latin-1) in the header's language byte, for tables whose texts are 8-bit (`WriteBytes`, `ReadBytes`).
  bool Create(const QString& path, const std::vector<FieldDef>& fields, const char* codePage = "UTF-8");
  /// Opens an existing table for reading and writing (or for reading only when `readOnly`).
  OpenResult Open(const QString& path, bool readOnly = false);
  void Close();
  [[nodiscard]] bool IsOpen() const;
  /// Writes the header and forces everything to the disk; false when the system reports a failure.
  bool Flush();

  [[nodiscard]] int RecordCount() const;
  [[nodiscard]] int FieldCount() const;
  [[nodiscard]] FieldDef Field(int field) const;
  /// The field of that name, ignoring letter case; -1 when there is none.
  [[nodiscard]] int FieldIndex(const QString& name) const;

  /// Appends a blank record; its number, or -1 when it could not be written.
  int AppendBlank();
  bool MarkDeleted(int record, bool deleted = true);
  [[nodiscard]] bool IsDeleted(int record) const;

  /// The field's text with the blanks of its padding removed (trailing for text, both ends for numbers).
  [[nodiscard]] QString ReadText(int record, int field) const;
  /// The field's bytes as stored, padding included.
  [[nodiscard]] QByteArray ReadRaw(int record, int field) const;
  [[nodiscard]] bool IsBlank(int record, int field) const;
  /// The number in a numeric field; nothing when blank or unreadable.
  [[nodiscard]] std::optional<double> ReadNumber(int record, int field) const;

  /// Writes text into a character field, cut at a character boundary to fit the field's bytes.
  bool WriteText(int record, int field, const QString& text);
  /// Writes a number with the field's decimals, right-aligned; false when it doesn't fit the width.
  bool WriteNumber(int record, int field, double value);
  /// Writes bytes as they are into a field, cut to its width and padded with blanks.
  bool WriteBytes(int record, int field, const QByteArray& bytes) { return WriteRaw(record, field, bytes); }

  /// Removes the records marked deleted, renumbering the others in their order, by rewriting the file in
  /// one piece; the table stays open. True when there was nothing to remove; false, with the table as it
  /// was, when the new file could not be written.
  bool Pack();

  /// Starts building a record in memory: an existing one (its bytes as they stand, or blank fields with its
  /// deleted mark when `blank`), or a new one when `record` is `RecordCount()`. Field writes and reads of that
  /// record then go to the copy in memory until it is committed or dropped. False outside those records.
  bool StageRecord(int record, bool blank);
  /// Writes the staged record to the file in one piece (a new one with the end-of-file mark) and appends it
  /// to the count; false, with the file and the count as they were, when the system refuses the write.
  bool CommitRecord();
  /// Forgets the staged record without writing it.
  void DropRecord() { m_stagedRecord = -1; }
  /// The record being built, or -1.
  [[nodiscard]] int StagedRecord() const { return m_stagedRecord; }

  /// From `HoldWrites(true)` committed and deleted records stay in memory, read back as written, until
  /// `WriteHeld` puts them into the file: rewritten records in their places, new ones in one write. A long
  /// run of records costs a few system calls, and its writer says when they reach the file, as an import
  /// does once the raw records of its points are on the disk. `DropHeld` forgets them: the table is then as
  /// its file has it. Ending the hold writes what is held; false when that fails.
  bool HoldWrites(bool on);
  /// False, with the new records dropped and the file cut back, when the system refuses the write.
  bool WriteHeld();
  void DropHeld();
  [[nodiscard]] bool HoldsWrites() const { return m_holding; }

  /// The system's reason for the last failure, for messages.
  [[nodiscard]] QString LastError() const;

 private:
  bool WriteRaw(int record, int field, const QByteArray& bytes);
  /// Hands the bytes written up to `end` to the disk once enough have gathered, without waiting for them.
  void StartWriteBack(int descriptor, qint64 end);
  void RecoverRecordCount();
  /// The record's bytes, deleted mark first: the staged copy, the library's copy of the record it holds
  /// (which may carry changes not yet written), or the file's bytes; null when it can't be read.
  [[nodiscard]] const char* Tuple(int record) const;
  /// A field's bytes as they are read: a text without its trailing blanks, any other field trimmed; none
  /// outside the table.
  [[nodiscard]] std::optional<std::string_view> FieldText(int record, int field) const;
  /// Forgets the records read ahead; every write goes through here first.
  void ForgetReadAhead() const { m_aheadCount = 0; }
  [[nodiscard]] bool IsStaged(int record) const { return record >= 0 && record == m_stagedRecord; }

  struct Handle;
  std::unique_ptr<Handle> m_handle;
  QString m_path;
  QString m_error;
  bool m_readOnly = false;
  QByteArray m_stage;     ///< the staged record's bytes, deleted mark first
  QByteArray m_original;  ///< an existing staged record's bytes as the file holds them
  int m_stagedRecord = -1;
  qint64 m_writeBackFrom = 0;  ///< where the bytes not yet handed to the disk start
  /// Records read in one piece from the file, for reading through the table in record order: the bytes of
  /// `m_aheadCount` records from `m_aheadFirst`.
  mutable QByteArray m_ahead;
  mutable int m_aheadFirst = 0;
  mutable int m_aheadCount = 0;
  bool m_holding = false;
  int m_filed = 0;                   ///< while holding: the records the file has
  std::map<int, QByteArray> m_held;  ///< while holding: records not yet in the file, by number
};

/// The text cut, at a character boundary, to at most `maxChars` characters and `maxBytes` UTF-8 bytes.
[[nodiscard]] QByteArray FitUtf8(const QString& text, int maxChars, int maxBytes);

}  // namespace xbase
