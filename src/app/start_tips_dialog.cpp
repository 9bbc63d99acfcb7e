#include "app/start_tips_dialog.h"

#include "app/texts.h"

#include "ui/static_text.h"

#include "platform/widgets/button.h"

#include <QCheckBox>
#include <QVBoxLayout>

CStartTipsDlg::CStartTipsDlg(int& setting, std::function<void()> save, QWidget* parent)
    : CKWDialog(parent), m_setting(setting), m_save(std::move(save)) {
  setObjectName(QStringLiteral("CStartTipsDlg"));
  SetTitle(CLoadStr(text::StartTipsTitle));
  SetHelpTopic(QStringLiteral("start_tips.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::StartTipsOk));
  SetCancelButton(CLoadStr(text::StartTipsNext), 0, 0);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(5, 5, 5, 5);
  m_tip = new CStaticEx(Body());
  m_tip->setWordWrap(true);
  m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(m_tip, 1);
  m_switchOff = new QCheckBox(CLoadStr(text::StartTipsOff), Body());
  layout->addWidget(m_switchOff);
}

int CStartTipsDlg::DoModalTips(const QString& helpFolder) {
  if (m_setting < 1) return IdCancel;
  m_tips.emplace(LoadStartTips(helpFolder), m_setting);
  if (!m_tips->ShouldShow()) return IdCancel;
  return DoModal();
}

QString CStartTipsDlg::CurrentTip() const { return m_tip->text(); }

void CStartTipsDlg::OnInitDialog() {
  ShowCurrent();
  if (OkButton()) OkButton()->setFocus();
}

void CStartTipsDlg::ShowCurrent() {
  if (m_tips) m_tip->setText(m_tips->Current());
}

void CStartTipsDlg::OnCancel() {
  if (!m_tips) return;
  m_tips->Next();
  ShowCurrent();
}

void CStartTipsDlg::OnOK() {
  if (m_tips) m_tips->Accept(m_switchOff->isChecked());
  if (m_save) m_save();
  EndDialog(IdOk);
}
