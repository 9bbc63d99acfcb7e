#include "measure/ui/target_dialogs.h"

#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "setup/targets.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kFieldLength = 256;
constexpr int kUserDefinedPrism = 4;
/// The prism models the dialog offers, in its order.
constexpr int kOfferedPrisms[] = {0, 1, 2, 3, 4, 5};
constexpr int kErrorIcon = 4;

QString HelpPage(bool editing, int family) {
  if (editing) {
    if (family == kFamilyGeoCom) return QStringLiteral("Screen-EditTarget-Ridaz.htm");
    if (family == kFamilyZoom) return QStringLiteral("Screen-EditTarget-Geomax.htm");
    return QStringLiteral("Screen-EditTarget.htm");
  }
  if (family == kFamilyGeoCom) return QStringLiteral("Screen-TM-NewTarget-Ridaz.htm");
  if (family == kFamilyZoom) return QStringLiteral("Screen-TM-NewTarget-Geomax.htm");
  return QStringLiteral("Screen-TM-NewTarget.htm");
}

}  // namespace

CNewTargetDlg::CNewTargetDlg(const CSurveyUtility& utility, int family, QWidget* parent)
    : CKWDialog(parent), m_utility(utility), m_family(family) {
  CForm* form = AddForm();
  m_nameEdit = form->AddText(text::TargetName, kFieldLength);
  m_kindCombo = form->AddChoice(text::TargetKind);
  m_prismCombo = form->AddChoice(text::TargetPrismModel);
  m_constantEdit = form->AddText(text::TargetConstant, kFieldLength);
  m_relativeEdit = form->AddText(text::TargetRelativeLabel, kFieldLength);
  connect(m_constantEdit, &CEditEx::Committed, this, [this] { OnConstantLeft(false); });
  connect(m_relativeEdit, &CEditEx::Committed, this, [this] { OnConstantLeft(true); });
}

CNewTargetDlg::~CNewTargetDlg() = default;

void CNewTargetDlg::SetTarget(CTargetCollection* collection, CTarget* target, bool allowRename) {
  m_collection = collection;
  m_target = target;
  m_allowRename = allowRename;
}

void CNewTargetDlg::OnInitDialog() {
  m_editMode = m_target != nullptr;
  if (!m_editMode) {
    m_own = std::make_unique<CTarget>();
    m_target = m_own.get();
  }
  SetTitle(CLoadStr(m_editMode ? text::EditTargetTitle : text::NewTargetTitle));
  SetHelpTopic(HelpPage(m_editMode, m_family));
  if (m_editMode && !m_allowRename) m_nameEdit->setEnabled(false);

  m_prismCombo->clear();
  for (int prism : kOfferedPrisms) m_prismCombo->addItem(CTarget::PrismDefineName(prism), prism);
  const int userDefined = m_prismCombo->findData(kUserDefinedPrism);
  m_prismCombo->setCurrentIndex(userDefined >= 0 ? userDefined : 0);
  const bool library = m_family == kFamilyGeoCom || m_family == kFamilyZoom;
  m_prismCombo->setEnabled(!library);

  m_kindCombo->clear();
  m_kindCombo->addItem(CTarget::GetTypeName(0), 0);
  m_kindCombo->addItem(CTarget::GetTypeName(1), 1);
  const int manufacturer = m_target->GetManufacturer();
  if (library || manufacturer == 1 || manufacturer == 2) m_kindCombo->addItem(CTarget::GetTypeName(2), 2);
  m_kindCombo->setCurrentIndex(0);

  CForm* form = findChild<CForm*>();
  QLabel* relativeLabel = form ? form->LabelFor(m_relativeEdit) : nullptr;
  QLabel* constantLabel = form ? form->LabelFor(m_constantEdit) : nullptr;
  m_relativeEdit->setVisible(m_family == kFamilyGeoCom);
  if (relativeLabel) relativeLabel->setVisible(m_family == kFamilyGeoCom);
  if (constantLabel && m_family == kFamilyGeoCom) constantLabel->setText(CLoadStr(text::TargetConstantLabelGeoCom));
  if (constantLabel && m_family == kFamilyZoom) constantLabel->setText(CLoadStr(text::TargetConstantLabelZoom));

  if (m_editMode) {
    m_nameEdit->SetText(m_target->GetName());
    // By row number, as the rows are numbered like the values.
    if (m_target->GetType() < m_kindCombo->count()) m_kindCombo->setCurrentIndex(m_target->GetType());
    if (m_target->GetPrismDefine() < m_prismCombo->count()) m_prismCombo->setCurrentIndex(m_target->GetPrismDefine());
  }
  ShowConstants();
  m_nameEdit->setFocus();
  if (m_allowRename) m_nameEdit->selectAll();
}

void CNewTargetDlg::ShowConstants() {
  const DistanceFormat millimetres{0, units::kMillimetre, units::kMillimetre, 1};
  if (m_constantValid) m_constantEdit->SetText(m_utility.FormatDistance(m_target->GetConstant(), millimetres));
  if (m_family == kFamilyGeoCom && m_relativeValid)
    m_relativeEdit->SetText(m_utility.FormatDistance(m_target->GetAbsoluteConstant(), millimetres));
}

void CNewTargetDlg::OnConstantLeft(bool relative) {
  CEditEx* field = relative ? m_relativeEdit : m_constantEdit;
  bool& valid = relative ? m_relativeValid : m_constantValid;
  double value = 0;
  if (!ParsePrismConstant(field->text(), &value)) {
    valid = false;
    return;
  }
  if (relative)
    m_target->SetAbsoluteConstant(value);
  else
    m_target->SetConstant(value);
  valid = true;
  ShowConstants();
}

void CNewTargetDlg::Refuse(CEditEx* field, const Text& name) {
  CPrompt(CLoadStr(text::TargetErrorTitle), kErrorIcon)
      .ShowMessage(QSprintf(CLoadStr(text::TargetFieldInvalid), CLoadStr(name)));
  field->setFocus();
  field->selectAll();
}

void CNewTargetDlg::OnOK() {
  double value = 0;
  if (!ParsePrismConstant(m_constantEdit->text(), &value)) {
    Refuse(m_constantEdit, m_family == kFamilyGeoCom ? text::TargetConstantGeoCom
                           : m_family == kFamilyZoom ? text::TargetConstantZoom
                                                     : text::TargetConstant);
    return;
  }
  m_target->SetConstant(value);
  if (m_family == kFamilyGeoCom) {
    if (!ParsePrismConstant(m_relativeEdit->text(), &value)) {
      Refuse(m_relativeEdit, text::TargetRelativeConstant);
      return;
    }
    m_target->SetAbsoluteConstant(value);
  }
  const int check = !m_editMode || m_allowRename ? 1 : 0;
  QString message;
  if (!m_target->SetName(m_nameEdit->text(), &message, check, check, m_collection)) {
    CPrompt(CLoadStr(text::TargetErrorTitle), kErrorIcon).ShowMessage(message);
    m_nameEdit->setFocus();
    return;
  }
  m_target->SetType(m_kindCombo->currentData().toInt());
  if (m_family == kFamilyGeneric)
    m_target->SetPrismDefine(m_prismCombo->currentData().toInt());
  else if (m_target->GetPrismDefine() != kUserDefinedPrism)
    m_target->SetPrismDefine(kUserDefinedPrism);
  if (!m_editMode && (!m_collection || !m_collection->Add(*m_target)))
    CPrompt(CLoadStr(text::NewTargetTitle), kErrorIcon).ShowMessage(CLoadStr(text::TargetNotAdded));
  CKWDialog::OnOK();
}
