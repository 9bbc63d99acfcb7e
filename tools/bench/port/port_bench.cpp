// A measurement exchange with the driver over a pseudo-terminal, from the command written to the parsed
// reading, beside a bare round trip of the same bytes between two threads over a pseudo-terminal. Both
// use the same instrument thread, which answers each request line at once. The case "idle" is run by hand:
// it keeps a connection to the simulated instrument open and reports the share of a core the process used.

#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/wake_pipe.h"
#include "simulator/total_station.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

const QByteArray kRequest("%R1Q,2108,2108:30000,1\r\n");
const QByteArray kReply("%R1P,0,2108:0,1.5707963,1.5707963,12.345\r\n");

/// The instrument's side: answers every request line with the same reply, as soon as the line is in.
class Echo {
 public:
  bool Open() {
    if (!m_terminal.Open()) return false;
    m_thread.Start([this](const WorkerThread::Control& control) { Serve(control); });
    return true;
  }
  ~Echo() {
    m_thread.RequestStop();
    m_wake.Wake();
    m_thread.Stop();
  }
  [[nodiscard]] QString Path() const { return m_terminal.SlavePath(); }

 private:
  void Serve(const WorkerThread::Control& control) {
    char buffer[256];
    while (!control.StopRequested()) {
      if (WaitReadable(m_terminal.Descriptor(), m_wake, -1) != WaitResult::Readable) return;
      const long got = m_terminal.Read(buffer, sizeof buffer);
      for (long k = 0; k < got; ++k)
        if (buffer[k] == '\n') m_terminal.Write(kReply.constData(), std::size_t(kReply.size()));
    }
  }
  PseudoTerminal m_terminal;
  WakePipe m_wake;
  WorkerThread m_thread;
};

void measured(benchmark::State& state) {
  Echo echo;
  if (!echo.Open()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  PortMap map;
  map.Set(1, echo.Path());
  T2 driver;
  driver.SelectModel(0x10001, 1);
  CGPSSerial* port = driver.GetInstrumentPort();
  port->SetPortMap(&map);
  port->SetFrameMode(driver.Model().frameMode, 0);
  port->SetTerminators(driver.Model().replyTerminators);
  port->EnableInactivityReport(0);
  const structT2Model& m = driver.Model();
  if (port->OpenComPort(1, int(m.baudRate), int(m.dataBits), int(m.stopBits), int(m.parity), 0, 0) != 1) {
    state.SkipWithError("the port did not open");
    return;
  }
  driver.StartReceiveThread();
  driver.isConnected = 1;
  for (auto _ : state) {
    driver.reading.replySlopeDistance = kUndefined;
    if (driver.SendCommand(kRequest, int(kRequest.size()), '\n') != 1 || driver.reading.replySlopeDistance != 12.345) {
      state.SkipWithError("the reading was not parsed");
      break;
    }
  }
  driver.StopReceiveThread();
  port->Close();
}

void yardstick(benchmark::State& state) {
  Echo echo;
  if (!echo.Open()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  const int fd = ::open(echo.Path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
  termios raw{};
  if (fd < 0 || ::tcgetattr(fd, &raw) != 0) {
    state.SkipWithError("the terminal did not open");
    return;
  }
  ::cfmakeraw(&raw);
  ::tcsetattr(fd, TCSANOW, &raw);
  WakePipe never;
  char buffer[256];
  for (auto _ : state) {
    if (::write(fd, kRequest.constData(), std::size_t(kRequest.size())) != kRequest.size()) break;
    qsizetype received = 0;
    while (received < kReply.size()) {
      if (WaitReadable(fd, never, 1000) != WaitResult::Readable) break;
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      received += got;
    }
    if (received < kReply.size()) {
      state.SkipWithError("no reply");
      break;
    }
  }
  ::close(fd);
}

double ProcessSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void idle(benchmark::State& state) {
  simulator::Site site;
  site.station = {1000, 2000, 100};
  site.prisms.push_back({"P1", {1000, 2012.345, 100}, {}});
  simulator::TotalStation station(site);
  if (!station.OpenTerminal()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  PortMap::Shared().Set(1, station.TerminalPath());
  T2 driver;
  driver.SelectModel(0x10001, 1);
  driver.CurrentProfile().instrumentPort.Port = 1;
  if (driver.Connect() != 1) {
    state.SkipWithError("the driver did not connect");
    return;
  }
  double share = 0;
  for (auto _ : state) {
    const double before = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    share = (ProcessSeconds() - before) / wall;
  }
  state.counters["core_percent"] = share * 100;
  driver.Disconnect(1);
  station.Stop();
  PortMap::Shared().Set(1, {});
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(yardstick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(idle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
