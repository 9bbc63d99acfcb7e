#pragma once

/// Starts and stops the receiver's own raw-data logging: the log's name, the logging interval, the free
/// space of the receiver's storage, and, where the receiver model can, its file list, formatting its storage
/// and starting to log by itself. A receiver that does not report whether it logs has that state kept in the
/// working profile, which both closing buttons save.

#include "ui/dialog.h"

#include <QString>

#include <functional>

class CBtn;
class CComboEx;
class CEditEx;
class G2;
class QCheckBox;
class QLabel;
class QTimer;

class CGPSDlgLogCtrl : public CKWDialog {
  Q_OBJECT

 public:
  /// `saveSettings` writes the application's settings with the profiles.
  CGPSDlgLogCtrl(G2& manager, std::function<void()> saveSettings, QWidget* parent = nullptr);

  /// For the make that logs by itself, tells the user so instead and returns 0.
  int DoModal();

  [[nodiscard]] CEditEx* NameField() const { return m_name; }
  [[nodiscard]] CComboEx* IntervalList() const { return m_interval; }
  [[nodiscard]] CBtn* StartStopButton() const { return m_startStop; }
  [[nodiscard]] CBtn* FileListButton() const { return m_fileList; }
  [[nodiscard]] CBtn* FormatButton() const { return m_format; }
  [[nodiscard]] QCheckBox* AutoStartCheck() const { return m_autoStart; }
  [[nodiscard]] QLabel* FreeLabel(int which) const { return which == 0 ? m_free1 : m_free2; }
  [[nodiscard]] bool IsLogging() const { return m_active; }
  /// The storage query of the timer, at once.
  void OnTimer();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void UpdateState(bool afterCommand);
  void OnStartStop();
  void Start();
  void Stop();
  bool CheckLogName();
  void RefuseName(const QString& message, int position);
  void OnFileList();
  void OnFormat();
  void OnAutoStart();
  void OnIntervalChange();
  void RestartTimer(int milliseconds);
  [[nodiscard]] int SelectedInterval() const;

  G2& m_manager;
  std::function<void()> m_saveSettings;
  CEditEx* m_name = nullptr;
  CComboEx* m_interval = nullptr;
  QLabel* m_free1 = nullptr;
  QLabel* m_free2 = nullptr;
  CBtn* m_startStop = nullptr;
  CBtn* m_fileList = nullptr;
  CBtn* m_format = nullptr;
  QCheckBox* m_autoStart = nullptr;
  QTimer* m_timer = nullptr;
  QString m_shownName;
  bool m_active = false;
};
