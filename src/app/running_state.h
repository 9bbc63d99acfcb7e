#pragma once

/// What the program tells the outside world while it runs: one copy at a time, held by a lock file in the
/// program folder that a crashed copy doesn't leave stuck, and a small state file ("state.ini") with
/// "StatusRunning" (YES from start-up to closing; a crash leaves YES) and "InstallLoc".

#include <QString>

#include <memory>

class QLockFile;

class RunningState {
 public:
  explicit RunningState(QString programFolder);
  ~RunningState();

  /// Takes the program folder's lock; false when another copy holds it. A lock left by a copy that is no
  /// longer running is taken over.
  [[nodiscard]] bool TakeSingleInstance();
  /// Writes StatusRunning and InstallLoc; false when the state file could not be written (which is silent
  /// to the user: nothing depends on it inside the program).
  bool SetRunning(bool running) const;

  [[nodiscard]] QString StateFile() const;

 private:
  QString m_folder;
  std::unique_ptr<QLockFile> m_lock;
};

/// The folder that holds the programs: the program folder with a trailing separator, cut after the first
/// separator of its first "/Programs/"; empty when it has none.
[[nodiscard]] QString InstallLocation(const QString& programFolder);
