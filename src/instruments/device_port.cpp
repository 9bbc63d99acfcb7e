#include "instruments/device_port.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/base/wall_time.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t kSerialRead = 1999;
constexpr std::size_t kSocketRead = 512;
constexpr std::size_t kReplayLine = 1999;
constexpr int kReplayGroup = 17;

int RealMs(Clock::Duration programTime) {
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(programTime)).count();
  return static_cast<int>(std::clamp<long long>(real, 0, 60000));
}

double Seconds(Clock::Duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

CGPSSerial::CGPSSerial(QObject* parent) : QObject(parent) {}

CGPSSerial::~CGPSSerial() { Close(); }

void CGPSSerial::SleepUnlessStopped(Clock::Duration duration) { m_stop.Wait(duration); }

void CGPSSerial::ConfigurationPause(int baud) {
  Clock::SleepFor(500ms);
  if (m_environment.handheldModel == 1 && baud <= 1200) Clock::SleepFor(3000ms);
}

int CGPSSerial::ConfigurePort(int port, int baud, int dataBits, int stopBits, int parity, int handshake, int openFlag,
                              int keepSettings) {
  int result = kPortOk;
  if (openFlag == 1) {
    const PortMap& map = m_portMap ? *m_portMap : PortMap::Shared();
    const QString device = map.DevicePath(port);
    if (m_btIndex != 0 && port == m_btIndex) {
      // The registered Bluetooth stream stands for this number.
      const int fd = m_btStream >= 0 ? ::dup(m_btStream) : -1;
      if (m_replay || fd < 0) return kPortNotOpened;
      m_serial.Adopt(fd);
    } else if (m_replay || device.isEmpty() || !m_serial.Open(device)) {
      result = kPortNotOpened;
    }
  }
  if (result == kPortOk && m_btIndex != 0 && port == m_btIndex) {
    // A stream has no line settings to apply.
    m_applied = {port, baud, dataBits, stopBits, parity, handshake};
    return result;
  }
  if (result == kPortOk) {
    ConfigurationPause(baud);
    const SerialLine line{baud, dataBits, stopBits == 2 ? 2 : 1, parity};
    if (!m_serial.Configure(line, keepSettings == 1))
      result = kPortSettingsRefused;
    else if (keepSettings == 0 && !m_serial.Purge())
      result = kPortSettingsRefused;
  }
  m_applied = {port, baud, dataBits, stopBits, parity, handshake};
  ConfigurationPause(baud);
  return result;
}

int CGPSSerial::ApplyLineSettings(int baud, int dataBits, int stopBits, int parity) {
  return ConfigurePort(m_applied.port, baud, dataBits, stopBits, parity, 0, 0, 0);
}

bool CGPSSerial::IsOpen() const { return m_serial.IsOpen() || m_socketOpen; }

int CGPSSerial::OpenComPort(int port, int baud, int dataBits, int stopBits, int parity, int keepSettings, int tag) {
  if (!m_socketOpen) {
    const int configured = ConfigurePort(port, baud, dataBits, stopBits, parity, 0, 1, keepSettings);
    if (configured != kPortOk) {
      m_serial.Close();
      return configured;
    }
  }
  if (m_environment.traceLog) {
    const QString notice = CLoadStr(text::TraceStarted);
    if (m_environment.instrumentKind == 4 || m_environment.instrumentKind == 16) {
      if (m_environment.wait) m_environment.wait->SetText(notice);
      OpenTrace();
      Clock::SleepFor(2000ms);
    } else {
      OpenTrace();
      if (m_environment.prompt) m_environment.prompt->Tell(PromptKind::Information, notice, m_environment.productTitle);
    }
  }
  Tag = tag;
  if (!FrameReadyEvent && !m_notices) return kPortOk;
  StartReader(m_socketOpen);
  return kPortOk;
}

bool CGPSSerial::OpenSocket(int tcpPort, const QString& host, int tag) {
  if (!m_socket.Connect(host, tcpPort)) return false;
  m_socketOpen = true;
  if (OpenComPort(0, 0, 0, 0, 0, 0, tag) == kPortOk) return true;
  m_socketOpen = false;
  m_socket.Close();
  return false;
}

void CGPSSerial::StartReader(bool socket) {
  {
    std::lock_guard lock(m_deliveryLock);
    m_deliveryLength = 0;
    m_delivery[0] = 0;
  }
  m_stop.Reset();
  m_consumed.Reset();
  m_wake.Drain();
  if (socket)
    m_reader.Start([this](const WorkerThread::Control& control) { SocketReader(control); });
  else
    m_reader.Start([this](const WorkerThread::Control& control) { SerialReader(control); });
}

int CGPSSerial::OpenReplayFile(const QString& path, int tag) {
  if (m_serial.IsOpen() || m_replay) return 0;
  Tag = tag;
  SetFrameMode(2, 0);
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return 0;
  m_replay = std::move(file);
  {
    std::lock_guard lock(m_deliveryLock);
    m_deliveryLength = 0;
  }
  m_stop.Reset();
  m_consumed.Reset();
  m_reader.Start([this](const WorkerThread::Control& control) { ReplayReader(control); });
  return 1;
}

int CGPSSerial::Close() {
  SetTerminators("\r");
  if (!m_serial.IsOpen() && !m_socketOpen && !m_socket.IsOpen() && !m_replay) return 1;
  // Every wait of the reader ends on one of these; the reader is joined before anything is freed.
  m_stop.Set();
  m_consumed.Set();
  m_wake.Wake();
  m_reader.Stop();
  m_serial.Close();
  m_socket.Close();
  m_socketOpen = false;
  m_replay.reset();
  CloseTrace();
  return 1;
}

int CGPSSerial::Write(const char* bytes, int length) {
  if (!IsOpen()) return 0;
  const std::size_t count = length > 0 ? std::size_t(length) : std::strlen(bytes);
  if (m_socketOpen) {
    if (!m_socket.Send(bytes, count)) {
      // The reader finds the connection closed and ends; Close frees it.
      m_socketOpen = false;
      m_wake.Wake();
      return 0;
    }
    TraceBytes(bytes, int(count), kTraceTx);
    return 1;
  }
  bool written = false;
  if (count > 0) {
    // The trace shows what went out: a write the device refused sent nothing that it can show.
    written = m_serial.Write(bytes, count);
    if (written) TraceBytes(bytes, int(count), kTraceTx);
  }
  if (WritePause > 0 && WritePauseEnabled == 1)
    Clock::SleepFor(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(WritePause)));
  return written ? 1 : 0;
}

