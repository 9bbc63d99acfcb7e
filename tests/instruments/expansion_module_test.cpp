#include "instruments/expansion_module.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/progress.h"
#include "support/quiet_screens.h"
#include "support/scripted_peer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

using namespace std::chrono_literals;

namespace {

class FakeSlotLibrary : public IExpansionLibrary {
 public:
  struct State {
    std::atomic<int> power{0};
    std::atomic<int> powerOns{0}, powerOffs{0};
    bool powerReadable = true;
  };
  explicit FakeSlotLibrary(State& state) : m_state(state) {}
  bool GetExpansionUart(std::uint8_t& state) override {
    state = 1;
    return true;
  }
  bool SetExpansionUart(int) override { return true; }
  bool GetExpansionPower(std::uint8_t& state) override {
    state = std::uint8_t(m_state.power.load());
    return m_state.powerReadable;
  }
  bool SetExpansionPower(int on) override {
    m_state.power = on;
    ++(on ? m_state.powerOns : m_state.powerOffs);
    return true;
  }

 private:
  State& m_state;
};

class Progress : public IProgress {
 public:
  void SetText(const QString& text) override { texts.push_back(text); }
  void SetFraction(double) override {}
  [[nodiscard]] bool IsCancelled() const override { return cancelled; }
  void Cancel() override { cancelled = true; }
  std::vector<QString> texts;
  std::atomic<bool> cancelled{false};
};

class Windows : public IProgressWindows {
 public:
  IProgress* Show(bool, int, const QString&, const QString&) override { return nullptr; }
  void Step(IProgress*) override { ++steps; }
  void HideAll() override {}
  std::atomic<int> steps{0};
};

class MenuScreens : public QuietScreens {
 public:
  int ShowIconMenu(const QString& title, const QString&, const std::vector<MenuItem>& items, bool) override {
    menuTitle = title;
    offered.clear();
    for (const MenuItem& item : items) offered.push_back(item.label);
    return choice;
  }
  QString menuTitle;
  std::vector<QString> offered;
  int choice = kMenuClosed;
};

/// What the scripted module answers.
struct ModuleScript {
  bool alive = true;          ///< answers "AT" with "OK"
  bool instrumentUp = false;  ///< the instrument answers through a link that is up already
  QByteArray inquiry;         ///< the lines after the search command
  QByteArray call = "CONNECT 0 RFCOMM 1\r\n";
};

/// The driver on a robotic model whose radio link is the expansion slot's module, the module played by a
/// script on a pseudo-terminal.
class ExpansionModuleOnTerminal : public ::testing::Test {
 protected:
  ExpansionModuleOnTerminal() : peer('\n', [this](const QByteArray& request) { return Answer(request); }) {}

  QByteArray Answer(const QByteArray& request) {
    std::lock_guard lock(scriptLock);
    if (request.startsWith("%R1Q")) return script.instrumentUp ? "%R1P,0,0:0\r\n" : "";
    if (!script.alive) return {};
    if (request == "INQUIRY 10 NAME\n") return "INQUIRY 10 NAME\r\n" + script.inquiry;
    if (request.startsWith("CALL ")) return script.call;
    if (request == "\n" || request.startsWith("+")) return {};
    return "OK\r\n";
  }

