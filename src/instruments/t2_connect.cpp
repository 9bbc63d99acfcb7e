#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/program_folder.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "setup/targets.h"
#include "units/survey_utility.h"

#include <QThread>

#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr char kNoCommunicationHelp[] = "no_communication.htm";
constexpr char kQuietError[] = "DONT_DISPLAY_ERROR_MESSAGE";

void Sleep(double seconds) { Clock::SleepFor(std::chrono::duration_cast<Clock::Duration>(seconds * 1s)); }

}  // namespace

void T2::ConnectMessage(const QString& text, const QString& title, bool help) {
  if (help && m_screens) {
    m_screens->TellWithHelp(text, title, kNoCommunicationHelp);
    return;
  }
  if (m_prompt) m_prompt->Tell(PromptKind::Error, text, title);
}

int T2::Connect() {
  // 1. A fresh copy of the record undoes every change of the previous connection. A connection that was
  // never closed still has threads reading the copy: it is left alone, and the connect fails below.
  const bool stillRunning = m_receiveRunning || m_statusRunning;
  if (!stillRunning && m_modelIndex >= 0 && m_modelIndex < int(ModelTable().size()))
    m_model = ModelTable()[std::size_t(m_modelIndex)];
  isConnected = 0;
  // The instrument connected now may hold another prism than the one sent before.
  m_targetSent.clear();
  if (m_screens) {
    m_screens->SetTargetFamily(GetTargetFamily());
    m_screens->SetObservationMode(1);
  }
  if (m_instrumentKind == kKindManual) {
    isConnected = 1;
    StartApplyMeasureMode();
    emit RefreshRequested();
    return 1;
  }

  // Each window and message lets the screen run: the connection may be ended there, and the ports that
  // this connect holds go with it. A cancel or such an end stops the connect at the next step.
  const std::uint64_t disconnects = m_disconnects;
  IProgress* progress = ShowProgress(1, 4, CLoadStr(text::ConnectTitle), {});
  const auto cancelled = [&] { return m_disconnects != disconnects || (progress && progress->IsCancelled()); };
  const auto stepOn = [&] {
    if (progress && m_windows) m_windows->Step(progress);
  };
  int result = cancelled() ? 0 : 1;
  CGPSSerial* port = GetInstrumentPort();

  // 4, 5. A code without a record, or threads still running from a connection never closed, fail.
  if (m_profile.modelCode == 0x20000001 || Unsupported() || !port) result = 0;
  // A profile whose model was never chosen would otherwise fail without a word.
  if (Unsupported() && !stillRunning)
    ConnectMessage(CLoadStr(text::ConnectNoModel), CLoadStr(text::ConnectFailedTitle));
  if (stillRunning) result = 0;
  if (result) {
    m_pendingPorts = 0;
    StartReceiveThread();
    m_receiveRunning = true;
  }
  // 6.
  if (port) port->SetTracePath(ProgramFile("TraceTS.txt"));

  structPortSettings settings = m_profile.instrumentPort;
  if (result) {
    // 7. The expansion slot's module speaks through the slot's UART.
    if (settings.Port == 0 && m_profile.radio.GetConnection(m_profile.modelCode, m_slot) == kRadioExpansion) {
      settings.Port = 1;
      settings.Baud = 115200;
      QString error;
      if (!m_profile.radio.CheckExpansionUart(m_profile.modelCode, m_slot, error)) {
        if (!cancelled()) ConnectMessage(error, CLoadStr(text::ExpansionTitle));
        result = 0;
      }
    }
  }
  if (result && settings.Port == -1 && !m_emulator) {
    // 8.
    SetProgressText(progress, CLoadStr(text::ConnectBluetooth));
    if (!port->HasBluetoothAdapter()) {
      ConnectMessage(CLoadStr(text::BluetoothNoAdapter), CLoadStr(text::ConnectFailedTitle));
      result = 0;
    } else if (!OpenBluetoothLink(*port, m_profile.instrumentPort, settings)) {
      if (!cancelled()) ConnectMessage(CLoadStr(text::BluetoothNotOpened), CLoadStr(text::ConnectFailedTitle));
      result = 0;
    }
    if (cancelled()) result = 0;
  }
  if (result) {
    // 9.
    const std::uint32_t code = m_profile.modelCode;
    port->SetFrameMode(m_model.frameMode, code == 0x10002 || code == 0x20000001 ? 1 : 0);
    port->WritePause = m_model.writePauseSeconds;
    port->WritePauseEnabled = 0;
    port->SetTerminators(m_model.replyTerminators);
    port->InactivityInterval = m_model.timeoutSeconds + 2;
    port->EnableInactivityReport(0);
    if (port->OpenComPort(settings.Port, settings.Baud, settings.DataBits, settings.StopBits, settings.Parity, 0, 0) !=
        kPortOk) {
      ConnectMessage(CLoadStr(text::PortNotOpened), CLoadStr(text::ConnectFailedTitle));
      result = 0;
    } else {
      stepOn();
      if (cancelled()) result = 0;
    }
  }
  if (result) {
    // 10.
    SetProgressText(progress, CLoadStr(text::ConnectInitialising));
    QString error;
    if (InitializeInstrument(progress, error) == 1) {
      stepOn();
      if (cancelled()) result = 0;
    } else {
      result = 0;
      if (error != kQuietError && !cancelled()) {
        HideProgress();
        ConnectMessage(error.isEmpty() ? CLoadStr(text::InstrumentSilent) : error, CLoadStr(text::ConnectFailedTitle),
                       true);
        if (!cancelled()) progress = ShowProgress(1, 4, CLoadStr(text::ConnectTitle), CLoadStr(text::ExchangeWaiting));
      }
    }
  }
  if (result) {
    // 11. The radio port of a robot whose link radio has a port of its own.
    structPortSettings radio = m_profile.radioPort;
    if (radio.Port == -1 && m_profile.modelCode == 0x20001 && !m_emulator) {
      SetProgressText(progress, CLoadStr(text::ConnectRadioBluetooth));
      if (!GetRadioPort()->HasBluetoothAdapter()) {
        ConnectMessage(CLoadStr(text::BluetoothNoAdapter), CLoadStr(text::ConnectFailedTitle));
        result = 0;
      } else if (!OpenBluetoothLink(*GetRadioPort(), m_profile.radioPort, radio)) {
        if (!cancelled()) ConnectMessage(CLoadStr(text::RadioBluetoothNotOpened), CLoadStr(text::ConnectFailedTitle));
        result = 0;
      }
      if (cancelled()) result = 0;
    }
    if (result && m_profile.modelCode == 0x20001 && radio.Port != 0 &&
        (radio.Port != settings.Port || radio.Port == -1)) {
      SetProgressText(progress, CLoadStr(text::ConnectRadio));
      CGPSSerial* radioPort = GetRadioPort();
      int frameMode = m_model.frameMode;
      if (m_profile.search.mode == 1024 || m_profile.search.mode == 4096) {
        radio.Baud = m_profile.search.mode == 1024 ? 4800 : 9600;
        radio.DataBits = 8;
        radio.StopBits = 1;
        radio.Parity = 0;
        frameMode = 4;
      }
      radioPort->SetFrameMode(frameMode, 0);
      radioPort->WritePause = port->WritePause;
      radioPort->WritePauseEnabled = port->WritePauseEnabled;
      radioPort->SetTerminators(m_model.replyTerminators);
      radioPort->EnableInactivityReport(0);
      if (radioPort->OpenComPort(radio.Port, radio.Baud, radio.DataBits, radio.StopBits, radio.Parity, 0, 1) !=
          kPortOk) {
        ConnectMessage(CLoadStr(text::RadioPortNotOpened), CLoadStr(text::ConnectFailedTitle));
        result = 0;
      } else {
        stepOn();
        if (cancelled()) {
          result = 0;
        } else if (InitializeRadio() != 1) {
          ConnectMessage(CLoadStr(text::RadioSilent), CLoadStr(text::ConnectFailedTitle), true);
          if (cancelled()) result = 0;
        }
      }
    }
  }
  bool startStatus = false;
  if (result) {
    // 12.
    isConnected = 1;
    SetProgressText(progress, CLoadStr(text::ConnectSettingUp));
    if (AfterConnect(progress) != 1 && !cancelled())
      ConnectMessage(CLoadStr(text::RadioLinkNotSetUp), CLoadStr(text::ConnectFailedTitle), true);
    SetupRadio();
    if (m_screens) m_screens->ResetControlBar();
    stepOn();
    if (cancelled()) result = 0;
    if (result && !Unsupported() && m_model.readsSettingsAtConnect == 1) {
      const structInstrumentSettings read = GetInstrumentSettings();
      stepOn();
      if (cancelled()) {
        result = 0;
      } else {
        // The values just read back from the instrument: nothing differs from the record, nothing is sent.
        (void)SetInstrumentSettings(read);
        stepOn();
        if (cancelled()) result = 0;
      }
    }
    if (result)
      startStatus = m_model.cmdKeepAlive.length != 0 || HasJoystick() || CanReadLevel() ||
                    CommandCopy(m_model.cmdLiveAngles).length != 0;
  }
  // 13, 14.
  if (!startStatus && !m_statusRunning && m_receiveRunning && CanAutoLocate(1)) startStatus = true;
  if (startStatus && !m_statusRunning) {
    // The report is on before the thread starts: its first exchange puts back the switch it found, and would
    // switch the report off again for the whole connection if it found it still off.
    if (m_profile.modelCode != 0x40020 && m_model.cmdKeepAlive.length != 0) port->EnableInactivityReport(1);
    StartStatusThread();
  }
  // 15.
  HideProgress();
  if (!result) {
    Disconnect(0);
    return 0;
  }
  if (CanReadLevel()) {
    if (m_screens) m_screens->ShowLevelDialog();
    // Ended while the level showed, the connection is gone: nothing more is set up on it.
    if (m_disconnects != disconnects) return 0;
  } else if (HasCompensatorCommand()) {
    SetLevelMode(3);
  }
  // 16.
  StartApplyMeasureMode();
  emit RefreshRequested();
  return 1;
}