void CGPSSerial::Transmit(const std::string& bytes) { Write(bytes.c_str(), int(bytes.size())); }

void CGPSSerial::SetBreak(int on) {
  if (m_serial.IsOpen()) m_serial.SetBreak(on == 1);
}

void CGPSSerial::SetTerminators(const QByteArray& terminators) {
  std::lock_guard lock(m_settingsLock);
  const qsizetype zero = terminators.indexOf('\0');
  m_terminators = terminators.left(zero < 0 ? 7 : std::min<qsizetype>(zero, 7));
}

QByteArray CGPSSerial::GetTerminators() const {
  std::lock_guard lock(m_settingsLock);
  return m_terminators;
}

int CGPSSerial::SetFrameMode(int mode, int interReadDelayMs) {
  m_frameMode = mode;
  m_interReadDelay = interReadDelayMs;
  {
    std::lock_guard lock(m_traceLock);
    m_traceText = mode != 16;
  }
  return IsOpen() ? 1 : 0;
}

int CGPSSerial::ListPortNumbers(std::vector<unsigned>& list) {
  list.clear();
  for (unsigned n = 1; n <= 10; ++n) list.push_back(n);
  return 1;
}

// --- Readers ---------------------------------------------------------------------------------------------

int CGPSSerial::IdleWaitMs() const {
  // Wake in time for the next inactivity report, and at least once a second.
  Clock::Duration wait = 1s;
  if (m_inactivityReport) {
    const Clock::Duration due = m_lastReport + std::chrono::seconds(InactivityInterval) - (Clock::Now() - m_lastFrame);
    wait = std::clamp<Clock::Duration>(due, 1ms, 1s);
  }
  return std::max(1, RealMs(wait));
}

