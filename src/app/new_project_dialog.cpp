#include "app/new_project_dialog.h"

#include "app/texts.h"

#include "settings/project_names.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include "platform/base/format.h"

#include <QDir>
#include <QKeyEvent>

CDlgNewProj::CDlgNewProj(QWidget* parent) : CKWDialog(parent) {
  setObjectName(QStringLiteral("CDlgNewProj"));
  SetTitle(CLoadStr(text::NewProjectTitle));
  SetHelpTopic(QStringLiteral("new_project.htm"));
  m_nameEdit = AddForm()->AddText(text::ProjectNameLabel);
}

void CDlgNewProj::OnInitDialog() {
  if (!QDir(m_folder).exists()) {
    Tell(QSprintf("%s %s.", CLoadStr(text::DataFolderMissingForNew), m_folder));
    EndDialog(IdCancel);
    return;
  }
  m_nameEdit->Init(edit_mode::Text);
  m_nameEdit->SetText(m_name);
  m_nameEdit->setFocus();
}

bool CDlgNewProj::PreTranslateKey(QKeyEvent& key) {
  if (key.type() == QEvent::KeyPress && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
    if (CommitFocusedField()) OnOK();
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}

void CDlgNewProj::Tell(const QString& message) {
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(message);
}

void CDlgNewProj::OnOK() {
  m_name = m_nameEdit->text();
  const ProjectNameCheck check = CheckNewProjectName(m_folder, m_name);
  m_nameEdit->SetText(m_name);
  switch (check) {
    case ProjectNameCheck::Valid:
      EndDialog(IdOk);
      return;
    case ProjectNameCheck::Empty:
      Tell(CLoadStr(text::ProjectNameEmpty));
      break;
    case ProjectNameCheck::ForbiddenCharacter: {
      QString message = CLoadStr(text::ProjectNameForbidden);
      for (const char* c = kForbiddenProjectCharacters; *c; ++c) message += QString(QLatin1Char(*c)) + QLatin1Char(' ');
      Tell(message);
      break;
    }
    case ProjectNameCheck::Exists:
      Tell(CLoadStr(text::ProjectExistsStart) + m_name + QLatin1Char('\'') + CLoadStr(text::ProjectExistsMiddle) +
           CLoadStr(text::ProjectExistsEnd));
      break;
  }
  m_nameEdit->setFocus();
}
