#include "coordsys/ui/details_dialog.h"

#include "coordsys/texts.h"
#include "coordsys/ui/texts.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QMetaObject>
#include <QVBoxLayout>

namespace {

constexpr int kTreeId = 2578;
constexpr int kBoxLength = 256;
constexpr int kSemiMajorField = 204;
constexpr int kSemiMinorField = 205;
constexpr int kFlatteningField = 206;

}  // namespace

CGeocsDetailsDlg::CGeocsDetailsDlg(ICoordSysScreens& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_tree(new COptionTree) {
  setObjectName(QStringLiteral("CGeocsDetailsDlg"));
  SetHelpTopic(QStringLiteral("Coordinate_System_Details.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new CForm(Body());
  m_keyNameBox = form->AddText(text::KeyNameLabel, kBoxLength);
  m_descriptionBox = form->AddText(text::DescriptionLabel, kBoxLength);
  layout->addWidget(form);
  m_tree->setParent(Body());
  layout->addWidget(m_tree, 1);
}

CGeocsDetailsDlg::~CGeocsDetailsDlg() {
  // The rows point at items of the tree; the tree goes first so that no item outlives its field's record.
  delete m_tree;
}

void CGeocsDetailsDlg::SetCoordSys(CGeoCoordSys* system, bool view) {
  if (!system) return;
  m_source = system;
  m_projection = system->GetProjectionCode();
  m_datumMethod = system->GetDatumMethodCode();
  m_keyName = system->GetName();
  m_description = system->GetDescription();
  m_view = view;
}

bool CGeocsDetailsDlg::IsEditable() { return !(m_view && (!m_source || !m_source->IsUserDefined())); }

void CGeocsDetailsDlg::OnInitDialog() {
  const bool userDefinedSource = m_source && m_source->IsUserDefined();
  if (!m_source)
    SetTitle(CLoadStr(text::NewSystemTitle));
  else if (m_copy && !m_view)
    SetTitle(CLoadStr(text::CopySystemTitle));
  else if (userDefinedSource)
    SetTitle(CLoadStr(text::EditSystemTitle));
  else
    SetTitle(CLoadStr(text::SystemDetailsTitle));
  // An edited or shown user-defined system keeps its key name.
  if (userDefinedSource && !m_copy) m_keyNameBox->setEnabled(false);

  if (!m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  BuildTree();
  m_tree->setFocus();
  if (m_view) {
    m_keyNameBox->setReadOnly(true);
    m_descriptionBox->setReadOnly(true);
  }
  m_keyNameBox->SetText(m_keyName);
  m_descriptionBox->SetText(m_description);
}

void CGeocsDetailsDlg::BuildTree() {
  m_tree->hide();
  m_tree->DeleteAllItems();
  m_datumChoice = nullptr;
  m_projectionChoice = nullptr;
  m_ellipsoidGroup = m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(text::EllipsoidGroup));
  DefinitionFields ellipsoid;
  CGeoCoordSys().GetEllipsoidFields(m_source, ellipsoid);
  CreateFields(m_ellipsoidFields, ellipsoid);
  AddEllipsoidItems();
  m_datumGroup = m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(text::DatumGroup));
  RebuildDatum(true);
  m_projectionGroup = m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(text::ProjectionGroup));
  RebuildProjection(true);
  m_tree->ExpandAllItems();
  m_tree->show();
}

void CGeocsDetailsDlg::RebuildProjection(bool building) {
  if (!building) m_tree->hide();
  while (COptionTreeItem* child = m_projectionGroup->GetChild()) m_tree->DeleteItem(child);
  m_projectionChoice = nullptr;
  for (FieldRow& row : m_projectionFields) row.item = nullptr;
  if (!m_view) {
    std::vector<int> codes;
    QStringList names;
    CGeoCoordSys::GetSupportedProjections(codes, names);
    m_projectionChoice = AddComboItem(m_projectionGroup, CLoadStr(text::ProjectionChoice), codes, names, m_projection);
  } else if (QString keyName; CGeoCoordSys::GetProjectionKeyName(m_projection, keyName)) {
    AddViewItem(m_projectionGroup, CLoadStr(text::ProjectionChoice), keyName);
  }
  if (m_projection >= 0) {
    DefinitionFields fields;
    CGeoCoordSys().GetProjectionFields(m_source, m_projection, fields);
    CreateFields(m_projectionFields, fields);
    AddFieldItems(m_projectionFields, m_projectionGroup);
  } else {
    m_projectionFields.clear();
  }
  if (!building) {
    m_tree->ExpandAllChildren(m_projectionGroup);
    m_tree->show();
  }
}

void CGeocsDetailsDlg::RebuildDatum(bool building) {
  if (!building) m_tree->hide();
  while (COptionTreeItem* child = m_datumGroup->GetChild()) m_tree->DeleteItem(child);
  m_datumChoice = nullptr;
  for (FieldRow& row : m_datumFields) row.item = nullptr;
  if (!m_view) {
    std::vector<int> codes;
    QStringList names;
    CGeoCoordSys::GetSupportedDatumMethods(codes, names);
    m_datumChoice = AddComboItem(m_datumGroup, CLoadStr(text::DatumMethodChoice), codes, names, m_datumMethod);
  } else {
    QString name;
    CGeoCoordSys::GetDatumMethodName(m_datumMethod, name);
    AddViewItem(m_datumGroup, CLoadStr(text::DatumMethodChoice), name);
  }
  if (m_datumMethod >= 0) {
    DefinitionFields fields;
    CGeoCoordSys().GetDatumFields(m_source, m_datumMethod, fields);
    CreateFields(m_datumFields, fields);
    AddFieldItems(m_datumFields, m_datumGroup);
  } else {
    m_datumFields.clear();
  }
  if (!building) {
    m_tree->ExpandAllChildren(m_datumGroup);
    m_tree->show();
  }
}

COptionTreeItemComboBox* CGeocsDetailsDlg::AddComboItem(COptionTreeItem* group, const QString& label,
                                                        const std::vector<int>& codes, const QStringList& names,
                                                        int code) {
  auto* choice = m_tree->Insert(new COptionTreeItemComboBox, group, label);
  choice->CreateComboItem();
  if (!m_source && code < 0) choice->AddItem(CLoadStr(text::ChooseEntry), -1);
  for (std::size_t i = 0; i < codes.size() && i < static_cast<std::size_t>(names.size()); ++i)
    choice->AddItem(names[static_cast<int>(i)], codes[i]);
  if (code >= 0)
    choice->SelectByData(code, true);
  else if (choice->Combo()->count() > 0)
    choice->Combo()->setCurrentIndex(0);
  return choice;
}

void CGeocsDetailsDlg::AddViewItem(COptionTreeItem* group, const QString& label, const QString& value) {
  auto* item = m_tree->Insert(new COptionTreeItemEdit, group, label);
  item->CreateEditItem(0);
  item->SetEditText(value);
  item->SetReadOnly(true);
}

void CGeocsDetailsDlg::CreateFields(FieldRows& rows, const DefinitionFields& fields) {
  rows.clear();
  for (int i = 0; i < fields.labels.size(); ++i) {
    auto field = std::make_unique<CGeocsField>();
    const auto at = static_cast<std::size_t>(i);
    field->Init(at < fields.ids.size() ? fields.ids[at] : 0, fields.labels[i],
                at < fields.kinds.size() ? fields.kinds[at] : kFieldNumber);
    if (!fields.values.empty() && at < fields.values.size()) field->SetValue(fields.values[at]);
    rows.push_back({std::move(field), nullptr});
  }
}

void CGeocsDetailsDlg::AddFieldItems(FieldRows& rows, COptionTreeItem* group) {
  for (FieldRow& row : rows) {
    row.item = m_tree->Insert(new COptionTreeItemEdit, group, row.field->Label());
    row.item->CreateEditItem(0);
    row.item->SetEditText(row.field->Format(m_app.GetUnits()));
    row.item->SetReadOnly(m_view || row.field->Kind() == kFieldFlattening);
  }
}

void CGeocsDetailsDlg::AddEllipsoidItems() {
  AddFieldItems(m_ellipsoidFields, m_ellipsoidGroup);
  if (m_view) return;
  FieldRow* major = FindRow(kSemiMajorField);
  FieldRow* minor = FindRow(kSemiMinorField);
  FieldRow* flattening = FindRow(kFlatteningField);
  if (!major || !minor || !flattening) return;
  major->field->SetLink(1, flattening->field.get());
  minor->field->SetLink(2, flattening->field.get());
  flattening->field->CacheAxes(major->field->HasValue() ? major->field->Value() : 0,
                               minor->field->HasValue() ? minor->field->Value() : 0);
  flattening->field->SetChangedHandler([this](CGeocsField& changed) {
    for (FieldRow& row : m_ellipsoidFields)
      if (row.field.get() == &changed && row.item) row.item->SetEditText(changed.Format(m_app.GetUnits()));
  });
}

CGeocsDetailsDlg::FieldRow* CGeocsDetailsDlg::FindRow(const COptionTreeItem* item) {
  for (FieldRows* rows : {&m_projectionFields, &m_datumFields, &m_ellipsoidFields})
    for (FieldRow& row : *rows)
      if (row.item && row.item == item) return &row;
  return nullptr;
}

CGeocsDetailsDlg::FieldRow* CGeocsDetailsDlg::FindRow(int fieldId) {
  for (FieldRows* rows : {&m_projectionFields, &m_datumFields, &m_ellipsoidFields})
    for (FieldRow& row : *rows)
      if (row.field->Id() == fieldId) return &row;
  return nullptr;
}

long CGeocsDetailsDlg::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (code != kItemChanged || !item) return 0;
  // A new choice rebuilds its group once the tree has finished with the notice, since the rebuild deletes the
  // row that sent it.
  if (item == m_projectionChoice) {
    const int chosen = static_cast<int>(m_projectionChoice->GetSelectedData());
    if (chosen != m_projection) {
      m_projection = chosen;
      QMetaObject::invokeMethod(
          this, [this] { RebuildProjection(false); }, Qt::QueuedConnection);
    }
  } else if (item == m_datumChoice) {
    const int chosen = static_cast<int>(m_datumChoice->GetSelectedData());
    if (chosen != m_datumMethod) {
      m_datumMethod = chosen;
      QMetaObject::invokeMethod(
          this, [this] { RebuildDatum(false); }, Qt::QueuedConnection);
    }
  } else if (FieldRow* row = FindRow(item)) {
    // Latitude and longitude fields read their own hemisphere letters; every text goes to the field as typed.
    QString error;
    if (row->field->Parse(row->item->GetEditText(), m_app.GetUnits(), &error))
      row->item->SetEditText(row->field->Format(m_app.GetUnits()));
    // The message waits until the row has finished with its edit.
    if (!error.isEmpty())
      QMetaObject::invokeMethod(
          this,
          [this, error] {
            CPrompt prompt(GetTitle(), 4, this);
            prompt.ShowMessage(error);
          },
          Qt::QueuedConnection);
  }
  return 0;
}