void CGPSSerial::Assemble(const char* bytes, std::size_t count, bool& modeChanged) {
  const int mode = m_frameMode;
  if (modeChanged || m_assembler.Held() >= 1998) m_assembler.Discard();
  modeChanged = false;
  m_assembler.SetMode(mode);
  m_assembler.SetTerminators(GetTerminators());
  if (mode == 1) {
    HandOverFrame(bytes, count);
    if (CheckInactivity()) m_assembler.Discard();
    return;
  }
  for (std::size_t i = 0; i < count && !StopRequested(); ++i) {
    if (!m_assembler.Add(static_cast<std::uint8_t>(bytes[i]))) continue;
    // A frame can end before bytes already held, which may end another.
    do {
      const QByteArray frame = m_assembler.Frame();
      HandOverFrame(frame.constData(), std::size_t(frame.size()));
    } while (m_assembler.NextFrame());
  }
  // One look at the clock for the whole read: no silence can be due between two of its bytes.
  if (CheckInactivity()) m_assembler.Discard();
}

void CGPSSerial::SerialReader(const WorkerThread::Control& control) {
  m_lastFrame = Clock::Now();
  m_lastReport = {};
  m_assembler.Discard();
  m_readerMode = m_frameMode;
  char bytes[kSerialRead];
  bool gone = false;
  while (!control.StopRequested() && !StopRequested()) {
    if (m_frameMode == 1 && m_interReadDelay > 0) SleepUnlessStopped(std::chrono::milliseconds(int(m_interReadDelay)));
    const WaitResult waited = WaitReadable(m_serial.Descriptor(), m_wake, IdleWaitMs());
    if (waited == WaitResult::Woken) {
      m_wake.Drain();
      continue;
    }
    std::size_t got = 0;
    ReadStatus status = waited == WaitResult::Failed ? ReadStatus::DeviceGone : m_serial.Read(bytes, sizeof bytes, got);
    // A terminal whose other side went away reads as empty rather than failing.
    if (waited == WaitResult::HungUp && status != ReadStatus::Data) status = ReadStatus::DeviceGone;
    if (status == ReadStatus::DeviceGone) {
      gone = true;
      break;
    }
    bool modeChanged = m_readerMode != m_frameMode;
    m_readerMode = m_frameMode;
    if (status == ReadStatus::Data) {
      Assemble(bytes, got, modeChanged);
    } else if (CheckInactivity()) {
      m_assembler.Discard();
    }
  }
  if (gone && !StopRequested()) Deliver("COM_DEAD");
}

void CGPSSerial::SocketReader(const WorkerThread::Control& control) {
  m_lastFrame = Clock::Now();
  m_lastReport = {};
  m_assembler.Discard();
  m_readerMode = m_frameMode;
  char bytes[kSocketRead];
  while (!control.StopRequested() && !StopRequested() && m_socketOpen) {
    const WaitResult waited = WaitReadable(m_socket.Descriptor(), m_wake, std::min(IdleWaitMs(), RealMs(3s)));
    if (waited == WaitResult::Woken) {
      m_wake.Drain();
      continue;
    }
    if (waited == WaitResult::Failed) break;
    if (waited == WaitResult::TimedOut) {
      if (CheckInactivity()) m_assembler.Discard();
      continue;
    }
    if (m_interReadDelay > 0) SleepUnlessStopped(std::chrono::milliseconds(int(m_interReadDelay)));
    const long got = m_socket.Receive(bytes, sizeof bytes);
    if (got < 0) break;
    bool modeChanged = m_readerMode != m_frameMode;
    m_readerMode = m_frameMode;
    if (got > 0) Assemble(bytes, std::size_t(got), modeChanged);
  }
  m_socketOpen = false;
}

namespace {

bool IsZda(const QByteArray& line) { return line.startsWith("$GPZDA") || line.startsWith("$GNZDA"); }

/// The time of day of a ZDA line, in seconds after midnight; -1 when it has none.
int ZdaSeconds(QByteArray line) {
  for (int commas = 0, i = 0; i < line.size() && commas < 2; ++i)
    if (line[i] == ',') {
      line[i] = ' ';
      ++commas;
    }
  const QList<QByteArray> fields = line.simplified().split(' ');
  if (fields.size() < 2) return -1;
  // hhmmss.ss, read whole; a time that is not a number lies in no day.
  const std::optional<double> read = ReadDouble(QString::fromLatin1(fields[1]), 0, 240000);
  if (!read) return -1;
  const double t = *read;
  const int hours = int(std::floor(t * 0.0001));
  const int minutes = int(std::floor((t - hours * 10000) * 0.01));
  const int seconds = int(t - hours * 10000 - minutes * 100);
  return hours * 3600 + minutes * 60 + seconds;
}

}  // namespace

