#pragma once

/// How code below the screens reaches the user while the program runs.

#include "ui/prompt.h"

#include "platform/base/user_prompt.h"

class AppPrompt : public IUserPrompt, public IUtilityPrompt {
 public:
  void ShowMessage(const QString& title, const QString& message, const QString& helpTopic) override {
    m_prompt.ShowMessage(title, message, helpTopic);
  }
  void Tell(PromptKind kind, const QString& message, const QString& title = {}) override;
  bool Ask(const QString& question, const QString& title = {}) override;
  bool AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) override;
  bool AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) override;

 private:
  CUserPrompt m_prompt;
};
