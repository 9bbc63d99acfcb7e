#pragma once

#include "platform/base/user_prompt.h"

#include <QFile>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

/// Keeps what the program told the user.
class RecordingPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& = {}) override { messages << message; }
  bool Ask(const QString& question, const QString& = {}) override {
    messages << question;
    return answer;
  }
  bool AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) override {
    helpTopics << helpTopic;
    return Ask(question, title);
  }
  QStringList messages;
  QStringList helpTopics;
  bool answer = true;
};

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList FileLines(const QString& path) {
  QStringList lines = QString::fromUtf8(FileBytes(path)).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}