void CGPSSerial::ReplayReader(const WorkerThread::Control& control) {
  // The replay clock: local time at the first ZDA line, advanced by program time. It and the ZDA times are
  // local wall times without a zone, so that the reader converts nothing through the process's time zone.
  const QDateTime wallStart = LocalWallTime();
  const Clock::TimePoint clockStart = Clock::Now();
  auto now = [&] {
    return wallStart.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - clockStart).count());
  };

  std::vector<QByteArray> group;
  bool started = false;
  long long offset = 0;
  QDateTime previousZda;
  QDate date;
  while (!control.StopRequested() && !StopRequested() && !m_replay->atEnd()) {
    QByteArray line = m_replay->readLine(kReplayLine + 1);
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);  // files recorded with CR LF
    // A ZDA line without a time (a receiver before its first fix writes them) marks no time: it is replayed
    // as any other line, and the pace stays that of the lines that carry one.
    const int seconds = IsZda(line) ? ZdaSeconds(line) : -1;
    if (seconds < 0) {
      if (started && int(group.size()) < kReplayGroup) group.push_back(line);
      continue;
    }
    if (!started) {
      const QDateTime startedAt = now();
      date = startedAt.date();
      previousZda = QDateTime(date, QTime(0, 0).addSecs(seconds), Qt::UTC);
      offset = std::llround(previousZda.msecsTo(startedAt) / 1000.0);
      started = true;
      group = {line};
      continue;
    }
    const long long elapsed = previousZda.secsTo(now());
    const long long wait = offset - elapsed;
    if (wait > 0) SleepUnlessStopped(std::chrono::seconds(wait));
    for (const QByteArray& member : group) {
      if (!m_replay) break;
      Deliver(member);
      if (StopRequested()) break;
    }
    group = {line};
    previousZda = QDateTime(date, QTime(0, 0).addSecs(seconds), Qt::UTC);
  }
}

// --- Hand-over -------------------------------------------------------------------------------------------

void CGPSSerial::HandOverFrame(const char* bytes, std::size_t length) {
  if (length >= kFrameCapacity) {
    Deliver("COM_OVERRUN_MESSAGE");
  } else if (length > 0) {
    Deliver(QByteArray(bytes, qsizetype(length)));
  }
  m_lastFrame = Clock::Now();
  m_lastReport = {};
}

bool CGPSSerial::CheckInactivity() {
  if (!m_inactivityReport) {
    m_lastFrame = Clock::Now();
    return false;
  }
  const Clock::Duration elapsed = Clock::Now() - m_lastFrame;
  if (elapsed - m_lastReport < std::chrono::seconds(InactivityInterval)) return false;
  m_lastReport = elapsed;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  Deliver(QByteArray::fromStdString(Sprintf("COM_INACTIVE %d", int(seconds))));
  return true;
}

void CGPSSerial::Deliver(const QByteArray& frame) {
  {
    std::lock_guard lock(m_deliveryLock);
    m_deliveryLength = std::min<std::size_t>(std::size_t(frame.size()), kFrameCapacity - 1);
    std::memcpy(m_delivery, frame.constData(), m_deliveryLength);
    m_delivery[m_deliveryLength] = 0;
  }
  DeliverFrame();
}

void CGPSSerial::DeliverFrame() {
  {
    QByteArray copy;
    {
      std::lock_guard lock(m_deliveryLock);
      copy = QByteArray(m_delivery, qsizetype(m_deliveryLength));
    }
    TraceBytes(copy.constData(), int(copy.size()), kTraceRx);
  }
  if (StopRequested()) return;
  m_consumed.Reset();
  if (m_notices)
    emit FrameNotice(0, Tag);
  else if (FrameReadyEvent)
    FrameReadyEvent->Set();
  else
    return;
  if (!m_consumed.Wait(30s) && !StopRequested()) {
    for (int beep = 0; beep < 15 && !StopRequested(); ++beep) {
      if (m_environment.beep) m_environment.beep();
      emit Beep();
      SleepUnlessStopped(200ms);
    }
  }
  m_consumed.Reset();
}

