#include "ui/results_window.h"

#include "platform/widgets/theme.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>

CDlgResults::CDlgResults(QWidget* parent) : CKWDialog(parent), m_field(new QPlainTextEdit(Body())) {
  SetMainGrid(m_field, 0);
  m_field->setReadOnly(true);
  m_field->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_field->setAccessibleName(CLoadStr(text::ResultsTextName));
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetAltRightCaption());
}

int CDlgResults::ShowCogoHistory(const QString& projectFolder, const QString& title) {
  CDlgResults dialog;
  dialog.SetTitle(title.isEmpty() ? CLoadStr(text::CogoHistoryTitle) : title);
  dialog.SetHelpTopic(QStringLiteral("COGO_History.htm"));
  dialog.SetFile(QDir(projectFolder).filePath(QStringLiteral("CogoCalcs.txt")));
  return dialog.DoModal();
}

int CDlgResults::ViewFile(const QString& path, CKWDialog* opener) {
  if (QFileInfo(path).size() > kMaxViewBytes) {
    CPrompt(opener ? opener->GetTitle() : CLoadStr(text::ViewFileTitle), 4, opener)
        .ShowMessage(CLoadStr(text::FileTooLarge));
    return IdCancel;
  }
  CDlgResults dialog(opener);
  dialog.SetTitle(CLoadStr(text::ViewFileTitle));
  dialog.SetFile(path);
  return dialog.DoModal();
}

CDlgResults::~CDlgResults() = default;

void CDlgResults::OnInitDialog() {
  if (GetTitle().isEmpty()) SetTitle(CLoadStr(text::ResultsTitle));
  if (!m_path.isEmpty()) {
    QFile file(m_path);
    // Opening for appending creates a missing file and leaves an existing one as it is.
    if (!file.exists() && file.open(QIODevice::Append)) file.close();
    if (file.open(QIODevice::ReadOnly)) {
      QByteArray bytes;
      while (!file.atEnd()) bytes += file.read(1024);
      file.close();
      // The program writes its text files in UTF-8; a file that is not UTF-8 is 8-bit text, one
      // character a byte.
      QStringDecoder decoder(QStringDecoder::Utf8);
      m_text = decoder.decode(bytes);
      if (decoder.hasError()) m_text = QString::fromLatin1(bytes);
    }
  }
  // Courier New where it is installed, else the program's fixed-pitch face; at the body text's size, so that
  // it reads at arm's length on every window size.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = theme::FixedFont();
  font.setFixedPitch(true);
  font.setPixelSize(theme::FixedFont().pixelSize());
  font.setBold(true);
  m_field->setFont(font);
  if (m_text.size() <= kMaxShown)
    m_field->setPlainText(m_text);
  else
    m_field->setPlainText(CLoadStr(text::ResultsCut) + m_text.right(kMaxShown));
  m_field->moveCursor(QTextCursor::End);
  m_field->setFocus();
}

void CDlgResults::showEvent(QShowEvent* event) {
  CKWDialog::showEvent(event);
  QTextCursor cursor = m_field->textCursor();
  cursor.clearSelection();
  cursor.movePosition(QTextCursor::End);
  m_field->setTextCursor(cursor);
  m_field->ensureCursorVisible();
  m_field->verticalScrollBar()->setValue(m_field->verticalScrollBar()->maximum());
}
