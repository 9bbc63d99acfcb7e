#include "app/app_prompt.h"

#include "app/texts.h"

#include <QMessageBox>

#include <cstdio>

void AppPrompt::Tell(PromptKind kind, const QString& message, const QString& title) {
  const QString caption = title.isEmpty() ? CLoadStr(text::ProgramTitle) : title;
  // Also on the error stream, for a program that runs with nobody at the screen.
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(message));
  switch (kind) {
    case PromptKind::Error:
      QMessageBox::critical(m_parent, caption, message);
      break;
    case PromptKind::Warning:
      QMessageBox::warning(m_parent, caption, message);
      break;
    default:
      QMessageBox::information(m_parent, caption, message);
      break;
  }
}

bool AppPrompt::Ask(const QString& question, const QString& title) {
  const QString caption = title.isEmpty() ? CLoadStr(text::ProgramTitle) : title;
  return QMessageBox::question(m_parent, caption, question) == QMessageBox::Yes;
}
