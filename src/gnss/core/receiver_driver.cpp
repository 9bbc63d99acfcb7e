#include "gnss/core/receiver_driver.h"

#include "gnss/core/gnss_config.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

using namespace std::chrono_literals;

namespace {

/// Waits of the command exchange and of the thread stops, in program time.
constexpr auto kSendLockWait = 2000ms;
constexpr auto kQueueLockWait = 1000ms;
constexpr auto kQueueReplaceWait = 5000ms;
constexpr int kQueueReplaceTries = 4;
constexpr auto kPeriodicStopLockWait = 12000ms;

}  // namespace

G2Base::G2Base(CGPSConfig* config, IReceiverHost* host) : m_pConfig(config), m_pHost(host) {
  if (config) {
    m_pProfile = &config->m_Profile;
  } else {
    m_ownProfile = std::make_unique<structProfileG2>();
    m_pProfile = m_ownProfile.get();
  }
  m_nModelCode = m_pProfile->GNSSModel;
  TakeSetUpRoles();
  HandLinkSettings();
  m_WorkData.Clear();
  m_SharedData.Clear();
  m_Port.FrameReadyEvent = &m_hDataReady;
  m_hReceiveThread = std::thread([this] { ReceiveThread(); });
}

void G2Base::ApplyFraming() {
  const ReceiverFraming framing = Framing();
  m_Port.SetFrameMode(framing.mode, framing.interReadDelayMs);
  m_Port.SetTerminators(framing.terminators);
}

int G2Base::TakeCurrentLogFile(int listed, QString& fileName) {
  if (listed == 1) {
    fileName.clear();
    G2Data copy;
    if (GetData(copy)) copy.files.GetCurrentFileName(fileName);
  }
  return listed;
}

void G2Base::AbortExchanges() {
  m_abortExchange = true;
  m_hResponse.Set();
}

G2Base::~G2Base() {
  // The link's worker writes through this driver; it goes first. Then nothing may wait for a reply.
  m_Internet.Stop();
  AbortExchanges();
  m_hConfigThread.Stop();
  if (m_periodicStarted) StopPeriodicSender();
  m_Port.EnableInactivityReport(0);
  m_Port.Close();
  m_Port.CloseAuxSocket();
  if (m_Port.RegisteredBluetoothPort() != 0) m_Port.CloseBluetooth();
  StopReceiveThread();
  m_Port.FrameReadyEvent = nullptr;
}

// --- The contract's defaults ---------------------------------------------------------------------------------

int G2Base::Shutdown(int) { return 0; }
int G2Base::SetBaudRate(int) { return 0; }
int G2Base::QueryLBandStatus(int, int) { return 0; }
int G2Base::QueryServiceStatus(int) { return 0; }
int G2Base::RequestSatellites(int) { return 0; }
int G2Base::SetDynamics(int, int) { return 0; }
int G2Base::SetStaticInit(int) { return 0; }
int G2Base::SetOutputRate(int) { return 0; }
int G2Base::SetGlonass(int) { return 0; }
int G2Base::SetGlonassBias(int, double) { return 0; }
int G2Base::GetGlonassBias(int&, double&) { return 0; }
int G2Base::QueryStorage(void*) { return 0; }
int G2Base::ListFiles(void*) { return 0; }
int G2Base::QueryLoggingStatus(QString&) { return 0; }
int G2Base::StartLogging(const QByteArray&, double) { return 0; }
int G2Base::SetLogAutoStart(int) { return 0; }
int G2Base::GetLogAutoStart(int&) { return 0; }
int G2Base::MarkEvent(int, const QByteArray&, const QByteArray&) { return 0; }
int G2Base::DeleteFiles(const QByteArray&, int) { return 0; }
int G2Base::SetSeedPosition(const G2DataPosGeod&, int) { return 0; }
int G2Base::CanResetRtk(int) { return 0; }
int G2Base::OffersSourceTableChoice(int) { return 0; }
int G2Base::GetSourceTable(int) { return 0; }
int G2Base::ConnectMountpoint(const QByteArray&, int, int) { return 0; }
int G2Base::StartLink(int, void*, double, double, double, int) { return 0; }
int G2Base::SetRoverCorrections(int) { return 0; }
int G2Base::StartBaseOutput(double, double, double, int) { return 0; }
int G2Base::QueryBasePosition(double&, double&, double&) { return 0; }
int G2Base::ForwardCorrections(const char*, int) { return 0; }
int G2Base::ForwardServiceCorrections(const char*, int) { return 0; }
int G2Base::ParseData(const char*, int, int*) { return 0; }

// --- Receive thread ------------------------------------------------------------------------------------------

void G2Base::SetConfig(CGPSConfig* config) {
  m_pConfig = config;
  HandLinkSettings();
}

void G2Base::TakeSetUpRoles() {
  m_setUpGnssMode = m_pProfile->GNSSMode;
  m_setUpCorrectionMode = m_pProfile->CorrectionMode;
}

