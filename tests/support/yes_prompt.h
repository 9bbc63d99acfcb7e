#pragma once
// The prompt of the tests that need no other answer: yes to every question, and what it told kept.
#include "platform/base/user_prompt.h"

#include <QString>
#include <QStringList>

class YesPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return true; }
  QStringList told;
};
