#include "instruments/device_port.h"

#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/tcp_stream.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// A port on a pseudo-terminal whose master side the test holds, with the clock sped up.
class PortOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(1000);
    ASSERT_TRUE(peer.Open());
    map.Set(3, peer.SlavePath());
    port.SetPortMap(&map);
    port.FrameReadyEvent = &ready;
  }
  void TearDown() override {
    port.Close();
    Clock::SetSpeed(1);
  }
  /// Opens port 3 at 9600 8N1 with its trace written to `trace` and no inactivity report.
  void OpenTraced(const QString& trace) {
    PortEnvironment environment;
    environment.traceLog = true;
    port.SetEnvironment(environment);
    port.SetTracePath(trace);
    port.EnableInactivityReport(0);
    ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
  }
  /// The next frame; an empty array when none came within an hour of program time.
  QByteArray NextFrame() {
    if (!ready.Wait(1h)) return {};
    QByteArray frame;
    port.TakeFrame(frame);
    return frame;
  }
  void Send(const QByteArray& bytes) { ASSERT_TRUE(peer.Write(bytes.constData(), std::size_t(bytes.size()))); }
  QByteArray PeerReads() {
    QByteArray got;
    char buffer[256];
    for (int attempt = 0; attempt < 200 && !got.endsWith('\n'); ++attempt) {
      const long n = peer.Read(buffer, sizeof buffer);
      if (n > 0)
        got.append(buffer, n);
      else
        std::this_thread::sleep_for(5ms);
    }
    return got;
  }

  PseudoTerminal peer;
  PortMap map;
  Event ready;
  CGPSSerial port;
};

TEST_F(PortOnTerminal, DeliversFramesOneAtATimeAndWrites) {
  port.SetTerminators("\n");
  port.EnableInactivityReport(0);
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 7), 1);
  EXPECT_EQ(port.Tag, 7);
  Send("%R1P,0,0:0\r\nsecond\n");
  EXPECT_EQ(NextFrame(), "%R1P,0,0:0");
  char buffer[2000];
  int length = -1;
  ASSERT_TRUE(ready.Wait(1h));
  ASSERT_EQ(port.TakeFrame(buffer, &length), 1);
  EXPECT_EQ(length, 6);
  EXPECT_STREQ(buffer, "second");
  EXPECT_EQ(port.Write("%R1Q,0:\r\n", 0), 1);
  EXPECT_EQ(PeerReads(), "%R1Q,0:\r\n");
  EXPECT_EQ(port.Close(), 1);
  EXPECT_EQ(port.GetTerminators(), "\r");
  EXPECT_EQ(port.TakeFrame(buffer, &length), 0);
}

TEST_F(PortOnTerminal, OpenFailuresAndPortsThatNobodyReads) {
  EXPECT_EQ(port.OpenComPort(4, 9600, 8, 1, 0, 0, 0), kPortNotOpened);  // no device for 4
  EXPECT_EQ(port.OpenComPort(3, 12345, 8, 1, 0, 0, 0), kPortSettingsRefused);
  EXPECT_FALSE(port.IsOpen());
  port.FrameReadyEvent = nullptr;
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
  Send("OK\r");
  EXPECT_FALSE(ready.Wait(10s));
  QTemporaryDir dir;
  QFile replay(dir.filePath("r.txt"));
  ASSERT_TRUE(replay.open(QIODevice::WriteOnly));
  replay.close();
  EXPECT_EQ(port.OpenReplayFile(replay.fileName(), 0), 0);
}

TEST_F(PortOnTerminal, KeptSettingsLeaveTheLinesFlowControlAsItWas) {
  // Another program left the line with software flow control on and at another rate.
  const int other = ::open(peer.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(other, &before), 0);
  before.c_iflag |= IXON | IXOFF;
  cfsetispeed(&before, B38400);
  cfsetospeed(&before, B38400);
  ASSERT_EQ(tcsetattr(other, TCSANOW, &before), 0);
  const auto line = [other] {
    termios now{};
    EXPECT_EQ(tcgetattr(other, &now), 0);
    return now;
  };
  port.FrameReadyEvent = nullptr;
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 1, 0), 1);
  termios kept = line();
  EXPECT_EQ(cfgetospeed(&kept), speed_t(B9600));
  EXPECT_EQ(kept.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_EQ(kept.c_lflag & ICANON, 0u) << "reads still return what has arrived";
  port.Close();
  ASSERT_EQ(port.OpenComPort(3, 4800, 8, 1, 0, 0, 0), 1);
  const termios fresh = line();
  EXPECT_EQ(cfgetospeed(&fresh), speed_t(B4800));
  EXPECT_EQ(fresh.c_iflag & (IXON | IXOFF), 0u);
  ::close(other);
}

