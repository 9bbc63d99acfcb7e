#include "data/ui/advanced_point_options.h"

#include "data/ui/texts.h"
#include "landxml/point_table.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"

CPntEditAdvanced::CPntEditAdvanced(QWidget* parent) : CKWDialog(parent) {
  CForm* form = AddForm();
  m_roles = new CComboEx(form);
  form->AddRow(CLoadStr(text::RoleLabel), m_roles);
  m_timeStamp = form->AddText(text::TimeStampLabel);
  m_timeStamp->setReadOnly(true);
}

void CPntEditAdvanced::OnInitDialog() {
  SetTitle(CLoadStr(text::AdvancedOptionsTitle));
  SetHelpTopic(QStringLiteral("store_edit_points.htm"));
  m_roles->clear();
  for (int entry : kRoleOrder) m_roles->AddItem(lx::RoleName(entry), entry);
  m_roles->setCurrentIndex(-1);
  m_roles->SelectByData(role, true);
  m_timeStamp->SetText(timeStamp);
}

void CPntEditAdvanced::OnOK() {
  if (m_roles->currentIndex() >= 0) role = static_cast<int>(m_roles->GetSelectedData());
  EndDialog(IdOk);
}