bool CGeocsDetailsDlg::Validate(QString& error, int& fieldId) const {
  const auto missing = [&](const FieldRows& rows, const Text& lead) {
    for (const FieldRow& row : rows)
      if (!row.field->HasValue()) {
        error = CLoadStr(lead) + row.field->Label();
        fieldId = row.field->Id();
        return true;
      }
    return false;
  };
  if (m_projection < 0) {
    error = CLoadStr(text::ChooseProjection);
    fieldId = kProjectionChoiceField;
    return false;
  }
  if (missing(m_projectionFields, text::ProjectionValueMissing)) return false;
  if (m_datumMethod < 0) {
    error = CLoadStr(text::ChooseDatumMethod);
    fieldId = kDatumChoiceField;
    return false;
  }
  if (missing(m_datumFields, text::DatumValueMissing)) return false;
  return !missing(m_ellipsoidFields, text::EllipsoidValueMissing);
}

void CGeocsDetailsDlg::CollectValues(const FieldRows& rows, std::vector<int>& ids, std::vector<double>& values) {
  for (const FieldRow& row : rows)
    if (row.field->HasValue()) {
      ids.push_back(row.field->Id());
      values.push_back(row.field->Value());
    }
}

bool CGeocsDetailsDlg::BuildDefinition(QString& error, int& fieldId) {
  m_result = std::make_unique<CGeoCoordSys>();
  bool built = m_result->InitUserDefinition(m_keyName, m_description, &error, &fieldId) && Validate(error, fieldId);
  if (built) {
    std::vector<int> ids;
    std::vector<double> values;
    CollectValues(m_projectionFields, ids, values);
    m_result->SetProjectionParameters(m_projection, ids, values);
    ids.clear(), values.clear();
    CollectValues(m_datumFields, ids, values);
    m_result->SetDatumParameters(m_datumMethod, ids, values);
    ids.clear(), values.clear();
    CollectValues(m_ellipsoidFields, ids, values);
    m_result->SetEllipsoidParameters(ids, values);
    std::vector<int> fieldIds;
    QStringList messages;
    built = m_result->CheckDefinition(fieldIds, messages);
    if (!built) {
      error = messages.isEmpty() ? CLoadStr(text::DefinitionProblem) : messages.front();
      fieldId = fieldIds.empty() ? 0 : fieldIds.front();
    }
  }
  if (!built) m_result.reset();
  return built;
}

