#include "measure/ui/target_dialogs.h"

#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "setup/targets.h"
#include "setup/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "ui/texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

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
  SetOkButton(CLoadStr(text::Create));
  SetCancelButton(CLoadStr(text::CancelButton));
  CForm* form = AddForm();
  m_nameEdit = form->AddText(text::TargetName, kFieldLength);
  m_kindCombo = form->AddChoice(text::TargetKind);
  m_prismCombo = form->AddChoice(text::TargetPrismModel);
  m_constantEdit = form->AddText(text::TargetConstant, kFieldLength);
  m_relativeConstantEdit = form->AddText(text::TargetRelativeLabel, kFieldLength);
  connect(m_constantEdit, &CEditEx::Committed, this, [this] { OnConstantLeft(false); });
  connect(m_relativeConstantEdit, &CEditEx::Committed, this, [this] { OnConstantLeft(true); });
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
  QLabel* relativeLabel = form ? form->LabelFor(m_relativeConstantEdit) : nullptr;
  QLabel* constantLabel = form ? form->LabelFor(m_constantEdit) : nullptr;
  m_relativeConstantEdit->setVisible(m_family == kFamilyGeoCom);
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
  if (m_family == kFamilyGeoCom && m_relativeConstantValid)
    m_relativeConstantEdit->SetText(m_utility.FormatDistance(m_target->GetAbsoluteConstant(), millimetres));
}

void CNewTargetDlg::OnConstantLeft(bool relative) {
  CEditEx* field = relative ? m_relativeConstantEdit : m_constantEdit;
  bool& valid = relative ? m_relativeConstantValid : m_constantValid;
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
  CPrompt(CLoadStr(text::TargetErrorTitle), kErrorIcon).ShowMessage(QSprintf(text::TargetFieldInvalid, CLoadStr(name)));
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
    if (!ParsePrismConstant(m_relativeConstantEdit->text(), &value)) {
      Refuse(m_relativeConstantEdit, text::TargetRelativeConstant);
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

CTargetListDlg::CTargetListDlg(const CSurveyUtility& utility, QWidget* parent)
    : CKWDialog(parent),
      m_utility(utility),
      m_grid(new CGridCtrl),
      m_new(new CBtn),
      m_edit(new CBtn),
      m_delete(new CBtn),
      m_copy(new CBtn) {
  SetTitle(CLoadStr(text::TargetListTitle));
  SetButtonMode(ButtonMode::OkOnly);
  SetOkButton(CLoadStr(text::Close));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_grid, 3);
  auto* row = new QHBoxLayout;
  m_new->Initialize(kNew, icon::NewTarget.id, CLoadStr(text::TargetListNew));
  m_edit->Initialize(kEdit, icon::EditTarget.id, CLoadStr(text::TargetListEdit));
  m_delete->Initialize(kDelete, icon::DeleteTarget.id, CLoadStr(text::TargetListDelete));
  m_copy->Initialize(kCopy, icon::CopyTarget.id, CLoadStr(text::TargetListCopy));
  m_new->setToolTip(CLoadStr(text::NewTargetTitle));
  m_edit->setToolTip(CLoadStr(text::EditTargetTitle));
  m_delete->setToolTip(CLoadStr(text::DeleteTargetTitle));
  m_copy->setToolTip(CLoadStr(text::CopyTargetTitle));
  for (CBtn* button : {m_new, m_edit, m_delete, m_copy}) row->addWidget(button, 1);
  layout->addLayout(row);
  connect(m_new, &QAbstractButton::clicked, this, &CTargetListDlg::OnNew);
  connect(m_edit, &QAbstractButton::clicked, this, &CTargetListDlg::OnEdit);
  connect(m_delete, &QAbstractButton::clicked, this, &CTargetListDlg::OnDelete);
  connect(m_copy, &QAbstractButton::clicked, this, &CTargetListDlg::OnCopy);
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int tapped, int) { OnRowTapped(tapped); });
  connect(m_grid, &CGridCtrl::RowChosen, this, &CTargetListDlg::OnRowTapped);
}

CTargetListDlg::~CTargetListDlg() = default;

void CTargetListDlg::SetParams(CTargetCollection* collection, int selected, int family, const QString& targetFile) {
  m_collection = collection;
  m_selected = selected;
  m_family = family;
  m_targetFile = targetFile;
}

CBtn* CTargetListDlg::Button(int command) const {
  switch (command) {
    case kNew:
      return m_new;
    case kEdit:
      return m_edit;
    case kDelete:
      return m_delete;
    case kCopy:
      return m_copy;
    default:
      return nullptr;
  }
}

void CTargetListDlg::OnInitDialog() {
  SetHelpTopic(m_family == kFamilyGeoCom ? QStringLiteral("screen_target_list_Ridaz.htm")
               : m_family == kFamilyZoom ? QStringLiteral("screen_target_list_Geomax.htm")
                                         : QStringLiteral("screen_target_list.htm"));
  if (!m_collection) return;
  QStringList captions{CLoadStr(text::FileName), CLoadStr(text::TargetListType), CLoadStr(text::TargetListPrism),
                       CLoadStr(m_family == kFamilyGeoCom ? text::TargetConstantGeoCom
                                : m_family == kFamilyZoom ? text::TargetConstantZoom
                                                          : text::TargetConstant)};
  if (m_family == kFamilyGeoCom) captions << CLoadStr(text::TargetRelativeConstant);
  m_grid->SetColumns(captions);
  m_grid->SetFixedColumnCount(1);  // the target's name stays in view
  m_grid->SetListMode(true);
  Refresh();
  m_grid->AutoSizeColumns();
}

