#pragma once

/// The new and edit target dialog: a target's name, its kind (prism, reflectorless or tape), its prism
/// model and its prism constant in millimetres. Which fields it offers follows the target family of the
/// connected instrument: 1 the GeoCOM models (with the constant relative to the circular prism as well),
/// 2 the Zoom models, 0 all others. A new target is added to the collection on OK; an edited one is changed
/// in place, its constants already as each field is left.

#include "platform/base/text.h"
#include "ui/dialog.h"

#include <memory>

class CBtn;
class CEditEx;
class CGridCtrl;
class CSurveyUtility;
class CTarget;
class CTargetCollection;
class QComboBox;
class QLabel;

class CNewTargetDlg : public CKWDialog {
  Q_OBJECT
 public:
  CNewTargetDlg(const CSurveyUtility& utility, int family, QWidget* parent = nullptr);
  ~CNewTargetDlg() override;

  /// Before the dialog runs: the collection a new target goes into, the target to edit (null for a new
  /// one) and, with a target, whether it may be renamed (to a name no target of the collection has).
  void SetTarget(CTargetCollection* collection, CTarget* target, bool allowRename);
  /// The target shown: the edited one, or the new dialog's own template.
  [[nodiscard]] CTarget* GetTarget() const { return m_target; }

  [[nodiscard]] CEditEx* NameField() const { return m_nameEdit; }
  [[nodiscard]] CEditEx* ConstantField() const { return m_constantEdit; }
  [[nodiscard]] CEditEx* RelativeConstantField() const { return m_relativeConstantEdit; }
  [[nodiscard]] QComboBox* KindCombo() const { return m_kindCombo; }
  [[nodiscard]] QComboBox* PrismCombo() const { return m_prismCombo; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowConstants();
  void OnConstantLeft(bool relative);
  void Refuse(CEditEx* field, const Text& name);

  const CSurveyUtility& m_utility;
  int m_family;
  CTargetCollection* m_collection = nullptr;
  CTarget* m_target = nullptr;
  std::unique_ptr<CTarget> m_own;
  bool m_editMode = false;
  bool m_allowRename = false;
  bool m_constantValid = true;
  bool m_relativeConstantValid = true;

  CEditEx* m_nameEdit;
  QComboBox* m_kindCombo;
  QComboBox* m_prismCombo;
  CEditEx* m_constantEdit;
  CEditEx* m_relativeConstantEdit;
};

/// The target list: the targets of the instrument's family in a grid, with new, edit, delete and copy.
/// Every change goes straight into the collection it works on; OK also writes the collection to the
/// target file. Built-in targets can be copied but not edited or deleted.
class CTargetListDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// Button command ids.
  enum Command : int { kNew = 1158, kEdit = 1151, kDelete = 1157, kCopy = 1159 };

  CTargetListDlg(const CSurveyUtility& utility, QWidget* parent = nullptr);
  ~CTargetListDlg() override;

  /// Before the dialog runs: the collection (not owned), the index of the target to select, the family,
  /// and the target file that OK writes.
  void SetParams(CTargetCollection* collection, int selected, int family, const QString& targetFile);
  [[nodiscard]] int SelectedIndex() const { return m_selected; }

  /// Fills the rows of the family's targets and selects the selected index's row.
  void FillGrid();
  /// The grid again, an empty first target removed, and the buttons for the selection.
  void Refresh();

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CBtn* Button(int command) const;

 signals:
  /// The target at `index` was deleted; the targets after it moved up by one.
  void TargetRemoved(int index);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnRowTapped(int row);
  void OnNew();
  void OnEdit();
  void OnCopy();
  void OnDelete();
  void SaveTargets();

  const CSurveyUtility& m_utility;
  CTargetCollection* m_collection = nullptr;
  int m_selected = 0;
  int m_family = 0;
  QString m_targetFile;
  CGridCtrl* m_grid;
  CBtn* m_new;
  CBtn* m_edit;
  CBtn* m_delete;
  CBtn* m_copy;
};