bool CGeocsDetailsDlg::ConfirmReplace() {
  // Only a new or copied definition can take a name that is already in use.
  if (m_source && !m_copy) return true;
  CGeoCoordSys existing;
  existing.SetName(m_keyName);
  if (!existing.IsValid() || !existing.IsUserDefined()) return true;
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(m_keyName + CLoadStr(text::ReplaceExistingSystem)) == 1) return true;
  FocusField(CGeoCoordSys::kKeyNameField);
  return false;
}

void CGeocsDetailsDlg::OnOK() {
  m_keyName = m_keyNameBox->text().trimmed();
  m_description = m_descriptionBox->text();
  // A view only closes: building the definition again would reset what the fields do not show.
  if (m_view) {
    CKWDialog::OnOK();
    return;
  }
  QString error;
  int fieldId = 0;
  if (!BuildDefinition(error, fieldId)) {
    CPrompt prompt(CLoadStr(text::DefinitionIncompleteTitle), 4, this);
    prompt.ShowMessage(error);
    FocusField(fieldId);
    return;
  }
  if (!ConfirmReplace()) {
    m_result.reset();
    return;
  }
  error = CLoadStr(text::DefinitionNotStored);
  if (!m_result->SaveUserDefinition(&error)) {
    CPrompt prompt(CLoadStr(text::StoreDefinitionTitle), 4, this);
    prompt.ShowMessage(error);
    m_result.reset();
    return;
  }
  m_app.BackupUserCoordSys();
  if (m_source && !m_copy) {
    CPrompt prompt(CLoadStr(text::EditSystemTitle), 4, this);
    prompt.ShowInfo(CLoadStr(text::ChangesAfterRestart));
  }
  CKWDialog::OnOK();
}

