#pragma once

/// A terminal on the connected receiver's port: a typed command goes out with CR LF, and every line the
/// receiver sends back is shown in a scrolling log. While the console is open the receiver's periodic
/// outputs are stopped, correction forwarding is paused and every received frame comes here instead of the
/// driver's parser; closing undoes all of that and starts the outputs again. One console is kept for the
/// run, so that its history and its log stay between openings.

#include "ui/dialog.h"

#include <QString>
#include <QStringList>

class CBtn;
class CComboEx;
class G2;
class QPlainTextEdit;

class CGPSDlgTerminal : public CKWDialog {
  Q_OBJECT

 public:
  /// The longest command, CR LF included, in bytes.
  static constexpr int kCommandCapacity = 2000;
  /// Between two lines of a script.
  static constexpr int kScriptPauseMs = 500;

  /// `dataFolder` is where the first script import starts.
  CGPSDlgTerminal(G2& manager, QString dataFolder, QWidget* parent = nullptr);

  /// Redirects the receiver's port here, runs the console and gives the port back.
  int DoModal();

  /// Sends one command: CR and LF taken out, the rest cut to bytes and sent with CR LF; nothing for an
  /// empty command. The command goes to the top of the history.
  void SendCommand(const QString& command);
  /// Sends the lines of a text file one by one, `kScriptPauseMs` apart. False, after telling the user, when
  /// the file can't be opened.
  bool ImportScript(const QString& path);

  [[nodiscard]] QPlainTextEdit* Log() const { return m_log; }
  [[nodiscard]] CComboEx* CommandList() const { return m_command; }
  [[nodiscard]] const QString& LogText() const { return m_logText; }
  [[nodiscard]] QStringList History() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;
  bool PreTranslateKey(QKeyEvent& key) override;

 private:
  void OnSend();
  void OnPortFrame();
  void LoadHistory();
  void SaveHistory();
  void ShowLog();

  G2& m_manager;
  QPlainTextEdit* m_log = nullptr;
  CComboEx* m_command = nullptr;
  CBtn* m_send = nullptr;
  QString m_logText;
  QStringList m_history;  ///< newest first, while the console is closed
  QString m_importFolder;
  QString m_dataFolder;
  bool m_running = false;
};
