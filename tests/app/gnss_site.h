#pragma once

// What the tests that run the GNSS screens in the whole program share: the project Site with the
// coordinate-system dictionaries of a first start, a simulated NMEA receiver cabled to COM3, and a wait
// on the program's events that only a broken program runs out of.

#include "support/program_site.h"

#include "coordsys/coordsys_library.h"
#include "gnss/drivers/gnss_manager.h"
#include "instruments/port_map.h"
#include "platform/base/clock.h"
#include "platform/devices/pseudo_terminal.h"
#include "simulator/nmea_receiver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/// The Site of `home`, with the dictionaries that the projection of a receiver's positions needs; `fill` sets
/// up the project on the program that makes it (its units, say).
inline void MakeGnssSite(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& fill = {}) {
  if (fill)
    ASSERT_NO_FATAL_FAILURE(MakeSite(home, fill));
  else
    ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ASSERT_TRUE(QDir().mkpath(home.filePath("mapping")));
  coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(home.filePath("mapping"));
}

/// Lets the program run until `done` holds; the guard only keeps a broken program from hanging the test.
template <typename Condition>
bool RunUntil(Condition done) {
  QDeadlineTimer guard(60000);
  while (!done() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

/// Runs the program clock 50 times fast while it lives, the pace that `ReceiverOnCom3` gives its epochs.
struct FastClock {
  FastClock() { Clock::SetSpeed(50); }
  ~FastClock() { Clock::SetSpeed(1); }
};

/// Runs the program clock ten times fast while it lives: a scripted receiver's replies come at once, and its
/// set-up waits and polls pass quickly.
struct TenTimesFast {
  TenTimesFast() { Clock::SetSpeed(10); }
  ~TenTimesFast() { Clock::SetSpeed(1); }
};

/// A simulated NMEA receiver on a pseudo-terminal that COM3 stands for, standing on one spot in UTM zone
/// 11 north: an epoch every 20 ms of real time (a second of a program clock run 50 times fast). What the
/// handheld writes to it are corrections, which it keeps and which give it an RTK fix.
class ReceiverOnCom3 {
 public:
  static constexpr double kLatitude = 34.05, kLongitude = -117.2, kHeight = 350;

  ReceiverOnCom3() {
    EXPECT_TRUE(m_peer.Open());
    PortMap::Shared().Set(3, m_peer.SlavePath());
    m_thread = std::thread([this] {
      char buffer[4096];
      while (!m_stop) {
        const long n = m_peer.Read(buffer, sizeof buffer);
        QByteArray epoch;
        {
          std::lock_guard lock(m_lock);
          if (n > 0) {
            const QByteArray corrections(buffer, n);
            m_receiver.Receive(corrections);
            if (m_keepFix) m_receiver.SetCorrectionsAssumed(true);
            m_corrections += corrections;
          }
          if (!m_route.empty()) m_receiver.WalkTo(std::exchange(m_route, {}));
          epoch = m_receiver.NextEpoch(1.0);
          m_here = m_receiver.Here();
        }
        m_peer.Write(epoch.constData(), std::size_t(epoch.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~ReceiverOnCom3() {
    m_stop = true;
    m_thread.join();
    PortMap::Shared().Set(3, {});
  }
  ReceiverOnCom3(const ReceiverOnCom3&) = delete;
  ReceiverOnCom3& operator=(const ReceiverOnCom3&) = delete;

  /// Carries the receiver to `latitude`, `longitude` (degrees) and ellipsoidal `height` (metres), where it
  /// reports an RTK fix from then on.
  void MoveTo(double latitude, double longitude, double height) {
    std::lock_guard lock(m_lock);
    m_receiver.SetCorrectionsAssumed(true);
    m_receiver.StandAt({latitude, longitude, height, 0});
  }
  /// Once corrections have reached it the receiver keeps its RTK fix, also when the link pauses longer than
  /// the fix would last: a day's measurements then do not hang on the timing of a loaded machine.
  void KeepFixOnceCorrected() { m_keepFix = true; }
  /// From its next epoch on the receiver reports an autonomous fix only, as when the corrections stop.
  void LoseFix() {
    std::lock_guard lock(m_lock);
    m_keepFix = false;
    m_receiver.SetCorrectionsAssumed(false);
  }
  /// From its next epoch on the antenna walks at 1 m/s along `route` and stands on its last waypoint.
  void WalkTo(std::vector<simulator::Waypoint> route) {
    std::lock_guard lock(m_lock);
    m_route = std::move(route);
  }
  /// Where the antenna stood at the latest epoch.
  [[nodiscard]] simulator::Waypoint Here() const {
    std::lock_guard lock(m_lock);
    return m_here;
  }
  /// Every byte the handheld has written to the receiver.
  [[nodiscard]] QByteArray Corrections() const {
    std::lock_guard lock(m_lock);
    return m_corrections;
  }

 private:
  PseudoTerminal m_peer;
  simulator::NmeaReceiver m_receiver{
      {{kLatitude, kLongitude, kHeight, 1e6}, {kLatitude + 0.01, kLongitude, kHeight, 0}},
      1.0,
      QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC)};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_keepFix{false};
  mutable std::mutex m_lock;
  QByteArray m_corrections;
  std::vector<simulator::Waypoint> m_route;
  simulator::Waypoint m_here{kLatitude, kLongitude, kHeight, 0};
  std::thread m_thread;
};

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "coordsys/texts.h"
#include "gnss/core/gnss_config.h"
#include "gnss/ui/gnss_bar.h"
#include "platform/widgets/button.h"

/// Makes the rover profile drive a plain NMEA receiver on COM3, in the project's coordinate system `system`
/// without a geoid, the rover the instrument; false when the program has no rover profile.
inline bool UseRoverOnCom3(CQuenterlodeApp& app, const QString& system = "UTM83-11") {
  CGPSConfig& config = app.GnssConfig();
  int rover = -1;
  for (int i = config.ProfileCount() - 1; i >= 0; --i)
    if (config.ProfileAt(i)->GNSSMode == kRoleRover) rover = i;
  EXPECT_GE(rover, 0);
  if (rover < 0) return false;
  config.SelectProfile(rover);
  structProfileG2& profile = config.m_Profile;
  profile.GNSSModel = 0x400001;
  config.ReloadReceiverModel();
  profile.port.Port = 3;
  profile.port.Baud = 9600;
  app.SetCoordSys(system);
  app.SetGeoidModel(CLoadStr(text::NoGeoidEllipsoidHeights));
  app.SetInstrumentKind(kRoleRover);
  return true;
}

/// Cables a scripted receiver to COM3 for as long as it lives: opens the receiver's pseudo-terminal, starts
/// it streaming (with `StartStreaming`'s arguments, if it takes any) and lets COM3 stand for it. COM3 is
/// free again when it goes, also when a test stops early.
class CableOnCom3 {
 public:
  template <class Peer, class... StreamArguments>
  explicit CableOnCom3(Peer& receiver, StreamArguments... arguments) {
    EXPECT_TRUE(receiver.Open());
    receiver.StartStreaming(arguments...);
    PortMap::Shared().Set(3, receiver.Path());
  }
  ~CableOnCom3() { PortMap::Shared().Set(3, {}); }
  CableOnCom3(const CableOnCom3&) = delete;
  CableOnCom3& operator=(const CableOnCom3&) = delete;
};

/// The scripted receiver `Peer` streaming on the port COM3 stands for, the program clock ten times fast so
/// that its replies come at once and its polls pass quickly; COM3 is free and the clock normal again when it
/// goes.
template <class Peer>
struct ScriptedOnCom3 {
  TenTimesFast fast;
  Peer receiver;
  CableOnCom3 cable{receiver};
};

/// The antenna a test receiver stands on: its model, where its height is measured to, and the height.
struct TestAntenna {
  const char* model = "User Defined";
  const char* description = "User Defined";
  double height = 1.5;
};

/// Makes the working profile drive receiver model `model` at `baud` on `antenna`; `role`, when given, is the
/// profile's role (it chooses the model row's reference or rover values, so it is set before the row is read).
inline structProfileG2& UseReceiverModel(CQuenterlodeApp& app, std::uint32_t model, int baud,
                                         const TestAntenna& antenna = {}, int role = -1) {
  structProfileG2& profile = app.GnssConfig().m_Profile;
  profile.GNSSModel = model;
  if (role != -1) profile.GNSSMode = role;
  app.GnssConfig().ReloadReceiverModel();
  profile.port.Baud = baud;
  profile.AntennaModel = antenna.model;
  profile.AntennaDesc = antenna.description;
  profile.AntennaHeight = antenna.height;
  return profile;
}

/// Connects the receiver of the working profile as the instrument choice does and returns the receiver's face
/// of the instrument bar.
inline CGnssBar* ConnectReceiver(CQuenterlodeApp& app) {
  EXPECT_EQ(app.Commands().gnssConnect(1), 1) << "the receiver on COM3 connects";
  app.Commands().resetInstrumentBar();
  CMainFrame* frame = app.GetFrame();
  if (!frame) return nullptr;
  frame->ShowBars();
  return frame->Bar(FrameBar::Instrument)->findChild<CGnssBar*>();
}

/// Makes the rover profile drive a plain NMEA receiver on COM3, in the project's system UTM83-11 without a
/// geoid, connects it as the instrument choice does and returns the receiver's face of the instrument bar.
inline CGnssBar* ConnectRoverOnCom3(CQuenterlodeApp& app) {
  if (!UseRoverOnCom3(app)) return nullptr;
  return ConnectReceiver(app);
}

/// Lets the program run until the receiver's latest position has `solution` and the bar's measure button
/// can be pressed.
inline bool WaitForSolution(CQuenterlodeApp& app, CGnssBar* bar, int solution) {
  return RunUntil([&] {
    G2Data data;
    return bar->Button(CGnssBar::kMeasureButton)->isEnabled() && app.GetGnss()->GetLatestData(data) == 1 &&
           data.position.solutionType == solution;
  });
}

/// Taps a button of a bar; its command goes out once the tap has run to its end.
inline void Press(CBtn* button) {
  ASSERT_NE(button, nullptr);
  button->click();
  QCoreApplication::processEvents();
}

#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/link_page.h"
#include "gnss/ui/modem_page.h"
#include "gnss/ui/radio_dialog.h"
#include "gnss/ui/reference_dialogs.h"
#include "gnss/ui/sky_plot.h"
#include "gnss/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"

/// Types the caster into the modem and network source page as an NTRIP client source.
inline void EnterCaster(Screen& screen, int port, const QString& password) {
  auto& page = static_cast<CPageGPSCfgMod&>(screen.Dialog());
  auto* types = static_cast<COptionTreeItemComboBox*>(page.TreeItem(CPageGPSCfgMod::kSourceType));
  ASSERT_NE(types, nullptr);
  types->Combo()->setCurrentIndex(types->Combo()->findData(8));
  page.OnOptionTreeNotify(kItemChanged, types);
  const auto edit = [&](int item, const QString& text) {
    auto* field = static_cast<COptionTreeItemEdit*>(page.TreeItem(item));
    ASSERT_NE(field, nullptr) << item;
    ASSERT_FALSE(field->IsHidden()) << item;
    field->SetEditText(text);
  };
  edit(CPageGPSCfgMod::kNtripAddress, "127.0.0.1");
  edit(CPageGPSCfgMod::kNtripPort, QString::number(port));
  edit(CPageGPSCfgMod::kNtripUser, "crew");
  edit(CPageGPSCfgMod::kNtripPassword, password);
  screen.Tap("OK");
}

/// The link page of the GNSS task menu, set to the handheld's internet link, with the caster entered on the
/// modem and network source page.
inline void OpenLinkPageWithCaster(ScreenDriver& driver, int port, const QString& password,
                                   const std::function<void(Screen&)>& onLinkPage) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
      .Expect("CPageGPSCfgLnk", [=](Screen& screen) {
        auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
        EXPECT_EQ(page.LinkKindList()->currentText(), CLoadStr(text::LinkInternet))
            << "the plain NMEA receiver takes corrections from the handheld's internet link only";
        screen.Tap(CLoadStr(text::ConfigureLinkDevice));
        onLinkPage(screen);
      });
  driver.Expect("CPageGPSCfgMod", [=](Screen& screen) { EnterCaster(screen, port, password); });
}

/// Chooses the link kind of `value` on the link page and starts the link.
inline void StartLinkOfKind(Screen& screen, qlonglong value) {
  auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
  const int index = page.LinkKindList()->findData(QVariant::fromValue(value));
  ASSERT_GE(index, 0) << value;
  page.LinkKindList()->setCurrentIndex(index);
  screen.Tap(CLoadStr(text::StartLink));
}

/// The radio screen of a SATEL radio, read through the receiver: the field `field` shows `shown`, as the radio
/// reported it, and takes `typed`; the fields `alsoShown` are there too. Then OK.
inline void EditSatelRadio(Screen& screen, const QString& field, const QString& shown, const QString& typed,
                           std::initializer_list<const char*> alsoShown) {
  auto& dialog = static_cast<CGPSDlgRadio&>(screen.Dialog());
  EXPECT_EQ(dialog.GetTitle(), "SATEL");
  auto* edit = dynamic_cast<COptionTreeItemEdit*>(dialog.Item(field));
  ASSERT_NE(edit, nullptr) << field.toStdString();
  EXPECT_EQ(edit->GetEditText(), shown) << "as the radio reported it";
  for (const char* other : alsoShown) EXPECT_NE(dialog.Item(QString::fromLatin1(other)), nullptr) << other;
  edit->SetEditText(typed);
  screen.Tap(dialog.OkButton()->text());
}

/// Chooses the link of `value` on the link page and opens its device's screen with the configure button.
inline void ConfigureLinkOfKind(Screen& screen, qlonglong value) {
  auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
  const int index = page.LinkKindList()->findData(QVariant::fromValue(value));
  ASSERT_GE(index, 0) << value;
  page.LinkKindList()->setCurrentIndex(index);
  screen.Tap(CLoadStr(text::ConfigureLinkDevice));
}

/// The latest epoch, once `bar` shows the `solution`; asserts that it comes.
inline void TakeEpochOfSolution(CQuenterlodeApp& app, CGnssBar* bar, int solution, G2Data& data) {
  ASSERT_TRUE(WaitForSolution(app, bar, solution));
  ASSERT_EQ(app.GetGnss()->GetLatestData(data), 1);
}

/// The job's first point measured from `bar` in its measure mode: true once it is stored.
inline bool MeasureFirstPoint(CQuenterlodeApp& app, CGnssBar* bar) {
  bar->SetMeasureMode(kBarModeMeasure);
  Press(bar->Button(CGnssBar::kMeasureButton));
  return RunUntil([&] { return app.GetPointStore().GetCount() == 1; });
}

/// The measuring dialog, taken once its occupation has its epochs.
inline void MeasureOnceReady(Screen& screen) {
  ASSERT_TRUE(RunUntil([&] { return screen.Dialog().OkButton()->isEnabled(); }));
  screen.Tap(screen.Dialog().OkButton()->text());
}

/// The sky plot, closed once it shows `count` satellites.
inline void SeeSatellites(Screen& screen, int count) {
  auto& dialog = static_cast<CGPSDlgSkyPlot&>(screen.Dialog());
  ASSERT_TRUE(RunUntil([&] {
    dialog.Refresh();
    return dialog.Snapshot().satellites.GetCount() == count;
  }));
  screen.Tap(dialog.CancelButton()->text());
}

/// The screens of a point measured from the bar: the measure dialog, taken once it can be, and the store.
inline void MeasureAndStore(ScreenDriver& driver) {
  driver.Expect("CGPSMeasureDlg", MeasureOnceReady).Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); });
}

/// The sky plot, closed once it shows `count` satellites.
inline void SkyPlotShowing(ScreenDriver& driver, int count) {
  driver.Expect("CGPSDlgSkyPlot", [count](Screen& screen) { SeeSatellites(screen, count); });
}

/// Connects the reference profile's receiver, waits for a position and sets the base where it stands, as the
/// measure button of a reference does.
inline void ConnectBaseHere(CQuenterlodeApp& app) {
  app.SetInstrumentKind(kRoleReference);
  app.GetGnss()->m_bShowRefSetup = 0;
  ASSERT_EQ(app.Commands().gnssConnect(1), 1);
  G2& gnss = *app.GetGnss();
  ASSERT_TRUE(RunUntil([&] {
    G2Data data;
    return gnss.GetLatestData(data) == 1 && data.position.solutionType >= kSolutionAutonomous;
  }));
  gnss.OnMeasureButton(kGnssMeasureReferenceHere);
}

/// The raw-logging offer of a new connection taken, and a log of `name` started in its dialog, which then closes.
inline ScreenDriver& StartOfferedRawLog(ScreenDriver& driver, const char* name) {
  return driver
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), CLoadStr(text::OfferRawLogging));
                screen.Tap("Yes");
              })
      .Expect("CGPSDlgLogCtrl", [name](Screen& screen) {
        screen.Type(CLoadStr(text::LogName), name);
        screen.Tap(CLoadStr(text::LogStart));
        screen.Tap(screen.Dialog().CancelButton()->text());
      });
}

