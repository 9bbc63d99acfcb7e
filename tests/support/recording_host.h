#pragma once
// A receiver driver's host for tests: it runs configuration tasks as the wait window does, on the task's
// own thread with the caller waiting, and records the wait messages, errors, results, notices and saves.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "platform/base/sync.h"

#include <QString>
#include <QStringList>

#include <mutex>

class RecordingHost : public IReceiverHost {
 public:
  bool RunWaitDlg(const QString&, const QString&, const std::function<void(int)>& start) override {
    ended.Reset();
    {
      std::lock_guard lock(mutex);
      error.clear();
    }
    start(1);
    ended.Wait();
    std::lock_guard lock(mutex);
    return error.isEmpty();
  }
  void SetWaitMessage(int, const QString& text) override {
    std::lock_guard lock(mutex);
    messages.push_back(text);
  }
  void SetWaitError(int, const QString& text) override {
    std::lock_guard lock(mutex);
    if (error.isEmpty()) error = text;
  }
  void SetWaitResult(int, const QString& text) override {
    std::lock_guard lock(mutex);
    results.push_back(text);
  }
  void FailWaitDlg(int, const QString& text) override {
    if (!text.isEmpty()) SetWaitError(0, text);
    ended.Set();
  }
  void SaveSettings() override { ++saves; }
  void WriteRawNote(const QString& text) override {
    std::lock_guard lock(mutex);
    notes.push_back(text);
  }
  void RefreshControlBar() override {}
  void PostNotice(const QString& title, const QString& text) override {
    std::lock_guard lock(mutex);
    notices.push_back(title + ": " + text);
  }
  void OnNewPosition(const G2Data&) override { positionArrived.Set(); }
  [[nodiscard]] int InstrumentKind() const override { return kind; }
  [[nodiscard]] bool SkipModemSetting() const override { return false; }

  std::mutex mutex;
  Event ended{Event::Reset::Manual};
  Event positionArrived;
  QString error;
  QStringList messages, results, notices, notes;
  int kind = kRoleRover;
  int saves = 0;
};
