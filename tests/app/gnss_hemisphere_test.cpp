// The Hemisphere receivers in the running program against the scripted receiver on COM3.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/raw_logging_dialog.h"
#include "gnss/ui/reference_dialogs.h"
#include "gnss/ui/sky_plot.h"
#include "platform/widgets/grid.h"
#include "support/hemisphere_receiver.h"
#include "support/loopback_caster.h"
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <malloc.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

bool WasSent(const hemisphere_peer::Receiver& receiver, const QByteArray& line) {
  const std::vector<QByteArray> sent = receiver.Sent();
  return std::find(sent.begin(), sent.end(), line) != sent.end();
}

/// Connects the first mountpoint of the caster's table of `rows` rows.
void ConnectFirstMountpoint(Screen& screen, int rows) {
  auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
  EXPECT_EQ(dialog.Grid()->GetRowCount(), rows);
  screen.Tap(CLoadStr(text::NtripConnect));
  screen.Tap(CLoadStr(text::NtripConnect));
}

/// The newer receiver, whose first application is RTK with SBAS.
struct NewerReceiver : hemisphere_peer::Receiver {
  NewerReceiver() { state.app1 = "RTKSBAS"; }
};

/// The newer receiver, with its radio, modem and SD card behind its internal port, cabled to COM3 with the
/// program clock 50 times fast.
struct NewerOnCom3 {
  FastClock fast;
  NewerReceiver receiver;
  CableOnCom3 cable{receiver, true};
};

/// Makes the rover profile drive the newer receiver on COM3 with SBAS corrections.
void UseNewerRover(CQuenterlodeApp& app) {
  ASSERT_TRUE(UseRoverOnCom3(app));
  UseReceiverModel(app, 0x40004, 115200).CorrectionMode = 4;
}

/// The screens that show once the program has begun to close, however briefly: a screen shown then is one the
/// close did not end.
class ScreensAfterTheClose : public QObject {
 public:
  ScreensAfterTheClose() { qApp->installEventFilter(this); }
  ~ScreensAfterTheClose() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (closed && event->type() == QEvent::Show && qobject_cast<CKWDialog*>(object))
      shown << QString::fromUtf8(object->metaObject()->className());
    return false;
  }
  bool closed = false;
  QStringList shown;
};

/// Measures a point, opens the sky plot and then the GNSS task menu from the bar.
void MeasureLookAndOpenTasks(CQuenterlodeApp& app, CGnssBar& bar) {
  ASSERT_TRUE(MeasureFirstPoint(app, &bar));
  Press(bar.Button(CGnssBar::kSatelliteButton));
  Press(bar.Button(CGnssBar::kTaskButton));
}

}  // namespace

// The older one: connecting it, its position, satellites and solution, a measured point, its SBAS and L-band
// links with the firmware application switch, and disconnecting.
TEST(GnssHemisphereReceiver, TheOlderOneConnectsMeasuresSwitchesItsApplicationsForItsLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  hemisphere_peer::Receiver receiver;
  CableOnCom3 com3(receiver, false);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x40001, 19200, {.height = 2.0});
        p.CorrectionMode = 16;
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2& gnss = *app.GetGnss();
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionSbas, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_NEAR(data.position.geodetic.height, 280.0 - 2.0, 1e-9);
        EXPECT_EQ(data.satellites.satellitesUsed, 9);

        ASSERT_NO_FATAL_FAILURE(MeasureLookAndOpenTasks(app, *bar));
        ASSERT_TRUE(RunUntil([&] {
          G2Data latest;
          return gnss.GetLatestData(latest) == 1 && latest.position.solutionType == kSolutionDgps;
        }));
        EXPECT_EQ(p.CorrectionMode, 32);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 16); })
            .Expect("CGPSMeasureDlg", MeasureOnceReady)
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CGPSDlgSkyPlot", [](Screen& screen) { SeeSatellites(screen, 5); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 32); });
      }));
  // SBAS ran at once; L-band needed the receiver to reboot into its application.
  EXPECT_TRUE(WasSent(receiver, "$JDIFF,WAAS"));
  EXPECT_FALSE(WasSent(receiver, "$JAPP,2"));
  EXPECT_TRUE(WasSent(receiver, "$JAPP,1"));
  EXPECT_TRUE(WasSent(receiver, "$JDIFF,LBAND"));
  EXPECT_EQ(receiver.Sent().back(), "$JOFF") << "disconnecting stops the outputs";
}