/// The averaging screen of a base set where it stands: the average of ten positions taken.
inline ScreenDriver& TakeAveragedBase(ScreenDriver& driver) {
  return driver.Expect("CGPSDlgRefAuto", [](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgRefAuto&>(screen.Dialog());
    ASSERT_TRUE(RunUntil([&] { return dialog.Average().Count() >= 10; }));
    screen.Tap(dialog.OkButton()->text());
  });
}

/// The screens of a base set where it stands: the average of ten positions taken, no name stored for it.
inline ScreenDriver& AverageBasePosition(ScreenDriver& driver) {
  return TakeAveragedBase(driver).Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); });
}

/// The screens of a base connected and then set where it stands: the raw logging offered at the connection
/// declined, the average of ten positions taken, no name stored for it.
inline ScreenDriver& AverageBaseWithoutLogging(ScreenDriver& driver) {
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::OfferRawLogging));
    screen.Tap("No");
  });
  return AverageBasePosition(driver);
}

/// Runs the program on the Site of `home` through a receiver's connect that ends midway, because the program
/// closes or the receiver disconnects while the connect waits on a screen: "Open Site" on the main menu, then,
/// on the main menu with the project open, `prepare` sets the connection up and the connect starts, as the
/// instrument choice starts it; the program closes once the connect returns, if nothing closed it before.
/// `screens` expects on `app` the screens that the connect opens. Checks that the connect ended with no
/// connection and left no receiver connected and no driver.
inline void RunConnectEndedMidway(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& prepare,
                                  const std::function<void(CQuenterlodeApp&, ScreenDriver&)>& screens = {}) {
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  const auto leaveHome = qScopeGuard([] { qunsetenv("QUENTERLODE_HOME"); });
  int connected = -1;
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen&) {
    prepare(app);
    if (!testing::Test::HasFatalFailure()) connected = app.Commands().gnssConnect(1);
    app.CloseApplication();
  });
  if (screens) screens(app, driver);
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  EXPECT_EQ(connected, 0) << "the connect ends with the connection";
  EXPECT_FALSE(app.GetGnss()->IsConnected());
  EXPECT_EQ(app.GetGnss()->Driver(), nullptr);
  app.ExitInstance();
  driver.Finish();
}
