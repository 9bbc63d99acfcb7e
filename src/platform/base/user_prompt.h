#pragma once

/// How code below the screens tells the user something or asks a question. The application implements it
/// with the program's message box; tests implement it with a script of answers.

#include <QString>

enum class PromptKind { Information, Warning, Error, Question };

/// The three buttons of the program's message box, with the results that callers compare against.
enum class PromptAnswer : int { Left = 1, Right = 0, Middle = 2624 };

class IUserPrompt {
 public:
  virtual ~IUserPrompt() = default;
  /// Shows a message that needs only an acknowledgement.
  virtual void Tell(PromptKind kind, const QString& message, const QString& title = {}) = 0;
  /// Asks a yes/no question; true for yes.
  virtual bool Ask(const QString& question, const QString& title = {}) = 0;
  /// As `Ask`, with the help page (a file of the program's help folder) that the question offers.
  virtual bool AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) {
    (void)helpTopic;
    return Ask(question, title);
  }
  /// As `AskWithHelp`, with OK and Cancel for buttons; true for OK.
  virtual bool AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) {
    return AskWithHelp(question, title, helpTopic);
  }
};