// The newer one, with its radio, modem and SD card behind its internal port: connecting it with logging to its
// card from the connection's offer, its position, satellites and solution, a measured point, rover links by its
// radio, by NTRIP through its modem and by NTRIP through the handheld's internet link, and disconnecting.
TEST(GnssHemisphereReceiver, TheNewerOneConnectsLogsMeasuresStartsItsRadioModemAndInternetLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  NewerOnCom3 com3;
  const hemisphere_peer::Receiver& receiver = com3.receiver;
  LoopbackCaster caster([](const QByteArray& request, int) {
    if (request.startsWith("GET / "))
      return LoopbackCaster::Answer{
          {LoopbackCaster::SourceTable({"STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;s;none;B;N;9600;"})},
          false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n\r\n", "\xD3\x01\x13RTCM3\n"}, true};
  });
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x40004, 115200, {.height = 2.0});
        p.CorrectionMode = 4;
        p.RadioModel = 0x400000;
        p.CorrectionMsg = 2;
        p.MobileMode = 8;
        p.InternetAPN = "internet";
        p.InternetMode = 8;
        p.NTRIPIPAddress = "127.0.0.1";
        p.NTRIPPort = std::uint16_t(caster.Port());
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_NEAR(data.position.geodetic.height, 278.0, 1e-4);
        EXPECT_EQ(data.correction.format, "RTCM3");

        ASSERT_NO_FATAL_FAILURE(MeasureLookAndOpenTasks(app, *bar));
        Press(bar->Button(CGnssBar::kTaskButton));
        EXPECT_EQ(p.CorrectionMode, 1024);
        // The caster's corrections reach the receiver through the handheld.
        ASSERT_TRUE(RunUntil([&] { return WasSent(receiver, "\xD3\x01\x13RTCM3"); }));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        StartOfferedRawLog(driver, "LOG001")
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x400000); })
            .Expect("CGPSMeasureDlg", MeasureOnceReady)
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CGPSDlgSkyPlot", [](Screen& screen) { SeeSatellites(screen, 7); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) { ConnectFirstMountpoint(screen, 2); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 1024); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) { ConnectFirstMountpoint(screen, 1); });
      }));
  // The handheld asked the caster for its table when the link started and when the mountpoint was chosen, then
  // for the mountpoint.
  ASSERT_EQ(caster.Requests().size(), 3U);
  EXPECT_TRUE(caster.Requests()[2].startsWith("GET /Near HTTP/1.0\r\n"));
  // Logging to the SD card, noted in the raw file with the name the receiver logs to.
  EXPECT_TRUE(WasSent(receiver, "$JRELAY,PORTC,$JSD,FILE,NAME,LOG001.bin,APPEND"));
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readAll().contains("GNSS Raw Data Logging Started: File=LOG001.bin,Rate="));
  // The radio was powered and answered; the modem was configured for the caster's mountpoint.
  EXPECT_TRUE(WasSent(receiver, "$JRELAY,PORTC,$POWERSTATE,UHFRADIO,ON"));
  EXPECT_TRUE(WasSent(receiver, "$JRELAY,PORTC,$APNCFG,internet"));
  const QByteArray modemCaster = "$JRELAY,PORTC,$GSMCFG,NTRIP,127.0.0.1," + QByteArray::number(caster.Port());
  EXPECT_TRUE(WasSent(receiver, modemCaster));
  EXPECT_TRUE(WasSent(receiver, modemCaster + ",Near"));
  EXPECT_EQ(receiver.Sent().back(), "$JOFF") << "disconnecting stops the outputs";
}

// The newer one as a base on its own averaged position, sending its corrections through its internal radio.
TEST(GnssHemisphereReceiver, TheNewerOneSetsItsBaseOnItsAveragedPositionAndSendsCorrectionsThroughItsRadio) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  NewerOnCom3 com3;
  const hemisphere_peer::Receiver& receiver = com3.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x40004, 115200, {}, kRoleReference);
        p.CorrectionMode = 4;
        p.RadioModel = 0x400000;
        p.CorrectionMsg = 2;
        p.ReferenceID = 7;
        ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
        ASSERT_TRUE(RunUntil([&] { return WasSent(receiver, "$JRTK,5,1"); }));
        EXPECT_TRUE(app.GetGnss()->Driver()->HasReferencePosition());
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        AverageBaseWithoutLogging(driver);
        driver.Expect("CPageGPSCfgLnk",
                      [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x400000); });
      }));
  // The averaged ground mark raised to the antenna's phase centre, then the RTCM 3 output through the radio.
  const std::vector<QByteArray> sent = receiver.Sent();
  const auto position = std::find_if(sent.begin(), sent.end(),
                                     [](const QByteArray& line) { return line.startsWith("$JRTK,1,34.050000000,"); });
  ASSERT_NE(position, sent.end());
  EXPECT_TRUE(position->endsWith(",280.000")) << position->toStdString();  // the ground mark at 278.5
  EXPECT_TRUE(WasSent(receiver, "$JMODE,BASE,YES"));
  EXPECT_TRUE(WasSent(receiver, "$JRELAY,PORTC,$JRADIO,BASEOUTPUT,RTCM3"));
}

