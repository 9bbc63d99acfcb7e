#pragma once

/// The figure files of older projects, read once to fill a new figure table: the ".fg2" figure file
/// (85-byte figure headers, each followed by its 204-byte element records; older versions wrote 208-byte
/// records, and such a file is rewritten once with 204) and the legacy ".fig" file (61-byte headers and
/// 138-byte elements whose points are numbers times 1024). All values are little-endian.

#include "platform/base/user_prompt.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class IFigurePoints;

struct FigureFileElement {
  enum Slot : int { kStart, kSecond, kMiddle, kFourth, kEnd };
  int type = 0;             ///< 0 line, 1 arc by centre, 2 arc through a point, 3 five-point element, 4 arc by centre.
  std::uint32_t flags = 0;  ///< Bit 1 the longer-way arc; bits 2-31 the 1-based sequence number.
  double startStation = 0;
  std::array<QString, 5> names;
  std::array<std::uint32_t, 5> refs{};
  [[nodiscard]] bool LongerWay() const { return (flags & 2u) != 0; }
};

struct FigureFileHeader {
  int id = 0;
  int codeNumber = 0;
  QString codeText;
  double startStation = 0;
  QString featureCode;
  std::uint32_t flags = 0;  ///< Bit 0 deleted, bits 1-8 figure type, bit 9 finished, bits 16-31 element count.
  std::vector<FigureFileElement> elements;

  [[nodiscard]] bool Deleted() const { return (flags & 1u) != 0; }
  [[nodiscard]] int FigureType() const { return static_cast<int>((flags >> 1) & 0xFFu); }
  [[nodiscard]] bool Finished() const { return (flags & (1u << 9)) != 0; }
  [[nodiscard]] int ElementCount() const { return static_cast<int>(flags >> 16); }
};

inline constexpr int kFg2HeaderSize = 85;
inline constexpr int kFg2ElementSize = 204;
inline constexpr int kFg2OldElementSize = 208;
inline constexpr int kFigHeaderSize = 61;
inline constexpr int kFigElementSize = 138;

/// Reads a ".fg2" file, one figure at a time.
class FigureFile {
 public:
  explicit FigureFile(IUserPrompt& prompt) : m_prompt(prompt) {}
  /// Takes the file, checks its record size and rewrites a file of 208-byte records with 204-byte records
  /// and without deleted figures. A file that fits neither size is read as far as it goes, with the size
  /// that reads further through it (208 on a tie). False, with the error box shown, when the file can't be read.
  bool Open(const QString& path);
  /// Starts reading from the first figure.
  bool Rewind();
  /// The next figure not marked deleted, with its elements; false at the end or on an error (shown).
  bool Next(FigureFileHeader& record);
  void Close();
  [[nodiscard]] int RecordSize() const { return m_recordSize; }
  [[nodiscard]] qint64 Size() const { return m_data.size(); }
  /// True when the last Open rewrote the file.
  [[nodiscard]] bool Compacted() const { return m_compacted; }

 private:
  [[nodiscard]] bool Consistent(int recordSize) const;
  /// Bytes from the start that whole figures fill with that element size.
  [[nodiscard]] qint64 WholeFigures(int recordSize) const;
  bool Compact();
  void Error(int code);

  IUserPrompt& m_prompt;
  QString m_path;
  QByteArray m_data;
  qint64 m_pos = 0;
  int m_recordSize = kFg2ElementSize;
  bool m_reading = false;
  bool m_compacted = false;
};

/// Reads a legacy ".fig" file, converting each figure into a figure-file record.
class LegacyFigureFile {
 public:
  LegacyFigureFile(IUserPrompt& prompt, IFigurePoints* points) : m_prompt(prompt), m_points(points) {}
  /// True when the file opens and every figure passes the legacy check.
  bool Check(const QString& path);
  bool Reopen(const QString& path);
  bool Next(FigureFileHeader& record);
  void Close();

  /// The name check of the point store for a name read from the file; its texts are kept for
  /// `ShowPointError`. 1 when the name is acceptable and no such point is stored, else 0.
  int ResolvePointName(const QString& name, std::uint32_t& reference);
  /// Shows the kept texts of the last refused name, when there are any.
  void ShowPointError();

 private:
  IUserPrompt& m_prompt;
  IFigurePoints* m_points;
  QByteArray m_data;
  qint64 m_pos = 0;
  int m_error = 0;  ///< 0 none, 1 read error, 2 no name.
  QString m_errorTitle, m_errorMessage, m_errorHint;
};
