// The NTRIP client against a public caster program on the loopback address: the program's caster mode
// relays what it reads from a local TCP port to the clients of its mountpoint.
#include "gnss/core/internet_link.h"

#include "gnss/core/texts.h"
#include "platform/devices/tcp_stream.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

int FreePort() {
  TcpListener listener;
  listener.Listen(0);
  return listener.Port();
}

class Collector : public IInternetOwner {
 public:
  void WritePort(const char*, int) override {}
  void ForwardCorrections(const char* bytes, int length) override {
    std::lock_guard lock(m_lock);
    m_received.append(bytes, length);
  }
  void ForwardServiceCorrections(const char*, int) override {}
  bool GetLatestData(G2Data&) override { return false; }
  void SetWaitError(const QString& text) override {
    std::lock_guard lock(m_lock);
    m_errors.push_back(text);
  }
  void PostNotice(const QString&, const QString&) override {}
  QByteArray Received() {
    std::lock_guard lock(m_lock);
    return m_received;
  }
  std::vector<QString> Errors() {
    std::lock_guard lock(m_lock);
    return m_errors;
  }

 private:
  std::mutex m_lock;
  QByteArray m_received;
  std::vector<QString> m_errors;
};

/// The caster program with its feeding port; skipped when the program is not installed. It is spawned rather
/// than started through a QProcess: the thread sanitizer follows a spawn, but loses what the starting thread
/// synchronises after the library's own start of a process.
struct CasterProgram {
  pid_t child = -1;
  int feedPort = FreePort();
  int casterPort = FreePort();
  bool Start() {
    const QString program = QStandardPaths::findExecutable("str2str");
    if (program.isEmpty()) return false;
    const QByteArray path = program.toLocal8Bit();
    QByteArray in = "-in", feed = QString("tcpsvr://:%1").arg(feedPort).toLatin1(), out = "-out",
               caster = QString("ntripc://user:pass@:%1/MP").arg(casterPort).toLatin1();
    char* arguments[] = {
        const_cast<char*>(path.constData()), in.data(), feed.data(), out.data(), caster.data(), nullptr};
    if (posix_spawn(&child, path.constData(), nullptr, nullptr, arguments, environ) != 0) {
      child = -1;
      return false;
    }
    for (int k = 0; k < 500; ++k) {  // until both ports listen
      TcpStream probe, feedProbe;
      if (probe.Connect("127.0.0.1", casterPort, 100) && feedProbe.Connect("127.0.0.1", feedPort, 100)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  ~CasterProgram() {
    if (child <= 0) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
};

}  // namespace

TEST(CasterProgram, ClientReceivesTheRelayedStreamAndIsRefusedWithAWrongPassword) {
  CasterProgram caster;
  if (!caster.Start()) GTEST_SKIP() << "the caster program is not installed";
  std::atomic<bool> feeding{true};
  QByteArray sent;
  for (int k = 0; k < 200; ++k) sent += char(0xD3) + QByteArray::number(k) + char(k);
  std::thread feeder([&] {
    TcpStream feed;
    while (feeding && !feed.Connect("127.0.0.1", caster.feedPort, 200)) std::this_thread::sleep_for(5ms);
    while (feeding) {
      if (!feed.Send(sent.constData(), std::size_t(sent.size()))) break;
      std::this_thread::sleep_for(20ms);
    }
  });
  Collector owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteForward;
  link.AddNtripClient("127.0.0.1", caster.casterPort, "MP", "user", "pass", 0, 1.0, kAuthBasic, 3, 1);
  EXPECT_EQ(link.Start(kModeNtripClient), 1);
  for (int k = 0; k < 500 && owner.Received().size() < 3 * sent.size(); ++k) std::this_thread::sleep_for(5ms);
  link.Stop();
  // Whole copies of the fed block arrive in order, byte for byte.
  const QByteArray received = owner.Received();
  const qsizetype start = received.indexOf(sent.left(8));
  ASSERT_GE(start, 0);
  EXPECT_TRUE(received.mid(start).startsWith(sent + sent)) << received.size();

  G2Internet refused(&owner);
  refused.m_nRouting = kRouteForward;
  refused.AddNtripClient("127.0.0.1", caster.casterPort, "MP", "user", "wrong", 0, 1.0, kAuthBasic, 1, 1);
  EXPECT_EQ(refused.Start(kModeNtripClient), 0);
  feeding = false;
  feeder.join();
  const auto errors = owner.Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), CLoadStr(text::NtripUnauthorized));
}