void CGeocsDetailsDlg::FocusItem(COptionTreeItem* item) {
  if (!item) return;
  item->Select(true);
  m_tree->EnsureVisible(item);
  m_tree->SetFocusedItem(item);
}

void CGeocsDetailsDlg::FocusGroup(COptionTreeItem* group) {
  if (!group) return;
  if (COptionTreeItem* first = group->GetChild()) {
    first->Select(true);
    m_tree->SetFocusedItem(first);
  }
  m_tree->EnsureVisible(group);
}

void CGeocsDetailsDlg::FocusField(int fieldId) {
  m_tree->SelectItems(nullptr, false);
  m_tree->SetFocusedItem(nullptr);
  switch (fieldId) {
    case CGeoCoordSys::kKeyNameField:
      m_keyNameBox->setFocus();
      break;
    case CGeoCoordSys::kDescriptionField:
      m_descriptionBox->setFocus();
      break;
    case kProjectionChoiceField:
      FocusItem(m_projectionGroup ? m_projectionGroup->GetChild() : nullptr);
      break;
    case kProjectionGroupField:
      FocusGroup(m_projectionGroup);
      break;
    case kDatumGroupField:
      FocusGroup(m_datumGroup);
      break;
    case kDatumChoiceField:
      FocusItem(m_datumGroup ? m_datumGroup->GetChild() : nullptr);
      break;
    case kEllipsoidGroupField:
      FocusGroup(m_ellipsoidGroup);
      break;
    default:
      if (FieldRow* row = FindRow(fieldId)) FocusItem(row->item);
      break;
  }
}
