#pragma once

/// The new and edit target dialog: a target's name, its kind (prism, reflectorless or tape), its prism
/// model and its prism constant in millimetres. Which fields it offers follows the target family of the
/// connected instrument: 1 the GeoCOM models (with the constant relative to the circular prism as well),
/// 2 the Zoom models, 0 all others. A new target is added to the collection on OK; an edited one is changed
/// in place, its constants already as each field is left.

#include "platform/base/text.h"
#include "ui/dialog.h"

#include <memory>

class CEditEx;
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
  [[nodiscard]] CEditEx* RelativeConstantField() const { return m_relativeEdit; }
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
  bool m_relativeValid = true;

  CEditEx* m_nameEdit;
  QComboBox* m_kindCombo;
  QComboBox* m_prismCombo;
  CEditEx* m_constantEdit;
  CEditEx* m_relativeEdit;
};
