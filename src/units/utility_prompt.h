#pragma once

/// The program's message box as the unit services use it: a title, a message, one OK button, and the help
/// page that explains what may be typed. The screens implement it with the program's message box.

#include <QString>

class IUtilityPrompt {
 public:
  virtual ~IUtilityPrompt() = default;
  /// Shows the message and returns once the user has closed it. `helpTopic` is the bare name of a help page
  /// ("Distance_Recall.htm"), or empty when the message has none.
  virtual void ShowMessage(const QString& title, const QString& message, const QString& helpTopic) = 0;
};
