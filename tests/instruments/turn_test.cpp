#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "simulator_site.h"
#include "support/quiet_screens.h"
#include "support/scripted_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr double kRightAngle = 1.5707963267948966;

class Progress : public IProgress {
 public:
  void SetText(const QString&) override {}
  void SetFraction(double) override {}
  [[nodiscard]] bool IsCancelled() const override { return false; }
};

/// Progress windows that record the texts shown and the Cancel button's state.
class RecordingWindows : public IProgressWindows {
 public:
  class Window : public IProgress {
   public:
    void SetText(const QString& text) override { texts.push_back(text); }
    void SetFraction(double) override {}
    [[nodiscard]] bool IsCancelled() const override { return false; }
    std::vector<QString> texts;
  };
  IProgress* Show(bool withCancel, int, const QString&, const QString& text) override {
    cancelShown = withCancel;
    window.texts.push_back(text);
    return &window;
  }
  void Step(IProgress*) override {}
  void HideAll() override {}
  bool ShowCancelButton(IProgress*, bool shown) override {
    const bool was = cancelShown;
    cancelShown = shown;
    cancelStates.push_back(shown);
    return was;
  }
  Window window;
  bool cancelShown = false;
  std::vector<bool> cancelStates;
};

/// Progress windows that, like the screen's, delete the window shown when they show the next. Each window is
/// an object. With `samePlace` the next window is built where the last one stood, as an allocator may build it;
/// otherwise each window has a place of its own.
class ReplacingWindows : public IProgressWindows {
 public:
  class Window : public QObject, public IProgress {
   public:
    void SetText(const QString& text) override { texts.push_back(text); }
    void SetFraction(double) override {}
    [[nodiscard]] bool IsCancelled() const override { return false; }
    std::vector<QString> texts;
  };
  explicit ReplacingWindows(bool samePlace) : m_samePlace(samePlace) {}
  IProgress* Show(bool, int, const QString&, const QString& text) override {
    if (!m_places.empty()) m_places.back().reset();
    if (!m_samePlace || m_places.empty()) m_places.emplace_back();
    Window& window = m_places.back().emplace();
    window.SetText(text);
    return &window;
  }
  void Step(IProgress*) override {}
  void HideAll() override {}
  Window& Current() { return *m_places.back(); }

 private:
  bool m_samePlace;
  std::deque<std::optional<Window>> m_places;
};

/// Opens the driver's instrument port on `path` as port 1 and starts the receive thread.
void Attach(T2& driver, PortMap& map, const QString& path) {
  map.Set(1, path);
  CGPSSerial* port = driver.GetInstrumentPort();
  port->SetPortMap(&map);
  port->SetFrameMode(driver.Model().frameMode, 0);
  port->SetTerminators(driver.Model().replyTerminators);
  port->EnableInactivityReport(0);
  const structT2Model& m = driver.Model();
  ASSERT_EQ(port->OpenComPort(1, int(m.baudRate), int(m.dataBits), int(m.stopBits), int(m.parity), 0, 0), 1);
  driver.StartReceiveThread();
  driver.isConnected = 1;
}

/// Selects the model `model` for `driver` and attaches it to `path` as port 1; asserts.
void SelectAndAttach(T2& driver, std::uint32_t model, PortMap& map, const QString& path) {
  ASSERT_EQ(driver.SelectModel(model, 1), 1);
  Attach(driver, map, path);
}

void Detach(T2& driver) {
  driver.StopReceiveThread();
  driver.GetInstrumentPort()->Close();
}

/// A line instrument's answers: it acknowledges each request, and refuses those that start with `refused`
/// while `refusing` holds.
ScriptedPeer::Script RefusingWhile(const char* refused, const std::atomic<bool>& refusing) {
  return [refused, &refusing](const QByteArray& request) -> QByteArray {
    if (request.startsWith(refused)) return refusing ? "\x15" : "\x06";
    return "\x06";
  };
}

struct TextCase {
  const char* what;
  std::uint32_t code;
  std::function<int(T2&)> action;
  bool turnSlot;  ///< the text is in `cmdTurn`, else in `cmdSetAngle`
  QByteArray expected;
};

