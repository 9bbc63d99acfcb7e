#pragma once

/// How code below the screens reaches the user while the program runs.

#include "platform/base/user_prompt.h"

class QWidget;

class AppPrompt : public IUserPrompt {
 public:
  void SetParent(QWidget* parent) { m_parent = parent; }
  void Tell(PromptKind kind, const QString& message, const QString& title = {}) override;
  bool Ask(const QString& question, const QString& title = {}) override;

 private:
  QWidget* m_parent = nullptr;
};