TEST_F(PortOnTerminal, ReportsSilenceAndALostDevice) {
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
  // The clock runs fast, so a busy machine may report a second or two late; the spacing still holds.
  const QByteArray first = NextFrame(), second = NextFrame();
  ASSERT_TRUE(first.startsWith("COM_INACTIVE ") && second.startsWith("COM_INACTIVE ")) << first.constData();
  const int firstSeconds = first.mid(13).toInt(), secondSeconds = second.mid(13).toInt();
  EXPECT_GE(firstSeconds, 4);
  EXPECT_GE(secondSeconds, firstSeconds + 4);
  // More silence may be reported before the line is read.
  const auto nextBesidesSilence = [this] {
    QByteArray frame = NextFrame();
    for (int n = 0; n < 100 && frame.startsWith("COM_INACTIVE"); ++n) frame = NextFrame();
    return frame;
  };
  Send("A\r");
  EXPECT_EQ(nextBesidesSilence(), "A");
  peer.Close();
  EXPECT_EQ(nextBesidesSilence(), "COM_DEAD");
}

TEST_F(PortOnTerminal, AFrameLeftUntakenBeepsAndCloseEndsTheWait) {
  std::atomic<int> beeps{0};
  PortEnvironment environment;
  environment.beep = [&beeps] { ++beeps; };
  port.SetEnvironment(environment);
  port.EnableInactivityReport(0);
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
  Send("untaken\r");
  ASSERT_TRUE(ready.Wait(1h));
  // Thirty seconds untaken, then fifteen beeps.
  for (int wait = 0; wait < 1000 && beeps < 15; ++wait) Clock::SleepFor(1s);
  EXPECT_EQ(beeps, 15);
  EXPECT_EQ(port.Close(), 1);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(PortOnTerminal, TraceLinesShowBytesAndHideSecrets) {
  QTemporaryDir dir;
  const QString trace = dir.filePath("TraceTS.txt");
  PortEnvironment environment;
  environment.traceLog = true;
  environment.productTitle = "Quenterlode 1.0";
  port.SetEnvironment(environment);
  port.SetTracePath(trace);
  port.EnableInactivityReport(0);
  port.AddTraceSecret("5826");
  ASSERT_EQ(port.OpenComPort(3, 9600, 7, 2, 2, 0, 0), 1);
  port.Write("AB\r\n", 0);
  port.Write("SET BT AUTH * 5826\r", 0);
  Send("echo 5826\r");
  EXPECT_EQ(NextFrame(), "echo 5826");
  port.Close();
  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(QRegularExpression(
                  R"(^\*\* TRACE STARTED \d{4}-\d\d-\d\d \d\d:\d\d \*\* Quenterlode 1\.0 \*\* COM3-9600-7-E-2 \*\*$)")
                  .match(lines[0])
                  .hasMatch())
      << lines[0].toStdString();
  EXPECT_TRUE(QRegularExpression(R"(^TX:\d{5}\.\d\d:\d\d\.\d\d:AB\[0x0D\]\[0x0A\]$)").match(lines[1]).hasMatch())
      << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(":SET BT AUTH * ****[0x0D]")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("RX:") && lines[3].endsWith(":echo ****")) << lines[3].toStdString();
}

TEST_F(PortOnTerminal, TheTraceShowsNoWriteThatFailed) {
  QTemporaryDir dir;
  const QString trace = dir.filePath("TraceFailed.txt");
  ASSERT_NO_FATAL_FAILURE(OpenTraced(trace));
  EXPECT_NE(port.Write("SENT\r\n", 0), 0);
  EXPECT_EQ(PeerReads().left(4), "SENT");
  peer.Close();
  EXPECT_EQ(port.Write("LOST\r", 0), 0);
  port.Close();
  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains(":SENT[0x0D][0x0A]")) << text.constData();
  EXPECT_FALSE(text.contains("LOST")) << text.constData();
}

