#include "instruments/t2.h"

#include "platform/base/program_folder.h"
#include "setup/targets.h"

T2::T2() { Reset(); }

T2::~T2() {
  // The threads use the ports, the send mutex and the reading: they end before any of these goes.
  // A waiting exchange of theirs is woken as unanswered by the receive thread's stop.
  m_statusThread.RequestStop();
  m_applyModeThread.RequestStop();
  StopReceiveThread();
  StopStatusThread();
  m_applyModeThread.Stop();
  if (m_instrumentPort) m_instrumentPort->Close();
  if (m_radioPort) m_radioPort->Close();
}

void T2::PreparePort(CGPSSerial& port) {
  PortEnvironment environment = m_portEnvironment;
  if (!environment.prompt) environment.prompt = m_prompt;
  port.SetEnvironment(environment);
  port.SetBluetoothRadio(m_bluetoothRadio);
  port.SetBluetoothPicker(m_bluetoothPicker);
}

CGPSSerial* T2::GetInstrumentPort() {
  if (m_emulator) return nullptr;
  if (!m_instrumentPort) {
    m_instrumentPort = std::make_unique<CGPSSerial>();
    PreparePort(*m_instrumentPort);
    m_instrumentPort->SetTracePath(ProgramFile("TraceTS.txt"));
    // Frames are taken on the receive thread, straight from the reader's notice.
    m_instrumentPort->SetFrameNotices(true);
    connect(
        m_instrumentPort.get(), &CGPSSerial::FrameNotice, this, [this](int, int) { FrameArrived(0); },
        Qt::DirectConnection);
  }
  return m_instrumentPort.get();
}

CGPSSerial* T2::GetRadioPort() {
  if (m_emulator) return nullptr;
  if (!m_radioPort) {
    m_radioPort = std::make_unique<CGPSSerial>();
    PreparePort(*m_radioPort);
    m_radioPort->SetFrameNotices(true);
    connect(
        m_radioPort.get(), &CGPSSerial::FrameNotice, this, [this](int, int) { FrameArrived(1); }, Qt::DirectConnection);
  }
  return m_radioPort.get();
}

void T2::FrameArrived(int port) {
  m_pendingPorts.fetch_or(1u << port);
  m_dataArrived.Set();
}

void T2::StartReceiveThread() {
  m_receiveStop = false;
  m_wentSilent = false;
  m_receiveThread.Start([this](const WorkerThread::Control& control) { ReceiveThread(control); });
}

void T2::StopReceiveThread() {
  m_receiveStop = true;
  m_dataArrived.Set();
  m_receiveThread.Stop();
  // A waiting exchange is not left to run its whole time-out; it sees the stop and counts as unanswered.
  m_response.Set();
}

void T2::ReceiveThread(const WorkerThread::Control& control) {
  while (!control.StopRequested() && !m_receiveStop) {
    m_dataArrived.Wait();
    if (m_receiveStop) return;
    for (;;) {
      const unsigned pending = m_pendingPorts.load();
      if (!pending) break;
      // The instrument port goes first.
      const int radio = (pending & 1u) ? 0 : 1;
      m_pendingPorts.fetch_and(~(1u << radio));
      CGPSSerial* port = radio ? m_radioPort.get() : m_instrumentPort.get();
      QByteArray frame;
      if (!port || !port->TakeFrame(frame)) continue;
      // The port's own reports are no replies: they never reach the parsers nor mark the link alive.
      if (frame == "COM_DEAD") {
        if (!radio) {
          isConnected = 0;
          lockState = 0;
          emit RefreshRequested();
        }
        continue;
      }
      if (frame == "COM_OVERRUN_MESSAGE") continue;
      if (frame.startsWith("COM_INACTIVE")) {
        if (isConnected == 1) {
          isConnected = 0;
          lockState = 0;
          m_wentSilent = true;
          emit RefreshRequested();
        }
        continue;
      }
      if (isConnected == 0 && m_wentSilent) {
        isConnected = 1;
        m_wentSilent = false;
        emit RefreshRequested();
      }
      int completed = 0;
      {
        // The frame is parsed whole under the reading's lock; the exchange takes the values it was answered
        // with before a later frame can change them.
        std::lock_guard lock(trackMutex);
        completed = DispatchReply(frame, int(frame.size()), radio);
        if (completed == 1) {
          if (m_answerOpen) {
            m_answer = ReplyValues();
            m_answerOpen = false;
          }
          m_response.Set();
        }
      }
      if (completed == 1) emit RefreshRequested();
    }
  }
}
