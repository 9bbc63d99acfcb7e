#pragma once

/// The import screen of ASCII coordinate files: the user chooses the file, its format and delimiter, the
/// role the points are stored with, whether a point of the same name is replaced and whether the points are
/// written to the raw data file. OK imports the file, asking about each line that can't be used, and tells
/// how many points were stored.

#include "data/coordinate_import.h"
#include "ui/dialog.h"

#include <functional>

class CBtn;
class CComboEx;
class CEditEx;
class CSurveyUtility;
class QCheckBox;

class CDlgImportXYZ : public CKWDialog {
  Q_OBJECT
 public:
  CDlgImportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, CGPSPosition* position,
                QWidget* parent = nullptr);

  /// The folder the file browser starts in; after each browse, the chosen file's folder.
  void SetStartFolder(const QString& folder) { m_startFolder = folder; }
  [[nodiscard]] const QString& StartFolder() const { return m_startFolder; }
  /// Hears the next free name after the import's last point, to give the next measured point.
  void SetNextNameHandler(std::function<void(const QString&)> handler) { m_nextName = std::move(handler); }
  /// The file chosen, as the browser would give it.
  void SetFilePath(const QString& path);

  /// The roles in the order the role list shows them.
  static constexpr int kRoleOrder[8] = {1, 2, 3, 8, 4, 5, 6, 7};

  [[nodiscard]] CComboEx* FormatList() const { return m_format; }
  [[nodiscard]] CComboEx* DelimiterList() const { return m_delimiter; }
  [[nodiscard]] CComboEx* RoleList() const { return m_role; }
  [[nodiscard]] CEditEx* FileField() const { return m_file; }
  [[nodiscard]] CBtn* BrowseButton() const { return m_browse; }
  [[nodiscard]] QCheckBox* OverwriteCheck() const { return m_overwrite; }
  [[nodiscard]] QCheckBox* WriteRawCheck() const { return m_writeRaw; }
  /// The number stored by the last OK.
  [[nodiscard]] int StoredCount() const { return m_stored; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();

  CSvPnts& m_store;
  const CSurveyUtility& m_units;
  CTDSRaw* m_raw;
  CGPSPosition* m_position;
  CComboEx* m_role;
  CComboEx* m_delimiter;
  CEditEx* m_file;
  CComboEx* m_format;
  QCheckBox* m_overwrite;
  CBtn* m_browse;
  QCheckBox* m_writeRaw;
  QString m_path;
  QString m_startFolder;
  std::function<void(const QString&)> m_nextName;
  int m_stored = 0;
};
