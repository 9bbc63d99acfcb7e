#include "gnss/ui/profile_page.h"

#include "gnss/core/gnss_config.h"
#include "platform/base/text.h"
#include "ui/combo.h"
#include "ui/form.h"

void CGnssProfilePage::StoreProfile() {
  m_profileSource.Config().ValidateProfile();
  m_profileSource.SaveSettings();
}

void CGnssProfilePage::OnCancel() {
  StoreProfile();
  CKWDialog::OnCancel();
}

CComboEx* CGnssProfilePage::AddList(CForm& form, const Text& label) {
  auto* list = new CComboEx;
  form.AddRow(CLoadStr(label), list);
  connect(list, &QComboBox::currentIndexChanged, this, [this, list] { Changed(list); });
  return list;
}
