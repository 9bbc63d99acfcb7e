#include "gnss/ui/raw_logging_dialog.h"

#include "gnss/core/log_control.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/file_list.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/wait_cursor.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;
constexpr std::uint32_t kMakeLoggingByItself = 0x80080000;
constexpr std::uint32_t kServiceModelA = 0x20000001, kServiceModelB = 0x20000002;
constexpr int kFirstTickMs = 1000, kLaterTicksMs = 30000;
constexpr int kStateSettleMs = 1000;

bool NamesItsOwnFiles(std::uint32_t model) { return model == kServiceModelA || model == kServiceModelB; }

}  // namespace

CGPSDlgLogCtrl::CGPSDlgLogCtrl(G2& manager, std::function<void()> saveSettings, QWidget* parent)
    : CKWDialog(parent), m_manager(manager), m_saveSettings(std::move(saveSettings)) {
  SetButtonMode(ButtonMode::CancelOnly);
  auto* form = AddForm();
  m_name = form->AddText(text::LogName);
  m_interval = new CComboEx;
  form->AddRow(CLoadStr(text::LogInterval), m_interval);
  m_free1 = new QLabel;
  form->AddRow(CLoadStr(text::LogFree1), m_free1);
  m_free2 = new QLabel;
  form->AddRow(CLoadStr(text::LogFree2), m_free2);
  m_startStop = new CBtn;
  m_startStop->Initialize(0, 0, CLoadStr(text::LogStart), CBtn::Align::IconBeside, 32);
  form->AddRow(QString(), m_startStop);
  m_fileList = new CBtn;
  m_fileList->Initialize(0, 0, CLoadStr(text::LogFiles), CBtn::Align::IconBeside, 32);
  form->AddRow(QString(), m_fileList);
  m_format = new CBtn;
  m_format->Initialize(0, 0, CLoadStr(text::LogFormat), CBtn::Align::IconBeside, 32);
  form->AddRow(QString(), m_format);
  m_autoStart = form->AddCheck(text::LogAutoStart);
  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &CGPSDlgLogCtrl::OnTimer);
  connect(m_startStop, &CBtn::Command, this, &CGPSDlgLogCtrl::OnStartStop);
  connect(m_fileList, &CBtn::Command, this, &CGPSDlgLogCtrl::OnFileList);
  connect(m_format, &CBtn::Command, this, &CGPSDlgLogCtrl::OnFormat);
  connect(m_autoStart, &QCheckBox::clicked, this, &CGPSDlgLogCtrl::OnAutoStart);
  connect(m_interval, &CComboEx::SelectionChanged, this, &CGPSDlgLogCtrl::OnIntervalChange);
  connect(m_name, &CEditEx::Committed, this, [this](const QString& text) { m_shownName = text; });
}

int CGPSDlgLogCtrl::DoModal() {
  if (CGPSConfig::GetMakeCode(m_manager.Config().m_Profile.GNSSModel) != kMakeLoggingByItself)
    return CKWDialog::DoModal();
  G2Base* driver = m_manager.Driver();
  const int active = driver ? driver->IsRawLoggingActive() : 0;
  CPrompt prompt(CLoadStr(text::RawLoggingTitle), 4, parentWidget());
  prompt.ShowMessage(CLoadStr(text::LogMessageOnly), CLoadStr(text::LogMessageOnlyDetail), nullptr, kIconOk,
                     kIconOkDisabled);
  // The message lets the screen run: the connection may have ended there and taken its driver with it.
  if (G2Base* connected = m_manager.IsConnected() ? m_manager.Driver() : nullptr)
    connected->SetRawLogState(active == 1 ? 1 : 0);
  return 0;
}

void CGPSDlgLogCtrl::OnInitDialog() {
  SetTitle(CLoadStr(text::RawLoggingTitle));
  SetCancelButton(GetAltRightCaption());
  SetHelpTopic(QStringLiteral("GPS_Raw_Data_Logging.htm"));
  UpdateButtons();
  const structG2Model& model = m_manager.Config().m_Model;
  const structProfileG2& profile = m_manager.Config().m_Profile;
  AddForm()->SetRowVisible(m_fileList, model.logFileList != 0);
  AddForm()->SetRowVisible(m_format, model.logFormat != 0);
  m_interval->clear();
  for (const LogInterval& interval : LogIntervals(model.logIntervals))
    m_interval->AddItem(CLoadStr(interval.name), interval.milliseconds);
  m_interval->SelectByData(std::intptr_t(std::lround(profile.RawLoggingRate * 1000.0)), false);
  m_free1->setText(CLoadStr(text::LogFreeUnknown));
  m_free2->setText(CLoadStr(text::LogFreeUnknown));
  int autoStart = 0;
  bool offerAutoStart = false;
  if (model.logAutoStart != 0)
    if (G2Base* driver = m_manager.Driver()) offerAutoStart = driver->GetLogAutoStart(autoStart) != 0;
  m_autoStart->setChecked(autoStart != 0);
  AddForm()->SetRowVisible(m_autoStart, offerAutoStart);
  UpdateState(false);
  RestartTimer(kFirstTickMs);
}

