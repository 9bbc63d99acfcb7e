#include "app/app_prompt.h"

#include "app/texts.h"

#include <cstdio>

void AppPrompt::Tell(PromptKind kind, const QString& message, const QString& title) {
  const QString caption = title.isEmpty() ? CLoadStr(text::ProgramTitle) : title;
  // Also on the error stream, for a program that runs with nobody at the screen.
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(message));
  m_prompt.Tell(kind, message, caption);
}

bool AppPrompt::Ask(const QString& question, const QString& title) { return m_prompt.Ask(question, title); }

bool AppPrompt::AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) {
  return m_prompt.AskWithHelp(question, title, helpTopic);
}

bool AppPrompt::AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) {
  return m_prompt.AskOkCancel(question, title, helpTopic);
}
