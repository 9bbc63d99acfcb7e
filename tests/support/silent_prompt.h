#pragma once

// The user prompt of a test or a picture that tells nothing and answers every question alike: no, unless it
// is made to answer yes.

#include "platform/base/user_prompt.h"

class SilentPrompt : public IUserPrompt {
 public:
  explicit SilentPrompt(bool answer = false) : m_answer(answer) {}
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return m_answer; }

 private:
  bool m_answer;
};