void CGPSDlgLogCtrl::RestartTimer(int milliseconds) {
  m_timer->stop();
  m_timer->start(
      int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(std::chrono::milliseconds(milliseconds)))
              .count()));
}

int CGPSDlgLogCtrl::SelectedInterval() const { return int(m_interval->GetSelectedData()); }

void CGPSDlgLogCtrl::UpdateState(bool afterCommand) {
  const structG2Model& model = m_manager.Config().m_Model;
  const structProfileG2& profile = m_manager.Config().m_Profile;
  const std::uint32_t code = profile.GNSSModel;
  G2Base* driver = m_manager.Driver();
  const bool reported = model.logStateReported != 0;
  bool statusRead = true;
  if (reported && afterCommand) Clock::SleepFor(std::chrono::milliseconds(kStateSettleMs));
  if (reported) {
    QString name;
    statusRead = driver && driver->QueryLoggingStatus(name) == 1;
    if (statusRead) {
      m_active = !name.isEmpty();
      m_shownName = name;
    } else if (ReportsMissingMedium(code) || NamesItsOwnFiles(code)) {
      m_shownName = name;
    }
  } else if (profile.RawLoggingActive != 0) {
    m_active = true;
    m_shownName = QString::fromLatin1(profile.RawLoggingFilename);
  } else {
    m_active = false;
    m_shownName.clear();
  }
  m_startStop->SetCaption(CLoadStr(m_active ? text::LogStop : text::LogStart));
  m_name->setEnabled(!m_active && model.maxLogNameLength != 0);
  m_name->setReadOnly(false);
  m_interval->setEnabled(!m_active);
  m_startStop->setEnabled(true);
  m_fileList->setEnabled(true);
  if (ReportsMissingMedium(code)) {
    m_format->setEnabled(false);
    const QString missing = MissingMediumText(m_shownName, statusRead);
    if (!missing.isEmpty()) {
      m_name->setReadOnly(true);
      m_interval->setEnabled(false);
      m_startStop->setEnabled(false);
      m_fileList->setEnabled(false);
      m_shownName = missing;
    }
  } else if (NamesItsOwnFiles(code)) {
    m_name->setReadOnly(true);
    if (m_shownName.isEmpty()) {
      m_interval->setEnabled(false);
      m_startStop->setEnabled(false);
      m_fileList->setEnabled(false);
      m_format->setEnabled(false);
      m_shownName = QStringLiteral("NO SD-CARD");
    } else {
      m_format->setEnabled(!m_active);
    }
  }
  // Only a name to be typed is held to the receiver's length; a shown log or medium text is not cut.
  const bool typed = m_name->isEnabled() && !m_name->isReadOnly() && model.maxLogNameLength > 0;
  m_name->setMaxLength(typed ? int(model.maxLogNameLength) : 32767);
  m_name->SetText(m_shownName);
}

void CGPSDlgLogCtrl::OnStartStop() {
  if (m_active)
    Stop();
  else
    Start();
}

void CGPSDlgLogCtrl::Stop() {
  {
    const CWaitCursor wait;
    G2Base* driver = m_manager.Driver();
    const int stopped = driver ? driver->StopRawLogging(m_shownName) : 0;
    m_shownName.clear();
    m_active = false;
    structProfileG2& profile = m_manager.Config().m_Profile;
    if (m_manager.Config().m_Model.logStateReported == 0) {
      profile.RawLoggingActive = 0;
      profile.RawLoggingFilename.clear();
    }
    if (stopped != 1) {
      CPrompt prompt(GetTitle(), 4, this);
      prompt.ShowMessage(CLoadStr(text::LogStopNotConfirmed), {}, nullptr, kIconOk, kIconOkDisabled);
    }
    UpdateState(true);
  }
  RestartTimer(kFirstTickMs);
}