TEST(TurnTexts, EachFamilyBuildsItsCommand) {
  Clock::SetSpeed(1000);
  const auto set = [](double angle) { return [angle](T2& t) { return t.SetAngle(angle); }; };
  const auto turn = [](double h, double v, int precise) {
    return [h, v, precise](T2& t) { return t.TurnToAngles(h, v, precise); };
  };
  const auto jog = [](int key, int speed) { return [key, speed](T2& t) { return t.Jog(key, speed); }; };
  const TextCase cases[] = {
      {"comma set", 0x40008, set(12.5), false, "/Dc 12.3000\r\n"},
      {"below zero", 0x40008, set(-10), false, "/Dc 350.0000\r\n"},
      {"seconds carry to 360", 0x40008, set(359.99999), false, "/Dc 0.0000\r\n"},
      {"one subtraction", 0x40008, set(725), false, "/Dc 5.0000\r\n"},
      {"word set", 0x10002, set(12.5), false, "PUT/21...3+01250000 \r\n"},
      {"star set", 0x40001, set(12.5), false, "*ST0\r\n/Dc 12.3000\r\n*ST1\r\n"},
      {"label set", 0x80002, set(12.5), false, "WG,21=12.3000\r\n"},
      {"token set", 0x800001, set(12.5), false, "!KHz   |         12.3000 DMS \r\n"},
      {"soh set", 0x400001, set(12.5), false,
       "\x01"
       "CT\x02!HAN0123000\x03J\x04\r\n"},
      {"etx set", 0x20002, set(12.5), false, "J074\x03J+0123000d053\x03"},
      {"word turn", 0x10002, turn(10.5, 95.25, 1), true,
       "PASSWORD\r\nGSI/EXTEND\r\nSET/40/2\r\nPOSIT/A/10.3000/95.1500\r\n"},
      {"register turn in gon", 0x80001, turn(10.5, 95.25, 1), true, "PV,7=11.666667:5#105.833333:5\x04"},
      {"register turn coarse", 0x80001, turn(10.5, 95.25, 0), true, "PV,7=11.666667:60#105.833333:60\x04"},
      {"label turn", 0x80002, turn(10.5, 95.25, 1), true, "WG,27=10.3000\r\nWG,26=95.1500\r\nWS=PH5V5\r\n"},
      {"servo turn", 0x200008, turn(10.5, 95.25, 1), true, "WG,27=10.3000\r\nWG,26=95.1500\r\nWS=PH50V50\r\n"},
      {"etx turn zenith first", 0x20002, turn(10.5, 95.25, 1), true, "TFA+0951500+0103000d061\x03"},
      {"motor jog left", 0x10001, jog(0x25, 4), true, "%R1Q,6001,6001:1\r\n%R1Q,6004,6004:0.500000,0.000000\r\n"},
      {"motor jog clamped", 0x10001, jog(0x28, 9), true, "%R1Q,6001,6001:1\r\n%R1Q,6004,6004:0.000000,0.790000\r\n"},
      {"motor jog stop", 0x10001, jog(0x41, 3), true, "%R1Q,6002,6002:0\r\n%R1Q,6001,6001:2\r\n"},
      {"etx jog up", 0x20001, jog(0x26, 1), true, "T1C+020+000036\x03"},
      {"star jog right", 0x40001, jog(0x27, 2), true, "*ST0\r\n*JH-13V+00\r\n"},
      {"star jog stop", 0x40001, jog(0x27, 0), true, "*ST0\r\n*JH+00V+00\r\n*ST1\r\n"},
  };
  for (const TextCase& c : cases) {
    T2 driver;
    driver.SetEmulator(true);
    ASSERT_EQ(driver.SelectModel(c.code, 1), 1) << c.what;
    c.action(driver);
    const structT2Command& slot = c.turnSlot ? driver.Model().cmdTurn : driver.Model().cmdSetAngle;
    EXPECT_EQ(slot.text, c.expected) << c.what;
    EXPECT_EQ(slot.length, c.expected.size()) << c.what;
  }
  // The star family turns with ATR on also sets the recognition parameters back.
  T2 star;
  star.SetEmulator(true);
  star.SelectModel(0x40001, 1);
  star.isAtrOn = 1;
  star.TurnToAngles(10.5, 95.25, 1);
  EXPECT_EQ(star.Model().cmdTurn.text,
            "*ST0\r\n*/PA 0,0,1.3000,1.3000\r\n*DHA0103000VA0951500\r\n*/PA 1,0,1.3000,1.3000\r\n*ST1\r\n");
  Clock::SetSpeed(1);
}

TEST(TurnTexts, ModelsWithoutCommandsAndPendingSteps) {
  Clock::SetSpeed(1000);
  T2 driver;
  driver.SetEmulator(true);
  ASSERT_EQ(driver.SelectModel(0x10004, 1), 1);
  EXPECT_EQ(driver.SetAngle(12.5), 0);
  EXPECT_EQ(driver.TurnToAngles(1, 2, 1), 0);
  EXPECT_TRUE(driver.Model().cmdSetAngle.text.isEmpty());
  // A model without motor speeds steps by increments that the status thread turns by.
  ASSERT_EQ(driver.SelectModel(0x40008, 1), 1);
  EXPECT_EQ(driver.Jog(0x25, 2), 1);
  EXPECT_EQ(driver.pendingTurnHz, 20);
  EXPECT_EQ(driver.pendingTurnV, 0);
  EXPECT_EQ(driver.Jog(0x26, 3), 1);
  EXPECT_EQ(driver.pendingTurnHz, 0);
  EXPECT_EQ(driver.pendingTurnV, -40);
  EXPECT_EQ(driver.Jog(0x20, 3), 1);
  EXPECT_EQ(driver.pendingTurnV, 0);
  Clock::SetSpeed(1);
}

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override {
    ++asked;
    return true;
  }
  int asked = 0;
};

class SearchScreens : public QuietScreens {
 public:
  void OfferSearchSettings() override { ++offered; }
  int offered = 0;
};

/// The driver on the simulated motorised instrument.
class RobotOnSimulator : public ::testing::Test {
 protected:
  RobotOnSimulator() : station(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site = PrismDueNorthSite();
    site.planes.push_back({0, 1, 0, 2030});  // a wall 30 m north for the laser
    return site;
  }
  void SetUp() override {
    Clock::SetSpeed(10);
    ASSERT_TRUE(station.OpenTerminal());
    ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
    Attach(driver, map, station.TerminalPath());
  }
  void TearDown() override {
    Detach(driver);
    station.Stop();
    Clock::SetSpeed(1);
  }
  /// The requests sent since `from`.
  std::vector<QByteArray> SentSince(std::size_t from) {
    const std::vector<QByteArray> all = station.Requests();
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }
  static bool Has(const std::vector<QByteArray>& sent, const QByteArray& prefix) {
    return std::any_of(sent.begin(), sent.end(), [&](const QByteArray& r) { return r.startsWith(prefix); });
  }
  Shot Angles() {
    Shot shot;
    EXPECT_EQ(driver.Measure(shot, 2), 1);
    return shot;
  }
  simulator::TotalStation station;
  PortMap map;
  T2 driver;
};

TEST_F(RobotOnSimulator, SetsTheCircleTurnsAndTurnsBy) {
  ASSERT_EQ(driver.SetAngle(725), 1);
  std::vector<QByteArray> sent = station.Requests();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "%R1Q,2008,2008:3");
  EXPECT_EQ(sent.back(), "%R1Q,2113,2113:6.370452");
  EXPECT_NEAR(Angles().horizontalAngle, 5, 1e-4);

  ASSERT_EQ(driver.TurnToAngles(90, 80, 1), 1);
  sent = station.Requests();
  EXPECT_EQ(sent[sent.size() - 2], "%R1Q,18007,18007:0");  // the prism lock goes off first
  EXPECT_EQ(sent.back(), "%R1Q,9027,9027:1.570796,1.396263,1,0,0");
  Shot now = Angles();
  EXPECT_NEAR(now.horizontalAngle, 90, 1e-4);
  EXPECT_NEAR(now.zenith, 80, 1e-4);

  ASSERT_EQ(driver.TurnBy(-100, 15, 0), 1);
  now = Angles();
  EXPECT_NEAR(now.horizontalAngle, 350, 1e-4);
  EXPECT_NEAR(now.zenith, 95, 1e-4);
}