/// The received bytes of a trace file as its RX lines show them, joined.
QByteArray ReceivedInTrace(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(no trace)";
  QByteArray received;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("RX:")) received += line.mid(line.indexOf(':', line.indexOf(':', 3) + 1) + 1).trimmed();
  return received;
}

TEST_F(PortOnTerminal, ASecretCutAcrossReadsIsMaskedWhole) {
  const QByteArray secret = "s3cr3tPW";
  QTemporaryDir dir;
  PortEnvironment environment;
  environment.traceLog = true;
  port.SetEnvironment(environment);
  port.EnableInactivityReport(0);
  port.FrameReadyEvent = nullptr;  // the reads come from the test alone
  const struct {
    FrameMode mode;
    bool learntByReading;  // the secret is known only once the answer was read
  } cases[] = {{FrameMode::RawChunks, true}, {FrameMode::RawChunks, false}, {FrameMode::SingleBytes, false}};
  for (const auto& c : cases)
    for (qsizetype cut = 1; cut < secret.size(); ++cut) {
      const QString trace = dir.filePath(QString("Trace%1-%2-%3.txt").arg(int(c.mode)).arg(c.learntByReading).arg(cut));
      port.SetTracePath(trace);
      port.ClearTraceSecrets();
      ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
      port.SetFrameMode(int(c.mode), 0);
      if (c.learntByReading)
        port.HoldReceivedTrace();
      else
        port.AddTraceSecret(secret);
      const QByteArray answer = "pass:" + secret + "\r";
      const auto read = [&](const QByteArray& bytes) {
        if (c.mode == FrameMode::SingleBytes)
          for (const char byte : bytes) port.TraceBytes(&byte, 1, kTraceRx);
        else
          port.TraceBytes(bytes.constData(), int(bytes.size()), kTraceRx);
      };
      read(answer.left(5 + cut));
      read(answer.mid(5 + cut));
      if (c.learntByReading) {
        port.AddTraceSecret(secret);
        port.ReleaseReceivedTrace();
      }
      port.Close();
      EXPECT_EQ(ReceivedInTrace(trace), "pass:********[0x0D]") << "mode " << int(c.mode) << ", cut after " << cut;
    }
  // The start of a secret that no read completes is written when the trace ends.
  const QString trace = dir.filePath("TraceEnd.txt");
  port.SetTracePath(trace);
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);
  port.SetFrameMode(int(FrameMode::RawChunks), 0);
  port.TraceBytes("pass:s3c", 8, kTraceRx);
  port.Close();
  EXPECT_EQ(ReceivedInTrace(trace), "pass:s3c");
}

TEST_F(PortOnTerminal, ASharedSecretSetWhileOpenIsMaskedFromThenOn) {
  QTemporaryDir dir;
  const QString trace = dir.filePath("TraceShared.txt");
  ASSERT_NO_FATAL_FAILURE(OpenTraced(trace));
  CGPSSerial::AddSharedTraceSecret("7391");
  port.Write("AT+CPIN=\"7391\"\r", 0);
  port.Close();
  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_FALSE(written.contains("7391"));
  EXPECT_TRUE(written.contains("AT+CPIN=\"****\"[0x0D]")) << written.toStdString();
}