  void SetUp() override {
    Clock::SetSpeed(10);
    ASSERT_TRUE(peer.Open());
    PortMap::Shared().Set(1, peer.Path());
    driver.SetExpansionLibrary(std::make_unique<FakeSlotLibrary>(slot));
    ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
    driver.CurrentProfile().radio.SetConnection(kRadioExpansion);
    driver.SetProgressWindows(&windows);
    driver.SetScreens(&screens);
    CGPSSerial* port = driver.GetInstrumentPort();
    PortEnvironment environment;
    environment.traceLog = true;
    port->SetEnvironment(environment);
    port->SetTracePath(dir.filePath("TraceTS.txt"));
    port->SetFrameMode(driver.Model().frameMode, 0);
    port->SetTerminators(driver.Model().replyTerminators);
    port->EnableInactivityReport(0);
    ASSERT_EQ(port->OpenComPort(1, 115200, 8, 1, 0, 0, 0), kPortOk);
    driver.StartReceiveThread();
  }
  void TearDown() override {
    driver.Disconnect(1);
    peer.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  [[nodiscard]] bool Sent(const QByteArray& request) const {
    const auto requests = peer.Requests();
    return std::find(requests.begin(), requests.end(), request) != requests.end();
  }

  /// Changes the script between two operations; the peer's thread reads it.
  void Change(const std::function<void(ModuleScript&)>& change) {
    std::lock_guard lock(scriptLock);
    change(script);
  }

  QTemporaryDir dir;
  std::mutex scriptLock;
  ModuleScript script;
  ScriptedPeer peer;
  FakeSlotLibrary::State slot;
  Windows windows;
  MenuScreens screens;
  Progress progress;
  T2 driver;
};

TEST_F(ExpansionModuleOnTerminal, OneMatchingRemoteIsCalledWithoutAMenuAndThePinStaysOutOfTheTrace) {
  Change([](ModuleScript& s) {
    s.inquiry =
        "INQUIRY 2\r\n"
        "NAME 00:07:80:aa:bb:cc \"Field phone\"\r\n"
        "NAME 00:07:80:11:22:33 \"RH_16400\"\r\n";
  });
  driver.ExpansionModule().SetPin("7311");
  QString error;
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 1) << error.toStdString();
  CRadio_PS236EXT& module = driver.ExpansionModule();
  EXPECT_EQ(module.IsConnected(), 1);
  EXPECT_EQ(module.GetLinkState(), kLinkConnected);
  EXPECT_FALSE(module.IsBusy());
  EXPECT_EQ(slot.powerOns, 1);
  EXPECT_TRUE(screens.offered.empty());
  for (const char* request :
       {"SET RESET\n", "SET CONTROL CONFIG 0800\n", "SET BT SSP 3 0\n", "SET BT PAIR *\n", "SET BT AUTH * 7311\n",
        "SET CONTROL AUTOCALL 1 2000 RFCOMM\n", "CALL 00:07:80:11:22:33 1 RFCOMM\n"})
    EXPECT_TRUE(Sent(request)) << request;
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_EQ(progress.texts.back(), CLoadStr(text::ModuleCalling) + "\"RH_16400\"");

  // The driver's disconnect closes the call and switches the slot off.
  driver.Disconnect(1);
  EXPECT_EQ(module.IsConnected(), 0);
  EXPECT_EQ(module.GetLinkState(), kLinkIdle);
  EXPECT_EQ(slot.power, 0);
  QFile trace(dir.filePath("TraceTS.txt"));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QByteArray traced = trace.readAll();
  EXPECT_TRUE(traced.contains("SET BT AUTH * ****")) << traced.toStdString();
  EXPECT_FALSE(traced.contains("7311"));
}

TEST_F(ExpansionModuleOnTerminal, AnInstrumentAnsweringThroughTheLinkSkipsResetAndSearch) {
  Change([](ModuleScript& s) { s.instrumentUp = true; });
  slot.power = 1;
  QString error;
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 1);
  EXPECT_EQ(driver.ExpansionModule().IsConnected(), 1);
  EXPECT_EQ(slot.powerOns, 0);
  EXPECT_FALSE(Sent("SET RESET\n"));
  EXPECT_FALSE(Sent("INQUIRY 10 NAME\n"));
}

TEST_F(ExpansionModuleOnTerminal, OnlyOtherRemotesAreOfferedAndACancelledMenuCancels) {
  Change([](ModuleScript& s) {
    s.inquiry =
        "INQUIRY 2\r\n"
        "NAME 00:07:80:aa:bb:cc \"Field phone\"\r\n"
        "NAME 00:07:80:dd:ee:ff \"iCR80\"\r\n";
  });
  QString error;
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 0);
  EXPECT_EQ(screens.menuTitle, CLoadStr(text::ModuleChoice));
  EXPECT_EQ(screens.offered, (std::vector<QString>{"\"Field phone\"", "\"iCR80\""}));
  EXPECT_EQ(error, CLoadStr(text::ModuleCancelled));
  EXPECT_TRUE(progress.cancelled);
  EXPECT_FALSE(driver.ExpansionModule().IsBusy());

  // Chosen from the menu, the second is called.
  progress.cancelled = false;
  screens.choice = 1;
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 1);
  EXPECT_TRUE(Sent("CALL 00:07:80:dd:ee:ff 1 RFCOMM\n"));
}