int T2::StartApplyMeasureMode() {
  if (!m_screens) return 0;
  if (m_measureModeBusy.exchange(true)) return 2;
  {
    // The worker reads no target, which the screens may edit meanwhile: it is given the prism of each side
    // as the connect leaves it. One changed since goes with the next distance, measured on the screens' thread.
    std::lock_guard applying(m_applyEdmLock);
    m_targetCommandsBuilt = {TargetCommands(1), TargetCommands(2)};
  }
  // Its exchanges would hold the user-interface thread up to their time-outs on a slow instrument.
  m_applyModeThread.Start([this](const WorkerThread::Control&) {
    if (m_screens) m_screens->ApplyModeTarget(true);
    m_measureModeBusy = false;
  });
  return 1;
}

bool T2::OpenBluetoothLink(CGPSSerial& port, structPortSettings& stored, structPortSettings& settings) {
  if (stored.BluetoothAddress.isEmpty()) {
    const std::uint64_t disconnects = m_disconnects;
    const bool picked = port.PickBluetoothDevice(stored.BluetoothName, stored.BluetoothAddress, stored.BluetoothPIN,
                                                 stored.BluetoothParameter, 5);
    // A disconnect while the pick showed took the port with it.
    if (m_disconnects != disconnects) return false;
    if (picked) {
      StoreCurrentProfile();
      if (m_screens) m_screens->SaveSettings();
    }
    settings.BluetoothName = stored.BluetoothName;
    settings.BluetoothAddress = stored.BluetoothAddress;
    settings.BluetoothPIN = stored.BluetoothPIN;
    settings.BluetoothParameter = stored.BluetoothParameter;
  }
  return port.OpenBluetooth(settings.Port, settings.Baud, settings.BluetoothAddress, settings.BluetoothPIN,
                            settings.BluetoothParameter, nullptr);
}