TEST_F(RobotOnSimulator, RefusalsAndSilenceFail) {
  station.SetReturnCode(2113, 8710);
  EXPECT_EQ(driver.SetAngle(12), 0);
  station.SetReturnCode(9027, 8710);
  int status = 0;
  EXPECT_EQ(driver.TurnToAngles(12, 90, 1, nullptr, &status), 0);
  EXPECT_NE(status, 0);
  station.SetSilent(true);
  status = 0;
  EXPECT_EQ(driver.TurnBy(1, 0, 1, nullptr, &status), 0);
  EXPECT_EQ(status, 0);
}

TEST_F(RobotOnSimulator, SearchLocksInOnAPrismInViewWithoutSearching) {
  station.Aim(0, kRightAngle);
  driver.CurrentProfile().search.mode = 32;
  const std::size_t before = station.Requests().size();
  EXPECT_EQ(driver.SearchPrism(0), 1);
  const std::vector<QByteArray> sent = SentSince(before);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], "%R1Q,18007,18007:1");
  EXPECT_EQ(sent[1], "%R1Q,9013,9013:");
  EXPECT_FALSE(Has(sent, "%R1Q,9029"));
  EXPECT_EQ(driver.isBusy, 0);
}

TEST_F(RobotOnSimulator, ALockInThatIsNeverAnsweredDoesNotCountAsLocked) {
  station.Aim(0, kRightAngle);
  station.SetUnanswered(9013);
  driver.CurrentProfile().search.mode = 32;
  const std::size_t before = station.Requests().size();
  driver.SearchPrism(0);
  const std::vector<QByteArray> sent = SentSince(before);
  const auto lockIn =
      std::find_if(sent.begin(), sent.end(), [](const QByteArray& r) { return r.startsWith("%R1Q,9013"); });
  ASSERT_NE(lockIn, sent.end());
  EXPECT_NE(std::find_if(lockIn, sent.end(), [](const QByteArray& r) { return r.startsWith("%R1Q,9029"); }), sent.end())
      << "the search goes on";
  EXPECT_EQ(driver.isBusy, 0);
}

TEST_F(RobotOnSimulator, PowerSearchWithinTheDistanceBandAndTheTurnAfterAFailure) {
  station.Aim(2.0, kRightAngle);  // far from the prism
  station.SetReturnCode(9013, 8710);
  CProfileT2& profile = driver.CurrentProfile();
  profile.search.mode = 64;
  profile.EDMDistMax = 1000;
  std::size_t before = station.Requests().size();
  EXPECT_EQ(driver.SearchPrism(2), 1);
  std::vector<QByteArray> sent = SentSince(before);
  // Lock mode 2 makes no lock-in attempt: the lock-in comes only with the lock after the search.
  const auto at = [&](const QByteArray& prefix) {
    return std::find_if(sent.begin(), sent.end(), [&](const QByteArray& r) { return r.startsWith(prefix); });
  };
  EXPECT_LT(at("%R1Q,9051"), at("%R1Q,9013"));
  EXPECT_TRUE(Has(sent, "%R1Q,9047,9047:0,400"));
  EXPECT_TRUE(Has(sent, "%R1Q,9051,9051:1,1"));
  EXPECT_NEAR(Angles().horizontalAngle, 0, 0.01);

  // The lock-in refused and no prism found: the search stops and the instrument turns 10 degrees on.
  station.SetReturnCode(9051, 8710);
  station.Aim(2.0, kRightAngle);
  driver.lockState = 0;
  before = station.Requests().size();
  int cancelled = -1;
  EXPECT_EQ(driver.SearchPrism(0, nullptr, &cancelled), 0);
  EXPECT_EQ(cancelled, 0);
  sent = SentSince(before);
  EXPECT_TRUE(Has(sent, "%R1Q,9013"));
  EXPECT_TRUE(Has(sent, "%R1Q,9027,9027:1.825467,"));  // 2 rad - 10 degrees
  EXPECT_EQ(driver.isBusy, 0);
}

TEST_F(RobotOnSimulator, ASearchTheModelDoesNotOfferLeadsToTheSettings) {
  Prompt prompt;
  SearchScreens screens;
  driver.SetUserPrompt(&prompt);
  driver.SetScreens(&screens);
  station.SetReturnCode(9013, 8710);
  driver.CurrentProfile().search.mode = 0;
  const std::size_t before = station.Requests().size();
  EXPECT_EQ(driver.SearchPrism(0), 0);
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(screens.offered, 1);
  EXPECT_EQ(driver.isBusy, 0);
  EXPECT_FALSE(Has(SentSince(before), "%R1Q,9029"));
  EXPECT_FALSE(Has(SentSince(before), "%R1Q,9051"));
  EXPECT_FALSE(Has(SentSince(before), "c"));  // nothing to stop
}

TEST(StarRoboticSearch, AModeTheFamilyDoesNotOfferLeadsToTheSettingsAndSendsNoSearch) {
  Clock::SetSpeed(10);
  // The instrument acknowledges every command, finds the prism when it searches and locks onto it.
  ScriptedPeer peer('\n', [](const QByteArray& request) -> QByteArray {
    return request.startsWith("*SJ") || request.startsWith("*TBON") ? "OK\r" : "\x06";
  });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x40001, map, peer.Path()));
  Prompt prompt;
  SearchScreens screens;
  driver.SetUserPrompt(&prompt);
  driver.SetScreens(&screens);
  const auto searched = [&peer] {
    const std::vector<QByteArray> sent = peer.Requests();
    return std::any_of(sent.begin(), sent.end(), [](const QByteArray& r) { return r.startsWith("*SJ"); });
  };
  // A new profile has no search mode; 64 is a power search of another family.
  for (const int mode : {0, 64}) {
    driver.CurrentProfile().search.mode = mode;
    EXPECT_EQ(driver.SearchPrism(2, nullptr), 0) << mode;
    EXPECT_FALSE(searched()) << mode;
    EXPECT_EQ(driver.isBusy, 0) << mode;
  }
  EXPECT_EQ(prompt.asked, 2);
  EXPECT_EQ(screens.offered, 2);
  // The family's own wide search is sent and, answered, locks on.
  driver.CurrentProfile().search.mode = 2048;
  EXPECT_EQ(driver.SearchPrism(2, nullptr), 1);
  EXPECT_TRUE(searched());
  EXPECT_EQ(prompt.asked, 2);
  // A window all around is searched all around, as wide as the settings page allows.
  driver.CurrentProfile().search.mode = 32;
  driver.CurrentProfile().search.horizontalRange = 360;
  driver.CurrentProfile().search.verticalRange = 29.99999;
  peer.ClearRequests();
  EXPECT_EQ(driver.SearchPrism(2, nullptr), 1);
  const std::vector<QByteArray> sent = peer.Requests();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "*/PA 1,1,360.0000,30.0000\r\n"), sent.end())
      << sent.at(std::min<std::size_t>(1, sent.size() - 1)).constData();
  Detach(driver);
  peer.Stop();
  Clock::SetSpeed(1);
}