// The program closing while a screen of the connection is open, the offer of raw logging or the raw-logging
// screen after it: the connection is gone when the screen returns, so the connect ends there with no receiver
// connected, and the program closes.
TEST(GnssHemisphereReceiver, TheProgramClosingDuringAScreenOfTheConnectionEndsTheConnect) {
  for (const bool closeOnLogging : {false, true}) {
    SCOPED_TRACE(closeOnLogging ? "closed on the raw-logging screen" : "closed on the offer of raw logging");
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    NewerOnCom3 com3;
    ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(home, UseNewerRover, [&](CQuenterlodeApp& app, ScreenDriver& driver) {
      const auto close = [&app](Screen&) { app.CloseApplication(); };
      if (closeOnLogging)
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); }).Expect("CGPSDlgLogCtrl", close);
      else
        driver.Expect("CPrompt", close);
    }));
  }
}

// The program closing, or a disconnect, while the connect's Bluetooth pick shows: the driver does not exist yet,
// and the connect ends there with no port opened, even where the pick comes back with a device.
TEST(GnssHemisphereReceiver, TheConnectionEndedDuringTheConnectsBluetoothPickEndsTheConnect) {
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "the program closes" : "a disconnect");
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    NewerOnCom3 com3;
    int picks = 0;
    ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(home, [&](CQuenterlodeApp& app) {
      ASSERT_NO_FATAL_FAILURE(UseNewerRover(app));
      structProfileG2& p = app.GnssConfig().m_Profile;
      p.port.Port = -1;
      p.port.BluetoothAddress.clear();
      // The connection ends while the pick shows; the pick still answers with the device on the cable.
      app.Commands().gnss.pickBluetoothDevice = [&](structPortSettings& port) {
        ++picks;
        if (closing)
          app.CloseApplication();
        else
          app.GetGnss()->Disconnect(0);
        port.Port = 3;
        return true;
      };
    }));
    EXPECT_EQ(picks, 1);
  }
}

// The program closing while the connect's projection prompts show (the project has no coordinate system: the
// reason, then the choice of a system): the connect ends there, quietly, with nothing more shown (no choice of a
// system after the reason, no word that a system must be chosen again), and no port opened.
TEST(GnssHemisphereReceiver, TheProgramClosingDuringTheConnectsProjectionPromptsEndsTheConnectQuietly) {
  for (const bool onTheChoice : {false, true}) {
    SCOPED_TRACE(onTheChoice ? "closed on the choice of a system" : "closed on the reason");
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    NewerOnCom3 com3;
    ScreensAfterTheClose after;
    const auto noSystem = [](CQuenterlodeApp& app) {
      ASSERT_NO_FATAL_FAILURE(UseNewerRover(app));
      app.SetCoordSys({});
    };
    ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(home, noSystem, [&](CQuenterlodeApp& app, ScreenDriver& driver) {
      const auto close = [&app, &after](Screen&) {
        app.CloseApplication();
        after.closed = true;
      };
      if (onTheChoice)
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); }).Expect("CGeoSelectDlg", close);
      else
        driver.Expect("CPrompt", close);
    }));
    EXPECT_TRUE(com3.receiver.Sent().empty()) << "no port was opened";
    EXPECT_EQ(after.shown, QStringList()) << "nothing shows after the close";
  }
}

// The program closing while the source table is coming, in the connect's correction link: the close takes the
// driver whose task shows the wait window, and what follows the window touches nothing of it. The connect ends
// with no receiver, and the program closes.
TEST(GnssHemisphereReceiver, TheProgramClosingWhileTheSourceTableComesEndsTheConnect) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  NewerOnCom3 com3;
  // The table comes when the link starts; asked for again to choose a mountpoint, it never comes.
  LoopbackCaster caster([](const QByteArray&, int connection) {
    if (connection > 1) return LoopbackCaster::Answer{{}, true};
    return LoopbackCaster::Answer{
        {LoopbackCaster::SourceTable({"STR;Near;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;s;none;B;N;9600;"})},
        false};
  });
  // Freed memory is filled, so that a touch of the deleted driver fails here rather than going unseen.
  mallopt(M_PERTURB, 0xA5);
  // The wait window is no screen of the driver's: it is watched for once the mountpoint screen is made, and the
  // program closed once.
  QTimer watch;
  ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x40004, 115200);
        p.CorrectionMode = 1024;
        p.InternetAPN = "internet";
        p.InternetMode = 8;
        p.NTRIPIPAddress = "127.0.0.1";
        p.NTRIPPort = std::uint16_t(caster.Port());
      },
      [&](CQuenterlodeApp& app, ScreenDriver& driver) {
        QObject::connect(&watch, &QTimer::timeout, &app, [&app, &watch] {
          const QWidgetList windows = QApplication::topLevelWidgets();
          const auto has = [&windows](const char* kind) {
            return std::ranges::any_of(windows,
                                       [kind](const QWidget* w) { return w->inherits(kind) && w->isVisible(); });
          };
          if (std::ranges::any_of(windows, [](const QWidget* w) { return w->inherits("CGPSDlgNTRIP"); }) &&
              has("CWaitDlg")) {
            watch.stop();
            app.CloseApplication();
          }
        });
        watch.start(0);
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("No"); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 1024); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); });
      }));
  watch.stop();
  mallopt(M_PERTURB, 0);
  EXPECT_EQ(caster.Requests().size(), 2U) << "the table at the link's start, then the one that never came";
}

