#include "ui/prompt.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "ui/texts.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

CPrompt::CPrompt(const QString& title, int kind, QWidget* parent)
    : CKWDialog(parent),
      m_editInput(new CEditEx(Body())),
      m_btnCheck(new QCheckBox(Body())),
      m_editMessage(new QPlainTextEdit(Body())),
      m_stcMessage(new CStaticEx(Body())),
      m_nSoundKind(kind) {
  SetHelpTopic(QStringLiteral("Messages.htm"));
  SetTitle(title);
  m_stcMessage->setWordWrap(true);
  m_stcMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_stcMessage->setTextInteractionFlags(Qt::NoTextInteraction);
  m_editMessage->setReadOnly(true);
  m_editMessage->setFrameShape(QFrame::NoFrame);
  m_editMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_editMessage->setFocusPolicy(Qt::NoFocus);
  for (QWidget* part : {static_cast<QWidget*>(m_editInput), static_cast<QWidget*>(m_btnCheck),
                        static_cast<QWidget*>(m_editMessage), static_cast<QWidget*>(m_stcMessage)})
    part->hide();
  connect(m_btnCheck, &QCheckBox::toggled, this, [this](bool on) { m_bChecked = on; });
  connect(m_editInput, &CEditEx::Committed, this, [this](const QString& typed) { m_strInput = typed; });
}

int CPrompt::Run() {
  const int result = DoModal();
  return result == IdCancel ? 0 : result;
}

int CPrompt::Show(const QString& message, bool focusLeft, const QString& checkText) {
  m_strMessage = message;
  m_strCheckText = checkText;
  SetFocusRight(!focusLeft);
  if (!checkText.isEmpty()) m_nFlags |= kCheckText;
  return Run();
}

int CPrompt::Ask(const QString& message, bool focusLeft, const QString& checkText) {
  return Show(message, focusLeft, checkText);
}

int CPrompt::AskThreeWay(const QString& message, bool focusLeft, const QString& checkText) {
  SetButtonMode(ButtonMode::ThreeEqual);
  return Show(message, focusLeft, checkText);
}

int CPrompt::AskYesNo(const QString& message, bool focusLeft, const QString& checkText, const QString* leftCaption,
                      const QString* rightCaption) {
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(leftCaption ? *leftCaption : CLoadStr(text::Yes), icon::Ok.id, icon::OkDisabled.id);
  SetCancelButton(rightCaption ? *rightCaption : CLoadStr(text::No), icon::Cancel.id, icon::CancelDisabled.id);
  return Show(message, focusLeft, checkText);
}

int CPrompt::AskOkCancel(const QString& message, const QString& checkText) {
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::Continue), icon::Ok.id, icon::OkDisabled.id);
  return Show(message, true, checkText);
}

void CPrompt::ShowMessage(const QString& message, const QString& checkText, const QString* caption, int iconId,
                          int disabledIconId) {
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(caption ? *caption : GetDefaultOkText(), iconId == -1 ? icon::Ok.id : iconId,
                  disabledIconId == -1 ? icon::OkDisabled.id : disabledIconId);
  Show(message, false, checkText);
}

void CPrompt::ShowInfo(const QString& message, const QString& checkText, const QString* caption, int iconId,
                       int disabledIconId) {
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(caption ? *caption : CLoadStr(text::Continue), iconId == -1 ? icon::Ok.id : iconId,
                  disabledIconId == -1 ? icon::OkDisabled.id : disabledIconId);
  Show(message, false, checkText);
}

int CPrompt::InputText(const QString& message, const QString& defaultText, int maxLength) {
  m_strInput = defaultText;
  m_nFlags |= kInput;
  m_nMaxInput = maxLength;
  return Show(message, false, QString());
}

void CPrompt::OnInitDialog() {
  m_stcMessage->setText(m_strMessage);
  m_editMessage->setPlainText(m_strMessage);
  m_btnCheck->setText(m_strCheckText);
  m_btnCheck->setChecked(m_bChecked);
  m_editInput->Init(edit_mode::Text, nullptr);
  m_editInput->SetText(m_strInput);
  m_editInput->setMaxLength(m_nMaxInput > 0 ? m_nMaxInput : 32767);
  LayoutBody();
  if (m_nFlags & kInput) {
    m_editInput->setFocus();
    m_editInput->selectAll();
  } else if ((m_bFocusRight || GetButtonMode() == ButtonMode::CancelOnly) && CancelButton()) {
    CancelButton()->setFocus();
  } else if (OkButton()) {
    OkButton()->setFocus();
  }
  App().PlaySoundEvent(m_nSoundKind);
}

