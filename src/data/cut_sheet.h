#pragma once

/// The cut sheet: for every staked point of the project one comma-separated line with the design values,
/// the staked values and their differences. The whole-file processing of the raw data file collects the
/// stake records before each stake shot into a `StakeRecord` and hands it over at the shot's SK or GK
/// record; the report type chooses which kinds of stake are written and in which layout.
///
///   CCutSheet sheet(units, CutSheetType::Point);
///   sheet.WriteHeader();
///   sheet.WriteLine(state.stake);   // at each SK or GK record; clears the record
///   sheet.Save(path);

#include "platform/survey/survey_state.h"

#include <QString>

class CSurveyUtility;

/// The report types of the cut sheet.
enum class CutSheetType : int {
  Point = 1,          ///< point stakes
  StationOffset = 2,  ///< station and offset stakes
  Combined = 3,       ///< point and station/offset stakes, in one layout
  SlopeStake = 12,    ///< slope stakes, with and without offset
  Deltas = 16,        ///< point stakes: differences, design and staked coordinates
};

class CCutSheet {
 public:
  CCutSheet(const CSurveyUtility& units, CutSheetType type);

  [[nodiscard]] CutSheetType Type() const { return m_type; }
  /// Whether the type writes stakes of that kind.
  [[nodiscard]] bool Selects(StakeRecordKind kind) const;
  /// The header line of the type.
  void WriteHeader();
  /// The line of the stake when the type selects its kind, else nothing; the record is cleared either
  /// way (its kind back to a point stake), so that each staked point gives one line.
  void WriteLine(StakeRecord& stake);
  /// The line of a stake, without its line end; empty when the type does not select its kind.
  [[nodiscard]] QString Line(const StakeRecord& stake) const;
  /// The text written so far.
  [[nodiscard]] const QString& Text() const { return m_text; }
  /// Writes the text to `path`, replacing the file whole; false, with the reason in `error`, when it
  /// could not be written.
  bool Save(const QString& path, QString* error = nullptr) const;

 private:
  [[nodiscard]] QString Distance(double value) const;
  [[nodiscard]] QString Header() const;

  const CSurveyUtility& m_units;
  CutSheetType m_type;
  int m_precision;
  QString m_text;
};
