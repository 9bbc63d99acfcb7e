// Opening the receiver's port and the configuration tasks that run behind the wait window.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/core/texts.h"
#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/program_folder.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int kSearchRates[] = {115200, 57600, 38400, 19200, 9600, 4800};
constexpr int kInstrumentKindRover = 4;
/// The receiver of this model speaks plain NMEA: it has no link set-up of its own to skip.
constexpr std::uint32_t kModelNmeaNoLinkNotice = 0x400001;

struct TaskTexts {
  Text title;
  Text message;
};

TaskTexts TextsOfTask(int task) {
  switch (task) {
    case kTaskOpenPort:
      return {text::ConnectReceiverTitle, text::ConnectingReceiver};
    case kTaskStartRoverLink:
      return {text::RoverLinkTitle, text::StartingLink};
    case kTaskStopLink:
      return {text::StopLinkTitle, text::StoppingLink};
    case kTaskStartReferenceLink:
      return {text::ReferenceLinkTitle, text::StartingLink};
    case kTaskSourceTable:
      return {text::NtripTitle, text::FetchingSourceTable};
    case kTaskConnectMountpoint:
      return {text::NtripTitle, text::ConnectingMountpoint};
    case kTaskFormatStorage:
      return {text::FormatStorageTitle, text::FormattingStorage};
    case kTaskConfigureLBand:
      return {text::ConnectReceiverTitle, text::SendingLBand};
    case kTaskQueryLBand:
      return {text::ConnectReceiverTitle, text::ReadingLBand};
    default:
      return {text::ConnectReceiverTitle, text::ConnectingReceiver};
  }
}

/// The values the trace must not show: passwords, PINs, the PUK and the Basic credentials built of them,
/// the fixed-credential settings of the link among them.
void MaskProfileSecrets(CGPSSerial& port, const structProfileG2& profile, const CGPSConfig* config) {
  port.ClearTraceSecrets();
  for (const QByteArray& secret : ProfileTraceSecrets(profile, config)) port.AddTraceSecret(secret);
}

}  // namespace

QString G2Base::ProgramPath(const QString& name) const {
  const QString folder = m_programFolder.isEmpty() ? ProgramFolder() : m_programFolder;
  return QDir(folder).filePath(name);
}

void G2Base::ShowWaitMessage(const QString& text) {
  if (m_pHost) m_pHost->SetWaitMessage(m_configRun, text);
}

void G2Base::RecordWaitResult(const QString& text) {
  if (m_pHost) m_pHost->SetWaitResult(m_configRun, text);
}

void G2Base::RecordWaitError(const QString& text) {
  if (m_pHost) m_pHost->SetWaitError(m_configRun, text);
  const std::lock_guard lock(m_waitErrorLock);
  if (m_configError.isEmpty()) m_configError = text;
}

bool G2Base::RunConfigurationTask(int task, const QString& title) {
  m_nConfigTask = task;
  TakeSetUpRoles();
  const TaskTexts texts = TextsOfTask(task);
  QString shownTitle = title.isEmpty() ? CLoadStr(texts.title) : title;
  {
    const std::lock_guard lock(m_waitErrorLock);
    m_configError.clear();
  }
  // A link start takes the sub-kind that `SetLinkKind` gave it; the next one needs its own.
  structRadioSettings* callerSettings = nullptr;
  if (task == kTaskStartRoverLink || task == kTaskStartReferenceLink) {
    callerSettings = static_cast<structRadioSettings*>(m_pLinkArg);
    m_pLinkArg = nullptr;
  }
  if (!m_pHost) {
    ConfigureThread(0, callerSettings);
    const std::lock_guard lock(m_waitErrorLock);
    return m_configError.isEmpty();
  }
  // The worker reads and fills a copy of the caller's radio settings that it owns: a window closed
  // before the worker ends leaves it running, and its caller may be gone by the time the receiver answers.
  // The caller gets the copy back once the task has finished.
  struct LinkCopy {
    structRadioSettings settings;
    std::atomic<bool> finished{false};
  };
  std::shared_ptr<LinkCopy> copy;
  if (callerSettings) {
    copy = std::make_shared<LinkCopy>();
    copy->settings = *callerSettings;
  }
  // The window exists before the worker starts, so that nothing it reports is lost. A source table may
  // take long to come, so the user may give up on it.
  const std::weak_ptr<const bool> alive = m_lifetime;
  const bool ok = m_pHost->RunWaitDlg(
      shownTitle, CLoadStr(texts.message),
      [this, copy](int run) {
        m_configRun = run;
        m_hConfigThread.Start([this, run, copy](const WorkerThread::Control&) {
          ConfigureThread(run, copy ? &copy->settings : nullptr, copy ? &copy->finished : nullptr);
        });
      },
      task == kTaskSourceTable);
  // Deleted while the window showed, the driver stopped its worker and its link on the way: nothing of it
  // is left to touch, and the task did not end well.
  if (alive.expired()) return false;
  if (ok && copy && copy->finished) *callerSettings = copy->settings;
  // A window closed by its Cancel ends a source table that is still coming.
  if (!ok && task == kTaskSourceTable) m_Internet.RequestStop();
  return ok;
}

