#pragma once

/// What the program tells the outside world while it runs: one copy at a time, held by a lock on a file in
/// the program folder ("Quenterlode.lock"), which the system lets go when the copy ends however it ends, so
/// that a crash doesn't leave it stuck; and a small state file ("state.ini") with "StatusRunning" (YES from
/// start-up to closing; a crash leaves YES) and "InstallLoc".

#include <QString>

class RunningState {
 public:
  explicit RunningState(QString programFolder);
  ~RunningState();

  /// Takes the program folder's lock; false only when another copy holds it. A folder where the lock file
  /// can't be made lets the start go on, as nothing else could tell two copies apart there.
  [[nodiscard]] bool TakeSingleInstance();
  /// Writes StatusRunning and InstallLoc when they differ from what the file holds; false when the state
  /// file could not be written (which is silent to the user: nothing depends on it inside the program).
  /// The file is replaced whole but not waited onto the disk, which would hold up every start and close.
  bool SetRunning(bool running) const;

  [[nodiscard]] QString StateFile() const;

 private:
  QString m_folder;
  int m_lock = -1;  ///< the lock file's descriptor while this copy holds it
};

/// The folder that holds the programs: the program folder with a trailing separator, cut after the first
/// separator of its first "/Programs/"; empty when it has none.
[[nodiscard]] QString InstallLocation(const QString& programFolder);
