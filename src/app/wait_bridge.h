#pragma once

/// How a long job on a worker thread reports to the wait window on the screen: its message line, its
/// first error, its first result, and its end. The window exists before the worker starts, so a job that
/// ends at once still ends the window; and every report names the run it belongs to, so a worker whose
/// window has gone (the user closed it) cannot change or end a later run's window.

#include <QString>

#include <functional>
#include <mutex>

class CWaitDlg;
class QWidget;

class WaitBridge {
 public:
  /// Makes the wait window, starts the job with its run number (`start` returns at once; the job runs on
  /// its own thread and reports with that number) and runs the window. True when it ended without error.
  /// A `cancellable` window has a Cancel button.
  bool RunWaitDlg(const QString& title, const QString& message, const std::function<void(int run)>& start,
                  QWidget* parent = nullptr, bool cancellable = false);

  /// From any thread; a report of a run that is not the one on screen is dropped.
  void SetWaitMessage(int run, const QString& text);
  void SetWaitError(int run, const QString& text);
  void SetWaitResult(int run, const QString& text);
  /// Records the error (when there is one) and ends the window; it is also how a job that succeeded ends.
  void FailWaitDlg(int run, const QString& text);

  [[nodiscard]] int CurrentRun() const;

 private:
  template <typename Action>
  void WithWindow(int run, Action action);

  mutable std::mutex m_lock;  ///< Guards the window pointer and the run number.
  CWaitDlg* m_window = nullptr;
  int m_run = 0;
};