void CPrompt::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayoutBody();
}

void CPrompt::LayoutBody() {
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect body(QPoint(0, 0), Body()->size());
  const int w = body.width() - dpi.ScaleX(10);
  const int x = dpi.ScaleX(5);
  int y = dpi.ScaleY(5);
  int messageHeight = body.height() - dpi.ScaleY(10);
  if (m_nFlags & kCheckText) {
    const int indicator = dpi.ScaleX(25);
    const int t = m_btnCheck->fontMetrics()
                      .boundingRect(QRect(0, 0, std::max(1, w - indicator), 10000), Qt::TextWordWrap, m_strCheckText)
                      .height();
    const int checkHeight = std::max(dpi.ScaleY(10) + t, dpi.ScaleY(theme::kRowHeight));
    messageHeight = body.height() - dpi.ScaleY(10) - checkHeight;
    m_btnCheck->setGeometry(x, y + messageHeight, w, checkHeight);
    m_btnCheck->show();
  } else if (m_nFlags & kInput) {
    const int t = m_stcMessage->fontMetrics()
                      .boundingRect(QRect(0, 0, std::max(1, w), 10000), Qt::TextWordWrap, m_strMessage)
                      .height();
    int box = t + dpi.ScaleY(10);
    const int third = body.height() / 3;
    if (box > third) box = third;
    y += third - box;
    messageHeight = box;
    m_editInput->setGeometry(x, y + box, w, m_editInput->sizeHint().height());
    m_editInput->show();
  }
  m_stcMessage->setGeometry(x, y, w, messageHeight);
  m_editMessage->setGeometry(x, y, w, messageHeight);
  const int needed = m_stcMessage->fontMetrics()
                         .boundingRect(QRect(0, 0, std::max(1, w), 100000), Qt::TextWordWrap, m_strMessage)
                         .height();
  const bool fits = needed <= messageHeight || (m_nFlags & kInput);
  m_stcMessage->setVisible(fits);
  m_editMessage->setVisible(!fits);
  if (!fits) m_editMessage->verticalScrollBar()->setValue(0);
}

bool CPrompt::IsMessageScrolled() const { return m_editMessage->isVisible(); }

void CPrompt::OnOK() {
  m_strInput = m_editInput->text();
  m_bChecked = m_btnCheck->isChecked();
  CKWDialog::OnOK();
}

bool CPrompt::PreTranslateKey(QKeyEvent& key) {
  if ((m_nFlags & kInput) && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
    OnOK();
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}

void CUserPrompt::Tell(PromptKind kind, const QString& message, const QString& title) {
  (void)kind;
  CPrompt prompt(title.isEmpty() ? App().GetProgramTitle() : title, 4);
  prompt.ShowMessage(message);
}

void CUserPrompt::ShowMessage(const QString& title, const QString& message, const QString& helpTopic) {
  CPrompt prompt(title.isEmpty() ? App().GetProgramTitle() : title, 4);
  if (!helpTopic.isEmpty()) prompt.SetHelpTopic(helpTopic);
  prompt.ShowMessage(message);
}

bool CUserPrompt::Ask(const QString& question, const QString& title) {
  CPrompt prompt(title.isEmpty() ? App().GetProgramTitle() : title, 4);
  return prompt.AskYesNo(question) == 1;
}

bool CUserPrompt::AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) {
  CPrompt prompt(title.isEmpty() ? App().GetProgramTitle() : title, 4);
  prompt.SetHelpTopic(helpTopic);
  return prompt.AskOkCancel(question) == 1;
}

bool CUserPrompt::AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) {
  CPrompt prompt(title.isEmpty() ? App().GetProgramTitle() : title, 4);
  prompt.SetHelpTopic(helpTopic);
  return prompt.AskYesNo(question) == 1;
}
