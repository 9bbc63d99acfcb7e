#include "coordsys/ui/select_dialog.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/list_dialog.h"
#include "coordsys/ui/predefined_picker.h"
#include "coordsys/ui/texts.h"
#include "ui/combo.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "ui/wait_cursor.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDetailsId = 1151;
constexpr int kEditListId = 1163;
constexpr int kSotmRotation = 180;

}  // namespace

CGeoSelectDlg::CGeoSelectDlg(ICoordSysSelectHost& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_models(new CComboEx), m_systems(new CComboEx), m_description(new QLabel) {
  setObjectName(QStringLiteral("CGeoSelectDlg"));
  SetTitle(CLoadStr(text::CoordSysSelectTitle));
  SetHelpTopic(QStringLiteral("Coordinate_System.htm"));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new CForm(Body());
  LetChoiceShrink(*m_systems);
  LetChoiceShrink(*m_models);
  form->AddRow(CLoadStr(text::CoordSysChoice), m_systems);
  m_description->setWordWrap(true);
  form->AddRow({}, m_description);
  form->AddRow(CLoadStr(text::VerticalModelChoice), m_models);
  layout->addWidget(form);
  auto* buttons = new QHBoxLayout;
  m_detailsButton = new CBtn(Body());
  m_detailsButton->Initialize(kDetailsId, 0, QStringLiteral("Details"));
  m_editListButton = new CBtn(Body());
  m_editListButton->Initialize(kEditListId, 0, QStringLiteral("Edit List"));
  buttons->addWidget(m_detailsButton);
  buttons->addWidget(m_editListButton);
  layout->addLayout(buttons);
  layout->addStretch(1);
  connect(m_detailsButton, &CBtn::Command, this, &CGeoSelectDlg::ShowDetails);
  connect(m_editListButton, &CBtn::Command, this, &CGeoSelectDlg::EditList);
  connect(m_systems, &CComboEx::SelectionChanged, this, [this] {
    m_system = m_systems->currentText();
    UpdateSelection();
  });
  connect(m_models, &CComboEx::SelectionChanged, this, [this] { m_model = m_models->currentText(); });
}

int CGeoSelectDlg::DoModalWithPrompt(int mode, const QString& prompt) {
  m_mode = mode;
  m_prompt = prompt;
  if (m_mode == kPrompt) {
    SetButtonMode(ButtonMode::OkCancel);
    SetCancelButton(CLoadStr(text::SaveAsDefault), 0);
  } else {
    SetButtonMode(ButtonMode::ThreeEqual);
    SetExtraButton(CLoadStr(text::SaveAsDefault));
  }
  return DoModal();
}

void CGeoSelectDlg::OnInitDialog() {
  if (m_mode == kPrompt) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowInfo(m_prompt);
    // Closed while the reason showed, the program asks for no choice.
    if (m_app.ProgramClosing()) {
      EndDialog(IdCancel);
      return;
    }
  }
  m_list = m_app.GetCoordSysList();
  if (!m_app.GetPosition().OpenDictionaries(GetTitle())) {
    EndDialog(IdCancel);
    return;
  }
  m_system = m_app.GetCoordSys();
  m_model = m_app.GetGeoidModelName();
  if (m_system.isEmpty() && m_model.isEmpty()) {
    m_system = m_app.GetDefaultHorzCoordSys();
    m_model = m_app.GetDefaultVertModel();
  }
  UpdateSelection();
}

void CGeoSelectDlg::UpdateSelection() {
  if (!m_list.contains(m_system, Qt::CaseInsensitive)) m_system.clear();
  {
    const QSignalBlocker quiet(m_systems);
    m_systems->clear();
    int chosen = -1;
    for (int i = 0; i < m_list.size(); ++i) {
      m_systems->AddItem(m_list[i], i);
      if (m_list[i].compare(m_system, Qt::CaseInsensitive) == 0) chosen = i;
    }
    m_systems->setCurrentIndex(chosen);
  }
  m_system = m_systems->currentIndex() >= 0 ? m_systems->currentText() : QString();
  m_detailsButton->setEnabled(m_systems->currentIndex() >= 0);
  CGeoCoordSys system;
  system.SetName(m_system);
  m_description->setText(m_system.isEmpty() ? QString() : system.GetSummary());
  {
    const QSignalBlocker quiet(m_models);
    CComboChoices models(*m_models);
    m_app.GetPosition().FillGeoidCombo(models, m_model, false);
    if ((m_model.isEmpty() || m_models->currentIndex() < 0) && m_models->count() > 0) m_models->setCurrentIndex(0);
  }
  m_model = m_models->currentText();
  AskDisplayOrientation();
}

