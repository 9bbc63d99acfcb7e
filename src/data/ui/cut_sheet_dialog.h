#pragma once

/// The cut-sheet report: a CSV file of the stake records of the project's raw data file, in one of five
/// report kinds, shown in the CSV viewer once written; any other file can be viewed as well. The screen stays
/// open so that several reports can be made in a row. The CSV viewer shows a delimited file read-only in a
/// grid, the first lines as header rows.

#include "data/csv_table.h"
#include "ui/dialog.h"

class CGridCtrl;
class CTDSRaw;
class QRadioButton;

class CCSVViewerDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CCSVViewerDlg(QWidget* parent = nullptr);

  /// The file to show, its delimiter and how many of its first lines are header rows (0 or 1).
  void SetFile(const QString& path, QChar delimiter = QLatin1Char(','), int fixedRows = 0);
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// The file's shape as last read.
  [[nodiscard]] int RowCount() const { return static_cast<int>(m_table.rows.size()); }
  [[nodiscard]] int ColumnCount() const { return m_table.columns; }

 protected:
  void OnInitDialog() override;

 private:
  void FillGrid();

  CGridCtrl* m_grid = nullptr;
  QString m_path;
  QString m_fileName;
  QChar m_delimiter = QLatin1Char(',');
  int m_fixedRows = 0;
  CsvTable m_table;
};

class CCutSheetRpt : public CKWDialog {
  Q_OBJECT
 public:
  /// `projectFolder` is where the file dialogs start.
  CCutSheetRpt(CTDSRaw& raw, QString projectFolder, QWidget* parent = nullptr);

  /// The report kind: 1 points, 2 stations and offsets, 12 slope stakes, 3 both, 16 design and staked.
  [[nodiscard]] int Kind() const { return m_kind; }
  void SetKind(int kind);
  /// Shows a file in the CSV viewer, commas as delimiters and the first line as the header.
  void ViewFile(const QString& path);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  CTDSRaw& m_raw;
  QString m_folder;
  int m_kind = 1;
  std::vector<std::pair<QRadioButton*, int>> m_kinds;
};