TEST(EtxRobotSearch, ARadioSearchWhoseLockRequestIsRefusedFailsAndFallsBackToTheOtherRadioSearch) {
  Clock::SetSpeed(10);
  // The robot takes the radio's search command and refuses the lock request the search then polls.
  ScriptedPeer peer('\x03', [](const QByteArray& request) -> QByteArray {
    if (request.startsWith("\x02Kt93")) return "08\x03";
    if (request.startsWith("C56064")) return "021\x03";
    return "006\x03";
  });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x20001, 1), 1);
  driver.CurrentProfile().radio.SetConnection(kRadioChannel);
  driver.CurrentProfile().search.mode = 4096;
  PortMap map;
  Attach(driver, map, peer.Path());
  EXPECT_EQ(driver.SearchPrism(2, nullptr), 0);
  EXPECT_EQ(driver.CurrentProfile().search.mode, 1024);
  const std::vector<QByteArray> sent = peer.Requests();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "\x02Kn87\x03"), sent.end());  // the search is stopped
  Detach(driver);
  peer.Stop();
  Clock::SetSpeed(1);
}

TEST_F(RobotOnSimulator, AutomaticSearchBeforeAMeasurement) {
  station.Aim(2.0, kRightAngle);
  station.SetReturnCode(9013, 8710);
  CProfileT2& profile = driver.CurrentProfile();
  profile.search.automatic = 1;
  profile.search.mode = 128;
  Shot shot;
  int outCode = -1;
  EXPECT_EQ(driver.Measure(shot, 1, nullptr, &outCode), 1);
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-3);
  EXPECT_TRUE(Has(station.Requests(), "%R1Q,9051,9051:-1,1"));
  // No prism anywhere: the measurement stops with out-code 512 before any distance is taken.
  station.SetReturnCode(9051, 8710);
  station.Aim(2.0, kRightAngle);
  driver.lockState = 0;
  const std::size_t before = station.Requests().size();
  EXPECT_EQ(driver.Measure(shot, 1, nullptr, &outCode), 0);
  EXPECT_EQ(outCode, 512);
  EXPECT_FALSE(Has(SentSince(before), "%R1Q,2108"));
}

TEST_F(RobotOnSimulator, SearchAndPrismConstantPutTheWindowBackAsItWas) {
  RecordingWindows windows;
  driver.SetProgressWindows(&windows);
  station.Aim(2.0, kRightAngle);
  IProgress* progress = driver.ShowProgress(0, 4, "Measure", "Measuring...");
  EXPECT_EQ(driver.AutomaticSearch(progress), 1);
  // The search shows its own texts and the Cancel button, then the window is as before.
  EXPECT_EQ(windows.window.texts.back(), "Measuring...");
  EXPECT_NE(std::find(windows.window.texts.begin(), windows.window.texts.end(), CLoadStr(text::MeasureSearching)),
            windows.window.texts.end());
  EXPECT_EQ(windows.cancelStates, (std::vector<bool>{true, false}));
  driver.CurrentProfile().PrismOffsetApply = 1;
  driver.Model().cmdPrismConstant.Set("%R1Q,2024,2024:0.0\r\n");
  windows.window.texts.clear();
  EXPECT_TRUE(driver.SendPrismConstant(1, progress));
  ASSERT_FALSE(windows.window.texts.empty());
  EXPECT_EQ(windows.window.texts.front(), CLoadStr(text::PrismConstantSending));
  EXPECT_EQ(windows.window.texts.back(), "Measuring...");
  driver.SetProgressWindows(nullptr);
}

TEST_F(RobotOnSimulator, TheTextsOfProgressWindowsGoWithTheWindows) {
  driver.CurrentProfile().PrismOffsetApply = 1;
  driver.Model().cmdPrismConstant.Set("%R1Q,2024,2024:0.0\r\n");
  ReplacingWindows windows(false);
  driver.SetProgressWindows(&windows);
  NoProgress none;
  for (int round = 0; round < 20; ++round) {
    // A connect's window with the texts it goes through, then the bar's own window and one on the stack.
    IProgress* connecting = driver.ShowProgress(1, 4, "Connect", {});
    driver.SetProgressText(connecting, "Initialising");
    EXPECT_TRUE(driver.SendPrismConstant(1, connecting));
    EXPECT_EQ(windows.Current().texts.back(), "Initialising");
    driver.HideProgress();
    EXPECT_TRUE(driver.SendPrismConstant(1, windows.Show(true, 0, "Measure", "Measuring...")));
    EXPECT_TRUE(driver.SendPrismConstant(1, &none));
  }
  // Each connect's window was deleted by the next showing, and the others' texts went with their use.
  EXPECT_EQ(driver.KeptProgressTexts(), 0u);
  IProgress* shown = driver.ShowProgress(0, 0, "Settings", "Reading");
  EXPECT_EQ(driver.KeptProgressTexts(), 1u);
  EXPECT_TRUE(driver.SendPrismConstant(1, shown));
  EXPECT_EQ(windows.Current().texts.back(), "Reading");
  driver.SetProgressWindows(nullptr);
}

TEST_F(RobotOnSimulator, AWindowInAGoneWindowsPlaceFindsNoneOfItsTexts) {
  driver.CurrentProfile().PrismOffsetApply = 1;
  driver.Model().cmdPrismConstant.Set("%R1Q,2024,2024:0.0\r\n");
  ReplacingWindows windows(true);
  driver.SetProgressWindows(&windows);
  IProgress* connecting = driver.ShowProgress(1, 4, "Connect", {});
  driver.SetProgressText(connecting, "Initialising");
  driver.HideProgress();
  // The bar's measurement shows a window of its own where the connect's stood.
  IProgress* measuring = windows.Show(true, 0, "Measure", "Measuring...");
  ASSERT_EQ(measuring, connecting);
  EXPECT_TRUE(driver.SendPrismConstant(1, measuring));
  // It keeps the last text the driver set in it, and is never given the connect's.
  EXPECT_EQ(windows.Current().texts, (std::vector<QString>{"Measuring...", CLoadStr(text::PrismConstantSending)}));
  driver.SetProgressWindows(nullptr);
}

