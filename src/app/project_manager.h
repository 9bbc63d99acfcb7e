#pragma once

/// The project manager: the projects of the data folder, newest first, to open one, make a new one,
/// delete one or choose another data folder. It only makes the choice; the application opens or creates
/// the project afterwards.

#include "ui/dialog.h"

#include "settings/project_list.h"

class CBtn;
class CGridCtrl;

class CDlgStart : public CKWDialog {
  Q_OBJECT
 public:
  /// The results of `DoModalStart`.
  static constexpr int kNewProject = 57600;
  static constexpr int kOpenProject = 57601;

  /// `openProjectFolder` is the open project's folder, empty when none is open.
  explicit CDlgStart(QString openProjectFolder, QWidget* parent = nullptr);

  void SetFolder(const QString& folder);
  [[nodiscard]] QString GetFolder() const { return m_folder; }
  void SetProjectName(const QString& name) { m_projectName = name; }
  [[nodiscard]] QString GetProjectName() const { return m_projectName; }
  /// The chosen project's folder, ending with a separator.
  [[nodiscard]] QString GetProjectPath() const { return m_projectPath; }

  /// Mode 1 chooses the given project without showing anything; otherwise the dialog runs: 57600 for a new
  /// project, 57601 for one to open, else the dialog's cancel result.
  int DoModalStart(int mode);

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  void SortBy(ProjectSort column);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  /// One row of buttons along the bottom, Cancel, delete, new project and OK from the left, and the list's
  /// columns, for the present width.
  void PlaceButtonRow();
  void Refresh();
  void NewProject();
  void DeleteProject();
  /// The folder browser: the chosen folder becomes the data folder and the list is read from it.
  void ChangeFolder();
  [[nodiscard]] bool IsOpenProject(const QString& name) const;
  void Tell(const QString& message);

  QString m_openProjectFolder;
  QString m_folder;
  QString m_projectName;
  QString m_selectedName;
  QString m_projectPath;
  ProjectSort m_sortColumn = ProjectSort::Date;
  bool m_sortAscending = false;
  CBtn* m_folderButton = nullptr;
  CBtn* m_deleteButton = nullptr;
  CBtn* m_newButton = nullptr;
  CGridCtrl* m_grid = nullptr;
};