void G2Base::ConfigureThread(int run, structRadioSettings* linkSettings, std::atomic<bool>* linkDone) {
  QString error;
  const structProfileG2& profile = *m_pProfile;
  auto pause = [](auto duration) { Clock::SleepFor(duration); };
  switch (m_nConfigTask) {
    case kTaskOpenPort:
      // A receiver that opened but took only part of its set-up stays connected.
      if (OpenPort() == 0) error = CLoadStr(text::ReceiverNotConnected);
      break;
    case kTaskStopLink:
      SetRoverCorrections(-1);
      StopLink();
      break;
    case kTaskSourceTable:
      if (GetSourceTable(m_nSourceTableArg) == 0) error = CLoadStr(text::SourceTableFailed);
      break;
    case kTaskConnectMountpoint:
      if (ConnectMountpoint(profile.NTRIPCasterMountpoint, profile.NTRIPCasterFormat, profile.NTRIPCasterNMEA) != 0) {
        const std::lock_guard lock(m_workDataLock);
        m_WorkData.correction.Clear();
      } else {
        error = CLoadStr(text::MountpointFailed);
      }
      break;
    case kTaskFormatStorage:
      if (FormatStorage() == 0) error = CLoadStr(text::FormatFailed);
      break;
    case kTaskConfigureLBand:
    case kTaskQueryLBand:
      if ((m_nConfigTask == kTaskConfigureLBand ? ConfigureLBand() : QueryLBandConfig()) == 1) {
        ShowWaitMessage(CLoadStr(text::TaskDone));
        pause(1000ms);
      } else {
        error = QString::fromLatin1(text::kConfigurationProblem);
      }
      break;
    case kTaskStartRoverLink:
    case kTaskStartReferenceLink:
      if (StartLink(m_nLinkKind, linkSettings, profile.ReferenceLatitude, profile.ReferenceLongitude,
                    profile.ReferenceHeight, profile.ReferenceID) == 1) {
        {
          const std::lock_guard lock(m_workDataLock);
          m_WorkData.correction.Clear();
        }
        ShowWaitMessage(CLoadStr(text::TaskDone));
        pause(1000ms);
        if (m_nLinkKind == kLinkReference && profile.CorrectionMode != 1024) {
          ShowWaitMessage(CLoadStr(text::WaitingForReference));
          pause(5000ms);
        }
      } else {
        ShowWaitMessage(QString::fromLatin1(text::kModemFailed));
        StopLink();
        error = CLoadStr(text::LinkNotStarted);
      }
      break;
    default:
      break;
  }
  // A set-up may have chosen for the profile (a link that did not start is none).
  TakeSetUpRoles();
  if (!error.isEmpty()) RecordWaitError(error);
  // The caller reads the link's settings as soon as the window ends, so they are whole before it does.
  if (linkDone) *linkDone = true;
  if (m_pHost) m_pHost->FailWaitDlg(run, error);
}