int T2::InitializeInstrument(IProgress* progress, QString& error) {
  CGPSSerial* port = GetInstrumentPort();
  if (m_model.initDelaySeconds > 0) Sleep(m_model.initDelaySeconds);
  if (m_model.initBreakSeconds > 0 && port) {
    port->SetBreak(1);
    Sleep(m_model.initBreakSeconds);
    port->SetBreak(0);
    Clock::SleepFor(500ms);
  }
  int result = InitRadioModule(progress, error);
  if (result != 1) return result;
  if (m_model.cmdInit.length != 0) {
    if (m_model.initRepeat == 0) m_model.initRepeat = 1;
    result = 0;
    for (int attempt = 0; attempt < m_model.initRepeat; ++attempt) {
      if (SendCommand(m_model.cmdInit) == 1) return SetupRadioModem();
      if (progress && m_windows) m_windows->Step(progress);
      if (progress && progress->IsCancelled()) break;
    }
    return result;
  }
  return SetupRadioModem();
}

int T2::InitializeRadio() {
  CGPSSerial* radio = GetRadioPort();
  if (m_model.radioInitDelaySeconds > 0) Sleep(m_model.radioInitDelaySeconds);
  if (m_model.radioInitBreakSeconds > 0 && radio) {
    radio->SetBreak(1);
    Sleep(m_model.radioInitBreakSeconds);
    radio->SetBreak(0);
    Clock::SleepFor(500ms);
  }
  if (m_model.cmdRadioInit.length == 0) return 1;
  if (m_model.radioInitRepeat == 0) m_model.radioInitRepeat = 1;
  const QByteArray bytes = m_model.cmdRadioInit.length > m_model.cmdRadioInit.text.size() ? m_model.cmdRadioInit.Bytes()
                                                                                          : m_model.cmdRadioInit.text;
  int result = 0;
  for (int attempt = 0; attempt < m_model.radioInitRepeat && result != 1; ++attempt)
    result = SendRadioCommand(bytes, m_model.cmdRadioInit.length, m_model.commandSeparator);
  return result;
}

