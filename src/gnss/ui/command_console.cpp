#include "gnss/ui/command_console.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/texts.h"
#include "instruments/device_port.h"
#include "instruments/frame_assembler.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr int kIconSend = 1151;
constexpr int kIconOk = 594, kIconOkDisabled = 628;
/// Frames of printable characters that end at a terminator.
constexpr int kFrameModeLines = static_cast<int>(FrameMode::PrintableLines);
constexpr int kLongestScriptLine = 999;

}  // namespace

CGPSDlgTerminal::CGPSDlgTerminal(G2& manager, QString dataFolder, QWidget* parent)
    : CKWDialog(parent), m_manager(manager), m_dataFolder(std::move(dataFolder)) {
  SetButtonMode(ButtonMode::ThreeEqual);
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(1, 1, 1, 1);
  m_log = new QPlainTextEdit;
  m_log->setReadOnly(true);
  m_log->setAccessibleName(CLoadStr(text::ConsoleLog));
  column->addWidget(m_log, 1);
  auto* row = new QHBoxLayout;
  m_command = new CComboEx;
  m_command->SetEditable(true);
  m_command->setAccessibleName(CLoadStr(text::ConsoleCommand));
  m_command->setInsertPolicy(QComboBox::NoInsert);
  m_send = new CBtn;
  m_send->Initialize(kIconSend, 0, CLoadStr(text::ConsoleSend), CBtn::Align::IconBeside, 32);
  row->addWidget(m_command, 1);
  row->addWidget(m_send);
  column->addLayout(row);
  connect(m_send, &CBtn::Command, this, &CGPSDlgTerminal::OnSend);
}

QStringList CGPSDlgTerminal::History() const {
  if (!m_running) return m_history;
  QStringList list;
  for (int i = 0; i < m_command->count(); ++i) list << m_command->itemText(i);
  return list;
}

int CGPSDlgTerminal::DoModal() {
  G2Base* driver = m_manager.Driver();
  int frameMode = 0;
  if (driver) {
    CGPSSerial& port = driver->Port();
    frameMode = port.FrameMode();
    driver->StopOutputs();
    driver->Internet().SetPaused(1);
    port.EnableInactivityReport(0);
    port.SetFrameMode(kFrameModeLines, 0);
    connect(&port, &CGPSSerial::FrameNotice, this, &CGPSDlgTerminal::OnPortFrame, Qt::QueuedConnection);
    port.SetFrameNotices(true);
  }
  m_running = true;
  const int result = CKWDialog::DoModal();
  m_running = false;
  driver = m_manager.Driver();
  if (driver) {
    CGPSSerial& port = driver->Port();
    port.SetFrameNotices(false);
    disconnect(&port, &CGPSSerial::FrameNotice, this, nullptr);
    port.EnableInactivityReport(1);
    port.SetFrameMode(frameMode, 0);
    driver->Internet().SetPaused(0);
    driver->StopOutputs();
    driver->StartOutputs();
  }
  return result;
}

void CGPSDlgTerminal::OnInitDialog() {
  SetTitle(CLoadStr(text::TaskCommandConsole));
  SetOkButton(CLoadStr(text::ConsoleImport), 0);
  SetExtraButton(CLoadStr(text::ConsoleClear));
  SetCancelButton(GetAltRightCaption());
  SetHelpTopic(QStringLiteral("gps-command-console.htm"));
  UpdateButtons();
  LoadHistory();
  ShowLog();
  m_command->setFocus();
}

void CGPSDlgTerminal::LoadHistory() {
  m_command->clear();
  for (const QString& command : m_history) m_command->addItem(command);
  m_command->setCurrentIndex(-1);
  m_command->setEditText(QString());
  m_history.clear();
}

void CGPSDlgTerminal::SaveHistory() {
  m_history.clear();
  for (int i = 0; i < m_command->count(); ++i) m_history << m_command->itemText(i);
}

void CGPSDlgTerminal::SendCommand(const QString& typed) {
  QString command = typed;
  command.remove(u'\r').remove(u'\n');
  if (!command.isEmpty()) {
    QByteArray bytes;
    bytes.reserve(command.size() + 2);
    for (const QChar c : command) bytes.append(char(c.unicode() & 0xFF));
    // The port takes at most one frame of bytes; a longer command is cut to fit with its CR LF.
    bytes.truncate(kCommandCapacity - 2);
    bytes.append("\r\n");
    if (G2Base* driver = m_manager.Driver()) driver->WritePort(bytes.constData(), int(bytes.size()));
    for (int i = m_command->count() - 1; i >= 0; --i)
      if (m_command->itemText(i).compare(command, Qt::CaseInsensitive) == 0) m_command->removeItem(i);
    m_command->insertItem(0, command);
    m_command->setCurrentIndex(0);
  }
  m_command->setFocus();
  if (m_command->lineEdit()) m_command->lineEdit()->selectAll();
}

void CGPSDlgTerminal::OnSend() { SendCommand(m_command->currentText()); }

bool CGPSDlgTerminal::PreTranslateKey(QKeyEvent& key) {
  if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && m_command->lineEdit() &&
      m_command->lineEdit()->hasFocus()) {
    OnSend();
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}

void CGPSDlgTerminal::OnPortFrame() {
  G2Base* driver = m_manager.Driver();
  if (!driver) return;
  QByteArray frame;
  if (driver->Port().TakeFrame(frame) == 0 || frame.isEmpty()) return;
  QString line;
  line.reserve(frame.size());
  for (const char byte : frame) {
    const auto c = static_cast<unsigned char>(byte);
    line.append(c < 32 || c > 126 ? QChar(u' ') : QChar(c));
  }
  if (!m_logText.isEmpty()) m_logText.append(QStringLiteral("\r\n"));
  m_logText.append(line);
  ShowLog();
}

void CGPSDlgTerminal::ShowLog() {
  m_log->setUpdatesEnabled(false);
  QString shown = m_logText;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_log->setPlainText(shown);
  m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
  m_log->setUpdatesEnabled(true);
}

void CGPSDlgTerminal::OnExtra() {
  m_logText.clear();
  m_log->clear();
}

void CGPSDlgTerminal::OnOK() {
  CFileBrowse browse;
  browse.SetTitle(QStringLiteral("Import Script File"));
  browse.SetFlags(2);
  browse.SetFilter(QStringLiteral("*.*"), QStringLiteral("All Files (*.*)|*.*||"));
  browse.SetFolder(m_importFolder.isEmpty() ? m_dataFolder : m_importFolder);
  if (browse.DoModal() != IdOk) return;
  m_importFolder = browse.GetFolderPath();
  update();
  ImportScript(browse.GetPathName());
}

bool CGPSDlgTerminal::ImportScript(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(QSprintf(text::ConsoleScriptNotOpened, QFileInfo(path).fileName()), {}, nullptr, kIconOk,
                       kIconOkDisabled);
    return false;
  }
  QTextStream stream(&file);
  while (!stream.atEnd()) {
    SendCommand(stream.readLine().left(kLongestScriptLine));
    Clock::SleepFor(std::chrono::milliseconds(kScriptPauseMs));
  }
  return true;
}

void CGPSDlgTerminal::OnCancel() {
  SaveHistory();
  CKWDialog::OnCancel();
}
