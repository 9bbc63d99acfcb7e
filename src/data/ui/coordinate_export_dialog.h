#pragma once

/// The export screen of ASCII coordinate files: the user chooses the points (all, or a list of names and
/// ranges), the format, the delimiter and the decimals; OK asks for the file and writes it, then tells how
/// many points were written.

#include "ui/dialog.h"

class CComboEx;
class CEditEx;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;

class CDlgExportXYZ : public CKWDialog {
  Q_OBJECT
 public:
  CDlgExportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, QWidget* parent = nullptr);

  /// The folder the file browser starts in.
  void SetStartFolder(const QString& folder) { m_startFolder = folder; }
  /// The path chosen last, offered as the file name at the next OK.
  [[nodiscard]] const QString& LastPath() const { return m_path; }

  /// The format codes in the order the format list shows them.
  static constexpr int kFormatOrder[8] = {0, 1, 2, 3, 4, 5, 7, 6};
  /// Most characters of the range text.
  static constexpr int kMaxRangeLength = 100;

  [[nodiscard]] CEditEx* RangeField() const { return m_range; }
  [[nodiscard]] CComboEx* PrecisionList() const { return m_precision; }
  [[nodiscard]] CComboEx* FormatList() const { return m_format; }
  [[nodiscard]] CComboEx* DelimiterList() const { return m_delimiter; }
  [[nodiscard]] int WrittenCount() const { return m_written; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  CSvPnts& m_store;
  const CSurveyUtility& m_units;
  CTDSRaw* m_raw;
  CEditEx* m_range;
  CComboEx* m_precision;
  CComboEx* m_format;
  CComboEx* m_delimiter;
  QString m_startFolder;
  QString m_path;
  int m_formatCode = 3;
  int m_decimals = 3;
  int m_written = 0;
};