TEST_F(RobotOnSimulator, ContinuousDistancesStartTheStreamOnce) {
  station.Aim(0, kRightAngle);
  const auto check = [this](T2& robot) {
    double slope = 0;
    QObject::connect(&robot, &T2::ContinuousReading, [&slope](Shot shot) { slope = shot.slopeDistance; });
    const std::size_t before = station.Requests().size();
    EXPECT_EQ(robot.MeasureContinuous(), 1);
    EXPECT_NEAR(slope, 30, 1e-3);  // the laser reaches the wall
    EXPECT_EQ(robot.MeasureContinuous(), 1);
    EXPECT_EQ(SentSince(before), (std::vector<QByteArray>{"%R1Q,2020,2020:8", "%R1Q,2008,2008:1,1",
                                                          "%R1Q,2108,2108:30000,1", "%R1Q,2108,2108:30000,1"}));
  };
  check(driver);
  // The other robot that can auto-locate measures the same way.
  Detach(driver);
  T2 other;
  ASSERT_EQ(other.SelectModel(0x10010, 1), 1);
  Attach(other, map, station.TerminalPath());
  {
    SCOPED_TRACE("0x10010");
    check(other);
  }
  Detach(other);
}

TEST_F(RobotOnSimulator, TargetsOfTheLibraryAndUserPrisms) {
  CTargetCollection targets;
  targets.Add(CTarget("Mini", 0, 7, 17.5, 1));
  targets.Add(CTarget("Rod\r\n1", 0, 0, -30, 0));  // a line end read from a file
  targets.SetForesightIndex(0);
  targets.SetBacksightIndex(1);
  driver.SetTargetCollection(&targets);
  std::size_t before = station.Requests().size();
  (void)driver.SendTargetToInstrument(1);  // what it sends is the point here
  EXPECT_EQ(SentSince(before), (std::vector<QByteArray>{"%R1Q,2024,2024:10", "%R1Q,17008,17008:10"}));
  before = station.Requests().size();
  EXPECT_TRUE(driver.SendTargetToInstrument(2));
  EXPECT_EQ(driver.GetTargetSide(), 2);
  EXPECT_EQ(SentSince(before), (std::vector<QByteArray>{"%R1Q,17032,17032:\"Rod1\",-0.030000,1,\"Zandrovelle\"",
                                                        "%R1Q,17030,17030:3,\"Rod1\""}));
}

// A target the instrument did not take leaves it measuring with another prism constant.
TEST_F(RobotOnSimulator, ATargetTheInstrumentRefusesOrLeavesUnansweredIsNotTakenForSuccess) {
  CTargetCollection targets;
  targets.Add(CTarget("Mini", 0, 7, 17.5, 1));
  targets.Add(CTarget("Rod", 0, 0, -30, 0));
  targets.SetForesightIndex(0);
  targets.SetBacksightIndex(1);
  driver.SetTargetCollection(&targets);
  // The correction before a library prism's type carries the type number (10 here, out of a correction's
  // range): the prism type sets the constant and tells whether the prism was taken.
  EXPECT_TRUE(driver.SendTargetToInstrument(1));
  station.SetReturnCode(17008, 1);
  EXPECT_FALSE(driver.SendTargetToInstrument(1));
  station.SetReturnCode(17008, 0);
  EXPECT_TRUE(driver.SendTargetToInstrument(2));
  station.SetUnanswered(17030);
  EXPECT_FALSE(driver.SendTargetToInstrument(2));
}

// The instrument applies the constant of its prism: a distance measured before it took the user's prism
// would carry another constant.
TEST_F(RobotOnSimulator, ADistanceSendsTheTargetOfItsSideWhenItChanged) {
  CTargetCollection targets;
  targets.Add(CTarget("Mini", 0, 7, 17.5, 1));
  targets.Add(CTarget("Rod", 0, 0, -30, 0));
  targets.SetForesightIndex(1);
  targets.SetBacksightIndex(0);
  driver.SetTargetCollection(&targets);
  station.Aim(0, kRightAngle);
  Shot shot;
  std::size_t before = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  EXPECT_TRUE(Has(SentSince(before), "%R1Q,17032,17032:\"Rod\",-0.030000,1,"));
  EXPECT_TRUE(Has(SentSince(before), "%R1Q,17030,17030:3,\"Rod\""));
  // The same prism again is not sent again.
  before = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  EXPECT_FALSE(Has(SentSince(before), "%R1Q,1703"));
  // The backsight side sends its own prism; a changed constant sends the prism again.
  driver.SetTargetSide(2);
  before = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  EXPECT_TRUE(Has(SentSince(before), "%R1Q,17008,17008:10"));
  driver.SetTargetSide(1);
  targets.GetCurrentTarget(1)->SetConstant(-34.4);
  before = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  EXPECT_TRUE(Has(SentSince(before), "%R1Q,17032,17032:\"Rod\",-0.034400,1,"));
  // A prism the instrument refuses gives no distance, and goes again with the next one.
  targets.GetCurrentTarget(1)->SetConstant(0);
  station.SetReturnCode(17032, 1);
  EXPECT_EQ(driver.Measure(shot, 1), 0);
  station.SetReturnCode(17032, 0);
  before = station.Requests().size();
  ASSERT_EQ(driver.Measure(shot, 1), 1);
  EXPECT_TRUE(Has(SentSince(before), "%R1Q,17032,17032:\"Rod\",0.000000,1,"));
}