// The program closing while the antenna page is open, from each screen that opens it: the two reference
// screens of a base and the task menu and the configuration menu of a rover. The page returns to a program
// whose connection is gone, and what follows it (the averaging started again, the profile checked and the
// settings saved) ends cleanly. Freed memory is filled, so that a touch of anything the close removed fails here.
TEST(GnssHemisphereReceiver, TheProgramClosingOnTheAntennaPageEndsCleanlyWhateverScreenOpenedIt) {
  // The rover's connect offers its link page, which is closed; then the menus from the bar's task button.
  const auto roverMenus = [](std::vector<QString> taps) {
    return [taps](ScreenDriver& driver) {
      driver.Expect("CPageGPSCfgLnk", [](Screen& s) { s.Tap(s.Buttons().last()); });
      for (const QString& tap : taps) driver.Expect("CMenu1Dlg", [tap](Screen& s) { s.Tap(tap); });
    };
  };
  const struct {
    const char* name;
    int role;
    int measureMode;  ///< the bar's reference mode that opens the screen; 0 for the rover's task menu
    std::function<void(ScreenDriver&)> toPage;
  } cases[] = {
      {"Reference Here", kRoleReference, kGnssMeasureReferenceHere,
       [](ScreenDriver& driver) {
         driver.Expect("CGPSDlgRefAuto", [](Screen& s) { s.Tap(CLoadStr(text::RefAntenna)); });
       }},
      {"the known-point reference", kRoleReference, kGnssMeasureReferenceKnown,
       [](ScreenDriver& driver) {
         driver.Expect("CGPSDlgRefKnown", [](Screen& s) { s.Tap(CLoadStr(text::RefAntenna)); });
       }},
      {"the task menu", kRoleRover, 0, roverMenus({CLoadStr(text::TaskAntenna)})},
      {"the configuration menu", kRoleRover, 0,
       roverMenus({CLoadStr(text::TaskConfiguration), CLoadStr(text::AntennaItem)})},
  };
  for (const auto& [name, role, measureMode, toPage] : cases) {
    SCOPED_TRACE(name);
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    FastClock fast;
    hemisphere_peer::Receiver receiver;
    receiver.state.app1 = "RTKSBAS";
    CableOnCom3 com3(receiver, true);
    mallopt(M_PERTURB, 0xA5);
    qputenv("QUENTERLODE_HOME", home.path().toUtf8());
    {
      CQuenterlodeApp app;
      ScreenDriver driver;
      driver.Expect("CMenu1Dlg", [](Screen& s) { s.Tap("Open Site"); })
          .Expect("CMenu1Dlg", [&, role = role, measureMode = measureMode](Screen&) {
            ASSERT_TRUE(UseRoverOnCom3(app));
            structProfileG2& p = UseReceiverModel(app, 0x40004, 115200, {}, role);
            p.CorrectionMode = 4;
            app.SetInstrumentKind(role);
            G2& gnss = *app.GetGnss();
            gnss.m_bShowRefSetup = 0;
            CGnssBar* bar = ConnectReceiver(app);
            ASSERT_NE(bar, nullptr);
            if (measureMode == 0) return Press(bar->Button(CGnssBar::kTaskButton));
            ASSERT_TRUE(RunUntil([&] {
              G2Data data;
              return gnss.GetLatestData(data) == 1 && data.position.solutionType >= kSolutionAutonomous;
            }));
            gnss.OnMeasureButton(measureMode);
          });
      driver.Expect("CPrompt", [](Screen& s) { s.Tap("No"); });  // no raw logging at the connection
      toPage(driver);
      driver.Expect("CPageGPSCfgAnt", [&app](Screen&) { app.CloseApplication(); });
      ASSERT_TRUE(app.InitInstance());
      QApplication::exec();
      EXPECT_FALSE(app.GetGnss()->IsConnected());
      EXPECT_EQ(app.GetGnss()->Driver(), nullptr);
      app.ExitInstance();
      driver.Finish();
    }
    qunsetenv("QUENTERLODE_HOME");
    mallopt(M_PERTURB, 0);
  }
}