int G2Base::OpenPort() {
  structPortSettings port = m_pProfile->port;
  const int profileBaud = port.Baud;
  TakeSetUpRoles();
  HandLinkSettings();
  MaskProfileSecrets(m_Port, *m_pProfile, m_pConfig);
  if (m_portEnvironment) {
    PortEnvironment environment = m_portEnvironment();
    // A receiver's port tells of a started trace in the wait window of the connection.
    environment.wait = &m_waitWindow;
    m_Port.SetEnvironment(environment);
  }
  const bool bluetooth = port.Port == -1;
  if (bluetooth) {
    // The link stands for a numbered port at a rate of its own, which then opens as a fixed-rate port.
    ShowWaitMessage(CLoadStr(text::OpeningBluetooth));
    if (m_pHost) m_pHost->SaveSettings();
    if (!m_Port.OpenBluetooth(port.Port, port.Baud, port.BluetoothAddress, port.BluetoothPIN,
                              port.BluetoothParameter)) {
      RecordWaitError(CLoadStr(text::BluetoothNotOpened));
      return 0;
    }
  }
  m_Port.SetTracePath(ProgramPath(QStringLiteral("TraceGPS.txt")));
  bool opened = false;
  if (m_pProfile->GNSSMode == kRoleDemo) {
    opened = m_Port.OpenReplayFile(ProgramPath(QStringLiteral("DemoNMEA.txt")), 0) == 1;
    if (!opened) RecordWaitError(CLoadStr(text::DemoFileNotOpened));
  } else {
    m_Port.EnableInactivityReport(0);
    if (bluetooth || (profileBaud != 0 && profileBaud != 1)) {
      if (m_Port.OpenComPort(port.Port, port.Baud, port.DataBits, port.StopBits, port.Parity, m_bKeepLineSettings, 0) ==
          kPortOk) {
        ShowWaitMessage(CLoadStr(text::ConnectingReceiver));
        opened = Identify() == 1;
        if (!opened) RecordWaitError(CLoadStr(text::InstrumentSilent));
      } else {
        RecordWaitError(CLoadStr(text::ReceiverPortNotOpened));
      }
    } else {
      opened = OpenAtAutomaticRate(port, profileBaud) == 1;
    }
    m_Port.EnableInactivityReport(1);
  }
  if (!opened) return 0;

  ShowWaitMessage(CLoadStr(text::SettingUpReceiver));
  const int setUp = InitializeReceiver();
  if (setUp != 1) return setUp;
  const bool rover = m_pHost && m_pHost->InstrumentKind() == kInstrumentKindRover;
  if (rover) SetRoverCorrections(-1);
  StartOutputs();
  if (rover && m_nModelCode != kModelNmeaNoLinkNotice && CanConfigureLink() == 1 && m_pHost->SkipModemSetting()) {
    ShowWaitMessage(CLoadStr(text::LinkAlreadySet));
    Clock::SleepFor(3000ms);
  }
  return setUp;
}

int G2Base::OpenAtAutomaticRate(const structPortSettings& port, int profileBaud) {
  const int modelRate = m_pConfig ? int(m_pConfig->m_Model.preferredBaud) : 0;
  for (const int rate : kSearchRates) {
    if (m_Port.OpenComPort(port.Port, rate, port.DataBits, port.StopBits, port.Parity, m_bKeepLineSettings, 0) !=
        kPortOk) {
      RecordWaitError(CLoadStr(text::ReceiverPortNotOpened));
      return 0;
    }
    ShowWaitMessage(QSprintf(text::TryingBaud, rate));
    if (Identify() != 1) {
      m_Port.Close();
      continue;
    }
    // The rate kept is the one the receiver last answered at; a model rate of 0 asks for no switch.
    int kept = rate;
    if (profileBaud == 1 && modelRate != 0 && modelRate != rate) {
      ShowWaitMessage(QSprintf(QString::fromLatin1(text::kAutoSettingBaud), modelRate));
      if (SetBaudRate(modelRate) == 1 &&
          m_Port.ApplyLineSettings(modelRate, port.DataBits, port.StopBits, port.Parity) == kPortOk) {
        if (Identify() != 1) {
          m_Port.Close();
          RecordWaitError(CLoadStr(text::InstrumentSilent));
          return 0;
        }
        kept = modelRate;
      }
    }
    m_pProfile->port.Baud = kept;
    if (m_pConfig) m_pConfig->StoreWorkingProfile();
    if (m_pHost) m_pHost->SaveSettings();
    return 1;
  }
  RecordWaitError(CLoadStr(text::InstrumentSilent));
  return 0;
}