int T2::SetupRadioModem() {
  if (m_model.code != 0x80001) return 1;
  int result = 1;
  if (m_profile.radio.GetConnection(m_profile.modelCode, m_slot) == kRadioInstrument) {
    const CRadio& radio = m_profile.radio;
    const auto send = [this](const std::string& command, int timeout) {
      const QByteArray bytes = QByteArray::fromStdString(command);
      return SendCommand(bytes, int(bytes.size()), '\r', timeout);
    };
    send("ATK8\r", 0);
    send(Sprintf("ATS51=%d\r", radio.GetStationAddress()), 0);
    send(Sprintf("ATS52=%d\r", radio.GetRemoteAddress()), 0);
    send("ATS185=4\r", 0);
    send("ATS30=28\r", 0);
    send(Sprintf("AT$$C%d\r", radio.GetChannel()), 3);
    send("ATH0\r", 10);
    result = send("AT$$RATK5\r", 10);
    if (result == 1) {
      send("AT$$RATS30=28\r", 5);
      result = send(Sprintf("ATD%d\r", radio.GetStationAddress()), 5);
    }
  }
  if (CGPSSerial* port = GetInstrumentPort()) port->SetTerminators(m_model.replyTerminators);
  return result;
}

int T2::AfterConnect(IProgress* progress) {
  // The set-up lines also ask what the model offers: a refusal tells the parser what it lacks.
  if (m_model.cmdSetup.length != 0) (void)SendCommand(m_model.cmdSetup);
  SetTracking(IsStreamingEdmMode(m_profile.edmModeIndex) && SetupHasBacksight() ? 1 : 0, 1, nullptr);
  if (CTarget* target = m_targetCollection ? m_targetCollection->GetCurrentTarget(1, 1) : nullptr)
    SetEdmMode(target->GetEdmMode(), 1, progress);
  // Not taken now, it goes again before the first distance, which fails and says so if it is refused again.
  if (!SendPrismConstant(1, progress)) m_prismConstantPending = true;
  SetAtr(0, nullptr);
  SetLaserPointer(m_model.code == k3dLaser ? 1 : 0, nullptr);
  SetGuideLight(0, nullptr);
  if (m_model.code == 0x80001) {
    const QByteArray stream("WA,157=1\x04");
    // Not taken, the streamed readings never come and the first measurement says so.
    (void)SendCommand(stream, int(stream.size()), '\x04');
    const auto rewrite = [](structT2Command& slot, const QByteArray& text, bool streamed) {
      slot.text = text;
      slot.length = streamed ? -1 : int(text.size());
    };
    rewrite(m_model.cmdAngles, "Angle\x04", true);
    rewrite(m_model.cmdMeasure, "Distance\x04", true);
    rewrite(m_model.cmdTrackStop, "PV,3=0\x04RD,8\x04", false);
    rewrite(m_model.cmdTrackStart, "PV,3=1\x04RD,8\x04", false);
    m_model.cmdTrackRead.length = -1;
    rewrite(m_model.cmdLockOff, "PV,15=0\x04RD,8\x04", false);
    rewrite(m_model.cmdLockOn, "PV,15=1\x04PV,15=5\x04RD,8\x04", false);
    m_model.cmdKeepAlive.length = -1;
  }
  return SetupRadioLink();
}

