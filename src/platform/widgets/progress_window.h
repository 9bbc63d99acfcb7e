#pragma once

/// A window that shows how far a long job has come, with a Cancel button. It is the `IProgress` of the
/// screens: the job may report from a worker thread, and what it reports reaches the window on the screen's
/// thread, at most one notice pending. `Run` runs a job on a worker thread while the window keeps painting
/// and its Cancel button working, and shuts out every other command until the job has ended.

#include "platform/base/progress.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <mutex>

class CBtn;
class QLabel;
class QProgressBar;

class CProgressWnd : public QDialog, public IProgress {
  Q_OBJECT
 public:
  explicit CProgressWnd(const QString& title, QWidget* parent = nullptr);

  void SetText(const QString& text) override;
  void SetFraction(double done) override;
  [[nodiscard]] bool IsCancelled() const override { return m_cancelled.load(); }
  /// The user's Cancel, as a tap on the button gives it. A job may call it from its worker thread: the
  /// button and the `Cancelled` signal follow on the screen's thread.
  void Cancel() override;

  /// Runs `job` on a worker thread with this window as its progress; returns when the job has ended.
  void Run(const std::function<void(IProgress&)>& job);

  [[nodiscard]] QString Text() const;
  [[nodiscard]] int Percent() const;

 signals:
  void Cancelled();
  /// A new text or fraction waits for the screen's thread; queued, at most one pending.
  void NoticePosted();
  /// `Cancel` from any thread; the button and `Cancelled` follow on the window's thread.
  void CancelPosted();
  /// The job of `Run` has ended on its worker.
  void JobEnded();

 private:
  void TakeNotice();
  void ShowCancelled();
  QLabel* m_text;
  QProgressBar* m_bar;
  CBtn* m_cancel;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_noticePending{false};
  mutable std::mutex m_lock;
  QString m_pendingText;
  double m_pendingFraction = 0;
};
