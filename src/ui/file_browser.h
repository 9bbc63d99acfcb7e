#pragma once

/// The program's own file browser, for every question about a file or a folder: a tree of the device's
/// storage, the files of the chosen folder with their sizes and dates, and, when saving, a name field. A
/// caller makes a `CFileBrowse` on the stack, sets it up, runs it and reads the result:
///
///   CFileBrowse browse;
///   browse.SetFlags(kBrowseOpen);
///   browse.SetFolder(dataFolder);
///   browse.SetFilter("*.csv,*.txt");
///   browse.SetTitle(CLoadStr(text::ImportTitle));
///   if (browse.DoModal() == IdOk) Import(browse.GetPathName());
///
/// The tree holds the folders on the way to the start folder and the start folder's own folders; every
/// other folder is read when it is opened, so a large card or a link that leads back up costs nothing until
/// the user goes there. A folder that can't be read, or that leads back to one above it, is reported and
/// the browser stays usable.

#include "ui/dialog.h"

#include <cstdint>
#include <memory>

class CEditEx;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

/// Browser flags.
enum BrowseFlag : int {
  kBrowseFolder = 0x01,   ///< choose a folder; the tree takes the whole body
  kBrowseOpen = 0x02,     ///< choose an existing file
  kBrowseSave = 0x04,     ///< type a file name
  kBrowseReplace = 0x10,  ///< with save: an existing file may be replaced after a question
  kBrowseView = 0x20,     ///< a View button shows the chosen file
  kBrowseNoSize = 0x100,  ///< no Size column
  kBrowseNoDate = 0x200,  ///< no Date column
};

/// What a tree row stands for.
enum class BrowseNode : int { Root = 0, Folder = 1, UnreadFolder = 2, Placeholder = 3 };

class CFileBrowseQV : public CKWDialog {
  Q_OBJECT
 public:
  explicit CFileBrowseQV(QWidget* parent = nullptr);

  void SetFlags(int flags) { m_flags = flags; }
  [[nodiscard]] int Flags() const { return m_flags; }
  void SetFolder(const QString& folder) { m_folder = folder; }
  void SetFileName(const QString& name) { m_fileName = name; }
  void SetFilter(const QString& patterns) { m_filter = patterns; }
  /// The storage the tree starts from; the device's storage unless set.
  void SetRoot(const QString& root) { m_root = root; }

  [[nodiscard]] const QString& Folder() const { return m_folder; }
  [[nodiscard]] const QString& FileName() const { return m_fileName; }
  [[nodiscard]] const QString& PathName() const { return m_pathName; }

  /// The folder of a tree row, ending in "/".
  [[nodiscard]] QString GetTreePath(const QTreeWidgetItem* item) const;
  [[nodiscard]] static QString FormatFileSize(std::int64_t size);
  [[nodiscard]] static QString FormatFileTime(const QDateTime& time);
  [[nodiscard]] static int GetPatternCount(const QString& filter);
  [[nodiscard]] static QString GetPattern(const QString& filter, int index);

  [[nodiscard]] QTreeWidget* FolderTree() const { return m_tree; }
  [[nodiscard]] QTreeWidget* FileList() const { return m_list; }
  [[nodiscard]] CEditEx* NameField() const { return m_edit; }
  [[nodiscard]] QTreeWidgetItem* InitialItem() const { return m_initialItem; }
  /// The row of the tree whose folder is `folder`, among those the tree holds; null when not there.
  [[nodiscard]] QTreeWidgetItem* FindFolderItem(const QString& folder) const;
  /// Opens a folder row as a tap on its expand button does.
  void ExpandFolder(QTreeWidgetItem* item);
  /// Chooses the file of list row `row`, as a tap does; false when there is none.
  bool SelectListFile(int row);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddFolders(const QString& path, QTreeWidgetItem* parent);
  void AddPlaceholder(const QString& path, QTreeWidgetItem* item);
  void FillFileList(const QString& folder, const QString& filter);
  /// The name column takes the room that the size and date columns leave.
  void FitNameColumn();
  void FolderChosen(QTreeWidgetItem* item, QTreeWidgetItem* previous);
  void EnableOk(bool on);
  void LayoutBody();
  void Tell(const QString& message);
  void OnButtonOk();

  QTreeWidget* m_tree;
  QTreeWidget* m_list;
  QLabel* m_label;
  CEditEx* m_edit;
  QString m_typedName;
  int m_flags = 0;
  QString m_folder;
  QString m_fileName;
  QString m_pathName;
  QString m_filter = QStringLiteral("*");
  QTreeWidgetItem* m_initialItem = nullptr;
  QString m_root;
  bool m_filling = false;
};

class CFileBrowse {
 public:
  CFileBrowse();
  ~CFileBrowse();
  CFileBrowse(const CFileBrowse&) = delete;
  CFileBrowse& operator=(const CFileBrowse&) = delete;

  void SetFlags(int flags);
  void SetFolder(const QString& folder);
  void SetFileName(const QString& name);
  /// The patterns, separated by ","; `described` ("Cut Sheet (*.csv)|*.csv||") is accepted and not used.
  void SetFilter(const QString& patterns, const QString& described = {});
  void SetTitle(const QString& title);
  int DoModal();

  [[nodiscard]] QString GetPathName() const;
  [[nodiscard]] QString GetFileName() const;
  [[nodiscard]] QString GetFolderPath() const;
  /// The extension of the chosen file's name, in lower case, without the dot; empty when it has none. A dot
  /// in a folder name does not count.
  [[nodiscard]] QString GetFileExt() const;

  /// Tells the user that the chosen file was saved.
  void ShowSavedMessage();
  /// Tells the user that reading or writing the chosen file failed.
  void ShowFileError();

  [[nodiscard]] CFileBrowseQV* Dialog() const { return m_dialog.get(); }

 private:
  std::unique_ptr<CFileBrowseQV> m_dialog;
};
