#include "coordsys/ui/list_dialog.h"

#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/predefined_picker.h"
#include "coordsys/ui/texts.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"

#include "platform/widgets/button.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTreeId = 2578;

enum ButtonId : int {
  kAddPredefinedId = 1151,
  kNewUserDefinedId = 1157,
  kEditUserDefinedId = 1158,
  kDeleteUserDefinedId = 1159,
  kRemoveFromListId = 1153,
  kCopyPredefinedId = 3277,
};

}  // namespace

CGeocsListDlg::CGeocsListDlg(ICoordSysScreens& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_tree(new COptionTree) {
  setObjectName(QStringLiteral("CGeocsListDlg"));
  SetHelpTopic(QStringLiteral("Coordinate_System_List.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QGridLayout;
  const auto button = [&](int id, const char* caption, int row, int column, void (CGeocsListDlg::*command)()) {
    auto* made = new CBtn(Body());
    made->Initialize(id, 0, QString::fromLatin1(caption));
    buttons->addWidget(made, row, column);
    connect(made, &CBtn::Command, this, command);
    return made;
  };
  // The captions are the program's own and are not translated.
  // Two to a row, so that the long captions fit a narrow screen.
  m_addButton = button(kAddPredefinedId, "Add Predefined", 0, 0, &CGeocsListDlg::OnAddPredefined);
  m_copyButton = button(kCopyPredefinedId, "Copy Predefined", 0, 1, &CGeocsListDlg::OnCopyPredefined);
  m_newButton = button(kNewUserDefinedId, "New User-Defined", 1, 0, &CGeocsListDlg::OnNewUserDefined);
  m_editButton = button(kEditUserDefinedId, "Edit User-Defined", 1, 1, &CGeocsListDlg::OnEditUserDefined);
  m_deleteButton = button(kDeleteUserDefinedId, "Delete User-Defined", 2, 0, &CGeocsListDlg::OnDeleteUserDefined);
  m_removeButton = button(kRemoveFromListId, "Remove From List", 2, 1, &CGeocsListDlg::OnRemoveFromList);
  layout->addLayout(buttons);
  m_tree->setParent(Body());
  layout->addWidget(m_tree, 1);
}

CGeocsListDlg::~CGeocsListDlg() = default;

void CGeocsListDlg::SetList(const QStringList& names, const QString& current) {
  m_collection.AddNames(names, nullptr);
  m_selected = m_collection.IndexOf(current);
}

int CGeocsListDlg::GetList(QStringList& names, QStringList& removed) const {
  names.clear();
  for (int i = 0; i < m_collection.GetCount(); ++i) names.push_back(m_collection.GetAt(i)->GetName());
  m_collection.MergeRemovedNames(removed);
  return 1;
}

void CGeocsListDlg::OnInitDialog() {
  SetTitle(CLoadStr(text::SystemListTitle));
  if (!m_tree->Create(kShadedMargin | kShadedCategories | kHighlightSelected, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  m_tree->setFocus();
  RefreshList();
}

void CGeocsListDlg::RefreshList() {
  m_tree->hide();
  m_tree->DeleteAllItems();
  m_itemIds.clear();
  if (m_selected >= m_collection.GetCount()) m_selected = m_collection.GetCount() - 1;
  COptionTreeItem* root = m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(text::SystemListRoot));
  COptionTreeItem* selected = nullptr;
  for (int i = 0; i < m_collection.GetCount(); ++i) {
    CGeoCoordSys* system = m_collection.GetAt(i);
    auto* item = m_tree->Insert(new COptionTreeItemEdit, root, system->GetName());
    item->CreateEditItem(0);
    item->SetEditText(CLoadStr(system->IsUserDefined() ? text::UserDefinedMark : text::PredefinedMark));
    item->SetReadOnly(true);
    m_itemIds.push_back(item->GetCtrlID());
    if (i == m_selected) selected = item;
  }
  m_tree->ExpandAllItems();
  m_tree->show();
  if (selected) {
    selected->Select(true);
    m_tree->EnsureVisible(selected);
    m_tree->SetFocusedItem(selected);
  }
  UpdateButtons();
}

void CGeocsListDlg::UpdateButtons() {
  CGeoCoordSys* system = m_selected >= 0 ? m_collection.GetAt(m_selected) : nullptr;
  const bool userDefined = system && system->IsUserDefined();
  m_editButton->setEnabled(userDefined);
  m_deleteButton->setEnabled(userDefined);
  m_removeButton->setEnabled(system != nullptr);
}

int CGeocsListDlg::FindItemIndex(int itemId) const {
  const auto found = std::find(m_itemIds.begin(), m_itemIds.end(), itemId);
  return found == m_itemIds.end() ? -1 : static_cast<int>(found - m_itemIds.begin());
}

long CGeocsListDlg::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  // A row chosen with the keys counts as a tap: the buttons always act on the row that is shown chosen.
  if ((code == kItemClicked || code == kFocusChanged) && item) {
    m_selected = FindItemIndex(item->GetCtrlID());
    UpdateButtons();
  }
  return 0;
}

bool CGeocsListDlg::PickPredefined() {
  QStringList excluded;
  m_collection.MergeRemovedNames(excluded);
  CGeoPredefDlg picker(m_app, this);
  picker.SetExclusionList(&excluded);
  if (picker.DoModal() != IdOk) return false;
  const QString chosen = picker.GetSelected();
  const bool added = !chosen.isEmpty() && m_collection.Add(chosen);
  if (added) m_selected = m_collection.IndexOf(chosen);
  RefreshList();
  return added;
}

void CGeocsListDlg::OnAddPredefined() { PickPredefined(); }

void CGeocsListDlg::OnNewUserDefined() {
  CGeocsDetailsDlg details(m_app, this);
  details.SetCoordSys(nullptr, false);
  if (details.DoModal() == IdOk) {
    if (const std::unique_ptr<CGeoCoordSys> created = details.TakeResult()) {
      const QString name = created->GetName();
      if (m_collection.Add(name)) m_selected = m_collection.IndexOf(name);
    }
  }
  RefreshList();
}

void CGeocsListDlg::OnEditUserDefined() {
  CGeoCoordSys* system = m_selected >= 0 ? m_collection.GetAt(m_selected) : nullptr;
  if (!system) return;
  CGeocsDetailsDlg details(m_app, this);
  details.SetCoordSys(system, false);
  if (details.DoModal() == IdOk) {
    if (std::unique_ptr<CGeoCoordSys> edited = details.TakeResult()) {
      m_collection.ReplaceAt(m_selected, std::move(edited));
      RefreshList();
    }
  }
}

void CGeocsListDlg::RemoveFocused(bool remember) {
  if (COptionTreeItem* focused = m_tree->GetFocusedItem()) {
    const int index = FindItemIndex(focused->GetCtrlID());
    m_tree->DeleteItem(focused);
    if (!m_collection.RemoveAt(index, remember))
      CPrompt(GetTitle(), 4, this).ShowMessage(CLoadStr(text::NotInListTitle));
  }
  RefreshList();
}

void CGeocsListDlg::OnDeleteUserDefined() { RemoveFocused(true); }

void CGeocsListDlg::OnRemoveFromList() { RemoveFocused(false); }

void CGeocsListDlg::OnCopyPredefined() {
  // Nothing is copied when the picker was cancelled or its choice could not be listed: the selected row may be
  // any other system.
  if (!PickPredefined()) return;
  CGeoCoordSys* system = m_selected >= 0 ? m_collection.GetAt(m_selected) : nullptr;
  if (!system) return;
  if (!CGeoCoordSys::IsSupportedDatumMethod(system->GetDatumMethodCode()) ||
      !CGeoCoordSys::IsSupportedProjection(system->GetProjectionCode()) || !system->RecordHoldsProjection()) {
    CPrompt prompt(CLoadStr(text::CopyRefusedTitle), 4, this);
    prompt.ShowMessage(CLoadStr(text::CopyRefused));
    return;
  }
  CGeocsDetailsDlg details(m_app, this);
  details.SetCopy(true);
  details.SetCoordSys(system, false);
  if (details.DoModal() == IdOk) {
    if (std::unique_ptr<CGeoCoordSys> copied = details.TakeResult()) {
      m_collection.ReplaceAt(m_selected, std::move(copied));
      RefreshList();
    }
  }
}
