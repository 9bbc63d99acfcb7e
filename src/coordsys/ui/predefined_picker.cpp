#include "coordsys/ui/predefined_picker.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/ui/texts.h"
#include "ui/combo.h"
#include "ui/form.h"
#include "ui/wait_cursor.h"

#include <QLabel>

CGeoPredefDlg::CGeoPredefDlg(ICoordSysScreens& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_groups(new CComboEx), m_systems(new CComboEx), m_description(new QLabel) {
  SetTitle(CLoadStr(text::PredefinedSystemTitle));
  SetHelpTopic(QStringLiteral("Predefined_System.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* form = AddForm();
  LetChoiceShrink(*m_groups);
  LetChoiceShrink(*m_systems);
  form->AddRow(CLoadStr(text::CoordSysGroup), m_groups);
  form->AddRow(CLoadStr(text::CoordSysSystem), m_systems);
  m_description->setWordWrap(true);
  form->AddRow({}, m_description);
  connect(m_groups, &CComboEx::SelectionChanged, this, &CGeoPredefDlg::GroupChanged);
  connect(m_systems, &CComboEx::SelectionChanged, this, &CGeoPredefDlg::SystemChanged);
}

int CGeoPredefDlg::SetExclusionList(const QStringList* excluded) {
  m_excluded = excluded;
  return 1;
}

void CGeoPredefDlg::OnInitDialog() {
  if (!m_app.GetPosition().OpenDictionaries(GetTitle())) {
    EndDialog(IdCancel);
    return;
  }
  m_selected = m_app.GetCoordSys();
  if (m_selected.isEmpty()) m_selected = m_app.GetDefaultHorzCoordSys();
  const CWaitCursor wait;
  m_app.GetPosition().GetGroupOfCoordSys(m_selected, m_group, false);
  FillCombos();
}

void CGeoPredefDlg::FillCombos() {
  CGPSPosition& position = m_app.GetPosition();
  CComboChoices groups(*m_groups);
  position.FillGroupCombo(groups, m_group, true);
  if (m_group.isEmpty()) groups.SetCurSel(-1);
  CComboChoices systems(*m_systems);
  const int group = m_groups->currentIndex() >= 0 ? static_cast<int>(m_groups->GetSelectedData()) : -1;
  position.FillCoordSysCombo(systems, group, m_selected, m_excluded);
  if (m_selected.isEmpty()) systems.SetCurSel(-1);
  m_selected = m_systems->currentText();
  CGeoCoordSys system;
  system.SetName(m_selected);
  m_description->setText(m_selected.isEmpty() ? QString() : system.GetSummary());
}

void CGeoPredefDlg::GroupChanged() {
  CGPSPosition& position = m_app.GetPosition();
  const int group = static_cast<int>(m_groups->GetSelectedData());
  position.GetGroupDescription(group, m_group);
  const CWaitCursor wait;
  FillCombos();
  QString first;
  if (m_systems->currentIndex() >= 0 &&
      position.GetCoordSysInGroup(group, static_cast<int>(m_systems->GetSelectedData()), first))
    m_selected = first;
}

void CGeoPredefDlg::SystemChanged() {
  m_selected = m_systems->currentText();
  FillCombos();
}
