#pragma once
// What the driver tests give a receiver driver for the application: a wait window that runs the task and
// records its messages, errors and results, the notices, and the instrument kind; and checks of the command
// lines a scripted receiver was sent; and the fixture of a driver connected to a scripted receiver.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "platform/base/clock.h"
#include "platform/base/sync.h"
#include "platform/base/text.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using Lines = std::vector<QByteArray>;

class DriverHost : public IReceiverHost {
 public:
  bool RunWaitDlg(const QString&, const QString&, const std::function<void(int)>& start, bool) override {
    ended.Reset();
    {
      std::lock_guard lock(mutex);
      error.clear();
    }
    start(1);
    if (closeAtOnce) return true;  // the user closed the wait window: the task runs on
    ended.Wait();
    std::lock_guard lock(mutex);
    return error.isEmpty();
  }
  void SetWaitMessage(int, const QString& text) override {
    std::lock_guard lock(mutex);
    messages.push_back(text);
  }
  void SetWaitError(int, const QString& text) override {
    std::lock_guard lock(mutex);
    if (error.isEmpty()) error = text;
  }
  void SetWaitResult(int, const QString& text) override {
    std::lock_guard lock(mutex);
    results.push_back(text);
  }
  void FailWaitDlg(int, const QString& text) override {
    if (!text.isEmpty()) SetWaitError(0, text);
    ended.Set();
  }
  void SaveSettings() override { ++saves; }
  void WriteRawNote(const QString&) override {
    if (whileNoted) whileNoted();
  }
  void RefreshControlBar() override {}
  void PostNotice(const QString& title, const QString& text) override {
    std::lock_guard lock(mutex);
    notices.push_back(title + ": " + text);
    noticed.Set();
  }
  void TellUser(const QString& title, const QString& text) override {
    {
      std::lock_guard lock(mutex);
      told.push_back(title + ": " + text);
    }
    if (whileTold) whileTold();
  }
  void OnNewPosition(const G2Data&) override { positionArrived.Set(); }
  [[nodiscard]] int InstrumentKind() const override { return kind; }
  [[nodiscard]] bool SkipModemSetting() const override { return false; }

  std::mutex mutex;
  Event ended{Event::Reset::Manual};
  Event positionArrived, noticed;
  QString error;
  QStringList messages, results, notices, told;
  int kind = kRoleRover;
  int saves = 0;
  bool closeAtOnce = false;
  /// What the screen does while a message the driver tells shows, and while the raw file's refusal of a note
  /// that the driver writes there is told.
  std::function<void()> whileTold, whileNoted;
};

/// `sent` holds `expected` in this order, other lines between them allowed.
inline ::testing::AssertionResult InOrder(const Lines& sent, const Lines& expected) {
  std::size_t k = 0;
  for (const QByteArray& line : sent)
    if (k < expected.size() && line == expected[k]) ++k;
  if (k == expected.size()) return ::testing::AssertionSuccess();
  QByteArray all;
  for (const QByteArray& line : sent) all += line + "\n";
  return ::testing::AssertionFailure() << "missing \"" << expected[k].toStdString() << "\" in\n" << all.toStdString();
}

/// `sent()` comes to hold `expected` in this order within a few seconds of real time: for lines that the
/// driver sends without waiting for a reply, which the receiver may still be reading.
template <typename Sent>
::testing::AssertionResult ArriveInOrder(const Sent& sent, const Lines& expected) {
  for (int k = 0; k < 5000 && !InOrder(sent(), expected); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return InOrder(sent(), expected);
}

/// `notices` is the one notice of a set-up that the receiver did not take: the receiver is not set up, and the
/// notice names `command`.
inline ::testing::AssertionResult NotSetUpNotice(const QStringList& notices, const char* command) {
  if (notices.size() != 1) return ::testing::AssertionFailure() << notices.size() << " notices";
  const QString& notice = notices[0];
  if (!notice.startsWith(CLoadStr(text::ReceiverNotSetUpTitle) + ": ") || !notice.contains(command))
    return ::testing::AssertionFailure() << notice.toStdString();
  return ::testing::AssertionSuccess();
}

inline bool Contains(const Lines& sent, const QByteArray& line) {
  return std::find(sent.begin(), sent.end(), line) != sent.end();
}

/// A driver of class `Driver` and a scripted receiver `Peer` (with `Open`, `Path` and `ClearRequests`) on
/// COM3, with a `Host` (a `DriverHost`), the program clock run fast so that the receiver's replies come at once.
template <typename Driver, typename Peer, typename Host = DriverHost>
class ScriptedReceiverTest : public ::testing::Test {
 protected:
  /// The rover profile of `model` on COM3 at `baud`, with the model's row; the program clock `speed` times fast.
  void SetUpReceiver(std::uint32_t model, int baud, int speed = 10) {
    Clock::SetSpeed(speed);
    ASSERT_TRUE(receiver.Open());
    map.Set(3, receiver.Path());
    structProfileG2& p = config.m_Profile;
    p.GNSSModel = model;
    p.GNSSMode = kRoleRover;
    p.port.Port = 3;
    p.port.Baud = baud;
    ASSERT_TRUE(config.LoadModelRow(model));
  }
  void TearDown() override {
    driver.reset();
    Clock::SetSpeed(1);
  }
  bool Connect() {
    driver = std::make_unique<Driver>(&config, &host);
    driver->Port().SetPortMap(&map);
    return driver->RunConfigurationTask(kTaskOpenPort);
  }
  /// Connects and forgets what the set-up sent.
  void Connected() {
    ASSERT_TRUE(Connect()) << host.error.toStdString();
    receiver.ClearRequests();
  }
  G2Data Published() {
    G2Data data;
    EXPECT_TRUE(driver->GetData(data));
    return data;
  }

  Peer receiver;
  PortMap map;
  CGPSConfig config;
  Host host;
  std::unique_ptr<Driver> driver;
};