void CTargetListDlg::FillGrid() {
  const DistanceFormat millimetres{0, units::kMillimetre, units::kMillimetre, 1};
  int selectedRow = 0;
  for (int index = 0; index < m_collection->GetCount(); ++index) {
    const CTarget& target = *m_collection->GetAt(index);
    if (!target.BelongsTo(m_family)) continue;
    QStringList texts{target.GetName(), CTarget::GetTypeName(target.GetType()), target.GetPrismDefineName(),
                      m_utility.FormatDistance(target.GetConstant(), millimetres)};
    if (m_family == kFamilyGeoCom) texts << m_utility.FormatDistance(target.GetAbsoluteConstant(), millimetres);
    const int row = m_grid->InsertRow(texts);
    m_grid->SetItemData(row, 0, index);
    if (index == m_selected) selectedRow = row;
  }
  m_grid->SetSelectedRow(selectedRow);  // and scrolled into view
}

void CTargetListDlg::Refresh() {
  if (!m_collection) return;
  m_grid->DeleteAllRows();
  FillGrid();
  bool rowSelected = m_grid->GetSelectedRow() > 0;
  if (m_collection->GetCount() == 0 || m_collection->GetAt(0)->GetName().isEmpty()) {
    if (m_collection->GetCount() > 0) m_collection->RemoveAt(0);
    rowSelected = false;
  }
  const CTarget* target = rowSelected ? m_collection->GetAt(m_selected) : nullptr;
  m_copy->setEnabled(target != nullptr);
  m_edit->setEnabled(target && !target->IsBuiltIn());
  m_delete->setEnabled(target && !target->IsBuiltIn());
}

void CTargetListDlg::OnRowTapped(int row) {
  if (row <= 0) return;
  m_selected = static_cast<int>(m_grid->GetItemData(row, 0));
  Refresh();
}

void CTargetListDlg::OnNew() {
  CNewTargetDlg dialog(m_utility, m_family, this);
  dialog.SetTarget(m_collection, nullptr, false);
  if (dialog.DoModal() == IdOk) m_selected = m_collection->GetCount() - 1;
  Refresh();
}

void CTargetListDlg::OnEdit() {
  const CTarget* selected = m_grid->GetSelectedRow() > 0 ? m_collection->GetAt(m_selected) : nullptr;
  if (!selected) return;
  CTarget copy = *selected;
  CNewTargetDlg dialog(m_utility, m_family, this);
  dialog.SetTarget(m_collection, &copy, false);
  if (dialog.DoModal() == IdOk && !m_collection->ReplaceAt(&copy, m_selected))
    CPrompt(CLoadStr(text::EditTargetTitle), kErrorIcon).ShowMessage(QSprintf(text::TargetNotChanged, copy.GetName()));
  Refresh();
}

void CTargetListDlg::OnCopy() {
  const CTarget* selected = m_grid->GetSelectedRow() > 0 ? m_collection->GetAt(m_selected) : nullptr;
  if (!selected) return;
  CTarget copy = *selected;
  if (m_family == kFamilyGeoCom || m_family == kFamilyZoom) copy.SetPrismDefine(kUserDefinedPrism);
  CNewTargetDlg dialog(m_utility, m_family, this);
  dialog.SetTarget(m_collection, &copy, true);
  if (dialog.DoModal() == IdOk) {
    copy.SetManufacturer(0);
    const auto& targets = m_collection->Targets();
    const bool taken = std::any_of(targets.begin(), targets.end(),
                                   [&](const CTarget& other) { return other.GetName() == copy.GetName(); });
    if (taken) {
      CPrompt(CLoadStr(text::NewTargetTitle), kErrorIcon).ShowMessage(QSprintf(text::TargetNameExists, copy.GetName()));
      Refresh();
      return;
    }
    if (!m_collection->Add(copy))
      CPrompt(CLoadStr(text::CopyTargetTitle), kErrorIcon).ShowMessage(CLoadStr(text::TargetNotAdded));
    m_selected = m_collection->GetCount() - 1;
  }
  Refresh();
}

void CTargetListDlg::OnDelete() {
  const CTarget* selected = m_grid->GetSelectedRow() > 0 ? m_collection->GetAt(m_selected) : nullptr;
  if (!selected || selected->IsBuiltIn()) return;
  CPrompt ask(CLoadStr(text::DeleteTargetTitle), kErrorIcon, this);
  if (ask.AskYesNo(QSprintf(text::DeleteTargetQuestion, selected->GetName())) != 1) return;
  const int removed = m_selected;
  if (m_collection->RemoveAt(removed)) {
    emit TargetRemoved(removed);
  } else {
    CPrompt(CLoadStr(text::DeleteTargetTitle), kErrorIcon).ShowMessage(CLoadStr(text::DeleteTargetFailed));
  }
  if (m_selected > 0) --m_selected;
  Refresh();
}

void CTargetListDlg::SaveTargets() {
  if (!m_collection || m_targetFile.isEmpty()) return;
  QString error;
  if (!m_collection->saveTargets(m_targetFile, &error))
    CPrompt(CLoadStr(text::TargetListTitle), kErrorIcon).ShowMessage(QSprintf(text::TargetFileNotWritten, error));
}

void CTargetListDlg::OnOK() {
  SaveTargets();
  CKWDialog::OnOK();
}
