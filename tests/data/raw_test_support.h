#pragma once

#include "platform/base/user_prompt.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <functional>
#include <ostream>

#include <sys/wait.h>
#include <unistd.h>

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

/// Runs `writer` in a child process, which calls the acknowledgement it is given after each write it has
/// finished, and kills the child once `wanted` writes are acknowledged, mid-way through the next. Returns how
/// many the child acknowledged before it died; -1 when it could not be started. A writer that returns ends
/// the child as a failure.
inline int AcknowledgedBeforeKill(int wanted, const std::function<void(const std::function<void()>&)>& writer) {
  int acks[2];
  if (::pipe(acks) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(acks[0]);
    writer([&] {
      const char ack = 1;
      if (::write(acks[1], &ack, 1) != 1) _exit(1);
    });
    _exit(1);
  }
  ::close(acks[1]);
  int acknowledged = 0;
  char ack;
  while (acknowledged < wanted && ::read(acks[0], &ack, 1) == 1) ++acknowledged;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  while (::read(acks[0], &ack, 1) == 1) ++acknowledged;
  ::close(acks[0]);
  return acknowledged;
}