void CGPSDlgLogCtrl::Start() {
  if (m_manager.m_bOnPozTagging != 0 && SelectedInterval() > 1000) {
    CPrompt prompt(GetTitle(), 4, this);
    if (prompt.AskYesNo(CLoadStr(text::LogPozTaggingInterval)) == 1) return;
  }
  m_name->Commit();
  m_shownName = m_name->text();
  if (!NamesItsOwnFiles(m_manager.Config().m_Profile.GNSSModel) && !CheckLogName()) return;
  {
    const CWaitCursor wait;
    G2Base* driver = m_manager.Driver();
    const int started = driver ? driver->StartRawLogging(m_shownName, SelectedInterval()) : 0;
    if (started == 1) {
      if (m_manager.Config().m_Model.logStateReported == 0) {
        structProfileG2& profile = m_manager.Config().m_Profile;
        profile.RawLoggingActive = 1;
        profile.RawLoggingFilename = m_shownName.toLatin1();
      }
    } else {
      CPrompt prompt(GetTitle(), 4, this);
      prompt.ShowMessage(CLoadStr(text::LogStartFailed), {}, nullptr, kIconOk, kIconOkDisabled);
    }
    UpdateState(true);
  }
  RestartTimer(kFirstTickMs);
}

bool CGPSDlgLogCtrl::CheckLogName() {
  const structG2Model& model = m_manager.Config().m_Model;
  const LogNameCheck check = ::CheckLogName(m_shownName, int(model.maxLogNameLength));
  switch (check.problem) {
    case LogNameProblem::Empty:
      RefuseName(CLoadStr(text::LogNameEmpty), -1);
      return false;
    case LogNameProblem::TooLong:
      RefuseName(CLoadStr(text::LogNameTooLong), -1);
      return false;
    case LogNameProblem::BadCharacter:
      RefuseName(CLoadStr(text::LogNameCharacters), check.position);
      return false;
    case LogNameProblem::None:
      break;
  }
  if (model.maxLogNameLength < 1 || model.logFileList == 0) return true;
  G2Data data;
  bool exists = false;
  {
    const CWaitCursor wait;
    G2Base* driver = m_manager.Driver();
    if (driver && driver->ListFiles(nullptr) == 1 && m_manager.GetLatestData(data) == 1)
      exists = HasLogOfName(data.files, m_shownName);
  }
  if (!exists) return true;
  if (model.logAppend != 0) {
    CPrompt prompt(GetTitle(), 4, this);
    return prompt.AskYesNo(CLoadStr(text::LogAppendQuestion)) == 1;
  }
  RefuseName(CLoadStr(text::LogNameExists), -1);
  return false;
}

void CGPSDlgLogCtrl::RefuseName(const QString& message, int position) {
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(message, {}, nullptr, kIconOk, kIconOkDisabled);
  m_name->setFocus();
  if (position >= 0)
    m_name->setSelection(position, 1);
  else
    m_name->deselect();
}

void CGPSDlgLogCtrl::OnTimer() {
  RestartTimer(kLaterTicksMs);
  QString first = CLoadStr(text::LogFreeUnknown), second = first;
  G2Base* driver = m_manager.Driver();
  G2Data data;
  if (driver && driver->QueryStorage(nullptr) == 1 && m_manager.GetLatestData(data) == 1) {
    if (data.files.totalKB >= 0) first = QSprintf(text::LogFreeValue, data.files.totalKB);
    if (data.files.freeKB >= 0) second = QSprintf(text::LogFreeValue, data.files.freeKB);
  }
  m_free1->setText(first);
  m_free2->setText(second);
}

void CGPSDlgLogCtrl::OnFileList() {
  m_timer->stop();
  CGPSDlgLogView files(m_manager, this);
  files.DoModal();
  RestartTimer(kFirstTickMs);
}

void CGPSDlgLogCtrl::OnFormat() {
  m_timer->stop();
  CPrompt question(CLoadStr(text::FormatStorageTitle), 4, this);
  if (question.AskYesNo(CLoadStr(text::FormatStorageQuestion), true) == 1) {
    G2Base* driver = m_manager.Driver();
    if (driver && driver->RunConfigurationTask(kTaskFormatStorage, QString())) {
      CPrompt done(CLoadStr(text::RawLoggingTitle), 4, this);
      done.ShowMessage(CLoadStr(text::LogFormatted), {}, nullptr, kIconOk, kIconOkDisabled);
    }
  }
  RestartTimer(kFirstTickMs);
}

void CGPSDlgLogCtrl::OnAutoStart() {
  if (G2Base* driver = m_manager.Driver()) driver->SetLogAutoStart(m_autoStart->isChecked() ? 1 : 0);
}

void CGPSDlgLogCtrl::OnIntervalChange() {
  m_manager.Config().m_Profile.RawLoggingRate = double(SelectedInterval()) * 0.001;
}

void CGPSDlgLogCtrl::OnOK() {
  if (m_saveSettings) m_saveSettings();
  CKWDialog::OnOK();
}

void CGPSDlgLogCtrl::OnCancel() {
  if (m_saveSettings) m_saveSettings();
  CKWDialog::OnCancel();
}