int CGPSSerial::TakeFrame(char* buffer, int* length) {
  if (!m_serial.IsOpen() && !m_socketOpen && !m_replay) return 0;
  {
    std::lock_guard lock(m_deliveryLock);
    std::memcpy(buffer, m_delivery, m_deliveryLength);
    buffer[m_deliveryLength] = 0;
    if (length) *length = int(m_deliveryLength);
    m_deliveryLength = 0;
    m_delivery[0] = 0;
  }
  m_consumed.Set();
  return 1;
}

int CGPSSerial::TakeFrame(QByteArray& frame) {
  char buffer[kFrameCapacity];
  int length = 0;
  if (!TakeFrame(buffer, &length)) return 0;
  frame = QByteArray(buffer, length);
  return 1;
}

// --- Trace -----------------------------------------------------------------------------------------------

void CGPSSerial::OpenTrace() {
  if (!m_environment.traceLog) {
    CloseTrace();
    return;
  }
  // Only the opening thread takes this lock, so it never has to wait for it.
  std::lock_guard open(m_traceOpenLock);
  std::lock_guard lock(m_traceLock);
  if (m_trace) return;
  if (m_tracePath.isEmpty() || !(IsOpen() || m_environment.emulator)) return;
  auto file = std::make_unique<QFile>(m_tracePath);
  if (!file->open(QIODevice::Append | QIODevice::WriteOnly)) return;
  const QDateTime local = LocalWallTime();
  std::string connection;
  if (m_btIndex != 0)
    connection = "Bluetooth";
  else if (m_socketOpen)
    connection = "Bluetooth Socket";
  else if (m_environment.emulator && !m_serial.IsOpen())
    connection = "Emulator";
  else
    connection = Sprintf("COM%d-%d-%d-%c-%d", m_applied.port, m_applied.baud, m_applied.dataBits,
                         m_applied.parity == 1   ? 'O'
                         : m_applied.parity == 2 ? 'E'
                                                 : 'N',
                         m_applied.stopBits);
  const std::string header = Sprintf("** TRACE STARTED %d-%02d-%02d %02d:%02d ** %s ** %s **", local.date().year(),
                                     local.date().month(), local.date().day(), local.time().hour(),
                                     local.time().minute(), m_environment.productTitle.toStdString(), connection);
  m_trace = std::move(file);
  m_traceStart = m_lastTrace = Clock::Now();
  WriteTraceLine(QByteArray::fromStdString(header));
}

void CGPSSerial::CloseTrace() {
  std::lock_guard lock(m_traceLock);
  // The trace ends the line: what waited for a secret's rest is not one.
  if (m_trace && !m_receivedTail.bytes.isEmpty())
    WriteTraceLine(m_receivedTail.prefix + TraceText(m_receivedTail.bytes));
  m_receivedTail = {};
  m_trace.reset();
  m_held.clear();  // lines held for a secret never learnt are not written
}

void CGPSSerial::WriteTraceLine(const QByteArray& line) {
  // The file keeps the line ends it has always had: CR LF, except in the binary frame mode.
  m_trace->write(line);
  m_trace->write(m_traceText ? "\r\n" : "\n");
  m_trace->flush();
}

void CGPSSerial::AddTraceSecret(const QByteArray& secret) {
  std::lock_guard lock(m_traceLock);
  if (!secret.isEmpty()) m_secrets.push_back(secret);
}

void CGPSSerial::ClearTraceSecrets() {
  std::lock_guard lock(m_traceLock);
  m_secrets.clear();
}

namespace {

struct SharedSecrets {
  std::mutex lock;
  std::vector<QByteArray> values;
};

SharedSecrets& TheSharedSecrets() {
  static SharedSecrets shared;
  return shared;
}

}  // namespace

void CGPSSerial::AddSharedTraceSecret(const QByteArray& secret) {
  if (secret.isEmpty()) return;
  SharedSecrets& shared = TheSharedSecrets();
  std::lock_guard lock(shared.lock);
  if (std::find(shared.values.begin(), shared.values.end(), secret) == shared.values.end())
    shared.values.push_back(secret);
}

std::vector<QByteArray> CGPSSerial::Secrets() const {
  std::vector<QByteArray> secrets = m_secrets;
  SharedSecrets& shared = TheSharedSecrets();
  std::lock_guard lock(shared.lock);
  secrets.insert(secrets.end(), shared.values.begin(), shared.values.end());
  return secrets;
}

void CGPSSerial::HoldReceivedTrace() {
  std::lock_guard lock(m_traceLock);
  m_holdReceived = true;
}