TEST_F(ExpansionModuleOnTerminal, FailuresEndWithTheirTextsAndLeaveTheModuleIdle) {
  QString error;
  // An inquiry answered with the count 0 finds nothing.
  Change([](ModuleScript& s) { s.inquiry = "INQUIRY 0\r\n"; });
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 0);
  EXPECT_EQ(error, CLoadStr(text::ModuleNothingFound));
  EXPECT_FALSE(driver.ExpansionModule().IsBusy());

  // The call is refused: the 11 s run out.
  Change([](ModuleScript& s) { s.inquiry = "INQUIRY 1\r\nNAME 00:07:80:11:22:33 \"RH_16400\"\r\n"; });
  Change([](ModuleScript& s) { s.call = "NO CARRIER 0 ERROR 406\r\n"; });
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 0);
  EXPECT_EQ(error, CLoadStr(text::ModuleCallUnanswered) + "\"RH_16400\"");
  EXPECT_EQ(driver.ExpansionModule().GetLinkState(), kLinkIdle);
  EXPECT_EQ(driver.ExpansionModule().IsConnected(), 0);

  // A module that does not answer after the escape.
  Change([](ModuleScript& s) { s.alive = false; });
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 0);
  EXPECT_EQ(error, CLoadStr(text::ModuleSilent));
  EXPECT_FALSE(driver.ExpansionModule().IsBusy());

  // A slot whose power can't be read.
  slot.powerReadable = false;
  error.clear();
  EXPECT_EQ(driver.InitRadioModule(&progress, error), 0);
  EXPECT_EQ(error, CLoadStr(text::ModuleSilent));
}

TEST(ExpansionModule, RepliesMoveTheLinkStateAndSortTheRemotes) {
  FakeSlotLibrary::State slot;
  CRadio_PS236EXT module(std::make_unique<FakeSlotLibrary>(slot));
  struct Step {
    const char* line;
    int state;
  };
  module.LinkState = kLinkSearchRequested;
  const Step steps[] = {
      {"INQUIRY 10 NAME", kLinkSearchAnswered},
      {"INQUIRY_PARTIAL 00:07:80:11:22:33 1f00", kLinkSearchAnswered},  // has a colon: no count
      {"INQUIRY 2", kLinkSearchAnswered},
      {"NAME 00:07:80:11:22:33", kLinkSearchAnswered},  // no name: not taken, but counted
      {"NAME 00:07:80:44:55:66 \"RH_2\"", kLinkIdle},
      {"CONNECT 0 RFCOMM 1", kLinkConnected},
      {"PAIR 00:07:80:44:55:66 OK", kLinkConnected},
      {"NO CARRIER 0 ERROR 406", kLinkIdle},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(module.ParseReply(step.line), 1);
    EXPECT_EQ(module.GetLinkState(), step.state) << step.line;
  }
  EXPECT_EQ(module.ModuleAnswered, 0);  // "OK" inside a pairing reply is not the module's answer
  module.ParseReply("OK");
  EXPECT_EQ(module.ModuleAnswered, 1);
  module.ParseReply("%R1P,0,0:0");
  EXPECT_EQ(module.IsConnected(), 1);
  EXPECT_EQ(module.InstrumentAnswered, 1);

  struct Name {
    std::uint32_t model;
    const char* name;
    bool fits;
  };
  for (const Name& row :
       {Name{0x10001, "\"RH_1\"", true}, Name{0x10040, "\"iCR1\"", false}, Name{0x10000002, "RH_1", false},
        Name{0x10010, "\"iCR80\"", true}, Name{0x10010, "\"RH_1\"", false}, Name{0x20001, "\"anything\"", true}})
    EXPECT_EQ(CRadio_PS236EXT::MatchesRemoteName(row.model, row.name), row.fits) << row.name;
}

TEST(ExpansionModule, WithoutTheSlotLibraryTheModuleIsAbsentAndTheLinkFallsBack) {
  T2 driver;
  EXPECT_FALSE(driver.ExpansionModule().IsAvailable());
  EXPECT_EQ(driver.ExpansionModule().GetUartState(), -1);
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.CurrentProfile().radio.SetConnection(kRadioExpansion);
  QString error;
  EXPECT_EQ(driver.InitRadioModule(nullptr, error), 1);
  EXPECT_EQ(driver.CurrentProfile().radio.StoredConnection(), kRadioPlain);
}

}  // namespace