/// Writes `lines` as a replay file in `dir` and opens `port` on it, each frame it delivers setting `ready`;
/// asserts.
void OpenReplay(CGPSSerial& port, Event& ready, const QTemporaryDir& dir, const QByteArray& lines) {
  QFile file(dir.filePath("replay.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(lines);
  file.close();
  port.FrameReadyEvent = &ready;
  ASSERT_EQ(port.OpenReplayFile(file.fileName(), 0), 1);
}

TEST(DevicePort, ReplayPacesGroupsByTheirZdaTimes) {
  Clock::SetSpeed(1000);
  QByteArray replay;
  for (int i = 0; i < 5; ++i) replay += "$GPGGA,before\r\n";
  replay += "$GPZDA,120000.00,28,12,2026,00,00*00\r\n";
  for (int i = 0; i < 20; ++i) replay += QByteArray("$GPGGA,") + QByteArray::number(i) + "\r\n";
  replay += "$GPZDA,120001.00,28,12,2026,00,00*00\r\n";
  replay += "$GPGGA,last\r\n";
  QTemporaryDir dir;
  CGPSSerial port;
  Event ready;
  ASSERT_NO_FATAL_FAILURE(OpenReplay(port, ready, dir, replay));
  std::vector<QByteArray> frames;
  while (ready.Wait(1h)) {
    QByteArray frame;
    port.TakeFrame(frame);
    frames.push_back(frame);
    if (frames.size() == 17) break;
  }
  ASSERT_EQ(frames.size(), 17u);
  EXPECT_TRUE(frames[0].startsWith("$GPZDA,120000"));
  EXPECT_EQ(frames[16], "$GPGGA,15");
  // The group after the last ZDA line is never delivered.
  EXPECT_FALSE(ready.Wait(60s));
  port.Close();
  Clock::SetSpeed(1);
}

TEST(DevicePort, AZdaLineWithoutATimeMarksNoTimeInAReplay) {
  // A receiver before its first fix writes ZDA lines with empty fields; taken as midnight they would hold
  // the next group back for the twelve hours between midnight and the first real time.
  Clock::SetSpeed(1000);
  QTemporaryDir dir;
  CGPSSerial port;
  Event ready;
  ASSERT_NO_FATAL_FAILURE(OpenReplay(port, ready, dir,
                                     "$GPZDA,,,,,,*48\r\n$GPGGA,nofix\r\n"
                                     "$GPZDA,120000.00,28,12,2026,00,00*00\r\n$GPGGA,a\r\n"
                                     "$GPZDA,,,,,,*48\r\n"
                                     "$GPZDA,120001.00,28,12,2026,00,00*00\r\n$GPGGA,b\r\n"
                                     "$GPZDA,120002.00,28,12,2026,00,00*00\r\n"));
  QByteArrayList frames;
  // Each group comes a second after the one before; a minute is ample.
  while (frames.size() < 5 && ready.Wait(60s)) {
    QByteArray frame;
    port.TakeFrame(frame);
    frames << frame;
  }
  port.Close();
  Clock::SetSpeed(1);
  ASSERT_EQ(frames.size(), 5) << frames.join('|').toStdString();
  EXPECT_TRUE(frames[0].startsWith("$GPZDA,120000"));
  EXPECT_EQ(frames[1], "$GPGGA,a");
  EXPECT_EQ(frames[2], "$GPZDA,,,,,,*48") << "replayed as a line of its group";
  EXPECT_TRUE(frames[3].startsWith("$GPZDA,120001"));
  EXPECT_EQ(frames[4], "$GPGGA,b");
}

TEST(DevicePort, SocketOnLoopback) {
  TcpListener listener;
  ASSERT_TRUE(listener.Listen());
  CGPSSerial port;
  Event ready;
  port.FrameReadyEvent = &ready;
  port.EnableInactivityReport(0);
  EXPECT_FALSE(port.OpenSocket(listener.Port(), "localhost", 0));  // no name resolution
  ASSERT_TRUE(port.OpenSocket(listener.Port(), "127.0.0.1", 5));
  TcpStream peer;
  for (int attempt = 0; attempt < 100 && !listener.Accept(peer); ++attempt) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(peer.IsOpen());
  ASSERT_TRUE(peer.Send("OK\r", 3));
  ASSERT_TRUE(ready.Wait(10s));
  QByteArray frame;
  port.TakeFrame(frame);
  EXPECT_EQ(frame, "OK");
  EXPECT_EQ(port.Write("GET\r", 0), 1);
  peer.Close();
  // Writing to a closed peer fails without a signal, and the port reads as closed.
  for (int attempt = 0; attempt < 100 && port.Write("X", 1); ++attempt) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Close(), 1);
}

TEST(PortMap, EntriesFirstThenMachinePortsInOrder) {
  PortMap map;
  map.SetMachinePorts({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0"});
  map.Set(2, "/dev/ttyUSB0");
  EXPECT_EQ(map.DevicePath(2), "/dev/ttyUSB0");
  EXPECT_EQ(map.DevicePath(1), "/dev/ttyUSB1");
  EXPECT_EQ(map.DevicePath(3), "/dev/ttyS0");
  EXPECT_EQ(map.DevicePath(4), "");
  EXPECT_EQ(map.Label(2), "COM2 (/dev/ttyUSB0)");
  EXPECT_EQ(map.Label(5), "COM5");
  std::vector<unsigned> numbers;
  CGPSSerial::ListPortNumbers(numbers);
  EXPECT_EQ(numbers, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