// The prism constant command of the second family sets the instrument's prism type too: the prism of the
// target goes after it, so that the distance carries the target's constant.
TEST_F(RobotOnSimulator, ThePrismOfTheTargetGoesAfterThePrismConstant) {
  Detach(driver);
  T2 other;
  ASSERT_EQ(other.SelectModel(0x10000001, 1), 1);
  Attach(other, map, station.TerminalPath());
  CTargetCollection targets;
  targets.Add(CTarget("Rod", 0, 0, -30, 0));
  targets.SetForesightIndex(0);
  other.SetTargetCollection(&targets);
  station.Aim(0, kRightAngle);
  for (int round = 0; round < 2; ++round) {
    Shot shot;
    const std::size_t before = station.Requests().size();
    ASSERT_EQ(other.Measure(shot, 1), 1);
    const std::vector<QByteArray> sent = SentSince(before);
    const auto at = [&sent](const QByteArray& prefix) {
      return std::find_if(sent.begin(), sent.end(), [&](const QByteArray& r) { return r.startsWith(prefix); });
    };
    ASSERT_NE(at("%R1Q,17008,17008:0"), sent.end());
    ASSERT_NE(at("%R1Q,17030,17030:3,\"Rod\""), sent.end());
    EXPECT_LT(at("%R1Q,17008,17008:0"), at("%R1Q,17030,17030:3,\"Rod\""));
  }
  Detach(other);
}

TEST_F(RobotOnSimulator, InformationTextsOrEmptyOnesWhenSilent) {
  QString name = "x", serial = "x";
  EXPECT_EQ(driver.ReadInstrumentInfo(&name, &serial, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(name.isEmpty());
  EXPECT_FALSE(serial.isEmpty());
  station.SetSilent(true);
  EXPECT_EQ(driver.ReadInstrumentInfo(&name, &serial, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_TRUE(serial.isEmpty());
}

class MenuScreens : public SearchScreens {
 public:
  int ShowIconMenu(const QString&, const QString&, const std::vector<MenuItem>& items, bool alternativeRight) override {
    shownItems = int(items.size());
    alternativeRightCaption = alternativeRight;
    if (choices.empty()) return kMenuClosed;
    const int next = choices.front();
    choices.erase(choices.begin());
    return next;
  }
  int ShowConfigurationPage(int page) override {
    pages.push_back(page);
    if (page == 0 && connectOnMake) driver->isConnected = 1;
    return 1;
  }
  void ApplyModeTarget(bool apply) override {
    // Only the target manager's, which records the EDM mode without sending it.
    if (!apply) ++applied;
  }
  std::vector<int> choices, pages;
  int shownItems = 0, applied = 0;
  bool connectOnMake = false, alternativeRightCaption = false;
  T2* driver = nullptr;
};

TEST(Configuration, MenuItemsPagesAndTheConnectThatEndsIt) {
  T2 driver;
  MenuScreens screens;
  screens.driver = &driver;
  driver.SetScreens(&screens);
  screens.choices = {4, 1, 0, 3};
  driver.ShowConfiguration();
  EXPECT_EQ(screens.shownItems, 4);
  EXPECT_TRUE(screens.alternativeRightCaption);
  EXPECT_EQ(screens.pages, (std::vector<int>{4, 1, 0, 3}));
  EXPECT_EQ(screens.applied, 1);
  // The make page connected: the menu closes at once.
  screens.pages.clear();
  screens.choices = {0, 1};
  screens.connectOnMake = true;
  driver.ShowConfiguration();
  EXPECT_EQ(screens.pages, (std::vector<int>{0}));
  driver.isConnected = 0;
  driver.SetInstrumentKind(kKindLaserMeter);
  driver.ShowConfiguration();
  EXPECT_EQ(screens.shownItems, 1);
}

TEST(InstrumentMenu, ItemsOfTheModelAndTheirActions) {
  Clock::SetSpeed(1000);  // the switches' exchanges find no instrument and time out
  T2 driver;
  MenuScreens screens;
  screens.driver = &driver;
  driver.SetScreens(&screens);
  // A manual instrument offers the EDM settings and the disconnect only.
  ASSERT_EQ(driver.SelectModel(0x1, 1), 1);
  driver.isConnected = 1;
  std::vector<MenuItem> shown;
  struct Capture : MenuScreens {
    std::vector<MenuItem>* out = nullptr;
    int ShowIconMenu(const QString& t, const QString& h, const std::vector<MenuItem>& items, bool a) override {
      *out = items;
      return MenuScreens::ShowIconMenu(t, h, items, a);
    }
  } capture;
  capture.out = &shown;
  capture.driver = &driver;
  driver.SetScreens(&capture);
  driver.ShowInstrumentMenu();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].id, 15);
  EXPECT_EQ(shown[1].id, 3);
  // The robot: follow on map and auto-location toggle back and forth.
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.SetEmulator(true);
  capture.choices = {12};
  driver.ShowInstrumentMenu();
  EXPECT_EQ(driver.followOnMap, 1);
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const MenuItem& i) { return i.id == 12; }));
  capture.choices = {19, 19};
  driver.ShowInstrumentMenu();
  EXPECT_EQ(driver.IsAutoLocationOn(), 1);
  EXPECT_EQ(shown[shown.size() - 2].label, "Enable Auto-Location");
  driver.ShowInstrumentMenu();
  EXPECT_EQ(driver.IsAutoLocationOn(), 0);
  EXPECT_EQ(shown[shown.size() - 2].label, "Disable Auto-Location");
  Clock::SetSpeed(1);
}

TEST(InstrumentMenu, InformationAlignsAtTheColons) {
  EXPECT_EQ(T2::AlignInformation({"Model: TPS", "", "Serial number: 1234"}),
            "Model:         TPS\r\nSerial number: 1234");
}

TEST(Configuration, ResetLeavesNoModelAndForesight) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.SetTargetSide(2);
  driver.isAtrOn = 1;
  driver.pendingTurnHz = 10;
  CTargetCollection targets;
  targets.AddDefaultTargets();
  targets.SetForesightIndex(2);
  driver.SetTargetCollection(&targets);
  driver.Reset();
  EXPECT_EQ(targets.GetCount(), 0);
  EXPECT_EQ(targets.GetForesightIndex(), 0);
  EXPECT_EQ(driver.GetTargetSide(), 1);
  EXPECT_EQ(driver.CanSearch(), 0);
  EXPECT_EQ(driver.IsMotorised(), 0);
  EXPECT_EQ(driver.HasAtr(), 0);
  EXPECT_EQ(driver.isAtrOn, 0);
  EXPECT_EQ(driver.pendingTurnHz, 0);
}