int T2::SetupRadioLink() {
  if (m_model.code != 0x80001 || m_profile.radio.GetConnection(m_profile.modelCode, m_slot) != kRadioPlain) return 1;
  const CRadio& radio = m_profile.radio;
  const auto send = [this](const std::string& command, int timeout) {
    const QByteArray bytes = QByteArray::fromStdString(command);
    return SendCommand(bytes, int(bytes.size()), '\x04', timeout) == 1;
  };
  // Each setting goes even when one before it was not taken, so that the radio is left out of its set-up mode.
  bool taken = send("PV,16=1\x04", 3);
  taken = send(Sprintf("WX,67=%d\x04", radio.GetChannel()), 0) && taken;
  taken = send(Sprintf("WX,51=%d\x04", radio.GetRemoteAddress()), 0) && taken;
  taken = send(Sprintf("WX,52=%d\x04", radio.GetStationAddress()), 0) && taken;
  taken = send("PV,16=0\x04", 3) && taken;
  return taken ? 1 : 0;
}

void T2::SetupRadio() {
  if (m_model.cmdRadioSetup.length == 0 || !m_radioPort || !m_radioPort->IsOpen()) return;
  const structT2Command& slot = m_model.cmdRadioSetup;
  // The radio's own set-up: the instrument's first exchange through it shows whether it took it.
  (void)SendRadioCommand(slot.length > slot.text.size() ? slot.Bytes() : slot.text, slot.length,
                         m_model.commandSeparator);
}

void T2::SendDisconnectCommands() {
  if (m_model.cmdDisconnect.length != 0 && m_instrumentPort && m_instrumentPort->IsOpen())
    (void)SendCommand(m_model.cmdDisconnect);  // the port closes whatever the instrument answers
  if (m_model.cmdRadioDisconnect.length != 0 && m_radioPort && m_radioPort->IsOpen()) {
    const structT2Command& slot = m_model.cmdRadioDisconnect;
    (void)SendRadioCommand(slot.length > slot.text.size() ? slot.Bytes() : slot.text, slot.length,
                           m_model.commandSeparator);
  }
}

