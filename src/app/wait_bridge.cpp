#include "app/wait_bridge.h"

#include "ui/wait_window.h"

template <typename Action>
void WaitBridge::WithWindow(int run, Action action) {
  std::lock_guard lock(m_lock);
  if (m_window && run == m_run) action(*m_window);
}

bool WaitBridge::RunWaitDlg(const QString& title, const QString& message, const std::function<void(int run)>& start,
                            QWidget* parent, bool cancellable) {
  CWaitDlg window(parent);
  window.SetTitle(title);
  window.SetMessage(message);
  window.SetCancellable(cancellable);
  int run = 0;
  {
    std::lock_guard lock(m_lock);
    m_window = &window;
    run = ++m_run;
  }
  if (start) start(run);
  const int result = window.DoModal();
  {
    std::lock_guard lock(m_lock);
    m_window = nullptr;
  }
  return result == 1;
}

int WaitBridge::CurrentRun() const {
  std::lock_guard lock(m_lock);
  return m_window ? m_run : 0;
}

void WaitBridge::SetWaitMessage(int run, const QString& text) {
  WithWindow(run, [&](CWaitDlg& window) {
    window.SetMessage(text);
    window.PostUpdate();
  });
}

void WaitBridge::SetWaitError(int run, const QString& text) {
  WithWindow(run, [&](CWaitDlg& window) { window.SetError(text); });
}

void WaitBridge::SetWaitResult(int run, const QString& text) {
  WithWindow(run, [&](CWaitDlg& window) { window.SetResult(text); });
}

void WaitBridge::FailWaitDlg(int run, const QString& text) {
  WithWindow(run, [&](CWaitDlg& window) {
    if (!text.isEmpty()) window.SetError(text);
    window.PostFinish();
  });
}
