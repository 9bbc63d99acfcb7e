#pragma once

/// The project's point table as the program uses it: how one point element is written into the current
/// record and read back, how a field is shown in the point grid, and what re-indexing says about two
/// points of one name.

#include "landxml/point_elements.h"

#include "platform/xbase/point_db.h"

#include <QString>

#include <functional>

class IUserPrompt;

namespace lx {

/// How the grid formats numbers: distances in the display unit, latitude and longitude as angle texts.
/// Unset members fall back to plain numbers.
struct FieldTextFormat {
  std::function<QString(double)> distance;
  std::function<QString(double)> latitude;
  std::function<QString(double)> longitude;
};

/// The display names of roles and DTM attributes in the point grid.
[[nodiscard]] QString RoleName(int role);
[[nodiscard]] QString DtmAttributeName(int attribute);

/// True for the two texts that stand for an empty description or code.
[[nodiscard]] bool IsPlaceholder(const QString& text);

class CCgPointDBQV : public CCgPointDB {
 public:
  /// `prompt` hears of duplicate names found by re-indexing; it may be null.
  explicit CCgPointDBQV(IUserPrompt* prompt = nullptr) : m_prompt(prompt) {}

  /// 1; 0 after telling the user when two records share a name, or when no table is open.
  int Reindex() override;
  /// Appends a record for the point; 1 on success, 0 when the name is empty or taken or the write failed.
  virtual int RecAdd(CgPoint& point, bool flush);
  /// Rewrites the current record from the point; 1 on success.
  int RecUpdate(CgPoint& point, bool flush);
  /// Fills the current record from the point, which loses a placeholder description or code.
  virtual int PointToRecord(CgPoint& point);
  /// Copies the current record into the point.
  void RecordToPoint(CgPoint& point);

  QString GetName();
  [[nodiscard]] QString GetDesc() const;
  [[nodiscard]] QString GetCode() const;
  [[nodiscard]] QString GetPntRef() const;
  [[nodiscard]] QString GetTimeStamp() const;

  /// The display text in the point grid of a field (by its table name) holding `raw`.
  [[nodiscard]] static QString FormatFieldText(const QString& fieldName, const QString& raw,
                                               const FieldTextFormat& format = {});

 private:
  IUserPrompt* m_prompt;
  /// The current record was appended blank just now, so filling it needs no clearing first.
  bool m_appendedBlank = false;
};

}  // namespace lx
