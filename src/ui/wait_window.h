#pragma once

/// The small window shown while a long job runs on a worker thread (the configuration of a receiver): a
/// bold title, a message line that the worker changes, and a bar that moves by itself every half second to
/// show that work goes on. The worker never touches the window: it records texts through the setters,
/// which may be called from any thread, and then calls `PostUpdate` to show the new message or `PostFinish`
/// to end. On finishing, the window shows the recorded error (and ends with 2) or the recorded result (and
/// ends with 1) in a message box; with neither it ends with 1 at once. Closing the window ends it as
/// cancelled; the worker runs on to its own end and its later notices find no window. A job that the user
/// may give up on (a download that can take long) shows a Cancel button, which closes the window.

#include <QDialog>

#include <mutex>

class CBtn;
class CStaticEx;
class QProgressBar;
class QTimer;

class CWaitDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CWaitDlg(QWidget* parent = nullptr);

  void SetTitle(const QString& text);
  void SetMessage(const QString& text);
  /// The first error recorded is the one shown.
  void SetError(const QString& text);
  /// The first result recorded is the one shown.
  void SetResult(const QString& text);
  /// Shows or hides the Cancel button; hidden at first.
  void SetCancellable(bool on);

  /// Shows the recorded message; from any thread.
  void PostUpdate();
  /// Ends the window with the recorded error or result; from any thread.
  void PostFinish();

  /// Runs the window: 1 when the job finished without an error, 2 after an error, 0 when the user closed it.
  int DoModal();

  /// The bar's position, 0 to 10.
  [[nodiscard]] int Progress() const { return m_nProgress; }
  /// One step of the bar, as the half-second timer gives it.
  void Tick();
  [[nodiscard]] QString ShownMessage() const;

 signals:
  /// `PostUpdate` or `PostFinish` from any thread; always queued, so that a post made on the window's own
  /// thread before it shows (a job that fails as it starts) still reaches the shown window, in order.
  void WaitUpdatePosted(bool finish);

 private:
  void OnWaitUpdate(bool finish);
  void ShowTexts();
  void FitToTexts();

  CStaticEx* m_stcWaitTitle;
  CStaticEx* m_stcWaitMessage;
  QProgressBar* m_progress;
  CBtn* m_cancel;
  QTimer* m_timer;
  mutable std::mutex m_lock;  ///< guards the four texts, which workers write
  QString m_strWaitMessage, m_strWaitTitle, m_strError, m_strResult;
  int m_nProgress = 0;
};