void CGPSSerial::ReleaseReceivedTrace() {
  std::lock_guard lock(m_traceLock);
  m_holdReceived = false;
  if (m_trace)
    for (HeldLine& held : m_held) WriteReceivedLine(held.prefix, std::move(held.bytes));
  m_held.clear();
}

qsizetype CGPSSerial::MaskSecrets(QByteArray& bytes, const std::vector<QByteArray>& secrets) {
  qsizetype maskedEnd = 0;
  for (const QByteArray& secret : secrets)
    for (qsizetype at = bytes.indexOf(secret); at >= 0; at = bytes.indexOf(secret, at + secret.size())) {
      bytes.replace(at, secret.size(), QByteArray(secret.size(), '*'));
      maskedEnd = std::max(maskedEnd, at + secret.size());
    }
  return maskedEnd;
}

QByteArray CGPSSerial::Printable(const QByteArray& bytes) {
  QByteArray text;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c <= 0x7E)
      text += char(c);
    else
      text += QByteArray::fromStdString(Sprintf("[0x%02X]", int(c)));
  }
  return text;
}

QByteArray CGPSSerial::TraceText(QByteArray bytes) const {
  (void)MaskSecrets(bytes, Secrets());
  return Printable(bytes);
}

void CGPSSerial::WriteReceivedLine(const QByteArray& prefix, QByteArray bytes) {
  bytes.prepend(m_receivedTail.bytes);
  m_receivedTail = {};
  const std::vector<QByteArray> secrets = Secrets();
  QByteArray masked = bytes;
  const qsizetype maskedEnd = MaskSecrets(masked, secrets);
  // A line or block frame ends its line; a read or a single byte may stop inside a secret.
  const int mode = m_frameMode;
  qsizetype waiting = 0;
  if (mode == int(FrameMode::RawChunks) || mode == int(FrameMode::SingleBytes))
    for (const QByteArray& secret : secrets)
      for (qsizetype k = std::min(secret.size() - 1, bytes.size() - maskedEnd); k > waiting; --k)
        if (bytes.endsWith(secret.left(k))) {
          waiting = k;
          break;
        }
  if (waiting > 0) m_receivedTail = {prefix, bytes.right(waiting)};
  if (waiting < bytes.size()) WriteTraceLine(prefix + Printable(masked.left(bytes.size() - waiting)));
}

void CGPSSerial::TraceBytes(const char* bytes, int length, int direction) {
  const std::size_t count = length == -1 ? std::strlen(bytes) : std::size_t(std::max(length, 0));
  std::lock_guard lock(m_traceLock);
  if (!m_trace || count == 0) return;
  const Clock::TimePoint now = Clock::Now();
  const char* label = direction == kTraceTx ? "TX" : direction == kTraceRx ? "RX" : "US";
  // The gap is capped where its five characters still show it: 99.99 s.
  const QByteArray prefix = QByteArray::fromStdString(
      Sprintf("%s:%08.2f:%05.2f:", label, Seconds(now - m_traceStart), std::min(Seconds(now - m_lastTrace), 99.99)));
  m_lastTrace = now;
  QByteArray shown(bytes, qsizetype(count));
  if (direction == kTraceRx && m_holdReceived)
    m_held.push_back({prefix, std::move(shown)});
  else if (direction == kTraceRx)
    WriteReceivedLine(prefix, std::move(shown));
  else
    WriteTraceLine(prefix + TraceText(std::move(shown)));
}

// --- Auxiliary connection --------------------------------------------------------------------------------

bool CGPSSerial::ConnectAuxSocket(const QString& host, int tcpPort) {
  if (m_aux.Connect(host, tcpPort)) return true;
  CloseAuxSocket();
  return false;
}

int CGPSSerial::SendAux(const char* bytes, int length) {
  if (m_aux.IsOpen() && m_aux.Send(bytes, std::size_t(std::max(length, 0)))) return 1;
  CloseAuxSocket();
  return 0;
}

void CGPSSerial::CloseAuxSocket() { m_aux.Close(); }

int CGPSSerial::ProbeDeviceEndpoint() {
  DeviceReachable = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (ConnectAuxSocket(m_deviceEndpoint, kAuxEndpointPort)) {
      CloseAuxSocket();
      DeviceReachable = 1;
      break;
    }
  }
  return DeviceReachable;
}