TEST(EdmModes, TargetSwitchAbsentEntriesAndSettings) {
  Clock::SetSpeed(10);
  ScriptedPeer peer('\n', [](const QByteArray&) -> QByteArray { return "\x06"; });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x40001, map, peer.Path()));
  EXPECT_EQ(driver.SetEdmMode(0, 1), 1);
  std::size_t before = peer.Requests().size();
  EXPECT_EQ(driver.SetEdmMode(3, 1), 1);  // "RL Fine"
  std::vector<QByteArray> sent = peer.Requests();
  sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(before));
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(std::vector<QByteArray>(sent.end() - 3, sent.end()),
            (std::vector<QByteArray>{"*ST0\r\n", "/C 2\r\n", "*ST1\r\n"}));
  EXPECT_EQ(driver.IsReflectorlessEdmMode(), 1);
  // The same index again sends nothing more.
  before = peer.Requests().size();
  EXPECT_EQ(driver.SetEdmMode(3, 1), 1);
  EXPECT_EQ(peer.Requests().size(), before);
  // A mode picked from the EDM list is not applied at once; the next distance sends its target switch
  // before the mode, whose command is the prism mode's.
  EXPECT_EQ(driver.SetEdmMode(0, 0), 1);
  before = peer.Requests().size();
  EXPECT_TRUE(driver.ApplyEdmMode(nullptr));
  sent = peer.Requests();
  sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(before));
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(std::vector<QByteArray>(sent.begin(), sent.begin() + 4),
            (std::vector<QByteArray>{"*ST0\r\n", "/C 0\r\n", "*ST1\r\n", "Xa\r\n"}));
  before = peer.Requests().size();
  EXPECT_TRUE(driver.ApplyEdmMode(nullptr));
  sent = peer.Requests();
  EXPECT_FALSE(std::any_of(sent.begin() + std::ptrdiff_t(before), sent.end(),
                           [](const QByteArray& r) { return r.startsWith("/C "); }));
  Detach(driver);

  // An absent entry is stored but not applied; it still counts as reflectorless for the prism offsets.
  T2 comma;
  comma.SetEmulator(true);
  ASSERT_EQ(comma.SelectModel(0x40008, 1), 1);
  EXPECT_EQ(comma.SetEdmMode(2, 1), 0);
  EXPECT_EQ(comma.CurrentProfile().edmModeIndex, 2);
  EXPECT_EQ(comma.IsReflectorlessEdmMode(), 1);
  Clock::SetSpeed(1);
}

TEST(EdmModes, DistanceSettingsSendOnlyWhatChanged) {
  Clock::SetSpeed(10);
  ScriptedPeer peer('\n', [](const QByteArray&) -> QByteArray { return "\x06"; });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x4000001, map, peer.Path()));
  structInstrumentSettings settings = driver.instrumentSettings;
  EXPECT_TRUE(driver.SetInstrumentSettings(settings));
  EXPECT_TRUE(peer.Requests().empty());
  settings.temperature = 21;
  settings.Do4 = 1;
  EXPECT_TRUE(driver.SetInstrumentSettings(settings));
  EXPECT_EQ(peer.Requests(), (std::vector<QByteArray>{"/De 0.000,0.000,21,0\r\n", "/Do 4,1\r\n"}));
  EXPECT_EQ(driver.instrumentSettings.Do4, 1);
  Detach(driver);
  Clock::SetSpeed(1);
}

// A temperature the instrument does not acknowledge would leave its distances corrected for another one.
TEST(EdmModes, ADistanceSettingTheInstrumentDoesNotTakeIsNotTakenForSuccess) {
  Clock::SetSpeed(10);
  std::atomic<bool> refuseAtmosphere{true};
  ScriptedPeer peer('\n', RefusingWhile("/De", refuseAtmosphere));
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x4000001, map, peer.Path()));
  const structInstrumentSettings before = driver.instrumentSettings;
  structInstrumentSettings settings = before;
  settings.temperature = 31;
  settings.pressure = 950;
  settings.Do4 = 1;
  EXPECT_FALSE(driver.SetInstrumentSettings(settings));
  // What was taken is kept, what was not keeps its value before and goes again with the next write.
  EXPECT_EQ(driver.instrumentSettings.Do4, 1);
  EXPECT_EQ(driver.instrumentSettings.temperature, before.temperature);
  EXPECT_EQ(driver.instrumentSettings.pressure, before.pressure);
  refuseAtmosphere = false;
  peer.ClearRequests();
  EXPECT_TRUE(driver.SetInstrumentSettings(settings));
  EXPECT_EQ(peer.Requests(), (std::vector<QByteArray>{"/De 0.000,0.000,31,950\r\n"}));
  EXPECT_EQ(driver.instrumentSettings.temperature, 31);
  Detach(driver);
  Clock::SetSpeed(1);
}

TEST(RadioModule, ChannelCommandsAndTheRobotsEscape) {
  Clock::SetSpeed(10);
  ScriptedPeer peer('\x03', [](const QByteArray&) -> QByteArray {
    return "\x02"
           "A\x03";
  });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x20001, 1), 1);
  driver.CurrentProfile().radio.SetConnection(7);
  driver.CurrentProfile().radio.SetChannel(5);
  PortMap map;
  Attach(driver, map, peer.Path());
  QString error;
  driver.InitRadioModule(nullptr, error);
  // Block checks: the byte sum modulo 256, brought below 100.
  ASSERT_GE(peer.Requests().size(), 2u);
  EXPECT_EQ(peer.Requests()[0], "\x02V440\x03");
  EXPECT_EQ(peer.Requests()[1], "\x02V30540\x03");
  Detach(driver);
  peer.Stop();

  // A radio built into the handheld: none here, so the connect can't go on.
  T2 builtIn;
  builtIn.SetEmulator(true);
  ASSERT_EQ(builtIn.SelectModel(0x20001, 1), 1);
  builtIn.CurrentProfile().radio.SetConnection(6);
  EXPECT_EQ(builtIn.InitRadioModule(nullptr, error), 0);
  Clock::SetSpeed(1);
}