void G2Base::HandLinkSettings() {
  if (!m_pConfig) return;
  m_Internet.SetFixedCredentials(m_pConfig->FixedCredentials().toStdString());
  m_Internet.SetFixedSourcePassword(m_pConfig->FixedSourcePassword().toStdString());
}

void G2Base::ReceiveThread() {
  char frame[kCommandCapacity + 1];
  for (;;) {
    m_hDataReady.Wait();
    if (m_hReceiveStop.IsSet()) return;
    int length = 0;
    if (!m_Port.TakeFrame(frame, &length) || length <= 0) continue;
    HandleFrame(frame, length);
  }
}

void G2Base::HandleFrame(const char* frame, int length) {
  // The port's own reports are no receiver frames: none reaches the parsers. An overlong frame is dropped;
  // silence and a device that went away leave the port inactive.
  const auto is = [&](const char* report) {
    const int size = static_cast<int>(std::strlen(report));
    return length >= size && std::strncmp(frame, report, static_cast<std::size_t>(size)) == 0;
  };
  if (length == 19 && is("COM_OVERRUN_MESSAGE")) return;
  if ((length == 8 && is("COM_DEAD")) || is("COM_INACTIVE")) {
    if (m_bPortActive.exchange(false)) {
      m_wentInactive = true;
      if (m_pHost) m_pHost->RefreshControlBar();
    }
    return;
  }
  if (!m_bPortActive && m_wentInactive) {
    m_bPortActive = true;
    if (m_pHost) m_pHost->RefreshControlBar();
  }
  ++m_framesParsed;
  const std::lock_guard work(m_workDataLock);
  m_nReplyVerdict = 2;
  int verdict = 2;
  int answered = 0;
  const int kind = m_nReplyKind;
  switch (kind) {
    case kReplyRadio:
      answered = ParseRadioReply(frame, length);
      verdict = m_nReplyVerdict;
      break;
    case kReplyCaretPacket:
      answered = ParseCaretReply(frame, length);
      verdict = m_nReplyVerdict;
      break;
    case kReplyDollarPacket:
      answered = ParseDollarReply(frame, length);
      verdict = m_nReplyVerdict;
      break;
    default:
      answered = ParseData(frame, length, &verdict);
      break;
  }
  if (answered == 1) {
    {
      // The verdict of the first answer counts until the sender has read it: a frame right behind the
      // reply must not overwrite it.
      const std::lock_guard lock(m_verdictLock);
      if (!m_verdictLatched) {
        m_verdictLatched = true;
        m_latchedVerdict = verdict;
        m_hResponse.Set();
      }
    }
    if (kind == kReplyDriver && m_pHost) m_pHost->RefreshControlBar();
  }
}

void G2Base::StopReceiveThread() {
  if (!m_hReceiveThread.joinable()) return;
  m_hReceiveStop.Set();
  m_hDataReady.Set();
  m_hReceiveThread.join();
}

// --- Command exchange ----------------------------------------------------------------------------------------

int G2Base::SendCommand(const char* command, int length, int timeoutSeconds, int tries, int pauseMs) {
  if (!command) return 2;
  if (timeoutSeconds == -1) timeoutSeconds = m_nReplyTimeout;
  if (length == 0) length = int(strnlen(command, std::size_t(kCommandCapacity) + 1));
  // A command that does not fit the pending-command buffer is refused whole.
  if (length < 0 || length > kCommandCapacity) return 2;
  std::unique_lock lock(m_hSendMutex, std::defer_lock);
  if (!lock.try_lock_for(kSendLockWait)) return 2;
  int result = 2;
  for (int attempt = 1; attempt <= tries; ++attempt) {
    if (SendAndWait(command, length, timeoutSeconds)) result = m_latchedVerdict;
    if (result == 0 || m_abortExchange) break;
    if (attempt < tries) Clock::SleepFor(std::chrono::milliseconds(pauseMs));
  }
  return result;
}

bool G2Base::SendAndWait(const char* command, int length, int timeoutSeconds) {
  const bool reportWas = m_Port.InactivityReportOn();
  if (timeoutSeconds > m_Port.InactivityInterval) m_Port.EnableInactivityReport(0);
  {
    // The receive thread's parsers read the pending command while they hold the working record's lock.
    const std::lock_guard work(m_workDataLock);
    m_nLastCommandLen = length;
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::memcpy(m_szLastCommand, command, std::size_t(length));
  }
  {
    const std::lock_guard lock(m_verdictLock);
    m_verdictLatched = false;
  }
  m_hResponse.Reset();
  bool answered = false;
  if (!m_abortExchange) {
    // A command that never left is not waited for: no reply can come to it. An empty one only waits for
    // the receiver's next frame.
    answered = (length == 0 || m_Port.Write(command, length) != 0) &&
               m_hResponse.Wait(std::chrono::seconds(std::max(0, timeoutSeconds))) && !m_abortExchange;
  }
  {
    const std::lock_guard work(m_workDataLock);
    m_szLastCommand[0] = 0;
  }
  if (m_Port.InactivityReportOn() != reportWas) m_Port.EnableInactivityReport(reportWas ? 1 : 0);
  return answered;
}

