#pragma once

#include "platform/base/user_prompt.h"

#include <QStringList>

/// Keeps every message, and answers questions from a script (yes when the script runs out).
class RecordingPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& = {}) override { told.append(message); }
  bool Ask(const QString& question, const QString& = {}) override {
    asked.append(question);
    return answers.isEmpty() ? true : answers.takeFirst();
  }
  QStringList told;
  QStringList asked;
  QList<bool> answers;
};