TEST(TurnResults, OnlyAnAnsweredAngleCommandCounts) {
  Clock::SetSpeed(10);
  // The instrument acknowledges the mode switches; whether it takes the angle is the script's choice.
  std::atomic<bool> takesAngle{false};
  ScriptedPeer peer('\n', [&takesAngle](const QByteArray& request) -> QByteArray {
    if (request.startsWith("*ST")) return "\x06";
    if (request.startsWith("/Dc")) return takesAngle ? "\x06" : "";
    if (request.startsWith("*DHA")) return takesAngle ? "OK\r" : "";
    return "\x06";
  });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x40001, map, peer.Path()));
  Progress progress;
  EXPECT_EQ(driver.SetAngle(12.5, &progress), 0);
  EXPECT_EQ(driver.TurnToAngles(10, 90, 1, &progress), 0);
  takesAngle = true;
  EXPECT_EQ(driver.SetAngle(12.5, &progress), 1);
  EXPECT_EQ(driver.TurnToAngles(10, 90, 1, &progress), 1);
  EXPECT_EQ(peer.Requests().back(), "*ST1\r\n");
  Detach(driver);
  peer.Stop();
  Clock::SetSpeed(1);
}

TEST(TurnResults, ARelativeTurnTheInstrumentRefusesIsNotTakenForDone) {
  Clock::SetSpeed(10);
  // The robot reads its angles (zenith 90, horizontal 10), takes or refuses the turn, and answers the status
  // request after it as done either way.
  std::atomic<bool> takesTurn{false};
  ScriptedPeer peer('\x03', [&takesTurn](const QByteArray& request) -> QByteArray {
    if (request.startsWith("C32066")) return "Q09000000+01000000+00000+00000d 0000000\x03";
    if (request.startsWith("T10")) return takesTurn ? "006\x03" : "021\x03";
    if (request.startsWith("C50070")) return "Q000000\x03";
    return "006\x03";
  });
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x20001, map, peer.Path()));
  Progress progress;
  int status = 0;
  EXPECT_EQ(driver.TurnToAngles(30, 90, 1, &progress, &status), 0);
  EXPECT_EQ(status, kStatusRefused);
  const std::vector<QByteArray> refused = peer.Requests();
  EXPECT_TRUE(std::none_of(refused.begin(), refused.end(),
                           [](const QByteArray& request) { return request.startsWith("C50070"); }));
  takesTurn = true;
  status = 0;
  EXPECT_EQ(driver.TurnToAngles(30, 90, 1, &progress, &status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(peer.Requests().back(), "C50070\x03");
  Detach(driver);
  peer.Stop();
  Clock::SetSpeed(1);
}

/// A line-family instrument on a pseudo-terminal that answers as the instrument does: "?" for a setting taken,
/// "@W127" for one it refuses, nothing at all when `silent`.
struct LineInstrument {
  enum class EdmAnswer { Taken, Refused, Silent };
  std::atomic<EdmAnswer> edmAnswer{EdmAnswer::Taken};
  ScriptedPeer peer{'\n', [this](const QByteArray& request) -> QByteArray {
                      if (request.startsWith("SET/161/")) {
                        const EdmAnswer answer = edmAnswer;
                        return answer == EdmAnswer::Taken ? "?\r\n" : answer == EdmAnswer::Refused ? "@W127\r\n" : "";
                      }
                      if (request.startsWith("GET/M/WI21")) return "21.324+09000000\r\n";
                      if (request.startsWith("GET/M/WI22")) return "22.324+09000000\r\n";
                      if (request.startsWith("GET/M/WI31")) return "31..00+00012345\r\n";
                      return "?\r\n";
                    }};
};

TEST(EdmModes, AModeTheLineFamilyDoesNotTakeIsNotTakenForSuccess) {
  Clock::SetSpeed(10);
  LineInstrument instrument;
  ASSERT_TRUE(instrument.peer.Open());
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10002, 1), 1);
  ASSERT_EQ(driver.GetEdmModeName(3), "RL Standard");
  driver.CurrentProfile().edmModeIndex = 3;
  PortMap map;
  Attach(driver, map, instrument.peer.Path());
  const auto distanceRequests = [&instrument] {
    const std::vector<QByteArray> sent = instrument.peer.Requests();
    return std::count(sent.begin(), sent.end(), QByteArray("GET/M/WI31\r\n"));
  };
  for (const auto answer : {LineInstrument::EdmAnswer::Refused, LineInstrument::EdmAnswer::Silent}) {
    instrument.edmAnswer = answer;
    Shot shot;
    EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
    EXPECT_FALSE(IsDefined(shot.slopeDistance));
    int code = -1;
    EXPECT_EQ(driver.GetLastError(&code), kStatusEdmModeNotTaken);
    EXPECT_EQ(code, answer == LineInstrument::EdmAnswer::Refused ? 127 : 0);
    EXPECT_EQ(distanceRequests(), 0);
    driver.SetLastError(0, 0);
  }
  instrument.edmAnswer = LineInstrument::EdmAnswer::Taken;
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-9);
  Detach(driver);
  Clock::SetSpeed(1);
}

// The comma family switches between prism and reflectorless targets with a command of its own: while the
// instrument refuses it, it would measure to the other kind of target.
TEST(EdmModes, ATargetSwitchTheInstrumentRefusesIsNotTakenForSuccess) {
  Clock::SetSpeed(10);
  std::atomic<bool> refuses{true};
  ScriptedPeer peer('\n', RefusingWhile("/C ", refuses));
  ASSERT_TRUE(peer.Open());
  T2 driver;
  PortMap map;
  ASSERT_NO_FATAL_FAILURE(SelectAndAttach(driver, 0x40001, map, peer.Path()));
  EXPECT_EQ(driver.SetEdmMode(3, 1), 0);  // "RL Fine"
  peer.ClearRequests();
  Shot shot;
  EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
  EXPECT_EQ(driver.GetLastError(), kStatusEdmModeNotTaken);
  std::vector<QByteArray> sent = peer.Requests();
  EXPECT_NE(std::find(sent.begin(), sent.end(), QByteArray("/C 2\r\n")), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), QByteArray("Ea\r\n")), sent.end());
  // Taken at last, the switch is not sent again.
  refuses = false;
  driver.SetLastError(0, 0);
  EXPECT_EQ(driver.SetEdmMode(3, 1), 1);
  peer.ClearRequests();
  EXPECT_EQ(driver.SetEdmMode(3, 1), 1);
  EXPECT_TRUE(peer.Requests().empty());
  Detach(driver);
  Clock::SetSpeed(1);
}

}  // namespace
