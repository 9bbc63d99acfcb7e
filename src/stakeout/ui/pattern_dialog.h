#pragma once

/// The point pattern editor: a modeless dialog in which the crew types, deletes, opens and saves the points
/// of a pattern and sees them in a small preview, pattern X to the right and Y up, the origin where the two
/// blue axes cross. It works on its own copy of the points; the pattern bar reads a saved file again when it
/// opens it.

#include "stakeout/point_pattern.h"
#include "ui/dialog.h"

#include <functional>

class CBtn;
class CGridCtrl;
class CQLMControl;
class CSurveyUtility;
class IMapToolHost;

/// The file choice of the pattern tools, in the open project's folder: the chosen path, or empty when the
/// user cancels. `save` asks for a name to save under.
[[nodiscard]] QString ChoosePatternFile(QWidget* parent, const QString& folder, bool save, const QString& title);

class CPatternDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// `projectFolder` gives the folder in which the file choice starts.
  CPatternDlg(const CSurveyUtility& units, IMapToolHost& host, std::function<QString()> projectFolder,
              QWidget* parent = nullptr);
  ~CPatternDlg() override;

  /// Makes `path` the current file and reads it; the list is then unmodified.
  void LoadFile(const QString& path);
  /// Reads the current file into the list (empty for an empty path or a file that can't be read).
  void ReadPatternFile();
  /// Writes the list's complete points to the current file; false, with the reason told, when it can't.
  bool WritePatternFile();

  void OnDeleteRow();
  void OnSaveAs();
  void FillGrid();
  void DrawPreview();

  [[nodiscard]] const PatternList& Patterns() const { return m_patterns; }
  [[nodiscard]] const QString& PatternPath() const { return m_patternPath; }
  [[nodiscard]] bool IsModified() const { return m_modified; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// A cell edit as the grid reports it: row from 1, column 0 (x) or 1 (y).
  void OnEndLabelEdit(int row, int column, const QString& text);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  const CSurveyUtility& m_units;
  IMapToolHost& m_host;
  std::function<QString()> m_projectFolder;
  QString m_patternPath;
  bool m_modified = false;
  PatternList m_patterns;
  CBtn* m_deleteRow = nullptr;
  CGridCtrl* m_grid = nullptr;
  CQLMControl* m_preview = nullptr;  ///< Null without a map.
};