int G2Base::SendLine(const QByteArray& line, int timeoutSeconds, int tries, int pauseMs) {
  const QByteArray bytes = line + "\r\n";
  return SendCommand(bytes.constData(), int(bytes.size()), timeoutSeconds, tries, pauseMs);
}

int G2Base::SendLineLfCr(const QByteArray& line, int timeoutSeconds, int tries, int pauseMs) {
  const QByteArray bytes = line + "\n\r";
  return SendCommand(bytes.constData(), int(bytes.size()), timeoutSeconds, tries, pauseMs);
}

int G2Base::WritePort(const char* bytes, int length) {
  std::unique_lock lock(m_hSendMutex, std::defer_lock);
  if (!lock.try_lock_for(kSendLockWait)) return 0;
  return m_Port.Write(bytes, length);
}

// --- Periodic sender -----------------------------------------------------------------------------------------

void G2Base::StartPeriodicSender() {
  m_periodicStarted = true;
  m_hPeriodicThread.Start([this](const WorkerThread::Control& control) { PeriodicSendThread(control); });
}

void G2Base::PeriodicSendThread(const WorkerThread::Control& control) {
  Clock::Duration wait{};
  while (control.SleepFor(wait)) {
    const Clock::TimePoint start = Clock::Now();
    {
      std::unique_lock queue(m_hQueueMutex, std::defer_lock);
      if (queue.try_lock_for(kQueueLockWait)) {
        for (int slot = 0; slot < kPeriodicSlots && !control.StopRequested(); ++slot)
          if (m_nPeriodicLen[std::size_t(slot)] != 0)
            // A poll: its answer goes to the parser, and one that is missed comes with the next round.
            (void)SendCommand(m_PeriodicCmd[std::size_t(slot)].data(), m_nPeriodicLen[std::size_t(slot)],
                              m_nPeriodicTimeout, 1, 1000);
      }
    }
    const auto period = std::chrono::milliseconds(int(1000.0 / std::max(m_dPeriodicRate, 0.001)));
    wait = std::max(Clock::Duration{}, Clock::Duration(period) - (Clock::Now() - start));
  }
}

void G2Base::QueuePeriodicCommands(const std::array<QByteArray, kPeriodicSlots>& commands, int timeoutSeconds) {
  for (int attempt = 0; attempt < kQueueReplaceTries; ++attempt) {
    std::unique_lock queue(m_hQueueMutex, std::defer_lock);
    if (!queue.try_lock_for(kQueueReplaceWait)) continue;
    for (int slot = 0; slot < kPeriodicSlots; ++slot) {
      auto& buffer = m_PeriodicCmd[std::size_t(slot)];
      buffer.fill(0);
      const QByteArray& command = commands[std::size_t(slot)];
      // A command that does not fit its buffer is not queued.
      const int length = command.size() <= kCommandCapacity ? int(command.size()) : 0;
      std::memcpy(buffer.data(), command.constData(), std::size_t(length));
      m_nPeriodicLen[std::size_t(slot)] = length;
    }
    m_nPeriodicTimeout = timeoutSeconds == -1 ? 2 : timeoutSeconds;
    return;
  }
}

void G2Base::StopPeriodicSender() {
  if (!m_periodicStarted) return;
  QueuePeriodicCommands({}, 0);
  {
    // Held while the thread ends, so that it is not in the middle of an exchange; when it can't be had, the
    // exchange under way is ended instead.
    std::unique_lock lock(m_hSendMutex, std::defer_lock);
    if (lock.try_lock_for(kPeriodicStopLockWait)) {
      m_hPeriodicThread.Stop();
    } else {
      const bool aborting = m_abortExchange.exchange(true);
      m_hPeriodicThread.RequestStop();
      m_hResponse.Set();
      m_hPeriodicThread.Stop();
      m_abortExchange = aborting;
    }
  }
  m_periodicStarted = false;
}

// --- Publication ---------------------------------------------------------------------------------------------

bool G2Base::PublishData(int positionUpdate) {
  {
    std::unique_lock lock(m_dataLock, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kDataLockWaitMs))) return false;
    m_SharedData.Assign(m_WorkData);
    if (positionUpdate == 1) ++m_sharedPositions;
  }
  if (positionUpdate == 1) {
    if (m_pHost) m_pHost->OnNewPosition(m_WorkData);
    emit PositionUpdated();
  }
  return true;
}

bool G2Base::GetData(G2Data& out, std::uint64_t* positions) {
  std::unique_lock lock(m_dataLock, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(kDataLockWaitMs))) return false;
  out.Assign(m_SharedData);
  if (positions) *positions = m_sharedPositions;
  return true;
}