void T2::Disconnect(int quiet) {
  ++m_disconnects;
  if (m_screens) m_screens->ShowObservationReadout(false);
  if (m_receiveRunning) SendDisconnectCommands();
  if (!quiet && m_screens) m_screens->SetWaitCursor(true);
  // The status thread is stopped between two exchanges, never inside one; it is always signalled and
  // joined, also when another exchange holds the link longer than expected.
  if (m_statusRunning) {
    std::unique_lock lock(m_sendMutex, std::defer_lock);
    const bool locked = lock.try_lock_for(12000ms);
    StopStatusThread();
    if (locked) lock.unlock();
  }
  if (!quiet && m_screens) m_screens->SetWaitCursor(false);
  m_capRadio.Close();
  // The expansion slot's module closes its call while the receive thread still hands it the replies.
  if (m_expansion->IsAvailable()) m_expansion->Disconnect(*this);
  // The radio modules' disconnect still needs the receive thread and the open ports: only now are they
  // stopped, the receive thread first so that no frame is taken from a port being closed.
  if (m_receiveRunning) {
    StopReceiveThread();
    m_receiveRunning = false;
  }
  // The measurement mode's exchanges end at once now that no reply can come.
  m_applyModeThread.Stop();
  if (m_instrumentPort) {
    m_instrumentPort->Close();
    m_instrumentPort->CloseBluetooth();
    m_instrumentPort.reset();
  }
  if (m_radioPort) {
    m_radioPort->Close();
    m_radioPort->CloseBluetooth();
    m_radioPort.reset();
  }
  m_pendingPorts = 0;
  m_response.Reset();
  isConnected = 0;
  lockState = 0;
  emit RefreshRequested();
}

void T2::StartStatusThread() {
  m_statusRunning = true;
  // Its tracking reduces with the heights published last; the screens' thread publishes them anew as it goes.
  if (QThread::currentThread() == thread()) PublishHeights();
  m_statusThread.Start([this](const WorkerThread::Control& control) { StatusThread(control); });
}

void T2::StopStatusThread() {
  m_statusThread.Stop();
  m_statusRunning = false;
}

void T2::StatusThread(const WorkerThread::Control& control) {
  if (control.StopRequested()) return;
  for (;;) {
    const Clock::TimePoint started = Clock::Now();
    if (!isBusy) {
      if (isLevelDisplayOn == 1) {
        if (PollTilt() && m_screens) m_screens->TiltUpdated();
      } else if (continuousMode == 1 && continuousPause == 0) {
        MeasureContinuous();
      } else if (IsAutoLocationOn()) {
        if (m_autoLocating == 0) PollStatus();
      } else {
        PollStatus();
        if (PollTrack() == 0) PollLiveAngles();
        const double hz = pendingTurnHz, v = pendingTurnV;
        if (hz != 0 || v != 0) TurnBy(hz, v, 1, nullptr, nullptr);
      }
    }
    const Clock::Duration spent = Clock::Now() - started;
    const Clock::Duration wait = spent < 500ms ? Clock::Duration(500ms) - spent : Clock::Duration::zero();
    if (!control.SleepFor(wait) || control.StopRequested()) return;
  }
}

int T2::PollTilt() {
  if (m_model.cmdTilt.length == -1) return 1;
  if (m_model.cmdTilt.length < 1) return 0;
  return SendCommand(m_model.cmdTilt);
}

void T2::PollStatus() {
  const int length = m_model.cmdKeepAlive.length;
  if (length > 0) {
    if (SendCommand(m_model.cmdKeepAlive) == 1 && isConnected == 1) emit RefreshRequested();
  } else if (length == -1) {
    emit RefreshRequested();
  }
}

int T2::CheckTolerances(const QString& title, double horizontal, double vertical, double distance) {
  QString lines;
  if (std::fabs(horizontal) > m_profile.ToleranceHorzAngle)
    lines += QSprintf(text::ToleranceHorizontal, m_profile.ToleranceHorzAngle) + "\").\n";
  if (std::fabs(vertical) > m_profile.ToleranceVertAngle)
    lines += QSprintf(text::ToleranceVertical, m_profile.ToleranceVertAngle) + "\").\n";
  // The distance difference is in the display unit; the tolerance is held in metres.
  const double tolerance =
      m_utility ? m_utility->ConvertDistance(m_profile.ToleranceDistance, 1, 0) : m_profile.ToleranceDistance;
  if (std::fabs(distance) > tolerance) {
    const QString shown = m_utility ? m_utility->FormatDistance(tolerance) : QSprintf("%.3f", tolerance);
    lines += QSprintf(text::ToleranceDistance, shown);
  }
  if (lines.isEmpty()) return 1;
  lines += CLoadStr(text::ToleranceAsk);
  return m_prompt && m_prompt->Ask(lines, title) ? 1 : 0;
}
