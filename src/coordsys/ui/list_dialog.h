#pragma once

/// Edits the list of coordinate systems that the selection dialog offers: adds predefined systems, creates,
/// edits and copies user-defined ones, removes entries and marks user-defined systems for deletion. New, edited
/// and copied definitions are stored at once by the details dialog; the marked deletions are only handed back
/// (`GetList`), for the selection dialog to carry out when it is confirmed.

#include "coordsys/geocs_collection.h"
#include "coordsys/ui/coordsys_screens.h"
#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <QStringList>

#include <vector>

class CBtn;

class CGeocsListDlg : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT
 public:
  explicit CGeocsListDlg(ICoordSysScreens& app, QWidget* parent = nullptr);
  ~CGeocsListDlg() override;

  /// Fills the list with the names that locate and selects `current` when it is among them.
  void SetList(const QStringList& names, const QString& current);
  /// The listed names in order, and the names to delete appended to `removed` where missing. Returns 1.
  int GetList(QStringList& names, QStringList& removed) const;

  [[nodiscard]] COptionTree* Tree() const { return m_tree; }
  [[nodiscard]] int SelectedIndex() const { return m_selected; }
  [[nodiscard]] const CGeocsCollection& Collection() const { return m_collection; }

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

  /// The commands of the six buttons.
  void OnAddPredefined();
  void OnNewUserDefined();
  void OnEditUserDefined();
  void OnDeleteUserDefined();
  void OnRemoveFromList();
  void OnCopyPredefined();

 protected:
  void OnInitDialog() override;

 private:
  void RefreshList();
  void UpdateButtons();
  [[nodiscard]] int FindItemIndex(int itemId) const;
  /// Runs the predefined picker without the names marked for deletion and adds the chosen one; true when a
  /// name was chosen and is in the list, selected.
  bool PickPredefined();
  void RemoveFocused(bool remember);

  ICoordSysScreens& m_app;
  COptionTree* m_tree;
  CGeocsCollection m_collection;
  std::vector<int> m_itemIds;
  int m_selected = -1;
  CBtn* m_addButton;
  CBtn* m_newButton;
  CBtn* m_editButton;
  CBtn* m_deleteButton;
  CBtn* m_removeButton;
  CBtn* m_copyButton;
};