void CGeoSelectDlg::AskDisplayOrientation() {
  CGeoCoordSys system;
  if (m_system.isEmpty() || system.SetName(m_system), !system.IsValid()) return;
  const bool sotm = system.IsSotmProjection();
  const int wanted = sotm ? kSotmRotation : 0;
  if (m_app.GetCoordinatesOriented() == wanted) return;
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(sotm ? text::TurnDisplaySouth : text::TurnDisplayNorth)) != 1) return;
  m_app.SetCoordinatesOriented(wanted);
  m_app.SaveSettings();
}

void CGeoSelectDlg::ShowDetails() {
  CGeoCoordSys system;
  system.SetName(m_system);
  CGeocsDetailsDlg details(m_app, this);
  details.SetCoordSys(&system, true);
  details.DoModal();
}

void CGeoSelectDlg::EditList() {
  CGeocsListDlg list(m_app, this);
  list.SetList(m_list, m_system);
  if (list.DoModal() == IdOk) list.GetList(m_list, m_removed);
  UpdateSelection();
}

void CGeoSelectDlg::SetAsDefault() {
  m_app.SetDefaultHorzCoordSys(m_system);
  m_app.SetDefaultVertModel(m_model);
  m_app.SaveSettings();
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowInfo(CLoadStr(text::SystemDefaultsSaved));
}

void CGeoSelectDlg::OnExtra() { SetAsDefault(); }

void CGeoSelectDlg::OnCancel() {
  // In prompt mode the right button saves the defaults; the dialog ends only with a choice.
  if (m_mode == kPrompt) {
    SetAsDefault();
    return;
  }
  CKWDialog::OnCancel();
}

void CGeoSelectDlg::OnOK() {
  if (m_system.isEmpty()) {
    CPrompt prompt(CLoadStr(text::NoSystemChosenTitle), 4, this);
    prompt.ShowMessage(CLoadStr(text::ChooseSystem));
    return;
  }
  const CWaitCursor wait;
  // The choice must work before anything of the project changes: a failure keeps the previous system and model.
  QString error;
  CGPSPosition& position = m_app.GetPosition();
  const QString previousSystem = position.CoordSys(), previousModel = position.VerticalModel();
  if (!position.SetProjection(m_system, m_model, error)) {
    // A set-up that fails on its model has already taken the new system; positions must go on in the old one.
    if (!previousSystem.isEmpty()) {
      QString ignored;
      (void)position.SetProjection(previousSystem, previousModel, ignored);
    }
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(error);
    return;
  }
  m_app.GetCoordSysList() = m_list;
  int deleted = 0;
  QString failures;
  for (const QString& name : m_removed) {
    // A name created again after it was marked stays.
    if (m_list.contains(name, Qt::CaseInsensitive)) continue;
    CGeoCoordSys system;
    system.SetName(name);
    QString error;
    if (system.DeleteUserDefinition(&error)) {
      ++deleted;
      continue;
    }
    // The definition is still stored, so its name stays in the list where the user can see it and try again.
    m_app.GetCoordSysList().append(name);
    failures += (failures.isEmpty() ? QString() : QStringLiteral("\n")) + QSprintf(text::SystemNotDeleted, name, error);
  }
  if (deleted > 0) m_app.BackupUserCoordSys();
  if (!failures.isEmpty()) CPrompt(GetTitle(), 4, this).ShowMessage(failures);
  m_app.SetCoordSys(m_system);
  m_app.SetGeoidModelName(m_model);
  QString group;
  m_app.GetPosition().GetGroupOfCoordSys(m_system, group, false);
  m_app.WriteCoordSysRecords(group.remove(u','), QString(m_system).remove(u','), m_model);
  m_app.SaveSettings();
  CKWDialog::OnOK();
}
